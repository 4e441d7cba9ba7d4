#include "commands/edit/EditorPaneCommands.h"

#include "editor/Editor.h"
#include "commands/edit/EntryCommands.h"
#include "commands/edit/SeparateCommands.h"
#include "editor/EntryEditorHost.h"

namespace {

bool MoveBy(Editor& Ed, int Delta)
{
    Document& doc = Ed.Doc;
    EntrySelection& sel = doc.Selection;
    const int index = sel.ItemIndex();
    const int target = index + Delta;
    if (index < 0 || index >= doc.Count() || target < 0 || target >= doc.Count())
        return false;
    sel.SetSelected(index, false);
    sel.SetItemIndex(target);
    sel.SetSelected(target, true);
    return true;
}

} // namespace

bool EditorMoveToPrevious(Editor& Ed)
{
    return MoveBy(Ed, -1);
}

bool EditorMoveToNext(Editor& Ed)
{
    return MoveBy(Ed, 1);
}

EditorDownCr EditorMoveDownCr(Editor& Ed)
{
    const Document& doc = Ed.Doc;
    const int index = doc.Selection.ItemIndex();
    if (index < 0 || index >= doc.Count())
        return EditorDownCr::None;
    if (index == doc.Count() - 1) {
        Action_AppendExecute(Ed);
        return EditorDownCr::Appended;
    }
    return MoveBy(Ed, 1) ? EditorDownCr::Moved : EditorDownCr::None;
}

namespace {

// The entry editor as the window gives it.
auto PaneOf(Editor& Ed)
{
    return [&Ed]() -> EntryEditorHost& { return Ed.EntryEditor(); };
}

// Apply, the clipboard and the editor's own undo.
void BindEditing(Editor& Ed)
{
    using enum ActionId;
    ActionTable& t = Ed.Actions;
    const auto pane = PaneOf(Ed);
    // The executor writes the typed text into its entry before this command
    // runs, as before every command that reads the document: that step is
    // all this command does.
    t.Bind(Action_EditApplly, [] {}, [pane](Action& A) { A.Enabled = pane().HasPendingEdit(); });

    // The clipboard and the editor's own undo. A read-only editor (while the
    // styles are edited) keeps its text.
    const auto hasSelection = [pane](Action& A) { A.Enabled = pane().Selection().Length > 0; };
    t.Bind(Action_EditCopy, [pane] { pane().Copy(); }, hasSelection);
    t.Bind(Action_EditCut, [pane] { pane().Cut(); }, hasSelection);
    t.Bind(Action_EditPaste, [pane] { pane().Paste(); }, [pane](Action& A) { A.Enabled = pane().CanPaste(); });
    t.Bind(Action_EditErase, [pane] { pane().EraseSelection(); },
           [pane](Action& A) { A.Enabled = !pane().ReadOnly() && pane().Selection().Length > 0; });
    t.Bind(Action_EditUndo, [pane] { pane().Undo(); },
           [pane](Action& A) { A.Enabled = !pane().ReadOnly() && pane().CanUndo(); });
    t.Bind(Action_EditRedo, [pane] { pane().Redo(); },
           [pane](Action& A) { A.Enabled = !pane().ReadOnly() && pane().CanRedo(); });
    t.Bind(Action_EditSelAll, [pane] { pane().SelectAll(); }, [pane](Action& A) { A.Enabled = pane().CodesShown(); });
}

// Override codes of the selection.
void BindCodeCommands(Editor& Ed)
{
    using enum ActionId;
    ActionTable& t = Ed.Actions;
    const auto pane = PaneOf(Ed);
    const auto change = [pane](const std::optional<EditorTextChange>& Change, const QString& UndoTitle) {
        if (Change)
            pane().ApplyCodeChange(*Change, UndoTitle);
    };
    t.Bind(Action_EditDelCmd, [&Ed, pane, change] {
        change(DelScriptCmdText(pane().EditorText(), pane().Selection()), Ed.Actions.CaptionOf(Action_DelScriptCmd));
    });
    t.Bind(
        Action_EditSplitCmd, [pane, change] { change(SplitScriptCmdText(pane().EditorText(), pane().Selection()), {}); },
        [pane](Action& A) {
            const QString text = pane().EditorText();
            const TextSelection sel = pane().Selection();
            A.Enabled = InScriptCmd(text, sel, true) && text.mid(sel.Start, sel.Length).contains(u'\\');
        });
    t.Bind(
        Action_EditMergeCmd, [pane, change] { change(MergeScriptCmdText(pane().EditorText(), pane().Selection()), {}); },
        [pane](Action& A) {
            const QString text = pane().EditorText();
            const TextSelection sel = pane().Selection();
            A.Enabled = InScriptCmd(text, sel, true) && text.mid(sel.Start, sel.Length).contains(QLatin1String("}{"));
        });
}

// The alignments, moving between entries and separating one.
void BindLayoutAndMoves(Editor& Ed)
{
    using enum ActionId;
    ActionTable& t = Ed.Actions;
    const auto pane = PaneOf(Ed);
    // One of the three alignments is checked.
    const auto align = [&Ed, pane](ActionId Id, Qt::Alignment Alignment) {
        for (ActionId other : {Action_EditorLeft, Action_EditorRight, Action_EditorCenter})
            Ed.Actions.SetChecked(other, other == Id);
        pane().SetEditorAlignment(Alignment);
    };
    t.Bind(Action_EditorLeft, [align] { align(Action_EditorLeft, Qt::AlignLeft); });
    t.Bind(Action_EditorRight, [align] { align(Action_EditorRight, Qt::AlignRight); });
    t.Bind(Action_EditorCenter, [align] { align(Action_EditorCenter, Qt::AlignHCenter); });

    // Moving between entries; the typed text is in its entry by then (the
    // executor writes it first, also on the first or last entry).
    t.Bind(Action_EditUp, [&Ed, pane] {
        if (EditorMoveToPrevious(Ed))
            pane().FocusEditor();
    });
    t.Bind(Action_EditDown, [&Ed, pane] {
        EditorMoveToNext(Ed);
        pane().FocusEditor();
    });
    t.Bind(Action_EditDownCr, [&Ed, pane] {
        if (EditorMoveDownCr(Ed) == EditorDownCr::Moved)
            pane().AppendEditorLine();
        pane().FocusEditor();
    });

    t.Bind(
        Action_Separate,
        [&Ed, pane] {
            SeparateParams params;
            if (!pane().AskSeparate(SeparateCursorEnabled(Ed), params))
                return;
            SeparateEditorState state;
            state.Text = pane().EditorText();
            state.Caret = pane().Selection().Start;
            state.CodesShown = pane().CodesShown();
            state.Folds = &pane().Folds();
            SeparateEntry(Ed, params, state);
        },
        [&Ed](Action& A) { Action_SeparateUpdate(Ed, A); });
}

} // namespace

void RegisterEditorPaneCommands(Editor& Ed)
{
    BindEditing(Ed);
    BindCodeCommands(Ed);
    BindLayoutAndMoves(Ed);
}
