// Folding of override blocks and drawings into single U+202A placeholders, so
// that searches and the editor pane work on the words only, and restoring
// them afterwards. The folded texts live in a FoldList that the caller owns
// (the editor keeps one); one folded text is outstanding at a time.
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

// The placeholder of one folded piece.
inline constexpr QChar FoldPlaceholder = QChar(0x202A);

struct FoldList {
    QStringList Items;  // folded pieces, in text order
};

// S with every block, and every drawing with its closing "{\p0}" block,
// replaced by one U+202A; List receives the pieces. With Skip, or when S holds
// no tags, S comes back unchanged and List keeps its previous content.
// U+202A characters that S held are removed.
QString FoldTags(const QString& S, bool Skip, FoldList& List);
// S with each U+202A replaced by the next piece of List; placeholders beyond
// the list's end are dropped. With Skip or an empty List, S unchanged.
QString UnfoldTags(const QString& S, bool Skip, const FoldList& List);
