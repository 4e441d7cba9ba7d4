// A player left running by a copy of the program that ended abnormally: the
// player start keeps "window,process id" in the setting MpcPID and a normal
// exit empties it, so at the next start a process id there names a player
// nobody controls. It is ended, with its child processes, only when the
// process still is such a player: a process id may have been given to an
// unrelated process since.
#pragma once

#include <QString>

// The process id of an MpcPID value ("window,pid"; 0 when there is none).
quint32 StalePlayerPid(const QString& MpcPID);

// True when Pid runs the player program (an executable of the file name of
// PlayerProgram) with a command line that names a file below UserAppDataDir
// (the player is always given a working copy from there) and its parent is
// no running copy of this program (whose player it would be).
bool IsStalePlayerProcess(quint32 Pid, const QString& PlayerProgram, const QString& UserAppDataDir);

// Ends Pid and every process below it at once. False when Pid is 0 or no
// process could be signalled.
bool EndProcessTree(quint32 Pid);

// The first-show step: reads MpcPID and ends the player it names when the
// checks above pass. True when a process was ended.
bool EndStalePlayer(const QString& PlayerProgram, const QString& UserAppDataDir);
