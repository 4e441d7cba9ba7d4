/*
 * Keeps one selected flag per entry, a running count of them, the current index and the top row,
 * and signals listeners when these change. The setters return early on an index outside the list
 * or an unchanged value, so views that write back what they were just told cause no endless round.
 * The entries functions make the flags follow the list and do not check their arguments, which
 * must fit the flags as they stood before the change. They send SelectionChanged but not
 * CurrentChanged, even where the current index moves.
 */
#include "core/EntrySelection.h"

namespace {

bool ValidIndex(int Index, qsizetype Count)
{
    return Index >= 0 && Index < Count;
}

} // namespace

EntrySelection::EntrySelection(QObject* parent)
    : QObject(parent)
{
}

void EntrySelection::SetItemIndex(int Index)
{
    if (!ValidIndex(Index, selected_.size()) || Index == itemIndex_)
        return;
    // Under the lock only the first move is announced and the views load
    // once, at the release.
    if (!currentMoved_)
        Q_EMIT CurrentAboutToChange();
    // The index changes only after CurrentAboutToChange, so a listener writing back its edit still
    // reads the old one.
    itemIndex_ = Index;
    if (updating_)
        currentMoved_ = true;
    else
        Q_EMIT CurrentChanged(itemIndex_);
    Q_EMIT SelectionChanged();
}

void EntrySelection::SetTopIndex(int Index)
{
    if (!ValidIndex(Index, selected_.size()) || Index == topIndex_)
        return;
    topIndex_ = Index;
    Q_EMIT SelectionChanged();
}

bool EntrySelection::Selected(int Index) const
{
    return ValidIndex(Index, selected_.size()) && selected_[Index];
}

void EntrySelection::SetSelected(int Index, bool Value)
{
    if (!ValidIndex(Index, selected_.size()) || selected_[Index] == Value)
        return;
    selected_[Index] = Value;
    selCount_ += Value ? 1 : -1;
    Q_EMIT SelectionChanged();
}

void EntrySelection::SetSelectedRange(int First, int Last, bool Value)
{
    // Clipping 2..9 on five entries leaves 2..4; on an empty list Last becomes -1 and the loop
    // does not run.
    First = qMax(First, 0);
    Last = qMin(Last, int(selected_.size()) - 1);
    int changed = 0;
    for (int i = First; i <= Last; ++i) {
        if (selected_[i] != Value) {
            selected_[i] = Value;
            ++changed;
        }
    }
    if (changed == 0)
        return;
    // Only flags that flipped count: selecting three entries of which one was already selected
    // adds 2.
    selCount_ += Value ? changed : -changed;
    Q_EMIT SelectionChanged();
}

void EntrySelection::SetSelectedFlags(const QList<bool>& Flags)
{
    if (Flags.size() != selected_.size() || Flags == selected_)
        return;
    selected_ = Flags;
    selCount_ = int(selected_.count(true));
    Q_EMIT SelectionChanged();
}

QList<int> EntrySelection::SelectedIndexes() const
{
    QList<int> result;
    for (int i = 0; i < selected_.size(); ++i) {
        if (selected_[i])
            result.append(i);
    }
    return result;
}

void EntrySelection::ClearListBoxSelect()
{
    if (selCount_ == 0)
        return;
    selected_.fill(false);
    selCount_ = 0;
    Q_EMIT SelectionChanged();
}

void EntrySelection::SelectOnly(int Index)
{
    SetItemIndex(Index);
    ClearListBoxSelect();
    // Takes itemIndex_, not Index: after a refused index the kept current entry is the one
    // selected, and -1 is ignored.
    SetSelected(itemIndex_, true);
}

void EntrySelection::SelectAll()
{
    if (selCount_ == selected_.size())
        return;
    selected_.fill(true);
    selCount_ = int(selected_.size());
    Q_EMIT SelectionChanged();
}

void EntrySelection::BrowBoxBeginUpdate()
{
    if (updating_)
        return;
    updating_ = true;
    Q_EMIT BrowBoxUpdatingChanged(true);
}

void EntrySelection::BrowBoxEndUpdate()
{
    if (!updating_)
        return;
    // Both flags are cleared before the signals go out, so a listener that moves the current entry
    // again has that announced at once.
    updating_ = false;
    if (currentMoved_) {
        currentMoved_ = false;
        Q_EMIT CurrentChanged(itemIndex_);
    }
    Q_EMIT BrowBoxUpdatingChanged(false);
}

void EntrySelection::entriesInserted(int First, int Count)
{
    selected_.insert(First, Count, false);
    if (itemIndex_ >= First)
        itemIndex_ += Count;
    Q_EMIT SelectionChanged();
}

void EntrySelection::entriesRemoved(int First, int Count)
{
    // The count needs the flags of the removed entries, so it runs before they go.
    for (int i = First; i < First + Count; ++i)
        selCount_ -= selected_[i] ? 1 : 0;
    selected_.remove(First, Count);
    // With 4..6 removed from ten entries, current 8 becomes 5, while current 5 becomes 4, the
    // entry after the gap; with nothing after it the last entry is taken, or -1 in an empty list.
    if (itemIndex_ >= First + Count)
        itemIndex_ -= Count;
    else if (itemIndex_ >= First)
        itemIndex_ = First < selected_.size() ? First : int(selected_.size()) - 1;
    if (topIndex_ >= selected_.size())
        topIndex_ = qMax(0, int(selected_.size()) - 1);
    Q_EMIT SelectionChanged();
}

void EntrySelection::entriesRemovedAt(const QList<int>& Indexes)
{
    // The current entry and the top row move as they would with one
    // removal after another from the last; the flags move in one pass.
    int size = int(selected_.size());
    // Removing 1 and 4 from five entries with 4 current: index 4 was the last, so 3 is taken, then
    // removing 1 shifts it to 2.
    for (qsizetype k = Indexes.size() - 1; k >= 0; --k) {
        const int index = Indexes[k];
        if (itemIndex_ >= index + 1)
            --itemIndex_;
        else if (itemIndex_ == index)
            itemIndex_ = index < size - 1 ? index : size - 2;
        --size;
        if (topIndex_ >= size)
            topIndex_ = qMax(0, size - 1);
    }
    qsizetype write = 0;
    qsizetype next = 0;
    for (qsizetype i = 0; i < selected_.size(); ++i) {
        // Needs ascending indexes without duplicates: next moves on only at a match, so a repeated
        // index would block the ones after it.
        if (next < Indexes.size() && Indexes[next] == i) {
            ++next;
            selCount_ -= selected_[i] ? 1 : 0;
            continue;
        }
        selected_[write++] = selected_[i];
    }
    selected_.resize(write);
    Q_EMIT SelectionChanged();
}

void EntrySelection::entriesReset(int Count)
{
    selected_ = QList<bool>(Count, false);
    selCount_ = 0;
    if (itemIndex_ >= Count)
        itemIndex_ = Count - 1;
    if (itemIndex_ < 0 && Count > 0)
        itemIndex_ = 0;
    if (topIndex_ >= Count)
        topIndex_ = qMax(0, Count - 1);
    Q_EMIT SelectionChanged();
}

#include "moc_EntrySelection.cpp"
