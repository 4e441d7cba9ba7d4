// The calibration of unmatched bilingual entries: after two language tracks
// were merged, an entry that holds one language only is merged with the
// previous or the next entry it overlaps in time, the user choosing through
// the host's prompt (or letting every further suggestion stand).
#pragma once

class Editor;

// UndoCmd: one undo step before the document is sorted by time; without it
// the caller's step covers the change. Returns the number of entries
// merged; an exit from the prompt stops at once, without a report.
int CheckDoubleLanguage(Editor& Ed, bool UndoCmd);
