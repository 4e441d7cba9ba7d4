// The three shortcut sets of the main window's actions (General, Editor,
// Movie): the text form of a shortcut, the start-up loading with its
// conflict rules, the saving at exit, and which shortcuts are active for the
// area that holds the focus.
#pragma once

#include "shell/ActionTable.h"

#include <QString>

// The settings key of a set ("Software\Lumetra\HotKey\General" ...).
QString ShortCutSetKey(ActionList List);

// A shortcut text in its stored form: modifiers "Shift+", "Ctrl+", "Alt+" in
// that order, then one key ("A".."Z", "0".."9", "F1".."F24", "BkSp", "Tab",
// "Enter", "Esc", "Space", "PgUp", "PgDn", "End", "Home", "Left", "Up",
// "Right", "Down", "Ins", "Del", "Pause", or one other printable character).
// Modifier order and letter case of the input do not matter; '' for text
// that names no shortcut.
QString NormalizeShortCutText(const QString& Text);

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

// True when A's shortcut works while the focus is in the area of
// ActiveList: global shortcuts always, the others only for their own list
// and not while a registered dialog is open.
bool ShortCutActive(const Action& A, ActionList ActiveList, bool DialogShow);
// True when Name is one of the global actions.
bool IsGlobalAction(const QString& Name);
