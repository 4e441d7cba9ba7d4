#include "script/DashDialog.h"

#include "core/TextItems.h"
#include "script/OverrideTags.h"

#include <QRegularExpression>

namespace {

bool IsDash(QChar C)
{
    return C == QChar(0x2014) || C == QChar(0xFF0D) || C == u'-';
}

} // namespace

bool IsDialog(const QString& S)
{
    static const QRegularExpression edges(QStringLiteral("^[\\p{C}]+|[\\p{C}]+$"));
    QString t = TrimCtl(StripTags(S));
    t.remove(edges);
    return !t.isEmpty() && IsDash(t[0]) && (t.size() < 2 || !IsDash(t[1]));
}
