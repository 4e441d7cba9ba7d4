// Whether a document is bilingual in the double-entry form: pairs of entries
// that share one time line, a Chinese one and a foreign one.
#pragma once

#include "core/DoubleLanguage.h"

class Document;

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
// Entry Index is one half of a double-entry bilingual pair: no 3D line, and
// exactly one other entry has its time line and holds the other language
// (one of the two has Chinese lines, the other none). Index becomes the
// partner when it is.
bool IsDoubleLanguageLineD(const Document& Doc, int& Index, bool Batch = false);
