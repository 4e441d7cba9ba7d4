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
    QString kept;
    bool first = true;
    for (QStringView line : StrItemViews(S, kHardBreak)) {
        if (!line.isEmpty() && IsChineseText(line) != Chinese)
            continue;
        if (!first)
            kept += kHardBreak;
        kept += line;
        first = false;
    }
    return kept;
}

} // namespace

TDoubleLanguage GetDoubleLanguageStatus(const QString& SubText)
{
    TDoubleLanguage r;
    const QList<QStringView> lines = StrItemViews(SubText, kHardBreak);
    int chinese = 0;
    for (QStringView line : lines)
        chinese += IsChineseText(line) ? 1 : 0;
    r.IsDoubleLanguage = chinese > 0 && chinese < lines.size();
    r.IsChinese = !lines.isEmpty() && IsChineseText(lines.first());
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

void GetBilingualParts(const QString& S, const TDoubleLanguage& DL, QString& Chinese, QString& Foreign)
{
    QString upper, lower;
    if (EqualHalves(S, DL, upper, lower)) {
        Chinese = DL.IsChinese ? upper : lower;
        Foreign = DL.IsChinese ? lower : upper;
        return;
    }
    Chinese.clear();
    Foreign.clear();
    bool firstChinese = true;
    bool firstForeign = true;
    // An empty line belongs to both parts.
    const auto add = [](QString& Part, bool& First, QStringView Line) {
        if (!First)
            Part += kHardBreak;
        Part += Line;
        First = false;
    };
    for (QStringView line : StrItemViews(S, kHardBreak)) {
        const bool chinese = !line.isEmpty() && IsChineseText(line);
        if (line.isEmpty() || chinese)
            add(Chinese, firstChinese, line);
        if (line.isEmpty() || !chinese)
            add(Foreign, firstForeign, line);
    }
}

QString DoubleLanguageUpLine(const QString& SubText)
{
    return DoubleLanguageUpLine(SubText, GetDoubleLanguageStatus(SubText));
}

QString DoubleLanguageUpLine(const QString& SubText, const TDoubleLanguage& DL)
{
    if (!DL.IsDoubleLanguage)
        return SubText;
    return TrimCtl(DL.IsChinese ? GetChineseSubtitle(SubText, DL) : GetNotChineseSubtitle(SubText, DL));
}

QString DoubleLanguageDownLine(const QString& SubText)
{
    return DoubleLanguageDownLine(SubText, GetDoubleLanguageStatus(SubText));
}

QString DoubleLanguageDownLine(const QString& SubText, const TDoubleLanguage& DL)
{
    if (!DL.IsDoubleLanguage)
        return QString();
    return TrimCtl(DL.IsChinese ? GetNotChineseSubtitle(SubText, DL) : GetChineseSubtitle(SubText, DL));
}
