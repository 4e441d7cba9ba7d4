// A piece of work in a child process (a fork of the test) that the system
// kills as it makes a given call: what a program killed at that moment, or a
// machine stopped there, leaves on the disk. strace, attached to the child
// before the work starts, sends the kill; no routine of ours is replaced.
#pragma once

#include "common/FullDisk.h"
#include "common/TestSupport.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <functional>

#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

// Runs Work in a child that strace, given Options (its own besides the
// child's id), traces from the work's first call: "killed" where strace
// killed it, "ran to its end" where it ended; "no strace" where strace
// cannot trace the child (the caller skips); "other threads run: …" as for
// InAChild.
inline QByteArray Traced(const QStringList& Options, const std::function<void()>& Work)
{
    int go[2];
    if (::pipe(go) != 0)
        return "no pipe";
    QByteArray failure;
    const pid_t child = ForkAlone(failure);
    if (child < 0) {
        ::close(go[0]);
        ::close(go[1]);
        return failure;
    }
    if (child == 0) {
        ::close(go[1]);
        char start = 0;
        while (::read(go[0], &start, 1) < 0 && errno == EINTR) {
        }
        if (start == 'g')
            Work();
        ::_exit(0);
    }
    ::close(go[0]);
    const auto end = [&](const QByteArray& Answer) {
        ::close(go[1]);
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        if (!Answer.isEmpty())
            return Answer;
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL ? QByteArray("killed")
                                                                    : QByteArray("ran to its end");
    };

    QProcess tracer;
    tracer.start(QStringLiteral("strace"), QStringList{QStringLiteral("-p"), QString::number(child)} + Options);
    QByteArray said;
    const QDeadlineTimer attached(kPatientWaitMs);
    while (!said.contains("attached") && tracer.state() != QProcess::NotRunning && !attached.hasExpired()) {
        tracer.waitForReadyRead(100);
        said += tracer.readAllStandardError();
    }
    if (!said.contains("attached")) {
        ::kill(child, SIGKILL);
        tracer.kill();
        tracer.waitForFinished();
        return end("no strace");
    }
    // The child starts its work only now, traced from its first call.
    if (::write(go[1], "g", 1) != 1) {
        ::kill(child, SIGKILL);
        return end("no start");
    }
    const QByteArray answer = end(QByteArray());
    tracer.waitForFinished(kPatientWaitMs);
    return answer;
}

// Runs Work in a child that is killed at the When-th of the system calls
// Calls (names as strace knows them, comma-separated) before that call is
// carried out: "killed" where it was; "ran to its end" where the work never
// made that call; else as Traced answers. Given Paths, only the calls on
// those files count.
inline QByteArray KilledAtACall(const QString& Calls, int When, const std::function<void()>& Work,
                                const QStringList& Paths = {})
{
    QStringList options{QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral("-e"),
                        QStringLiteral("trace=") + Calls, QStringLiteral("-e"),
                        QStringLiteral("inject=") + Calls + QStringLiteral(":signal=SIGKILL:when=") +
                            QString::number(When)};
    for (const QString& path : Paths)
        options << QStringLiteral("-P") << path;
    return Traced(options, Work);
}

// The system calls Calls that Work makes in a child, as strace writes them
// (one a line); "no strace: …" and the like where they cannot be traced.
inline QByteArray CallsMade(const QString& Calls, const std::function<void()>& Work)
{
    QTemporaryDir log;
    const QString file = log.filePath(QStringLiteral("calls"));
    const QByteArray traced = Traced({QStringLiteral("-o"), file, QStringLiteral("-e"), QStringLiteral("trace=") + Calls},
                                     Work);
    if (traced != "ran to its end")
        return "no strace: " + traced;
    QFile calls(file);
    return calls.open(QIODevice::ReadOnly) ? calls.readAll() : QByteArray("no strace: no log");
}

} // namespace testsupport
