// The overlap and order searches against the pair-by-pair rule they replace:
// small tables for the cases that matter, then random documents (equal
// lines, touching lines, null lines) compared with every pair.
#include "core/TimeCode.h"
#include "editing/TimelineCheck.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

QString L(int StartMs, int EndMs)
{
    return MsToTimeStr(StartMs) + kTimeLineArrow + MsToTimeStr(EndMs);
}

// Every pair j < k, as the check is defined.
QList<int> OverlapsByPairs(const QStringList& T)
{
    QList<bool> hit(T.size(), false);
    for (int j = 0; j < T.size(); ++j) {
        if (IsNullTimeLine(T[j]))
            continue;
        for (int k = j + 1; k < T.size(); ++k) {
            if (T[k] != T[j] && GetStartTime(T[j]) < GetEndTime(T[k]) &&
                GetStartTime(T[k]) < GetEndTime(T[j]))
                hit[j] = hit[k] = true;
        }
    }
    QList<int> r;
    for (int i = 0; i < hit.size(); ++i)
        if (hit[i])
            r.append(i);
    return r;
}

QList<int> CrossedByPairs(const QStringList& T, const QList<bool>& Scope)
{
    QList<int> r;
    for (int i = 1; i < T.size(); ++i) {
        if (!Scope.isEmpty() && !Scope[i])
            continue;
        for (int j = 0; j <= i; ++j)
            if (GetEndTime(T[i]) <= GetStartTime(T[j])) {
                r.append(i);
                break;
            }
    }
    return r;
}

TEST(TimelineCheck, OverlapTable)
{
    struct Case {
        const char* name;
        QStringList times;
        QList<int> hits;
    };
    const Case cases[] = {
        {"empty", {}, {}},
        {"touching", {L(1000, 2000), L(2000, 3000)}, {}},
        {"plain overlap", {L(1000, 2500), L(2000, 3000), L(4000, 5000)}, {0, 1}},
        {"identical lines excluded", {L(1000, 2000), L(1000, 2000)}, {}},
        {"identical pair overlapping a third", {L(1000, 2000), L(1000, 2000), L(1500, 3000)}, {0, 1, 2}},
        {"contained, out of order", {L(5000, 9000), L(1000, 2000), L(6000, 7000)}, {0, 2}},
        {"null below a proper entry reaching in", {L(1000, 5000), L(3000, 2000)}, {0, 1}},
        {"null above a proper entry is not tested", {L(3000, 2000), L(1000, 5000)}, {}},
        {"two nulls", {L(3000, 2000), L(3500, 2500)}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OverlappingEntries(c.times), c.hits) << c.name;
}

TEST(TimelineCheck, CrossTable)
{
    // The first entry is never a hit; a null entry always is; the scope
    // limits hits, not the starts compared with.
    const QStringList t = {L(5000, 6000), L(1000, 2000), L(6000, 7000), L(8000, 7500), L(9000, 9500)};
    EXPECT_EQ(CrossedEntries(t), (QList<int>{1, 3}));
    EXPECT_EQ(CrossedEntries(t, {true, false, true, true, true}), (QList<int>{3}));
    EXPECT_EQ(CrossedEntries({}), QList<int>{});
    EXPECT_EQ(CrossedEntries({L(2000, 1000)}), QList<int>{});
}

TEST(TimelineCheck, RandomDocumentsAgreeWithEveryPair)
{
    QRandomGenerator rng(26);
    for (int round = 0; round < 400; ++round) {
        const int n = rng.bounded(1, 40);
        QStringList t;
        QList<bool> scope;
        for (int i = 0; i < n; ++i) {
            // Coarse steps make equal and touching times common.
            const int s = rng.bounded(0, 20) * 500;
            const int len = rng.bounded(-3, 8) * 500;
            if (i > 0 && rng.bounded(6) == 0)
                t.append(t[rng.bounded(i)]);
            else
                t.append(L(s, std::max(0, s + len)));
            scope.append(rng.bounded(2) == 0);
        }
        ASSERT_EQ(OverlappingEntries(t), OverlapsByPairs(t)) << t.join(QLatin1Char('|')).toStdString();
        ASSERT_EQ(CrossedEntries(t), CrossedByPairs(t, {})) << round;
        ASSERT_EQ(CrossedEntries(t, scope), CrossedByPairs(t, scope)) << round;
    }
}

} // namespace
