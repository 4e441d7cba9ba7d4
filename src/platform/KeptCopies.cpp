/*
 * Finds the copies that interrupted saves left in a folder, works out what became of the file each
 * belongs to, and offers to put its old bytes back. A look at the folder reads and locks the
 * copies, groups the checked ones into chains by their first copy and puts them in order; each
 * chain is then located on disk and compared with the file as it is now. Chains the file has no
 * more need of are deleted, the others move into an UnfinishedSave, which owns them from then on.
 * That object can judge itself again, write the first copy back, or remove its copies. Files are
 * recognised by identity rather than by name, so a renamed file is still found.
 */
#include "platform/KeptCopies.h"

#include "platform/KeptCopyFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QList>

#include <algorithm>
#include <cerrno>
#include <tuple>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace keptcopy;

// Lists the copies in the folder open as Dir, filtered by How. With How.Lock set, a copy that
// someone else holds is left out of the result. Order is that of the directory, so callers sort
// for themselves.
std::vector<KeptCopy> KeptCopies::Read(const QByteArray& Folder, int Dir, const Look& How)
{
    std::vector<KeptCopy> copies;
    // fdopendir takes over the descriptor it is given and closedir closes it, so a duplicate is
    // used and Dir stays open for the caller. A duplicate shares its read position with Dir, hence
    // the rewind before reading.
    const int listed = ::dup(Dir);
    DIR* entries = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (!entries) {
        // A failed fdopendir has not taken the descriptor over, so it is closed here.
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
        const QByteArray tag = TagOfName(name);
        // An empty How.Tag lets every name through.
        if (path == How.Except || (!How.Tag.isEmpty() && tag != How.Tag))
            continue;
        // Looked at before opening: only regular files owned by the effective user go further, and
        // a symbolic link is not followed.
        FileIdentity id;
        struct statx st {};
        if (!IdentityAt(Dir, name.constData(), AT_SYMLINK_NOFOLLOW, id, st) || !S_ISREG(st.stx_mode) ||
            st.stx_uid != ::geteuid())
            continue;
        // Held by a save or a question of this process.
        if (How.Lock && IsHeldHere(id))
            continue;
        KeptCopy copy;
        copy.name_ = path;
        // The entry may have been swapped since the look above. O_NOFOLLOW refuses a link and
        // O_NONBLOCK keeps the open from waiting on a pipe; the identity of what was opened is
        // then compared with the one seen by name.
        copy.fd_ = ::openat(Dir, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (copy.fd_ < 0 || !IdentityOf(copy.fd_, copy.self_, st) || !S_ISREG(st.stx_mode) ||
            !id.Matches(copy.self_))
            continue;
        // Held by a save or a question of another running copy.
        if (How.Lock && !copy.lock(false)) {
            // Noted under the file's tag, so that Saves and Again can tell "another running copy
            // is busy with this file" from "there is no copy".
            if (How.Held && !tag.isEmpty())
                (*How.Held)[tag] = path;
            continue;
        }
        // A part file never reaches the result. It is deleted only by a look that locks, after the
        // lock was obtained and its beginning was recognised.
        if (name.endsWith(QFile::encodeName(kPartEnding))) {
            // Never whole: its file was not touched yet.
            if (How.Lock && copy.beginsAsACopy())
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

// File limits the look to the saves of one file, and an empty File takes them all. Named only
// tells Judge which path to try first when it looks for the file.
std::vector<UnfinishedSave> KeptCopies::Saves(const QByteArray& Folder, const QString& File, const QString& Named)
{
    std::vector<UnfinishedSave> found;
    const int dir = ::open(Folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return found;
    // A copy being made is locked before this look can see it.
    ::flock(dir, LOCK_EX);
    // The tags of copies held by others, each with the path of one such copy; Read fills it.
    std::map<QByteArray, QByteArray> held;
    std::vector<KeptCopy> copies = Read(Folder, dir, {true, {}, {}, &held});
    ::flock(dir, LOCK_UN);
    ::close(dir);

    // Another running copy holds copies of File: it is told, and the
    // other settles them.
    FileIdentity file;
    struct statx st {};
    // The lookup goes by the tag of the file's identity, so it also finds copies made while the
    // file had another name.
    if (!File.isEmpty() && IdentityAt(AT_FDCWD, QFile::encodeName(File).constData(), 0, file, st) &&
        S_ISREG(st.stx_mode) && held.count(TagOf(file))) {
        UnfinishedSave save;
        save.What = UnfinishedSave::Kind::HeldElsewhere;
        save.file_ = File;
        save.heldCopy_ = QFile::decodeName(held[TagOf(file)]);
        found.push_back(std::move(save));
    }
    // With File empty every copy counts as wanted.
    const auto mine = [&](const KeptCopy& Copy) { return File.isEmpty() || Copy.BelongsTo(File); };
    std::map<QByteArray, std::vector<KeptCopy>> chains;
    std::vector<KeptCopy> unreadable;
    // Three ways from here: checked copies are gathered into chains under their first copy,
    // unreadable ones are set aside, and the rest are judged one by one, as they carry no chain.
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
        // A chain that another running copy holds a part of is incomplete here and is not judged.
        // One copy that belongs to File is enough to keep the whole chain, as its other copies may
        // have been made under another name.
        if (held.count(TagOf(chain.front().identity_)) || std::none_of(chain.begin(), chain.end(), mine))
            continue;
        // Judge and Locate rely on this order: front() is the oldest copy and back() the latest.
        std::stable_sort(chain.begin(), chain.end(),
                         [](const KeptCopy& A, const KeptCopy& B) { return A.order_ < B.order_; });
        UnfinishedSave save;
        if (!Judge(chain, save, Named))
            continue;
        // Its first may be one whose head cannot be read: the copies of its
        // file (their names tell it) that cannot be.
        if (save.What == UnfinishedSave::Kind::Later) {
            for (const KeptCopy& copy : unreadable) {
                if (TagOfName(copy.name_) == TagOf(save.Copies.front().identity_))
                    save.unreadable_ << copy.Name();
            }
        }
        found.push_back(std::move(save));
    }
    // Directory order is arbitrary; sorting by file and then by copy gives the same list at every
    // look.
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

// Decides whether a chain still matters. Copies must be non-empty and sorted by order_. False
// means that the copies were deleted and there is nothing to ask; with true they have moved into
// Save.
bool KeptCopies::Judge(std::vector<KeptCopy>& Copies, UnfinishedSave& Save, const QString& File)
{
    Save.What = UnfinishedSave::Kind::Saves;
    Locate(Copies, File, Save);
    bool endedSince = false;
    if (Save.Where == UnfinishedSave::Place::File) {
        // The bytes can be compared only where the file was found under a name the program can
        // open; in every other place all copies stay.
        FileNow now(Save.file_, Copies.front().identity_);
        // The bytes from before them all: nothing is lost.
        if (Copies.front().order_ == 1 && now.Holds(Copies.front().oldSize_, Copies.front().oldDigest_)) {
            RemoveAll(Copies);
            return false;
        }
        // The last saves never touched the file, or wrote it whole.
        while (!Copies.empty()) {
            // Works from the latest copy back and stops at the first whose save left the file in
            // neither state. Say copy 1 goes from A to B and was cut off at T, and copy 2 goes
            // from T to C. With C in the file, copy 2 is dropped as written whole, copy 1 stays
            // and SavedSince becomes true. With T in the file, copy 2 is dropped as never begun
            // and SavedSince is left to what copy 1 has marked.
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
    // The mark is put on the copies that remain, since the copy that showed the later save has
    // just been removed.
    for (KeptCopy& copy : Copies) {
        // Told at every later start too.
        if (endedSince && !copy.savedSince_)
            copy.markSavedSince(true);
        Save.SavedSince = Save.SavedSince || copy.savedSince_;
    }
    // Only a chain that still has its first copy can give back the bytes from before the saves, so
    // a Later one never counts as whole.
    Save.Whole = Save.What == UnfinishedSave::Kind::Saves && Copies.front().whole();
    Save.Copies = std::move(Copies);
    return true;
}

// Judges a copy that stands alone. It is deleted when the file holds either the bytes that were to
// be written or the very bytes the copy keeps. The second test reads the copy through to get its
// digest and so runs only if the first fails.
bool KeptCopies::JudgeEarlier(KeptCopy& Copy, UnfinishedSave& Save)
{
    Save.What = UnfinishedSave::Kind::Earlier;
    Save.file_ = Copy.file_;
    FileNow now(Copy.file_, Copy.identity_);
    qint64 size = 0;
    QByteArray hex;
    if (now.Holds(Copy.newSize_, Copy.newDigest_) ||
        (DigestFrom(Copy.fd_, Copy.headSize_, kDigestHexSize, size, hex) && now.Holds(size, hex))) {
        Copy.Remove();
        return false;
    }
    Save.Copies.push_back(std::move(Copy));
    return true;
}

// Fills in where the file is now. It tries the given name and the recorded names, latest first,
// then searches the recorded folders for the file's identity under any name, and only then settles
// for a reason why it was not found.
void KeptCopies::Locate(const std::vector<KeptCopy>& Copies, const QString& File, UnfinishedSave& Save)
{
    const FileIdentity& id = Copies.front().identity_;
    Save.Sure = true;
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
    // Copies of one chain often share a folder; each path is searched once, beginning with the
    // latest.
    QList<QByteArray> looked;
    for (auto copy = Copies.rbegin(); copy != Copies.rend(); ++copy) {
        if (looked.contains(copy->folderPath_))
            continue;
        looked << copy->folderPath_;
        const QByteArray name = FindIn(copy->folderPath_, copy->folder_, id, Save);
        if (!name.isEmpty()) {
            Save.file_ = QFile::decodeName(copy->folderPath_ + '/' + name);
            // A file whose name cannot be expressed as text is found but cannot be opened through
            // file_, so it gets a place of its own and Judge leaves its copies alone.
            Save.Where = NameIsText(name) ? UnfinishedSave::Place::File : UnfinishedSave::Place::NameUnreadable;
            return;
        }
    }
    const KeptCopy& last = Copies.back();
    Save.file_ = last.file_;
    // The order of the tests matters: without the folder nothing can be said about the name;
    // something standing at the name is another file, as its identity was ruled out above; only
    // with the name free do recorded hard links suggest that the file lives on elsewhere.
    const int folder = ReachFolder(last.folderPath_, last.folder_);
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

// Tests whether the entry is the file Id, without following a link. Save is changed only on
// success.
bool KeptCopies::IsThere(int Dir, const QByteArray& Name, const FileIdentity& Id, UnfinishedSave& Save)
{
    FileIdentity found;
    struct statx st {};
    if (!IdentityAt(Dir, Name.constData(), AT_SYMLINK_NOFOLLOW, found, st) || !S_ISREG(st.stx_mode) ||
        !Id.Matches(found))
        return false;
    // Matches also accepts a pair for which Compare gives no clear Yes; Sure keeps that difference
    // for the caller.
    Save.Sure = Id.Compare(found) == FileIdentity::Same::Yes;
    // Size, modification time and change time, both in nanoseconds (5 s and 7 ns give 5000000007).
    // Again compares them to notice a write that no copy tells of.
    Save.stamp_[0] = qint64(st.stx_size);
    Save.stamp_[1] = qint64(st.stx_mtime.tv_sec) * 1000000000 + st.stx_mtime.tv_nsec;
    Save.stamp_[2] = qint64(st.stx_ctime.tv_sec) * 1000000000 + st.stx_ctime.tv_nsec;
    return true;
}

// Returns the name under which the file stands in the folder, or an empty one when it is not there
// or the folder cannot be reached.
QByteArray KeptCopies::FindIn(const QByteArray& Path, const FileIdentity& Folder, const FileIdentity& Id,
                              UnfinishedSave& Save)
{
    const int reached = ReachFolder(Path, Folder);
    const int listed = reached >= 0 ? ::openat(reached, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
    if (reached >= 0)
        ::close(reached);
    DIR* entries = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (!entries) {
        if (listed >= 0)
            ::close(listed);
        return {};
    }
    // A name the program can reach before one it cannot.
    const auto before = [](const QByteArray& Name, const QByteArray& Found) {
        // false sorts before true, so names that are text come first, and bytewise order decides
        // among equals. A file with several links thus gets the same name whatever order the
        // directory has.
        return std::make_tuple(!NameIsText(Name), Name) < std::make_tuple(!NameIsText(Found), Found);
    };
    QByteArray found;
    while (const dirent* entry = ::readdir(entries)) {
        const QByteArray name(entry->d_name);
        // The inode number from the directory entry rules out nearly everything before a statx is
        // needed.
        if (entry->d_ino == Id.Inode && (found.isEmpty() || before(name, found)) && IsThere(listed, name, Id, Save))
            found = name;
    }
    if (!found.isEmpty())
        IsThere(listed, found, Id, Save);
    ::closedir(entries);
    return found;
}

void KeptCopies::RemoveAll(std::vector<KeptCopy>& Copies)
{
    // Latest first, so that an interruption leaves a chain that still begins with its first copy.
    // The other way round, the rest would be judged as Later and the old bytes would be gone.
    for (auto copy = Copies.rbegin(); copy != Copies.rend(); ++copy)
        copy->Remove();
    Copies.clear();
}

// Tells whether the new copy Made continues an unfinished chain of the same file. If so, First and
// Order receive the values of the chain's highest copy; otherwise they are left untouched. The
// look takes no locks and leaves out Part.
bool KeptCopies::Follows(const QByteArray& Folder, int Dir, const KeptCopy& Made, const QByteArray& Part,
                         QByteArray& First, qint64& Order)
{
    bool found = false;
    for (const KeptCopy& copy : Read(Folder, Dir, {false, TagOf(Made.identity_), Part, nullptr})) {
        if (copy.head_ != KeptCopy::Head::Checked || !copy.identity_.Matches(Made.identity_))
            continue;
        const auto holds = [&](qint64 Size, const QByteArray& Hex) {
            return Size == Made.oldSize_ && Hex == Made.oldDigest_;
        };
        // If the bytes Made found in the file are what that earlier save wrote or what it started
        // from, the save ended or never began, and Made does not follow it.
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

QString UnfinishedSave::RecordedName() const
{
    // The name noted when the first copy was made; file_ may by now be another one, under which
    // the file was found.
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
    // Compares absolute paths, first with where the file is now, then with what the copies
    // recorded, so both an old and a new name are accepted.
    return QFileInfo(File).absoluteFilePath() == file_ ||
           std::any_of(Copies.begin(), Copies.end(), [&](const KeptCopy& Copy) { return Copy.BelongsTo(File); });
}

// Writes the first copy's bytes, those from before all the saves, into the file. When the file is
// gone it is made again under its last name. The result is one of KeptCopy's reasons, an errno
// value or what writeInto returns.
int UnfinishedSave::PutBack(bool Sync) const
{
    if (!CanPutBack() || Copies.empty())
        return KeptCopy::NotThatFile;
    const KeptCopy& first = Copies.front();
    // Checked before anything is opened or created, so that an incomplete copy cannot touch the
    // file.
    if (!first.whole())
        return KeptCopy::NotWhole;
    int reason = 0;
    int to = -1;
    if (Where == Place::File) {
        qint64 size = 0;
        // Opened by name but held against the recorded identity, so another file that has taken
        // the name since is not written to.
        to = OpenThatFile(AT_FDCWD, QFile::encodeName(file_), O_RDWR, first.identity_, reason, size);
        if (to < 0)
            return reason == ENOENT ? KeptCopy::NotThatFile : reason;
        return first.writeInto(to, Sync);
    }
    // Gone: made again in the very folder it was in, where nothing stands
    // at its name, with no wider rights than it had.
    const KeptCopy& last = Copies.back();
    const int folder = ReachFolder(last.folderPath_, last.folder_);
    if (folder < 0)
        return KeptCopy::NoFolder;
    // O_EXCL makes the call fail if anything stands at the name, so nothing is overwritten. The
    // file starts with rights for its maker only, and its old rights follow before any bytes do.
    to = ::openat(folder, QFile::encodeName(QFileInfo(last.file_).fileName()).constData(),
                  O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    // Saved at once, because close may change errno.
    reason = errno;
    ::close(folder);
    if (to < 0)
        return reason == EEXIST ? KeptCopy::NotThatFile : reason;
    // Only the read, write and execute bits return. If the group cannot be restored its bits are
    // dropped, 0664 becoming 0604. The access list goes before the chmod, since with one present
    // the group bits would set its mask instead. The owner changes last, as a file given away may
    // no longer accept a chmod.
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

// Judges the save once more, for use after time has passed since it was told, and reports whether
// that answer still holds. The object is updated to the new state along the way.
UnfinishedSave::Now UnfinishedSave::Again()
{
    if ((What != Kind::Saves && What != Kind::Later) || Copies.empty())
        return Now::AsTold;
    // Taken before Judge overwrites these members; the comparison at the end needs the state as it
    // was told.
    const auto told = std::make_tuple(What, Where, Whole, SavedSince, Sure, Copies.size(), file_);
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
        // Copies this object holds already are skipped by the locking look, so only newly made
        // ones come back; those of another chain are let go again.
        std::vector<KeptCopy> made =
            KeptCopies::Read(folder, dir, {true, TagOf(Copies.front().identity_), {}, &held});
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
    // Judge takes the chain as its own argument and refills Copies, so the vector is moved out
    // first. The stamps are reset so that a file no longer found does not keep old ones.
    std::vector<KeptCopy> copies = std::move(Copies);
    Copies.clear();
    stamp_[0] = stamp_[1] = stamp_[2] = -1;
    if (!KeptCopies::Judge(copies, *this, file_))
        return Now::Settled;
    // Written since it was asked about by a road no copy tells of (a save
    // that ended marks the copies, one that did not is one of them).
    if (Where == Place::File && std::get<1>(told) == Place::File && !SavedSince &&
        Copies.size() == std::get<5>(told) && stamp != std::make_tuple(stamp_[0], stamp_[1], stamp_[2]))
        changedSince_ = true;
    SavedSince = SavedSince || changedSince_;
    return told == std::make_tuple(What, Where, Whole, SavedSince, Sure, Copies.size(), file_) ? Now::AsTold
                                                                                                : Now::Changed;
}

void UnfinishedSave::Remove()
{
    // Leaves the object without copies, after which PutBack answers NotThatFile.
    KeptCopies::RemoveAll(Copies);
}

std::vector<UnfinishedSave> UnfinishedSaves(const QString& Folder, const QString& File, const QString& Named)
{
    // When one file is asked about, its own path is also the first place to look; Named matters
    // only for a look at the whole folder.
    return KeptCopies::Saves(QFile::encodeName(Folder), File, File.isEmpty() ? Named : File);
}
