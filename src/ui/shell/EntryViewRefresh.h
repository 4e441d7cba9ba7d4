// The refresh of every view of the current entry (SubTitleBrowListBoxClick):
// the list's overlap flag and caption, the text editor, the dialogue-field
// row and the horizontal extent of the list (the time fields load on the
// same signal). It runs when the current entry moved or changed (the
// editor's CurrentEntryFollower says so), when the user clicks in the list,
// after undo and after a file was read. It only reads the document.
// The time fields and the dialogue-field grid are optional: whichever the
// window has set is filled; every refresh also reports its values.
#pragma once

#include "editor/CurrentEntryView.h"

#include <QObject>
#include <functional>

class Editor;
class EntryEditorPane;
class ItemOverlapIndex;
class EntryListView;
class QGroupBox;
class QTableWidget;

class EntryViewRefresh : public QObject {
    Q_OBJECT
public:
    // The group box carries the caption; any of the three may be null.
    EntryViewRefresh(Editor& Ed, EntryListView* List, EntryEditorPane* Pane,
                     QGroupBox* TextViewGroupBox, QObject* parent = nullptr);

    // The dialogue-field grid: row 1, columns 0 to 6.
    void SetDialogStringGrid(QTableWidget* Grid);
    // Runs first in every refresh: the dialogue-field grid hides its in-cell
    // editors and repaints.
    std::function<void()> DialogStringGridTopLeftChanged;

    void SubTitleBrowListBoxClick();

    // The entry last loaded into the views, -1 before any.
    int SubTitleBrowListBoxLastIndex() const { return lastIndex_; }
    // The position tag of the current entry (0, 0 without one).
    TSinglePoint LastPos() const { return lastPos_; }

Q_SIGNALS:
    // A refresh loaded these values (not sent for an empty document).
    void CurrentEntryLoaded(const CurrentEntryView& View);

private:
    Editor& ed_;
    EntryListView* list_;
    EntryEditorPane* pane_;
    QGroupBox* groupBox_;
    QTableWidget* grid_ = nullptr;
    // Kept while the time lines stay as they are: a playing film moves the
    // current entry on a long document.
    ItemOverlapIndex* overlaps_;
    void load();

    int lastIndex_ = -1;
    TSinglePoint lastPos_;
    bool running_ = false;
    bool again_ = false;
};
