/*
 * Blanks the texts or the time lines of the selected entries in one pass from the last to the
 * first, after recording the undo step, and leaves the document marked as changed.
 */
#include "editor/SelectionClearing.h"

#include "core/Document.h"
#include "core/EntrySelection.h"
#include "core/Progress.h"
#include "core/TimeCode.h"
#include "core/UndoRecorder.h"
#include "editor/Editor.h"
#include "effects/Stereo3dLine.h"

void ClearSelAll(Editor& Ed, const QString& Cap, bool ClearText)
{
    Document& doc = Ed.Doc;
    EntrySelection& sel = doc.Selection;
    if (sel.SelCount() == 0)
        return;
    ProgressDisplay* progress = Ed.Host().Progress();
    if (progress)
        progress->ShowProgressBar();
    Ed.UndoCommand(Cap, kUndoSnapshot, UndoItemKind::Snapshot);
    doc.SearchList.clear();
    {
        EntryListLock lock(doc.Selection);
        // Must come before the loop, which tests the selection entry by entry and would otherwise
        // miss the partners.
        Selecte3DLines(doc, Ed.Batch());
        const int count = doc.Count();
        int shown = 0;
        for (int i = count - 1; i >= 0; --i) {
            // With 200 entries, i = 199 gives 0 and i = 100 gives 50; the bar is touched only when
            // the whole percentage grows.
            const int percent = (count - i) * 100 / count;
            if (progress && percent > shown) {
                shown = percent;
                progress->SetPosition(percent);
            }
            if (!sel.Selected(i))
                continue;
            if (ClearText)
                doc.SetItem(i, QString());
            else
                doc.SetTimeLine(i, kBlankTimeLine);
        }
    }
    doc.ModifySaved = false;
    if (progress)
        progress->HideProgressBar();
}
