/*
 * Shows the document's entries in a tree view and keeps two selections in step: the document's
 * shared one and Qt's own, which serves anchors and shift or drag selection. Changes in the
 * document come in through followSelection and syncFromSelection, while Qt's selection model is
 * only marked stale and refilled before the next press, key or outside pick. User input goes the
 * other way through selectionWritten, currentChanged and scrollContentsBy. The flags writing_ and
 * following_ keep one direction from echoing into the other.
 */
#include "ui/shell/EntryListView.h"

#include <algorithm>

#include "core/Document.h"
#include "editor/Editor.h"
#include "ui/shell/EntryListDelegate.h"
#include "ui/shell/EntryListModel.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>

// The view's selection model: Qt's own bookkeeping (anchors, drag and shift
// selection) runs as usual, and every selection the user makes is written
// into the document's selection, which is what the rows show.
class EntrySelectionModel : public QItemSelectionModel {
public:
    EntrySelectionModel(EntryListModel* Model, EntryListView* View)
        : QItemSelectionModel(Model, View)
        , view_(View)
    {
    }

    using QItemSelectionModel::select;
    // There are three outcomes: a lone row from outside becomes a rowPicked call, a quiet Assign
    // changes Qt's ranges alone, and other selections are also written to the document.
    void select(const QItemSelection& Selection, SelectionFlags Command) override
    {
        // One row selected from outside the mouse and the keys (an
        // assistive tool's cell action) is picked as a click picks it.
        if (!quiet_ && !picking_ && view_->inputDepth_ == 0 && (Command & Select) &&
            !(Command & (Clear | Deselect | Toggle | Current)) && Selection.size() == 1 &&
            Selection.first().top() == Selection.first().bottom() && Selection.first().top() >= 0) {
            // rowPicked sets the current index, which makes Qt call select again; picking_ sends
            // that inner call down the normal path instead of starting another pick.
            picking_ = true;
            view_->rowPicked(Selection.first().top());
            picking_ = false;
            return;
        }
        QItemSelectionModel::select(Selection, Command);
        if (!quiet_)
            view_->selectionWritten();
    }

    // Takes Rows (ascending) as the whole selection without writing back
    // and without telling the view, which paints from the document's
    // selection. Qt compares an old selection with a new one range by range;
    // for thousands of scattered rows on both sides that took minutes, so
    // the old one is dropped first and the new one taken with nothing left
    // to compare it with.
    void Assign(const QList<int>& Rows)
    {
        // Neighbouring rows are joined into one range: rows 2, 3, 4 and 7 give the ranges 2-4 and
        // 7-7. The rows must ascend for the runs to be found.
        QItemSelection selection;
        for (int i = 0; i < Rows.size();) {
            int j = i;
            while (j + 1 < Rows.size() && Rows[j + 1] == Rows[j] + 1)
                ++j;
            selection.select(model()->index(Rows[i], 0), model()->index(Rows[j], 0));
            i = j + 1;
        }
        // reset drops the current index too, so it is saved here and put back with NoUpdate, which
        // leaves the selection alone.
        const QModelIndex current = currentIndex();
        const QSignalBlocker blocker(this);
        // The blocker stops only signals. Qt's reset clears through the select override, and
        // without quiet_ that call would write an empty selection into the document.
        quiet_ = true;
        QItemSelectionModel::reset();
        QItemSelectionModel::setCurrentIndex(current, NoUpdate);
        QItemSelectionModel::select(selection, Select);
        quiet_ = false;
    }

private:
    EntryListView* view_;
    bool quiet_ = false;
    bool picking_ = false;
};

// Marks the handling of the user's mouse and keys.
class EntryListView::InputScope {
public:
    explicit InputScope(EntryListView& View)
        : view_(View)
    {
        // A count and not a flag, because handlers can nest: Qt's double click handling may call
        // mousePressEvent, and the end of the inner scope must not end the outer one.
        ++view_.inputDepth_;
    }
    ~InputScope() { --view_.inputDepth_; }

private:
    EntryListView& view_;
};

EntryListView::EntryListView(Editor& Ed, QWidget* parent)
    : QTreeView(parent)
    , ed_(Ed)
    , model_(new EntryListModel(Ed.Doc, this))
    , delegate_(new EntryListDelegate(this))
{
    setObjectName(QStringLiteral("SubTitleBrowListBox"));
    setModel(model_);
    selection_ = new EntrySelectionModel(model_, this);
    // setModel has installed a selection model of Qt's own, and setSelectionModel does not delete
    // the one it replaces. The order matters: a later setModel would put a default model in place
    // of selection_.
    QItemSelectionModel* old = selectionModel();
    setSelectionModel(selection_);
    delete old;
    setItemDelegate(delegate_);

    setHeaderHidden(true);
    setRootIsDecorated(false);
    setIndentation(0);
    setUniformRowHeights(true);
    setItemsExpandable(false);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Scrolling per item makes the vertical scroll bar's value a row number; syncFromSelection
    // relies on this when it sets TopIndex as the value.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setTextElideMode(Qt::ElideNone);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(QHeaderView::Fixed);

    EntrySelection& s = ed_.Doc.Selection;
    connect(&s, &EntrySelection::SelectionChanged, this, &EntryListView::followSelection);
    connect(&s, &EntrySelection::BrowBoxUpdatingChanged, this, &EntryListView::lockChanged);
    // Qt's ranges may no longer fit the changed rows, so they are marked stale even if the
    // document's selection stayed the same. While the document is locked, the sync waits for
    // lockChanged.
    connect(model_, &EntryListModel::ChangeFinished, this, [this] {
        selectionStale_ = true;
        if (ed_.Doc.Selection.BrowBoxUpdating())
            pending_ = true;
        else
            syncFromSelection();
    });
    connect(&ed_.Actions, &ActionTable::ActionChanged, this, [this](const QString& Name) {
        // The view menu's marks and looks.
        using enum ActionId;
        static const ActionId shown[] = {Action_ViewStatusBar, Action_ViewLineNum,  Action_ViewTimes,
                                         Action_ViewListLines, Action_ViewNullTime, Action_ViewOverlap,
                                         Action_ViewScriptCmd, Action_ViewFont,     Action_ViewBackColor,
                                         Action_ViewTemplate,  Action_IndexBold,    Action_Scroll,
                                         Action_StatusBarHint};
        // Names without an id, and actions outside the list above, are passed over, so they do not
        // cause the options to be read again.
        const std::optional<ActionId> id = ActionIdOf(Name);
        if (id && std::find(std::begin(shown), std::end(shown), *id) != std::end(shown))
            SyncOptionsFromActions();
    });
    SyncOptionsFromActions();
    ApplyScrollExtent();
}

EntryListView::~EntryListView() = default;

// Only a new LineOffset changes the row height and needs a new layout; the other options need just
// a repaint, and equal options nothing.
void EntryListView::SetOptions(const EntryListOptions& Options)
{
    if (Options == options_)
        return;
    const bool relayout = Options.LineOffset != options_.LineOffset;
    options_ = Options;
    if (!options_.Scroll)
        scrollWide_ = 0;
    if (relayout)
        relayoutRows();
    viewport()->update();
}

void EntryListView::SyncOptionsFromActions()
{
    SetOptions(ReadEntryListOptions(ed_.Actions, options_));
}

void EntryListView::SetItemIndexOverlap(bool Value)
{
    if (itemIndexOverlap_ == Value)
        return;
    itemIndexOverlap_ = Value;
    viewport()->update();
}

// The width only grows while the option is on, until ResetScrollWide starts the measuring over.
// The section keeps its size until ApplyScrollExtent runs.
void EntryListView::NoteRowWidth(int Width)
{
    if (!options_.Scroll)
        scrollWide_ = 0;
    else if (Width > scrollWide_)
        scrollWide_ = Width;
}

// The section is at least as wide as the viewport: a widest row of 300 pixels asks for 302, which
// stands in a viewport of 250 but becomes 400 in one of 400.
void EntryListView::ApplyScrollExtent()
{
    appliedExtent_ = scrollWide_ + 2;
    const int width = qMax(appliedExtent_, viewport()->width());
    if (header()->sectionSize(0) != width)
        header()->resizeSection(0, width);
}

// A text height of 16 with a LineOffset of 2 gives rows of 20 pixels.
int EntryListView::RowHeight() const
{
    return fontMetrics().height() + 2 * options_.LineOffset;
}

int EntryListView::LeastHeight() const
{
    int height = kLeastRows * RowHeight() + 2 * frameWidth();
    if (!isHeaderHidden())
        height += header()->sizeHint().height();
    // The bar is counted even while it is not on screen, so that its appearing does not take the
    // place of a row.
    if (horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        height += horizontalScrollBar()->sizeHint().height();
    return height;
}

QRect EntryListView::RowRect(int Row) const
{
    return visualRect(model_->index(Row, 0));
}

int EntryListView::FirstVisibleRow() const
{
    // An empty list has no index at this point and gives 0, the same answer as a list standing at
    // its first row.
    const QModelIndex top = indexAt(QPoint(1, 1));
    return top.isValid() ? top.row() : 0;
}

quint8 EntryListView::rowMarks(int Row) const
{
    const EntrySelection& s = ed_.Doc.Selection;
    return quint8((s.Selected(Row) ? 1 : 0) | (s.ItemIndex() == Row ? 2 : 0));
}

void EntryListView::NotePainted(int Row)
{
    painted_.insert(Row, rowMarks(Row));
}

// Compares the marks of the visible rows with those of their last painting. If the selected
// current entry moves from row 5 to row 6, row 5 goes from 3 to 0 and row 6 from 0 to 3, and only
// these two are repainted.
void EntryListView::repaintChangedRows()
{
    // The rows marked as overlapping the current entry follow it.
    if (itemIndexOverlap_) {
        viewport()->update();
        return;
    }
    const int first = FirstVisibleRow();
    // The added 1 covers the row cut by the bottom edge: from row 10, 100 pixels with rows of 18
    // give 10 + 5 + 1 = 16. An empty model gives -1, and the loop does not run.
    const int last = qMin(model_->rowCount() - 1, first + viewport()->height() / qMax(1, RowHeight()) + 1);
    for (int row = first; row <= last; ++row) {
        const auto was = painted_.constFind(row);
        if (was == painted_.constEnd() || *was != rowMarks(row)) {
            const QRect r = RowRect(row);
            viewport()->update(QRect(0, r.top(), viewport()->width(), r.height()));
        }
    }
    // Rows long out of view are painted again when they come back.
    if (painted_.size() > 4 * (last - first + 1) + 64) {
        // With rows 10 to 16 in view the limit is 4 * 7 + 64 = 92 noted rows, so scrolling through
        // a long list does not let the table grow on and on.
        for (auto it = painted_.begin(); it != painted_.end();)
            it = it.key() < first || it.key() > last ? painted_.erase(it) : std::next(it);
    }
}

void EntryListView::relayoutRows()
{
    // Uniform rows: the height is taken again from the first row.
    scheduleDelayedItemsLayout();
    // Run at once, so that row rectangles and the scroll range already fit the new height when the
    // caller goes on.
    executeDelayedItemsLayout();
}

// ---- the document's selection -> the view -----------------------------------

void EntryListView::followSelection()
{
    // This is the echo of the view's own write, whose result the view already has.
    if (writing_)
        return;
    selectionStale_ = true;
    // Rows in the middle of a change, or a locked list, cannot be matched now; ChangeFinished or
    // lockChanged does the sync later.
    if (model_->InChange() || ed_.Doc.Selection.BrowBoxUpdating()) {
        pending_ = true;
        return;
    }
    syncFromSelection();
}

// Takes over the first visible row, then the current entry, which may scroll again to come into
// view. The selected rows are not copied into Qt's model here; selectionStale_ stays set until
// input needs them.
void EntryListView::syncFromSelection()
{
    pending_ = false;
    const EntrySelection& s = ed_.Doc.Selection;
    const int count = model_->rowCount();
    // Keeps the scrolling and the current index set below from being written back by
    // scrollContentsBy and currentChanged.
    following_ = true;
    // Waiting layout work is finished first, or the scroll bar could still have the range of the
    // old rows and clamp the new value.
    executeDelayedItemsLayout();
    if (s.TopIndex() >= 0 && s.TopIndex() < count && s.TopIndex() != FirstVisibleRow())
        verticalScrollBar()->setValue(s.TopIndex());
    const int current = s.ItemIndex();
    if (current >= 0 && current < count && currentIndex().row() != current) {
        const QModelIndex index = model_->index(current, 0);
        selection_->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        scrollTo(index, QAbstractItemView::EnsureVisible);
        // The shared top row follows the scroll, or the next sync would
        // scroll back to where the list stood.
        writing_ = true;
        ed_.Doc.Selection.SetTopIndex(FirstVisibleRow());
        writing_ = false;
    }
    following_ = false;
    repaintChangedRows();
}

// Runs just before input is handled, when Qt's ranges begin to matter, so a series of document
// changes costs one Assign and not one each.
void EntryListView::syncSelectionModel()
{
    selectionStale_ = false;
    selection_->Assign(ed_.Doc.Selection.SelectedIndexes());
}

void EntryListView::lockChanged(bool Updating)
{
    setUpdatesEnabled(!Updating);
    if (!Updating) {
        if (pending_)
            syncFromSelection();
        viewport()->update();
    }
}

// ---- the user -> the document's selection -----------------------------------

void EntryListView::selectionWritten()
{
    // While rows change, Qt adjusts its ranges by itself; that is no choice of the user's and is
    // not written.
    if (model_->InChange())
        return;
    EntrySelection& s = ed_.Doc.Selection;
    const int count = ed_.Doc.Count();
    // One flag per entry, cut to the document's count: a range 2-4 in a list of 4 entries sets
    // flags 2 and 3.
    QList<bool> wanted(count, false);
    for (const QItemSelectionRange& r : selection_->selection()) {
        for (int row = qMax(0, r.top()); row <= r.bottom() && row < count; ++row)
            wanted[row] = true;
    }
    writing_ = true;
    // The whole set in one step: the views hear of it once.
    s.SetSelectedFlags(wanted);
    writing_ = false;
    userChanged_ = true;
    viewport()->update();
}

void EntryListView::currentChanged(const QModelIndex& Current, const QModelIndex& Previous)
{
    QTreeView::currentChanged(Current, Previous);
    // Moves made by syncFromSelection or by a change of rows come here too and must not count as
    // the user's.
    if (following_ || model_->InChange() || !Current.isValid())
        return;
    writing_ = true;
    ed_.Doc.Selection.SetItemIndex(Current.row());
    writing_ = false;
    userChanged_ = true;
    viewport()->update();
}

void EntryListView::scrollContentsBy(int Dx, int Dy)
{
    QTreeView::scrollContentsBy(Dx, Dy);
    // Dy is 0 when scrolling sideways, which leaves the first visible row as it was.
    if (Dy == 0 || following_ || model_->InChange())
        return;
    writing_ = true;
    ed_.Doc.Selection.SetTopIndex(FirstVisibleRow());
    writing_ = false;
}

void EntryListView::rowPicked(int Row)
{
    if (Row >= ed_.Doc.Count())
        return;
    if (selectionStale_)
        syncSelectionModel();
    userChanged_ = false;
    const int current = ed_.Doc.Selection.ItemIndex();
    setCurrentIndex(model_->index(Row, 0));
    // If the current entry moved, currentChanged has already written it to the document, so Click
    // is left for a pick of the row that was current before.
    if (ed_.Doc.Selection.ItemIndex() == current)
        Q_EMIT Click();
    userChanged_ = false;
}

void EntryListView::mouseMoveEvent(QMouseEvent* Event)
{
    // Without the scope, a selection of one row made by dragging could be taken for a pick from
    // outside.
    InputScope input(*this);
    QTreeView::mouseMoveEvent(Event);
}

void EntryListView::mouseDoubleClickEvent(QMouseEvent* Event)
{
    InputScope input(*this);
    QTreeView::mouseDoubleClickEvent(Event);
}

void EntryListView::mousePressEvent(QMouseEvent* Event)
{
    InputScope input(*this);
    if (selectionStale_)
        syncSelectionModel();
    userChanged_ = false;
    // Kept for the release: with entry 4 current, pressing row 7 makes the release compare 7 with
    // 4 and send no Click, while pressing row 4 again sends one.
    pressedCurrent_ = ed_.Doc.Selection.ItemIndex();
    QTreeView::mousePressEvent(Event);
}

void EntryListView::mouseReleaseEvent(QMouseEvent* Event)
{
    InputScope input(*this);
    QTreeView::mouseReleaseEvent(Event);
    // The left button sends Click even when nothing changed; another button only after it changed
    // the selection or the current entry.
    if ((Event->button() == Qt::LeftButton || userChanged_) && ed_.Doc.Selection.ItemIndex() == pressedCurrent_)
        Q_EMIT Click();
    userChanged_ = false;
}

void EntryListView::keyPressEvent(QKeyEvent* Event)
{
    // Copying entries is the program's own command, not the item text.
    if (Event->matches(QKeySequence::Copy)) {
        Event->ignore();
        return;
    }
    InputScope input(*this);
    if (selectionStale_)
        syncSelectionModel();
    userChanged_ = false;
    const int current = ed_.Doc.Selection.ItemIndex();
    QTreeView::keyPressEvent(Event);
    // A key must have changed something: extending the selection with the current entry in place
    // counts, a key without effect does not.
    if (userChanged_ && ed_.Doc.Selection.ItemIndex() == current)
        Q_EMIT Click();
    userChanged_ = false;
}

void EntryListView::resizeEvent(QResizeEvent* Event)
{
    QTreeView::resizeEvent(Event);
    // Uses the extent last applied and not scrollWide_, so row widths noted since then wait for
    // ApplyScrollExtent.
    const int width = qMax(appliedExtent_, viewport()->width());
    if (header()->sectionSize(0) != width)
        header()->resizeSection(0, width);
}

void EntryListView::changeEvent(QEvent* Event)
{
    QTreeView::changeEvent(Event);
    if (Event->type() == QEvent::FontChange)
        relayoutRows();
}

#include "moc_EntryListView.cpp"
