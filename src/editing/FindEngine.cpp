/*
 * Searches and replaces text in the document's entries, one hit per click or the whole document at
 * once. Entries are searched in a form with one character per line break, with codes shown, folded
 * or stripped, and hits are mapped back to stored positions. FindNext runs a find step or a
 * replace step depending on FindState. A replace step leaves its hit in hit_ and the place to go
 * on in ReplOffset; ReplaceDialogReplace uses up that hit before the next search. OpenForFind or
 * OpenForReplace resets this shared state first.
 */
#include "editing/FindEngine.h"

#include "core/Document.h"
#include "core/EntryText.h"
#include "core/MsgBox.h"
#include "core/RegEx.h"
#include "core/RegistryRoutines.h"
#include "core/TextItems.h"
#include "core/UndoRecorder.h"
#include "script/TagFolding.h"

#include <QRegularExpression>
#include <QRegularExpressionMatch>

#include <optional>

namespace {

const QString kFindCaption = QStringLiteral("查找");
const QString kReplaceAllTitle = QStringLiteral("全部替换");

// The position in Tidy of position WorkPos of Work, Tidy being Work with
// some characters taken out (DeleteNullLine only removes).
int TidyPos(const QString& Work, const QString& Tidy, int WorkPos)
{
    // Nothing was removed, so the position holds as it is.
    if (Work == Tidy)
        return WorkPos;
    // Walks both texts together and counts the characters of Tidy met before WorkPos. With Work
    // "aXb", Tidy "ab" and WorkPos 2, "a" is counted and "X" is passed over, giving 1, the place
    // of "b".
    int j = 0;
    for (int i = 0; i < WorkPos && i < Work.size() && j < Tidy.size(); ++i)
        if (Work[i] == Tidy[j])
            ++j;
    return j;
}

// The text of a form without the position lists, when that is cheaper.
QString FormTextOf(const QString& Stored, TextFormKind Kind)
{
    // A text with neither tags nor placeholders reads the same in each form apart from its line
    // breaks. One that holds a placeholder character of its own must take the long way, as
    // FoldTags drops those.
    if (Kind == TextFormKind::Raw || (!HasTags(Stored) && !Stored.contains(FoldPlaceholder)))
        return ToFormBreaks(Stored);
    return MakeEntryTextForm(Stored, Kind).Text;
}

} // namespace

FindEngine::FindEngine(Document& Doc, UndoRecorder& Undo)
    : SearchRangeStr(QStringLiteral("全文"))
    , RadioButtonAllCaption(QStringLiteral("全文"))
    , doc_(Doc)
    , undo_(Undo)
{
}

// The form the find step and the highlighting work in. It is the text as the editor shows it, so
// positions found in it can be marked in the editor without conversion.
TextFormKind FindEngine::EditorKind() const
{
    return View.CodesShown ? TextFormKind::Raw : TextFormKind::Folded;
}

// With codes hidden the replace search sees no trace of them, so a hit may run across a code.
// Positions in this form differ from the editor's and have to go through the stored text.
TextFormKind FindEngine::ReplaceKind() const
{
    return View.CodesShown ? TextFormKind::Raw : TextFormKind::Stripped;
}

static RegExOptions FindOptions(const TFindMode& Mode)
{
    return Mode.MatchCase ? RegExOptions(RegExOption::MultiLine)
                          : RegExOption::MultiLine | RegExOption::IgnoreCase;
}

// ---- matching -----------------------------------------------------------------------

bool FindEngine::FindStr(const QString& SubStr, const QString& Str)
{
    // Tells whether an entry holds the text, and leaves in ReplaceSelStr what was found. A pattern
    // that does not compile throws RegExError, which FindDialogFind catches.
    const QString text = FormTextOf(Str, EditorKind());
    if (FindMode.Wildcard) {
        const QRegularExpression re = CompileRegEx(ToFormBreaks(SubStr), FindOptions(FindMode));
        QString list;
        QRegularExpressionMatchIterator it = re.globalMatch(text);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            // One line per match: the matched text, a tab and its position counted from 1. Pattern
            // "ab" in "xabab" lists "ab" at 2 and at 4. An empty match adds a line too, so it
            // makes the entry a hit.
            list += m.captured(0) + u'\t' + QString::number(m.capturedStart(0) + 1) + QLatin1String("\r\n");
        }
        ReplaceSelStr = list;
        return !list.isEmpty();
    }
    ReplaceSelStr = SubStr;
    const QString sub = ToFormBreaks(SubStr);
    if (FindMode.MatchCase)
        return text.contains(sub);
    return AsciiLower(text).contains(AsciiLower(sub));
}

// Searches one form from Offset on and returns the position of the hit, or 0 for none. Offset and
// result count from 1: "bc" in "abcabc" from Offset 4 gives 5 with Length 2.
int FindEngine::FindStrEx(const QString& SubStr, const QString& FormText, int Offset, int* Length)
{
    const QString str = ToFormBreaks(FormText);
    const QString sub = ToFormBreaks(SubStr);
    ReplaceSelStr = sub;
    if (Length)
        *Length = 0;
    const int from = qMax(0, Offset - 1);
    if (FindMode.Wildcard) {
        const QRegularExpression re = CompileRegEx(sub, FindOptions(FindMode));
        // A start right at the end of the text is still allowed; ReplaceDialogReplace sets such an
        // offset after it has replaced every match of an entry.
        if (from > str.size())
            return 0;
        // The part after the cut is matched on its own ("^" matches at the cut).
        const QRegularExpressionMatch m = re.match(str.mid(from));
        // An empty match counts as no hit. With length 0 the caller's next offset would be the
        // hit's own position, and the search would never get past it.
        if (!m.hasMatch() || m.capturedLength(0) == 0)
            return 0;
        ReplaceSelStr = FromFormBreaks(m.captured(0));
        if (Length)
            *Length = int(m.capturedLength(0));
        // The match position counts from the cut, so the cut is added back: a match at 1 after a
        // cut at 3 gives 1 + 1 + 3 = 5.
        return int(m.capturedStart(0)) + 1 + from;
    }
    if (sub.isEmpty() || from > str.size())
        return 0;
    // The position found in the lowered copy is used for the text itself, which relies on lowering
    // keeping the length.
    const qsizetype hit = FindMode.MatchCase ? str.indexOf(sub, from) : AsciiLower(str).indexOf(AsciiLower(sub), from);
    if (hit < 0)
        return 0;
    if (Length)
        *Length = int(sub.size());
    return int(hit) + 1;
}

QList<TextSelection> FindEngine::HitRanges(const QString& Stored)
{
    QList<TextSelection> ranges;
    const QString text = FormTextOf(Stored, EditorKind());
    const QString sub = ToFormBreaks(FindText);
    // The plain loop below moves on by the length of the needle, so an empty one would never leave
    // its place.
    if (sub.isEmpty())
        return ranges;
    if (FindMode.Wildcard) {
        QRegularExpressionMatchIterator it = CompileRegEx(sub, FindOptions(FindMode)).globalMatch(text);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            // An empty match has nothing to mark.
            if (m.capturedLength(0) > 0)
                ranges.append({int(m.capturedStart(0)), int(m.capturedLength(0))});
        }
        return ranges;
    }
    const QString hay = FindMode.MatchCase ? text : AsciiLower(text);
    const QString needle = FindMode.MatchCase ? sub : AsciiLower(sub);
    // Hits do not overlap, as each search starts behind the last hit: "aa" in "aaa" is found once,
    // at 0.
    for (qsizetype at = hay.indexOf(needle); at >= 0; at = hay.indexOf(needle, at + needle.size()))
        ranges.append({int(at), int(needle.size())});
    return ranges;
}

// Ranges is called with the tidied text and must return positions as the editor counts them, from
// 0. The entry is rewritten only when tidying changed it.
void FindEngine::ShowHit(int Index, const std::function<QList<TextSelection>(const QString&)>& Ranges)
{
    // The views tidy the entry they load; tidy it first so that the marked
    // runs are those of the text the editor shows.
    const QString stored = doc_.Items().value(Index);
    const QString tidy = DeleteNullLine(stored, false);
    if (tidy != stored)
        doc_.SetItem(Index, tidy);
    // The views load the entry before it is marked: the bulk update of the
    // step ends here, as the list shows the hit.
    doc_.Selection.BrowBoxEndUpdate();
    if (Highlight)
        Highlight({Index, Ranges(tidy)});
}

// ---- find steps ---------------------------------------------------------------------

void FindEngine::FindDialogFind()
{
    // One click of a find. Direction All runs through every entry and reports at once; Up and Down
    // stop at the next hit and report only when no further one comes. FindCount adds up the hits
    // over all steps of a pass.
    EntrySelection& sel = doc_.Selection;
    EntryListLock lock(sel);
    const int n = doc_.Count();
    auto examine = [&](int i) {
        if (View.InSelected && !sel.Selected(i))
            return false;
        // An examined entry loses its selection and only a hit gets it back. After a pass the
        // selected entries are therefore the hits, and in a search of the selection the misses
        // drop out of the range.
        sel.SetSelected(i, false);
        return FindStr(FindText, doc_.Items().at(i));
    };
    try {
        if (Direction == FindDirection::All) {
            for (int i = 0; i < n; ++i) {
                if (!examine(i))
                    continue;
                sel.SetItemIndex(i);
                sel.SetSelected(i, true);
                doc_.SearchList.append(QString::number(i));
                ++FindCount;
                FirstFind = false;
            }
            EndFindPass();
        } else {
            const bool down = Direction == FindDirection::Down;
            const int cur = sel.ItemIndex();
            // A pass looks at the current entry first, then moves on from it.
            int start = FirstFind ? cur : (down ? cur + 1 : cur - 1);
            // Without a current entry the pass begins at the end it moves away from: the first
            // entry going down, the last going up.
            if (cur < 0)
                start = down ? 0 : n - 1;
            // Only the near side is limited. Stepping past the far end, say up from entry 0 to -1,
            // leaves the loop without a turn and so ends the pass.
            start = down ? qMax(0, start) : qMin(n - 1, start);
            bool found = false;
            for (int i = start; down ? i < n : i >= 0; i += down ? 1 : -1) {
                if (!examine(i))
                    continue;
                sel.SetItemIndex(i);
                sel.SetSelected(i, true);
                FirstFind = false;
                ++FindCount;
                ShowHit(i, [this](const QString& S) { return HitRanges(S); });
                found = true;
                break;
            }
            if (!found)
                EndFindPass();
        }
    } catch (const RegExError&) {
        // Reported by the pattern's own box.
        FindCount = -1;
    }
    // The current entry gets back the selection that examine took from it. The -1 of a failed
    // pattern counts here too, while a pass that has just been reported has FindCount 0 and is
    // left alone.
    if (FindCount != 0 && sel.ItemIndex() >= 0)
        sel.SetSelected(sel.ItemIndex(), true);
}

void FindEngine::EndFindPass()
{
    const QString p = FindMode.Wildcard ? QStringLiteral("匹配正则表达式 “") : QStringLiteral("含有 “");
    const QString what = p + FindText + QStringLiteral("” 的字幕");
    // Without a hit Direction and FirstFind stay as they are, so the next click makes the same
    // search again.
    if (FindCount <= 0) {
        MsgBox(DialogOwner, kFindCaption, MB_ICONINFORMATION, SearchRangeStr + QStringLiteral("中没有找到") + what);
        return;
    }
    const QString count = QString::number(FindCount) + QStringLiteral(" 条");
    if (Direction == FindDirection::All) {
        MsgBox(DialogOwner, kFindCaption, MB_ICONINFORMATION, SearchRangeStr + QStringLiteral("中找到 ") + count + what);
        doc_.SearchTitle = doc_.Selection.SelCount() > 0 ? p + FindText + u'"' : QString();
    } else {
        MsgBox(DialogOwner, kFindCaption, MB_ICONINFORMATION, SearchRangeStr + QStringLiteral("找到 ") + count + what);
        // The next click searches back the other way. As FirstFind is set again below, it starts
        // with the current entry itself and not with its neighbour.
        Direction = Direction == FindDirection::Down ? FindDirection::Up : FindDirection::Down;
    }
    FindCount = 0;
    FirstFind = true;
}

// ---- replace steps ------------------------------------------------------------------

bool FindEngine::ReplaceDialogFind()
{
    // One search step of a replace. It goes on in the current entry from ReplOffset, then through
    // the following entries from their beginning, and returns true at the first hit. Nothing is
    // replaced here; the hit is kept in hit_ for ReplaceDialogReplace.
    EntrySelection& sel = doc_.Selection;
    EntryListLock lock(sel);
    const int n = doc_.Count();
    if (n > 0) {
        // However the option was ticked (before the dialog opened or in it),
        // a pass in the selection covers every selected entry.
        if (View.InSelected && FindCount == 0)
            GoToFirstSelected();
        const int cur = qBound(0, sel.ItemIndex(), n - 1);
        // The offset belongs to the entry (and the text) it was found in.
        if (cur != offsetIndex_ || doc_.Items().at(cur) != offsetText_)
            ReplOffset = 1;
        // Fixed before the loop, which changes Direction on its way: such a change takes effect
        // only from the next step on. A search of the selection runs forward whatever the
        // direction.
        const bool forward = Direction == FindDirection::Down || View.InSelected;
        const TextFormKind kind = ReplaceKind();
        try {
            for (int i = cur; forward ? i < n : i >= 0; i += forward ? 1 : -1) {
                if (View.InSelected && !sel.Selected(i))
                    continue;
                // The views tidy the entry they load: search that text.
                const QString stored = DeleteNullLine(doc_.Items().at(i), false);
                const EntryTextForm form = MakeEntryTextForm(stored, kind);
                int length = 0;
                const int pos = FindStrEx(FindText, form.Text, ReplOffset, &length);
                if (pos > 0) {
                    // The tidied text must be in the document before the hit is kept, because
                    // ReplaceDialogReplace refuses a hit whose text differs from the entry.
                    if (stored != doc_.Items().at(i))
                        doc_.SetItem(i, stored);
                    ReplaceButtonEnabled = true;
                    sel.SetItemIndex(i);
                    sel.SetSelected(i, true);
                    FirstFind = false;
                    ++FindCount;
                    // The hit counts from 0 and ReplOffset from 1. A hit of length 2 returned as 5
                    // is kept at 4, and the search goes on at 7.
                    hit_ = {i, stored, kind, pos - 1, length};
                    ReplOffset = pos + length;
                    offsetIndex_ = i;
                    offsetText_ = stored;
                    if (!ReplaceAll) {
                        // Converts the hit to editor positions by way of the stored text. In
                        // "ab{\b1}cd" with codes hidden, "bc" is at 1 in "abcd" and stands for
                        // stored 1 to 8. The folded form has one placeholder for the code, so the
                        // marked run goes from 1 to 4: "b", the placeholder and "c".
                        const EntryTextForm shown = MakeEntryTextForm(stored, EditorKind());
                        const int from = shown.FormPos(form.StoredFrom(pos - 1));
                        const int to = shown.FormPos(form.StoredTo(pos - 1, length));
                        ShowHit(i, [from, to](const QString&) { return QList<TextSelection>{{from, to - from}}; });
                    }
                    return true;
                }
                // The offset applied to the entry just left; the next one is searched from its
                // first character.
                ReplOffset = 1;
                if (forward) {
                    sel.SetItemIndex(qMin(sel.ItemIndex() + 1, n - 1));
                    if (sel.ItemIndex() == n - 1)
                        Direction = FindDirection::Up;
                } else {
                    sel.SetItemIndex(qMax(sel.ItemIndex() - 1, 0));
                    if (sel.ItemIndex() == 0)
                        Direction = FindDirection::Down;
                }
            }
        } catch (const RegExError&) {
            // Reported by the pattern's own box; the step ends here.
            regExFailed_ = true;
            if (sel.ItemIndex() >= 0)
                sel.SetSelected(sel.ItemIndex(), true);
            return false;
        }
    }
    // Reached when no entry is left to search, and also when the document has no entries.
    EndReplacePass();
    return false;
}

void FindEngine::EndReplacePass()
{
    // This is what normally ends the loop in ReplaceAllButtonClick.
    ReplaceAll = false;
    QString text;
    if (FindCount > 0) {
        // The message needs both counters, so they are cleared only after it is built. ReplCount
        // may be 0 here, when hits were stepped through without being replaced.
        text = SearchRangeStr + QStringLiteral("共有") + QString::number(ReplCount) + QStringLiteral("处“") + FindText +
               QStringLiteral("”被替换为“") + ReplaceText + QStringLiteral("”");
        FindCount = 0;
        ReplCount = 0;
    } else if (FindMode.Wildcard) {
        text = SearchRangeStr + QStringLiteral("中没有与正则表达式 “") + FindText + QStringLiteral("” 匹配的字符串。");
    } else {
        text = SearchRangeStr + QStringLiteral("中没有找到 “") + FindText + QStringLiteral("”");
    }
    MsgBox(ListOwner, ReplaceTitle, MB_ICONINFORMATION, text);
}

void FindEngine::ReplaceDialogReplace()
{
    EntrySelection& sel = doc_.Selection;
    const int cur = sel.ItemIndex();
    if (cur < 0 || cur >= doc_.Count())
        return;
    const QString old = doc_.Items().at(cur);
    // Only the hit the last search showed is replaced, and only while the
    // entry still reads as it did then.
    if (hit_.Index != cur || hit_.Stored != old)
        return;
    const Hit hit = hit_;
    // Taken out before any early return, so one hit is never used twice; another replacement needs
    // a new search.
    hit_ = Hit();
    const bool wasSelected = sel.Selected(cur);

    QString work;
    int workEnd = -1; // where the replacement ends in work; -1: the whole entry was done
    if (FindMode.Wildcard && ReplaceText.contains(u'$')) {
        // Group references: every match of the entry is replaced at once.
        FoldList folds;
        // Here the entry is worked on in its folded form and not in the form of the hit, so that
        // the codes come back from folds after the replacement.
        const QString folded = FoldTags(old, View.CodesShown, folds);
        const RegExOptions options = FindMode.MatchCase ? RegExOptions(RegExOption::None) : RegExOption::IgnoreCase;
        try {
            work = RegExReplace(ToFormBreaks(folded), ToFormBreaks(FindText), ReplaceText, options);
        } catch (const RegExError&) {
            return;
        }
        work = UnfoldTags(FromFormBreaks(work), View.CodesShown, folds);
    } else {
        const EntryTextForm form = MakeEntryTextForm(old, hit.Kind);
        const int from = form.StoredFrom(hit.Pos);
        const int to = form.StoredTo(hit.Pos, hit.Len);
        // Codes the form did not show stay, in front of the new text.
        const QString hidden = form.HiddenWithin(old, hit.Pos, hit.Len);
        // With "ab{\b1}cd", the hit "bc" and the new text "X", this joins "a", the hidden "{\b1}",
        // "X" and "d" into "a{\b1}Xd". workEnd is then 1 + 5 + 1 = 7, right behind the "X".
        work = old.left(from) + hidden + ReplaceText + old.mid(to);
        workEnd = from + int(hidden.size() + ReplaceText.size());
    }
    // A replacement that changes nothing makes no undo step and is not counted. The search still
    // moves on, as ReplOffset already lies behind the hit.
    if (work == old)
        return;

    // The undo step has to be recorded before SetItem changes the entry. While replacing all in
    // the selection, only the first change records one, so a single undo takes back the whole run.
    if (!ReplaceAll) {
        undo_.UndoCommand(ReplaceTitle, kUndoSnapshot, UndoItemKind::Snapshot);
    } else if (!replaceAllRecorded_) {
        undo_.UndoCommand(kReplaceAllTitle, kUndoSnapshot, UndoItemKind::Snapshot);
        replaceAllRecorded_ = true;
    }
    const QString text = DeleteNullLine(work, false);
    doc_.SetItem(cur, text);
    // The next search goes on after the new text (after the whole entry when
    // every match was replaced), never into what was just put in.
    const EntryTextForm now = MakeEntryTextForm(text, hit.Kind);
    // workEnd is carried over to the tidied text, then to the searched form, then counted from 1.
    // For "a{\b1}Xd" with codes hidden, 7 becomes 2 in "aXd" and the offset 3, so the search goes
    // on at "d".
    ReplOffset = workEnd < 0 ? int(now.Text.size()) + 1 : now.FormPos(TidyPos(work, text, workEnd)) + 1;
    offsetIndex_ = cur;
    offsetText_ = text;
    ++ReplCount;
    doc_.ModifySaved = false;
    sel.SetSelected(cur, wasSelected);
}

void FindEngine::FindNext()
{
    // Cleared for each step, so that ReplaceAllButtonClick sees only whether the step it has just
    // made failed.
    regExFailed_ = false;
    if (FindText.isEmpty())
        return;
    // Old selections would mix with the hits of the search. In a search of the selection they are
    // the range itself and must stay.
    if (NewShow && !View.InSelected)
        doc_.Selection.ClearListBoxSelect();
    EntryListLock lock(doc_.Selection);
    InsertFindItems(FindText);
    if (FindState) {
        FindDialogFind();
    } else {
        InsertReplaceItems(ReplaceText);
        ReplaceDialogFind();
    }
}

void FindEngine::ReplaceButtonClick()
{
    // Without a hit so far the click only searches. Later clicks replace the hit on show and then
    // look for the next one.
    if (FindCount > 0)
        ReplaceDialogReplace();
    FindNext();
}

ReplaceAllResult FindEngine::ReplaceAllButtonClick()
{
    // Goes one of two ways: in the selection it repeats the single replace step until the pass
    // ends, otherwise ReplaceAllEntries handles all entries at once. Only the second way fills in
    // the result.
    ReplaceAllResult result;
    if (FindText.isEmpty())
        return result;
    InsertFindItems(FindText);
    InsertReplaceItems(ReplaceText);
    EntrySelection& sel = doc_.Selection;
    EntryListLock lock(sel);
    FindBoxIndexKeep = sel.ItemIndex();
    FindBoxTopIndexKeep = sel.TopIndex();
    replaceAllRecorded_ = false;
    if (View.InSelected) {
        // Steps until a replace search ends its pass; a pattern that fails
        // ends it too (its step would fail again on every turn).
        ReplaceAll = true;
        while (ReplaceAll) {
            ReplaceButtonClick();
            // With an empty search text FindNext returns before any search, so EndReplacePass
            // would never run to stop the loop.
            if (regExFailed_ || FindText.isEmpty())
                ReplaceAll = false;
        }
    } else {
        result = ReplaceAllEntries();
    }
    replaceAllRecorded_ = false;
    // Laid out for replacing again.
    OpenForReplace(QString());
    FindBoxIndexKeep = -1;
    FindBoxTopIndexKeep = -1;
    if (result.Count != 0 && sel.ItemIndex() >= 0)
        sel.SetSelected(sel.ItemIndex(), true);
    return result;
}

ReplaceAllResult FindEngine::ReplaceAllEntries()
{
    const QString find = ToFormBreaks(FindText);
    const bool skip = View.CodesShown;
    // The work is done on this list and handed back only at the end. A pattern that fails leaves
    // the document unchanged, and the whole run is one undo step.
    QStringList texts = doc_.Items();
    int count = 0;
    // Each entry in its folded form with one character per line break;
    // entries without a hit stay exactly as they are.
    auto replaceIn = [&](QString& Entry, const std::function<std::optional<QString>(const QString&)>& Replace) {
        FoldList folds;
        const QString form = ToFormBreaks(FoldTags(Entry, skip, folds));
        if (const std::optional<QString> replaced = Replace(form))
            Entry = UnfoldTags(FromFormBreaks(*replaced), skip, folds);
    };
    try {
        if (FindMode.Wildcard) {
            const QRegularExpression re = CompileRegEx(find, FindOptions(FindMode));
            for (QString& entry : texts) {
                replaceIn(entry, [&](const QString& Form) -> std::optional<QString> {
                    QString out;
                    qsizetype last = 0;
                    int here = 0;
                    QRegularExpressionMatchIterator it = re.globalMatch(Form);
                    while (it.hasNext()) {
                        const QRegularExpressionMatch m = it.next();
                        // Copies the text between the last match and this one, then the expanded
                        // replacement. With "ab" replaced by "-", "xabyab" becomes "x-", then
                        // "x-y-", and two hits are counted.
                        out += QStringView(Form).mid(last, m.capturedStart(0) - last);
                        out += ExpandReplacement(ReplaceText, m);
                        last = m.capturedEnd(0);
                        ++here;
                    }
                    if (here == 0)
                        return std::nullopt;
                    out += QStringView(Form).mid(last);
                    count += here;
                    return TrimCtl(out);
                });
            }
            // The pattern way reports only this run. The plain way keeps the counter, so its
            // message includes replacements made one by one since the counter was last cleared;
            // the returned count does not.
            ReplCount = 0;
        } else {
            const Qt::CaseSensitivity cs = FindMode.MatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
            const ReplaceFlags flags = FindMode.MatchCase ? ReplaceFlags(ReplaceFlag::ReplaceAll)
                                                          : ReplaceFlag::ReplaceAll | ReplaceFlag::IgnoreCase;
            for (QString& entry : texts) {
                replaceIn(entry, [&](const QString& Form) -> std::optional<QString> {
                    if (find.isEmpty() || !Form.contains(find, cs))
                        return std::nullopt;
                    int here = 0;
                    const QString out = ReplaceTextCount(Form, find, ReplaceText, flags, here);
                    count += here;
                    return out;
                });
            }
        }
    } catch (const RegExError&) {
        // The pattern's own box was the message.
        ReplCount = 0;
        return {-1};
    }
    if (count > 0) {
        undo_.UndoCommand(kReplaceAllTitle, kUndoSnapshot, UndoItemKind::Snapshot);
        doc_.SetItems(texts);
        doc_.ModifySaved = false;
    }
    ReplCount += count;
    QString text;
    if (ReplCount < 1) {
        text = FindMode.Wildcard
                   ? QStringLiteral("全文中没有与正则表达式 “") + FindText + QStringLiteral("” 匹配的字符串。")
                   : QStringLiteral("全文中没有找到 “") + FindText + QStringLiteral("”");
    } else {
        text = QStringLiteral("全文中共有 ") + QString::number(ReplCount) + QStringLiteral(" 处 “") + FindText +
               QStringLiteral("” 被替换为“") + ReplaceText + QStringLiteral("”");
    }
    MsgBox(MainOwner, ReplaceTitle, MB_ICONINFORMATION, text);
    return {count};
}

// ---- the dialog's life --------------------------------------------------------------

static QString FindTextOfSelection(const QString& EditorSelection)
{
    QString s = EditorSelection;
    // The pair goes first: taken one by one, "\r\n" would turn into two line breaks of the entry.
    s.replace(QLatin1String("\r\n"), kHardBreak).replace(u'\r', kHardBreak).replace(u'\n', kHardBreak);
    return s;
}

void FindEngine::OpenForFind(const QString& EditorSelection)
{
    doc_.SearchList.clear();
    // Without a selection in the editor the last search text is kept.
    if (!EditorSelection.isEmpty())
        FindText = FindTextOfSelection(EditorSelection);
    ReplaceAll = false;
    FindState = true;
    FirstFind = true;
    NewShow = true;
    FindCount = 0;
    ReplOffset = 1;
    hit_ = Hit();
    FindTextChanged();
}

void FindEngine::OpenForReplace(const QString& EditorSelection)
{
    // The replace steps know only forward and backward; All would count as backward there.
    if (Direction == FindDirection::All)
        Direction = FindDirection::Down;
    if (!EditorSelection.isEmpty())
        FindText = FindTextOfSelection(EditorSelection);
    ReplaceAll = false;
    FirstFind = true;
    FindState = false;
    NewShow = true;
    FindCount = 0;
    ReplCount = 0;
    ReplOffset = 1;
    // No entry has this index, so the next replace search starts at the first character of its
    // entry.
    offsetIndex_ = -1;
    hit_ = Hit();
    if (View.InSelected)
        GoToFirstSelected();
    FindTextChanged();
}

void FindEngine::GoToFirstSelected()
{
    const QList<int> selected = doc_.Selection.SelectedIndexes();
    if (selected.isEmpty())
        return;
    doc_.Selection.SetItemIndex(selected.first());
    // The search starts at the beginning of that entry.
    offsetIndex_ = -1;
}

void FindEngine::FindTextChanged()
{
    // Hits of the old text no longer count. With FindCount at 0 the replace button searches first
    // and cannot put the new text in place of an old hit.
    FindCount = 0;
    ReplCount = 0;
    ReplaceButtonEnabled = false;
}

void FindEngine::DirectionAllChosen()
{
    // A pass over all entries adds to FindCount, so hits from earlier single steps must not be
    // left in it.
    FindCount = 0;
}

void FindEngine::UpdateRangeWording()
{
    ReplaceButtonEnabled = FindCount > 0;
    RadioButtonAllCaption = InterfaceText(View.InSelected ? QStringLiteral("所选") : QStringLiteral("全文"));
    // The wording that starts the result messages. While the dialog is not visible it stays the
    // same as the radio button's caption; otherwise a search of the selection takes precedence
    // over the direction.
    SearchRangeStr = RadioButtonAllCaption;
    if (!View.DialogVisible)
        return;
    if (View.InSelected)
        SearchRangeStr = InterfaceText(QStringLiteral("所选区域"));
    else if (Direction == FindDirection::Up)
        SearchRangeStr = InterfaceText(QStringLiteral("从开始查找处到文件首"));
    else if (Direction == FindDirection::Down)
        SearchRangeStr = InterfaceText(QStringLiteral("从开始查找处到文件尾"));
    else
        SearchRangeStr = InterfaceText(QStringLiteral("全文"));
}

void FindEngine::HighlightFindText()
{
    // Marks every hit of the search text in the current entry without searching on or counting. An
    // empty search text gives no runs to mark.
    const int cur = doc_.Selection.ItemIndex();
    if (cur < 0 || cur >= doc_.Count())
        return;
    try {
        // Compiled (and reported) before the views change.
        if (FindMode.Wildcard && !FindText.isEmpty())
            CompileRegEx(ToFormBreaks(FindText), FindOptions(FindMode));
        ShowHit(cur, [this](const QString& S) { return HitRanges(S); });
    } catch (const RegExError&) {
        // Reported by the pattern's own box.
    }
}

// ---- histories and parameters -------------------------------------------------------

void FindEngine::InsertHistoryItem(QStringList& Items, const QString& Text)
{
    if (Text.isEmpty())
        return;
    // Removing before prepending moves a repeated text to the front: "c" added to "a", "b", "c"
    // gives "c", "a", "b".
    Items.removeAll(Text);
    Items.prepend(Text);
    while (Items.size() > FindHistoryMax)
        Items.removeLast();
}

static QStringList HistoryOf(const QString& Text)
{
    QStringList items;
    // Splits at the separator SaveParams joins with. An empty value splits into one empty line,
    // which is skipped, so a missing history gives an empty list.
    for (const QString& line : Text.split(QStringLiteral("\r\n")))
        if (!line.isEmpty() && items.size() < FindHistoryMax)
            items.append(line);
    return items;
}

void FindEngine::LoadParams()
{
    const QString key = QString::fromLatin1(FindDialogKey);
    FindMode.Wildcard = RegReadBool(key, QStringLiteral("Regular"), false);
    FindMode.MatchCase = RegReadBool(key, QStringLiteral("Case"), false);
    FindItems = HistoryOf(RegReadStr(key, QStringLiteral("FindItems"), QString()));
    ReplaceItems = HistoryOf(RegReadStr(key, QStringLiteral("ReplaceItems"), QString()));
}

bool FindEngine::SaveParams() const
{
    return SaveParams(FindMode, FindItems, ReplaceItems);
}

bool FindEngine::SaveParams(const TFindMode& Mode, const QStringList& FindItems, const QStringList& ReplaceItems)
{
    Registry reg;
    if (!reg.OpenKey(QString::fromLatin1(FindDialogKey), true))
        return false;
    bool ok = reg.WriteBool(QStringLiteral("Regular"), Mode.Wildcard);
    // The write stands before "&& ok" so that it is carried out even when an earlier one failed.
    // The result is true only if all four succeed.
    ok = reg.WriteBool(QStringLiteral("Case"), Mode.MatchCase) && ok;
    ok = reg.WriteString(QStringLiteral("FindItems"), FindItems.join(QStringLiteral("\r\n"))) && ok;
    ok = reg.WriteString(QStringLiteral("ReplaceItems"), ReplaceItems.join(QStringLiteral("\r\n"))) && ok;
    return ok;
}
