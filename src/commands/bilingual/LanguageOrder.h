// Which language of a bilingual entry stands on top, and clearing one
// language from the selected single-entry bilingual entries.
#pragma once

class Editor;

// LanguageID 0: Chinese on top, 1: foreign on top, 2: the two exchanged
// (the document's upper language decides which way). In the double-entry
// form the wanted language moves to the later entry of its pair (texts and
// dialogue fields exchanged, time lines kept); in the single-entry form the
// two parts are put together again in the wanted order, each keeping its
// style and a 3D line keeping its position. Undo: one step before the
// first change and the progress bar shown; without it the caller records.
void SetLanguageUp(Editor& Ed, int LanguageID, bool Undo);

// The selected single-entry bilingual entries (3D partners included) keep
// only their foreign lines (ClearChinese) or only their Chinese lines, with
// their \pos, \fad and \org tags; a part that resets to a style of the
// script becomes an entry of that style. One undo step titled by the
// action's caption; the entries left alone stay selected and are counted in
// the report. Returns the number of entries cleared.
int ClearSelLanguage(Editor& Ed, bool ClearChinese);
