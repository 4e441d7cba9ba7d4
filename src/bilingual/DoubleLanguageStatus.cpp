#include "bilingual/DoubleLanguageStatus.h"

#include "core/ChineseText.h"
#include "core/Document.h"
#include "core/EntryText.h"
#include "core/TextItems.h"
#include "effects/Stereo3dLine.h"
#include "script/OverrideTags.h"
#include "script/ScriptStyles.h"

#include <QHash>
#include <QList>

TDoubleLanguage GetDoubleLanguageStatus(const Document& Doc)
{
    TDoubleLanguage r;
    const int n = Doc.Count();
    if (n < 2)
        return r;
    qint64 oneLanguage = 0;
    qint64 chineseFirst = 0;
    for (const QString& text : Doc.Items()) {
        const QList<QStringView> lines = StrItemViews(text, kHardBreak);
        qsizetype chinese = 0;
        bool firstChinese = false;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const bool isChinese = IsChineseText(lines[i]);
            chinese += isChinese ? 1 : 0;
            firstChinese = firstChinese || (i == 0 && isChinese);
        }
        if (chinese == lines.size() || chinese == 0)
            ++oneLanguage;
        if (firstChinese)
            ++chineseFirst;
    }
    r.IsDoubleLanguage = oneLanguage * 100 / (n - 1) < 40;
    r.IsChinese = chineseFirst * 100 / (n - 1) > 70;
    return r;
}

TDoubleLanguage GetDoubleLanguageStatusD(const Document& Doc, bool Batch)
{
    TDoubleLanguage r;
    const int n = Doc.Count();
    if (n < 2)
        return r;
    qint64 foreignPairs = 0;
    qint64 plainPairs = 0;
    for (const QList<int>& group : Doc.TimeLineGroups()) {
        for (qsizetype a = 0; a + 1 < group.size(); ++a) {
            // Entry p is the first of as many pairs as entries follow it.
            const qint64 pairs = group.size() - 1 - a;
            int p = group[a];
            if (ChineseLineCount(Doc.Items().at(p)) == 0)
                foreignPairs += pairs;
            if (!Is3dLine(Doc, p, Batch).Is3D)
                plainPairs += pairs;
        }
    }
    r.IsDoubleLanguage = plainPairs * 100 / (n - 1) > 35;
    r.IsChinese = foreignPairs * 100 / (n - 1) > 35;
    return r;
}

bool IsDoubleLanguageLine(const QString& Str, const TDoubleLanguage& DL)
{
    QString chinese, foreign;
    GetBilingualParts(Str, DL, chinese, foreign);
    return chinese != Str && foreign != Str;
}

bool IsDoubleLanguageLineD(const Document& Doc, int& Index, bool Batch)
{
    if (Index < 0 || Index >= Doc.Count())
        return false;
    // Most entries have no other on their time line: that is asked first.
    const QList<int> same = Doc.FindTimeLine(Doc.TimeList().at(Index));
    if (same.size() != 2)
        return false;
    int probe = Index;
    if (Is3dLine(Doc, probe, Batch).Is3D)
        return false;
    const QString& text = Doc.Items().at(Index);
    if (StripTags(text).isEmpty())
        return false;
    const int other = same[0] == Index ? same[1] : same[0];
    const QString& otherText = Doc.Items().at(other);
    // A partner holds another text in the other language, judged on the
    // whole text: a line of kana makes a Chinese line's entry foreign.
    if (otherText == text || IsChineseText(otherText) == IsChineseText(text))
        return false;
    Index = other;
    return true;
}

QString DisposeRcmd(const QString& SubText)
{
    if (!HasTags(SubText))
        return SubText;
    QString up = DoubleLanguageUpLine(SubText);
    QString down = DoubleLanguageDownLine(SubText);
    up = RemoveTagFromLastBlock(up, QStringLiteral("\\r"));
    if (!down.isEmpty()) {
        // Only override blocks reach into the next line; the <i> tags of a
        // SubRip line close on their own line.
        const bool blocks = up.contains(u'{') && up.contains(u'}');
        if (!down.startsWith(QLatin1String("{\\r")) && blocks)
            up += QStringLiteral("{\\r}");
        down = kHardBreak + RemoveTagFromLastBlock(down, QString());
    }
    return MergeTagBlocks(up + down);
}

bool StyleExists(const Document& Doc, const QString& Name)
{
    return !Name.isEmpty() && ScriptStyleNames(Doc.ScriptHeadList()).contains(Name);
}
