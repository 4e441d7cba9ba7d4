/*
 * Shows a dialog that turns picked commands into an ordered list of steps, in which the rows of
 * CmdListBox are the only copy of the result and their text carries all of a step's state. Picking
 * a row in either list runs pickLine, which records the list, the bare hint and whether it takes
 * parameters; the edit actions then work from that record and from the list with the focus. After
 * a change, updateActions works out again which actions and buttons are enabled. The dialog's
 * outcome travels in Res, which done() turns into the dialog code, so Res has to be set before the
 * dialog closes.
 */
#include "ui/batch/ProgramForm.h"

#include "commands/batch/CommandListSteps.h"
#include "core/MsgBox.h"
#include "editor/Editor.h"
#include "shell/CommandExplanations.h"
#include "ui/common/ClientAreaDrag.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

const QString kListFilter = QStringLiteral("命令列表(*.CmdList)");

QListWidget* MakeList(QWidget* Parent, const char* Name, const QString& Tip)
{
    auto* l = new QListWidget(Parent);
    l->setObjectName(QLatin1String(Name));
    l->setSelectionMode(QAbstractItemView::ExtendedSelection);
    l->setToolTip(Tip);
    // With this policy a right click reaches the list as a context menu event, which eventFilter
    // catches to open PopupMenu.
    l->setContextMenuPolicy(Qt::DefaultContextMenu);
    return l;
}

// Walks the rows from top to bottom, so the texts come back in list order and not in the order
// they were selected.
QStringList SelectedLines(const QListWidget* List)
{
    QStringList r;
    for (int i = 0; i < List->count(); ++i)
        if (List->item(i)->isSelected())
            r << List->item(i)->text();
    return r;
}

} // namespace

// The order of the build steps matters: buildButtons takes its text and click target from
// Action_PrSet, so buildMenu runs first, and connectControls needs the lists and buttons to exist.
// The lists are filled before any signal is connected, so nothing is picked yet and the last call
// starts with list_ null and the actions disabled.
TProgramForm::TProgramForm(Editor& Ed, const QStringList& Lines, QWidget* Parent)
    : DialogForm(Parent, true)
    , ed_(Ed)
    , commands_(BatchableCommands(Ed))
{
    setObjectName(QStringLiteral("ProgramForm"));
    setWindowTitle(InterfaceText(QStringLiteral("批量操作脚本编辑")));
    HintRichEdit = new QTextEdit(this);
    HintRichEdit->setObjectName(QStringLiteral("HintRichEdit"));
    HintRichEdit->setReadOnly(true);
    // Room for three lines of text plus 12 pixels: a font height of 16 gives 60.
    HintRichEdit->setFixedHeight(fontMetrics().height() * 3 + 12);
    QHBoxLayout* lists = buildLists(Lines);
    buildMenu();
    QHBoxLayout* buttons = buildButtons();
    auto* main = new QVBoxLayout(this);
    main->addWidget(HintRichEdit);
    main->addLayout(lists, 1);
    main->addLayout(buttons);
    resize(640, 440);
    connectControls();
    new ClientAreaDrag(this);
    updateActions();
}

QHBoxLayout* TProgramForm::buildLists(const QStringList& Lines)
{
    auto* actionGroup = new QGroupBox(InterfaceText(QStringLiteral(" 可执行操作(允许多次执行) ")), this);
    ActionListBox = MakeList(actionGroup, "ActionListBox", InterfaceText(QStringLiteral("双击添加到待执行列表")));
    (new QVBoxLayout(actionGroup))->addWidget(ActionListBox);
    // The rows show the hint itself, and AddButtonClick hands that text back to AddedStepLine
    // along with commands_.
    for (const ListedCommand& c : commands_)
        ActionListBox->addItem(c.Hint);

    auto* cmdGroup = new QGroupBox(InterfaceText(QStringLiteral(" 批量操作脚本(从上至下执行) ")), this);
    CmdListBox =
        MakeList(cmdGroup, "CmdListBox", InterfaceText(QStringLiteral("双击设置／取消选中或设置默认参数")));
    // A drag moves the rows themselves, and Lines() reads them in row order, so no second list has
    // to be kept in step.
    CmdListBox->setDragDropMode(QAbstractItemView::InternalMove);
    CmdListBox->setDefaultDropAction(Qt::MoveAction);
    CmdListBox->addItems(Lines);
    auto* cmdLayout = new QVBoxLayout(cmdGroup);
    cmdLayout->addWidget(CmdListBox);
    cmdLayout->addWidget(new QLabel(InterfaceText(QStringLiteral("可用鼠标拖动或Up Down键改变顺序")), cmdGroup));

    AddButton = new QPushButton(QStringLiteral(">>"), this);
    AddButton->setObjectName(QStringLiteral("AddButton"));
    AddButton->setToolTip(InterfaceText(QStringLiteral("添加左边所选可执行命令")));
    SubButton = new QPushButton(QStringLiteral("<<"), this);
    SubButton->setObjectName(QStringLiteral("SubButton"));
    SubButton->setToolTip(InterfaceText(QStringLiteral("删除右边所选待执行命令")));
    auto* middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(AddButton);
    middle->addWidget(SubButton);
    middle->addStretch();

    auto* lists = new QHBoxLayout;
    lists->addWidget(actionGroup, 1);
    lists->addLayout(middle);
    lists->addWidget(cmdGroup, 1);
    return lists;
}

void TProgramForm::buildMenu()
{
    Action_SelectAll = new QAction(InterfaceText(QStringLiteral("全选")), this);
    Action_SelectAll->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
    Action_Copy = new QAction(InterfaceText(QStringLiteral("复制")), this);
    Action_Copy->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
    Action_Paste = new QAction(InterfaceText(QStringLiteral("粘贴")), this);
    Action_Paste->setShortcut(QKeySequence(QStringLiteral("Ctrl+V")));
    Action_Delete = new QAction(InterfaceText(QStringLiteral("删除")), this);
    Action_Delete->setShortcut(QKeySequence(QStringLiteral("Del")));
    Action_PrSet = new QAction(InterfaceText(QStringLiteral("设置/查看默认参数")), this);
    // Adding the actions to the dialog as well as to the menu makes their shortcuts work while the
    // focus is in the dialog or one of its children. Action_PrSet has no shortcut and stays out of
    // this loop.
    for (QAction* a : {Action_SelectAll, Action_Copy, Action_Paste, Action_Delete}) {
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
    }
    PopupMenu = new QMenu(this);
    PopupMenu->addActions({Action_SelectAll, Action_Copy, Action_Paste, Action_Delete});
    PopupMenu->addSeparator();
    PopupMenu->addAction(Action_PrSet);
    connect(Action_SelectAll, &QAction::triggered, this, &TProgramForm::SelectAllExecute);
    connect(Action_Copy, &QAction::triggered, this, &TProgramForm::CopyExecute);
    connect(Action_Paste, &QAction::triggered, this, &TProgramForm::PasteExecute);
    connect(Action_Delete, &QAction::triggered, this, &TProgramForm::DeleteExecute);
    connect(Action_PrSet, &QAction::triggered, this, &TProgramForm::PrSetExecute);
}

QHBoxLayout* TProgramForm::buildButtons()
{
    // The button's hint is long: it stays a while longer.
    SetButton = new QPushButton(Action_PrSet->text(), this);
    SetButton->setObjectName(QStringLiteral("SetButton"));
    SetButton->setToolTip(InterfaceText(
        QStringLiteral("　　带...的操作有设置对话框。按本按钮\r\n可打开对话查看并设置各参数，按“确定”\r\n"
                       "或“取消”关闭对话框后,当前设置将保存供\r\n批量执行时使用。")));
    // In milliseconds, 11 seconds in all.
    SetButton->setToolTipDuration(2500 + 8500);
    // Going through the action means a click does nothing while Action_PrSet is disabled.
    connect(SetButton, &QPushButton::clicked, Action_PrSet, &QAction::trigger);
    LoadButton = new QPushButton(InterfaceText(QStringLiteral("导入脚本(&L)")), this);
    LoadButton->setObjectName(QStringLiteral("LoadButton"));
    SaveButton = new QPushButton(InterfaceText(QStringLiteral("导出脚本(&S)")), this);
    SaveButton->setObjectName(QStringLiteral("SaveButton"));
    OKButton = new QPushButton(InterfaceText(QStringLiteral("确定(&O)")), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    CancelButton = new QPushButton(InterfaceText(QStringLiteral("取消(&C)")), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SetButton);
    buttons->addStretch();
    buttons->addWidget(LoadButton);
    buttons->addWidget(SaveButton);
    buttons->addSpacing(12);
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    return buttons;
}

void TProgramForm::connectControls()
{
    connect(AddButton, &QPushButton::clicked, this, &TProgramForm::AddButtonClick);
    connect(SubButton, &QPushButton::clicked, this, &TProgramForm::SubButtonClick);
    connect(LoadButton, &QPushButton::clicked, this, &TProgramForm::importClick);
    connect(SaveButton, &QPushButton::clicked, this, &TProgramForm::exportClick);
    // Res has to be set before close(), because closing a QDialog arrives in done() as a rejection
    // and only Res tells the two apart.
    connect(OKButton, &QPushButton::clicked, this, [this] {
        Res = 1;
        close();
    });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::close);
    connect(ActionListBox, &QListWidget::itemDoubleClicked, this, &TProgramForm::AddButtonClick);
    connect(CmdListBox, &QListWidget::itemDoubleClicked, this, &TProgramForm::cmdListDoubleClicked);
    // Both signals are needed: a press on the row that is already current changes no row, and a
    // move by keyboard presses no item.
    connect(ActionListBox, &QListWidget::itemPressed, this, [this] { pickLine(ActionListBox); });
    connect(CmdListBox, &QListWidget::itemPressed, this, [this] { pickLine(CmdListBox); });
    connect(ActionListBox, &QListWidget::currentRowChanged, this, [this] { pickLine(ActionListBox); });
    connect(CmdListBox, &QListWidget::currentRowChanged, this, [this] { pickLine(CmdListBox); });
    for (QListWidget* l : {ActionListBox, CmdListBox}) {
        l->installEventFilter(this);
        connect(l, &QListWidget::itemSelectionChanged, this, &TProgramForm::updateActions);
    }
}

QStringList TProgramForm::Lines() const
{
    QStringList r;
    for (int i = 0; i < CmdListBox->count(); ++i)
        r << CmdListBox->item(i)->text();
    return r;
}

// Clicking a button can take the focus from the lists, so the list used last stands in. The result
// is null until one of them has been focused or picked.
QListWidget* TProgramForm::focusedList() const
{
    QWidget* f = QApplication::focusWidget();
    if (f == ActionListBox || f == CmdListBox)
        return static_cast<QListWidget*>(f);
    return list_;
}

// Makes the current row of List the one that PrSetExecute and the explanation refer to. With no
// current row, the hint picked before is kept.
void TProgramForm::pickLine(QListWidget* List)
{
    list_ = List;
    const QListWidgetItem* item = List->currentItem();
    if (!item) {
        updateActions();
        return;
    }
    acionHint_ = item->text();
    // Without the tick, a step gives the same hint whether it is ticked or not.
    if (List == CmdListBox)
        acionHint_.remove(kTickMark);
    prSetPicked_ = acionHint_.contains(kParamMark);
    const QString explanation = GetExplainText(ed_, acionHint_);
    Q_EMIT Explained(explanation);
    HintRichEdit->setPlainText(QStringLiteral("    ") + explanation);
    if (List == CmdListBox) {
        if (prSetPicked_)
            CmdListBox->setToolTip(InterfaceText(QStringLiteral(" 双击设置默认参数 ")));
        else if (acionHint_.startsWith(kCheckMark))
            CmdListBox->setToolTip(InterfaceText(QStringLiteral(" 双击勾选/取消勾选本选项 ")));
    }
    updateActions();
}

// Copying works from both lists, pasting and deleting only for CmdListBox. DeleteExecute itself
// takes whichever list focusedList() returns, so the state set here is what keeps the Del key and
// the menu off the command list on the left. Call this after any change to the selection, the
// copied lines or the picked hint.
void TProgramForm::updateActions()
{
    QListWidget* l = focusedList();
    const bool cmd = l == CmdListBox;
    Action_PrSet->setEnabled(!acionHint_.isEmpty() && l != ActionListBox && prSetPicked_);
    SetButton->setEnabled(Action_PrSet->isEnabled());
    Action_Copy->setEnabled(l && !l->selectedItems().isEmpty());
    Action_Paste->setEnabled(cmd && !copyList_.isEmpty());
    Action_Delete->setEnabled(cmd && !CmdListBox->selectedItems().isEmpty());
    Action_SelectAll->setEnabled(l != nullptr);
}

void TProgramForm::AddButtonClick()
{
    for (const QString& hint : SelectedLines(ActionListBox)) {
        // Lines() is read again in each round, so AddedStepLine also sees the steps added earlier
        // by the same click. An empty result adds nothing.
        const QString line = AddedStepLine(commands_, hint, Lines());
        if (!line.isEmpty())
            CmdListBox->addItem(line);
    }
    updateActions();
}

void TProgramForm::SubButtonClick()
{
    // selectedItems() returns its own list of pointers, so the loop is not disturbed when deleting
    // an item also takes it out of the widget.
    for (QListWidgetItem* item : CmdListBox->selectedItems())
        delete item;
    updateActions();
}

// The target row counts in the list without the moved item, which is right in both directions:
// with A B C, moving row 0 by 1 takes A out and inserts it at 1, giving B A C. With no current
// row, or at either end, nothing happens.
void TProgramForm::MoveCurrentLine(int Step)
{
    const int row = CmdListBox->currentRow();
    const int to = row + Step;
    if (row < 0 || to < 0 || to >= CmdListBox->count())
        return;
    QListWidgetItem* item = CmdListBox->takeItem(row);
    CmdListBox->insertItem(to, item);
    CmdListBox->clearSelection();
    // Taking the item out made a neighbour current; this makes the moved step the picked one
    // again.
    CmdListBox->setCurrentRow(to);
}

void TProgramForm::cmdListDoubleClicked()
{
    QListWidgetItem* item = CmdListBox->currentItem();
    if (!item)
        return;
    // The tick is tested first, so a step that also has kParamMark is toggled here and its
    // parameters are reached through the button or the menu.
    if (item->isSelected() && item->text().startsWith(kCheckMark)) {
        item->setText(ToggledTickLine(item->text()));
        return;
    }
    list_ = CmdListBox;
    PrSetExecute();
}

void TProgramForm::PrSetExecute()
{
    // A double click comes here without passing through the action, so its enabled state cannot be
    // relied on.
    if (!acionHint_.contains(kParamMark))
        return;
    SetCommandListStepDefaults(ed_, acionHint_);
}

// The lines are kept in this dialog and not on the system clipboard, as shown, with their tick
// marks.
void TProgramForm::CopyExecute()
{
    if (QListWidget* l = focusedList())
        copyList_ = SelectedLines(l);
    updateActions();
}

void TProgramForm::PasteExecute()
{
    if (copyList_.isEmpty())
        return;
    // Each line goes one row below the last, which keeps their order: three lines from row 2 land
    // on 2, 3 and 4, and row 4 becomes current.
    int row = PasteRow(CmdListBox->currentRow(), CmdListBox->count());
    CmdListBox->clearSelection();
    for (const QString& line : copyList_) {
        CmdListBox->insertItem(row, line);
        CmdListBox->item(row)->setSelected(true);
        ++row;
    }
    // NoUpdate leaves all the pasted lines selected.
    CmdListBox->setCurrentRow(row - 1, QItemSelectionModel::NoUpdate);
    updateActions();
}

void TProgramForm::DeleteExecute()
{
    QListWidget* l = focusedList();
    if (!l)
        return;
    int next = -1;
    // Going upwards keeps the rows still to be checked at their numbers, and next ends as the
    // topmost deleted row. With rows 1 and 3 of five deleted, row 1 becomes current, which is the
    // old row 2; with 3 and 4 deleted, qMin(3, 2) gives the new last row.
    for (int i = l->count() - 1; i >= 0; --i)
        if (l->item(i)->isSelected()) {
            delete l->takeItem(i);
            next = i;
        }
    if (next >= 0 && l->count() > 0)
        l->setCurrentRow(qMin(next, l->count() - 1));
    updateActions();
}

void TProgramForm::SelectAllExecute()
{
    if (QListWidget* l = focusedList())
        l->selectAll();
}

void TProgramForm::ExportCommandListFile(const QString& FileName)
{
    const QStringList lines = ExportCommandList(ed_, Lines());
    QString error;
    if (!SaveCommandListFile(FileName, lines, error))
        MsgBox(this, windowTitle(), MB_OK | MB_ICONERROR, error, IDOK);
}

void TProgramForm::ImportCommandListFile(const QString& FileName)
{
    QStringList fileLines;
    QString error;
    // The file is read before the list is touched, so a failed read leaves the steps and Res as
    // they were.
    if (!ReadCommandListFile(FileName, fileLines, error)) {
        MsgBox(this, InterfaceText(QStringLiteral("导入命令执行列表")), MB_OK | MB_ICONWARNING, error, IDOK);
        return;
    }
    CmdListBox->clear();
    CmdListBox->addItems(ImportCommandList(ed_, fileLines));
    // The imported list is taken however the editor is then closed, as
    // its steps' parameters already are.
    Res = 1;
    // Emptying the list does not reset the picked hint, since pickLine keeps it when there is no
    // current row. Left alone, it would keep Action_PrSet enabled for a step that is gone.
    acionHint_.clear();
    prSetPicked_ = false;
    updateActions();
}

void TProgramForm::exportClick()
{
    if (CmdListBox->count() == 0)
        return;
    QFileDialog d(this, InterfaceText(QStringLiteral("导出命令执行列表")), QString(), kListFilter);
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension gets this one: "steps" becomes "steps.CmdList".
    d.setDefaultSuffix(QStringLiteral("CmdList"));
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return;
    ExportCommandListFile(d.selectedFiles().first());
}

void TProgramForm::importClick()
{
    QFileDialog d(this, InterfaceText(QStringLiteral("导入命令执行列表")), QString(), kListFilter);
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.setAcceptMode(QFileDialog::AcceptOpen);
    d.setFileMode(QFileDialog::ExistingFile);
    d.setDefaultSuffix(QStringLiteral("CmdList"));
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return;
    ImportCommandListFile(d.selectedFiles().first());
}

bool TProgramForm::eventFilter(QObject* Watched, QEvent* Event)
{
    auto* list = qobject_cast<QListWidget*>(Watched);
    if (!list)
        return DialogForm::eventFilter(Watched, Event);
    switch (Event->type()) {
    case QEvent::FocusIn:
        list_ = list;
        // A pick on the left has overwritten the shared hint, so returning to CmdListBox picks its
        // current step again; otherwise Action_PrSet would judge the wrong line.
        if (list == ActionListBox || !list->currentItem())
            updateActions();
        else
            pickLine(list);
        break;
    case QEvent::ContextMenu: {
        // The menu's actions ask focusedList(), so the clicked list needs the focus before their
        // state is worked out.
        list->setFocus();
        list_ = list;
        updateActions();
        PopupMenu->exec(static_cast<QContextMenuEvent*>(Event)->globalPos());
        return true;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(Event);
        // With Shift, Ctrl or another modifier the key goes on to the list and moves or extends
        // the selection as usual.
        if (list != CmdListBox || key->modifiers() != Qt::NoModifier)
            break;
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            MoveCurrentLine(key->key() == Qt::Key_Up ? -1 : 1);
            // The key is consumed even at the ends of the list, where no step moves, so the
            // current row stays put.
            return true;
        }
        break;
    }
    default:
        break;
    }
    return DialogForm::eventFilter(Watched, Event);
}

// The code passed in is ignored and Res decides. OK sets Res to 1 and closes, which arrives here
// as rejected and leaves as accepted; Cancel leaves Res at 2 and the dialog is rejected, unless an
// import has already set it to 1.
void TProgramForm::done(int Result)
{
    (void)Result;
    DialogForm::done(Res == 1 ? QDialog::Accepted : QDialog::Rejected);
}

#include "moc_ProgramForm.cpp"
