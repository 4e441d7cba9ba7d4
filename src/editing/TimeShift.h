// Moving the time lines of a document by a fixed amount, keeping every
// entry's duration and the intervals between entries: the shifting scopes of
// the time calibration panel. Each time stops at "00:00:00,000"; a shift
// that would take a time past the end of the day is refused by the caller
// (the ...PassesDayEnd checks), as the time would wrap to the day's start.
#pragma once

#include <QString>

class Document;

// Every entry whose start is at or after FromStart (time strings compared as
// text); an empty FromStart takes every entry.
void ShiftLaterTimeLines(Document& Doc, const QString& FromStart, int DeltaMs);
// True when that shift would take a time of an entry it moves past the end
// of the day.
bool LaterShiftPassesDayEnd(const Document& Doc, const QString& FromStart, int DeltaMs);
// Every selected entry. An unselected entry whose time line a selected entry
// had before the shift (a bilingual or 3D partner) moves with it, once; a
// null time line (start not before end) has no partners.
void ShiftSelectedTimeLines(Document& Doc, int DeltaMs);
// The same check for that shift: only the selected entries are read, their
// partners having the same time lines.
bool SelectedShiftPassesDayEnd(const Document& Doc, int DeltaMs);
