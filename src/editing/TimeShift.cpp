/*
 * Shifts time lines by a number of milliseconds, either from a start time onward or for the
 * selected entries and their partners. Each shift has a matching check that changes nothing and
 * must be asked first, since the shifts themselves do not look at the day's end.
 */
#include "editing/TimeShift.h"

#include "core/Document.h"
#include "core/TimeCode.h"

#include <QHash>

void ShiftLaterTimeLines(Document& Doc, const QString& FromStart, int DeltaMs)
{
    if (DeltaMs == 0)
        return;
    for (int i = 0; i < Doc.Count(); ++i) {
        const QString& line = Doc.TimeList().at(i);
        if (GetStartTime(line) >= FromStart)
            Doc.SetTimeLine(i, IncTimeLine(line, DeltaMs));
    }
}

bool LaterShiftPassesDayEnd(const Document& Doc, const QString& FromStart, int DeltaMs)
{
    // Only a forward shift can reach the day's end, so zero and negative amounts need no scan.
    if (DeltaMs <= 0)
        return false;
    for (const QString& line : Doc.TimeList()) {
        if (GetStartTime(line) >= FromStart && TimeLinePassesDayEnd(line, DeltaMs))
            return true;
    }
    return false;
}

void ShiftSelectedTimeLines(Document& Doc, int DeltaMs)
{
    if (DeltaMs == 0)
        return;
    // The partners are found on the lines as they were before any entry
    // moved, so a partner moves once even where a moved line equals the old
    // line of another selected entry.
    const QStringList old = Doc.TimeList();
    // Maps each selected entry's old line to its shifted one. Null lines are left out, so an
    // unselected entry with the same null line stays where it is.
    QHash<QString, QString> moved;
    for (int i = 0; i < old.size(); ++i) {
        if (Doc.Selection.Selected(i) && !IsNullTimeLine(old[i]))
            moved.insert(old[i], IncTimeLine(old[i], DeltaMs));
    }
    for (int i = 0; i < old.size(); ++i) {
        if (Doc.Selection.Selected(i)) {
            Doc.SetTimeLine(i, IncTimeLine(old[i], DeltaMs));
        } else {
            const auto it = moved.constFind(old[i]);
            if (it != moved.constEnd())
                Doc.SetTimeLine(i, it.value());
        }
    }
}

bool SelectedShiftPassesDayEnd(const Document& Doc, int DeltaMs)
{
    if (DeltaMs <= 0)
        return false;
    for (int i : Doc.Selection.SelectedIndexes()) {
        if (TimeLinePassesDayEnd(Doc.TimeList().at(i), DeltaMs))
            return true;
    }
    return false;
}
