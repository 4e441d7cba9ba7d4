/*
 * Describes the first five option pages in two constant tables, one of grids and one of controls,
 * and hands both out as spans. A field finds its grid by position in the group table, and reaches
 * its value through a plain function pointer that takes an OptionValues and returns a reference
 * into it. The small constexpr makers fill one kind of field each, so a row states only what
 * differs. No OptionValues is held here: whoever walks the tables passes in the one to read or
 * write.
 */
#include "shell/OptionsPages.h"

#include "editor/Options.h"

namespace {

// Turns a pointer to a bool member into a plain function whose address fits OptionPageField::Flag.
// The member is a template argument, so each one gets its own function and nothing has to be
// captured. FlagOf<&V::OpenCheckStyle> called on a model's Values yields a reference to its
// OpenCheckStyle, good for reading and writing as long as those Values live.
template <auto Member>
bool& FlagOf(OptionValues& V)
{
    return V.*Member;
}
// The int counterpart of FlagOf, for Number. It serves spin values, list indexes and colors alike,
// since all three are plain ints in OptionValues.
template <auto Member>
int& NumberOf(OptionValues& V)
{
    return V.*Member;
}
template <int I>
bool& AssociatedOf(OptionValues& V)
{
    return V.Associated[I];
}

using V = OptionValues;
using C = OptionControl;
using K = OptionFieldKind;

// The texts start at 0 and rise by one, so the list index is the spacing itself: index 3 shows
// "3". Starting elsewhere or skipping a number would break that match with LineSpacing.
QStringList LineSpacingItems()
{
    QStringList items;
    for (int i = 0; i <= 9; ++i)
        items << QString::number(i);
    return items;
}
// FileTypeItems returns a const reference, and a pointer to such a function does not convert to
// the Items type, which returns by value; this wrapper bridges the two.
QStringList FileTypes()
{
    return FileTypeItems();
}
QStringList MenuStyles()
{
    return MenuStyleNames();
}
QStringList ToolBarStyles()
{
    return ToolBarStyleNames();
}

// The position in this table is the group number used in kFields: group 12 is " 人体反应时间 ".
// Inserting, removing or moving a row shifts every later index, so the Group arguments of the
// fields must be changed with it.
const OptionPageGroup kGroups[] = {
    // "文件操作设置"
    {.Page = 0, .Band = 0, .Caption = " 字幕文件关联及预览 ", .Name = "AssociatedGroupBox"},
    {.Page = 0, .Band = 1},
    {.Page = 0, .Band = 2},
    {.Page = 0, .Band = 3, .Packed = true},
    // "窗口风格" (bands 1 and 2: the opacity buttons)
    {.Page = 1, .Band = 0, .Caption = " 菜单风格 ", .Stretch = 1},
    {.Page = 1, .Band = 0, .Caption = " 工具栏风格 ", .Stretch = 2},
    {.Page = 1, .Band = 3, .Caption = " 窗口风格 "},
    // "主窗口字体"
    {.Page = 2, .Band = 0, .Caption = " 字幕浏览窗 "},
    {.Page = 2, .Band = 1, .Caption = " 字幕编辑窗 "},
    // "预览视频及指定" (band 0: the player's versions)
    {.Page = 3, .Band = 1, .Caption = " 效果预览视频 "},
    // "播放时间控制"
    {.Page = 4, .Band = 0, .Packed = true},
    {.Page = 4, .Band = 1, .Caption = " 跳转命令提前量 ", .Packed = true},
    {.Page = 4, .Band = 1, .Caption = " 人体反应时间 ", .Packed = true},
    {.Page = 4, .Band = 2, .Caption = " 打开视频最长时间 ", .Packed = true},
    {.Page = 4, .Band = 2, .Caption = " 快进/快退步长 ", .Packed = true},
};

// Members not named in the initializer keep their defaults, so a check box has no Option, Number
// or Items. The designated names must follow the declaration order of OptionPageField.
constexpr OptionPageField Check(int Group, int Row, int Column, const char* Name, const char* Label,
                                const char* Caption, bool& (*Flag)(V&), C Control)
{
    return {.Group = Group, .Row = Row, .Column = Column, .Kind = K::Check, .Name = Name, .Label = Label,
            .Caption = Caption, .Flag = Flag, .Control = Control};
}
// Only the address of Option is kept; the range is read through it when asked for, so the option
// must outlive the table.
constexpr OptionPageField Spin(int Group, int Row, int Column, const char* Name, const char* Label,
                               const char* Unit, const OptionDef& Option, int Step, int& (*Number)(V&))
{
    // Every number reports itself as a timing value: Apply takes it.
    return {.Group = Group, .Row = Row, .Column = Column, .Kind = K::Number, .Name = Name, .Label = Label,
            .Unit = Unit, .Option = &Option, .Step = Step, .Number = Number, .Control = C::TimeValue};
}
// Control is optional here alone, because the preview length passes std::nullopt: its change is
// kept in the values without a report. Number holds the chosen index, not the item's text.
constexpr OptionPageField List(int Group, int Row, int Column, const char* Name, const char* Label,
                               const char* Unit, QStringList (*Items)(), int& (*Index)(V&),
                               std::optional<C> Control)
{
    return {.Group = Group, .Row = Row, .Column = Column, .Kind = K::List, .Name = Name, .Label = Label,
            .Unit = Unit, .Number = Index, .Items = Items, .Control = Control};
}
// The color travels through Number, the same accessor slot as a spin value or list index, so Kind
// has to be checked before the int is interpreted.
constexpr OptionPageField Color(int Group, int Row, int Column, const char* Name, const char* Label,
                                const char* Hint, int& (*Value)(V&), C Control)
{
    return {.Group = Group, .Row = Row, .Column = Column, .Kind = K::Color, .Name = Name, .Label = Label,
            .Hint = Hint, .Number = Value, .Control = Control};
}

// Column is the control's own cell, so a labelled control cannot stand in column 0: a field at
// column 2 with label and unit fills cells 1 to 3. The font colors lie inside a FontSetting, which
// a single pointer to member cannot reach, hence the lambdas; the unary plus makes them plain
// function pointers. Go by the accessor rather than the object name: "SkipStepAdvTrackBarDropDown"
// edits OpenVideoWait, while "goSkipAdvTrackBarDropDown" edits SkipStep.
const OptionPageField kFields[] = {
    // "文件操作设置"
    Check(0, 0, 0, "SrtCheckBox", nullptr, "*.srt", &AssociatedOf<0>, C::Associated),
    Check(0, 0, 1, "SsaCheckBox", nullptr, "*.ssa", &AssociatedOf<1>, C::Associated),
    Check(0, 0, 2, "AssCheckBox", nullptr, "*.ass", &AssociatedOf<2>, C::Associated),
    Check(0, 0, 3, "LrcCheckBox", nullptr, "*.lrc", &AssociatedOf<3>, C::Associated),
    Check(1, 0, 1, "OpenFileCheckBox", "打开文件时：", "生成未定义样式", &FlagOf<&V::OpenCheckStyle>,
          C::OpenCheckStyle),
    Check(1, 0, 2, "OpenCheckAnnexCheckBox", nullptr, "载入内嵌附件", &FlagOf<&V::OpenCheckAnnex>,
          C::OpenCheckAnnex),
    Check(1, 1, 1, "SaveFileCheckBox", "保存文件时：", "删除未使用样式", &FlagOf<&V::SaveCheckStyle>,
          C::SaveCheckStyle),
    Check(1, 1, 2, "SaveCheckAnnexCheckBox", nullptr, "删除内嵌附件", &FlagOf<&V::SaveCheckAnnex>,
          C::SaveCheckAnnex),
    Check(2, 0, 0, "OldDialogBoxCheckBox", nullptr, "打开文件对话框不显示预览", &FlagOf<&V::OldOpenDialogBox>,
          C::OldOpenDialogBox),
    Check(2, 0, 1, "KeepScriptCheckBox", nullptr, "另存SRT时保留特效风格", &FlagOf<&V::EquivalentStyle>,
          C::EquivalentStyle),
    Check(2, 1, 0, "LrcBlankLineCheckBox", nullptr, "LRC字幕生成空白行", &FlagOf<&V::LrcBlankLine>,
          C::LrcBlankLine),
    Check(2, 1, 1, "LrcMultiTagsCheckBox", nullptr, "LRC字幕歌词多标签合并", &FlagOf<&V::LrcMultiTags>,
          C::LrcMultiTags),
    Check(3, 0, 0, "AutoCheckUpdateCheckBox", nullptr, "启动检测更新　　　检测周期(天):",
          &FlagOf<&V::AutoChkUpdate>, C::AutoChkUpdate),
    Spin(3, 0, 1, "AutoCheckUpdateAdvTrackBarDropDown", nullptr, nullptr, opt::CheckUpdateDays, 1,
         &NumberOf<&V::CheckUpdateDays>),
    Check(3, 1, 0, "DefaultEncodeCheckBox", nullptr, "新建及另存为默认编码:", &FlagOf<&V::EnableDefaultEncode>,
          C::EnableDefaultEncode),
    List(3, 1, 1, "DefaultEncodeComboBox", nullptr, nullptr, &DefaultEncodeItems, &NumberOf<&V::DefaultEncodeIndex>,
         C::DefaultEncodeIndex),
    List(3, 2, 1, "FileTypeComboBox", "新建字幕文件默认格式: ", nullptr, &FileTypes, &NumberOf<&V::DefaultType>,
         C::DefaultType),
    Spin(3, 3, 1, "OpenCountAdvTrackBarDropDown", "重打开菜单文件限制数: ", nullptr, opt::ReOpenListCount, 1,
         &NumberOf<&V::ReOpenIniCount>),
    Spin(3, 4, 1, "CheckCountAdvTrackBarDropDown", "自动识别编码样本行数:", nullptr, opt::CheckCount, 10,
         &NumberOf<&V::CheckCount>),
    // "窗口风格"
    List(4, 0, 0, "MenuComboBox", nullptr, nullptr, &MenuStyles, &NumberOf<&V::MenuStyleIndex>, C::MenuStyle),
    List(5, 0, 0, "ToolbarComboBox", nullptr, nullptr, &ToolBarStyles, &NumberOf<&V::ToolBarStyleIndex>,
         C::ToolBarStyle),
    Check(5, 0, 1, "ToolBarCheckBox", nullptr, " 与菜单风格相同", &FlagOf<&V::ToolbarAsMenuStyle>,
          C::ToolbarAsMenuStyle),
    Check(6, 0, 1, "SyncMenuCheckBox", nullptr, " 设定为全局风格", &FlagOf<&V::SyncMenuStyle>, C::SyncMenuStyle),
    // "主窗口字体" (column 0: the font panels)
    Color(7, 0, 2, "FontColorPanel", "字体色", "浏览窗字体颜色", +[](V& v) -> int& { return v.ViewFont.Color; },
          C::ViewFontColor),
    Color(7, 0, 4, "ViewBackColorPanel", "背景色", "浏览窗背景色", &NumberOf<&V::ViewBackColor>, C::ViewBackColor),
    Color(7, 1, 2, "LineColorPanel", "表格线色", "浏览窗表格线颜色", &NumberOf<&V::TabLineColor>, C::TabLineColor),
    Color(7, 1, 4, "ViewScriptColorPanel", "代码色", "浏览窗风格覆盖代码色", &NumberOf<&V::ViewScriptColor>,
          C::ViewScriptColor),
    List(7, 2, 2, "LineSpaceComboBox", "行距", nullptr, &LineSpacingItems, &NumberOf<&V::LineSpacing>,
         C::LineSpacing),
    Color(8, 0, 2, "EditFontColorPanel", "字体色", "编辑窗字体颜色", +[](V& v) -> int& { return v.EditFont.Color; },
          C::EditFontColor),
    Color(8, 0, 4, "EditBackColorPanel", "背景色", "编辑窗背景色", &NumberOf<&V::EditBackColor>, C::EditBackColor),
    Color(8, 1, 2, "EditScriptColorPanel", "代码色", "编辑窗风格覆盖代码色", &NumberOf<&V::EditScriptColor>,
          C::EditScriptColor),
    // "预览视频及指定": the length is taken when the blank video is made.
    List(9, 3, 1, "PreviewLengthComboBox", "空白预览视频长度为：", "m", &PreviewLengthItems,
         &NumberOf<&V::PreviewLengthIndex>, std::nullopt),
    Color(9, 5, 1, "PreviewColorPanel", "空白预览视频颜色为：", nullptr, &NumberOf<&V::PreviewColor>,
          C::PreviewColor),
    // "播放时间控制" (column 0 of the two upper groups: their explanations)
    Spin(10, 0, 1, "TimeStepAdvTrackBarDropDown", "显示/消隐时间窗每步增加/减少的时间", "毫秒", opt::TimeStep, 50,
         &NumberOf<&V::TimeStep>),
    Spin(11, 0, 2, "GotoBeforeAdvTrackBarDropDown", "提前", "毫秒", opt::GoToBeforeDelay, 100,
         &NumberOf<&V::GoToBeforeDelay>),
    Spin(12, 0, 2, "SetShowDelayAdvTrackBarDropDown", "开始时间", "毫秒", opt::ShowPressDelay, 50,
         &NumberOf<&V::ShowPressDelay>),
    Spin(12, 1, 2, "SetHideDelayAdvTrackBarDropDown", "结束时间", "毫秒", opt::HidePressDelay, 50,
         &NumberOf<&V::HidePressDelay>),
    Spin(13, 0, 1, "SkipStepAdvTrackBarDropDown", "视频文件", "秒", opt::OpenVideoWait, 5,
         &NumberOf<&V::OpenVideoWait>),
    Spin(13, 1, 1, "BackStepAdvTrackBarDropDown", "DVD/BD", "秒", opt::OpenDVDWait, 5, &NumberOf<&V::OpenDVDWait>),
    Spin(14, 0, 1, "goSkipAdvTrackBarDropDown", "快进每步", "毫秒", opt::SkipStep, 500, &NumberOf<&V::SkipStep>),
    Spin(14, 1, 1, "goBackAdvTrackBarDropDown", "快退每步", "毫秒", opt::BackStep, 500, &NumberOf<&V::BackStep>),
};

} // namespace

// The span views a static array, so it may be kept for the program's life; its order is what
// OptionPageField::Group counts in.
std::span<const OptionPageGroup> OptionPageGroups()
{
    return kGroups;
}

std::span<const OptionPageField> OptionPageFields()
{
    return kFields;
}

// Fields without a stored option, which are the check boxes, lists and colors, give 0 here and in
// OptionFieldMax. That 0..0 is no real range, so ask only for number fields.
int OptionFieldMin(const OptionPageField& Field)
{
    return Field.Option ? Field.Option->Min : 0;
}

int OptionFieldMax(const OptionPageField& Field)
{
    return Field.Option ? Field.Option->Max : 0;
}
