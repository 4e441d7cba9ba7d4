#include "platform/ReplacingFile.h"

#include "platform/SystemError.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Pieces are gathered to this size before they go to the system.
constexpr qsizetype kBufferBytes = 64 * 1024;

// A link to a link is followed this deep, as far as QSaveFile goes.
constexpr int kMaxLinkDepth = 128;

const QString kNewEnding = QStringLiteral(".XXXXXX");

// Random names tried before a folder is taken as full of them.
constexpr int kNameAttempts = 100;

// The file a write to FileName replaces: a link's target, not the link.
QString replacedFile(const QString& FileName)
{
    QFileInfo info(FileName);
    for (int depth = 0; depth < kMaxLinkDepth && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.isSymLink() ? FileName : info.filePath();
}

QString randomLetters(int Count)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString s;
    for (int i = 0; i < Count; ++i)
        s += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)]);
    return s;
}

} // namespace

QString NameWithin(const QString& Name, const QString& Ending)
{
    const qsizetype room = kMaxFileNameBytes - QFile::encodeName(Ending).size();
    qsizetype bytes = QFile::encodeName(Name).size();
    QString cut = Name;
    while (!cut.isEmpty() && bytes > room) {
        const qsizetype n = cut.size() >= 2 && cut.back().isLowSurrogate() && cut.at(cut.size() - 2).isHighSurrogate()
                                ? 2
                                : 1;
        bytes -= QFile::encodeName(cut.right(n)).size();
        cut.chop(n);
    }
    return cut;
}

ReplacingFile::ReplacingFile(const QString& FileName, Sync Sync)
    : target_(replacedFile(FileName))
    , sync_(Sync)
{
}

ReplacingFile::~ReplacingFile()
{
    Cancel();
}

bool ReplacingFile::fail(QString& Error, int Errno)
{
    Cancel();
    failure_ = SystemErrorText(Errno);
    Error = failure_;
    return false;
}

bool ReplacingFile::failedBefore(QString& Error) const
{
    Error = failure_.isEmpty() ? SystemErrorText(EBADF) : failure_;
    return false;
}

bool ReplacingFile::Open(QString& Error)
{
    if (fd_ >= 0)
        return true;
    const QByteArray target = QFile::encodeName(target_);
    struct stat old {};
    const bool exists = ::stat(target.constData(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode))
        return fail(Error, EISDIR);
    // A file the user may not change is not replaced behind its back.
    if (exists && ::access(target.constData(), W_OK) != 0)
        return fail(Error, errno);
    const QFileInfo info(target_);
    stem_ = QFile::encodeName(info.absolutePath() + QLatin1Char('/') + NameWithin(info.fileName(), kNewEnding) +
                              QLatin1Char('.'));
    // Private until it has the old file's permissions.
    const mode_t mode = exists ? 0600 : 0666;
    // A file without a name in the target's folder: a write killed midway
    // leaves nothing behind. It is named in Commit, through /proc.
    const bool unnamed = ::access("/proc/self/fd", X_OK) == 0;
    if (unnamed)
        fd_ = ::open(QFile::encodeName(info.absolutePath()).constData(), O_WRONLY | O_TMPFILE | O_CLOEXEC, mode);
    // File systems without unnamed files (and old kernels) say so with one
    // of these; any other reason is the folder's own.
    if (unnamed && fd_ < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        return fail(Error, errno);
    if (fd_ < 0) {
        const int reason = createNamed(mode);
        if (reason != 0)
            return fail(Error, reason);
    }
    if (exists)
        ::fchmod(fd_, old.st_mode & 07777);
    return true;
}

int ReplacingFile::createNamed(mode_t Mode)
{
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        newName_ = newName();
        fd_ = ::open(newName_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, Mode);
        if (fd_ >= 0)
            return 0;
        if (errno != EEXIST)
            break;
    }
    const int reason = errno;
    newName_.clear();
    return reason;
}

int ReplacingFile::nameUnnamed()
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd_);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const QByteArray name = newName();
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0) {
            newName_ = name;
            return 0;
        }
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

QByteArray ReplacingFile::newName() const
{
    return stem_ + randomLetters(kNewEnding.size() - 1).toLatin1();
}

bool ReplacingFile::writeOut(const char* Data, qsizetype Size, QString& Error)
{
    const char* data = Data;
    qsizetype left = Size;
    while (left > 0) {
        const ssize_t n = ::write(fd_, data, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(Error, errno);
        }
        data += n;
        left -= n;
    }
    return true;
}

bool ReplacingFile::flushBuffer(QString& Error)
{
    if (!writeOut(buffer_.constData(), buffer_.size(), Error))
        return false;
    buffer_.clear();
    return true;
}

bool ReplacingFile::Write(const QByteArray& Bytes, QString& Error)
{
    if (fd_ < 0)
        return failedBefore(Error);
    // A whole file in one piece goes out as it is, small pieces gathered.
    if (buffer_.isEmpty() && Bytes.size() >= kBufferBytes)
        return writeOut(Bytes.constData(), Bytes.size(), Error);
    buffer_ += Bytes;
    return buffer_.size() < kBufferBytes || flushBuffer(Error);
}

bool ReplacingFile::Commit(QString& Error)
{
    if (fd_ < 0)
        return failedBefore(Error);
    if (!flushBuffer(Error))
        return false;
    // Some file systems (network, quota) learn that the disk is full only
    // here. A file that cannot be synced at all (EINVAL) is as written as it
    // can be.
    if (sync_ == Sync::ToDisk && ::fsync(fd_) != 0 && errno != EINVAL)
        return fail(Error, errno);
    // The bytes are all there: the file gets its name beside the target.
    if (newName_.isEmpty()) {
        const int reason = nameUnnamed();
        if (reason != 0)
            return fail(Error, reason);
    }
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        return fail(Error, errno);
    // rename() replaces the old file in one step.
    if (std::rename(newName_.constData(), QFile::encodeName(target_).constData()) != 0)
        return fail(Error, errno);
    newName_.clear();
    return true;
}

void ReplacingFile::Cancel()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!newName_.isEmpty())
        ::unlink(newName_.constData());
    newName_.clear();
    buffer_.clear();
}

bool WriteFileReplacing(const QString& FileName, const QByteArray& Bytes, QString& Error)
{
    ReplacingFile file(FileName);
    return file.Open(Error) && file.Write(Bytes, Error) && file.Commit(Error);
}
