// The Find menu's commands on the editor: the find dialog's step and the
// search-in-selection option with its range wording, the blank, pure-Chinese
// and pure-foreign searches, find again (next, previous, all), the previous
// or next selected entry, and going to a time or an entry number. The find
// and replace engine itself is Editor::Find (editing/FindEngine.h); opening
// its dialog is bound by the window.
#pragma once

#include "editing/WholeListSearch.h"

#include <QString>

class Action;
class Editor;

// The engine's view of the check commands (codes shown, search in the
// selection) and the owner of its boxes, brought up to date.
void SyncFindView(Editor& Ed);
// The scope every whole-list search uses now: the selection option and the
// range wording.
SearchScopeInfo SearchScope(Editor& Ed);

// The dialog's find-next step.
void Action_FindNextExecute(Editor& Ed);
// Toggles the option (a batch step leaves it checked); when it ends checked,
// the 3D partners of the selected entries are selected too.
void Action_FindInSelectedExecute(Editor& Ed);
// The range wording and the third direction's caption (idle).
void Action_FindInSelectedUpdate(Editor& Ed, Action& A);
// Find and Replace: enabled with at least one entry; also the range wording.
void Action_FindUpdate(Editor& Ed, Action& A);

// Entries without text: SenderName "Action_SearchBreak" tests the text
// without override codes, "Action_SearchNull" the text as it is.
void Action_SearchBreakExecute(Editor& Ed, const QString& SenderName);
// Pure Chinese / pure foreign entries. Clearing: run for the clearing
// commands (their captions, an OK/Cancel box). The answer of the final box
// when entries were found (IDOK or IDCANCEL), else IDOK.
int SearchCnLine(Editor& Ed, bool Clearing = false);
int SearchEnLine(Editor& Ed, bool Clearing = false);

// Find again: the next / previous listed hit, or all of them selected.
void Action_GotoNextExecute(Editor& Ed);
void Action_GotoLastExecute(Editor& Ed);
void Action_GotoAllExecute(Editor& Ed);
// The next / previous selected entry becomes current (wrapping round).
void Action_GotoNextSelExecute(Editor& Ed);
void Action_GotoLastSelExecute(Editor& Ed);
// Ask for a time (the first entry starting at or after it) or an entry
// number (from 1; below 1 is refused with a message, above the count gives
// the last entry).
void Action_GotoTimeExecute(Editor& Ed);
void Action_GotoRowExecute(Editor& Ed);

// Binds the commands above (and the updates of Find and Replace, whose
// execution the window binds) into the editor's action table.
void RegisterFindCommands(Editor& Ed);
