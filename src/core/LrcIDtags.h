// The identification tags of an LRC document (artist, title, album ...):
// one tag a line, "[" + name + ":" + value + "]", kept in the document's
// LrcIDtagsList.
#pragma once

#include <QString>
#include <QStringList>

// Sets one tag in List: IDtags, trimmed, must begin with "[", end with "]"
// and hold a ":", else nothing happens. The text inside the brackets is
// trimmed; the first line whose trimmed inner text begins with the same
// name and ":" (letter case counts) is replaced, otherwise the tag is
// appended.
void SetLrcIDtags(QStringList& List, const QString& IDtags);
