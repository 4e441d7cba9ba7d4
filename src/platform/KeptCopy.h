// The old bytes of a file that is written in itself (where a new file cannot
// take its place), kept in a copy in the keep folder until the new bytes are
// on the disk. The copy begins with a head that names its file (its name,
// device and inode), the new bytes and the old ones (the size and digest of
// each), the save it belongs to and whether the file was saved since: a
// later start tells a write that did not end from one that ended or never
// touched the file, tells a whole copy from a damaged one, and offers the
// old bytes back. A copy gets its name only once it is whole, and is locked
// while a save or a question works with it, so another running copy of the
// program leaves it alone.
//
// A file may be left by several saves that did not end, one after another
// (the user put off the question and saved again): each copy records the
// first copy of its file that was still unsettled when it was made and its
// place after it, so the copies of one file are asked about together and
// the bytes from before the first of those saves are the ones put back.
#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

#include <sys/types.h>

class KeptCopy {
public:
    // PutBack's reasons besides the system's: the name leads to another
    // file than the copy's, or the copy's old bytes are not whole.
    static constexpr int NotThatFile = -2;
    static constexpr int NotWhole = -3;

    KeptCopy() = default;
    // Lets go of the copy (and its lock); the copy itself stays.
    ~KeptCopy();
    KeptCopy(KeptCopy&& Other) noexcept;
    KeptCopy& operator=(KeptCopy&& Other) noexcept;
    KeptCopy(const KeptCopy&) = delete;
    KeptCopy& operator=(const KeptCopy&) = delete;

    // Copies the bytes of File into a new copy in Folder (made, for the user
    // alone, where it is missing), its head naming File, NewBytes and the
    // old bytes, and names it once every byte is there (forced to the disk
    // with Sync). 0 or the system's reason; on failure nothing is left.
    int Make(const QString& Folder, const QString& File, const QByteArray& NewBytes, bool Sync);
    // Puts the old bytes back into the file they came from (its device and
    // inode, whatever its name leads to now; made again only where nothing
    // stands at its name), forced to the disk with Sync: only when they are
    // whole. 0, NotThatFile, NotWhole or the system's reason. The copy stays.
    int PutBack(bool Sync) const;
    // The save ended: the earlier copies of its file learn that it was saved
    // since, and this one goes.
    void Ended(bool Sync);
    // Removes the copy and lets go of it.
    void Remove();

    bool IsValid() const { return fd_ >= 0; }
    // Where the copy is, and the file it belongs to.
    QString Name() const;
    QString FileName() const { return file_; }
    // Whether File is the file of the copy: its name, or another name of the
    // same file on the disk.
    bool BelongsTo(const QString& File) const;

private:
    friend class KeptCopies;

    // Reads the head of the copy open at fd_: false where it is not one.
    bool readHead();
    // Whether the old bytes that follow the head are all there, as recorded.
    bool whole() const;
    // Records in the copy that its file was saved since.
    void markSavedSince(bool Sync);
    void close();

    int fd_ = -1;
    QByteArray name_;
    QString file_;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    qint64 newSize_ = -1;
    QByteArray newDigest_;
    // -1 and empty in a copy of an earlier version, which did not record them.
    qint64 oldSize_ = -1;
    QByteArray oldDigest_;
    // The first copy of the save's file (its own name when it is the first)
    // and this one's place after it, from 1.
    QByteArray first_;
    qint64 order_ = 1;
    bool savedSince_ = false;
    qint64 savedSinceAt_ = -1; // where that flag stands in the head
    qint64 headSize_ = 0;
};

// The saves into one file that did not end, as a look finds them.
struct UnfinishedSave {
    // What the file's name leads to: the file itself, nothing, or another
    // file (a link elsewhere, a file that took its name, no regular file).
    enum class Place { File, Gone, Elsewhere };

    // Oldest first: the first holds the bytes from before them all.
    std::vector<KeptCopy> Copies;
    Place Where = Place::File;
    // The first copy's old bytes are all there.
    bool Whole = false;
    // A save of the file ended after the first of these did not.
    bool SavedSince = false;

    QString FileName() const { return Copies.front().FileName(); }
    QString CopyName() const { return Copies.front().Name(); }
    bool BelongsTo(const QString& File) const;
    // The bytes from before the first save go back into the file
    // (KeptCopy::PutBack); the copies stay.
    int PutBack(bool Sync) const { return Copies.front().PutBack(Sync); }
    // Removes every copy.
    void Remove();
};

// The saves left in Folder that did not end (of File only, when one is
// given), their copies held (locked) for the caller. On the way, copies that
// were never whole are removed (their files were not touched yet), and so
// are copies whose files hold their old bytes or their new ones whole. Only
// the user's own regular files are opened, without blocking, and a file a
// copy names is read only where it is a regular file of a size the copy's
// bytes can match. Copies another running save or question holds are left
// out, and so is what is no copy.
std::vector<UnfinishedSave> UnfinishedSaves(const QString& Folder, const QString& File = QString());
