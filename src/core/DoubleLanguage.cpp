#include "core/DoubleLanguage.h"

#include "core/ChineseText.h"
#include "core/TextItems.h"
#include "core/EntryText.h"

#include <QStringList>

namespace {

// Equal-halves rule: true (and the halves set) when S is a foreign line
// repeated for both languages.
bool EqualHalves(const QString& S, const TDoubleLanguage& DL, QString& Upper, QString& Lower)
{
    if (!DL.IsDoubleLanguage || IsChineseText(S))
        return false;
    const int k = StrItemCount(S, kHardBreak) / 2;
    if (k == 0)
        return false;
    const QString a = StripTags(LeftStrItems(S, kHardBreak, k - 1)).toUpper().trimmed();
    const QString b = StripTags(RightStrItems(S, kHardBreak, k)).toUpper().trimmed();
    if (a != b)
        return false;
    Upper = LeftStrItems(S, kHardBreak, k - 1);
    Lower = RightStrItems(S, kHardBreak, k);
    return true;
}

QString LinesOfKind(const QString& S, bool Chinese)
{
    QStringList kept;
    const int lines = StrItemCount(S, kHardBreak);
    for (int i = 0; i < lines; ++i) {
        const QString line = GetStrItem(S, kHardBreak, i);
        const bool isChinese = IsChineseText(line);
        if (line.isEmpty() || isChinese == Chinese)
            kept << line;
    }
    return kept.join(kHardBreak);
}

} // namespace

TDoubleLanguage GetDoubleLanguageStatus(const QString& SubText)
{
    TDoubleLanguage r;
    r.IsDoubleLanguage = ChineseLineCount(SubText) > 0 && NotChineseLineCount(SubText) > 0;
    r.IsChinese = IsChineseText(GetStrItem(SubText, kHardBreak, 0));
    return r;
}

QString GetChineseSubtitle(const QString& S, const TDoubleLanguage& DL)
{
    QString upper, lower;
    if (EqualHalves(S, DL, upper, lower))
        return DL.IsChinese ? upper : lower;
    return LinesOfKind(S, true);
}

QString GetNotChineseSubtitle(const QString& S, const TDoubleLanguage& DL)
{
    QString upper, lower;
    if (EqualHalves(S, DL, upper, lower))
        return DL.IsChinese ? lower : upper;
    return LinesOfKind(S, false);
}

QString DoubleLanguageUpLine(const QString& SubText)
{
    const TDoubleLanguage DL = GetDoubleLanguageStatus(SubText);
    if (!DL.IsDoubleLanguage)
        return SubText;
    return TrimCtl(DL.IsChinese ? GetChineseSubtitle(SubText, DL) : GetNotChineseSubtitle(SubText, DL));
}

QString DoubleLanguageDownLine(const QString& SubText)
{
    const TDoubleLanguage DL = GetDoubleLanguageStatus(SubText);
    if (!DL.IsDoubleLanguage)
        return QString();
    return TrimCtl(DL.IsChinese ? GetNotChineseSubtitle(SubText, DL) : GetChineseSubtitle(SubText, DL));
}
