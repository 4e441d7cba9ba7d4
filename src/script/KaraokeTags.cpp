// Karaoke tag kinds and lead-in times.
#include "script/KaraokeTags.h"

#include "core/TextItems.h"
#include "script/OverrideTags.h"

#include <QRegularExpression>

namespace {

// Two karaoke tags with anything between them, in upper or lower case. The ".?" admits one letter
// before the digits, so \kf20 counts as well as \k20.
const QRegularExpression& TwoKaraokeTags()
{
    static const QRegularExpression re(QStringLiteral("\\\\K.?\\d+.*?\\\\K.?\\d+"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

// Two karaoke tags directly one after the other.
const QRegularExpression& AdjacentKaraokeTags()
{
    static const QRegularExpression re(QStringLiteral("\\\\K.?\\d+\\\\K.?\\d+"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

// A block holding a karaoke tag.
const QRegularExpression& KaraokeBlock()
{
    static const QRegularExpression re(QStringLiteral("\\{.*?\\\\K.?\\d+.*?\\}"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

// An index past the end counts as no digit, so callers can look ahead without a length check.
bool IsDigit(const QString& S, qsizetype I)
{
    return I < S.size() && S[I] >= u'0' && S[I] <= u'9';
}

} // namespace

// Renames the first karaoke tag of a block to \kt when a second follows in the same block:
// {\kf20\kf50} becomes {\kt20\kf50}. Clearing inBlock afterwards limits this to one rename per
// block.
QString MarkKtTag(const QString& S)
{
    if (!TwoKaraokeTags().match(TagBlocksOf(S)).hasMatch())
        return S;
    QString result;
    result.reserve(S.size() + 8);
    bool inBlock = false;
    qsizetype i = 0;
    while (i < S.size()) {
        const QChar c = S[i];
        result += c;
        // A "{" never closed on starts no block.
        if (c == u'{' && S.indexOf(u'}', i + 1) >= 0)
            inBlock = true;
        if (!inBlock) {
            ++i;
            continue;
        }
        if (c == u'}') {
            inBlock = false;
            ++i;
            continue;
        }
        // Only the remainder of this block counts; once it holds fewer than two karaoke tags, the
        // block is copied unchanged.
        const qsizetype close = S.indexOf(u'}', i);
        const QString rest = close < 0 ? S.mid(i) : S.mid(i, close - i);
        if (!TwoKaraokeTags().match(rest).hasMatch()) {
            inBlock = false;
            ++i;
            continue;
        }
        if (c != u'\\' || i + 1 >= S.size() || S[i + 1].toLower() != u'k') {
            ++i;
            continue;
        }
        if (IsDigit(S, i + 2)) {
            result += QStringLiteral("kt");
            // The backslash is already in result, so copying resumes at the digits.
            i += 2;
            inBlock = false;
        } else if (IsDigit(S, i + 3)) {
            result += QStringLiteral("kt");
            i += 3;
            inBlock = false;
        } else {
            ++i;
        }
    }
    return result;
}

// Reads the number after the first \kt once MarkKtTag has run: {\k20\k50} gives 20, and a text
// without such a pair or \kt gives 0.
int GetKtValue(const QString& S)
{
    const QString m = MarkKtTag(S);
    const qsizetype p = IndexOfInBlocks(m, u"\\kt");
    if (p < 0)
        return 0;
    const qsizetype from = p + 3;
    const qsizetype next = m.indexOf(u'\\', from);
    return StrToIntRoundDef(next < 0 ? m.mid(from) : m.mid(from, next - from), 0);
}

QString GetKaraokeTag(const QString& S)
{
    QString result = QStringLiteral("\\K");
    if (!KaraokeBlock().match(TagBlocksOf(S)).hasMatch())
        return result;
    // If \kt stayed in {\kt20\k50}, the search for \k would stop at it, find "t" instead of a
    // digit and miss the real \k.
    const QString text = SetTag(S, QStringLiteral("\\kt"), QString());
    const qsizetype k = IndexOfInBlocks(text, u"\\k");
    if (k >= 0 && IsDigit(text, k + 2))
        result = QStringLiteral("\\k");
    // Later tests overwrite earlier results, so \kf wins over \ko, and \ko over \k.
    if (IndexOfInBlocks(text, u"\\ko") >= 0)
        result = QStringLiteral("\\ko");
    if (IndexOfInBlocks(text, u"\\kf") >= 0)
        result = QStringLiteral("\\kf");
    return result;
}

// Replaces or adds the lead-in: {\k20\kf50} becomes {\k30\kf50} for Value 30 and {\kf50} for 0.
QString SetReadyTime(const QString& S, int Value)
{
    QString r = S;
    // Joining touching blocks brings the tags of {\k20}{\k50} side by side, where
    // AdjacentKaraokeTags can match them.
    r.remove(QLatin1String("}{"));
    // Karaoke tags stand in blocks; the visible text is not written into.
    qsizetype k = IndexOfInBlocks(r, u"\\k", 0, Qt::CaseInsensitive);
    if (k < 0)
        return S;
    const qsizetype close = r.indexOf(u'}', k);
    const QString rest = close < 0 ? r.mid(k) : r.mid(k, close - k);
    if (AdjacentKaraokeTags().match(rest).hasMatch()) {
        const qsizetype next = r.indexOf(u'\\', k + 1);
        r.remove(k, (next < 0 ? r.size() : next) - k);
    }
    if (Value != 0) {
        k = IndexOfInBlocks(r, u"\\k", 0, Qt::CaseInsensitive);
        // The first two characters of the following tag are reused, which keeps the case of its k.
        if (k >= 0)
            r.insert(k, r.mid(k, 2) + QString::number(Value));
    }
    return r;
}
