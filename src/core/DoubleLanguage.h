// The two language parts of one bilingual entry text: which lines are
// Chinese, which are foreign, and which language stands on top. Works on one
// text; the document-wide bilingual state is the bilingual subsystem's.
#pragma once

#include <QString>

struct TDoubleLanguage {
    bool IsDoubleLanguage = false;
    bool IsChinese = false;

    bool operator==(const TDoubleLanguage&) const = default;
};

// The state of one entry text: IsDoubleLanguage when it has at least one
// Chinese and one foreign "\N" line, IsChinese when its first line is Chinese.
TDoubleLanguage GetDoubleLanguageStatus(const QString& SubText);

// The Chinese lines of S (empty lines included) joined by "\N", and its twin
// with the foreign lines (empty lines included). A text without Chinese
// whose two halves read the same (tags stripped, case ignored) is one
// foreign line written for both languages when DL.IsDoubleLanguage: the
// Chinese part is then the upper half when DL.IsChinese, else the lower
// half, and the foreign part the other half.
QString GetChineseSubtitle(const QString& S, const TDoubleLanguage& DL);
QString GetNotChineseSubtitle(const QString& S, const TDoubleLanguage& DL);
// Both of them in one pass over the lines.
void GetBilingualParts(const QString& S, const TDoubleLanguage& DL, QString& Chinese, QString& Foreign);

// The upper-language part of a single-entry bilingual text, trimmed: its
// Chinese part when its first line is Chinese, else its foreign part; the
// text itself when it is not bilingual.
QString DoubleLanguageUpLine(const QString& SubText);
// The other part of such a text, trimmed; empty when it is not bilingual.
QString DoubleLanguageDownLine(const QString& SubText);
// The same two, given the text's own state (GetDoubleLanguageStatus of
// SubText) when the caller has it already.
QString DoubleLanguageUpLine(const QString& SubText, const TDoubleLanguage& DL);
QString DoubleLanguageDownLine(const QString& SubText, const TDoubleLanguage& DL);
// Both of them in one pass over the lines.
void DoubleLanguageLines(const QString& SubText, const TDoubleLanguage& DL, QString& Up, QString& Down);
