/*
 * Strips the selected entries down to their plain text as one undo step, and binds that command so
 * that it is enabled only while something is selected.
 */
#include "commands/effects/OverrideCodeCommands.h"

#include "core/EntrySelection.h"
#include "core/EntryText.h"
#include "core/Progress.h"
#include "editor/Editor.h"

void Action_DelScriptCmdExecute(Editor& Ed)
{
    Document& doc = Ed.Doc;
    EntrySelection& sel = doc.Selection;
    if (sel.SelCount() == 0) {
        return;
    }
    // The snapshot is taken before the first entry changes, so one undo brings them all back.
    Ed.UndoCommand(Ed.Actions.CaptionOf(ActionId::Action_DelScriptCmd), kUndoSnapshot, UndoItemKind::Snapshot);
    const int current = sel.ItemIndex();
    const int top = sel.TopIndex();
    ProgressDisplay* progress = Ed.Host().Progress();
    if (progress)
        progress->ShowProgressBar();
    {
        EntryListLock lock(sel);
        const int count = doc.Count();
        int shown = 0;
        for (int i = 0; i < count; ++i) {
            // Runs from 1 to 100: with 200 entries, the first gives 1 and the last 99 + 1.
            const int percent = i * 100 / count + 1;
            if (progress && percent > shown) {
                shown = percent;
                progress->SetPosition(percent);
            }
            if (!sel.Selected(i))
                continue;
            doc.SetItem(i, StripTags(doc.Items().at(i)));
            sel.SetSelected(i, true);
        }
    }
    // The current and top rows are put back after the list lock has ended.
    sel.SetItemIndex(current);
    sel.SetTopIndex(top);
    doc.ModifySaved = false;
    if (progress)
        progress->HideProgressBar();
}

void RegisterOverrideCodeCommands(Editor& Ed)
{
    Ed.Actions.Bind(ActionId::Action_DelScriptCmd, [&Ed] { Action_DelScriptCmdExecute(Ed); },
                    [&Ed](Action& A) { A.Enabled = Ed.Doc.Selection.SelCount() > 0; });
}
