#include "ui/script/ModifyForm.h"

#include "commands/effects/KaraokeLayoutCommands.h"
#include "commands/effects/TagEditorApply.h"
#include "commands/script/EffectiveStyleServices.h"
#include "core/ChineseText.h"
#include "core/CodePages.h"
#include "core/EntrySelection.h"
#include "core/EntryText.h"
#include "core/MsgBox.h"
#include "core/TextItems.h"
#include "core/TimeCode.h"
#include "editing/EditorPaneText.h"
#include "bilingual/DoubleLanguageStatus.h"
#include "editor/Editor.h"
#include "editor/Options.h"
#include "editor/PlayerControl.h"
#include "editor/VideoOverlay.h"
#include "effects/Stereo3dLine.h"
#include "platform/FontEnumerator.h"
#include "player/PlayerDefaultStyle.h"
#include "script/DialogFields.h"
#include "script/EffectiveStyle.h"
#include "script/FontNameTable.h"
#include "script/OverrideTags.h"
#include "script/ResetTags.h"
#include "script/ScriptHead.h"
#include "script/TransformTags.h"
#include "ui/common/DialogHost.h"
#include "ui/common/EntryPanes.h"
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

const QString kCaptionText = QStringLiteral("风格覆盖代码编辑器 - 编辑本条所选文字");
const QString kCaptionEntries = QStringLiteral("风格覆盖代码编辑器 - 整条编辑所选字幕");
const QString kCaptionScale = QStringLiteral("风格覆盖代码编辑器 - 所选行整体缩放及移动");
const QString kCaptionCountDown = QStringLiteral("风格覆盖代码编辑器 - 编辑卡拉OK演唱提示行");
const QString kCaptionTransform = QStringLiteral("风格覆盖代码编辑器 - 编辑所选风格渐变代码");

QString T(const char* S)
{
    return QString::fromUtf8(S);
}

// Whole-entry applies of controls that apply at once wait for an explicit
// Apply on selections this large.
constexpr int kLargeSelection = 20;

} // namespace

TModifyForm::TModifyForm(Editor& Ed, QTextEdit* EntryEditor, QWidget* Parent)
    : DialogForm(Parent)
    , ed_(Ed)
    , editor_(EntryEditor)
{
    setObjectName(QStringLiteral("ModifyForm"));
    RunFontDialog = ChooseFontDialog;
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 15, 10, 15);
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

    UseEnFontNameCheckBox->setChecked(ed_.UseEnFontName == 1033);
    AutoSelCheckBox->setChecked(true);

    connect(&ed_.Doc.Selection, &EntrySelection::SelectionChanged, this, [this] {
        // The selection as a signal: another current entry reloads.
        if (loading_)
            return;
        if (countDown_) {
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
    if (editor_)
        connect(editor_, &QTextEdit::selectionChanged, this, [this] {
            if (loading_ || !editor_ || mode_ == Mode::TagCode)
                return;
            if (mode_ == Mode::ScaleMove)
                return;
            // Another selection is another range: the dialog follows it.
            const QTextCursor c = editor_->textCursor();
            const bool selected = c.hasSelection();
            if (selected != (mode_ == Mode::TextSelection) ||
                (selected && (c.selectionStart() != selStart_ || c.selectionEnd() - c.selectionStart() != selLength_)))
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
    PlayerControl& pc = PlayerControlOf(ed_);
    pc.ModifyShow = true;
    ClearCoordinate(pc.Pick.VideoCoor);
    AutoCoorCheckBox->setVisible(ed_.Host().PlayerWindowOpen());
    // Open and waiting: Apply makes it 4 for the length of the apply, OK 1,
    // Cancel or closing 2.
    Ret = -1;
    Reload();
}

TModifyForm::~TModifyForm()
{
    // What the closing refreshes must not reach a window half taken down.
    if (editor_)
        disconnect(editor_, nullptr, this, nullptr);
    if (editorGone_)
        return;
    disconnect(&ed_.Doc.Selection, nullptr, this, nullptr);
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

QPushButton* TModifyForm::colourPanel(const char* Name)
{
    auto* b = new QPushButton(this);
    b->setObjectName(QLatin1String(Name));
    b->setFixedSize(40, 20);
    b->setCursor(Qt::PointingHandCursor);
    connect(b, &QPushButton::clicked, this, [this, b] {
        const int old = panelColour(b);
        const int chosen = SelectColor(this, old);
        if (chosen == old)
            return;
        setPanelColour(b, chosen);
        SetCmdStr();
        Applly();
    });
    return b;
}

void TModifyForm::setPanelColour(QPushButton* Panel, int Colour)
{
    Panel->setProperty("colour", Colour);
    const int r = Colour & 0xFF, g = (Colour >> 8) & 0xFF, b = (Colour >> 16) & 0xFF;
    Panel->setStyleSheet(QStringLiteral("background-color: rgb(%1,%2,%3); border: 1px solid gray;").arg(r).arg(g).arg(b));
}

int TModifyForm::panelColour(const QPushButton* Panel) const
{
    return Panel->property("colour").toInt();
}

QWidget* TModifyForm::buildMovingPanel()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("a_MovingPanel"));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    auto* scale = new QGroupBox(T(" 缩放 "), panel);
    auto* sg = new QGridLayout(scale);
    XScaleEdit = numberEdit("XScaleEdit", nullptr);
    YScaleEdit = numberEdit("YScaleEdit", nullptr);
    LockCheckBox = new QCheckBox(T("锁定纵横比"), scale);
    sg->addWidget(new QLabel(T("横向缩放(%) "), scale), 0, 0);
    sg->addWidget(XScaleEdit, 0, 1);
    sg->addWidget(new QLabel(T("纵向缩放(%)"), scale), 1, 0);
    sg->addWidget(YScaleEdit, 1, 1);
    sg->addWidget(LockCheckBox, 2, 0, 1, 2);
    auto* move = new QGroupBox(T(" 平移(可在视频画面中长按鼠标移动) "), panel);
    auto* mg = new QGridLayout(move);
    XMoveEdit = numberEdit("XMoveEdit", nullptr);
    YMoveEdit = numberEdit("YMoveEdit", nullptr);
    XLockCheckBox = new QCheckBox(T("锁定"), move);
    YLockCheckBox = new QCheckBox(T("锁定"), move);
    mg->addWidget(new QLabel(T("横向移动"), move), 0, 0);
    mg->addWidget(XMoveEdit, 0, 1);
    mg->addWidget(XLockCheckBox, 0, 2);
    mg->addWidget(new QLabel(T("纵向移动"), move), 1, 0);
    mg->addWidget(YMoveEdit, 1, 1);
    mg->addWidget(YLockCheckBox, 1, 2);
    row->addWidget(scale);
    row->addWidget(move);
    for (QLineEdit* e : {XScaleEdit, YScaleEdit})
        connect(e, &QLineEdit::textEdited, this, [this, e] {
            model_.StyleChanged = true;
            if (LockCheckBox->isChecked())
                (e == XScaleEdit ? YScaleEdit : XScaleEdit)->setText(e->text());
            refreshButtons();
        });
    for (QLineEdit* e : {XMoveEdit, YMoveEdit})
        connect(e, &QLineEdit::textEdited, this, [this] {
            model_.StyleChanged = true;
            refreshButtons();
        });
    connect(YLockCheckBox, &QCheckBox::toggled, YMoveEdit, [this](bool On) { YMoveEdit->setEnabled(!On); });
    connect(XLockCheckBox, &QCheckBox::toggled, XMoveEdit, [this](bool On) { XMoveEdit->setEnabled(!On); });
    return panel;
}

QWidget* TModifyForm::buildParPanel()
{
    using V = TagEditorValues;
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("b_ParPanel"));
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);

    auto* font = new QGroupBox(T(" 字体 "), panel);
    font->setObjectName(QStringLiteral("FonTGroupBox"));
    font->setToolTip(T("双击打开Windows字体对话框"));
    font->installEventFilter(this);
    auto* fg = new QGridLayout(font);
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
    ColorPanel = colourPanel("ColorPanel");
    SubColorPanel = colourPanel("SubColorPanel");
    BoldCheckBox = new QCheckBox(T("粗体"), font);
    ItalicCheckBox = new QCheckBox(T("斜体"), font);
    UnderlineCheckBox = new QCheckBox(T("下划线"), font);
    StrikeOuTCheckBox = new QCheckBox(T("删除线"), font);
    KalaOKCheckBox = new QCheckBox(T("对整句应用卡拉OK特效指令"), font);
    UseEnFontNameCheckBox = new QCheckBox(T("强制使用字体英文名(建议)"), font);
    auto* allPel = dropDown("AllPelAdvTrackBarDropDown", 255);
    auto* mainPel = dropDown("MainPelAdvTrackBarDropDown", 255);
    auto* subPel = dropDown("SubPelAdvTrackBarDropDown", 255);
    spins_ << BoundSpin{allPel, &V::AlphaLevel} << BoundSpin{mainPel, &V::PrimaryAlpha}
           << BoundSpin{subPel, &V::SecondaryAlpha};
    fg->addWidget(new QLabel(T("字体"), font), 0, 0);
    fg->addWidget(FontNameComboBox, 0, 1, 1, 3);
    fg->addWidget(new QLabel(T("字号"), font), 0, 4);
    fg->addWidget(SizeComboBox, 0, 5);
    fg->addWidget(new QLabel(T("颜色"), font), 0, 6);
    fg->addWidget(ColorPanel, 0, 7);
    fg->addWidget(BoldCheckBox, 1, 0);
    fg->addWidget(ItalicCheckBox, 1, 1);
    fg->addWidget(UnderlineCheckBox, 1, 2);
    fg->addWidget(StrikeOuTCheckBox, 1, 3);
    fg->addWidget(new QLabel(T("宽度(%)"), font), 1, 4);
    fg->addWidget(numberEdit("ScaleXEdit", &V::ScaleX), 1, 5);
    fg->addWidget(new QLabel(T("高度(%)"), font), 1, 6);
    fg->addWidget(numberEdit("ScaleYEdit", &V::ScaleY), 1, 7);
    fg->addWidget(new QLabel(T("间距"), font), 2, 0);
    fg->addWidget(numberEdit("DisEdit", &V::Spacing), 2, 1);
    fg->addWidget(new QLabel(T("总透明度"), font), 2, 2);
    fg->addWidget(allPel, 2, 3);
    fg->addWidget(new QLabel(T("主透明度"), font), 2, 4);
    fg->addWidget(mainPel, 2, 5);
    fg->addWidget(new QLabel(T("次透明度"), font), 2, 6);
    fg->addWidget(subPel, 2, 7);
    fg->addWidget(new QLabel(T("次颜色"), font), 3, 0);
    fg->addWidget(SubColorPanel, 3, 1);
    fg->addWidget(new QLabel(T("X轴倾斜"), font), 3, 2);
    fg->addWidget(numberEdit("faxEdit", &V::fax), 3, 3);
    fg->addWidget(new QLabel(T("Y轴倾斜"), font), 3, 4);
    fg->addWidget(numberEdit("fayEdit", &V::fay), 3, 5);
    fg->addWidget(KalaOKCheckBox, 4, 0, 1, 4);
    fg->addWidget(UseEnFontNameCheckBox, 4, 4, 1, 4);
    grid->addWidget(font, 0, 0, 1, 3);

    // A group of captioned rows: the caption left, its control right.
    const auto captionedGroup = [panel](const QString& Title,
                                        std::initializer_list<std::pair<QString, QWidget*>> Rows) {
        auto* box = new QGroupBox(Title, panel);
        auto* g = new QGridLayout(box);
        int row = 0;
        for (const auto& [caption, control] : Rows) {
            g->addWidget(new QLabel(caption, box), row, 0);
            g->addWidget(control, row++, 1);
        }
        return box;
    };

    auto* sidePel = dropDown("SidePelAdvTrackBarDropDown", 255);
    spins_ << BoundSpin{sidePel, &V::OutlineAlpha};
    SideColorPanel = colourPanel("SideColorPanel");
    grid->addWidget(captionedGroup(T(" 边框 "), {{T("总体宽度"), numberEdit("SideLineWidthEdit", &V::Outline)},
                                                 {T("横向宽度"), numberEdit("xbordEdit", &V::xbord)},
                                                 {T("纵向宽度"), numberEdit("ybordEdit", &V::ybord)},
                                                 {T("透明度"), sidePel},
                                                 {T("颜色"), SideColorPanel}}),
                    1, 0);

    auto* shadowPel = dropDown("ShadowPelAdvTrackBarDropDown", 255);
    spins_ << BoundSpin{shadowPel, &V::ShadowAlpha};
    ShadowColorPanel = colourPanel("ShadowColorPanel");
    grid->addWidget(captionedGroup(T(" 阴影 "), {{T("总体深度"), numberEdit("ShadowEdit", &V::Shadow)},
                                                 {T("横向深度"), numberEdit("xshadEdit", &V::xshad)},
                                                 {T("纵向深度"), numberEdit("yshadEdit", &V::yshad)},
                                                 {T("透明度"), shadowPel},
                                                 {T("颜色"), ShadowColorPanel}}),
                    1, 1);

    auto* column = new QVBoxLayout;
    auto* be = dropDown("BlurAdvTrackBarDropDown", 100);
    spins_ << BoundSpin{be, &V::be};
    column->addWidget(captionedGroup(T(" 柔化 "), {{T("模 糊 度 "), be},
                                                   {T("高斯模糊 "), numberEdit("BlurEdit", &V::blur)}}));
    auto* kalaLength = dropDown("KalaOkAdvTrackBarDropDown", 1000);
    spins_ << BoundSpin{kalaLength, &V::KalaOK};
    column->addWidget(captionedGroup(T(" 卡拉OK "), {{T("时长"), kalaLength}}));
    grid->addLayout(column, 1, 2);

    auto* fadeIn = dropDown("ShowTimeAdvTrackBarDropDown", 9999);
    auto* fadeOut = dropDown("HideTimeAdvTrackBarDropDown", 9999);
    spins_ << BoundSpin{fadeIn, &V::FadeinTime} << BoundSpin{fadeOut, &V::FadeoutTime};
    grid->addWidget(captionedGroup(T(" 淡入淡出 "), {{T("淡入时间："), fadeIn}, {T("淡出时间："), fadeOut}}), 2, 0);

    auto* align = new QGroupBox(T(" 对齐方式 "), panel);
    align->setObjectName(QStringLiteral("AlignmentGroupBox"));
    auto* ag = new QGridLayout(align);
    AlignmentRadioGroup = new QButtonGroup(align);
    for (int index = 0; index < 9; ++index) {
        auto* r = new QRadioButton(align);
        r->setObjectName(QStringLiteral("Alignment%1").arg(index));
        // Filled column by column: left top, left middle, left bottom, ...
        ag->addWidget(r, index % 3, index / 3);
        AlignmentRadioGroup->addButton(r, index);
    }
    AlignmentRadioGroup->button(5)->setChecked(true);
    grid->addWidget(align, 2, 1);

    PosGroupBox = new QGroupBox(T(" 位置 "), panel);
    PosGroupBox->setObjectName(QStringLiteral("PosGroupBox"));
    auto* pg = new QGridLayout(PosGroupBox);
    XPosLockCheckBox = new QCheckBox(T("锁定"), PosGroupBox);
    YPosLockCheckBox = new QCheckBox(T("锁定"), PosGroupBox);
    AutoCoorCheckBox = new QCheckBox(T("长按鼠标从视频画面中获取"), PosGroupBox);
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
    grid->addWidget(PosGroupBox, 2, 2);

    auto* angle = new QGroupBox(T(" 旋转角度 "), panel);
    auto* rg = new QHBoxLayout(angle);
    rg->addWidget(new QLabel(QStringLiteral("X"), angle));
    rg->addWidget(numberEdit("AngleXEdit", &V::AngleX));
    rg->addWidget(new QLabel(QStringLiteral("Y"), angle));
    rg->addWidget(numberEdit("AngleYEdit", &V::AngleY));
    rg->addWidget(new QLabel(QStringLiteral("Z"), angle));
    rg->addWidget(numberEdit("AngleZEdit", &V::AngleZ));
    grid->addWidget(angle, 3, 0, 1, 3);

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
    connect(UseEnFontNameCheckBox, &QCheckBox::clicked, this, [this](bool Checked) {
        if (!Checked && ed_.Doc.SubTitleFileProperties.Encoding == TextEncoding::Ansi &&
            MsgBox(this, T("提示"), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2,
                   T("　　在以 ANSI 编码保存的字幕文件中使用字体的中文名称，在一些播放器中可能无效，建议强制使用字体的"
                     "英文名称或保存为 Unicode、UTF-8 等编码的字幕文件。\r\n\n　　你确定要取消强制使用字体的英文名称吗？"),
                   IDYES) == IDNO)
            UseEnFontNameCheckBox->setChecked(true);
        ed_.UseEnFontName = UseEnFontNameCheckBox->isChecked() ? 1033 : 0;
        SetCmdStr();
    });
    return panel;
}

QWidget* TModifyForm::buildAutoSelPanel()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("c_AutoSelPanel"));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    tCmdCheckBox = new QCheckBox(T("风格渐变"), panel);
    tCmdCheckBox->setObjectName(QStringLiteral("tCmdCheckBox"));
    TransformGroupBox = new QGroupBox(panel);
    TransformGroupBox->setObjectName(QStringLiteral("TransformGroupBox"));
    auto* g = new QGridLayout(TransformGroupBox);
    Time1AdvTrackBarDropDown = dropDown("Time1AdvTrackBarDropDown", 9999);
    Time2AdvTrackBarDropDown = dropDown("Time2AdvTrackBarDropDown", 9999);
    AccSpeedEdit = numberEdit("AccSpeedEdit", nullptr);
    AccSpeedEdit->setText(QStringLiteral("1"));
    tCmdButton = new QPushButton(T("加入风格渐变"), TransformGroupBox);
    ForwardButton = new QPushButton(QStringLiteral("<<"), TransformGroupBox);
    DelSelButton = new QPushButton(T("删除所选代码"), TransformGroupBox);
    BackButton = new QPushButton(QStringLiteral(">>"), TransformGroupBox);
    g->addWidget(new QLabel(T("时值一(T1)  "), TransformGroupBox), 0, 0);
    g->addWidget(Time1AdvTrackBarDropDown, 0, 1);
    g->addWidget(new QLabel(T("时值二(T2) "), TransformGroupBox), 0, 2);
    g->addWidget(Time2AdvTrackBarDropDown, 0, 3);
    g->addWidget(new QLabel(T("加速度(A) "), TransformGroupBox), 0, 4);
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
            model_.StyleChanged = true;
            refreshButtons();
        });
    connect(AccSpeedEdit, &QLineEdit::textEdited, this, [this] {
        model_.StyleChanged = true;
        refreshButtons();
    });
    row->addWidget(tCmdCheckBox);
    row->addWidget(TransformGroupBox, 1);
    connect(tCmdCheckBox, &QCheckBox::toggled, this, &TModifyForm::transformEditing);
    connect(ForwardButton, &QPushButton::clicked, this, [this] { moveSelCode(false); });
    connect(BackButton, &QPushButton::clicked, this, [this] { moveSelCode(true); });
    connect(DelSelButton, &QPushButton::clicked, this, [this] { replaceSelCode(T("删除所选代码"), QString()); });
    connect(tCmdButton, &QPushButton::clicked, this, [this] {
        if (!editor_)
            return;
        TtCmdParam p;
        p.Time1 = Time1AdvTrackBarDropDown->value();
        p.Time2 = Time2AdvTrackBarDropDown->value();
        bool ok = false;
        p.AccSpeed = AccSpeedEdit->text().toFloat(&ok);
        if (!ok)
            p.AccSpeed = 1;
        const QString selected = editor_->textCursor().selectedText();
        // Only tags inside one block make a transform.
        if (selected.isEmpty() || selected.contains(u'{') || selected.contains(u'}'))
            return;
        if (tCmdButton->property("insert").toBool()) {
            p.ScriptCode = selected;
            replaceSelCode(tCmdButton->text(), TransformToStr(p));
        } else {
            replaceSelCode(tCmdButton->text(), ParseTransform(GetTransform(selected, 1)).ScriptCode);
        }
    });
    return panel;
}

QWidget* TModifyForm::buildSliderPanel()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("d_MPCPanel"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    PositionPanel = new QLabel(T("直接调节所选输入框参数"), panel);
    PositionPanel->setObjectName(QStringLiteral("PositionPanel"));
    PositionPanel->setAlignment(Qt::AlignCenter);
    PositionPanel->setFrameShape(QFrame::StyledPanel);
    AppllyAdvTrackBar = new QSlider(Qt::Horizontal, panel);
    AppllyAdvTrackBar->setObjectName(QStringLiteral("AppllyAdvTrackBar"));
    AppllyAdvTrackBar->setTickPosition(QSlider::TicksBelow);
    AppllyAdvTrackBar->setEnabled(false);
    AppllyAdvTrackBar->setFocusPolicy(Qt::NoFocus);
    column->addWidget(PositionPanel);
    column->addWidget(AppllyAdvTrackBar);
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
    SelGroupBox = new QGroupBox(T(" 本条作用文字 "), panel);
    SelGroupBox->setObjectName(QStringLiteral("SelGroupBox"));
    auto* sg = new QVBoxLayout(SelGroupBox);
    SelTexTLabel = new QLabel(SelGroupBox);
    SelTexTLabel->setObjectName(QStringLiteral("SelTexTLabel"));
    ErrLabel = new QLabel(SelGroupBox);
    ErrLabel->setObjectName(QStringLiteral("ErrLabel"));
    ErrLabel->setStyleSheet(QStringLiteral("color: red;"));
    AutoSelCheckBox = new QCheckBox(T("在文本编辑框中自动选择所选文字相关的风格覆盖代码"), SelGroupBox);
    sg->addWidget(SelTexTLabel);
    sg->addWidget(ErrLabel);
    sg->addWidget(AutoSelCheckBox);
    SetRadioGroup = new QGroupBox(T(" 所选行作用范围 "), panel);
    SetRadioGroup->setObjectName(QStringLiteral("SetRadioGroup"));
    auto* rg = new QHBoxLayout(SetRadioGroup);
    SetRadioButtons = new QButtonGroup(SetRadioGroup);
    const char* names[] = {"中文字幕", "外文字幕", "整　　条", "所选行整体缩放及平移"};
    for (int i = 0; i < 4; ++i) {
        auto* r = new QRadioButton(T(names[i]), SetRadioGroup);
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
    CodeGroupBox = new QGroupBox(T(" 风格覆盖代码 "), panel);
    CodeGroupBox->setObjectName(QStringLiteral("CodeGroupBox"));
    auto* cg = new QGridLayout(CodeGroupBox);
    PrefixEdit = new QLineEdit(CodeGroupBox);
    PrefixEdit->setObjectName(QStringLiteral("PrefixEdit"));
    SuffixEdit = new QLineEdit(CodeGroupBox);
    SuffixEdit->setObjectName(QStringLiteral("SuffixEdit"));
    auto* prefixLabel = new QLabel(T("前缀 "), CodeGroupBox);
    prefixLabel->setObjectName(QStringLiteral("PrefixLabel"));
    auto* suffixLabel = new QLabel(T("后缀 "), CodeGroupBox);
    suffixLabel->setObjectName(QStringLiteral("SuffixLabel"));
    cg->addWidget(prefixLabel, 0, 0);
    cg->addWidget(PrefixEdit, 0, 1);
    cg->addWidget(suffixLabel, 1, 0);
    cg->addWidget(SuffixEdit, 1, 1);
    auto* buttons = new QVBoxLayout;
    SaveUserButton = new QPushButton(T(" 保存为 mpc-hc 默认风格 "), panel);
    ReSetButton = new QPushButton(T("重置 mpc-hc 默认风格"), panel);
    buttons->addWidget(SaveUserButton);
    buttons->addWidget(ReSetButton);
    row->addWidget(CodeGroupBox, 1);
    row->addLayout(buttons);
    for (QLineEdit* e : {PrefixEdit, SuffixEdit})
        connect(e, &QLineEdit::textEdited, this, [this] {
            model_.StyleChanged = true;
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
    DisplayButton = new QPushButton(T("效果预览(&D)"), panel);
    PlayThisBox = new QGroupBox(panel);
    auto* pg = new QHBoxLayout(PlayThisBox);
    pg->setContentsMargins(4, 0, 4, 0);
    PlayThisRadioGroup = new QButtonGroup(PlayThisBox);
    const char* plays[] = {"全文", "本条", "所选"};
    for (int i = 0; i < 3; ++i) {
        auto* r = new QRadioButton(T(plays[i]), PlayThisBox);
        pg->addWidget(r);
        PlayThisRadioGroup->addButton(r, i);
    }
    PlayThisRadioGroup->button(0)->setChecked(true);
    UndoButton = new QPushButton(T("撤销"), panel);
    RedoButton = new QPushButton(T("重做"), panel);
    DefaultButton = new QPushButton(T("恢复默认风格(&D)"), panel);
    DefaultButton->hide();
    AppllyButton = new QPushButton(T("应用修改(&A)"), panel);
    AppllyButton->setObjectName(QStringLiteral("AppllyButton"));
    OkButton = new QPushButton(T("确定(&O)"), panel);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    CancelButton = new QPushButton(T("取消(&C)"), panel);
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
        if (mode_ != Mode::TagCode || AppllyButton->isEnabled())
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
        model_.StyleChanged = true;
        pressApply();
        SetTagCodeMode(windowTitle(), defaultCode_, defaultCode_);
    });
    return panel;
}

// ---- modes and loading ---------------------------------------------------

void TModifyForm::showMode(Mode M)
{
    mode_ = M;
    const bool scale = M == Mode::ScaleMove;
    a_MovingPanel->setVisible(scale);
    b_ParPanel->setVisible(!scale);
    f_CodePanel->setVisible(!scale);
    c_AutoSelPanel->setVisible(M == Mode::TextSelection);
    e_RanPanel->setVisible(M != Mode::TagCode && !transform_);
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
    switch (M) {
    case Mode::TextSelection:
        setWindowTitle(transform_ ? kCaptionTransform : kCaptionText);
        break;
    case Mode::WholeEntries:
        setWindowTitle(countDown_ ? kCaptionCountDown : kCaptionEntries);
        break;
    case Mode::ScaleMove:
        setWindowTitle(kCaptionScale);
        XMoveEdit->setFocus();
        TrackBarApplly(XMoveEdit);
        break;
    case Mode::TagCode:
        break;
    }
}

QString TModifyForm::editorText() const
{
    return editor_ ? editor_->toPlainText() : QString();
}

PrefixContext TModifyForm::context() const
{
    PrefixContext c;
    c.TransformEditing = transform_;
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
    if (mode_ == Mode::TagCode)
        return;
    loading_ = true;
    lastIndex_ = ed_.Doc.Selection.ItemIndex();
    KalaOKCheckBox->setChecked(false);
    const bool selected = editor_ && editor_->textCursor().hasSelection();
    if (range_ == 3) {
        showMode(Mode::ScaleMove);
        XScaleEdit->setText(QStringLiteral("100"));
        YScaleEdit->setText(QStringLiteral("100"));
        XMoveEdit->setText(QStringLiteral("0"));
        YMoveEdit->setText(QStringLiteral("0"));
        model_.StyleChanged = false;
        // The slider follows its control back to the start.
        TrackBarApplly(editControl_ ? editControl_.data() : XMoveEdit);
    } else if (transform_) {
        showMode(Mode::TextSelection);
        loadTransform();
    } else if (selected) {
        showMode(Mode::TextSelection);
        loadTextSelection();
    } else {
        showMode(Mode::WholeEntries);
        if (countDown_)
            countDownCount_ = SaveSelected();
        loadWholeEntries();
    }
    if (mode_ != Mode::ScaleMove) {
        SetCmdStr();
        loadedPrefix_ = PrefixEdit->text().trimmed();
        loadedSuffix_ = SuffixEdit->text().trimmed();
        model_.StyleChanged = false;
    }
    loading_ = false;
    posChanged();
    refreshButtons();
    if (countDown_)
        followCountDown();
}

void TModifyForm::SetCountDownMode()
{
    countDown_ = true;
    countDownCount_ = ed_.Doc.Selection.SelCount();
    Reload();
}

int TModifyForm::SaveSelected()
{
    EntrySelection& sel = ed_.Doc.Selection;
    const bool was = loading_;
    loading_ = true;
    const int count = sel.SelCount();
    SelectedList.clear();
    for (int i = 0; i < ed_.Doc.Count(); ++i)
        if (sel.Selected(i))
            SelectedList << i;
    {
        EntryListLock lock(sel);
        sel.ClearListBoxSelect();
        if (sel.ItemIndex() >= 0)
            sel.SetSelected(sel.ItemIndex(), true);
        Selecte3DLines(ed_.Doc, ed_.Batch());
    }
    loading_ = was;
    return count;
}

void TModifyForm::LoadSelected(bool ItemIndexInSel)
{
    EntrySelection& sel = ed_.Doc.Selection;
    const bool was = loading_;
    loading_ = true;
    {
        EntryListLock lock(sel);
        const int current = sel.ItemIndex();
        const int top = sel.TopIndex();
        sel.ClearListBoxSelect();
        for (int i : SelectedList)
            sel.SetSelected(i, true);
        if (ItemIndexInSel)
            sel.SetItemIndex(NearestSelectedIndex(SelectedList, current));
        sel.SetTopIndex(top);
    }
    loading_ = was;
    ed_.Doc.RequestCurrentEntryRefresh();
}

void TModifyForm::followCountDown()
{
    followPending_ = false;
    if (!countDown_ || loading_)
        return;
    if (ed_.Doc.Selection.SelCount() != countDownCount_)
        LoadSelected(true);
    if (ed_.Doc.Selection.ItemIndex() != lastIndex_)
        Reload();
}

void TModifyForm::loadTextSelection()
{
    const QString text = editorText();
    const QTextCursor c = editor_->textCursor();
    selStart_ = c.selectionStart();
    selLength_ = c.selectionEnd() - c.selectionStart();
    // A selection reaching over a line break ends before it: the codes stay
    // on the selected line. Taken from the editor's selection each time, so
    // it is never shortened twice.
    if (selLength_ > 0 && text.at(selStart_ + selLength_ - 1) == u'\n')
        --selLength_;
    const QString sel = text.mid(selStart_, selLength_);
    ed_.Doc.Selection.ClearListBoxSelect();
    ed_.Doc.Selection.SetSelected(ed_.Doc.Selection.ItemIndex(), true);
    ViewState state = EditorViewState(ed_);
    model_.DefaultVobsubStyle = GetSubTitleView(state, QString(), -1);
    const QString label = StripTags(sel);
    const bool valid = !InScriptCmd(text, {selStart_, selLength_}, false) && !label.contains(u'{') &&
                       !label.contains(u'}');
    model_.OnlyPrefix = valid && label.isEmpty();
    QString shown = label;
    if (model_.OnlyPrefix) {
        QString after = text.mid(selStart_ + selLength_);
        const qsizetype reset = after.indexOf(QStringLiteral("{\\r"));
        if (reset >= 0)
            after = after.left(reset);
        shown = StripTags(after).trimmed().replace(u'\n', QStringLiteral("║"));
    }
    SelTexTLabel->setText(shown);
    SelTexTLabel->setStyleSheet(valid ? QString() : QStringLiteral("color: red; font-weight: bold;"));
    ErrLabel->setText(valid ? QString()
                            : T("　所选范围不能编辑，请在文本编辑框中重选") +
                                  (AutoSelCheckBox->isChecked() ? QString() : T("，或勾选此选项→")));
    ErrLabel->setVisible(!valid);
    for (QGroupBox* g : b_ParPanel->findChildren<QGroupBox*>())
        g->setEnabled(valid);
    const QString active = model_.OnlyPrefix ? QString() : GetActiveTags(text, selStart_, true);
    const QString suffix = SetTag(active, QStringLiteral("\\k"), QString());
    SuffixEdit->setText(SetTag(suffix, QStringLiteral("\\K"), QString()));
    model_.suffix = SuffixEdit->text();
    model_.ActiveStyleName.clear();
    QString view = sel.contains(u'{') ? GetTagBlock(sel, 2, true) : SuffixEdit->text();
    view += GetTagBlock(sel, 1, true);
    model_.Prefix.clear();
    PrefixEdit->clear();
    model_.DefaultVobsubStyle = GetSubTitleView(state, SuffixEdit->text(), -1);
    SetSubTitleView(view);
}

void TModifyForm::loadTransform()
{
    const QTextCursor c = editor_ ? editor_->textCursor() : QTextCursor();
    selStart_ = c.selectionStart();
    selLength_ = c.selectionEnd() - c.selectionStart();
    const TtCmdParam p = ParseTransform(c.selectedText());
    // The selection lies inside a block by nature: every property counts.
    ErrLabel->hide();
    for (QGroupBox* g : b_ParPanel->findChildren<QGroupBox*>())
        g->setEnabled(true);
    {
        const QSignalBlocker b1(Time1AdvTrackBarDropDown);
        const QSignalBlocker b2(Time2AdvTrackBarDropDown);
        Time1AdvTrackBarDropDown->setValue(p.Time1);
        Time2AdvTrackBarDropDown->setValue(p.Time2);
    }
    AccSpeedEdit->setText(FloatToStrTrim(p.AccSpeed, 3));
    // The button takes a transform apart or makes one of the selected tags.
    tCmdButton->setText(p.InTCmd ? T("取消风格渐变") : T("插入风格渐变"));
    tCmdButton->setProperty("insert", !p.InTCmd);
    const QString view = MergeTagSets(t1Prefix_, p.ScriptCode);
    if (!view.isEmpty())
        SetSubTitleView(view);
    lastPrefix_ = PrefixEdit->text();
}

void TModifyForm::applyTransform()
{
    if (!editor_)
        return;
    const QString sel = GetTransform(editor_->textCursor().selectedText(), 1);
    if (sel.isEmpty())
        return;
    TtCmdParam p = ParseTransform(sel);
    p.Time1 = Time1AdvTrackBarDropDown->value();
    p.Time2 = Time2AdvTrackBarDropDown->value();
    bool ok = false;
    p.AccSpeed = AccSpeedEdit->text().toFloat(&ok);
    if (!ok)
        p.AccSpeed = 1;
    // The tags the user changed take their new values in the transform.
    const QString changed = DiffTagSets(lastPrefix_, PrefixEdit->text());
    p.ScriptCode = DiffTagSets(p.ScriptCode, changed);
    replaceSelCode(T("编辑风格渐变代码"), TransformToStr(p));
    lastPrefix_ = PrefixEdit->text();
}

void TModifyForm::loadWholeEntries()
{
    selStart_ = selLength_ = 0;
    model_.OnlyPrefix = false;
    ViewState state = EditorViewState(ed_);
    model_.DefaultVobsubStyle = GetSubTitleView(state, QString(), -1);
    const QString text = ed_.Doc.Items().value(ed_.Doc.Selection.ItemIndex());
    const TDoubleLanguage dl = GetDoubleLanguageStatus(text);
    // A text of one language has no parts: the whole entry is edited.
    if (!dl.IsDoubleLanguage && range_ != 2 && range_ != 3) {
        range_ = 2;
        SetRadioButtons->button(2)->setChecked(true);
    }
    const TScriptStr code = GetSubtitleCmdStr(state, text, model_.DefaultVobsubStyle, range_, ed_.UseEnFontName);
    model_.ActiveStyleName = pairStyle_.isEmpty() ? code.ActiveStyleName : pairStyle_;
    model_.Prefix = code.ScriptStr;
    PrefixEdit->setText(code.ScriptStr);
    SuffixEdit->clear();
    model_.suffix.clear();
    SetSubTitleView(code.ScriptStr);
}

void TModifyForm::SetRange(int Index)
{
    range_ = Index;
    if (SetRadioButtons->checkedId() != Index)
        SetRadioButtons->button(Index)->setChecked(true);
    // One half of a two-entry bilingual pair: the range names the entry.
    Document& doc = ed_.Doc;
    const int current = doc.Selection.ItemIndex();
    int partner = current;
    pairStyle_.clear();
    if (current >= 0 && IsDoubleLanguageLineD(doc, partner, ed_.Batch())) {
        const bool currentChinese = IsChineseText(doc.Items().value(current));
        const int chinese = currentChinese ? current : partner;
        const int foreign = currentChinese ? partner : current;
        const int target = Index == 0 ? chinese : Index == 1 ? foreign : Index == 2 ? current : partner;
        if (target != current) {
            loading_ = true;
            doc.Selection.ClearListBoxSelect();
            doc.Selection.SetItemIndex(target);
            doc.Selection.SetSelected(target, true);
            doc.RequestCurrentEntryRefresh();
            loading_ = false;
        }
        const SubtitleKind kind = doc.SubTitleFileProperties.Subtitles;
        if (kind == SubtitleKind::Ssa || kind == SubtitleKind::Ass)
            pairStyle_ = GetScriptDialogFiled(doc.ScriptDialogList().value(target), 3);
    }
    Reload();
}

void TModifyForm::SetTagCodeMode(const QString& Title, const QString& Code, const QString& DefaultCode)
{
    showMode(Mode::TagCode);
    setWindowTitle(Title);
    defaultCode_ = DefaultCode;
    loading_ = true;
    model_.DefaultVobsubStyle = DefaultStyle();
    model_.ActiveStyleName.clear();
    model_.OnlyPrefix = false;
    model_.Prefix = Code;
    PrefixEdit->setText(Code);
    SuffixEdit->clear();
    SetSubTitleView(Code);
    loading_ = false;
    model_.StyleChanged = false;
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
    setPanelColour(ColorPanel, V.PrimaryColour);
    setPanelColour(SubColorPanel, V.SecondaryColour);
    setPanelColour(SideColorPanel, V.OutlineColour);
    setPanelColour(ShadowColorPanel, V.BackColour);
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
    v.PrimaryColour = panelColour(ColorPanel);
    v.SecondaryColour = panelColour(SubColorPanel);
    v.OutlineColour = panelColour(SideColorPanel);
    v.BackColour = panelColour(ShadowColorPanel);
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
    state.TransformEditMode = transform_;
    const TStyle style = GetSubTitleView(state, Code, -1);
    const TScriptHead head = GetScriptStyleRecord(ed_.Doc.ScriptHeadList(), 0, ed_.Doc.SubTitleFileProperties.Subtitles,
                                                  ed_.Batch());
    model_.T1Style = transform_ ? model_.T1Style : style;
    const QStringList sizes = TagEditorSizeList(head.PlayResX);
    if (SizeComboBox->count() != sizes.size() || SizeComboBox->itemText(0) != sizes.value(0)) {
        const QSignalBlocker block(SizeComboBox);
        SizeComboBox->clear();
        SizeComboBox->addItems(sizes);
    }
    PosGroupBox->setTitle(T(" 位置　(当前字幕分辨率:") + QString::number(head.PlayResX) + u'x' +
                          QString::number(head.PlayResY) + u')');
    fill(TagEditorValuesOf(style));
    SetCmdStr();
}

void TModifyForm::SetCmdStr()
{
    const bool was = model_.StyleChanged;
    if (!model_.SetCmdStr(Values(), context()))
        return;
    PrefixEdit->setText(model_.Prefix);
    if (loading_)
        model_.StyleChanged = was;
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
    const bool changed = model_.StyleChanged;
    OkButton->setEnabled(changed || mode_ == Mode::TagCode);
    AppllyButton->setEnabled(changed);
    UndoButton->setEnabled(ed_.Undo.UndoEnabled(true));
    RedoButton->setEnabled(ed_.Undo.RedoEnabled(true));
    CancelButton->setText(ed_.Undo.UndoEnabled(true) && mode_ != Mode::TagCode ? T("关闭(&C)") : T("取消(&C)"));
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
    paraName_ = s.Title + T("：");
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
    if (mode_ == Mode::ScaleMove) {
        model_.StyleChanged = true;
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
    font.Colour = panelColour(ColorPanel);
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
        setPanelColour(ColorPanel, font.Colour);
        loading_ = was;
    }
    SetCmdStr();
    Applly();
}

void TModifyForm::AutoSelCheckBoxClick()
{
    if (!editor_ || mode_ != Mode::TextSelection || !AutoSelCheckBox->isChecked())
        return;
    const QTextCursor c = editor_->textCursor();
    if (!c.hasSelection())
        return;
    const TextSelection sel{c.selectionStart(), c.selectionEnd() - c.selectionStart()};
    const TextSelection snapped = SelScriptSelection(editorText(), sel, transform_);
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
    if (mode_ == Mode::ScaleMove) {
        const QPoint d = DragDistance(pick.MouseDownPoint, pick.MouseUpPoint, XLockCheckBox->isChecked(),
                                      YLockCheckBox->isChecked());
        XMoveEdit->setText(QString::number(d.x()));
        YMoveEdit->setText(QString::number(d.y()));
        model_.StyleChanged = true;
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
    if ((mode_ == Mode::WholeEntries) && ed_.Doc.Selection.SelCount() >= kLargeSelection)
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
    if (mode_ == Mode::TagCode) {
        Result = PrefixEdit->text().trimmed();
        model_.StyleChanged = false;
        refreshButtons();
        Q_EMIT CodeApplied(Result);
        return;
    }
    if (!model_.StyleChanged)
        return;
    if (mode_ == Mode::ScaleMove)
        applyScaleMove();
    else if (transform_)
        applyTransform();
    else if (PrefixEdit->text().trimmed() != loadedPrefix_ || SuffixEdit->text().trimmed() != loadedSuffix_ ||
             posChangedByUser_) {
        if (mode_ == Mode::TextSelection)
            applyTextRange();
        else
            applyEntries();
    }
    model_.StyleChanged = false;
    Reload();
}

void TModifyForm::applyTextRange()
{
    const int current = ed_.Doc.Selection.ItemIndex();
    if (current < 0 || current >= ed_.Doc.Count())
        return;
    QString prefix = PrefixEdit->text().trimmed();
    QString suffix = prefix.isEmpty() ? QString() : SuffixEdit->text();
    const TextRangeCode r = ApplyCodeToTextRange(editorText(), selStart_, selLength_, prefix, suffix);
    // A 3D pair changes both its entries: the whole document is recorded.
    int partner = current;
    if (Is3dLine(ed_.Doc, partner, ed_.Batch()).Is3D)
        ed_.UndoCommand(windowTitle() + QStringLiteral("[3D]"), kUndoSnapshot, UndoItemKind::Snapshot);
    else
        ed_.UndoCommand(windowTitle(), ed_.Doc.Items().value(current), UndoItemKind::EntryText);
    Sync3DLine(ed_.Doc, QString(r.Text).replace(u'\n', kHardBreak), current, nullptr, ed_.Batch());
    ed_.Doc.ModifySaved = false;
    ed_.Doc.RequestCurrentEntryRefresh();
    if (editor_) {
        loading_ = true;
        QTextCursor c = editor_->textCursor();
        c.setPosition(r.Start);
        c.setPosition(r.Start + r.Length, QTextCursor::KeepAnchor);
        editor_->setTextCursor(c);
        loading_ = false;
    }
}

void TModifyForm::applyEntries()
{
    EntryCode code;
    code.Prefix = PrefixEdit->text().trimmed();
    code.Suffix = code.Prefix.isEmpty() ? QString() : SuffixEdit->text().trimmed();
    code.Range = EntryCodeRange(qBound(0, range_, 2));
    code.DL = GetDoubleLanguageStatus(ed_.Doc.Items().value(ed_.Doc.Selection.ItemIndex()));
    QString x, y;
    if (posChangedByUser_) {
        x = findChild<QLineEdit*>(QStringLiteral("XEdit"))->text();
        y = findChild<QLineEdit*>(QStringLiteral("YEdit"))->text();
        posChangedByUser_ = false;
    }
    ApplyCodeToSelectedEntries(ed_, code, windowTitle(), x, y, KalaOKCheckBox->isChecked());
}

void TModifyForm::applyScaleMove()
{
    const TScriptHead head = GetScriptStyleRecord(ed_.Doc.ScriptHeadList(), 0, ed_.Doc.SubTitleFileProperties.Subtitles,
                                                  ed_.Batch());
    ViewState state = EditorViewState(ed_);
    const TSinglePoint p = GetDefaultPos(GetSubTitleView(state, QString(), -1), head.PlayResX, head.PlayResY);
    QString error;
    if (!ScaleMoveSelectedLines(ed_.Doc, &ed_, windowTitle(), {XScaleEdit->text(), YScaleEdit->text(),
                                                               XMoveEdit->text(), YMoveEdit->text()},
                                p, error, ed_.Batch()))
        MsgBox(this, T("错误"), MB_OK | MB_ICONERROR, error, IDOK);
}

void TModifyForm::moveSelCode(bool Back)
{
    if (!editor_)
        return;
    const QTextCursor c = editor_->textCursor();
    const std::optional<EditorTextChange> r =
        MoveSelText(editorText(), {c.selectionStart(), c.selectionEnd() - c.selectionStart()}, Back);
    if (!r)
        return;
    const int current = ed_.Doc.Selection.ItemIndex();
    ed_.UndoCommand(Back ? T("后移代码") : T("前移代码"), kUndoSnapshot, UndoItemKind::Snapshot);
    ed_.Doc.SetItem(current, QString(r->Text).replace(u'\n', kHardBreak));
    ed_.Doc.RequestCurrentEntryRefresh();
    QTextCursor n = editor_->textCursor();
    n.setPosition(r->Sel.Start);
    n.setPosition(r->Sel.Start + r->Sel.Length, QTextCursor::KeepAnchor);
    editor_->setTextCursor(n);
}

void TModifyForm::replaceSelCode(const QString& Title, const QString& Str)
{
    if (!editor_)
        return;
    const QTextCursor c = editor_->textCursor();
    const EditorTextChange r =
        ReplaceSelText(editorText(), {c.selectionStart(), c.selectionEnd() - c.selectionStart()}, Str);
    const int current = ed_.Doc.Selection.ItemIndex();
    ed_.UndoCommand(Title, kUndoSnapshot, UndoItemKind::Snapshot);
    ed_.Doc.SetItem(current, QString(r.Text).replace(u'\n', kHardBreak));
    ed_.Doc.RequestCurrentEntryRefresh();
    QTextCursor n = editor_->textCursor();
    n.setPosition(r.Sel.Start);
    n.setPosition(r.Sel.Start + r.Sel.Length, QTextCursor::KeepAnchor);
    editor_->setTextCursor(n);
}

void TModifyForm::transformEditing(bool On)
{
    transform_ = On;
    TransformGroupBox->setEnabled(On);
    e_RanPanel->setVisible(!On);
    CodeGroupBox->setTitle(On ? T(" 渐变后的风格覆盖代码 ") : T(" 风格覆盖代码 "));
    findChild<QLabel*>(QStringLiteral("PrefixLabel"))->setVisible(!On);
    findChild<QLabel*>(QStringLiteral("SuffixLabel"))->setVisible(!On);
    SuffixEdit->setVisible(!On);
    if (On) {
        ViewState state = EditorViewState(ed_);
        model_.T1Style = GetSubTitleView(state, PrefixEdit->text(), -1);
        t1Prefix_ = PrefixEdit->text();
    }
    setWindowTitle(On ? kCaptionTransform : kCaptionText);
    Reload();
}

// ---- the player's default style --------------------------------------------

void TModifyForm::saveDefaultStyle()
{
    if (MsgBox(this, T("保存为 mpc-hc 默认风格"), MB_OKCANCEL | MB_ICONQUESTION,
               T("　　当前定义的字体风格将作为视频播放器 mpc-hc 的默认风格。\r\n　　所有无指令的 Srt 字幕以及 SSA、ASS "
                 "字幕新建的样式都将按此风格显示。\r\n　　如果正在播放视频，为了防止播放器退出时重置默认风格，将关闭播"
                 "放页。确定吗？"),
               IDYES) == IDCANCEL)
        return;
    PrefixEdit->clear();
    TStyle style = GetStyle(Values(), model_.DefaultVobsubStyle, ed_.UseEnFontName, 0);
    // The player shows the font in the character set the font names first.
    style.Charset = IdentToCharsetDef(GetFontCharsets(style.FontName, GetFontLcids(style.FontName)).value(0));
    SetSPDefaultStyle(style);
    // A player still showing would put its own default back when it ends.
    Q_EMIT ed_.FirstPageRequested();
    ed_.Doc.RequestCurrentEntryRefresh();
}

void TModifyForm::resetDefaultStyle()
{
    if (MsgBox(this, T("重置 mpc-hc 默认风格"), MB_OKCANCEL | MB_ICONQUESTION,
               T("　　恢复视频播放器 mpc-hc 的初始默认风格。\r\n　　如果正在播放视频，为了防止播放器退出时重置默认风"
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

// ---- the commands -----------------------------------------------------------

void InstallTagEditor(Editor& Ed, DialogHost& Host, EntryPanes& Panes)
{
    DialogHost* host = &Host;
    EntryPanes* panes = &Panes;
    auto open = [host, panes, &Ed](ActionId Sender) {
        if (!Ed.Actions.IsChecked(ActionId::Action_ViewScriptCmd)) {
            if (MsgBox(host->DialogParent(), T("编辑风格覆盖代码"), MB_YESNO | MB_ICONQUESTION,
                       T("　　当前是风格覆盖代码隐藏状态，只有在编辑风格覆盖代码显示状态，才能对其进行编辑。\r\n\r\n　　"
                         "是否显示风格覆盖代码?"),
                       IDYES) != IDYES)
                return;
            Ed.Actions.Execute(ActionId::Action_ViewScriptCmd);
        }
        QWidget* parent = host->DialogParent();
        QPointer<QTextEdit> pane = panes->EntryTextEditor();
        auto* dlg = new TModifyForm(Ed, pane, parent);
        host->SetToolWindow(dlg);
        // Undo inside the editor's run stops at its own steps; the text pane
        // only shows the entry and its selection while the codes are edited.
        Ed.Undo.UndoEOF = int(Ed.Undo.UndoStackList.size());
        const bool paneWasReadOnly = pane && pane->isReadOnly();
        if (pane)
            pane->setReadOnly(true);
        Action* trace = Ed.Actions.Find(ActionId::Action_TraceTime);
        const bool traceWas = trace && trace->Enabled;
        if (trace)
            trace->Enabled = false;
        if (Sender == ActionId::Action_MoveSel) {
            dlg->PlayThisRadioGroup->button(2)->setChecked(true);
            dlg->SetRange(3);
        }
        if (Sender == ActionId::Action_EditCountDown)
            dlg->SetCountDownMode();
        QObject::connect(dlg, &QObject::destroyed, &Ed, [host, &Ed, traceWas, pane, paneWasReadOnly] {
            if (pane)
                pane->setReadOnly(paneWasReadOnly);
            if (Action* t = Ed.Actions.Find(ActionId::Action_TraceTime))
                t->Enabled = traceWas;
            Ed.Undo.UndoEOF = -1;
            host->SetToolWindow(nullptr);
            Ed.Doc.RequestCurrentEntryRefresh();
        });
        dlg->show();
    };
    auto update = [&Ed](Action& A) {
        A.Enabled = Ed.DoNotClose == 0 && Ed.Doc.SubTitleFileProperties.Subtitles != SubtitleKind::Lrc &&
                    Ed.Doc.SubTitleFileProperties.Subtitles != SubtitleKind::Text;
    };
    Ed.Actions.Bind(ActionId::Action_ModifyCmd, [open] { open(ActionId::Action_ModifyCmd); }, update);
    Ed.Actions.Bind(ActionId::Action_MoveSel, [open] { open(ActionId::Action_MoveSel); }, update);
    Ed.Actions.Bind(
        ActionId::Action_EditCountDown,
        [open, &Ed] {
            if (SelectCountDownLines(Ed))
                open(ActionId::Action_EditCountDown);
        },
        update);

    // The look the LRC preview gives every lyric line, edited as one code.
    Ed.Actions.Bind(
        ActionId::Action_LrcScriTagsCode,
        [host, &Ed] {
            QWidget* parent = host->DialogParent();
            auto* dlg = new TModifyForm(Ed, nullptr, parent);
            dlg->SetTagCodeMode(T("LRC 字幕模拟预览风格编辑"), Ed.LrcTagsCode, QString::fromUtf8(opt::LrcTagsCode.Text));
            host->SetToolWindow(dlg);
            // Each apply reaches the player's working copy.
            QObject::connect(dlg, &TModifyForm::CodeApplied, &Ed, [&Ed](const QString& Code) {
                Ed.LrcTagsCode = Code;
                Ed.Doc.ModifySaved = false;
            });
            QObject::connect(dlg, &QObject::destroyed, &Ed, [host] { host->SetToolWindow(nullptr); });
            dlg->show();
        },
        [&Ed](Action& A) {
            A.Enabled = Ed.Doc.SubTitleFileProperties.Subtitles == SubtitleKind::Lrc && Ed.DoNotClose == 0;
        });
}

#include "moc_ModifyForm.cpp"
