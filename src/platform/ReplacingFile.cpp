#include "platform/ReplacingFile.h"

#include "platform/SystemError.h"

#include "BuildConfig.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>

#include <fcntl.h>
#include <linux/fiemap.h>
#include <linux/fs.h>
#include <linux/magic.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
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

// File systems that write every changed block anew (copy on write): bytes
// written over old ones need room of their own until the old ones go.
bool writesAnew(const struct statfs& Fs)
{
    constexpr __fsword_t kZfs = 0x2fc12fc1;
    constexpr __fsword_t kBcachefs = 0xca451a4e;
    return Fs.f_type == __fsword_t(BTRFS_SUPER_MAGIC) || Fs.f_type == kZfs || Fs.f_type == kBcachefs;
}

// Whether any of the first Size bytes of the file open at Fd lie in blocks
// it shares with another file (a copy made by reflink): a write puts those
// in new blocks, even where the disk writes others in place.
bool sharesBlocks(int Fd, qint64 Size)
{
    constexpr unsigned kExtents = 32;
    alignas(fiemap) unsigned char space[sizeof(fiemap) + kExtents * sizeof(fiemap_extent)];
    auto* map = reinterpret_cast<fiemap*>(space);
    for (quint64 at = 0; at < quint64(Size);) {
        std::memset(space, 0, sizeof space);
        map->fm_start = at;
        map->fm_length = quint64(Size) - at;
        map->fm_extent_count = kExtents;
        if (::ioctl(Fd, FS_IOC_FIEMAP, map) != 0 || map->fm_mapped_extents == 0)
            return false;
        for (unsigned i = 0; i < map->fm_mapped_extents; ++i) {
            const fiemap_extent& extent = map->fm_extents[i];
            if (extent.fe_flags & FIEMAP_EXTENT_SHARED)
                return true;
            if (extent.fe_flags & FIEMAP_EXTENT_LAST)
                return false;
            at = extent.fe_logical + extent.fe_length;
        }
    }
    return false;
}

// Makes the first Size bytes of the file open at Fd its own where they share
// blocks with another file, their bytes kept: afterwards they are written in
// place. 0, or the full disk's reason. A disk that cannot do so is left as
// it is.
int ownBlocks(int Fd, qint64 Size)
{
    if (!sharesBlocks(Fd, Size))
        return 0;
    // A piece at a time: XFS asks for room for the whole range once more
    // after making it the file's own, which would refuse a file that fits.
    constexpr qint64 kPiece = 64 * 1024;
    for (qint64 at = 0; at < Size; at += kPiece) {
        if (::fallocate(Fd, FALLOC_FL_UNSHARE_RANGE, at, qMin(kPiece, Size - at)) != 0)
            return errno == EOPNOTSUPP || errno == ENOSYS || errno == EINVAL ? 0 : errno;
    }
    return 0;
}

// Takes the blocks that the first Size bytes of the file open at Fd (OldSize
// bytes long) lack, its size kept: its holes among them and whatever lies
// past its end. Only those are asked for: XFS asks for room for the whole
// of a range once more, blocks the file has or not. 0, or the reason.
int takeMissingBlocks(int Fd, qint64 OldSize, qint64 Size)
{
    for (qint64 at = 0; at < Size;) {
        // Past the end all is one hole. A disk that cannot tell its holes
        // is taken as having none.
        qint64 hole = at < OldSize ? qint64(::lseek(Fd, at, SEEK_HOLE)) : at;
        if (hole < 0)
            hole = OldSize;
        if (hole >= Size)
            return 0;
        const qint64 data = hole < OldSize ? qint64(::lseek(Fd, hole, SEEK_DATA)) : -1;
        const qint64 end = data > hole ? qMin(data, Size) : Size;
        if (::fallocate(Fd, FALLOC_FL_KEEP_SIZE, hole, end - hole) != 0)
            return errno;
        at = end;
    }
    return 0;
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

QString RandomLetters(int Count)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString s;
    for (int i = 0; i < Count; ++i)
        s += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)]);
    return s;
}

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

ReplacingFile::ReplacingFile(const QString& FileName, Kind Kind)
    : target_(Kind == ReplacingFile::Kind::UserFile ? replacedFile(FileName) : FileName)
    , kind_(Kind)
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

QString ReplacingFile::KeepFolder()
{
    return keepFolder().isEmpty() ? DefaultKeepFolder() : keepFolder();
}

QString DefaultKeepFolder()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return data.isEmpty() ? QString() : data + QStringLiteral("/" LUMETRA_PRODUCT_VERSION "/原文件副本");
}

bool ReplacingFile::fail(QString& Error, int Errno)
{
    return fail(Error, SystemErrorText(Errno));
}

bool ReplacingFile::fail(QString& Error, const QString& Reason)
{
    Cancel();
    failure_ = Reason;
    // The user is told that the file is damaged and where its old bytes are.
    if (!keptAt_.isEmpty())
        failure_ += QStringLiteral("（文件已损坏，原内容保存在 ") + keptAt_ + QStringLiteral("）");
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
    // A file of the program's own is never reached through a link at its
    // name (one left there would send the user's text wherever it leads):
    // the link itself is replaced.
    exists_ = (kind_ == Kind::UserFile ? ::stat(target.constData(), &old_) : ::lstat(target.constData(), &old_)) == 0;
    const bool link = exists_ && S_ISLNK(old_.st_mode);
    if (exists_ && S_ISDIR(old_.st_mode))
        return fail(Error, EISDIR);
    // A device, a pipe or a socket is no file to replace (nor to write in).
    if (exists_ && !S_ISREG(old_.st_mode) && !link)
        return fail(Error, QStringLiteral("不是普通文件"));
    // A file the user may not change is not replaced behind its back.
    if (exists_ && !link && ::access(target.constData(), W_OK) != 0)
        return fail(Error, errno);
    const QFileInfo info(target_);
    stem_ = QFile::encodeName(info.absolutePath() + QLatin1Char('/') + NameWithin(info.fileName(), kNewEnding) +
                              QLatin1Char('.'));
    // A new file would carry this one name only: the others would keep the
    // old bytes.
    if (keepsFile() && old_.st_nlink > 1)
        return openInPlace(Error);
    const int reason = openNew();
    if (reason == 0)
        return true;
    // The folder takes no new file, or a new one cannot be this file.
    if (keepsFile() && (reason == kNotTheSameFile || reason == EACCES || reason == EPERM))
        return openInPlace(Error);
    return fail(Error, reason == kNotTheSameFile ? EPERM : reason);
}

int ReplacingFile::openNew()
{
    const QFileInfo info(target_);
    // Private until it has the old file's identity; the program's own
    // files stay so.
    const mode_t mode = exists_ || kind_ != Kind::UserFile ? 0600 : 0666;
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
    if (keepsFile() && !takeIdentity()) {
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
    return stem_ + RandomLetters(kNewEnding.size() - 1).toLatin1();
}

bool ReplacingFile::openInPlace(QString& Error)
{
    inPlace_ = true;
    // Not emptied: the old bytes stay until the new ones are all known.
    fd_ = ::open(QFile::encodeName(target_).constData(), O_WRONLY | O_CLOEXEC);
    if (fd_ < 0)
        return fail(Error, errno);
    return true;
}

bool ReplacingFile::moveIntoPlace(int From, QString& Error)
{
    QFile written;
    const bool read = written.open(From, QIODevice::ReadOnly, QFileDevice::DontCloseHandle) && written.seek(0);
    buffer_ = read ? written.readAll() : QByteArray();
    const int reason = !read || written.error() != QFileDevice::NoError ? EIO : 0;
    written.close();
    ::close(From);
    if (!newName_.isEmpty())
        ::unlink(newName_.constData());
    newName_.clear();
    if (reason != 0)
        return fail(Error, reason);
    return openInPlace(Error) && commitInPlace(Error);
}

int ReplacingFile::makeRoom(qint64 Size)
{
    rlimit limit {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && quint64(Size) > limit.rlim_cur)
        return EFBIG;
    struct statfs fs {};
    const bool anew = ::fstatfs(fd_, &fs) == 0 && writesAnew(fs);
    // Elsewhere the old blocks take the new bytes, once they are the file's
    // own: only growth and the holes filled need room, which is taken here,
    // the file's size kept.
    if (!anew) {
        if (const int own = ownBlocks(fd_, qMin<qint64>(Size, old_.st_size)); own != 0)
            return own;
        const int taken = takeMissingBlocks(fd_, old_.st_size, Size);
        if (taken != EOPNOTSUPP && taken != ENOSYS && taken != EINVAL)
            return taken;
    } else if (const int room = takeRoomAnew(Size); room != EOPNOTSUPP) {
        return room;
    }
    // Where the room cannot be taken, it is counted.
    struct statvfs disk {};
    if (::fstatvfs(fd_, &disk) != 0)
        return 0;
    // What ordinary files may still take (a copy-on-write disk counts its
    // free blocks otherwise, room for its own records among them).
    const quint64 free = quint64(disk.f_bavail) * disk.f_frsize;
    const quint64 needed = anew ? quint64(Size) : quint64(qMax<qint64>(0, Size - old_.st_size));
    return free >= needed ? 0 : ENOSPC;
}

int ReplacingFile::takeRoomAnew(qint64 Size)
{
    // Every block rewritten goes to a new place, with the disk's records of
    // it, which the free blocks counted do not promise: the disk is asked
    // for the room itself, beyond the end (the file's bytes and size kept),
    // and it is given back just before the write, which then finds it.
    struct stat before {};
    if (::fstat(fd_, &before) != 0)
        return errno;
    const qint64 block = before.st_blksize > 0 ? before.st_blksize : 4096;
    const qint64 end = (before.st_size + block - 1) / block * block;
    if (Size == 0 || ::fallocate(fd_, FALLOC_FL_KEEP_SIZE, end, Size) == 0) {
        if (Size > 0 && ::ftruncate(fd_, before.st_size) != 0)
            return errno;
        return 0;
    }
    const int reason = errno;
    // Whatever part of it the disk took stays no longer.
    struct stat now {};
    if (::fstat(fd_, &now) == 0 && now.st_blocks > before.st_blocks)
        static_cast<void>(::ftruncate(fd_, before.st_size));
    return reason == ENOSYS || reason == EINVAL ? EOPNOTSUPP : reason;
}

bool ReplacingFile::commitInPlace(QString& Error)
{
    const bool sync = kind_ == Kind::UserFile;
    // The old bytes first, where they can be found again.
    const int kept = kept_.Make(KeepFolder(), target_, buffer_, sync);
    if (kept != 0) {
        const QString copy = kept_.Name().isEmpty() ? KeepFolder() : kept_.Name();
        const QString reason =
            kept == KeptCopy::NoPlaceLeft ? QStringLiteral("此文件没有完成的保存已达上限") : SystemErrorText(kept);
        return fail(Error, QStringLiteral("原文件的副本未能写入 ") + copy + QLatin1Char(':') + reason);
    }
    // Then the room for every new byte: a disk that lacks it fails the
    // write before the file is touched.
    if (const int room = makeRoom(buffer_.size()); room != 0)
        return fail(Error, room);
    for (qsizetype at = 0; at < buffer_.size();) {
        const qsizetype piece = qMin(kBufferBytes, buffer_.size() - at);
        const ssize_t n = ::pwrite(fd_, buffer_.constData() + at, size_t(piece), at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail(Error, errno);
        touched_ = touched_ || n > 0;
        at += n;
    }
    // The new bytes may be fewer than the old.
    if (::ftruncate(fd_, buffer_.size()) != 0)
        return fail(Error, errno);
    touched_ = true;
    if (sync && ::fsync(fd_) != 0 && errno != EINVAL)
        return fail(Error, errno);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        return fail(Error, errno);
    kept_.Ended(sync);
    touched_ = false;
    buffer_.clear();
    return true;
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
    // Into the file itself, the bytes wait until they are all known.
    if (inPlace_) {
        buffer_ += Bytes;
        return true;
    }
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
    if (inPlace_)
        return commitInPlace(Error);
    if (!flushBuffer(Error))
        return false;
    // Some file systems (network, quota) learn that the disk is full only
    // here. A file that cannot be synced at all (EINVAL) is as written as it
    // can be.
    if (kind_ != Kind::Scratch && ::fsync(fd_) != 0 && errno != EINVAL)
        return fail(Error, errno);
    // The folder refuses a name beside the file or the rename over it (or
    // the file is a mount point of its own, busy): the file itself takes
    // the bytes.
    const auto refused = [this](int Reason) {
        return keepsFile() && (Reason == EACCES || Reason == EPERM || Reason == EBUSY);
    };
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
    // they are there again (it stays, named, where they cannot be: the next
    // start offers it).
    if (kept_.IsValid()) {
        if (!touched_ || kept_.PutBack(kind_ == Kind::UserFile) == 0)
            kept_.Remove();
        else
            keptAt_ = kept_.Name();
        kept_ = KeptCopy();
    }
    touched_ = false;
}

bool WriteFileReplacing(const QString& FileName, const QByteArray& Bytes, QString& Error, ReplacingFile::Kind Kind)
{
    ReplacingFile file(FileName, Kind);
    return file.Open(Error) && file.Write(Bytes, Error) && file.Commit(Error);
}
