// The ranges of the source view's text that have been colored already:
// each visible range is colored once, the first time it is shown, and the
// colored ranges are kept sorted and merged so that scrolling back over
// them costs nothing. Ranges are character positions [first, last].
#pragma once

#include <QList>
#include <QPair>

class SourceViewRanges {
public:
    using Range = QPair<int, int>;

    // The range First..Last has come into view. True when part of it still
    // needs coloring: First is then moved past a colored range it starts
    // in. The range is recorded (and the list merged) either way.
    bool Show(int& First, int Last);
    // The recorded ranges, sorted; overlapping and contained ranges merged,
    // ranges that only touch kept apart.
    const QList<Range>& Ranges() const { return ranges_; }

private:
    void merge();

    QList<Range> ranges_;
};
