#include "core/OverlapIndex.h"

#include "core/TimeCode.h"

#include <climits>

namespace {

// "hh:mm:ss,zzz" (or with a dot) as ms; -1 when not in that form. Strings
// in this fixed form order as their values do, which the callers rely on.
int TimeKey(const QString& T)
{
    if (T.size() != 12 || T[2] != u':' || T[5] != u':' || (T[8] != u',' && T[8] != u'.'))
        return -1;
    int v[4] = {0, 0, 0, 0};
    const int from[4] = {0, 3, 6, 9};
    const int len[4] = {2, 2, 2, 3};
    for (int k = 0; k < 4; ++k) {
        for (int c = 0; c < len[k]; ++c) {
            const QChar ch = T[from[k] + c];
            if (ch < u'0' || ch > u'9')
                return -1;
            v[k] = v[k] * 10 + (ch.unicode() - u'0');
        }
    }
    return ((v[0] * 60 + v[1]) * 60 + v[2]) * 1000 + v[3];
}

} // namespace

OverlapIndex::OverlapIndex(int Count) : count_(Count), leaves_(1)
{
    while (leaves_ < Count)
        leaves_ *= 2;
    minStart_.fill(INT_MIN, 2 * leaves_);
    maxEnd_.fill(INT_MAX, 2 * leaves_);
    // Leaves past the end never match.
    for (int p = Count; p < leaves_; ++p)
        store(p, {INT_MAX, INT_MIN});
}

OverlapIndex::Span OverlapIndex::SpanOf(const QString& TimeLine)
{
    const int s = TimeKey(GetStartTime(TimeLine));
    const int e = TimeKey(GetEndTime(TimeLine));
    // One inside the ends of int, so that a removed position (INT_MAX,
    // INT_MIN) never meets even this span.
    if (s < 0 || e < 0 || s > e)
        return {INT_MIN + 1, INT_MAX - 1};
    return {s, e};
}

void OverlapIndex::store(int Pos, Span S)
{
    int node = leaves_ + Pos;
    minStart_[node] = S.Start;
    maxEnd_[node] = S.End;
    for (node /= 2; node >= 1; node /= 2) {
        minStart_[node] = std::min(minStart_[2 * node], minStart_[2 * node + 1]);
        maxEnd_[node] = std::max(maxEnd_[2 * node], maxEnd_[2 * node + 1]);
    }
}

void OverlapIndex::Set(int Pos, const QString& TimeLine)
{
    if (Pos >= 0 && Pos < count_)
        store(Pos, SpanOf(TimeLine));
}

void OverlapIndex::Remove(int Pos)
{
    if (Pos >= 0 && Pos < count_)
        store(Pos, {INT_MAX, INT_MIN});
}

int OverlapIndex::next(int Node, int Lo, int Hi, int After, Span S) const
{
    if (Hi <= After + 1 || minStart_[Node] > S.End || maxEnd_[Node] < S.Start)
        return -1;
    if (Hi - Lo == 1)
        return Lo;
    const int mid = (Lo + Hi) / 2;
    const int left = next(2 * Node, Lo, mid, After, S);
    return left >= 0 ? left : next(2 * Node + 1, mid, Hi, After, S);
}

int OverlapIndex::NextCandidate(int Pos, const QString& TimeLine) const
{
    if (count_ == 0)
        return -1;
    const int q = next(1, 0, leaves_, Pos, SpanOf(TimeLine));
    return q < count_ ? q : -1;
}
