// Simplified <-> traditional conversion of every entry, half <-> full width
// and Chinese punctuation of the selected entries.
#pragma once

#include <QString>

class Editor;

// Every entry text converted with the editor's tables, override codes kept.
// One undo step titled Title (with UndoCmd) only when a text changes; the
// current entry and the top row are kept. True when any entry held Chinese.
bool SimToTra(Editor& Ed, const QString& Title, bool UndoCmd);
bool TraToSim(Editor& Ed, const QString& Title, bool UndoCmd);
// The command: TraToSim, and the document's ANSI code page becomes 936 when
// any entry held Chinese.
void Action_T2SExecute(Editor& Ed);

// The selected entries (3D partners included) to full width / half width,
// one undo step titled by the action's caption.
void WidthConvert(Editor& Ed, bool ToFullWidth);

// ASCII-style full-width quotation marks as Chinese ones in the interface
// language: the marks of each kind alternate opening and closing, so a
// second quoted phrase opens again.
QString QuotationMarks(const QString& Str);
// The Chinese lines of the selected entries (3D partners included) with
// standard Chinese punctuation; the foreign part of a bilingual entry stays
// as it is. One undo step, then the report. Returns the entries treated.
int CnMarks(Editor& Ed);
