/*
 * Splits the current entry in two phases. First a SeparatePlan of texts and time lines is made
 * from the caret, a count or an interval, and every reason to refuse is checked while the document
 * is still untouched. Then the undo snapshot is taken, the first part overwrites the entry and the
 * others are inserted behind it, with search hits and selection adjusted to the new rows.
 */
#include "commands/edit/SeparateCommands.h"

#include "core/EntryText.h"
#include "core/MsgBox.h"
#include "core/TextItems.h"
#include "script/TagFolding.h"
#include "editor/Editor.h"

namespace {

bool HasCurrentEntry(const Editor& Ed)
{
    const int index = Ed.Doc.Selection.ItemIndex();
    return index >= 0 && index < Ed.Doc.Count();
}

} // namespace

bool SeparateCursorEnabled(const Editor& Ed)
{
    return HasCurrentEntry(Ed) && !StripTags(Ed.Doc.Items().at(Ed.Doc.Selection.ItemIndex())).isEmpty();
}

bool SeparateEntry(Editor& Ed, const SeparateParams& Params, const SeparateEditorState& State)
{
    if (!HasCurrentEntry(Ed))
        return false;
    Document& doc = Ed.Doc;
    EntrySelection& sel = doc.Selection;
    const int idx = sel.ItemIndex();
    const int top = sel.TopIndex();
    const QString timeLine = doc.TimeList().at(idx);
    const int n = StrToIntRoundDef(Params.NumText, 0);
    const int interval = StrToIntRoundDef(Params.TimeText, 0);

    SeparatePlan plan;
    switch (Params.Mode) {
    case SeparateMode::None:
        return false;
    case SeparateMode::Cursor: {
        // Stands in when the caller gives no fold list, so that a null pointer is not
        // dereferenced.
        static const FoldList noFolds;
        plan = SeparateAtCaret(State.Text, State.Caret, State.CodesShown, State.Folds ? *State.Folds : noFolds,
                               timeLine);
        break;
    }
    case SeparateMode::Count:
    case SeparateMode::Interval: {
        if ((Params.Mode == SeparateMode::Count && n < kSeparateMinCount) ||
            (Params.Mode == SeparateMode::Interval && interval < kSeparateMinInterval))
            return false;
        // The number of parts is worked out before any is built, so a tiny interval over a long
        // time is refused without first filling huge lists.
        const qint64 count = SeparatePartCount(Params.Mode, timeLine, n, interval);
        if (count > kSeparateMaxParts) {
            MsgBox(Ed.Host().MessageOwner(), Ed.Actions.HintOf(ActionId::Action_Separate), MB_OK | MB_ICONWARNING,
                   QStringLiteral("这样拆分将得到 %1 条字幕，超过了 %2 条的上限。\n请加大时间间隔或减少拆分数量。")
                       .arg(count)
                       .arg(kSeparateMaxParts),
                   IDOK);
            return false;
        }
        plan = SeparateTimeLine(Params.Mode, doc.Items().at(idx), timeLine, n, interval);
        break;
    }
    }
    // A way that makes no part leaves the entry as it is.
    if (plan.Count() == 0)
        return false;
    // A single part equal to the entry changes nothing, so no undo step is spent on it.
    if (plan.Count() == 1 && plan.Texts.at(0) == doc.Items().at(idx) && plan.TimeLines.at(0) == timeLine)
        return false;

    Ed.UndoCommand(Ed.Actions.CaptionOf(ActionId::Action_Separate), kUndoSnapshot, UndoItemKind::Snapshot);
    const QString dialog = doc.ScriptDialogList().at(idx);
    const int added = plan.Count() - 1;
    const bool wasUpdating = sel.BrowBoxUpdating();
    sel.BrowBoxBeginUpdate();
    // Search hits after the entry keep pointing at the same entries.
    for (QString& line : doc.SearchList) {
        bool ok = false;
        const int k = line.toInt(&ok);
        // Splitting entry 4 into three adds two rows: hit 7 becomes 9, while hit 4 stays on the
        // first part. Lines that are not numbers are left alone.
        if (ok && k > idx)
            line = QString::number(k + added);
    }
    doc.SetItem(idx, plan.Texts.at(0));
    doc.SetTimeLine(idx, plan.TimeLines.at(0));
    // Part 0 is already in the entry's own row, so the rest starts at 1 in the plan and at idx + 1
    // in the list. Splitting entry 4 into three fills rows 5 and 6, and 4 to 6 are selected next.
    if (added > 0)
        doc.InsertEntries(idx + 1, plan.Texts.mid(1, added), plan.TimeLines.mid(1, added), QStringList(added, dialog));
    sel.SetSelectedRange(idx, idx + plan.Count() - 1, true);
    sel.SetItemIndex(idx);
    sel.SetTopIndex(top);
    if (!wasUpdating)
        sel.BrowBoxEndUpdate();
    doc.ModifySaved = false;
    return true;
}

void Action_SeparateUpdate(const Editor& Ed, Action& A)
{
    A.Enabled = HasCurrentEntry(Ed);
}
