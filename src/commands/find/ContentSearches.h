// Searches by content: mixed-language entries (split into single-entry
// bilingual texts on request), entries that are not bilingual, and SSA/ASS
// entries using styles the script does not define (defined on request from
// the player's default style). Each runs as every whole-list search does:
// hits selected and listed, the range wording in front of its messages.
#pragma once

#include <QString>

class Editor;

// Answers of the split confirmation; mcClosed: closed without an answer
// (its frame, Esc), which leaves the previous answer of the same search
// (mcCancel at the first).
enum MixConfirmResult { mcClosed = 0, mcYes = 6, mcNo = 7, mcYesToAll = 1, mcCancel = 2 };
// The confirmation is the editor's SearchTools().MixConfirm
// (editor/SearchToolHost.h); headless, every split is taken as proposed.

// Mixed-language entries. Returns the number of entries converted.
int Action_SearchMixExecute(Editor& Ed);
// Entries that are neither half of a double-entry pair nor single-entry
// bilingual texts. Returns the number found.
int Action_SearchNoDoubleExecute(Editor& Ed);
// Entries whose Style field or reset tags name an undefined style. Returns
// the number of styles defined.
int Action_SearchErrStyleExecute(Editor& Ed);

// Binds the three searches (and the panel's search and Effect updates).
void RegisterContentSearchCommands(Editor& Ed);
