// Keeping the bytes of a damaged file beside it, for the user, before the
// file is written over (the settings file's damage).
#pragma once

#include <QString>

#include <functional>

struct stat;

// Kept: a copy was made at Aside; KeptBefore: a copy of these very bytes is
// already there (the same damage read at another start); Replaced: another
// file took the name since it was read (IsVersion said no), nothing was
// copied; Failed: no copy could be made.
enum class DamagedCopyResult { Kept, KeptBefore, Replaced, Failed };

// Copies the regular file at FileName, when IsVersion takes what is opened
// there for the version that was read, to "<file>.damaged-<date>-<time>"
// (a counter added when that name is taken). The bytes go piece by piece, in
// bounded memory whatever the file's size, and the copy is no wider than the
// file: made its maker's alone, then given the file's owner, group and mode
// (without the group's bits where the group cannot be given).
DamagedCopyResult KeepDamagedCopy(const QString& FileName, const std::function<bool(const struct stat&)>& IsVersion,
                                  QString& Aside);
