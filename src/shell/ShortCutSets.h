// The three shortcut sets of the main window's actions (General, Editor,
// Movie): the text form of a shortcut and its key value, the start-up
// loading with its conflict rules, the saving at exit, the global shortcuts,
// and which action carries which key for the area that holds the focus.
#pragma once

#include "editor/ActionTable.h"

#include <QHash>
#include <QKeyCombination>
#include <QString>
#include <QStringList>

// The settings key of a set ("Software\Lumetra\HotKey\General" ...).
QString ShortCutSetKey(ActionList List);

// A shortcut text in its stored form: modifiers "Shift+", "Ctrl+", "Alt+" in
// that order, then one key ("A".."Z", "0".."9", "F1".."F24", "BkSp", "Tab",
// "Enter", "Esc", "Space", "PgUp", "PgDn", "End", "Home", "Left", "Up",
// "Right", "Down", "Ins", "Del", "Pause", or one other printable character).
// Modifier order and letter case of the input do not matter; '' for text
// that names no shortcut.
QString NormalizeShortCutText(const QString& Text);

// The key a shortcut text names (modifiers and key); the empty combination
// (toCombined() == 0) for '' and for text that names no shortcut. "Enter"
// is the Return key.
QKeyCombination TextToShortCut(const QString& Text);
// The stored text of a key: '' for the empty combination, for a key without
// a name here and for the Meta modifier. Both Enter keys are "Enter"; keypad
// digits are plain digits.
QString ShortCutToText(QKeyCombination ShortCut);

// Start-up, for the sets General, Editor, Movie in this order: each action's
// shortcut is read from its set's key (default: its built-in shortcut);
// Editor and Movie actions lose a shortcut that a global action has; within
// a list a later action loses a shortcut an earlier one has (Action_ShowTime
// and Action_HideTime of the General list take nothing away).
void LoadShortCutSets(ActionTable& Table);
// Exit: every action with a shortcut writes it under its name; an action
// without one has its value deleted. A set whose key cannot be opened is
// skipped.
void SaveShortCutSets(const ActionTable& Table);

// True for a shortcut with Ctrl or Alt, or on a function key: no pane types
// or moves the caret with it.
bool WindowWideShortCut(const QString& ShortCut);
// True when A's shortcut works while the focus is in the area of
// ActiveList: global shortcuts always; not while a registered dialog is
// open, the others for their own list, and the General list's window-wide
// shortcuts in every area.
bool ShortCutActive(const Action& A, ActionList ActiveList, bool DialogShow);
// True when Name is one of the global actions.
bool IsGlobalAction(const QString& Name);

// The shortcut text each action carries in the window while the focus is in
// the area of ActiveList (only actions that carry one). A key that the
// area's own set (or a global action) and a window-wide General action both
// have goes to the former; otherwise a key that several active actions have
// goes to the first of them in table order that can run (enabled, bound and
// visible), or to the first when none can: so no key is
// ever given to two actions at once, and Action_ShowTime / Action_HideTime
// leave a shared key to a later action while they cannot run.
QHash<QString, QString> ActiveShortCuts(const ActionTable& Table, ActionList ActiveList, bool DialogShow);

// One line per global action, in their order: name, ",", hint, ",", its
// shortcut text.
QStringList GlobalShorCutList(const ActionTable& Table);
// The shortcut texts of Action_ShowTime and Action_HideTime ('' for none).
QString ShowTimeShortCut(const ActionTable& Table);
QString HideTimeShortCut(const ActionTable& Table);

// Where the keyboard focus is, as the focus cues need it.
struct FocusState {
    bool EditorFocused = false;      // the entry text editor
    bool ListFocused = false;        // the entry list
    bool VideoActive = false;        // the video panel or its window
    bool VideoWindowShowing = false; // the separate video window is up
    bool InTimeCheck = false;        // inside the time calibration box
    bool InDialogBox = false;        // inside the dialogue-field box
    bool PlayerOpen = false;
    bool MovieEditorOn = false;      // the editor shown under the video
    bool EditorPageInFront = true;   // the lower pages show the text editor's own page
};
// What the window shows for a focus state.
struct FocusCueSet {
    ActionList Area = ActionList::General; // the shortcut set that works
    bool EditorToolBarEnabled = false;
    bool EditorTabShown = true;            // the editor page keeps its tab (always while it is in front)
    QString PlayTabCaption;                // "影片播放", or "本条文本编辑" for the editor under the video
    // Bold captions.
    bool PageControlBold = false;
    bool TextViewBold = false;
    bool TimeCheckBold = false;
    bool DialogBold = false;
};
FocusCueSet FocusCues(const FocusState& State);
