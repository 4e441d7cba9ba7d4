// Moving the time lines of a document by a fixed amount, keeping every
// entry's duration and the intervals between entries: the shifting scopes of
// the time calibration panel. Each time stops at "00:00:00,000".
#pragma once

#include <QString>

class Document;

// Every entry whose start is at or after FromStart (time strings compared as
// text); an empty FromStart takes every entry.
void ShiftLaterTimeLines(Document& Doc, const QString& FromStart, int DeltaMs);
// Every selected entry. An unselected entry whose time line a selected entry
// had before the shift (a bilingual or 3D partner) moves with it, once; a
// null time line (start not before end) has no partners.
void ShiftSelectedTimeLines(Document& Doc, int DeltaMs);
