/*
 * Writes tags into a list and converts such a list to the dialog's fields and back. Splitting and
 * joining share one name table, so an index means the same tag in both. Joining passes its lines
 * through SetLrcIDtags, which replaces a tag of the same name instead of adding a second.
 */
#include "core/LrcIDtags.h"

#include "core/TextItems.h"

namespace {

// Drops the first and last character without checking that they are brackets; a shorter text gives
// "".
QString InnerText(const QString& Tag)
{
    return Tag.size() < 2 ? QString() : TrimCtl(Tag.mid(1, Tag.size() - 2));
}

} // namespace

void SetLrcIDtags(QStringList& List, const QString& IDtags)
{
    const QString s = TrimCtl(IDtags);
    if (s.size() < 2 || !s.startsWith(u'[') || !s.endsWith(u']') || !s.contains(u':'))
        return;
    const QString inner = InnerText(s);
    // The colon stays in the key so that "ar:" does not match a longer name such as "artist:".
    const QString key = inner.left(inner.indexOf(u':')) + u':';
    const QString tag = u'[' + inner + u']';
    for (QString& line : List) {
        if (InnerText(line).startsWith(key)) {
            line = tag;
            return;
        }
    }
    List.append(tag);
}

const std::array<QString, kLrcStandardTagCount>& LrcStandardTagNames()
{
    static const std::array<QString, kLrcStandardTagCount> names = {
        QStringLiteral("ar"),     QStringLiteral("ti"),     QStringLiteral("al"),    QStringLiteral("by"),
        QStringLiteral("offset"), QStringLiteral("length"), QStringLiteral("genre"), QStringLiteral("date")};
    return names;
}

LrcIDtagsFields SplitLrcIDtags(const QStringList& List)
{
    LrcIDtagsFields fields;
    const auto& names = LrcStandardTagNames();
    for (const QString& line : List) {
        const int colon = line.indexOf(u':');
        // "[ar:" and the like: the bracket belongs to the name. A line
        // without ":" has no name and is kept as the user's.
        const QString name = colon < 0 ? QString() : line.left(colon).toLower() + u':';
        if (name == QLatin1String("[re:"))
            continue;
        bool standard = false;
        for (int i = 0; i < kLrcStandardTagCount; ++i) {
            if (name == u'[' + names[i] + u':') {
                // In "[ar: X]" the part after the colon is " X]"; it loses its last character and
                // is trimmed to "X". A line ending at the colon has nothing to cut.
                fields.Values[i] = TrimCtl(line.mid(colon + 1).chopped(line.size() > colon + 1 ? 1 : 0));
                standard = true;
                break;
            }
        }
        if (!standard)
            fields.SelfIDtags.append(line);
    }
    return fields;
}

QStringList JoinLrcIDtags(const LrcIDtagsFields& Fields)
{
    QStringList list;
    const auto& names = LrcStandardTagNames();
    for (int i = 0; i < kLrcStandardTagCount; ++i) {
        const QString value = TrimCtl(Fields.Values[i]);
        if (!value.isEmpty())
            SetLrcIDtags(list, u'[' + names[i] + QStringLiteral(": ") + value + u']');
    }
    // Added last, so a user line with exactly a standard tag's name replaces that field's value in
    // place.
    for (const QString& line : Fields.SelfIDtags)
        SetLrcIDtags(list, line);
    return list;
}
