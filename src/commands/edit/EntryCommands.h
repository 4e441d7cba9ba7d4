// The commands that change the set of entries or clear parts of them, and
// the two selection commands: insert or append an empty entry, erase,
// clear texts or time lines, merge a run of entries, drop empty lines,
// select all, invert the selection. Each changing command records one undo
// step before its first change and does nothing (and records nothing) when
// no entry is selected.
#pragma once

#include "editor/ActionIds.h"

#include "editor/SelectionClearing.h"

#include <QString>
#include <QStringList>

class Action;
class Editor;

// An empty entry before the current one (zero-length time line at the end
// of the entry before it, or at the start of the first entry) / after it (at
// the end of the current entry; the first entry of an empty document). The
// current entry loses its selection; the new one becomes current and
// selected.
void Action_InsertExecute(Editor& Ed);
void Action_AppendExecute(Editor& Ed);

// Deletes the selected entries (in a 3D document their partners too) and
// tells how many were selected.
void Action_EraseExecute(Editor& Ed);
// Deletes the selected entries; a document keeps at least one entry. The
// undo title depends on the command that asks: Action_2DSub, Action_3DSub
// and Action_DelCountDown give their captions, Action_Cut and any other
// (erase) a title of their own.
void EraseExecute(Editor& Ed, ActionId Sender = ActionId::Action_Erase);

void Action_ClearSelAllExecute(Editor& Ed);
void Action_ClearTimeListExecute(Editor& Ed);

// Merges the entries from the first selected one to the end of the first
// unbroken run of selected entries after it into one entry: the first
// start, the last end, the texts joined by "\N" (a text that repeats the one
// built so far once its tags are stripped is dropped).
void Action_MergeExecute(Editor& Ed);
// The first and last entry Action_MergeExecute merges; false when fewer than
// two entries would take part.
bool MergeRange(const Editor& Ed, int& First, int& Last);
// The text of Texts merged into one entry (Texts not empty): each text is
// joined with "\N" unless, without its tags, it equals the text so far
// without its tags.
QString MergedText(const QStringList& Texts);

// The selected entries lose their empty lines; an entry left without text is
// deleted.
void Action_DelNullLineExecute(Editor& Ed);

void Action_SelectAllExecute(Editor& Ed);
// Selects exactly the entries that were not selected; the 3D partners of
// selected entries stay unselected too.
void Action_ReSelAllExecute(Editor& Ed);

// Enabled with at least one selected entry (Merge: two); Erase while the
// entry list has the focus or a batch runs.
void Action_SelectionNeededUpdate(const Editor& Ed, Action& A);
void Action_MergeUpdate(const Editor& Ed, Action& A);
void Action_EraseUpdate(const Editor& Ed, Action& A);

// Binds the commands into the editor's action table.
void RegisterEntryCommands(Editor& Ed);
