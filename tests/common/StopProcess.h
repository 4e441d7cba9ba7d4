// Stopping a player process to make it hang, for the tests of what the
// program does with a player that no longer answers.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QThread>

#include <signal.h>

namespace testsupport {

// Stops or continues Pid and waits until the system shows it so: a signal
// takes effect a moment after it was sent, and a player still running in
// that moment answers the command meant to find it hung.
inline void StopProcess(qint64 Pid, bool Stop)
{
    ::kill(pid_t(Pid), Stop ? SIGSTOP : SIGCONT);
    QFile stat(QStringLiteral("/proc/%1/stat").arg(Pid));
    for (int i = 0; i < 2000; ++i) {
        if (!stat.open(QIODevice::ReadOnly))
            return;
        const QByteArray line = stat.readAll();
        stat.close();
        const int paren = line.lastIndexOf(')');
        const bool stopped = paren >= 0 && paren + 2 < line.size() && line[paren + 2] == 'T';
        if (stopped == Stop)
            return;
        QThread::msleep(1);
    }
}

} // namespace testsupport
