/*
 * Runs programs and shell commands, and reads /proc to tell whether a process still runs and
 * whether it is an instance of this program. InstanceRunning first asks ProcessExists, which uses
 * the stat line to rule out ended children, then looks up the executable's file name in a list
 * shared under a mutex.
 */
#include "core/ProcessRoutines.h"

#include "core/ConsoleRunner.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>

#include <cerrno>
#include <signal.h>

namespace {

const QString& shell()
{
    static const QString sh = QStringLiteral("/bin/sh");
    return sh;
}

// With the null device as input, a program that reads it gets end of file at once instead of
// waiting.
void silence(QProcess& p)
{
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
}

QMutex& namesMutex()
{
    static QMutex m;
    return m;
}

QStringList& programNames()
{
    static QStringList names;
    return names;
}

// The file name of a process's executable: /proc/<pid>/exe, else argv[0].
QString executableName(quint32 pid)
{
    QString target = ProcessExecutable(pid);
    // The link of another user's process often cannot be read, while its command line can.
    if (target.isEmpty()) {
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (cmdline.open(QIODevice::ReadOnly)) {
            const QByteArray all = cmdline.readAll();
            target = QFile::decodeName(all.left(all.indexOf('\0')));
        }
    }
    return target.isEmpty() ? QString() : QFileInfo(target).fileName();
}

} // namespace

bool RunProcess(const QString& Program, const QStringList& Arguments, bool Wait)
{
    QProcess p;
    silence(p);
    p.setProgram(Program);
    p.setArguments(Arguments);
    // Without Wait the result is false even when the program started; with it, true means started
    // and ended, whatever the exit code.
    if (!Wait) {
        p.startDetached();
        return false;
    }
    p.start();
    if (!p.waitForStarted(-1))
        return false;
    p.waitForFinished(-1);
    return true;
}

bool RunDosCmd(const QString& CmdLine, bool Wait, bool Show)
{
    return RunProcess(shell(), {QStringLiteral("-c"), CmdLine}, Wait);
}

bool DosExe(const QString& Program, const QStringList& Arguments)
{
    // A second command while one waits would share the caller's state.
    static bool waiting = false;
    if (waiting)
        return false;
    waiting = true;
    ConsoleRunner runner;
    runner.Start(Program, Arguments);
    const bool ok = runner.WaitForEnd().Succeeded();
    waiting = false;
    return ok;
}

bool DosExe(const QString& Cmd)
{
    return DosExe(shell(), {QStringLiteral("-c"), Cmd});
}

bool ProcessExists(quint32 Pid)
{
    // kill() takes 0 and negative numbers as process groups, and a larger Pid would turn negative
    // in pid_t.
    if (Pid == 0 || Pid > quint32(INT_MAX))
        return false;
    // Signal 0 only tests for the process; EPERM means it exists but may not be signalled.
    if (::kill(pid_t(Pid), 0) != 0 && errno != EPERM)
        return false;
    // An ended child not yet reaped still answers kill(): it no longer runs.
    return ProcessStatField(Pid, 3) != "Z";
}

QString ExecutableLinkPath(const QString& LinkText)
{
    static const QString deleted = QStringLiteral(" (deleted)");
    // Linux adds this ending once the running file is removed or replaced; without it the file
    // name still matches.
    return LinkText.endsWith(deleted) ? LinkText.chopped(deleted.size()) : LinkText;
}

QString ProcessExecutable(quint32 Pid)
{
    if (Pid == 0)
        return QString();
    return ExecutableLinkPath(QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(Pid)));
}

QByteArray StatField(const QByteArray& StatLine, int Field)
{
    const QByteArray line = StatLine.trimmed();
    const qsizetype open = line.indexOf(" (");
    // The name in parentheses may itself hold blanks and ")", so the last ")" ends it: "12 (a b)
    // c) S 1" gives "a b) c" as field 2 and "S" as field 3.
    const qsizetype close = line.lastIndexOf(')');
    if (Field < 1 || open < 0 || close < open)
        return QByteArray();
    if (Field == 1)
        return line.left(open);
    if (Field == 2)
        return line.mid(open + 2, close - open - 2);
    const QList<QByteArray> rest = line.mid(close + 1).trimmed().split(' ');
    return Field - 3 < rest.size() ? rest.at(Field - 3) : QByteArray();
}

QByteArray ProcessStatField(quint32 Pid, int Field)
{
    if (Pid == 0)
        return QByteArray();
    QFile stat(QStringLiteral("/proc/%1/stat").arg(Pid));
    if (!stat.open(QIODevice::ReadOnly))
        return QByteArray();
    return StatField(stat.readAll(), Field);
}

QStringList InstanceProgramNames()
{
    QMutexLocker guard(&namesMutex());
    // An empty list falls back to this program's own file name, so setting an empty one restores
    // that default.
    if (programNames().isEmpty())
        programNames().append(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    return programNames();
}

void SetInstanceProgramNames(const QStringList& Names)
{
    QMutexLocker guard(&namesMutex());
    programNames() = Names;
}

bool InstanceRunning(quint32 Pid)
{
    if (!ProcessExists(Pid))
        return false;
    // The system reuses process numbers, so a live Pid alone does not prove an instance; an
    // unknown name counts as none.
    const QString name = executableName(Pid);
    return !name.isEmpty() && InstanceProgramNames().contains(name);
}
