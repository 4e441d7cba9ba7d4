/*
 * Builds the editor's smaller panels and turns user input into signals, which a listener answers
 * by reading the panels back. Line edits report through textEdited, which typing raises and
 * setText does not. Spin boxes and the slider also report changes made by code, so ShowTransform
 * blocks signals and the slider panel sets following_ while it moves itself. The slider panel
 * needs Bind first; it then emits Moved for a new position, WriteBound carries a position into the
 * bound control, and Follow brings the slider back to the control's value.
 */
#include "ui/script/TagEditorPanels.h"

#include "core/TextItems.h"
#include "ui/script/TagEditorControls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

// ---- scale and move --------------------------------------------------------

TagMovePanel::TagMovePanel(QWidget* Parent, TagControlWatch& Watch)
    : QWidget(Parent)
{
    setObjectName(QStringLiteral("a_MovingPanel"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto* scale = new QGroupBox(QStringLiteral(" 缩放 "), this);
    auto* sg = new QGridLayout(scale);
    // The edits are created on the panel, but adding them to a group's grid makes that group their
    // parent, so they are disabled or hidden together with it.
    XScaleEdit = TagNumberEdit(this, "XScaleEdit", Watch);
    YScaleEdit = TagNumberEdit(this, "YScaleEdit", Watch);
    LockCheckBox = new QCheckBox(QStringLiteral("锁定纵横比"), scale);
    sg->addWidget(new QLabel(QStringLiteral("横向缩放(%) "), scale), 0, 0);
    sg->addWidget(XScaleEdit, 0, 1);
    sg->addWidget(new QLabel(QStringLiteral("纵向缩放(%)"), scale), 1, 0);
    sg->addWidget(YScaleEdit, 1, 1);
    sg->addWidget(LockCheckBox, 2, 0, 1, 2);
    auto* move = new QGroupBox(QStringLiteral(" 平移(可在视频画面中长按鼠标移动) "), this);
    auto* mg = new QGridLayout(move);
    XMoveEdit = TagNumberEdit(this, "XMoveEdit", Watch);
    YMoveEdit = TagNumberEdit(this, "YMoveEdit", Watch);
    XLockCheckBox = new QCheckBox(QStringLiteral("锁定"), move);
    YLockCheckBox = new QCheckBox(QStringLiteral("锁定"), move);
    mg->addWidget(new QLabel(QStringLiteral("横向移动"), move), 0, 0);
    mg->addWidget(XMoveEdit, 0, 1);
    mg->addWidget(XLockCheckBox, 0, 2);
    mg->addWidget(new QLabel(QStringLiteral("纵向移动"), move), 1, 0);
    mg->addWidget(YMoveEdit, 1, 1);
    mg->addWidget(YLockCheckBox, 1, 2);
    row->addWidget(scale);
    row->addWidget(move);
    // Only typing raises textEdited, so copying the text to the other edit does not come back
    // here, and one keystroke gives one Edited.
    for (QLineEdit* e : {XScaleEdit, YScaleEdit})
        connect(e, &QLineEdit::textEdited, this, [this, e] {
            // With the lock on, typing 50 in either edit puts 50 in the other before Edited goes
            // out, so a listener calling Texts sees both. Ticking the lock alone copies nothing
            // until the next keystroke.
            if (LockCheckBox->isChecked())
                (e == XScaleEdit ? YScaleEdit : XScaleEdit)->setText(e->text());
            Q_EMIT Edited();
        });
    for (QLineEdit* e : {XMoveEdit, YMoveEdit})
        connect(e, &QLineEdit::textEdited, this, &TagMovePanel::Edited);
    // A locked axis cannot be typed in; TakeDrag reads the same two boxes, so the lock holds for
    // typing and dragging alike.
    connect(YLockCheckBox, &QCheckBox::toggled, YMoveEdit, [this](bool On) { YMoveEdit->setEnabled(!On); });
    connect(XLockCheckBox, &QCheckBox::toggled, XMoveEdit, [this](bool On) { XMoveEdit->setEnabled(!On); });
}

// Writes by setText, so no Edited follows and a caller that needs a refresh must start it. The
// three lock boxes keep their state.
void TagMovePanel::Reset()
{
    XScaleEdit->setText(QStringLiteral("100"));
    YScaleEdit->setText(QStringLiteral("100"));
    XMoveEdit->setText(QStringLiteral("0"));
    YMoveEdit->setText(QStringLiteral("0"));
}

// Both edits are overwritten, not added to: a second drag replaces the first, and a distance typed
// earlier is lost. No Edited is emitted, since the texts are set by code.
void TagMovePanel::TakeDrag(QPoint Down, QPoint Up)
{
    const QPoint d = DragDistance(Down, Up, XLockCheckBox->isChecked(), YLockCheckBox->isChecked());
    XMoveEdit->setText(QString::number(d.x()));
    YMoveEdit->setText(QString::number(d.y()));
}

// Hands out the raw texts, unparsed, so an empty edit or a lone minus sign reaches the caller as
// it stands. The braces fill the struct by position: scales first, then moves, X before Y.
LineScaleMoveTexts TagMovePanel::Texts() const
{
    return {XScaleEdit->text(), YScaleEdit->text(), XMoveEdit->text(), YMoveEdit->text()};
}

// ---- transform -------------------------------------------------------------

TagTransformPanel::TagTransformPanel(QWidget* Parent, TagControlWatch& Watch)
    : QWidget(Parent)
{
    setObjectName(QStringLiteral("c_AutoSelPanel"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // The switch sits outside the group it belongs to, so it can still be clicked while the group
    // is disabled.
    tCmdCheckBox = new QCheckBox(QStringLiteral("风格渐变"), this);
    tCmdCheckBox->setObjectName(QStringLiteral("tCmdCheckBox"));
    TransformGroupBox = new QGroupBox(this);
    TransformGroupBox->setObjectName(QStringLiteral("TransformGroupBox"));
    auto* g = new QGridLayout(TransformGroupBox);
    CompactGroup(g);
    // The upper limit of 9999 also binds ShowTransform: a spin box clamps what it is given, so a
    // time of 12000 would show, and come back from Times, as 9999.
    Time1AdvTrackBarDropDown = TagDropDown(this, "Time1AdvTrackBarDropDown", 9999, Watch);
    Time2AdvTrackBarDropDown = TagDropDown(this, "Time2AdvTrackBarDropDown", 9999, Watch);
    AccSpeedEdit = TagNumberEdit(this, "AccSpeedEdit", Watch);
    // The same value Times falls back to when the text is no number.
    AccSpeedEdit->setText(QStringLiteral("1"));
    tCmdButton = new QPushButton(QStringLiteral("加入风格渐变"), TransformGroupBox);
    ForwardButton = new QPushButton(QStringLiteral("<<"), TransformGroupBox);
    DelSelButton = new QPushButton(QStringLiteral("删除所选代码"), TransformGroupBox);
    BackButton = new QPushButton(QStringLiteral(">>"), TransformGroupBox);
    g->addWidget(new QLabel(QStringLiteral("时值一(T1)  "), TransformGroupBox), 0, 0);
    g->addWidget(Time1AdvTrackBarDropDown, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("时值二(T2) "), TransformGroupBox), 0, 2);
    g->addWidget(Time2AdvTrackBarDropDown, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("加速度(A) "), TransformGroupBox), 0, 4);
    g->addWidget(AccSpeedEdit, 0, 5);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(tCmdButton);
    buttons->addStretch();
    buttons->addWidget(ForwardButton);
    buttons->addWidget(DelSelButton);
    buttons->addWidget(BackButton);
    g->addLayout(buttons, 1, 0, 1, 6);
    // The group starts disabled and nothing in this class enables it; that is left to whoever
    // listens to the check box.
    TransformGroupBox->setEnabled(false);
    row->addWidget(tCmdCheckBox);
    row->addWidget(TransformGroupBox, 1);
    // A spin box raises valueChanged for setValue as well as for typing, so code that writes the
    // times must block the signal if it wants no Edited.
    for (QSpinBox* t : {Time1AdvTrackBarDropDown, Time2AdvTrackBarDropDown})
        connect(t, &QSpinBox::valueChanged, this, &TagTransformPanel::Edited);
    connect(AccSpeedEdit, &QLineEdit::textEdited, this, &TagTransformPanel::Edited);
}

// Fills only the two times and the acceleration; the other members keep what a fresh TtCmdParam
// holds, so the result does not tell whether the button shows an existing transform.
TtCmdParam TagTransformPanel::Times() const
{
    TtCmdParam p;
    p.Time1 = Time1AdvTrackBarDropDown->value();
    p.Time2 = Time2AdvTrackBarDropDown->value();
    // A failed conversion returns 0, so the flag is needed to tell it from a typed 0. The
    // conversion takes a point as decimal sign whatever the system language: 0.5 gives 0.5, while
    // an empty text gives 1.
    bool ok = false;
    p.AccSpeed = AccSpeedEdit->text().toFloat(&ok);
    if (!ok)
        p.AccSpeed = 1;
    return p;
}

void TagTransformPanel::ShowTransform(const TtCmdParam& P)
{
    {
        // Without the blockers the first setValue would emit Edited while the second box still
        // held the old time, and a listener would read a mixed pair. They end with the inner
        // block; the acceleration needs none, because setText raises no textEdited.
        const QSignalBlocker b1(Time1AdvTrackBarDropDown);
        const QSignalBlocker b2(Time2AdvTrackBarDropDown);
        Time1AdvTrackBarDropDown->setValue(P.Time1);
        Time2AdvTrackBarDropDown->setValue(P.Time2);
    }
    AccSpeedEdit->setText(FloatToStrTrim(P.AccSpeed, 3));
    // The button takes a transform apart or makes one of the selected tag.
    tCmdButton->setText(P.InTCmd ? QStringLiteral("取消风格渐变") : QStringLiteral("插入风格渐变"));
}

// ---- the direct-adjust slider ---------------------------------------------

namespace {

// Reads the value as text from the three kinds of control the slider can drive, the same three
// WriteBound knows. Any other widget gives an empty text, so a new kind must be added in both
// places.
QString BoundText(const QWidget* Control)
{
    if (auto* e = qobject_cast<const QLineEdit*>(Control))
        return e->text();
    if (auto* sp = qobject_cast<const QSpinBox*>(Control))
        return sp->text();
    if (auto* c = qobject_cast<const QComboBox*>(Control))
        return c->currentText();
    return QString();
}

} // namespace

TagSliderPanel::TagSliderPanel(QWidget* Parent)
    : QWidget(Parent)
{
    setObjectName(QStringLiteral("d_MPCPanel"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    PositionPanel = new QLabel(QStringLiteral("直接调节所选输入框参数"), this);
    PositionPanel->setObjectName(QStringLiteral("PositionPanel"));
    PositionPanel->setAlignment(Qt::AlignCenter);
    PositionPanel->setFrameShape(QFrame::StyledPanel);
    PositionPanel->setMinimumWidth(220);
    AppllyAdvTrackBar = new QSlider(Qt::Horizontal, this);
    AppllyAdvTrackBar->setObjectName(QStringLiteral("AppllyAdvTrackBar"));
    AppllyAdvTrackBar->setTickPosition(QSlider::TicksBelow);
    // Disabled until Bind gives it a control and a range.
    AppllyAdvTrackBar->setEnabled(false);
    // Without this a click on the slider could take the focus away from the control it is
    // adjusting.
    AppllyAdvTrackBar->setFocusPolicy(Qt::NoFocus);
    row->addWidget(PositionPanel);
    row->addWidget(AppllyAdvTrackBar, 1);
    // The title follows each change of value, but Moved stays back while following_ is set.
    // Otherwise showing a control's value would be taken for a drag and written back to it,
    // rounded to a slider step.
    connect(AppllyAdvTrackBar, &QSlider::valueChanged, this, [this](int Position) {
        refreshTitle();
        if (!following_)
            Q_EMIT Moved(Position);
    });
    connect(AppllyAdvTrackBar, &QSlider::sliderReleased, this, &TagSliderPanel::Released);
}

// The members come first because the slider calls below can raise valueChanged, whose handler
// builds the title from them.
void TagSliderPanel::Bind(QWidget* Control, const TagEditorSlider& Slider)
{
    control_ = Control;
    slider_ = Slider;
    paraName_ = Slider.Title + QStringLiteral("：");
    // Set before setRange, not just before setValue: a slider standing at 80 is moved to 50 when
    // the new maximum is 50, and that must not go out as Moved to the newly bound control.
    following_ = true;
    AppllyAdvTrackBar->setEnabled(true);
    AppllyAdvTrackBar->setRange(Slider.Min, Slider.Max);
    AppllyAdvTrackBar->setPageStep(Slider.PageSize);
    // Aims at about twenty ticks: a range of 0 to 255 gives 255 / 20 = 12. A range shorter than 20
    // would give 0, which Qt takes as a request to choose the interval itself, so 1 is the least.
    AppllyAdvTrackBar->setTickInterval(qMax(1, (Slider.Max - Slider.Min) / 20));
    AppllyAdvTrackBar->setValue(
        TagSliderPosition(BoundText(Control), Slider.Scale, qobject_cast<QLineEdit*>(Control) != nullptr));
    following_ = false;
    // Needed even after setValue: when the new position equals the old one no valueChanged comes,
    // yet the control and its name have changed.
    refreshTitle();
}

void TagSliderPanel::Follow()
{
    // The pointer is null before the first Bind and again once the bound control is destroyed.
    if (!control_)
        return;
    // The old state is put back rather than cleared, so a call made while following_ is already
    // set does not lift the outer guard too early.
    const bool was = following_;
    following_ = true;
    AppllyAdvTrackBar->setValue(TagSliderPosition(BoundText(control_), slider_.Scale,
                                                  qobject_cast<QLineEdit*>(control_.data()) != nullptr));
    following_ = was;
    refreshTitle();
}

// Writing to a spin box or combo box raises its own change signal, but setText on a line edit
// raises no textEdited. Whoever calls this for a line edit must therefore start the update itself.
// With no control bound, nothing is written.
void TagSliderPanel::WriteBound(int Position)
{
    if (auto* e = qobject_cast<QLineEdit*>(control_.data()))
        e->setText(TagSliderText(Position, slider_.Scale, true));
    else if (auto* sp = qobject_cast<QSpinBox*>(control_.data()))
        sp->setValue(Position);
    else if (auto* c = qobject_cast<QComboBox*>(control_.data()))
        c->setCurrentText(TagSliderText(Position, slider_.Scale, false));
    // The slider's own handler built the title before the control had the new text; this brings it
    // up to date.
    refreshTitle();
}

void TagSliderPanel::refreshTitle()
{
    if (!control_)
        return;
    PositionPanel->setText(TagSliderTitle(paraName_, BoundText(control_), AppllyAdvTrackBar->value(), slider_));
}

// ---- the range ---------------------------------------------------------------

TagRangePanel::TagRangePanel(QWidget* Parent)
    : QWidget(Parent)
{
    setObjectName(QStringLiteral("e_RanPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    SelGroupBox = new QGroupBox(QStringLiteral(" 本条作用文字 "), this);
    SelGroupBox->setObjectName(QStringLiteral("SelGroupBox"));
    auto* sg = new QGridLayout(SelGroupBox);
    CompactGroup(sg);
    SelTexTLabel = new QLabel(SelGroupBox);
    SelTexTLabel->setObjectName(QStringLiteral("SelTexTLabel"));
    // A long selection shows its start (all of it as the hint): the window
    // stays on the screen.
    SelTexTLabel->setMaximumWidth(360);
    ErrLabel = new QLabel(SelGroupBox);
    ErrLabel->setObjectName(QStringLiteral("ErrLabel"));
    ErrLabel->setStyleSheet(QStringLiteral("color: red;"));
    AutoSelCheckBox = new QCheckBox(QStringLiteral("在文本编辑框中自动选择所选文字相关的风格覆盖代码"), SelGroupBox);
    sg->addWidget(SelTexTLabel, 0, 0);
    sg->addWidget(AutoSelCheckBox, 0, 1);
    sg->addWidget(ErrLabel, 1, 0, 1, 2);
    sg->setColumnStretch(0, 1);
    SetRadioGroup = new QGroupBox(QStringLiteral(" 所选行作用范围 "), this);
    SetRadioGroup->setObjectName(QStringLiteral("SetRadioGroup"));
    auto* rg = new QHBoxLayout(SetRadioGroup);
    SetRadioButtons = new QButtonGroup(SetRadioGroup);
    const char* names[] = {"中文字幕", "外文字幕", "整　　条", "所选行整体缩放及平移"};
    // The loop index becomes the button id, which is what CheckRange and the listeners use.
    // Reordering the names changes the meaning of each id.
    for (int i = 0; i < 4; ++i) {
        auto* r = new QRadioButton(QString::fromUtf8(names[i]), SetRadioGroup);
        rg->addWidget(r);
        SetRadioButtons->addButton(r, i);
    }
    SetRadioButtons->button(2)->setChecked(true);
    column->addWidget(SelGroupBox);
    column->addWidget(SetRadioGroup);
}

// Sets label, color, font and message on each call, so a valid selection fully undoes the look of
// an invalid one.
void TagRangePanel::ShowSelection(const QString& Label, bool Valid)
{
    SelTexTLabel->setText(Label);
    SelTexTLabel->setToolTip(Label);
    // A palette and a font, not a style sheet: this runs from change handlers.
    QPalette shown;
    if (!Valid)
        shown.setColor(QPalette::WindowText, Qt::red);
    // A palette without the red lets the label inherit its usual text color again.
    SelTexTLabel->setPalette(shown);
    // Starts from the label's current font so that family and size stay and only the weight
    // changes.
    QFont font = SelTexTLabel->font();
    font.setBold(!Valid);
    SelTexTLabel->setFont(font);
    // The advice to tick the box is added only while it is unticked. The box is read at this
    // moment, so ticking it later leaves the message as it is until the next call.
    ErrLabel->setText(Valid ? QString()
                            : QStringLiteral("　所选范围不能编辑，请在文本编辑框中重选") +
                                  (AutoSelCheckBox->isChecked() ? QString() : QStringLiteral("，或勾选此选项→")));
    ErrLabel->setVisible(!Valid);
}

// Index must be 0 to 3: button returns null for another id, and the result is used at once.
// Setting the check by code raises toggle signals but no click, so only listeners for clicks can
// take it as the user's choice.
void TagRangePanel::CheckRange(int Index)
{
    if (SetRadioButtons->checkedId() != Index)
        SetRadioButtons->button(Index)->setChecked(true);
}

// ---- the code ------------------------------------------------------------------

TagCodePanel::TagCodePanel(QWidget* Parent)
    : QWidget(Parent)
{
    setObjectName(QStringLiteral("f_CodePanel"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    CodeGroupBox = new QGroupBox(QStringLiteral(" 风格覆盖代码 "), this);
    CodeGroupBox->setObjectName(QStringLiteral("CodeGroupBox"));
    auto* cg = new QGridLayout(CodeGroupBox);
    CompactGroup(cg);
    PrefixEdit = new QLineEdit(CodeGroupBox);
    PrefixEdit->setObjectName(QStringLiteral("PrefixEdit"));
    SuffixEdit = new QLineEdit(CodeGroupBox);
    SuffixEdit->setObjectName(QStringLiteral("SuffixEdit"));
    PrefixLabel = new QLabel(QStringLiteral("前缀 "), CodeGroupBox);
    PrefixLabel->setObjectName(QStringLiteral("PrefixLabel"));
    SuffixLabel = new QLabel(QStringLiteral("后缀 "), CodeGroupBox);
    SuffixLabel->setObjectName(QStringLiteral("SuffixLabel"));
    cg->addWidget(PrefixLabel, 0, 0);
    cg->addWidget(PrefixEdit, 0, 1);
    cg->addWidget(SuffixLabel, 1, 0);
    cg->addWidget(SuffixEdit, 1, 1);
    auto* buttons = new QVBoxLayout;
    SaveUserButton = new QPushButton(QStringLiteral(" 保存为 mpv 默认风格 "), this);
    ReSetButton = new QPushButton(QStringLiteral("重置 mpv 默认风格"), this);
    buttons->addWidget(SaveUserButton);
    buttons->addWidget(ReSetButton);
    row->addWidget(CodeGroupBox, 1);
    row->addLayout(buttons);
    // Codes written by setText do not come back as Edited, so a listener can rewrite the edits
    // while the user works elsewhere.
    for (QLineEdit* e : {PrefixEdit, SuffixEdit})
        connect(e, &QLineEdit::textEdited, this, &TagCodePanel::Edited);
    // Enter in the prefix moves on to the suffix. setFocus has two overloads, and qOverload<>
    // picks the one without arguments.
    connect(PrefixEdit, &QLineEdit::returnPressed, SuffixEdit, qOverload<>(&QWidget::setFocus));
}

// The prefix edit stays visible and serves for the transformed code. The hidden suffix edit keeps
// its text, so a caller reading it in this mode still gets the earlier suffix.
void TagCodePanel::SetTransformEditing(bool On)
{
    CodeGroupBox->setTitle(On ? QStringLiteral(" 渐变后的风格覆盖代码 ") : QStringLiteral(" 风格覆盖代码 "));
    PrefixLabel->setVisible(!On);
    SuffixLabel->setVisible(!On);
    SuffixEdit->setVisible(!On);
}

// ---- the buttons ---------------------------------------------------------------

TagButtonsPanel::TagButtonsPanel(QWidget* Parent)
    : QWidget(Parent)
{
    setObjectName(QStringLiteral("g_ButtonsPanel"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    DisplayButton = new QPushButton(QStringLiteral("效果预览(&D)"), this);
    PlayThisBox = new QGroupBox(this);
    auto* pg = new QHBoxLayout(PlayThisBox);
    pg->setContentsMargins(4, 0, 4, 0);
    PlayThisRadioGroup = new QButtonGroup(PlayThisBox);
    const char* plays[] = {"全文", "本条", "所选"};
    // The ids follow the order of the names; OpenTagEditor checks id 2 directly, so the order must
    // stay.
    for (int i = 0; i < 3; ++i) {
        auto* r = new QRadioButton(QString::fromUtf8(plays[i]), PlayThisBox);
        pg->addWidget(r);
        PlayThisRadioGroup->addButton(r, i);
    }
    PlayThisRadioGroup->button(0)->setChecked(true);
    UndoButton = new QPushButton(QStringLiteral("撤销"), this);
    RedoButton = new QPushButton(QStringLiteral("重做"), this);
    DefaultButton = new QPushButton(QStringLiteral("恢复默认风格(&D)"), this);
    // An explicitly hidden child stays hidden when its parent is shown, and takes no room in the
    // row until someone shows it.
    DefaultButton->hide();
    AppllyButton = new QPushButton(QStringLiteral("应用修改(&A)"), this);
    AppllyButton->setObjectName(QStringLiteral("AppllyButton"));
    OkButton = new QPushButton(QStringLiteral("确定(&O)"), this);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    CancelButton = new QPushButton(QStringLiteral("取消(&C)"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    row->addWidget(DisplayButton);
    row->addWidget(PlayThisBox);
    row->addStretch();
    for (QPushButton* b : {UndoButton, RedoButton, DefaultButton, AppllyButton, OkButton, CancelButton})
        row->addWidget(b);
}
