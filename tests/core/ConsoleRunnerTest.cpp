// The runner for outside programs: arguments arrive verbatim, output comes
// line by line (CR-rewritten progress lines too), a missing program, a
// non-zero exit and a crash are failures, the time-out and cancel end the
// program and what it started, and the event loop runs while a caller waits.
#include "core/ConsoleRunner.h"

#include "common/TestSupport.h"
#include "core/ProcessRoutines.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

QString Sh()
{
    return QStringLiteral("/bin/sh");
}

// Waits up to a second for Pid to be gone.
bool Gone(quint32 Pid)
{
    for (int i = 0; i < 100; ++i) {
        if (!ProcessExists(Pid))
            return true;
        QThread::msleep(10);
    }
    return false;
}

TEST(ConsoleRunner, ArgumentsArriveVerbatim)
{
    const QString printf = QStandardPaths::findExecutable(QStringLiteral("printf"));
    ASSERT_FALSE(printf.isEmpty());
    const QStringList args{QStringLiteral("say \"hi\" to 'me'"),
                           QStringLiteral("$HOME $(touch pwned) `id`"),
                           QStringLiteral("  two  blanks  "),
                           QStringLiteral("-n"),
                           QStringLiteral("--help"),
                           QStringLiteral("a;b|c&d>e"),
                           QStringLiteral("back\\slash %s"),
                           QStringLiteral("中文 名.mp4"),
                           QString()};
    QTemporaryDir dir;
    ConsoleRunner runner;
    runner.SetWorkingDirectory(dir.path());
    ASSERT_TRUE(runner.Start(printf, QStringList{QStringLiteral("%s\\n")} + args));
    const RunResult& r = runner.WaitForEnd();
    EXPECT_TRUE(r.Succeeded());
    EXPECT_EQ(r.ExitCode, 0);
    EXPECT_EQ(r.OutputLines, args);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("pwned"))));
}

TEST(ConsoleRunner, OutputLinesEndAtLfCrOrCrLf)
{
    ConsoleRunner runner;
    QStringList seen;
    QObject::connect(&runner, &ConsoleRunner::OutputLine, [&](const QString& L) { seen << L; });
    // Progress lines rewritten in place, a CR LF split over two writes,
    // standard error merged, a last line without an end.
    ASSERT_TRUE(runner.Start(Sh(), {QStringLiteral("-c"),
                                    QStringLiteral("printf 'frame=1\\rframe=2\\rvideo:ok\\r\\n'; "
                                                   "printf 'a\\r'; sleep 0.05; printf '\\nb\\n\\n'; "
                                                   "echo err >&2; printf tail")}));
    const RunResult& r = runner.WaitForEnd();
    const QStringList expected{QStringLiteral("frame=1"), QStringLiteral("frame=2"), QStringLiteral("video:ok"),
                               QStringLiteral("a"),       QStringLiteral("b"),       QString(),
                               QStringLiteral("err"),     QStringLiteral("tail")};
    EXPECT_EQ(r.OutputLines, expected);
    EXPECT_EQ(seen, expected);
}

TEST(ConsoleRunner, FailuresAreNeverSuccess)
{
    QTemporaryDir dir;
    struct Case {
        const char* Name;
        QString Program;
        QStringList Args;
        RunStatus Status;
        int ExitCode;
    };
    const QList<Case> cases{
        {"missing program", dir.filePath(QStringLiteral("no-such-program")), {}, RunStatus::Missing, -1},
        {"no program at all", QString(), {}, RunStatus::Missing, -1},
        {"a folder", dir.path(), {}, RunStatus::Missing, -1},
        {"exit 3", Sh(), {QStringLiteral("-c"), QStringLiteral("exit 3")}, RunStatus::Failed, 3},
        {"killed", Sh(), {QStringLiteral("-c"), QStringLiteral("kill -KILL $$")}, RunStatus::Crashed, -1},
        {"exit 0", Sh(), {QStringLiteral("-c"), QStringLiteral("exit 0")}, RunStatus::Succeeded, 0},
    };
    for (const Case& c : cases) {
        ConsoleRunner runner;
        QSignalSpy finished(&runner, &ConsoleRunner::Finished);
        ASSERT_TRUE(runner.Start(c.Program, c.Args)) << c.Name;
        const RunResult& r = runner.WaitForEnd();
        EXPECT_EQ(r.Status, c.Status) << c.Name;
        EXPECT_EQ(r.Succeeded(), c.Status == RunStatus::Succeeded) << c.Name;
        EXPECT_EQ(r.ExitCode, c.ExitCode) << c.Name;
        EXPECT_EQ(finished.size(), 1) << c.Name;
        EXPECT_FALSE(runner.Running()) << c.Name;
        if (c.Status == RunStatus::Missing) {
            EXPECT_FALSE(r.ErrorText.isEmpty()) << c.Name;
        }
    }
    // DosExe reports the same.
    EXPECT_FALSE(DosExe(dir.filePath(QStringLiteral("no-such-program")), {}));
    EXPECT_FALSE(DosExe(QStringLiteral("exit 1")));
    EXPECT_FALSE(DosExe(QStringLiteral("no-such-program-anywhere --flag"))); // the shell ran, the program did not
    EXPECT_TRUE(DosExe(QStringLiteral("exit 0")));
}

TEST(ConsoleRunner, CancelEndsTheProgramAndWhatItStarted)
{
    ConsoleRunner runner;
    quint32 child = 0;
    // The shell starts a sleeper and waits for it; the first line is its id.
    QObject::connect(&runner, &ConsoleRunner::OutputLine, [&](const QString& L) {
        if (child == 0) {
            child = L.toUInt();
            runner.Cancel();
        }
    });
    ASSERT_TRUE(runner.Start(Sh(), {QStringLiteral("-c"), QStringLiteral("sleep 30 & echo $!; wait")}));
    const quint32 shell = quint32(runner.ProcessId());
    EXPECT_NE(shell, 0u);
    QElapsedTimer clock;
    clock.start();
    const RunResult& r = runner.WaitForEnd();
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(r.Status, RunStatus::Cancelled);
    EXPECT_FALSE(r.Succeeded());
    ASSERT_NE(child, 0u);
    EXPECT_TRUE(Gone(shell));
    EXPECT_TRUE(Gone(child));
    // Cancel with nothing running does nothing; the runner starts again.
    runner.Cancel();
    ASSERT_TRUE(runner.Start(Sh(), {QStringLiteral("-c"), QStringLiteral("exit 0")}));
    EXPECT_TRUE(runner.WaitForEnd().Succeeded());
}

TEST(ConsoleRunner, AProgramThatIgnoresTheRequestIsKilled)
{
    ConsoleRunner runner;
    runner.SetTimeout(100);
    runner.SetGraceTime(200);
    QElapsedTimer clock;
    clock.start();
    // Ignores SIGTERM: killed after the grace time.
    ASSERT_TRUE(runner.Start(Sh(), {QStringLiteral("-c"), QStringLiteral("trap '' TERM; sleep 30")}));
    const RunResult& r = runner.WaitForEnd();
    EXPECT_EQ(r.Status, RunStatus::TimedOut);
    EXPECT_LT(clock.elapsed(), 3000);
}

TEST(ConsoleRunner, TypedKeysEndAProgramThatReadsThem)
{
    // Reads one key and ends by itself: its last words arrive, the run is
    // cancelled, not failed.
    ConsoleRunner runner;
    runner.SetKeyInput(true);
    QObject::connect(&runner, &ConsoleRunner::OutputLine, [&](const QString& L) {
        if (L == QStringLiteral("ready"))
            runner.Interrupt("q");
    });
    ASSERT_TRUE(runner.Start(Sh(), {QStringLiteral("-c"), QStringLiteral("echo ready; k=$(head -c 1); echo got $k")}));
    const RunResult& r = runner.WaitForEnd();
    EXPECT_EQ(r.Status, RunStatus::Cancelled);
    EXPECT_EQ(r.OutputLines, (QStringList{QStringLiteral("ready"), QStringLiteral("got q")}));

    // One that does not read them is asked to end, then ended, all the same.
    ConsoleRunner deaf;
    deaf.SetKeyInput(true);
    deaf.SetGraceTime(100);
    QTimer::singleShot(50, [&] { deaf.Interrupt("q"); });
    ASSERT_TRUE(deaf.Start(Sh(), {QStringLiteral("-c"), QStringLiteral("trap '' TERM; sleep 30")}));
    EXPECT_EQ(deaf.WaitForEnd().Status, RunStatus::Cancelled);

    // Without key input there is nothing to type into: the program runs on.
    ConsoleRunner closed;
    QTimer::singleShot(50, [&] {
        closed.Interrupt("q");
        EXPECT_TRUE(closed.Running());
        closed.Cancel();
    });
    ASSERT_TRUE(closed.Start(Sh(), {QStringLiteral("-c"), QStringLiteral("sleep 30")}));
    EXPECT_EQ(closed.WaitForEnd().Status, RunStatus::Cancelled);
}

TEST(ConsoleRunner, TheEventLoopRunsWhileACallerWaits)
{
    // The wait ends only by a cancel pressed from a timer of the caller's
    // once it has ticked a few times during the wait; the program itself
    // would run for minutes. The time-out is a limit a busy machine meets.
    ConsoleRunner runner;
    runner.SetTimeout(60000);
    int ticks = 0;
    bool refused = false;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (++ticks != 5)
            return;
        // A second start while one runs is refused.
        refused = !runner.Start(Sh(), {QStringLiteral("-c"), QStringLiteral("exit 0")});
        runner.Cancel();
    });
    ASSERT_TRUE(runner.Start(Sh(), {QStringLiteral("-c"), QStringLiteral("sleep 300")}));
    timer.start(10);
    EXPECT_EQ(runner.WaitForEnd().Status, RunStatus::Cancelled);
    EXPECT_GE(ticks, 5);
    EXPECT_TRUE(refused);
}

} // namespace
