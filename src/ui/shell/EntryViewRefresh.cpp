#include "ui/shell/EntryViewRefresh.h"

#include "core/Document.h"
#include "editor/Editor.h"
#include "editor/PlayerControl.h"
#include "editor/TimeCommands.h"
#include "ui/shell/EntryEditorPane.h"
#include "ui/shell/EntryListView.h"
#include "ui/shell/EntryTextEdit.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

EntryViewRefresh::EntryViewRefresh(Editor& Ed, EntryListView* List, EntryEditorPane* Pane,
                                   QGroupBox* TextViewGroupBox, QObject* parent)
    : QObject(parent)
    , ed_(Ed)
    , list_(List)
    , pane_(Pane)
    , groupBox_(TextViewGroupBox)
{
    if (list_) {
        connect(list_, &EntryListView::Click, this, &EntryViewRefresh::SubTitleBrowListBoxClick);
        if (pane_)
            connect(list_, &EntryListView::PendingEditApplyRequested, pane_,
                    [this] { pane_->Action_EditAppllyExecute(); });
    }
    connect(&ed_.Doc, &Document::CurrentEntryRefreshRequested, this,
            &EntryViewRefresh::SubTitleBrowListBoxClick);
    // A save or a code-page choice found characters the code page lacks:
    // the entry is current (and loaded) by now, the editor selects them.
    connect(&ed_, &Editor::TextPlaceRequested, this, [this](int, const QString& Run) {
        if (!pane_ || Run.isEmpty())
            return;
        const qsizetype at = pane_->SubTitleRichEdit()->EditorText().indexOf(Run);
        if (at >= 0)
            pane_->SubTitleRichEdit()->SetSelection({int(at), int(Run.size())});
    });
    // Tracing or a skip made another entry current: the panes load it.
    connect(&PlayerControlOf(ed_), &PlayerControl::EntryShown, this,
            &EntryViewRefresh::SubTitleBrowListBoxClick);
    connect(&ed_, &Editor::UndoRestored, this, [this] {
        SubTitleBrowListBoxClick();
        if (pane_)
            pane_->SubTitleRichEdit()->SetSelection({ed_.Undo.EditSelStart, ed_.Undo.EditSelLength});
    });
    connect(&ed_, &Editor::SubtitleFileRead, this, [this] {
        if (list_)
            list_->ResetScrollWide();
        SubTitleBrowListBoxClick();
        if (list_ && !ed_.Batch())
            list_->setFocus();
    });
}

void EntryViewRefresh::SetDialogStringGrid(QTableWidget* Grid)
{
    grid_ = Grid;
}

void EntryViewRefresh::SubTitleBrowListBoxClick()
{
    // Nothing while a modal dialog has the window; nothing inside itself.
    QWidget* window = list_ ? list_->window() : pane_ ? pane_->window() : nullptr;
    if (running_ || (window && !window->isEnabled()))
        return;
    running_ = true;

    if (DialogStringGridTopLeftChanged)
        DialogStringGridTopLeftChanged();
    Document& doc = ed_.Doc;
    if (doc.Count() > 0)
        ed_.Undo.CanUndo = false;
    const CurrentEntryView view = LoadCurrentEntry(doc);
    if (list_) {
        list_->SetItemIndexOverlap(view.ItemIndexOverlap);
        list_->viewport()->update();
    }
    if (view.Empty) {
        if (pane_)
            pane_->ClearEditor();
        ed_.Undo.CanUndo = true;
        running_ = false;
        return;
    }

    if (pane_)
        pane_->LoadEntry(view.EditorText);
    // The time panel shows the entry too.
    LoadTimeFields(ed_);
    lastIndex_ = view.Index;
    ed_.Undo.CanUndo = true;
    lastPos_ = view.LastPos;

    if (grid_) {
        if (grid_->rowCount() < 2)
            grid_->setRowCount(2);
        if (grid_->columnCount() < view.GridRow.size())
            grid_->setColumnCount(int(view.GridRow.size()));
        for (int c = 0; c < view.GridRow.size(); ++c) {
            if (QTableWidgetItem* item = grid_->item(1, c))
                item->setText(view.GridRow[c]);
            else
                grid_->setItem(1, c, new QTableWidgetItem(view.GridRow[c]));
        }
    }
    if (groupBox_)
        groupBox_->setTitle(view.Caption);
    if (list_)
        list_->ApplyScrollExtent();
    doc.Selection.BrowBoxEndUpdate();
    running_ = false;
    Q_EMIT CurrentEntryLoaded(view);
}

#include "moc_EntryViewRefresh.cpp"
