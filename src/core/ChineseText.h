// Chinese, kana and hangul tests on text lines, and the width and
// punctuation conversions that go with Chinese text. A Chinese line holds
// Chinese characters and no kana and no hangul once override tags are
// removed; every other line (the empty one too) is foreign.
#pragma once

#include <QChar>
#include <QString>

// The "ignore full-width punctuation in foreign text" option: while it is on,
// general, CJK and full-width punctuation does not count as Chinese. The
// shell keeps it in step with its check action; on by default.
bool IgnoreFullWidth();
void SetIgnoreFullWidth(bool On);

// Ch is U+4E00..U+9FA5 or U+3400..U+4DB5, or (while IgnoreFullWidth() is
// off) U+2010..U+20FE, U+3001..U+301E or U+FF01..U+FF5E.
bool IsChineseChar(QChar Ch);
// U+3040..U+30FF.
bool IsKanaChar(QChar Ch);
// U+AC00..U+D7AF.
bool IsHangulChar(QChar Ch);

// Ch is one of the characters most text of its script is made of: the
// thousand most frequent Chinese characters (simplified, and their
// traditional forms), kana, Hangul letters and the most frequent Hangul
// syllables. Tells which CJK code page a short text reads in: bytes read in
// the wrong one give rarer characters.
bool IsFrequentCjkChar(QChar Ch);

// Once tags are stripped, S holds a Chinese, kana or hangul character.
bool HasCJKChars(const QString& S);
// Once tags are stripped, S holds a Chinese character and no kana or hangul.
bool IsChineseText(const QString& S);
bool IsChineseText(QStringView S);
// Number of "\N" lines of S that are / are not IsChineseText (empty lines
// count as not Chinese); the two add up to the number of lines.
int ChineseLineCount(const QString& S);
int NotChineseLineCount(const QString& S);

// The "\N" lines of both texts regrouped: Chinese lines of Text1, of Text2,
// then the other lines of Text1, of Text2 (foreign first unless ChineseFirst).
QString MergeBilingualText(const QString& Text1, const QString& Text2, bool ChineseFirst);
// ASCII punctuation and the space: U+0020..U+002F, U+003A..U+0040,
// U+005B..U+0060 and U+007B..U+007E, save the ampersand.
bool IsAsciiPunctuation(QChar Ch);
// Every character of S is a symbol (below "A", U+00A0..U+00FE, U+2010..U+20FE,
// U+3001..U+303E, U+FF01..U+FF5E); true for ''.
bool IsSymbolText(const QString& S);
// A one-line text of a Chinese and a foreign part cut into two "\N" lines;
// S unchanged when it cannot be cut so.
QString SplitBilingualLine(const QString& S);
// Runs of ASCII and ideographic spaces as one ASCII space, trimmed.
QString CollapseSpaces(const QString& S);
// Full-width characters as half-width; "｡" as ".", "—" as "-", "…" as "...".
QString ToHalfWidth(const QString& S);
// Mode 0: Chinese punctuation standardised; Mode 1: spaces and ASCII
// punctuation to full width; Mode 2: every half-width character to full
// width. Override blocks, drawings, angle-bracket tags and "\N" "\n" "\h"
// are kept as they are.
QString FormatPunctuation(const QString& S, int Mode);
// Dash standardisation of two-speaker lines: every "—" and "－" becomes "-",
// then every "--" becomes "——". The last step of FormatPunctuation mode 0.
QString FormatDialog(const QString& S);
// ToHalfWidth(S) without ASCII punctuation and spaces (the ampersand stays);
// every Ch is written Count times (0 removes it).
QString DelPunctuation(const QString& S, QChar Ch, int Count);
