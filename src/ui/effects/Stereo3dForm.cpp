/*
 * Runs a modeless window that sets the frame format and depth of a 3D subtitle and, when
 * State.Editing is set, the position of the current pair. The constructor builds and fills the
 * controls, then connects the signals, then calls Poll once. From then on Poll brings groups,
 * locks and buttons up to date whenever the overlay, the undo engine, the player or one of the
 * form's own choices signals a change. A typed position is written by AppllyButtonClick, and a
 * point picked on the film reaches the same method through ScreenToPos. Format and depth are
 * compared with state_ to tell whether they were changed.
 */
#include "ui/effects/Stereo3dForm.h"

#include "commands/bilingual/Stereo3dCommands.h"
#include "core/MsgBox.h"
#include "core/TextItems.h"
#include "core/WindowRoutines.h"
#include "editor/Editor.h"
#include "editor/PlayerControl.h"
#include "editor/VideoOverlay.h"
#include "ui/common/ClientAreaDrag.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <utility>

// The form deletes itself when closed, so it must be created with new and its pointer not used
// after that. The build calls come first because GetScreenPos, connectControls and Poll use the
// controls they create.
TSubTitleText3DForm::TSubTitleText3DForm(Editor& Ed, const Stereo3dDialogState& State,
                                         std::function<void()> OpenFilm, QWidget* Parent)
    : DialogForm(Parent), ed_(Ed), state_(State), openFilm_(std::move(OpenFilm))
{
    setObjectName(QStringLiteral("SubTitleText3DForm"));
    setWindowTitle(State.Caption);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_DeleteOnClose);
    new ClientAreaDrag(this);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(10, 10, 10, 10);
    buildChoices(main);
    buildPosition(main);
    buildButtons(main);

    if (!State.Editing) {
        Coor3DGroupBox->hide();
    } else {
        ed_.Player().MPCPlayThis(1);
        GetScreenPos();
        AppllyButton->setEnabled(false);
    }
    // Must come before the first Poll, which runs ScreenToPos while editing: a pick left over from
    // earlier would otherwise be written to the document as soon as the window opens.
    ClearCoordinate(ed_.Player().Pick.VideoCoor);
    connectControls();
    Poll();
    CancelButton->setFocus();
}

void TSubTitleText3DForm::buildChoices(QVBoxLayout* Main)
{
    const Stereo3dDialogState& State = state_;
    auto* main = Main;
    Panel1 = new QLabel(QStringLiteral("当前字幕参考像素：%1x%2 ").arg(State.W).arg(State.H), this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    main->addWidget(Panel1);

    TypeRadioGroup = new QGroupBox(QStringLiteral(" 3D影片格式 "), this);
    TypeRadioGroup->setObjectName(QStringLiteral("TypeRadioGroup"));
    TypeButtons = new QButtonGroup(this);
    auto* tg = new QHBoxLayout(TypeRadioGroup);
    const char* const formats[] = {"左右格式", "上下格式"};
    for (int i = 0; i < 2; ++i) {
        auto* b = new QRadioButton(QString::fromUtf8(formats[i]), TypeRadioGroup);
        TypeButtons->addButton(b, i);
        tg->addWidget(b);
    }
    // The button ids are the FormatItem values, so any value other than 1 selects the first
    // format, as FormatItem() also reads it back.
    TypeButtons->button(State.FormatItem == 1 ? 1 : 0)->setChecked(true);
    main->addWidget(TypeRadioGroup);

    auto* depthGroup = new QGroupBox(QStringLiteral(" 字幕景深 "), this);
    auto* dg = new QHBoxLayout(depthGroup);
    FComboBox = new QComboBox(depthGroup);
    FComboBox->setObjectName(QStringLiteral("FComboBox"));
    FComboBox->setEditable(true);
    // A depth typed by hand stays in the edit line; Enter does not add it to the list.
    FComboBox->setInsertPolicy(QComboBox::NoInsert);
    FComboBox->addItems(State.DepthItems);
    // A negative DepthItem means the depth is not one of the list's entries, so its text is shown
    // instead.
    if (State.DepthItem >= 0)
        FComboBox->setCurrentIndex(State.DepthItem);
    else
        FComboBox->setEditText(State.DepthText);
    dg->addWidget(FComboBox);
    main->addWidget(depthGroup);
}

void TSubTitleText3DForm::buildPosition(QVBoxLayout* Main)
{
    auto* main = Main;

    Coor3DGroupBox = new QGroupBox(QStringLiteral(" 位置　"), this);
    Coor3DGroupBox->setObjectName(QStringLiteral("Coor3DGroupBox"));
    auto* cg = new QGridLayout(Coor3DGroupBox);
    XEdit = new QLineEdit(Coor3DGroupBox);
    XEdit->setObjectName(QStringLiteral("XEdit"));
    YEdit = new QLineEdit(Coor3DGroupBox);
    YEdit->setObjectName(QStringLiteral("YEdit"));
    XLockCheckBox = new QCheckBox(QStringLiteral("锁定"), Coor3DGroupBox);
    XLockCheckBox->setObjectName(QStringLiteral("XLockCheckBox"));
    // X starts locked and Y free, so until the user changes the locks a picked point moves the
    // pair only vertically.
    XLockCheckBox->setChecked(true);
    YLockCheckBox = new QCheckBox(QStringLiteral("锁定"), Coor3DGroupBox);
    YLockCheckBox->setObjectName(QStringLiteral("YLockCheckBox"));
    AutoCoor3DCheckBox = new QCheckBox(QStringLiteral("长按鼠标从视频画面中获取"), Coor3DGroupBox);
    AutoCoor3DCheckBox->setObjectName(QStringLiteral("AutoCoor3DCheckBox"));
    AutoCoor3DCheckBox->setChecked(true);
    cg->addWidget(new QLabel(QStringLiteral("X："), Coor3DGroupBox), 0, 0);
    cg->addWidget(XEdit, 0, 1);
    cg->addWidget(XLockCheckBox, 0, 2);
    cg->addWidget(new QLabel(QStringLiteral("Y："), Coor3DGroupBox), 1, 0);
    cg->addWidget(YEdit, 1, 1);
    cg->addWidget(YLockCheckBox, 1, 2);
    cg->addWidget(AutoCoor3DCheckBox, 2, 0, 1, 3);
    main->addWidget(Coor3DGroupBox);
}

void TSubTitleText3DForm::buildButtons(QVBoxLayout* Main)
{
    auto* main = Main;
    auto button = [this](const char* Text, const char* Name, const char* Hint = nullptr) {
        auto* b = new QPushButton(QString::fromUtf8(Text), this);
        b->setObjectName(QString::fromLatin1(Name));
        // In a dialog, Enter in a line edit would otherwise press an auto-default button.
        b->setAutoDefault(false);
        if (Hint)
            b->setToolTip(QString::fromUtf8(Hint));
        return b;
    };
    AppllyButton = button("应用修改(&A)", "AppllyButton", "使本编辑窗口各项设置生效");
    AppllyButton->setEnabled(false);
    DisplayButton = button("效果预览(&D)", "DisplayButton", "播放视频查看编辑效果");
    // Bound to the window's undo and redo: their captions, and their hints
    // as they follow the stacks (see Poll).
    UndoButton = button("", "UndoButton");
    RedoButton = button("", "RedoButton");
    for (auto [b, id] : {std::pair{UndoButton, ActionId::Action_Undo}, std::pair{RedoButton, ActionId::Action_Redo}}) {
        if (const Action* a = ed_.Actions.Find(id))
            b->setText(a->Caption);
    }
    auto* edits = new QHBoxLayout;
    edits->addWidget(AppllyButton);
    edits->addWidget(DisplayButton);
    edits->addWidget(UndoButton);
    edits->addWidget(RedoButton);
    main->addLayout(edits);
    OKButton = button("确定(&O)", "OKButton");
    CancelButton = button("取消(&C)", "CancelButton");
    auto* finish = new QHBoxLayout;
    finish->addStretch();
    finish->addWidget(OKButton);
    finish->addWidget(CancelButton);
    main->addLayout(finish);
}

// Called after the controls have been filled, so the filling itself triggers none of these
// handlers.
void TSubTitleText3DForm::connectControls()
{
    // textEdited is emitted for typing only, not for setText, so positions filled in by
    // GetScreenPos or ScreenToPos leave Apply as it is.
    connect(XEdit, &QLineEdit::textEdited, AppllyButton, [this] { AppllyButton->setEnabled(true); });
    connect(YEdit, &QLineEdit::textEdited, AppllyButton, [this] { AppllyButton->setEnabled(true); });
    connect(AppllyButton, &QPushButton::clicked, this, &TSubTitleText3DForm::AppllyButtonClick);
    connect(DisplayButton, &QPushButton::clicked, this, &TSubTitleText3DForm::DisplayButtonClick);
    connect(UndoButton, &QPushButton::clicked, this, [this] { ed_.Actions.Execute(ActionId::Action_Undo); });
    connect(RedoButton, &QPushButton::clicked, this, [this] { ed_.Actions.Execute(ActionId::Action_Redo); });
    connect(OKButton, &QPushButton::clicked, this, &TSubTitleText3DForm::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // What the form shows follows a point picked on the film, the undo
    // stacks, the player coming or going and its own choices.
    const auto refresh = [this] { Poll(); };
    // Passing this as the context ends these connections when the form is deleted, while the
    // editor's objects live on.
    connect(&VideoOverlayOf(ed_), &VideoOverlay::PointPicked, this, refresh);
    connect(&ed_.Undo, &UndoEngine::StacksChanged, this, refresh);
    connect(&ed_.Player(), &PlayerControl::PlayerChanged, this, refresh);
    connect(TypeButtons, &QButtonGroup::idToggled, this, refresh);
    connect(FComboBox, &QComboBox::currentTextChanged, this, refresh);
    connect(AutoCoor3DCheckBox, &QCheckBox::toggled, this, refresh);
}

int TSubTitleText3DForm::FormatItem() const
{
    return TypeButtons->checkedId() == 1 ? 1 : 0;
}

QString TSubTitleText3DForm::DepthText() const
{
    return FComboBox->currentText().trimmed();
}

bool TSubTitleText3DForm::PlayerRuns() const
{
    return ed_.Player().Runs();
}

// Replaces both edits with the position read from the editor; value() gives an empty text for a
// part that is not in the list.
void TSubTitleText3DForm::GetScreenPos()
{
    const QStringList p = ::GetScreenPos(ed_);
    XEdit->setText(p.value(0));
    YEdit->setText(p.value(1));
}

void TSubTitleText3DForm::PosChanged()
{
    if (AutoCoor3DCheckBox->isChecked() && PlayerRuns())
        GetScreenPos();
}

// Takes a point picked on the film into the unlocked edits and applies it at once. Without a
// running player, with the check box off or with no new pick, it changes no coordinate.
void TSubTitleText3DForm::ScreenToPos()
{
    AutoCoor3DCheckBox->setVisible(PlayerRuns());
    TCoordinate& picked = ed_.Player().Pick.VideoCoor;
    // isHidden() tells only what setVisible set just above, whether or not the window itself is on
    // screen yet.
    if (AutoCoor3DCheckBox->isHidden() || !AutoCoor3DCheckBox->isChecked() || !picked.Enabled)
        return;
    if (!XLockCheckBox->isChecked())
        XEdit->setText(FloatToStrTrim(picked.X, 3));
    if (!YLockCheckBox->isChecked())
        YEdit->setText(FloatToStrTrim(picked.Y, 3));
    // Cleared before applying, because AppllyButtonClick ends in Poll, which comes back here: a
    // pick still enabled would be applied again and again.
    picked.Enabled = false;
    AppllyButtonClick();
    XEdit->setFocus();
}

// Writes the position as one run of the executor. It does nothing while format or depth differ
// from state_, the same condition under which Poll hides the position group.
void TSubTitleText3DForm::AppllyButtonClick()
{
    if (Changed3D(state_, FormatItem()) || ChangedF(state_, DepthText()))
        return;
    // Apply stays off until the next typed change, also when Apply3DPos reports that nothing was
    // applied.
    AppllyButton->setEnabled(false);
    // Work on the document: it starts through the executor, so what was
    // typed in the entry editor meanwhile lands first.
    bool applied = false;
    const QString x = XEdit->text().trimmed(), y = YEdit->text().trimmed();
    ed_.Actions.Run([&] { applied = Apply3DPos(ed_, state_, FormatItem(), DepthText(), x, y); }, windowTitle());
    if (!applied)
        return;
    // Shows the position as the editor now has it, which may differ from the text typed.
    PosChanged();
    // The preview follows only a running player, since DisplayButtonClick would otherwise open the
    // film.
    if (PlayerRuns())
        DisplayButtonClick();
    // Undo has a step now: the buttons follow at once.
    Poll();
}

void TSubTitleText3DForm::DisplayButtonClick()
{
    // openFilm_ may be empty; the play request below is then made all the same.
    if (!PlayerRuns() && openFilm_)
        openFilm_();
    ed_.Player().MPCPlayThis(1);
}

void TSubTitleText3DForm::Poll()
{
    // A point picked on the film since the last pass goes into the edits.
    if (state_.Editing && Coor3DGroupBox->isVisibleTo(this))
        ScreenToPos();
    // Compared after ScreenToPos, since applying a pick can change the document and the undo state
    // used below.
    const bool changed3D = Changed3D(state_, FormatItem());
    const bool changedF = ChangedF(state_, DepthText());
    // A position belongs to the format and depth in state_, so the group disappears while either
    // is changed and returns when both are set back.
    Coor3DGroupBox->setVisible(state_.Editing && !changed3D && !changedF);
    // The locks only matter for picked points, so they are enabled only while picks are taken.
    XLockCheckBox->setEnabled(!AutoCoor3DCheckBox->isHidden() && AutoCoor3DCheckBox->isChecked());
    YLockCheckBox->setEnabled(XLockCheckBox->isEnabled());
    // Both actions are updated first, because Enabled and Hint are read from them just below.
    ed_.Actions.Update(ActionId::Action_Undo);
    ed_.Actions.Update(ActionId::Action_Redo);
    const Action* undo = ed_.Actions.Find(ActionId::Action_Undo);
    const Action* redo = ed_.Actions.Find(ActionId::Action_Redo);
    const bool canUndo = undo && undo->Enabled;
    UndoButton->setEnabled(canUndo);
    RedoButton->setEnabled(redo && redo->Enabled);
    // Named as the main window's, by the step they take back or do again.
    UndoButton->setToolTip(undo ? undo->Hint : QString());
    RedoButton->setToolTip(redo ? redo->Hint : QString());
    // OK needs something to confirm: a changed format or depth, or a step that can be undone. With
    // such a step the other button reads as close rather than cancel, since closing does not take
    // it back.
    OKButton->setEnabled(changed3D || changedF || canUndo);
    CancelButton->setText(InterfaceText(canUndo ? QStringLiteral("关闭(&C)") : QStringLiteral("取消(&C)")));
}

// findText gives -1 for a depth that is not in the list. Any result other than 1 closes the form
// as rejected.
void TSubTitleText3DForm::OKButtonClick()
{
    const int ret = Stereo3dOk(ed_, state_, FormatItem(), DepthText(), FComboBox->findText(DepthText()));
    if (ret == 1) {
        // Apply still enabled means a typed position has not been written yet, so it is applied
        // before the form closes.
        if (AppllyButton->isEnabled())
            AppllyButtonClick();
        accept();
    } else {
        reject();
    }
}

#include "moc_Stereo3dForm.cpp"
