// The bilingual state of a document and of its entries, in the two forms:
// single-entry (one entry whose "\N" lines hold both languages) and
// double-entry (a Chinese and a foreign entry sharing one time line). Reads
// the document, never changes it; the bilingual commands act on the results.
// The per-text routines (line parts, upper and lower line) are in
// core/DoubleLanguage, where the writers reach them too.
#pragma once

#include "core/DoubleLanguage.h"

class Document;

// The document in the single-entry form, over every entry against the entry
// count less one: IsDoubleLanguage when the entries whose lines are all
// Chinese or all foreign (an empty entry among them) make less than 40 per
// cent, IsChinese when the entries whose first line is Chinese make more
// than 70 per cent. False, False with fewer than two entries.
TDoubleLanguage GetDoubleLanguageStatus(const Document& Doc);

// Counted over every pair of entries p < q with identical time lines (three
// entries on one time line make three pairs), against the entry count less
// one: IsDoubleLanguage when the pairs whose first entry is no 3D line make
// more than 35 per cent, IsChinese when the pairs whose first entry has only
// foreign lines do (the Chinese entry then comes second). False, False with
// fewer than two entries. Batch: as Is3dLine takes it.
TDoubleLanguage GetDoubleLanguageStatusD(const Document& Doc, bool Batch = false);

// Str is a single-entry bilingual text: both its Chinese part and its
// foreign part (as DL reads them) differ from Str.
bool IsDoubleLanguageLine(const QString& Str, const TDoubleLanguage& DL);
// Entry Index is one half of a double-entry bilingual pair: it is no 3D line
// and holds more than tags, exactly one other entry has its time line, and
// that one has another text in the other language (IsChineseText of the
// whole texts differs). Index becomes the partner when it is.
bool IsDoubleLanguageLineD(const Document& Doc, int& Index, bool Batch = false);

// A bilingual text whose parts were put together again, with its style
// resets tidied: no "\r" in the block ending the upper line, a "{\r}" that
// ends the upper line's codes before a lower line without a reset of its
// own, no block ending the lower line, adjacent blocks merged. A text
// without tags is returned as it is.
QString DisposeRcmd(const QString& SubText);

// Name is not empty and is (case-sensitive) one of the document's styles.
bool StyleExists(const Document& Doc, const QString& Name);
