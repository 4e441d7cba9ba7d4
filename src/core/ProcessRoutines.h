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

// The executable's path in the text of a /proc/<pid>/exe link: the text
// without the " (deleted)" the kernel appends once the file was replaced or
// removed (a program upgraded while it runs keeps its old file).
QString ExecutableLinkPath(const QString& LinkText);
// The path of process Pid's executable, read from /proc/<pid>/exe as above;
// '' when it cannot be read (no such process, another user's process).
QString ProcessExecutable(quint32 Pid);

// Field Field of a /proc/<pid>/stat line, numbered from 1 as in the kernel's
// documentation (1 the id, 2 the command name without its parentheses, 3
// the state, 4 the parent's id, 22 the start time in clock ticks since
// boot). The command name may itself hold blanks and parentheses. '' when
// the line has no such field.
QByteArray StatField(const QByteArray& StatLine, int Field);
// The same field of process Pid's /proc/<pid>/stat; '' when it cannot be read.
QByteArray ProcessStatField(quint32 Pid, int Field);

// True when Pid is a running instance of this program: the process exists and
// its executable's file name is one of InstanceProgramNames().
bool InstanceRunning(quint32 Pid);
// The executable names that count as this program; by default the running
// executable's own file name. Tests add the name of their helper program.
QStringList InstanceProgramNames();
void SetInstanceProgramNames(const QStringList& Names);
