#include "platform/KeptCopy.h"

#include "platform/ReplacingFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The head: this line, the file's name (percent-encoded bytes), its device
// and inode, the new bytes' size and SHA-256, then an empty line.
const QByteArray kMagic = "Lumetra 9.1 Kept Bytes\r\n";
const QByteArray kFileKey = "File: ";
const QByteArray kIdentityKey = "Identity: ";
const QByteArray kNewKey = "New: ";
const QByteArray kHeadEnd = "\r\n\r\n";
// A head is never longer: a path takes at most 4096 bytes, thrice that encoded.
constexpr qsizetype kMaxHeadBytes = 32 * 1024;

const QString kPartEnding = QStringLiteral(".part");
const QString kNameEnding = QStringLiteral(".XXXXXX.part");
constexpr int kNameAttempts = 100;

QByteArray digestOf(const QByteArray& Bytes)
{
    return QCryptographicHash::hash(Bytes, QCryptographicHash::Sha256).toHex();
}

// Copies the bytes from From's position on to To's; 0 or the system's
// reason. Copied counts them.
int copyBytes(int From, int To, qint64& Copied)
{
    Copied = 0;
    QByteArray block(64 * 1024, Qt::Uninitialized);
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

int writeAll(int Fd, const QByteArray& Bytes)
{
    for (qsizetype at = 0; at < Bytes.size();) {
        const ssize_t n = ::write(Fd, Bytes.constData() + at, size_t(Bytes.size() - at));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        at += n;
    }
    return 0;
}

// The bytes of the file open at Fd from At on; false where they cannot be read.
bool readFrom(int Fd, qint64 At, QByteArray& Bytes)
{
    QFile file;
    if (!file.open(Fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle) || !file.seek(At))
        return false;
    Bytes = file.readAll();
    return file.error() == QFileDevice::NoError;
}

} // namespace

KeptCopy::~KeptCopy()
{
    close();
}

KeptCopy::KeptCopy(KeptCopy&& Other) noexcept
{
    *this = std::move(Other);
}

KeptCopy& KeptCopy::operator=(KeptCopy&& Other) noexcept
{
    if (this == &Other)
        return *this;
    close();
    fd_ = std::exchange(Other.fd_, -1);
    name_ = std::move(Other.name_);
    file_ = std::move(Other.file_);
    device_ = Other.device_;
    inode_ = Other.inode_;
    newSize_ = Other.newSize_;
    newDigest_ = std::move(Other.newDigest_);
    headSize_ = Other.headSize_;
    return *this;
}

void KeptCopy::close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

QString KeptCopy::Name() const
{
    return QFile::decodeName(name_);
}

bool KeptCopy::BelongsTo(const QString& File) const
{
    if (QFileInfo(File).absoluteFilePath() == file_)
        return true;
    struct stat st {};
    return ::stat(QFile::encodeName(File).constData(), &st) == 0 && st.st_dev == device_ && st.st_ino == inode_;
}

int KeptCopy::Make(const QString& Folder, const QString& File, const QByteArray& NewBytes, bool Sync)
{
    close();
    const QByteArray folder = QFile::encodeName(Folder);
    if (::mkdir(folder.constData(), 0700) != 0 && errno != EEXIST)
        return errno;
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return errno;
    // A look through the folder meanwhile does not take the copy for one
    // left unwhole: it is locked before the folder is let go.
    ::flock(dir, LOCK_SH);
    const QByteArray stem =
        QFile::encodeName(Folder + QLatin1Char('/') + NameWithin(QFileInfo(File).fileName(), kNameEnding) +
                          QLatin1Char('.'));
    QByteArray part;
    for (int attempt = 0; attempt < kNameAttempts && fd_ < 0; ++attempt) {
        name_ = stem + RandomLetters(6).toLatin1();
        part = name_ + QFile::encodeName(kPartEnding);
        if (::access(name_.constData(), F_OK) == 0)
            continue;
        fd_ = ::open(part.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd_ < 0 && errno != EEXIST)
            break;
    }
    const bool created = fd_ >= 0;
    int reason = created ? 0 : errno;
    if (created)
        ::flock(fd_, LOCK_EX);
    ::flock(dir, LOCK_UN);

    file_ = File;
    struct stat st {};
    const int from = reason == 0 ? ::open(QFile::encodeName(File).constData(), O_RDONLY | O_CLOEXEC) : -1;
    if (reason == 0 && (from < 0 || ::fstat(from, &st) != 0))
        reason = errno;
    device_ = st.st_dev;
    inode_ = st.st_ino;
    newSize_ = NewBytes.size();
    newDigest_ = digestOf(NewBytes);
    const QByteArray head = kMagic + kFileKey + QFile::encodeName(File).toPercentEncoding("/") + "\r\n" +
                            kIdentityKey + QByteArray::number(quint64(device_)) + ' ' +
                            QByteArray::number(quint64(inode_)) + "\r\n" + kNewKey + QByteArray::number(newSize_) +
                            ' ' + newDigest_ + kHeadEnd;
    headSize_ = head.size();
    qint64 copied = 0;
    if (reason == 0)
        reason = writeAll(fd_, head);
    if (reason == 0)
        reason = copyBytes(from, fd_, copied);
    if (from >= 0)
        ::close(from);
    if (reason == 0 && Sync && ::fsync(fd_) != 0 && errno != EINVAL)
        reason = errno;
    // Whole: it takes its name, which a stopped machine keeps too.
    if (reason == 0 && std::rename(part.constData(), name_.constData()) != 0)
        reason = errno;
    if (reason == 0 && Sync)
        ::fsync(dir);
    ::close(dir);
    if (reason == 0)
        return 0;
    if (created)
        ::unlink(part.constData());
    else
        name_.clear();
    close();
    return reason;
}

int KeptCopy::PutBack(bool Sync) const
{
    if (fd_ < 0)
        return EBADF;
    if (::lseek(fd_, headSize_, SEEK_SET) < 0)
        return errno;
    const int to = ::open(QFile::encodeName(file_).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (to < 0)
        return errno;
    qint64 copied = 0;
    int reason = copyBytes(fd_, to, copied);
    if (reason == 0 && ::ftruncate(to, copied) != 0)
        reason = errno;
    if (reason == 0 && Sync && ::fsync(to) != 0 && errno != EINVAL)
        reason = errno;
    if (::close(to) != 0 && reason == 0)
        reason = errno;
    return reason;
}

void KeptCopy::Remove()
{
    if (fd_ >= 0 && !name_.isEmpty())
        ::unlink(name_.constData());
    close();
}

bool KeptCopy::readHead()
{
    QByteArray start(kMaxHeadBytes, Qt::Uninitialized);
    const ssize_t n = ::pread(fd_, start.data(), size_t(start.size()), 0);
    if (n < 0)
        return false;
    start.truncate(n);
    const qsizetype end = start.indexOf(kHeadEnd);
    if (!start.startsWith(kMagic) || end < 0)
        return false;
    const QList<QByteArray> lines = start.left(end).split('\n');
    bool named = false;
    bool identified = false;
    bool sized = false;
    for (QByteArray line : lines) {
        line = line.trimmed();
        if (line.startsWith(kFileKey)) {
            file_ = QFile::decodeName(QByteArray::fromPercentEncoding(line.mid(kFileKey.size())));
            named = !file_.isEmpty();
        } else if (line.startsWith(kIdentityKey)) {
            const QList<QByteArray> parts = line.mid(kIdentityKey.size()).split(' ');
            device_ = dev_t(parts.value(0).toULongLong(&identified));
            inode_ = ino_t(parts.value(1).toULongLong(&identified));
        } else if (line.startsWith(kNewKey)) {
            const QList<QByteArray> parts = line.mid(kNewKey.size()).split(' ');
            newSize_ = parts.value(0).toLongLong(&sized);
            newDigest_ = parts.value(1);
        }
    }
    headSize_ = end + kHeadEnd.size();
    return named && identified && sized && !newDigest_.isEmpty();
}

bool KeptCopy::settled() const
{
    QFile file(file_);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray now = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    if (now.size() == newSize_ && digestOf(now) == newDigest_)
        return true;
    QByteArray old;
    return readFrom(fd_, headSize_, old) && old == now;
}

std::vector<KeptCopy> UnfinishedSaves(const QString& Folder)
{
    std::vector<KeptCopy> found;
    const int dir = ::open(QFile::encodeName(Folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return found;
    // A copy being made is locked before this look can see it.
    ::flock(dir, LOCK_EX);
    const QStringList names = QDir(Folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& name : names) {
        KeptCopy copy;
        copy.name_ = QFile::encodeName(Folder + QLatin1Char('/') + name);
        copy.fd_ = ::open(copy.name_.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        // Held by a save or a question that runs now.
        if (copy.fd_ < 0 || ::flock(copy.fd_, LOCK_EX | LOCK_NB) != 0)
            continue;
        if (name.endsWith(kPartEnding)) {
            // Never whole: its file was not touched yet.
            QByteArray start(kMagic.size(), Qt::Uninitialized);
            const ssize_t n = ::pread(copy.fd_, start.data(), size_t(start.size()), 0);
            if (n >= 0 && kMagic.startsWith(start.left(n)))
                copy.Remove();
            continue;
        }
        if (!copy.readHead())
            continue;
        if (copy.settled()) {
            copy.Remove();
            continue;
        }
        found.push_back(std::move(copy));
    }
    ::flock(dir, LOCK_UN);
    ::close(dir);
    return found;
}
