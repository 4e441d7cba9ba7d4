#include "editor/ItemOverlapIndex.h"

#include "core/Document.h"
#include "core/TimeCode.h"
#include "editor/EntryListRows.h"

#include <QStringView>

#include <algorithm>
#include <numeric>

ItemOverlapIndex::ItemOverlapIndex(const Document& Doc, QObject* parent) : QObject(parent), doc_(Doc)
{
    const auto drop = [this] { this->drop(); };
    connect(&Doc, &Document::EntriesInserted, this, drop);
    connect(&Doc, &Document::EntriesRemoved, this, drop);
    connect(&Doc, &Document::EntriesRemovedAt, this, drop);
    connect(&Doc, &Document::EntriesReset, this, drop);
    connect(&Doc, &Document::EntriesChanged, this, [this](int, int, EntryList List) {
        if (List == EntryList::TimeLine)
            this->drop();
    });
}

void ItemOverlapIndex::drop()
{
    built_ = false;
    builtFor_ = nullptr;
    asked_ = 0;
    order_.clear();
    place_.clear();
    latest_.clear();
    second_.clear();
}

void ItemOverlapIndex::build()
{
    const QStringList& times = doc_.TimeList();
    const int n = int(times.size());
    order_.resize(size_t(n));
    std::iota(order_.begin(), order_.end(), 0);
    // A whole time line sorts by its start first (the start is its first
    // twelve characters, compared as text), so the entries that start
    // before a time form a prefix; equal lines sit side by side.
    const auto before = [&times](int A, int B) { return times[A] < times[B] || (times[A] == times[B] && A < B); };
    if (!std::is_sorted(order_.begin(), order_.end(), before))
        std::sort(order_.begin(), order_.end(), before);
    place_.resize(size_t(n));
    latest_.resize(size_t(n));
    second_.resize(size_t(n));
    builtFor_ = times.constData();
    const auto end = [&times](int Entry) { return QStringView(times[Entry]).right(12); };
    int first = -1, next = -1;
    for (int k = 0; k < n; ++k) {
        const int e = order_[size_t(k)];
        place_[size_t(e)] = k;
        if (first < 0 || end(e) > end(first)) {
            next = first;
            first = e;
        } else if (next < 0 || end(e) > end(next)) {
            next = e;
        }
        latest_[size_t(k)] = first;
        second_[size_t(k)] = next;
    }
    built_ = true;
}

bool ItemOverlapIndex::ItemIndexOverlap()
{
    const int current = doc_.Selection.ItemIndex();
    const QStringList& times = doc_.TimeList();
    if (current < 0 || current >= times.size())
        return false;
    if (built_ && (order_.size() != size_t(times.size()) || builtFor_ != times.constData()))
        drop();
    if (!built_) {
        if (++asked_ < 2)
            return GetItemIndexOverlap(doc_);
        build();
    }
    const QString& line = times[current];
    const QStringView start = QStringView(line).left(12);
    const QStringView end = QStringView(line).right(12);
    // Another entry lies across this one by the text of the times when it
    // starts before this end and ends after this start: among those that
    // start before this end, the one that ends latest tells.
    const auto prefix = std::partition_point(order_.begin(), order_.end(),
                                             [&](int Entry) { return QStringView(times[Entry]).left(12) < end; });
    if (prefix != order_.begin()) {
        const size_t k = size_t(prefix - order_.begin()) - 1;
        const int other = latest_[k] != current ? latest_[k] : second_[k];
        if (other >= 0 && QStringView(times[other]).right(12) > start) {
            // Lines apart by the text may still meet at the same time in
            // other spellings of it: the full pass decides those.
            return TimeLinesOverlap(times[other], line) || GetItemIndexOverlap(doc_);
        }
    }
    // No other line lies across it: only a same line does, when the line
    // lasts (a line that ends before it starts does too).
    if (TimeLineOverlapMs(line, line) <= 0)
        return false;
    const size_t at = size_t(place_[size_t(current)]);
    return (at > 0 && times[order_[at - 1]] == line) || (at + 1 < order_.size() && times[order_[at + 1]] == line);
}
