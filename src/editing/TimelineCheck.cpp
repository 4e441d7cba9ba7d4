#include "editing/TimelineCheck.h"

#include "core/TimeCode.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace {

// A running maximum over the ranks of a sorted key list (a Fenwick tree):
// Raise(r, v) lifts position r to at least v, Max(p) is the greatest value
// at positions 0..p-1; -1 stands for none.
class PrefixMax {
public:
    explicit PrefixMax(int Size) : tree_(Size + 1, -1) {}
    void Raise(int Rank, int Value)
    {
        for (int i = Rank + 1; i < int(tree_.size()); i += i & -i)
            tree_[i] = std::max(tree_[i], Value);
    }
    int Max(int Count) const
    {
        int r = -1;
        for (int i = Count; i > 0; i -= i & -i)
            r = std::max(r, tree_[i]);
        return r;
    }

private:
    std::vector<int> tree_;
};

// Every time string of the lines (starts and ends) once, ascending, so that
// a time compares as its rank.
class TimeRanks {
public:
    explicit TimeRanks(const QStringList& Starts, const QStringList& Ends)
    {
        keys_.reserve(Starts.size() + Ends.size());
        keys_ << Starts << Ends;
        std::sort(keys_.begin(), keys_.end());
        keys_.erase(std::unique(keys_.begin(), keys_.end()), keys_.end());
    }
    int Size() const { return int(keys_.size()); }
    // The rank of a time that is one of the keys.
    int Rank(const QString& Time) const
    {
        return int(std::lower_bound(keys_.begin(), keys_.end(), Time) - keys_.begin());
    }

private:
    QStringList keys_;
};

} // namespace

QList<int> OverlappingEntries(const QStringList& TimeList)
{
    const int n = int(TimeList.size());
    QStringList starts, ends;
    starts.reserve(n);
    ends.reserve(n);
    for (const QString& line : TimeList) {
        starts.append(GetStartTime(line));
        ends.append(GetEndTime(line));
    }
    std::vector<char> hit(n, 0);

    // Pairs of two proper entries, in either order: only different lines
    // count, so each distinct proper line is one interval, and an interval
    // overlapping another one marks every entry holding it.
    QHash<QString, int> lineIndex;
    std::vector<int> lineOf(n, -1);
    std::vector<int> lineEntry; // first entry of each distinct proper line
    for (int i = 0; i < n; ++i) {
        if (starts[i] >= ends[i])
            continue;
        auto it = lineIndex.constFind(TimeList[i]);
        if (it == lineIndex.constEnd()) {
            it = lineIndex.insert(TimeList[i], int(lineEntry.size()));
            lineEntry.push_back(i);
        }
        lineOf[i] = *it;
    }
    const int m = int(lineEntry.size());
    std::vector<int> byStart(m);
    for (int l = 0; l < m; ++l)
        byStart[l] = l;
    std::sort(byStart.begin(), byStart.end(), [&](int a, int b) {
        return starts[lineEntry[a]] < starts[lineEntry[b]];
    });
    // The two latest ends among the first p lines by start (for each p), so
    // that a line can ask for the latest end of the others before it.
    std::vector<int> best(m + 1, -1), second(m + 1, -1); // line numbers
    auto later = [&](int a, int b) { // a ends after b (b may be none)
        return b < 0 || ends[lineEntry[a]] > ends[lineEntry[b]];
    };
    for (int p = 0; p < m; ++p) {
        const int l = byStart[p];
        best[p + 1] = best[p];
        second[p + 1] = second[p];
        if (later(l, best[p + 1])) {
            second[p + 1] = best[p + 1];
            best[p + 1] = l;
        } else if (later(l, second[p + 1])) {
            second[p + 1] = l;
        }
    }
    std::vector<char> lineHit(m, 0);
    for (int l = 0; l < m; ++l) {
        const QString& s = starts[lineEntry[l]];
        const QString& e = ends[lineEntry[l]];
        // The lines starting before this one ends; it is among them.
        const int p = int(std::lower_bound(byStart.begin(), byStart.end(), e,
                                           [&](int a, const QString& t) {
                                               return starts[lineEntry[a]] < t;
                                           }) -
                          byStart.begin());
        const int other = best[p] == l ? second[p] : best[p];
        lineHit[l] = other >= 0 && ends[lineEntry[other]] > s;
    }
    for (int i = 0; i < n; ++i)
        if (lineOf[i] >= 0 && lineHit[lineOf[i]])
            hit[i] = 1;

    // A null entry k pairs only with a proper entry j above it (a null line
    // never differs from nothing else: proper and null lines always differ).
    // Going down the list: does a proper entry above k start before k ends
    // and end after k starts? Going up: does a null entry below j start
    // before j ends and end after j starts?
    const TimeRanks ranks(starts, ends);
    bool anyNull = false;
    for (int i = 0; i < n && !anyNull; ++i)
        anyNull = lineOf[i] < 0;
    if (anyNull) {
        std::vector<int> sRank(n), eRank(n);
        for (int i = 0; i < n; ++i) {
            sRank[i] = ranks.Rank(starts[i]);
            eRank[i] = ranks.Rank(ends[i]);
        }
        PrefixMax above(ranks.Size()); // proper entries: start rank -> latest end rank
        for (int k = 0; k < n; ++k) {
            if (lineOf[k] >= 0) {
                above.Raise(sRank[k], eRank[k]);
            } else if (above.Max(eRank[k]) > sRank[k]) {
                hit[k] = 1;
            }
        }
        PrefixMax below(ranks.Size()); // null entries: start rank -> latest end rank
        for (int j = n - 1; j >= 0; --j) {
            if (lineOf[j] < 0)
                below.Raise(sRank[j], eRank[j]);
            else if (below.Max(eRank[j]) > sRank[j])
                hit[j] = 1;
        }
    }

    QList<int> r;
    for (int i = 0; i < n; ++i)
        if (hit[i])
            r.append(i);
    return r;
}

QList<int> CrossedEntries(const QStringList& TimeList, const QList<bool>& InScope)
{
    QList<int> r;
    QString latestStart; // the latest start of the entries 0..i
    for (int i = 0; i < TimeList.size(); ++i) {
        const QString start = GetStartTime(TimeList[i]);
        if (i == 0 || start > latestStart)
            latestStart = start;
        if (i == 0 || (!InScope.isEmpty() && !InScope.value(i)))
            continue;
        if (GetEndTime(TimeList[i]) <= latestStart)
            r.append(i);
    }
    return r;
}
