#include "platform/KeptCopy.h"

#include "platform/ReplacingFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <tuple>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <xxhash.h>

namespace {

// The head: this line, the file's name (percent-encoded bytes), its
// identity (device, inode, birth), the folder it is in (its identity and
// its path without links), its rights (mode, number of names, owner,
// group), the new bytes' size and digest, the old bytes' size and digest,
// the first copy of the save's file and this one's place after it, whether
// the file was saved since, the digest of every head byte before that last
// line, then an empty line. The fields known only once the old bytes are
// copied have a fixed width and are written into their place then; the
// flag and the head's digest are written together, in one piece.
const QByteArray kMagic = "Lumetra 9.1 Kept Bytes\r\n";
const QByteArray kFileKey = "File: ";
const QByteArray kIdentityKey = "Identity: ";
const QByteArray kFolderKey = "Folder: ";
const QByteArray kRightsKey = "Rights: ";
const QByteArray kNewKey = "New: ";
const QByteArray kOldKey = "Old: ";
const QByteArray kSaveKey = "Save: ";
const QByteArray kSavedSinceKey = "Saved since: ";
const QByteArray kHeadKey = "Head: ";
const QByteArray kLineEnd = "\r\n";
const QByteArray kHeadEnd = "\r\n\r\n";
constexpr int kSizeWidth = 20;
constexpr int kFirstWidth = 16;
constexpr int kOrderWidth = 10;
// A head is never longer: two paths take at most 4096 bytes each, thrice
// that encoded.
constexpr qsizetype kMaxHeadBytes = 32 * 1024;

// A copy's name: its file's name (cut to fit), the tag of the file's
// identity, random letters; ".part" until it is whole.
const QString kPartEnding = QStringLiteral(".part");
constexpr int kRandomLetters = 6;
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

QByteArray digestOf(QByteArrayView Bytes)
{
    Digest digest;
    digest.Add(Bytes.data(), Bytes.size());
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

// What Path (from Dir, with Flags as statx takes them) is: its identity and
// the rest St tells. False where it cannot be told (errno set).
bool identityAt(int Dir, const char* Path, int Flags, FileIdentity& Id, struct statx& St)
{
    if (::statx(Dir, Path, Flags, STATX_BASIC_STATS | STATX_BTIME, &St) != 0)
        return false;
    Id.Device = makedev(St.stx_dev_major, St.stx_dev_minor);
    Id.Inode = St.stx_ino;
    Id.Born = (St.stx_mask & STATX_BTIME) ? qint64(St.stx_btime.tv_sec) * 1000000000 + St.stx_btime.tv_nsec : 0;
    return true;
}

bool identityOf(int Fd, FileIdentity& Id, struct statx& St)
{
    return identityAt(Fd, "", AT_EMPTY_PATH, Id, St);
}

// The copies this process holds (locked): a look finds them locked, but
// they are not another running copy's.
std::mutex& heldHereLock()
{
    static std::mutex lock;
    return lock;
}

std::set<std::pair<dev_t, ino_t>>& heldHere()
{
    static std::set<std::pair<dev_t, ino_t>> held;
    return held;
}

bool isHeldHere(const FileIdentity& Id)
{
    const std::lock_guard<std::mutex> guard(heldHereLock());
    return heldHere().count({Id.Device, Id.Inode}) > 0;
}

// The part of a copy's name that tells its file's identity.
QByteArray tagOf(const FileIdentity& Id)
{
    return QByteArray::number(quint64(Id.Device), 16) + '-' + QByteArray::number(quint64(Id.Inode), 16);
}

// The tag a copy's name (or a part's) carries; empty in a name without one.
QByteArray tagOfName(const QByteArray& Name)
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

// Makes Path's missing folders, the last for the user alone: 0 or the
// reason of the first that could not be made.
int makeFolders(const QByteArray& Path)
{
    for (qsizetype at = Path.indexOf('/', 1);; at = Path.indexOf('/', at + 1)) {
        const bool last = at < 0;
        const QByteArray folder = last ? Path : Path.left(at);
        if (::mkdir(folder.constData(), last ? 0700 : 0777) != 0 && errno != EEXIST)
            return errno;
        if (last)
            return 0;
    }
}

// The folder of Path (with no link in it) reached from the root without
// following a link, where it is the folder of that identity: open (as a
// path only) for looking and making in it, or -1.
int reachFolder(const QByteArray& Path, const FileIdentity& Id)
{
    if (!Path.startsWith('/'))
        return -1;
    int fd = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    for (const QByteArray& part : Path.split('/')) {
        if (fd < 0 || part.isEmpty() || part == ".")
            continue;
        const int next = part == ".." ? -1 : ::openat(fd, part.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close(fd);
        fd = next;
    }
    FileIdentity found;
    struct statx st {};
    if (fd >= 0 && (!identityOf(fd, found, st) || !S_ISDIR(st.stx_mode) || !Id.Matches(found))) {
        ::close(fd);
        fd = -1;
    }
    return fd;
}

// The file of that identity, open by its name (Name from Dir, the last part
// not followed where it is a link) with Flags, without blocking, checked
// again once open; -1 with Reason: the system's (ENOENT where nothing is
// found at the name) or KeptCopy::NotThatFile. Size: its size.
int openThatFile(int Dir, const QByteArray& Name, int Flags, const FileIdentity& Id, int& Reason, qint64& Size)
{
    Reason = 0;
    FileIdentity found;
    struct statx st {};
    if (!identityAt(Dir, Name.constData(), AT_SYMLINK_NOFOLLOW, found, st)) {
        Reason = errno;
        return -1;
    }
    if (!S_ISREG(st.stx_mode) || !Id.Matches(found)) {
        Reason = KeptCopy::NotThatFile;
        return -1;
    }
    const int fd = ::openat(Dir, Name.constData(), Flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        Reason = errno;
        return -1;
    }
    if (!identityOf(fd, found, st) || !S_ISREG(st.stx_mode) || !Id.Matches(found)) {
        ::close(fd);
        Reason = KeptCopy::NotThatFile;
        return -1;
    }
    Size = qint64(st.stx_size);
    return fd;
}

// The file a copy belongs to, open for reading where its name leads to it,
// its bytes read (and digested) only when their size can match.
class FileNow {
public:
    FileNow(const QString& File, const FileIdentity& Id)
    {
        int reason = 0;
        fd_ = openThatFile(AT_FDCWD, QFile::encodeName(File), O_RDONLY, Id, reason, size_);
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
    struct Look {
        // Each copy read is held; copies another holds are left out (and
        // their tags and names noted in Held), and copies that were never
        // whole are removed on the way.
        bool Lock = false;
        // Only the copies whose names carry this tag (one file's).
        QByteArray Tag;
        // Not the copy of this name.
        QByteArray Except;
        std::map<QByteArray, QByteArray>* Held = nullptr;
    };

    // The copies in Folder (open at Dir), heads read. Only the user's own
    // regular files are opened, without blocking.
    static std::vector<KeptCopy> Read(const QByteArray& Folder, int Dir, const Look& How)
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
            const QByteArray path = Folder + '/' + name;
            const QByteArray tag = tagOfName(name);
            if (path == How.Except || (!How.Tag.isEmpty() && tag != How.Tag))
                continue;
            FileIdentity id;
            struct statx st {};
            if (!identityAt(Dir, name.constData(), AT_SYMLINK_NOFOLLOW, id, st) || !S_ISREG(st.stx_mode) ||
                st.stx_uid != ::geteuid())
                continue;
            // Held by a save or a question of this process.
            if (How.Lock && isHeldHere(id))
                continue;
            KeptCopy copy;
            copy.name_ = path;
            copy.fd_ = ::openat(Dir, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            if (copy.fd_ < 0 || !identityOf(copy.fd_, copy.self_, st) || !S_ISREG(st.stx_mode) ||
                !id.Matches(copy.self_))
                continue;
            // Held by a save or a question of another running copy.
            if (How.Lock && !copy.lock(false)) {
                if (How.Held && !tag.isEmpty())
                    (*How.Held)[tag] = path;
                continue;
            }
            if (name.endsWith(QFile::encodeName(kPartEnding))) {
                // Never whole: its file was not touched yet.
                QByteArray start(kMagic.size(), Qt::Uninitialized);
                const ssize_t n = ::pread(copy.fd_, start.data(), size_t(start.size()), 0);
                if (How.Lock && n >= 0 && kMagic.startsWith(start.left(n)))
                    copy.Remove();
                continue;
            }
            copy.head_ = copy.readHead();
            // Known by its name only: a folder full of what is no copy
            // holds no file open.
            if (copy.head_ == KeptCopy::Head::Unreadable)
                copy.close();
            copies.push_back(std::move(copy));
        }
        ::closedir(entries);
        return copies;
    }

    // The saves in Folder that did not end (of File only, when given);
    // Named: a name their files may have now.
    static std::vector<UnfinishedSave> Saves(const QByteArray& Folder, const QString& File, const QString& Named)
    {
        std::vector<UnfinishedSave> found;
        const int dir = ::open(Folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir < 0)
            return found;
        // A copy being made is locked before this look can see it.
        ::flock(dir, LOCK_EX);
        std::map<QByteArray, QByteArray> held;
        std::vector<KeptCopy> copies = Read(Folder, dir, {true, {}, {}, &held});
        ::flock(dir, LOCK_UN);
        ::close(dir);

        // Another running copy holds copies of File: it is told, and the
        // other settles them.
        FileIdentity file;
        struct statx st {};
        if (!File.isEmpty() && identityAt(AT_FDCWD, QFile::encodeName(File).constData(), 0, file, st) &&
            S_ISREG(st.stx_mode) && held.count(tagOf(file))) {
            UnfinishedSave save;
            save.What = UnfinishedSave::Kind::HeldElsewhere;
            save.file_ = File;
            save.heldCopy_ = QFile::decodeName(held[tagOf(file)]);
            found.push_back(std::move(save));
        }
        const auto mine = [&](const KeptCopy& Copy) { return File.isEmpty() || Copy.BelongsTo(File); };
        std::map<QByteArray, std::vector<KeptCopy>> chains;
        std::vector<KeptCopy> unreadable;
        for (KeptCopy& copy : copies) {
            if (copy.head_ == KeptCopy::Head::Checked) {
                chains[copy.first_].push_back(std::move(copy));
            } else if (copy.head_ == KeptCopy::Head::Unreadable) {
                unreadable.push_back(std::move(copy));
            } else if (mine(copy)) {
                UnfinishedSave save;
                if (JudgeEarlier(copy, save))
                    found.push_back(std::move(save));
            }
        }
        for (auto& [first, chain] : chains) {
            if (held.count(tagOf(chain.front().identity_)) || std::none_of(chain.begin(), chain.end(), mine))
                continue;
            std::stable_sort(chain.begin(), chain.end(),
                             [](const KeptCopy& A, const KeptCopy& B) { return A.order_ < B.order_; });
            UnfinishedSave save;
            if (Judge(chain, save, Named))
                found.push_back(std::move(save));
        }
        std::sort(found.begin(), found.end(), [](const UnfinishedSave& A, const UnfinishedSave& B) {
            return A.FileName() != B.FileName() ? A.FileName() < B.FileName() : A.CopyName() < B.CopyName();
        });
        // What no file can be told of, told last, together, and only by the
        // look at a start (it is no file's that is opened).
        if (!unreadable.empty() && File.isEmpty()) {
            UnfinishedSave save;
            save.What = UnfinishedSave::Kind::Unreadable;
            save.Copies = std::move(unreadable);
            found.push_back(std::move(save));
        }
        return found;
    }

    // The copies of one file's saves, oldest first, judged (File: a name
    // it may have now): false where the file holds what none of them need
    // keep (they are removed).
    static bool Judge(std::vector<KeptCopy>& Copies, UnfinishedSave& Save, const QString& File)
    {
        Save.What = UnfinishedSave::Kind::Saves;
        Locate(Copies, File, Save);
        bool endedSince = false;
        if (Save.Where == UnfinishedSave::Place::File) {
            FileNow now(Save.file_, Copies.front().identity_);
            // The bytes from before them all: nothing is lost.
            if (Copies.front().order_ == 1 && now.Holds(Copies.front().oldSize_, Copies.front().oldDigest_)) {
                RemoveAll(Copies);
                return false;
            }
            // The last saves never touched the file, or wrote it whole.
            while (!Copies.empty()) {
                KeptCopy& last = Copies.back();
                const bool wroteWhole = now.Holds(last.newSize_, last.newDigest_);
                if (!wroteWhole && !now.Holds(last.oldSize_, last.oldDigest_))
                    break;
                endedSince = endedSince || wroteWhole;
                last.Remove();
                Copies.pop_back();
            }
            if (Copies.empty())
                return false;
        }
        // The first copy is not there: what the others hold are not the
        // file's old bytes.
        if (Copies.front().order_ != 1)
            Save.What = UnfinishedSave::Kind::Later;
        Save.SavedSince = endedSince;
        for (KeptCopy& copy : Copies) {
            // Told at every later start too.
            if (endedSince && !copy.savedSince_)
                copy.markSavedSince(true);
            Save.SavedSince = Save.SavedSince || copy.savedSince_;
        }
        Save.Whole = Save.What == UnfinishedSave::Kind::Saves && Copies.front().whole();
        Save.Copies = std::move(Copies);
        return true;
    }

    // A copy of an earlier version, whose head nothing checks: removed only
    // where its file (by that head's name and identity) holds the bytes it
    // holds, or the new bytes whole; false then.
    static bool JudgeEarlier(KeptCopy& Copy, UnfinishedSave& Save)
    {
        Save.What = UnfinishedSave::Kind::Earlier;
        Save.file_ = Copy.file_;
        FileNow now(Copy.file_, Copy.identity_);
        qint64 size = 0;
        QByteArray hex;
        if (now.Holds(Copy.newSize_, Copy.newDigest_) ||
            (digestFrom(Copy.fd_, Copy.headSize_, kDigestHexSize, size, hex) && now.Holds(size, hex))) {
            Copy.Remove();
            return false;
        }
        Save.Copies.push_back(std::move(Copy));
        return true;
    }

    // Where the file of Copies is now: at a name it had or has (File), or
    // under another name in a folder it was in; else what stands at its
    // last name, in the folder it was in.
    static void Locate(const std::vector<KeptCopy>& Copies, const QString& File, UnfinishedSave& Save)
    {
        const FileIdentity& id = Copies.front().identity_;
        QStringList names;
        if (!File.isEmpty())
            names << QFileInfo(File).absoluteFilePath();
        for (auto copy = Copies.rbegin(); copy != Copies.rend(); ++copy)
            names << copy->file_;
        for (const QString& name : std::as_const(names)) {
            if (IsThere(AT_FDCWD, QFile::encodeName(name), id, Save)) {
                Save.Where = UnfinishedSave::Place::File;
                Save.file_ = name;
                return;
            }
        }
        QList<QByteArray> looked;
        for (auto copy = Copies.rbegin(); copy != Copies.rend(); ++copy) {
            if (looked.contains(copy->folderPath_))
                continue;
            looked << copy->folderPath_;
            const QByteArray name = FindIn(copy->folderPath_, copy->folder_, id, Save);
            if (!name.isEmpty()) {
                Save.Where = UnfinishedSave::Place::File;
                Save.file_ = QFile::decodeName(copy->folderPath_ + '/' + name);
                return;
            }
        }
        const KeptCopy& last = Copies.back();
        Save.file_ = last.file_;
        const int folder = reachFolder(last.folderPath_, last.folder_);
        struct stat st {};
        if (folder < 0)
            Save.Where = UnfinishedSave::Place::NoFolder;
        else if (::fstatat(folder, QFile::encodeName(QFileInfo(last.file_).fileName()).constData(), &st,
                           AT_SYMLINK_NOFOLLOW) == 0)
            Save.Where = UnfinishedSave::Place::Elsewhere;
        else if (std::any_of(Copies.begin(), Copies.end(), [](const KeptCopy& Copy) { return Copy.links_ > 1; }))
            Save.Where = UnfinishedSave::Place::OtherNames;
        else
            Save.Where = UnfinishedSave::Place::Gone;
        if (folder >= 0)
            ::close(folder);
    }

    // Whether Name (from Dir, not followed where it is a link) is the file
    // of that identity; its size and times go into Save's stamp.
    static bool IsThere(int Dir, const QByteArray& Name, const FileIdentity& Id, UnfinishedSave& Save)
    {
        FileIdentity found;
        struct statx st {};
        if (!identityAt(Dir, Name.constData(), AT_SYMLINK_NOFOLLOW, found, st) || !S_ISREG(st.stx_mode) ||
            !Id.Matches(found))
            return false;
        Save.stamp_[0] = qint64(st.stx_size);
        Save.stamp_[1] = qint64(st.stx_mtime.tv_sec) * 1000000000 + st.stx_mtime.tv_nsec;
        Save.stamp_[2] = qint64(st.stx_ctime.tv_sec) * 1000000000 + st.stx_ctime.tv_nsec;
        return true;
    }

    // The name of the file of that identity in the folder of Path (where it
    // is that folder), the first in order; empty where it is not there.
    static QByteArray FindIn(const QByteArray& Path, const FileIdentity& Folder, const FileIdentity& Id,
                             UnfinishedSave& Save)
    {
        const int reached = reachFolder(Path, Folder);
        const int listed = reached >= 0 ? ::openat(reached, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
        if (reached >= 0)
            ::close(reached);
        DIR* entries = listed >= 0 ? ::fdopendir(listed) : nullptr;
        if (!entries) {
            if (listed >= 0)
                ::close(listed);
            return {};
        }
        QByteArray found;
        while (const dirent* entry = ::readdir(entries)) {
            const QByteArray name(entry->d_name);
            if (entry->d_ino == Id.Inode && (found.isEmpty() || name < found) &&
                IsThere(listed, name, Id, Save))
                found = name;
        }
        if (!found.isEmpty())
            IsThere(listed, found, Id, Save);
        ::closedir(entries);
        return found;
    }

    // Removes Copies, the last first.
    static void RemoveAll(std::vector<KeptCopy>& Copies)
    {
        for (auto copy = Copies.rbegin(); copy != Copies.rend(); ++copy)
            copy->Remove();
        Copies.clear();
    }

    // The copy Made follows in Folder (open at Dir): the last of the copies
    // of its file whose saves are still unsettled by the bytes it holds.
    // False where there is none.
    static bool Follows(const QByteArray& Folder, int Dir, const KeptCopy& Made, const QByteArray& Part,
                        QByteArray& First, qint64& Order)
    {
        bool found = false;
        for (const KeptCopy& copy : Read(Folder, Dir, {false, tagOf(Made.identity_), Part, nullptr})) {
            if (copy.head_ != KeptCopy::Head::Checked || !copy.identity_.Matches(Made.identity_))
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
    locked_ = std::exchange(Other.locked_, false);
    self_ = Other.self_;
    name_ = std::move(Other.name_);
    head_ = Other.head_;
    file_ = std::move(Other.file_);
    identity_ = Other.identity_;
    folder_ = Other.folder_;
    folderPath_ = std::move(Other.folderPath_);
    mode_ = Other.mode_;
    links_ = Other.links_;
    owner_ = Other.owner_;
    group_ = Other.group_;
    newSize_ = Other.newSize_;
    newDigest_ = std::move(Other.newDigest_);
    oldSize_ = Other.oldSize_;
    oldDigest_ = std::move(Other.oldDigest_);
    first_ = std::move(Other.first_);
    order_ = Other.order_;
    savedSince_ = Other.savedSince_;
    savedSinceAt_ = Other.savedSinceAt_;
    headDigestAt_ = Other.headDigestAt_;
    headSize_ = Other.headSize_;
    return *this;
}

bool KeptCopy::lock(bool Wait)
{
    if (fd_ < 0 || ::flock(fd_, LOCK_EX | (Wait ? 0 : LOCK_NB)) != 0)
        return false;
    const std::lock_guard<std::mutex> guard(heldHereLock());
    heldHere().insert({self_.Device, self_.Inode});
    locked_ = true;
    return true;
}

void KeptCopy::close()
{
    if (locked_) {
        const std::lock_guard<std::mutex> guard(heldHereLock());
        heldHere().erase({self_.Device, self_.Inode});
    }
    locked_ = false;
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
    FileIdentity found;
    struct statx st {};
    return identityAt(AT_FDCWD, QFile::encodeName(File).constData(), 0, found, st) && identity_.Matches(found);
}

int KeptCopy::Make(const QString& Folder, const QString& File, const QByteArray& NewBytes, bool Sync)
{
    close();
    name_.clear();
    const QByteArray folder = QFile::encodeName(Folder);
    // The data folder around it may not be there yet (a first run).
    if (const int reason = makeFolders(folder); reason != 0)
        return reason;
    const int from = ::open(QFile::encodeName(File).constData(), O_RDONLY | O_CLOEXEC);
    struct statx st {};
    if (from < 0 || !identityOf(from, identity_, st)) {
        const int reason = errno;
        if (from >= 0)
            ::close(from);
        return reason;
    }
    file_ = QFileInfo(File).absoluteFilePath();
    mode_ = st.stx_mode & 07777;
    links_ = qint64(st.stx_nlink);
    owner_ = st.stx_uid;
    group_ = st.stx_gid;
    folderPath_ = QFile::encodeName(QFileInfo(QFileInfo(file_).absolutePath()).canonicalFilePath());
    if (folderPath_.isEmpty() || !identityAt(AT_FDCWD, folderPath_.constData(), 0, folder_, st))
        folder_ = FileIdentity();

    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) {
        const int reason = errno;
        ::close(from);
        return reason;
    }
    // A look through the folder meanwhile does not take the copy for one
    // left unwhole: it is locked before the folder is let go.
    ::flock(dir, LOCK_SH);
    const QString tag = QString::fromLatin1(tagOf(identity_));
    const QString ending = u'.' + tag + u'.' + QString(kRandomLetters, u'X') + kPartEnding;
    const QByteArray stem =
        QFile::encodeName(Folder + u'/' + NameWithin(QFileInfo(File).fileName(), ending) + u'.' + tag + u'.');
    QByteArray part;
    for (int attempt = 0; attempt < kCopyNameAttempts && fd_ < 0; ++attempt) {
        name_ = stem + RandomLetters(kRandomLetters).toLatin1();
        part = name_ + QFile::encodeName(kPartEnding);
        if (::access(name_.constData(), F_OK) == 0)
            continue;
        fd_ = ::open(part.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd_ < 0 && errno != EEXIST)
            break;
    }
    const bool created = fd_ >= 0;
    int reason = created ? 0 : errno;
    if (created && (!identityOf(fd_, self_, st) || !lock(true)))
        reason = errno;
    ::flock(dir, LOCK_UN);

    head_ = Head::Checked;
    newSize_ = NewBytes.size();
    newDigest_ = digestOf(NewBytes);
    first_ = RandomLetters(kFirstWidth).toLatin1();
    order_ = 1;
    savedSince_ = false;
    const auto identity = [](const FileIdentity& Id) {
        return QByteArray::number(quint64(Id.Device)) + ' ' + QByteArray::number(quint64(Id.Inode)) + ' ' +
               QByteArray::number(Id.Born);
    };
    QByteArray head = kMagic + kFileKey + QFile::encodeName(file_).toPercentEncoding("/") + kLineEnd +
                      kIdentityKey + identity(identity_) + kLineEnd + kFolderKey + identity(folder_) + ' ' +
                      folderPath_.toPercentEncoding("/") + kLineEnd + kRightsKey +
                      QByteArray::number(uint(mode_), 8) + ' ' + QByteArray::number(links_) + ' ' +
                      QByteArray::number(owner_) + ' ' + QByteArray::number(group_) + kLineEnd + kNewKey +
                      QByteArray::number(newSize_) + ' ' + newDigest_ + kLineEnd + kOldKey +
                      QByteArray(kSizeWidth, '0') + ' ' + QByteArray(kDigestHexSize, '0') + kLineEnd + kSaveKey +
                      first_ + ' ' + padded(order_, kOrderWidth) + kLineEnd + kSavedSinceKey + '0' + kLineEnd;
    headDigestAt_ = head.size();
    head += kHeadKey + QByteArray(kDigestHexSize, '0') + kHeadEnd;
    headSize_ = head.size();
    savedSinceAt_ = head.indexOf(kLineEnd + kSavedSinceKey) + kLineEnd.size() + kSavedSinceKey.size();
    // Writes Field into the head at At, in the copy and in memory.
    const auto put = [&](qint64 At, const QByteArray& Field) {
        head.replace(At, Field.size(), Field);
        return writeAll(fd_, Field.constData(), Field.size(), At);
    };
    if (reason == 0)
        reason = writeAll(fd_, head.constData(), head.size(), 0);
    Digest old;
    if (reason == 0)
        reason = copyBytes(from, 0, fd_, headSize_, oldSize_, &old);
    ::close(from);
    if (reason == 0) {
        oldDigest_ = old.Hex();
        reason = put(head.indexOf(kLineEnd + kOldKey) + kLineEnd.size() + kOldKey.size(),
                     padded(oldSize_, kSizeWidth) + ' ' + oldDigest_);
    }
    // Another save of this file did not end before: this one follows it.
    if (reason == 0 && KeptCopies::Follows(folder, dir, *this, part, first_, order_)) {
        ++order_;
        reason = put(head.indexOf(kLineEnd + kSaveKey) + kLineEnd.size() + kSaveKey.size(),
                     first_ + ' ' + padded(order_, kOrderWidth));
    }
    // Last, the head vouches for itself.
    if (reason == 0)
        reason = put(headDigestAt_ + kHeadKey.size(), digestOf(QByteArrayView(head).first(headDigestAt_)));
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
    name_.clear();
    close();
    return reason;
}

bool KeptCopy::whole() const
{
    qint64 size = 0;
    QByteArray hex;
    return fd_ >= 0 && head_ == Head::Checked && oldSize_ >= 0 &&
           digestFrom(fd_, headSize_, oldDigest_.size(), size, hex) && size == oldSize_ && hex == oldDigest_;
}

int KeptCopy::writeInto(int To, bool Sync) const
{
    qint64 copied = 0;
    int reason = copyBytes(fd_, headSize_, To, 0, copied);
    if (reason == 0 && ::ftruncate(To, copied) != 0)
        reason = errno;
    if (reason == 0 && Sync && ::fsync(To) != 0 && errno != EINVAL)
        reason = errno;
    if (::close(To) != 0 && reason == 0)
        reason = errno;
    return reason;
}

int KeptCopy::PutBack(bool Sync) const
{
    if (fd_ < 0)
        return EBADF;
    if (!whole())
        return NotWhole;
    int reason = 0;
    qint64 size = 0;
    const int to = openThatFile(AT_FDCWD, QFile::encodeName(file_), O_WRONLY, identity_, reason, size);
    if (to < 0)
        return reason == ENOENT ? NotThatFile : reason;
    return writeInto(to, Sync);
}

void KeptCopy::markSavedSince(bool Sync)
{
    savedSince_ = true;
    if (head_ != Head::Checked || fd_ < 0)
        return;
    QByteArray head(headDigestAt_, Qt::Uninitialized);
    if (::pread(fd_, head.data(), size_t(head.size()), 0) != head.size())
        return;
    head[savedSinceAt_] = '1';
    // The flag and the head's digest in one piece: a copy is never left
    // with the one and not the other.
    const QByteArray field = head.mid(savedSinceAt_) + kHeadKey + digestOf(head);
    const int fd = ::open(name_.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    FileIdentity opened;
    struct statx st {};
    if (fd >= 0 && identityOf(fd, opened, st) && opened.Matches(self_) &&
        writeAll(fd, field.constData(), field.size(), savedSinceAt_) == 0 && Sync)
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
        for (KeptCopy& copy : KeptCopies::Read(folder, dir, {false, tagOf(identity_), name_, nullptr})) {
            if (copy.head_ == Head::Checked && copy.first_ == first_ && copy.order_ < order_)
                copy.markSavedSince(Sync);
        }
        ::close(dir);
    }
    Remove();
}

void KeptCopy::Remove()
{
    FileIdentity there;
    struct statx st {};
    // Only the copy itself, should another file have taken its name.
    if (!name_.isEmpty() && identityAt(AT_FDCWD, name_.constData(), AT_SYMLINK_NOFOLLOW, there, st) &&
        there.Matches(self_))
        ::unlink(name_.constData());
    close();
}

KeptCopy::Head KeptCopy::readHead()
{
    QByteArray start(kMaxHeadBytes, Qt::Uninitialized);
    const ssize_t n = ::pread(fd_, start.data(), size_t(start.size()), 0);
    if (n < 0)
        return Head::Unreadable;
    start.truncate(n);
    const qsizetype end = start.indexOf(kHeadEnd);
    if (!start.startsWith(kMagic) || end < 0)
        return Head::Unreadable;
    headSize_ = end + kHeadEnd.size();
    // A copy of an earlier version: a save of its own, old bytes unknown
    // in the earliest.
    first_ = name_;
    order_ = 1;
    oldSize_ = -1;
    oldDigest_.clear();
    savedSince_ = false;
    savedSinceAt_ = -1;
    headDigestAt_ = -1;
    // The fields of this version, each there once; what does not read as
    // it should.
    const QList<QByteArray> keys = {kFileKey, kIdentityKey, kFolderKey, kRightsKey,
                                    kNewKey,  kOldKey,      kSaveKey,   kSavedSinceKey};
    QList<QByteArray> seen;
    bool bad = false;
    bool named = false;
    bool identified = false;
    bool sized = false;
    QByteArray digest;
    for (qsizetype at = kMagic.size(); at < end + kLineEnd.size();) {
        const qsizetype lineEnd = start.indexOf(kLineEnd, at);
        const QByteArray line = start.mid(at, lineEnd - at);
        const QList<QByteArray> parts = line.mid(line.indexOf(':') + 2).split(' ');
        const auto number = [&](int Index, int Base = 10) {
            bool ok = false;
            const qint64 value = parts.value(Index).toLongLong(&ok, Base);
            bad = bad || !ok;
            return value;
        };
        const QByteArray key = line.left(line.indexOf(':') + 2);
        // Nothing follows the head's digest but the empty line.
        bad = bad || headDigestAt_ >= 0 || seen.contains(key);
        seen << key;
        if (key == kFileKey) {
            file_ = QFile::decodeName(QByteArray::fromPercentEncoding(line.mid(kFileKey.size())));
            named = !file_.isEmpty();
        } else if (key == kIdentityKey) {
            identity_.Device = dev_t(parts.value(0).toULongLong(&identified));
            bool ok = false;
            identity_.Inode = ino_t(parts.value(1).toULongLong(&ok));
            identified = identified && ok;
            identity_.Born = parts.size() > 2 ? number(2) : 0;
        } else if (key == kFolderKey) {
            folder_ = {dev_t(number(0)), ino_t(number(1)), number(2)};
            folderPath_ = QByteArray::fromPercentEncoding(parts.value(3));
        } else if (key == kRightsKey) {
            mode_ = mode_t(number(0, 8));
            links_ = number(1);
            owner_ = uid_t(number(2));
            group_ = gid_t(number(3));
        } else if (key == kNewKey) {
            newSize_ = parts.value(0).toLongLong(&sized);
            newDigest_ = parts.value(1);
        } else if (key == kOldKey) {
            bool ok = false;
            oldSize_ = parts.value(0).toLongLong(&ok);
            oldDigest_ = parts.value(1);
            if (!ok || oldDigest_.size() != kDigestHexSize)
                oldSize_ = -1;
        } else if (key == kSaveKey) {
            bool ok = false;
            const qint64 order = parts.value(1).toLongLong(&ok);
            if (ok && order >= 1 && parts.value(0).size() == kFirstWidth) {
                first_ = parts.value(0);
                order_ = order;
            }
        } else if (key == kSavedSinceKey) {
            savedSinceAt_ = at + kSavedSinceKey.size();
            savedSince_ = line.mid(kSavedSinceKey.size()) == "1";
            bad = bad || (line.mid(kSavedSinceKey.size()) != "0" && !savedSince_);
        } else if (key == kHeadKey) {
            headDigestAt_ = at;
            digest = line.mid(kHeadKey.size());
            seen.removeLast();
        } else {
            bad = true;
        }
        at = lineEnd + kLineEnd.size();
    }
    if (headDigestAt_ < 0)
        return named && identified && sized && !newDigest_.isEmpty() ? Head::Earlier : Head::Unreadable;
    // The head vouches for itself: its digest holds, every field of this
    // version is there once and reads, the flag right before the digest.
    const bool checked = digest == digestOf(QByteArrayView(start).first(headDigestAt_)) && !bad &&
                         seen.size() == keys.size() &&
                         std::all_of(keys.begin(), keys.end(), [&](const QByteArray& Key) { return seen.contains(Key); }) &&
                         named && identified && sized && oldSize_ >= 0 && first_.size() == kFirstWidth &&
                         headDigestAt_ == savedSinceAt_ + 1 + kLineEnd.size();
    return checked ? Head::Checked : Head::Unreadable;
}

QString UnfinishedSave::RecordedName() const
{
    return Copies.empty() ? file_ : Copies.front().FileName();
}

QString UnfinishedSave::FolderName() const
{
    if (Copies.empty())
        return QFileInfo(file_).path();
    const QByteArray& folder = Copies.back().folderPath_;
    return folder.isEmpty() ? QFileInfo(file_).path() : QFile::decodeName(folder);
}

bool UnfinishedSave::BelongsTo(const QString& File) const
{
    return QFileInfo(File).absoluteFilePath() == file_ ||
           std::any_of(Copies.begin(), Copies.end(), [&](const KeptCopy& Copy) { return Copy.BelongsTo(File); });
}

int UnfinishedSave::PutBack(bool Sync) const
{
    if (!CanPutBack() || Copies.empty())
        return KeptCopy::NotThatFile;
    const KeptCopy& first = Copies.front();
    if (!first.whole())
        return KeptCopy::NotWhole;
    int reason = 0;
    int to = -1;
    if (Where == Place::File) {
        qint64 size = 0;
        to = openThatFile(AT_FDCWD, QFile::encodeName(file_), O_WRONLY, first.identity_, reason, size);
        if (to < 0)
            return reason == ENOENT ? KeptCopy::NotThatFile : reason;
        return first.writeInto(to, Sync);
    }
    // Gone: made again in the very folder it was in, where nothing stands
    // at its name, with no wider rights than it had.
    const KeptCopy& last = Copies.back();
    const int folder = reachFolder(last.folderPath_, last.folder_);
    if (folder < 0)
        return KeptCopy::NoFolder;
    to = ::openat(folder, QFile::encodeName(QFileInfo(last.file_).fileName()).constData(),
                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    reason = errno;
    ::close(folder);
    if (to < 0)
        return reason == EEXIST ? KeptCopy::NotThatFile : reason;
    mode_t mode = last.mode_ & 0777;
    struct stat st {};
    // Its group's rights only where the group is its group again.
    if (::fstat(to, &st) == 0 && st.st_gid != last.group_ && ::fchown(to, uid_t(-1), last.group_) != 0)
        mode &= ~mode_t(070);
    // No access list the folder hands down.
    ::fremovexattr(to, "system.posix_acl_access");
    ::fchmod(to, mode);
    // Its owner again where that may be given; else its maker's, who could
    // read and write it.
    if (st.st_uid != last.owner_)
        static_cast<void>(::fchown(to, last.owner_, gid_t(-1)));
    return first.writeInto(to, Sync);
}

UnfinishedSave::Now UnfinishedSave::Again()
{
    if ((What != Kind::Saves && What != Kind::Later) || Copies.empty())
        return Now::AsTold;
    const auto told = std::make_tuple(What, Where, Whole, SavedSince, Copies.size(), file_);
    const std::tuple<qint64, qint64, qint64> stamp{stamp_[0], stamp_[1], stamp_[2]};
    for (KeptCopy& copy : Copies) {
        if (copy.readHead() != KeptCopy::Head::Checked) {
            What = Kind::Unreadable;
            return Now::Changed;
        }
    }
    // Copies of the file made since (another running copy saved it).
    const QByteArray folder = QFile::encodeName(QFileInfo(Copies.front().Name()).path());
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::flock(dir, LOCK_EX);
        std::map<QByteArray, QByteArray> held;
        std::vector<KeptCopy> made =
            KeptCopies::Read(folder, dir, {true, tagOf(Copies.front().identity_), {}, &held});
        ::flock(dir, LOCK_UN);
        ::close(dir);
        if (!held.empty())
            return Now::HeldElsewhere;
        for (KeptCopy& copy : made) {
            if (copy.head_ == KeptCopy::Head::Checked && copy.first_ == Copies.front().first_)
                Copies.push_back(std::move(copy));
        }
    }
    std::stable_sort(Copies.begin(), Copies.end(),
                     [](const KeptCopy& A, const KeptCopy& B) { return A.order_ < B.order_; });
    std::vector<KeptCopy> copies = std::move(Copies);
    Copies.clear();
    stamp_[0] = stamp_[1] = stamp_[2] = -1;
    if (!KeptCopies::Judge(copies, *this, file_))
        return Now::Settled;
    // Written since it was asked about by a road no copy tells of (a save
    // that ended marks the copies, one that did not is one of them).
    if (Where == Place::File && std::get<1>(told) == Place::File && !SavedSince &&
        Copies.size() == std::get<4>(told) && stamp != std::make_tuple(stamp_[0], stamp_[1], stamp_[2]))
        changedSince_ = true;
    SavedSince = SavedSince || changedSince_;
    return told == std::make_tuple(What, Where, Whole, SavedSince, Copies.size(), file_) ? Now::AsTold
                                                                                          : Now::Changed;
}

void UnfinishedSave::Remove()
{
    KeptCopies::RemoveAll(Copies);
}

std::vector<UnfinishedSave> UnfinishedSaves(const QString& Folder, const QString& File, const QString& Named)
{
    return KeptCopies::Saves(QFile::encodeName(Folder), File, File.isEmpty() ? Named : File);
}
