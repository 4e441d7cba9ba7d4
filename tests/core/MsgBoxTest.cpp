// Batch answers and log lines of MsgBox, and the placement rule.
#include "core/MsgBox.h"

#include "common/TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Checks message boxes on two paths, plus the placement arithmetic and the event-pumping wait.
// While a SilentMsgBoxes object lives, MsgBox shows nothing, takes its answer from the caller's
// silent argument and writes to the given log. Otherwise it runs the placement hook and hands the
// box to the scripted handler. Hooks and text converter are global state, so each test that sets
// one clears it again before its checks.
struct BatchCase {
    int flags;
    // The answer the caller wants in batch mode. It can be adapted to the buttons: IDYES comes
    // back as IDOK for MB_OK and MB_OKCANCEL, but stays IDYES for MB_RETRYCANCEL.
    int silent;
    int expected;
    // First the notice line, then in most rows a line with the name of the answer's button. An
    // answer without a name, such as 3, leaves nothing after the colon.
    QStringList log;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BatchCase. Without it a failing case is printed as raw bytes.
void PrintTo(const BatchCase& c, std::ostream* os)
{
    *os << "flags=" << c.flags << " silent=" << c.silent;
}

class MsgBoxBatch : public ::testing::TestWithParam<BatchCase> {};

TEST_P(MsgBoxBatch, AnswersAndLogs)
{
    const BatchCase& c = GetParam();
    QStringList log;
    // The lambda bounds the silent scope: its object is destroyed on return, so the check that
    // follows sees normal mode restored.
    const int answer = [&] {
        const SilentMsgBoxes silent(&log);
        return MsgBox(nullptr, QStringLiteral("提示"), c.flags, QStringLiteral("文本"), c.silent);
    }();
    EXPECT_FALSE(MsgBoxesSilent());
    EXPECT_EQ(answer, c.expected);
    EXPECT_EQ(log, c.log);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MsgBoxBatch,
    ::testing::Values(
        BatchCase{MB_OK | MB_ICONINFORMATION, IDYES, IDOK, {QStringLiteral("信息：文本")}},
        BatchCase{MB_YESNOCANCEL, IDYES, IDYES, {QStringLiteral("信息：文本"), QStringLiteral("执行：是")}},
        BatchCase{MB_YESNOCANCEL, IDCANCEL, IDCANCEL, {QStringLiteral("信息：文本"), QStringLiteral("执行：取消")}},
        BatchCase{MB_OKCANCEL, IDYES, IDOK, {QStringLiteral("信息：文本"), QStringLiteral("执行：确定")}},
        BatchCase{MB_YESNO, 3, 3, {QStringLiteral("信息：文本"), QStringLiteral("执行：")}},
        BatchCase{MB_YESNO | MB_ICONQUESTION, IDYES, IDYES, {QStringLiteral("信息：文本"), QStringLiteral("执行：是")}},
        BatchCase{MB_YESNO, IDNO, IDNO, {QStringLiteral("信息：文本"), QStringLiteral("执行：否")}},
        BatchCase{MB_OK, IDOK, IDOK, {QStringLiteral("信息：文本"), QStringLiteral("执行：确定")}},
        BatchCase{MB_RETRYCANCEL, IDYES, IDYES, {QStringLiteral("信息：文本"), QStringLiteral("执行：是")}}));

// The left edge is the owner's left plus half the width difference: 100 + (400 - 101) / 2 = 249.
// For the oversized box that gives 100 + (400 - 1200) / 2 = -300, which the left clamp would raise
// to 0. The right clamp then sets 1000 - 1200 = -200, so its order after the left one matters.
TEST(MsgBoxPlacement, CentresAndClamps)
{
    const QRect work(0, 0, 1000, 800);
    // Centred over the owner, halves truncated.
    EXPECT_EQ(CenterWindowPos(QRect(0, 0, 101, 51), QRect(100, 100, 400, 300), work), QPoint(249, 224));
    // Pushed back inside the left/top edge.
    EXPECT_EQ(CenterWindowPos(QRect(0, 0, 300, 300), QRect(-50, -50, 100, 100), work), QPoint(0, 0));
    // Larger than the work area: the right/bottom clamp wins.
    EXPECT_EQ(CenterWindowPos(QRect(0, 0, 1200, 900), QRect(100, 100, 400, 300), work), QPoint(-200, -100));
    // No owner: centred on the work area.
    EXPECT_EQ(CenterWindowPos(QRect(0, 0, 200, 100), QRect(), work), QPoint(400, 350));
}

// A stand-in for the interface-language conversion: a few simplified
// characters turned into traditional ones, calls counted.
struct TraditionalConverter {
    int calls = 0;
    QString operator()(const QString& text, bool)
    {
        ++calls;
        QString t = text;
        t.replace(QStringLiteral("执"), QStringLiteral("執"));
        t.replace(QStringLiteral("确"), QStringLiteral("確"));
        t.replace(QStringLiteral("档"), QStringLiteral("檔"));
        return t;
    }
};

TEST(MsgBoxBatchTraditional, LogLinesAndButtonNamesAreConverted)
{
    auto converter = std::make_shared<TraditionalConverter>();
    SetInterfaceTextConverter([converter](const QString& t, bool b) { return (*converter)(t, b); });
    QStringList log;
    const int answer = [&] {
        const SilentMsgBoxes silent(&log);
        // The message, the fixed words of the log lines and the button name all go through the
        // converter, while the returned answer is still IDYES turned into IDOK.
        return MsgBox(nullptr, QStringLiteral("提示"), MB_OKCANCEL, QStringLiteral("文档"), IDYES);
    }();
    SetInterfaceTextConverter(nullptr);
    EXPECT_EQ(answer, IDOK);
    EXPECT_EQ(log, (QStringList{QStringLiteral("信息：文檔"), QStringLiteral("執行：確定")}));
}

TEST(MsgBoxInteractive, HandlerGetsConvertedTextsOnTopAfterPlacement)
{
    std::vector<QString> order;
    // The hook holds a reference to a local vector, so it has to be removed before this test
    // returns. One call is expected, with the owner that was given to MsgBox.
    SetModalPlacementHook([&order](QObject* owner) {
        order.push_back(owner ? owner->objectName() : QStringLiteral("none"));
    });
    SetInterfaceTextConverter([](const QString& t, bool) { return QString(t).replace(QStringLiteral("档"), QStringLiteral("檔")); });
    testsupport::ScriptedMsgBox boxes({IDNO});
    QObject owner;
    owner.setObjectName(QStringLiteral("owner"));
    const int answer = MsgBox(&owner, QStringLiteral("存档"), MB_YESNO | MB_ICONQUESTION, QStringLiteral("保存文档？"));
    SetModalPlacementHook(nullptr);
    SetInterfaceTextConverter(nullptr);

    EXPECT_EQ(answer, IDNO);
    EXPECT_EQ(order, std::vector<QString>{QStringLiteral("owner")});
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("存檔"));
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("保存文檔？"));
    // The handler sees the caller's flags with MB_TOPMOST added by MsgBox.
    EXPECT_EQ(boxes.shown()[0].flags, MB_YESNO | MB_ICONQUESTION | MB_TOPMOST);
}

TEST(MsgBoxInteractive, BatchModeShowsNothingEvenWithAHandler)
{
    // The scripted IDNO differs from the batch answer on purpose: getting IDYES, the answer when
    // no silent argument is passed, shows that the handler was not asked. A null log is accepted
    // as well.
    testsupport::ScriptedMsgBox boxes({IDNO});
    const int answer = [] {
        const SilentMsgBoxes silent(nullptr);
        return MsgBox(nullptr, QStringLiteral("提示"), MB_YESNO, QStringLiteral("继续？"));
    }();
    EXPECT_EQ(answer, IDYES);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST(MsgBoxDelay, ZeroOrLessDoesNotWaitOrPump)
{
    for (int ms : {0, -5}) {
        bool ran = false;
        QTimer::singleShot(0, [&ran] { ran = true; });
        Delay(ms);
        EXPECT_FALSE(ran) << ms; // nothing was processed: it returned at once
        // Shows that the timer was due all along and only lacked an event loop. It also has to
        // fire within this round, because its lambda refers to a local of the loop body.
        QCoreApplication::processEvents();
        EXPECT_TRUE(ran);
    }
}

TEST(MsgBoxDelay, KeepsEventsFlowingUntilTheDeadline)
{
    // A machine busy with other work may not run this program at all for
    // the whole wait, and then every timer has had one turn: a few tries.
    int ticks = 0;
    // Only the tick count depends on the load of the machine, so only it is retried. The minimum
    // wait and the delivery of the posted call must hold in every round.
    for (int tries = 0; tries < 10 && ticks <= 1; ++tries) {
        ticks = 0;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
        timer.start(1);
        bool posted = false;
        // A queued call runs only when events are processed, so the flag proves that Delay pumped
        // posted events and not just timers.
        QMetaObject::invokeMethod(qApp, [&posted] { posted = true; }, Qt::QueuedConnection);
        QElapsedTimer clock;
        clock.start();
        Delay(40);
        EXPECT_GE(clock.elapsed(), 40);
        EXPECT_TRUE(posted);
    }
    EXPECT_GT(ticks, 1);
}

TEST(MsgBoxDelay, ANestedDelayInAHandlerDoesNotEndTheOuterWaitEarly)
{
    bool innerDone = false;
    // The outer Delay fires this timer, so the inner wait of 5 ms runs inside the outer one of 30
    // ms. The end of the inner wait must finish that wait alone, or the clock would read well
    // under 30.
    QTimer::singleShot(0, [&innerDone] {
        Delay(5);
        innerDone = true;
    });
    QElapsedTimer clock;
    clock.start();
    Delay(30);
    EXPECT_TRUE(innerDone);
    EXPECT_GE(clock.elapsed(), 30);
}

} // namespace
