// Override blocks ("{...}") and the tags inside them: recognising, stripping,
// merging, de-duplicating, setting, removing and comparing tags in entry texts.
// Plain functions over strings: they hold no state, never throw and never show
// a message, whatever the text (unbalanced braces included).
//
// Vocabulary: a block is "{" up to the next "}"; a tag is a backslash and what
// follows it inside a block up to the next backslash or "}"; "}{" joins
// adjacent blocks. Positions count from 1.
//
// Names are matched in one of two ways:
// - by tag name (GetTagName equal): KeepTags, DedupTags, MergeTagSets, DiffTagSets;
// - by prefix, with case (\fs also matches \fscx120 and \fsp2): ExtractTag,
//   ExtractTags, SetTag, RemoveTags, RemoveTagFromLastBlock.
#pragma once

#include <QString>
#include <QStringView>

#include "core/EntryText.h"
#include "core/RegEx.h"

// Calls Found(Open, Close), the places (from 0) of a block's braces, for
// every block of S from the left. Codes stand only there: the text between
// blocks (from a "{" never closed on, too) is shown as written, backslashes
// and all, so a routine that reads or writes codes works block by block.
template <typename Found>
void ForEachTagBlock(QStringView S, Found found)
{
    for (qsizetype from = 0;;) {
        const qsizetype open = S.indexOf(u'{', from);
        const qsizetype close = open < 0 ? -1 : S.indexOf(u'}', open + 1);
        if (close < 0)
            return;
        found(open, close);
        from = close + 1;
    }
}

// S with every block ("{" and "}" included) replaced by Map(block); the text
// between blocks is copied as it stands.
template <typename Map>
QString MapTagBlocks(const QString& S, Map map)
{
    QString out;
    out.reserve(S.size() + 8);
    qsizetype from = 0;
    ForEachTagBlock(S, [&](qsizetype Open, qsizetype Close) {
        out += QStringView(S).mid(from, Open - from);
        out += map(S.mid(Open, Close - Open + 1));
        from = Close + 1;
    });
    out += QStringView(S).mid(from);
    return out;
}

// The blocks of S one after another, braces included, without the text
// between them: what a test for codes reads.
QString TagBlocksOf(const QString& S);
// Where Code first stands inside a block of S at or after From (from 0):
// after the block's "{" and ending at its "}" at the latest; -1 when nowhere.
qsizetype IndexOfInBlocks(QStringView S, QStringView Code, qsizetype From = 0,
                          Qt::CaseSensitivity Cs = Qt::CaseSensitive);
// The same for the last such place that starts at or before From (from 0;
// -1: anywhere).
qsizetype LastIndexOfInBlocks(QStringView S, QStringView Code, qsizetype From = -1);

// The backslash of the first "\" in Tag, the character after it and the
// lower-case letters a-z that follow (\fscx120 -> \fscx, \1c&HFF& -> \1c).
// Without a backslash the name starts at Tag's first character.
QString GetTagName(const QString& Tag);
// Tags that may stand more than once in a block: \clip, \t and karaoke (\k...).
bool IsRepeatableTag(const QString& Name);

// Repairs stray braces, removes "{}", merges "}{", gives every reset (\r) a
// block of its own and turns "\\" into "\". With DropTrailingBlock a block
// that ends the text is dropped.
QString TidyTagBlocks(const QString& S, bool DropTrailingBlock);
// Without any "}{" / "{}", also none that forms as another goes ("}}{{").
QString MergeTagBlocks(const QString& S);
QString DelEmptyBlocks(const QString& S);
QString DelBraces(const QString& S);        // without any "{" or "}"
// Drops every brace equal to the brace met before it: {a{b}c} -> {ab}c.
QString CollapseBraces(const QString& S);
// Number of closed blocks; a run of adjacent blocks counts once.
int TagBlockCount(const QString& S);
// Content of the N-th block (N from 1; adjacent blocks joined), braces around
// it when WithBraces and it is not empty; '' when there is no such block.
QString GetTagBlock(const QString& S, int N, bool WithBraces);
// The N-th piece (N from 1) of Block that begins with Prefix; a piece runs to
// the next backslash, so a tag that ends its block keeps the "}".
QString GetNthTag(const QString& Block, const QString& Prefix, int N);

// Every occurrence of Name (prefix match) inside closed blocks, each in braces.
QString ExtractTag(const QString& S, const QString& Name);
// Occurrences of every name of the comma list Names, without braces.
QString ExtractTags(const QString& S, const QString& Names);
// Every occurrence of Name (prefix match) set to Name + Value, or removed when
// Value is blank; blocks left empty go, and no occurrence is left in a block
// of the result (not even in one that closes once an inner block has gone).
// When Name stands in no block, "{Name Value}" is put in front.
QString SetTag(const QString& S, const QString& Name, const QString& Value);
// SetTag with a blank value for every name of the comma list Names.
QString RemoveTags(const QString& S, const QString& Names);
// Name removed from the block that ends S; a blank Name drops that block.
QString RemoveTagFromLastBlock(const QString& S, const QString& Name);
// Blocks keep only the tags named in the comma list Names (by tag name);
// transforms survive whole only when \t is listed. Names that do not start
// with a backslash give StripTags(S).
QString KeepTags(const QString& S, const QString& Names, bool FirstBlockOnly);

// Every block keeps one tag per non-repeatable name (the first), transforms last.
QString DedupTags(const QString& S);
QString DedupTagBlock(const QString& Block);
// Every run of blocks standing right before "\N" is moved right after it.
QString MoveTagsAfterBreak(const QString& S);
// Every text matched by Pattern loses its "}{" (empty blocks removed after).
// A pattern that does not compile (reported by the regex routines) matches
// nothing.
QString MergeBlocksInMatches(const QString& S, const QString& Pattern, RegExOptions Options);
// Every match of Pattern ending with a backslash gets a block of its own.
QString SplitBlocksInMatches(const QString& S, const QString& Pattern, RegExOptions Options);

// A's tags with B's values for the names both hold, then B's other tags;
// '' when both hold the same tags.
QString MergeTagSets(const QString& A, const QString& B);
// The tags that differ from A to B; '' when both hold the same tags.
QString DiffTagSets(const QString& A, const QString& B);
// True when A and B hold the same pieces in any order.
bool SameTagSets(const QString& A, const QString& B);
