#include "platform/UserFile.h"

#include "platform/SystemError.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

UserFileRead OpenUserFile(const QString& FileName, QFile& File, QString& Error)
{
    File.close();
    const QByteArray name = QFile::encodeName(FileName);
    struct stat st{};
    // What is no regular file is not even opened: opening a device may set
    // it going, and a socket cannot be opened, which would read as a reason
    // of its own.
    if (::stat(name.constData(), &st) == 0 && !S_ISREG(st.st_mode))
        return UserFileRead::NotRegular;
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        Error = SystemErrorText(errno);
        return UserFileRead::Unreadable;
    }
    // Checked again on what was opened: the name may be another file now.
    if (::fstat(fd, &st) != 0) {
        Error = SystemErrorText(errno);
        ::close(fd);
        return UserFileRead::Unreadable;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return UserFileRead::NotRegular;
    }
    File.setFileName(FileName);
    if (!File.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        Error = File.errorString();
        ::close(fd);
        return UserFileRead::Unreadable;
    }
    return UserFileRead::Done;
}

UserFileRead ReadUserFile(const QString& FileName, qint64 MaxBytes, QByteArray& Bytes, QString& Error)
{
    Bytes.clear();
    QFile file;
    const UserFileRead opened = OpenUserFile(FileName, file, Error);
    if (opened != UserFileRead::Done)
        return opened;
    if (file.size() > MaxBytes)
        return UserFileRead::TooLarge;
    QByteArray bytes;
    bytes.reserve(qsizetype(file.size()));
    char piece[64 * 1024];
    for (;;) {
        errno = 0;
        const qint64 got = file.read(piece, sizeof piece);
        if (got < 0) {
            // The system's reason in the interface's words (an I/O error).
            Error = SystemErrorText(errno != 0 ? errno : EIO);
            return UserFileRead::Unreadable;
        }
        if (got == 0)
            break;
        if (bytes.size() + got > MaxBytes)
            return UserFileRead::TooLarge;
        bytes.append(piece, qsizetype(got));
    }
    Bytes = std::move(bytes);
    return UserFileRead::Done;
}
