// Effect texts read and written (see EffectText.h).
#include "script/EffectText.h"

#include "core/TextItems.h"

#include <QStringList>

namespace {

QString Item(const QStringList& Items, int Index)
{
    // Only the upper end is checked; the callers pass fixed indexes from 0 up.
    return Index < Items.size() ? Items[Index] : QString();
}

QString Number(const QString& S)
{
    return QString::number(StrToIntRoundDef(S.trimmed(), 0));
}

} // namespace

TEffectParams ParseEffectText(const QString& CmdStr, int BottomMax)
{
    const QStringList items = CmdStr.split(QLatin1Char(';'));
    const QString kind = DelSpaces(Item(items, 0).toLower());
    TEffectParams p;
    if (kind == QLatin1String("scrolldown"))
        p.Direction = EffectMove::TopToBottom;
    else if (kind == QLatin1String("scrollup"))
        p.Direction = EffectMove::BottomToTop;
    else if (kind == QLatin1String("banner"))
        p.Direction = Item(items, 2) == QLatin1String("1") ? EffectMove::LeftToRight : EffectMove::RightToLeft;

    // The parameters sit at different places: "Banner;20;1;40" has Speed 20 and Alpha 40 around
    // its direction, while "Scroll up;0;288;30;50" lists Top, Bottom, Speed and Alpha in a row.
    switch (p.Direction) {
    case EffectMove::None:
        p.Top = QStringLiteral("0");
        p.Bottom = QString::number(BottomMax);
        p.Speed = QStringLiteral("30");
        p.Alpha = QStringLiteral("50");
        break;
    case EffectMove::LeftToRight:
    case EffectMove::RightToLeft:
        p.Top = QStringLiteral("0");
        p.Bottom = QString::number(BottomMax);
        p.Speed = Item(items, 1);
        p.Alpha = Item(items, 3);
        break;
    default:
        p.Top = Item(items, 1);
        p.Bottom = Item(items, 2);
        p.Speed = Item(items, 3);
        p.Alpha = Item(items, 4);
        break;
    }
    return p;
}

QString BuildEffectText(const TEffectParams& Params, bool IsSsa)
{
    const QString sep = QStringLiteral(";");
    const QString band = Number(Params.Top) + sep + Number(Params.Bottom) + sep + Number(Params.Speed) + sep +
                         Number(Params.Alpha);
    switch (Params.Direction) {
    case EffectMove::TopToBottom:
        return QStringLiteral("Scroll down;") + band;
    case EffectMove::BottomToTop:
        return QStringLiteral("Scroll up;") + band;
    case EffectMove::LeftToRight:
        // The direction digit goes where ParseEffectText looks for it, as item 2. Top and Bottom
        // are not written, so they fall back to their defaults at the next read.
        return QStringLiteral("Banner;") + Number(Params.Speed) + QStringLiteral(";1;") + Number(Params.Alpha);
    case EffectMove::RightToLeft:
        return QStringLiteral("Banner;") + Number(Params.Speed) + QStringLiteral(";0;") + Number(Params.Alpha);
    default:
        return IsSsa ? QStringLiteral("!Effect") : QString();
    }
}

void EffectEditModel::GetCmdStr(const QString& CmdStr)
{
    // Effec must be set before SetCmdStr, which compares against it. StyleChanged can be true
    // straight after reading: "banner;20" is rebuilt as "Banner;20;0;0".
    Effec = CmdStr;
    Params = ParseEffectText(CmdStr, bottomMax_);
    SetCmdStr();
}

void EffectEditModel::SetCmdStr()
{
    EditText = BuildEffectText(Params, isSsa_);
    StyleChanged = Effec.trimmed() != EditText.trimmed();
}

void EffectEditModel::Applied()
{
    Effec = EditText;
    StyleChanged = false;
}
