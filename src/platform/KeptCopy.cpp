#include "platform/KeptCopy.h"

#include "platform/ReplacingFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xxhash.h>

namespace {

// The head: this line, the file's name (percent-encoded bytes), its device
// and inode, the new bytes' size and digest, the old bytes' size and
// digest, the first copy of the save's file and this one's place after it,
// whether the file was saved since, then an empty line. The fields known
// only once the old bytes are copied have a fixed width and are written
// into their place then.
const QByteArray kMagic = "Lumetra 9.1 Kept Bytes\r\n";
const QByteArray kFileKey = "File: ";
const QByteArray kIdentityKey = "Identity: ";
const QByteArray kNewKey = "New: ";
const QByteArray kOldKey = "Old: ";
const QByteArray kSaveKey = "Save: ";
const QByteArray kSavedSinceKey = "Saved since: ";
const QByteArray kHeadEnd = "\r\n\r\n";
constexpr int kSizeWidth = 20;
constexpr int kFirstWidth = 16;
constexpr int kOrderWidth = 10;
// A head is never longer: a path takes at most 4096 bytes, thrice that encoded.
constexpr qsizetype kMaxHeadBytes = 32 * 1024;

const QString kPartEnding = QStringLiteral(".part");
const QString kCopyNameEnding = QStringLiteral(".XXXXXX.part");
constexpr int kCopyNameAttempts = 100;
constexpr qsizetype kCopyBlockBytes = 64 * 1024;

// The digests tell a whole copy from a damaged one: XXH3-128 (32 hex
// digits). A copy made by an earlier version recorded SHA-256 (64).
constexpr qsizetype kDigestHexSize = 32;

class Digest {
public:
    explicit Digest(qsizetype HexSize = kDigestHexSize)
        : sha_(HexSize == kDigestHexSize ? nullptr : new QCryptographicHash(QCryptographicHash::Sha256))
        , xxh_(sha_ ? nullptr : XXH3_createState(), XXH3_freeState)
    {
        if (xxh_)
            XXH3_128bits_reset(xxh_.get());
    }
    void Add(const char* Data, qsizetype Size)
    {
        if (xxh_)
            XXH3_128bits_update(xxh_.get(), Data, size_t(Size));
        else
            sha_->addData(QByteArrayView(Data, Size));
    }
    QByteArray Hex() const
    {
        if (!xxh_)
            return sha_->result().toHex();
        XXH128_canonical_t canonical;
        XXH128_canonicalFromHash(&canonical, XXH3_128bits_digest(xxh_.get()));
        return QByteArray(reinterpret_cast<const char*>(canonical.digest), sizeof canonical.digest).toHex();
    }

private:
    std::unique_ptr<QCryptographicHash> sha_;
    std::unique_ptr<XXH3_state_t, XXH_errorcode (*)(XXH3_state_t*)> xxh_;
};

QByteArray digestOf(const QByteArray& Bytes)
{
    Digest digest;
    digest.Add(Bytes.constData(), Bytes.size());
    return digest.Hex();
}

// Hands the bytes of the file open at Fd from At on to Take a block at a
// time (in bounded memory); 0, the system's reason or Take's. Size counts
// the bytes taken.
int readBlocks(int Fd, qint64 At, qint64& Size, const std::function<int(const char*, qsizetype)>& Take)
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

// The size and digest (of HexSize digits) of the bytes of the file open at
// Fd from At on; false where they cannot be read.
bool digestFrom(int Fd, qint64 At, qsizetype HexSize, qint64& Size, QByteArray& Hex)
{
    Digest digest(HexSize);
    if (readBlocks(Fd, At, Size, [&](const char* Data, qsizetype Bytes) {
            digest.Add(Data, Bytes);
            return 0;
        }) != 0)
        return false;
    Hex = digest.Hex();
    return true;
}

// Writes at At by lseek and write: the file's own pwrite calls are the
// file's alone (a test kills a save at the n-th of them).
int writeAll(int Fd, const char* Data, qsizetype Size, qint64 At)
{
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

// Copies the bytes of From from FromAt on to To from ToAt on; 0 or the
// system's reason. Copied counts them, Hash takes them in.
int copyBytes(int From, qint64 FromAt, int To, qint64 ToAt, qint64& Copied, Digest* Hash = nullptr)
{
    qint64 at = ToAt;
    return readBlocks(From, FromAt, Copied, [&](const char* Data, qsizetype Bytes) {
        if (Hash)
            Hash->Add(Data, Bytes);
        const int reason = writeAll(To, Data, Bytes, at);
        at += Bytes;
        return reason;
    });
}

QByteArray padded(qint64 Number, int Width)
{
    return QByteArray::number(Number).rightJustified(Width, '0');
}

bool sameFile(const struct stat& A, dev_t Device, ino_t Inode)
{
    return S_ISREG(A.st_mode) && A.st_dev == Device && A.st_ino == Inode;
}

// The file of that device and inode, open by its name with Flags (without
// blocking) where the name leads to it, checked again once open; -1 with
// Reason: the system's (ENOENT where nothing is found at the name) or
// KeptCopy::NotThatFile. St tells the file open.
int openThatFile(const QByteArray& Name, int Flags, dev_t Device, ino_t Inode, int& Reason, struct stat& St)
{
    Reason = 0;
    if (::stat(Name.constData(), &St) != 0) {
        Reason = errno;
        return -1;
    }
    if (!sameFile(St, Device, Inode)) {
        Reason = KeptCopy::NotThatFile;
        return -1;
    }
    const int fd = ::open(Name.constData(), Flags | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        Reason = errno;
        return -1;
    }
    if (::fstat(fd, &St) != 0 || !sameFile(St, Device, Inode)) {
        ::close(fd);
        Reason = KeptCopy::NotThatFile;
        return -1;
    }
    return fd;
}

// What a file's name leads to now, as a stat of it tells.
UnfinishedSave::Place placeOf(const QString& File, dev_t Device, ino_t Inode)
{
    struct stat st {};
    const QByteArray name = QFile::encodeName(File);
    if (::stat(name.constData(), &st) != 0) {
        // Unreachable otherwise: the put-back says why.
        if (errno != ENOENT)
            return UnfinishedSave::Place::File;
        // A link to nowhere stands at the name.
        return ::lstat(name.constData(), &st) == 0 ? UnfinishedSave::Place::Elsewhere : UnfinishedSave::Place::Gone;
    }
    return sameFile(st, Device, Inode) ? UnfinishedSave::Place::File : UnfinishedSave::Place::Elsewhere;
}

// The file a copy belongs to, open for reading where its name leads to it,
// its bytes read (and digested) only when their size can match.
class FileNow {
public:
    FileNow(const QString& File, dev_t Device, ino_t Inode)
    {
        struct stat st {};
        int reason = 0;
        fd_ = openThatFile(QFile::encodeName(File), O_RDONLY, Device, Inode, reason, st);
        size_ = st.st_size;
    }
    ~FileNow()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileNow(const FileNow&) = delete;
    FileNow& operator=(const FileNow&) = delete;

    // Whether the file holds Size bytes of digest Hex.
    bool Holds(qint64 Size, const QByteArray& Hex)
    {
        if (fd_ < 0 || Size != size_ || Hex.isEmpty())
            return false;
        QByteArray& known = Hex.size() == kDigestHexSize ? xxh_ : sha_;
        qint64 read = 0;
        if (known.isEmpty() && (!digestFrom(fd_, 0, Hex.size(), read, known) || read != size_))
            known = "-";
        return known == Hex;
    }

private:
    int fd_ = -1;
    qint64 size_ = -1;
    QByteArray xxh_;
    QByteArray sha_;
};

} // namespace

// The copies in a folder, for the look and for the saves that read their
// fellows' heads.
class KeptCopies {
public:
    // Every copy in Folder (open at Dir) whose head reads, but the one named
    // Except. Only the user's own regular files are opened, without
    // blocking. Lock: each is held (copies another holds are left out), and
    // copies that were never whole are removed on the way.
    static std::vector<KeptCopy> Read(const QByteArray& Folder, int Dir, bool Lock, const QByteArray& Except = {})
    {
        std::vector<KeptCopy> copies;
        const int listed = ::dup(Dir);
        DIR* entries = listed >= 0 ? ::fdopendir(listed) : nullptr;
        if (!entries) {
            if (listed >= 0)
                ::close(listed);
            return copies;
        }
        ::rewinddir(entries);
        while (const dirent* entry = ::readdir(entries)) {
            const QByteArray name(entry->d_name);
            if (name == "." || name == "..")
                continue;
            KeptCopy copy;
            copy.name_ = Folder + '/' + name;
            if (copy.name_ == Except)
                continue;
            struct stat st {};
            if (::fstatat(Dir, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
                st.st_uid != ::geteuid())
                continue;
            copy.fd_ = ::openat(Dir, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            struct stat opened {};
            if (copy.fd_ < 0 || ::fstat(copy.fd_, &opened) != 0 || !sameFile(opened, st.st_dev, st.st_ino))
                continue;
            // Held by a save or a question that runs now.
            if (Lock && ::flock(copy.fd_, LOCK_EX | LOCK_NB) != 0)
                continue;
            if (name.endsWith(QFile::encodeName(kPartEnding))) {
                // Never whole: its file was not touched yet.
                QByteArray start(kMagic.size(), Qt::Uninitialized);
                const ssize_t n = ::pread(copy.fd_, start.data(), size_t(start.size()), 0);
                if (Lock && n >= 0 && kMagic.startsWith(start.left(n)))
                    copy.Remove();
                continue;
            }
            if (copy.readHead())
                copies.push_back(std::move(copy));
        }
        ::closedir(entries);
        return copies;
    }

    // The saves in Folder that did not end (of File only, when given).
    static std::vector<UnfinishedSave> Saves(const QByteArray& Folder, const QString& File)
    {
        std::vector<UnfinishedSave> found;
        const int dir = ::open(Folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir < 0)
            return found;
        // A copy being made is locked before this look can see it.
        ::flock(dir, LOCK_EX);
        std::map<QByteArray, std::vector<KeptCopy>> saves;
        for (KeptCopy& copy : Read(Folder, dir, true))
            saves[copy.first_].push_back(std::move(copy));
        ::flock(dir, LOCK_UN);
        ::close(dir);
        for (auto& [first, copies] : saves) {
            if (!File.isEmpty() && std::none_of(copies.begin(), copies.end(),
                                                [&](const KeptCopy& Copy) { return Copy.BelongsTo(File); }))
                continue;
            std::stable_sort(copies.begin(), copies.end(),
                             [](const KeptCopy& A, const KeptCopy& B) { return A.order_ < B.order_; });
            UnfinishedSave save;
            if (Judge(copies, save))
                found.push_back(std::move(save));
        }
        std::sort(found.begin(), found.end(), [](const UnfinishedSave& A, const UnfinishedSave& B) {
            return A.FileName() != B.FileName() ? A.FileName() < B.FileName() : A.CopyName() < B.CopyName();
        });
        return found;
    }

    // The copies of one save's file, oldest first, judged: false where the
    // file holds what none of them need keep (they are removed).
    static bool Judge(std::vector<KeptCopy>& Copies, UnfinishedSave& Save)
    {
        const KeptCopy& first = Copies.front();
        Save.Where = placeOf(first.file_, first.device_, first.inode_);
        bool endedSince = false;
        if (Save.Where == UnfinishedSave::Place::File) {
            FileNow now(first.file_, first.device_, first.inode_);
            // The bytes from before them all: nothing is lost.
            if (holdsOld(now, first)) {
                for (KeptCopy& copy : Copies)
                    copy.Remove();
                return false;
            }
            // The last saves never touched the file, or wrote it whole.
            while (!Copies.empty()) {
                KeptCopy& last = Copies.back();
                const bool wroteWhole = now.Holds(last.newSize_, last.newDigest_);
                if (!wroteWhole && !holdsOld(now, last))
                    break;
                endedSince = endedSince || wroteWhole;
                last.Remove();
                Copies.pop_back();
            }
            if (Copies.empty())
                return false;
        }
        Save.SavedSince = endedSince;
        for (KeptCopy& copy : Copies) {
            // Told at every later start too.
            if (endedSince && !copy.savedSince_)
                copy.markSavedSince(true);
            Save.SavedSince = Save.SavedSince || copy.savedSince_;
        }
        Save.Whole = Copies.front().whole();
        Save.Copies = std::move(Copies);
        return true;
    }

    // Whether the file holds the copy's old bytes: as recorded, or (in a
    // copy of an earlier version) as the copy holds them.
    static bool holdsOld(FileNow& Now, const KeptCopy& Copy)
    {
        if (Copy.oldSize_ >= 0)
            return Now.Holds(Copy.oldSize_, Copy.oldDigest_);
        qint64 size = 0;
        QByteArray hex;
        return digestFrom(Copy.fd_, Copy.headSize_, kDigestHexSize, size, hex) && Now.Holds(size, hex);
    }

    // The copy Made follows in Folder (open at Dir): the last of the copies
    // of its file whose saves are still unsettled by the bytes it holds.
    // False where there is none.
    static bool Follows(const QByteArray& Folder, int Dir, const KeptCopy& Made, QByteArray& First, qint64& Order)
    {
        bool found = false;
        for (const KeptCopy& copy : Read(Folder, Dir, false, Made.name_ + QFile::encodeName(kPartEnding))) {
            // Copies of earlier versions are asked about on their own.
            if (copy.device_ != Made.device_ || copy.inode_ != Made.inode_ || copy.oldSize_ < 0)
                continue;
            // A file that took an old file's inode is not that file.
            if (placeOf(copy.file_, copy.device_, copy.inode_) != UnfinishedSave::Place::File)
                continue;
            const auto holds = [&](qint64 Size, const QByteArray& Hex) {
                return Size == Made.oldSize_ && Hex == Made.oldDigest_;
            };
            if (holds(copy.newSize_, copy.newDigest_) || holds(copy.oldSize_, copy.oldDigest_))
                continue;
            if (!found || copy.order_ > Order) {
                First = copy.first_;
                Order = copy.order_;
                found = true;
            }
        }
        return found;
    }
};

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
    oldSize_ = Other.oldSize_;
    oldDigest_ = std::move(Other.oldDigest_);
    first_ = std::move(Other.first_);
    order_ = Other.order_;
    savedSince_ = Other.savedSince_;
    savedSinceAt_ = Other.savedSinceAt_;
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
    // The data folder around it may not be there yet (a first run).
    QDir().mkpath(QFileInfo(Folder).path());
    if (::mkdir(folder.constData(), 0700) != 0 && errno != EEXIST)
        return errno;
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return errno;
    // A look through the folder meanwhile does not take the copy for one
    // left unwhole: it is locked before the folder is let go.
    ::flock(dir, LOCK_SH);
    const QByteArray stem =
        QFile::encodeName(Folder + QLatin1Char('/') + NameWithin(QFileInfo(File).fileName(), kCopyNameEnding) +
                          QLatin1Char('.'));
    QByteArray part;
    for (int attempt = 0; attempt < kCopyNameAttempts && fd_ < 0; ++attempt) {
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
    first_ = RandomLetters(kFirstWidth).toLatin1();
    order_ = 1;
    const QByteArray head = kMagic + kFileKey + QFile::encodeName(File).toPercentEncoding("/") + "\r\n" +
                            kIdentityKey + QByteArray::number(quint64(device_)) + ' ' +
                            QByteArray::number(quint64(inode_)) + "\r\n" + kNewKey + QByteArray::number(newSize_) +
                            ' ' + newDigest_ + "\r\n" + kOldKey + QByteArray(kSizeWidth, '0') + ' ' +
                            QByteArray(kDigestHexSize, '0') + "\r\n" + kSaveKey + first_ + ' ' +
                            padded(order_, kOrderWidth) + "\r\n" + kSavedSinceKey + '0' + kHeadEnd;
    headSize_ = head.size();
    savedSinceAt_ = head.indexOf(kSavedSinceKey) + kSavedSinceKey.size();
    if (reason == 0)
        reason = writeAll(fd_, head.constData(), head.size(), 0);
    Digest old;
    if (reason == 0)
        reason = copyBytes(from, 0, fd_, headSize_, oldSize_, &old);
    if (from >= 0)
        ::close(from);
    if (reason == 0) {
        oldDigest_ = old.Hex();
        const QByteArray field = padded(oldSize_, kSizeWidth) + ' ' + oldDigest_;
        reason = writeAll(fd_, field.constData(), field.size(), head.indexOf(kOldKey) + kOldKey.size());
    }
    // Another save of this file did not end before: this one follows it.
    if (reason == 0 && KeptCopies::Follows(folder, dir, *this, first_, order_)) {
        ++order_;
        const QByteArray field = first_ + ' ' + padded(order_, kOrderWidth);
        reason = writeAll(fd_, field.constData(), field.size(), head.indexOf(kSaveKey) + kSaveKey.size());
    }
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

bool KeptCopy::whole() const
{
    qint64 size = 0;
    QByteArray hex;
    return fd_ >= 0 && oldSize_ >= 0 && digestFrom(fd_, headSize_, oldDigest_.size(), size, hex) &&
           size == oldSize_ && hex == oldDigest_;
}

int KeptCopy::PutBack(bool Sync) const
{
    if (fd_ < 0)
        return EBADF;
    if (!whole())
        return NotWhole;
    const QByteArray file = QFile::encodeName(file_);
    struct stat st {};
    int reason = 0;
    int to = openThatFile(file, O_WRONLY, device_, inode_, reason, st);
    if (to < 0 && reason != ENOENT)
        return reason;
    if (to < 0) {
        // Gone: made again, but only where nothing stands at its name (a
        // link to elsewhere included).
        to = ::open(file.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (to < 0)
            return errno == EEXIST ? NotThatFile : errno;
    }
    qint64 copied = 0;
    reason = copyBytes(fd_, headSize_, to, 0, copied);
    if (reason == 0 && ::ftruncate(to, copied) != 0)
        reason = errno;
    if (reason == 0 && Sync && ::fsync(to) != 0 && errno != EINVAL)
        reason = errno;
    if (::close(to) != 0 && reason == 0)
        reason = errno;
    return reason;
}

void KeptCopy::markSavedSince(bool Sync)
{
    savedSince_ = true;
    if (savedSinceAt_ < 0 || fd_ < 0)
        return;
    const int fd = ::open(name_.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat held {};
    struct stat opened {};
    if (fd >= 0 && ::fstat(fd_, &held) == 0 && ::fstat(fd, &opened) == 0 &&
        sameFile(opened, held.st_dev, held.st_ino) && writeAll(fd, "1", 1, savedSinceAt_) == 0 && Sync)
        ::fsync(fd);
    if (fd >= 0)
        ::close(fd);
}

void KeptCopy::Ended(bool Sync)
{
    if (fd_ < 0)
        return;
    const QByteArray folder = QFile::encodeName(QFileInfo(Name()).path());
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        for (KeptCopy& copy : KeptCopies::Read(folder, dir, false, name_)) {
            if (copy.first_ == first_ && copy.order_ < order_)
                copy.markSavedSince(Sync);
        }
        ::close(dir);
    }
    Remove();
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
    headSize_ = end + kHeadEnd.size();
    bool named = false;
    bool identified = false;
    bool sized = false;
    // A copy of an earlier version: a save of its own, old bytes unknown.
    first_ = name_;
    order_ = 1;
    for (qsizetype at = 0; at < end;) {
        qsizetype lineEnd = start.indexOf("\r\n", at);
        if (lineEnd < 0 || lineEnd > end)
            lineEnd = end;
        const QByteArray line = start.mid(at, lineEnd - at);
        const QList<QByteArray> parts = line.mid(line.indexOf(':') + 2).split(' ');
        bool ok = false;
        if (line.startsWith(kFileKey)) {
            file_ = QFile::decodeName(QByteArray::fromPercentEncoding(line.mid(kFileKey.size())));
            named = !file_.isEmpty();
        } else if (line.startsWith(kIdentityKey)) {
            device_ = dev_t(parts.value(0).toULongLong(&identified));
            inode_ = ino_t(parts.value(1).toULongLong(&ok));
            identified = identified && ok;
        } else if (line.startsWith(kNewKey)) {
            newSize_ = parts.value(0).toLongLong(&sized);
            newDigest_ = parts.value(1);
        } else if (line.startsWith(kOldKey)) {
            oldSize_ = parts.value(0).toLongLong(&ok);
            oldDigest_ = parts.value(1);
            if (!ok || oldDigest_.size() != kDigestHexSize)
                oldSize_ = -1;
        } else if (line.startsWith(kSaveKey)) {
            const qint64 order = parts.value(1).toLongLong(&ok);
            if (ok && parts.value(0).size() == kFirstWidth) {
                first_ = parts.value(0);
                order_ = order;
            }
        } else if (line.startsWith(kSavedSinceKey)) {
            savedSinceAt_ = at + kSavedSinceKey.size();
            savedSince_ = line.mid(kSavedSinceKey.size()) == "1";
        }
        at = lineEnd + 2;
    }
    return named && identified && sized && !newDigest_.isEmpty();
}

bool UnfinishedSave::BelongsTo(const QString& File) const
{
    return std::any_of(Copies.begin(), Copies.end(), [&](const KeptCopy& Copy) { return Copy.BelongsTo(File); });
}

void UnfinishedSave::Remove()
{
    for (KeptCopy& copy : Copies)
        copy.Remove();
}

std::vector<UnfinishedSave> UnfinishedSaves(const QString& Folder, const QString& File)
{
    return KeptCopies::Saves(QFile::encodeName(Folder), File);
}
