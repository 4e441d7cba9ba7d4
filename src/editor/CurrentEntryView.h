// What every view of the current entry shows after the entry list's refresh:
// the editor text, the time fields and duration, the dialogue-field row and
// the caption of the list's group box with its counts. The refresh tidies
// the entry's text in the document first (lines trimmed, no empty lines at
// either end); everything else here only reads.
#pragma once

#include "script/TextPosition.h"

#include <QString>
#include <QStringList>

class Document;

struct CurrentEntryView {
    bool Empty = true;        // the document has no entry: the editor is cleared
    int Index = -1;           // the current entry
    QString EntryText;        // its tidy text
    QString EditorText;       // the same with its "\N" lines as editor lines ("\n")
    QString FromTime;         // start of its time line
    QString ToTime;           // end of its time line
    QString Duration;         // ToTime - FromTime as a time string (negative: before midnight)
    QStringList GridRow;      // dialogue-field grid row 1, see DialogGridRow
    QString Caption;          // group-box caption, in the interface language
    bool ItemIndexOverlap = false;
    TSinglePoint LastPos;     // the first position tag of the text
};

// " 字幕浏览(本条为第" Current + 1 "条 所选" Selected "条 共" Count "条)", in the
// program's own language (the caller converts it for the interface).
QString TextViewCaption(int Current, int Selected, int Count);

// The dialogue-field grid row of a dialogue prefix: style, layer (its digits
// only, "0" without any), MarginL, MarginR, MarginV (4 digits each), name,
// effect.
QStringList DialogGridRow(const QString& ScriptDialog);

// Loads the current entry for the views: its text made tidy in the document
// (DeleteNullLine, written back only when it differs) and every value the
// views show. Empty when the document has no entry.
CurrentEntryView LoadCurrentEntry(Document& Doc);
