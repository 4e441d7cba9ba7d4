/*
 * Edits the entry list around the current selection: adding, erasing, merging and tidying entries,
 * and selecting all or inverting the selection. The commands that edit here take an undo snapshot
 * and then change the Document, because the snapshot must hold the state an undo returns to; the
 * two clearing commands hand everything to ClearSelAll. Indexes, texts and times are read before
 * rows are removed, since a deletion shifts what follows. RegisterEntryCommands ties each command
 * to its action, mostly with a callback that decides when it is enabled.
 */
#include "commands/edit/EntryCommands.h"

#include "core/EntryText.h"
#include "core/MsgBox.h"
#include "core/Progress.h"
#include "core/TimeCode.h"
#include "effects/Stereo3dLine.h"
#include "script/DialogFields.h"
#include "editor/Editor.h"

#include <QSet>

namespace {


QString EraseTitle(const Editor& Ed, ActionId Sender)
{
    using enum ActionId;
    switch (Sender) {
    case Action_2DSub:
    case Action_DelCountDown:
    case Action_3DSub:
        return Ed.Actions.CaptionOf(Sender);
    case Action_Cut:
        return QStringLiteral("剪切所选条");
    default:
        return QStringLiteral("删除所选条");
    }
}

// Shared by insert, append and the refill after an erase that left nothing, so new rows get the
// same default dialogue fields in all three cases.
void InsertEmptyEntry(Editor& Ed, int Index)
{
    Ed.Doc.InsertNullRow(Index, 0, QString(), false, DefaultScriptDialog(Ed.Doc));
}

} // namespace

void Action_InsertExecute(Editor& Ed)
{
    Document& doc = Ed.Doc;
    Ed.UndoCommand(Ed.Actions.CaptionOf(ActionId::Action_Insert), kUndoSnapshot, UndoItemKind::Snapshot);
    if (doc.Selection.SelCount() > 0)
        doc.Selection.SetSelected(doc.Selection.ItemIndex(), false);
    // A negative current index is raised to 0, so the new entry then goes to the top.
    InsertEmptyEntry(Ed, qMax(0, doc.Selection.ItemIndex()));
}

void Action_AppendExecute(Editor& Ed)
{
    Document& doc = Ed.Doc;
    Ed.UndoCommand(Ed.Actions.CaptionOf(ActionId::Action_Append), kUndoSnapshot, UndoItemKind::Snapshot);
    // In an empty document -1 makes the insert position below 0. With five entries and the last
    // one (4) current, the position is 5, the end of the list.
    const int index = doc.Count() > 0 ? doc.Selection.ItemIndex() : -1;
    if (doc.Count() > 0)
        doc.Selection.SetSelected(index, false);
    InsertEmptyEntry(Ed, qMin(index + 1, doc.Count()));
}

void Action_EraseExecute(Editor& Ed)
{
    // Must come before the count and the erase, so that whatever it adds to the selection is both
    // counted and deleted. The count in turn has to be read before the erase, which replaces the
    // selection.
    Selecte3DLines(Ed.Doc, Ed.Batch());
    const int n = Ed.Doc.Selection.SelCount();
    EraseExecute(Ed, ActionId::Action_Erase);
    MsgBox(Ed.Host().MessageOwner(), Ed.Actions.HintOf(ActionId::Action_Erase), MB_OK | MB_ICONINFORMATION,
           QStringLiteral("有 %1 条所选字幕被删除！").arg(n), IDYES);
}

void EraseExecute(Editor& Ed, ActionId Sender)
{
    Document& doc = Ed.Doc;
    EntrySelection& sel = doc.Selection;
    // A lone blank entry is what erasing everything would leave anyway, so it returns before an
    // undo step that would change nothing is recorded.
    if (doc.Count() == 1 && doc.Items().value(0).isEmpty() && doc.TimeList().value(0) == kBlankTimeLine)
        return;
    if (sel.SelCount() == 0)
        return;
    Ed.UndoCommand(EraseTitle(Ed, Sender), kUndoSnapshot, UndoItemKind::Snapshot);
    // The hits are kept as entry numbers, which would point at the wrong entries once rows are
    // gone.
    doc.SearchList.clear();
    {
        EntryListLock lock(doc.Selection);
        // All in one pass; the first erased place becomes current when an
        // entry is left there.
        const QList<int> erased = sel.SelectedIndexes();
        // Erasing 2, 3 and 5 from eight entries leaves the old 0, 1, 4, 6 and 7, so place 2, the
        // next current one, then holds the old entry 4.
        doc.DeleteEntriesAt(erased);
        sel.SetItemIndex(erased.first());
        if (doc.Count() == 0)
            InsertEmptyEntry(Ed, 0);
        // Asks the selection for its index again instead of reusing erased.first(), which lies
        // past the end when the tail was erased: 6 and 7 of eight leave only 0 to 5.
        sel.SetSelected(sel.ItemIndex(), true);
    }
    doc.ModifySaved = false;
}

void Action_ClearSelAllExecute(Editor& Ed)
{
    ClearSelAll(Ed, Ed.Actions.CaptionOf(ActionId::Action_ClearSelAll), true);
}

void Action_ClearTimeListExecute(Editor& Ed)
{
    ClearSelAll(Ed, Ed.Actions.CaptionOf(ActionId::Action_ClearTimeList), false);
}

// One pass finds both ends: f is the first selected entry, l moves along the selected ones after
// it. With 2, 5, 6 and 9 selected the result is 2 to 6, so the unselected 3 and 4 are merged as
// well.
bool MergeRange(const Editor& Ed, int& First, int& Last)
{
    const EntrySelection& sel = Ed.Doc.Selection;
    int f = -1, l = -1;
    for (int i = 0; i < Ed.Doc.Count(); ++i) {
        if (sel.Selected(i)) {
            // A gap right after the first selected entry does not end the search, because l is
            // still negative there; only a gap after a second selected entry does.
            if (f < 0)
                f = i;
            else
                l = i;
        } else if (l >= 0) {
            break;
        }
    }
    // A single selected entry leaves l at -1; First and Last then keep the caller's values.
    if (f < 0 || l < 0)
        return false;
    First = f;
    Last = l;
    return true;
}

// Each text is compared with the whole result so far, not with the text before it: "A", "A", "B"
// gives "A\NB", while "A", "B", "B" gives "A\NB\NB".
QString MergedText(const QStringList& Texts)
{
    // Stripping leaves a text without a tag pair ("{...}" or "<...>") as it
    // is: while the joined text has none it is its own stripped form, and
    // only its pair marks are followed as it grows, not the whole text
    // stripped again for every entry.
    struct Marks {
        bool open[2] = {false, false};
        bool pair[2] = {false, false};
        void add(const QString& Part)
        {
            static const QChar opens[2] = {u'{', u'<'};
            static const QChar closes[2] = {u'}', u'>'};
            for (int k = 0; k < 2; ++k) {
                const qsizetype at = Part.indexOf(opens[k]);
                const bool closed = Part.contains(closes[k]);
                // A pair counts when the closing mark follows an opening one, in this part or from
                // an earlier part: "a{b" and then "c}d" make one, "}{" alone does not. It has to
                // run before open is updated, or an opening mark later in the same part would
                // match a closing one before it.
                pair[k] = pair[k] || (open[k] && closed) || (at >= 0 && Part.indexOf(closes[k], at + 1) >= 0);
                open[k] = open[k] || at >= 0;
            }
        }
        bool tags() const { return pair[0] || pair[1]; }
    } marks;
    // Room for every text at once: appending 100,000 texts one by one
    // otherwise moves the growing text again and again.
    qsizetype room = 0;
    // The extra two characters are for the "\N" put before each further text.
    for (const QString& t : Texts)
        room += t.size() + 2;
    QString text;
    text.reserve(room);
    text += Texts.first();
    marks.add(text);
    // Kept only for a tagged text: a copy of the untagged one would be
    // copied again by every append.
    QString stripped = marks.tags() ? StripTags(text) : QString();
    for (qsizetype c = 1; c < Texts.size(); ++c) {
        const QString& next = Texts[c];
        if (StripTags(next) == (marks.tags() ? stripped : text))
            continue;
        const QString part = QStringLiteral("\\N") + next;
        text += part;
        marks.add(part);
        if (marks.tags())
            stripped = StripTags(text);
    }
    return text;
}

void Action_MergeExecute(Editor& Ed)
{
    Document& doc = Ed.Doc;
    int first = 0, last = 0;
    if (!MergeRange(Ed, first, last))
        return;
    // Recorded only once a range is known, so a merge that cannot happen leaves no undo step.
    Ed.UndoCommand(Ed.Actions.CaptionOf(ActionId::Action_Merge), kUndoSnapshot, UndoItemKind::Snapshot);
    const QString timeLine =
        GetStartTime(doc.TimeList()[first]) + kTimeLineArrow + GetEndTime(doc.TimeList()[last]);
    const QString text = MergedText(doc.Items().mid(first, last - first + 1));
    {
        EntryListLock lock(doc.Selection);
        // The first row stays and is overwritten, the others go: for 2 to 6, four entries from 3
        // on. The joined text and time line were built above because their sources vanish here.
        doc.DeleteEntries(first + 1, last - first);
        doc.SetItem(first, text);
        doc.SetTimeLine(first, timeLine);
        doc.Selection.SetItemIndex(first);
    }
    doc.ModifySaved = false;
}

void Action_DelNullLineExecute(Editor& Ed)
{
    Document& doc = Ed.Doc;
    bool recorded = false;
    {
        EntryListLock lock(doc.Selection);
        // Entries left empty go in one step at the end.
        QList<int> emptied;
        const int count = doc.Count();
        for (int i = 0; i < count; ++i) {
            if (!doc.Selection.Selected(i))
                continue;
            const QString text = doc.Items()[i];
            const QString cleaned = DeleteNullLine(text, true);
            // The snapshot is taken once, at the first entry that will change. The isEmpty test
            // also catches an entry that was empty from the start: its text does not differ, yet
            // it will be deleted.
            if (!recorded && (cleaned != text || cleaned.isEmpty())) {
                Ed.UndoCommand(Ed.Actions.HintOf(ActionId::Action_DelNullLine), kUndoSnapshot, UndoItemKind::Snapshot);
                recorded = true;
            }
            if (cleaned.isEmpty())
                emptied.append(i);
            else if (cleaned != text)
                doc.SetItem(i, cleaned);
        }
        if (!emptied.isEmpty())
            doc.DeleteEntriesAt(emptied);
    }
    if (recorded) {
        doc.ModifySaved = false;
    }
}

void Action_SelectAllExecute(Editor& Ed)
{
    EntrySelection& sel = Ed.Doc.Selection;
    sel.BrowBoxBeginUpdate();
    // The current entry and the scroll position are read before the selection changes and put back
    // afterwards, so the list stays where the user had it.
    const int current = sel.ItemIndex();
    const int top = sel.TopIndex();
    sel.SelectAll();
    sel.SetItemIndex(current);
    sel.SetTopIndex(top);
    if (!Ed.Batch())
        Ed.Host().FocusEntryList();
    sel.BrowBoxEndUpdate();
    if (Ed.Batch()) {
        if (Action* a = Ed.Actions.Find(ActionId::Action_FindInSelected))
            a->Checked = false;
    }
}

void Action_ReSelAllExecute(Editor& Ed)
{
    Document& doc = Ed.Doc;
    EntrySelection& sel = doc.Selection;
    sel.BrowBoxBeginUpdate();
    const int top = sel.TopIndex();
    const int current = sel.ItemIndex();
    QList<int> keepOff = sel.SelectedIndexes();
    // Fixed before the loop because the loop appends to the same list; the partners added are not
    // looked up in turn.
    const qsizetype selectedCount = keepOff.size();
    for (qsizetype k = 0; k < selectedCount; ++k) {
        int partner = keepOff[k];
        if (Is3dLine(doc, partner, Ed.Batch()).Is3D)
            keepOff.append(partner);
    }
    // Starts with every entry selected and takes out those in keepOff: with five entries, 1
    // selected and 3 its partner, entries 0, 2 and 4 end up selected.
    QList<bool> flags(doc.Count(), true);
    for (int i : keepOff) {
        if (i >= 0 && i < flags.size())
            flags[i] = false;
    }
    sel.SetSelectedFlags(flags);
    sel.SetItemIndex(current);
    sel.SetTopIndex(top);
    if (!Ed.Batch())
        Ed.Host().FocusEntryList();
    sel.BrowBoxEndUpdate();
}

void Action_SelectionNeededUpdate(const Editor& Ed, Action& A)
{
    A.Enabled = Ed.Doc.Selection.SelCount() > 0;
}

void Action_MergeUpdate(const Editor& Ed, Action& A)
{
    A.Enabled = Ed.Doc.Selection.SelCount() >= 2;
}

void Action_EraseUpdate(const Editor& Ed, Action& A)
{
    A.Enabled = Ed.Host().EntryListFocused() || Ed.Batch();
}

void RegisterEntryCommands(Editor& Ed)
{
    ActionTable& t = Ed.Actions;
    // Insert and append do not test the selection themselves; for their actions this callback
    // does. The handlers hold the editor by reference, so they must not run after it is gone.
    const auto selectionNeeded = [&Ed](Action& A) { Action_SelectionNeededUpdate(Ed, A); };
    t.Bind(ActionId::Action_Insert, [&Ed] { Action_InsertExecute(Ed); }, selectionNeeded);
    t.Bind(ActionId::Action_Append, [&Ed] { Action_AppendExecute(Ed); }, selectionNeeded);
    t.Bind(ActionId::Action_Erase, [&Ed] { Action_EraseExecute(Ed); },
           [&Ed](Action& A) { Action_EraseUpdate(Ed, A); });
    t.Bind(ActionId::Action_ClearSelAll, [&Ed] { Action_ClearSelAllExecute(Ed); }, selectionNeeded);
    t.Bind(ActionId::Action_ClearTimeList, [&Ed] { Action_ClearTimeListExecute(Ed); },
           selectionNeeded);
    t.Bind(ActionId::Action_Merge, [&Ed] { Action_MergeExecute(Ed); },
           [&Ed](Action& A) { Action_MergeUpdate(Ed, A); });
    t.Bind(ActionId::Action_DelNullLine, [&Ed] { Action_DelNullLineExecute(Ed); }, selectionNeeded);
    t.Bind(ActionId::Action_SelectAll, [&Ed] { Action_SelectAllExecute(Ed); });
    t.Bind(ActionId::Action_ReSelAll, [&Ed] { Action_ReSelAllExecute(Ed); });
}
