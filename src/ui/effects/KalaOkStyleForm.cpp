/*
 * Runs the window in which the two karaoke rows are laid out: a lead-in rule with its times, and
 * margins and alignment per row. The session's Layout record holds the truth; SetKaLaOKStyle
 * copies it into the controls and GetKaLaOKStyle copies the controls back after an edit, with
 * isSeting_ keeping the first from setting off the second. One set of margin boxes serves both
 * rows, and the row radio buttons choose which row it shows. Edits stay in the record until Apply
 * runs; a point picked on the video enters through the same boxes and is applied at once.
 */
#include "ui/effects/KalaOkStyleForm.h"

#include "commands/effects/KaraokeLayoutCommands.h"
#include "commands/script/StyleLending.h"
#include "editor/VideoOverlay.h"
#include "core/MsgBox.h"
#include "editor/Editor.h"
#include "editor/PlayerControl.h"
#include "editor/TimingToolHost.h"
#include "ui/common/ClientAreaDrag.h"
#include "ui/effects/KaraokeControls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

// ---- two-row layout ---------------------------------------------------------------

TKalaOkStyleForm::TKalaOkStyleForm(Editor& Ed, std::unique_ptr<KaraokeLayoutSession> Session, QWidget* Parent)
    : DialogForm(Parent), ed_(Ed), session_(std::move(Session))
{
    setObjectName(QStringLiteral("KalaOkStyleForm"));
    setWindowTitle(session_->Caption());
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // Closing deletes the window and, through session_, the session, so no pointer to either may
    // be kept past that.
    setAttribute(Qt::WA_DeleteOnClose);
    new ClientAreaDrag(this);
    auto* main = new QVBoxLayout(this);
    main->addWidget(buildRuleGroup());
    main->addWidget(buildLayoutGroup());
    main->addLayout(buildButtons());
    // Loaded before connectControls, so filling the boxes for the first time calls no handler and
    // leaves ChangeID as the session had it.
    SetKaLaOKStyle();
    connectControls();
    ClearCoordinate(ed_.Player().Pick.VideoCoor);
    connect(&VideoOverlayOf(ed_), &VideoOverlay::PointPicked, this, &TKalaOkStyleForm::takePick);
    connect(&ed_.Player(), &PlayerControl::PlayerChanged, this, &TKalaOkStyleForm::showState);
    showState();
    marginChanged();
    CancelButton->setFocus();
}

QGroupBox* TKalaOkStyleForm::buildRuleGroup()
{
    auto* rule = new QGroupBox(QStringLiteral(" 次字幕(背景)显示时间 "), this);
    auto* rg = new QGridLayout(rule);
    ShowTimeRadioGroup = new QButtonGroup(rule);
    const char* rules[] = {"比上句演唱时间延后", "比上句结束时间提前", "比本句演唱时间提前", "上下句紧接交替显示"};
    // The button id is the value kept in BeforType. Id 3, for instance, sits in row 1, column 1,
    // and showState turns the time box off for it.
    for (int i = 0; i < 4; ++i) {
        auto* b = new QRadioButton(QString::fromUtf8(rules[i]), rule);
        ShowTimeRadioGroup->addButton(b, i);
        rg->addWidget(b, i / 2, i % 2);
    }
    ShowBarDropDown = NumberBox(rule, QStringLiteral("ShowBarDropDown"), 0, 10000, 0);
    ShowBarDropDown->setSingleStep(100);
    // This limit is in seconds while the boxes around it are in milliseconds; GetKaLaOKStyle
    // multiplies by 1000 before comparing them.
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
    return rule;
}

QGroupBox* TKalaOkStyleForm::buildLayoutGroup()
{
    const KaraokeLayoutSession& s = *session_;
    auto* pos = new QGroupBox(InterfaceText(QStringLiteral(" 布局方案　(当前字幕分辨率:")) + QString::number(s.PlayResX) +
                                  u'x' + QString::number(s.PlayResY) + u')',
                              this);
    pos->setObjectName(QStringLiteral("PosGroupBox"));
    auto* pg = new QGridLayout(pos);
    UpLineRadioButton = new QRadioButton(QStringLiteral("上一行歌词"), pos);
    DownLineRadioButton = new QRadioButton(QStringLiteral("下一行歌词"), pos);
    // Checked before the first SetKaLaOKStyle, which reads this button to decide which row fills
    // the margin boxes.
    UpLineRadioButton->setChecked(true);
    pg->addWidget(UpLineRadioButton, 0, 0);
    pg->addWidget(DownLineRadioButton, 0, 1);
    // The script resolution bounds the boxes, and QSpinBox clamps what is loaded: with PlayResX
    // 640 a stored margin of 700 shows as 640.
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
        // Id 5 goes to row 5 % 3 = 2, column 5 / 3 = 1; the id is what Alignment stores.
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
    return pos;
}

QHBoxLayout* TKalaOkStyleForm::buildButtons()
{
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
    // In a QDialog an auto-default button answers Enter, so without this, Enter in a number box
    // would press one of them.
    for (QPushButton* b : {DisplayButton, AppllyButton, OkButton, CancelButton})
        b->setAutoDefault(false);
    return buttons;
}

void TKalaOkStyleForm::connectControls()
{
    // b is captured by value, so each handler names its own box; GetKaLaOKStyle treats the
    // line-space box differently from the rest.
    for (QSpinBox* b : {ShowBarDropDown, MaxBarDropDown, FirstBarDropDown, MarginLBarDropDown, MarginRBarDropDown,
                        MarginVBarDropDown, LineSpaceBarDropDown})
        connect(b, &QSpinBox::valueChanged, this, [this, b] { GetKaLaOKStyle(b); });
    connect(ShowTimeRadioGroup, &QButtonGroup::idClicked, this, [this] { GetKaLaOKStyle(ShowTimeRadioGroup); });
    connect(AlignmenTRadioGroup, &QButtonGroup::idClicked, this, [this] { GetKaLaOKStyle(AlignmenTRadioGroup); });
    // Switching rows only reloads the boxes. Nothing is lost, as each edit has already been
    // written to the row shown at the time.
    connect(UpLineRadioButton, &QRadioButton::clicked, this, &TKalaOkStyleForm::SetKaLaOKStyle);
    connect(DownLineRadioButton, &QRadioButton::clicked, this, &TKalaOkStyleForm::SetKaLaOKStyle);
    connect(LockLineSpaceCheckBox, &QCheckBox::toggled, this, &TKalaOkStyleForm::showState);
    // The layout is applied like a command (through the executor), so what
    // was typed in the entry editor meanwhile lands first.
    connect(AppllyButton, &QPushButton::clicked, this, [this] {
        ed_.Actions.Run([this] { session_->Apply(); }, windowTitle());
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
        // The step changes the session, not the controls, so the record is loaded into them again.
        session_->Undo();
        SetKaLaOKStyle();
    });
    connect(RedoButton, &QToolButton::clicked, this, [this] {
        session_->Redo();
        SetKaLaOKStyle();
    });
    connect(OkButton, &QPushButton::clicked, this, [this] {
        // Without a pending edit OK only closes the window.
        if (session_->ChangeID > 0)
            ed_.Actions.Run([this] { session_->Apply(); }, windowTitle());
        accept();
    });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(&ed_.Actions, &ActionTable::ActionChanged, this, [this](const QString& Name) {
        if (Name == ActionName(ActionId::Action_Undo) || Name == ActionName(ActionId::Action_Redo))
            showState();
    });
}

void TKalaOkStyleForm::marginChanged()
{
    ::MarginChanged(ed_.Player().Pick.ModifyCoor, QString::number(MarginLBarDropDown->value()),
                    QString::number(MarginRBarDropDown->value()), QString::number(MarginVBarDropDown->value()),
                    qMax(0, AlignmenTRadioGroup->checkedId()), session_->PlayResX, session_->PlayResY);
}

// A picked point travels from the overlay through ScreenToPos into the margin boxes, whose change
// signals write it to the record. No result leaves everything as it was, and a margin absent from
// the result keeps its value.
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
    // The setValue calls above raise ChangeID through GetKaLaOKStyle, which enables this button.
    // click() does nothing on a disabled button, so a pick that alters no margin, with no other
    // edit pending, is not applied.
    AppllyButton->click();
    (m->Focus == MarginEdit::MarginL   ? MarginLBarDropDown
     : m->Focus == MarginEdit::MarginR ? MarginRBarDropDown
                                       : MarginVBarDropDown)
        ->setFocus();
}

// Covers the ways out that send no close event; after an ordinary close, Finish is reached a
// second time here.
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
    // takePick tests isVisible(), so with the box hidden it passes false to ScreenToPos whatever
    // the check mark says.
    AutoMarginCheckBox->setVisible(ed_.Host().PlayerWindowOpen());
    AppllyButton->setEnabled(session_->ChangeID > 0);
    const Action* undo = ed_.Actions.Find(ActionId::Action_Undo);
    const Action* redo = ed_.Actions.Find(ActionId::Action_Redo);
    UndoButton->setEnabled(undo && undo->Available());
    RedoButton->setEnabled(redo && redo->Available());
    UndoButton->setToolTip(undo ? undo->Hint : QString());
    RedoButton->setToolTip(redo ? redo->Hint : QString());
    // Under rule 3 the time box is only disabled; its number is still read and stored.
    ShowBarDropDown->setEnabled(ShowTimeRadioGroup->checkedId() != 3);
    LineSpaceBarDropDown->setEnabled(!LockLineSpaceCheckBox->isChecked());
}

void TKalaOkStyleForm::SetKaLaOKStyle()
{
    const TKalaOKSubtitleStyle& k = session_->Layout;
    // False means a load is in progress: GetKaLaOKStyle returns at once, so a half-filled set of
    // boxes is never copied into the record.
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
    // Up 100 and down 60 show as 40. The box starts at 0, so a difference of -20 shows as 0.
    LineSpaceBarDropDown->setValue(k.UpMargin.MarginV - k.DownMargin.MarginV);
    isSeting_ = true;
    showState();
    marginChanged();
}

// Copies the controls to the record after an edit, then refreshes what depends on them. Only the
// shown row takes the margins and alignment; the other row changes at most in MarginV, to keep the
// spacing.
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
        // A limit of 3 s cuts a first-line time of 5000 to 3000. The blocker keeps this correction
        // from calling the handler again.
        k.FirstTime = k.MaxBeforTime * 1000;
        const QSignalBlocker block(FirstBarDropDown);
        FirstBarDropDown->setValue(k.FirstTime);
    }
    // The spacing is kept when it is locked or was itself just edited. With 40 between them, an up
    // row at 100 puts the down row at 60, and a down row at 60 puts the up row at 100.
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
    session_->ChangeID = 1;
    // Unlocked, the spacing follows from the two rows; locked, the box is the source and must not
    // be recalculated.
    if (!LockLineSpaceCheckBox->isChecked()) {
        const QSignalBlocker block(LineSpaceBarDropDown);
        LineSpaceBarDropDown->setValue(k.UpMargin.MarginV - k.DownMargin.MarginV);
    }
    showState();
    marginChanged();
}
