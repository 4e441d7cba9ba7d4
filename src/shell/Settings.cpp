#include "editor/Settings.h"

#include "core/FileRoutines.h"
#include "core/RegistryRoutines.h"
#include "platform/Registry.h"
#include "script/FontNameTable.h"
#include "editor/Editor.h"
#include "editor/RecentFiles.h"
#include "shell/ShortCutSets.h"

#include <QDate>
#include <QFileInfo>

namespace {

const QString kEditFontKey = QStringLiteral("Software\\Lumetra\\EditFont");
const QString kViewFontKey = QStringLiteral("Software\\Lumetra\\ViewFont");
const QString kWindowStyleKey = QStringLiteral("Software\\Lumetra\\WindowStyle");

// The check options of "Settings" and the actions whose check marks hold
// them, in the order they are written ("hScrollBar" is read apart).
struct CheckOption {
    const char* Value;
    ActionId Action;
    bool Default;
};
const CheckOption kSettingsChecks[] = {
    {"TraceTime", ActionId::Action_TraceTime, true},
    {"StatusBarHint", ActionId::Action_StatusBarHint, false},
    {"ShowTimeSTring", ActionId::Action_ShowTimeString, false},
    {"StatusBar", ActionId::Action_ViewStatusBar, true},
    {"ShowNumber", ActionId::Action_ViewLineNum, true},
    {"ShowTimes", ActionId::Action_ViewTimes, true},
    {"ShowTabLine", ActionId::Action_ViewListLines, true},
    {"ShowCommand", ActionId::Action_ViewScriptCmd, true},
    {"ViewOverlap", ActionId::Action_ViewOverlap, true},
    {"ShowNullTime", ActionId::Action_ViewNullTime, true},
    {"IgnoreFullWidth", ActionId::Action_IgnoreFullWidth, true},
    {"IndexBold", ActionId::Action_IndexBold, true},
    {"hScrollBar", ActionId::Action_Scroll, true},
    {"LockFloatToolBar", ActionId::Action_LockFloatToolBar, true},
};
const CheckOption kLayoutChecks[] = {
    {"SplitterV", ActionId::Action_SplitterV, false},
    {"MovieEditor", ActionId::Action_MovieEditor, true},
};
const CheckOption kPlayerChecks[] = {
    {"ShowOSD", ActionId::Action_ShowOSD, true},
    {"GotoPlay", ActionId::Action_GotoPlay, true},
    {"DisableInternalSubtitles", ActionId::Action_DisableInternalSubtitles, true},
};

QString L(const char* S)
{
    return QString::fromLatin1(S);
}

int Int(const QString& Key, const char* Name, int Default)
{
    return RegReadInt(Key, L(Name), Default);
}

bool Bool(const QString& Key, const char* Name, bool Default)
{
    return RegReadBool(Key, L(Name), Default);
}

QString Str(const QString& Key, const char* Name, const QString& Default)
{
    return RegReadStr(Key, L(Name), Default);
}

void ReadCheck(Editor& Ed, const QString& Key, const CheckOption& C)
{
    const bool value = Bool(Key, C.Value, C.Default);
    if (qstrcmp(C.Value, "hScrollBar") == 0) {
        // The stored state goes in inverted and the command turns it round,
        // refreshing the entry views; if it cannot run, the mark is set
        // directly.
        Ed.Actions.SetChecked(C.Action, !value);
        if (!Ed.Actions.Execute(C.Action))
            Ed.Actions.SetChecked(C.Action, value);
        return;
    }
    Ed.Actions.SetChecked(C.Action, value);
}

void ReadFont(const QString& Key, FontSetting& Font, int DefaultSize, const QString& DefaultName)
{
    Font.Charset = Int(Key, "Charset", 0);
    Font.Color = Int(Key, "Color", 0);
    Font.Size = Int(Key, "Size", DefaultSize);
    Font.Name = GetFontName(Str(Key, "Name", DefaultName), 0);
}

void WriteFont(Registry& Reg, const QString& Key, const FontSetting& Font, int UseEnFontName)
{
    if (!Reg.OpenKey(Key, true))
        return;
    Reg.WriteInteger(L("Charset"), Font.Charset);
    Reg.WriteInteger(L("Color"), Font.Color);
    Reg.WriteInteger(L("Size"), Font.Size);
    Reg.WriteString(L("Name"), GetFontName(Font.Name, UseEnFontName));
}

} // namespace

const QString& DefaultMediaFileExts()
{
    static const QString exts = [] {
        static const char* const list[] = {
            "avi", "mpg", "mpeg", "mpe", "m1v", "m2v", "mpv2", "mp2v", "pva", "evo", "m2p", "ts", "tp",
            "trp", "m2t", "m2ts", "mts", "rec", "ssif", "vob", "ifo", "mkv", "mk3d", "webm", "mp4", "m4v",
            "mp4v", "mpv4", "hdmov", "mov", "3gp", "3gpp", "3g2", "3gp2", "flv", "f4v", "ogm", "ogv", "rm",
            "rmvb", "ram", "wmv", "wmp", "wm", "asf", "smk", "bik", "fli", "flc", "flic", "dsm", "dsv", "dsa",
            "dss", "ivf", "divx", "amv", "mxf", "dv", "dav", "mpls", "bdmv", "3ga", "ac3", "dts", "dtshd",
            "dtsma", "aif", "aifc", "aiff", "alac", "amr", "ape", "apl", "au", "snd", "cda", "flac", "m4a",
            "m4b", "m4r", "aac", "mid", "midi", "rmi", "mka", "mp3", "mpa", "mp2", "m1a", "m2a", "mpc", "ofr",
            "ofs", "ogg", "oga", "opus", "ra", "tak", "tta", "wav", "wma", "wv", "weba", "aob", "mlp", "thd",
            "mpl", "spx", "caf", "dsf", "eac3", "asx", "m3u", "m3u8", "pls", "wvx", "wax", "wmx", "mpcpl",
            "cue", "swf", "rar", "avs"};
        QStringList items;
        for (const char* e : list)
            items.append(QStringLiteral("*.") + L(e));
        return items.join(u';');
    }();
    return exts;
}

int LimitPel(int Pel)
{
    if (Pel > 204)
        return 255;
    if (Pel < 51)
        return 51;
    return Pel;
}

void ReadSettings(Editor& Ed, const SettingsDefaults& D)
{
    ProgramSettings& S = Ed.Settings;
    const QString& k = kSettingsKey;
    S.Language = Int(k, "Language", 0);
    S.Width = Int(k, "Width", D.Width);
    S.Height = Int(k, "Height", 600);
    S.Top = Int(k, "Top", (D.ScreenHeight - S.Height) / 2);
    S.Left = Int(k, "Left", (D.ScreenWidth - S.Width) / 2);
    const int videoLeft = Int(k, "VideoFormLeft", (D.ScreenWidth - 800) / 2);
    const int videoTop = Int(k, "VideoFormTop", (D.ScreenHeight - 600) / 2);
    const int videoWidth = Int(k, "VideoFormWidth", 800);
    const int videoHeight = Int(k, "VideoFormHeight", 600);
    S.VideoFormRect = QRect(videoLeft, videoTop, videoWidth, videoHeight);
    S.VideoFormShow = Bool(k, "VideoFormShow", false);
    S.DefaultPlayResX = Int(k, "DefaultPlayResX", 384);
    S.DefaultPlayResY = Int(k, "DefaultPlayResY", 288);
    S.BatchDepthIndex = Int(k, "BatchDepth", 2);
    S.BatchFrame = Bool(k, "BatchFrame", true);
    S.LastW.SplitterX = Int(k, "SplitterX", D.UserPanelWidth / 2);
    S.LastW.SplitterY = Int(k, "SplitterY", (D.UserPanelHeight - D.TimeCheckPanelHeight) / 2);
    S.LastW.MovieEditorSplitterX = Int(k, "MovieEditorSplitterX", D.PageControlWidth / 2);
    S.LastW.MovieEditorSplitterY = Int(k, "MovieEditorSplitterY", D.PageControlHeight / 2);
    for (const CheckOption& c : kLayoutChecks)
        ReadCheck(Ed, k, c);
    S.MainFormPel = Int(k, "MainFormPel", 255);
    S.SubFormPel = Int(k, "SubFormPel", 255);
    for (const CheckOption& c : kSettingsChecks)
        ReadCheck(Ed, k, c);
    Ed.OpenCheckStyle = Bool(k, "OpenCheckStyle", true);
    Ed.SaveCheckStyle = Bool(k, "SaveCheckStyle", false);
    Ed.OpenCheckAnnex = Bool(k, "OpenCheckAnnex", true);
    Ed.SaveCheckAnnex = Bool(k, "SaveCheckAnnex", false);
    S.OldOpenDialogBox = Bool(k, "OldOpenDialogBox", false);
    S.AutoChkUpdate = Bool(k, "AutoChkUpdate", true);
    S.EnableDefaultEncode = Bool(k, "EnableDefaultEncode", true);
    S.DefaultType = Int(k, "DefaultType", 0);
    S.TimeStep = Int(k, "TimeStep", 500);
    Ed.UseEnFontName = Int(k, "UseEnFontName", 1033);
    Ed.LrcTagsCode = Str(k, "LrcTagsCode",
                         QStringLiteral("{\\fad(200,200)\\bord5\\be10\\shad0\\3a&H50&\\an5\\1c&H4080FF&"
                                        "\\2c&HFFB56A&}"));
    Ed.LrcBlankLine = Bool(k, "LrcBlankLine", true);
    Ed.LrcMultiTags = Bool(k, "LrcMultiTags", true);
    ApplyAlignmentSetting(Ed, Int(k, "Alignment", 1));
    S.TabLineColor = Int(k, "TabLineColor", 0x808080);
    S.ViewBackColor = Int(k, "ViewBackColor", kSystemWindowColor);
    S.EditBackColor = Int(k, "EditBackColor", kSystemWindowColor);
    S.ViewScriptColor = Int(k, "ViewScriptColor", 0xFF);
    S.EditScriptColor = Int(k, "EditScriptColor", 0xFF);
    S.TreeViewIndex = Int(k, "TreeViewIndex", 0);
    S.AutoSelCheck = Bool(k, "AutoSelCheck", true);
    S.CheckUpdateDays = Int(k, "CheckUpdateDays", 7);
    S.DefaultEncodeIndex = Int(k, "DefaultEncode", 4);
    Ed.BatchAnnex = Bool(k, "BatchAnnex", false);
    Ed.EquivalentStyle = Bool(k, "EquivalentStyle", true);

    ReadFont(kEditFontKey, S.EditFont, 13, D.EditFontName);
    ReadFont(kViewFontKey, S.ViewFont, 10, D.ViewFontName);
    S.SubTitleBrowListLineOffset = Int(kViewFontKey, "LineSpacing", 3);

    // The player names no media file mask of its own here.
    S.MediaFileExts = DefaultMediaFileExts();

    const QString& m = kMediaPlayerKey;
    S.ShowPressDelay = Int(m, "ShowPressDelay", 200);
    S.HidePressDelay = Int(m, "HidePressDelay", 200);
    S.OpenVideoWait = Int(m, "OpenVideoWait", 10);
    S.OpenDVDWait = Int(m, "OpenDVDWait", 15);
    S.SkipStep = Int(m, "SkipStep", 2000);
    S.BackStep = Int(m, "BackStep", 2000);
    S.GoToBeforeDelay = Int(m, "GoToBeforeDelay", 0);
    S.PreviewFileName = Str(m, "PreviewFileName", QString());
    for (const CheckOption& c : kPlayerChecks)
        ReadCheck(Ed, m, c);
    if (S.PreviewFileName.isEmpty() || !QFileInfo::exists(S.PreviewFileName))
        S.PreviewFileName = Ed.Paths.DefaultPreviewFileName;

    S.AdvMenuStyleIndex = Int(kWindowStyleKey, "MenuStyleIndex", 20);
    S.AdvToolBarStyleIndex = Int(kWindowStyleKey, "ToolBarStyleIndex", 20);
    S.ToolbarAsMenuStyle = Bool(kWindowStyleKey, "ToolbarAsMenuStyle", true);
    S.WindowStyle = Str(kWindowStyleKey, "WindowStyle", QString());
    S.SyncMenuStyle = Bool(kWindowStyleKey, "SyncMenuStyle", true);

    Ed.CheckCount = Int(kOpenFilesKey, "CheckCount", 125);
    S.ReOpenListCount = Int(kOpenFilesKey, "ReOpenListCount", 30);
    S.ReOpenIniCount = S.ReOpenListCount;
}

void ReadDefaultPreviewSettings(ProgramSettings& S)
{
    S.DefaultPreview.Color = Int(kMediaPlayerKey, "DefaultPreviewColor", 0xE9D999);
    S.DefaultPreview.Fps = Str(kMediaPlayerKey, "DefaultPreviewFps", QStringLiteral("25.000"));
}

void ReadCheckUpdateDate(ProgramSettings& S)
{
    S.CheckUpdateDate = Int(kSettingsKey, "CheckUpdateDate", 0);
}

void WriteSettings(const Editor& Ed)
{
    const ProgramSettings& S = Ed.Settings;
    Registry reg;
    if (reg.OpenKey(kSettingsKey, true)) {
        auto i = [&reg](const char* Name, int V) { reg.WriteInteger(L(Name), V); };
        auto b = [&reg](const char* Name, bool V) { reg.WriteBool(L(Name), V); };
        reg.WriteString(QStringLiteral("Version"), GetBuildInfo().Version);
        i("Language", S.Language);
        for (const CheckOption& c : kSettingsChecks)
            b(c.Value, Ed.Actions.IsChecked(c.Action));
        i("Alignment", AlignmentSetting(Ed));
        i("Top", S.LastW.Top);
        i("Left", S.LastW.Left);
        i("Width", S.LastW.Width);
        i("Height", S.LastW.Height);
        i("VideoFormTop", S.VideoFormRect.top());
        i("VideoFormLeft", S.VideoFormRect.left());
        i("VideoFormWidth", S.VideoFormRect.width());
        i("VideoFormHeight", S.VideoFormRect.height());
        b("VideoFormShow", S.VideoFormShow);
        for (const CheckOption& c : kLayoutChecks)
            b(c.Value, Ed.Actions.IsChecked(c.Action));
        i("DefaultPlayResX", S.DefaultPlayResX);
        i("DefaultPlayResY", S.DefaultPlayResY);
        i("SplitterX", S.LastW.SplitterX);
        i("SplitterY", S.LastW.SplitterY);
        i("MovieEditorSplitterX", S.LastW.MovieEditorSplitterX);
        i("MovieEditorSplitterY", S.LastW.MovieEditorSplitterY);
        i("TabLineColor", S.TabLineColor);
        i("ViewBackColor", S.ViewBackColor);
        i("EditBackColor", S.EditBackColor);
        i("ViewScriptColor", S.ViewScriptColor);
        i("EditScriptColor", S.EditScriptColor);
        i("BatchDepth", S.BatchDepthIndex);
        b("BatchFrame", S.BatchFrame);
        i("TreeViewIndex", S.TreeViewIndex);
        i("CheckUpdateDays", S.CheckUpdateDays);
        i("DefaultEncode", S.DefaultEncodeIndex);
        i("DefaultType", S.DefaultType);
        i("MainFormPel", S.MainFormPel);
        i("SubFormPel", S.SubFormPel);
        b("OpenCheckStyle", Ed.OpenCheckStyle);
        b("SaveCheckStyle", Ed.SaveCheckStyle);
        b("OpenCheckAnnex", Ed.OpenCheckAnnex);
        b("SaveCheckAnnex", Ed.SaveCheckAnnex);
        b("AutoChkUpdate", S.AutoChkUpdate);
        b("EnableDefaultEncode", S.EnableDefaultEncode);
        b("OldOpenDialogBox", S.OldOpenDialogBox);
        i("TimeStep", S.TimeStep);
        b("BatchAnnex", Ed.BatchAnnex);
        b("EquivalentStyle", Ed.EquivalentStyle);
        i("UseEnFontName", Ed.UseEnFontName);
        b("AutoSelCheck", S.AutoSelCheck);
        reg.WriteString(QStringLiteral("LrcTagsCode"), Ed.LrcTagsCode);
        b("LrcBlankLine", Ed.LrcBlankLine);
        b("LrcMultiTags", Ed.LrcMultiTags);
    }

    WriteFont(reg, kEditFontKey, S.EditFont, Ed.UseEnFontName);
    WriteFont(reg, kViewFontKey, S.ViewFont, Ed.UseEnFontName);
    if (reg.OpenKey(kViewFontKey, true))
        reg.WriteInteger(QStringLiteral("LineSpacing"), S.SubTitleBrowListLineOffset);

    if (reg.OpenKey(kMediaPlayerKey, true)) {
        reg.WriteInteger(QStringLiteral("ShowPressDelay"), S.ShowPressDelay);
        reg.WriteInteger(QStringLiteral("HidePressDelay"), S.HidePressDelay);
        reg.WriteInteger(QStringLiteral("OpenVideoWait"), S.OpenVideoWait);
        reg.WriteInteger(QStringLiteral("OpenDVDWait"), S.OpenDVDWait);
        reg.WriteInteger(QStringLiteral("SkipStep"), S.SkipStep);
        reg.WriteInteger(QStringLiteral("BackStep"), S.BackStep);
        reg.WriteInteger(QStringLiteral("GoToBeforeDelay"), S.GoToBeforeDelay);
        // A normal exit leaves no player behind to be ended at the next start.
        reg.WriteString(QStringLiteral("MpcPID"), QString());
        reg.WriteString(QStringLiteral("PreviewFileName"), S.PreviewFileName);
        reg.WriteInteger(QStringLiteral("DefaultPreviewColor"), S.DefaultPreview.Color);
        reg.WriteString(QStringLiteral("DefaultPreviewFps"), S.DefaultPreview.Fps);
        for (const CheckOption& c : kPlayerChecks)
            reg.WriteBool(L(c.Value), Ed.Actions.IsChecked(c.Action));
    }

    if (reg.OpenKey(kWindowStyleKey, true)) {
        reg.WriteInteger(QStringLiteral("MenuStyleIndex"), S.AdvMenuStyleIndex);
        reg.WriteInteger(QStringLiteral("ToolBarStyleIndex"), S.AdvToolBarStyleIndex);
        reg.WriteBool(QStringLiteral("ToolbarAsMenuStyle"), S.ToolbarAsMenuStyle);
        reg.WriteString(QStringLiteral("WindowStyle"), S.WindowStyle);
        reg.WriteBool(QStringLiteral("SyncMenuStyle"), S.SyncMenuStyle);
    }

    if (reg.OpenKey(kOpenFilesKey, true))
        reg.WriteInteger(QStringLiteral("CheckCount"), Ed.CheckCount);
    reg.CloseKey();
    SaveRecentFiles(Ed);
    SaveShortCutSets(Ed.Actions);
}

bool DeleteAllSettings()
{
    Registry reg;
    return reg.DeleteKey(kLumetraKey);
}

void ApplyAlignmentSetting(Editor& Ed, int Alignment)
{
    static const ActionId names[] = {ActionId::Action_EditorCenter, ActionId::Action_EditorLeft,
                                     ActionId::Action_EditorRight};
    if (Alignment < 0 || Alignment > 2)
        return;
    // The command checks its own action and unchecks the other two (and
    // aligns the editor's text); until it exists the marks are set here.
    if (Ed.Actions.Execute(names[Alignment]))
        return;
    for (int i = 0; i < 3; ++i)
        Ed.Actions.SetChecked(names[i], i == Alignment);
}

int AlignmentSetting(const Editor& Ed)
{
    int value = -1;
    if (Ed.Actions.IsChecked(ActionId::Action_EditorCenter))
        value = 0;
    if (Ed.Actions.IsChecked(ActionId::Action_EditorLeft))
        value = 1;
    if (Ed.Actions.IsChecked(ActionId::Action_EditorRight))
        value = 2;
    return value;
}

bool UpdateCheckDue(const ProgramSettings& S, int Today)
{
    return S.AutoChkUpdate && Today - S.CheckUpdateDate > S.CheckUpdateDays;
}

int TodayDayNumber()
{
    return int(QDate::currentDate().toJulianDay() - QDate(1, 1, 1).toJulianDay()) + 1;
}
