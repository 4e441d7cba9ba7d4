// The Find menu's commands on the editor: the find dialog's step, what its
// opening and closing do to the editor, and the search-in-selection option
// with its range wording, the blank, pure-Chinese
// and pure-foreign searches, find again (next, previous, all), the previous
// or next selected entry, and going to a time or an entry number. The find
// and replace engine itself is Editor::Find (editing/FindEngine.h); opening
// its dialog is bound by the window.
#pragma once

#include "editing/WholeListSearch.h"
#include "editor/ActionIds.h"

#include <QString>

class Action;
class ActionTable;
class Editor;

// The engine's view of the check commands (codes shown, search in the
// selection) and the owner of its boxes, brought up to date.
void SyncFindView(Editor& Ed);
// The scope every whole-list search uses now: the selection option and the
// range wording.
SearchScopeInfo SearchScope(Editor& Ed);

// The dialog's find-next step.
void Action_FindNextExecute(Editor& Ed);

// The caption of the dialog's find-next step names the key Action_GotoNext
// has now: its own text (which holds no "(") followed by "(" + the key + ")"
// in place of a key named before; its own text alone when there is no key.
void AddFindNextKeyToCaption(ActionTable& Actions);
// While the dialog is open the find-again key steps the dialog: on opening
// Action_FindNext takes the key of Action_GotoNext and Action_GotoNext loses
// it; on closing the key goes back. Swapped tells whether the key is lent
// now; the state afterwards is returned (a second opening or closing in a row
// changes nothing).
bool SwapFindNextKey(ActionTable& Actions, bool DialogOpen, bool Swapped);
// The dialog has come on screen: it is open (NewShow), a replace search starts
// at the beginning of an entry, and when the search runs in the selection the
// 3D partners of the selected entries are selected too.
void FindDialogShown(Editor& Ed);
// The dialog has gone: the entry and top row kept by Replace All (when one
// is kept) come back with the entry selected, the views reload the current
// entry and the dialog is no longer open.
void FindDialogHidden(Editor& Ed);

// What the Find menu shows as it opens: the find-again submenu while hits
// are listed, with its title naming them (without hits the search title is
// dropped), and the time checks while there are entries. The title is not yet in the interface
// language.
struct FindMenuView {
    bool FindAgainVisible = false;
    QString FindAgainTitle;
    bool TimeChecksEnabled = false;
};
FindMenuView FindMenuOpened(Editor& Ed);
// Toggles the option (a batch step leaves it checked); when it ends checked,
// the 3D partners of the selected entries are selected too.
void Action_FindInSelectedExecute(Editor& Ed);
// The range wording and the third direction's caption (idle).
void Action_FindInSelectedUpdate(Editor& Ed, Action& A);
// Find and Replace: enabled with at least one entry; also the range wording.
void Action_FindUpdate(Editor& Ed, Action& A);

// Entries without text: Sender Action_SearchBreak tests the text without
// override codes, Action_SearchNull the text as it is.
void Action_SearchBreakExecute(Editor& Ed, ActionId Sender);
// Pure Chinese / pure foreign entries. Clearing: run for the clearing
// commands (their captions, an OK/Cancel box). The answer of the final box
// when entries were found (IDOK or IDCANCEL), else IDOK.
int SearchCnLine(Editor& Ed, bool Clearing = false);
int SearchEnLine(Editor& Ed, bool Clearing = false);
// Empties the selected entries that hold only Chinese / only foreign text
// once the box that counts them is answered OK (one undo step titled by the
// action's caption); the option to search in the selection is switched on
// and stays on, also when the box is cancelled. The box's answer.
int ClearOnlyLanguage(Editor& Ed, bool Chinese);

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
