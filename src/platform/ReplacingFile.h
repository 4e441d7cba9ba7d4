// Writes that replace a file only with a complete new one: the bytes go to a
// file without a name in its folder (a named one beside it where the file
// system has no unnamed files), which is named beside it once every byte is
// written and then takes the file's name: a write killed midway leaves
// nothing beside the file. The name beside is made here, within the file
// system's limit on one name, however long the user's own name is (QSaveFile
// appends seven characters and fails past the limit without a reason).
// The file stays the user's file: the new one takes the old one's owner,
// group, extended attributes (its access list among them) and mode. Where a
// new file cannot be that file (the old one has other names, its owner,
// group or attributes cannot be given to a new one, or the folder takes no
// new file or refuses the rename), the bytes go into the file itself, once
// they are all known: first its old bytes are kept in a copy in the keep
// folder (KeptCopy) and room is made sure of for the new ones, then the new
// bytes are written over; the old ones go back when the write fails, and
// their copy goes once the new bytes are on the disk.
#pragma once

#include "platform/KeptCopy.h"

#include <QByteArray>
#include <QString>

#include <sys/stat.h>
#include <sys/types.h>

// The most bytes a file system here takes for one name in a path.
constexpr int kMaxFileNameBytes = 255;

// Name (one name, no folder) cut at its end, whole characters only, so that
// Name + Ending takes at most kMaxFileNameBytes bytes on the disk; Name as it
// is when it fits. For the names the program makes from a user's file name
// (working copies, files beside it).
QString NameWithin(const QString& Name, const QString& Ending);
// Count random letters and digits, for the end of a name made beside a file.
QString RandomLetters(int Count);

// A new file beside FileName, written piece by piece, that takes FileName's
// name on Commit (or, where it cannot be the same file, FileName itself
// written over). A link is followed for a user's file: the file it points
// at is replaced; for a file of the program's own (OwnCopy, Scratch), the
// link itself is, and nothing is written where it leads. Only a regular file
// is: a device, a pipe or a socket at the name, or at the end of a link at
// a user's file's name, is left as it is and Open fails. Whatever fails,
// the old file stays as it was and the new one is removed (also when the
// object goes unused).
class ReplacingFile {
public:
    // UserFile: the bytes are forced to the disk before the file takes the
    // name; a new file gets the rights the user's file-mode mask gives, an
    // old one keeps its identity.
    // OwnCopy: a file of the program's own that holds the user's text (the
    // copy a batch run keeps of the document, the subtitles handed to
    // ffmpeg): forced to the disk too, and always a new file, the user's
    // alone, whatever stood at its name (a file left by an earlier run is
    // neither written in itself nor given its rights; a link is replaced,
    // not followed).
    // Scratch: the same, not forced to the disk: a file that need not
    // outlive a crash (a working copy, an undo record; the flush costs more
    // than the write).
    enum class Kind { UserFile, OwnCopy, Scratch };

    explicit ReplacingFile(const QString& FileName, Kind Kind = Kind::UserFile);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // The folder that holds the old bytes of a file written in itself until
    // the new ones are there: DefaultKeepFolder() unless set (tests set
    // their own).
    static void SetKeepFolder(const QString& Folder);
    static QString KeepFolder();

    // Each false result comes with the system's reason in Error; after one,
    // the other calls do nothing but fail.
    bool Open(QString& Error);
    bool Write(const QByteArray& Bytes, QString& Error);
    bool Commit(QString& Error);
    // Gives up: the new file goes, the old one stays (written in itself, it
    // gets its old bytes back).
    void Cancel();

private:
    bool writeOut(const char* Data, qsizetype Size, QString& Error);
    bool flushBuffer(QString& Error);
    // Gives up with the system's reason for Errno (or with Reason), kept for
    // later calls.
    bool fail(QString& Error, int Errno);
    bool fail(QString& Error, const QString& Reason);
    bool failedBefore(QString& Error) const;

    // Whether the target is a user's file whose identity (owner, group,
    // attributes, rights, other names) the write keeps.
    bool keepsFile() const { return exists_ && kind_ == Kind::UserFile; }
    // The new file beside the target: 0, the system's reason, or
    // kNotTheSameFile when it cannot take the old file's identity.
    int openNew();
    // The new file under a name of its own beside the target; 0 or the
    // system's reason.
    int createNamed(mode_t Mode);
    int nameUnnamed();
    QByteArray newName() const;
    // The old file's owner, group, attributes and mode on the new file.
    bool takeIdentity();
    void dropNew();

    // Writing into the target itself: its bytes are gathered until Commit,
    // which keeps the old ones, makes sure of the room and writes them over.
    bool openInPlace(QString& Error);
    // The bytes written to the new file (open at From) go into the target
    // itself instead: its folder refused the name.
    bool moveIntoPlace(int From, QString& Error);
    bool commitInPlace(QString& Error);
    // 0 where the target's disk takes Size bytes over the old ones, or the
    // full disk's reason (or the file-size limit's).
    int makeRoom(qint64 Size);
    // The room for Size bytes on a disk that writes every rewritten block
    // anew, asked of the disk itself: 0, the full disk's reason, or
    // EOPNOTSUPP where the disk cannot be asked.
    int takeRoomAnew(qint64 Size);

    QString target_;
    QByteArray stem_;    // the names beside, but for their random end
    QByteArray newName_; // the named file beside, as the system spells it
    QByteArray buffer_;
    QString failure_;
    int fd_ = -1;
    Kind kind_;
    // The target as it was at Open; exists_ false for a new file.
    struct stat old_ {};
    bool exists_ = false;
    // Written in place: the copy of the old bytes, whether the target's
    // bytes changed yet.
    bool inPlace_ = false;
    KeptCopy kept_;
    bool touched_ = false;
    // A copy that could not be put back, named in the failure.
    QString keptAt_;
};

// The folder of the copies of old bytes in the user's own data folder,
// whatever program writes: the copies hold the user's text, and the look
// for them at a start reads nothing but that folder.
QString DefaultKeepFolder();

// Writes Bytes to FileName that way, as a file of Kind. False with the
// reason in Error otherwise; the old file is then untouched.
bool WriteFileReplacing(const QString& FileName, const QByteArray& Bytes, QString& Error,
                        ReplacingFile::Kind Kind = ReplacingFile::Kind::UserFile);
