/*
 * Holds the state of the options dialog apart from its widgets: settings are copied into Values,
 * the controls edit that copy, and Changed decides whether an edit is stored at once or just
 * enables Apply. Apply writes the copy back, tells the window through OptionsApplied and takes a
 * new baseline for the association boxes. A table says for most plain options which field shows
 * them and when they are stored; the associations, fonts, opacity and preview video have code of
 * their own. Close must run at the end, as one option is stored there.
 */
#include "shell/OptionsModel.h"

#include "shell/FileAssociations.h"
#include "shell/WindowStyles.h"

#include "core/CodePages.h"
#include "core/MsgBox.h"
#include "core/RegistryRoutines.h"
#include "core/TextItems.h"
#include "editor/Editor.h"
#include "editor/Options.h"
#include "editor/ShellHost.h"

#include <QFileInfo>

#include <variant>

namespace {

// Index i means the same file type here, in kAssociationBits and in Values.Associated; the order
// is also the one ApplyAssociationChoices expects, so all of them must change together.
const ActionId kAssociationActions[4] = {ActionId::Action_SrtAssociated, ActionId::Action_SsaAssociated,
                                         ActionId::Action_AssAssociated, ActionId::Action_LrcAssociated};
// The bits of the four boxes in the association snapshot.
const int kAssociationBits[4] = {0x0F00, 0x00F0, 0x000F, 0xF000};

// The controls that show one option each as it is, and when the option
// takes the control's value (at close: OptionsModel::Close). The opacity
// buttons, the fonts, the preview video and the association boxes convert
// and are loaded and applied by code of their own.
enum class Taken { Apply, AtOnce, AtClose };
// Value is a pointer to the OptionValues field that mirrors Def, so one loop can load or store
// options of three different types.
struct DialogOption {
    const OptionDef& Def;
    std::variant<bool OptionValues::*, int OptionValues::*, QString OptionValues::*> Value;
    Taken When;
    OptionControl Control; // the at-once ones' control
};
// A new AtOnce row also needs its control in the switch of Changed; otherwise the default case
// enables Apply, but Apply skips the row and the value is not stored. The time rows can share
// TimeValue because Control is compared for AtOnce rows alone.
const DialogOption kDialogOptions[] = {
    {opt::OpenCheckStyle, &OptionValues::OpenCheckStyle, Taken::Apply, OptionControl::OpenCheckStyle},
    {opt::OpenCheckAnnex, &OptionValues::OpenCheckAnnex, Taken::Apply, OptionControl::OpenCheckAnnex},
    {opt::SaveCheckStyle, &OptionValues::SaveCheckStyle, Taken::Apply, OptionControl::SaveCheckStyle},
    {opt::SaveCheckAnnex, &OptionValues::SaveCheckAnnex, Taken::Apply, OptionControl::SaveCheckAnnex},
    {opt::OldOpenDialogBox, &OptionValues::OldOpenDialogBox, Taken::Apply, OptionControl::OldOpenDialogBox},
    {opt::EquivalentStyle, &OptionValues::EquivalentStyle, Taken::AtOnce, OptionControl::EquivalentStyle},
    {opt::LrcBlankLine, &OptionValues::LrcBlankLine, Taken::AtOnce, OptionControl::LrcBlankLine},
    {opt::LrcMultiTags, &OptionValues::LrcMultiTags, Taken::AtOnce, OptionControl::LrcMultiTags},
    {opt::AutoChkUpdate, &OptionValues::AutoChkUpdate, Taken::Apply, OptionControl::AutoChkUpdate},
    {opt::CheckUpdateDays, &OptionValues::CheckUpdateDays, Taken::Apply, OptionControl::CheckUpdateDays},
    {opt::EnableDefaultEncode, &OptionValues::EnableDefaultEncode, Taken::Apply, OptionControl::EnableDefaultEncode},
    {opt::DefaultEncode, &OptionValues::DefaultEncodeIndex, Taken::Apply, OptionControl::DefaultEncodeIndex},
    {opt::DefaultType, &OptionValues::DefaultType, Taken::Apply, OptionControl::DefaultType},
    {opt::ReOpenListCount, &OptionValues::ReOpenIniCount, Taken::Apply, OptionControl::ReOpenIniCount},
    {opt::CheckCount, &OptionValues::CheckCount, Taken::Apply, OptionControl::CheckCount},
    {opt::MenuStyleIndex, &OptionValues::MenuStyleIndex, Taken::Apply, OptionControl::MenuStyle},
    {opt::ToolBarStyleIndex, &OptionValues::ToolBarStyleIndex, Taken::Apply, OptionControl::ToolBarStyle},
    {opt::ToolbarAsMenuStyle, &OptionValues::ToolbarAsMenuStyle, Taken::AtClose, OptionControl::ToolbarAsMenuStyle},
    {opt::SyncMenuStyle, &OptionValues::SyncMenuStyle, Taken::Apply, OptionControl::SyncMenuStyle},
    {opt::WindowStyleName, &OptionValues::WindowStyle, Taken::Apply, OptionControl::WindowStyle},
    {opt::ViewBackColor, &OptionValues::ViewBackColor, Taken::Apply, OptionControl::ViewBackColor},
    {opt::TabLineColor, &OptionValues::TabLineColor, Taken::Apply, OptionControl::TabLineColor},
    {opt::LineSpacing, &OptionValues::LineSpacing, Taken::AtOnce, OptionControl::LineSpacing},
    {opt::ViewScriptColor, &OptionValues::ViewScriptColor, Taken::AtOnce, OptionControl::ViewScriptColor},
    {opt::EditBackColor, &OptionValues::EditBackColor, Taken::Apply, OptionControl::EditBackColor},
    {opt::EditScriptColor, &OptionValues::EditScriptColor, Taken::AtOnce, OptionControl::EditScriptColor},
    {opt::TimeStep, &OptionValues::TimeStep, Taken::Apply, OptionControl::TimeValue},
    {opt::GoToBeforeDelay, &OptionValues::GoToBeforeDelay, Taken::Apply, OptionControl::TimeValue},
    {opt::ShowPressDelay, &OptionValues::ShowPressDelay, Taken::Apply, OptionControl::TimeValue},
    {opt::HidePressDelay, &OptionValues::HidePressDelay, Taken::Apply, OptionControl::TimeValue},
    {opt::OpenVideoWait, &OptionValues::OpenVideoWait, Taken::Apply, OptionControl::TimeValue},
    {opt::OpenDVDWait, &OptionValues::OpenDVDWait, Taken::Apply, OptionControl::TimeValue},
    {opt::SkipStep, &OptionValues::SkipStep, Taken::Apply, OptionControl::TimeValue},
    {opt::BackStep, &OptionValues::BackStep, Taken::Apply, OptionControl::TimeValue},
};

// The control's value into the option, or the option's into the control.
void TakeValue(Editor& Ed, const DialogOption& D, const OptionValues& V)
{
    // The lambda is compiled once for each pointer type, so SetOption receives a bool, an int or a
    // QString as the field has it.
    std::visit([&](auto Member) { SetOption(Ed, D.Def, V.*Member); }, D.Value);
}

void ShowValue(const Editor& Ed, const DialogOption& D, OptionValues& V)
{
    const OptionValue value = OptionOf(Ed, D.Def);
    std::visit(
        [&](auto Member) {
            using T = std::remove_reference_t<decltype(V.*Member)>;
            // T is the field's own type and must be the type the option holds: std::get throws on
            // a mismatch, so a wrong row in the table shows up as soon as the dialog loads.
            V.*Member = std::get<T>(value);
        },
        D.Value);
}

void TakeValues(Editor& Ed, const OptionValues& V, Taken When)
{
    for (const DialogOption& d : kDialogOptions)
        if (d.When == When)
            TakeValue(Ed, d, V);
}

QStringList Latin(std::initializer_list<const char*> Items)
{
    QStringList r;
    for (const char* i : Items)
        r.append(QString::fromLatin1(i));
    return r;
}

} // namespace

const QList<OptionsTreeNode>& OptionsTreeNodes()
{
    static const QList<OptionsTreeNode> nodes = {
        {QStringLiteral("文件"), 0, QStringLiteral("文件操作设置")},
        {QStringLiteral("窗口风格"), 0, QStringLiteral("窗口风格")},
        {QStringLiteral("字体"), 1, QStringLiteral("主窗口字体")},
        {QStringLiteral("影片播放"), 0, QStringLiteral("预览视频及指定")},
        {QStringLiteral("时间"), 1, QStringLiteral("播放时间控制")},
        {QStringLiteral("快捷键"), 0, QStringLiteral("快捷键(退出编辑框及播放窗有效)")},
        {QStringLiteral("文本编辑"), 1, QStringLiteral("文本编辑框快捷键(进入编辑框有效)")},
        {QStringLiteral("影片播放"), 1, QStringLiteral("影片播放快捷键(进入播放窗有效)")},
    };
    return nodes;
}

QStringList DefaultEncodeItems()
{
    // Built anew at each call, unlike the static lists below, because the first item names the
    // ANSI code page in use.
    return {InterfaceText(GetCodePageName(GetAnsiCodePage())), QStringLiteral("UTF-16 LE"),
            QStringLiteral("UTF-16 BE"), QStringLiteral("UTF-8 BOM"), QStringLiteral("UTF-8")};
}

const QStringList& FileTypeItems()
{
    static const QStringList items = Latin({"SRT", "SSA", "ASS", "LRC"});
    return items;
}

const QStringList& PelButtonTexts()
{
    static const QStringList items = Latin({"20%", "40%", "60%", "80%", "100%"});
    return items;
}

int PelButton(int Pel)
{
    // Inverse of (button + 1) * 51 in Apply: 255 gives button 4 and 51 gives button 0. Values
    // between the steps go down, so 130 shows as button 1 and Apply then stores 102; anything
    // below 51 is held at button 0.
    return qBound(0, Pel / 51 - 1, 4);
}

QStringList PreviewLengthItems()
{
    QStringList r;
    // Item i reads (i + 1) * 30, from 30 to 480, while the setting counts from 1: a stored length
    // of 2 is item 1, "60".
    for (int i = 1; i <= 16; ++i)
        r.append(QString::number(i * 30));
    return r;
}

const QStringList& PreviewPixelItems()
{
    static const QStringList items = Latin(
        {"3840x2160", "1920x1080", "1280x720", "1280x544", "1024x576", "854x480", "640x480", "384x288", "320x240"});
    return items;
}

const QStringList& PreviewFpsItems()
{
    static const QStringList items =
        Latin({"23.976", "24.000", "25.000", "29.970", "30.000", "50.000", "59.940", "60.000"});
    return items;
}

QString BlankPreviewText()
{
    return InterfaceText(QStringLiteral("　　　　　　　　空白预览视频"));
}

// ---- the model --------------------------------------------------------------------

OptionsModel::OptionsModel(Editor& Ed, OptionsServices Services)
    : ed_(Ed)
    , services_(std::move(Services))
{
    // The player-window command's row shows its name, not its changing caption.
    if (Action* a = ed_.Actions.Find(ActionId::Action_MovieWindow))
        a->Hint = InterfaceText(QStringLiteral("下一个播放窗口"));
    // The boxes must be loaded before the snapshot at the end of the constructor, which is what
    // AssociatedChange compares them with.
    LoadAssociations();
    Load();
    for (ActionList list : {ActionList::General, ActionList::Editor, ActionList::Movie}) {
        auto& page = pages_[int(list)];
        page = std::make_unique<ShortCutPage>(ed_.Actions, list);
        page->Fill();
    }
    // Load can pass through MenuStyleSelected, which may enable Apply. The user has changed
    // nothing yet, so the flag is cleared after loading.
    applyEnabled_ = false;
    associatedCheckBox_ = AssociatedMask();
}

OptionsModel::~OptionsModel() = default;

void OptionsModel::LoadAssociations()
{
    for (int i = 0; i < 4; ++i) {
        const ActionId name = kAssociationActions[i];
        // The action's update handler sets the check mark from the desktop's associations, so it
        // has to run before the mark is read.
        ed_.Actions.Update(name);
        Values.Associated[i] = ed_.Actions.IsChecked(name);
    }
}

void OptionsModel::Load()
{
    const ProgramSettings& s = ed_.Settings;
    OptionValues& v = Values;
    for (const DialogOption& d : kDialogOptions)
        ShowValue(ed_, d, v);

    // With the toolbar following the menu, the toolbar list shows the style
    // named like the menu's.
    if (v.ToolbarAsMenuStyle)
        MenuStyleSelected();
    // A stored name that is no longer in the list shows the first style instead. Just the dialog's
    // copy changes here; the setting keeps its name until Apply.
    if (!WindowStyleNames().contains(v.WindowStyle))
        v.WindowStyle = WindowStyleNames().first();
    v.MainPelButton = PelButton(s.MainFormPel);
    v.SubPelButton = PelButton(s.SubFormPel);

    v.ViewFont = s.ViewFont;
    v.EditFont = s.EditFont;

    v.PreviewFileName = s.PreviewFileName;
    // The setting counts from 1 and the list from 0. Out-of-range lengths are held at the ends: 0
    // gives -1 and so item 0, and 20 gives 19 and so item 15.
    v.PreviewLengthIndex = qBound(0, s.DefaultPreview.Length - 1, int(PreviewLengthItems().size()) - 1);
    v.PreviewPixel = s.DefaultPreview.Pixel;
    v.PreviewColor = s.DefaultPreview.Color;
    v.PreviewFps = s.DefaultPreview.Fps;
}

bool OptionsModel::MenuListEnabled() const
{
    return !Values.SyncMenuStyle;
}

bool OptionsModel::ToolBarListEnabled() const
{
    return !Values.SyncMenuStyle && !Values.ToolbarAsMenuStyle;
}

int OptionsModel::AssociatedMask() const
{
    // With the first and third boxes ticked the mask is 0x0F00 | 0x000F = 0x0F0F. The four bit
    // groups do not overlap, so equal masks mean equal boxes.
    int mask = 0;
    for (int i = 0; i < 4; ++i)
        if (Values.Associated[i])
            mask |= kAssociationBits[i];
    return mask;
}

bool OptionsModel::AssociatedChange() const
{
    // Compares with the state at opening or at the last Apply, so a box ticked and then unticked
    // again is no change.
    return AssociatedMask() != associatedCheckBox_;
}

bool OptionsModel::ShieldShown() const
{
    return AssociatedChange() && applyEnabled_ && NeedElevation();
}

void OptionsModel::MenuStyleSelected()
{
    OptionValues& v = Values;
    // While the user can choose a toolbar style, that choice is left alone. Otherwise the toolbar
    // takes the style with the menu style's name, since the two lists need not share an order; if
    // no name matches, the present choice stays.
    if (!ToolBarListEnabled()) {
        const QString menu = MenuStyleNames().value(v.MenuStyleIndex);
        const int same = ToolBarStyleNames().lastIndexOf(menu);
        if (same >= 0)
            v.ToolBarStyleIndex = same;
    }
    // The flag is combined with its old value so that going back to the stored style does not
    // discard a pending change of another option.
    applyEnabled_ = applyEnabled_ || v.MenuStyleIndex != ed_.Settings.AdvMenuStyleIndex;
}

void OptionsModel::ToolbarAsMenuClicked()
{
    OptionValues& v = Values;
    // The menu's index is just a first value: when the box is ticked, MenuStyleSelected below
    // looks the toolbar style up by name and replaces it.
    if (!ToolBarListEnabled())
        v.ToolBarStyleIndex = v.MenuStyleIndex;
    applyEnabled_ = applyEnabled_ || v.ToolBarStyleIndex != ed_.Settings.AdvToolBarStyleIndex;
    if (v.ToolbarAsMenuStyle)
        MenuStyleSelected();
}

void OptionsModel::Changed(OptionControl C)
{
    OptionValues& v = Values;
    switch (C) {
    case OptionControl::Associated:
        // Going back to the old ticks does not turn Apply off again, because another change may be
        // waiting for it.
        if (AssociatedChange())
            applyEnabled_ = true;
        break;
    case OptionControl::MenuStyle:
        MenuStyleSelected();
        break;
    case OptionControl::ToolBarStyle:
        applyEnabled_ = applyEnabled_ || v.ToolBarStyleIndex != ed_.Settings.AdvToolBarStyleIndex;
        break;
    case OptionControl::ToolbarAsMenuStyle:
        ToolbarAsMenuClicked();
        break;
    case OptionControl::WindowStyle:
        // The marker stays once set: Apply then applies the style again.
        if (v.WindowStyle != ed_.Settings.WindowStyle)
            windowStyleChanged_ = true;
        applyEnabled_ = applyEnabled_ || windowStyleChanged_;
        break;
    case OptionControl::EquivalentStyle:
    case OptionControl::LrcBlankLine:
    case OptionControl::LrcMultiTags:
        TakeAtOnce(C);
        break;
    case OptionControl::LineSpacing:
    case OptionControl::ViewScriptColor:
    case OptionControl::EditScriptColor:
        // The option is stored already, but Apply is enabled as well, because its OptionsApplied
        // signal is what has the window show the new look.
        TakeAtOnce(C);
        applyEnabled_ = true;
        break;
    case OptionControl::PreviewColor:
        break; // taken when the blank video is made
    default:
        applyEnabled_ = true;
        break;
    }
}

void OptionsModel::TakeAtOnce(OptionControl C)
{
    // Both tests are needed: the other fields of Values may hold edits that must wait for Apply,
    // so just the rows of this control are stored.
    for (const DialogOption& d : kDialogOptions)
        if (d.When == Taken::AtOnce && d.Control == C)
            TakeValue(ed_, d, Values);
}

// ---- preview video ----------------------------------------------------------------

QString OptionsModel::PreviewEditText() const
{
    // Just the shown text is replaced; Values.PreviewFileName keeps the real path.
    if (Values.PreviewFileName == ed_.Paths.DefaultPreviewFileName)
        return BlankPreviewText();
    return Values.PreviewFileName;
}

bool OptionsModel::ResetPreviewEnabled() const
{
    return ed_.Settings.PreviewFileName != ed_.Paths.DefaultPreviewFileName;
}

void OptionsModel::PickPreview()
{
    if (!services_.PickPreviewFile)
        return;
    const QString name = services_.PickPreviewFile(ed_.Settings.PreviewFileName);
    if (name.isEmpty() || !QFileInfo::exists(name))
        return;
    // Setting and copy are changed together and without Apply, so the picked file stays chosen
    // when the dialog is closed without applying.
    ed_.Settings.PreviewFileName = name;
    Values.PreviewFileName = name;
}

void OptionsModel::ResetPreview(QObject* Owner)
{
    ProgramSettings& s = ed_.Settings;
    // The question is asked just when a file of the user's would be replaced; with the default
    // already set, the assignments below change nothing.
    if (s.PreviewFileName != ed_.Paths.DefaultPreviewFileName &&
        MsgBox(Owner, QStringLiteral("重置预览视频"), MB_OKCANCEL | MB_ICONINFORMATION,
               QStringLiteral("当前用户指定的预览文件 ") + s.PreviewFileName +
                   QStringLiteral(" 将被默认预览文件取代。确定继续吗?"),
               IDOK) == IDCANCEL)
        return;
    s.PreviewFileName = ed_.Paths.DefaultPreviewFileName;
    Values.PreviewFileName = s.PreviewFileName;
}

bool OptionsModel::MakePreview()
{
    // A size that is not allowed ends here, before any preview setting is touched.
    if (!PreviewPixelAllowed())
        return false;
    // p refers to the stored settings, so the chosen values are kept even if making the video then
    // fails or is stopped.
    TPreViewVideo& p = ed_.Settings.DefaultPreview;
    p.Length = Values.PreviewLengthIndex + 1;
    p.Pixel = Values.PreviewPixel;
    p.Color = Values.PreviewColor;
    p.Fps = Values.PreviewFps;
    // A video that could not be made: the user picks one instead. One the
    // user stopped is left at that.
    const PreviewMade made = services_.MakePreviewMovie
                                 ? services_.MakePreviewMovie(ed_.Paths.DefaultPreviewFileName, p)
                                 : PreviewMade::Failed;
    // A missing MakePreviewMovie service counts as a failure too and leads to the file choice. The
    // true returned below means that the size was accepted, not that a video exists.
    if (made == PreviewMade::Failed)
        PickPreview();
    return true;
}

bool OptionsModel::ResetAndMakePreview()
{
    // The stored values' defaults are the options table's.
    const TPreViewVideo defaults = ProgramSettings().DefaultPreview;
    // Turned into a list index here; MakePreview adds the 1 again when it stores the length.
    Values.PreviewLengthIndex = defaults.Length - 1;
    Values.PreviewPixel = defaults.Pixel;
    Values.PreviewFps = defaults.Fps;
    Values.PreviewColor = defaults.Color;
    return MakePreview();
}

// ---- shortcut pages ---------------------------------------------------------------

ShortCutPage& OptionsModel::Page(ActionList List)
{
    return *pages_[int(List)];
}

bool OptionsModel::EditShortCut(ActionList List, int Row, int Column, const QString& Text, QObject* Owner)
{
    ShortCutPage& page = Page(List);
    if (Column == 1) {
        // A Ctrl change on a row without a key does not enable Apply. The row range is tested
        // first, so that At is not called with a bad index.
        const bool keyed = Row >= 0 && Row < page.Rows().size() && !page.Rows().at(Row).ShortCut.Key.isEmpty();
        if (keyed)
            applyEnabled_ = true;
        return page.SetCtrlKey(Row, Text, Owner);
    }
    applyEnabled_ = true;
    return page.SetKey(Row, Text, Owner);
}

// ---- buttons ----------------------------------------------------------------------

void OptionsModel::Apply()
{
    OptionValues& v = Values;
    ProgramSettings& s = ed_.Settings;

    // The associations: each command turns its check mark round again, so
    // that it equals the box, and associates or releases its extension;
    // what they queued is written into the desktop's associations.
    ApplyAssociationChoices(ed_, {v.Associated[0], v.Associated[1], v.Associated[2], v.Associated[3]});
    // The boxes are read back from the desktop rather than assumed: an association that could not
    // be changed shows its real state again, and the snapshot below is taken from that.
    LoadAssociations();

    TakeValues(ed_, v, Taken::Apply);
    // Button 0 stores 51 and button 4 stores 255; PelButton turns these values back into the same
    // buttons.
    s.MainFormPel = (v.MainPelButton + 1) * 51;
    s.SubFormPel = (v.SubPelButton + 1) * 51;
    s.ViewFont = v.ViewFont;
    s.EditFont = v.EditFont;

    for (auto& page : pages_)
        page->WriteBack();

    // The marker is copied and cleared before the signal, so the handlers run with the model
    // already in its applied state and a later Apply does not repeat the style.
    const bool windowStyleChanged = windowStyleChanged_;
    windowStyleChanged_ = false;

    applyEnabled_ = false;
    associatedCheckBox_ = AssociatedMask();
    // The window shows the new look; the views of the current entry too.
    Q_EMIT ed_.OptionsApplied(windowStyleChanged);
    // A window style applied with its menu and toolbar styles set them: the
    // lists show them, so that the next Apply keeps them.
    v.MenuStyleIndex = s.AdvMenuStyleIndex;
    v.ToolBarStyleIndex = s.AdvToolBarStyleIndex;
}

void OptionsModel::Ok()
{
    // With nothing pending this does nothing: the at-once options are stored already, and the one
    // taken at close is stored by Close.
    if (applyEnabled_)
        Apply();
}

bool OptionsModel::ResetAll(QObject* Owner)
{
    const int answer =
        MsgBox(Owner, QStringLiteral("重置选项"), MB_OKCANCEL | MB_ICONINFORMATION | MB_DEFBUTTON2,
               QStringLiteral("　　所有选项设置的参数都将恢复到刚安装时的默认状态，用户定义的各种样式、参数及所有操作记录都将被清除！") +
                   QChar(13) + QStringLiteral("　　按“确定”后重启程序生效。按“取消”退出。"),
               IDCANCEL);
    // Cancel also clears a reset that was asked for earlier, as the flag follows the latest
    // answer.
    ed_.Settings.ReBuildDefault = answer == IDOK;
    if (!ed_.Settings.ReBuildDefault)
        return false;
    // Disables the command at once; Action_OptionUpdate keeps it disabled on later updates while
    // the reset is pending.
    if (Action* a = ed_.Actions.Find(ActionId::Action_Option))
        a->Enabled = false;
    return true;
}

void OptionsModel::Close(int PageIndex)
{
    // Runs whether or not Apply was used, so a ticked or unticked ToolbarAsMenuStyle is kept even
    // if the other edits are dropped.
    TakeValues(ed_, Values, Taken::AtClose);
    ed_.Settings.TreeViewIndex = PageIndex;
}

// ---- commands ---------------------------------------------------------------------

void Action_OptionUpdate(const Editor& Ed, Action& A)
{
    // While a reset is pending the dialog stays closed to new edits.
    A.Enabled = !Ed.Settings.ReBuildDefault;
}

void RegisterOptionsCommands(Editor& Ed)
{
    ActionTable& t = Ed.Actions;
    // Both lambdas hold Ed by reference, which is sound as long as the action table lives no
    // longer than the editor it belongs to.
    t.Bind(ActionId::Action_Option, [&Ed] { Ed.Shell().ShowOptionsDialog(); },
           [&Ed](Action& A) { Action_OptionUpdate(Ed, A); });
    // The status-bar hint and overlap switches are view commands (ViewCommands.cpp).
}
