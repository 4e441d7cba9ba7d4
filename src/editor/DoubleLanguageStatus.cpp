/*
 * Judges whether a document, a text or an entry is bilingual. The document test groups entries by
 * time line and weighs the pairs inside each group, while the entry test looks up a single partner
 * and moves Index to it. Both tell the languages apart by whether ChineseLineCount is zero.
 */
#include "editor/DoubleLanguageStatus.h"

#include "core/ChineseText.h"
#include "core/Document.h"
#include "effects/Stereo3dLine.h"

#include <QHash>
#include <QList>

TDoubleLanguage GetDoubleLanguageStatusD(const Document& Doc, bool Batch)
{
    TDoubleLanguage r;
    const int n = Doc.Count();
    if (n < 2)
        return r;
    QHash<QString, QList<int>> byTime;
    for (int i = 0; i < n; ++i)
        byTime[Doc.TimeList().at(i)].append(i);
    qint64 foreignPairs = 0;
    qint64 plainPairs = 0;
    for (const QList<int>& group : std::as_const(byTime)) {
        // Indices were appended in rising order, so group[a] is the earliest entry of its pairs:
        // three entries add 2 and then 1, a lone entry adds none.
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
    // The division truncates, so the share must reach 36: 5 pairs among 15 entries give 500 / 14 =
    // 35 and fail, 4 among 12 give 400 / 11 = 36 and pass.
    r.IsDoubleLanguage = plainPairs * 100 / (n - 1) > 35;
    r.IsChinese = foreignPairs * 100 / (n - 1) > 35;
    return r;
}

bool IsDoubleLanguageLine(const QString& Str, const TDoubleLanguage& DL)
{
    return GetChineseSubtitle(Str, DL) != Str && GetNotChineseSubtitle(Str, DL) != Str;
}

bool IsDoubleLanguageLineD(const Document& Doc, int& Index, bool Batch)
{
    if (Index < 0 || Index >= Doc.Count())
        return false;
    // Is3dLine gets a copy, so Index changes only on success.
    int probe = Index;
    if (Is3dLine(Doc, probe, Batch).Is3D)
        return false;
    const QList<int> same = Doc.FindTimeLine(Doc.TimeList().at(Index));
    if (same.size() != 2)
        return false;
    const int other = same[0] == Index ? same[1] : same[0];
    const bool chinese = ChineseLineCount(Doc.Items().at(Index)) > 0;
    if (chinese == (ChineseLineCount(Doc.Items().at(other)) > 0))
        return false;
    Index = other;
    return true;
}
