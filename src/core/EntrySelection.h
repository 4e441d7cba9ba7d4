// View state of the entry list that every view of one document shares: the
// current entry, the selected set, the top row and the bulk-update lock. The
// document keeps it in step when entries are inserted or removed; views read
// and set it and follow its signals. Indexes count from 0.
#pragma once

#include <QList>
#include <QObject>

class Document;

class EntrySelection : public QObject {
    Q_OBJECT
public:
    explicit EntrySelection(QObject* parent = nullptr);

    // The current entry, -1 when there is none. An index outside the list
    // leaves it unchanged. Setting it announces the change (see
    // CurrentAboutToChange).
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int Index);
    int TopIndex() const { return topIndex_; }
    void SetTopIndex(int Index);
    // Out of range reads as not selected and is ignored when set.
    bool Selected(int Index) const;
    void SetSelected(int Index, bool Value);
    // Entries First..Last (inclusive, clipped to the list) selected or not
    // in one step: the views hear of it once.
    void SetSelectedRange(int First, int Last, bool Value);
    // The selected set as a whole, one flag per entry (refused unless there
    // are as many as entries), told to the views once.
    void SetSelectedFlags(const QList<bool>& Flags);
    // Kept as entries are selected: no count over the list.
    int SelCount() const { return selCount_; }
    // Selected entries in ascending order.
    QList<int> SelectedIndexes() const;
    // Removes the multi-selection, keeping the current entry and the top row.
    void ClearListBoxSelect();
    // Selects every entry, keeping the current entry and the top row.
    void SelectAll();
    // Index becomes the current entry and the only one selected (an index
    // outside the list leaves the current entry as it is).
    void SelectOnly(int Index);

    // Bulk-update lock of the views (a flag, not a counter): while it is on,
    // views do not repaint; the document still reports every change. The
    // current entry's announcements are held back meanwhile: the first
    // change under the lock sends CurrentAboutToChange, the release sends
    // CurrentChanged once.
    bool BrowBoxUpdating() const { return updating_; }
    void BrowBoxBeginUpdate();
    void BrowBoxEndUpdate();

Q_SIGNALS:
    // The current entry, the selection or the top row changed.
    void SelectionChanged();
    void BrowBoxUpdatingChanged(bool Updating);
    // Sent before ItemIndex is set to another entry: a view holding an edit
    // of the entry it shows writes it back now.
    void CurrentAboutToChange();
    // ItemIndex was set to another entry (Index): the views load it.
    void CurrentChanged(int Index);

private:
    friend class Document;
    // Called by the document around its own changes.
    void entriesInserted(int First, int Count);
    void entriesRemoved(int First, int Count);
    // The entries at Indexes (ascending) were removed, as if one by one
    // from the last.
    void entriesRemovedAt(const QList<int>& Indexes);
    void entriesReset(int Count);

    QList<bool> selected_;
    int selCount_ = 0;
    int itemIndex_ = -1;
    int topIndex_ = 0;
    bool updating_ = false;
    // The current entry changed under the lock; CurrentChanged is due.
    bool currentMoved_ = false;
};

// The bulk-update lock for the length of a scope, taken only when nobody
// holds it yet: the lock is a flag, so an inner step must not release the
// lock of the command it runs in.
class EntryListLock {
public:
    explicit EntryListLock(EntrySelection& Sel)
        : sel_(Sel)
        , owned_(!Sel.BrowBoxUpdating())
    {
        if (owned_)
            sel_.BrowBoxBeginUpdate();
    }
    ~EntryListLock()
    {
        if (owned_)
            sel_.BrowBoxEndUpdate();
    }
    EntryListLock(const EntryListLock&) = delete;
    EntryListLock& operator=(const EntryListLock&) = delete;

private:
    EntrySelection& sel_;
    bool owned_;
};
