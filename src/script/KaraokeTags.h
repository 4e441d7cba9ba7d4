// Karaoke tags of entry texts: the kind a line uses, and lead-in times (where
// an override block holds two karaoke tags, the first is the lead-in, or
// ready, time before the syllable of the second). Plain functions over
// strings that never throw. Karaoke tags stand in blocks only: the visible
// text is never read as tags nor written into.
#pragma once

#include <QString>

// The karaoke tag kind S uses: "\K" unless a block holds a karaoke tag; then
// (lead-in "\kt" tags left aside) "\k" when the first lower-case "\k" is
// followed by a digit, overridden by "\ko" when S holds one, overridden by
// "\kf" when S holds one.
QString GetKaraokeTag(const QString& S);
// S where, in every block holding two karaoke tags (\k, \K, \kf, \ko with a
// number, other tags may stand between), the first of them is rewritten as
// "\kt" with its number; at most one tag per block. S unchanged when its
// blocks hold no two karaoke tags at all.
QString MarkKtTag(const QString& S);
// The lead-in of S in centiseconds: the number after the first "\kt" of
// MarkKtTag(S), up to the next backslash; 0 when none or no number.
int GetKtValue(const QString& S);
// S (adjacent blocks merged) whose lead-in is Value centiseconds: a lead-in
// standing right before the first karaoke tag's partner is dropped, and for a
// Value other than 0 a new one of the first tag's letter ("\k" or "\K") goes
// in front of the first karaoke tag. S unchanged (not merged) when no block
// holds a karaoke tag.
QString SetReadyTime(const QString& S, int Value);
