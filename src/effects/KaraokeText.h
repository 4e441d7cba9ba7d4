// The text form of a karaoke line and the pure rules over it: the time
// stamps of a line's syllables read from its karaoke tags and written back
// as tags, stepping the stamp caret by character or by word, the lead-in
// ("ready time") of a line, the fill style a document mostly uses and the
// change of a line's fill style or lead-in. Plain functions over strings.
//
// A syllable is "{" + tag + centiseconds + "}" + its characters; the tag is
// one of the three fill styles below. A lead-in is a second karaoke tag in
// front of the first one of a line, in the same block.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The fill styles by item index: 0 (and any other value) "\K" sweep with
// border, 1 "\k" per syllable with border, 2 "\ko" per syllable without
// border.
QString KalaOKCmd(int Style);

// Milliseconds added to an entry's start and end to form the first and last
// stamps (the singer's reaction).
inline constexpr int kKaraokeReactionMs = 150;

// The stamps of a line of PlainLength characters: items 0 to PlainLength,
// each a time string or empty. Item 0 is the start of the first syllable,
// item n the end of the last, item i (0 < i < n) the end of the syllable
// that ends with character i, when one does.
//
// The stamps of Text (an entry text) with the time line TimeLine: item 0 the
// start plus MTime, item n the end plus MTime, and after the last character
// of each syllable the start stamp plus the durations so far. Only \K, \k
// and \ko tags are read (a \kf syllable joins the one before it); a block
// whose tag number is not a whole number (a lead-in block) counts 0. The
// characters of the plain text are matched against the visible text only,
// outside the tag blocks and without <…> tags and drawings, so a letter or
// digit that also stands in a tag or drawing never matches there, and a
// character outside the basic plane only as a whole.
QStringList LoadKaraokeStamps(const QString& Text, const QString& TimeLine, int MTime = kKaraokeReactionMs);

// The karaoke text of Plain from Stamps (Plain.size() + 1 items): one block
// of Tag and the syllable's centiseconds before each syllable that runs
// from one stamp to the next non-empty one; the stamps are rounded to whole
// centiseconds from the first, so the syllables add up to the whole span. A stamp earlier than
// one before it counts as that one, so no syllable gets a negative duration;
// a stamp later than the last one (item n) counts as the last one, so no
// syllable runs past the line. A stamp between the two units of a
// character outside the basic plane counts after that character (where no
// stamp stands), so no syllable holds half of one.
QString WriteKaraokeText(const QString& Plain, const QStringList& Stamps, const QString& Tag);

// The caret position after a stamp key at Index (units before the caret) on
// Plain: after the next character (Index + 1, or + 2 for a character
// outside the basic plane); in word mode, on a text without CJK characters,
// the first position from there whose character is a blank (a word takes
// its trailing blank), or the end. May pass the end by one.
int NextStampIndex(const QString& Plain, int Index, bool WordMode);

// A line's plain text went from OldPlain to NewPlain while its stamps were
// being taken (typed in the entry editor, an undo): the characters before
// and after the changed part are the same characters as before.
class KaraokeTextChange {
public:
    KaraokeTextChange(const QString& OldPlain, const QString& NewPlain);
    // Where a place of OldPlain (characters before it) stands in NewPlain:
    // the line's start and end stay its start and end; another place in the
    // unchanged end moves with it, else one in the unchanged start stays;
    // one inside the changed part goes to the part's start.
    int Place(int OldPlace) const;
    // The stamps of OldPlain (OldPlain.size() + 1 items) on NewPlain: the
    // first and the last stay; one between characters that stayed moves
    // with them; one inside the changed part goes, so what was typed joins
    // the syllable it stands in (typed at a stamp, the syllable before it).
    QStringList Stamps(const QStringList& OldStamps) const;

private:
    bool changed(int OldPlace) const { return OldPlace > start_ && OldPlace < oldSize_ - end_; }
    int oldSize_;
    int newSize_;
    int start_ = 0; // characters alike at the start
    int end_ = 0;   // and at the end, after those
};

// The lead-in of S in centiseconds: the number of the first lead-in tag
// (the first of two karaoke tags in a block); 0 when none or not a number.
int GetReadyTime(const QString& S);

// S holds karaoke tags (\K, \k, \ko or \kf).
bool HasKaraokeTags(const QString& S);

// The fill style (0, 1, 2) most used by Texts: a text holding "\K" or "\kf"
// counts for 0, else one holding "\k" but no "\ko" for 1, else one holding
// "\ko" for 2. Stored when no style counts strictly more than both others.
int GetKalaOKSecStyle(const QStringList& Texts, int Stored);

// T with its fill style changed to the tag Cmd: the first tag name T holds
// that differs from Cmd ("\K", then "\ko", "\kf", "\k") is replaced by Cmd,
// ignoring case, everywhere; the doubled names this makes fold back
// ("\koo" to "\ko", "\kot" to "\kt", "\kof" to "\kf", "\Ko", "\Kt", "\Kf"
// to lower case).
QString ChangeKalaOKSecStyle(const QString& T, const QString& Cmd);

// A karaoke line with a new lead-in of Value centiseconds: the start goes
// back to where the singing starts (old lead-in added) and then Value
// earlier (never below zero); the old lead-in tag is dropped and, for a
// Value other than 0, a new one is put before the first karaoke tag.
struct KaraokeLine {
    QString Text;
    QString TimeLine;
};
KaraokeLine SetKaraokeLeadIn(const KaraokeLine& Line, int Value);
// The text qualifies for a lead-in change: it holds a karaoke tag with a number.
bool HasKaraokeNumber(const QString& Text);
