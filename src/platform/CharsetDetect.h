// Guess of the code page of 8-bit text: uchardet first, ICU's charset
// detection when uchardet has no usable answer. Each detector's charset name
// is mapped to a Windows code page and the family code page of its script
// (the ANSI page a Windows system would group it under; 1200 for the Unicode
// forms), so that callers can tell "this is the ANSI page itself" from "this
// is another encoding of the same script" (HZ, EUC-JP, KOI8-R ...).
#pragma once

#include <QByteArray>

namespace CharsetDetect {

struct Guess {
    int CodePage = 0;
    int FamilyCodePage = 0;
    bool Sure = false; // uchardet's answer; ICU's alone is a weaker one
};

// Code page and family of a detector's charset name (any letter case);
// {0, 0} for a name we do not map, and for "ASCII", which fits every page.
Guess FromCharsetName(const QByteArray& Name);

// ICU answers below this confidence (0..100) are not taken.
inline constexpr int kMinIcuConfidence = 30;

// The guess for Bytes; {0, 0} when neither detector gives a usable answer
// (empty or pure ASCII text, an unmapped name, a weak ICU match).
Guess Detect(const QByteArray& Bytes);

// The byte order of UTF-16 text without a byte-order mark: 1200 (little
// endian) or 1201 (big endian), 0 when Bytes is no such text. The detectors
// stop at its zero bytes, the high bytes of its ASCII characters; read in
// its order, every unit is text (no NUL, no control character but tab, CR
// and LF, surrogates in pairs) and some unit ends a line. Where both orders
// read so, the one with more zero high bytes wins. Bytes that are also valid
// UTF-8 (ReadsAsUtf8) are UTF-16 only where their zero bytes are as many as
// UTF-16 text has (a high byte of every ASCII character and line end): at
// least one unit in four holds one; a stray zero byte in UTF-8 text is not.
int Utf16CodePage(const QByteArray& Bytes, bool ReadsAsUtf8 = false);

// Whether Bytes read as text of the double-byte page CodePage (936, 950,
// 932 or 949) made mostly of its common characters: every byte sequence
// valid, and at least three in five of the two-byte characters among the
// page's punctuation, kana or most frequent ideographs or syllables. Text
// of a one-byte page read this way gives rare characters or invalid
// sequences. False for other pages and for text without two-byte characters.
bool ReadsAsCommonCjk(const QByteArray& Bytes, int CodePage);

}  // namespace CharsetDetect
