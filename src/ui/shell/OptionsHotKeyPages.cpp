// The options dialog's three shortcut pages: a grid of the commands of one
// list with a drop-down over the selected cell for the modifiers and one for
// the key, and a box explaining the selected command.
#include "ui/shell/OptionsForm.h"

#include "editor/Editor.h"
#include "shell/CommandExplanations.h"

#include <QComboBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

// Builds the widgets of one page into Page and connects them; the rows come later from FillGrid.
// The connections keep the address of Page, so it must stay in place for as long as they exist.
QWidget* TOptionsForm::BuildHotKeyPage(HotKeyPage& Page, ActionList List)
{
    static const char* const prefixes[] = {"General", "Editor", "Movie"};
    // List is the index into the table above, so its values must run from 0 to 2 in the order of
    // these names.
    const QString prefix = QLatin1String(prefixes[int(List)]);
    auto* page = new QWidget(this);
    page->setObjectName(prefix == QLatin1String("General") ? QStringLiteral("GeneralHotKeyTabSheet")
                        : prefix == QLatin1String("Editor") ? QStringLiteral("TextHotKeyTabSheet")
                                                            : QStringLiteral("MovieHotKeyTabSheet"));
    Page.List = List;
    Page.Grid = new QTableWidget(0, 3, page);
    Page.Grid->setObjectName(prefix + QStringLiteral("HotKeyStringGrid"));
    Page.Grid->setHorizontalHeaderLabels(ShortCutPageHeaders());
    Page.Grid->verticalHeader()->hide();
    Page.Grid->verticalHeader()->setDefaultSectionSize(18);
    Page.Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Page.Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Page.Grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    Page.Grid->setShowGrid(true);
    Page.Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    Page.Grid->setMinimumSize(440, 320);
    // The drop-downs are children of the viewport, not of the grid, so a cell's visualRect can be
    // used as their geometry without conversion.
    Page.CtrlComboBox = new QComboBox(Page.Grid->viewport());
    Page.CtrlComboBox->setObjectName(prefix + QStringLiteral("HotCtrlComboBox"));
    Page.CtrlComboBox->addItems(ShortCutModifierItems());
    Page.CtrlComboBox->hide();
    Page.KeyComboBox = new QComboBox(Page.Grid->viewport());
    Page.KeyComboBox->setObjectName(prefix + QStringLiteral("HotKeyComboBox"));
    Page.KeyComboBox->addItems(ShortCutKeyItems());
    Page.KeyComboBox->setMaxVisibleItems(20);
    Page.KeyComboBox->hide();
    Page.Explanation = new QTextEdit(page);
    Page.Explanation->setObjectName(prefix + QStringLiteral("RichEdit"));
    Page.Explanation->setReadOnly(true);
    Page.Explanation->setFixedHeight(54);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Page.Grid, 1);
    layout->addWidget(Page.Explanation);

    HotKeyPage* p = &Page;
    Page.Grid->viewport()->installEventFilter(this);
    connect(Page.Grid, &QTableWidget::currentCellChanged, this, [this, p] {
        PlaceDropDowns(*p);
        ExplainRow(*p);
    });
    connect(Page.Grid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this, p] { PlaceDropDowns(*p); });
    // A drop-down keeps the geometry of its last placing, so a changed column width needs it
    // placed anew.
    connect(Page.Grid->horizontalHeader(), &QHeaderView::sectionResized, this, [this, p] { PlaceDropDowns(*p); });
    // activated comes from the user's choice and not from setCurrentIndex, so PlaceDropDowns can
    // set a box without writing a shortcut back to the model.
    connect(Page.CtrlComboBox, &QComboBox::activated, this, [this, p] { DropDownPicked(*p, 1); });
    connect(Page.KeyComboBox, &QComboBox::activated, this, [this, p] { DropDownPicked(*p, 2); });
    return page;
}

// Brings the grid in line with the model. It can run again at any time: cells are created just for
// rows that lack them, the others get new texts.
void TOptionsForm::FillGrid(HotKeyPage& Page)
{
    const ShortCutPage& sc = model_->Page(Page.List);
    QTableWidget* grid = Page.Grid;
    // Holds back currentCellChanged while rows change. The header is an object of its own, so its
    // sectionResized still arrives.
    const QSignalBlocker block(grid);
    grid->setRowCount(sc.Rows().size());
    for (int r = 0; r < sc.Rows().size(); ++r) {
        if (!grid->item(r, 0))
            for (int c = 0; c < 3; ++c)
                grid->setItem(r, c, new QTableWidgetItem);
        grid->item(r, 0)->setText(sc.Rows().at(r).Description);
        ShowGridRow(Page, r);
    }
    // Comes after the rows are filled, because a changed width runs PlaceDropDowns, which reads
    // the text of the current cell's item.
    FitColumns(Page);
    // Column 0 has no drop-down, so with the signal blocked just the explanation is left to
    // update, which the next call does.
    if (grid->currentRow() < 0 && grid->rowCount() > 0)
        grid->setCurrentCell(0, 0);
    ExplainRow(Page);
}

void TOptionsForm::FitColumns(HotKeyPage& Page)
{
    // The modifiers 9 and the key 4 full-width stops wide; the description
    // takes the rest less one blank.
    QTableWidget* grid = Page.Grid;
    const QFontMetrics fm(grid->font());
    const int dot = fm.horizontalAdvance(QChar(0xFF0E));
    grid->setColumnWidth(1, dot * 9);
    grid->setColumnWidth(2, dot * 4);
    // With a stop 12 wide, a blank 4 wide and a viewport of 440, the columns get 108 and 48 and
    // the description 440 - 156 - 4 = 280. In a narrow viewport it keeps at least 48.
    grid->setColumnWidth(0, qMax(dot * 4, grid->viewport()->width() - dot * 13 - fm.horizontalAdvance(u' ')));
}

void TOptionsForm::ShowGridRow(HotKeyPage& Page, int Row)
{
    const TShortCutText& t = model_->Page(Page.List).Rows().at(Row).ShortCut;
    Page.Grid->item(Row, 1)->setText(t.CtrlKey);
    Page.Grid->item(Row, 2)->setText(t.Key);
}

// Shows the drop-down of the current cell, if it has one: column 1 takes the modifiers, column 2
// the key. Both are hidden first, so the one of the previous cell does not stay behind.
void TOptionsForm::PlaceDropDowns(HotKeyPage& Page)
{
    Page.CtrlComboBox->hide();
    Page.KeyComboBox->hide();
    const int row = Page.Grid->currentRow();
    const int col = Page.Grid->currentColumn();
    if (row < 0 || col < 1)
        return;
    QComboBox* box = col == 1 ? Page.CtrlComboBox : Page.KeyComboBox;
    const QRect cell = Page.Grid->visualRect(Page.Grid->model()->index(row, col));
    const QSignalBlocker block(box);
    // findText gives -1 for a text that is not in the list; the box then shows its first entry,
    // whatever the cell says.
    box->setCurrentIndex(qMax(0, box->findText(Page.Grid->item(row, col)->text())));
    box->setGeometry(cell.adjusted(0, 0, 1, 0));
    box->show();
    box->raise();
}

void TOptionsForm::ExplainRow(HotKeyPage& Page)
{
    const int row = Page.Grid->currentRow();
    const ShortCutPage& sc = model_->Page(Page.List);
    if (row < 0 || row >= sc.Rows().size())
        return;
    // Rows carry the command's name, and the hint is looked up with it. An unknown name passes an
    // empty hint on.
    const Action* a = ed_.Actions.Find(sc.Rows().at(row).Name);
    Page.Explanation->setPlainText(QStringLiteral("    ") + GetExplainText(ed_, a ? a->Hint : QString()));
}

void TOptionsForm::DropDownPicked(HotKeyPage& Page, int Column)
{
    const int row = Page.Grid->currentRow();
    if (row < 0)
        return;
    QComboBox* box = Column == 1 ? Page.CtrlComboBox : Page.KeyComboBox;
    // The model decides whether the pick is taken. The cell is then rewritten from the model and
    // the box from the cell, so both show what the model holds rather than what was picked.
    const bool accepted = model_->EditShortCut(Page.List, row, Column, box->currentText(), this);
    ShowGridRow(Page, row);
    PlaceDropDowns(Page);
    // Must follow PlaceDropDowns, which hides the box for a moment and so takes the focus from it.
    if (!accepted)
        box->setFocus();
    ShowState();
}
