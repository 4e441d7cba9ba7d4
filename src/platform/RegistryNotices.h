// What the settings store has to tell the user, queued until a box may open
// (once the settings are read at start, after each command).
#pragma once

#include <QStringList>

// Tells, once per run for each lock file, that LockFile could not be used
// (Reason: TryLockFor's) and what follows from that (Effect, a sentence).
void NoteUnusableLock(const QString& LockFile, const QString& Reason, const QString& Effect);

// The queue itself, for the store: Text is told to the user; the second
// tells it (and logs Log) once per run for each Topic, however many calls
// fail alike.
void NoteRegistryNotice(const QString& Text);
void NoteRegistryNoticeOnce(const QString& Topic, const QString& Log, const QString& Text);

// What is to be told since the last call, one Chinese text each: store
// files found damaged (and set aside); once per run and file, a store file
// that cannot be read (left as it is); once per run, changes that could not
// be saved (a full disk, a folder without rights, something else at the
// store's lock file's name); once per run and lock file, another lock file
// that could not be used. The list is emptied.
QStringList TakeRegistryNotices();
// Whether there is anything to take.
bool RegistryNoticesWaiting();
