// What the entry text editor's moving commands do to the document: to the
// previous entry, to the next one, and to the next one with a new line
// (which appends an empty entry at the end). The pane applies its edit
// first and then, after the move, loads the entry and takes the focus.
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
