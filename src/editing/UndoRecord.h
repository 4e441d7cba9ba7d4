// The text form of undo records.
//
//
// A record is one line: fields joined by U+0001 — 0 title, 1 payload (CR LF
// as U+0003; in a single-item value U+0001..U+0004 and a lone CR or LF are
// kept as U+0004 and a mark), 2 "selStart,selLength" of the line editor, 3 selected entries
// (each followed by ","), 4 top row, 5 current entry, 6 encoding name,
// 7 code page, 8 subtitle kind name, 9 OtherParameter, 10 snapshot base
// name, 11 attachment index text (CR LF as "\N"), 12 the list a single-item
// value was taken from (one letter; empty for snapshots), 13 for a time
// line, the partner entries that shared it and followed the change (each
// followed by ",").
#pragma once

#include "core/UndoRecorder.h"

#include <QChar>
#include <QString>
#include <QStringList>

// Payload starts that ask for snapshots.
inline const QString kUndoKeepAll = QString(QChar(0x0002)) + QStringLiteral("UNDO_KEEP_ALL");
inline const QString kUndoAnnex = QString(QChar(0x0002)) + QStringLiteral("ANNEX");


// The fields of a record.
enum UndoField {
    fTitle = 0,
    fPayload = 1,
    fEditSel = 2,
    fSelected = 3,
    fTopIndex = 4,
    fItemIndex = 5,
    fEncodingName = 6,
    fCodePage = 7,
    fSubtitleName = 8,
    fOtherParameter = 9,
    fBaseName = 10,
    fAnnex = 11,
    fKind = 12,
    fPartners = 13,
    kUndoFieldCount = 14,
};
// Field Index of Record; fields in order joined into a record.
QString RecordField(const QString& Record, int Index);
QString JoinRecordFields(const QStringList& Fields);

// Which lists a snapshot payload covers.
struct SnapshotSet {
    bool entries = false; // texts, time lines, dialogue prefixes, head, tags, other events
    bool annex = false;   // font and picture sections
};
SnapshotSet SnapshotOf(const QString& Payload);
// Only the three exact snapshot requests are snapshots: an entry text that
// happens to hold U+0002 is still the value of one item.
bool IsSingleItem(const QString& Payload);

// The one-letter tag of the list a single-item value was taken from.
QChar KindLetter(UndoItemKind Kind);
UndoItemKind KindOfLetter(const QString& Letter);
// The list a value belongs to by its form alone.
UndoItemKind KindOfShape(const QString& Value);

// A value kept inside a record: CR LF pairs become U+0003. Characters that
// would split the record into fields or its line in a parked stack file, or
// be read back as something else (U+0001 to U+0004, a lone CR or LF), are
// written as U+0004 and a digit or letter, so every value comes back unchanged.
QString EscapeUndoValue(const QString& S);
QString UnescapeUndoValue(const QString& S);

// One line of the part-redo stack: entry index (empty for a whole list),
// the overwritten value, the list it belongs to and the base name of the
// record whose undo pushed it.
struct PartEntry {
    QString index;
    QString value;
    QString kind;
    QString base;
};
QString EncodePart(const PartEntry& E);
PartEntry DecodePart(const QString& Line);
