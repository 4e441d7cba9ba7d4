#include "script/KaraokeTags.h"

#include "core/TextItems.h"

#include <QRegularExpression>

namespace {

const QRegularExpression& TwoKaraokeTags()
{
    static const QRegularExpression re(QStringLiteral("\\\\K.?\\d+.*?\\\\K.?\\d+"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

bool IsDigit(const QString& S, qsizetype I)
{
    return I < S.size() && S[I] >= u'0' && S[I] <= u'9';
}

} // namespace

QString MarkKtTag(const QString& S)
{
    if (!TwoKaraokeTags().match(S).hasMatch())
        return S;
    QString result;
    result.reserve(S.size() + 8);
    bool inBlock = false;
    qsizetype i = 0;
    while (i < S.size()) {
        const QChar c = S[i];
        result += c;
        if (c == u'{')
            inBlock = true;
        if (!inBlock) {
            ++i;
            continue;
        }
        if (c == u'}') {
            inBlock = false;
            ++i;
            continue;
        }
        const qsizetype close = S.indexOf(u'}', i);
        const QString rest = close < 0 ? S.mid(i) : S.mid(i, close - i);
        if (!TwoKaraokeTags().match(rest).hasMatch()) {
            inBlock = false;
            ++i;
            continue;
        }
        if (c != u'\\' || i + 1 >= S.size() || S[i + 1].toLower() != u'k') {
            ++i;
            continue;
        }
        if (IsDigit(S, i + 2)) {
            result += QStringLiteral("kt");
            i += 2;
            inBlock = false;
        } else if (IsDigit(S, i + 3)) {
            result += QStringLiteral("kt");
            i += 3;
            inBlock = false;
        } else {
            ++i;
        }
    }
    return result;
}

int GetKtValue(const QString& S)
{
    const QString m = MarkKtTag(S);
    const qsizetype p = m.indexOf(QLatin1String("\\kt"));
    if (p < 0)
        return 0;
    const qsizetype from = p + 3;
    const qsizetype next = m.indexOf(u'\\', from);
    return StrToIntRoundDef(next < 0 ? m.mid(from) : m.mid(from, next - from), 0);
}
