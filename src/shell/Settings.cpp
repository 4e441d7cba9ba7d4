#include "shell/Settings.h"

#include "core/EditLock.h"
#include "core/FileRoutines.h"
#include "core/RegistryRoutines.h"
#include "platform/Registry.h"
#include "script/FontNameTable.h"
#include "editor/Editor.h"
#include "editor/Options.h"
#include "editor/RecentFiles.h"
#include "shell/ShortCutSets.h"

#include <QDate>
#include <QFileInfo>

#include <optional>

namespace {

QString L(const char* S)
{
    return QString::fromLatin1(S);
}

// A stored value as the table reads it: Default when the value is missing,
// of another type, or a number outside the option's range.
OptionValue ReadStored(const OptionDef& Def, const OptionValue& Default)
{
    const QString key = OptionKeyPath(Def.Key);
    const QString name = L(Def.Name);
    switch (Def.Type) {
    case OptionType::Bool:
        return RegReadBool(key, name, std::get<bool>(Default));
    case OptionType::Int: {
        const int fallback = std::get<int>(Default);
        const int value = RegReadInt(key, name, fallback);
        return OptionInRange(Def, value) ? value : fallback;
    }
    case OptionType::String:
        return RegReadStr(key, name, std::get<QString>(Default));
    }
    return Default;
}

int ReadInt(const OptionDef& Def, int Default)
{
    return std::get<int>(ReadStored(Def, Default));
}

int ReadInt(const OptionDef& Def)
{
    return ReadInt(Def, Def.Number);
}

void WriteStored(Registry& Reg, const OptionDef& Def, const OptionValue& Value)
{
    const QString name = L(Def.Name);
    if (const bool* b = std::get_if<bool>(&Value))
        Reg.WriteBool(name, *b);
    else if (const int* i = std::get_if<int>(&Value))
        Reg.WriteInteger(name, *i);
    else
        Reg.WriteString(name, std::get<QString>(Value));
}

// The values the common write leaves out or converts.
void WriteOwn(Registry& Reg, const Editor& Ed, const OptionDef& Def)
{
    const ProgramSettings& S = Ed.Settings;
    const QString name = L(Def.Name);
    const auto number = [&](int Value) { Reg.WriteInteger(name, Value); };
    if (&Def == &opt::Version)
        Reg.WriteString(name, GetBuildInfo().Version);
    else if (&Def == &opt::Alignment)
        number(AlignmentSetting(Ed));
    else if (&Def == &opt::Top)
        number(S.LastW.Top);
    else if (&Def == &opt::Left)
        number(S.LastW.Left);
    else if (&Def == &opt::Width)
        number(S.LastW.Width);
    else if (&Def == &opt::Height)
        number(S.LastW.Height);
    else if (&Def == &opt::VideoFormTop)
        number(S.VideoFormRect.top());
    else if (&Def == &opt::VideoFormLeft)
        number(S.VideoFormRect.left());
    else if (&Def == &opt::VideoFormWidth)
        number(S.VideoFormRect.width());
    else if (&Def == &opt::VideoFormHeight)
        number(S.VideoFormRect.height());
    else if (&Def == &opt::EditFontName)
        Reg.WriteString(name, GetFontName(S.EditFont.Name, Ed.UseEnFontName));
    else if (&Def == &opt::ViewFontName)
        Reg.WriteString(name, GetFontName(S.ViewFont.Name, Ed.UseEnFontName));
    else if (&Def == &opt::MpcPID)
        // A normal exit leaves no player behind to be ended at the next start.
        Reg.WriteString(name, QString());
    // CheckUpdateDate is written by the update check, ReOpenListCount by
    // the recent-file list.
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
    for (const OptionDef* def : OptionTable())
        if (!(def->Code & OwnRead))
            SetOption(Ed, *def, ReadStored(*def, OptionDefault(*def)));

    // The placement's defaults come from the window's design state: centred
    // on the screen, the minimum width.
    S.Width = ReadInt(opt::Width, D.Width);
    S.Top = ReadInt(opt::Top, (D.ScreenHeight - S.Height) / 2);
    S.Left = ReadInt(opt::Left, (D.ScreenWidth - S.Width) / 2);
    const int videoWidth = ReadInt(opt::VideoFormWidth);
    const int videoHeight = ReadInt(opt::VideoFormHeight);
    const int videoLeft = ReadInt(opt::VideoFormLeft, (D.ScreenWidth - opt::VideoFormWidth.Number) / 2);
    const int videoTop = ReadInt(opt::VideoFormTop, (D.ScreenHeight - opt::VideoFormHeight.Number) / 2);
    S.VideoFormRect = QRect(videoLeft, videoTop, videoWidth, videoHeight);
    S.LastW.SplitterX = ReadInt(opt::SplitterX, D.UserPanelWidth / 2);
    // The entry list is the largest pane: the pages below it take two fifths.
    S.LastW.SplitterY = ReadInt(opt::SplitterY, (D.UserPanelHeight - D.TimeCheckPanelHeight) * 2 / 5);
    S.LastW.MovieEditorSplitterX = ReadInt(opt::MovieEditorSplitterX, D.PageControlWidth / 2);
    // -1: the film takes its own share until the user moves its splitter.
    S.LastW.MovieEditorSplitterY = ReadInt(opt::MovieEditorSplitterY, -1);

    // The scroll bar's stored state goes in inverted and the command turns it
    // round, refreshing the entry views; if it cannot run, the mark is set
    // directly.
    const ActionId scroll = std::get<ActionMark>(opt::hScrollBar.Field).Action;
    const bool scrollBar = std::get<bool>(ReadStored(opt::hScrollBar, OptionDefault(opt::hScrollBar)));
    Ed.Actions.SetChecked(scroll, !scrollBar);
    if (!Ed.Actions.Execute(scroll))
        Ed.Actions.SetChecked(scroll, scrollBar);
    ApplyAlignmentSetting(Ed, ReadInt(opt::Alignment));

    // Font names are read back in the system's language.
    S.EditFont.Name = GetFontName(std::get<QString>(ReadStored(opt::EditFontName, D.EditFontName)), 0);
    S.ViewFont.Name = GetFontName(std::get<QString>(ReadStored(opt::ViewFontName, D.ViewFontName)), 0);

    // The player names no media file mask of its own here.
    S.MediaFileExts = DefaultMediaFileExts();
    if (S.PreviewFileName.isEmpty() || !QFileInfo::exists(S.PreviewFileName))
        S.PreviewFileName = Ed.Paths.DefaultPreviewFileName;

    S.ReOpenListCount = ReadInt(opt::ReOpenListCount);
    S.ReOpenIniCount = S.ReOpenListCount;
    // Why the settings are back to their defaults (a settings file damaged
    // or that cannot be read) waits among the store's notices: the window
    // tells it once it has shown.
}

void ReadDefaultPreviewSettings(ProgramSettings& S)
{
    S.DefaultPreview.Color = ReadInt(opt::DefaultPreviewColor);
    S.DefaultPreview.Fps =
        std::get<QString>(ReadStored(opt::DefaultPreviewFps, OptionDefault(opt::DefaultPreviewFps)));
}

void ReadCheckUpdateDate(ProgramSettings& S)
{
    S.CheckUpdateDate = ReadInt(opt::CheckUpdateDate);
}

void WriteSettings(const Editor& Ed)
{
    // Key by key in the table's order; a key that cannot be opened is skipped.
    // Every value, the recent files and the key sets go out in one save.
    RegistryBatch batch;
    Registry reg;
    std::optional<OptionKey> key;
    bool opened = false;
    for (const OptionDef* def : OptionTable()) {
        if (def->Key != key) {
            key = def->Key;
            opened = reg.OpenKey(OptionKeyPath(def->Key), true);
        }
        if (!opened)
            continue;
        if (def->Code & OwnWrite)
            WriteOwn(reg, Ed, *def);
        else
            WriteStored(reg, *def, OptionOf(Ed, *def));
    }
    reg.CloseKey();
    SaveRecentFiles(Ed);
    SaveShortCutSets(Ed.Actions);
}

bool DeleteAllSettings()
{
    // Other running copies' claims on their files stay: a reset must not
    // let a second copy edit a file one of them has open. Only the claims:
    // the recent files and the counts stored beside them go.
    static const QString kept = QStringLiteral("OpenFiles");
    static const QString claims = QStringLiteral("EditingFiles");
    if (!OpenedFilesHeld())
        return Registry().DeleteKey(kLumetraKey);
    Registry reg;
    if (!reg.OpenKey(kLumetraKey, false))
        return true;
    bool ok = true;
    for (const QString& value : reg.GetValueNames())
        ok = reg.DeleteValue(value) && ok;
    const QStringList keys = reg.GetKeyNames();
    reg.CloseKey();
    for (const QString& key : keys) {
        if (key.compare(kept, Qt::CaseInsensitive) != 0) {
            ok = reg.DeleteKey(kLumetraKey + key) && ok;
            continue;
        }
        if (!reg.OpenKey(kLumetraKey + key, false))
            continue;
        for (const QString& value : reg.GetValueNames())
            if (value.compare(claims, Qt::CaseInsensitive) != 0)
                ok = reg.DeleteValue(value) && ok;
        const QStringList below = reg.GetKeyNames();
        reg.CloseKey();
        for (const QString& sub : below)
            ok = reg.DeleteKey(kLumetraKey + key + QLatin1Char('\\') + sub) && ok;
    }
    return ok;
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
