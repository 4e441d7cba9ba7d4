// Delimited items, number reading and writing, and small string routines.
// Items of delimited text count from 0; character positions count from 1.
#pragma once

#include "platform/ProgramError.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The hard line break inside an entry text.
inline const QString kHardBreak = QStringLiteral("\\N");

// Delimited items (delimiter of one or more characters, matched exactly).
QString GetStrItem(const QString& S, const QString& Delimiter, int Index);
QByteArray GetStrItemA(const QByteArray& S, const QByteArray& Delimiter, int Index);
QString SetStrItem(const QString& S, const QString& NewItem, const QString& Delimiter, int Index);
QString LeftStrItems(const QString& S, const QString& Delimiter, int Index);
QString RightStrItems(const QString& S, const QString& Delimiter, int Index);
int StrItemCount(const QString& S, const QString& Delimiter);
// Items 0 .. StrItemCount - 1 of S as GetStrItem gives them, as views into S
// (S must outlive them): one pass instead of a search and a copy per item.
QList<QStringView> StrItemViews(const QString& S, const QString& Delimiter);

// Thrown by StrToIntRound for a text with "." that is no number.
class ConvertError : public ProgramError {
public:
    using ProgramError::ProgramError;
};

// Integer of S; a decimal number ("." point) rounded half to even; 0 for text
// that is no integer. Throws ConvertError for a text with "." that is no number.
int StrToIntRound(const QString& S);
// The same; any text that is no number gives Default. Never throws.
int StrToIntRoundDef(const QString& S, int Default);
// Reads S as StrToIntRound does; false (Value untouched) for text that is no
// number or does not fit an integer. Never throws.
bool TryStrToIntRound(const QString& S, int& Value);
// Value with at most Digits decimals, trailing zeros and a trailing point removed.
QString FloatToStrTrim(double Value, int Digits = 3);
// The nearest whole number, halves to the even one (the rounding of every
// position and size computed in this program); beyond qint64 its nearest
// end, NaN 0.
qint64 RoundEven(double V);
// Value in upper-case hexadecimal, zero-padded to Digits.
QString UpperHex(int Value, int Digits);
// Only the letters A to Z lowered, so that no other character turns into one.
QString AsciiLower(const QString& S);
QString ZeroPad(const QString& S, int Width);
QString KeepDigits(const QString& S);
QString RepeatStr(const QString& S, int Count);
QString DelSpaces(const QString& S);
QString CharsToLines(const QString& S);
// S is not empty and holds nothing but the one character Ch (one unit, or
// the two of a surrogate pair).
bool IsAllChar(const QString& Ch, const QString& S);
// Texts count UTF-16 units, so a character outside the basic plane takes two
// positions. Pos (units before it) off the middle of such a character: after
// it when Forward, else before it; any other position as it is.
qsizetype WholeCharPos(QStringView S, qsizetype Pos, bool Forward);
// S trimmed of characters <= ' ' and of whole occurrences of Sub at both ends.
QString TrimStr(const QString& S, const QString& Sub = QString());
// Name, or Name numbered "[n]", so that no line of List has it as first comma field.
QString GetUniqueItemName(const QString& Name, const QStringList& List);
// Trim of characters with code 32 or less at both ends.
QString TrimCtl(const QString& S);
QStringView TrimCtl(QStringView S);
