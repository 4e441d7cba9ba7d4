// The options table: every value the program keeps in the settings store
// between runs, once, as {key, value name, type, field, default} and the
// range a stored number must lie in. It drives the reading and writing of
// the settings (shell/Settings.cpp), the options dialog's model
// (shell/OptionsModel) and the reset of the fields to their defaults; the
// entries are named constants, so code of its own refers to them by name
// and the compiler checks that name and the field's type.
#pragma once

#include "editor/Editor.h"

#include <QString>

#include <climits>
#include <concepts>
#include <span>
#include <variant>

// The keys below "Software\Lumetra\".
enum class OptionKey { Settings, EditFont, ViewFont, MediaPlayer, WindowStyle, OpenFiles };
// The key's full path ("Software\Lumetra\Settings" ...).
QString OptionKeyPath(OptionKey Key);

// Types as stored: Booleans are numbers (any non-zero reads as true).
enum class OptionType { Bool, Int, String };

// Options that the common read or write leaves to code of its own: a
// default taken from the window, a conversion, a value read or written at
// another time or by the part that owns it.
enum OptionCode : unsigned { Plain = 0, OwnRead = 1, OwnWrite = 2, Own = OwnRead | OwnWrite };

// An option held in the check mark of an action.
struct ActionMark {
    ActionId Action;
};
// A field inside a field of the settings (pane sizes, fonts, the preview video).
using IntPart = int& (*)(ProgramSettings&);
using TextPart = QString& (*)(ProgramSettings&);

// Where an option lives while the program runs; none for a value that has
// no field of its own (the version written, the alignment marks, the video
// window's rectangle, the player's process record).
using OptionField = std::variant<std::monostate, ActionMark, bool Editor::*, int Editor::*, QString Editor::*,
                                 bool ProgramSettings::*, int ProgramSettings::*, QString ProgramSettings::*,
                                 IntPart, TextPart>;

// A value of an option, of its type.
using OptionValue = std::variant<bool, int, QString>;

struct OptionDef {
    OptionKey Key;
    const char* Name;
    OptionType Type;
    OptionField Field;
    int Number = 0;             // the default of a Bool (0, 1) or an Int
    const char* Text = "";      // the default of a String (UTF-8)
    bool HasDefault = true;     // false: the window's design state gives it, or it is never read
    int Min = INT_MIN;          // an Int stored outside Min..Max reads as the default
    int Max = INT_MAX;
    unsigned Code = Plain;
};

template <class F, class T>
concept OptionFieldOf = std::same_as<F, std::monostate> || std::same_as<F, T Editor::*> ||
                        std::same_as<F, T ProgramSettings::*> || std::same_as<F, T& (*)(ProgramSettings&)> ||
                        (std::same_as<T, bool> && std::same_as<F, ActionMark>);

template <OptionFieldOf<bool> F>
constexpr OptionDef Flag(OptionKey Key, const char* Name, F Field, bool Default, unsigned Code = Plain)
{
    return {Key, Name, OptionType::Bool, Field, Default ? 1 : 0, "", true, INT_MIN, INT_MAX, Code};
}
template <OptionFieldOf<int> F>
constexpr OptionDef Number(OptionKey Key, const char* Name, F Field, int Default, unsigned Code = Plain)
{
    return {Key, Name, OptionType::Int, Field, Default, "", true, INT_MIN, INT_MAX, Code};
}
template <OptionFieldOf<int> F>
constexpr OptionDef Ranged(OptionKey Key, const char* Name, F Field, int Default, int Min, int Max)
{
    return {Key, Name, OptionType::Int, Field, Default, "", true, Min, Max, Plain};
}
// An Int whose default the window's design state gives (SettingsDefaults).
template <OptionFieldOf<int> F>
constexpr OptionDef WindowNumber(OptionKey Key, const char* Name, F Field, unsigned Code = OwnRead)
{
    return {Key, Name, OptionType::Int, Field, 0, "", false, INT_MIN, INT_MAX, Code};
}
template <OptionFieldOf<QString> F>
constexpr OptionDef Text(OptionKey Key, const char* Name, F Field, const char* Default, unsigned Code = Plain)
{
    return {Key, Name, OptionType::String, Field, 0, Default, true, INT_MIN, INT_MAX, Code};
}

namespace opt {

using enum OptionKey;

// ---- "Settings" -------------------------------------------------------------------
// Written at exit by the running program; never read.
inline constexpr OptionDef Version = {Settings, "Version", OptionType::String, std::monostate{}, 0, "", false,
                                      INT_MIN, INT_MAX, Own};
inline constexpr OptionDef Language = Number(Settings, "Language", &ProgramSettings::Language, 0);
inline constexpr OptionDef TraceTime = Flag(Settings, "TraceTime", ActionMark{ActionId::Action_TraceTime}, true);
inline constexpr OptionDef StatusBarHint = Flag(Settings, "StatusBarHint", ActionMark{ActionId::Action_StatusBarHint}, false);
inline constexpr OptionDef ShowTimeSTring =
    Flag(Settings, "ShowTimeSTring", ActionMark{ActionId::Action_ShowTimeString}, false);
inline constexpr OptionDef StatusBar = Flag(Settings, "StatusBar", ActionMark{ActionId::Action_ViewStatusBar}, true);
inline constexpr OptionDef ShowNumber = Flag(Settings, "ShowNumber", ActionMark{ActionId::Action_ViewLineNum}, true);
inline constexpr OptionDef ShowTimes = Flag(Settings, "ShowTimes", ActionMark{ActionId::Action_ViewTimes}, true);
inline constexpr OptionDef ShowTabLine = Flag(Settings, "ShowTabLine", ActionMark{ActionId::Action_ViewListLines}, true);
inline constexpr OptionDef ShowCommand = Flag(Settings, "ShowCommand", ActionMark{ActionId::Action_ViewScriptCmd}, true);
inline constexpr OptionDef ViewOverlap = Flag(Settings, "ViewOverlap", ActionMark{ActionId::Action_ViewOverlap}, true);
inline constexpr OptionDef ShowNullTime = Flag(Settings, "ShowNullTime", ActionMark{ActionId::Action_ViewNullTime}, true);
inline constexpr OptionDef IgnoreFullWidth =
    Flag(Settings, "IgnoreFullWidth", ActionMark{ActionId::Action_IgnoreFullWidth}, true);
inline constexpr OptionDef IndexBold = Flag(Settings, "IndexBold", ActionMark{ActionId::Action_IndexBold}, true);
// Applied through its command, which refreshes the entry views.
inline constexpr OptionDef hScrollBar = Flag(Settings, "hScrollBar", ActionMark{ActionId::Action_Scroll}, true, OwnRead);
inline constexpr OptionDef LockFloatToolBar =
    Flag(Settings, "LockFloatToolBar", ActionMark{ActionId::Action_LockFloatToolBar}, true);
// 0 centre, 1 left, 2 right: the check marks of the three editor alignment actions.
inline constexpr OptionDef Alignment = Number(Settings, "Alignment", std::monostate{}, 1, Own);
// The window's placement is read into Top .. Height and written from LastW
// (where the window put itself): the client area's place and size, inside
// the window manager's frame (a maximised window writes the work area's
// size, which opens maximised again).
inline constexpr OptionDef Top = WindowNumber(Settings, "Top", &ProgramSettings::Top, Own);
inline constexpr OptionDef Left = WindowNumber(Settings, "Left", &ProgramSettings::Left, Own);
inline constexpr OptionDef Width = WindowNumber(Settings, "Width", &ProgramSettings::Width, Own);
inline constexpr OptionDef Height = Number(Settings, "Height", &ProgramSettings::Height, 600, OwnWrite);
inline constexpr OptionDef VideoFormTop = WindowNumber(Settings, "VideoFormTop", std::monostate{}, Own);
inline constexpr OptionDef VideoFormLeft = WindowNumber(Settings, "VideoFormLeft", std::monostate{}, Own);
inline constexpr OptionDef VideoFormWidth = Number(Settings, "VideoFormWidth", std::monostate{}, 800, Own);
inline constexpr OptionDef VideoFormHeight = Number(Settings, "VideoFormHeight", std::monostate{}, 600, Own);
inline constexpr OptionDef VideoFormShow = Flag(Settings, "VideoFormShow", &ProgramSettings::VideoFormShow, false);
inline constexpr OptionDef SplitterV = Flag(Settings, "SplitterV", ActionMark{ActionId::Action_SplitterV}, false);
inline constexpr OptionDef MovieEditor = Flag(Settings, "MovieEditor", ActionMark{ActionId::Action_MovieEditor}, true);
inline constexpr OptionDef DefaultPlayResX =
    Number(Settings, "DefaultPlayResX", &ProgramSettings::DefaultPlayResX, 384);
inline constexpr OptionDef DefaultPlayResY =
    Number(Settings, "DefaultPlayResY", &ProgramSettings::DefaultPlayResY, 288);
inline constexpr OptionDef SplitterX =
    WindowNumber(Settings, "SplitterX", +[](ProgramSettings& S) -> int& { return S.LastW.SplitterX; });
inline constexpr OptionDef SplitterY =
    WindowNumber(Settings, "SplitterY", +[](ProgramSettings& S) -> int& { return S.LastW.SplitterY; });
inline constexpr OptionDef MovieEditorSplitterX = WindowNumber(
    Settings, "MovieEditorSplitterX", +[](ProgramSettings& S) -> int& { return S.LastW.MovieEditorSplitterX; });
inline constexpr OptionDef MovieEditorSplitterY = WindowNumber(
    Settings, "MovieEditorSplitterY", +[](ProgramSettings& S) -> int& { return S.LastW.MovieEditorSplitterY; });
inline constexpr OptionDef TabLineColor = Number(Settings, "TabLineColor", &ProgramSettings::TabLineColor, 0x808080);
inline constexpr OptionDef ViewBackColor =
    Number(Settings, "ViewBackColor", &ProgramSettings::ViewBackColor, kSystemWindowColor);
inline constexpr OptionDef EditBackColor =
    Number(Settings, "EditBackColor", &ProgramSettings::EditBackColor, kSystemWindowColor);
inline constexpr OptionDef ViewScriptColor =
    Number(Settings, "ViewScriptColor", &ProgramSettings::ViewScriptColor, 0xFF);
inline constexpr OptionDef EditScriptColor =
    Number(Settings, "EditScriptColor", &ProgramSettings::EditScriptColor, 0xFF);
inline constexpr OptionDef BatchDepth = Number(Settings, "BatchDepth", &ProgramSettings::BatchDepthIndex, 2);
inline constexpr OptionDef BatchFrame = Flag(Settings, "BatchFrame", &ProgramSettings::BatchFrame, true);
// The options dialog's page (eight pages).
inline constexpr OptionDef TreeViewIndex = Ranged(Settings, "TreeViewIndex", &ProgramSettings::TreeViewIndex, 0, 0, 7);
inline constexpr OptionDef CheckUpdateDays =
    Ranged(Settings, "CheckUpdateDays", &ProgramSettings::CheckUpdateDays, 7, 1, 365);
// An encoding code: 0 ANSI, 1 UTF-16 LE, 2 UTF-16 BE, 3 UTF-8 with BOM, 4 UTF-8.
inline constexpr OptionDef DefaultEncode =
    Ranged(Settings, "DefaultEncode", &ProgramSettings::DefaultEncodeIndex, 4, 0, 4);
// 0 SRT, 1 SSA, 2 ASS, 3 LRC.
inline constexpr OptionDef DefaultType = Ranged(Settings, "DefaultType", &ProgramSettings::DefaultType, 0, 0, 3);
// Limited where the opacity is applied, not here (LimitPel).
inline constexpr OptionDef MainFormPel = Number(Settings, "MainFormPel", &ProgramSettings::MainFormPel, 255);
inline constexpr OptionDef SubFormPel = Number(Settings, "SubFormPel", &ProgramSettings::SubFormPel, 255);
inline constexpr OptionDef OpenCheckStyle = Flag(Settings, "OpenCheckStyle", &Editor::OpenCheckStyle, true);
inline constexpr OptionDef SaveCheckStyle = Flag(Settings, "SaveCheckStyle", &Editor::SaveCheckStyle, false);
inline constexpr OptionDef OpenCheckAnnex = Flag(Settings, "OpenCheckAnnex", &Editor::OpenCheckAnnex, true);
inline constexpr OptionDef SaveCheckAnnex = Flag(Settings, "SaveCheckAnnex", &Editor::SaveCheckAnnex, false);
inline constexpr OptionDef AutoChkUpdate = Flag(Settings, "AutoChkUpdate", &ProgramSettings::AutoChkUpdate, true);
inline constexpr OptionDef EnableDefaultEncode =
    Flag(Settings, "EnableDefaultEncode", &ProgramSettings::EnableDefaultEncode, true);
inline constexpr OptionDef OldOpenDialogBox =
    Flag(Settings, "OldOpenDialogBox", &ProgramSettings::OldOpenDialogBox, false);
inline constexpr OptionDef TimeStep = Ranged(Settings, "TimeStep", &ProgramSettings::TimeStep, 500, 0, 1000);
inline constexpr OptionDef BatchAnnex = Flag(Settings, "BatchAnnex", &Editor::BatchAnnex, false);
inline constexpr OptionDef EquivalentStyle = Flag(Settings, "EquivalentStyle", &Editor::EquivalentStyle, true);
// A language id: 1033 English font names, 0 the system's.
inline constexpr OptionDef UseEnFontName = Number(Settings, "UseEnFontName", &Editor::UseEnFontName, 1033);
inline constexpr OptionDef AutoSelCheck = Flag(Settings, "AutoSelCheck", &ProgramSettings::AutoSelCheck, true);
inline constexpr OptionDef LrcTagsCode =
    Text(Settings, "LrcTagsCode", &Editor::LrcTagsCode,
         "{\\fad(200,200)\\bord5\\be10\\shad0\\3a&H50&\\an5\\1c&H4080FF&\\2c&HFFB56A&}");
inline constexpr OptionDef LrcBlankLine = Flag(Settings, "LrcBlankLine", &Editor::LrcBlankLine, true);
inline constexpr OptionDef LrcMultiTags = Flag(Settings, "LrcMultiTags", &Editor::LrcMultiTags, true);
// The day of the last update check: read when automatic checks are on,
// written by the check itself.
inline constexpr OptionDef CheckUpdateDate =
    Number(Settings, "CheckUpdateDate", &ProgramSettings::CheckUpdateDate, 0, Own);

// ---- "EditFont", "ViewFont" -------------------------------------------------------
inline constexpr OptionDef EditFontCharset =
    Number(EditFont, "Charset", +[](ProgramSettings& S) -> int& { return S.EditFont.Charset; }, 0);
inline constexpr OptionDef EditFontColor =
    Number(EditFont, "Color", +[](ProgramSettings& S) -> int& { return S.EditFont.Color; }, 0);
inline constexpr OptionDef EditFontSize =
    Number(EditFont, "Size", +[](ProgramSettings& S) -> int& { return S.EditFont.Size; }, 13);
// Default: the control's present font; stored in the language UseEnFontName.
inline constexpr OptionDef EditFontName = {EditFont, "Name", OptionType::String,
                                           +[](ProgramSettings& S) -> QString& { return S.EditFont.Name; },
                                           0, "", false, INT_MIN, INT_MAX, Own};
inline constexpr OptionDef ViewFontCharset =
    Number(ViewFont, "Charset", +[](ProgramSettings& S) -> int& { return S.ViewFont.Charset; }, 0);
inline constexpr OptionDef ViewFontColor =
    Number(ViewFont, "Color", +[](ProgramSettings& S) -> int& { return S.ViewFont.Color; }, 0);
inline constexpr OptionDef ViewFontSize =
    Number(ViewFont, "Size", +[](ProgramSettings& S) -> int& { return S.ViewFont.Size; }, 10);
inline constexpr OptionDef ViewFontName = {ViewFont, "Name", OptionType::String,
                                           +[](ProgramSettings& S) -> QString& { return S.ViewFont.Name; },
                                           0, "", false, INT_MIN, INT_MAX, Own};
// The list's line spacing box offers 0 .. 9.
inline constexpr OptionDef LineSpacing =
    Ranged(ViewFont, "LineSpacing", &ProgramSettings::SubTitleBrowListLineOffset, 3, 0, 9);

// ---- "Media Player" ---------------------------------------------------------------
inline constexpr OptionDef ShowPressDelay =
    Ranged(MediaPlayer, "ShowPressDelay", &ProgramSettings::ShowPressDelay, 200, 0, 1000);
inline constexpr OptionDef HidePressDelay =
    Ranged(MediaPlayer, "HidePressDelay", &ProgramSettings::HidePressDelay, 200, 0, 1000);
inline constexpr OptionDef OpenVideoWait =
    Ranged(MediaPlayer, "OpenVideoWait", &ProgramSettings::OpenVideoWait, 10, 0, 60);
inline constexpr OptionDef OpenDVDWait = Ranged(MediaPlayer, "OpenDVDWait", &ProgramSettings::OpenDVDWait, 15, 0, 60);
inline constexpr OptionDef SkipStep = Ranged(MediaPlayer, "SkipStep", &ProgramSettings::SkipStep, 2000, 0, 10000);
inline constexpr OptionDef BackStep = Ranged(MediaPlayer, "BackStep", &ProgramSettings::BackStep, 2000, 0, 10000);
inline constexpr OptionDef GoToBeforeDelay =
    Ranged(MediaPlayer, "GoToBeforeDelay", &ProgramSettings::GoToBeforeDelay, 0, -10000, 10000);
// The running player's record, read and written by the player's start;
// emptied at exit.
inline constexpr OptionDef MpcPID = Text(MediaPlayer, "MpcPID", std::monostate{}, "", Own);
// Empty, or a file that is gone: the blank preview video.
inline constexpr OptionDef PreviewFileName =
    Text(MediaPlayer, "PreviewFileName", &ProgramSettings::PreviewFileName, "");
// Read only when the blank preview video exists.
inline constexpr OptionDef DefaultPreviewColor = Number(
    MediaPlayer, "DefaultPreviewColor", +[](ProgramSettings& S) -> int& { return S.DefaultPreview.Color; }, 0xE9D999,
    OwnRead);
inline constexpr OptionDef DefaultPreviewFps = Text(
    MediaPlayer, "DefaultPreviewFps", +[](ProgramSettings& S) -> QString& { return S.DefaultPreview.Fps; }, "25.000",
    OwnRead);
inline constexpr OptionDef ShowOSD = Flag(MediaPlayer, "ShowOSD", ActionMark{ActionId::Action_ShowOSD}, true);
inline constexpr OptionDef GotoPlay = Flag(MediaPlayer, "GotoPlay", ActionMark{ActionId::Action_GotoPlay}, true);
inline constexpr OptionDef DisableInternalSubtitles =
    Flag(MediaPlayer, "DisableInternalSubtitles", ActionMark{ActionId::Action_DisableInternalSubtitles}, true);

// ---- "WindowStyle" ----------------------------------------------------------------
// Indexes into the 23 menu styles and the 25 toolbar styles.
inline constexpr OptionDef MenuStyleIndex =
    Ranged(WindowStyle, "MenuStyleIndex", &ProgramSettings::AdvMenuStyleIndex, 20, 0, 22);
inline constexpr OptionDef ToolBarStyleIndex =
    Ranged(WindowStyle, "ToolBarStyleIndex", &ProgramSettings::AdvToolBarStyleIndex, 20, 0, 24);
inline constexpr OptionDef ToolbarAsMenuStyle =
    Flag(WindowStyle, "ToolbarAsMenuStyle", &ProgramSettings::ToolbarAsMenuStyle, true);
// Empty: the program's default window style.
inline constexpr OptionDef WindowStyleName = Text(WindowStyle, "WindowStyle", &ProgramSettings::WindowStyle, "");
inline constexpr OptionDef SyncMenuStyle = Flag(WindowStyle, "SyncMenuStyle", &ProgramSettings::SyncMenuStyle, true);

// ---- "OpenFiles" ------------------------------------------------------------------
inline constexpr OptionDef CheckCount = Ranged(OpenFiles, "CheckCount", &Editor::CheckCount, 125, 50, 2000);
// The recent-file list's length: read into ReOpenListCount (this run's
// capacity) and ReOpenIniCount; ReOpenIniCount is what the options dialog
// changes and what the recent-file list writes.
inline constexpr OptionDef ReOpenListCount = {OpenFiles, "ReOpenListCount", OptionType::Int,
                                              &ProgramSettings::ReOpenIniCount, 30, "", true, 0, 100, Own};

} // namespace opt

// Every option in the order it is written, key by key ("Settings",
// "EditFont", "ViewFont", "Media Player", "WindowStyle", "OpenFiles").
std::span<const OptionDef* const> OptionTable();

// The default of an option that has one, of its type.
OptionValue OptionDefault(const OptionDef& Def);
// A stored number the option accepts (within Min..Max).
bool OptionInRange(const OptionDef& Def, int Value);
// The value an option has now (an action's check mark for ActionMark); the
// default for an option without a field.
OptionValue OptionOf(const Editor& Ed, const OptionDef& Def);
// Sets an option's field or check mark; nothing for one without a field.
void SetOption(Editor& Ed, const OptionDef& Def, const OptionValue& Value);

// Every field of the table that has a default back to it: the fields of
// Settings (the window-dependent ones stay) and of the editor. Check marks
// keep the states their actions were designed with.
void ResetSettings(ProgramSettings& S);
void ResetOptions(Editor& Ed);
