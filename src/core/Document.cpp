/*
 * Holds the entries as three parallel lists (texts, time lines, script dialogs), where one index
 * names the same entry in each. A change of the entry count announces itself first, drops the time
 * index, alters the lists, corrects Selection and, where needed, other holders of entry numbers,
 * and only then reports completion, so receivers of the second signal find matching state.
 * Look-ups by time line scan the list at first and then build a hash that SetTimeLine keeps
 * current. During a bulk change InsertNullRow adds its texts to SubTitleTextList, and
 * AssignSubTitleTextList later brings that list into the entries.
 */
#include "core/Document.h"

#include "core/TimeCode.h"

#include <algorithm>

namespace {

bool InRange(int Index, qsizetype Count)
{
    return Index >= 0 && Index < Count;
}

} // namespace

Document::Document(QObject* parent)
    : QObject(parent)
{
}

// Reports the change even when Value equals the old text; an index outside the list gives false
// and no signal.
bool Document::setLine(QStringList& List, int Index, const QString& Value, EntryList Which)
{
    if (!InRange(Index, List.size()))
        return false;
    List[Index] = Value;
    Q_EMIT EntriesChanged(Index, Index, Which);
    return true;
}

// A list equal to the present one sends no signal, so receivers hear only of real changes.
void Document::setList(QStringList& Target, const QStringList& List, DocumentList Which)
{
    if (Target == List)
        return;
    Target = List;
    Q_EMIT DocumentListChanged(Which);
}

void Document::SetOtherEventsList(const QStringList& List, const QList<int>& Places)
{
    // Places is cut or padded with 0 to one number per line: three lines with places {4} get {4,
    // 0, 0}. The comparison below uses this evened-out list, so surplus places alone do not count
    // as a change.
    QList<int> places = Places.mid(0, List.size());
    places.resize(List.size(), 0);
    if (otherEvents_ == List && otherPlaces_ == places)
        return;
    otherEvents_ = List;
    otherPlaces_ = places;
    Q_EMIT DocumentListChanged(DocumentList::OtherEvents);
}

void Document::otherPlacesInserted(int Index, int Count)
{
    // A line stays before the entry it came before; new entries at its
    // place go in front of it.
    for (int& place : otherPlaces_) {
        if (place >= Index)
            place += Count;
    }
}

// Removed must be ascending, since the binary search counts the removed entries below each place.
// With Removed {1, 3, 5} a place of 5 has two below it and becomes 3, which is the new number of
// old entry 6.
void Document::otherPlacesRemoved(const QList<int>& Removed)
{
    // A line before a removed entry comes before the next entry that stays.
    for (int& place : otherPlaces_)
        place -= int(std::lower_bound(Removed.begin(), Removed.end(), place) - Removed.begin());
}

void Document::beginReset()
{
    Q_EMIT EntriesAboutToBeReset();
}

void Document::endReset()
{
    // Selection learns the new count before the signal goes out, so a receiver that asks it does
    // not meet the state of the old lists.
    Selection.entriesReset(Count());
    Q_EMIT EntriesReset();
}

bool Document::SetItem(int Index, const QString& Text)
{
    return setLine(items_, Index, Text, EntryList::Text);
}

bool Document::SetTimeLine(int Index, const QString& TimeLine)
{
    // A valid index is amended instead of dropped, because a new time line leaves the entry
    // numbers alone. This must come before setLine, while times_ still holds the old key.
    if (timeIndexValid_ && InRange(Index, Count()) && times_[Index] != TimeLine) {
        auto old = timeIndex_.find(times_[Index]);
        if (old != timeIndex_.end()) {
            const auto at = std::lower_bound(old->begin(), old->end(), Index);
            if (at != old->end() && *at == Index)
                old->erase(at);
            // A time line that no entry has any more loses its group, so TimeLineGroups has no
            // empty ones.
            if (old->isEmpty())
                timeIndex_.erase(old);
        }
        // Fetched only after the work with old is finished, since adding a key may rehash and
        // invalidate that iterator. The number goes in at its sorted place, 5 into {2, 9} giving
        // {2, 5, 9}, because the binary search above relies on ascending groups.
        QList<int>& now = timeIndex_[TimeLine];
        now.insert(std::lower_bound(now.begin(), now.end(), Index) - now.begin(), Index);
    }
    return setLine(times_, Index, TimeLine, EntryList::TimeLine);
}

// Also restarts the scan count, so the next look-ups scan again before an index is built.
void Document::dropTimeIndex() const
{
    timeIndexValid_ = false;
    timeScans_ = 0;
    timeIndex_.clear();
}

bool Document::SetScriptDialog(int Index, const QString& Dialog)
{
    return setLine(dialogs_, Index, Dialog, EntryList::ScriptDialog);
}

bool Document::InsertEntry(int Index, const QString& Text, const QString& TimeLine, const QString& Dialog)
{
    // Texts and time lines differ in number after InsertNullRow has added a row in its MultiLine
    // mode; until the texts are brought over, a single index would not name one entry in all
    // lists, so the call is refused. An Index equal to Count() appends.
    if (items_.size() != times_.size() || Index < 0 || Index > Count())
        return false;
    Q_EMIT EntriesAboutToBeInserted(Index, Index);
    // An insertion renumbers the entries behind it, which would make the numbers stored in the
    // index wrong.
    dropTimeIndex();
    items_.insert(Index, Text);
    times_.insert(Index, TimeLine);
    dialogs_.insert(Index, Dialog);
    otherPlacesInserted(Index, 1);
    Selection.entriesInserted(Index, 1);
    Q_EMIT EntriesInserted(Index, Index);
    return true;
}

bool Document::DeleteEntry(int Index)
{
    if (items_.size() != times_.size() || !InRange(Index, Count()))
        return false;
    Q_EMIT EntriesAboutToBeRemoved(Index, Index);
    dropTimeIndex();
    items_.removeAt(Index);
    times_.removeAt(Index);
    dialogs_.removeAt(Index);
    // SearchList is walked backwards afterwards, so that removing a hit does not move the ones
    // still to be visited. Lines that are not numbers stay as they are.
    otherPlacesRemoved({Index});
    // Search hits keep pointing at the same entries; the removed one is no hit any more.
    for (qsizetype k = SearchList.size() - 1; k >= 0; --k) {
        bool ok = false;
        const int hit = SearchList[k].toInt(&ok);
        if (ok && hit == Index)
            SearchList.removeAt(k);
        else if (ok && hit > Index)
            SearchList[k] = QString::number(hit - 1);
    }
    Selection.entriesRemoved(Index, 1);
    Q_EMIT EntriesRemoved(Index, Index);
    return true;
}

bool Document::InsertEntries(int Index, const QStringList& Texts, const QStringList& Times,
                             const QStringList& Dialogs)
{
    const qsizetype n = Texts.size();
    if (items_.size() != times_.size() || Index < 0 || Index > Count() || Times.size() != n ||
        Dialogs.size() != n)
        return false;
    // An empty range succeeds without signals; the last index computed below would otherwise lie
    // before the first.
    if (n == 0)
        return true;
    const int last = Index + int(n) - 1;
    Q_EMIT EntriesAboutToBeInserted(Index, last);
    dropTimeIndex();
    // One move of the tail for the whole range.
    const auto insertAll = [Index](QStringList& List, const QStringList& Lines) {
        // Into an empty list (a file read): the lines themselves, shared.
        if (List.isEmpty()) {
            List = Lines;
            return;
        }
        // Opens a gap of empty strings, which the copy then fills; inserting line by line would
        // move the tail once for each line.
        List.insert(Index, Lines.size(), QString());
        std::copy(Lines.begin(), Lines.end(), List.begin() + Index);
    };
    insertAll(items_, Texts);
    insertAll(times_, Times);
    insertAll(dialogs_, Dialogs);
    otherPlacesInserted(Index, int(n));
    Selection.entriesInserted(Index, int(n));
    Q_EMIT EntriesInserted(Index, last);
    return true;
}

bool Document::DeleteEntries(int First, int Count)
{
    // The parameter Count hides the method of that name, hence this->Count(). A range reaching
    // past the end is refused as a whole, not shortened.
    if (items_.size() != times_.size() || Count <= 0 || !InRange(First, this->Count()) ||
        First + Count > this->Count())
        return false;
    const int last = First + Count - 1;
    Q_EMIT EntriesAboutToBeRemoved(First, last);
    dropTimeIndex();
    items_.remove(First, Count);
    times_.remove(First, Count);
    dialogs_.remove(First, Count);
    for (int& place : otherPlaces_) {
        // A place inside the range falls back to First, one behind it moves down by Count. With
        // First 2 and Count 3, place 3 becomes 2 and place 7 becomes 4.
        if (place > First)
            place -= qMin(place - First, Count);
    }
    for (qsizetype k = SearchList.size() - 1; k >= 0; --k) {
        bool ok = false;
        const int hit = SearchList[k].toInt(&ok);
        if (ok && hit >= First && hit <= last)
            SearchList.removeAt(k);
        else if (ok && hit > last)
            SearchList[k] = QString::number(hit - Count);
    }
    Selection.entriesRemoved(First, Count);
    Q_EMIT EntriesRemoved(First, last);
    return true;
}

bool Document::DeleteEntriesAt(const QList<int>& Indexes)
{
    if (items_.size() != times_.size() || Indexes.isEmpty())
        return false;
    // The indexes must be strictly ascending, which also excludes duplicates; the binary searches
    // and the single pass below depend on it. Everything is checked before the first signal, so a
    // refused call changes nothing.
    for (qsizetype k = 0; k < Indexes.size(); ++k) {
        if (!InRange(Indexes[k], Count()) || (k > 0 && Indexes[k] <= Indexes[k - 1]))
            return false;
    }
    // Ascending indexes without gaps are one range: for {4, 5, 6}, 6 - 4 + 1 equals the size 3.
    // They take the range signals instead of the ones with an index list.
    if (Indexes.last() - Indexes.first() + 1 == Indexes.size())
        return DeleteEntries(Indexes.first(), int(Indexes.size()));
    Q_EMIT EntriesAboutToBeRemovedAt(Indexes);
    dropTimeIndex();
    // Moves the remaining lines forward in one pass and cuts the tail. Removing {1, 3} from a, b,
    // c, d, e leaves a, c, e with write at 3.
    const auto compact = [&Indexes](QStringList& List) {
        qsizetype write = 0;
        qsizetype next = 0;
        for (qsizetype i = 0; i < List.size(); ++i) {
            if (next < Indexes.size() && Indexes[next] == i) {
                ++next;
                continue;
            }
            // Until the first removed line both positions agree, and moving a string onto itself
            // is avoided.
            if (write != i)
                List[write] = std::move(List[i]);
            ++write;
        }
        List.resize(write);
    };
    compact(items_);
    compact(times_);
    compact(dialogs_);
    otherPlacesRemoved(Indexes);
    searchListRemoved(Indexes);
    Selection.entriesRemovedAt(Indexes);
    Q_EMIT EntriesRemovedAt(Indexes);
    return true;
}

void Document::searchListRemoved(const QList<int>& Removed)
{
    for (qsizetype k = SearchList.size() - 1; k >= 0; --k) {
        bool ok = false;
        const int hit = SearchList[k].toInt(&ok);
        if (!ok)
            continue;
        // The distance from the start is the number of removed entries below the hit. With Removed
        // {1, 3}, hit 3 is dropped and hit 6 becomes 4.
        const auto below = std::lower_bound(Removed.begin(), Removed.end(), hit);
        if (below != Removed.end() && *below == hit)
            SearchList.removeAt(k);
        else if (below != Removed.begin())
            SearchList[k] = QString::number(hit - int(below - Removed.begin()));
    }
}

bool Document::SetEntries(const QStringList& Texts, const QStringList& Times, const QStringList& Dialogs)
{
    // The one place where whole per-entry lists are replaced: every other
    // wholesale writer comes through here.
    if (Texts.size() != Times.size() || Times.size() != Dialogs.size())
        return false;
    // The sizes are checked before this, so a refused call sends no reset.
    beginReset();
    dropTimeIndex();
    items_ = Texts;
    times_ = Times;
    dialogs_ = Dialogs;
    // Search hits past the new end point at no entry.
    SearchList.removeIf([n = Count()](const QString& Line) {
        bool ok = false;
        const int hit = Line.toInt(&ok);
        return ok && (hit < 0 || hit >= n);
    });
    endReset();
    return true;
}

bool Document::SetItems(const QStringList& Texts)
{
    // Passing the present time lines and dialogs along means the number of texts must equal
    // theirs; this cannot change the entry count.
    return SetEntries(Texts, times_, dialogs_);
}

bool Document::SetTimeList(const QStringList& Times)
{
    // While the texts are out of step with the time lines, a list of the texts' length could
    // otherwise slip through SetEntries' own size check.
    if (items_.size() != times_.size())
        return false;
    return SetEntries(items_, Times, dialogs_);
}

bool Document::SetScriptDialogList(const QStringList& Dialogs)
{
    if (items_.size() != times_.size())
        return false;
    return SetEntries(items_, times_, Dialogs);
}

bool Document::ChangeLines(EntryList Which, const QStringList& Lines)
{
    QStringList& list = Which == EntryList::Text ? items_ : Which == EntryList::TimeLine ? times_ : dialogs_;
    if (Lines.size() != list.size())
        return false;
    // One signal covers the span from the first to the last differing line, including unchanged
    // ones between: changes at 2 and 7 are reported as 2 to 7. If nothing differs, the call
    // succeeds silently.
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype k = 0; k < Lines.size(); ++k) {
        if (list[k] != Lines[k]) {
            if (first < 0)
                first = k;
            last = k;
        }
    }
    if (first < 0)
        return true;
    if (Which == EntryList::TimeLine)
        dropTimeIndex();
    list = Lines;
    Q_EMIT EntriesChanged(int(first), int(last), Which);
    return true;
}

void Document::ClearEntries()
{
    SetEntries({}, {}, {});
}

void Document::SetOtherSectionsList(const QStringList& List, const QList<int>& Places)
{
    QList<int> places = Places.mid(0, List.size());
    places.resize(List.size(), 0);
    if (otherSections_ == List && otherSectionPlaces_ == places)
        return;
    otherSections_ = List;
    otherSectionPlaces_ = places;
    Q_EMIT DocumentListChanged(DocumentList::OtherSections);
}

void Document::ClearFileWideLists()
{
    // The script head is not among the lists emptied here.
    SetLrcIDtagsList({});
    SetAnnexList({});
    SetFontsList({});
    SetGraphicsList({});
    SetOtherEventsList({});
    SetOtherSectionsList({}, {});
}

void Document::AssignFrom(const Document& Source)
{
    SetScriptHeadList(Source.head_);
    SetLrcIDtagsList(Source.lrcTags_);
    SetAnnexList(Source.annex_);
    SetFontsList(Source.fonts_);
    SetGraphicsList(Source.graphics_);
    // The places already fit Source's entries, and SetEntries below does not shift them.
    SetOtherEventsList(Source.otherEvents_, Source.otherPlaces_);
    SetOtherSectionsList(Source.otherSections_, Source.otherSectionPlaces_);
    SubTitleTextList = Source.SubTitleTextList;
    // Taken over before SetEntries, which checks the hits against the new entry count.
    SearchList = Source.SearchList;
    SearchTitle = Source.SearchTitle;
    SecTimeList = Source.SecTimeList;
    SourceFileName = Source.SourceFileName;
    ModifyFileName = Source.ModifyFileName;
    SubTitleFileProperties = Source.SubTitleFileProperties;
    CRType = Source.CRType;
    MusicBeat = Source.MusicBeat;
    ManualBilingual = Source.ManualBilingual;
    LoadSubTitleTime = Source.LoadSubTitleTime;
    SetEntries(Source.items_, Source.times_, Source.dialogs_);
    // Source's state, whatever the reports of the lists just taken over set.
    ModifySaved = Source.ModifySaved;
    SourceSaved = Source.SourceSaved;
}

bool Document::AssignSubTitleTextList()
{
    // Ends a bulk change: succeeds only when the working copy has as many texts as there are time
    // lines, and then resets the views.
    return SetEntries(SubTitleTextList, times_, dialogs_);
}

QString Document::WrittenTimeLine(int Index) const
{
    // SecTimeList goes first as far as it reaches: with three lines in it, index 2 is read there
    // and index 3 from the entries. Past the end of both the result is empty.
    return Index < SecTimeList.size() ? SecTimeList.at(Index) : times_.value(Index);
}

QList<int> Document::FindTimeLine(const QString& TimeLine) const
{
    // An empty time line matches nothing here, although TimeLineGroups may hold a group for it.
    if (TimeLine.isEmpty())
        return {};
    if (!timeIndexValid_ && timeScans_ < kTimeScansBeforeIndex) {
        // The first look-ups after a change scan the list: a command that
        // moves one time line would otherwise pay for the whole index.
        ++timeScans_;
        QList<int> found;
        for (int k = 0; k < Count(); ++k) {
            if (times_[k] == TimeLine)
                found.append(k);
        }
        return found;
    }
    return TimeLineGroups().value(TimeLine);
}

// Builds the index on demand. Going through the entries in order leaves each group ascending, as
// SetTimeLine needs. The reference is to the live index, so later changes to the entries alter or
// empty what the caller sees.
const QHash<QString, QList<int>>& Document::TimeLineGroups() const
{
    if (!timeIndexValid_) {
        timeIndex_.clear();
        timeIndex_.reserve(Count());
        for (int k = 0; k < Count(); ++k)
            timeIndex_[times_[k]].append(k);
        timeIndexValid_ = true;
    }
    return timeIndex_;
}

bool Document::InsertNullRow(int Index, int ShowingTime, const QString& StartTime, bool MultiLine,
                             const QString& ScriptDialog)
{
    // The row count is taken from the list that receives the text, since in a bulk change items_
    // may already lag behind times_.
    QStringList& texts = MultiLine ? SubTitleTextList : items_;
    const int n = int(texts.size());
    if (Index < 0 || Index > n || texts.size() != times_.size() || times_.size() != dialogs_.size())
        return false;

    // Search hits keep pointing at the same entries.
    for (QString& line : SearchList) {
        bool ok = false;
        int k = line.toInt(&ok);
        if (!ok)
            k = 0;
        if (k >= Index)
            line = QString::number(k + 1);
    }

    // A ShowingTime of -1 selects the default duration of 5000.
    const int d = ShowingTime == -1 ? 5000 : ShowingTime;
    // An end the duration would take past the end of the day stops there
    // instead of wrapping to the day's start.
    QString start;
    QString end;
    if (n == 0) {
        start = kBlankTime;
        end = IncTimeStrInDay(start, d);
    } else {
        // A given start wins. Otherwise a row before the first entry starts one duration ahead of
        // it, and any other row starts where its predecessor ends.
        if (!StartTime.isEmpty())
            start = StartTime;
        else if (Index == 0)
            start = IncTimeStr(GetStartTime(times_[0]), -d);
        else
            start = GetEndTime(times_[Index - 1]);
        // With a duration of 5000 and a start at 10000, a next entry at 12000 ends the row at
        // 12000. One at 20000 leaves too long a gap, so the check below sets 15000; the same check
        // handles a next entry that starts no later than this row.
        end = Index == n ? IncTimeStrInDay(start, d) : GetStartTime(times_[Index]);
    }
    // A short gap is filled exactly, a long one (or none) gets the duration.
    if (TimeStrDiff(end, start) > d || !(start < end))
        end = IncTimeStrInDay(start, d);

    // Inside a bulk change the entry texts are not yet the working copy's,
    // so the views hear of it as a reset (they read no text past the end).
    if (MultiLine)
        beginReset();
    else
        Q_EMIT EntriesAboutToBeInserted(Index, Index);
    dropTimeIndex();
    dialogs_.insert(Index, ScriptDialog);
    times_.insert(Index, start + kTimeLineArrow + end);
    texts.insert(Index, QString());
    otherPlacesInserted(Index, 1);
    ModifySaved = false;
    // endReset has already informed Selection, so the row-wise steps below are for the direct
    // insertion only.
    if (MultiLine) {
        endReset();
        return true;
    }

    Selection.entriesInserted(Index, 1);
    Q_EMIT EntriesInserted(Index, Index);
    // The new row becomes current and selected only after EntriesInserted, when receivers have
    // already been told of it.
    Selection.SetItemIndex(Index);
    Selection.SetSelected(Index, true);
    return true;
}

#include "moc_Document.cpp"
