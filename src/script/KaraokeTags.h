// Karaoke lead-in tags: where an override block holds two karaoke tags, the
// first is the lead-in (ready) time before the syllable of the second.
#pragma once

#include <QString>

// S where, in every block holding two karaoke tags (\k, \K, \kf, \ko with a
// number, other tags may stand between), the first of them is rewritten as
// "\kt" with its number; at most one tag per block. S unchanged when it holds
// no two karaoke tags at all.
QString MarkKtTag(const QString& S);
// The lead-in of S in centiseconds: the number after the first "\kt" of
// MarkKtTag(S), up to the next backslash; 0 when none or no number.
int GetKtValue(const QString& S);
