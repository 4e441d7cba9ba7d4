// Counts the new versions a file gets while one lives: a file renamed onto
// its name or the file written in place and closed, as the kernel reports
// them (inotify on its folder), so a test sees how often the program saved
// it without any hook in the program.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cerrno>

#include <sys/inotify.h>
#include <unistd.h>

namespace testsupport {

class FileWrites {
public:
    explicit FileWrites(const QString& FileName)
        : name_(QFile::encodeName(QFileInfo(FileName).fileName())),
          fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (fd_ >= 0 && ::inotify_add_watch(fd_, QFile::encodeName(QFileInfo(FileName).absolutePath()).constData(),
                                            IN_MOVED_TO | IN_CLOSE_WRITE) < 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~FileWrites()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileWrites(const FileWrites&) = delete;
    FileWrites& operator=(const FileWrites&) = delete;

    // The versions so far; -1 where the folder cannot be watched or events
    // were lost. The kernel queues an event as the call that caused it
    // returns: nothing to wait for.
    int Count()
    {
        if (fd_ < 0)
            return -1;
        alignas(inotify_event) char buffer[64 * 1024];
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->mask & IN_Q_OVERFLOW)
                    lost_ = true;
                else if (event->len > 0 && name_ == event->name)
                    ++count_;
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return lost_ ? -1 : count_;
    }

private:
    QByteArray name_;
    int fd_;
    int count_ = 0;
    bool lost_ = false;
};

} // namespace testsupport
