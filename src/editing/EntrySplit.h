// Splitting one entry into parts: in two at the line editor's caret, with
// the time divided in proportion to the plain text on either side; into a
// number of equal parts; or into parts of a fixed length. In the last two
// ways every part carries the entry's whole text. Here the parts are only
// worked out; the command that stores them is shell/SeparateCommands.
#pragma once

#include <QString>
#include <QStringList>

struct FoldList;

// The three ways of the split dialog ("拆分字幕行"); None when no way is
// chosen (possible while the caret way is not offered).
enum class SeparateMode { None, Cursor, Count, Interval };

// What the split dialog returns: the chosen way and the texts of its two
// number boxes, as typed.
struct SeparateParams {
    SeparateMode Mode = SeparateMode::Cursor;
    QString NumText = QStringLiteral("2");   // number of equal parts
    QString TimeText = QStringLiteral("50"); // length of one part in ms
};

// The lower limits of the two numbers, and the most parts one split makes.
inline constexpr int kSeparateMinCount = 2;
inline constexpr int kSeparateMinInterval = 10;
inline constexpr int kSeparateMaxParts = 1000;

// The parts an entry is split into, in order: texts and time lines.
struct SeparatePlan {
    QStringList Texts;
    QStringList TimeLines;
    int Count() const { return int(TimeLines.size()); }
};

// The time of the caret split: Start + (End - Start) * PlainBefore div
// PlainTotal milliseconds (64-bit product, rounded toward zero, never below
// zero); the middle of the span when PlainTotal is 0.
QString SeparateSplitTime(const QString& Start, const QString& End, int PlainBefore, int PlainTotal);

// The caret split of an entry with time line TimeLine. EditorText is the
// line editor's text (lines at "\n"), Caret the caret position in it
// (0-based); while codes are hidden (not CodesShown) its folded-code
// placeholders stand for the pieces of Folds, which both halves get back.
// The head keeps the line break in front of the caret. Two parts.
SeparatePlan SeparateAtCaret(const QString& EditorText, int Caret, bool CodesShown, const FoldList& Folds,
                             const QString& TimeLine);

// How many parts a time-line split makes of [Start, End]: Count mode: N;
// Interval mode: one part per Interval ms from the start while the part
// starts at or before the end (0 when the end lies before the start).
// Computed without building them, in 64 bits.
qint64 SeparatePartCount(SeparateMode Mode, const QString& TimeLine, int N, int Interval);

// A time-line split of an entry with text Text: Count mode, N parts of
// (End - Start) div N ms; Interval mode, parts of Interval ms starting at
// Start, Start + Interval ... up to End. Each part ends where the next one
// starts and the last one at End. Empty for a way that makes no part or a
// number below its limit.
SeparatePlan SeparateTimeLine(SeparateMode Mode, const QString& Text, const QString& TimeLine, int N,
                              int Interval);
