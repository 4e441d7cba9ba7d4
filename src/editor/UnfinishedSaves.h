// A save into a file itself that did not end (the program or the machine
// stopped midway) left the file's old bytes in a copy in the keep folder:
// before such a file is read, the user is told and decides whether the old
// bytes go back into it.
#pragma once

#include <QString>

class Editor;

// Asks about each copy that a save which did not end left (of FileName
// only, when one is given): "是" puts the old bytes back into the file,
// "否" keeps the file as it is and removes the copy, "取消" leaves both for
// the next start (this run asks no more about that copy). A batch run asks
// nothing and keeps them.
void OfferUnfinishedSaves(Editor& Ed, const QString& FileName = QString());
