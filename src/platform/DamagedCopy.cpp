#include "platform/DamagedCopy.h"

#include "platform/KeptCopyFiles.h"
#include "platform/UserFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Whether the file open at Two holds, from its start, the bytes of the one
// open at One (as long as each other: the caller compared their sizes).
bool sameBytes(int One, int Two)
{
    QByteArray theirs;
    qint64 at = 0;
    return keptcopy::ReadBlocks(One, 0, at, [&](const char* Data, qsizetype Bytes) {
               theirs.resize(Bytes);
               const ssize_t n = ::pread(Two, theirs.data(), size_t(Bytes), at);
               return n == Bytes && std::memcmp(Data, theirs.constData(), size_t(Bytes)) == 0 ? 0 : EIO;
           }) == 0;
}

// Where the owner cannot be given, the copy stays its maker's, who could
// read the file; where the group cannot be, the group's bits go (the copy's
// group is not the file's).
void giveRights(int Fd, const struct stat& File)
{
    mode_t mode = File.st_mode & 0777;
    if (::fchown(Fd, File.st_uid, File.st_gid) != 0 && ::fchown(Fd, uid_t(-1), File.st_gid) != 0)
        mode &= ~mode_t(070);
    // A file system with one mode for all its files keeps the one it gave.
    ::fchmod(Fd, mode);
}

} // namespace

DamagedCopyResult KeepDamagedCopy(const QString& FileName, const std::function<bool(const struct stat&)>& IsVersion,
                                  QString& Aside)
{
    QFile source;
    QString error;
    struct stat st {};
    if (OpenUserFile(FileName, source, error) != UserFileRead::Done || ::fstat(source.handle(), &st) != 0)
        return DamagedCopyResult::Failed;
    if (!IsVersion(st))
        return DamagedCopyResult::Replaced;
    const QFileInfo info(FileName);
    const QString prefix = info.fileName() + QStringLiteral(".damaged");
    const QDir dir = info.dir();
    for (const QFileInfo& kept : dir.entryInfoList(QDir::Files | QDir::Hidden)) {
        if (!kept.fileName().startsWith(prefix) || kept.size() != st.st_size)
            continue;
        QFile old;
        if (OpenUserFile(kept.filePath(), old, error) == UserFileRead::Done && sameBytes(source.handle(), old.handle()))
            return DamagedCopyResult::KeptBefore;
    }
    const QString stem = dir.filePath(prefix + QLatin1Char('-') +
                                      QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    for (int n = 1; n < 1000; ++n) {
        const QString aside = n == 1 ? stem : stem + QLatin1Char('-') + QString::number(n);
        const QByteArray name = QFile::encodeName(aside);
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue; // another damage kept in the same second
            break;
        }
        qint64 copied = 0;
        const bool whole = keptcopy::CopyBytes(source.handle(), 0, fd, 0, copied) == 0;
        if (whole)
            giveRights(fd, st);
        if (::close(fd) != 0 || !whole) {
            ::unlink(name.constData());
            break;
        }
        Aside = aside;
        return DamagedCopyResult::Kept;
    }
    return DamagedCopyResult::Failed;
}
