// The entry text editor's commands. The moves: to the previous entry, to
// the next one, and to the next one with a new line (which appends an empty
// entry at the end); each runs once the editor's edit is in its entry (the
// executor's first step) and, after the move, the editor takes the focus.
#pragma once

class Editor;

// The previous entry becomes the current one and the only one of the two
// selected; the views reload. False on the first entry (nothing moves).
bool EditorMoveToPrevious(Editor& Ed);
// The same towards the next entry; false on the last one.
bool EditorMoveToNext(Editor& Ed);

enum class EditorDownCr {
    None,     // no current entry
    Moved,    // the next entry is current: the editor opens a new last line
    Appended, // the last entry got an empty entry after it (one undo step)
};
// Ctrl+Enter: on the last entry an empty entry is appended after it (the
// append command); otherwise the move to the next entry.
EditorDownCr EditorMoveDownCr(Editor& Ed);

// Binds the entry text editor's commands (Action_EditApplly, the clipboard
// and undo of the editor, the override-code commands, the alignments, the
// moves, Action_Separate); they act on the pane the editor's hosts give
// (Editor::EntryEditor).
void RegisterEditorPaneCommands(Editor& Ed);
