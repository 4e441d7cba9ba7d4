// The old bytes of a file that is written in itself (where a new file cannot
// take its place), kept in a copy in the keep folder until the new bytes are
// on the disk. The copy begins with a head that names its file (its name,
// its identity on the disk, the folder it is in, its rights and how many
// names it has), the new bytes and the old ones (the size and digest of
// each), the save it belongs to and whether the file was saved since, and
// ends with the digest of the head itself: a later start uses a head only
// when that digest holds, tells a write that did not end from one that
// ended or never touched the file, tells a whole copy from a damaged one,
// and offers the old bytes back. A copy gets its name only once it is
// whole, and is locked while a save or a question works with it, so
// another running copy of the program leaves it alone.
//
// A file may be left by several saves that did not end, one after another
// (the user put off the question and saved again): each copy records the
// first copy of its file that was still unsettled when it was made and its
// place after it, so the copies of one file (known by its identity, however
// it was renamed) are asked about together and the bytes from before the
// first of those saves are the ones put back.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

#include <sys/types.h>

// What tells one file on the disk from every other, whatever its names:
// its device and inode, and what tells an inode number given to a new file
// once the old one is gone: its birth time, or where the disk keeps none,
// the generation number it gave the inode.
struct FileIdentity {
    dev_t Device = 0;
    ino_t Inode = 0;
    qint64 Born = 0;        // nanoseconds; 0 where unknown
    qint64 Generation = -1; // -1 where unknown

    // Whether Other is this file: Unknown where its device and inode are
    // this file's and nothing the disk keeps tells them apart.
    enum class Same { Yes, No, Unknown };
    Same Compare(const FileIdentity& Other) const
    {
        if (Device != Other.Device || Inode != Other.Inode)
            return Same::No;
        if (Born != 0 && Other.Born != 0)
            return Born == Other.Born ? Same::Yes : Same::No;
        if (Generation >= 0 && Other.Generation >= 0)
            return Generation == Other.Generation ? Same::Yes : Same::No;
        return Same::Unknown;
    }
    // Not told apart from Other.
    bool Matches(const FileIdentity& Other) const { return Compare(Other) != Same::No; }
};

class KeptCopy {
public:
    // PutBack's reasons besides the system's: the name leads to another
    // file than the copy's, the copy's old bytes are not whole, the folder
    // the file was in is not there.
    static constexpr int NotThatFile = -2;
    static constexpr int NotWhole = -3;
    static constexpr int NoFolder = -4;
    // Make's, besides the system's: the saves of the file that did not end
    // have taken the last place there is after the first.
    static constexpr int NoPlaceLeft = -5;

    // How far its head can be trusted: its own digest holds; it was made
    // by an earlier version, which recorded none; it cannot be read.
    enum class Head { Checked, Earlier, Unreadable };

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
    // with Sync). 0, NoPlaceLeft or the system's reason; on failure nothing
    // is left.
    int Make(const QString& Folder, const QString& File, const QByteArray& NewBytes, bool Sync);
    // Puts the old bytes back into the file they came from, at the name the
    // copy recorded (only where it leads to that very file), forced to the
    // disk with Sync: only when they are whole. 0, NotThatFile, NotWhole or
    // the system's reason. The copy stays.
    int PutBack(bool Sync) const;
    // The save ended: the earlier copies of its file learn that it was saved
    // since, and this one goes.
    void Ended(bool Sync);
    // Removes the copy (where its name still leads to it) and lets go of it.
    void Remove();

    bool IsValid() const { return fd_ >= 0; }
    // Where the copy is, and the file it names (as its head reads).
    QString Name() const;
    QString FileName() const { return file_; }
    // Whether File is the file of the copy: its name, or another name of the
    // same file on the disk.
    bool BelongsTo(const QString& File) const;

private:
    friend class KeptCopies;
    friend struct UnfinishedSave;

    // Make's steps. Opens File (at From) and records what it is: its
    // identity, rights and folder; 0 or the reason.
    int recordFile(const QString& File, int& From);
    // Makes the copy, not yet whole, under a free name (its part's Part) in
    // Folder (open at Dir), and holds it; 0 or the reason.
    int create(const QString& Folder, const QString& File, int Dir, QByteArray& Part);
    // The head of a first save, its fields of the old bytes yet empty.
    QByteArray composeHead(const QByteArray& NewBytes);
    // Writes the head and the old bytes from From, then the fields known
    // only then: the old bytes' size and digest, the save this one follows
    // (among the copies in Folder, open at Dir), the head's own digest.
    int fill(int From, const QByteArray& NewBytes, const QByteArray& Folder, int Dir, const QByteArray& Part);
    // Reads the head of the copy open at fd_.
    Head readHead();
    // What the lines of a head tell besides its fields.
    struct HeadLines;
    // Reads Line of the head (at At) into its field.
    void readLine(const QByteArray& Line, qsizetype At, HeadLines& Found);
    // Whether the old bytes that follow the head are all there, as recorded.
    bool whole() const;
    // Whether the copy's bytes, as far as they go, begin as a copy's head.
    bool beginsAsACopy() const;
    // Writes the old bytes into the file open at To (for reading too), in
    // the blocks that do not hold them already; 0 or the reason.
    int writeInto(int To, bool Sync) const;
    // Records in the copy that its file was saved since.
    void markSavedSince(bool Sync);
    // Holds the copy (waiting for it with Wait): false where another holds it.
    bool lock(bool Wait);
    void close();

    int fd_ = -1;
    bool locked_ = false;
    FileIdentity self_; // the copy's own
    QByteArray name_;
    Head head_ = Head::Unreadable;
    QString file_;
    FileIdentity identity_;
    // The folder the file was in, and its path without a link in it.
    FileIdentity folder_;
    QByteArray folderPath_;
    mode_t mode_ = 0;
    qint64 links_ = 0;
    uid_t owner_ = 0;
    gid_t group_ = 0;
    qint64 newSize_ = -1;
    QByteArray newDigest_;
    // -1 and empty in the earliest form, which did not record them.
    qint64 oldSize_ = -1;
    QByteArray oldDigest_;
    // The first copy of the save's file (its own name when it is the first)
    // and this one's place after it, from 1.
    QByteArray first_;
    qint64 order_ = 1;
    bool savedSince_ = false;
    qint64 savedSinceAt_ = -1; // where that flag stands in the head
    qint64 headDigestAt_ = -1; // where the head's digest line starts
    qint64 headSize_ = 0;
};

// The saves into one file that did not end, as a look finds them, or the
// copies a look could not use.
struct UnfinishedSave {
    enum class Kind {
        Saves,         // the copies of a file's saves, the first among them
        Later,         // a file's later copies only: the first is not there
        Earlier,       // a copy an earlier version made, which cannot be checked
        Unreadable,    // copies whose head is not whole: their file is unknown
        HeldElsewhere, // another running copy of the program holds the file's copies
    };
    // Where the file is: found (at FileName()), nothing at its name and no
    // other name it had, another file at its name, nothing at its name but
    // it had other names, its folder not the folder it was in, or found in
    // its folder under a name that is no text in the system's encoding (the
    // program cannot reach it by name).
    enum class Place { File, Gone, Elsewhere, OtherNames, NoFolder, NameUnreadable };
    // What a second look, as an answer is given, finds.
    enum class Now { AsTold, Changed, Settled, HeldElsewhere };

    // Oldest first: the first holds the bytes from before them all.
    std::vector<KeptCopy> Copies;
    Kind What = Kind::Saves;
    Place Where = Place::File;
    // The first copy's old bytes are all there.
    bool Whole = false;
    // A save of the file ended after the first of these did not (or the
    // file changed since it was asked about).
    bool SavedSince = false;
    // The file found is known to be the one saved; false where it has the
    // inode number of that file and its disk keeps nothing that tells a
    // number given to another file.
    bool Sure = true;

    // The file's name now (where it is found), else the last it had.
    QString FileName() const { return file_; }
    // The name the first of the saves knew it by.
    QString RecordedName() const;
    // The folder it was in, where that is not there.
    QString FolderName() const;
    QString CopyName() const { return Copies.empty() ? heldCopy_ : Copies.front().Name(); }
    // Later: the copies of its file (by their names) whose heads cannot be
    // read, among which the first may be.
    QStringList UnreadableCopies() const { return unreadable_; }
    bool BelongsTo(const QString& File) const;
    // Whether the bytes from before the first save can go back.
    bool CanPutBack() const
    {
        return What == Kind::Saves && Whole && (Where == Place::File || Where == Place::Gone);
    }
    // Puts them back into the file itself, or makes it again where it is
    // gone: in the very folder it was in, no wider than it was. 0,
    // KeptCopy's reasons or the system's; the copies stay.
    int PutBack(bool Sync) const;
    // Judges the file and its copies again (copies another running copy
    // made since join them): whether what was told still holds. Settled:
    // nothing is left to keep; the copies are gone.
    Now Again();
    // Removes every copy, the last first: a removal cut short leaves the
    // first ones, never a later one alone.
    void Remove();

private:
    friend class KeptCopies;

    QString file_;
    QString heldCopy_;
    QStringList unreadable_;
    // The file as it was found: size and times, to see it change; whether
    // it changed since it was first asked about.
    qint64 stamp_[3] = {-1, -1, -1};
    bool changedSince_ = false;
};

// The saves left in Folder that did not end (of File only, when one is
// given), their copies held (locked) for the caller, and the copies whose
// heads cannot be used. On the way, copies that were never whole are removed
// (their files were not touched yet), and so are copies whose files hold
// their old bytes or their new ones whole. Only the user's own regular
// files are opened, without blocking, and a file a copy names is read only
// where it is a regular file of a size the copy's bytes can match. Copies
// another running save or question holds are left out; where they are
// File's, that is told (Kind::HeldElsewhere). Copies whose heads cannot be
// read are found by a look at a start only (no File), and held by name.
// Named: a name a file may have now besides those its copies know (the one
// about to be opened), File where that is given.
std::vector<UnfinishedSave> UnfinishedSaves(const QString& Folder, const QString& File = QString(),
                                            const QString& Named = QString());
