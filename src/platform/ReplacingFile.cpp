#include "platform/ReplacingFile.h"

#include "platform/SystemError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <functional>

#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// Pieces are gathered to this size before they go to the system.
constexpr qsizetype kBufferBytes = 64 * 1024;

// A link to a link is followed this deep, as far as QSaveFile goes.
constexpr int kMaxLinkDepth = 128;

const QString kNewEnding = QStringLiteral(".XXXXXX");

// Random names tried before a folder is taken as full of them.
constexpr int kNameAttempts = 100;

// A new file that cannot take the old one's owner, group or attributes.
constexpr int kNotTheSameFile = -1;

QString& keepFolder()
{
    static QString folder;
    return folder;
}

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

// Copies the bytes from From's position on to To's; 0 or the system's
// reason. Copied counts them.
int copyBytes(int From, int To, qint64& Copied)
{
    Copied = 0;
    QByteArray block(int(kBufferBytes), Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::read(From, block.data(), size_t(block.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return 0;
        for (ssize_t at = 0; at < n;) {
            const ssize_t w = ::write(To, block.constData() + at, size_t(n - at));
            if (w < 0 && errno == EINTR)
                continue;
            if (w < 0)
                return errno;
            at += w;
        }
        Copied += n;
    }
}

// What a call of the attribute family answers, however long (it is asked
// for the size first, and again when the answer grew meanwhile). False with
// errno set where it fails.
bool askAttributes(const std::function<ssize_t(char*, size_t)>& Call, QByteArray& Answer)
{
    for (;;) {
        const ssize_t size = Call(nullptr, 0);
        if (size < 0)
            return false;
        Answer.resize(size);
        const ssize_t n = Call(Answer.data(), size_t(Answer.size()));
        if (n >= 0) {
            Answer.resize(n);
            return true;
        }
        if (errno != ERANGE)
            return false;
    }
}

// The names of the extended attributes a list call gives; a file system
// without them has none. False where they cannot be read.
bool attributeNames(const std::function<ssize_t(char*, size_t)>& List, QList<QByteArray>& Names)
{
    QByteArray list;
    if (!askAttributes(List, list))
        return errno == ENOTSUP;
    Names = list.split('\0');
    Names.removeAll(QByteArray());
    return true;
}

// Path's extended attributes (its access list among them) on the file open
// at Fd, and none besides (a folder's default access list the new file got).
bool copyAttributes(const QByteArray& Path, int Fd)
{
    QList<QByteArray> names;
    if (!attributeNames([&](char* B, size_t S) { return ::listxattr(Path.constData(), B, S); }, names))
        return false;
    for (const QByteArray& name : std::as_const(names)) {
        QByteArray value;
        if (!askAttributes([&](char* B, size_t S) { return ::getxattr(Path.constData(), name.constData(), B, S); },
                           value) ||
            ::fsetxattr(Fd, name.constData(), value.constData(), size_t(value.size()), 0) != 0)
            return false;
    }
    QList<QByteArray> given;
    if (!attributeNames([&](char* B, size_t S) { return ::flistxattr(Fd, B, S); }, given))
        return false;
    for (const QByteArray& name : std::as_const(given)) {
        if (!names.contains(name) && ::fremovexattr(Fd, name.constData()) != 0)
            return false;
    }
    return true;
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

void ReplacingFile::SetKeepFolder(const QString& Folder)
{
    keepFolder() = Folder;
}

bool ReplacingFile::fail(QString& Error, int Errno)
{
    return fail(Error, SystemErrorText(Errno));
}

bool ReplacingFile::fail(QString& Error, const QString& Reason)
{
    Cancel();
    failure_ = Reason;
    // Nothing is lost: the user is told where the old bytes are.
    if (!keptAt_.isEmpty())
        failure_ += QStringLiteral("（原内容保存在 ") + keptAt_ + QStringLiteral("）");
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
    exists_ = ::stat(target.constData(), &old_) == 0;
    if (exists_ && S_ISDIR(old_.st_mode))
        return fail(Error, EISDIR);
    // A file the user may not change is not replaced behind its back.
    if (exists_ && ::access(target.constData(), W_OK) != 0)
        return fail(Error, errno);
    const QFileInfo info(target_);
    stem_ = QFile::encodeName(info.absolutePath() + QLatin1Char('/') + NameWithin(info.fileName(), kNewEnding) +
                              QLatin1Char('.'));
    const bool regular = exists_ && S_ISREG(old_.st_mode);
    // A new file would carry this one name only: the others would keep the
    // old bytes.
    if (regular && old_.st_nlink > 1)
        return openInPlace(Error);
    const int reason = openNew();
    if (reason == 0)
        return true;
    // The folder takes no new file, or a new one cannot be this file.
    if (regular && (reason == kNotTheSameFile || reason == EACCES || reason == EPERM))
        return openInPlace(Error);
    return fail(Error, reason == kNotTheSameFile ? EPERM : reason);
}

int ReplacingFile::openNew()
{
    const QFileInfo info(target_);
    // Private until it has the old file's identity.
    const mode_t mode = exists_ ? 0600 : 0666;
    // A file without a name in the target's folder: a write killed midway
    // leaves nothing behind. It is named in Commit, through /proc. Open for
    // reading too: its bytes go into the target itself should the folder
    // refuse the name.
    const bool unnamed = ::access("/proc/self/fd", X_OK) == 0;
    if (unnamed)
        fd_ = ::open(QFile::encodeName(info.absolutePath()).constData(), O_RDWR | O_TMPFILE | O_CLOEXEC, mode);
    // File systems without unnamed files (and old kernels) say so with one
    // of these; any other reason is the folder's own.
    if (unnamed && fd_ < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        return errno;
    if (fd_ < 0) {
        const int reason = createNamed(mode);
        if (reason != 0)
            return reason;
    }
    if (exists_ && !takeIdentity()) {
        dropNew();
        return kNotTheSameFile;
    }
    return 0;
}

bool ReplacingFile::takeIdentity()
{
    struct stat now {};
    if (::fstat(fd_, &now) != 0)
        return false;
    if ((now.st_uid != old_.st_uid || now.st_gid != old_.st_gid) && ::fchown(fd_, old_.st_uid, old_.st_gid) != 0)
        return false;
    if (!copyAttributes(QFile::encodeName(target_), fd_))
        return false;
    // Last: a new owner clears the set-id bits, and where there is an access
    // list the group's bits are its mask, as they were. A file system with
    // one mode for all its files refuses any other, and gave that one.
    if (::fchmod(fd_, old_.st_mode & 07777) == 0)
        return true;
    return ::fstat(fd_, &now) == 0 && (now.st_mode & 07777) == (old_.st_mode & 07777);
}

void ReplacingFile::dropNew()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!newName_.isEmpty())
        ::unlink(newName_.constData());
    newName_.clear();
}

int ReplacingFile::createNamed(mode_t Mode)
{
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        newName_ = newName();
        fd_ = ::open(newName_.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, Mode);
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

bool ReplacingFile::openInPlace(QString& Error)
{
    inPlace_ = true;
    // Not emptied: the old bytes stay until the new ones are written over them.
    fd_ = ::open(QFile::encodeName(target_).constData(), O_WRONLY | O_CLOEXEC);
    if (fd_ < 0)
        return fail(Error, errno);
    return keepOldBytes(Error);
}

bool ReplacingFile::keepOldBytes(QString& Error)
{
    const int from = ::open(QFile::encodeName(target_).constData(), O_RDONLY | O_CLOEXEC);
    if (from < 0)
        return fail(Error, errno);
    const QString folder = keepFolder().isEmpty() ? QDir::tempPath() : keepFolder();
    const QByteArray stem =
        QFile::encodeName(folder + QLatin1Char('/') + NameWithin(QFileInfo(target_).fileName(), kNewEnding) +
                          QLatin1Char('.'));
    int to = -1;
    for (int attempt = 0; attempt < kNameAttempts && to < 0; ++attempt) {
        keepName_ = stem + randomLetters(kNewEnding.size() - 1).toLatin1();
        to = ::open(keepName_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (to < 0 && errno != EEXIST)
            break;
    }
    int reason = to < 0 ? errno : 0;
    if (to < 0)
        keepName_.clear();
    qint64 copied = 0;
    if (reason == 0)
        reason = copyBytes(from, to, copied);
    if (reason == 0 && sync_ == Sync::ToDisk && ::fsync(to) != 0 && errno != EINVAL)
        reason = errno;
    if (to >= 0 && ::close(to) != 0 && reason == 0)
        reason = errno;
    ::close(from);
    if (reason == 0)
        return true;
    // The copy is what refused, not the user's file.
    const QString copy = keepName_.isEmpty() ? folder : QFile::decodeName(keepName_);
    return fail(Error, QStringLiteral("原文件的副本未能写入 ") + copy + QLatin1Char(':') + SystemErrorText(reason));
}

bool ReplacingFile::putBackOldBytes()
{
    const int from = ::open(keepName_.constData(), O_RDONLY | O_CLOEXEC);
    if (from < 0)
        return false;
    const int to = ::open(QFile::encodeName(target_).constData(), O_WRONLY | O_CLOEXEC);
    qint64 copied = 0;
    int reason = to < 0 ? errno : copyBytes(from, to, copied);
    if (reason == 0 && ::ftruncate(to, copied) != 0)
        reason = errno;
    if (reason == 0 && sync_ == Sync::ToDisk && ::fsync(to) != 0 && errno != EINVAL)
        reason = errno;
    if (to >= 0 && ::close(to) != 0 && reason == 0)
        reason = errno;
    ::close(from);
    return reason == 0;
}

bool ReplacingFile::moveIntoPlace(int From, QString& Error)
{
    if (!openInPlace(Error)) {
        ::close(From);
        return false;
    }
    touched_ = true;
    int reason = ::lseek(From, 0, SEEK_SET) < 0 ? errno : copyBytes(From, fd_, written_);
    ::close(From);
    if (reason != 0)
        return fail(Error, reason);
    if (!newName_.isEmpty())
        ::unlink(newName_.constData());
    newName_.clear();
    return commitInPlace(Error);
}

bool ReplacingFile::commitInPlace(QString& Error)
{
    // The new bytes may be fewer than the old.
    if (::ftruncate(fd_, written_) != 0)
        return fail(Error, errno);
    if (sync_ == Sync::ToDisk && ::fsync(fd_) != 0 && errno != EINVAL)
        return fail(Error, errno);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        return fail(Error, errno);
    ::unlink(keepName_.constData());
    keepName_.clear();
    touched_ = false;
    return true;
}

bool ReplacingFile::writeOut(const char* Data, qsizetype Size, QString& Error)
{
    const char* data = Data;
    qsizetype left = Size;
    if (inPlace_ && left > 0)
        touched_ = true;
    while (left > 0) {
        const ssize_t n = ::write(fd_, data, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(Error, errno);
        }
        data += n;
        left -= n;
        written_ += n;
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
    if (inPlace_)
        return commitInPlace(Error);
    // Some file systems (network, quota) learn that the disk is full only
    // here. A file that cannot be synced at all (EINVAL) is as written as it
    // can be.
    if (sync_ == Sync::ToDisk && ::fsync(fd_) != 0 && errno != EINVAL)
        return fail(Error, errno);
    // The folder refuses a name beside the file or the rename over it: the
    // file itself takes the bytes.
    const bool mayGoInPlace = exists_ && S_ISREG(old_.st_mode);
    const auto refused = [mayGoInPlace](int Reason) { return mayGoInPlace && (Reason == EACCES || Reason == EPERM); };
    // The bytes are all there: the file gets its name beside the target.
    if (newName_.isEmpty()) {
        const int reason = nameUnnamed();
        if (reason != 0 && refused(reason)) {
            const int from = fd_;
            fd_ = -1;
            return moveIntoPlace(from, Error);
        }
        if (reason != 0)
            return fail(Error, reason);
    }
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        return fail(Error, errno);
    // rename() replaces the old file in one step.
    if (std::rename(newName_.constData(), QFile::encodeName(target_).constData()) != 0) {
        const int reason = errno;
        const int from = refused(reason) ? ::open(newName_.constData(), O_RDONLY | O_CLOEXEC) : -1;
        if (from >= 0)
            return moveIntoPlace(from, Error);
        return fail(Error, reason);
    }
    newName_.clear();
    return true;
}

void ReplacingFile::Cancel()
{
    dropNew();
    buffer_.clear();
    // Written in place: the old bytes go back, and their copy goes once
    // they are there again (kept, and named, where they cannot be).
    if (!keepName_.isEmpty()) {
        if (!touched_ || putBackOldBytes())
            ::unlink(keepName_.constData());
        else
            keptAt_ = QFile::decodeName(keepName_);
        keepName_.clear();
    }
    touched_ = false;
}

bool WriteFileReplacing(const QString& FileName, const QByteArray& Bytes, QString& Error)
{
    ReplacingFile file(FileName);
    return file.Open(Error) && file.Write(Bytes, Error) && file.Commit(Error);
}
