// Transform tags: finding by parenthesis balance, removing, parsing, writing.
#include "script/TransformTags.h"

#include "core/TextItems.h"

namespace {

const QString kTransformOpen = QStringLiteral("\\t(");
const QString kTransformName = QStringLiteral("\\t");

// Index (0-based) of the parenthesis that balances the scan begun at Begin,
// or -1 when Limit comes first.
qsizetype BalancedEnd(const QString& S, qsizetype Begin, qsizetype Limit)
{
    int open = 0;
    int close = 0;
    for (qsizetype i = Begin; i < Limit; ++i) {
        const QChar c = S[i];
        if (c == u'(')
            ++open;
        else if (c == u')')
            ++close;
        else
            continue;
        if (open == close && open != 0)
            return i;
    }
    return -1;
}

QString RemoveBlanks(QString S)
{
    return S.remove(u' ');
}

}  // namespace

bool FindTransform(const QString& S, int From, int& Start, int& Length)
{
    const qsizetype at = S.indexOf(kTransformOpen, qMax(0, From - 1));
    if (at < 0)
        return false;
    const qsizetype end = BalancedEnd(S, at, S.size());
    if (end < 0)
        return false;
    Start = int(at) + 1;
    Length = int(end - at + 1);
    return true;
}

QString GetTransform(const QString& S, int From)
{
    // Blanks hold no parentheses, so the balance found in S is the balance of
    // the blank-free text.
    int start = 0;
    int length = 0;
    if (!FindTransform(S, From, start, length))
        return QString();
    return RemoveBlanks(S.mid(start - 1, length));
}

QString DeleteTransform(const QString& S, int From)
{
    const qsizetype at = S.indexOf(kTransformOpen, qMax(0, From - 1));
    if (at < 0)
        return S;
    const qsizetype next = S.indexOf(kTransformName, at + 2);
    const qsizetype limit = next < 0 ? S.size() : next;
    qsizetype end = BalancedEnd(S, at, limit);  // inclusive
    if (end < 0) {
        if (next >= 0) {
            end = next - 1;
        } else {
            // Never closed and nothing follows: it ends with its block, so the
            // text after the block survives.
            const qsizetype brace = S.indexOf(u'}', at);
            end = (brace < 0 ? S.size() : brace) - 1;
        }
    }
    return S.left(at) + S.mid(end + 1);
}

TtCmdParam ParseTransform(const QString& S)
{
    TtCmdParam P;
    const QString T = GetTransform(S, 1);
    const qsizetype at = T.indexOf(kTransformOpen);
    if (at < 0)
        return P;
    const qsizetype paramStart = at + kTransformOpen.size();
    const qsizetype slash = T.indexOf(u'\\', paramStart);
    qsizetype paramEnd = slash;
    if (paramEnd < 0) {
        paramEnd = T.indexOf(u')', paramStart);
        if (paramEnd < 0)
            paramEnd = T.size();
    }
    const QString params = T.mid(paramStart, paramEnd - paramStart);
    P.InTCmd = true;
    P.Time1 = StrToIntRoundDef(GetStrItem(params, QStringLiteral(","), 0), 0);
    P.Time2 = StrToIntRoundDef(GetStrItem(params, QStringLiteral(","), 1), 0);
    bool ok = false;
    const double acc = GetStrItem(params, QStringLiteral(","), 2).toDouble(&ok);
    P.AccSpeed = ok && qIsFinite(acc) ? float(acc) : 1.0f;
    if (slash >= 0)
        P.ScriptCode = T.mid(slash, T.size() - 1 - slash);
    return P;
}

QString TransformToStr(const TtCmdParam& P)
{
    QString s = kTransformOpen + QString::number(P.Time1) + u',' + QString::number(P.Time2) + u',';
    if (P.AccSpeed != 1.0f)
        s += FloatToStrTrim(P.AccSpeed, 3) + u',';
    return s + P.ScriptCode + u')';
}
