#include "core/ChineseText.h"

#include "core/RegEx.h"
#include "core/TextItems.h"
#include "platform/ChineseCharMap.h"
#include "core/EntryText.h"

#include <QVarLengthArray>

#include <algorithm>

#include <atomic>

namespace {

std::atomic<bool> ignoreFullWidth{true};

bool inRange(char16_t u, char16_t low, char16_t high)
{
    return u >= low && u <= high;
}

struct CjkCounts {
    int chinese = 0;
    int kana = 0;
    int hangul = 0;
};

bool chineseChar(char16_t u, bool IgnoreFull)
{
    if (inRange(u, 0x4E00, 0x9FA5) || inRange(u, 0x3400, 0x4DB5))
        return true;
    if (IgnoreFull)
        return false;
    return inRange(u, 0x2010, 0x20FE) || inRange(u, 0x3001, 0x301E) || inRange(u, 0xFF01, 0xFF5E);
}

// The counts of a text without tags. Every counted character lies at
// U+2010 or above: the rest (all of a foreign line) is passed over at once.
CjkCounts countPlain(QStringView S)
{
    CjkCounts counts;
    const bool ignore = IgnoreFullWidth();
    for (QChar ch : S) {
        const char16_t u = ch.unicode();
        if (u < 0x2010)
            continue;
        if (chineseChar(u, ignore))
            ++counts.chinese;
        else if (inRange(u, 0x3040, 0x30FF))
            ++counts.kana;
        else if (inRange(u, 0xAC00, 0xD7AF))
            ++counts.hangul;
    }
    return counts;
}

bool hasTags(QStringView S)
{
    const qsizetype open = S.indexOf(u'{');
    if (open >= 0 && S.indexOf(u'}', open + 1) >= 0)
        return true;
    const qsizetype angle = S.indexOf(u'<');
    return angle >= 0 && S.indexOf(u'>', angle + 1) >= 0;
}

// Counted once tags are stripped; a text without tags is read as it is
// (stripping would only trim blanks, which are not counted).
CjkCounts countCjk(QStringView S)
{
    if (hasTags(S))
        return countPlain(StripTags(S.toString()));
    return countPlain(S);
}

}  // namespace

bool IgnoreFullWidth()
{
    return ignoreFullWidth.load(std::memory_order_relaxed);
}

void SetIgnoreFullWidth(bool On)
{
    ignoreFullWidth.store(On, std::memory_order_relaxed);
}

bool IsChineseChar(QChar Ch)
{
    return chineseChar(Ch.unicode(), IgnoreFullWidth());
}

bool IsKanaChar(QChar Ch)
{
    return inRange(Ch.unicode(), 0x3040, 0x30FF);
}

bool IsHangulChar(QChar Ch)
{
    return inRange(Ch.unicode(), 0xAC00, 0xD7AF);
}

bool HasCJKChars(const QString& S)
{
    const CjkCounts c = countCjk(S);
    return c.chinese + c.kana + c.hangul > 0;
}

bool IsChineseText(const QString& S)
{
    return IsChineseText(QStringView(S));
}

bool IsChineseText(QStringView S)
{
    const CjkCounts c = countCjk(S);
    return c.chinese > 0 && c.kana == 0 && c.hangul == 0;
}

int ChineseLineCount(const QString& S)
{
    int count = 0;
    for (QStringView line : StrItemViews(S, kHardBreak)) {
        if (IsChineseText(line))
            ++count;
    }
    return count;
}

int NotChineseLineCount(const QString& S)
{
    return StrItemCount(S, kHardBreak) - ChineseLineCount(S);
}

QString MergeBilingualText(const QString& Text1, const QString& Text2, bool ChineseFirst)
{
    // The lines of each language, Text1's before Text2's.
    QVarLengthArray<QStringView, 8> lines[2]; // 0: Chinese, 1: foreign
    qsizetype size = 0;
    for (const QString* text : {&Text1, &Text2}) {
        for (QStringView line : StrItemViews(*text, kHardBreak)) {
            lines[IsChineseText(line) ? 0 : 1].append(line);
            size += line.size() + kHardBreak.size();
        }
    }
    QString result;
    result.reserve(size);
    for (int kind : {ChineseFirst ? 0 : 1, ChineseFirst ? 1 : 0}) {
        for (QStringView line : lines[kind]) {
            result += line;
            result += kHardBreak;
        }
    }
    if (result.endsWith(kHardBreak))
        result.chop(kHardBreak.size());
    return result;
}

bool IsAsciiPunctuation(QChar Ch)
{
    const char16_t u = Ch.unicode();
    return inRange(u, 0x20, 0x25) || inRange(u, 0x27, 0x2F) || inRange(u, 0x3A, 0x40)
           || inRange(u, 0x5B, 0x60) || inRange(u, 0x7B, 0x7E);
}

bool IsSymbolText(const QString& S)
{
    for (QChar ch : S) {
        const char16_t u = ch.unicode();
        if (!(u < 0x41 || inRange(u, 0xA0, 0xFE) || inRange(u, 0x2010, 0x20FE)
              || inRange(u, 0x3001, 0x303E) || inRange(u, 0xFF01, 0xFF5E)))
            return false;
    }
    return true;
}

QString SplitBilingualLine(const QString& S)
{
    if (S.contains(kHardBreak) || !IsChineseText(S))
        return S;
    // 1-based positions of the last Chinese and the last other character,
    // outside override blocks.
    const qsizetype n = S.size();
    qsizetype lastC = n + 1;
    qsizetype lastF = n + 1;
    bool inBlock = false;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = S.at(i);
        if (inBlock) {
            inBlock = ch != u'}';
            continue;
        }
        if (ch == u'{') {
            inBlock = true;
            continue;
        }
        if (IsChineseChar(ch))
            lastC = i + 1;
        else
            lastF = i + 1;
    }
    const qsizetype cut = qMin(lastC, lastF);
    const QString left = S.left(cut);
    const QString right = S.mid(cut);
    if (IsSymbolText(left) || IsSymbolText(right))
        return S;
    if (IsChineseText(left) != IsChineseText(right))
        return TrimCtl(left) + kHardBreak + TrimCtl(right);
    return S;
}

QString CollapseSpaces(const QString& S)
{
    QString t = RegExReplace(S, QStringLiteral(" +"), QStringLiteral("\x01"));
    t = RegExReplace(t, QStringLiteral("\u3000+"), QStringLiteral("\x01"));
    return RegExReplace(t, QStringLiteral("\x01+"), QStringLiteral(" "));
}

QString ToHalfWidth(const QString& S)
{
    QString t = S;
    for (QChar& ch : t)
        ch = ChineseCharMap::HalfWidth(ch);
    t.replace(QChar(0xFF61), u'.');
    t.replace(QChar(0x2014), u'-');
    t.replace(QChar(0x2026), QStringLiteral("..."));
    return t;
}

QString FormatDialog(const QString& S)
{
    QString t = S;
    t.replace(QChar(0x2014), u'-');
    t.replace(QChar(0xFF0D), u'-');
    t.replace(QStringLiteral("--"), QStringLiteral("\u2014\u2014"));
    return t;
}

QString FormatPunctuation(const QString& S, int Mode)
{
    QString t = ToHalfWidth(S);
    if (Mode == 0) {
        // Each replacement runs only where it can match: most lines have no
        // point and no run of white space.
        const bool point = t.contains(u'.');
        if (point) {
            t = RegExReplace(t, QStringLiteral("\\.\\.+"), QStringLiteral("\u2026\u2026"));
            t = RegExReplace(t, QStringLiteral("\\."), QStringLiteral("\u3002"));
        }
        // Decimal numbers and abbreviations keep their point.
        if (point || t.contains(QChar(0x3002)))
            t = RegExReplace(t, QStringLiteral("\\b\u3002\\b"), QStringLiteral("."));
        const auto spaces = std::adjacent_find(t.cbegin(), t.cend(),
                                               [](QChar A, QChar B) { return A.isSpace() && B.isSpace(); });
        if (spaces != t.cend())
            t = RegExReplace(t, QStringLiteral("\\s\\s+"), QStringLiteral("\u3000"));
        // Every replacement trims the ends, whether it matched or not.
        t = TrimCtl(t);
    }
    QString out;
    out.reserve(t.size());
    const qsizetype n = t.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = t.at(i);
        // Line breaks and hard spaces stay codes.
        if (c == u'\\' && i + 1 < n
            && (t.at(i + 1) == u'n' || t.at(i + 1) == u'N' || t.at(i + 1) == u'h')) {
            out += t.mid(i, 2);
            i += 2;
            continue;
        }
        // Override blocks (up to the end of a drawing when one follows) and
        // angle-bracket tags stay as they are.
        if (c == u'{') {
            qsizetype end = t.indexOf(QStringLiteral("\\p0}"), i + 1);
            if (end >= 0)
                end += 3;
            else
                end = t.indexOf(u'}', i + 1);
            if (end >= 0) {
                out += t.mid(i, end - i + 1);
                i = end + 1;
                continue;
            }
        } else if (c == u'<') {
            const qsizetype end = t.indexOf(u'>', i + 1);
            if (end >= 0) {
                out += t.mid(i, end - i + 1);
                i = end + 1;
                continue;
            }
        }
        const char16_t u = c.unicode();
        if (u == u' ' && Mode != 0) {
            out += QChar(0x3000);
        } else if (Mode == 0 || Mode == 1) {
            const bool punct = (inRange(u, 0x21, 0x2F) || inRange(u, 0x3A, 0x3F)) && u != u'.';
            out += punct ? QChar(char16_t(u + 0xFEE0)) : c;
        } else if (Mode == 2) {
            // Only printable ASCII has full-width forms; control characters
            // (a tab, for instance) stay as they are.
            out += inRange(u, 0x21, 0x7E) ? QChar(char16_t(u + 0xFEE0)) : c;
        } else {
            out += c;
        }
        ++i;
    }
    return Mode == 0 ? FormatDialog(out) : out;
}

QString DelPunctuation(const QString& S, QChar Ch, int Count)
{
    const QString t = ToHalfWidth(S);
    QString out;
    out.reserve(t.size());
    for (QChar c : t) {
        if (c == Ch) {
            for (int k = 0; k < Count; ++k)
                out += Ch;
            continue;
        }
        if (!IsAsciiPunctuation(c))
            out += c;
    }
    return out;
}
