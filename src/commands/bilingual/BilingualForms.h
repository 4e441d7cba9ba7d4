// The two bilingual forms turned into each other over the whole document:
// every single-entry bilingual text becomes two entries with one time line
// (the lower language first), and every double-entry pair one entry. A
// lower part that resets to a style of the script becomes an entry of that
// style, and back.
#pragma once

class Editor;

// ShowMsg: one undo step before the first change (none when nothing
// changes) and the report; without it the caller records and reports. A 3D
// document is refused. Returns the number of texts converted; the new pairs
// end selected.
int SingleToDouble(Editor& Ed, bool ShowMsg);
// ShowMsg as above; also lists the entries left alone as search hits ("非双语
//字幕") and makes the first of them current. Pairs on the null time line
// are not merged. Returns the number of pairs merged; the entries left
// alone end selected.
int DoubleToSingle(Editor& Ed, bool ShowMsg);
