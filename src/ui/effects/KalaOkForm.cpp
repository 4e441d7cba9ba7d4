/*
 * Shows one karaoke line with its time marks, or in its other mode a calibration window, on top of
 * a KaraokeRecorder that holds the state. Keys, buttons and clicks call the recorder; its signals
 * come back to refresh the text, the strip of marks and the two adjustment boxes. The constructor
 * depends on its order: actions before the buttons that show them, values loaded before the
 * write-back connections, showKind last to hide what the mode does not use. Saving and calibrating
 * run through the editor's action table, and Finish ends the recorder on closing.
 */
#include "ui/effects/KalaOkForm.h"

#include "commands/effects/KaraokeRecorder.h"
#include "core/MsgBox.h"
#include "editor/Editor.h"
#include "ui/common/ClientAreaDrag.h"
#include "ui/effects/KaraokeControls.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Makes a box for a shift of up to 2000 ms either way. The tool tip promises a reset on double
// click, which eventFilter carries out.
QSpinBox* AdjustmentBox(QWidget* Parent, const QString& Name)
{
    auto* s = new QSpinBox(Parent);
    s->setObjectName(Name);
    s->setRange(-2000, 2000);
    s->setSingleStep(10);
    s->setToolTip(QStringLiteral("双击归零"));
    return s;
}

} // namespace

// ---- marks ------------------------------------------------------------------------

KaraokeMaskStrip::KaraokeMaskStrip(const KaraokeRecorder& Recorder, QLineEdit* Text, QWidget* Parent)
    : QWidget(Parent), recorder_(Recorder), text_(Text)
{
    setObjectName(QStringLiteral("MaskLabel"));
    setFixedHeight(10);
}

QSize KaraokeMaskStrip::sizeHint() const
{
    return {text_->sizeHint().width(), 10};
}

int KaraokeMaskStrip::MarkX(int I) const
{
    // The text starts where the line edit draws it.
    QStyleOptionFrame opt;
    opt.initFrom(text_);
    const QRect r = text_->style()->subElementRect(QStyle::SE_LineEditContents, &opt, text_);
    const QMargins m = text_->textMargins();
    // mapTo needs the strip's parent to be an ancestor of the line edit. The strip's own x is then
    // subtracted: a text start at 14 in the parent and a strip at 10 give 4.
    const int left = text_->mapTo(parentWidget(), QPoint(r.left() + m.left() + 2, 0)).x() - x();
    // The prefix is measured as a whole, because kerning can make it differ from the sum of its
    // single characters.
    return left + QFontMetrics(text_->font()).horizontalAdvance(recorder_.Plain().left(I));
}

// Draws a red bracket below the text, with posts two pixels wide at both ends and a base three
// pixels high, and a short stroke at each inner character that has a time.
void KaraokeMaskStrip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int n = int(recorder_.Plain().size());
    const int x0 = MarkX(0);
    const int w = MarkX(n) - x0;
    p.setPen(Qt::red);
    for (int x : {0, 1, w - 1, w})
        p.drawLine(x0 + x, 0, x0 + x, 8);
    for (int y : {6, 7, 8})
        p.drawLine(x0, y, x0 + w + 1, y);
    // Character 0 is left out, as the left post stands there. The list may be shorter than the
    // text, hence the size test before the entry is read.
    for (int i = 1; i < n; ++i)
        if (i < recorder_.TimeMaskList.size() && !recorder_.TimeMaskList[i].isEmpty())
            p.drawLine(MarkX(i), 0, MarkX(i), 6);
}

// ---- recorder ---------------------------------------------------------------------

TKalaOkForm::TKalaOkForm(Editor& Ed, std::unique_ptr<KaraokeRecorder> Recorder, QWidget* Parent)
    : DialogForm(Parent), ed_(Ed), recorder_(std::move(Recorder))
{
    // The parameter has been moved from and is empty by now, so the member is used.
    KaraokeRecorder& r = *recorder_;
    setObjectName(QStringLiteral("KalaOkForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(r.IsKalaOK ? QStringLiteral("Karaoke演唱进度编辑")
                              : QStringLiteral("播放音视频校准时间(请在主窗口“时间校准”框中选择校准方式)"));
    new ClientAreaDrag(this);
    auto* main = new QVBoxLayout(this);
    buildTextRows(main);
    // actionButton looks actions up by name, so they must exist before the two button groups are
    // built.
    buildActions();
    connectActions();
    buildJumpGroups(main);
    main->addWidget(buildWorkGroup());
    SecTimeStyleRadioGroup = new QGroupBox(QString(), this);
    SecTimeStyleRadioGroup->setObjectName(QStringLiteral("SecTimeStyleRadioGroup"));
    SecTimeStyleButtons = FillStyleRadios(SecTimeStyleRadioGroup);
    main->addWidget(SecTimeStyleRadioGroup);
    // Loaded before connectRecorder, so setting the boxes does not write back to the recorder. It
    // also needs the work group's widgets.
    loadRecorder();
    connectRecorder();
    showKind();
}

void TKalaOkForm::buildTextRows(QVBoxLayout* Main)
{
    ExplainPanel = new QLabel(QStringLiteral(" 请跟随歌曲演唱进度,用鼠标点歌词中相应字符,或按Insert键逐字(或单词)作时间标记。根据这些标记可自动生成KalaOK指令。"), this);
    ExplainPanel->setObjectName(QStringLiteral("ExplainPanel"));
    ExplainPanel->setWordWrap(true);
    Main->addWidget(ExplainPanel);

    TextEdit = new QLineEdit(this);
    TextEdit->setObjectName(QStringLiteral("TextEdit"));
    // Read-only still leaves a caret that the mouse can place; eventFilter reads it to learn which
    // character was clicked.
    TextEdit->setReadOnly(true);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(32);
    TextEdit->setFont(f);
    QPalette pal = TextEdit->palette();
    pal.setColor(QPalette::Text, QColor(0, 0, 128));
    TextEdit->setPalette(pal);
    TextEdit->installEventFilter(this);
    Main->addWidget(TextEdit);
    MaskLabel = new KaraokeMaskStrip(*recorder_, TextEdit, this);
    Main->addWidget(MaskLabel);
}

// Turns the key table into actions, each named by its first column. KaraokeAction finds them by
// that name, so a changed name must change at its users too.
void TKalaOkForm::buildActions()
{
    // The window's keys.
    const struct {
        const char* Name;
        const char* Caption;
        const char* Hint;
        Qt::Key Key;
        const char* KeyName;
    } keys[] = {
        {"Start", "句首", "跳至句首", Qt::Key_Home, "Home"},
        {"Last", "上一标记", "上一标记", Qt::Key_Left, "Left"},
        {"Next", "下一标记", "下一标记", Qt::Key_Right, "Right"},
        {"LastLine", "上一条", "上一条", Qt::Key_PageUp, "PgUp"},
        {"NextLine", "下一条", "下一条", Qt::Key_PageDown, "PgDn"},
        {"Mask", "逐字标记", "逐字(单词)标记", Qt::Key_Insert, "Ins"},
        {"Save", "应用修改", "接受编辑结果并播放本条字幕", Qt::Key_Return, "Enter"},
        {"ClMask", "清除标记", "清除整句时间标记", Qt::Key_Delete, "Del"},
    };
    for (const auto& k : keys) {
        auto* a = new QAction(InterfaceText(QString::fromUtf8(k.Caption)) + u'(' + QLatin1String(k.KeyName) + u')', this);
        a->setObjectName(QLatin1String(k.Name));
        a->setToolTip(InterfaceText(QString::fromUtf8(k.Hint)));
        a->setShortcut(QKeySequence(k.Key));
        // The keys act only while the focus is in this window, so Delete or Home keep their
        // meaning in other windows.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
        actions_ << a;
    }
    // Qt tells the main Enter key from the one on the number pad, so Save lists both; this
    // replaces the single key from the table.
    KaraokeAction(QStringLiteral("Save"))->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
}

void TKalaOkForm::connectActions()
{
    KaraokeRecorder& r = *recorder_;
    connect(KaraokeAction(QStringLiteral("Start")), &QAction::triggered, &r, &KaraokeRecorder::Action_Start);
    connect(KaraokeAction(QStringLiteral("Last")), &QAction::triggered, &r, &KaraokeRecorder::Action_Last);
    connect(KaraokeAction(QStringLiteral("Next")), &QAction::triggered, &r, &KaraokeRecorder::Action_Next);
    connect(KaraokeAction(QStringLiteral("LastLine")), &QAction::triggered, this, [this] {
        recorder_->Action_LastLine();
        // Asks for the keyboard back after the change of line, so the next key comes to this
        // window.
        activateWindow();
    });
    connect(KaraokeAction(QStringLiteral("NextLine")), &QAction::triggered, this, [this] {
        recorder_->Action_NextLine();
        activateWindow();
    });
    connect(KaraokeAction(QStringLiteral("Mask")), &QAction::triggered, &r, &KaraokeRecorder::Action_Mask);
    connect(KaraokeAction(QStringLiteral("ClMask")), &QAction::triggered, &r, &KaraokeRecorder::Action_ClMask);
    // Writing the line and calibrating are work on the document: they start
    // through the executor, so what was typed in the entry editor meanwhile
    // lands first.
    connect(KaraokeAction(QStringLiteral("Save")), &QAction::triggered, this, [this] {
        QAction* save = KaraokeAction(QStringLiteral("Save"));
        // Keeps a second Enter from starting another save while this one runs.
        save->setEnabled(false);
        setCursor(Qt::WaitCursor);
        ed_.Actions.Run([this] { recorder_->Action_Save(); }, windowTitle());
        unsetCursor();
        save->setEnabled(true);
    });
}

QToolButton* TKalaOkForm::actionButton(const char* Name, const QString& Action)
{
    auto* b = new QToolButton(this);
    b->setObjectName(QLatin1String(Name));
    // The default action gives the button its text, tool tip and enabled state and is triggered by
    // a click. Disabling the action therefore disables the button.
    b->setDefaultAction(KaraokeAction(Action));
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

void TKalaOkForm::buildJumpGroups(QVBoxLayout* Main)
{
    auto* groups = new QHBoxLayout;
    auto* inLine = new QGroupBox(QStringLiteral(" 本条内跳转 "), this);
    auto* inLineRow = new QHBoxLayout(inLine);
    StartButton = actionButton("StartButton", QStringLiteral("Start"));
    LastMaskButton = actionButton("LastMaskButton", QStringLiteral("Last"));
    NextMaskButton = actionButton("NextMaskButton", QStringLiteral("Next"));
    for (QWidget* w : {StartButton, LastMaskButton, NextMaskButton})
        inLineRow->addWidget(w);
    auto* lines = new QGroupBox(QStringLiteral(" 各条间跳转 "), this);
    auto* linesRow = new QHBoxLayout(lines);
    LastButton = actionButton("LastButton", QStringLiteral("LastLine"));
    NextButton = actionButton("NextButton", QStringLiteral("NextLine"));
    linesRow->addWidget(LastButton);
    linesRow->addWidget(NextButton);
    groups->addWidget(inLine);
    groups->addWidget(lines);
    Main->addLayout(groups);
}

QGroupBox* TKalaOkForm::buildWorkGroup()
{
    auto* work = new QGroupBox(QStringLiteral(" 操作 "), this);
    auto* grid = new QGridLayout(work);
    FromAdvTrackBarDropDown = AdjustmentBox(work, QStringLiteral("FromAdvTrackBarDropDown"));
    ToAdvTrackBarDropDown = AdjustmentBox(work, QStringLiteral("ToAdvTrackBarDropDown"));
    grid->addWidget(new QLabel(QStringLiteral("显示时间调整(ms)"), work), 0, 0);
    grid->addWidget(FromAdvTrackBarDropDown, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("消隐时间调整(ms)"), work), 1, 0);
    grid->addWidget(ToAdvTrackBarDropDown, 1, 1);
    MaskButton = actionButton("MaskButton", QStringLiteral("Mask"));
    ClearMaskButton = actionButton("ClearMaskButton", QStringLiteral("ClMask"));
    UndoButton = new QToolButton(work);
    UndoButton->setObjectName(QStringLiteral("UndoButton"));
    RedoButton = new QToolButton(work);
    RedoButton->setObjectName(QStringLiteral("RedoButton"));
    UndoButton->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    RedoButton->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    connect(UndoButton, &QToolButton::clicked, this, [this] { ed_.Actions.Execute(ActionId::Action_Undo); });
    connect(RedoButton, &QToolButton::clicked, this, [this] { ed_.Actions.Execute(ActionId::Action_Redo); });
    grid->addWidget(MaskButton, 0, 2);
    grid->addWidget(ClearMaskButton, 1, 2);
    grid->addWidget(UndoButton, 0, 3);
    grid->addWidget(RedoButton, 1, 3);
    WordCheckBox = new QCheckBox(QStringLiteral("以单词为单位标记"), work);
    WordCheckBox->setObjectName(QStringLiteral("WordCheckBox"));
    LockTimeCheckBox = new QCheckBox(QStringLiteral("字幕持续时间不变"), work);
    LockTimeCheckBox->setObjectName(QStringLiteral("LockTimeCheckBox"));
    LockTimeCheckBox->setToolTip(QStringLiteral("在调整本条字幕显示时间或消隐时间时，保持本条字幕持续显示时间不变。"));
    OnlyThisLineCheckBox = new QCheckBox(QStringLiteral("仅播放本条字幕"), work);
    OnlyThisLineCheckBox->setObjectName(QStringLiteral("OnlyThisLineCheckBox"));
    OnlyThisLineCheckBox->setToolTip(QStringLiteral("在本条字幕字幕演唱进度编辑完成前不自动播放下一条字幕"));
    grid->addWidget(WordCheckBox, 0, 4);
    grid->addWidget(LockTimeCheckBox, 1, 4);
    grid->addWidget(OnlyThisLineCheckBox, 2, 4);
    ExeStutasLabel = new QLabel(work);
    ExeStutasLabel->setObjectName(QStringLiteral("ExeStutasLabel"));
    QFont bold = ExeStutasLabel->font();
    bold.setBold(true);
    ExeStutasLabel->setFont(bold);
    ExecButton = new QPushButton(QStringLiteral("执行校准"), work);
    ExecButton->setObjectName(QStringLiteral("ExecButton"));
    // Enter is the Save key here and must not press this button as the dialog's default.
    ExecButton->setAutoDefault(false);
    grid->addWidget(ExeStutasLabel, 2, 0, 1, 3);
    grid->addWidget(ExecButton, 2, 3);
    OkButton = actionButton("OkButton", QStringLiteral("Save"));
    CloseButton = new QPushButton(QStringLiteral("退出(&C)"), work);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    CloseButton->setAutoDefault(false);
    grid->addWidget(OkButton, 0, 5);
    grid->addWidget(CloseButton, 1, 5);
    return work;
}

void TKalaOkForm::loadRecorder()
{
    // The state the recorder starts with.
    KaraokeRecorder& r = *recorder_;
    WordCheckBox->setChecked(r.WordStep);
    LockTimeCheckBox->setChecked(r.LockTime);
    OnlyThisLineCheckBox->setChecked(r.OnlyThis);
    if (QAbstractButton* b = SecTimeStyleButtons->button(qBound(0, r.SecTimeStyle, 2)))
        b->setChecked(true);
    TextEdit->setText(r.Plain());
    showAdjustments();
}

void TKalaOkForm::connectRecorder()
{
    KaraokeRecorder& r = *recorder_;
    connect(WordCheckBox, &QCheckBox::toggled, this, [this](bool On) { recorder_->WordStep = On; });
    connect(LockTimeCheckBox, &QCheckBox::toggled, this, [this](bool On) { recorder_->LockTime = On; });
    connect(OnlyThisLineCheckBox, &QCheckBox::toggled, this, [this](bool On) { recorder_->SetOnlyThis(On); });
    connect(SecTimeStyleButtons, &QButtonGroup::idClicked, this, [this](int Id) { recorder_->SecTimeStyle = Id; });
    connect(FromAdvTrackBarDropDown, &QSpinBox::valueChanged, this, [this](int V) {
        if (V == recorder_->From())
            return;
        // The recorder is told whether the other box has the focus. DragFrom follows only if this
        // box has it, so a change made without focus sets the value alone.
        recorder_->SetFrom(V, ToAdvTrackBarDropDown->hasFocus());
        if (FromAdvTrackBarDropDown->hasFocus())
            recorder_->DragFrom();
    });
    connect(ToAdvTrackBarDropDown, &QSpinBox::valueChanged, this, [this](int V) {
        if (V == recorder_->To())
            return;
        recorder_->SetTo(V, FromAdvTrackBarDropDown->hasFocus());
        if (ToAdvTrackBarDropDown->hasFocus())
            recorder_->DragTo();
    });
    // A double click lands on the line edit inside the spin box, so the filter is set there and
    // not on the box.
    for (QSpinBox* s : {FromAdvTrackBarDropDown, ToAdvTrackBarDropDown})
        s->findChild<QLineEdit*>()->installEventFilter(this);
    connect(ExecButton, &QPushButton::clicked, this,
            [this] { ed_.Actions.Run([this] { recorder_->ExecButtonClick(); }, windowTitle()); });
    connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);
    connect(&r, &KaraokeRecorder::Changed, this, [this] {
        // setText would move the caret and drop the selection even for the same text, so it is
        // left out when nothing changed.
        if (TextEdit->text() != recorder_->Plain())
            TextEdit->setText(recorder_->Plain());
        // The strip reads the recorder while painting and is not connected to its signals, so it
        // must be told.
        MaskLabel->update();
        showAdjustments();
    });
    connect(&r, &KaraokeRecorder::AdjustmentsChanged, this, &TKalaOkForm::showAdjustments);
    connect(&r, &KaraokeRecorder::SelectionRequested, this, [this](int Length) {
        TextEdit->setSelection(0, Length);
        TextEdit->setFocus();
    });
}

// The recorder shows its marks; the calibration window its scope and apply.
void TKalaOkForm::showKind()
{
    if (recorder_->IsKalaOK) {
        ExeStutasLabel->hide();
        ExecButton->hide();
        UndoButton->hide();
        RedoButton->hide();
    } else {
        for (QWidget* w : std::initializer_list<QWidget*>{MaskLabel, WordCheckBox, MaskButton, ClearMaskButton,
                                                          ExplainPanel, SecTimeStyleRadioGroup, OkButton})
            w->hide();
        TextEdit->setEnabled(false);
        LastMaskButton->setEnabled(false);
        NextMaskButton->setEnabled(false);
        // The actions go off along with the buttons, or the Left and Right keys would still run
        // them.
        KaraokeAction(QStringLiteral("Last"))->setEnabled(false);
        KaraokeAction(QStringLiteral("Next"))->setEnabled(false);
        // The scope label and the adjustments follow the time panel.
        connect(&ed_.TimeCheck, &TimeCalibration::Changed, this, &TKalaOkForm::followTimePanel);
        connect(&ed_.Actions, &ActionTable::ActionChanged, this, [this](const QString& Name) {
            if (Name == ActionName(ActionId::Action_Undo) || Name == ActionName(ActionId::Action_Redo))
                followUndo();
        });
        // The connections report later changes only, so the present state is fetched once here.
        followTimePanel();
        followUndo();
    }
    // Measured after the hiding above, so hidden buttons take no room in the fixed height.
    if (recorder_->IsKalaOK) {
        // The height is fixed, the width only grows.
        adjustSize();
        setMinimumWidth(width());
        setFixedHeight(height());
    }
}

TKalaOkForm::~TKalaOkForm()
{
    // closeEvent may have called Finish already; this covers a window destroyed without being
    // closed, for example with its parent. Finish can thus run twice.
    if (recorder_)
        recorder_->Finish();
}

// Searches the actions by exact name and gives null for an unknown one. The callers here use the
// result directly, so they may only pass names from the table in buildActions.
QAction* TKalaOkForm::KaraokeAction(const QString& Name) const
{
    for (QAction* a : actions_)
        if (a->objectName() == Name)
            return a;
    return nullptr;
}

void TKalaOkForm::showAdjustments()
{
    // Blocks valueChanged until the end of the method, or setting the boxes would write back to
    // the recorder. If it held 2500, the box would show its limit 2000 and the recorder keep 2500.
    const QSignalBlocker b1(FromAdvTrackBarDropDown);
    const QSignalBlocker b2(ToAdvTrackBarDropDown);
    FromAdvTrackBarDropDown->setValue(recorder_->From());
    ToAdvTrackBarDropDown->setValue(recorder_->To());
    ExecButton->setEnabled(recorder_->ExecEnabled);
}

void TKalaOkForm::followTimePanel()
{
    const TimeCalibration& t = ed_.TimeCheck;
    const char* caption = "编辑本条时间轴或播放影片录入时间轴";
    switch (t.Scope) {
    case TimeCheckScope::Subsequent:
        caption = "以本条为准按原时间间隔校准后续字幕";
        break;
    case TimeCheckScope::All:
        caption = "以本条为准按原时间间隔校准所有字幕";
        break;
    case TimeCheckScope::Selected:
        caption = "以本条为准按原时间间隔校准所选字幕";
        break;
    case TimeCheckScope::ThisOne:
        break;
    }
    ExeStutasLabel->setText(InterfaceText(QString::fromUtf8(caption)));
    ToAdvTrackBarDropDown->setEnabled(t.ToMaskEditEnabled());
    LockTimeCheckBox->setEnabled(t.ToMaskEditEnabled());
    // The recorder does not see the check box being disabled, so it gets the same condition as a
    // flag.
    recorder_->LockTimeEnabled = t.ToMaskEditEnabled();
}

void TKalaOkForm::followUndo()
{
    const Action* undo = ed_.Actions.Find(ActionId::Action_Undo);
    const Action* redo = ed_.Actions.Find(ActionId::Action_Redo);
    // An action that is not found leaves its button disabled, with an empty tool tip.
    UndoButton->setEnabled(undo && undo->Available());
    RedoButton->setEnabled(redo && redo->Available());
    // Named as the main window's, by the step they take back or do again.
    UndoButton->setToolTip(undo ? undo->Hint : QString());
    RedoButton->setToolTip(redo ? redo->Hint : QString());
}

bool TKalaOkForm::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == TextEdit) {
        // The line edit's own keys (Home, arrows, Delete ...) are the window's here.
        if (Event->type() == QEvent::ShortcutOverride || Event->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(Event);
            for (QAction* a : actions_) {
                // Only the bare key is taken: Home runs Start, while Shift+Home is passed on.
                if (!a->shortcuts().contains(QKeySequence(k->key())) || k->modifiers() != Qt::NoModifier)
                    continue;
                // Accepting the ShortcutOverride makes Qt send the key as a KeyPress instead of
                // firing the shortcut, so the action runs once, at the KeyPress. A disabled action
                // still swallows the key.
                Event->accept();
                if (Event->type() == QEvent::KeyPress && a->isEnabled())
                    a->trigger();
                return true;
            }
        }
        if (Event->type() == QEvent::MouseButtonDblClick) {
            recorder_->TextEditDblClick();
            return true;
        }
        if (Event->type() == QEvent::MouseButtonRelease && recorder_->IsKalaOK) {
            // The press has already placed the caret, so its position now tells where the text was
            // clicked. The base class gets the event before the recorder acts.
            const bool r = QDialog::eventFilter(Watched, Event);
            recorder_->TextEditClick(TextEdit->cursorPosition());
            return r;
        }
    } else if (Event->type() == QEvent::MouseButtonDblClick) {
        // A double click sets an adjustment back to 0.
        if (Watched == FromAdvTrackBarDropDown->findChild<QLineEdit*>()) {
            // Set in the recorder, not in the box, which takes its value from there through
            // showAdjustments.
            recorder_->SetFrom(0, false);
            return true;
        }
        if (Watched == ToAdvTrackBarDropDown->findChild<QLineEdit*>()) {
            recorder_->SetTo(0, false);
            return true;
        }
    }
    return DialogForm::eventFilter(Watched, Event);
}

void TKalaOkForm::showEvent(QShowEvent* Event)
{
    DialogForm::showEvent(Event);
    // A show event can come again, for example after hiding; the line is to start only the first
    // time.
    if (shown_)
        return;
    shown_ = true;
    // The line plays from its start once the window stands whole: the seek
    // may open the range message, which must not run inside this handler.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The call runs later from the event loop, and by then the window may be hidden, the
            // recorder finished or the player closed. If the window is destroyed first, Qt drops
            // the call.
            if (!isVisible() || recorder_->Finished() || !ed_.Host().PlayerWindowOpen())
                return;
            recorder_->Action_Start();
            // The message, if one came, gave the front to its owner.
            if (isVisible() && !isActiveWindow()) {
                raise();
                activateWindow();
            }
        },
        Qt::QueuedConnection);
}

void TKalaOkForm::closeEvent(QCloseEvent* Event)
{
    recorder_->Finish();
    DialogForm::closeEvent(Event);
}
