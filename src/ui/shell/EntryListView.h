// The entry list ("SubTitleBrowListBox"): one row per entry with its number,
// time line and text, drawn under the view options. Its current entry,
// selection and first visible row are the document's shared selection: the
// view shows that state and writes the user's clicks and keys into it. Rows
// have one height, so a list of any length scrolls and selects at once.
#pragma once

#include "editor/EntryListRows.h"

#include <QHash>
#include <QTreeView>

class Editor;
class EntryListModel;
class EntryListDelegate;
class EntrySelectionModel;

class EntryListView : public QTreeView {
    Q_OBJECT
public:
    explicit EntryListView(Editor& Ed, QWidget* parent = nullptr);
    ~EntryListView() override;

    Editor& editor() const { return ed_; }
    EntryListModel* entryModel() const { return model_; }

    // The view options and colors; changing them repaints the list.
    const EntryListOptions& Options() const { return options_; }
    void SetOptions(const EntryListOptions& Options);
    // The check states of the view actions of the editor's action table
    // (where the table has them) become the options.
    void SyncOptionsFromActions();

    // The current entry overlaps another (set by the refresh of the current
    // entry; the rows that overlap it are marked only while it is set).
    bool ItemIndexOverlap() const { return itemIndexOverlap_; }
    void SetItemIndexOverlap(bool Value);

    // The widest row drawn so far, in pixels (0 while the horizontal scroll
    // option is off); the horizontal extent is this + 2 once applied.
    int ScrollWide() const { return scrollWide_; }
    void ResetScrollWide() { scrollWide_ = 0; }
    void NoteRowWidth(int Width);
    void ApplyScrollExtent();

    // Row height: the font's text height plus the line offset above and below.
    int RowHeight() const;
    // Rows the list keeps when a playing film takes its share of the
    // window: an entry a few rows away stays one click away.
    static constexpr int kLeastRows = 7;
    // The view's height that shows kLeastRows rows.
    int LeastHeight() const;
    // The rectangle of entry Row in viewport coordinates.
    QRect RowRect(int Row) const;
    // The first visible row.
    int FirstVisibleRow() const;
    // The delegate painted Row as selected and current or not: a change of
    // the selection repaints only the rows painted otherwise.
    void NotePainted(int Row);

Q_SIGNALS:
    // The user clicked in the list or changed its selection, the current
    // entry staying where it was: the views of the current entry reload (a
    // current entry that moved has loaded them already).
    void Click();

protected:
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void changeEvent(QEvent* Event) override;
    void currentChanged(const QModelIndex& Current, const QModelIndex& Previous) override;
    void scrollContentsBy(int Dx, int Dy) override;

private:
    friend class EntrySelectionModel;
    void followSelection();
    void syncFromSelection();
    void syncSelectionModel();
    void selectionWritten();
    // Row is made the current entry and the only one selected, as a click does.
    void rowPicked(int Row);
    class InputScope;
    void lockChanged(bool Updating);
    void relayoutRows();
    // Bit 0: selected, bit 1: current.
    quint8 rowMarks(int Row) const;
    void repaintChangedRows();

    Editor& ed_;
    EntryListModel* model_;
    EntrySelectionModel* selection_;
    EntryListDelegate* delegate_;
    EntryListOptions options_;
    bool itemIndexOverlap_ = false;
    // The marks each row was last painted with (rows near the view only).
    QHash<int, quint8> painted_;
    int scrollWide_ = 0;
    int appliedExtent_ = 2;
    // Set while the view writes into the document's selection, or follows it.
    bool writing_ = false;
    bool following_ = false;
    // The selection model lags behind the document's selection.
    bool selectionStale_ = true;
    // Something changed while the list was locked or its rows were changing.
    bool pending_ = false;
    // The user changed the current entry or the selection in this event.
    bool userChanged_ = false;
    // The current entry when the mouse button went down.
    int pressedCurrent_ = -1;
    // Inside the handling of a mouse or key event.
    int inputDepth_ = 0;
};
