// Text files as this program writes and reads them: lines with CR LF in one
// of the five encodings (ANSI code page, UTF-16 LE/BE, UTF-8 with or without
// byte-order mark), line splitting, and the write that replaces a file only
// with a complete new one.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The bytes of Lines, each followed by CR LF, in Encoding (0 ANSI in
// CodePage, 0 meaning the ANSI code page setting; 1 UTF-16 LE; 2 UTF-16 BE;
// 3 UTF-8 with mark; 4 UTF-8) with its byte-order mark. False (and no bytes)
// for an unknown encoding or an ANSI code page without a converter; a
// character the code page lacks is written as "?" (callers check first).
bool EncodeSubtitleLines(const QStringList& Lines, int Encoding, int CodePage, QByteArray& Bytes);

// Writes Bytes to FileName through a file beside it that replaces the old
// file only once it is complete. False with the reason in Error otherwise;
// the old file is then untouched.
bool WriteFileReplacing(const QString& FileName, const QByteArray& Bytes, QString& Error);

// Text lines of file bytes decoded in Encoding (0 the ANSI code page, 1
// UTF-16 LE, 2 UTF-16 BE, 3 or 4 UTF-8); a leading byte-order mark of that
// encoding is dropped. Lines end at CR LF, CR or LF; a final line break adds
// no empty line. *Ok is false (and the list empty) when the ANSI code page
// has no converter.
QStringList LoadTextLines(const QByteArray& Bytes, int Encoding, bool* Ok = nullptr);
// Text split into lines by the same rule.
QStringList SplitTextLines(const QString& Text);
QList<QByteArray> SplitTextLines(const QByteArray& Bytes);
