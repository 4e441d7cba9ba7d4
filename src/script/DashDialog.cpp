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
    // Only other characters (controls, formats, unassigned ...) go from the
    // ends; a printable ASCII letter or a common ideograph in front is kept,
    // and what goes from the end cannot change the answer (no dash is one).
    const char16_t first = t.isEmpty() ? 0 : t.front().unicode();
    if ((first > 0x20 && first < 0x7F) || (first >= 0x4E00 && first <= 0x9FA5))
        return IsDash(t[0]) && (t.size() < 2 || !IsDash(t[1]));
    t.remove(edges);
    return !t.isEmpty() && IsDash(t[0]) && (t.size() < 2 || !IsDash(t[1]));
}
