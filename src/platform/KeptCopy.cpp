#include "platform/KeptCopy.h"

#include "platform/KeptCopies.h"
#include "platform/KeptCopyFiles.h"
#include "platform/ReplacingFile.h"

#include <QFile>
#include <QFileInfo>
#include <QList>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace keptcopy;

namespace {

// The head: this line, the file's name (percent-encoded bytes), its
// identity (device, inode, birth, generation), the folder it is in (its
// device, inode and birth, its path without links, its generation), its
// rights (mode, number of names, owner, group), the new bytes' size and
// digest, the old bytes' size and digest, the first copy of the save's file
// and this one's place after it, whether the file was saved since, the
// digest of every head byte before that last line, then an empty line. The
// fields known only once the old bytes are copied have a fixed width and
// are written into their place then; the flag and the head's digest are
// written together, in one piece. The generations end their lines: a head
// of the version before, which recorded none, reads as one whose disk
// keeps none, and that version reads a head of this one as its own.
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
// The last place a copy takes and the look reads. The largest its field
// holds is none: a copy there was never read, and stays so.
constexpr qint64 kLastOrder = 9999999998;
// A head is never longer: two paths take at most 4096 bytes each, thrice
// that encoded.
constexpr qsizetype kMaxHeadBytes = 32 * 1024;
constexpr int kCopyNameAttempts = 100;

QByteArray padded(qint64 Number, int Width)
{
    return QByteArray::number(Number).rightJustified(Width, '0');
}

// Device, inode and birth time.
QByteArray identityText(const FileIdentity& Id)
{
    return QByteArray::number(quint64(Id.Device)) + ' ' + QByteArray::number(quint64(Id.Inode)) + ' ' +
           QByteArray::number(Id.Born);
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
    HoldHere(self_);
    locked_ = true;
    return true;
}

void KeptCopy::close()
{
    if (locked_)
        LetGoHere(self_);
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
    return IdentityAt(AT_FDCWD, QFile::encodeName(File).constData(), 0, found, st) && identity_.Matches(found);
}

int KeptCopy::Make(const QString& Folder, const QString& File, const QByteArray& NewBytes, bool Sync)
{
    close();
    name_.clear();
    const QByteArray folder = QFile::encodeName(Folder);
    // The data folder around it may not be there yet (a first run).
    if (const int reason = MakeFolders(folder); reason != 0)
        return reason;
    int from = -1;
    if (const int reason = recordFile(File, from); reason != 0)
        return reason;
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) {
        const int reason = errno;
        ::close(from);
        return reason;
    }
    QByteArray part;
    int reason = create(Folder, File, dir, part);
    const bool created = fd_ >= 0;
    if (reason == 0)
        reason = fill(from, NewBytes, folder, dir, part);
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
    name_.clear();
    close();
    return reason;
}

int KeptCopy::recordFile(const QString& File, int& From)
{
    From = ::open(QFile::encodeName(File).constData(), O_RDONLY | O_CLOEXEC);
    struct statx st {};
    if (From < 0 || !IdentityOf(From, identity_, st)) {
        const int reason = errno;
        if (From >= 0)
            ::close(From);
        From = -1;
        return reason;
    }
    file_ = QFileInfo(File).absoluteFilePath();
    mode_ = st.stx_mode & 07777;
    links_ = qint64(st.stx_nlink);
    owner_ = st.stx_uid;
    group_ = st.stx_gid;
    folderPath_ = QFile::encodeName(QFileInfo(QFileInfo(file_).absolutePath()).canonicalFilePath());
    if (folderPath_.isEmpty() || !IdentityAt(AT_FDCWD, folderPath_.constData(), 0, folder_, st))
        folder_ = FileIdentity();
    return 0;
}

int KeptCopy::create(const QString& Folder, const QString& File, int Dir, QByteArray& Part)
{
    // A look through the folder meanwhile does not take the copy for one
    // left unwhole: it is locked before the folder is let go.
    ::flock(Dir, LOCK_SH);
    const QString tag = QString::fromLatin1(TagOf(identity_));
    const QString ending = u'.' + tag + u'.' + QString(kRandomLetters, u'X') + kPartEnding;
    const QByteArray stem =
        QFile::encodeName(Folder + u'/' + NameWithin(QFileInfo(File).fileName(), ending) + u'.' + tag + u'.');
    for (int attempt = 0; attempt < kCopyNameAttempts && fd_ < 0; ++attempt) {
        name_ = stem + RandomLetters(kRandomLetters).toLatin1();
        Part = name_ + QFile::encodeName(kPartEnding);
        if (::access(name_.constData(), F_OK) == 0)
            continue;
        fd_ = ::open(Part.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd_ < 0 && errno != EEXIST)
            break;
    }
    int reason = fd_ >= 0 ? 0 : errno;
    struct statx st {};
    if (fd_ >= 0 && (!IdentityOf(fd_, self_, st) || !lock(true)))
        reason = errno;
    ::flock(Dir, LOCK_UN);
    return reason;
}

QByteArray KeptCopy::composeHead(const QByteArray& NewBytes)
{
    head_ = Head::Checked;
    newSize_ = NewBytes.size();
    newDigest_ = DigestOf(NewBytes);
    first_ = RandomLetters(kFirstWidth).toLatin1();
    order_ = 1;
    savedSince_ = false;
    QByteArray head = kMagic + kFileKey + QFile::encodeName(file_).toPercentEncoding("/") + kLineEnd +
                      kIdentityKey + identityText(identity_) + ' ' + QByteArray::number(identity_.Generation) +
                      kLineEnd + kFolderKey + identityText(folder_) + ' ' + folderPath_.toPercentEncoding("/") + ' ' +
                      QByteArray::number(folder_.Generation) + kLineEnd + kRightsKey +
                      QByteArray::number(uint(mode_), 8) + ' ' + QByteArray::number(links_) + ' ' +
                      QByteArray::number(owner_) + ' ' + QByteArray::number(group_) + kLineEnd + kNewKey +
                      QByteArray::number(newSize_) + ' ' + newDigest_ + kLineEnd + kOldKey +
                      QByteArray(kSizeWidth, '0') + ' ' + QByteArray(kDigestHexSize, '0') + kLineEnd + kSaveKey +
                      first_ + ' ' + padded(order_, kOrderWidth) + kLineEnd + kSavedSinceKey + '0' + kLineEnd;
    headDigestAt_ = head.size();
    head += kHeadKey + QByteArray(kDigestHexSize, '0') + kHeadEnd;
    headSize_ = head.size();
    savedSinceAt_ = head.indexOf(kLineEnd + kSavedSinceKey) + kLineEnd.size() + kSavedSinceKey.size();
    return head;
}

int KeptCopy::fill(int From, const QByteArray& NewBytes, const QByteArray& Folder, int Dir, const QByteArray& Part)
{
    QByteArray head = composeHead(NewBytes);
    // Writes Field into the head where Key's line holds it, in the copy and
    // in memory.
    const auto put = [&](const QByteArray& Key, const QByteArray& Field) {
        const qsizetype at = head.indexOf(kLineEnd + Key) + kLineEnd.size() + Key.size();
        head.replace(at, Field.size(), Field);
        return WriteAll(fd_, Field.constData(), Field.size(), at);
    };
    int reason = WriteAll(fd_, head.constData(), head.size(), 0);
    Digest old;
    if (reason == 0)
        reason = CopyBytes(From, 0, fd_, headSize_, oldSize_, &old);
    if (reason == 0) {
        oldDigest_ = old.Hex();
        reason = put(kOldKey, padded(oldSize_, kSizeWidth) + ' ' + oldDigest_);
    }
    // Another save of this file did not end before: this one follows it.
    // After the last place none is made, which the look could not read.
    if (reason == 0 && KeptCopies::Follows(Folder, Dir, *this, Part, first_, order_)) {
        if (order_ >= kLastOrder)
            return NoPlaceLeft;
        ++order_;
        reason = put(kSaveKey, first_ + ' ' + padded(order_, kOrderWidth));
    }
    // Last, the head vouches for itself.
    if (reason == 0)
        reason = put(kHeadKey, DigestOf(QByteArrayView(head).first(headDigestAt_)));
    return reason;
}

bool KeptCopy::whole() const
{
    qint64 size = 0;
    QByteArray hex;
    return fd_ >= 0 && head_ == Head::Checked && oldSize_ >= 0 &&
           DigestFrom(fd_, headSize_, oldDigest_.size(), size, hex) && size == oldSize_ && hex == oldDigest_;
}

bool KeptCopy::beginsAsACopy() const
{
    QByteArray start(kMagic.size(), Qt::Uninitialized);
    const ssize_t n = ::pread(fd_, start.data(), size_t(start.size()), 0);
    return n >= 0 && kMagic.startsWith(start.left(n));
}

int KeptCopy::writeInto(int To, bool Sync) const
{
    // Only the blocks that differ are written: where the disk writes a block
    // anew (copy on write, blocks shared with another file), rewriting one
    // that holds its old bytes takes room the disk may not have, and a
    // put-back failed so with every byte back.
    QByteArray now;
    qint64 at = 0;
    qint64 copied = 0;
    int reason = ReadBlocks(fd_, headSize_, copied, [&](const char* Data, qsizetype Bytes) {
        now.resize(Bytes);
        const bool same = ::pread(To, now.data(), size_t(Bytes), at) == Bytes &&
                          std::memcmp(now.constData(), Data, size_t(Bytes)) == 0;
        const int written = same ? 0 : WriteAll(To, Data, Bytes, at);
        at += Bytes;
        return written;
    });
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
    const int to = OpenThatFile(AT_FDCWD, QFile::encodeName(file_), O_RDWR, identity_, reason, size);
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
    const QByteArray field = head.mid(savedSinceAt_) + kHeadKey + DigestOf(head);
    const int fd = ::open(name_.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    FileIdentity opened;
    struct statx st {};
    if (fd >= 0 && IdentityOf(fd, opened, st) && opened.Matches(self_) &&
        WriteAll(fd, field.constData(), field.size(), savedSinceAt_) == 0 && Sync)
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
        for (KeptCopy& copy : KeptCopies::Read(folder, dir, {false, TagOf(identity_), name_, nullptr})) {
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
    if (!name_.isEmpty() && IdentityAt(AT_FDCWD, name_.constData(), AT_SYMLINK_NOFOLLOW, there, st) &&
        there.Matches(self_))
        ::unlink(name_.constData());
    close();
}

// What the lines of a head tell besides its fields.
struct KeptCopy::HeadLines {
    QList<QByteArray> seen; // the keys of the fields read
    bool bad = false;       // a line does not read as it should
    bool named = false;
    bool identified = false;
    bool sized = false;
    QByteArray digest; // the head's own
};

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
    HeadLines found;
    for (qsizetype at = kMagic.size(); at < end + kLineEnd.size();) {
        const qsizetype lineEnd = start.indexOf(kLineEnd, at);
        readLine(start.mid(at, lineEnd - at), at, found);
        at = lineEnd + kLineEnd.size();
    }
    if (headDigestAt_ < 0)
        return found.named && found.identified && found.sized && !newDigest_.isEmpty() ? Head::Earlier
                                                                                       : Head::Unreadable;
    // The head vouches for itself: its digest holds, every field of this
    // version is there once and reads, the flag right before the digest.
    const QList<QByteArray> keys = {kFileKey, kIdentityKey, kFolderKey, kRightsKey,
                                    kNewKey,  kOldKey,      kSaveKey,   kSavedSinceKey};
    const bool checked =
        found.digest == DigestOf(QByteArrayView(start).first(headDigestAt_)) && !found.bad &&
        found.seen.size() == keys.size() &&
        std::all_of(keys.begin(), keys.end(), [&](const QByteArray& Key) { return found.seen.contains(Key); }) &&
        found.named && found.identified && found.sized && oldSize_ >= 0 && first_.size() == kFirstWidth &&
        headDigestAt_ == savedSinceAt_ + 1 + kLineEnd.size();
    return checked ? Head::Checked : Head::Unreadable;
}

void KeptCopy::readLine(const QByteArray& Line, qsizetype At, HeadLines& Found)
{
    const QList<QByteArray> parts = Line.mid(Line.indexOf(':') + 2).split(' ');
    const auto number = [&](int Index, int Base = 10) {
        bool ok = false;
        const qint64 value = parts.value(Index).toLongLong(&ok, Base);
        Found.bad = Found.bad || !ok;
        return value;
    };
    const QByteArray key = Line.left(Line.indexOf(':') + 2);
    // Nothing follows the head's digest but the empty line.
    Found.bad = Found.bad || headDigestAt_ >= 0 || Found.seen.contains(key);
    if (key == kFileKey) {
        file_ = QFile::decodeName(QByteArray::fromPercentEncoding(Line.mid(kFileKey.size())));
        Found.named = !file_.isEmpty();
    } else if (key == kIdentityKey) {
        bool device = false;
        bool inode = false;
        identity_.Device = dev_t(parts.value(0).toULongLong(&device));
        identity_.Inode = ino_t(parts.value(1).toULongLong(&inode));
        Found.identified = device && inode;
        identity_.Born = parts.size() > 2 ? number(2) : 0;
        // Not recorded by an earlier version: unknown.
        identity_.Generation = parts.size() > 3 ? number(3) : -1;
    } else if (key == kFolderKey) {
        folder_ = {dev_t(number(0)), ino_t(number(1)), number(2), parts.size() > 4 ? number(4) : -1};
        folderPath_ = QByteArray::fromPercentEncoding(parts.value(3));
    } else if (key == kRightsKey) {
        mode_ = mode_t(number(0, 8));
        links_ = number(1);
        owner_ = uid_t(number(2));
        group_ = gid_t(number(3));
    } else if (key == kNewKey) {
        newSize_ = parts.value(0).toLongLong(&Found.sized);
        newDigest_ = parts.value(1);
    } else if (key == kOldKey) {
        bool ok = false;
        oldSize_ = parts.value(0).toLongLong(&ok);
        oldDigest_ = parts.value(1);
        if (!ok || oldDigest_.size() != kDigestHexSize)
            oldSize_ = -1;
    } else if (key == kSaveKey) {
        // The place is read within its field only.
        bool ok = false;
        const qint64 order = parts.value(1).size() == kOrderWidth ? parts.value(1).toLongLong(&ok) : 0;
        if (ok && order >= 1 && order <= kLastOrder && parts.value(0).size() == kFirstWidth) {
            first_ = parts.value(0);
            order_ = order;
        } else {
            Found.bad = true;
        }
    } else if (key == kSavedSinceKey) {
        savedSinceAt_ = At + kSavedSinceKey.size();
        savedSince_ = Line.mid(kSavedSinceKey.size()) == "1";
        Found.bad = Found.bad || (Line.mid(kSavedSinceKey.size()) != "0" && !savedSince_);
    } else if (key == kHeadKey) {
        headDigestAt_ = At;
        Found.digest = Line.mid(kHeadKey.size());
        return;
    } else {
        Found.bad = true;
    }
    Found.seen << key;
}
