#include "core/EditLock.h"

#include "core/FileRoutines.h"
#include "core/TextFile.h"
#include "core/ProcessRoutines.h"
#include "core/TextItems.h"
#include "platform/Registry.h"
#include "platform/RegistryNotices.h"

#include <QCoreApplication>
#include <QDir>
#include <QLockFile>
#include <QStringList>

#include <atomic>

namespace {

std::atomic<WindowHandle> ownHandle{0};

const QString lockKey = QStringLiteral("Software\\Lumetra\\OpenFiles");
const QString lockValue = QStringLiteral("EditingFiles");

quint32 ownPid()
{
    return quint32(QCoreApplication::applicationPid());
}

struct Entry {
    QString file;
    WindowHandle window = 0;
    quint32 pid = 0;
};

// The file part ends at the last "*": names on this system may hold "*".
Entry parseLine(const QString& line)
{
    Entry e;
    const int star = line.lastIndexOf(QLatin1Char('*'));
    if (star < 0)
        return e;
    e.file = line.left(star);
    const QString owner = line.mid(star + 1);
    const QString comma = QStringLiteral(",");
    bool ok = false;
    e.window = GetStrItem(owner, comma, 0).trimmed().toULongLong(&ok);
    if (!ok)
        e.window = 0;
    const int pid = StrToIntRoundDef(GetStrItem(owner, comma, 1), 0);
    e.pid = pid > 0 ? quint32(pid) : 0;
    return e;
}

bool alive(const Entry& e)
{
    return e.window != 0 && InstanceRunning(e.pid);
}

bool isOwn(const Entry& e)
{
    return e.window == OwnMainWindowHandle() && e.pid == ownPid();
}

// The list for one read-change-write. The lock file only keeps instances
// that change the list at the same moment from losing each other's lines: a
// lock file that cannot be made (a full disk, a folder without rights, which
// the settings' own save tells), one still held after the wait, or something
// else at its name (a pipe, say: told once) leaves the list read, changed
// and written without it. A missing list is an empty one, also where the
// store cannot be written and so cannot take the key.
class LockedList {
public:
    LockedList() : lock_(Registry::StoreFolder() + QStringLiteral("/EditingFiles.lock"))
    {
        lock_.setStaleLockTime(10000);
        QDir().mkpath(Registry::StoreFolder());
        QString reason;
        if (TryLockFor(lock_, 10000, reason) == LockAttempt::NotALockFile)
            NoteUnusableLock(lock_.fileName(), reason,
                             QStringLiteral("正在编辑的文件列表改为不加锁更新：同时打开文件的几个 Lumetra 例程"
                                            "可能漏记彼此正在编辑的文件。"));
        if (!reg_.OpenKey(lockKey, true))
            return;
        QStringList lines;
        const RegDataType type = reg_.GetDataType(lockValue);
        if (type == RegDataType::String)
            lines = SplitTextLines(reg_.ReadString(lockValue));
        else if (type != RegDataType::Unknown)
            changed = true; // not a list: rewritten as one
        for (const QString& line : lines) {
            if (line.isEmpty())
                continue;
            const Entry e = parseLine(line);
            if (alive(e))
                entries.push_back(e);
            else
                changed = true;
        }
    }

    // False where the store refuses the list (a full disk): what was found
    // stands for this call all the same.
    bool save()
    {
        if (!changed)
            return true;
        QString text;
        for (const Entry& e : entries)
            text += e.file + QLatin1Char('*') + QString::number(e.window) + QLatin1Char(',') +
                    QString::number(e.pid) + QStringLiteral("\r\n");
        return reg_.WriteString(lockValue, text);
    }

    std::vector<Entry> entries;
    bool changed = false;

private:
    QLockFile lock_;
    Registry reg_{HKEY_CURRENT_USER};
};

// Another process whose window number happens to equal ours must not pass
// for this instance.
WindowHandle holderHandle(const Entry& e)
{
    return e.pid != ownPid() && e.window == OwnMainWindowHandle() ? 0 : e.window;
}

// The line that holds fileName: the one with its exact name, else one that
// names the same file on the disk (a hard link, a symbolic link, another
// spelling), another instance's before this one's. Exact tells which.
const Entry* findFile(const std::vector<Entry>& entries, const QString& fileName, bool& exact)
{
    exact = true;
    for (const Entry& e : entries)
        if (e.file == fileName)
            return &e;
    exact = false;
    const Entry* own = nullptr;
    for (const Entry& e : entries) {
        if (!SameFileOnDisk(e.file, fileName))
            continue;
        if (!isOwn(e))
            return &e;
        if (!own)
            own = &e;
    }
    return own;
}

} // namespace

void SetOwnMainWindowHandle(WindowHandle Handle)
{
    ownHandle = Handle;
}

WindowHandle OwnMainWindowHandle()
{
    const WindowHandle h = ownHandle;
    return h != 0 ? h : WindowHandle(ownPid());
}

WindowHandle RegisterOpenedFile(const QString& FileName)
{
    LockedList list;
    WindowHandle result = 0;
    bool exact = false;
    const Entry* holder = findFile(list.entries, FileName, exact);
    // This instance holding the file under another name claims this name
    // too, so that giving up the other name keeps the file held.
    if (holder && (exact || !isOwn(*holder))) {
        result = holderHandle(*holder);
    } else {
        list.entries.push_back({FileName, OwnMainWindowHandle(), ownPid()});
        list.changed = true;
        result = OwnMainWindowHandle();
    }
    // No live instance holds the file: it is this one's even where the
    // claim cannot be stored, as no other instance can be kept out then.
    list.save();
    return result;
}

void UnregisterOpenedFile(const QString& FileName)
{
    LockedList list;
    for (auto it = list.entries.begin(); it != list.entries.end(); ++it) {
        if (isOwn(*it) && it->file == FileName) {
            list.entries.erase(it);
            list.changed = true;
            break;
        }
    }
    list.save();
}

WindowHandle OpenedFileHolder(const QString& FileName)
{
    LockedList list;
    bool exact = false;
    const Entry* holder = findFile(list.entries, FileName, exact);
    const WindowHandle result = holder ? holderHandle(*holder) : 0;
    list.save(); // the pruning
    return result;
}

bool ReplaceOpenedFile(const QString& OldFileName, const QString& NewFileName,
                       WindowHandle& Holder)
{
    Holder = RegisterOpenedFile(NewFileName);
    if (Holder != OwnMainWindowHandle())
        return false;
    if (!OldFileName.isEmpty() && OldFileName != NewFileName)
        UnregisterOpenedFile(OldFileName);
    return true;
}

bool OpenedFilesHeld()
{
    LockedList list;
    list.save();
    return !list.entries.empty();
}
