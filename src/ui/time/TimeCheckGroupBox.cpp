/*
 * Draws the time calibration state kept in Editor::TimeCheck and sends the user's input back to
 * the editor. Clicks become action names passed to RunAction, while typing, stamping and mouse
 * presses in the two time fields go to the time command functions. Change signals from the editor,
 * and the end of run, lead to UpdateView, which sets the widgets from the state again. The
 * controls must exist before the layout, the connections and the first UpdateView use them.
 */
#include "ui/time/TimeCheckGroupBox.h"

#include "core/MsgBox.h"
#include "editor/Editor.h"
#include "commands/time/TimeFieldPress.h"
#include "editor/TimeCommands.h"
#include "ui/common/MaskedTimeEdit.h"

#include <QCheckBox>
#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QString Ui(const char* Text)
{
    return InterfaceText(QString::fromUtf8(Text));
}

template <typename W>
W* Named(W* Widget, const char* Name)
{
    Widget->setObjectName(QString::fromLatin1(Name));
    return Widget;
}

} // namespace

TimeCheckGroupBox::TimeCheckGroupBox(Editor& Ed, QWidget* parent)
    : CueGroupBox(parent)
    , ed_(Ed)
{
    setObjectName(QStringLiteral("TimeCheckGroupBox"));
    setTitle(Ui(" 时间校准 "));
    buildControls();
    buildLayout();
    // run looks this up at each click, so a runner put here later takes over without reconnecting
    // anything.
    RunAction = [this](const QString& Name) { ed_.Actions.Execute(Name); };
    connectButtons();
    connectFields();
    connect(&ed_.TimeCheck, &TimeCalibration::Changed, this, &TimeCheckGroupBox::UpdateView);
    connect(&ed_.TimeCheck, &TimeCalibration::FieldFocusRequested, this, &TimeCheckGroupBox::focusField);
    connect(&ed_.Actions, &ActionTable::ActionChanged, this, &TimeCheckGroupBox::UpdateView);
    UpdateView();
}

void TimeCheckGroupBox::buildControls()
{
    // The four radio buttons have the same parent, which makes Qt treat them as one exclusive set;
    // one moved to another parent would drop out of it.
    LastRadioButton = Named(new QRadioButton(Ui("以本条为准按原时间间隔校准后续字幕"), this), "LastRadioButton");
    ThisOneRadioButton =
        Named(new QRadioButton(Ui("编辑本条时间轴或播放影片录入时间轴"), this), "ThisOneRadioButton");
    AllRadioButton = Named(new QRadioButton(Ui("以本条为准按原时间间隔校准所有字幕"), this), "AllRadioButton");
    SelRadioButton = Named(new QRadioButton(Ui("以本条为准按原时间间隔校准所选字幕"), this), "SelRadioButton");
    ChangeTimeButton = Named(new QPushButton(Ui("执行校准"), this), "ChangeTimeButton");
    // Enter in the time fields comes here: Enter again runs the shift, as
    // a focused button does in a dialog (outside one Qt's takes only Space).
    ChangeTimeButton->setAutoDefault(true);
    AutoExecCheckBox = Named(new QCheckBox(Ui("自动校准并换行"), this), "AutoExecCheckBox");
    AutoExecCheckBox->setToolTip(Ui("自动执行校准并换行"));
    ShowTimeTitleLabel = Named(new QLabel(Ui("本条持续时间："), this), "ShowTimeTitleLabel");
    ShowTimeLabel = Named(new QLabel(this), "ShowTimeLabel");
    KeepShowTimeCheckBox = Named(new QCheckBox(Ui("锁定"), this), "KeepShowTimeCheckBox");
    KeepShowTimeCheckBox->setToolTip(Ui("锁定本条持续时间"));
    TimePanel = Named(new QWidget(this), "TimePanel");
    FromMaskEdit = Named(new MaskedTimeEdit(TimePanel), "FromMaskEdit");
    ToMaskEdit = Named(new MaskedTimeEdit(TimePanel), "ToMaskEdit");
}

void TimeCheckGroupBox::buildLayout()
{
    auto* panelLayout = new QHBoxLayout(TimePanel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(FromMaskEdit);
    panelLayout->addWidget(new QLabel(Ui("←显示 隐藏→"), TimePanel), 0, Qt::AlignCenter);
    panelLayout->addWidget(ToMaskEdit);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LastRadioButton);
    layout->addWidget(AllRadioButton);
    layout->addWidget(SelRadioButton);
    layout->addWidget(ThisOneRadioButton);
    layout->addWidget(TimePanel);
    auto* durationRow = new QHBoxLayout;
    durationRow->addWidget(ShowTimeTitleLabel);
    durationRow->addWidget(ShowTimeLabel);
    durationRow->addStretch();
    durationRow->addWidget(KeepShowTimeCheckBox);
    layout->addLayout(durationRow);
    auto* execRow = new QHBoxLayout;
    execRow->addWidget(AutoExecCheckBox);
    execRow->addStretch();
    execRow->addWidget(ChangeTimeButton);
    layout->addLayout(execRow);

    // Each call puts its second widget right after its first, so the calls follow the chain
    // itself. The button comes straight after the end field although it stands last on screen.
    setTabOrder(FromMaskEdit, ToMaskEdit);
    setTabOrder(ToMaskEdit, ChangeTimeButton);
    setTabOrder(ChangeTimeButton, KeepShowTimeCheckBox);
    setTabOrder(KeepShowTimeCheckBox, AutoExecCheckBox);
}

// Listens to clicked, which Qt sends for a click but not for setChecked, so UpdateView can set the
// marks without running an action.
void TimeCheckGroupBox::connectButtons()
{
    const struct {
        QRadioButton* Button;
        ActionId Action;
    } scopes[] = {{LastRadioButton, ActionId::Action_SubsequentSubtext},
                  {AllRadioButton, ActionId::Action_AllSubtext},
                  {SelRadioButton, ActionId::Action_SelectSubtext},
                  {ThisOneRadioButton, ActionId::Action_ThisSubtext}};
    for (const auto& s : scopes) {
        // Copied so that the lambda holds its own value: s and scopes are gone when the click
        // comes.
        const ActionId id = s.Action;
        connect(s.Button, &QRadioButton::clicked, this, [this, id] { run(id); });
    }
    connect(ChangeTimeButton, &QPushButton::clicked, this, [this] { run(ActionId::Action_ExecCheck); });
    connect(AutoExecCheckBox, &QCheckBox::clicked, this, [this] { run(ActionId::Action_AutoExecCheck); });
    connect(KeepShowTimeCheckBox, &QCheckBox::clicked, this,
            [this] { run(ActionId::Action_LockShowTime); });
}

void TimeCheckGroupBox::connectFields()
{
    connect(FromMaskEdit, &MaskedTimeEdit::TimeEdited, this, [this](const QString& T) { FromMaskEditChange(ed_, T); });
    connect(ToMaskEdit, &MaskedTimeEdit::TimeEdited, this, [this](const QString& T) { ToMaskEditChange(ed_, T); });
    connect(FromMaskEdit, &MaskedTimeEdit::Exited, this, [this] { FromMaskEditExit(ed_); });
    connect(ToMaskEdit, &MaskedTimeEdit::Exited, this, [this] { ToMaskEditExit(ed_); });
    // Enter walks from start to end to button. With the end field disabled, setFocus on it would
    // do nothing, so the button is next.
    connect(FromMaskEdit, &MaskedTimeEdit::EnterPressed, this, [this] {
        if (ToMaskEdit->isEnabled())
            ToMaskEdit->setFocus(Qt::TabFocusReason);
        else
            ChangeTimeButton->setFocus(Qt::TabFocusReason);
    });
    connect(ToMaskEdit, &MaskedTimeEdit::EnterPressed, this,
            [this] { ChangeTimeButton->setFocus(Qt::TabFocusReason); });
    // The focus moves only if StampTimeCheckField returns true. The end field's handler goes back
    // to the start field, so repeated stamping alternates between the two.
    connect(FromMaskEdit, &MaskedTimeEdit::StampKeyPressed, this, [this] {
        if (StampTimeCheckField(ed_, false))
            ToMaskEdit->setFocus(Qt::TabFocusReason);
    });
    connect(ToMaskEdit, &MaskedTimeEdit::StampKeyPressed, this, [this] {
        if (StampTimeCheckField(ed_, true))
            FromMaskEdit->setFocus(Qt::TabFocusReason);
    });
    // A command took what the fields showed: their own typing is no longer
    // theirs to undo.
    connect(&ed_.Undo, &UndoEngine::StacksChanged, this, [this] {
        FromMaskEdit->ForgetEdits();
        ToMaskEdit->ForgetEdits();
    });
    for (MaskedTimeEdit* field : {FromMaskEdit, ToMaskEdit}) {
        const bool endField = field == ToMaskEdit;
        connect(field, &MaskedTimeEdit::Entered, this, [this] { ed_.TimeCheck.TimeInputEnter = true; });
        connect(field, &MaskedTimeEdit::Pressed, this,
                [this, endField](Qt::MouseButton Button, Qt::KeyboardModifiers Modifiers) {
                    fieldPressed(endField, Button, Modifiers);
                });
    }
}

// Qt drops a receiver's connections in ~QObject, which runs after ~QWidget has deleted the
// children. Until then the lambdas could still run on members already destroyed, so the
// connections are cut here by hand. disconnect(this) covers the lambdas too, as the panel is their
// context object.
TimeCheckGroupBox::~TimeCheckGroupBox()
{
    // The fields outlive this part of the panel: deleting the focused one
    // moves the focus and makes it report an exit, which must not reach the
    // panel any more.
    for (MaskedTimeEdit* field : {FromMaskEdit, ToMaskEdit})
        field->disconnect(this);
    // Nor may what such an exit changes redraw the half-destroyed panel.
    ed_.TimeCheck.disconnect(this);
    ed_.Actions.disconnect(this);
    ed_.Undo.disconnect(this);
}

// The keys are kept as well as handed to the fields, because UpdateView builds the tooltips from
// them anew each time.
void TimeCheckGroupBox::SetStampKeys(const QKeySequence& ShowTimeShortCut, const QKeySequence& HideTimeShortCut)
{
    showKey_ = ShowTimeShortCut;
    hideKey_ = HideTimeShortCut;
    FromMaskEdit->SetStampKey(showKey_);
    ToMaskEdit->SetStampKey(hideKey_);
    UpdateView();
}

void TimeCheckGroupBox::UpdateView()
{
    const TimeCalibration& t = ed_.TimeCheck;
    // Qt ignores setChecked(false) on the checked button of an exclusive set; checking another one
    // is what clears it. If the scope goes from Subsequent to All, this call does nothing and the
    // next one moves the mark.
    LastRadioButton->setChecked(t.Scope == TimeCheckScope::Subsequent);
    AllRadioButton->setChecked(t.Scope == TimeCheckScope::All);
    SelRadioButton->setChecked(t.Scope == TimeCheckScope::Selected);
    ThisOneRadioButton->setChecked(t.Scope == TimeCheckScope::ThisOne);
    FromMaskEdit->SetTimeText(t.FromMaskEdit);
    ToMaskEdit->SetTimeText(t.ToMaskEdit);
    ToMaskEdit->setEnabled(t.ToMaskEditEnabled());
    ShowTimeLabel->setText(t.ShowTimeLabel);
    const bool autoEnabled = AutoExecCheckEnabled(ed_);
    AutoExecCheckBox->setEnabled(autoEnabled);
    AutoExecCheckBox->setChecked(t.AutoExecCheck);
    KeepShowTimeCheckBox->setEnabled(LockShowTimeEnabled(ed_));
    KeepShowTimeCheckBox->setChecked(t.LockShowTime);
    // The button is off only while the automatic mode is both ticked and available. If the tick is
    // set but AutoExecCheckEnabled returns false, the button stays usable.
    ChangeTimeButton->setEnabled(!(t.AutoExecCheck && autoEnabled));
    // The stamp hints mean something only while a player runs.
    const bool player = ed_.Host().PlayerWindowOpen();
    const auto hint = [](const QKeySequence& Key) {
        return InterfaceText(QStringLiteral("按 ") + Key.toString(QKeySequence::NativeText) +
                             QStringLiteral(" 键或鼠标右键输入当前播放时间"));
    };
    FromMaskEdit->setToolTip(player ? hint(showKey_) : QString());
    ToMaskEdit->setToolTip(player ? hint(hideKey_) : QString());
}

// Qt has already flipped the clicked box when this runs, whether or not the command will change
// the state, hence the redraw afterwards. An empty RunAction is skipped, since calling an empty
// std::function throws.
void TimeCheckGroupBox::run(ActionId Id)
{
    if (RunAction)
        RunAction(ActionName(Id));
    // A command that did not run leaves the boxes as the state has them.
    UpdateView();
}

void TimeCheckGroupBox::focusField(bool EndField)
{
    MaskedTimeEdit* field = EndField ? ToMaskEdit : FromMaskEdit;
    if (field->isEnabled())
        field->setFocus(Qt::OtherFocusReason);
}

// TimeCheckFieldMouseDown decides what the press means and gets run as a callback, so a command it
// starts goes through RunAction like a button click. On false this method leaves focus and pointer
// alone.
void TimeCheckGroupBox::fieldPressed(bool EndField, Qt::MouseButton Button, Qt::KeyboardModifiers Modifiers)
{
    if (!TimeCheckFieldMouseDown(ed_, EndField, Button, Modifiers, [this](ActionId Id) { run(Id); }))
        return;
    // The stamped field hands over to the other one; the pointer follows
    // sideways so that the next right click lands there.
    MaskedTimeEdit* from = EndField ? ToMaskEdit : FromMaskEdit;
    MaskedTimeEdit* to = EndField ? FromMaskEdit : ToMaskEdit;
    // The shift is the distance between the fields' left edges. With the start field at x 100 and
    // the end field at 220, dx is 120 and a pointer at 130 goes to 250, the same place within the
    // other field; from the end field dx is -120.
    const int dx = to->mapToGlobal(QPoint(0, 0)).x() - from->mapToGlobal(QPoint(0, 0)).x();
    QCursor::setPos(QCursor::pos() + QPoint(dx, 0));
    to->setFocus(Qt::MouseFocusReason);
}

#include "moc_TimeCheckGroupBox.cpp"
