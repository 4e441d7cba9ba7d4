/*
 * Carries a change of one entry's time line over to the entries that share the old line.
 * SyncTimeLine writes straight into the document, while TimeLineMoves works on a copy of the time
 * list and hands it over in Apply. In that class Move looks up the old line, lets follow shift the
 * partners and then stores the entry's own line, so later moves see the results of earlier ones.
 */
#include "editing/SyncTimeLine.h"

#include "core/Document.h"
#include "core/TimeCode.h"

bool TimeLineHasPartners(const QString& Line)
{
    return GetStartTime(Line) < GetEndTime(Line);
}

QList<int> TimeLinePartners(const Document& Doc, int Index, const QString& Line)
{
    if (!TimeLineHasPartners(Line))
        return {};
    QList<int> partners = Doc.FindTimeLine(Line);
    partners.removeAll(Index);
    return partners;
}

QString SyncTimeLine(Document& Doc, const QString& FromTime, const QString& ToTime, bool ExcludeSel)
{
    if (!TimeLineHasPartners(FromTime))
        return ToTime;
    for (int k : Doc.FindTimeLine(FromTime)) {
        if (!(ExcludeSel && Doc.Selection.Selected(k)))
            Doc.SetTimeLine(k, ToTime);
    }
    return ToTime;
}

TimeLineMoves::TimeLineMoves(const Document& Doc)
    : doc_(Doc)
    , times_(Doc.TimeList())
{
}

void TimeLineMoves::follow(int Index, const QString& From, const QString& To)
{
    if (!indexed_) {
        indexed_ = true;
        const EntrySelection& sel = doc_.Selection;
        // With every entry selected nobody can follow, so the index stays empty and each later
        // call returns at once.
        if (sel.SelCount() < times_.size()) {
            for (int k = 0; k < times_.size(); ++k) {
                if (!sel.Selected(k))
                    unselected_[times_[k]].append(k);
            }
        }
    }
    if (unselected_.isEmpty())
        return;
    const bool partnersFollow = TimeLineHasPartners(From);
    auto from = unselected_.find(From);
    if (from == unselected_.end())
        return;
    if (partnersFollow) {
        // The whole group takes the new line and joins those holding it.
        const QList<int> group = std::move(*from);
        // The group is taken out and its slot erased before To is looked up, as inserting a key
        // may invalidate the iterator.
        unselected_.erase(from);
        for (int k : group)
            times_[k] = To;
        unselected_[To].append(group);
    } else if (!doc_.Selection.Selected(Index)) {
        // Only the moved entry itself leaves its group.
        from->removeOne(Index);
        if (from->isEmpty())
            unselected_.erase(from);
        unselected_[To].append(Index);
    }
}

void TimeLineMoves::Move(int Index, const QString& Line)
{
    if (Index < 0 || Index >= times_.size())
        return;
    const QString from = times_[Index];
    if (from == Line)
        return;
    follow(Index, from, Line);
    // Needed even after follow, which never writes the line of a selected entry.
    times_[Index] = Line;
}

bool TimeLineMoves::Apply(Document& Doc) const
{
    return Doc.ChangeLines(EntryList::TimeLine, times_);
}
