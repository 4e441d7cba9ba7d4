// Conversion between bytes in a Windows code page and UTF-16 text, through
// ICU converters. Code pages: the ANSI/OEM pages (874, 932, 936, 949, 950,
// 1250..1258 ...), 1200 UTF-16 LE, 1201 UTF-16 BE, 65001 UTF-8, 54936 GB18030.
// A character that a code page cannot hold is never dropped silently: it is
// written as "?" and its position is reported.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace CodePageConverter {

// The ICU converter name used for CodePage; empty when there is none.
QByteArray IcuName(int CodePage);
// Whether a converter for CodePage can be opened.
bool IsSupported(int CodePage);

// Bytes decoded from CodePage. Byte sequences that are invalid in the page
// become U+FFFD; *Valid (when given) tells whether there were none.
// An unsupported code page gives '' and *Valid false.
QString Decode(const QByteArray& Bytes, int CodePage, bool* Valid = nullptr);

// Text encoded in CodePage, with no best-fit mapping: each character
// (code point) that the page cannot hold becomes one "?", and its 0-based
// UTF-16 index goes to *Unmappable (when given). An unsupported code page
// gives an empty result and *Supported false.
QByteArray Encode(const QString& Text, int CodePage, QList<qsizetype>* Unmappable = nullptr,
                  bool* Supported = nullptr);

// 0-based UTF-16 index of the first character of Text that CodePage cannot
// hold, -1 when every character fits (or the page is unsupported).
qsizetype FirstUnmappable(const QString& Text, int CodePage);
// The characters of Text that CodePage cannot hold, each once, in order.
QString UnmappableChars(const QString& Text, int CodePage);

}  // namespace CodePageConverter
