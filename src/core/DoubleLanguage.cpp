/*
 * Splits one entry text at its hard breaks into a Chinese and a foreign part and puts the two in
 * upper and lower order. The state DL steers every split: it comes from GetDoubleLanguageStatus or
 * from the caller, and its IsChinese decides which part is the upper one. Each split first tries
 * the equal-halves rule and only then sorts line by line, so the single-part and the two-part
 * routines agree. Nothing is kept between calls.
 */
#include "core/DoubleLanguage.h"

#include "core/ChineseText.h"
#include "core/TextItems.h"
#include "core/EntryText.h"

#include <QStringList>
#include <QVarLengthArray>

namespace {

// Equal-halves rule: true (and the halves set) when S is a foreign line
// repeated for both languages.
bool EqualHalves(const QString& S, const TDoubleLanguage& DL, QString& Upper, QString& Lower)
{
    if (!DL.IsDoubleLanguage || IsChineseText(S))
        return false;
    // A single line gives k = 0 and has no halves; with an odd count the extra line falls to the
    // lower half.
    const int k = StrItemCount(S, kHardBreak) / 2;
    if (k == 0)
        return false;
    const QString a = StripTags(LeftStrItems(S, kHardBreak, k - 1)).toUpper().trimmed();
    const QString b = StripTags(RightStrItems(S, kHardBreak, k)).toUpper().trimmed();
    if (a != b)
        return false;
    // The halves are cut again from S, since a and b have lost their tags and case.
    Upper = LeftStrItems(S, kHardBreak, k - 1);
    Lower = RightStrItems(S, kHardBreak, k);
    return true;
}

// The lines of S of each language, joined by hard breaks, into the parts
// asked for (Chinese, Foreign: null for a part not wanted). An empty line
// belongs to both parts. Each part is sized first.
void LinesByKind(const QString& S, QString* Chinese, QString* Foreign)
{
    QString* parts[2] = {Chinese, Foreign};
    // The views point into S, so neither output may be S itself: clearing it below would leave
    // them dangling.
    const QList<QStringView> lines = StrItemViews(S, kHardBreak);
    QVarLengthArray<bool, 8> chinese;
    qsizetype sizes[2] = {0, 0};
    int counts[2] = {0, 0};
    for (QStringView line : lines) {
        chinese.append(!line.isEmpty() && IsChineseText(line));
        for (int part : {0, 1}) {
            if (parts[part] && (line.isEmpty() || chinese.back() == (part == 0))) {
                // The break depends on the count, not the size: for "\NHi" the foreign part has
                // size 0 after its empty first line, yet needs 2 + 2 characters.
                sizes[part] += line.size() + (counts[part] > 0 ? kHardBreak.size() : 0);
                ++counts[part];
            }
        }
    }
    for (int part : {0, 1}) {
        if (!parts[part])
            continue;
        parts[part]->clear();
        if (sizes[part] > 0)
            parts[part]->reserve(sizes[part]);
    }
    bool first[2] = {true, true};
    for (qsizetype i = 0; i < lines.size(); ++i) {
        for (int part : {0, 1}) {
            if (parts[part] && (lines[i].isEmpty() || chinese[i] == (part == 0))) {
                // A flag rather than an emptiness test, so that a leading empty line keeps its
                // break.
                if (!first[part])
                    *parts[part] += kHardBreak;
                *parts[part] += lines[i];
                first[part] = false;
            }
        }
    }
}

QString LinesOfKind(const QString& S, bool Chinese)
{
    QString kept;
    LinesByKind(S, Chinese ? &kept : nullptr, Chinese ? nullptr : &kept);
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
    // Both bounds are strict: one Chinese line of two is bilingual, two of two are not.
    r.IsDoubleLanguage = chinese > 0 && chinese < lines.size();
    r.IsChinese = !lines.isEmpty() && IsChineseText(lines.first());
    return r;
}

QString GetChineseSubtitle(const QString& S, const TDoubleLanguage& DL)
{
    QString upper, lower;
    // With both DL flags set, "Hello\NHELLO" yields "Hello" here and "HELLO" as the foreign part;
    // sorting by line would leave the Chinese part empty.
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
    LinesByKind(S, &Chinese, &Foreign);
}

QString DoubleLanguageUpLine(const QString& SubText)
{
    return DoubleLanguageUpLine(SubText, GetDoubleLanguageStatus(SubText));
}

QString DoubleLanguageUpLine(const QString& SubText, const TDoubleLanguage& DL)
{
    if (!DL.IsDoubleLanguage)
        return SubText;
    // Lines are gathered by language, not position: Chinese, foreign, Chinese gives both Chinese
    // lines here.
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

void DoubleLanguageLines(const QString& SubText, const TDoubleLanguage& DL, QString& Up, QString& Down)
{
    if (!DL.IsDoubleLanguage) {
        Up = SubText;
        Down = QString();
        return;
    }
    // Locals keep SubText intact during the split even if the caller passes it as Up or Down.
    QString chinese, foreign;
    GetBilingualParts(SubText, DL, chinese, foreign);
    Up = TrimCtl(DL.IsChinese ? chinese : foreign);
    Down = TrimCtl(DL.IsChinese ? foreign : chinese);
}
