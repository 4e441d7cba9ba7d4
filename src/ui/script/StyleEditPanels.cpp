// The style editor's panels: the groups of the window and its button row,
// built for TStyleEditForm, and the tab order through them.
#include "ui/script/StyleEditForm.h"

#include "core/MsgBox.h"
#include "platform/FontEnumerator.h"
#include "script/Attachments.h"
#include "editor/Editor.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace {

// The library list reloads the library as it drops down (another instance
// of the program may have changed it).
class UserStyleBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    // Optional hook. The popup opens with the entries already in the list when no handler is set.
    std::function<void()> DropDown;
    // The handler runs before the base call, because the popup is laid out from the items present
    // at that moment. Refilling afterwards would open it on the old entries.
    void showPopup() override
    {
        if (DropDown)
            DropDown();
        QComboBox::showPopup();
    }
};

// A short number field of the style groups.
QLineEdit* numberEdit(QLineEdit*& E, QWidget* Parent)
{
    // The new field is stored through the reference and also returned, so a builder can set the
    // member and place the widget in one expression. Parent owns the field.
    E = new QLineEdit(Parent);
    E->setMaximumWidth(70);
    return E;
}

// The angle field: whole degrees by its arrows, and the script's value with
// its fraction, written as the other number fields write theirs.
class AngleSpinBox : public QDoubleSpinBox {
public:
    using QDoubleSpinBox::QDoubleSpinBox;
    // The spin box calls this whenever it shows its value. The base version would pad to the set
    // decimals, so 30 would read 30.000. The value passes through float, which keeps about seven
    // digits: close to the range limit the fraction moves in steps of 0.0625, so 999998.12 is
    // written from 999998.125.
    QString textFromValue(double Value) const override { return StyleFloatText(float(Value)); }
};

// A transparency field, 0..Max in steps of 5.
QSpinBox* alphaSpin(QSpinBox*& S, QWidget* Parent, int Max)
{
    // The step only governs the arrows and the wheel. Any whole number in range can still be
    // typed: from a typed 7 the up arrow gives 12, and from 252 it stops at Max when that is 255.
    S = new QSpinBox(Parent);
    S->setRange(0, Max);
    S->setSingleStep(5);
    return S;
}

}  // namespace

// Creates the name row and the choice of entry part below it. The widget members have no initial
// value in the class, so nothing may touch these until this has run.
QGroupBox* TStyleEditForm::buildStylesGroup()
{
    FontStylesGroupBox = new QGroupBox(QString::fromUtf8(kStylesCaption), this);
    FontStylesGroupBox->setObjectName(QStringLiteral("FontStylesGroupBox"));
    auto* nl = new QGridLayout(FontStylesGroupBox);
    nl->addWidget(new QLabel(QStringLiteral("样式名: "), FontStylesGroupBox), 0, 0);
    NameListComboBox = new QComboBox(FontStylesGroupBox);
    NameListComboBox->setMinimumWidth(180);
    StyleNameEdit = new QLineEdit(FontStylesGroupBox);
    // Both widgets share one grid cell, so the edit starts hidden and leaves the list usable. Code
    // that shows one of them has to hide the other.
    StyleNameEdit->hide();
    nl->addWidget(NameListComboBox, 0, 1);
    nl->addWidget(StyleNameEdit, 0, 1);  // lies over the name list
    AddButton = new QPushButton(QStringLiteral("创建样式"), FontStylesGroupBox);
    DeleteButton = new QPushButton(QStringLiteral("删除样式"), FontStylesGroupBox);
    ReNameButton = new QPushButton(QStringLiteral("重命名"), FontStylesGroupBox);
    nl->addWidget(AddButton, 0, 2);
    nl->addWidget(DeleteButton, 0, 3);
    nl->addWidget(ReNameButton, 0, 4);
    StyleChangedRadioGroup = new QGroupBox(QString::fromUtf8(kAppliesCaption), FontStylesGroupBox);
    StyleChangedRadioGroup->setObjectName(QStringLiteral("StyleChangedRadioGroup"));
    auto* rl = new QHBoxLayout(StyleChangedRadioGroup);
    // A button group is no widget and draws nothing. It makes the two radio buttons exclusive and
    // gives them ids, while the group box around them is only the frame.
    StyleChangedRadioButtons = new QButtonGroup(this);
    const char* parts[] = {"本条全部或单条双语上方语言", "本条单条双语字幕的下方语言"};
    for (int k = 0; k < 2; ++k) {
        auto* b = new QRadioButton(QString::fromUtf8(parts[k]), StyleChangedRadioGroup);
        // The explicit id is the part index, 0 for the upper and 1 for the lower language, the
        // same numbers StyleChangedIndex speaks of. Neither button is checked here, so the group's
        // checked id is -1 until one is set.
        StyleChangedRadioButtons->addButton(b, k);
        rl->addWidget(b);
    }
    nl->addWidget(StyleChangedRadioGroup, 1, 0, 1, 5);
    return FontStylesGroupBox;
}

// Needs ctl_ to exist already, since the size list is scaled by the script's resolution. Also
// reads the document's attachments once, so a font attached later does not appear in the list by
// itself.
QGroupBox* TStyleEditForm::buildFontGroup()
{
    FonTGroupBox = new QGroupBox(QStringLiteral(" 字体 "), this);
    FonTGroupBox->setObjectName(QStringLiteral("FonTGroupBox"));
    FonTGroupBox->setToolTip(QStringLiteral("双击打开字体对话框"));
    auto* fl = new QGridLayout(FonTGroupBox);
    FontNameComboBox = new QComboBox(FonTGroupBox);
    FontNameComboBox->setEditable(true);
    FontNameComboBox->setMaxVisibleItems(20);
    // Editable, so a font that is not installed can still be named. NoInsert keeps Enter from
    // adding the typed text to the list.
    FontNameComboBox->setInsertPolicy(QComboBox::NoInsert);
    // One name per font, in the script the interface is shown in.
    QStringList fonts = InstalledFontList(QLocale().script() == QLocale::TraditionalChineseScript);
    // Sorting comes before the attached fonts are appended, which keeps those together at the end
    // in the document's order.
    fonts.sort(Qt::CaseInsensitive);
    // Then the fonts attached to the script.
    for (const QString& line : ed_.Doc.AnnexList()) {
        // Attachment rows that yield no font name are skipped, so no blank entry gets in. Names
        // are not compared with the installed ones: a family found in both places is listed twice.
        const QString family = AnnexRowOf(line).FontName.trimmed();
        if (!family.isEmpty())
            fonts.append(family);
    }
    FontNameComboBox->addItems(fonts);
    UseEnFontNameCheckBox = new QCheckBox(QStringLiteral("强制使用字体英文名(建议)"), FonTGroupBox);
    FontsizeComboBox = new QComboBox(FonTGroupBox);
    FontsizeComboBox->setEditable(true);
    FontsizeComboBox->setInsertPolicy(QComboBox::NoInsert);
    // Common point sizes, scaled from a script width of 384. At 384 the list stays as written; at
    // 1920 the 8 becomes 40 and the 72 becomes 360. The product comes before the division so that
    // whole-number arithmetic does not cut the ratio first: at 1280 a 12 gives 40, where 1280 /
    // 384 cut to 3 would give 36.
    for (int n : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        FontsizeComboBox->addItem(QString::number(n * ctl_->PlayResX() / 384));
    CharsetComboBox = new QComboBox(FonTGroupBox);
    PrimaryColourPanel = new ColorSwatch(FonTGroupBox);
    PrimaryColourPanel->setObjectName(QStringLiteral("PrimaryColourPanel"));
    BoldCheckBox = new QCheckBox(QStringLiteral("粗体"), FonTGroupBox);
    ItalicCheckBox = new QCheckBox(QStringLiteral("斜体"), FonTGroupBox);
    UnderlineCheckBox = new QCheckBox(QStringLiteral("下划线"), FonTGroupBox);
    StrikeOuTCheckBox = new QCheckBox(QStringLiteral("删除线"), FonTGroupBox);
    fl->addWidget(new QLabel(QStringLiteral("字体: "), FonTGroupBox), 0, 0);
    fl->addWidget(FontNameComboBox, 0, 1, 1, 3);
    fl->addWidget(new QLabel(QStringLiteral("颜色: "), FonTGroupBox), 0, 4);
    fl->addWidget(PrimaryColourPanel, 0, 5);
    fl->addWidget(new QLabel(QStringLiteral("字号: "), FonTGroupBox), 1, 0);
    fl->addWidget(FontsizeComboBox, 1, 1);
    fl->addWidget(new QLabel(QStringLiteral("字符集:"), FonTGroupBox), 1, 2);
    fl->addWidget(CharsetComboBox, 1, 3, 1, 3);
    fl->addWidget(BoldCheckBox, 2, 0);
    fl->addWidget(ItalicCheckBox, 2, 1);
    fl->addWidget(UnderlineCheckBox, 2, 2);
    fl->addWidget(StrikeOuTCheckBox, 2, 3);
    fl->addWidget(UseEnFontNameCheckBox, 2, 4, 1, 2);
    return FonTGroupBox;
}

// Lays out label and field pairs from a table, two pairs to a grid row. The order of the table is
// the order on screen, and setLaidOutTabOrder repeats it by hand, so a pair added or moved here
// has to be moved there too.
QGroupBox* TStyleEditForm::buildDecorationGroup()
{
    SideBoxGroupBox = new QGroupBox(QStringLiteral(" 修饰 "), this);
    SideBoxGroupBox->setObjectName(QStringLiteral("SideBoxGroupBox"));
    QGroupBox* side = SideBoxGroupBox;
    auto* sl = new QGridLayout(side);
    BorderStyleComboBox = new QComboBox(side);
    BorderStyleComboBox->addItems({QStringLiteral("轮廓+下阴影"), QStringLiteral("透明盒")});
    SecondaryColourPanel = new ColorSwatch(side);
    OutlineColorPanel = new ColorSwatch(side);
    BackColourPanel = new ColorSwatch(side);
    // These two labels are kept in members, unlike the other labels of the group, so that code
    // outside this builder can reach them.
    OutlineColorLabel = new QLabel(QStringLiteral("边框颜色: "), side);
    BackColourLabel = new QLabel(QStringLiteral("阴影颜色: "), side);
    // The table copies pointers as it is filled, so the combo box, the swatches and the two kept
    // labels must be created above it. The number and transparency fields are created inside it,
    // by helpers that set their members at the same time.
    const struct {
        QLabel* label;
        QWidget* w;
    } rows[] = {
        {new QLabel(QStringLiteral("边框宽度: "), side), numberEdit(OutlineWidthEdit, side)},
        {new QLabel(QStringLiteral("阴影距离: "), side), numberEdit(ShadowEdit, side)},
        {new QLabel(QStringLiteral("字符间距: "), side), numberEdit(SpacingEdit, side)},
        {new QLabel(QStringLiteral("样式: "), side), BorderStyleComboBox},
        {new QLabel(QStringLiteral("横向缩放: "), side), numberEdit(ScaleXEdit, side)},
        {new QLabel(QStringLiteral("纵向缩放: "), side), numberEdit(ScaleYEdit, side)},
        {new QLabel(QStringLiteral("总透明度: "), side), alphaSpin(AlphaLevel, side, 255)},
        {new QLabel(QStringLiteral("主体透明度: "), side), alphaSpin(PrimaryAlpha, side, 255)},
        {new QLabel(QStringLiteral("次要透明度: "), side), alphaSpin(SecondaryAlpha, side, 255)},
        {new QLabel(QStringLiteral("边框透明度: "), side), alphaSpin(OutlineAlpha, side, 255)},
        {new QLabel(QStringLiteral("阴影透明度: "), side), alphaSpin(ShadowAlpha, side, 255)},
        {new QLabel(QStringLiteral("次要颜色: "), side), SecondaryColourPanel},
        {OutlineColorLabel, OutlineColorPanel},
        {BackColourLabel, BackColourPanel},
    };
    // Pair i goes to row i / 2, in columns 0 and 1 when i is even and 2 and 3 when it is odd. Pair
    // 5 lands in row 2, columns 2 and 3; the last one, 13, in row 6, columns 2 and 3.
    int i = 0;
    for (const auto& r : rows) {
        sl->addWidget(r.label, i / 2, (i % 2) * 2);
        sl->addWidget(r.w, i / 2, (i % 2) * 2 + 1);
        ++i;
    }
    return side;
}

// Needs ctl_ to exist. The resolution in the title is read once, at this point.
QGroupBox* TStyleEditForm::buildPositionGroup()
{
    SideGroupBox = new QGroupBox(
        QStringLiteral(" 位置　(当前字幕分辨率:%1x%2)").arg(ctl_->PlayResX()).arg(ctl_->PlayResY()), this);
    SideGroupBox->setObjectName(QStringLiteral("SideGroupBox"));
    auto* pl = new QGridLayout(SideGroupBox);
    pl->addWidget(new QLabel(QStringLiteral("左边距: "), SideGroupBox), 0, 0);
    pl->addWidget(numberEdit(MarginLEdit, SideGroupBox), 0, 1);
    pl->addWidget(new QLabel(QStringLiteral("右边距: "), SideGroupBox), 1, 0);
    pl->addWidget(numberEdit(MarginREdit, SideGroupBox), 1, 1);
    pl->addWidget(new QLabel(QStringLiteral("纵边距: "), SideGroupBox), 2, 0);
    pl->addWidget(numberEdit(MarginVEdit, SideGroupBox), 2, 1);
    pl->addWidget(new QLabel(QStringLiteral("旋转角度: "), SideGroupBox), 3, 0);
    AngleEdit = new AngleSpinBox(SideGroupBox);
    // Any angle a script may hold, below 0 and beyond a turn too.
    AngleEdit->setDecimals(3);
    // The default range of 0 to 99.99 would clamp a style's angle as it is shown: -30 would turn
    // into 0 and 270 into 99.99. With three decimals set above, 12.3456 is held as 12.346.
    AngleEdit->setRange(-kAngleLimit, kAngleLimit);
    pl->addWidget(AngleEdit, 3, 1);
    AutoMarginCheckBox = new QCheckBox(QStringLiteral("长按鼠标从视频画面中获取"), SideGroupBox);
    AutoMarginCheckBox->setChecked(true);
    // Shown only while the player window is open (see playerChanged).
    AutoMarginCheckBox->setVisible(playerShown());
    AlignmentGroupBox = new QGroupBox(QStringLiteral(" 对齐方式 "), SideGroupBox);
    // The object name differs from the member's name: a lookup by it finds this box, not the
    // button group held in AlignmenTRadioGroup.
    AlignmentGroupBox->setObjectName(QStringLiteral("AlignmenTRadioGroup"));
    auto* al = new QGridLayout(AlignmentGroupBox);
    AlignmenTRadioGroup = new QButtonGroup(this);
    // Ids 0, 1 and 2 are top, middle and bottom of the left column, 3 is top centre and 8 bottom
    // right. This is not the keypad numbering of ASS alignment, where bottom left is 1; here it is
    // 2.
    for (int k = 0; k < 9; ++k) {
        auto* b = new QRadioButton(AlignmentGroupBox);
        AlignmenTRadioGroup->addButton(b, k);
        al->addWidget(b, k % 3, k / 3);  // numbered down the columns
    }
    pl->addWidget(AlignmentGroupBox, 0, 2, 3, 1);
    pl->addWidget(AutoMarginCheckBox, 3, 2);
    return SideGroupBox;
}

// The style list gets no entries here. Each drop-down fills it through syncUserStyles.
QGroupBox* TStyleEditForm::buildLibraryGroup()
{
    UserStyleGroupBox = new QGroupBox(QStringLiteral(" 自定义样式库 "), this);
    UserStyleGroupBox->setObjectName(QStringLiteral("UserStyleGroupBox"));
    auto* ll = new QHBoxLayout(UserStyleGroupBox);
    ll->addWidget(new QLabel(QStringLiteral("样式列表: "), UserStyleGroupBox));
    auto* userBox = new UserStyleBox(UserStyleGroupBox);
    // Set through userBox because the member is a plain QComboBox pointer, which has no DropDown.
    // The override still runs through that pointer, as showPopup is virtual. Capturing this is
    // fine because the box is a descendant of the form.
    userBox->DropDown = [this] { syncUserStyles(QString()); };
    UserStyleComboBox = userBox;
    SaveUserButton = new QPushButton(QStringLiteral("将当前样式入库"), UserStyleGroupBox);
    SaveUserButton->setToolTip(QStringLiteral("将当前编辑的样式增加到自定义样式库中"));
    DeleteUserButton = new QPushButton(QStringLiteral("将样式从库中删除"), UserStyleGroupBox);
    DeleteUserButton->setToolTip(QStringLiteral("将所选样式从常用样式列表中删除"));
    UseButton = new QPushButton(QStringLiteral("加入样式到当前字幕"), UserStyleGroupBox);
    UseButton->setToolTip(QStringLiteral("将所选样式加入到当前编辑的字幕文件中"));
    ll->addWidget(UserStyleComboBox, 1);
    ll->addWidget(SaveUserButton);
    ll->addWidget(DeleteUserButton);
    ll->addWidget(UseButton);
    return UserStyleGroupBox;
}

// Call this after the group builders: the loop near its end reaches only the push buttons that
// exist by then. The returned layout has no parent, so the caller has to add it to the window's
// layout; the buttons already belong to the form.
QHBoxLayout* TStyleEditForm::buildButtonRow()
{
    auto* buttons = new QHBoxLayout;
    UndoButton = new QPushButton(QStringLiteral("撤销(&U)"), this);
    RedoButton = new QPushButton(QStringLiteral("重复(&R)"), this);
    PlaythisCheckBox = new QCheckBox(QStringLiteral("预览时播放本条字幕视频"), this);
    DisplayButton = new QPushButton(QStringLiteral("效果预览(&D)"), this);
    DisplayButton->setToolTip(QStringLiteral("播放视频查看编辑效果"));
    AppllyButton = new QPushButton(QStringLiteral("应用修改(&A)"), this);
    OkButton = new QPushButton(QStringLiteral("确定(&O)"), this);
    CancelButton = new QPushButton(QStringLiteral("取消(&C)"), this);
    buttons->addWidget(UndoButton);
    buttons->addWidget(RedoButton);
    buttons->addSpacing(12);
    buttons->addWidget(PlaythisCheckBox);
    buttons->addWidget(DisplayButton);
    buttons->addStretch(1);
    for (QPushButton* b : {AppllyButton, OkButton, CancelButton})
        buttons->addWidget(b);
    // Enter is OK, Esc is Cancel; no other button takes Enter.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);
    // In a dialog a focused push button with autoDefault would take Enter away from OK, which is
    // why the flag is cleared on all of them first. OK loses it too and gets Enter from being the
    // default button.
    OkButton->setDefault(true);
    return buttons;
}

// Run this after all the builders, since it reads the members they set. A control left out of the
// list keeps the place in the tab chain that its creation gave it. Hidden widgets may stay in the
// list, as Tab passes over them.
void TStyleEditForm::setLaidOutTabOrder()
{
    // Tab goes through the controls as they are laid out.
    QList<QWidget*> order{NameListComboBox, StyleNameEdit, AddButton, DeleteButton, ReNameButton};
    for (QAbstractButton* b : StyleChangedRadioButtons->buttons())
        order << b;
    // The colour swatch follows the font name because it sits in the same grid row, although it is
    // created after the size and charset boxes.
    order << FontNameComboBox << PrimaryColourPanel << FontsizeComboBox << CharsetComboBox << BoldCheckBox
          << ItalicCheckBox << UnderlineCheckBox << StrikeOuTCheckBox << UseEnFontNameCheckBox << OutlineWidthEdit
          << ShadowEdit << SpacingEdit << BorderStyleComboBox << ScaleXEdit << ScaleYEdit << AlphaLevel
          << PrimaryAlpha << SecondaryAlpha << OutlineAlpha << ShadowAlpha << SecondaryColourPanel
          << OutlineColorPanel << BackColourPanel << MarginLEdit << MarginREdit << MarginVEdit << AngleEdit;
    // The buttons come in the order they were added, so the chain runs down the left column before
    // moving to the next.
    for (QAbstractButton* b : AlignmenTRadioGroup->buttons())
        order << b;
    order << AutoMarginCheckBox << UserStyleComboBox << SaveUserButton << DeleteUserButton << UseButton
          << UndoButton << RedoButton << PlaythisCheckBox << DisplayButton
          << AppllyButton << OkButton << CancelButton;
    // Links neighbours from front to back: A, B, C gives A to B, then B to C. The direction
    // matters, since each call places its second widget after one whose own position is already
    // settled.
    for (int k = 1; k < order.size(); ++k)
        setTabOrder(order[k - 1], order[k]);
}
