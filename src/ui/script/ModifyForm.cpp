#include "ui/script/ModifyForm.h"

#include "commands/script/EffectiveStyleServices.h"
#include "core/CodePages.h"
#include "core/EntrySelection.h"
#include "core/MsgBox.h"
#include "core/TextItems.h"
#include "core/TimeCode.h"
#include "editor/Editor.h"
#include "editor/PlayerControl.h"
#include "editor/VideoOverlay.h"
#include "platform/FontEnumerator.h"
#include "player/PlayerDefaultStyle.h"
#include "script/EffectiveStyle.h"
#include "script/FontNameTable.h"
#include "script/ScriptHead.h"
#include "ui/common/ColorPicker.h"
#include "ui/common/DialogHost.h"
#include "ui/script/StyleEditForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontInfo>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {


// Whole-entry applies of controls that apply at once wait for an explicit
// Apply on selections this large.
constexpr int kLargeSelection = 20;

// The groups of the form keep close margins: it opens below 740 pixels.
void compactGroup(QLayout* Layout)
{
    Layout->setContentsMargins(6, 2, 6, 2);
    Layout->setSpacing(3);
}

} // namespace

TModifyForm::TModifyForm(Editor& Ed, QTextEdit* EntryEditor, QWidget* Parent)
    : DialogForm(Parent)
    , ed_(Ed)
    , session_(Ed)
    , editor_(EntryEditor)
{
    setObjectName(QStringLiteral("ModifyForm"));
    RunFontDialog = ChooseFontDialog;
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_DeleteOnClose);
    buildPanels();
    UseEnFontNameCheckBox->setChecked(ed_.UseEnFontName == 1033);
    AutoSelCheckBox->setChecked(true);
    connectEditor();
    PlayerControl& pc = PlayerControlOf(ed_);
    pc.ModifyShow = true;
    ClearCoordinate(pc.Pick.VideoCoor);
    AutoCoorCheckBox->setVisible(ed_.Host().PlayerWindowOpen());
    // Open and waiting: Apply makes it 4 for the length of the apply, OK 1,
    // Cancel or closing 2.
    Ret = -1;
    Reload();
}

void TModifyForm::buildPanels()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(4);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    a_MovingPanel = buildMovingPanel();
    b_ParPanel = buildParPanel();
    c_AutoSelPanel = buildAutoSelPanel();
    d_MPCPanel = buildSliderPanel();
    e_RanPanel = buildRangePanel();
    f_CodePanel = buildCodePanel();
    g_ButtonsPanel = buildButtonsPanel();
    for (QWidget* w : {a_MovingPanel, b_ParPanel, c_AutoSelPanel, d_MPCPanel, e_RanPanel, f_CodePanel, g_ButtonsPanel})
        layout->addWidget(w);
    a_MovingPanel->hide();
    // Tight rows: with the CJK interface font the form must still fit a
    // 768-pixel screen.
    for (QLayout* l : findChildren<QLayout*>()) {
        if (l->spacing() < 0 || l->spacing() > 2)
            l->setSpacing(2);
        const QMargins m = l->contentsMargins();
        l->setContentsMargins(m.left(), qMin(m.top(), 2), m.right(), qMin(m.bottom(), 2));
    }
    // Enter in a field is no click on the first button of the form (a color
    // panel would open its picker).
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);
}

void TModifyForm::connectEditor()
{
    connect(&ed_.Doc.Selection, &EntrySelection::SelectionChanged, this, [this] {
        // The selection as a signal: another current entry reloads.
        if (loading_)
            return;
        if (session_.CountDown()) {
            // After the list has finished its change: the kept lines come back.
            if (!followPending_) {
                followPending_ = true;
                QTimer::singleShot(0, this, &TModifyForm::followCountDown);
            }
            return;
        }
        if (ed_.Doc.Selection.ItemIndex() != lastIndex_)
            Reload();
    });
    // The entries changed by others than the editor's applies (an undo): the
    // controls show them again.
    connect(&ed_.Doc, &Document::EntriesChanged, this, [this](int First, int Last) {
        const int current = ed_.Doc.Selection.ItemIndex();
        if (current >= First && current <= Last)
            documentChanged();
    });
    connect(&ed_.Doc, &Document::EntriesReset, this, &TModifyForm::documentChanged);
    if (editor_)
        connect(editor_, &QTextEdit::selectionChanged, this, [this] {
            const Mode mode = session_.CurrentMode();
            if (loading_ || !editor_ || mode == Mode::TagCode || mode == Mode::ScaleMove)
                return;
            // Another selection is another range: the dialog follows it.
            const TextSelection sel = editorSelection();
            const bool selected = sel.Length > 0;
            if (selected != (mode == Mode::TextSelection) || (selected && sel != session_.Selection()))
                Reload();
        });
    // A selection made with the mouse takes in its codes (when chosen).
    if (editor_) {
        editorViewport_ = editor_->viewport();
        editorViewport_->installEventFilter(this);
    }
    connect(AutoSelCheckBox, &QCheckBox::clicked, this, &TModifyForm::AutoSelCheckBoxClick);
    connect(&VideoOverlayOf(ed_), &VideoOverlay::PointPicked, this, &TModifyForm::pickTaken);
    // The window may outlive the editor when the program ends with it open.
    connect(&ed_, &QObject::destroyed, this, [this] { editorGone_ = true; });
    connect(&ed_.Undo, &UndoEngine::StacksChanged, this, &TModifyForm::refreshButtons);
}

TModifyForm::~TModifyForm()
{
    // What the closing refreshes must not reach a window half taken down.
    if (editor_)
        disconnect(editor_, nullptr, this, nullptr);
    if (editorGone_)
        return;
    disconnect(&ed_.Doc.Selection, nullptr, this, nullptr);
    disconnect(&ed_.Doc, nullptr, this, nullptr);
    session_.End();
    PlayerControl& pc = PlayerControlOf(ed_);
    pc.ModifyShow = false;
    pc.Pick.LineScaleMoveMode = false;
}

// ---- building ------------------------------------------------------------

QLineEdit* TModifyForm::numberEdit(const char* Name, QString TagEditorValues::*Text)
{
    auto* e = new QLineEdit(this);
    e->setObjectName(QLatin1String(Name));
    e->setFixedWidth(60);
    e->installEventFilter(this);
    if (Text) {
        edits_.append({e, Text});
        connect(e, &QLineEdit::textEdited, this, [this, e] {
            const QString name = e->objectName();
            // A width or height of 0 means the full size.
            if ((name == QLatin1String("ScaleXEdit") || name == QLatin1String("ScaleYEdit")) &&
                e->text() == QLatin1String("0"))
                e->setText(QStringLiteral("100"));
            const bool position = name == QLatin1String("XEdit") || name == QLatin1String("YEdit");
            if (position)
                posChanged();
            SetCmdStr();
            if (position)
                posChangedByUser_ = true;
        });
    }
    return e;
}

QSpinBox* TModifyForm::dropDown(const char* Name, int Max)
{
    auto* s = new QSpinBox(this);
    s->setObjectName(QLatin1String(Name));
    s->setRange(0, Max);
    s->installEventFilter(this);
    return s;
}

QPushButton* TModifyForm::colorPanel(const char* Name)
{
    auto* b = new QPushButton(this);
    b->setObjectName(QLatin1String(Name));
    b->setFixedSize(40, 20);
    b->setCursor(Qt::PointingHandCursor);
    connect(b, &QPushButton::clicked, this, [this, b] {
        const int old = panelColor(b);
        const int chosen = SelectColor(this, old);
        if (chosen == old)
            return;
        setPanelColor(b, chosen);
        SetCmdStr();
        Applly();
    });
    return b;
}

void TModifyForm::setPanelColor(QPushButton* Panel, int Color)
{
    PaintColorPanel(Panel, Color);
}

int TModifyForm::panelColor(const QPushButton* Panel) const
{
    return Panel->property("color").toInt();
}

QWidget* TModifyForm::buildMovingPanel()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("a_MovingPanel"));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    auto* scale = new QGroupBox(QStringLiteral(" 缩放 "), panel);
    auto* sg = new QGridLayout(scale);
    XScaleEdit = numberEdit("XScaleEdit", nullptr);
    YScaleEdit = numberEdit("YScaleEdit", nullptr);
    LockCheckBox = new QCheckBox(QStringLiteral("锁定纵横比"), scale);
    sg->addWidget(new QLabel(QStringLiteral("横向缩放(%) "), scale), 0, 0);
    sg->addWidget(XScaleEdit, 0, 1);
    sg->addWidget(new QLabel(QStringLiteral("纵向缩放(%)"), scale), 1, 0);
    sg->addWidget(YScaleEdit, 1, 1);
    sg->addWidget(LockCheckBox, 2, 0, 1, 2);
    auto* move = new QGroupBox(QStringLiteral(" 平移(可在视频画面中长按鼠标移动) "), panel);
    auto* mg = new QGridLayout(move);
    XMoveEdit = numberEdit("XMoveEdit", nullptr);
    YMoveEdit = numberEdit("YMoveEdit", nullptr);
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
    for (QLineEdit* e : {XScaleEdit, YScaleEdit})
        connect(e, &QLineEdit::textEdited, this, [this, e] {
            session_.Model.StyleChanged = true;
            if (LockCheckBox->isChecked())
                (e == XScaleEdit ? YScaleEdit : XScaleEdit)->setText(e->text());
            refreshButtons();
        });
    for (QLineEdit* e : {XMoveEdit, YMoveEdit})
        connect(e, &QLineEdit::textEdited, this, [this] {
            session_.Model.StyleChanged = true;
            refreshButtons();
        });
    connect(YLockCheckBox, &QCheckBox::toggled, YMoveEdit, [this](bool On) { YMoveEdit->setEnabled(!On); });
    connect(XLockCheckBox, &QCheckBox::toggled, XMoveEdit, [this](bool On) { XMoveEdit->setEnabled(!On); });
    return panel;
}

QWidget* TModifyForm::buildParPanel()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("b_ParPanel"));
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(4);
    grid->addWidget(buildFontGroup(panel), 0, 0, 1, 3);
    grid->addWidget(buildBorderGroup(panel), 1, 0);
    grid->addWidget(buildShadowGroup(panel), 1, 1);
    grid->addWidget(buildSoftenGroups(panel), 1, 2);
    // The fade times and the rotation share a column: the form stays low
    // enough for a small screen.
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    column->addWidget(buildFadeGroup(panel));
    column->addWidget(buildAngleGroup(panel));
    grid->addLayout(column, 2, 0);
    grid->addWidget(buildAlignmentGroup(panel), 2, 1);
    grid->addWidget(buildPositionGroup(panel), 2, 2);
    connectParPanel();
    return panel;
}

// A group of captioned controls, Columns pairs to a row: each caption left
// of its control.
QGroupBox* TModifyForm::captionedGroup(QWidget* Panel, const QString& Title,
                                       std::initializer_list<std::pair<QString, QWidget*>> Rows, int Columns)
{
    auto* box = new QGroupBox(Title, Panel);
    auto* g = new QGridLayout(box);
    compactGroup(g);
    int at = 0;
    for (const auto& [caption, control] : Rows) {
        g->addWidget(new QLabel(caption, box), at / Columns, 2 * (at % Columns));
        g->addWidget(control, at / Columns, 2 * (at % Columns) + 1);
        ++at;
    }
    return box;
}

QGroupBox* TModifyForm::buildFontGroup(QWidget* Panel)
{
    using V = TagEditorValues;
    auto* font = new QGroupBox(QStringLiteral(" 字体 "), Panel);
    font->setObjectName(QStringLiteral("FonTGroupBox"));
    font->setToolTip(QStringLiteral("双击打开字体对话框"));
    font->installEventFilter(this);
    auto* fg = new QGridLayout(font);
    compactGroup(fg);
    FontNameComboBox = new QComboBox(font);
    FontNameComboBox->setObjectName(QStringLiteral("FontNameComboBox"));
    FontNameComboBox->setEditable(true);
    FontNameComboBox->setInsertPolicy(QComboBox::NoInsert);
    FontNameComboBox->setMinimumWidth(180);
    FontNameComboBox->addItems(TagEditorFontList(InstalledFontFamilies(), ed_.Doc.AnnexList()));
    SizeComboBox = new QComboBox(font);
    SizeComboBox->setObjectName(QStringLiteral("SizeComboBox"));
    SizeComboBox->setEditable(true);
    SizeComboBox->setInsertPolicy(QComboBox::NoInsert);
    // A typed size stays as typed: no completion from the list.
    SizeComboBox->setCompleter(nullptr);
    SizeComboBox->installEventFilter(this);
    SizeComboBox->lineEdit()->installEventFilter(this);
    ColorPanel = colorPanel("ColorPanel");
    SubColorPanel = colorPanel("SubColorPanel");
    BoldCheckBox = new QCheckBox(QStringLiteral("粗体"), font);
    ItalicCheckBox = new QCheckBox(QStringLiteral("斜体"), font);
    UnderlineCheckBox = new QCheckBox(QStringLiteral("下划线"), font);
    StrikeOuTCheckBox = new QCheckBox(QStringLiteral("删除线"), font);
    KalaOKCheckBox = new QCheckBox(QStringLiteral("对整句应用卡拉OK特效指令"), font);
    UseEnFontNameCheckBox = new QCheckBox(QStringLiteral("强制使用字体英文名(建议)"), font);
    auto* allPel = dropDown("AllPelAdvTrackBarDropDown", 255);
    auto* mainPel = dropDown("MainPelAdvTrackBarDropDown", 255);
    auto* subPel = dropDown("SubPelAdvTrackBarDropDown", 255);
    spins_ << BoundSpin{allPel, &V::AlphaLevel} << BoundSpin{mainPel, &V::PrimaryAlpha}
           << BoundSpin{subPel, &V::SecondaryAlpha};
    // Each row: caption and control pairs from the left.
    const std::initializer_list<std::initializer_list<std::pair<const char*, QWidget*>>> rows = {
        {{"字体", FontNameComboBox}, {"字号", SizeComboBox}, {"颜色", ColorPanel}},
        {{nullptr, BoldCheckBox}, {nullptr, ItalicCheckBox}, {nullptr, UnderlineCheckBox},
         {nullptr, StrikeOuTCheckBox}, {"宽度(%)", numberEdit("ScaleXEdit", &V::ScaleX)},
         {"高度(%)", numberEdit("ScaleYEdit", &V::ScaleY)}},
        {{"间距", numberEdit("DisEdit", &V::Spacing)}, {"总透明度", allPel}, {"主透明度", mainPel},
         {"次透明度", subPel}},
        {{"次颜色", SubColorPanel}, {"X轴倾斜", numberEdit("faxEdit", &V::fax)},
         {"Y轴倾斜", numberEdit("fayEdit", &V::fay)}},
    };
    int r = 0;
    for (const auto& row : rows) {
        int c = 0;
        for (const auto& [caption, control] : row) {
            if (caption)
                fg->addWidget(new QLabel(QString::fromUtf8(caption), font), r, c++);
            // The font name takes the room of three cells.
            const int span = control == FontNameComboBox ? 3 : 1;
            fg->addWidget(control, r, c, 1, span);
            c += span;
        }
        ++r;
    }
    fg->addWidget(KalaOKCheckBox, r, 0, 1, 4);
    fg->addWidget(UseEnFontNameCheckBox, r, 4, 1, 4);
    return font;
}

QGroupBox* TModifyForm::buildBorderGroup(QWidget* Panel)
{
    using V = TagEditorValues;
    auto* sidePel = dropDown("SidePelAdvTrackBarDropDown", 255);
    spins_ << BoundSpin{sidePel, &V::OutlineAlpha};
    SideColorPanel = colorPanel("SideColorPanel");
    return captionedGroup(Panel, QStringLiteral(" 边框 "),
                          {{QStringLiteral("总体宽度"), numberEdit("SideLineWidthEdit", &V::Outline)},
                           {QStringLiteral("横向宽度"), numberEdit("xbordEdit", &V::xbord)},
                           {QStringLiteral("纵向宽度"), numberEdit("ybordEdit", &V::ybord)},
                           {QStringLiteral("透明度"), sidePel},
                           {QStringLiteral("颜色"), SideColorPanel}},
                          2);
}

QGroupBox* TModifyForm::buildShadowGroup(QWidget* Panel)
{
    using V = TagEditorValues;
    auto* shadowPel = dropDown("ShadowPelAdvTrackBarDropDown", 255);
    spins_ << BoundSpin{shadowPel, &V::ShadowAlpha};
    ShadowColorPanel = colorPanel("ShadowColorPanel");
    return captionedGroup(Panel, QStringLiteral(" 阴影 "),
                          {{QStringLiteral("总体深度"), numberEdit("ShadowEdit", &V::Shadow)},
                           {QStringLiteral("横向深度"), numberEdit("xshadEdit", &V::xshad)},
                           {QStringLiteral("纵向深度"), numberEdit("yshadEdit", &V::yshad)},
                           {QStringLiteral("透明度"), shadowPel},
                           {QStringLiteral("颜色"), ShadowColorPanel}},
                          2);
}

QWidget* TModifyForm::buildSoftenGroups(QWidget* Panel)
{
    using V = TagEditorValues;
    auto* holder = new QWidget(Panel);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* be = dropDown("BlurAdvTrackBarDropDown", 100);
    spins_ << BoundSpin{be, &V::be};
    column->addWidget(captionedGroup(Panel, QStringLiteral(" 柔化 "),
                                     {{QStringLiteral("模 糊 度 "), be}, {QStringLiteral("高斯模糊 "), numberEdit("BlurEdit", &V::blur)}}));
    auto* kalaLength = dropDown("KalaOkAdvTrackBarDropDown", 1000);
    spins_ << BoundSpin{kalaLength, &V::KalaOK};
    column->addWidget(captionedGroup(Panel, QStringLiteral(" 卡拉OK "), {{QStringLiteral("时长"), kalaLength}}));
    return holder;
}

QGroupBox* TModifyForm::buildFadeGroup(QWidget* Panel)
{
    using V = TagEditorValues;
    auto* fadeIn = dropDown("ShowTimeAdvTrackBarDropDown", 9999);
    auto* fadeOut = dropDown("HideTimeAdvTrackBarDropDown", 9999);
    spins_ << BoundSpin{fadeIn, &V::FadeinTime} << BoundSpin{fadeOut, &V::FadeoutTime};
    return captionedGroup(Panel, QStringLiteral(" 淡入淡出 "), {{QStringLiteral("淡入时间："), fadeIn}, {QStringLiteral("淡出时间："), fadeOut}});
}

QGroupBox* TModifyForm::buildAlignmentGroup(QWidget* Panel)
{
    auto* align = new QGroupBox(QStringLiteral(" 对齐方式 "), Panel);
    align->setObjectName(QStringLiteral("AlignmentGroupBox"));
    auto* ag = new QGridLayout(align);
    compactGroup(ag);
    AlignmentRadioGroup = new QButtonGroup(align);
    for (int index = 0; index < 9; ++index) {
        auto* r = new QRadioButton(align);
        r->setObjectName(QStringLiteral("Alignment%1").arg(index));
        // Filled column by column: left top, left middle, left bottom, ...
        ag->addWidget(r, index % 3, index / 3);
        AlignmentRadioGroup->addButton(r, index);
    }
    AlignmentRadioGroup->button(5)->setChecked(true);
    return align;
}

QGroupBox* TModifyForm::buildPositionGroup(QWidget* Panel)
{
    using V = TagEditorValues;
    PosGroupBox = new QGroupBox(QStringLiteral(" 位置 "), Panel);
    PosGroupBox->setObjectName(QStringLiteral("PosGroupBox"));
    auto* pg = new QGridLayout(PosGroupBox);
    compactGroup(pg);
    XPosLockCheckBox = new QCheckBox(QStringLiteral("锁定"), PosGroupBox);
    YPosLockCheckBox = new QCheckBox(QStringLiteral("锁定"), PosGroupBox);
    AutoCoorCheckBox = new QCheckBox(QStringLiteral("长按鼠标从视频画面中获取"), PosGroupBox);
    AutoCoorCheckBox->setChecked(true);
    QLineEdit* x = numberEdit("XEdit", &V::X);
    QLineEdit* y = numberEdit("YEdit", &V::Y);
    pg->addWidget(new QLabel(QStringLiteral("X"), PosGroupBox), 0, 0);
    pg->addWidget(x, 0, 1);
    pg->addWidget(XPosLockCheckBox, 0, 2);
    pg->addWidget(new QLabel(QStringLiteral("Y"), PosGroupBox), 1, 0);
    pg->addWidget(y, 1, 1);
    pg->addWidget(YPosLockCheckBox, 1, 2);
    pg->addWidget(AutoCoorCheckBox, 2, 0, 1, 3);
    connect(XPosLockCheckBox, &QCheckBox::toggled, x, [x](bool On) { x->setEnabled(!On); });
    connect(YPosLockCheckBox, &QCheckBox::toggled, y, [y](bool On) { y->setEnabled(!On); });
    return PosGroupBox;
}

QGroupBox* TModifyForm::buildAngleGroup(QWidget* Panel)
{
    using V = TagEditorValues;
    auto* angle = new QGroupBox(QStringLiteral(" 旋转角度 "), Panel);
    auto* rg = new QHBoxLayout(angle);
    compactGroup(rg);
    rg->addWidget(new QLabel(QStringLiteral("X"), angle));
    rg->addWidget(numberEdit("AngleXEdit", &V::AngleX));
    rg->addWidget(new QLabel(QStringLiteral("Y"), angle));
    rg->addWidget(numberEdit("AngleYEdit", &V::AngleY));
    rg->addWidget(new QLabel(QStringLiteral("Z"), angle));
    rg->addWidget(numberEdit("AngleZEdit", &V::AngleZ));
    return angle;
}

void TModifyForm::connectParPanel()
{
    for (const BoundSpin& b : spins_)
        connect(b.Spin, &QSpinBox::valueChanged, this, [this] { SetCmdStr(); });
    connect(SizeComboBox, &QComboBox::currentTextChanged, this, [this] { SetCmdStr(); });
    connect(KalaOKCheckBox, &QCheckBox::clicked, this, [this] { SetCmdStr(); });
    for (QCheckBox* c : {BoldCheckBox, ItalicCheckBox, UnderlineCheckBox, StrikeOuTCheckBox})
        connect(c, &QCheckBox::clicked, this, [this] {
            SetCmdStr();
            Applly();
        });
    connect(AlignmentRadioGroup, &QButtonGroup::idClicked, this, [this] {
        SetCmdStr();
        Applly();
    });
    connect(FontNameComboBox, &QComboBox::currentTextChanged, this, [this](const QString& Text) {
        if (loading_ || Text == FontNameComboBox->property("lastFontName").toString())
            return;
        FontNameComboBox->setProperty("lastFontName", Text);
        SetCmdStr();
        Applly();
    });
    connect(UseEnFontNameCheckBox, &QCheckBox::clicked, this, &TModifyForm::askEnglishFontName);
}

void TModifyForm::askEnglishFontName(bool Checked)
{
    if (!Checked && ed_.Doc.SubTitleFileProperties.Encoding == TextEncoding::Ansi &&
        MsgBox(this, QStringLiteral("提示"), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2,
               QStringLiteral("　　在以 ANSI 编码保存的字幕文件中使用字体的中文名称，在一些播放器中可能无效，建议强制使用字体的"
                 "英文名称或保存为 Unicode、UTF-8 等编码的字幕文件。\r\n\n　　你确定要取消强制使用字体的英文名称吗？"),
               IDYES) == IDNO)
        UseEnFontNameCheckBox->setChecked(true);
    ed_.UseEnFontName = UseEnFontNameCheckBox->isChecked() ? 1033 : 0;
    SetCmdStr();
}

QWidget* TModifyForm::buildAutoSelPanel()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("c_AutoSelPanel"));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    tCmdCheckBox = new QCheckBox(QStringLiteral("风格渐变"), panel);
    tCmdCheckBox->setObjectName(QStringLiteral("tCmdCheckBox"));
    TransformGroupBox = new QGroupBox(panel);
    TransformGroupBox->setObjectName(QStringLiteral("TransformGroupBox"));
    auto* g = new QGridLayout(TransformGroupBox);
    compactGroup(g);
    Time1AdvTrackBarDropDown = dropDown("Time1AdvTrackBarDropDown", 9999);
    Time2AdvTrackBarDropDown = dropDown("Time2AdvTrackBarDropDown", 9999);
    AccSpeedEdit = numberEdit("AccSpeedEdit", nullptr);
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
    TransformGroupBox->setEnabled(false);
    for (QSpinBox* t : {Time1AdvTrackBarDropDown, Time2AdvTrackBarDropDown})
        connect(t, &QSpinBox::valueChanged, this, [this] {
            session_.Model.StyleChanged = true;
            refreshButtons();
        });
    connect(AccSpeedEdit, &QLineEdit::textEdited, this, [this] {
        session_.Model.StyleChanged = true;
        refreshButtons();
    });
    row->addWidget(tCmdCheckBox);
    row->addWidget(TransformGroupBox, 1);
    connect(tCmdCheckBox, &QCheckBox::toggled, this, &TModifyForm::transformEditing);
    connect(ForwardButton, &QPushButton::clicked, this, [this] { moveSelCode(false); });
    connect(BackButton, &QPushButton::clicked, this, [this] { moveSelCode(true); });
    connect(DelSelButton, &QPushButton::clicked, this, [this] {
        if (editor_)
            selectInEditor(session_.ReplaceSelCode(editorText(), editorSelection(), QStringLiteral("删除所选代码"), QString()));
    });
    connect(tCmdButton, &QPushButton::clicked, this, &TModifyForm::toggleTransform);
    return panel;
}

QWidget* TModifyForm::buildSliderPanel()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("d_MPCPanel"));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    PositionPanel = new QLabel(QStringLiteral("直接调节所选输入框参数"), panel);
    PositionPanel->setObjectName(QStringLiteral("PositionPanel"));
    PositionPanel->setAlignment(Qt::AlignCenter);
    PositionPanel->setFrameShape(QFrame::StyledPanel);
    PositionPanel->setMinimumWidth(220);
    AppllyAdvTrackBar = new QSlider(Qt::Horizontal, panel);
    AppllyAdvTrackBar->setObjectName(QStringLiteral("AppllyAdvTrackBar"));
    AppllyAdvTrackBar->setTickPosition(QSlider::TicksBelow);
    AppllyAdvTrackBar->setEnabled(false);
    AppllyAdvTrackBar->setFocusPolicy(Qt::NoFocus);
    row->addWidget(PositionPanel);
    row->addWidget(AppllyAdvTrackBar, 1);
    connect(AppllyAdvTrackBar, &QSlider::valueChanged, this, [this](int Position) {
        refreshTitle();
        sliderChanged(Position);
    });
    connect(AppllyAdvTrackBar, &QSlider::sliderReleased, this, &TModifyForm::Applly);
    return panel;
}

QWidget* TModifyForm::buildRangePanel()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("e_RanPanel"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    SelGroupBox = new QGroupBox(QStringLiteral(" 本条作用文字 "), panel);
    SelGroupBox->setObjectName(QStringLiteral("SelGroupBox"));
    auto* sg = new QGridLayout(SelGroupBox);
    compactGroup(sg);
    SelTexTLabel = new QLabel(SelGroupBox);
    SelTexTLabel->setObjectName(QStringLiteral("SelTexTLabel"));
    ErrLabel = new QLabel(SelGroupBox);
    ErrLabel->setObjectName(QStringLiteral("ErrLabel"));
    ErrLabel->setStyleSheet(QStringLiteral("color: red;"));
    AutoSelCheckBox = new QCheckBox(QStringLiteral("在文本编辑框中自动选择所选文字相关的风格覆盖代码"), SelGroupBox);
    sg->addWidget(SelTexTLabel, 0, 0);
    sg->addWidget(AutoSelCheckBox, 0, 1);
    sg->addWidget(ErrLabel, 1, 0, 1, 2);
    sg->setColumnStretch(0, 1);
    SetRadioGroup = new QGroupBox(QStringLiteral(" 所选行作用范围 "), panel);
    SetRadioGroup->setObjectName(QStringLiteral("SetRadioGroup"));
    auto* rg = new QHBoxLayout(SetRadioGroup);
    SetRadioButtons = new QButtonGroup(SetRadioGroup);
    const char* names[] = {"中文字幕", "外文字幕", "整　　条", "所选行整体缩放及平移"};
    for (int i = 0; i < 4; ++i) {
        auto* r = new QRadioButton(QString::fromUtf8(names[i]), SetRadioGroup);
        rg->addWidget(r);
        SetRadioButtons->addButton(r, i);
    }
    SetRadioButtons->button(2)->setChecked(true);
    connect(SetRadioButtons, &QButtonGroup::idClicked, this, &TModifyForm::SetRange);
    column->addWidget(SelGroupBox);
    column->addWidget(SetRadioGroup);
    return panel;
}

QWidget* TModifyForm::buildCodePanel()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("f_CodePanel"));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    CodeGroupBox = new QGroupBox(QStringLiteral(" 风格覆盖代码 "), panel);
    CodeGroupBox->setObjectName(QStringLiteral("CodeGroupBox"));
    auto* cg = new QGridLayout(CodeGroupBox);
    compactGroup(cg);
    PrefixEdit = new QLineEdit(CodeGroupBox);
    PrefixEdit->setObjectName(QStringLiteral("PrefixEdit"));
    SuffixEdit = new QLineEdit(CodeGroupBox);
    SuffixEdit->setObjectName(QStringLiteral("SuffixEdit"));
    auto* prefixLabel = new QLabel(QStringLiteral("前缀 "), CodeGroupBox);
    prefixLabel->setObjectName(QStringLiteral("PrefixLabel"));
    auto* suffixLabel = new QLabel(QStringLiteral("后缀 "), CodeGroupBox);
    suffixLabel->setObjectName(QStringLiteral("SuffixLabel"));
    cg->addWidget(prefixLabel, 0, 0);
    cg->addWidget(PrefixEdit, 0, 1);
    cg->addWidget(suffixLabel, 1, 0);
    cg->addWidget(SuffixEdit, 1, 1);
    auto* buttons = new QVBoxLayout;
    SaveUserButton = new QPushButton(QStringLiteral(" 保存为 mpv 默认风格 "), panel);
    ReSetButton = new QPushButton(QStringLiteral("重置 mpv 默认风格"), panel);
    buttons->addWidget(SaveUserButton);
    buttons->addWidget(ReSetButton);
    row->addWidget(CodeGroupBox, 1);
    row->addLayout(buttons);
    for (QLineEdit* e : {PrefixEdit, SuffixEdit})
        connect(e, &QLineEdit::textEdited, this, [this] {
            session_.Model.StyleChanged = true;
            refreshButtons();
        });
    connect(PrefixEdit, &QLineEdit::returnPressed, SuffixEdit, qOverload<>(&QWidget::setFocus));
    connect(SuffixEdit, &QLineEdit::returnPressed, this, [this] { OkButton->setFocus(); });
    connect(SaveUserButton, &QPushButton::clicked, this, &TModifyForm::saveDefaultStyle);
    connect(ReSetButton, &QPushButton::clicked, this, &TModifyForm::resetDefaultStyle);
    return panel;
}

QWidget* TModifyForm::buildButtonsPanel()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("g_ButtonsPanel"));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    DisplayButton = new QPushButton(QStringLiteral("效果预览(&D)"), panel);
    PlayThisBox = new QGroupBox(panel);
    auto* pg = new QHBoxLayout(PlayThisBox);
    pg->setContentsMargins(4, 0, 4, 0);
    PlayThisRadioGroup = new QButtonGroup(PlayThisBox);
    const char* plays[] = {"全文", "本条", "所选"};
    for (int i = 0; i < 3; ++i) {
        auto* r = new QRadioButton(QString::fromUtf8(plays[i]), PlayThisBox);
        pg->addWidget(r);
        PlayThisRadioGroup->addButton(r, i);
    }
    PlayThisRadioGroup->button(0)->setChecked(true);
    UndoButton = new QPushButton(QStringLiteral("撤销"), panel);
    RedoButton = new QPushButton(QStringLiteral("重做"), panel);
    DefaultButton = new QPushButton(QStringLiteral("恢复默认风格(&D)"), panel);
    DefaultButton->hide();
    AppllyButton = new QPushButton(QStringLiteral("应用修改(&A)"), panel);
    AppllyButton->setObjectName(QStringLiteral("AppllyButton"));
    OkButton = new QPushButton(QStringLiteral("确定(&O)"), panel);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    CancelButton = new QPushButton(QStringLiteral("取消(&C)"), panel);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    row->addWidget(DisplayButton);
    row->addWidget(PlayThisBox);
    row->addStretch();
    row->addWidget(UndoButton);
    row->addWidget(RedoButton);
    row->addWidget(DefaultButton);
    row->addWidget(AppllyButton);
    row->addWidget(OkButton);
    row->addWidget(CancelButton);
    connect(DisplayButton, &QPushButton::clicked, this, &TModifyForm::display);
    connect(PlayThisRadioGroup, &QButtonGroup::idClicked, this, [this] {
        if (ed_.Host().PlayerWindowOpen())
            display();
    });
    connect(UndoButton, &QPushButton::clicked, this, [this] { ed_.Actions.Execute(ActionId::Action_Undo); });
    connect(RedoButton, &QPushButton::clicked, this, [this] { ed_.Actions.Execute(ActionId::Action_Redo); });
    connect(AppllyButton, &QPushButton::clicked, this, &TModifyForm::pressApply);
    connect(OkButton, &QPushButton::clicked, this, [this] {
        if (PrefixEdit->text().trimmed().isEmpty())
            SuffixEdit->clear();
        if (session_.CurrentMode() != Mode::TagCode || AppllyButton->isEnabled())
            applyNow();
        Ret = 1;
        close();
    });
    connect(CancelButton, &QPushButton::clicked, this, [this] {
        Ret = 2;
        close();
    });
    connect(DefaultButton, &QPushButton::clicked, this, [this] {
        // The caller's default code is applied and shown in the controls.
        PrefixEdit->setText(defaultCode_);
        session_.Model.StyleChanged = true;
        pressApply();
        SetTagCodeMode(windowTitle(), defaultCode_, defaultCode_);
    });
    return panel;
}

// ---- modes and loading ---------------------------------------------------

void TModifyForm::showMode(Mode M)
{
    session_.SetMode(M);
    const bool scale = M == Mode::ScaleMove;
    const bool transform = session_.TransformEditing();
    a_MovingPanel->setVisible(scale);
    b_ParPanel->setVisible(!scale);
    f_CodePanel->setVisible(!scale);
    c_AutoSelPanel->setVisible(M == Mode::TextSelection);
    e_RanPanel->setVisible(M != Mode::TagCode && !transform);
    SelGroupBox->setVisible(M == Mode::TextSelection);
    SetRadioGroup->setVisible(M == Mode::WholeEntries || scale);
    SaveUserButton->setVisible(M != Mode::TagCode);
    ReSetButton->setVisible(M != Mode::TagCode);
    UndoButton->setVisible(M != Mode::TagCode);
    RedoButton->setVisible(M != Mode::TagCode);
    DefaultButton->setVisible(M == Mode::TagCode);
    PlayThisBox->setEnabled(M != Mode::TagCode);
    PlayerControlOf(ed_).Pick.LineScaleMoveMode = scale;
    // A karaoke length belongs to a piece of text, the whole-line karaoke to entries.
    if (auto* kala = findChild<QSpinBox*>(QStringLiteral("KalaOkAdvTrackBarDropDown")))
        kala->setEnabled(M == Mode::TextSelection);
    KalaOKCheckBox->setEnabled(M != Mode::TextSelection);
    if (M != Mode::TagCode)
        setWindowTitle(session_.Caption());
    if (scale) {
        XMoveEdit->setFocus();
        TrackBarApplly(XMoveEdit);
    }
}

// The entry editor of a long text holds only the lines in view; it tells the
// whole text and where its lines start by properties.
QString TModifyForm::editorText() const
{
    if (!editor_)
        return QString();
    const QVariant whole = editor_->property("WholePlainText");
    return whole.isValid() ? whole.toString() : editor_->toPlainText();
}

TextSelection TModifyForm::editorSelection() const
{
    if (!editor_)
        return {};
    const QTextCursor c = editor_->textCursor();
    const int base = editor_->property("WindowStart").toInt();
    return {base + c.selectionStart(), c.selectionEnd() - c.selectionStart()};
}

void TModifyForm::selectInEditor(TextSelection Sel)
{
    if (!editor_)
        return;
    const bool was = loading_;
    loading_ = true;
    if (editor_->property("WindowStart").isValid()) {
        QMetaObject::invokeMethod(editor_, "SelectText", Q_ARG(int, Sel.Start), Q_ARG(int, Sel.Length));
    } else {
        QTextCursor c = editor_->textCursor();
        c.setPosition(Sel.Start);
        c.setPosition(Sel.Start + Sel.Length, QTextCursor::KeepAnchor);
        editor_->setTextCursor(c);
    }
    loading_ = was;
}

PrefixContext TModifyForm::context() const
{
    PrefixContext c;
    c.TransformEditing = session_.TransformEditing();
    c.EditorSelText = editor_ ? editor_->textCursor().selectedText() : QString();
    ViewState state = EditorViewState(ed_);
    c.EntryStyle = GetSubTitleView(state, QString(), -1);
    c.HeadList = ed_.Doc.ScriptHeadList();
    c.UseEnFontName = ed_.UseEnFontName;
    const int current = ed_.Doc.Selection.ItemIndex();
    const QString line = ed_.Doc.TimeList().value(current);
    c.EntryDurationMs = qMax(0, TimeStrToMs(GetEndTime(line)) - TimeStrToMs(GetStartTime(line)));
    return c;
}

void TModifyForm::Reload()
{
    if (session_.CurrentMode() == Mode::TagCode)
        return;
    loading_ = true;
    lastIndex_ = ed_.Doc.Selection.ItemIndex();
    KalaOKCheckBox->setChecked(false);
    const Mode mode = session_.ModeFor(editorSelection().Length > 0);
    showMode(mode);
    if (mode == Mode::ScaleMove) {
        loadScaleMove();
    } else if (mode == Mode::TextSelection) {
        if (session_.TransformEditing())
            loadTransform();
        else
            loadTextSelection();
    } else {
        if (session_.CountDown())
            countDownCount_ = SaveSelected();
        loadWholeEntries();
    }
    if (mode != Mode::ScaleMove) {
        SetCmdStr();
        session_.SetLoaded(PrefixEdit->text(), SuffixEdit->text());
    }
    loading_ = false;
    posChanged();
    refreshButtons();
    if (session_.CountDown())
        followCountDown();
}

void TModifyForm::documentChanged()
{
    if (loading_ || applying_ || reloadPending_ || session_.CurrentMode() == Mode::TagCode)
        return;
    // After the change has reached the entry editor.
    reloadPending_ = true;
    QTimer::singleShot(0, this, [this] {
        reloadPending_ = false;
        Reload();
    });
}

void TModifyForm::loadScaleMove()
{
    XScaleEdit->setText(QStringLiteral("100"));
    YScaleEdit->setText(QStringLiteral("100"));
    XMoveEdit->setText(QStringLiteral("0"));
    YMoveEdit->setText(QStringLiteral("0"));
    session_.Model.StyleChanged = false;
    // The slider follows its control back to the start.
    TrackBarApplly(editControl_ ? editControl_.data() : XMoveEdit);
}

void TModifyForm::SetCountDownMode()
{
    session_.SetCountDown(true);
    countDownCount_ = ed_.Doc.Selection.SelCount();
    Reload();
}

int TModifyForm::SaveSelected()
{
    const bool was = loading_;
    loading_ = true;
    const int count = session_.SaveSelected();
    loading_ = was;
    return count;
}

void TModifyForm::LoadSelected(bool ItemIndexInSel)
{
    const bool was = loading_;
    loading_ = true;
    session_.LoadSelected(ItemIndexInSel);
    loading_ = was;
}

void TModifyForm::followCountDown()
{
    followPending_ = false;
    if (!session_.CountDown() || loading_)
        return;
    if (ed_.Doc.Selection.SelCount() != countDownCount_)
        LoadSelected(true);
    if (ed_.Doc.Selection.ItemIndex() != lastIndex_)
        Reload();
}

void TModifyForm::loadTextSelection()
{
    const TagEditorSession::SelectionView v = session_.LoadTextSelection(editorText(), editorSelection());
    SelTexTLabel->setText(v.Label);
    SelTexTLabel->setStyleSheet(v.Valid ? QString() : QStringLiteral("color: red; font-weight: bold;"));
    ErrLabel->setText(v.Valid ? QString()
                              : QStringLiteral("　所选范围不能编辑，请在文本编辑框中重选") +
                                    (AutoSelCheckBox->isChecked() ? QString() : QStringLiteral("，或勾选此选项→")));
    ErrLabel->setVisible(!v.Valid);
    for (QGroupBox* g : b_ParPanel->findChildren<QGroupBox*>())
        g->setEnabled(v.Valid);
    SuffixEdit->setText(v.Suffix);
    PrefixEdit->clear();
    SetSubTitleView(v.ViewCode);
}

void TModifyForm::loadTransform()
{
    const QString selected = editor_ ? editor_->textCursor().selectedText() : QString();
    const TagEditorSession::TransformView v = session_.LoadTransform(editorSelection(), selected);
    // The selection lies inside a block by nature: every property counts.
    ErrLabel->hide();
    for (QGroupBox* g : b_ParPanel->findChildren<QGroupBox*>())
        g->setEnabled(true);
    {
        const QSignalBlocker b1(Time1AdvTrackBarDropDown);
        const QSignalBlocker b2(Time2AdvTrackBarDropDown);
        Time1AdvTrackBarDropDown->setValue(v.Param.Time1);
        Time2AdvTrackBarDropDown->setValue(v.Param.Time2);
    }
    AccSpeedEdit->setText(FloatToStrTrim(v.Param.AccSpeed, 3));
    // The button takes a transform apart or makes one of the selected tag.
    tCmdButton->setText(v.Param.InTCmd ? QStringLiteral("取消风格渐变") : QStringLiteral("插入风格渐变"));
    if (!v.ViewCode.isEmpty())
        SetSubTitleView(v.ViewCode);
}

void TModifyForm::loadWholeEntries()
{
    const QString code = session_.LoadWholeEntries();
    if (SetRadioButtons->checkedId() != session_.Range())
        SetRadioButtons->button(session_.Range())->setChecked(true);
    PrefixEdit->setText(code);
    SuffixEdit->clear();
    SetSubTitleView(code);
}

void TModifyForm::SetRange(int Index)
{
    if (SetRadioButtons->checkedId() != Index)
        SetRadioButtons->button(Index)->setChecked(true);
    loading_ = true;
    session_.SetRange(Index);
    loading_ = false;
    Reload();
}

void TModifyForm::SetTagCodeMode(const QString& Title, const QString& Code, const QString& DefaultCode)
{
    showMode(Mode::TagCode);
    setWindowTitle(Title);
    defaultCode_ = DefaultCode;
    loading_ = true;
    session_.LoadTagCode(Code);
    PrefixEdit->setText(Code);
    SuffixEdit->clear();
    SetSubTitleView(Code);
    loading_ = false;
    session_.Model.StyleChanged = false;
    refreshButtons();
}

// ---- controls and prefix -------------------------------------------------

void TModifyForm::fill(const TagEditorValues& V)
{
    const bool was = loading_;
    loading_ = true;
    FontNameComboBox->setCurrentText(V.FontName);
    FontNameComboBox->setProperty("lastFontName", V.FontName);
    SizeComboBox->setCurrentText(V.FontSize);
    setPanelColor(ColorPanel, V.PrimaryColour);
    setPanelColor(SubColorPanel, V.SecondaryColour);
    setPanelColor(SideColorPanel, V.OutlineColour);
    setPanelColor(ShadowColorPanel, V.BackColour);
    BoldCheckBox->setChecked(V.Bold);
    ItalicCheckBox->setChecked(V.Italic);
    UnderlineCheckBox->setChecked(V.Underline);
    StrikeOuTCheckBox->setChecked(V.Strikeout);
    for (const Bound& b : edits_)
        b.Edit->setText(V.*b.Text);
    for (const BoundSpin& b : spins_) {
        const QSignalBlocker block(b.Spin);
        b.Spin->setValue(StrToIntRoundDef(V.*b.Text, 0));
    }
    if (QAbstractButton* r = AlignmentRadioGroup->button(V.Alignment))
        r->setChecked(true);
    loading_ = was;
}

TagEditorValues TModifyForm::Values() const
{
    TagEditorValues v;
    v.FontName = FontNameComboBox->currentText();
    v.FontSize = SizeComboBox->currentText();
    v.PrimaryColour = panelColor(ColorPanel);
    v.SecondaryColour = panelColor(SubColorPanel);
    v.OutlineColour = panelColor(SideColorPanel);
    v.BackColour = panelColor(ShadowColorPanel);
    v.Bold = BoldCheckBox->isChecked();
    v.Italic = ItalicCheckBox->isChecked();
    v.Underline = UnderlineCheckBox->isChecked();
    v.Strikeout = StrikeOuTCheckBox->isChecked();
    for (const Bound& b : edits_)
        v.*b.Text = b.Edit->text();
    for (const BoundSpin& b : spins_)
        v.*b.Text = QString::number(b.Spin->value());
    v.Alignment = qMax(0, AlignmentRadioGroup->checkedId());
    v.WholeLineKaraoke = KalaOKCheckBox->isChecked();
    return v;
}

void TModifyForm::SetSubTitleView(const QString& Code)
{
    ViewState state = EditorViewState(ed_);
    state.TransformEditMode = session_.TransformEditing();
    const TStyle style = GetSubTitleView(state, Code, -1);
    const TScriptHead head = GetScriptStyleRecord(ed_.Doc.ScriptHeadList(), 0, ed_.Doc.SubTitleFileProperties.Subtitles,
                                                  ed_.Batch());
    if (!session_.TransformEditing())
        session_.Model.T1Style = style;
    const QStringList sizes = TagEditorSizeList(head.PlayResX);
    if (SizeComboBox->count() != sizes.size() || SizeComboBox->itemText(0) != sizes.value(0)) {
        const QSignalBlocker block(SizeComboBox);
        SizeComboBox->clear();
        SizeComboBox->addItems(sizes);
    }
    PosGroupBox->setTitle(QStringLiteral(" 位置　(当前字幕分辨率:") + QString::number(head.PlayResX) + u'x' +
                          QString::number(head.PlayResY) + u')');
    fill(TagEditorValuesOf(style));
    SetCmdStr();
}

void TModifyForm::SetCmdStr()
{
    TagEditorModel& model = session_.Model;
    const bool was = model.StyleChanged;
    if (!model.SetCmdStr(Values(), context()))
        return;
    PrefixEdit->setText(model.Prefix);
    if (loading_)
        model.StyleChanged = was;
    if (editControl_) {
        // The slider follows the control without writing it back (a typed
        // 3.3 stays 3.3 on a slider of half steps).
        const bool wasLoading = loading_;
        loading_ = true;
        AppllyAdvTrackBar->setValue(TagSliderPosition(controlText(editControl_), slider_.Scale,
                                                      qobject_cast<QLineEdit*>(editControl_.data()) != nullptr));
        loading_ = wasLoading;
        refreshTitle();
    }
    posChangedByUser_ = false;
    refreshButtons();
}

void TModifyForm::refreshButtons()
{
    const bool changed = session_.Model.StyleChanged;
    const bool tagCode = session_.CurrentMode() == Mode::TagCode;
    OkButton->setEnabled(changed || tagCode);
    AppllyButton->setEnabled(changed);
    UndoButton->setEnabled(ed_.Undo.UndoEnabled(true));
    RedoButton->setEnabled(ed_.Undo.RedoEnabled(true));
    CancelButton->setText(ed_.Undo.UndoEnabled(true) && !tagCode ? QStringLiteral("关闭(&C)") : QStringLiteral("取消(&C)"));
}

// ---- the direct-adjust slider ---------------------------------------------

bool TModifyForm::eventFilter(QObject* Watched, QEvent* Event)
{
    // Compared as an object: the viewport also reports while the editor
    // around it is being destroyed.
    if (Watched == editorViewport_ && Event->type() == QEvent::MouseButtonRelease) {
        // After the editor has taken the release.
        QTimer::singleShot(0, this, &TModifyForm::AutoSelCheckBoxClick);
        return DialogForm::eventFilter(Watched, Event);
    }
    if (Event->type() == QEvent::MouseButtonDblClick && Watched->objectName() == QLatin1String("FonTGroupBox")) {
        FontDialogOpen();
        return true;
    }
    if (Event->type() == QEvent::FocusIn) {
        QWidget* w = qobject_cast<QWidget*>(Watched);
        if (w == SizeComboBox->lineEdit())
            w = SizeComboBox;
        if (w)
            TrackBarApplly(w);
    } else if (Event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(Event);
        const QString name = Watched->objectName();
        TagEditFilter filter = TagEditFilter::None;
        for (const TagEditorField& f : TagEditorFields())
            if (name == QLatin1String(f.Control))
                filter = f.Filter;
        if (name == QLatin1String("XMoveEdit") || name == QLatin1String("YMoveEdit"))
            filter = TagEditFilter::Signed;
        if (name == QLatin1String("XScaleEdit") || name == QLatin1String("YScaleEdit") ||
            name == QLatin1String("AccSpeedEdit"))
            filter = TagEditFilter::Unsigned;
        const QString typed = key->text();
        if (filter != TagEditFilter::None && typed.size() == 1 && typed.at(0).isPrint() &&
            !TagEditKeyAccepted(filter, typed.at(0)))
            return true;
    }
    return DialogForm::eventFilter(Watched, Event);
}

void TModifyForm::TrackBarApplly(QWidget* Control)
{
    const TScriptHead head = GetScriptStyleRecord(ed_.Doc.ScriptHeadList(), 0, ed_.Doc.SubTitleFileProperties.Subtitles,
                                                  ed_.Batch());
    TagEditorSlider s;
    if (!Control || !TagEditorSliderFor(Control->objectName(), head.PlayResX, head.PlayResY, s))
        return;
    editControl_ = Control;
    slider_ = s;
    paraName_ = s.Title + QStringLiteral("：");
    const bool was = loading_;
    loading_ = true;
    AppllyAdvTrackBar->setEnabled(true);
    AppllyAdvTrackBar->setRange(s.Min, s.Max);
    AppllyAdvTrackBar->setPageStep(s.PageSize);
    AppllyAdvTrackBar->setTickInterval(qMax(1, (s.Max - s.Min) / 20));
    AppllyAdvTrackBar->setValue(
        TagSliderPosition(controlText(Control), s.Scale, qobject_cast<QLineEdit*>(Control) != nullptr));
    loading_ = was;
    refreshTitle();
}

QString TModifyForm::controlText(const QWidget* Control)
{
    if (auto* e = qobject_cast<const QLineEdit*>(Control))
        return e->text();
    if (auto* sp = qobject_cast<const QSpinBox*>(Control))
        return sp->text();
    if (auto* c = qobject_cast<const QComboBox*>(Control))
        return c->currentText();
    return QString();
}

void TModifyForm::refreshTitle()
{
    if (!editControl_)
        return;
    PositionPanel->setText(TagSliderTitle(paraName_, controlText(editControl_), AppllyAdvTrackBar->value(), slider_));
}

void TModifyForm::sliderChanged(int Position)
{
    if (!editControl_ || loading_)
        return;
    loading_ = true;
    if (auto* e = qobject_cast<QLineEdit*>(editControl_.data()))
        e->setText(TagSliderText(Position, slider_.Scale, true));
    else if (auto* sp = qobject_cast<QSpinBox*>(editControl_.data()))
        sp->setValue(Position);
    else if (auto* c = qobject_cast<QComboBox*>(editControl_.data()))
        c->setCurrentText(TagSliderText(Position, slider_.Scale, false));
    loading_ = false;
    refreshTitle();
    ed_.Doc.SourceSaved = false;
    if (session_.CurrentMode() == Mode::ScaleMove) {
        session_.Model.StyleChanged = true;
        refreshButtons();
        return;
    }
    SetCmdStr();
    const QString name = editControl_->objectName();
    posChangedByUser_ = name == QLatin1String("XEdit") || name == QLatin1String("YEdit");
}

void TModifyForm::FontDialogOpen()
{
    if (!RunFontDialog)
        return;
    StyleFontChoice font;
    font.Name = FontNameComboBox->currentText();
    font.Size = StrToIntRoundDef(SizeComboBox->currentText(), QFontInfo(this->font()).pointSize());
    font.Color = panelColor(ColorPanel);
    font.Bold = BoldCheckBox->isChecked();
    font.Italic = ItalicCheckBox->isChecked();
    font.Underline = UnderlineCheckBox->isChecked();
    font.Strikeout = StrikeOuTCheckBox->isChecked();
    if (RunFontDialog(this, font)) {
        const bool was = loading_;
        loading_ = true;
        FontNameComboBox->setCurrentText(font.Name);
        FontNameComboBox->setProperty("lastFontName", font.Name);
        SizeComboBox->setCurrentText(QString::number(font.Size));
        BoldCheckBox->setChecked(font.Bold);
        ItalicCheckBox->setChecked(font.Italic);
        UnderlineCheckBox->setChecked(font.Underline);
        StrikeOuTCheckBox->setChecked(font.Strikeout);
        setPanelColor(ColorPanel, font.Color);
        loading_ = was;
    }
    SetCmdStr();
    Applly();
}

void TModifyForm::AutoSelCheckBoxClick()
{
    if (!editor_ || session_.CurrentMode() != Mode::TextSelection || !AutoSelCheckBox->isChecked())
        return;
    const TextSelection sel = editorSelection();
    if (sel.Length <= 0)
        return;
    const TextSelection snapped = session_.SnapSelection(editorText(), sel);
    if (snapped == sel || snapped.Length <= 0)
        return;
    QTextCursor n = editor_->textCursor();
    n.setPosition(snapped.Start);
    n.setPosition(snapped.Start + snapped.Length, QTextCursor::KeepAnchor);
    editor_->setTextCursor(n);  // the selection change reloads the dialog
}

// ---- the film -------------------------------------------------------------

void TModifyForm::posChanged()
{
    const TScriptHead head = GetScriptStyleRecord(ed_.Doc.ScriptHeadList(), 0, ed_.Doc.SubTitleFileProperties.Subtitles,
                                                  ed_.Batch());
    ViewState state = EditorViewState(ed_);
    const TStyle prefixStyle = GetSubTitleView(state, PrefixEdit->text(), -1);
    defPos_ = EntryAnchor(ed_.Doc.Items().value(ed_.Doc.Selection.ItemIndex()), prefixStyle, head.PlayResX,
                          head.PlayResY);
    TCoordinate& coor = PlayerControlOf(ed_).Pick.ModifyCoor;
    coor.X = defPos_.X;
    coor.Y = defPos_.Y;
    coor.LineX = false;
    coor.LineY = false;
}

void TModifyForm::pickTaken()
{
    TVideoPick& pick = PlayerControlOf(ed_).Pick;
    AutoCoorCheckBox->setVisible(ed_.Host().PlayerWindowOpen());
    if (!pick.VideoCoor.Enabled)
        return;
    if (session_.CurrentMode() == Mode::ScaleMove) {
        const QPoint d = DragDistance(pick.MouseDownPoint, pick.MouseUpPoint, XLockCheckBox->isChecked(),
                                      YLockCheckBox->isChecked());
        XMoveEdit->setText(QString::number(d.x()));
        YMoveEdit->setText(QString::number(d.y()));
        session_.Model.StyleChanged = true;
    } else {
        if (!AutoCoorCheckBox->isVisible() || !AutoCoorCheckBox->isChecked())
            return;
        const TScriptHead head = GetScriptStyleRecord(ed_.Doc.ScriptHeadList(), 0,
                                                      ed_.Doc.SubTitleFileProperties.Subtitles, ed_.Batch());
        ViewState state = EditorViewState(ed_);
        const TSinglePoint p = GetDefaultPos(GetSubTitleView(state, PrefixEdit->text(), -1), head.PlayResX,
                                             head.PlayResY);
        auto* x = findChild<QLineEdit*>(QStringLiteral("XEdit"));
        auto* y = findChild<QLineEdit*>(QStringLiteral("YEdit"));
        if (pick.VideoCoor.X != p.X || pick.VideoCoor.Y != p.Y) {
            x->setText(FloatToStrTrim(XPosLockCheckBox->isChecked() ? defPos_.X : pick.VideoCoor.X, 3));
            y->setText(FloatToStrTrim(YPosLockCheckBox->isChecked() ? defPos_.Y : pick.VideoCoor.Y, 3));
            x->setFocus();
        } else {
            x->setText(QStringLiteral("0"));
            y->setText(QStringLiteral("0"));
        }
        SetCmdStr();
        posChangedByUser_ = true;
    }
    pick.VideoCoor.Enabled = false;
    pressApply();
}

void TModifyForm::display()
{
    PlayerControl& pc = PlayerControlOf(ed_);
    const int play = qMax(0, PlayThisRadioGroup->checkedId());
    if (!ed_.Host().PlayerWindowOpen()) {
        if (ed_.Host().PlayerStarting() || !ed_.Host().OpenPreviewVideo())
            return;
    }
    pc.IdleHandOver();
    pc.MPCPlayThis(play);
}

// ---- applying -------------------------------------------------------------

void TModifyForm::Applly()
{
    // Controls that apply at once wait for Apply on large selections.
    if (session_.CurrentMode() == Mode::WholeEntries && ed_.Doc.Selection.SelCount() >= kLargeSelection)
        return;
    pressApply();
}

void TModifyForm::pressApply()
{
    Ret = 4;
    applyNow();
    Ret = -1;
    if (ed_.Host().PlayerWindowOpen())
        display();
}

void TModifyForm::applyNow()
{
    if (session_.CurrentMode() == Mode::TagCode) {
        Result = PrefixEdit->text().trimmed();
        session_.Model.StyleChanged = false;
        refreshButtons();
        Q_EMIT CodeApplied(Result);
        return;
    }
    if (!session_.Model.StyleChanged)
        return;
    applying_ = true;
    const TagEditorSession::ApplyResult r = session_.Apply(applyInput());
    applying_ = false;
    posChangedByUser_ = false;
    if (r.Sel)
        selectInEditor(*r.Sel);
    if (!r.Error.isEmpty())
        MsgBox(this, QStringLiteral("错误"), MB_OK | MB_ICONERROR, r.Error, IDOK);
    Reload();
}

TagEditorSession::ApplyInput TModifyForm::applyInput() const
{
    TagEditorSession::ApplyInput in;
    in.Title = windowTitle();
    in.Text = editorText();
    in.Sel = editorSelection();
    in.Prefix = PrefixEdit->text();
    in.Suffix = SuffixEdit->text();
    if (posChangedByUser_) {
        in.X = findChild<QLineEdit*>(QStringLiteral("XEdit"))->text();
        in.Y = findChild<QLineEdit*>(QStringLiteral("YEdit"))->text();
    }
    in.WholeLineKaraoke = KalaOKCheckBox->isChecked();
    in.ScaleMove = {XScaleEdit->text(), YScaleEdit->text(), XMoveEdit->text(), YMoveEdit->text()};
    in.Times = transformTimes();
    return in;
}

TtCmdParam TModifyForm::transformTimes() const
{
    TtCmdParam p;
    p.Time1 = Time1AdvTrackBarDropDown->value();
    p.Time2 = Time2AdvTrackBarDropDown->value();
    bool ok = false;
    p.AccSpeed = AccSpeedEdit->text().toFloat(&ok);
    if (!ok)
        p.AccSpeed = 1;
    return p;
}

void TModifyForm::moveSelCode(bool Back)
{
    if (!editor_)
        return;
    applying_ = true;
    const std::optional<TextSelection> sel = session_.MoveSelCode(editorText(), editorSelection(), Back);
    applying_ = false;
    if (sel)
        selectInEditor(*sel);
    Reload();
}

void TModifyForm::toggleTransform()
{
    if (!editor_)
        return;
    applying_ = true;
    const TagEditorSession::ApplyResult r =
        session_.ToggleTransform(tCmdButton->text(), editorText(), editorSelection(), transformTimes());
    applying_ = false;
    if (!r.Error.isEmpty()) {
        MsgBox(this, tCmdButton->text(), MB_OK | MB_ICONINFORMATION, r.Error, IDOK);
        return;
    }
    if (r.Sel)
        selectInEditor(*r.Sel);
    Reload();
}

void TModifyForm::transformEditing(bool On)
{
    session_.SetTransformEditing(On, PrefixEdit->text());
    TransformGroupBox->setEnabled(On);
    e_RanPanel->setVisible(!On);
    CodeGroupBox->setTitle(On ? QStringLiteral(" 渐变后的风格覆盖代码 ") : QStringLiteral(" 风格覆盖代码 "));
    findChild<QLabel*>(QStringLiteral("PrefixLabel"))->setVisible(!On);
    findChild<QLabel*>(QStringLiteral("SuffixLabel"))->setVisible(!On);
    SuffixEdit->setVisible(!On);
    if (editor_) {
        // Ctrl selections in the entry editor snap to one tag or transform.
        editor_->setProperty("TransformSelMode", On);
        // The selection made before (a whole block) becomes the tag inside it.
        const TextSelection sel = editorSelection();
        if (On && sel.Length > 0) {
            const TextSelection snapped = session_.SnapSelection(editorText(), sel);
            if (snapped.Length > 0 && snapped != sel)
                selectInEditor(snapped);
        }
    }
    Reload();
}

// ---- the player's default style --------------------------------------------

void TModifyForm::saveDefaultStyle()
{
    if (MsgBox(this, QStringLiteral("保存为 mpv 默认风格"), MB_OKCANCEL | MB_ICONQUESTION,
               QStringLiteral("　　当前定义的字体风格将作为视频播放器 mpv 的默认风格。\r\n　　所有无指令的 Srt 字幕以及 SSA、ASS "
                 "字幕新建的样式都将按此风格显示。\r\n　　如果正在播放视频，为了防止播放器退出时重置默认风格，将关闭播"
                 "放页。确定吗？"),
               IDYES) == IDCANCEL)
        return;
    PrefixEdit->clear();
    TStyle style = GetStyle(Values(), session_.Model.DefaultVobsubStyle, ed_.UseEnFontName, 0);
    // The player shows the font in the character set the font names first.
    style.Charset = IdentToCharsetDef(GetFontCharsets(style.FontName, GetFontLcids(style.FontName)).value(0));
    SetSPDefaultStyle(style);
    // A player still showing would put its own default back when it ends.
    Q_EMIT ed_.FirstPageRequested();
}

void TModifyForm::resetDefaultStyle()
{
    if (MsgBox(this, QStringLiteral("重置 mpv 默认风格"), MB_OKCANCEL | MB_ICONQUESTION,
               QStringLiteral("　　恢复视频播放器 mpv 的初始默认风格。\r\n　　如果正在播放视频，为了防止播放器退出时重置默认风"
                 "格，将关闭播放页。确定吗？"),
               IDYES) == IDCANCEL)
        return;
    WriteDefaultStyle(DefaultSPStyleString());
}

void TModifyForm::closeEvent(QCloseEvent* Event)
{
    if (Ret != 1)
        Ret = 2;
    DialogForm::closeEvent(Event);
}

// ---- opening ------------------------------------------------------------------

void OpenTagEditor(Editor& Ed, DialogHost& Host, QTextEdit* Pane, ActionId Sender)
{
    QPointer<QTextEdit> pane = Pane;
    auto* dlg = new TModifyForm(Ed, pane, Host.DialogParent());
    DialogHost* host = &Host;
    host->SetToolWindow(dlg);
    // Undo inside the editor's run stops at its own steps; the text pane
    // only shows the entry and its selection while the codes are edited.
    dlg->Session().Begin();
    const bool paneWasReadOnly = pane && pane->isReadOnly();
    if (pane)
        pane->setReadOnly(true);
    if (Sender == ActionId::Action_MoveSel) {
        dlg->PlayThisRadioGroup->button(2)->setChecked(true);
        dlg->SetRange(3);
    }
    if (Sender == ActionId::Action_EditCountDown)
        dlg->SetCountDownMode();
    TagEditorSession* session = &dlg->Session();
    // The session ends before the form's members go.
    QObject::connect(dlg, &QObject::destroyed, &Ed, [host, &Ed, pane, paneWasReadOnly] {
        if (pane) {
            pane->setReadOnly(paneWasReadOnly);
            pane->setProperty("TransformSelMode", false);
        }
        host->SetToolWindow(nullptr);
    });
    QObject::connect(dlg, &TModifyForm::finished, &Ed, [session] { session->End(); });
    dlg->show();
}

void OpenTagCodeEditor(Editor& Ed, DialogHost& Host, const QString& Title, const QString& Code,
                       const QString& DefaultCode, const std::function<void(const QString&)>& Applied)
{
    auto* dlg = new TModifyForm(Ed, nullptr, Host.DialogParent());
    dlg->SetTagCodeMode(Title, Code, DefaultCode);
    DialogHost* host = &Host;
    host->SetToolWindow(dlg);
    QObject::connect(dlg, &TModifyForm::CodeApplied, &Ed, Applied);
    QObject::connect(dlg, &QObject::destroyed, &Ed, [host] { host->SetToolWindow(nullptr); });
    dlg->show();
}

#include "moc_ModifyForm.cpp"
