#include "shell/OptionsModel.h"

#include "shell/FileAssociations.h"
#include "shell/WindowStyles.h"

#include "core/CodePages.h"
#include "core/MsgBox.h"
#include "core/RegistryRoutines.h"
#include "core/TextItems.h"
#include "editor/Editor.h"

#include <QFileInfo>

namespace {

const ActionId kAssociationActions[4] = {ActionId::Action_SrtAssociated, ActionId::Action_SsaAssociated,
                                         ActionId::Action_AssAssociated, ActionId::Action_LrcAssociated};
// The bits of the four boxes in the association snapshot.
const int kAssociationBits[4] = {0x0F00, 0x00F0, 0x000F, 0xF000};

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

int ShortCutPageIndex(ActionList List)
{
    switch (List) {
    case ActionList::Editor: return 6;
    case ActionList::Movie: return 7;
    default: return 5;
    }
}

QStringList DefaultEncodeItems()
{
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
    return qBound(0, Pel / 51 - 1, 4);
}

QStringList PreviewLengthItems()
{
    QStringList r;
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
    LoadAssociations();
    Load();
    for (ActionList list : {ActionList::General, ActionList::Editor, ActionList::Movie}) {
        auto& page = pages_[int(list)];
        page = std::make_unique<ShortCutPage>(ed_.Actions, list);
        page->Fill();
    }
    applyEnabled_ = false;
    associatedCheckBox_ = AssociatedMask();
}

OptionsModel::~OptionsModel() = default;

void OptionsModel::LoadAssociations()
{
    for (int i = 0; i < 4; ++i) {
        const ActionId name = kAssociationActions[i];
        ed_.Actions.Update(name);
        Values.Associated[i] = ed_.Actions.IsChecked(name);
    }
}

void OptionsModel::Load()
{
    const ProgramSettings& s = ed_.Settings;
    OptionValues& v = Values;
    v.OpenCheckStyle = ed_.OpenCheckStyle;
    v.OpenCheckAnnex = ed_.OpenCheckAnnex;
    v.SaveCheckStyle = ed_.SaveCheckStyle;
    v.SaveCheckAnnex = ed_.SaveCheckAnnex;
    v.OldOpenDialogBox = s.OldOpenDialogBox;
    v.EquivalentStyle = ed_.EquivalentStyle;
    v.LrcBlankLine = ed_.LrcBlankLine;
    v.LrcMultiTags = ed_.LrcMultiTags;
    v.AutoChkUpdate = s.AutoChkUpdate;
    v.CheckUpdateDays = s.CheckUpdateDays;
    v.EnableDefaultEncode = s.EnableDefaultEncode;
    v.DefaultEncodeIndex = s.DefaultEncodeIndex;
    v.DefaultType = s.DefaultType;
    v.ReOpenIniCount = s.ReOpenIniCount;
    v.CheckCount = ed_.CheckCount;

    v.MenuStyleIndex = s.AdvMenuStyleIndex;
    v.ToolBarStyleIndex = s.AdvToolBarStyleIndex;
    // Setting the box runs its rule: with the toolbar following the menu,
    // the toolbar list shows the style named like the menu's.
    v.ToolbarAsMenuStyle = s.ToolbarAsMenuStyle;
    ToolbarAsMenuClicked();
    v.WindowStyle = WindowStyleNames().contains(s.WindowStyle) ? s.WindowStyle : WindowStyleNames().first();
    v.SyncMenuStyle = s.SyncMenuStyle;
    v.MainPelButton = PelButton(s.MainFormPel);
    v.SubPelButton = PelButton(s.SubFormPel);

    v.ViewFont = s.ViewFont;
    v.ViewBackColor = s.ViewBackColor;
    v.TabLineColor = s.TabLineColor;
    v.LineSpacing = s.SubTitleBrowListLineOffset;
    v.ViewScriptColor = s.ViewScriptColor;
    v.EditFont = s.EditFont;
    v.EditBackColor = s.EditBackColor;
    v.EditScriptColor = s.EditScriptColor;

    v.PreviewFileName = s.PreviewFileName;
    v.PreviewLengthIndex = qBound(0, s.DefaultPreview.Length - 1, int(PreviewLengthItems().size()) - 1);
    v.PreviewPixel = s.DefaultPreview.Pixel;
    v.PreviewColor = s.DefaultPreview.Color;
    v.PreviewFps = s.DefaultPreview.Fps;

    v.TimeStep = s.TimeStep;
    v.GoToBeforeDelay = s.GoToBeforeDelay;
    v.ShowPressDelay = s.ShowPressDelay;
    v.HidePressDelay = s.HidePressDelay;
    v.OpenVideoWait = s.OpenVideoWait;
    v.OpenDVDWait = s.OpenDVDWait;
    v.SkipStep = s.SkipStep;
    v.BackStep = s.BackStep;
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
    int mask = 0;
    for (int i = 0; i < 4; ++i)
        if (Values.Associated[i])
            mask |= kAssociationBits[i];
    return mask;
}

bool OptionsModel::AssociatedChange() const
{
    return AssociatedMask() != associatedCheckBox_;
}

bool OptionsModel::ShieldShown() const
{
    return AssociatedChange() && applyEnabled_ && NeedElevation();
}

void OptionsModel::MenuStyleSelected()
{
    OptionValues& v = Values;
    if (!ToolBarListEnabled()) {
        const QString menu = MenuStyleNames().value(v.MenuStyleIndex);
        const int same = ToolBarStyleNames().lastIndexOf(menu);
        if (same >= 0)
            v.ToolBarStyleIndex = same;
    }
    applyEnabled_ = applyEnabled_ || v.MenuStyleIndex != ed_.Settings.AdvMenuStyleIndex;
}

void OptionsModel::ToolbarAsMenuClicked()
{
    OptionValues& v = Values;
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
        ed_.EquivalentStyle = v.EquivalentStyle;
        break;
    case OptionControl::LrcBlankLine:
        ed_.LrcBlankLine = v.LrcBlankLine;
        break;
    case OptionControl::LrcMultiTags:
        ed_.LrcMultiTags = v.LrcMultiTags;
        break;
    case OptionControl::LineSpacing:
        ed_.Settings.SubTitleBrowListLineOffset = v.LineSpacing;
        applyEnabled_ = true;
        break;
    case OptionControl::ViewScriptColor:
        ed_.Settings.ViewScriptColor = v.ViewScriptColor;
        applyEnabled_ = true;
        break;
    case OptionControl::EditScriptColor:
        ed_.Settings.EditScriptColor = v.EditScriptColor;
        applyEnabled_ = true;
        break;
    case OptionControl::PreviewColor:
        break; // taken when the blank video is made
    default:
        applyEnabled_ = true;
        break;
    }
}

// ---- preview video ----------------------------------------------------------------

QString OptionsModel::PreviewEditText() const
{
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
    ed_.Settings.PreviewFileName = name;
    Values.PreviewFileName = name;
}

void OptionsModel::ResetPreview(QObject* Owner)
{
    ProgramSettings& s = ed_.Settings;
    if (s.PreviewFileName != ed_.Paths.DefaultPreviewFileName &&
        MsgBox(Owner, QStringLiteral("重置预览视频"), MB_OKCANCEL | MB_ICONINFORMATION,
               QStringLiteral("当前用户指定的预览文件 ") + s.PreviewFileName +
                   QStringLiteral(" 将被默认预览文件取代。确定继续吗?"),
               IDOK) == IDCANCEL)
        return;
    s.PreviewFileName = ed_.Paths.DefaultPreviewFileName;
    Values.PreviewFileName = s.PreviewFileName;
}

void OptionsModel::MakePreview()
{
    TPreViewVideo& p = ed_.Settings.DefaultPreview;
    p.Length = Values.PreviewLengthIndex + 1;
    p.Pixel = Values.PreviewPixel;
    p.Color = Values.PreviewColor;
    p.Fps = Values.PreviewFps;
    // A video that could not be made: the user picks one instead.
    if (!services_.MakePreviewMovie || !services_.MakePreviewMovie(ed_.Paths.DefaultPreviewFileName, p))
        PickPreview();
}

void OptionsModel::ResetAndMakePreview()
{
    const TPreViewVideo defaults;
    Values.PreviewLengthIndex = defaults.Length - 1;
    Values.PreviewPixel = defaults.Pixel;
    Values.PreviewFps = defaults.Fps;
    Values.PreviewColor = defaults.Color;
    MakePreview();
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
    LoadAssociations();

    ed_.OpenCheckStyle = v.OpenCheckStyle;
    ed_.SaveCheckStyle = v.SaveCheckStyle;
    ed_.OpenCheckAnnex = v.OpenCheckAnnex;
    ed_.SaveCheckAnnex = v.SaveCheckAnnex;
    s.OldOpenDialogBox = v.OldOpenDialogBox;
    s.AutoChkUpdate = v.AutoChkUpdate;
    s.EnableDefaultEncode = v.EnableDefaultEncode;
    s.ReOpenIniCount = v.ReOpenIniCount;
    s.CheckUpdateDays = v.CheckUpdateDays;
    ed_.CheckCount = v.CheckCount;
    s.DefaultEncodeIndex = v.DefaultEncodeIndex;
    s.DefaultType = v.DefaultType;
    s.AdvMenuStyleIndex = v.MenuStyleIndex;
    s.AdvToolBarStyleIndex = v.ToolBarStyleIndex;

    s.MainFormPel = (v.MainPelButton + 1) * 51;
    s.SubFormPel = (v.SubPelButton + 1) * 51;

    s.ViewFont = v.ViewFont;
    s.ViewBackColor = v.ViewBackColor;
    s.TabLineColor = v.TabLineColor;
    s.EditFont = v.EditFont;
    s.EditBackColor = v.EditBackColor;

    s.ShowPressDelay = v.ShowPressDelay;
    s.HidePressDelay = v.HidePressDelay;
    s.GoToBeforeDelay = v.GoToBeforeDelay;
    s.OpenVideoWait = v.OpenVideoWait;
    s.OpenDVDWait = v.OpenDVDWait;
    s.TimeStep = v.TimeStep;
    s.SkipStep = v.SkipStep;
    s.BackStep = v.BackStep;

    for (auto& page : pages_)
        page->WriteBack();

    s.SyncMenuStyle = v.SyncMenuStyle;
    s.WindowStyle = v.WindowStyle;
    const bool windowStyleChanged = windowStyleChanged_;
    windowStyleChanged_ = false;
    v.MenuStyleIndex = s.AdvMenuStyleIndex;
    v.ToolBarStyleIndex = s.AdvToolBarStyleIndex;

    applyEnabled_ = false;
    associatedCheckBox_ = AssociatedMask();
    // The window shows the new look; the views of the current entry too.
    Q_EMIT ed_.OptionsApplied(windowStyleChanged);
    ed_.Doc.RequestCurrentEntryRefresh();
}

void OptionsModel::Ok()
{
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
    ed_.Settings.ReBuildDefault = answer == IDOK;
    if (!ed_.Settings.ReBuildDefault)
        return false;
    if (Action* a = ed_.Actions.Find(ActionId::Action_Option))
        a->Enabled = false;
    return true;
}

void OptionsModel::Close(int PageIndex)
{
    ed_.Settings.ToolbarAsMenuStyle = Values.ToolbarAsMenuStyle;
    ed_.Settings.TreeViewIndex = PageIndex;
}

// ---- commands ---------------------------------------------------------------------

void Action_OptionUpdate(const Editor& Ed, Action& A)
{
    A.Enabled = !Ed.Settings.ReBuildDefault;
}

void RegisterOptionsCommands(Editor& Ed)
{
    ActionTable& t = Ed.Actions;
    t.Bind(ActionId::Action_Option, {}, [&Ed](Action& A) { Action_OptionUpdate(Ed, A); });
    // The status-bar hint and overlap switches are view commands (ViewCommands.cpp).
}
