// Reading a file at a name that can lead anywhere: a file the user picks,
// the settings file, the program's own tables and templates.
#pragma once

#include <QtGlobal>

class QByteArray;
class QFile;
class QString;

// Every such file (a template, a style library, a font, a picture, a
// command or replace list, a playlist, the settings file, a conversion
// table) is read only when it is a regular file: its open never waits (a
// named pipe with no writer would hold the program for good), what is no
// regular file by its name is not opened, and the check is made again on
// what was opened.
enum class UserFileRead { Done, Unreadable, NotRegular, TooLarge };
// Opens FileName so into File (which it closes first). Error: the system's
// reason when Unreadable.
UserFileRead OpenUserFile(const QString& FileName, QFile& File, QString& Error);
// The whole of FileName, opened as OpenUserFile does, when it holds at most
// MaxBytes (TooLarge otherwise, also for a file growing past it while read).
// Bytes is empty unless Done.
UserFileRead ReadUserFile(const QString& FileName, qint64 MaxBytes, QByteArray& Bytes, QString& Error);
