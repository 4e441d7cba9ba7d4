// Draws the rows of the entry list from their composition (number and time
// columns, overlap color, plain or code pieces, weight), with grid lines,
// and offers the row's hint: the play hint while the player runs, else the
// whole text of a row that does not fit.
#pragma once

#include <QAbstractItemDelegate>

class EntryListView;
struct EntryRow;

class EntryListDelegate : public QAbstractItemDelegate {
    Q_OBJECT
public:
    explicit EntryListDelegate(EntryListView* View);

    void paint(QPainter* Painter, const QStyleOptionViewItem& Option,
               const QModelIndex& Index) const override;
    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
    bool helpEvent(QHelpEvent* Event, QAbstractItemView* View, const QStyleOptionViewItem& Option,
                   const QModelIndex& Index) override;

    // The composition of entry Row as it is drawn now.
    EntryRow Compose(int Row) const;
    // The hint of entry Row; empty when it has none.
    QString RowHint(int Row) const;

private:
    EntryListView* view_;
};
