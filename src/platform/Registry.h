// File-backed settings store with the shape of a registry: roots, key paths
// joined by "\" (such as "Software\Lumetra\Settings"), named values of three
// types (string, 32-bit integer, Boolean). One JSON file per root lives in
// <config folder>/Lumetra/. Key paths and value names compare without regard
// to letter case and keep the spelling they were created with. A file that
// is no settings file (damaged) is kept aside (one copy per damage, no wider
// than the file) and the store starts empty; a file that cannot be read (no
// right to, an I/O error, far larger than any settings file) and a pipe,
// device or socket at the name are neither read nor written over: the store
// starts empty and saves nothing while they stand there. A change that
// cannot be saved fails (told once per run, see RegistryNotices.h).
//
// Several stores (in one process or in several) may work on the same file:
// every call re-reads the file when it changed on disk, and every write is a
// read-modify-write under a lock file, written beside the old file and renamed
// over it, so a reader never sees half a file and no writer loses another's
// values.
#pragma once

#include <QString>
#include <QStringList>

// A settings file is some ten kilobytes: a file past this is not read into
// memory (nor copied, nor written over).
constexpr qint64 kMaxSettingsFileBytes = qint64(4) << 20;

enum RegistryRoot {
    HKEY_CLASSES_ROOT,
    HKEY_CURRENT_USER,
    HKEY_LOCAL_MACHINE,
};

enum class RegDataType {
    Unknown, // no such value
    String,
    Integer,
    Boolean, // stored as 1 or 0; reads as an integer too
};

class Registry {
public:
    explicit Registry(RegistryRoot Root = HKEY_CURRENT_USER);
    ~Registry();
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    RegistryRoot RootKey() const { return root_; }

    // Key paths are always taken from the root; leading, trailing and doubled
    // "\" are ignored. OpenKey with CanCreate creates the key and its missing
    // parents; false when the key is missing (or the store cannot be written).
    bool OpenKey(const QString& Key, bool CanCreate);
    bool OpenKeyReadOnly(const QString& Key);
    void CloseKey();
    bool HasCurrentKey() const { return open_; }
    QString CurrentPath() const { return current_; }

    bool KeyExists(const QString& Key);
    bool ValueExists(const QString& Name);
    RegDataType GetDataType(const QString& Name);

    // Reads of the open key. A missing value reads as empty / 0 / false, and
    // so does a value stored as another type (text read as a number or the
    // reverse; a Boolean is a number), with a warning in the log: no read of
    // the settings can fail.
    QString ReadString(const QString& Name);
    int ReadInteger(const QString& Name);
    bool ReadBool(const QString& Name);

    // Writes to the open key (opened with OpenKey, not read-only). False when
    // no writable key is open or the store file cannot be written.
    bool WriteString(const QString& Name, const QString& Value);
    bool WriteInteger(const QString& Name, int Value);
    bool WriteBool(const QString& Name, bool Value);
    bool DeleteValue(const QString& Name);

    // Deletes a key with every key below it (path from the root).
    bool DeleteKey(const QString& Key);

    // Names of the direct sub-keys / values of the open key.
    QStringList GetKeyNames();
    QStringList GetValueNames();

    // Folder of the store files: <config>/Lumetra unless set; an empty Folder
    // returns to the default. Tests point it at a temporary folder.
    static void SetStoreFolder(const QString& Folder);
    static QString StoreFolder();
    static QString StoreFileName(RegistryRoot Root);

private:
    bool write(const QString& Name, RegDataType Type, const QString& Text, int Number);

    RegistryRoot root_;
    bool open_ = false;
    bool writable_ = false;
    QString current_;
};

// Holds every change this process makes to the store of Root while it lives
// and saves the file once at its end: one write of one file, flushed to disk
// once, instead of one save per value. The cross-process lock is held
// meanwhile, so no other writer comes between; reads in this process see the
// held changes. Nested batches save at the end of the outermost. When the
// lock cannot be taken, changes are saved one by one as without a batch.
class RegistryBatch {
public:
    explicit RegistryBatch(RegistryRoot Root = HKEY_CURRENT_USER);
    ~RegistryBatch();
    RegistryBatch(const RegistryBatch&) = delete;
    RegistryBatch& operator=(const RegistryBatch&) = delete;

private:
    QString fileName_;
    bool holding_ = false;
};

// Logs that the value Name of Key is stored as another type than Wanted.
void WarnSettingType(const QString& Key, const QString& Name, const char* Wanted);

class QLockFile;

// Taken; Failed: another held the lock past the wait, or the lock file
// cannot be made at all; NotALockFile: what stands at its name is no lock
// file of ours (anything but a regular file of a few lines).
enum class LockAttempt { Taken, Failed, NotALockFile };
// Takes Lock within Ms milliseconds, retrying in short steps while another
// holds it (QLockFile's own wait backs off to seconds, which stalls
// instances that start together). A lock file that cannot be made is not
// waited for, and what is no lock file of ours is neither waited for nor
// read. Reason: why it was not taken, in the interface's words.
LockAttempt TryLockFor(QLockFile& Lock, int Ms, QString& Reason);

// Points every store of this process at Folder while it lives, then back to
// the folder used before (tests give each case a fresh store this way).
class RegistryFolderScope {
public:
    explicit RegistryFolderScope(const QString& Folder);
    ~RegistryFolderScope();
    RegistryFolderScope(const RegistryFolderScope&) = delete;
    RegistryFolderScope& operator=(const RegistryFolderScope&) = delete;

private:
    QString previous_;
};
