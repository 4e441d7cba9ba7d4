// Count-down lines of a karaoke document: the run of entries that shows a
// row of symbols, one fewer each beat, before a sung line starts. The pure
// rules: which symbol a document uses, which entries are count-down lines,
// the position block of their text and what a sung line becomes when a
// count-down is put in front of it.
#pragma once

#include "effects/KaraokeText.h"

#include <QString>
#include <QStringList>

struct TStyle;

// The count-down symbol of a document of entry texts Items: the plain text
// of the first entry without karaoke tags that is a single character c
// standing either twice in
// a row in the joined texts (the last line of a run of two or more) or
// right before a karaoke line (the only line of a run of one); Stored when
// there is none.
QString GetSymbol(const QStringList& Items, const QString& Stored);
// The symbol a user typed: the first character of the trimmed text, whole
// when it lies outside the basic plane.
QString CountDownSymbol(const QString& Typed);
// Text is a count-down line of Symbol: its plain text is not empty and
// holds nothing but Symbol.
bool IsCountDownLine(const QString& Text, const QString& Symbol);
// Entry Index is followed by a count-down line: the next entry holds Symbol
// and no karaoke tag. False for the last entry.
bool IsFirstLine(const QStringList& Items, int Index, const QString& Symbol);

// The block in front of a count-down line's symbols: at the left margin,
// one line above the bottom margin of Style at PlayResY; Scale percent
// other than 100 is added as \fscx and \fscy.
QString CountDownBlock(const TStyle& Style, int PlayResY, int Scale);

// A sung line with a count-down of Count beats of BeatMs in front: where
// the first count-down line starts (Count beats before the singing, never
// below zero), and the line itself shown LeadMs before its singing, its
// lead-in tag saying so.
struct CountDownLyric {
    QString FirstStart;
    KaraokeLine Line;
};
CountDownLyric PlanCountDown(const KaraokeLine& Line, int Count, int BeatMs, int LeadMs);
