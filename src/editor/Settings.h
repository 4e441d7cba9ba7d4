// The settings the main window keeps in the settings store between runs, as
// the editor holds them: the window's placement and layout, its two fonts,
// the player's options, the window style, the recent-file list's capacity,
// the program's paths and the store's key paths. Check options live in the
// check marks of their actions; the options that the readers and writers use
// are fields of Editor; the rest are here. Reading and writing them is the
// shell's (shell/Settings.h).
#pragma once

#include <QRect>
#include <QString>

// The window's last position while not maximised, its last size (its
// client area's, inside the frame) and the pane sizes.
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
