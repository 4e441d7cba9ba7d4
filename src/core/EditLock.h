// The cross-instance edit lock: the list of files being edited, shared by all
// instances of the current user in the settings value
// "Software\Lumetra\OpenFiles" / "EditingFiles". Each line is
// path + "*" + main-window handle + "," + process id, ended by CR LF. A line
// counts only while its process is a running instance of this program; lines
// of ended instances are dropped by the next call of any instance. The
// read-change-write of the list is guarded by a lock file where one can be
// made, so instances that start or open files at the same moment do not lose
// each other's lines. A list that cannot be stored (a full disk) holds
// nobody's claim: the calls then answer from what they read.
#pragma once

#include <QString>

using WindowHandle = quint64;

// This instance's main-window handle as written into the list. Until the
// window sets it (or when set to 0) the process id stands in, so the own
// handle is never 0.
void SetOwnMainWindowHandle(WindowHandle Handle);
WindowHandle OwnMainWindowHandle();

// Claims FileName for this instance unless a live instance holds it, under
// this name (letter case included) or another name of the same file on the
// disk; the line stores FileName as given. Returns the holder's main-window handle:
// the own handle when no other instance holds it (this one now does, or
// would, where the claim cannot be stored), another handle when another
// instance does, 0 when another process holds it under this instance's own
// window number. Go on only when the result equals OwnMainWindowHandle().
WindowHandle RegisterOpenedFile(const QString& FileName);

// Gives up this instance's claim on FileName; other instances' lines stay.
void UnregisterOpenedFile(const QString& FileName);

// The main-window handle of the live instance holding FileName under any of
// its names (the own
// handle when it is this one), 0 when none holds it (or when its handle
// cannot be told from this instance's). Claims nothing.
WindowHandle OpenedFileHolder(const QString& FileName);

// Drops the lines of ended instances; true when a live instance (this one
// included) still holds a file.
bool OpenedFilesHeld();

// Moves this instance's claim from OldFileName to NewFileName: claims the new
// file first and gives up the old one only when the claim succeeded, so a
// refused open keeps the lock of the file still open. Holder gets the result
// of the claim; true when this instance now holds NewFileName. An empty
// OldFileName (no file open yet) releases nothing.
bool ReplaceOpenedFile(const QString& OldFileName, const QString& NewFileName,
                       WindowHandle& Holder);
