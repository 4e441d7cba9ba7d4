/*
 * Converts colors between numbers, hex text and components, filters typed keys and computes the
 * magnifier's source block, keeping no state.
 */
#include "commands/script/ColorPick.h"

#include <cmath>

QString ColorHexText(int Color)
{
    // The mask drops the top byte, so the text never exceeds six digits.
    return QStringLiteral("%1").arg(uint(Color) & 0xFFFFFFu, 6, 16, QLatin1Char('0')).toUpper();
}

int ColorFromHexText(const QString& Text, int Old)
{
    QString t = Text;
    t.replace(QLatin1Char(' '), QLatin1Char('0'));
    bool ok = false;
    const uint v = t.toUInt(&ok, 16);
    // Eight hex digits are the most that 32 bits hold.
    if (!ok || t.isEmpty() || t.size() > 8)
        return Old;
    return int(v);
}

int ColorRed(int Color)
{
    return Color & 0xFF;
}

int ColorGreen(int Color)
{
    return (Color >> 8) & 0xFF;
}

int ColorBlue(int Color)
{
    return (Color >> 16) & 0xFF;
}

bool HexKeyAccepted(QChar Key)
{
    const QChar k = Key.toLower();
    return k == QChar(8) || (k >= QLatin1Char('0') && k <= QLatin1Char('9')) ||
           (k >= QLatin1Char('a') && k <= QLatin1Char('f'));
}

QRect MagnifierSource(QPoint P, QSize Image)
{
    // A sixth is half of the third being shown: P (300, 200) with a 120 x 90 image gives (280,
    // 185), size 40 x 30.
    const int x = int(std::lround(P.x() - Image.width() / 6.0));
    const int y = int(std::lround(P.y() - Image.height() / 6.0));
    return QRect(x, y, (Image.width() + 2) / 3, (Image.height() + 2) / 3);
}
