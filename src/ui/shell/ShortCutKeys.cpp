/*
 * Turns a shortcut's text into the Qt key sequences for it, or an empty list when the text
 * normalizes to nothing.
 */
#include "ui/shell/ShortCutKeys.h"

#include "shell/ShortCutSets.h"

QList<QKeySequence> ShortCutKeys(const QString& Text)
{
    const QString normal = NormalizeShortCutText(Text);
    if (normal.isEmpty())
        return {};
    // A final plus is the key itself: "Ctrl++" is cut at 5 into "Ctrl+" and "+"; "F5" has no plus
    // and is cut at 0.
    const int cut = normal.endsWith(u'+') && normal.size() > 1 ? normal.size() - 1 : normal.lastIndexOf(u'+') + 1;
    const QString modifiers = normal.left(cut);
    QString key = normal.mid(cut);
    if (key == QLatin1String("PgDn"))
        key = QStringLiteral("PgDown");
    else if (key == QLatin1String("BkSp"))
        key = QStringLiteral("Backspace");
    QList<QKeySequence> keys;
    // Qt tells the main Enter key (Return) from the keypad's, so both are listed.
    if (key == QLatin1String("Enter")) {
        keys.append(QKeySequence(modifiers + QStringLiteral("Return"), QKeySequence::PortableText));
        keys.append(QKeySequence(modifiers + QStringLiteral("Enter"), QKeySequence::PortableText));
    } else {
        keys.append(QKeySequence(modifiers + key, QKeySequence::PortableText));
    }
    keys.removeIf([](const QKeySequence& k) { return k.isEmpty(); });
    return keys;
}
