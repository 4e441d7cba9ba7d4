// The file routines of the copies of old bytes (platform/KeptCopy): their
// digests, reads and writes a block at a time, the identity of a file on
// the disk, the tag of it that a copy's name carries, the folders reached
// without a link, the file of an identity opened by its name, and the
// copies this process holds.
#pragma once

#include "platform/KeptCopy.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>

#include <functional>
#include <memory>

#include <sys/stat.h>
#include <xxhash.h>

namespace keptcopy {

// A copy's name: its file's name (cut to fit), the tag of the file's
// identity, random letters; ".part" until it is whole.
inline const QString kPartEnding = QStringLiteral(".part");
constexpr int kRandomLetters = 6;

// The digests tell a whole copy from a damaged one: XXH3-128 (32 hex
// digits). A copy made by an earlier version recorded SHA-256 (64).
inline constexpr qsizetype kDigestHexSize = 32;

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

QByteArray DigestOf(QByteArrayView Bytes);
// Hands the bytes of the file open at Fd from At on to Take a block at a
// time (in bounded memory); 0, the system's reason or Take's. Size counts
// the bytes taken.
int ReadBlocks(int Fd, qint64 At, qint64& Size, const std::function<int(const char*, qsizetype)>& Take);
// The size and digest (of HexSize digits) of the bytes of the file open at
// Fd from At on; false where they cannot be read.
bool DigestFrom(int Fd, qint64 At, qsizetype HexSize, qint64& Size, QByteArray& Hex);
// Writes at At by lseek and write: the file's own pwrite calls are the
// file's alone (a test kills a save at the n-th of them).
int WriteAll(int Fd, const char* Data, qsizetype Size, qint64 At);
// Copies the bytes of From from FromAt on to To from ToAt on; 0 or the
// system's reason. Copied counts them, Hash takes them in.
int CopyBytes(int From, qint64 FromAt, int To, qint64 ToAt, qint64& Copied, Digest* Hash = nullptr);

// What Path (from Dir, with Flags as statx takes them) is: its identity and
// the rest St tells. False where it cannot be told (errno set).
bool IdentityAt(int Dir, const char* Path, int Flags, FileIdentity& Id, struct statx& St);
bool IdentityOf(int Fd, FileIdentity& Id, struct statx& St);

// The copies this process holds (locked): a look finds them locked, but
// they are not another running copy's.
bool IsHeldHere(const FileIdentity& Id);
void HoldHere(const FileIdentity& Id);
void LetGoHere(const FileIdentity& Id);

// Whether Name's bytes are text in the system's encoding (decoded and
// encoded again they are the same): else the program cannot name the file.
bool NameIsText(const QByteArray& Name);

// The part of a copy's name that tells its file's identity.
QByteArray TagOf(const FileIdentity& Id);
// The tag a copy's name (or a part's) carries; empty in a name without one.
QByteArray TagOfName(const QByteArray& Name);

// Makes Path's missing folders, the last for the user alone: 0 or the
// reason of the first that could not be made.
int MakeFolders(const QByteArray& Path);
// The folder of Path (with no link in it) reached from the root without
// following a link, where it is the folder of that identity: open (as a
// path only) for looking and making in it, or -1.
int ReachFolder(const QByteArray& Path, const FileIdentity& Id);
// The file of that identity, open by its name (Name from Dir, the last part
// not followed where it is a link) with Flags, without blocking, checked
// again once open; -1 with Reason: the system's (ENOENT where nothing is
// found at the name) or KeptCopy::NotThatFile. Size: its size.
int OpenThatFile(int Dir, const QByteArray& Name, int Flags, const FileIdentity& Id, int& Reason, qint64& Size);

// The file a copy belongs to, open for reading where its name leads to it,
// its bytes read (and digested) only when their size can match.
class FileNow {
public:
    FileNow(const QString& File, const FileIdentity& Id);
    ~FileNow();
    FileNow(const FileNow&) = delete;
    FileNow& operator=(const FileNow&) = delete;

    // Whether the file holds Size bytes of digest Hex.
    bool Holds(qint64 Size, const QByteArray& Hex);

private:
    int fd_ = -1;
    qint64 size_ = -1;
    QByteArray xxh_;
    QByteArray sha_;
};

} // namespace keptcopy
