// What the entry text editor's commands ask of the pane that edits the
// current entry: its text, caret and selection, its clipboard and own undo,
// whether it holds typed text, the split dialog. (Typed text reaches its
// entry by the pane's answer to CurrentEntryFollower::PendingEditDue.) The
// pane implements it; the headless answers: nothing is selected or pending,
// nothing can be pasted or undone, every dialog is cancelled.
#pragma once

#include "editing/EditorPaneText.h"
#include "editing/EntrySplit.h"
#include "script/TagFolding.h"

#include <QString>
#include <Qt>

#include <optional>

class EntryEditorHost {
public:
    virtual ~EntryEditorHost() = default;

    // The editor's text (lines at "\n", folded codes as placeholders while
    // codes are hidden), its selection and the folded pieces.
    virtual QString EditorText() const { return QString(); }
    virtual TextSelection Selection() const { return {}; }
    virtual const FoldList& Folds() const
    {
        static const FoldList none;
        return none;
    }
    virtual bool CodesShown() const { return true; }
    virtual bool ReadOnly() const { return true; }

    // An edit not yet written into its entry.
    virtual bool HasPendingEdit() const { return false; }
    // Puts Change into the editor and applies it under UndoTitle (empty: the
    // apply step's own title); the selection goes over the changed piece.
    virtual void ApplyCodeChange(const EditorTextChange& Change, const QString& UndoTitle) {}

    // The clipboard and the editor's own undo.
    virtual bool CanPaste() const { return false; }
    virtual bool CanUndo() const { return false; }
    virtual bool CanRedo() const { return false; }
    virtual void Copy() {}
    virtual void Cut() {}
    virtual void Paste() {}
    virtual void EraseSelection() {}
    virtual void Undo() {}
    virtual void Redo() {}
    virtual void SelectAll() {}

    virtual void SetEditorAlignment(Qt::Alignment Alignment) {}
    // The editor takes the focus when it can.
    virtual void FocusEditor() {}
    // A new last line, in the editor only until the next apply; the caret
    // goes to the end.
    virtual void AppendEditorLine() {}

    // The split dialog; false when cancelled.
    virtual bool AskSeparate(bool CursorEnabled, SeparateParams& Params) { return false; }
};
