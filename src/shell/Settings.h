// Reading and writing the settings the main window keeps in the settings
// store (editor/Settings.h holds them): all of them once at start and once
// at a normal exit (or deleted after an options reset), the alignment
// setting as the editor's check marks, and when the automatic update check
// is due.
#pragma once

#include "editor/Settings.h"

#include <QString>

class Editor;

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
