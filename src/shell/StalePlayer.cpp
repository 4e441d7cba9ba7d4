#include "shell/StalePlayer.h"

#include "core/ProcessRoutines.h"
#include "core/RegistryRoutines.h"
#include "core/TextItems.h"
#include "shell/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <signal.h>
#include <sys/types.h>

namespace {

QString ProcPath(quint32 Pid, const char* Entry)
{
    return QStringLiteral("/proc/") + QString::number(Pid) + u'/' + QLatin1String(Entry);
}

QByteArray ReadProcFile(quint32 Pid, const char* Entry)
{
    QFile f(ProcPath(Pid, Entry));
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// The parent process id from /proc/<pid>/stat (the field after the command
// name, which itself may hold blanks and parentheses); 0 when unknown.
quint32 ParentPid(quint32 Pid)
{
    const QByteArray stat = ReadProcFile(Pid, "stat");
    const int close = stat.lastIndexOf(')');
    if (close < 0)
        return 0;
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    return fields.size() > 1 ? fields.at(1).toUInt() : 0;
}

QList<quint32> ChildPids(quint32 Pid)
{
    QList<quint32> r;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& e : entries) {
        bool ok = false;
        const quint32 p = e.toUInt(&ok);
        if (ok && p != Pid && ParentPid(p) == Pid)
            r.append(p);
    }
    return r;
}

} // namespace

quint32 StalePlayerPid(const QString& MpcPID)
{
    const int pid = StrToIntRoundDef(GetStrItem(MpcPID, QStringLiteral(","), 1), 0);
    return pid > 0 ? quint32(pid) : 0;
}

bool IsStalePlayerProcess(quint32 Pid, const QString& PlayerProgram, const QString& UserAppDataDir)
{
    if (Pid == 0 || PlayerProgram.isEmpty() || UserAppDataDir.isEmpty() || !ProcessExists(Pid))
        return false;
    const QString exe = QFileInfo(ProcPath(Pid, "exe")).symLinkTarget();
    if (exe.isEmpty() || QFileInfo(exe).fileName() != QFileInfo(PlayerProgram).fileName())
        return false;
    const QList<QByteArray> args = ReadProcFile(Pid, "cmdline").split('\0');
    const QByteArray folder = QFile::encodeName(QDir::cleanPath(UserAppDataDir) + u'/');
    bool namesOurFile = false;
    for (const QByteArray& a : args)
        namesOurFile = namesOurFile || a.contains(folder);
    if (!namesOurFile)
        return false;
    const quint32 parent = ParentPid(Pid);
    return !(parent != 0 && InstanceRunning(parent));
}

bool EndProcessTree(quint32 Pid)
{
    if (Pid == 0)
        return false;
    // The whole tree is collected first: a child whose parent is gone is
    // handed to another parent and could not be found any more.
    QList<quint32> tree{Pid};
    for (int i = 0; i < tree.size(); ++i)
        tree.append(ChildPids(tree.at(i)));
    bool any = false;
    for (quint32 p : tree)
        any = ::kill(pid_t(p), SIGKILL) == 0 || any;
    return any;
}

bool EndStalePlayer(const QString& PlayerProgram, const QString& UserAppDataDir)
{
    const quint32 pid = StalePlayerPid(RegReadStr(kMediaPlayerKey, QStringLiteral("MpcPID"), QString()));
    if (!IsStalePlayerProcess(pid, PlayerProgram, UserAppDataDir))
        return false;
    return EndProcessTree(pid);
}
