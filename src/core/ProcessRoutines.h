// Starting programs and telling whether a process (and an instance of this
// program) still runs.
//
// Programs start with argument lists; file names never pass through a shell.
// Only RunDosCmd and the one-line DosExe hand a command line to /bin/sh -c:
// use them where running a line the user typed is the job.
#pragma once

#include <QString>
#include <QStringList>

// Starts Program with Arguments, output discarded. With Wait blocks this
// thread until it ends and returns true when it started; without Wait returns
// false at once even when it started (callers wait for what they check).
bool RunProcess(const QString& Program, const QStringList& Arguments, bool Wait);

// Runs a shell command line ("/bin/sh -c CmdLine"), as RunProcess does. Show
// has no meaning here: no console window is ever shown.
bool RunDosCmd(const QString& CmdLine, bool Wait, bool Show);

// Runs Program with Arguments through a ConsoleRunner and waits for it while
// the event loop keeps running (windows repaint, input is handled). True when
// it ran and exited with code 0; false when it is missing, failed, or another
// DosExe is still waiting. Callers that need the output, a time-out or a
// cancel use ConsoleRunner itself.
bool DosExe(const QString& Program, const QStringList& Arguments);
// The same for a shell command line.
bool DosExe(const QString& Cmd);

// True when a process with that id exists and has not ended; false for 0.
bool ProcessExists(quint32 Pid);

// True when Pid is a running instance of this program: the process exists and
// its executable's file name is one of InstanceProgramNames().
bool InstanceRunning(quint32 Pid);
// The executable names that count as this program; by default the running
// executable's own file name. Tests add the name of their helper program.
QStringList InstanceProgramNames();
void SetInstanceProgramNames(const QStringList& Names);
