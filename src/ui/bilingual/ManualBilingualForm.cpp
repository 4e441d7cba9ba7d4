/*
 * Shows a matching session as a three-column table with a line edit laid over the cell being
 * edited. Commands run in a loop: a handler passes the request to the session, then showSession
 * rereads the grid, restores selection and scroll position, and refreshes the actions. The session
 * holds the lasting state; the window mirrors it and reports the user's selection and scrolling
 * back, with showing_ set while it moves these itself so that they are not reported as user input.
 * Session rows count from 1 and view rows from 0, so each crossing shifts by one. An open edit is
 * handed over before the window closes or another cell is clicked.
 */
#include "ui/bilingual/ManualBilingualForm.h"

#include "commands/bilingual/ManualBilingual.h"
#include "core/MsgBox.h"
#include "editor/Editor.h"
#include "ui/common/ClientAreaDrag.h"
#include "ui/common/DialogHost.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QAbstractTableModel>
#include <QItemSelectionModel>
#include <QTableView>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

// The session's grid as an item model: three columns (number, the two
// tracks), read from the session whenever a cell is drawn.
class ManualBilingualGridModel : public QAbstractTableModel {
public:
    // Keeps a reference and copies no cells, so the session must outlive the model, and a change
    // in the session shows reliably only after Reload.
    ManualBilingualGridModel(const ManualBilingualSession& Session, QObject* Parent)
        : QAbstractTableModel(Parent)
        , session_(Session)
    {
    }
    int rowCount(const QModelIndex& Parent = {}) const override
    {
        // In a table model a valid parent is a cell, and cells have no children, hence 0.
        return Parent.isValid() ? 0 : session_.Grid.RowCount();
    }
    int columnCount(const QModelIndex& Parent = {}) const override { return Parent.isValid() ? 0 : 3; }
    QVariant data(const QModelIndex& Index, int Role) const override
    {
        if (!Index.isValid() || (Role != Qt::DisplayRole && Role != Qt::EditRole))
            return {};
        // Cell takes the column first and a row counted from 1: view row 0, column 2 reads Cell(2,
        // 1).
        return session_.Grid.Cell(Index.column(), Index.row() + 1);
    }
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override
    {
        static const char* const captions[] = {"序号", "时间轴标准提供字幕", "被校准的字幕(请与左表逐条匹配)"};
        // The bounds check protects the index into captions; other sections, roles and the
        // vertical header go to the base class.
        if (Orientation != Qt::Horizontal || Role != Qt::DisplayRole || Section < 0 || Section > 2)
            return QAbstractTableModel::headerData(Section, Orientation, Role);
        return QString::fromUtf8(captions[Section]);
    }
    // The session changed: the view reads it again.
    void Reload()
    {
        // Nothing happens between the two calls because the session has already changed. The reset
        // makes the view ask for the row count again, and it also drops the selection, which
        // showSession then restores.
        beginResetModel();
        endResetModel();
    }

private:
    const ManualBilingualSession& session_;
};

namespace {


// The tool tip is set explicitly because Qt would otherwise derive it from the caption. Captions
// of several actions change while the window is open, so they all pass through here.
void SetTexts(QAction* A, const QString& Caption, const QString& Hint)
{
    A->setText(InterfaceText(Caption));
    A->setToolTip(InterfaceText(Hint));
    A->setStatusTip(InterfaceText(Hint));
}

} // namespace

TManualBilingualForm::TManualBilingualForm(ManualBilingualSession& Session, QWidget* Parent)
    : DialogForm(Parent), session_(Session)
{
    setObjectName(QStringLiteral("ManualBilingualForm"));
    setMinimumSize(600, 550);
    // Wide enough for the whole toolbar with its text buttons.
    resize(880, 550);
    new ClientAreaDrag(this);

    // The order matters: the toolbar and the pop-up menu take the actions built first, and
    // connectControls needs the grid's selection model and both buttons.
    buildActions();
    buildToolBar();
    buildGrid();
    OKButton = new QPushButton(QStringLiteral("确定(&O)"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    // Push buttons in a dialog are auto-default in Qt, which lets Enter in a line edit press one
    // of them. Turning this off on both buttons keeps Enter in the find box or the cell editor
    // from ending the dialog.
    OKButton->setAutoDefault(false);
    CancelButton = new QPushButton(QStringLiteral("取消(&C)"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addSpacing(10);
    buttons->addWidget(CancelButton);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(AdvToolBar1);
    layout->addWidget(TextAdvStringGrid, 1);
    layout->addLayout(buttons);
    connectControls();
}

void TManualBilingualForm::buildActions()
{
    // Takes the member pointer by reference, so each call below both creates the action and stores
    // it. Without Keys the action gets an empty shortcut.
    auto action = [this](QAction*& A, const char* Name, const QString& Caption, const QString& Hint,
                         QKeySequence Keys = {}) {
        A = new QAction(this);
        A->setObjectName(QLatin1String(Name));
        SetTexts(A, Caption, Hint);
        A->setShortcut(Keys);
        // The keys work only while the focus is in this window or one of its children.
        A->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // That shortcut context is judged by the widgets the action belongs to. Adding it to the
        // form makes the keys work from the grid as well, which is no child of the toolbar.
        addAction(A);
    };
    using Session = ManualBilingualSession;
    action(Action_Exclude, "Exclude", Session::EditStepName, Session::EditStepName);
    action(Action_Join, "Join", QStringLiteral("将所选字幕合并为一条"), Session::JoinStepName);
    action(Action_Undo, "Undo", QStringLiteral("撤销(&U)"), QStringLiteral("撤销"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    action(Action_Redo, "Redo", QStringLiteral("重复(&R) "), QStringLiteral("重复"),
           QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Z));
    action(Action_Insert, "Insert", Session::InsertStepName + QStringLiteral("(&I)"), Session::InsertStepName,
           QKeySequence(Qt::Key_Insert));
    action(Action_Delete, "Delete", Session::DeleteStepName + QStringLiteral("(&D)"), Session::DeleteStepName,
           QKeySequence(Qt::Key_Delete));
    action(Action_Find, "Find", QStringLiteral("在所选列查找(&F)"), QStringLiteral("在所选列查找"), QKeySequence(Qt::Key_F3));
    connect(Action_Exclude, &QAction::triggered, this, &TManualBilingualForm::Action_ExcludeExecute);
    connect(Action_Join, &QAction::triggered, this, &TManualBilingualForm::Action_JoinExecute);
    connect(Action_Undo, &QAction::triggered, this, &TManualBilingualForm::UndoExecute);
    connect(Action_Redo, &QAction::triggered, this, &TManualBilingualForm::RedoExecute);
    connect(Action_Insert, &QAction::triggered, this, &TManualBilingualForm::Action_InsertExecute);
    connect(Action_Delete, &QAction::triggered, this, &TManualBilingualForm::Action_DeleteExecute);
    connect(Action_Find, &QAction::triggered, this, &TManualBilingualForm::Action_FindExecute);
}

void TManualBilingualForm::buildToolBar()
{
    AdvToolBar1 = new QToolBar(this);
    AdvToolBar1->setObjectName(QStringLiteral("AdvToolBar1"));
    AdvToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    AdvToolBar1->addAction(Action_Exclude);
    // The toolbar creates the button itself, so it can be reached only after addAction.
    AdvToolBar1->widgetForAction(Action_Exclude)->setObjectName(QStringLiteral("ExcludeButton"));
    // The speed buttons show pictures, their texts as hints.
    const struct {
        QAction* A;
        const char* Name;
        QStyle::StandardPixmap Icon;
    } speed[] = {{Action_Join, "JoinSpeedButton", QStyle::SP_ArrowUp},
                 {Action_Undo, "UndoSpeedButton", QStyle::SP_ArrowBack},
                 {Action_Redo, "RedoSpeedButton", QStyle::SP_ArrowForward},
                 {Action_Insert, "InsertSpeedButton", QStyle::SP_FileIcon},
                 {Action_Delete, "DeleteSpeedButton", QStyle::SP_TrashIcon},
                 {Action_Find, "FindSpeedButton", QStyle::SP_FileDialogContentsView}};
    for (const auto& s : speed) {
        // The icon is set on the action, not on the button, so the pop-up menu can show it too.
        s.A->setIcon(style()->standardIcon(s.Icon));
        AdvToolBar1->addAction(s.A);
        auto* button = qobject_cast<QToolButton*>(AdvToolBar1->widgetForAction(s.A));
        button->setObjectName(QLatin1String(s.Name));
        // Overrides the toolbar's text-only style for this button alone; the first button keeps
        // its text.
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    FindEdit = new QLineEdit(this);
    FindEdit->setObjectName(QStringLiteral("FindEdit"));
    FindEdit->setMaximumWidth(120);
    AdvToolBar1->addWidget(FindEdit);
    CaseCheckBox = new QCheckBox(QStringLiteral("区分大小写"), this);
    CaseCheckBox->setObjectName(QStringLiteral("CaseCheckBox"));
    AdvToolBar1->addWidget(CaseCheckBox);
    WholeCheckBox = new QCheckBox(QStringLiteral("全字匹配"), this);
    WholeCheckBox->setObjectName(QStringLiteral("WholeCheckBox"));
    AdvToolBar1->addWidget(WholeCheckBox);
}

void TManualBilingualForm::buildGrid()
{
    TextAdvStringGrid = new QTableView(this);
    TextAdvStringGrid->setObjectName(QStringLiteral("TextAdvStringGrid"));
    model_ = new ManualBilingualGridModel(session_, this);
    // setModel also creates the selection model that connectControls connects to. Setting another
    // model later would leave that connection on the old one.
    TextAdvStringGrid->setModel(model_);
    TextAdvStringGrid->verticalHeader()->hide();
    // The view's own editing stays off because TextEdit does this work, under the session's
    // control.
    TextAdvStringGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Limits the selection to one rectangle, which is what takeSelection and the session's single
    // GridRect can express.
    TextAdvStringGrid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    TextAdvStringGrid->horizontalHeader()->setSectionsMovable(true);
    TextAdvStringGrid->horizontalHeader()->setStretchLastSection(true);
    TextAdvStringGrid->horizontalHeader()->setFixedHeight(22);
    TextAdvStringGrid->setColumnWidth(0, 50);
    TextAdvStringGrid->setColumnWidth(1, 260);
    TextAdvStringGrid->setContextMenuPolicy(Qt::CustomContextMenu);

    // As a child of the viewport the editor shares its coordinates, so the rectangle from
    // visualRect can be used unchanged.
    TextEdit = new QLineEdit(TextAdvStringGrid->viewport());
    TextEdit->setObjectName(QStringLiteral("TextEdit"));
    TextEdit->hide();
    TextEdit->installEventFilter(this);

    EditAdvPopupMenu = new QMenu(this);
    EditAdvPopupMenu->setObjectName(QStringLiteral("EditAdvPopupMenu"));
    EditAdvPopupMenu->addActions({Action_Undo, Action_Redo, Action_Find});
    EditAdvPopupMenu->addSeparator();
    EditAdvPopupMenu->addActions({Action_Exclude, Action_Join});
    EditAdvPopupMenu->addSeparator();
    EditAdvPopupMenu->addActions({Action_Insert, Action_Delete});
    // The menu belongs to the two text columns.
    connect(TextAdvStringGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint& P) {
        if (session_.FCol != 0)
            EditAdvPopupMenu->popup(TextAdvStringGrid->viewport()->mapToGlobal(P));
    });
}

void TManualBilingualForm::connectControls()
{
    connect(OKButton, &QPushButton::clicked, this, [this] {
        // Text still in the editor must reach the session before it is asked to apply. If the
        // editor is already closed, the call returns at once.
        TextEditExit();
        // When the session declines, the window stays open with its state intact.
        if (session_.ConfirmApply())
            accept();
    });
    connect(CancelButton, &QPushButton::clicked, this, &TManualBilingualForm::reject);
    connect(TextAdvStringGrid, &QTableView::clicked, this, [this](const QModelIndex& Cell) {
        // The open edit belongs to the old cell, so it is handed over before the session hears of
        // the new one.
        TextEditExit();
        session_.ClickCell(Cell.column(), Cell.row() + 1);
        UpdateActions();
    });
    connect(TextAdvStringGrid, &QTableView::doubleClicked, this, [this](const QModelIndex& Cell) {
        // Column 0 holds the numbers and is not edited. The index gives the model's column, so the
        // test still holds after the user has moved the headers.
        if (Cell.column() == 1 || Cell.column() == 2)
            Action_ExcludeExecute();
    });
    connect(TextAdvStringGrid->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // showSession changes the selection too; taking that back would overwrite the session's
        // selection with intermediate states.
        if (!showing_)
            takeSelection();
        UpdateActions();
    });
    // The view scrolls by whole rows by default, so the value is the index of the top row: 0
    // becomes TopRow 1.
    connect(TextAdvStringGrid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int Value) {
        if (!showing_)
            session_.TopRow = Value + 1;
    });
    showSession();
}

// Makes the window match the session; call it after any session change that affects the grid. The
// model is reloaded first, so that the indexes made below fit the new row count.
void TManualBilingualForm::showSession()
{
    showing_ = true;
    const int rows = session_.Grid.RowCount();
    model_->Reload();
    const GridRect& s = session_.Selection;
    QItemSelectionModel* selection = TextAdvStringGrid->selectionModel();
    selection->clearSelection();
    // With no rows there is nothing to select, and std::clamp must not be given an upper limit
    // below the lower one.
    if (rows > 0) {
        // A selection may point past the end after rows are gone. With 5 rows, Top 7 and Bottom 9
        // both become 5, which is view row 4.
        const int top = std::clamp(s.Top, 1, rows);
        const int bottom = std::clamp(s.Bottom, top, rows);
        // NoUpdate moves only the current cell; the rectangle is selected separately in the next
        // step.
        selection->setCurrentIndex(model_->index(top - 1, s.Left), QItemSelectionModel::NoUpdate);
        selection->select(QItemSelection(model_->index(top - 1, s.Left), model_->index(bottom - 1, s.Right)),
                          QItemSelectionModel::Select);
        // Comes last because moving the current cell can scroll the view.
        TextAdvStringGrid->verticalScrollBar()->setValue(std::clamp(session_.TopRow, 1, rows) - 1);
    }
    showing_ = false;
    UpdateActions();
}

void TManualBilingualForm::takeSelection()
{
    const QItemSelection ranges = TextAdvStringGrid->selectionModel()->selection();
    // An empty selection does not reach the session, which keeps the last rectangle it had.
    if (ranges.isEmpty())
        return;
    const QItemSelectionRange& r = ranges.first();
    // Only rows are shifted. Cells in column 1, view rows 2 to 4, become {1, 3, 1, 5}: left, top,
    // right, bottom.
    session_.Selection = {r.left(), r.top() + 1, r.right(), r.bottom() + 1};
}

// Asks the session what is possible now. It must run after the editor is shown or hidden, since
// the double-click hint depends on its visibility.
void TManualBilingualForm::UpdateActions()
{
    const bool editing = TextEdit->isVisible();
    Action_Exclude->setEnabled(session_.ExcludeEnabled());
    Action_Insert->setEnabled(session_.InsertEnabled());
    Action_Delete->setEnabled(session_.DeleteEnabled());
    Action_Join->setEnabled(session_.JoinEnabled());
    TextAdvStringGrid->setToolTip(session_.ExcludeEnabled() && !editing ? InterfaceText(QStringLiteral("双击编辑本条字幕"))
                                                                         : QString());
    // The captions include the title of the step concerned, so they are rebuilt on each call.
    if (session_.CanUndo())
        SetTexts(Action_Undo, QStringLiteral("撤销(&U)") + session_.UndoTitle(), QStringLiteral("撤销 ") + session_.UndoTitle());
    else
        SetTexts(Action_Undo, QStringLiteral("无法撤销"), QStringLiteral("无法撤销"));
    Action_Undo->setEnabled(session_.CanUndo());
    if (session_.CanRedo())
        SetTexts(Action_Redo, QStringLiteral("重复(&R)") + session_.RedoTitle(), QStringLiteral("重复 ") + session_.RedoTitle());
    else
        SetTexts(Action_Redo, QStringLiteral("无法重复"), QStringLiteral("无法重复"));
    Action_Redo->setEnabled(session_.CanRedo());
}

// Switches two actions between their meanings: with the editor open, Exclude splits at the caret
// and Delete removes characters. It changes only captions and keys; showing or hiding the editor
// is left to the caller.
void TManualBilingualForm::setEditing(bool On)
{
    if (On) {
        SetTexts(Action_Exclude, ManualBilingualSession::SplitStepName, QStringLiteral("从光标处拆分本条字幕"));
        SetTexts(Action_Delete, QStringLiteral("删除所选字符"), QStringLiteral("删除所选字符"));
    } else {
        SetTexts(Action_Exclude, ManualBilingualSession::EditStepName, ManualBilingualSession::EditStepName);
        SetTexts(Action_Delete, ManualBilingualSession::DeleteStepName + QStringLiteral("(&D)"),
                 ManualBilingualSession::DeleteStepName);
    }
    // While the editor shows, its keys (Del, Ins, Ctrl+Z ...) are its own.
    const struct {
        QAction* A;
        QKeySequence Keys;
    } keys[] = {{Action_Undo, QKeySequence(Qt::CTRL | Qt::Key_Z)},
                {Action_Redo, QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Z)},
                {Action_Insert, QKeySequence(Qt::Key_Insert)},
                {Action_Delete, QKeySequence(Qt::Key_Delete)},
                {Action_Find, QKeySequence(Qt::Key_F3)}};
    // These keys repeat the ones assigned in buildActions, so a change there has to be made here
    // too, or the first edit would bring the old key back.
    for (const auto& k : keys)
        k.A->setShortcut(On ? QKeySequence() : k.Keys);
}

// Has two stages. With no editor open it starts editing the current cell; with the editor open it
// splits the text at the caret.
void TManualBilingualForm::Action_ExcludeExecute()
{
    if (!TextEdit->isVisible()) {
        QString text;
        // The session may refuse the edit, and then neither the editor nor the captions change.
        if (!session_.BeginEdit(text))
            return;
        TextEdit->setGeometry(TextAdvStringGrid->visualRect(model_->index(session_.FRow - 1, session_.FCol)));
        TextEdit->setText(text);
        setEditing(true);
        // Shown before taking the focus, because a hidden widget cannot receive it at once.
        // UpdateActions follows so that it sees the editor as visible.
        TextEdit->show();
        TextEdit->setFocus();
        UpdateActions();
        return;
    }
    // Text and caret are read before the editor closes. closeEditor does not commit, so the typed
    // text reaches the session once, through SplitAt. For "abcd" with the caret after b, the caret
    // is 2.
    const QString typed = TextEdit->text();
    const int caret = TextEdit->cursorPosition();
    closeEditor();
    setEditing(false);
    session_.SplitAt(typed, caret);
    showSession();
}

void TManualBilingualForm::closeEditor()
{
    // The grid takes the keys (Ctrl+Z, Ins, Del) back, not the find box;
    // the focus arriving there must not move the selection the session
    // keeps.
    showing_ = true;
    // Moving the focus away sends FocusOut, which eventFilter answers with TextEditExit. The flag
    // makes that nested call return, so the caller alone decides what becomes of the text.
    leavingEditor_ = true;
    // If the user has already moved to another control, the focus stays there.
    if (TextEdit->hasFocus())
        TextAdvStringGrid->setFocus();
    TextEdit->hide();
    leavingEditor_ = false;
    showing_ = false;
}

// May be called at any time: it does nothing when no editor is open or when closeEditor is already
// at work. Otherwise it reads the text, closes the editor, restores captions and keys, and then
// commits and redraws.
void TManualBilingualForm::TextEditExit()
{
    if (!TextEdit->isVisible() || leavingEditor_)
        return;
    const QString typed = TextEdit->text();
    closeEditor();
    setEditing(false);
    session_.CommitEdit(typed);
    showSession();
}

void TManualBilingualForm::Action_JoinExecute()
{
    // Brings the session's rectangle up to date with the view, since Join takes no arguments.
    takeSelection();
    session_.Join();
    showSession();
}

void TManualBilingualForm::Action_InsertExecute()
{
    session_.Insert();
    showSession();
}

void TManualBilingualForm::Action_DeleteExecute()
{
    // During an edit the command acts on the text: del removes the selected characters, or the one
    // after the caret, and no row is touched.
    if (TextEdit->isVisible()) {
        TextEdit->del();
        return;
    }
    session_.Delete();
    showSession();
}

void TManualBilingualForm::Action_FindExecute()
{
    // The search reports nothing here; showSession displays whatever selection and top row the
    // session now holds.
    session_.Find(FindEdit->text(), CaseCheckBox->isChecked(), WholeCheckBox->isChecked());
    showSession();
}

void TManualBilingualForm::UndoExecute()
{
    // Override cursors form a stack, so each one set needs its matching restoreOverrideCursor; a
    // return added in between would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    session_.Undo();
    showSession();
    TextEditExit();
    QApplication::restoreOverrideCursor();
}

void TManualBilingualForm::RedoExecute()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    session_.Redo();
    showSession();
    TextEditExit();
    QApplication::restoreOverrideCursor();
}

// Runs for the Cancel button and also for Escape, which QDialog turns into reject. The open edit
// is committed first, so that the session decides about closing with the latest text. If it
// declines, the base class is not called and the window stays.
void TManualBilingualForm::reject()
{
    TextEditExit();
    if (!session_.ConfirmClose())
        return;
    DialogForm::reject();
}

bool TManualBilingualForm::eventFilter(QObject* Watched, QEvent* Event)
{
    // The edit is committed when the editor loses the focus.
    if (Watched == TextEdit && Event->type() == QEvent::FocusOut)
        TextEditExit();
    // The event is passed on and not swallowed, so the line edit still handles its own loss of
    // focus.
    return DialogForm::eventFilter(Watched, Event);
}

bool TManualBilingualForm::Execute(ManualBilingualSession& Session, QWidget* Parent)
{
    TManualBilingualForm form(Session, Parent);
    form.setWindowTitle(Session.Caption);
    // The form lives on the stack, so Owner must point elsewhere before this function returns. It
    // is set to Parent, not to whatever it held before.
    Session.Owner = &form;
    form.exec();
    Session.Owner = Parent;
    return form.Ret == 1;
}

#include "moc_ManualBilingualForm.cpp"
