// Text files as this program writes and reads them: lines with CR LF in one
// of the five encodings (ANSI code page, UTF-16 LE/BE, UTF-8 with or without
// byte-order mark), line splitting, and the write that replaces a file only
// with a complete new one.
#pragma once

#include "core/FileProperties.h"
#include "core/FileRoutines.h"
// WriteFileReplacing, the write of bytes these writes share.
#include "platform/ReplacingFile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The bytes of Lines, each followed by CR LF, in Encoding (ANSI in CodePage,
// 0 meaning the ANSI code page setting) with its byte-order mark. False (and no bytes)
// for an unknown encoding or an ANSI code page without a converter; a
// character the code page lacks is written as "?" (callers check first).
bool EncodeSubtitleLines(const QStringList& Lines, TextEncoding Encoding, int CodePage, QByteArray& Bytes);
// The same for the lines of Text (split by the rule of SplitTextLines).
bool EncodeSubtitleText(QStringView Text, TextEncoding Encoding, int CodePage, QByteArray& Bytes);
// The same for the lines a routine hands out one at a time (a line built just
// before, not kept). *AllFit, when given, tells whether every character of
// an ANSI text has a code in the page.
using LineSource = std::function<void(const std::function<void(QStringView)>&)>;
bool EncodeSubtitleLines(const LineSource& Lines, TextEncoding Encoding, int CodePage, QByteArray& Bytes,
                         bool* AllFit = nullptr);

// Writes Lines (or the lines of Text) to FileName as EncodeSubtitleLines
// encodes them and WriteFileReplacing writes them, as a file of Kind (the
// program's own files, which hold the user's text, are the user's alone), a
// piece at a time for the Unicode encodings. NotEncoded (nothing written)
// where EncodeSubtitleLines fails; NotWritten with the reason in Error where
// the write fails.
enum class WriteResult { Written, NotEncoded, NotWritten };
WriteResult WriteSubtitleLines(const QString& FileName, const QStringList& Lines, TextEncoding Encoding, int CodePage,
                                QString& Error, ReplacingFile::Kind Kind = ReplacingFile::Kind::UserFile);
WriteResult WriteSubtitleText(const QString& FileName, QStringView Text, TextEncoding Encoding, int CodePage,
                               QString& Error, ReplacingFile::Kind Kind = ReplacingFile::Kind::UserFile);
// The same for the lines a routine hands out one at a time (a line built
// just before, not kept): a large file is written without holding its lines.
WriteResult WriteSubtitleLines(const QString& FileName, const LineSource& Lines, TextEncoding Encoding, int CodePage,
                                QString& Error, ReplacingFile::Kind Kind = ReplacingFile::Kind::UserFile);

// The code page of Encoding: 1200, 1201, 65001 or the ANSI code page setting.
int EncodingCodePage(TextEncoding Encoding);
// The text of file bytes decoded in Encoding as LoadTextLines decodes them,
// before it is split into lines: in EncodingCodePage(Encoding), a leading
// byte-order mark of that encoding dropped. '' with *Ok false when the ANSI
// code page has no converter.
QString LoadText(const QByteArray& Bytes, TextEncoding Encoding, bool* Ok = nullptr);

// Calls Line(QStringView) for every line of Text by the rule of
// SplitTextLines, without copying the lines.
template <class F>
void ForEachTextLine(QStringView Text, F&& Line)
{
    qsizetype start = 0;
    const qsizetype n = Text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = Text[i].unicode();
        if (c != u'\r' && c != u'\n')
            continue;
        Line(Text.mid(start, i - start));
        if (c == u'\r' && i + 1 < n && Text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        Line(Text.mid(start));
}

// The encoding a byte-order mark at the start of Bytes names (UTF-16 LE or
// BE, UTF-8 with mark), Default without one.
TextEncoding EncodingOfMark(const QByteArray& Bytes, TextEncoding Default);

// Text lines of file bytes decoded in Encoding (ANSI: the ANSI code page
// setting); a leading byte-order mark of that
// encoding is dropped. Lines end at CR LF, CR or LF; a final line break adds
// no empty line. *Ok is false (and the list empty) when the ANSI code page
// has no converter.
QStringList LoadTextLines(const QByteArray& Bytes, TextEncoding Encoding, bool* Ok = nullptr);
// The lines of a text file the user picks, read as ReadUserFile reads it
// (at most MaxBytes) and decoded by its byte-order mark (none: the ANSI code
// page). Lines is empty unless Done; Unreadable with "无法识别文件编码。"
// in Error where its bytes cannot be decoded.
UserFileRead ReadUserTextLines(const QString& FileName, qint64 MaxBytes, QStringList& Lines, QString& Error);
// Text split into lines by the same rule.
QStringList SplitTextLines(const QString& Text);
QList<QByteArray> SplitTextLines(const QByteArray& Bytes);
