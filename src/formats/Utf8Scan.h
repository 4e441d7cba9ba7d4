// Scans of raw bytes for UTF-8: the lenient scan that decides a file without
// byte-order mark is UTF-8, and the strict count that tells a UTF-8 file
// with a stray byte from the text of another code page.
#pragma once

#include <QByteArray>

// A byte of the form 10xxxxxx, which only continues a sequence.
inline bool IsUtf8Continuation(unsigned char b)
{
    return b >= 0x80 && b <= 0xBF;
}

// True when Data is UTF-8: one- to four-byte sequences; a sequence cut short
// by the end of the data is accepted; stray continuation bytes and bytes of
// $F5 and above are not. Empty data is UTF-8.
bool IsUTF8(const char* Data, qint64 Len);
bool IsUTF8(const QByteArray& Data);

// Bytes that are not UTF-8 but nearly so: at most one non-ASCII byte in
// twenty lies outside a well-formed sequence (a UTF-8 file with a stray
// byte). The text of another code page has far more of them, also where its
// first characters happen to read as UTF-8.
bool NearlyAllUtf8(const QByteArray& Bytes);
