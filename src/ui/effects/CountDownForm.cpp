/*
 * Asks for the symbol, count, size, tempo and lead of a count-down and can measure the tempo from
 * mouse taps. The constructor builds the boxes, fills them from the query and then connects them;
 * Choice reads them back into a new query. A press on the tap area goes through eventFilter to the
 * BeatTapper, whose finished result lands in the tempo box, while its Changed signal makes
 * showTapper refresh caption and colour.
 */
#include "ui/effects/CountDownForm.h"

#include "commands/effects/KaraokeLayoutCommands.h"
#include "core/MsgBox.h"
#include "editor/TimingToolHost.h"
#include "effects/KaraokeCountDown.h"
#include "ui/common/ClientAreaDrag.h"
#include "ui/effects/KaraokeControls.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTimer>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

// ---- count-down -------------------------------------------------------------------

namespace {

// The taps' clock.
qint64 TapClock()
{
    // Shared by all windows and started at the first call, which therefore returns about 0. Only
    // the difference of two readings means anything.
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

} // namespace

TCountDownForm::TCountDownForm(Editor& Ed, const CountDownQuery& Query, QWidget* Parent)
    : DialogForm(Parent), tapper_(new BeatTapper(Ed, this))
{
    setObjectName(QStringLiteral("CountDownForm"));
    setWindowTitle(QStringLiteral("所选字幕条入演唱倒计时提示"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // With this flag accept and reject also end in deletion, so Choice has to be read before the
    // window is gone.
    setAttribute(Qt::WA_DeleteOnClose);
    new ClientAreaDrag(this);
    auto* main = new QVBoxLayout(this);
    main->addWidget(buildSymbolGroup());
    main->addWidget(buildBeatGroup());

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

    // Put into the edit field, so a symbol that is not in the list is kept as well.
    SymbolComboBox->setEditText(Query.Symbol);
    // Item n stands at index n - 1: a count of 3 selects index 2, while 0 and 12 are pulled in to
    // the ends 0 and 8.
    SymbolNumComboBox->setCurrentIndex(qBound(0, Query.SymbolCount - 1, 8));
    fscAdvTrackBarDropDown->setValue(Query.Scale);
    TestBeatNumAdvTrackBarDropDown->setValue(Query.BeatMax);
    // Read back from the box, so the tapper gets the number after the box has limited it. The
    // connection for later changes is made further down and would miss this one.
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

QGroupBox* TCountDownForm::buildSymbolGroup()
{
    auto* symbols = new QGroupBox(QStringLiteral(" 提示符号 "), this);
    auto* sg = new QGridLayout(symbols);
    SymbolNumComboBox = new QComboBox(symbols);
    SymbolNumComboBox->setObjectName(QStringLiteral("SymbolNumComboBox"));
    for (int i = 1; i <= 9; ++i)
        SymbolNumComboBox->addItem(QString::number(i));
    SymbolComboBox = new QComboBox(symbols);
    SymbolComboBox->setObjectName(QStringLiteral("SymbolComboBox"));
    SymbolComboBox->setEditable(true);
    SymbolComboBox->setInsertPolicy(QComboBox::NoInsert);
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
    return symbols;
}

QGroupBox* TCountDownForm::buildBeatGroup()
{
    auto* beats = new QGroupBox(QStringLiteral(" 歌曲节拍 "), this);
    auto* bg = new QGridLayout(beats);
    BeatLabel = new QLabel(InterfaceText(QStringLiteral("节拍/分钟 ")) + QStringLiteral("♩ ="), beats);
    BeatLabel->setObjectName(QStringLiteral("BeatLabel"));
    BeatAdvTrackBarDropDown = NumberBox(beats, QStringLiteral("BeatAdvTrackBarDropDown"), 10, 255, 60);
    TestBeatNumAdvTrackBarDropDown = NumberBox(beats, QStringLiteral("TestBeatNumAdvTrackBarDropDown"), 2, 60, 10);
    TestPanel = new QPushButton(beats);
    TestPanel->setObjectName(QStringLiteral("TestPanel"));
    TestPanel->setCursor(Qt::PointingHandCursor);
    // Without this, a QPushButton in a dialog can become the default button, and Enter would press
    // it.
    TestPanel->setAutoDefault(false);
    TestPanel->setMinimumHeight(40);
    // A tap is taken at the press and the right button is told apart, neither of which clicked
    // offers, so eventFilter takes the mouse events.
    TestPanel->installEventFilter(this);
    bg->addWidget(BeatLabel, 0, 0);
    bg->addWidget(BeatAdvTrackBarDropDown, 0, 1);
    bg->addWidget(new QLabel(QStringLiteral("测试节拍数"), beats), 1, 0);
    bg->addWidget(TestBeatNumAdvTrackBarDropDown, 1, 1);
    bg->addWidget(TestPanel, 2, 0, 1, 2);
    return beats;
}

TCountDownForm::~TCountDownForm() = default;

CountDownQuery TCountDownForm::Choice() const
{
    CountDownQuery q;
    // The edit field may hold free text, so it goes through CountDownSymbol first.
    q.Symbol = CountDownSymbol(SymbolComboBox->currentText());
    q.SymbolCount = SymbolNumComboBox->currentIndex() + 1;
    q.Scale = fscAdvTrackBarDropDown->value();
    q.BeatMax = TestBeatNumAdvTrackBarDropDown->value();
    q.MusicBeat = BeatAdvTrackBarDropDown->value();
    q.Lead = FirstBarDropDown->value();
    return q;
}

void TCountDownForm::showTapper()
{
    TestPanel->setText(tapper_->Caption());
    QPalette p = BeatAdvTrackBarDropDown->palette();
    // Red as long as BeatCount is 0 or more; below 0 the box returns to the window's own text
    // colour.
    p.setColor(QPalette::Text, tapper_->BeatCount >= 0 ? QColor(Qt::red) : palette().color(QPalette::Text));
    BeatAdvTrackBarDropDown->setPalette(p);
}

bool TCountDownForm::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == TestPanel && Event->type() == QEvent::MouseButtonPress) {
        // Resting after a measurement: the tap area takes nothing.
        if (!TestPanel->isEnabled())
            return true;
        const auto* m = static_cast<QMouseEvent*>(Event);
        // True means a measurement has just ended and Bpm holds its result; the right button is
        // passed on as a flag.
        if (tapper_->Tap(m->button() == Qt::RightButton, TapClock())) {
            BeatAdvTrackBarDropDown->setValue(tapper_->Bpm);
            // The tap area rests for 3 s after a measurement.
            TestPanel->setEnabled(false);
            TestPanel->setCursor(Qt::ArrowCursor);
            // The button is the timer's context, so closing the window within the 3 s drops the
            // call instead of running it on a deleted window.
            QTimer::singleShot(3000, TestPanel, [this] {
                TestPanel->setEnabled(true);
                TestPanel->setCursor(Qt::PointingHandCursor);
            });
        }
        // The press is swallowed here, so the pressed look has to be set by hand; the release
        // below takes it back.
        TestPanel->setDown(true);
        return true;
    }
    if (Watched == TestPanel && Event->type() == QEvent::MouseButtonRelease) {
        TestPanel->setDown(false);
        return true;
    }
    return DialogForm::eventFilter(Watched, Event);
}
