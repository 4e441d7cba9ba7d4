#include "ui/shell/EntryViewRefresh.h"

#include "core/Document.h"
#include "core/MsgBox.h"
#include "editor/Editor.h"
#include "editor/ItemOverlapIndex.h"
#include "ui/shell/EntryEditorPane.h"
#include "ui/shell/EntryListView.h"
#include "ui/shell/EntryTextEdit.h"

#include <QGroupBox>
#include <QHash>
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
    , overlaps_(new ItemOverlapIndex(Ed.Doc, this))
{
    if (list_)
        connect(list_, &EntryListView::Click, this, [this] { ed_.EntryViews.RequestReload(); });
    // The views load the current entry whenever it moved or changed, and
    // again when a view command changes how it is shown.
    connect(&ed_.EntryViews, &CurrentEntryFollower::Reload, this, &EntryViewRefresh::SubTitleBrowListBoxClick);
    connect(&ed_, &Editor::OptionsApplied, this, [this] { ed_.EntryViews.RequestReload(); });
    // (Only a changed check mark counts: the records report their enabled
    // state the same way.)
    connect(&ed_.Actions, &ActionTable::ActionChanged, this,
            [this, checks = QHash<QString, bool>()](const QString& Name) mutable {
                if (Name != ActionName(ActionId::Action_ViewOverlap) && Name != ActionName(ActionId::Action_ViewScriptCmd) &&
                    Name != ActionName(ActionId::Action_Scroll))
                    return;
                const bool checked = ed_.Actions.IsChecked(Name);
                const auto was = checks.constFind(Name);
                const bool changed = was == checks.constEnd() || *was != checked;
                checks[Name] = checked;
                if (changed)
                    ed_.EntryViews.RequestReload();
            });
    // The caption counts the selected entries (once a bulk change is over).
    const auto caption = [this] {
        const Document& doc = ed_.Doc;
        const int index = doc.Selection.ItemIndex();
        if (groupBox_ && !doc.Selection.BrowBoxUpdating() && index >= 0 && index < doc.Count())
            groupBox_->setTitle(InterfaceText(TextViewCaption(index, doc.Selection.SelCount(), doc.Count())));
    };
    connect(&ed_.Doc.Selection, &EntrySelection::SelectionChanged, this, caption);
    connect(&ed_.Doc.Selection, &EntrySelection::BrowBoxUpdatingChanged, this, caption);
    // A save or a code-page choice found characters the code page lacks:
    // the entry is current (and loaded) by now, the editor selects them.
    connect(&ed_, &Editor::TextPlaceRequested, this, [this](int, const QString& Run) {
        if (!pane_ || Run.isEmpty())
            return;
        const qsizetype at = pane_->SubTitleRichEdit()->EditorText().indexOf(Run);
        if (at >= 0)
            pane_->SubTitleRichEdit()->SetSelection({int(at), int(Run.size())});
    });
    connect(&ed_, &Editor::UndoRestored, this, [this] {
        ed_.EntryViews.RequestReload();
        if (pane_)
            pane_->SubTitleRichEdit()->SetSelection({ed_.Undo.EditSelStart, ed_.Undo.EditSelLength});
    });
    connect(&ed_, &Editor::SubtitleFileRead, this, [this] {
        if (list_)
            list_->ResetScrollWide();
        ed_.EntryViews.RequestReload();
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
    // A reload asked for while one runs (the field editor closing writes its
    // field) runs after it.
    if (running_) {
        again_ = true;
        return;
    }
    running_ = true;
    do {
        again_ = false;
        load();
    } while (again_);
    running_ = false;
}

void EntryViewRefresh::load()
{
    if (DialogStringGridTopLeftChanged)
        DialogStringGridTopLeftChanged();
    const Document& doc = ed_.Doc;
    const CurrentEntryView view = LoadCurrentEntry(doc, *overlaps_);
    if (list_) {
        // The rows marked as overlapping the current entry follow it; the
        // list repaints the rows whose selection or weight changed itself.
        if (view.ItemIndexOverlap || list_->ItemIndexOverlap())
            list_->viewport()->update();
        list_->SetItemIndexOverlap(view.ItemIndexOverlap);
    }
    if (view.Empty) {
        if (pane_)
            pane_->ClearEditor();
        return;
    }

    // Text typed into the editor stays while its entry still holds what was
    // loaded: it goes in at the next of its two moments.
    if (pane_ && !(ed_.EntryViews.ReloadKeepsEdit() && pane_->HasPendingEdit()))
        pane_->LoadEntry(view.EditorText);
    lastIndex_ = view.Index;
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
    Q_EMIT CurrentEntryLoaded(view);
}

#include "moc_EntryViewRefresh.cpp"
