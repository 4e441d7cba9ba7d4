// The program's private clipboard format "Lumetra Format Description": whole
// entries (time line, dialogue prefix, text) and the styles they use, as
// UTF-16 LE text with byte-order mark, every line ended by CR LF. Line 0 is
// the number N of style lines that follow (each a style in its one-line text
// form, carrying the resolution of the document it came from); then three
// lines per entry. Only the bytes are made and read here; putting them on
// the clipboard is the window's business.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class Document;

// The format's name, and the MIME type that carries its bytes on the
// clipboard (between running copies of the program too).
inline const QString kClipboardFormatName = QStringLiteral("Lumetra Format Description");
inline const QString kClipboardMimeType = QStringLiteral("application/x-lumetra-format-description");

// FF FE, then every line of DataList in UTF-16 LE followed by CR LF; no
// terminating zero.
QByteArray EncodeClipboardData(const QStringList& DataList);
// The lines of Bytes read as UTF-16 LE (a leading byte-order mark skipped;
// lines end at CR LF, CR or LF; a final line end adds no empty line).
QStringList DecodeClipboardData(const QByteArray& Bytes);

// The payload lines of the selected entries of Doc, in list order: the count
// of the used styles, their lines (StyleToStr with font names in FontLcid) in
// the reverse order of the head, then time line, dialogue prefix and text of
// each entry. A style is used when its name and "," occur in a selected
// dialogue prefix or "\r" and its name in a selected text. Kind and Batch
// are those the head is read with (the document's kind, a running batch).
QStringList MakeClipboardData(const Document& Doc, int FontLcid, bool Batch);

// One entry of a payload.
struct ClipboardEntry {
    QString TimeLine;
    QString Dialog;
    QString Text;
};

// A payload cut into its parts.
struct ClipboardContent {
    QStringList Styles;
    QList<ClipboardEntry> Entries;
};

// Reads payload lines: false (Payload untouched) when line 0 is not a whole
// number of 0 or more, or fewer style lines follow than it announces. The
// entries are the whole triples after the style lines; one or two lines left
// over are ignored.
bool ParseClipboardData(const QStringList& Lines, ClipboardContent& Payload);
