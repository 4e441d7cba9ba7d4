// A disk without room, for one piece of work: Work runs in a child process
// (a fork of the test) whose files cannot grow past Room bytes, with SIGXFSZ
// ignored, so every write past that fails as it fails on a full disk. The
// kernel refuses the bytes themselves: no file routine of ours is replaced.
// What Work returns comes back to the test as text; "died" where the child
// did not end normally, "hung" where it did not end within the patient wait.
// The child has only the test's own thread: work that waits for one of Qt's
// helper threads (painting a shown window does) must be kept out of it.
#pragma once

#include "common/TestSupport.h"

#include <QByteArray>
#include <QDeadlineTimer>

#include <cerrno>
#include <csignal>
#include <functional>

#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

inline QByteArray OnAFullDisk(const std::function<QByteArray()>& Work, rlim_t Room = 0)
{
    int pipe[2];
    if (::pipe(pipe) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child < 0)
        return "no child";
    if (child == 0) {
        ::close(pipe[0]);
        const rlimit room{Room, Room};
        ::setrlimit(RLIMIT_FSIZE, &room);
        std::signal(SIGXFSZ, SIG_IGN);
        const QByteArray answer = Work();
        for (qsizetype at = 0; at < answer.size();) {
            const ssize_t n = ::write(pipe[1], answer.constData() + at, size_t(answer.size() - at));
            if (n <= 0)
                break;
            at += n;
        }
        // Nothing of the test's own state is torn down in the child.
        ::_exit(0);
    }
    ::close(pipe[1]);
    QByteArray answer;
    bool hung = false;
    const QDeadlineTimer deadline(kPatientWaitMs);
    for (;;) {
        pollfd wait{pipe[0], POLLIN, 0};
        const int ready = ::poll(&wait, 1, int(qMax<qint64>(0, deadline.remainingTime())));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            hung = true;
            ::kill(child, SIGKILL);
            break;
        }
        char buffer[4096];
        const ssize_t n = ::read(pipe[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        answer.append(buffer, n);
    }
    ::close(pipe[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (hung)
        return "hung";
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? answer : QByteArray("died");
}

} // namespace testsupport
