#include "platform/Registry.h"
#include "platform/DamagedCopy.h"
#include "platform/RegistryNotices.h"
#include "platform/ReplacingFile.h"
#include "platform/SystemError.h"
#include "platform/UserFile.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QMap>
#include <QMutex>
#include <QStandardPaths>
#include <QThread>
#include <QVector>

#include <cerrno>
#include <sys/stat.h>

#include <map>
#include <memory>
#include <utility>

namespace {

struct Value {
    QString name;
    RegDataType type = RegDataType::String;
    QString text;
    int number = 0;
};

struct Key {
    QString path; // as first spelt
    QVector<Value> values;

    int find(const QString& name) const
    {
        for (int i = 0; i < values.size(); ++i)
            if (values[i].name.compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
};

using KeyMap = QMap<QString, Key>; // lower-case path -> key

// What identifies one version of the file on disk: a write renames a new
// file into place (or, where the file has other names, writes into it), so
// inode, size or modification time move on each write.
struct FileSig {
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    qint64 mtimeNs = 0;
    bool operator==(const FileSig&) const = default;
};

struct Store {
    bool loaded = false;
    FileSig sig;
    KeyMap keys;
    // What is at the name cannot be used (a pipe, a device, a socket, a file
    // that cannot be read or is far too large): nothing is read from it nor
    // written over it, the settings are empty (a link to /dev/null keeps
    // the settings unsaved).
    bool unusable = false;
    // An open RegistryBatch: its lock, its depth and whether it holds changes.
    std::unique_ptr<QLockFile> batchLock;
    int batchDepth = 0;
    bool batchChanged = false;
};

QMutex& storeMutex()
{
    static QMutex m;
    return m;
}

QString& folderOverride()
{
    static QString folder;
    return folder;
}

std::map<QString, Store>& stores()
{
    static std::map<QString, Store> s;
    return s;
}

const char* rootName(RegistryRoot root)
{
    switch (root) {
    case HKEY_CLASSES_ROOT:
        return "HKEY_CLASSES_ROOT";
    case HKEY_LOCAL_MACHINE:
        return "HKEY_LOCAL_MACHINE";
    case HKEY_CURRENT_USER:
        break;
    }
    return "HKEY_CURRENT_USER";
}

QStringList splitPath(const QString& key)
{
    return key.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

QString normalPath(const QString& key)
{
    return splitPath(key).join(QLatin1Char('\\'));
}

FileSig sigOf(const struct stat& st)
{
    FileSig sig;
    sig.exists = true;
    sig.dev = st.st_dev;
    sig.ino = st.st_ino;
    sig.size = st.st_size;
    sig.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return sig;
}

FileSig statFile(const QString& fileName)
{
    struct stat st {};
    if (::stat(QFile::encodeName(fileName).constData(), &st) != 0)
        return FileSig();
    return sigOf(st);
}

QString typeCode(RegDataType t)
{
    switch (t) {
    case RegDataType::Integer:
        return QStringLiteral("i");
    case RegDataType::Boolean:
        return QStringLiteral("b");
    default:
        return QStringLiteral("s");
    }
}

KeyMap parse(const QByteArray& bytes, bool* ok)
{
    KeyMap keys;
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &err);
    *ok = err.error == QJsonParseError::NoError && doc.isObject();
    if (!*ok)
        return keys;
    const QJsonObject root = doc.object();
    for (auto it = root.begin(); it != root.end(); ++it) {
        Key key;
        key.path = normalPath(it.key());
        if (key.path.isEmpty())
            continue;
        for (const QJsonValue& item : it.value().toArray()) {
            const QJsonArray a = item.toArray();
            if (a.size() != 3)
                continue;
            Value v;
            v.name = a[0].toString();
            const QString t = a[1].toString();
            if (t == QLatin1String("i") || t == QLatin1String("b")) {
                v.type = t == QLatin1String("i") ? RegDataType::Integer : RegDataType::Boolean;
                v.number = a[2].toInt();
            } else {
                v.text = a[2].toString();
            }
            if (key.find(v.name) < 0)
                key.values.append(v);
        }
        keys.insert(key.path.toLower(), key);
    }
    *ok = true;
    return keys;
}

QByteArray serialise(const KeyMap& keys)
{
    QJsonObject root;
    for (const Key& key : keys) {
        QJsonArray values;
        for (const Value& v : key.values) {
            QJsonArray a{v.name, typeCode(v.type)};
            if (v.type == RegDataType::String)
                a.append(v.text);
            else
                a.append(v.number);
            values.append(a);
        }
        root.insert(key.path, values);
    }
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// A change that could not be saved is told once per run, whatever road
// wrote it and however many values failed with it (at an exit on a full
// disk, every setting and the recent list). What: the sentence saying what
// failed, with its path and why.
void noteUnsaved(const QString& What)
{
    NoteRegistryNoticeOnce(QStringLiteral("unsaved"), QStringLiteral("Changed settings are not saved: ") + What,
                           What + QStringLiteral("\r\n更改的设置（包括最近打开的文件列表）未能保存。"));
}

QString unusableLock(const QString& lockFile, const QString& reason)
{
    return QStringLiteral("锁文件 ") + QDir::toNativeSeparators(lockFile) + QStringLiteral(" 无法使用：") + reason +
           QStringLiteral("。");
}

// Lock files hold a few short lines.
constexpr qint64 kMaxLockFileBytes = 4096;

// Keeps the bytes of a store file that holds no settings (the version Sig
// names) beside it, for the user, before the store starts empty and the
// next write replaces the file; every damage gets a copy of its own, bytes
// already kept are not copied again.
void keepDamagedCopy(const QString& fileName, const FileSig& sig)
{
    QString aside;
    switch (KeepDamagedCopy(fileName, [&sig](const struct stat& St) { return sigOf(St) == sig; }, aside)) {
    case DamagedCopyResult::Kept:
        qWarning("The settings file %s could not be read; it is kept as %s and the settings start empty",
                 qPrintable(fileName), qPrintable(aside));
        NoteRegistryNotice(QStringLiteral("设置文件 ") + QDir::toNativeSeparators(fileName) +
                           QStringLiteral(" 已损坏，无法读取。\r\n原文件已另存为 ") + QDir::toNativeSeparators(aside) +
                           QStringLiteral("，各项设置恢复为默认值。"));
        break;
    case DamagedCopyResult::Failed:
        qWarning("The settings file %s could not be read and no copy of it could be kept", qPrintable(fileName));
        NoteRegistryNotice(QStringLiteral("设置文件 ") + QDir::toNativeSeparators(fileName) +
                           QStringLiteral(" 已损坏，无法读取，也无法另存副本；各项设置恢复为默认值。"));
        break;
    case DamagedCopyResult::KeptBefore:
    case DamagedCopyResult::Replaced:
        // Told when it was kept; another file at the name is the next read's.
        break;
    }
}

// Brings the cached copy up to date with the file. Caller holds storeMutex.
Store& refresh(const QString& fileName)
{
    Store& store = stores()[fileName];
    const FileSig sig = statFile(fileName);
    if (store.loaded && sig == store.sig)
        return store;
    store.loaded = true;
    store.sig = sig;
    store.keys.clear();
    store.unusable = false;
    if (!sig.exists)
        return store;
    QByteArray bytes;
    QString error;
    bool ok = false;
    const UserFileRead read = ReadUserFile(fileName, kMaxSettingsFileBytes, bytes, error);
    switch (read) {
    case UserFileRead::Done:
        store.keys = parse(bytes, &ok);
        if (!ok)
            keepDamagedCopy(fileName, sig);
        break;
    case UserFileRead::NotRegular:
        // A pipe, a socket or a device never held the settings (a link to
        // /dev/null keeps none on purpose): the terminal alone hears of it.
        // A folder at the name is told, as a file that cannot be read is.
        if (!QFileInfo(fileName).isDir()) {
            store.unusable = true;
            qWarning("The settings file %s is no regular file: the settings start empty and are not saved",
                     qPrintable(fileName));
            break;
        }
        error = QStringLiteral("不是普通文件");
        [[fallthrough]];
    // Settings that cannot be read may still be the user's: they are not
    // written over, nor copied (a copy of gigabytes held the start).
    case UserFileRead::Unreadable:
    case UserFileRead::TooLarge:
        if (read == UserFileRead::TooLarge)
            error = QStringLiteral("文件大于 %1 MB").arg(kMaxSettingsFileBytes >> 20);
        store.unusable = true;
        NoteRegistryNoticeOnce(
            QStringLiteral("unreadable ") + fileName,
            QStringLiteral("The settings file %1 cannot be read (%2): it is not saved over").arg(fileName, error),
            QStringLiteral("设置文件 %1 无法读取：%2。\r\n各项设置暂用默认值，该文件保持不变；本次运行中更改的设置"
                           "（包括最近打开的文件列表）不会保存。")
                .arg(QDir::toNativeSeparators(fileName), error));
        break;
    }
    return store;
}

// Saved as every file of the user's: whole or not at all, its rights,
// owner and other names kept, and a link at its name followed (the settings
// may be kept elsewhere).
bool saveFile(const QString& fileName, Store& store)
{
    QString error;
    if (!WriteFileReplacing(fileName, serialise(store.keys), error)) {
        noteUnsaved(QStringLiteral("设置文件 ") + QDir::toNativeSeparators(fileName) + QStringLiteral(" 无法写入：") +
                    error + QStringLiteral("。"));
        return false;
    }
    store.sig = statFile(fileName);
    return true;
}

// Makes the store's folder and takes its lock file into Lock. False where
// the folder or the lock file cannot be made, another holds the lock past
// the wait, or something else is at the lock's name, with What saying which
// and why.
bool takeLock(const QString& fileName, QLockFile& lock, QString& what)
{
    const QString cannotWrite = QStringLiteral("设置文件 ") + QDir::toNativeSeparators(fileName) +
                                QStringLiteral(" 无法写入：");
    errno = 0;
    if (!QDir().mkpath(QFileInfo(fileName).absolutePath())) {
        what = cannotWrite + SystemErrorText(errno != 0 ? errno : EIO) + QStringLiteral("。");
        return false;
    }
    lock.setStaleLockTime(15000);
    QString reason;
    switch (TryLockFor(lock, 10000, reason)) {
    case LockAttempt::Taken:
        return true;
    case LockAttempt::NotALockFile:
        // Nothing was written: the lock is what failed.
        what = QStringLiteral("设置文件 ") + QDir::toNativeSeparators(fileName) + QStringLiteral(" 的") +
               unusableLock(lock.fileName(), reason);
        return false;
    case LockAttempt::Failed:
        break;
    }
    what = cannotWrite + reason + QStringLiteral("。");
    return false;
}

// Runs change() on the freshest copy of the file while holding both the
// in-process mutex and the cross-process lock file; saves when it reports a
// change. False when the lock or the write fails (told once per run), or
// when what is at the name cannot be used (it is not written over).
template <class Change>
bool mutate(const QString& fileName, Change change)
{
    QMutexLocker guard(&storeMutex());
    if (Store& held = stores()[fileName]; held.batchLock) {
        // A batch holds the lock and the freshest copy; it saves at its end.
        if (held.unusable)
            return false;
        if (change(held.keys))
            held.batchChanged = true;
        return true;
    }
    QLockFile lock(fileName + QStringLiteral(".lock"));
    QString what;
    if (!takeLock(fileName, lock, what)) {
        noteUnsaved(what);
        return false;
    }
    Store& store = refresh(fileName);
    if (store.unusable)
        return false;
    if (!change(store.keys))
        return true;
    if (saveFile(fileName, store))
        return true;
    store.loaded = false; // drop the unsaved change
    return false;
}

template <class Read>
auto inspect(const QString& fileName, Read read)
{
    QMutexLocker guard(&storeMutex());
    return read(refresh(fileName).keys);
}

void ensureKey(KeyMap& keys, const QString& path)
{
    const QStringList parts = splitPath(path);
    QString p;
    for (const QString& part : parts) {
        p = p.isEmpty() ? part : p + QLatin1Char('\\') + part;
        const QString lower = p.toLower();
        if (!keys.contains(lower)) {
            Key key;
            key.path = p;
            keys.insert(lower, key);
        }
    }
}

const Value* findValue(const KeyMap& keys, const QString& path, const QString& name)
{
    auto it = keys.constFind(path.toLower());
    if (it == keys.constEnd())
        return nullptr;
    const int i = it->find(name);
    return i < 0 ? nullptr : &it->values[i];
}

} // namespace

void WarnSettingType(const QString& Key, const QString& Name, const char* Wanted)
{
    qWarning("Setting \"%s\" of \"%s\" is not stored as %s: it reads as if it were missing",
             qPrintable(Name), qPrintable(Key), Wanted);
}

RegistryBatch::RegistryBatch(RegistryRoot Root)
    : fileName_(Registry::StoreFileName(Root))
{
    QMutexLocker guard(&storeMutex());
    Store& store = stores()[fileName_];
    if (store.batchLock) {
        ++store.batchDepth;
        holding_ = true;
        return;
    }
    // Without the lock each change tries on its own (and a failure is told there).
    auto lock = std::make_unique<QLockFile>(fileName_ + QStringLiteral(".lock"));
    QString what;
    if (!takeLock(fileName_, *lock, what))
        return;
    refresh(fileName_);
    store.batchLock = std::move(lock);
    store.batchDepth = 1;
    store.batchChanged = false;
    holding_ = true;
}

RegistryBatch::~RegistryBatch()
{
    if (!holding_)
        return;
    QMutexLocker guard(&storeMutex());
    Store& store = stores()[fileName_];
    if (--store.batchDepth > 0)
        return;
    if (store.batchChanged && !saveFile(fileName_, store))
        store.loaded = false; // drop the unsaved changes
    store.batchChanged = false;
    store.batchLock.reset();
}

Registry::Registry(RegistryRoot Root) : root_(Root) {}

Registry::~Registry() = default;

void Registry::SetStoreFolder(const QString& Folder)
{
    QMutexLocker guard(&storeMutex());
    folderOverride() = Folder;
}

LockAttempt TryLockFor(QLockFile& Lock, int Ms, QString& Reason)
{
    const QByteArray name = QFile::encodeName(Lock.fileName());
    QDeadlineTimer deadline(Ms);
    for (int step = 1;; step = qMin(step * 2, 20)) {
        // QLockFile opens a lock file it finds by its name and reads lines
        // from it: a pipe there held the open for good, /dev/zero was read
        // without end. So the name is looked at first, without opening it,
        // and what is no lock file of ours is left alone. (What another puts
        // there between this look and QLockFile's open is not guarded.)
        struct stat st {};
        if (::lstat(name.constData(), &st) == 0) {
            if (!S_ISREG(st.st_mode)) {
                Reason = QStringLiteral("不是普通文件");
                return LockAttempt::NotALockFile;
            }
            if (st.st_size > kMaxLockFileBytes) {
                Reason = QStringLiteral("文件大于 %1 KB，不是 Lumetra 的锁文件").arg(kMaxLockFileBytes >> 10);
                return LockAttempt::NotALockFile;
            }
        }
        errno = 0;
        if (Lock.tryLock(0))
            return LockAttempt::Taken;
        const int error = errno;
        // Only another holder goes away: a lock file that cannot be made
        // (a full disk, a folder without rights) is not waited for.
        if (Lock.error() != QLockFile::LockFailedError) {
            const int why = error != 0 ? error : Lock.error() == QLockFile::PermissionError ? EACCES : EIO;
            Reason = SystemErrorText(why);
            return LockAttempt::Failed;
        }
        if (deadline.hasExpired()) {
            Reason = QStringLiteral("一直被另一个 Lumetra 例程锁定");
            return LockAttempt::Failed;
        }
        QThread::msleep(step);
    }
}

void NoteUnusableLock(const QString& LockFile, const QString& Reason, const QString& Effect)
{
    NoteRegistryNoticeOnce(LockFile, QStringLiteral("The lock file %1 cannot be used: %2").arg(LockFile, Reason),
                           unusableLock(LockFile, Reason) + QStringLiteral("\r\n") + Effect);
}

RegistryFolderScope::RegistryFolderScope(const QString& Folder)
{
    QMutexLocker guard(&storeMutex());
    previous_ = folderOverride();
    folderOverride() = Folder;
}

RegistryFolderScope::~RegistryFolderScope()
{
    QMutexLocker guard(&storeMutex());
    folderOverride() = previous_;
}

QString Registry::StoreFolder()
{
    {
        QMutexLocker guard(&storeMutex());
        if (!folderOverride().isEmpty())
            return folderOverride();
    }
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Lumetra");
}

QString Registry::StoreFileName(RegistryRoot Root)
{
    return StoreFolder() + QLatin1Char('/') + QLatin1String(rootName(Root)) +
           QStringLiteral(".json");
}

bool Registry::OpenKey(const QString& Key, bool CanCreate)
{
    CloseKey();
    const QString path = normalPath(Key);
    const QString file = StoreFileName(root_);
    bool exists = path.isEmpty() || inspect(file, [&](const KeyMap& keys) {
                      return keys.contains(path.toLower());
                  });
    if (!exists && CanCreate)
        exists = mutate(file, [&](KeyMap& keys) {
            if (keys.contains(path.toLower()))
                return false;
            ensureKey(keys, path);
            return true;
        });
    if (!exists)
        return false;
    open_ = true;
    writable_ = true;
    current_ = path;
    return true;
}

bool Registry::OpenKeyReadOnly(const QString& Key)
{
    CloseKey();
    const QString path = normalPath(Key);
    const bool exists = path.isEmpty() || inspect(StoreFileName(root_), [&](const KeyMap& keys) {
                            return keys.contains(path.toLower());
                        });
    if (!exists)
        return false;
    open_ = true;
    writable_ = false;
    current_ = path;
    return true;
}

void Registry::CloseKey()
{
    open_ = false;
    writable_ = false;
    current_.clear();
}

bool Registry::KeyExists(const QString& Key)
{
    const QString path = normalPath(Key);
    return path.isEmpty() || inspect(StoreFileName(root_), [&](const KeyMap& keys) {
               return keys.contains(path.toLower());
           });
}

bool Registry::ValueExists(const QString& Name)
{
    return GetDataType(Name) != RegDataType::Unknown;
}

RegDataType Registry::GetDataType(const QString& Name)
{
    if (!open_)
        return RegDataType::Unknown;
    return inspect(StoreFileName(root_), [&](const KeyMap& keys) {
        const Value* v = findValue(keys, current_, Name);
        return v ? v->type : RegDataType::Unknown;
    });
}

QString Registry::ReadString(const QString& Name)
{
    if (!open_)
        return QString();
    bool typeError = false;
    const QString result = inspect(StoreFileName(root_), [&](const KeyMap& keys) {
        const Value* v = findValue(keys, current_, Name);
        if (!v)
            return QString();
        if (v->type != RegDataType::String) {
            typeError = true;
            return QString();
        }
        return v->text;
    });
    if (typeError)
        WarnSettingType(current_, Name, "text");
    return result;
}

int Registry::ReadInteger(const QString& Name)
{
    if (!open_)
        return 0;
    bool typeError = false;
    const int result = inspect(StoreFileName(root_), [&](const KeyMap& keys) {
        const Value* v = findValue(keys, current_, Name);
        if (!v)
            return 0;
        if (v->type == RegDataType::String) {
            typeError = true;
            return 0;
        }
        return v->number;
    });
    if (typeError)
        WarnSettingType(current_, Name, "a number");
    return result;
}

bool Registry::ReadBool(const QString& Name)
{
    return ReadInteger(Name) != 0;
}

bool Registry::write(const QString& Name, RegDataType Type, const QString& Text, int Number)
{
    if (!open_ || !writable_ || current_.isEmpty())
        return false;
    return mutate(StoreFileName(root_), [&](KeyMap& keys) {
        ensureKey(keys, current_);
        Key& key = keys[current_.toLower()];
        Value v;
        v.name = Name;
        v.type = Type;
        v.text = Text;
        v.number = Number;
        const int i = key.find(Name);
        if (i < 0) {
            key.values.append(v);
            return true;
        }
        Value& old = key.values[i];
        if (old.type == v.type && old.text == v.text && old.number == v.number)
            return false;
        v.name = old.name; // keep the first spelling
        old = v;
        return true;
    });
}

bool Registry::WriteString(const QString& Name, const QString& Value)
{
    return write(Name, RegDataType::String, Value, 0);
}

bool Registry::WriteInteger(const QString& Name, int Value)
{
    return write(Name, RegDataType::Integer, QString(), Value);
}

bool Registry::WriteBool(const QString& Name, bool Value)
{
    return write(Name, RegDataType::Boolean, QString(), Value ? 1 : 0);
}

bool Registry::DeleteValue(const QString& Name)
{
    if (!open_ || !writable_)
        return false;
    bool found = false;
    const bool ok = mutate(StoreFileName(root_), [&](KeyMap& keys) {
        auto it = keys.find(current_.toLower());
        if (it == keys.end())
            return false;
        const int i = it->find(Name);
        if (i < 0)
            return false;
        it->values.remove(i);
        found = true;
        return true;
    });
    return ok && found;
}

bool Registry::DeleteKey(const QString& Key)
{
    const QString path = normalPath(Key);
    if (path.isEmpty())
        return false;
    const QString lower = path.toLower();
    const QString prefix = lower + QLatin1Char('\\');
    bool found = false;
    const bool ok = mutate(StoreFileName(root_), [&](KeyMap& keys) {
        for (auto it = keys.begin(); it != keys.end();) {
            if (it.key() == lower || it.key().startsWith(prefix)) {
                it = keys.erase(it);
                found = true;
            } else {
                ++it;
            }
        }
        return found;
    });
    if (ok && found && open_) {
        const QString cur = current_.toLower();
        if (cur == lower || cur.startsWith(prefix))
            CloseKey();
    }
    return ok && found;
}

QStringList Registry::GetKeyNames()
{
    if (!open_)
        return {};
    const int depth = current_.isEmpty() ? 0 : int(splitPath(current_).size());
    const QString prefix = current_.isEmpty() ? QString() : current_.toLower() + QLatin1Char('\\');
    return inspect(StoreFileName(root_), [&](const KeyMap& keys) {
        QStringList names;
        for (auto it = keys.constBegin(); it != keys.constEnd(); ++it) {
            if (!it.key().startsWith(prefix))
                continue;
            const QStringList parts = splitPath(it->path);
            if (parts.size() == depth + 1)
                names.append(parts.last());
        }
        return names;
    });
}

QStringList Registry::GetValueNames()
{
    if (!open_)
        return {};
    return inspect(StoreFileName(root_), [&](const KeyMap& keys) {
        QStringList names;
        auto it = keys.constFind(current_.toLower());
        if (it != keys.constEnd())
            for (const Value& v : it->values)
                names.append(v.name);
        return names;
    });
}
