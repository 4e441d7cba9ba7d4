// The settings the main window keeps in the settings store between runs: the
// option fields they are read into, the window's placement and layout, its
// two fonts, the player's options, the window style, the recent-file list's
// capacity, and the routines that read them all once at start and write
// them all once at a normal exit (or delete them after an options reset).
// Check options live in the check marks of their actions; the options that
// the readers and writers use are fields of Editor; the rest are here.
#pragma once

#include <QRect>
#include <QString>

class Editor;

// The window's last position while not maximised, its last size and the
// pane sizes.
struct TWindowSize {
    int Top = 0;
    int Left = 0;
    int Width = 0;
    int Height = 0;
    int SplitterX = 0;            // page control width, side-by-side layout
    int SplitterY = 0;            // page control height, stacked layout
    int MovieEditorSplitterX = 0; // kept and written back
    int MovieEditorSplitterY = 0; // height of the editor under the video
};

// A font as the settings hold it. Color is a colour number (0x00BBGGRR).
struct FontSetting {
    int Charset = 0;
    int Color = 0;
    int Size = 0;
    QString Name;
};

// The blank preview video made for audio files.
// Length and Pixel are not stored; a ProgramSettings holds the stored
// values' defaults (the options table's).
struct TPreViewVideo {
    int Length = 6; // in half hours
    QString Pixel = QStringLiteral("1920x1080");
    QString Fps;
    int Color = 0;
};

// The colour number that stands for the system's window colour.
inline constexpr int kSystemWindowColor = int(0xFF000005);

// The window's design state at the moment the settings are read: some
// defaults are taken from it.
struct SettingsDefaults {
    int Width = 0;           // minimum width + frame width
    int ScreenWidth = 0;     // the work area the window is centred in
    int ScreenHeight = 0;
    int UserPanelWidth = 0;
    int UserPanelHeight = 0;
    int TimeCheckPanelHeight = 0;
    int PageControlWidth = 0;
    int PageControlHeight = 0;
    QString EditFontName;    // the editor's and the list's present fonts
    QString ViewFontName;
};

// Program paths, set once at start.
struct ProgramPaths {
    QString AppExeDir;       // the program's folder, "/" appended
    QString AppExeName;
    QString MPlayerCommand;  // the player program
    QString HelpFileName;
    QString ffmpegExe;
    QString Spp2PgsExe;
    QString UserAppDataDir;  // "/" appended
    QString TempDir;
    QString ASSDraw3Exe;
    QString S2TFileName;
    QString T2SFileName;
    QString SCant2TFileName;
    QString DefaultPreviewFileName;
    QString TemplateFileName;
    QString ReplaceFileName;
};

// The stored values start at their defaults, which the options table gives
// (editor/Options.h); the window-dependent ones at 0.
struct ProgramSettings {
    ProgramSettings();

    // "Settings"
    int Language{};
    int Width{}; // placement as read; the window fits itself and keeps LastW
    int Height{};
    int Top{};
    int Left{};
    TWindowSize LastW;
    QRect VideoFormRect;
    bool VideoFormShow{};
    int DefaultPlayResX{};
    int DefaultPlayResY{};
    int BatchDepthIndex{};
    bool BatchFrame{};
    int MainFormPel{};
    int SubFormPel{};
    bool OldOpenDialogBox{};
    bool AutoChkUpdate{};
    bool EnableDefaultEncode{};
    int DefaultType{}; // new documents: 0 SRT, 1 SSA, 2 ASS, 3 LRC
    int TimeStep{};
    int TabLineColor{};
    int ViewBackColor{};
    int EditBackColor{};
    int ViewScriptColor{};
    int EditScriptColor{};
    int TreeViewIndex{};
    bool AutoSelCheck{};
    int CheckUpdateDays{};
    int DefaultEncodeIndex{};
    int CheckUpdateDate{};
    // "EditFont", "ViewFont"
    FontSetting EditFont;
    FontSetting ViewFont;
    int SubTitleBrowListLineOffset{};
    // "Media Player"
    QString MediaFileExts;
    int ShowPressDelay{};
    int HidePressDelay{};
    int OpenVideoWait{};
    int OpenDVDWait{};
    int SkipStep{};
    int BackStep{};
    int GoToBeforeDelay{};
    QString PreviewFileName;
    TPreViewVideo DefaultPreview;
    // "WindowStyle"
    int AdvMenuStyleIndex{};
    int AdvToolBarStyleIndex{};
    bool ToolbarAsMenuStyle{};
    QString WindowStyle;
    bool SyncMenuStyle{};
    // "OpenFiles"
    int ReOpenListCount{}; // this run's capacity
    int ReOpenIniCount{};  // what the options dialog sets and the exit writes

    // Run state of the settings themselves: the options dialog's reset asks
    // the exit to delete every setting instead of writing them.
    bool ReBuildDefault = false;
};

// Key paths below HKEY_CURRENT_USER.
inline const QString kLumetraKey = QStringLiteral("Software\\Lumetra\\");
inline const QString kSettingsKey = QStringLiteral("Software\\Lumetra\\Settings");
inline const QString kMediaPlayerKey = QStringLiteral("Software\\Lumetra\\Media Player");
inline const QString kOpenFilesKey = QStringLiteral("Software\\Lumetra\\OpenFiles");

// The media file mask used when the player names none (124 extensions).
const QString& DefaultMediaFileExts();

// Opacity as applied: above 204 fully opaque, never below 51.
int LimitPel(int Pel);

// Reads the options table (editor/Options.h): "Settings" (not Version or
// CheckUpdateDate), "EditFont", "ViewFont", the media file mask, "Media
// Player" (not MpcPID or the preview values), "WindowStyle" and the capacity
// and sampling values of "OpenFiles" into Ed.Settings, the editor's option
// fields and the check marks of the option actions, with the defaults of a
// first run; window-dependent defaults come from Defaults. A number outside
// the range the table gives reads as the default (the opacity is limited
// where it is applied).
void ReadSettings(Editor& Ed, const SettingsDefaults& Defaults);
// The two preview-video values, read only when the preview video exists.
void ReadDefaultPreviewSettings(ProgramSettings& S);
// The day of the last update check, read when automatic checks are on.
void ReadCheckUpdateDate(ProgramSettings& S);
// Writes every setting in the options table's order: "Settings",
// "EditFont", "ViewFont", "Media Player" (MpcPID emptied), "WindowStyle",
// "OpenFiles" with the recent files, then the three shortcut sets. A key
// that cannot be opened is skipped. The window has put its placement, pane sizes, fonts and colours
// into Ed.Settings first.
void WriteSettings(const Editor& Ed);
// Deletes "Software\Lumetra\" with everything below it.
bool DeleteAllSettings();

// The alignment setting (0 centre, 1 left, 2 right) as the check marks of
// the three editor alignment actions; another value changes nothing.
void ApplyAlignmentSetting(Editor& Ed, int Alignment);
// The alignment setting the check marks stand for: -1 when none is checked,
// else the last checked of centre (0), left (1), right (2).
int AlignmentSetting(const Editor& Ed);

// True when the automatic update check is due on day Today (days counted
// from 1 January of year 1, that day being 1).
bool UpdateCheckDue(const ProgramSettings& S, int Today);
// Today's day number in that count.
int TodayDayNumber();
