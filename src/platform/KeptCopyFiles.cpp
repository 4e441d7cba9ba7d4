/*
 * Reads, writes and digests files in blocks, and pins each file to its device, inode and birth
 * time or generation number rather than to its name. Reads go through ReadBlocks, which passes
 * blocks to a callback: DigestFrom feeds them to a digest, CopyBytes also writes them out through
 * WriteAll. Identities come from IdentityAt, on which the openers ReachFolder and OpenThatFile
 * rely to refuse a file or folder that is known to be another. The one state shared across calls
 * is the set of held copies, guarded by a mutex. Failures come back mostly as errno values, so
 * errno must be read before another call can change it.
 */
#include "platform/KeptCopyFiles.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>
#include <utility>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace keptcopy {

namespace {

constexpr qsizetype kCopyBlockBytes = 64 * 1024;

// The copies this process holds (locked): a look finds them locked, but
// they are not another running copy's.
std::mutex& heldHereLock()
{
    static std::mutex lock;
    return lock;
}

// The reference is to be used only with heldHereLock() taken. An entry is a plain device and inode
// pair with no count, so one LetGoHere undoes any number of HoldHere calls for the same copy.
std::set<std::pair<dev_t, ino_t>>& heldHere()
{
    static std::set<std::pair<dev_t, ino_t>> held;
    return held;
}

// The generation number the disk gave the inode of the file open at Fd;
// -1 where the disk keeps none. The disks that keep one write it as an int,
// whatever size the request names: room is made for that size.
qint64 GenerationOf(int Fd)
{
    long version = 0;
    if (::ioctl(Fd, FS_IOC_GETVERSION, &version) != 0)
        return -1;
    int generation = 0;
    // The int lands in the first bytes of the long, so those bytes are copied; converting the
    // long's value would take the wrong half on a big-endian machine.
    std::memcpy(&generation, &version, sizeof generation);
    // Going through quint32 keeps a number with its top bit set from turning negative: an int of
    // -1 becomes 4294967295, and -1 stays free to mean unknown.
    return qint64(quint32(generation));
}

// The generation number of the inode St tells of (Path from Dir, as statx
// took them). Only a regular file or a folder is opened to be asked,
// without blocking, and taken only where it is still that inode.
qint64 GenerationAt(int Dir, const char* Path, int Flags, const struct statx& St)
{
    if (!S_ISREG(St.stx_mode) && !S_ISDIR(St.stx_mode))
        return -1;
    const bool open = (Flags & AT_EMPTY_PATH) && *Path == '\0';
    if (open) {
        const qint64 generation = GenerationOf(Dir);
        // A folder open as a path only is opened again to be asked.
        if (generation >= 0 || errno != EBADF || !S_ISDIR(St.stx_mode))
            return generation;
    }
    const int fd = ::openat(Dir, open ? "." : Path,
                            O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC |
                                ((Flags & AT_SYMLINK_NOFOLLOW) ? O_NOFOLLOW : 0));
    if (fd < 0)
        return -1;
    struct stat st {};
    // The name may lead to another file by the time it is opened, so the number is asked for only
    // if device and inode are still those statx saw.
    const qint64 generation = ::fstat(fd, &st) == 0 && st.st_ino == St.stx_ino &&
                                      st.st_dev == makedev(St.stx_dev_major, St.stx_dev_minor)
                                  ? GenerationOf(fd)
                                  : -1;
    ::close(fd);
    return generation;
}

} // namespace

QByteArray DigestOf(QByteArrayView Bytes)
{
    Digest digest;
    digest.Add(Bytes.data(), Bytes.size());
    return digest.Hex();
}

// Uses pread, so the descriptor's own offset stays where it was. A short read is no end; only a
// read of 0 bytes is. A block that Take refuses is not counted in Size.
int ReadBlocks(int Fd, qint64 At, qint64& Size, const std::function<int(const char*, qsizetype)>& Take)
{
    QByteArray block(kCopyBlockBytes, Qt::Uninitialized);
    Size = 0;
    for (;;) {
        const ssize_t n = ::pread(Fd, block.data(), size_t(block.size()), At + Size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return 0;
        if (const int reason = Take(block.constData(), n); reason != 0)
            return reason;
        Size += n;
    }
}

// Hex is set only when the whole read succeeded. A HexSize of 32 picks XXH3, any other SHA-256.
bool DigestFrom(int Fd, qint64 At, qsizetype HexSize, qint64& Size, QByteArray& Hex)
{
    Digest digest(HexSize);
    if (ReadBlocks(Fd, At, Size, [&](const char* Data, qsizetype Bytes) {
            digest.Add(Data, Bytes);
            return 0;
        }) != 0)
        return false;
    Hex = digest.Hex();
    return true;
}

int WriteAll(int Fd, const char* Data, qsizetype Size, qint64 At)
{
    // This moves the descriptor's offset once, and each write goes on from where the last one
    // ended, so nothing else may move that offset meanwhile.
    if (::lseek(Fd, At, SEEK_SET) < 0)
        return errno;
    for (qsizetype done = 0; done < Size;) {
        const ssize_t n = ::write(Fd, Data + done, size_t(Size - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        done += n;
    }
    return 0;
}

int CopyBytes(int From, qint64 FromAt, int To, qint64 ToAt, qint64& Copied, Digest* Hash)
{
    qint64 at = ToAt;
    return ReadBlocks(From, FromAt, Copied, [&](const char* Data, qsizetype Bytes) {
        // The digest takes the block before it is written: after a failed write it covers bytes
        // that Copied does not count.
        if (Hash)
            Hash->Add(Data, Bytes);
        const int reason = WriteAll(To, Data, Bytes, at);
        at += Bytes;
        return reason;
    });
}

bool IdentityAt(int Dir, const char* Path, int Flags, FileIdentity& Id, struct statx& St)
{
    if (::statx(Dir, Path, Flags, STATX_BASIC_STATS | STATX_BTIME, &St) != 0)
        return false;
    Id.Device = makedev(St.stx_dev_major, St.stx_dev_minor);
    Id.Inode = St.stx_ino;
    Id.Born = (St.stx_mask & STATX_BTIME) ? qint64(St.stx_btime.tv_sec) * 1000000000 + St.stx_btime.tv_nsec : 0;
    // Compare looks at birth times first, so the generation, which may cost an extra open, is
    // asked for only where there is no birth time.
    Id.Generation = Id.Born == 0 ? GenerationAt(Dir, Path, Flags, St) : -1;
    return true;
}

bool IdentityOf(int Fd, FileIdentity& Id, struct statx& St)
{
    return IdentityAt(Fd, "", AT_EMPTY_PATH, Id, St);
}

bool IsHeldHere(const FileIdentity& Id)
{
    const std::lock_guard<std::mutex> guard(heldHereLock());
    return heldHere().count({Id.Device, Id.Inode}) > 0;
}

void HoldHere(const FileIdentity& Id)
{
    const std::lock_guard<std::mutex> guard(heldHereLock());
    heldHere().insert({Id.Device, Id.Inode});
}

void LetGoHere(const FileIdentity& Id)
{
    const std::lock_guard<std::mutex> guard(heldHereLock());
    heldHere().erase({Id.Device, Id.Inode});
}

bool NameIsText(const QByteArray& Name)
{
    return QFile::encodeName(QFile::decodeName(Name)) == Name;
}

QByteArray TagOf(const FileIdentity& Id)
{
    return QByteArray::number(quint64(Id.Device), 16) + '-' + QByteArray::number(quint64(Id.Inode), 16);
}

// Works from the end, since the file's own name may hold dots and dashes:
// "a.txt.803-1f.Qw3xYz.part" loses ".part", then the dot and six letters, and what follows the
// last dot left is "803-1f". Both sides of its single dash must read as hex numbers, else the
// result is empty.
QByteArray TagOfName(const QByteArray& Name)
{
    QByteArray name = Name;
    if (name.endsWith(QFile::encodeName(kPartEnding)))
        name.chop(kPartEnding.size());
    if (name.size() < kRandomLetters + 2 || name.at(name.size() - kRandomLetters - 1) != '.')
        return {};
    name.chop(kRandomLetters + 1);
    const QByteArray tag = name.mid(name.lastIndexOf('.') + 1);
    const qsizetype dash = tag.indexOf('-');
    bool ok = dash > 0 && tag.count('-') == 1;
    if (ok) {
        tag.left(dash).toULongLong(&ok, 16);
        bool inode = false;
        tag.mid(dash + 1).toULongLong(&inode, 16);
        ok = ok && inode;
    }
    return ok ? tag : QByteArray();
}

int MakeFolders(const QByteArray& Path)
{
    for (qsizetype at = Path.indexOf('/', 1);; at = Path.indexOf('/', at + 1)) {
        const bool last = at < 0;
        const QByteArray folder = last ? Path : Path.left(at);
        // For "/a/b/c" this makes "/a" and "/a/b" with the usual rights, less the umask, and
        // "/a/b/c" with 0700. A folder already there is passed over and keeps its rights.
        if (::mkdir(folder.constData(), last ? 0700 : 0777) != 0 && errno != EEXIST)
            return errno;
        if (last)
            return 0;
    }
}

int ReachFolder(const QByteArray& Path, const FileIdentity& Id)
{
    if (!Path.startsWith('/'))
        return -1;
    int fd = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    for (const QByteArray& part : Path.split('/')) {
        if (fd < 0 || part.isEmpty() || part == ".")
            continue;
        // Each part is opened from the folder before it with O_NOFOLLOW, so a link anywhere on the
        // way ends the walk, as ".." does. Once fd is -1 the remaining parts are skipped.
        const int next = part == ".." ? -1 : ::openat(fd, part.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close(fd);
        fd = next;
    }
    FileIdentity found;
    struct statx st {};
    if (fd >= 0 && (!IdentityOf(fd, found, st) || !S_ISDIR(st.stx_mode) || !Id.Matches(found))) {
        ::close(fd);
        fd = -1;
    }
    return fd;
}

int OpenThatFile(int Dir, const QByteArray& Name, int Flags, const FileIdentity& Id, int& Reason, qint64& Size)
{
    Reason = 0;
    FileIdentity found;
    struct statx st {};
    if (!IdentityAt(Dir, Name.constData(), AT_SYMLINK_NOFOLLOW, found, st)) {
        Reason = errno;
        return -1;
    }
    // Checked before the open, so that a pipe or device found at the name is not opened at all.
    if (!S_ISREG(st.stx_mode) || !Id.Matches(found)) {
        Reason = KeptCopy::NotThatFile;
        return -1;
    }
    const int fd = ::openat(Dir, Name.constData(), Flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        Reason = errno;
        return -1;
    }
    // The name could have been given to another file between the first check and the open; this
    // one asks the descriptor itself, which no rename can change.
    if (!IdentityOf(fd, found, st) || !S_ISREG(st.stx_mode) || !Id.Matches(found)) {
        ::close(fd);
        Reason = KeptCopy::NotThatFile;
        return -1;
    }
    Size = qint64(st.stx_size);
    return fd;
}

FileNow::FileNow(const QString& File, const FileIdentity& Id)
{
    int reason = 0;
    // The reason is dropped: where the open fails fd_ stays -1, and Holds then answers false.
    fd_ = OpenThatFile(AT_FDCWD, QFile::encodeName(File), O_RDONLY, Id, reason, size_);
}

FileNow::~FileNow()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool FileNow::Holds(qint64 Size, const QByteArray& Hex)
{
    if (fd_ < 0 || Size != size_ || Hex.isEmpty())
        return false;
    // Each kind of digest is worked out at most once and kept, so asking about several copies of
    // one file reads it once per kind.
    QByteArray& known = Hex.size() == kDigestHexSize ? xxh_ : sha_;
    qint64 read = 0;
    if (known.isEmpty() && (!DigestFrom(fd_, 0, Hex.size(), read, known) || read != size_))
        known = "-";
    return known == Hex;
}

} // namespace keptcopy
