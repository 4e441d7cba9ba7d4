// The lines of SRT and plain-text files as they are written, and the
// line-break output mode (the bytes and the replacing write are the text
// file routines').
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Result of a save: Warning when the text held characters the chosen ANSI
// code page lacks and the user was asked; Saved when the file was written.
struct TSaveFileState {
    bool Warning = false;
    bool Saved = false;

    bool operator==(const TSaveFileState&) const = default;
};

// The style block of the second line of a bilingual entry; a text holding it
// is never changed by the line-break output mode.
inline const QString kBilingualSecondLineStyle = QStringLiteral(
    "{\\fnArial\\bord1\\shad0\\1c&HFFFFFF&\\3c&H000000&\\alpha&H00&\\1a&H80&\\2a&HFF&\\3a&H60&"
    "\\4a&HFF&\\fscx100\\fscy100\\frx0\\fry0\\frz0\\b0\\i0\\u0\\s0\\fe0\\fsp0\\an7}");

// One entry text with the line-break output mode CRType applied (0 hard "\N",
// 1 soft "\n" inside one language, 2 a blank inside one language); the break
// between the two languages of a bilingual text stays "\N". A two-speaker
// line ("-a\N-b") is kept as it is, unless MergeDialog, which joins it softly.
QString SetSoftCr(const QString& SubTitleStr, bool MergeDialog, int CRType);

// The line of one entry in a plain-text file: the mode applied, every
// remaining soft break made hard (mode 0), or every break a blank (mode 2:
// one line of words), and the tags stripped unless KeepTags.
QString TextFileLine(const QString& Text, int CRType, bool KeepTags);

// One entry of an SRT file: its time line and its text as written (lines
// joined by "\N"); LastOfDocument when it is the document's last entry (no
// empty line follows it).
struct SrtEntry {
    QString TimeLine;
    QString Text;
    bool LastOfDocument = false;
};
// The lines of an SRT file: number (from 1, without gaps), time line, the
// text lines, and an empty line after every entry but the document's last.
QStringList BuildSrtLines(const QList<SrtEntry>& Entries);

