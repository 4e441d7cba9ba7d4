/*
 * Records a started player in the settings and, at a later start, ends it if it is still running
 * without its program. The record goes from the setting through ParseStalePlayerRecord to
 * IsStalePlayerProcess, and only a full match reaches EndProcessTree. The process facts come from
 * /proc, and the ending is done with SIGKILL.
 */
#include "shell/StalePlayer.h"

#include "core/ProcessRoutines.h"
#include "core/RegistryRoutines.h"
#include "core/TextItems.h"
#include "editor/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <signal.h>
#include <sys/types.h>

namespace {

QByteArray ReadProcFile(quint32 Pid, const char* Entry)
{
    QFile f(QStringLiteral("/proc/") + QString::number(Pid) + u'/' + QLatin1String(Entry));
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// The parent process id; 0 when unknown.
quint32 ParentPid(quint32 Pid)
{
    return ProcessStatField(Pid, 4).toUInt();
}

QList<quint32> ChildPids(quint32 Pid)
{
    QList<quint32> r;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& e : entries) {
        bool ok = false;
        const quint32 p = e.toUInt(&ok);
        // Entries of /proc whose names are not numbers are no processes and drop out here.
        if (ok && p != Pid && ParentPid(p) == Pid)
            r.append(p);
    }
    return r;
}

} // namespace

quint64 ProcessStartTime(quint32 Pid)
{
    if (Pid == 0)
        return 0;
    return ProcessStatField(Pid, 22).toULongLong();
}

QString MakeStalePlayerRecord(quint32 Pid, const QString& SocketPath)
{
    const quint64 start = ProcessStartTime(Pid);
    // The empty text made here is also what StorePlayerRecord writes, so it replaces an older
    // record and later parses as no player.
    if (start == 0 || SocketPath.isEmpty())
        return QString();
    return QString::number(Pid) + u',' + QString::number(start) + u',' + SocketPath;
}

void StorePlayerRecord(quint32 Pid, const QString& SocketPath)
{
    Registry reg;
    if (reg.OpenKey(kMediaPlayerKey, true))
        reg.WriteString(QStringLiteral("MpcPID"), MakeStalePlayerRecord(Pid, SocketPath));
}

TStalePlayerRecord ParseStalePlayerRecord(const QString& MpcPID)
{
    const QString comma = QStringLiteral(",");
    TStalePlayerRecord r;
    bool pidOk = false, startOk = false;
    const quint32 pid = GetStrItem(MpcPID, comma, 0).trimmed().toUInt(&pidOk);
    const quint64 start = GetStrItem(MpcPID, comma, 1).trimmed().toULongLong(&startOk);
    // The socket path is the rest, commas and all.
    const QString socket = RightStrItems(MpcPID, comma, 2);
    // All parts must be valid or the record stays empty. "4321,98765,/tmp/a,b" gives process 4321,
    // start 98765 and the path "/tmp/a,b".
    if (!pidOk || !startOk || pid == 0 || start == 0 || socket.isEmpty())
        return r;
    r.Pid = pid;
    r.StartTime = start;
    r.SocketPath = socket;
    return r;
}

bool IsStalePlayerProcess(const TStalePlayerRecord& Record, const QString& PlayerProgram)
{
    const quint32 pid = Record.Pid;
    if (pid == 0 || Record.StartTime == 0 || Record.SocketPath.isEmpty() || PlayerProgram.isEmpty() ||
        !ProcessExists(pid))
        return false;
    // A process id can be given out again, but a later process with the same id has another start
    // time.
    if (ProcessStartTime(pid) != Record.StartTime)
        return false;
    // An upgraded player still runs from its old, since replaced file.
    const QString exe = ProcessExecutable(pid);
    if (exe.isEmpty() || QFileInfo(exe).fileName() != QFileInfo(PlayerProgram).fileName())
        return false;
    // The arguments in cmdline are separated by zero bytes, and the list is searched for a whole
    // argument. A channel "/tmp/a" therefore does not match a player started with "/tmp/ab".
    const QByteArray channel = "--input-ipc-server=" + QFile::encodeName(Record.SocketPath);
    if (!ReadProcFile(pid, "cmdline").split('\0').contains(channel))
        return false;
    const quint32 parent = ParentPid(pid);
    return !(parent != 0 && InstanceRunning(parent));
}

bool EndProcessTree(quint32 Pid)
{
    if (Pid == 0)
        return false;
    // The whole tree is collected first: a child whose parent is gone is
    // handed to another parent and could not be found any more.
    QList<quint32> tree{Pid};
    // The list grows while it is walked, so each child found is searched for children in its turn.
    // The loop ends when the last entries add none.
    for (int i = 0; i < tree.size(); ++i)
        tree.append(ChildPids(tree.at(i)));
    bool any = false;
    // The kill call stands left of the "||" so that it runs for each process. The other way round,
    // the first success would spare the rest.
    for (quint32 p : tree)
        any = ::kill(pid_t(p), SIGKILL) == 0 || any;
    return any;
}

bool EndStalePlayer(const QString& PlayerProgram)
{
    const TStalePlayerRecord record =
        ParseStalePlayerRecord(RegReadStr(kMediaPlayerKey, QStringLiteral("MpcPID"), QString()));
    if (!IsStalePlayerProcess(record, PlayerProgram))
        return false;
    const bool ended = EndProcessTree(record.Pid);
    // The socket file stays when nothing was ended, since the player may still be using it.
    if (ended)
        QFile::remove(record.SocketPath);
    return ended;
}
