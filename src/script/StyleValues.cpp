// Value readers of SSA/ASS style lines and the keys of their number fields.
#include "script/StyleValues.h"

// Both notations are brought to hex digits first, then the colour is taken from the last six:
// decimal 255 becomes &H000000FF and gives 255, pure red.
AssColor AssColorToColor(const QString& S)
{
    AssColor result;
    QString hex = S;
    if (!S.startsWith(QLatin1String("&h"), Qt::CaseInsensitive)) {
        bool ok = false;
        qint64 value = S.toLongLong(&ok);
        if (!ok)
            value = 0;
        // A negative number wraps to sixteen hex digits, -1 to all F, and its low 24 bits still
        // give the colour.
        hex = QStringLiteral("&H")
              + QString::number(quint64(value), 16).toUpper().rightJustified(8, QLatin1Char('0'));
    }
    bool ok = false;
    const uint color = hex.right(6).toUInt(&ok, 16);
    result.Color = ok && hex.size() >= 6 ? int(color) : 0;
    if (S.size() == 10) {
        const uint alpha = S.mid(2, 2).toUInt(&ok, 16);
        result.Alpha = ok ? int(alpha) : 0;
    }
    return result;
}

// Cuts instead of rounding: "12.7" gives 12, "-3.9" gives -3, and ".5" gives 0 because nothing
// stands before the dot.
int IntPart(const QString& S)
{
    const int dot = S.indexOf(QLatin1Char('.'));
    bool ok = false;
    const int value = (dot < 0 ? S : S.left(dot)).trimmed().toInt(&ok);
    return ok ? value : 0;
}

bool StyleNumberKeyAccepted(QChar Key)
{
    return Key == QLatin1Char('\b') || Key == QLatin1Char('.') || (Key >= QLatin1Char('0') && Key <= QLatin1Char('9'));
}
