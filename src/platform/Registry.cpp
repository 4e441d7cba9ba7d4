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
    // A pipe, a device or a socket at the name: nothing is read from it and
    // nothing written onto it (a link to /dev/null keeps the settings unsaved).
    bool notRegular = false;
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

// What the user is to be told about the settings store; guarded by
// noticeMutex, taken by TakeRegistryNotices.
QMutex noticeMutex;
QStringList& notices()
{
    static QStringList list;
    return list;
}

void noteDamage(const QString& Text)
{
    const QMutexLocker lock(&noticeMutex);
    notices() << Text;
}

// A change that could not be saved is told once per run, whatever road
// wrote it and however many values failed with it (at an exit on a full
// disk, every setting and the recent list), in the log and to the user.
void noteUnsaved(const QString& fileName, const QString& reason)
{
    static bool told = false;
    const QMutexLocker lock(&noticeMutex);
    if (std::exchange(told, true))
        return;
    qWarning("The settings file %s cannot be written (%s): changed settings are not saved", qPrintable(fileName),
             qPrintable(reason));
    notices() << QStringLiteral("设置文件 ") + QDir::toNativeSeparators(fileName) + QStringLiteral(" 无法写入：") +
                     reason + QStringLiteral("。\r\n更改的设置（包括最近打开的文件列表）未能保存。");
}

// Keeps the bytes of a store file that could not be read (the version Sig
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
        noteDamage(QStringLiteral("设置文件 ") + QDir::toNativeSeparators(fileName) +
                   QStringLiteral(" 已损坏，无法读取。\r\n原文件已另存为 ") + QDir::toNativeSeparators(aside) +
                   QStringLiteral("，各项设置恢复为默认值。"));
        break;
    case DamagedCopyResult::Failed:
        qWarning("The settings file %s could not be read and no copy of it could be kept", qPrintable(fileName));
        noteDamage(QStringLiteral("设置文件 ") + QDir::toNativeSeparators(fileName) +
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
    store.notRegular = false;
    if (!sig.exists)
        return store;
    QByteArray bytes;
    QString error;
    bool ok = false;
    switch (ReadUserFile(fileName, kMaxSettingsFileBytes, bytes, error)) {
    case UserFileRead::Done:
        store.keys = parse(bytes, &ok);
        if (!ok)
            keepDamagedCopy(fileName, sig);
        break;
    case UserFileRead::TooLarge:
        keepDamagedCopy(fileName, sig);
        break;
    case UserFileRead::NotRegular:
        store.notRegular = true;
        qWarning("The settings file %s is no regular file: the settings start empty and are not saved",
                 qPrintable(fileName));
        break;
    case UserFileRead::Unreadable:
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
        noteUnsaved(fileName, error);
        return false;
    }
    store.sig = statFile(fileName);
    return true;
}

// Makes the store's folder and takes its lock file into Lock. False with
// the reason in Reason where the folder or the lock file cannot be made, or
// another holds the lock past the wait.
bool takeLock(const QString& fileName, QLockFile& lock, QString& reason)
{
    errno = 0;
    if (!QDir().mkpath(QFileInfo(fileName).absolutePath())) {
        reason = SystemErrorText(errno != 0 ? errno : EIO);
        return false;
    }
    lock.setStaleLockTime(15000);
    errno = 0;
    if (TryLockFor(lock, 10000))
        return true;
    const int error = errno;
    if (lock.error() == QLockFile::LockFailedError)
        reason = QStringLiteral("设置文件一直被另一个 Lumetra 例程锁定");
    else
        reason = SystemErrorText(error != 0 ? error : lock.error() == QLockFile::PermissionError ? EACCES : EIO);
    return false;
}

// Runs change() on the freshest copy of the file while holding both the
// in-process mutex and the cross-process lock file; saves when it reports a
// change. False when the lock or the write fails (told once per run), or
// when no regular file is at the name (it is not replaced).
template <class Change>
bool mutate(const QString& fileName, Change change)
{
    QMutexLocker guard(&storeMutex());
    if (Store& held = stores()[fileName]; held.batchLock) {
        // A batch holds the lock and the freshest copy; it saves at its end.
        if (held.notRegular)
            return false;
        if (change(held.keys))
            held.batchChanged = true;
        return true;
    }
    QLockFile lock(fileName + QStringLiteral(".lock"));
    QString reason;
    if (!takeLock(fileName, lock, reason)) {
        noteUnsaved(fileName, reason);
        return false;
    }
    Store& store = refresh(fileName);
    if (store.notRegular)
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
    QString reason;
    if (!takeLock(fileName_, *lock, reason))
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

bool TryLockFor(QLockFile& Lock, int Ms)
{
    QDeadlineTimer deadline(Ms);
    for (int step = 1;; step = qMin(step * 2, 20)) {
        if (Lock.tryLock(0))
            return true;
        // Only another holder goes away: a lock file that cannot be made
        // (a full disk, a folder without rights) is not waited for.
        if (Lock.error() != QLockFile::LockFailedError || deadline.hasExpired())
            return false;
        QThread::msleep(step);
    }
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

bool RegistryNoticesWaiting()
{
    const QMutexLocker lock(&noticeMutex);
    return !notices().isEmpty();
}

QStringList TakeRegistryNotices()
{
    const QMutexLocker lock(&noticeMutex);
    return std::exchange(notices(), {});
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
