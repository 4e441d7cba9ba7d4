// Reading the events, styles and attachments of an SSA or ASS script into
// the document, called by the file reader once the file is decoded.
#pragma once

#include "core/FileProperties.h"
#include "formats/ScriptServices.h"

#include <QString>
#include <QStringList>

class Document;

struct ScriptReadContext {
    QString FileName;
    int OpenMode = 0;       // 0 open, 1 bilingual merge, 2 append, 3 time lines, 4 texts
    int OldCount = 0;       // entries before the read (0 in modes 0 and 1)
    bool OpenCheckStyle = true;
    bool OpenCheckAnnex = true;
    bool Batch = false;
    // The file's kind: SSA or ASS; another takes it from the file's own lines.
    SubtitleKind Kind = SubtitleKind::None;
    // Where attached fonts and pictures are decoded (the per-instance
    // temporary folder); none are decoded without one.
    QString TempDir;
    // Style services of the document (adding styles of merged, appended or
    // undefined names).
    DocumentServices Services;
};

// Where a section the program does not read stands: after which of the
// sections it writes (the last of them the file had before it).
enum ScriptSectionPlace : int {
    spFirst = 0,    // before the script info
    spInfo = 1,     // after the script info
    spStyles = 2,   // after the styles
    spFonts = 3,    // after the fonts
    spGraphics = 4, // after the pictures
    spEvents = 5,   // after the events
};

// Parses Lines (the decoded file, U+FEFF removed) into Doc inside the
// reader's bulk change: texts go to Doc.SubTitleTextList, time lines and
// dialogue prefixes to the document's lists, kept index-parallel. False when
// the script could not be read (the reader then reports it). Throws
// SubtitleReadError for a style line whose values do not read. FileFontLcid,
// when given, receives the language the file's style lines name their fonts
// in (StyleFontNamesLcid of its head; the document's head takes the
// system's names).
bool ReadScriptFile(Document& Doc, const QStringList& Lines, const ScriptReadContext& Context,
                    int* FileFontLcid = nullptr);

// The kind of a script's lines: ASS when its script type is "v4.00+" or it
// has a "[V4+ Styles]" section, else SSA.
SubtitleKind ScriptKindOfLines(const QStringList& Lines);

// A "Style:" line of the file rebuilt into the program's columns for Kind
// (SSA: 18 columns, ASS: 23 columns) from the columns its styles Format
// line names; a column the line does not name, or leaves empty, gets its
// default.
QString RebuildStyleLine(const QString& StyleLine, const QString& FormatLine, SubtitleKind Kind);

// S trimmed, or Default when that is empty.
QString FieldOrDefault(const QString& S, const QString& Default);

// The lowest and the third byte of Color swapped, the highest cleared.
int SwapRB(int Color);
