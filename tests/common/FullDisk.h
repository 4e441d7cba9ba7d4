// A disk without room, a read-only one, or little memory, for one piece of
// work, which runs in a child process (a fork of the test), so the test
// itself keeps its files and folders. The kernel refuses the bytes
// themselves: no file routine of ours is replaced.
// What the work returns comes back to the test as text; "died" where the
// child did not end normally, "hung" where it did not end within the patient
// wait. The child has only the test's own thread: work that waits for one of
// Qt's helper threads (painting a shown window does) must be kept out of it.
#pragma once

#include "common/TestSupport.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QThreadPool>

#include <cerrno>
#include <csignal>
#include <functional>

#include <fcntl.h>
#include <grp.h>
#include <linux/loop.h>
#include <poll.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

// The threads of this process other than the calling one, by name; empty
// once only the caller runs.
inline QStringList OtherThreads()
{
    QStringList names;
    const QString self = QString::number(::gettid());
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (task == self)
            continue;
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        names << (comm.open(QIODevice::ReadOnly) ? QString::fromUtf8(comm.readAll().trimmed()) : task);
    }
    return names;
}

// Forks a child once the test's thread runs alone: a fork copies only the
// calling thread, and a lock another thread held at that moment (the
// allocator's, say) stays locked in the child for good. So it waits until
// the others have ended (a writer started on another thread has finished);
// a test that keeps some running gets "other threads run: …" in Failure,
// naming them, instead of hanging now and then. The child's id (0 in the
// child), or -1 with Failure set.
inline pid_t ForkAlone(QByteArray& Failure)
{
    // The shared pool's idle threads end now, not when they expire.
    QThreadPool::globalInstance()->waitForDone(kPatientWaitMs);
    const QDeadlineTimer alone(kPatientWaitMs);
    QStringList others;
    while (!(others = OtherThreads()).isEmpty() && !alone.hasExpired())
        ::usleep(1000);
    if (!others.isEmpty()) {
        Failure = "other threads run: " + others.join(u',').toUtf8();
        return -1;
    }
    const pid_t child = ::fork();
    if (child < 0)
        Failure = "no child";
    return child;
}

// Runs Work in a child process once Prepare, run there first, has answered
// nothing; what Prepare answers otherwise comes back instead (forked as
// ForkAlone forks).
inline QByteArray InAChild(const std::function<QByteArray()>& Prepare, const std::function<QByteArray()>& Work)
{
    int pipe[2];
    if (::pipe(pipe) != 0)
        return "no pipe";
    QByteArray failure;
    const pid_t child = ForkAlone(failure);
    if (child < 0) {
        ::close(pipe[0]);
        ::close(pipe[1]);
        return failure;
    }
    if (child == 0) {
        ::close(pipe[0]);
        QByteArray answer;
        // What the work throws ends the child here ("died"): it never goes
        // back into the test, which would run on in two processes.
        try {
            answer = Prepare();
            if (answer.isEmpty())
                answer = Work();
        } catch (...) {
            ::_exit(1);
        }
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

// Work in a child process whose files cannot grow past Room bytes, with
// SIGXFSZ ignored, so every write past that fails as on a full disk.
inline QByteArray OnAFullDisk(const std::function<QByteArray()>& Work, rlim_t Room = 0)
{
    return InAChild(
        [Room] {
            const rlimit room{Room, Room};
            ::setrlimit(RLIMIT_FSIZE, &room);
            std::signal(SIGXFSZ, SIG_IGN);
            return QByteArray();
        },
        Work);
}

// Work in a child process that may read only what an ordinary user may:
// where the test runs as root, who reads a file whatever its rights, the
// child becomes the user "nobody" first. "no ordinary user" where it cannot.
inline QByteArray AsAnOrdinaryUser(const std::function<QByteArray()>& Work)
{
    return InAChild(
        [] {
            constexpr uid_t nobody = 65534;
            if (::geteuid() != 0)
                return QByteArray();
            const gid_t groups[] = {nobody};
            return ::setgroups(1, groups) == 0 && ::setgid(nobody) == 0 && ::setuid(nobody) == 0
                       ? QByteArray()
                       : QByteArray("no ordinary user");
        },
        Work);
}

// Work in a child process whose data may grow by Room bytes at most past
// what it holds at the fork: a read without a bound dies there at once
// ("died") instead of taking the machine's memory.
inline QByteArray WithBoundedMemory(const std::function<QByteArray()>& Work, rlim_t Room = rlim_t(256) << 20)
{
    return InAChild(
        [Room] {
            QFile status(QStringLiteral("/proc/self/status"));
            rlim_t held = 0;
            if (status.open(QIODevice::ReadOnly))
                for (const QByteArray& line : status.readAll().split('\n'))
                    if (line.startsWith("VmData:"))
                        held = rlim_t(line.mid(7).trimmed().split(' ').value(0).toULongLong()) << 10;
            const rlimit room{held + Room, held + Room};
            return held > 0 && ::setrlimit(RLIMIT_DATA, &room) == 0 ? QByteArray() : QByteArray("no memory limit");
        },
        Work);
}

// Gives the calling process (a child) a mount table of its own, in which
// it may mount: nothing mounted there reaches the test's own. False where
// the system lets it have none.
inline bool MountTableOfItsOwn()
{
    // As root a mount table of its own is enough; otherwise a user
    // namespace lends the right to mount in it.
    if (::unshare(CLONE_NEWNS) != 0) {
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return false;
        const auto put = [](const char* File, const QByteArray& Text) {
            QFile f(QString::fromLatin1(File));
            return f.open(QIODevice::WriteOnly) && f.write(Text) == Text.size();
        };
        put("/proc/self/setgroups", "deny");
        if (!put("/proc/self/uid_map", "0 " + QByteArray::number(uid) + " 1") ||
            !put("/proc/self/gid_map", "0 " + QByteArray::number(gid) + " 1"))
            return false;
    }
    return ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// Image, a disk in a file, mounted at At in the calling process's own
// mount table (a child's) as a file system of Type; '' or why it is not.
inline QByteArray MountLoopDisk(const QString& Image, const QString& At, const char* Type)
{
    if (!MountTableOfItsOwn())
        return "no loop disk";
    const int backing = ::open(QFile::encodeName(Image).constData(), O_RDWR | O_CLOEXEC);
    const int control = ::open("/dev/loop-control", O_RDWR | O_CLOEXEC);
    QByteArray device;
    int loop = -1;
    // Another process may take the free loop device first: the next one.
    for (int attempt = 0; attempt < 5 && backing >= 0 && control >= 0 && loop < 0; ++attempt) {
        const int number = ::ioctl(control, LOOP_CTL_GET_FREE);
        device = "/dev/loop" + QByteArray::number(number);
        loop = number >= 0 ? ::open(device.constData(), O_RDWR | O_CLOEXEC) : -1;
        loop_config config {};
        config.fd = unsigned(backing);
        // Let go of once unmounted and closed (the child's mount table ends
        // with it).
        config.info.lo_flags = LO_FLAGS_AUTOCLEAR;
        if (loop >= 0 && ::ioctl(loop, LOOP_CONFIGURE, &config) != 0) {
            ::close(loop);
            loop = -1;
        }
    }
    const bool mounted =
        loop >= 0 && ::mount(device.constData(), QFile::encodeName(At).constData(), Type, 0, nullptr) == 0;
    for (const int fd : {loop, backing, control}) {
        if (fd >= 0)
            ::close(fd);
    }
    return mounted ? QByteArray() : QByteArray("no loop disk");
}

// Work in a child process that sees Folder as a file system of its own, of
// 256 KB: Setup lays out what it needs there, then Finish makes it the disk
// the test wants, answering '' or why it could not. The test's own Folder
// and the files outside it stay as they are. "no file system" where the
// system lets the test make none (the caller skips).
inline QByteArray OnAFileSystemOfItsOwn(const QString& Folder, const std::function<void()>& Setup,
                                        const std::function<QByteArray()>& Finish,
                                        const std::function<QByteArray()>& Work)
{
    return InAChild(
        [&] {
            const QByteArray folder = QFile::encodeName(Folder);
            if (!MountTableOfItsOwn() || ::mount("lumetra-own", folder.constData(), "tmpfs", 0, "size=256k") != 0)
                return QByteArray("no file system");
            Setup();
            return Finish();
        },
        Work);
}

// A real full disk, also for the files and folders that cannot be made on
// one: what Setup leaves free is filled to the last byte.
inline QByteArray OnAFullFileSystem(const QString& Folder, const std::function<void()>& Setup,
                                    const std::function<QByteArray()>& Work)
{
    const auto fill = [&] {
        const QByteArray folder = QFile::encodeName(Folder);
        const int filler = ::open((folder + "/filler").constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const QByteArray block(64 * 1024, 'x');
        qsizetype written = 0;
        for (ssize_t n = 0; filler >= 0 && (n = ::write(filler, block.constData(), size_t(block.size()))) > 0;)
            written += n;
        // Whatever is smaller than a block fills the last pages.
        for (ssize_t n = 0; filler >= 0 && (n = ::write(filler, block.constData(), 1)) > 0;)
            written += n;
        if (filler >= 0)
            ::close(filler);
        return written > 0 ? QByteArray() : QByteArray("not filled");
    };
    return OnAFileSystemOfItsOwn(Folder, Setup, fill, Work);
}

// A read-only disk, holding what Setup laid out.
inline QByteArray OnAReadOnlyFileSystem(const QString& Folder, const std::function<void()>& Setup,
                                        const std::function<QByteArray()>& Work)
{
    const auto readOnly = [&] {
        const QByteArray folder = QFile::encodeName(Folder);
        return ::mount(nullptr, folder.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0
                   ? QByteArray()
                   : QByteArray("not read-only");
    };
    return OnAFileSystemOfItsOwn(Folder, Setup, readOnly, Work);
}

} // namespace testsupport
