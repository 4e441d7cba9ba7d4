// Whether the current entry overlaps another (GetItemIndexOverlap), answered
// without a pass over the whole document while its time lines stay as they
// are: a playing film moves the current entry every few seconds, and on a
// long document each pass was most of what a move cost.
#pragma once

#include "editor/CurrentEntryView.h"

#include <QObject>

#include <vector>

class Document;

class ItemOverlapIndex : public QObject {
    Q_OBJECT
public:
    explicit ItemOverlapIndex(const Document& Doc, QObject* parent = nullptr);

    // GetItemIndexOverlap(Doc) for the document's current entry. The index
    // is built at the second question after a change of the time lines (a
    // question right after an edit scans once, as before) and answers in
    // O(log n) from then on.
    bool ItemIndexOverlap();
    bool Built() const { return built_; }

private:
    void drop();
    void build();

    const Document& doc_;
    bool built_ = false;
    // The time lines the index was built for: a view told of a change before
    // the index is may ask in between.
    const QString* builtFor_ = nullptr;
    int asked_ = 0; // questions since the last change
    // The entries in the text order of their time lines (which is the
    // order of their starts), each one's place in it, and for each prefix
    // of it the entry with the latest end and the next latest (-1: none).
    std::vector<int> order_;
    std::vector<int> place_;
    std::vector<int> latest_;
    std::vector<int> second_;
};

// LoadCurrentEntry(Doc) with the overlap answered by Overlaps.
CurrentEntryView LoadCurrentEntry(const Document& Doc, ItemOverlapIndex& Overlaps);
