// The forms an entry text is searched in, and where each of their characters
// came from in the stored text. An entry is stored with "\N" between its
// lines and its override codes inline; the find step searches it with codes
// folded into placeholders (or shown), the replace search with codes removed
// (or shown), and the text editor shows it with one character per line
// break. Each form here counts a line break as the single character U+0001
// and keeps, for every character, the run of stored characters it stands
// for, so that a hit found in one form is replaced and highlighted at the
// same place in the others. Positions count from 0.
#pragma once

#include <QList>
#include <QString>

// The line break of a searched form.
inline constexpr QChar FormLineBreak = QChar(0x0001);

enum class TextFormKind {
    Raw,      // every character as stored
    Folded,   // each block and drawing one U+202A (FoldTags), as the editor shows them hidden
    Stripped, // blocks, angle tags and drawings removed and the text trimmed (StripTags)
};

struct EntryTextForm {
    QString Text;
    // Character i of Text stands for the stored characters From[i] .. To[i] - 1.
    QList<int> From;
    QList<int> To;
    int StoredLength = 0;

    // The stored run that form characters Pos .. Pos + Len - 1 stand for
    // (their first From to their last To); an empty run at Pos for Len 0.
    int StoredFrom(int Pos) const;
    int StoredTo(int Pos, int Len) const;
    // The form position of stored position StoredPos: the first character
    // that starts at or after it (Text.size() when none does).
    int FormPos(int StoredPos) const;
    // The stored characters inside StoredFrom(Pos) .. StoredTo(Pos, Len)
    // that no form character of that run stands for (codes removed from the
    // form), in text order, joined.
    QString HiddenWithin(const QString& Stored, int Pos, int Len) const;
};

EntryTextForm MakeEntryTextForm(const QString& Stored, TextFormKind Kind);

// S with each "\N" as U+0001, and back. The text-only twins of the forms,
// for patterns and replacement texts.
QString ToFormBreaks(const QString& S);
QString FromFormBreaks(const QString& S);
