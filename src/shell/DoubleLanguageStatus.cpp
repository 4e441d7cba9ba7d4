/*
 * Judges whether a document is bilingual by grouping entries with equal time text and comparing
 * the number of pairs in the groups with the number of entries less one.
 */
#include "shell/DoubleLanguageStatus.h"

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
        // Indexes were added in ascending order, so group[a] is the earlier entry. Three entries
        // give 2 + 1 pairs.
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
    // Division drops the fraction: with 101 entries, 36 pairs pass and 35 do not.
    r.IsDoubleLanguage = plainPairs * 100 / (n - 1) > 35;
    r.IsChinese = foreignPairs * 100 / (n - 1) > 35;
    return r;
}
