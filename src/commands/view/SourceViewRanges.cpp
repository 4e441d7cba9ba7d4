/*
 * Decides whether a newly visible stretch of text still needs coloring, then records it. Show
 * walks the sorted list that merge left behind, so a start moved past one range can still meet the
 * next.
 */
#include "commands/view/SourceViewRanges.h"

#include <algorithm>

bool SourceViewRanges::Show(int& First, int Last)
{
    const int first = First;
    bool needed = true;
    for (const Range& r : std::as_const(ranges_)) {
        if (r.first <= First && r.second >= Last) {
            needed = false;
            break;
        }
        // With {0,10} and {10,20} recorded, Show(5, 15) moves First to 10, then finds 10..15
        // inside the second range.
        if (r.first < First && First < r.second)
            First = r.second;
    }
    ranges_.append({first, Last});
    merge();
    return needed;
}

void SourceViewRanges::merge()
{
    std::sort(ranges_.begin(), ranges_.end());
    for (qsizetype i = 0; i + 1 < ranges_.size();) {
        const auto [s1, e1] = ranges_.at(i);
        const auto [s2, e2] = ranges_.at(i + 1);
        // i stays put after a removal, so the surviving range meets its new neighbour.
        if (s1 >= s2 && e1 <= e2) {
            ranges_.removeAt(i);
        } else if (s1 <= s2 && e1 >= e2) {
            ranges_.removeAt(i + 1);
        } else if (s1 <= s2 && s2 < e1 && e1 < e2) {
            ranges_[i] = {s1, e2};
            ranges_.removeAt(i + 1);
        } else if (s2 <= s1 && s1 < e2 && e2 < e1) {
            ranges_[i] = {s2, e1};
            ranges_.removeAt(i + 1);
        } else {
            ++i;
        }
    }
}
