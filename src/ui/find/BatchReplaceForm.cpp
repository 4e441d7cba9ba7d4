/*
 * Edits a table of find and replace rules, one to a row, together with the search options, and
 * reports whether the replacement is to run. The grid is the working copy: fillGrid loads a
 * ReplaceList into it, GridList reads it back, and setRow and rowRule convert single rows. Changes
 * set RePlaceListChanged, while filling_ and layingOut_ keep the form's own writes from being
 * taken for the user's. The buttons put their outcome in Res and close the window; done then
 * offers to save a changed list and writes the options and rules to state_. A regular-expression
 * picker can add pieces to the current cell.
 */
#include "ui/find/BatchReplaceForm.h"

#include "commands/batch/BatchReplaceCommand.h"
#include "core/MsgBox.h"
#include "editing/RegexPieces.h"
#include "ui/common/ClientAreaDrag.h"
#include "ui/common/WindowRoutinesUi.h"
#include "ui/find/RegularForm.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kRepFilter = QStringLiteral("替换表(*.rep);;所有文件(*)");


// Only the caption goes through InterfaceText; the object name stays as given.
QPushButton* Button(QWidget* Parent, const char* Name, const char* Caption)
{
    auto* b = new QPushButton(InterfaceText(QString::fromUtf8(Caption)), Parent);
    b->setObjectName(QLatin1String(Name));
    return b;
}

} // namespace

// OpenUrl starts as the desktop's own opener but is a plain callable, so it can be replaced, and
// TakePiece checks it for being empty.
TBatchReplaceForm::TBatchReplaceForm(BatchReplaceDialogState& State, QWidget* Parent)
    : DialogForm(Parent)
    , OpenUrl([](const QUrl& Url) { return QDesktopServices::openUrl(Url); })
    , state_(State)
{
    setObjectName(QStringLiteral("BatchReplaceForm"));
    setWindowTitle(InterfaceText(QStringLiteral("批量替换")));

    RePlaceAdvStringGrid = new QTableWidget(0, 3, this);
    RePlaceAdvStringGrid->setObjectName(QStringLiteral("RePlaceAdvStringGrid"));
    RePlaceAdvStringGrid->setHorizontalHeaderLabels(
        {InterfaceText(kReplaceHeader[0]), InterfaceText(kReplaceHeader[1]), InterfaceText(kReplaceHeader[2])});
    RePlaceAdvStringGrid->verticalHeader()->setVisible(false);
    RePlaceAdvStringGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    RePlaceAdvStringGrid->setTabKeyNavigation(true);
    RePlaceAdvStringGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Only the find column is widened by hand; the others follow it.
    RePlaceAdvStringGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    RePlaceAdvStringGrid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Interactive);
    // Lets layoutColumns make columns very narrow in a small window; the header's default minimum
    // would widen them past the grid's edge.
    RePlaceAdvStringGrid->horizontalHeader()->setMinimumSectionSize(1);

    // A child of the viewport, so that its position uses the same coordinates as the cell
    // rectangles in placeRegularButton.
    RegularButton = new QToolButton(RePlaceAdvStringGrid->viewport());
    RegularButton->setObjectName(QStringLiteral("RegularButton"));
    RegularButton->setText(QStringLiteral("(a)+"));
    RegularButton->setToolTip(InterfaceText(QStringLiteral("打开表达式生成器")));
    RegularButton->hide();

    EnableAllButton = Button(this, "EnableAllButton", "全部启用");
    DisableAllButton = Button(this, "DisableAllButton", "全部禁用");
    auto* below = new QHBoxLayout;
    below->addWidget(EnableAllButton);
    below->addWidget(DisableAllButton);
    below->addStretch();
    auto* left = new QVBoxLayout;
    left->addWidget(RePlaceAdvStringGrid, 1);
    left->addLayout(below);

    QGroupBox* editGroup = buildEditGroup();

    IgnoreCaseCheckBox = new QCheckBox(InterfaceText(QStringLiteral("区分大小写")), this);
    IgnoreCaseCheckBox->setObjectName(QStringLiteral("IgnoreCaseCheckBox"));
    RegularCheckBox = new QCheckBox(InterfaceText(QStringLiteral("正则表达式")), this);
    RegularCheckBox->setObjectName(QStringLiteral("RegularCheckBox"));
    OnlySelCheckBox = new QCheckBox(InterfaceText(QStringLiteral("仅在所选行　查找/替换")), this);
    OnlySelCheckBox->setObjectName(QStringLiteral("OnlySelCheckBox"));
    ScriptCmdCheckBox = new QCheckBox(InterfaceText(QStringLiteral("风格覆盖代码")), this);
    ScriptCmdCheckBox->setObjectName(QStringLiteral("ScriptCmdCheckBox"));
    ReplaceButton = Button(this, "ReplaceButton", "替换(&R)");
    CloseButton = Button(this, "CloseButton", "关闭(&C)");

    auto* right = new QVBoxLayout;
    right->addWidget(editGroup);
    right->addSpacing(8);
    for (QCheckBox* c : {IgnoreCaseCheckBox, RegularCheckBox, OnlySelCheckBox, ScriptCmdCheckBox})
        right->addWidget(c);
    right->addStretch();
    right->addWidget(ReplaceButton);
    right->addWidget(CloseButton);

    auto* main = new QHBoxLayout(this);
    main->addLayout(left, 1);
    main->addLayout(right);
    resize(620, 400);

    IgnoreCaseCheckBox->setChecked(State.CaseSensitive);
    RegularCheckBox->setChecked(State.Regular);
    OnlySelCheckBox->setChecked(State.OnlySel);
    ScriptCmdCheckBox->setChecked(State.ScriptCmd);
    fillGrid(State.List);
    // Needed after fillGrid, which marks the list as changed when it has to add a blank row to an
    // empty one.
    RePlaceListChanged = false;
    connectControls();
}

QGroupBox* TBatchReplaceForm::buildEditGroup()
{
    auto* editGroup = new QGroupBox(InterfaceText(QStringLiteral(" 替换列表编辑 ")), this);
    AppendButton = Button(editGroup, "AppendButton", "追加行(&A)");
    DeleteButton = Button(editGroup, "DeleteButton", "删除行(&D)");
    SwapButton = Button(editGroup, "SwapButton", "交换列(&W)");
    UpButton = Button(editGroup, "UpButton", "上　移(&U)");
    DownButton = Button(editGroup, "DownButton", "下　移(&N)");
    ImportButton = Button(editGroup, "ImportButton", "导入(&I)");
    ImportButton->setToolTip(InterfaceText(QStringLiteral("从文件导入到当前替换列表")));
    ExportButton = Button(editGroup, "ExportButton", "导出(&O)");
    ExportButton->setToolTip(InterfaceText(QStringLiteral("将当前替换列表导出到文件")));
    auto* editLayout = new QVBoxLayout(editGroup);
    for (QPushButton* b : {AppendButton, DeleteButton, SwapButton, UpButton, DownButton, ImportButton, ExportButton})
        editLayout->addWidget(b);
    return editGroup;
}

void TBatchReplaceForm::connectControls()
{
    connect(AppendButton, &QPushButton::clicked, this, &TBatchReplaceForm::AppendRow);
    connect(DeleteButton, &QPushButton::clicked, this, &TBatchReplaceForm::DeleteRow);
    connect(SwapButton, &QPushButton::clicked, this, &TBatchReplaceForm::SwapColumns);
    connect(UpButton, &QPushButton::clicked, this, [this] { MoveRow(-1); });
    connect(DownButton, &QPushButton::clicked, this, [this] { MoveRow(1); });
    connect(EnableAllButton, &QPushButton::clicked, this, [this] { SetAllEnabled(true); });
    connect(DisableAllButton, &QPushButton::clicked, this, [this] { SetAllEnabled(false); });
    connect(ImportButton, &QPushButton::clicked, this, [this] {
        QFileDialog d(this, QString(), QString(), kRepFilter);
        d.setOption(QFileDialog::DontUseNativeDialog);
        d.setAcceptMode(QFileDialog::AcceptOpen);
        d.setFileMode(QFileDialog::ExistingFile);
        if (d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty())
            LoadReplaceFile(d.selectedFiles().first());
    });
    connect(ExportButton, &QPushButton::clicked, this, [this] {
        QFileDialog d(this, QString(), QString(), kRepFilter);
        d.setOption(QFileDialog::DontUseNativeDialog);
        d.setAcceptMode(QFileDialog::AcceptSave);
        // A name typed without an extension gets this one.
        d.setDefaultSuffix(QStringLiteral("rep"));
        if (d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty())
            SaveReplaceFile(d.selectedFiles().first());
    });
    connect(ReplaceButton, &QPushButton::clicked, this, [this] {
        // The rules are saved before the window closes, which is why done does not ask about
        // saving when Res is 1.
        SaveReplaceFile(state_.ReplaceFileName);
        // Set before close(), because closing leads to done, which decides by Res.
        Res = state_.SetDefaults ? 2 : 1;
        close();
    });
    connect(CloseButton, &QPushButton::clicked, this, [this] {
        Res = 2;
        close();
    });
    connect(RegularCheckBox, &QCheckBox::toggled, this, &TBatchReplaceForm::placeRegularButton);
    connect(RePlaceAdvStringGrid, &QTableWidget::currentCellChanged, this, &TBatchReplaceForm::placeRegularButton);
    // Catches typed text and clicked check marks. Code that writes through setRow is shielded by
    // filling_ and has to call markChanged itself.
    connect(RePlaceAdvStringGrid, &QTableWidget::itemChanged, this, [this] {
        if (!filling_)
            markChanged();
    });
    // The columns are laid out again when the find column is widened by
    // hand and when the grid's client width changes (a resize, the vertical
    // scroll bar coming or going).
    connect(RePlaceAdvStringGrid->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int Column, int, int Size) {
                // layoutColumns resizes sections too and would call back here, so its own resizes
                // are passed over.
                if (layingOut_ || Column != 0)
                    return;
                // The width by hand, as far as the others leave room.
                firstWidth_ = Size;
                layoutColumns();
                // Keeps the width the column really got. A drag past the limit would otherwise be
                // remembered and take effect later, when the grid grows wider.
                firstWidth_ = RePlaceAdvStringGrid->columnWidth(0);
            });
    connect(RegularButton, &QToolButton::clicked, this, &TBatchReplaceForm::OpenPicker);
    RePlaceAdvStringGrid->installEventFilter(this);
    gridViewport_ = RePlaceAdvStringGrid->viewport();
    gridViewport_->installEventFilter(this);
    new ClientAreaDrag(this);
}

// Relays out the columns when the viewport is resized, gives the grid a current cell when it gets
// the focus without one, and handles Enter and Tab at the end of the table. Returning true keeps a
// handled key from the grid.
bool TBatchReplaceForm::eventFilter(QObject* Watched, QEvent* Event)
{
    // (Compared by the pointer kept: the viewport still has events while
    // the grid is being destroyed, when the grid can no longer be asked.)
    if (Watched == gridViewport_ && Event->type() == QEvent::Resize)
        layoutColumns();
    if (Watched == RePlaceAdvStringGrid && Event->type() == QEvent::FocusIn &&
        RePlaceAdvStringGrid->currentRow() < 0 && RePlaceAdvStringGrid->rowCount() > 0)
        RePlaceAdvStringGrid->setCurrentCell(0, 0);
    if (Watched == RePlaceAdvStringGrid && Event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(Event)->key();
        const int last = RePlaceAdvStringGrid->rowCount() - 1;
        const bool lastRow = RePlaceAdvStringGrid->currentRow() == last;
        // Enter past the last cell starts a new rule.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && lastRow && RePlaceAdvStringGrid->currentColumn() == 2) {
            AppendRow();
            // last was read before the row was added, so last + 1 is the new row: with three rows
            // last is 2 and the new row has index 3.
            RePlaceAdvStringGrid->setCurrentCell(last + 1, 0);
            return true;
        }
        // Tab leaves the grid from the last replacement.
        if (key == Qt::Key_Tab && lastRow && RePlaceAdvStringGrid->currentColumn() == 1) {
            focusNextChild();
            return true;
        }
    }
    return DialogForm::eventFilter(Watched, Event);
}

// Puts a rule into a row that must already exist. New items replace the old ones, which the table
// deletes, so item pointers for this row must not be kept across the call.
void TBatchReplaceForm::setRow(int Row, const ReplaceRule& Rule)
{
    // The former value is restored rather than set to false, because fillGrid calls this in a loop
    // with filling_ already true.
    const bool was = filling_;
    filling_ = true;
    RePlaceAdvStringGrid->setItem(Row, 0, new QTableWidgetItem(Rule.Find));
    RePlaceAdvStringGrid->setItem(Row, 1, new QTableWidgetItem(Rule.Replace));
    auto* check = new QTableWidgetItem;
    // Without the editable flag the cell takes a check mark but no text.
    check->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    check->setCheckState(Rule.Enabled ? Qt::Checked : Qt::Unchecked);
    RePlaceAdvStringGrid->setItem(Row, 2, check);
    filling_ = was;
}

// A cell without an item reads as empty text, and a missing check item as a disabled rule.
ReplaceRule TBatchReplaceForm::rowRule(int Row) const
{
    ReplaceRule r;
    if (const QTableWidgetItem* i = RePlaceAdvStringGrid->item(Row, 0))
        r.Find = i->text();
    if (const QTableWidgetItem* i = RePlaceAdvStringGrid->item(Row, 1))
        r.Replace = i->text();
    const QTableWidgetItem* c = RePlaceAdvStringGrid->item(Row, 2);
    r.Enabled = c && c->checkState() == Qt::Checked;
    return r;
}

// Replaces the whole content of the grid. A list without rules still gives one blank row, so there
// is a cell to type in.
void TBatchReplaceForm::fillGrid(const ReplaceList& List)
{
    // The find column takes the list's width; the others fill the rest.
    firstWidth_ = List.ColumnWidths.value(0, -1);
    filling_ = true;
    RePlaceAdvStringGrid->setRowCount(0);
    RePlaceAdvStringGrid->setRowCount(int(List.Rules.size()));
    for (int r = 0; r < List.Rules.size(); ++r)
        setRow(r, List.Rules[r]);
    filling_ = false;
    if (RePlaceAdvStringGrid->rowCount() == 0)
        AppendRow();
    layoutColumns();
    placeRegularButton();
}

// Returns every row, including those with an empty find text; SaveReplaceFile removes such rows
// before it calls this.
ReplaceList TBatchReplaceForm::GridList() const
{
    ReplaceList l;
    for (int r = 0; r < RePlaceAdvStringGrid->rowCount(); ++r)
        l.Rules.append(rowRule(r));
    // Cleared so that the list ends up with exactly the three widths of the grid.
    l.ColumnWidths.clear();
    for (int c = 0; c < 3; ++c)
        l.ColumnWidths.append(RePlaceAdvStringGrid->columnWidth(c));
    return l;
}

void TBatchReplaceForm::markChanged()
{
    RePlaceListChanged = true;
}

// Reads a rule file into the grid and returns whether it did. The grid is touched only after a
// successful read: a missing file is passed over silently, the other two failures show the reason
// in a message.
bool TBatchReplaceForm::LoadReplaceFile(const QString& FileName)
{
    // A file without a width for a column leaves it as it is.
    ReplaceList list;
    list.ColumnWidths = GridList().ColumnWidths;
    QString refused;
    switch (LoadReplaceListFile(FileName, list, &refused)) {
    case ReplaceFileRead::Missing:
        return false;
    case ReplaceFileRead::NotAList:
    case ReplaceFileRead::Unreadable:
        MsgBox(this, InterfaceText(QStringLiteral("警告")), MB_ICONWARNING, refused, IDYES);
        return false;
    case ReplaceFileRead::Loaded:
        break;
    }
    fillGrid(list);
    // The imported rules are in the grid only, so closing has to offer to save them.
    RePlaceListChanged = true;
    return true;
}

// Removes the rows without a find text from the grid itself, not only from the file, then writes
// the rest. A find text made of spaces counts as text and stays.
bool TBatchReplaceForm::SaveReplaceFile(const QString& FileName)
{
    // Runs from the bottom because a removal shifts the rows below it. With rows 1 and 2 empty,
    // going down would remove row 1, move row 2 into its place and step past it.
    for (int r = RePlaceAdvStringGrid->rowCount() - 1; r >= 0; --r)
        if (rowRule(r).Find.isEmpty())
            RePlaceAdvStringGrid->removeRow(r);
    QString error;
    const bool ok = SaveReplaceListFile(FileName, GridList(), error);
    // Added only after writing, so the blank row does not get into the file.
    if (RePlaceAdvStringGrid->rowCount() == 0)
        AppendRow();
    if (!ok)
        MsgBox(this, windowTitle(), MB_OK | MB_ICONERROR, error, IDOK);
    return ok;
}

// Adds a blank rule at the end and leaves the current cell where it is; the Enter handling in
// eventFilter moves it itself.
void TBatchReplaceForm::AppendRow()
{
    const int row = RePlaceAdvStringGrid->rowCount();
    RePlaceAdvStringGrid->insertRow(row);
    setRow(row, ReplaceRule{});
    markChanged();
    placeRegularButton();
}

void TBatchReplaceForm::DeleteRow()
{
    const int row = RePlaceAdvStringGrid->currentRow();
    if (row < 0)
        return;
    RePlaceAdvStringGrid->removeRow(row);
    // The grid keeps at least one row, as in fillGrid.
    if (RePlaceAdvStringGrid->rowCount() == 0)
        AppendRow();
    markChanged();
    placeRegularButton();
}

// Swaps find and replacement text in all rows, not only the current one; each rule keeps its
// enabled mark.
void TBatchReplaceForm::SwapColumns()
{
    for (int r = 0; r < RePlaceAdvStringGrid->rowCount(); ++r) {
        ReplaceRule rule = rowRule(r);
        std::swap(rule.Find, rule.Replace);
        setRow(r, rule);
    }
    markChanged();
}

// Swaps the current rule with the neighbour Step rows away and moves the current cell along, so
// repeated clicks carry the same rule on. With three rows and row 2 current, a step of 1 gives 3,
// which is outside the grid, and nothing happens.
void TBatchReplaceForm::MoveRow(int Step)
{
    const int row = RePlaceAdvStringGrid->currentRow();
    const int to = row + Step;
    if (row < 0 || to < 0 || to >= RePlaceAdvStringGrid->rowCount())
        return;
    // Both rules are copied before either row is written, since setRow replaces the items they
    // come from.
    const ReplaceRule a = rowRule(row);
    const ReplaceRule b = rowRule(to);
    setRow(row, b);
    setRow(to, a);
    RePlaceAdvStringGrid->setCurrentCell(to, qMax(0, RePlaceAdvStringGrid->currentColumn()));
    markChanged();
}

// Rewrites each row through setRow, so the list is marked as changed once at the end rather than
// for each row.
void TBatchReplaceForm::SetAllEnabled(bool On)
{
    for (int r = 0; r < RePlaceAdvStringGrid->rowCount(); ++r) {
        ReplaceRule rule = rowRule(r);
        rule.Enabled = On;
        setRow(r, rule);
    }
    markChanged();
}

// Uses what the picker returned: a web address is opened, anything else is added to the end of the
// current cell's text. An address returns early even if it cannot be opened, so it does not end up
// in a rule. The enabled column takes no pieces.
void TBatchReplaceForm::TakePiece(const QString& Choice)
{
    if (Choice.isEmpty())
        return;
    if (IsWebAddress(Choice)) {
        // Only a well-formed web address goes to the browser.
        const QUrl url = RegexPieceAddress(Choice);
        if (url.isValid() && OpenUrl)
            OpenUrl(url);
        return;
    }
    const int row = RePlaceAdvStringGrid->currentRow();
    const int column = RePlaceAdvStringGrid->currentColumn();
    if (row < 0 || column < 0 || column > 1)
        return;
    QTableWidgetItem* item = RePlaceAdvStringGrid->item(row, column);
    if (!item)
        return;
    item->setText(item->text() + Choice);
    markChanged();
}

// Opens the expression picker for the current cell, one at a time: picker_ stays set and the
// button disabled until Finished arrives. The find column offers other pieces than the replacement
// column.
void TBatchReplaceForm::OpenPicker()
{
    if (picker_)
        return;
    const int column = RePlaceAdvStringGrid->currentColumn();
    if (column < 0 || column > 1)
        return;
    RegularButton->setEnabled(false);
    auto* p = new TRegularForm(this);
    picker_ = p;
    p->InitRegularList(column == 0 ? RegexFindPieces() : RegexReplacePieces());
    // Next to the button, kept inside the work area.
    QPoint at = RegularButton->mapToGlobal(QPoint(RegularButton->width(), 0));
    if (const QScreen* s = screen()) {
        const QRect work = s->availableGeometry();
        // QRect::right() is the last pixel inside, hence the + 1. On a work area 1920 wide, a
        // picker 300 wide at x 1700 would end at 2000, so it goes to the left of the button
        // instead.
        if (at.x() + p->width() > work.right() + 1)
            at.setX(RegularButton->mapToGlobal(QPoint(0, 0)).x() - p->width());
        if (at.y() + p->height() > work.bottom() + 1)
            at.setY(work.bottom() + 1 - p->height());
        // Done last, so that a picker larger than the work area still shows its top left corner.
        at.setX(qMax(at.x(), work.left()));
        at.setY(qMax(at.y(), work.top()));
    }
    p->move(at);
    connect(p, &TRegularForm::Finished, this, [this](int Ret, const QString& Regular) {
        picker_ = nullptr;
        RegularButton->setEnabled(true);
        if (Ret == 1)
            TakePiece(Regular);
    });
    p->show();
    p->raise();
}

// Divides the viewport's width among the three columns. Say GetScreenScale() gives 100 and the
// viewport is 435 wide: check is 35, room 400 and least 35. Without a stored width the columns
// become 200, 200 and 35; a find column dragged to 390 is cut to 365, leaving 35 for the
// replacement. While the grid is not visible nothing is done, and showEvent calls again.
void TBatchReplaceForm::layoutColumns()
{
    if (layingOut_ || !RePlaceAdvStringGrid->isVisible())
        return;
    layingOut_ = true;
    // The check column at the screen's scale, the replacement column the
    // rest of the client width beside the find column (which the user may
    // widen, not past the others): the grid never scrolls sideways.
    QHeaderView* h = RePlaceAdvStringGrid->horizontalHeader();
    const int check = GetScreenScale() * 35 / 100;
    const int room = qMax(0, RePlaceAdvStringGrid->viewport()->width() - check);
    // Never more than half the room, so that the lower bound below cannot exceed the upper one in
    // a very narrow grid.
    const int least = qMin(check, room / 2);
    if (firstWidth_ < 0)
        firstWidth_ = room / 2;
    const int first = qBound(least, firstWidth_, room - least);
    h->resizeSection(0, first);
    h->resizeSection(1, room - first);
    h->resizeSection(2, check);
    // Reset before the button is placed, which needs the final column widths.
    layingOut_ = false;
    placeRegularButton();
}

// Shows the picker button at the right end of the current find or replacement cell while regular
// expressions are on, and hides it otherwise. It has to be called again after whatever moves that
// cell or changes the current one.
void TBatchReplaceForm::placeRegularButton()
{
    const int row = RePlaceAdvStringGrid->currentRow();
    const int column = RePlaceAdvStringGrid->currentColumn();
    const bool show = RegularCheckBox->isChecked() && RePlaceAdvStringGrid->rowCount() > 0 && row >= 0 &&
                      column >= 0 && column != 2;
    if (!show) {
        RegularButton->hide();
        return;
    }
    const QRect cell = RePlaceAdvStringGrid->visualRect(RePlaceAdvStringGrid->model()->index(row, column));
    const int side = cell.height() + 2;
    // One pixel taller than the cell above and below, and flush with its right edge. A cell 200
    // wide and 30 high at x 0, y 30 gives a button 32 square at x 168, y 29.
    RegularButton->setGeometry(cell.right() + 1 - side, cell.top() - 1, side, side);
    RegularButton->show();
    RegularButton->raise();
}

void TBatchReplaceForm::showEvent(QShowEvent* Event)
{
    DialogForm::showEvent(Event);
    // The layout asked for in the constructor was skipped, as the grid was not visible then.
    layoutColumns();
    CloseButton->setFocus();
}

// Closing ends here, whichever button or frame control started it. The Result passed in is not
// used the first time; Res decides between accepted and rejected.
void TBatchReplaceForm::done(int Result)
{
    // A further call while the window is closing goes straight to the base class, so the question
    // is asked and state_ written only once.
    if (closed_) {
        DialogForm::done(Result);
        return;
    }
    closed_ = true;
    if (picker_)
        picker_->close();
    if (Res != 1 && RePlaceListChanged &&
        MsgBox(this, InterfaceText(QStringLiteral("批量替换")), MB_YESNO | MB_ICONINFORMATION, InterfaceText(QStringLiteral("替换列表已被改变，要保存吗?")), IDYES) == IDYES)
        SaveReplaceFile(state_.ReplaceFileName);
    // The options and rules go to state_ whatever the outcome, also when saving was declined. The
    // list is read after the possible save, which may have removed rows without a find text.
    state_.CaseSensitive = IgnoreCaseCheckBox->isChecked();
    state_.Regular = RegularCheckBox->isChecked();
    state_.OnlySel = OnlySelCheckBox->isChecked();
    state_.ScriptCmd = ScriptCmdCheckBox->isChecked();
    state_.List = GridList();
    // Still 0 when the window was closed without Replace or Close; this counts as Close.
    if (Res == 0)
        Res = 2;
    DialogForm::done(Res == 1 ? QDialog::Accepted : QDialog::Rejected);
}

#include "moc_BatchReplaceForm.cpp"
