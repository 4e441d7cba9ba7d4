// The old bytes of a file that is written in itself (where a new file cannot
// take its place), kept in a copy in the keep folder until the new bytes are
// on the disk. The copy begins with a head that names its file and the new
// bytes (their size and digest): a later start tells a write that did not
// end from one that ended or never touched the file, and offers the old
// bytes back. A copy gets its name only once it is whole, and is locked
// while a save or a question works with it, so another running copy of the
// program leaves it alone.
#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

#include <sys/types.h>

class KeptCopy {
public:
    KeptCopy() = default;
    // Lets go of the copy (and its lock); the copy itself stays.
    ~KeptCopy();
    KeptCopy(KeptCopy&& Other) noexcept;
    KeptCopy& operator=(KeptCopy&& Other) noexcept;
    KeptCopy(const KeptCopy&) = delete;
    KeptCopy& operator=(const KeptCopy&) = delete;

    // Copies the bytes of File into a new copy in Folder (made, for the user
    // alone, where it is missing), its head naming File and NewBytes, and
    // names it once every byte is there (forced to the disk with Sync).
    // 0 or the system's reason; on failure nothing is left.
    int Make(const QString& Folder, const QString& File, const QByteArray& NewBytes, bool Sync);
    // Puts the old bytes back into the file itself (made again where it is
    // gone), forced to the disk with Sync; 0 or the system's reason. The
    // copy stays.
    int PutBack(bool Sync) const;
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
    friend std::vector<KeptCopy> UnfinishedSaves(const QString& Folder);
    // Reads the head of the copy open at fd_: false where it is not one.
    bool readHead();
    // Whether File holds the old bytes, or the new ones whole: the write
    // never touched it, or it ended.
    bool settled() const;
    void close();

    int fd_ = -1;
    QByteArray name_;
    QString file_;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    qint64 newSize_ = -1;
    QByteArray newDigest_;
    qint64 headSize_ = 0;
};

// The copies in Folder left by writes into a file itself that did not end,
// each held (locked) for the caller. On the way, copies that were never
// whole are removed (their files were not touched yet), and so are copies
// whose files hold their old bytes or their new ones whole. Copies another
// running save or question holds are left out, and so is what is no copy.
std::vector<KeptCopy> UnfinishedSaves(const QString& Folder);
