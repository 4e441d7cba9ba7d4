#include "core/LrcIDtags.h"

#include "core/TextItems.h"

namespace {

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
