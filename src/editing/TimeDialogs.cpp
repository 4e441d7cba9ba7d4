/*
 * Filters the keys typed into a number field, turns its text into an integer and words the message
 * for text that does not read.
 */
#include "editing/TimeDialogs.h"

#include "core/TextItems.h"

bool DelayEditAcceptsKey(const QString& KeyText)
{
    for (QChar c : KeyText) {
        const bool digit = c >= u'0' && c <= u'9';
        const bool control = c.unicode() < 0x20 || c.unicode() == 0x7F;
        if (!digit && !control)
            return false;
    }
    return true;
}

bool ReadDelayNumber(const QString& Text, int& Value)
{
    const QString t = Text.trimmed();
    // Blank input counts as success and skips the parser.
    if (t.isEmpty()) {
        Value = 0;
        return true;
    }
    return TryStrToIntRound(t, Value);
}

QString DelayNumberMessage(const QString& Text)
{
    return QStringLiteral("“%1”不是有效的数字，请输入一个整数。").arg(Text.trimmed());
}
