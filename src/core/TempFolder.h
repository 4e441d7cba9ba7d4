// The per-instance temporary folder ("~Lumetra-" + start time + process id,
// below the per-user data folder) and the start-up sweep of folders left by
// instances that no longer run.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// The name of this instance's temporary folder below Base ("/" appended),
// from the time Now ("ddhhmmsszzz") and this process id; ends with "/". Also
// deletes every "~Lumetra-" folder of Base whose process id is no running
// instance of this program (a damaged id counts as not running). Does not
// create the new folder.
QString GetTempDirName(const QString& Base, const QDateTime& Now = QDateTime::currentDateTime());

// Names of the direct sub-folders of Folder (no "." or "..").
void ListSubFolders(const QString& Folder, QStringList& List);

// Files of the undo engine (kept here so that everything written to the
// temporary folder can keep clear of them) in the temporary folder: snapshot files start
// with this prefix; the parked stacks have the three fixed names.
inline const QString kUndoFilePrefix = QStringLiteral("~Lum");
inline const QString kUndoStackFile = QStringLiteral("UndoStackList");
inline const QString kRedoStackFile = QStringLiteral("RedoStackList");
inline const QString kPartRedoStackFile = QStringLiteral("PartRedoStackList");
// True when Name (a bare file name) is one of those files.
bool IsUndoFileName(const QString& Name);
