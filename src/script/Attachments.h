// Fonts and pictures carried inside SSA/ASS scripts: the printable text
// encoding of their bytes ("[Fonts]" and "[Graphics]" sections), finding an
// entry in a section text, the rows of a document's list of them, and the
// safe place of a decoded copy.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

// Key words of the two sections' entries, and the sections' headers.
inline const QString kFontKey = QStringLiteral("fontname:");
inline const QString kGraphicKey = QStringLiteral("filename:");
inline const QString kFontsHeader = QStringLiteral("[Fonts]");
inline const QString kGraphicsHeader = QStringLiteral("[Graphics]");

// One line of a document's list of attachments (its AnnexList): the entry's
// name (its own, as its key line gives it, folders and all), its size, its
// section header and, for a font, its font name, joined by TABs.
struct AnnexRow {
    QString Name;
    QString Size;
    QString Section;
    QString FontName;
};
// The fields of Line. A name may hold TABs of its own, the fields after it
// none: they are taken from the end of the line.
AnnexRow AnnexRowOf(const QString& Line);

// S trimmed is not empty and its first character has a code from 33 to 96.
bool IsUUTextLine(const QString& S);

// Every 3 bytes give 4 characters (6-bit values + 33), 20 groups a line, each
// line (the last too) ended by CR LF; a last group of 1 or 2 bytes gives 2 or
// 3 characters. Empty input gives empty text.
QString UUEncodeBytes(const QByteArray& Bytes);
// The whole of Stream from position 0, encoded.
QString UUEncodeStream(QIODevice& Stream);
// The most bytes a file attached to a script may hold: above the largest
// fonts, CJK collections of some 30 MB, whose text in a script takes about
// three times their size.
inline constexpr qint64 kMaxAttachedFileBytes = 64 * 1024 * 1024;
// The whole file encoded; Size is its length in bytes (0 and empty text when
// it cannot be read, is no regular file or holds more than
// kMaxAttachedFileBytes).
QString UUEncodeFile(const QString& FileName, qint64& Size);

// The bytes of one data line: characters outside "!".."`" are skipped, four
// values give three bytes, a rest of two or three values one or two bytes.
// Empty when S is no data line.
QByteArray UUDecodeLine(const QString& S);
// The bytes of every line of Text, in order.
QByteArray UUDecodeText(const QString& Text);
// Decodes Text and, when there is at least one byte, writes the bytes to
// FileName (replacing it). Returns the number of bytes decoded.
int UUDecodeToFile(const QString& Text, const QString& FileName);

// The N-th (from 1) entry of Key (plain, case-sensitive search) in the
// section text Text (lines ended by CR LF): sets Key to the entry's name
// (the trimmed text after the key line's first ":", up to a second ":") and
// returns its data lines, trimmed. Empty, Key unchanged, when there is no
// N-th entry.
QString GetAttachment(const QString& Text, QString& Key, int N);
// The data lines of the N-th (from 1) of those entries of KeyWord, found as
// GetAttachment finds them, whose name is Name; empty when there is none.
QString GetNamedAttachment(const QString& Text, const QString& KeyWord, const QString& Name, int N);

// A name taken from a file, reduced to its last path component (either
// slash counts as a separator), so that a decoded copy always lands inside
// its folder. Empty when nothing usable is left ("", ".", "..").
QString SafeAttachmentName(const QString& Name);

// True when a decoded copy named Name would replace one of the program's own
// files in the per-instance temporary folder: the working copy (its file
// name WorkingCopyName) or the undo engine's snapshot and stack files.
bool IsProgramTempFileName(const QString& Name, const QString& WorkingCopyName);
