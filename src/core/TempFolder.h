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
