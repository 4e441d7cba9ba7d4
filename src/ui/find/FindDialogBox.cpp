/*
 * A modeless window serves both finding and replacing: each step copies the controls into the
 * editor's FindEngine, runs the step, and copies the engine's state back into the controls.
 * pushToEngine and pullFromEngine are the two halves of that exchange, and syncing_ keeps values
 * set by a pull from being taken for the user's input. Changes made elsewhere arrive through a
 * single-shot timer that ends in the same pull. Showing the window takes over the find-next key
 * and registers it as the tool window; hiding undoes both.
 */
#include "ui/find/FindDialogBox.h"

#include "core/MsgBox.h"
#include "editing/FindEngine.h"
#include "editing/RegexPieces.h"
#include "editor/Editor.h"
#include "commands/find/FindCommands.h"
#include "ui/common/ClientAreaDrag.h"
#include "ui/find/RegularForm.h"
#include "ui/common/ShortCutKeys.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr ActionId kFindNext = ActionId::Action_FindNext;
constexpr ActionId kFindInSelected = ActionId::Action_FindInSelected;
constexpr ActionId kViewScriptCmd = ActionId::Action_ViewScriptCmd;


// The hourglass for the length of a step.
class WaitCursor {
public:
    // Qt keeps override cursors on a stack, so each one set needs one restore. Tying the pair to
    // an object keeps them matched even when the step leaves its block early.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

QPushButton* PickerButton(QWidget* Parent, const char* Name)
{
    auto* b = new QPushButton(QStringLiteral("(a)+"), Parent);
    b->setObjectName(QString::fromLatin1(Name));
    b->setToolTip(InterfaceText(QStringLiteral("打开表达式生成器")));
    // The width is the measured caption plus 16 pixels for the frame, so a caption 30 pixels wide
    // gives a button of 46.
    b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("(a)+")) + 16);
    // Without focus on click, the caret stays in the text box the user was typing in.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QComboBox* HistoryBox(QWidget* Parent, const char* Name)
{
    auto* c = new QComboBox(Parent);
    c->setObjectName(QString::fromLatin1(Name));
    c->setEditable(true);
    // Enter must not add the typed text to the list: the lists belong to the engine and reach the
    // box through setHistory.
    c->setInsertPolicy(QComboBox::NoInsert);
    // A list longer than this would be cut by the box, then differ from the engine's list on each
    // comparison in setHistory and be refilled on each pull.
    c->setMaxCount(FindHistoryMax);
    c->setMinimumWidth(260);
    c->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return c;
}

} // namespace

TFindDialogBoxForm::TFindDialogBoxForm(Editor& Ed, QWidget* Parent)
    : DialogForm(Parent)
    , OpenUrl([](const QUrl& Url) { return QDesktopServices::openUrl(Url); })
    , ed_(&Ed)
{
    setObjectName(QStringLiteral("FindDialogBoxForm"));
    setModal(false);
    setWindowTitle(InterfaceText(QStringLiteral("查找")));
    // The order matters: the layout needs the controls to exist, and the stored options are put
    // into the boxes before any of their signals are connected.
    createControls();
    arrangeControls();
    loadStoredOptions();
    connectControls();
    new ClientAreaDrag(this);
    // While shown, the form follows the selection (the range it searches,
    // the hits of a search run from the main window), the document and
    // the two commands whose check marks it shows, once the change is done.
    idle_ = new QTimer(this);
    idle_->setSingleShot(true);
    // A zero interval fires when control is back in the event loop, so the update sees the
    // finished change and not a half-made one.
    idle_->setInterval(0);
    connect(idle_, &QTimer::timeout, this, [this] {
        // Visibility is tested when the timer fires, since the dialog may have been hidden after
        // it was started. Changes skipped while hidden are caught up by the idleUpdate in
        // showEvent.
        if (isVisible())
            idleUpdate();
    });
    // Once per change (a command selecting entry by entry signals each).
    const auto follow = [this] {
        if (!idle_->isActive())
            idle_->start();
    };
    connect(&Ed.Doc.Selection, &EntrySelection::SelectionChanged, this, follow);
    connect(&Ed.Doc, &Document::EntriesReset, this, follow);
    connect(&Ed.Doc, &Document::EntriesChanged, this, follow);
    connect(&Ed.Actions, &ActionTable::ActionChanged, this, [follow](const QString& Name) {
        if (Name == ActionName(kFindInSelected) || Name == ActionName(kViewScriptCmd))
            follow();
    });
    pullFromEngine();
}

void TFindDialogBoxForm::createControls()
{
    FindLabel = new QLabel(InterfaceText(QStringLiteral("查找内容:")), this);
    FindLabel->setObjectName(QStringLiteral("FindLabel"));
    FindComboBox = HistoryBox(this, "FindComboBox");
    RegFromButton = PickerButton(this, "RegFromButton");
    // The panel holds the whole replacement row, so layOut can show or hide label, box and picker
    // button in one call.
    ReplacePanel = new QWidget(this);
    ReplacePanel->setObjectName(QStringLiteral("ReplacePanel"));
    ReplaceLabel = new QLabel(InterfaceText(QStringLiteral("替换为:\u3000")), ReplacePanel);
    ReplaceLabel->setObjectName(QStringLiteral("ReplaceLabel"));
    ReplaceComboBox = HistoryBox(ReplacePanel, "ReplaceComboBox");
    RegToButton = PickerButton(ReplacePanel, "RegToButton");
    CaseCheckBox = new QCheckBox(InterfaceText(QStringLiteral("区分大小写")), this);
    CaseCheckBox->setObjectName(QStringLiteral("CaseCheckBox"));
    RegularCheckBox = new QCheckBox(InterfaceText(QStringLiteral("正则表达式")), this);
    RegularCheckBox->setObjectName(QStringLiteral("RegularCheckBox"));
    SelectCheckBox = new QCheckBox(InterfaceText(QStringLiteral("仅在所选行\u3000查找/替换")), this);
    SelectCheckBox->setObjectName(QStringLiteral("SelectCheckBox"));
    ScriptCmdCheckBox = new QCheckBox(InterfaceText(QStringLiteral("风格覆盖代码")), this);
    ScriptCmdCheckBox->setObjectName(QStringLiteral("ScriptCmdCheckBox"));
    FxGroupBox = new QGroupBox(InterfaceText(QStringLiteral(" 方向 ")), this);
    FxGroupBox->setObjectName(QStringLiteral("FxGroupBox"));
    // The three direction buttons share one parent, which makes them exclusive: checking one
    // unchecks the others without further code.
    UpRadioButton = new QRadioButton(InterfaceText(QStringLiteral("向上")), FxGroupBox);
    UpRadioButton->setObjectName(QStringLiteral("UpRadioButton"));
    DownRadioButton = new QRadioButton(InterfaceText(QStringLiteral("向下")), FxGroupBox);
    DownRadioButton->setObjectName(QStringLiteral("DownRadioButton"));
    DownRadioButton->setChecked(true);
    RadioButtonAll = new QRadioButton(InterfaceText(QStringLiteral("全文")), FxGroupBox);
    RadioButtonAll->setObjectName(QStringLiteral("RadioButtonAll"));
    // Created without a caption; nameFindNextKey supplies it from the find-next command.
    FindButton = new QPushButton(this);
    FindButton->setObjectName(QStringLiteral("FindButton"));
    FindButton->setDefault(true);
    ReplaceButton = new QPushButton(InterfaceText(QStringLiteral("替换(&R)")), this);
    ReplaceButton->setObjectName(QStringLiteral("ReplaceButton"));
    ReplaceAllButton = new QPushButton(InterfaceText(QStringLiteral("全部替换(&A)")), this);
    ReplaceAllButton->setObjectName(QStringLiteral("ReplaceAllButton"));
    CancelButton = new QPushButton(InterfaceText(QStringLiteral("取消")), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
}

void TFindDialogBoxForm::arrangeControls()
{
    // The two text rows, options and direction below, buttons right.
    auto* texts = new QGridLayout;
    texts->addWidget(FindLabel, 0, 0);
    texts->addWidget(FindComboBox, 0, 1);
    texts->addWidget(RegFromButton, 0, 2);
    auto* replaceRow = new QHBoxLayout(ReplacePanel);
    // The panel's own margins would push this row out of line with the find row above it.
    replaceRow->setContentsMargins(0, 0, 0, 0);
    replaceRow->addWidget(ReplaceLabel);
    replaceRow->addWidget(ReplaceComboBox, 1);
    replaceRow->addWidget(RegToButton);
    // The panel starts in row 1, column 0, and spans one row and all three columns, so its inner
    // layout is independent of the grid's column widths.
    texts->addWidget(ReplacePanel, 1, 0, 1, 3);
    auto* options = new QVBoxLayout;
    options->addWidget(CaseCheckBox);
    options->addWidget(RegularCheckBox);
    options->addWidget(SelectCheckBox);
    options->addWidget(ScriptCmdCheckBox);
    auto* directions = new QVBoxLayout(FxGroupBox);
    directions->addWidget(UpRadioButton);
    directions->addWidget(DownRadioButton);
    directions->addWidget(RadioButtonAll);
    auto* lower = new QHBoxLayout;
    lower->addLayout(options);
    lower->addWidget(FxGroupBox);
    auto* left = new QVBoxLayout;
    left->addLayout(texts);
    left->addLayout(lower);
    left->addStretch();
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(FindButton);
    buttons->addWidget(ReplaceButton);
    buttons->addWidget(ReplaceAllButton);
    buttons->addWidget(CancelButton);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);
    // The window follows its size hint, so it shrinks when the replacement row is hidden and grows
    // when it returns; the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TFindDialogBoxForm::loadStoredOptions()
{
    // The stored options and histories.
    FindEngine& f = ed_->Find;
    // Has to come before the boxes are set below, which read the loaded FindMode.
    f.LoadParams();
    f.DialogOwner = this;
    syncing_ = true;
    CaseCheckBox->setChecked(f.FindMode.MatchCase);
    RegularCheckBox->setChecked(f.FindMode.Wildcard);
    syncing_ = false;
    // The slot that normally shows and hides these buttons is not connected yet, so their first
    // state is set by hand.
    RegFromButton->setVisible(f.FindMode.Wildcard);
    RegToButton->setVisible(f.FindMode.Wildcard);

    nameFindNextKey();
}

void TFindDialogBoxForm::nameFindNextKey()
{
    // The find-next button borrows the key of the find-again command.
    if (!ed_)
        return;
    AddFindNextKeyToCaption(ed_->Actions);
    // When the command is not in the table the button keeps the caption it has.
    if (const Action* next = ed_->Actions.Find(kFindNext))
        FindButton->setText(InterfaceText(next->Caption));
}

void TFindDialogBoxForm::connectControls()
{
    // The shortcut has no key yet. swapFindNextKey gives it one when the dialog is shown and takes
    // it away when hidden.
    findNextKey_ = new QShortcut(this);
    findNextKey_->setContext(Qt::WindowShortcut);
    connect(findNextKey_, &QShortcut::activated, this, &TFindDialogBoxForm::FindButtonClick);
    // This signal also comes when code sets the text, which is why findComboBoxChange tests
    // syncing_ first.
    connect(FindComboBox, &QComboBox::editTextChanged, this, [this] { findComboBoxChange(); });
    connectOptions();
    connect(FindButton, &QPushButton::clicked, this, &TFindDialogBoxForm::FindButtonClick);
    connect(ReplaceButton, &QPushButton::clicked, this, &TFindDialogBoxForm::ReplaceButtonClick);
    connect(ReplaceAllButton, &QPushButton::clicked, this, &TFindDialogBoxForm::ReplaceAllButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::close);
    connect(RegFromButton, &QPushButton::clicked, this, &TFindDialogBoxForm::RegFromButtonClick);
    connect(RegToButton, &QPushButton::clicked, this, &TFindDialogBoxForm::RegToButtonClick);
}

void TFindDialogBoxForm::connectOptions()
{
    // toggled is sent for changes by code as well as by the user, so these two slots test
    // syncing_. The radio buttons and the command boxes below use clicked, which setChecked does
    // not send.
    connect(CaseCheckBox, &QCheckBox::toggled, this, [this](bool On) {
        if (ed_ && !syncing_)
            ed_->Find.FindMode.MatchCase = On;
    });
    connect(RegularCheckBox, &QCheckBox::toggled, this, [this](bool On) {
        // The picker buttons follow the box even during a pull; only the write to the engine is
        // held back.
        RegFromButton->setVisible(On);
        RegToButton->setVisible(On);
        if (ed_ && !syncing_)
            ed_->Find.FindMode.Wildcard = On;
    });
    connect(RadioButtonAll, &QRadioButton::clicked, this, [this] {
        if (ed_) {
            ed_->Find.Direction = FindDirection::All;
            ed_->Find.DirectionAllChosen();
        }
    });
    connect(UpRadioButton, &QRadioButton::clicked, this, [this] {
        if (ed_)
            ed_->Find.Direction = FindDirection::Up;
    });
    connect(DownRadioButton, &QRadioButton::clicked, this, [this] {
        if (ed_)
            ed_->Find.Direction = FindDirection::Down;
    });
    connect(SelectCheckBox, &QCheckBox::clicked, this, [this] {
        run(kFindInSelected);
        // The click has already flipped the box. Pulling afterwards makes it show the command's
        // real check mark, so it flips back if the command did not change.
        idleUpdate();
    });
    connect(ScriptCmdCheckBox, &QCheckBox::clicked, this, [this] {
        run(kViewScriptCmd);
        idleUpdate();
    });
}

// The options and histories are the engine's; the program's exit writes
// them with the other settings (or, after a reset or a removal, nothing).
TFindDialogBoxForm::~TFindDialogBoxForm() = default;

void TFindDialogBoxForm::ShowFindDialogBox(const QString& EditorSelection)
{
    layOut(true, EditorSelection);
}

void TFindDialogBoxForm::ShowReplaceDialogBox(const QString& EditorSelection)
{
    layOut(false, EditorSelection);
}

void TFindDialogBoxForm::layOut(bool Find, const QString& EditorSelection)
{
    if (!ed_)
        return;
    ReplacePanel->setVisible(!Find);
    ReplaceButton->setVisible(!Find);
    ReplaceAllButton->setVisible(!Find);
    // Replacing does not offer the whole-text direction. If it was chosen for finding, Down takes
    // its place here, before pushToEngine reads the buttons, so the engine is opened with Down.
    if (!Find && RadioButtonAll->isChecked())
        DownRadioButton->setChecked(true);
    RadioButtonAll->setEnabled(Find);
    RegFromButton->setVisible(RegularCheckBox->isChecked());
    RegToButton->setVisible(RegularCheckBox->isChecked());
    setWindowTitle(InterfaceText(QString::fromUtf8(Find ? "查找" : "替换")));
    // The engine gets the current options before it is opened with the selection, and the pull
    // after it shows what the engine made of them. Swapping the two would overwrite one side with
    // stale values.
    pushToEngine();
    if (Find)
        ed_->Find.OpenForFind(EditorSelection);
    else
        ed_->Find.OpenForReplace(EditorSelection);
    pullFromEngine();
    // If the window is already open, no show event comes, and raise and activateWindow bring it
    // forward.
    show();
    raise();
    activateWindow();
    FindComboBox->setFocus();
    // With the text selected, typing replaces the old search text at once.
    FindComboBox->lineEdit()->selectAll();
}

void TFindDialogBoxForm::run(ActionId Id)
{
    // A RunAction hook, when set, takes the command by name in place of the direct call to the
    // action table.
    if (RunAction)
        RunAction(ActionName(Id));
    else if (ed_)
        ed_->Actions.Execute(Id);
}

void TFindDialogBoxForm::pushToEngine()
{
    if (!ed_)
        return;
    FindEngine& f = ed_->Find;
    f.FindText = FindComboBox->currentText();
    f.ReplaceText = ReplaceComboBox->currentText();
    // The values are positional: regular expression first, case second. They must stay in the
    // order of the mode's fields.
    f.FindMode = {RegularCheckBox->isChecked(), CaseCheckBox->isChecked()};
    // Neither Up nor Down checked means All, so no third test is needed.
    f.Direction = UpRadioButton->isChecked()     ? FindDirection::Up
                  : DownRadioButton->isChecked() ? FindDirection::Down
                                                 : FindDirection::All;
    SyncFindView(*ed_);
    // On the first opening this is still false, because layOut pushes before it shows; idleUpdate
    // in showEvent then sets it to true.
    f.View.DialogVisible = isVisible();
    f.UpdateRangeWording();
}

void TFindDialogBoxForm::setHistory(QComboBox* Box, const QStringList& Items)
{
    QStringList now;
    for (int i = 0; i < Box->count(); ++i)
        now << Box->itemText(i);
    // Most pulls change nothing in the history, and leaving the box alone avoids resetting its
    // text and caret.
    if (now == Items)
        return;
    // Clearing empties the edit field, and the first item added to an empty box becomes its text.
    // With "abc" typed and the items "x" and "y", the box would end up showing "x" if the text
    // were not put back.
    const QString text = Box->currentText();
    // Blocks the box's own signals, so the passing empty text never reaches findComboBoxChange as
    // if it had been typed.
    const QSignalBlocker block(Box);
    Box->clear();
    Box->addItems(Items);
    Box->setEditText(text);
}

void TFindDialogBoxForm::pullFromEngine()
{
    if (!ed_)
        return;
    const FindEngine& f = ed_->Find;
    syncing_ = true;
    setHistory(FindComboBox, f.FindItems);
    // For the replacement only the history is pulled; its text goes one way, from the box to the
    // engine.
    setHistory(ReplaceComboBox, f.ReplaceItems);
    // Setting an equal text would still move the caret to the end, which would disturb someone
    // editing in the middle.
    if (FindComboBox->currentText() != f.FindText)
        FindComboBox->setEditText(f.FindText);
    switch (f.Direction) {
    case FindDirection::Up:
        UpRadioButton->setChecked(true);
        break;
    case FindDirection::Down:
        DownRadioButton->setChecked(true);
        break;
    case FindDirection::All:
        RadioButtonAll->setChecked(true);
        break;
    }
    // Replace needs at least one counted hit, while replacing all needs only a text to look for.
    ReplaceButton->setEnabled(f.FindCount > 0);
    ReplaceAllButton->setEnabled(!f.FindText.isEmpty());
    RadioButtonAll->setText(f.RadioButtonAllCaption);
    showBoundBox(SelectCheckBox, kFindInSelected);
    showBoundBox(ScriptCmdCheckBox, kViewScriptCmd);
    syncing_ = false;
}

// The caller must have checked ed_ already, as pullFromEngine does. A command missing from the
// table leaves the box as it was.
void TFindDialogBoxForm::showBoundBox(QCheckBox* Box, ActionId Id)
{
    // A box bound to a command shows the command's check mark, and whether
    // it can run: the override-code view is off limits while a tool window
    // (this one) is open.
    if (const Action* a = ed_->Actions.Find(Id)) {
        Box->setChecked(a->Checked);
        Box->setEnabled(a->Available());
    }
}

void TFindDialogBoxForm::idleUpdate()
{
    if (!ed_)
        return;
    ed_->Find.View.DialogVisible = isVisible();
    // Both commands are refreshed before the pull, which copies their check marks and availability
    // into the boxes.
    ed_->Actions.Update(kFindInSelected);
    ed_->Actions.Update(kViewScriptCmd);
    pullFromEngine();
}

void TFindDialogBoxForm::findComboBoxChange()
{
    if (syncing_ || !ed_)
        return;
    FindEngine& f = ed_->Find;
    // The engine's text is set before FindTextChanged is called, so the notice refers to the new
    // text.
    f.FindText = FindComboBox->currentText();
    f.FindTextChanged();
    // Any typed text enables Replace straight away; the next pull decides again by the number of
    // hits.
    ReplaceButton->setEnabled(!f.FindText.isEmpty());
    ReplaceAllButton->setEnabled(!f.FindText.isEmpty());
}

void TFindDialogBoxForm::FindButtonClick()
{
    if (!ed_)
        return;
    // The engine works on its own copy of the options, so the controls are pushed before each
    // step.
    pushToEngine();
    {
        // The inner block ends the hourglass before the controls are refreshed and the window is
        // activated.
        WaitCursor wait;
        run(kFindNext);
    }
    pullFromEngine();
    takeBackActivation();
}

void TFindDialogBoxForm::ReplaceButtonClick()
{
    if (!ed_)
        return;
    pushToEngine();
    {
        WaitCursor wait;
        // This step is the engine's own method and has no command id here, so it goes through the
        // table's Run with a function instead of through run.
        ed_->Actions.Run([this] { ed_->Find.ReplaceButtonClick(); });
    }
    pullFromEngine();
    takeBackActivation();
}

void TFindDialogBoxForm::ReplaceAllButtonClick()
{
    if (!ed_)
        return;
    pushToEngine();
    // Cancel closes the dialog, so it is switched off until the pass is over.
    CancelButton->setEnabled(false);
    {
        WaitCursor wait;
        ed_->Actions.Run([this] { ed_->Find.ReplaceAllButtonClick(); });
    }
    CancelButton->setEnabled(true);
    // Laid out for replacing again (the engine has started a new pass).
    RadioButtonAll->setEnabled(false);
    pullFromEngine();
    takeBackActivation();
}

void TFindDialogBoxForm::takeBackActivation()
{
    // A step's message box may belong to the main window, which the closing
    // box activates (the window system may tell so only later): the keys
    // (Esc, Enter, the find-next key) go on to this window, where the user
    // started the step.
    if (isVisible()) {
        raise();
        activateWindow();
    }
}

void TFindDialogBoxForm::RegFromButtonClick()
{
    openPicker(true);
}

void TFindDialogBoxForm::RegToButtonClick()
{
    openPicker(false);
}

void TFindDialogBoxForm::openPicker(bool ForFind)
{
    // One picker at a time: while picker_ is set a second call does nothing, and both buttons stay
    // disabled until Finished arrives.
    if (picker_)
        return;
    RegFromButton->setEnabled(false);
    RegToButton->setEnabled(false);
    auto* p = new TRegularForm(this);
    picker_ = p;
    p->InitRegularList(ForFind ? RegexFindPieces() : RegexReplacePieces());
    // Beside the dialog, on the other side when the screen ends, kept above
    // the bottom of the work area.
    const QRect dialog = frameGeometry();
    const QScreen* s = screen();
    // Without a screen, a plain area of 1280 by 800 stands in, so the placement below still has
    // limits to work with.
    const QRect full = s ? s->geometry() : QRect(0, 0, 1280, 800);
    const QRect work = s ? s->availableGeometry() : full;
    int left = dialog.left() + dialog.width();
    int top = dialog.top();
    // QRect's right edge is the last pixel inside, hence the + 1. On a screen 1920 wide, a dialog
    // at 1500 with width 400 gives left = 1900; only 20 pixels remain, so a picker 300 wide moves
    // to 1500 - 300 = 1200.
    if (full.right() + 1 - left < p->width())
        left = dialog.left() - p->width();
    // The same for the height, against the work area: with its end at 1040, a picker 300 high at
    // top = 800 would reach 1100, so it moves up to 740.
    if (top + p->height() > work.bottom() + 1)
        top = work.bottom() + 1 - p->height();
    p->move(left, top);
    connect(p, &TRegularForm::Finished, this, [this, ForFind](int Ret, const QString& Regular) {
        // Released before the answer is looked at, so the early returns below also leave the
        // dialog ready to open a picker again.
        picker_ = nullptr;
        RegFromButton->setEnabled(true);
        RegToButton->setEnabled(true);
        // Any result other than 1, or an empty piece, leaves the text boxes unchanged.
        if (Ret != 1 || Regular.isEmpty())
            return;
        // A web address among the answers is opened and not inserted into the text.
        if (IsWebAddress(Regular)) {
            if (OpenUrl)
                OpenUrl(QUrl(Regular));
            return;
        }
        if (ForFind) {
            // The piece goes to the end of the text, not to the caret: "abc" and the piece "\d"
            // give "abc\d".
            FindComboBox->setEditText(FindComboBox->currentText() + Regular);
            findComboBoxChange();
        } else {
            ReplaceComboBox->setEditText(ReplaceComboBox->currentText() + Regular);
        }
    });
    p->show();
    p->raise();
}

void TFindDialogBoxForm::swapFindNextKey(bool DialogOpen)
{
    if (!ed_)
        return;
    // keySwapped_ carries the result of one call into the next, so the call made on hiding knows
    // what the one on showing did.
    keySwapped_ = SwapFindNextKey(ed_->Actions, DialogOpen, keySwapped_);
    const Action* next = ed_->Actions.Find(kFindNext);
    // Read after the swap, so it is the key the command holds now. On hiding, an empty text is
    // passed, which yields no keys and leaves the shortcut without one.
    const QList<QKeySequence> keys = ShortCutKeys(DialogOpen && next ? next->ShortCut : QString());
    // A command may have several keys; the dialog's shortcut takes the first.
    findNextKey_->setKey(keys.isEmpty() ? QKeySequence() : keys.first());
}

void TFindDialogBoxForm::showEvent(QShowEvent* Event)
{
    // Named before it is lent: the stored set is read after the dialog is
    // made, and the shortcut pages may have changed it since.
    nameFindNextKey();
    swapFindNextKey(true);
    DialogForm::showEvent(Event);
    if (SetToolWindow)
        SetToolWindow(this);
    if (ed_)
        FindDialogShown(*ed_);
    // Comes after the tool window is registered, since that decides whether the override-code box
    // is available.
    idleUpdate();
}

void TFindDialogBoxForm::hideEvent(QHideEvent* Event)
{
    // The picker writes into this dialog's text boxes, so it is closed along with the dialog.
    if (picker_)
        picker_->close();
    // The editor may be gone by now; the window is still hidden and unregistered in that case.
    if (ed_) {
        swapFindNextKey(false);
        FindDialogHidden(*ed_);
    }
    DialogForm::hideEvent(Event);
    // Clears what showEvent registered, so the hook does not keep pointing at a hidden window.
    if (SetToolWindow)
        SetToolWindow(nullptr);
}

#include "moc_FindDialogBox.cpp"
