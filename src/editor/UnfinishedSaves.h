// A save into a file itself that did not end (the program or the machine
// stopped midway) left the file's old bytes in a copy in the keep folder:
// before such a file is read, the user is told and decides whether the old
// bytes go back into it.
#pragma once

#include <QString>

class Editor;

// Asks once about each file that saves which did not end left copies of
// (of FileName only, when one is given), telling what is true of it: saved
// since, gone, under another name, its folder or its name now elsewhere, a
// copy that is not whole or cannot be checked. "是" puts the bytes from
// before the first of those saves back into the file, "否" keeps the file as
// it is and removes the copies, "取消" leaves both for the next start (this
// run asks no more about them). Where the bytes cannot go back, "确定"
// removes the copies and "取消" keeps them. An answer is judged again as it
// is given: where the file or its copies changed meanwhile the user is asked
// again, and a file another running copy saves or edits is not written.
// A file whose copies another running copy holds is told of. A batch run
// asks nothing and keeps them. Opening: a file about to be opened, a name
// such a file may have now.
void OfferUnfinishedSaves(Editor& Ed, const QString& FileName = QString(), const QString& Opening = QString());
