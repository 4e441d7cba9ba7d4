// A player left running by a copy of the program that ended abnormally. The
// player start keeps a record of the player in the setting MpcPID (its
// process id, the process's start time and the path of its command channel)
// and a normal exit empties it, so at the next start a record there names a
// player nobody controls. It is ended, with its child processes, only when
// all three still match: a process id may have been given to an unrelated
// process since.
#pragma once

#include <QString>

struct TStalePlayerRecord {
    quint32 Pid = 0;
    quint64 StartTime = 0; // the process's start, in clock ticks since boot
    QString SocketPath;    // the player's command channel
};

// The start time of process Pid (clock ticks since boot); 0 when unknown.
quint64 ProcessStartTime(quint32 Pid);

// The MpcPID value for the player process Pid with its channel at
// SocketPath: "pid,start time,socket path"; "" when the process is unknown.
QString MakeStalePlayerRecord(quint32 Pid, const QString& SocketPath);
// Stores that record for the running player Pid, so that a later start
// can end it after a crash of this copy.
void StorePlayerRecord(quint32 Pid, const QString& SocketPath);
// The record of an MpcPID value; an empty record (Pid 0) for anything else,
// such as the older "window,pid" form, which names no start time.
TStalePlayerRecord ParseStalePlayerRecord(const QString& MpcPID);

// True when the record's process still exists with the same start time, runs
// the player program (an executable of the file name of PlayerProgram) with
// the record's command channel on its command line, and its parent is no
// running copy of this program (whose player it would be).
bool IsStalePlayerProcess(const TStalePlayerRecord& Record, const QString& PlayerProgram);

// Ends Pid and every process below it at once. False when Pid is 0 or no
// process could be signalled.
bool EndProcessTree(quint32 Pid);

// The first-show step: reads MpcPID and ends the player it names when the
// checks above pass (its channel's socket file is removed too). True when a
// process was ended.
bool EndStalePlayer(const QString& PlayerProgram);
