// The karaoke windows.
#include "ui/effects/KaraokeForms.h"

#include "commands/effects/KaraokeLayoutCommands.h"
#include "commands/effects/KaraokeRecorder.h"
#include "commands/script/StyleLending.h"
#include "editor/VideoOverlay.h"
#include "core/MsgBox.h"
#include "editor/Editor.h"
#include "editor/PlayerControl.h"
#include "editor/TimingToolHost.h"
#include "ui/common/ClientAreaDrag.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTimer>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The array position is the button id, and the id is the value kept in SecTimeStyle and in the
// fill-style query. Reordering the captions would therefore change what a stored 0, 1 or 2
// selects.
const char* const kFillStyleItems[] = {"带边框流畅填充", "带边框逐字填充", "背景无边框逐字填充"};

// Three radio buttons in a row, ids 0 to 2.
QButtonGroup* FillStyleRadios(QGroupBox* Box)
{
    // Box owns the group, and the row becomes its layout, so Box must arrive without a layout. The
    // group keeps the buttons exclusive and lets callers work with ids instead of button pointers.
    auto* group = new QButtonGroup(Box);
    auto* row = new QHBoxLayout(Box);
    for (int i = 0; i < 3; ++i) {
        auto* b = new QRadioButton(QString::fromUtf8(kFillStyleItems[i]), Box);
        group->addButton(b, i);
        row->addWidget(b);
    }
    return group;
}

// Builds a box for one time adjustment: milliseconds, at most 2000 either way, in steps of 10. The
// double click its tooltip mentions is not handled here; TKalaOkForm has to install its event
// filter on the box's inner line edit.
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
    // The strip keeps a reference and a pointer and owns neither, so the recorder and the line
    // edit must exist whenever it is painted or measured.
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
    // The parent's coordinates are the common ground, so the line edit has to sit somewhere inside
    // the strip's parent; mapTo needs an ancestor. The 2 is added on top of the style's rectangle
    // and the text margins.
    const int left = text_->mapTo(parentWidget(), QPoint(r.left() + m.left() + 2, 0)).x() - x();
    return left + QFontMetrics(text_->font()).horizontalAdvance(recorder_.Plain().left(I));
}

// Draws a trough as wide as the text, with a tick at each stamped character boundary. Everything
// is computed afresh from the recorder, so a change there needs only update() to show.
void KaraokeMaskStrip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int n = int(recorder_.Plain().size());
    const int x0 = MarkX(0);
    const int w = MarkX(n) - x0;
    p.setPen(Qt::red);
    // Two pixels on each end: with w = 100 the uprights stand at 0, 1, 99 and 100 from the text's
    // start.
    for (int x : {0, 1, w - 1, w})
        p.drawLine(x0 + x, 0, x0 + x, 8);
    // Rows 6 to 8 make a floor three pixels thick, inside the strip's fixed height of 10; the
    // ticks drawn next end on its top row.
    for (int y : {6, 7, 8})
        p.drawLine(x0, y, x0 + w + 1, y);
    // Starts at 1 because the boundary before the first character is the left end already drawn.
    // The list may be shorter than the text, so the index is tested before use; an empty entry is
    // a character without a stamp.
    for (int i = 1; i < n; ++i)
        if (i < recorder_.TimeMaskList.size() && !recorder_.TimeMaskList[i].isEmpty())
            p.drawLine(MarkX(i), 0, MarkX(i), 6);
}

// ---- recorder ---------------------------------------------------------------------

TKalaOkForm::TKalaOkForm(Editor& Ed, std::unique_ptr<KaraokeRecorder> Recorder, QWidget* Parent)
    : DialogForm(Parent), ed_(Ed), recorder_(std::move(Recorder))
{
    // The Recorder parameter was moved from in the initializer list and is null now, so the rest
    // of the constructor goes through recorder_.
    KaraokeRecorder& r = *recorder_;
    setObjectName(QStringLiteral("KalaOkForm"));
    // The window deletes itself on closing and takes the recorder with it, so the opener must not
    // keep a pointer to either.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    // IsKalaOK picks between the two uses of this window: recording stamps when true, calibrating
    // play times when false. The controls are built in both cases, and the end of the constructor
    // hides those the mode has no use for.
    setWindowTitle(r.IsKalaOK ? QStringLiteral("Karaoke演唱进度编辑")
                              : QStringLiteral("播放音视频校准时间(请在主窗口“时间校准”框中选择校准方式)"));
    new ClientAreaDrag(this);

    auto* main = new QVBoxLayout(this);
    ExplainPanel = new QLabel(QStringLiteral(" 请跟随歌曲演唱进度,用鼠标点歌词中相应字符,或按Insert键逐字(或单词)作时间标记。根据这些标记可自动生成KalaOK指令。"), this);
    ExplainPanel->setObjectName(QStringLiteral("ExplainPanel"));
    ExplainPanel->setWordWrap(true);
    main->addWidget(ExplainPanel);

    TextEdit = new QLineEdit(this);
    TextEdit->setObjectName(QStringLiteral("TextEdit"));
    // Read-only, not disabled: a click must still move the text cursor, because eventFilter reads
    // the clicked character from its position.
    TextEdit->setReadOnly(true);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(32);
    TextEdit->setFont(f);
    QPalette pal = TextEdit->palette();
    pal.setColor(QPalette::Text, QColor(0, 0, 128));
    TextEdit->setPalette(pal);
    // Without the filter the line edit would use up Home, the arrows and Delete itself before the
    // window's actions saw them.
    TextEdit->installEventFilter(this);
    main->addWidget(TextEdit);
    MaskLabel = new KaraokeMaskStrip(r, TextEdit, this);
    main->addWidget(MaskLabel);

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
    // The object name is the key KaraokeAction searches by, so this loop has to run before any
    // KaraokeAction or button call below. The shortcut context limits the keys to times when the
    // focus is in this window, leaving the arrows and Enter alone elsewhere.
    for (const auto& k : keys) {
        auto* a = new QAction(InterfaceText(QString::fromUtf8(k.Caption)) + u'(' + QLatin1String(k.KeyName) + u')', this);
        a->setObjectName(QLatin1String(k.Name));
        a->setToolTip(InterfaceText(QString::fromUtf8(k.Hint)));
        a->setShortcut(QKeySequence(k.Key));
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
        actions_ << a;
    }
    // setShortcuts replaces the single Return set in the loop, so both the main Enter key and the
    // one on the number pad save.
    KaraokeAction(QStringLiteral("Save"))->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    connect(KaraokeAction(QStringLiteral("Start")), &QAction::triggered, &r, &KaraokeRecorder::Action_Start);
    connect(KaraokeAction(QStringLiteral("Last")), &QAction::triggered, &r, &KaraokeRecorder::Action_Last);
    connect(KaraokeAction(QStringLiteral("Next")), &QAction::triggered, &r, &KaraokeRecorder::Action_Next);
    // The window is made active again after the move, since its shortcuts work only while it holds
    // the focus.
    connect(KaraokeAction(QStringLiteral("LastLine")), &QAction::triggered, this, [this] {
        recorder_->Action_LastLine();
        activateWindow();
    });
    connect(KaraokeAction(QStringLiteral("NextLine")), &QAction::triggered, this, [this] {
        recorder_->Action_NextLine();
        activateWindow();
    });
    connect(KaraokeAction(QStringLiteral("Mask")), &QAction::triggered, &r, &KaraokeRecorder::Action_Mask);
    connect(KaraokeAction(QStringLiteral("ClMask")), &QAction::triggered, &r, &KaraokeRecorder::Action_ClMask);
    connect(KaraokeAction(QStringLiteral("Save")), &QAction::triggered, this, [this] {
        QAction* save = KaraokeAction(QStringLiteral("Save"));
        // Disabled until Action_Save returns, so the key or button cannot start a second save
        // meanwhile. eventFilter tests isEnabled() as well, which covers the keys it triggers by
        // hand.
        save->setEnabled(false);
        setCursor(Qt::WaitCursor);
        recorder_->Action_Save();
        unsetCursor();
        save->setEnabled(true);
    });
    // Makes a button that stands for one of the actions above. The default action supplies text,
    // tooltip and enabled state, so disabling the action greys the button too. Action must be a
    // name from the table, as KaraokeAction returns null for others.
    const auto button = [this](const char* Name, const QString& Action) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(Name));
        b->setDefaultAction(KaraokeAction(Action));
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        return b;
    };

    auto* groups = new QHBoxLayout;
    auto* inLine = new QGroupBox(QStringLiteral(" 本条内跳转 "), this);
    auto* inLineRow = new QHBoxLayout(inLine);
    StartButton = button("StartButton", QStringLiteral("Start"));
    LastMaskButton = button("LastMaskButton", QStringLiteral("Last"));
    NextMaskButton = button("NextMaskButton", QStringLiteral("Next"));
    for (QWidget* w : {StartButton, LastMaskButton, NextMaskButton})
        inLineRow->addWidget(w);
    auto* lines = new QGroupBox(QStringLiteral(" 各条间跳转 "), this);
    auto* linesRow = new QHBoxLayout(lines);
    LastButton = button("LastButton", QStringLiteral("LastLine"));
    NextButton = button("NextButton", QStringLiteral("NextLine"));
    linesRow->addWidget(LastButton);
    linesRow->addWidget(NextButton);
    groups->addWidget(inLine);
    groups->addWidget(lines);
    main->addLayout(groups);

    auto* work = new QGroupBox(QStringLiteral(" 操作 "), this);
    auto* grid = new QGridLayout(work);
    // From moves the time the line appears and To the time it disappears; both show the recorder's
    // numbers and keep none of their own.
    FromAdvTrackBarDropDown = AdjustmentBox(work, QStringLiteral("FromAdvTrackBarDropDown"));
    ToAdvTrackBarDropDown = AdjustmentBox(work, QStringLiteral("ToAdvTrackBarDropDown"));
    grid->addWidget(new QLabel(QStringLiteral("显示时间调整(ms)"), work), 0, 0);
    grid->addWidget(FromAdvTrackBarDropDown, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("消隐时间调整(ms)"), work), 1, 0);
    grid->addWidget(ToAdvTrackBarDropDown, 1, 1);
    MaskButton = button("MaskButton", QStringLiteral("Mask"));
    ClearMaskButton = button("ClearMaskButton", QStringLiteral("ClMask"));
    UndoButton = new QToolButton(work);
    UndoButton->setObjectName(QStringLiteral("UndoButton"));
    RedoButton = new QToolButton(work);
    RedoButton->setObjectName(QStringLiteral("RedoButton"));
    UndoButton->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    RedoButton->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    UndoButton->setToolTip(ed_.Actions.HintOf(ActionId::Action_Undo));
    RedoButton->setToolTip(ed_.Actions.HintOf(ActionId::Action_Redo));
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
    ExecButton->setAutoDefault(false);
    grid->addWidget(ExeStutasLabel, 2, 0, 1, 3);
    grid->addWidget(ExecButton, 2, 3);
    OkButton = button("OkButton", QStringLiteral("Save"));
    CloseButton = new QPushButton(QStringLiteral("退出(&C)"), work);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    CloseButton->setAutoDefault(false);
    grid->addWidget(OkButton, 0, 5);
    grid->addWidget(CloseButton, 1, 5);
    main->addWidget(work);

    SecTimeStyleRadioGroup = new QGroupBox(QString(), this);
    SecTimeStyleRadioGroup->setObjectName(QStringLiteral("SecTimeStyleRadioGroup"));
    SecTimeStyleButtons = FillStyleRadios(SecTimeStyleRadioGroup);
    main->addWidget(SecTimeStyleRadioGroup);

    // The state the recorder starts with.
    WordCheckBox->setChecked(r.WordStep);
    LockTimeCheckBox->setChecked(r.LockTime);
    OnlyThisLineCheckBox->setChecked(r.OnlyThis);
    // The stored style is forced into 0 to 2 first, so a 5 checks the last button and a -1 the
    // first instead of finding none.
    if (QAbstractButton* b = SecTimeStyleButtons->button(qBound(0, r.SecTimeStyle, 2)))
        b->setChecked(true);
    TextEdit->setText(r.Plain());
    showAdjustments();

    // Connected only after the loading above, so opening the window neither writes the options
    // back nor calls SetOnlyThis. From here on each click goes straight to the recorder.
    connect(WordCheckBox, &QCheckBox::toggled, this, [this](bool On) { recorder_->WordStep = On; });
    connect(LockTimeCheckBox, &QCheckBox::toggled, this, [this](bool On) { recorder_->LockTime = On; });
    connect(OnlyThisLineCheckBox, &QCheckBox::toggled, this, [this](bool On) { recorder_->SetOnlyThis(On); });
    connect(SecTimeStyleButtons, &QButtonGroup::idClicked, this, [this](int Id) { recorder_->SecTimeStyle = Id; });
    // The first test drops a value the recorder already has. SetFrom is told whether the other box
    // has the focus, and DragFrom follows only if this box has it, which sets the user's own
    // editing apart from a change made by code.
    connect(FromAdvTrackBarDropDown, &QSpinBox::valueChanged, this, [this](int V) {
        if (V == recorder_->From())
            return;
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
    // A double click on the number lands on the spin box's inner line edit, not on the spin box,
    // so the filter goes there.
    for (QSpinBox* s : {FromAdvTrackBarDropDown, ToAdvTrackBarDropDown})
        s->findChild<QLineEdit*>()->installEventFilter(this);
    connect(ExecButton, &QPushButton::clicked, &r, &KaraokeRecorder::ExecButtonClick);
    connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);
    // setText moves the cursor to the end and drops the selection, so it is called only when the
    // text really differs. The strip does not listen to the recorder itself and is repainted from
    // here.
    connect(&r, &KaraokeRecorder::Changed, this, [this] {
        if (TextEdit->text() != recorder_->Plain())
            TextEdit->setText(recorder_->Plain());
        MaskLabel->update();
        showAdjustments();
    });
    connect(&r, &KaraokeRecorder::AdjustmentsChanged, this, &TKalaOkForm::showAdjustments);
    connect(&r, &KaraokeRecorder::SelectionRequested, this, [this](int Length) {
        TextEdit->setSelection(0, Length);
        TextEdit->setFocus();
    });

    // Recording needs no scope label, execute button or undo buttons; calibration needs nothing
    // that deals with stamps.
    if (r.IsKalaOK) {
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
        // The shortcuts belong to the window, not to the buttons, so the actions themselves have
        // to be disabled for the arrow keys to go quiet.
        KaraokeAction(QStringLiteral("Last"))->setEnabled(false);
        KaraokeAction(QStringLiteral("Next"))->setEnabled(false);
        // The scope label and the adjustments follow the time panel.
        connect(&ed_.TimeCheck, &TimeCalibration::Changed, this, &TKalaOkForm::followTimePanel);
        connect(&ed_.Actions, &ActionTable::ActionChanged, this, [this](const QString& Name) {
            if (Name == ActionName(ActionId::Action_Undo) || Name == ActionName(ActionId::Action_Redo))
                followUndo();
        });
        // The signals tell only of later changes, so the present state is read once by hand.
        followTimePanel();
        followUndo();
    }
    if (r.IsKalaOK) {
        // The height is fixed, the width only grows.
        adjustSize();
        setMinimumWidth(width());
        setFixedHeight(height());
    }
}

TKalaOkForm::~TKalaOkForm()
{
    // Finish also runs in closeEvent; the call here covers a window destroyed without being
    // closed.
    if (recorder_)
        recorder_->Finish();
}

QAction* TKalaOkForm::KaraokeAction(const QString& Name) const
{
    // Compares object names in table order. An unknown name gives null, so a caller has to pass
    // one of the names from the constructor's table.
    for (QAction* a : actions_)
        if (a->objectName() == Name)
            return a;
    return nullptr;
}

// Copies the recorder's numbers into the two boxes. With signals blocked for the length of the
// function, the change handlers do not run and nothing is written back to the recorder as if the
// user had typed it.
void TKalaOkForm::showAdjustments()
{
    const QSignalBlocker b1(FromAdvTrackBarDropDown);
    const QSignalBlocker b2(ToAdvTrackBarDropDown);
    FromAdvTrackBarDropDown->setValue(recorder_->From());
    ToAdvTrackBarDropDown->setValue(recorder_->To());
    ExecButton->setEnabled(recorder_->ExecEnabled);
}

// Brings the window in line with the scope chosen in the main time panel; connected and called
// only in calibration mode.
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
    // One answer drives the To box, the lock option and the recorder's LockTimeEnabled, so the
    // recorder's flag agrees with what the user sees greyed out.
    ToAdvTrackBarDropDown->setEnabled(t.ToMaskEditEnabled());
    LockTimeCheckBox->setEnabled(t.ToMaskEditEnabled());
    recorder_->LockTimeEnabled = t.ToMaskEditEnabled();
}

// Greys the buttons when the editor has nothing to undo or redo. Find may come back empty, and a
// missing action counts as unavailable.
void TKalaOkForm::followUndo()
{
    const Action* undo = ed_.Actions.Find(ActionId::Action_Undo);
    const Action* redo = ed_.Actions.Find(ActionId::Action_Redo);
    UndoButton->setEnabled(undo && undo->Available());
    RedoButton->setEnabled(redo && redo->Available());
}

// Handles two kinds of widget: the text line, whose keys and clicks become recorder commands, and
// the inner edits of the two adjustment boxes, where only the double click counts. Returning true
// stops an event here; the rest goes on to DialogForm.
bool TKalaOkForm::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == TextEdit) {
        // The line edit's own keys (Home, arrows, Delete ...) are the window's here.
        if (Event->type() == QEvent::ShortcutOverride || Event->type() == QEvent::KeyPress) {
            // One key press arrives twice. Accepting the ShortcutOverride makes Qt deliver the key
            // as a KeyPress instead of a shortcut, and the action is triggered on that second
            // event. Delete, for instance, passes the first time quietly and the second time runs
            // ClMask.
            auto* k = static_cast<QKeyEvent*>(Event);
            for (QAction* a : actions_) {
                // A key held with a modifier, Ctrl+Left for example, does not match and is left to
                // the usual handling.
                if (!a->shortcuts().contains(QKeySequence(k->key())) || k->modifiers() != Qt::NoModifier)
                    continue;
                Event->accept();
                // A disabled action is not run, but its key is still swallowed, so the line edit
                // does not act on it.
                if (Event->type() == QEvent::KeyPress && a->isEnabled())
                    a->trigger();
                return true;
            }
        }
        if (Event->type() == QEvent::MouseButtonDblClick) {
            recorder_->TextEditDblClick();
            return true;
        }
        // The press has already put the cursor at the clicked character, so its position is read
        // on release. The base filter runs first and its answer is returned unchanged.
        if (Event->type() == QEvent::MouseButtonRelease && recorder_->IsKalaOK) {
            const bool r = QDialog::eventFilter(Watched, Event);
            recorder_->TextEditClick(TextEdit->cursorPosition());
            return r;
        }
    } else if (Event->type() == QEvent::MouseButtonDblClick) {
        // A double click sets an adjustment back to 0.
        if (Watched == FromAdvTrackBarDropDown->findChild<QLineEdit*>()) {
            // The zero goes to the recorder, not into the box, and the double click is swallowed
            // so that it does not select the number.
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
    // Show events come again each time the window is hidden and shown, and the jump to the line's
    // start belongs only to the first. With no player window open, the first one passes without a
    // jump.
    if (shown_)
        return;
    shown_ = true;
    if (ed_.Host().PlayerWindowOpen())
        recorder_->Action_Start();
}

// Finishes the recorder before the base class deals with the event, while the window and its
// controls still exist.
void TKalaOkForm::closeEvent(QCloseEvent* Event)
{
    recorder_->Finish();
    DialogForm::closeEvent(Event);
}

// ---- fill style -------------------------------------------------------------------

TKalaOKSecStyleForm::TKalaOKSecStyleForm(const FillStyleQuery& Query, QWidget* Parent) : DialogForm(Parent)
{
    setObjectName(QStringLiteral("KalaOKSecStyleForm"));
    setWindowTitle(QStringLiteral("演唱进度填充方式"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // The window deletes itself once closed, so Choice() has to be read before that, for example
    // when accepted is signalled.
    setAttribute(Qt::WA_DeleteOnClose);
    new ClientAreaDrag(this);
    auto* main = new QVBoxLayout(this);
    SecTimeStyleRadioGroup = new QGroupBox(QStringLiteral("所选字幕条文字填充方式"), this);
    SecTimeStyleRadioGroup->setObjectName(QStringLiteral("SecTimeStyleRadioGroup"));
    SecTimeStyleButtons = FillStyleRadios(SecTimeStyleRadioGroup);
    main->addWidget(SecTimeStyleRadioGroup);
    auto* row = new QHBoxLayout;
    SelCheckBox = new QCheckBox(QStringLiteral("仅所选字幕"), this);
    SelCheckBox->setObjectName(QStringLiteral("SelCheckBox"));
    OKButton = new QPushButton(QStringLiteral("确定(&O)"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    CancelButton = new QPushButton(QStringLiteral("取消(&C)"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    row->addWidget(SelCheckBox);
    row->addStretch();
    row->addWidget(OKButton);
    row->addWidget(CancelButton);
    main->addLayout(row);
    if (QAbstractButton* b = SecTimeStyleButtons->button(qBound(0, Query.Style, 2)))
        b->setChecked(true);
    SelCheckBox->setChecked(Query.OnlySel);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    CancelButton->setFocus();
}

// Turns the controls back into a query. checkedId() is -1 when no button is checked, and qMax
// makes that style 0.
FillStyleQuery TKalaOKSecStyleForm::Choice() const
{
    FillStyleQuery q;
    q.Style = qMax(0, SecTimeStyleButtons->checkedId());
    q.OnlySel = SelCheckBox->isChecked();
    return q;
}

// ---- lead-in ----------------------------------------------------------------------

TBeforTimeForm::TBeforTimeForm(QWidget* Parent) : DialogForm(Parent)
{
    setObjectName(QStringLiteral("BeforTimeForm"));
    setWindowTitle(QStringLiteral("所选行背景(次)字幕提前显示时间"));
    new ClientAreaDrag(this);
    auto* main = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    ShowLabel = new QLabel(QStringLiteral("提前时间"), this);
    ShowAdvTrackBarDropDown = new QSpinBox(this);
    ShowAdvTrackBarDropDown->setObjectName(QStringLiteral("ShowAdvTrackBarDropDown"));
    // The unit is 10 ms, so the starting 100 means one second. The range has to come first: a new
    // QSpinBox ends at 99 and would cut the 100.
    ShowAdvTrackBarDropDown->setRange(0, 10000);
    ShowAdvTrackBarDropDown->setSingleStep(10);
    ShowAdvTrackBarDropDown->setValue(100);
    Label1 = new QLabel(QStringLiteral("x 10 毫秒 "), this);
    row->addWidget(ShowLabel);
    row->addWidget(ShowAdvTrackBarDropDown);
    row->addWidget(Label1);
    main->addLayout(row);
    auto* buttons = new QHBoxLayout;
    OkButton = new QPushButton(QStringLiteral("确定(&O)"), this);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    CancelButton = new QPushButton(QStringLiteral("取消(&C)"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    buttons->addStretch();
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    main->addLayout(buttons);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    CancelButton->setFocus();
}

// ---- count-down -------------------------------------------------------------------

namespace {

// The taps' clock.
qint64 TapClock()
{
    // Started by the first tap and static, so it runs on across windows. QElapsedTimer avoids the
    // wall clock where it can, which keeps a change of system time out of the measured beat.
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

QSpinBox* NumberBox(QWidget* Parent, const QString& Name, int Min, int Max, int Value)
{
    auto* s = new QSpinBox(Parent);
    s->setObjectName(Name);
    s->setRange(Min, Max);
    s->setValue(Value);
    return s;
}

} // namespace

TCountDownForm::TCountDownForm(Editor& Ed, const CountDownQuery& Query, QWidget* Parent)
    : DialogForm(Parent), tapper_(new BeatTapper(Ed, this))
{
    setObjectName(QStringLiteral("CountDownForm"));
    setWindowTitle(QStringLiteral("所选字幕条入演唱倒计时提示"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_DeleteOnClose);
    new ClientAreaDrag(this);
    auto* main = new QVBoxLayout(this);

    auto* symbols = new QGroupBox(QStringLiteral(" 提示符号 "), this);
    auto* sg = new QGridLayout(symbols);
    SymbolNumComboBox = new QComboBox(symbols);
    SymbolNumComboBox->setObjectName(QStringLiteral("SymbolNumComboBox"));
    // Item index 0 stands for a count of 1, hence the - 1 on loading and the + 1 in Choice().
    for (int i = 1; i <= 9; ++i)
        SymbolNumComboBox->addItem(QString::number(i));
    SymbolComboBox = new QComboBox(symbols);
    SymbolComboBox->setObjectName(QStringLiteral("SymbolComboBox"));
    SymbolComboBox->setEditable(true);
    QFont big = SymbolComboBox->font();
    big.setPixelSize(20);
    SymbolComboBox->setFont(big);
    for (const char* c : {"●", "○", "★", "☆", "◎", "◇", "◆", "□", "■", "△", "▲", "←", "↓"})
        SymbolComboBox->addItem(QString::fromUtf8(c));
    fscAdvTrackBarDropDown = NumberBox(symbols, QStringLiteral("fscAdvTrackBarDropDown"), 10, 255, 100);
    sg->addWidget(new QLabel(QStringLiteral("最大提示符数："), symbols), 0, 0);
    sg->addWidget(SymbolNumComboBox, 0, 1);
    sg->addWidget(new QLabel(QStringLiteral("提示符号字符："), symbols), 1, 0);
    sg->addWidget(SymbolComboBox, 1, 1);
    sg->addWidget(new QLabel(QStringLiteral("百分比："), symbols), 2, 0);
    sg->addWidget(fscAdvTrackBarDropDown, 2, 1);
    main->addWidget(symbols);

    auto* beats = new QGroupBox(QStringLiteral(" 歌曲节拍 "), this);
    auto* bg = new QGridLayout(beats);
    BeatLabel = new QLabel(InterfaceText(QStringLiteral("节拍/分钟 ")) + QStringLiteral("♩ ="), beats);
    BeatLabel->setObjectName(QStringLiteral("BeatLabel"));
    BeatAdvTrackBarDropDown = NumberBox(beats, QStringLiteral("BeatAdvTrackBarDropDown"), 10, 255, 60);
    TestBeatNumAdvTrackBarDropDown = NumberBox(beats, QStringLiteral("TestBeatNumAdvTrackBarDropDown"), 2, 60, 10);
    TestPanel = new QPushButton(beats);
    TestPanel->setObjectName(QStringLiteral("TestPanel"));
    TestPanel->setCursor(Qt::PointingHandCursor);
    TestPanel->setAutoDefault(false);
    TestPanel->setMinimumHeight(40);
    // The filter takes the presses itself, so the panel's clicked signal plays no part.
    TestPanel->installEventFilter(this);
    bg->addWidget(BeatLabel, 0, 0);
    bg->addWidget(BeatAdvTrackBarDropDown, 0, 1);
    bg->addWidget(new QLabel(QStringLiteral("测试节拍数"), beats), 1, 0);
    bg->addWidget(TestBeatNumAdvTrackBarDropDown, 1, 1);
    bg->addWidget(TestPanel, 2, 0, 1, 2);
    main->addWidget(beats);

    auto* leadRow = new QHBoxLayout;
    FirstBarDropDown = NumberBox(this, QStringLiteral("FirstBarDropDown"), 0, 9999, 0);
    leadRow->addWidget(new QLabel(QStringLiteral("歌词提前显示："), this));
    leadRow->addWidget(FirstBarDropDown);
    leadRow->addWidget(new QLabel(QStringLiteral("x10毫秒 "), this));
    main->addLayout(leadRow);
    auto* buttons = new QHBoxLayout;
    OKButton = new QPushButton(QStringLiteral("确定(&O)"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    CancelButton = new QPushButton(QStringLiteral("取消(&C)"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    main->addLayout(buttons);

    SymbolComboBox->setEditText(Query.Symbol);
    // A count of 3 selects index 2; 0 and 12 are pulled to the first and last entry.
    SymbolNumComboBox->setCurrentIndex(qBound(0, Query.SymbolCount - 1, 8));
    fscAdvTrackBarDropDown->setValue(Query.Scale);
    TestBeatNumAdvTrackBarDropDown->setValue(Query.BeatMax);
    // Taken from the box, not from the query, so the tapper gets the value already held to 2 to
    // 60. The change signal is connected further down, so this first copy is made by hand.
    tapper_->BeatMax = TestBeatNumAdvTrackBarDropDown->value();
    BeatAdvTrackBarDropDown->setValue(Query.MusicBeat);
    FirstBarDropDown->setValue(Query.Lead);
    connect(TestBeatNumAdvTrackBarDropDown, &QSpinBox::valueChanged, this, [this](int V) { tapper_->BeatMax = V; });
    connect(tapper_, &BeatTapper::Changed, this, &TCountDownForm::showTapper);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    showTapper();
    CancelButton->setFocus();
}

TCountDownForm::~TCountDownForm() = default;

CountDownQuery TCountDownForm::Choice() const
{
    CountDownQuery q;
    // Spaces are removed before the cut, so " ★★" gives ★; text of spaces alone gives an empty
    // symbol.
    q.Symbol = SymbolComboBox->currentText().trimmed().left(1);
    q.SymbolCount = SymbolNumComboBox->currentIndex() + 1;
    q.Scale = fscAdvTrackBarDropDown->value();
    q.BeatMax = TestBeatNumAdvTrackBarDropDown->value();
    q.MusicBeat = BeatAdvTrackBarDropDown->value();
    q.Lead = FirstBarDropDown->value();
    return q;
}

// Called for each change the tapper signals. The tempo turns red while BeatCount is 0 or more and
// takes the window's own text colour otherwise.
void TCountDownForm::showTapper()
{
    TestPanel->setText(tapper_->Caption());
    QPalette p = BeatAdvTrackBarDropDown->palette();
    p.setColor(QPalette::Text, tapper_->BeatCount >= 0 ? QColor(Qt::red) : palette().color(QPalette::Text));
    BeatAdvTrackBarDropDown->setPalette(p);
}

// Beats are timed on the press, not on a finished click, so how long the button is held does not
// matter. Press and release are both swallowed, and setDown draws the button's look in place of
// QPushButton's own handling.
bool TCountDownForm::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == TestPanel && Event->type() == QEvent::MouseButtonPress) {
        // Resting after a measurement: the tap area takes nothing.
        if (!TestPanel->isEnabled())
            return true;
        const auto* m = static_cast<QMouseEvent*>(Event);
        // Tap gets the time of the press and whether it was the right button; true means Bpm holds
        // a new tempo, which goes into the box that Choice() reads.
        if (tapper_->Tap(m->button() == Qt::RightButton, TapClock())) {
            BeatAdvTrackBarDropDown->setValue(tapper_->Bpm);
            // The tap area rests for 3 s after a measurement.
            TestPanel->setEnabled(false);
            TestPanel->setCursor(Qt::ArrowCursor);
            // TestPanel is the timer's context, so Qt drops the call if the window is deleted
            // within the 3 seconds.
            QTimer::singleShot(3000, TestPanel, [this] {
                TestPanel->setEnabled(true);
                TestPanel->setCursor(Qt::PointingHandCursor);
            });
        }
        TestPanel->setDown(true);
        return true;
    }
    if (Watched == TestPanel && Event->type() == QEvent::MouseButtonRelease) {
        TestPanel->setDown(false);
        return true;
    }
    return DialogForm::eventFilter(Watched, Event);
}

// ---- two-row layout ---------------------------------------------------------------

TKalaOkStyleForm::TKalaOkStyleForm(Editor& Ed, std::unique_ptr<KaraokeLayoutSession> Session, QWidget* Parent)
    : DialogForm(Parent), ed_(Ed), session_(std::move(Session))
{
    KaraokeLayoutSession& s = *session_;
    setObjectName(QStringLiteral("KalaOkStyleForm"));
    setWindowTitle(s.Caption());
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_DeleteOnClose);
    new ClientAreaDrag(this);
    auto* main = new QVBoxLayout(this);

    auto* rule = new QGroupBox(QStringLiteral(" 次字幕(背景)显示时间 "), this);
    auto* rg = new QGridLayout(rule);
    ShowTimeRadioGroup = new QButtonGroup(rule);
    const char* rules[] = {"比上句演唱时间延后", "比上句结束时间提前", "比本句演唱时间提前", "上下句紧接交替显示"};
    // The loop index becomes the id kept in BeforType; two columns put 0 and 1 in the first row, 2
    // and 3 in the second.
    for (int i = 0; i < 4; ++i) {
        auto* b = new QRadioButton(QString::fromUtf8(rules[i]), rule);
        ShowTimeRadioGroup->addButton(b, i);
        rg->addWidget(b, i / 2, i % 2);
    }
    ShowBarDropDown = NumberBox(rule, QStringLiteral("ShowBarDropDown"), 0, 10000, 0);
    ShowBarDropDown->setSingleStep(100);
    MaxBarDropDown = NumberBox(rule, QStringLiteral("MaxBarDropDown"), 0, 60, 0);
    FirstBarDropDown = NumberBox(rule, QStringLiteral("FirstBarDropDown"), 0, 10000, 0);
    FirstBarDropDown->setSingleStep(100);
    rg->addWidget(ShowBarDropDown, 2, 0);
    rg->addWidget(new QLabel(QStringLiteral("(毫秒) "), rule), 2, 1);
    rg->addWidget(new QLabel(QStringLiteral("最大提前显示(0为不限) "), rule), 3, 0);
    auto* maxRow = new QHBoxLayout;
    maxRow->addWidget(MaxBarDropDown);
    maxRow->addWidget(new QLabel(QStringLiteral("（秒）"), rule));
    rg->addLayout(maxRow, 3, 1);
    rg->addWidget(new QLabel(QStringLiteral("演唱提示歌词提前显示："), rule), 4, 0);
    auto* firstRow = new QHBoxLayout;
    firstRow->addWidget(FirstBarDropDown);
    firstRow->addWidget(new QLabel(QStringLiteral("(毫秒) "), rule));
    rg->addLayout(firstRow, 4, 1);
    main->addWidget(rule);

    auto* pos = new QGroupBox(InterfaceText(QStringLiteral(" 布局方案　(当前字幕分辨率:")) + QString::number(s.PlayResX) +
                                  u'x' + QString::number(s.PlayResY) + u')',
                              this);
    pos->setObjectName(QStringLiteral("PosGroupBox"));
    auto* pg = new QGridLayout(pos);
    UpLineRadioButton = new QRadioButton(QStringLiteral("上一行歌词"), pos);
    DownLineRadioButton = new QRadioButton(QStringLiteral("下一行歌词"), pos);
    UpLineRadioButton->setChecked(true);
    pg->addWidget(UpLineRadioButton, 0, 0);
    pg->addWidget(DownLineRadioButton, 0, 1);
    MarginLBarDropDown = NumberBox(pos, QStringLiteral("MarginLBarDropDown"), 0, s.PlayResX, 0);
    MarginRBarDropDown = NumberBox(pos, QStringLiteral("MarginRBarDropDown"), 0, s.PlayResX, 0);
    MarginVBarDropDown = NumberBox(pos, QStringLiteral("MarginVBarDropDown"), 0, s.PlayResY, 0);
    LineSpaceBarDropDown = NumberBox(pos, QStringLiteral("LineSpaceBarDropDown"), 0, s.PlayResY, 0);
    LockLineSpaceCheckBox = new QCheckBox(QStringLiteral("　锁定行距"), pos);
    pg->addWidget(new QLabel(QStringLiteral("左边距："), pos), 1, 0);
    pg->addWidget(MarginLBarDropDown, 1, 1);
    pg->addWidget(new QLabel(QStringLiteral("右边距："), pos), 2, 0);
    pg->addWidget(MarginRBarDropDown, 2, 1);
    pg->addWidget(new QLabel(QStringLiteral("纵边距："), pos), 3, 0);
    pg->addWidget(MarginVBarDropDown, 3, 1);
    pg->addWidget(new QLabel(QStringLiteral("行　距："), pos), 4, 0);
    pg->addWidget(LineSpaceBarDropDown, 4, 1);
    pg->addWidget(LockLineSpaceCheckBox, 5, 1);
    auto* align = new QGroupBox(QStringLiteral(" 对齐方式 "), pos);
    auto* ag = new QGridLayout(align);
    AlignmenTRadioGroup = new QButtonGroup(align);
    for (int i = 0; i < 9; ++i) {
        // Id 7 lands in row 1, column 2. The buttons carry no text, so their place in the grid
        // tells the user which alignment is meant.
        auto* b = new QRadioButton(align);
        AlignmenTRadioGroup->addButton(b, i);
        // Filled column by column, like the alignment grid.
        ag->addWidget(b, i % 3, i / 3);
    }
    pg->addWidget(align, 1, 2, 5, 1);
    AutoMarginCheckBox = new QCheckBox(QStringLiteral("长按鼠标从视频画面中获取"), pos);
    AutoMarginCheckBox->setObjectName(QStringLiteral("AutoMarginCheckBox"));
    AutoMarginCheckBox->setChecked(true);
    pg->addWidget(AutoMarginCheckBox, 6, 0, 1, 3);
    main->addWidget(pos);

    auto* buttons = new QHBoxLayout;
    DisplayButton = new QPushButton(QStringLiteral("效果预览(&D)"), this);
    DisplayButton->setToolTip(QStringLiteral("播放视频查看编辑效果"));
    PlayThisCheckBox = new QCheckBox(QStringLiteral("播放本条"), this);
    AppllyButton = new QPushButton(QStringLiteral("应用修改(&A)"), this);
    AppllyButton->setObjectName(QStringLiteral("AppllyButton"));
    UndoButton = new QToolButton(this);
    RedoButton = new QToolButton(this);
    UndoButton->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    RedoButton->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    OkButton = new QPushButton(QStringLiteral("确定(&O)"), this);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    CancelButton = new QPushButton(QStringLiteral("取消(&C)"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    for (QWidget* w : std::initializer_list<QWidget*>{DisplayButton, PlayThisCheckBox, AppllyButton, UndoButton,
                                                      RedoButton, OkButton, CancelButton})
        buttons->addWidget(w);
    for (QPushButton* b : {DisplayButton, AppllyButton, OkButton, CancelButton})
        b->setAutoDefault(false);
    main->addLayout(buttons);

    // Comes before the connections, so the first filling of the boxes does not count as an edit.
    SetKaLaOKStyle();
    for (QSpinBox* b : {ShowBarDropDown, MaxBarDropDown, FirstBarDropDown, MarginLBarDropDown, MarginRBarDropDown,
                        MarginVBarDropDown, LineSpaceBarDropDown})
        connect(b, &QSpinBox::valueChanged, this, [this, b] { GetKaLaOKStyle(b); });
    connect(ShowTimeRadioGroup, &QButtonGroup::idClicked, this, [this] { GetKaLaOKStyle(ShowTimeRadioGroup); });
    connect(AlignmenTRadioGroup, &QButtonGroup::idClicked, this, [this] { GetKaLaOKStyle(AlignmenTRadioGroup); });
    connect(UpLineRadioButton, &QRadioButton::clicked, this, &TKalaOkStyleForm::SetKaLaOKStyle);
    connect(DownLineRadioButton, &QRadioButton::clicked, this, &TKalaOkStyleForm::SetKaLaOKStyle);
    connect(LockLineSpaceCheckBox, &QCheckBox::toggled, this, &TKalaOkStyleForm::showState);
    connect(AppllyButton, &QPushButton::clicked, this, [this] {
        // Applies first, so the playback started next, if the player is open, comes after the new
        // layout is in place.
        session_->Apply();
        if (ed_.Host().PlayerWindowOpen())
            ed_.Player().MPCPlayThis(1);
        showState();
    });
    connect(DisplayButton, &QPushButton::clicked, this, [this] {
        if (!ed_.Host().PlayerWindowOpen())
            ed_.TimingTools().OpenFilm(QStringLiteral("PREVIEW"), false, {});
        ed_.Player().MPCPlayThis(PlayThisCheckBox->isChecked() ? 1 : 0);
    });
    connect(UndoButton, &QToolButton::clicked, this, [this] {
        session_->Undo();
        SetKaLaOKStyle();
    });
    connect(RedoButton, &QToolButton::clicked, this, [this] {
        session_->Redo();
        SetKaLaOKStyle();
    });
    connect(OkButton, &QPushButton::clicked, this, [this] {
        if (session_->ChangeID > 0)
            session_->Apply();
        accept();
    });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(&ed_.Actions, &ActionTable::ActionChanged, this, [this](const QString& Name) {
        if (Name == ActionName(ActionId::Action_Undo) || Name == ActionName(ActionId::Action_Redo))
            showState();
    });
    ClearCoordinate(ed_.Player().Pick.VideoCoor);
    connect(&VideoOverlayOf(ed_), &VideoOverlay::PointPicked, this, &TKalaOkStyleForm::takePick);
    connect(&ed_.Player(), &PlayerControl::PlayerChanged, this, &TKalaOkStyleForm::showState);
    showState();
    marginChanged();
    CancelButton->setFocus();
}

void TKalaOkStyleForm::marginChanged()
{
    ::MarginChanged(ed_.Player().Pick.ModifyCoor, QString::number(MarginLBarDropDown->value()),
                    QString::number(MarginRBarDropDown->value()), QString::number(MarginVBarDropDown->value()),
                    qMax(0, AlignmenTRadioGroup->checkedId()), session_->PlayResX, session_->PlayResY);
}

// Puts a point picked on the video into the boxes of the shown row, and the boxes' own signals
// carry it to the record. Margins missing from the result are left alone; text such as 12.6 is
// rounded to 13.
void TKalaOkStyleForm::takePick()
{
    const std::optional<PickedMargins> m =
        ::ScreenToPos(ed_.Player().Pick.VideoCoor, AutoMarginCheckBox->isVisible() && AutoMarginCheckBox->isChecked(),
                      qMax(0, AlignmenTRadioGroup->checkedId()), session_->PlayResX, session_->PlayResY);
    if (!m)
        return;
    const auto take = [](QSpinBox* Box, const std::optional<QString>& V) {
        if (V)
            Box->setValue(qRound(V->toDouble()));
    };
    take(MarginLBarDropDown, m->MarginL);
    take(MarginRBarDropDown, m->MarginR);
    take(MarginVBarDropDown, m->MarginV);
    // A programmatic click obeys the enabled state: it applies only if a box above really changed
    // or an edit was already waiting.
    AppllyButton->click();
    (m->Focus == MarginEdit::MarginL   ? MarginLBarDropDown
     : m->Focus == MarginEdit::MarginR ? MarginRBarDropDown
                                       : MarginVBarDropDown)
        ->setFocus();
}

TKalaOkStyleForm::~TKalaOkStyleForm()
{
    if (session_)
        session_->Finish();
}

void TKalaOkStyleForm::closeEvent(QCloseEvent* Event)
{
    session_->Finish();
    DialogForm::closeEvent(Event);
}

void TKalaOkStyleForm::showState()
{
    AutoMarginCheckBox->setVisible(ed_.Host().PlayerWindowOpen());
    AppllyButton->setEnabled(session_->ChangeID > 0);
    const Action* undo = ed_.Actions.Find(ActionId::Action_Undo);
    const Action* redo = ed_.Actions.Find(ActionId::Action_Redo);
    UndoButton->setEnabled(undo && undo->Available());
    RedoButton->setEnabled(redo && redo->Available());
    UndoButton->setToolTip(undo ? undo->Hint : QString());
    RedoButton->setToolTip(redo ? redo->Hint : QString());
    ShowBarDropDown->setEnabled(ShowTimeRadioGroup->checkedId() != 3);
    LineSpaceBarDropDown->setEnabled(!LockLineSpaceCheckBox->isChecked());
}

void TKalaOkStyleForm::SetKaLaOKStyle()
{
    const TKalaOKSubtitleStyle& k = session_->Layout;
    // While this is false GetKaLaOKStyle returns at once. Otherwise the first setValue would copy
    // boxes still holding old numbers over the record being loaded.
    isSeting_ = false;
    ShowBarDropDown->setValue(k.BeforTime);
    MaxBarDropDown->setValue(k.MaxBeforTime);
    FirstBarDropDown->setValue(k.FirstTime);
    if (QAbstractButton* b = ShowTimeRadioGroup->button(qBound(0, k.BeforType, 3)))
        b->setChecked(true);
    const TKalaOKMargin& m = UpLineRadioButton->isChecked() ? k.UpMargin : k.DownMargin;
    MarginLBarDropDown->setValue(m.MarginL);
    MarginRBarDropDown->setValue(m.MarginR);
    MarginVBarDropDown->setValue(m.MarginV);
    if (QAbstractButton* b = AlignmenTRadioGroup->button(qBound(0, m.Alignment, 8)))
        b->setChecked(true);
    // 80 for the up row and 50 for the down row show 30; a negative difference is held at 0 by the
    // box's range.
    LineSpaceBarDropDown->setValue(k.UpMargin.MarginV - k.DownMargin.MarginV);
    isSeting_ = true;
    showState();
    marginChanged();
}

// Writes the controls to the record after an edit. The shown row takes the boxes whole; the other
// row is touched only when the spacing must hold.
void TKalaOkStyleForm::GetKaLaOKStyle(QObject* Sender)
{
    if (!isSeting_)
        return;
    TKalaOKSubtitleStyle& k = session_->Layout;
    k.BeforTime = ShowBarDropDown->value();
    k.MaxBeforTime = MaxBarDropDown->value();
    k.FirstTime = FirstBarDropDown->value();
    k.BeforType = qMax(0, ShowTimeRadioGroup->checkedId());
    // The longest lead-in bounds the first-line one.
    if (k.MaxBeforTime != 0 && k.MaxBeforTime * 1000 < k.FirstTime) {
        // With a limit of 2 s a first-line time of 3500 becomes 2000. Signals are blocked so the
        // correction does not start this function again.
        k.FirstTime = k.MaxBeforTime * 1000;
        const QSignalBlocker block(FirstBarDropDown);
        FirstBarDropDown->setValue(k.FirstTime);
    }
    // Raising the up row from 80 to 90 with a locked spacing of 30 moves the down row from 50 to
    // 60. An edit of the spacing moves the row that is not shown.
    const bool keepSpace = LockLineSpaceCheckBox->isChecked() || Sender == LineSpaceBarDropDown;
    const TKalaOKMargin shown{MarginLBarDropDown->value(), MarginRBarDropDown->value(), MarginVBarDropDown->value(),
                              qMax(0, AlignmenTRadioGroup->checkedId())};
    if (UpLineRadioButton->isChecked()) {
        k.UpMargin = shown;
        if (keepSpace)
            k.DownMargin.MarginV = shown.MarginV - LineSpaceBarDropDown->value();
    } else {
        k.DownMargin = shown;
        if (keepSpace)
            k.UpMargin.MarginV = shown.MarginV + LineSpaceBarDropDown->value();
    }
    // This marks an unapplied edit, so showState enables Apply, and OK applies before closing.
    session_->ChangeID = 1;
    // Unlocked rows set the spacing; a locked one is input here, so the box is left as it is.
    if (!LockLineSpaceCheckBox->isChecked()) {
        const QSignalBlocker block(LineSpaceBarDropDown);
        LineSpaceBarDropDown->setValue(k.UpMargin.MarginV - k.DownMargin.MarginV);
    }
    showState();
    marginChanged();
}

#include "moc_KaraokeForms.cpp"
