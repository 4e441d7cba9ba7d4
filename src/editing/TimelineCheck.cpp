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

namespace {

// The entries' start and end times, split once.
struct EntryTimes {
    QStringList Starts, Ends;
    explicit EntryTimes(const QStringList& TimeList)
    {
        Starts.reserve(TimeList.size());
        Ends.reserve(TimeList.size());
        for (const QString& line : TimeList) {
            Starts.append(GetStartTime(line));
            Ends.append(GetEndTime(line));
        }
    }
};

// Each distinct proper line (start before end) once: LineOf[i] is entry i's
// line number, -1 for a null entry; LineEntry the first entry of each line.
struct ProperLines {
    std::vector<int> LineOf;
    std::vector<int> LineEntry;
    ProperLines(const QStringList& TimeList, const EntryTimes& T) : LineOf(TimeList.size(), -1)
    {
        QHash<QString, int> lineIndex;
        for (int i = 0; i < int(TimeList.size()); ++i) {
            if (T.Starts[i] >= T.Ends[i])
                continue;
            auto it = lineIndex.constFind(TimeList[i]);
            if (it == lineIndex.constEnd()) {
                it = lineIndex.insert(TimeList[i], int(LineEntry.size()));
                LineEntry.push_back(i);
            }
            LineOf[i] = *it;
        }
    }
};

// Pairs of two proper entries, in either order: only different lines
// count, so each distinct proper line is one interval, and an interval
// overlapping another one marks every entry holding it.
void MarkProperOverlaps(const EntryTimes& T, const ProperLines& L, std::vector<char>& Hit)
{
    const QStringList& starts = T.Starts;
    const QStringList& ends = T.Ends;
    const std::vector<int>& lineEntry = L.LineEntry;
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
    for (int i = 0; i < int(Hit.size()); ++i)
        if (L.LineOf[i] >= 0 && lineHit[L.LineOf[i]])
            Hit[i] = 1;
}

// A null entry k pairs only with a proper entry j above it (a null line
// never differs from nothing else: proper and null lines always differ).
// Going down the list: does a proper entry above k start before k ends
// and end after k starts? Going up: does a null entry below j start
// before j ends and end after j starts?
void MarkNullOverlaps(const EntryTimes& T, const ProperLines& L, std::vector<char>& Hit)
{
    const int n = int(Hit.size());
    const std::vector<int>& lineOf = L.LineOf;
    if (std::none_of(lineOf.begin(), lineOf.end(), [](int l) { return l < 0; }))
        return;
    const TimeRanks ranks(T.Starts, T.Ends);
    std::vector<int> sRank(n), eRank(n);
    for (int i = 0; i < n; ++i) {
        sRank[i] = ranks.Rank(T.Starts[i]);
        eRank[i] = ranks.Rank(T.Ends[i]);
    }
    PrefixMax above(ranks.Size()); // proper entries: start rank -> latest end rank
    for (int k = 0; k < n; ++k) {
        if (lineOf[k] >= 0) {
            above.Raise(sRank[k], eRank[k]);
        } else if (above.Max(eRank[k]) > sRank[k]) {
            Hit[k] = 1;
        }
    }
    PrefixMax below(ranks.Size()); // null entries: start rank -> latest end rank
    for (int j = n - 1; j >= 0; --j) {
        if (lineOf[j] < 0)
            below.Raise(sRank[j], eRank[j]);
        else if (below.Max(eRank[j]) > sRank[j])
            Hit[j] = 1;
    }
}

} // namespace

QList<int> OverlappingEntries(const QStringList& TimeList)
{
    const EntryTimes times(TimeList);
    const ProperLines lines(TimeList, times);
    std::vector<char> hit(TimeList.size(), 0);
    MarkProperOverlaps(times, lines, hit);
    MarkNullOverlaps(times, lines, hit);
    QList<int> r;
    for (int i = 0; i < int(hit.size()); ++i)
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
