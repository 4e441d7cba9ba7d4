// What the override-code editor writes: its prefix and suffix put into a
// range of the text editor's text, or into the selected entries by range
// (Chinese part, foreign part, whole entry); and the scale-and-move range's
// apply. Pure functions of the texts, then the document-wide applies, each
// one undo step.
#pragma once

#include "core/DoubleLanguage.h"
#include "effects/LineScaleMove.h"

#include <QString>

class Editor;

// The editor's text with the prefix, the kept codes of the selection (those
// that are no style field: clips, moves, transforms, karaoke) and the suffix
// in place of the selected range. A position in a prefix whose selection has
// none goes to the line's one position tag. Start is the range start
// (0-based); the result's Start and Length cover what was put in.
struct TextRangeCode {
    QString Text;
    int Start = 0;
    int Length = 0;
};
TextRangeCode ApplyCodeToTextRange(const QString& Text, int Start, int Length, QString Prefix, QString Suffix);

// The ranges of the whole-entry mode.
enum class EntryCodeRange { Chinese = 0, Foreign = 1, Whole = 2 };

struct EntryCode {
    QString Prefix;  // without karaoke tags
    QString Suffix;
    EntryCodeRange Range = EntryCodeRange::Whole;
    TDoubleLanguage DL;  // which language stands on top
};
// One entry text T with the code: the whole entry keeps its codes that are
// no style field (and its karaoke) and loses those of its first block that
// the prefix replaces; a language part is rebuilt alone and joined to the
// other again (a part left with codes only is dropped). Empty for an entry
// with no text in a language range (nothing is written).
QString ApplyCodeToEntryText(const QString& T, const EntryCode& Code);

// The prefix written into every selected entry after one whole-document
// undo step titled Title; PositionX / PositionY (not empty) give the first
// selected entry the position the user set instead. WholeLineKaraoke: each
// entry gets one karaoke tag lasting its time. An entry written by a
// language part has its style resets tidied. False when nothing was
// selected.
bool ApplyCodeToSelectedEntries(Editor& Ed, const EntryCode& Code, const QString& Title, const QString& PositionX,
                                const QString& PositionY, bool WholeLineKaraoke);
