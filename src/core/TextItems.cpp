// Delimited items, number reading and writing, and small string routines.
#include "core/TextItems.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QVarLengthArray>

#include <algorithm>

#include <cmath>
#include <limits>

namespace {

// Finds item Index of S (0-based positions). The text is read as S followed by
// one delimiter; *start is where the item begins in S, *end where its closing
// delimiter begins (S.size() for the appended one). An item after the first
// exists only while its start lies within S.
template <typename Str>
bool FindItem(const Str& S, const Str& Delimiter, int Index, qsizetype* start, qsizetype* end)
{
    if (Index < 0)
        return false;
    qsizetype itemStart = 0;
    for (int n = 0;; ++n) {
        // Without a delimiter the whole text is the only item.
        qsizetype hit = Delimiter.isEmpty() ? -1 : S.indexOf(Delimiter, itemStart);
        if (hit < 0)
            hit = S.size(); // the appended delimiter
        if (n == Index) {
            *start = itemStart;
            *end = hit;
            return true;
        }
        if (Delimiter.isEmpty())
            return false;
        itemStart = hit + Delimiter.size();
        // The next item would start beyond the end of S: there is none.
        if (itemStart >= S.size())
            return false;
    }
}

template <typename Str>
Str GetItem(const Str& S, const Str& Delimiter, int Index)
{
    qsizetype start = 0, end = 0;
    if (!FindItem(S, Delimiter, Index, &start, &end))
        return Str();
    return S.mid(start, end - start);
}

bool IsAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// A decimal integer: optional blanks, optional sign, digits, optional blanks.
bool ReadInteger(const QString& S, int* value)
{
    const QString t = TrimCtl(S);
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) {
        negative = t[i] == u'-';
        ++i;
    }
    if (i == t.size())
        return false;
    qint64 v = 0;
    for (; i < t.size(); ++i) {
        if (!IsAsciiDigit(t[i]))
            return false;
        v = v * 10 + (t[i].unicode() - u'0');
        if (v > qint64(std::numeric_limits<int>::max()) + 1)
            return false;
    }
    if (negative)
        v = -v;
    if (v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min())
        return false;
    *value = int(v);
    return true;
}

// A decimal number with "." as the point, whatever the locale: optional sign,
// digits with at most one point (at least one digit), optional exponent.
bool ReadDecimal(const QString& S, double* value)
{
    const QString t = TrimCtl(S);
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
        ++i;
    int digits = 0;
    bool point = false;
    for (; i < t.size(); ++i) {
        if (IsAsciiDigit(t[i]))
            ++digits;
        else if (t[i] == u'.' && !point)
            point = true;
        else
            break;
    }
    if (digits == 0)
        return false;
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
            ++i;
        const qsizetype expStart = i;
        while (i < t.size() && IsAsciiDigit(t[i]))
            ++i;
        if (i == expStart)
            return false;
    }
    if (i != t.size())
        return false;
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

// Nearest integer, halves to even; false when it does not fit an Integer.
bool RoundHalfEven(double v, int* result)
{
    const double fl = std::floor(v);
    const double frac = v - fl;
    double r = fl;
    if (frac > 0.5)
        r = fl + 1;
    else if (frac == 0.5)
        r = std::fmod(fl, 2.0) == 0 ? fl : fl + 1;
    if (r > std::numeric_limits<int>::max() || r < std::numeric_limits<int>::min())
        return false;
    *result = int(r);
    return true;
}

// Reads S as StrToIntRound does; false for text that is no number.
bool ReadRounded(const QString& S, int* result)
{
    if (!S.contains(u'.'))
        return ReadInteger(S, result);
    double v = 0;
    return ReadDecimal(S, &v) && RoundHalfEven(v, result);
}

} // namespace

QString GetStrItem(const QString& S, const QString& Delimiter, int Index)
{
    return GetItem(S, Delimiter, Index);
}

QByteArray GetStrItemA(const QByteArray& S, const QByteArray& Delimiter, int Index)
{
    return GetItem(S, Delimiter, Index);
}

QString SetStrItem(const QString& S, const QString& NewItem, const QString& Delimiter, int Index)
{
    qsizetype start = 0, end = 0;
    if (!FindItem(S, Delimiter, Index, &start, &end))
        return S;
    return S.left(start) + NewItem + S.mid(end);
}

QString LeftStrItems(const QString& S, const QString& Delimiter, int Index)
{
    qsizetype start = 0, end = 0;
    if (!FindItem(S, Delimiter, Index, &start, &end))
        return QString();
    return S.left(end);
}

QString RightStrItems(const QString& S, const QString& Delimiter, int Index)
{
    if (Index == 0)
        return S;
    if (Index < 0 || Delimiter.isEmpty())
        return QString();
    const QString t = S + Delimiter;
    qsizetype from = 0;
    qsizetype hit = -1;
    for (int n = 0; n < Index; ++n) {
        hit = t.indexOf(Delimiter, from);
        if (hit < 0)
            return QString();
        from = hit + Delimiter.size();
    }
    return from >= S.size() ? QString() : S.mid(from);
}

namespace {

// Two occurrences of D can overlap: a proper prefix of D is also its suffix.
bool CanOverlap(QStringView D)
{
    for (qsizetype k = 1; k < D.size(); ++k) {
        if (D.left(k) == D.right(k))
            return true;
    }
    return false;
}

} // namespace

QList<QStringView> StrItemViews(const QString& S, const QString& Delimiter)
{
    const QStringView s(S);
    if (!Delimiter.isEmpty() && !CanOverlap(Delimiter)) {
        // Occurrences cannot overlap: the items lie between them, the text
        // once cut (an item after the first that starts at the end is null,
        // as below).
        QList<QStringView> items;
        qsizetype start = 0;
        for (;;) {
            const qsizetype hit = S.indexOf(Delimiter, start);
            if (hit < 0) {
                items.append(items.isEmpty() || start < s.size() ? s.sliced(start) : QStringView());
                return items;
            }
            items.append(items.isEmpty() || start < s.size() ? s.sliced(start, hit - start) : QStringView());
            start = hit + Delimiter.size();
        }
    }
    const int count = StrItemCount(S, Delimiter);
    QList<QStringView> items;
    items.reserve(count);
    qsizetype start = 0;
    for (int n = 0; n < count; ++n) {
        // As FindItem: an item after the first exists only while its start
        // lies within S; the later ones are empty.
        if (n > 0 && start >= s.size()) {
            items.append(QStringView());
            continue;
        }
        qsizetype hit = S.indexOf(Delimiter, start);
        if (hit < 0)
            hit = s.size();
        items.append(s.sliced(start, hit - start));
        start = hit + Delimiter.size();
    }
    return items;
}

int StrItemCount(const QString& S, const QString& Delimiter)
{
    if (Delimiter.isEmpty())
        return 0;
    // The hits in S followed by Delimiter, found without joining the two.
    // Overlapping hits count separately: search again from the next character.
    int count = 0;
    for (qsizetype hit = S.indexOf(Delimiter); hit >= 0; hit = S.indexOf(Delimiter, hit + 1))
        ++count;
    // Hits that reach into the added delimiter (the last one is the delimiter
    // itself): the end of S begins the delimiter and its rest repeats it.
    const QStringView s(S);
    const QStringView d(Delimiter);
    const qsizetype n = s.size();
    const qsizetype length = d.size();
    for (qsizetype at = std::max<qsizetype>(0, n - length + 1); at <= n; ++at) {
        const qsizetype inS = n - at;
        if (s.sliced(at) == d.first(inS) && d.first(length - inS) == d.sliced(inS))
            ++count;
    }
    return count;
}

int StrToIntRound(const QString& S)
{
    if (!S.contains(u'.')) {
        int v = 0;
        return ReadInteger(S, &v) ? v : 0;
    }
    int v = 0;
    if (!ReadRounded(S, &v))
        throw ConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(S));
    return v;
}

int StrToIntRoundDef(const QString& S, int Default)
{
    int v = 0;
    return ReadRounded(S, &v) ? v : Default;
}

bool TryStrToIntRound(const QString& S, int& Value)
{
    return ReadRounded(S, &Value);
}

qint64 RoundEven(double V)
{
    // Held to the range before the conversion, which is undefined outside it.
    if (std::isnan(V))
        return 0;
    constexpr double kLimit = 9223372036854775808.0; // 2^63
    if (V >= kLimit)
        return std::numeric_limits<qint64>::max();
    if (V < -kLimit)
        return std::numeric_limits<qint64>::min();
    return qint64(std::nearbyint(V));
}

QString UpperHex(int Value, int Digits)
{
    return QString::number(uint(Value), 16).toUpper().rightJustified(Digits, u'0');
}

QString AsciiLower(const QString& S)
{
    QString r = S;
    for (QChar& c : r)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    return r;
}

QString FloatToStrTrim(double Value, int Digits)
{
    QString s = QString::number(Value, 'f', qMax(1, Digits));
    while (s.endsWith(u'0'))
        s.chop(1);
    if (s.endsWith(u'.'))
        s.chop(1);
    s = TrimCtl(s);
    // A small negative value rounded away is plain zero, not "-0".
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

QString ZeroPad(const QString& S, int Width)
{
    const int v = StrToIntRoundDef(S, 0);
    QString digits = QString::number(qAbs(qint64(v)));
    const QString sign = v < 0 ? QStringLiteral("-") : QString();
    // The zeros go between the sign and the digits.
    while (sign.size() + digits.size() < Width)
        digits.prepend(u'0');
    return sign + digits;
}

QString KeepDigits(const QString& S)
{
    QString r;
    for (QChar c : S)
        if (IsAsciiDigit(c))
            r.append(c);
    return r.isEmpty() ? QStringLiteral("0") : r;
}

QString RepeatStr(const QString& S, int Count)
{
    return Count <= 0 ? QString() : S.repeated(Count);
}

QString DelSpaces(const QString& S)
{
    QString r = S;
    r.remove(u' ');
    return r;
}

QString CharsToLines(const QString& S)
{
    QString r;
    r.reserve(S.size() * 3);
    for (qsizetype i = 0; i < S.size(); ++i) {
        r.append(S[i]);
        // A surrogate pair is one character: keep its halves together.
        if (S[i].isHighSurrogate() && i + 1 < S.size() && S[i + 1].isLowSurrogate())
            r.append(S[++i]);
        r.append(QLatin1String("\r\n"));
    }
    return TrimCtl(r);
}

bool IsAllChar(const QString& Ch, const QString& S)
{
    const qsizetype w = Ch.size();
    const bool oneChar = w == 1 || (w == 2 && Ch[0].isHighSurrogate() && Ch[1].isLowSurrogate());
    if (S.isEmpty() || !oneChar || S.size() % w != 0)
        return false;
    for (qsizetype i = 0; i < S.size(); i += w)
        if (QStringView(S).sliced(i, w) != Ch)
            return false;
    return true;
}

qsizetype WholeCharPos(QStringView S, qsizetype Pos, bool Forward)
{
    if (Pos > 0 && Pos < S.size() && S[Pos - 1].isHighSurrogate() && S[Pos].isLowSurrogate())
        return Forward ? Pos + 1 : Pos - 1;
    return Pos;
}

QString TrimStr(const QString& S, const QString& Sub)
{
    // Whole occurrences of Sub, found left to right without overlap (so in
    // rising order: a binary search finds one). A Sub whose occurrences
    // cannot overlap (no proper prefix is also its suffix, as "\\N") has one
    // wherever it matches: no search then.
    const bool overlaps = CanOverlap(Sub);
    QVarLengthArray<qsizetype, 16> starts;
    if (overlaps) {
        for (qsizetype hit = S.indexOf(Sub); hit >= 0; hit = S.indexOf(Sub, hit + Sub.size()))
            starts.append(hit);
    }
    const auto startsAt = [&](qsizetype At) {
        if (Sub.isEmpty() || At < 0)
            return false;
        if (!overlaps)
            return QStringView(S).mid(At).startsWith(Sub);
        return std::binary_search(starts.begin(), starts.end(), At);
    };
    qsizetype left = 0;
    qsizetype right = S.size();
    while (left < right) {
        if (S[left].unicode() <= 32)
            ++left;
        else if (startsAt(left) && left + Sub.size() <= right)
            left += Sub.size();
        else
            break;
    }
    while (right > left) {
        if (S[right - 1].unicode() <= 32)
            --right;
        else if (startsAt(right - Sub.size()) && right - Sub.size() >= left)
            right -= Sub.size();
        else
            break;
    }
    return S.mid(left, right - left);
}

QString GetUniqueItemName(const QString& Name, const QStringList& List)
{
    auto taken = [&List](const QString& candidate) {
        for (const QString& line : List)
            if (GetStrItem(line, QStringLiteral(","), 0) == candidate)
                return true;
        return false;
    };
    if (!taken(Name))
        return Name;
    static const QRegularExpression numbering(QStringLiteral("\\[[0-9]*\\]"));
    QString base = Name;
    base.remove(numbering);
    base = TrimCtl(base);
    for (int n = 1;; ++n) {
        const QString candidate = QStringLiteral("%1[%2]").arg(base, QString::number(n));
        if (!taken(candidate))
            return candidate;
    }
}

QString TrimCtl(const QString& S)
{
    const QStringView t = TrimCtl(QStringView(S));
    // Nothing to cut: the same text, shared.
    return t.size() == S.size() ? S : t.toString();
}

QStringView TrimCtl(QStringView S)
{
    qsizetype left = 0;
    qsizetype right = S.size();
    while (left < right && S[left].unicode() <= 32)
        ++left;
    while (right > left && S[right - 1].unicode() <= 32)
        --right;
    return S.mid(left, right - left);
}
