// The commands of the time calibration panel: the start and end fields with
// their normalisation and exit rules, the four scopes, applying a typed start
// (Action_ExecCheck), the step commands and the duration lock. The panel's
// state is Editor::TimeCheck.
#pragma once

#include <QString>

class Action;
class Editor;

// The fields and the duration label show the current entry's times (blank
// times without an entry). Runs whenever the views reload the current entry.
void LoadTimeFields(Editor& Ed);

// Typed text of a field, normalised ("1:2:3.4" gives "01:02:03,400").
void FromMaskEditChange(Editor& Ed, const QString& Text);
void ToMaskEditChange(Editor& Ed, const QString& Text);
// Leaving the start field: in a shifting scope or with the lock, the end
// follows the start so that the entry's stored duration is kept.
void FromMaskEditExit(Editor& Ed);
// Leaving the end field: with the lock (current-entry scope) the start
// follows the end; an end before the start is raised to the start.
void ToMaskEditExit(Editor& Ed);

// The playing position stamped into a field. Without a player that can
// report its position these do nothing and give false.
bool SetFromMaskEdit(Editor& Ed);
bool SetToMaskEdit(Editor& Ed);

// Applies the start field in the panel's scope: shifts the later, all or the
// selected entries by the difference to the current entry's stored start
// (nothing when there is none; clamped at zero), or, for the current entry,
// stores both fields as its time line (partners with the same time line
// follow) and, when StepOn, moves on to the next entry, appending one at the
// end (a tool that calibrates one entry keeps it current).
void Action_ExecCheckExecute(Editor& Ed, bool StepOn = true);
void Action_ExecCheckUpdate(const Editor& Ed, Action& A);

// The scopes; each checks its radio button.
void Action_SubsequentSubtextExecute(Editor& Ed);
void Action_AllSubtextExecute(Editor& Ed);
void Action_SelectSubtextExecute(Editor& Ed);
void Action_ThisSubtextExecute(Editor& Ed);

// Automatic calibration (possible only while a player is open) and the
// duration lock (only in the current-entry scope while timing from the
// player can be started); both toggle.
bool AutoExecCheckEnabled(const Editor& Ed);
bool LockShowTimeEnabled(const Editor& Ed);
void Action_AutoExecCheckExecute(Editor& Ed);
void Action_AutoExecCheckUpdate(const Editor& Ed, Action& A);
void Action_LockShowTimeExecute(Editor& Ed);
void Action_LockShowTimeUpdate(const Editor& Ed, Action& A);

// Move a field by TimeStep milliseconds (never below zero), then leave it.
void Action_IncShowTimeExecute(Editor& Ed);
void Action_DecShowTimeExecute(Editor& Ed);
void Action_IncHideTimeExecute(Editor& Ed);
void Action_DecHideTimeExecute(Editor& Ed);

// Binds the commands into the editor's action table and keeps the fields
// in step with the current entry.
void RegisterTimeCommands(Editor& Ed);
