// Reading the events, styles and attachments of an SSA or ASS script into
// the document, called by the file reader once the file is decoded.
#pragma once

#include <QString>
#include <QStringList>

class Document;

struct TScriptReadContext {
    QString FileName;
    int OpenMode = 0;       // 0 open, 1 bilingual merge, 2 append, 3 time lines, 4 texts
    int OldCount = 0;       // entries before the read (0 in modes 0 and 1)
    bool OpenCheckStyle = true;
    bool OpenCheckAnnex = true;
    bool Batch = false;
};

// Parses Lines (the decoded file, U+FEFF removed) into Doc inside the
// reader's bulk change: texts go to Doc.SubTitleTextList, time lines and
// dialogue prefixes to the document's lists, kept index-parallel. False when
// the script could not be read (the reader then reports it).
bool ReadScriptFile(Document& Doc, const QStringList& Lines, const TScriptReadContext& Context);
