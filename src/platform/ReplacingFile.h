// Writes that replace a file only with a complete new one: the bytes go to a
// file beside it, which takes the file's name once every byte is on the
// disk. Qt buffers writes, so a write that does not fit on the disk may fail
// only when that buffer is flushed: the flush is checked before the old file
// is replaced, never left to QSaveFile::commit, which renames regardless.
#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>

// Finishes a write through File, opened and written by the caller: flushes
// its buffer, forces the bytes to the disk and only then lets the file take
// its name. False with the reason in Error otherwise: the old file is then
// untouched and the new one removed.
bool CommitReplacing(QSaveFile& File, QString& Error);

// Writes Bytes to FileName that way. False with the reason in Error
// otherwise; the old file is then untouched.
bool WriteFileReplacing(const QString& FileName, const QByteArray& Bytes, QString& Error);
