#include "platform/ChineseCharMap.h"

#include <QFile>
#include <QHash>

static void initCharmapResource()
{
    // The tables live in a static library: make sure its resources are linked.
    Q_INIT_RESOURCE(charmap);
}

namespace ChineseCharMap {

namespace {

using CharTable = QHash<char16_t, char16_t>;

CharTable loadPairs(const QString& resource)
{
    initCharmapResource();
    CharTable table;
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        return table;
    const QString text = QString::fromUtf8(file.readAll());
    for (QStringView line : QStringView(text).split(u'\n')) {
        if (line.size() == 2)
            table.insert(line.at(0).unicode(), line.at(1).unicode());
    }
    return table;
}

const CharTable& s2t()
{
    static const CharTable table = loadPairs(QStringLiteral(":/charmap/s2t.txt"));
    return table;
}

const CharTable& t2s()
{
    static const CharTable table = loadPairs(QStringLiteral(":/charmap/t2s.txt"));
    return table;
}

// Half-width forms from the Unicode compatibility data: a <wide> character
// maps to its decomposition; the full-width katakana, CJK punctuation and
// hangul letters map to their <narrow> counterparts (U+FF61..U+FFDC). The
// narrow arrows and box signs (U+FFE8..U+FFEE) are left alone: their wide
// originals are ordinary symbols, not full-width forms.
CharTable makeHalfWidth()
{
    CharTable table;
    for (char32_t u = 0x80; u <= 0xFFFF; ++u) {
        const QChar ch(static_cast<char16_t>(u));
        if (ch.isSurrogate())
            continue;
        const QChar::Decomposition tag = ch.decompositionTag();
        if (tag != QChar::Wide && tag != QChar::Narrow)
            continue;
        const QString d = ch.decomposition();
        if (d.size() != 1)
            continue;
        if (tag == QChar::Wide)
            table.insert(ch.unicode(), d.at(0).unicode());
        else if (u >= 0xFF61 && u <= 0xFFDC)
            table.insert(d.at(0).unicode(), ch.unicode());
    }
    return table;
}

const CharTable& halfWidth()
{
    static const CharTable table = makeHalfWidth();
    return table;
}

QChar lookup(const CharTable& table, QChar Ch)
{
    const auto it = table.constFind(Ch.unicode());
    return it == table.constEnd() ? Ch : QChar(*it);
}

QString mapAll(const CharTable& table, const QString& S)
{
    QString out = S;
    for (QChar& ch : out)
        ch = lookup(table, ch);
    return out;
}

}  // namespace

QChar SimplifiedToTraditional(QChar Ch) { return lookup(s2t(), Ch); }
QChar TraditionalToSimplified(QChar Ch) { return lookup(t2s(), Ch); }
QString SimplifiedToTraditional(const QString& S) { return mapAll(s2t(), S); }
QString TraditionalToSimplified(const QString& S) { return mapAll(t2s(), S); }
QChar HalfWidth(QChar Ch) { return lookup(halfWidth(), Ch); }
int SimplifiedToTraditionalCount() { return int(s2t().size()); }
int TraditionalToSimplifiedCount() { return int(t2s().size()); }

}  // namespace ChineseCharMap
