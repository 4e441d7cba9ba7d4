#include "ui/common/ShortCutKeys.h"

#include "shell/ShortCutSets.h"

QList<QKeySequence> ShortCutKeys(const QString& Text)
{
    const QKeyCombination key = TextToShortCut(Text);
    if (key.toCombined() == 0)
        return {};
    QList<QKeySequence> keys{QKeySequence(key)};
    // "Enter" is the main Enter key and the keypad's.
    if (key.key() == Qt::Key_Return)
        keys.append(QKeySequence(QKeyCombination(key.keyboardModifiers(), Qt::Key_Enter)));
    return keys;
}
