// The tag routines of scripts read and write codes inside blocks only: a
// "\r", "\pos(", "\fs" ... of the visible text is text to them.
#include "core/EntryText.h"
#include "script/KaraokeTags.h"
#include "script/OverrideTags.h"
#include "script/ResetTags.h"
#include "script/ScriptScaling.h"
#include "script/TagFolding.h"
#include "script/TextPosition.h"
#include "common/VisibleCodes.h"

#include <gtest/gtest.h>

namespace {

using visiblecodes::ExpectOpaque;

// Turns a point into text so that GetTextPos fits the QString to QString form the checks below
// use. The comma keeps 1,23 apart from 12,3.
QString PointText(TSinglePoint P)
{
    return QString::number(P.X) + u',' + QString::number(P.Y);
}

// Each routine is wrapped as a function from QString to QString. Writers return their new text
// directly; readers that give a number, a flag or a point have it converted, so one kind of check
// serves both. A routine added here needs the same form and a label of its own, to tell which one
// failed.
TEST(VisibleCodesTest, TagRoutinesOfScriptsLeaveTheVisibleTextAlone)
{
    // Writers.
    ExpectOpaque("TidyTagBlocks", [](const QString& S) { return TidyTagBlocks(S, false); });
    ExpectOpaque("TidyTagBlocks dropping the last block", [](const QString& S) { return TidyTagBlocks(S, true); });
    ExpectOpaque("ClearResetStyles", [](const QString& S) { return ClearResetStyles(S); });
    ExpectOpaque("ClearFirstLineResetStyles", [](const QString& S) { return ClearFirstLineResetStyles(S); });
    ExpectOpaque("SetResetStyle", [](const QString& S) { return SetResetStyle(S, QStringLiteral("Sub")); });
    ExpectOpaque("RenameResetStyle", [](const QString& S) {
        return RenameResetStyle(S, QStringLiteral("Alt"), QStringLiteral("Sub"));
    });
    ExpectOpaque("RestoreCmd", [](const QString& S) { return RestoreCmd(S, QStringLiteral("\\fs40")); });
    // The factors must differ from 1: unscaled values would leave the visible text unchanged even
    // if the routine did reach into it.
    ExpectOpaque("ScriptCmdScaleSubTitle",
                 [](const QString& S) { return ScriptCmdScaleSubTitle(S, 0.5f, 2.0f, false, true); });
    ExpectOpaque("ScaleDrawing", [](const QString& S) { return ScaleDrawing(S, 2, 2); });
    ExpectOpaque("SetTextPos", [](const QString& S) { return SetTextPos(S, QStringLiteral("7"), QStringLiteral("8")); });
    ExpectOpaque("SetReadyTime", [](const QString& S) { return SetReadyTime(S, 25); });
    ExpectOpaque("MarkKtTag", [](const QString& S) { return MarkKtTag(S); });
    ExpectOpaque("SetTag", [](const QString& S) { return SetTag(S, QStringLiteral("\\fs"), QStringLiteral("9")); });
    ExpectOpaque("KeepTags", [](const QString& S) { return KeepTags(S, QStringLiteral("\\pos,\\k"), false); });
    ExpectOpaque("DedupTags", [](const QString& S) { return DedupTags(S); });
    // FoldTags has two results, the folded text and the items it puts in the list. Both go into
    // the returned string, so a visible code wrongly taken into the list shows up too. The list is
    // created inside the lambda, so no items carry over between calls.
    ExpectOpaque("FoldTags", [](const QString& S) {
        FoldList list;
        const QString folded = FoldTags(S, false, list);
        return folded + u'|' + list.Items.join(u'|');
    });

    // Readers.
    ExpectOpaque("HasResetBlock", [](const QString& S) { return QString::number(HasResetBlock(S)); });
    ExpectOpaque("GetResetStyle", [](const QString& S) { return GetResetStyle(S); });
    ExpectOpaque("GetResetTag", [](const QString& S) {
        return GetResetTag(S, 0, true) + u'|' + GetResetTag(S, 1, false) + u'|' + GetResetTagDef(S, 2, false);
    });
    // The size of the text as the position places the whole text before it, so no visible code is
    // left out of the search.
    ExpectOpaque("GetFirstResetTagBefore", [](const QString& S) {
        return GetFirstResetTagBefore(S, int(S.size()), false) + u'|' + GetLastResetTagBefore(S, int(S.size()), true);
    });
    ExpectOpaque("GetActiveTags", [](const QString& S) { return GetActiveTags(S, int(S.size()), true); });
    ExpectOpaque("HasResetStyle", [](const QString& S) {
        return QString::number(HasResetStyle(S, QStringLiteral("Alt"))) +
               QString::number(HasResetInFirstLine(S));
    });
    ExpectOpaque("GetTextPos", [](const QString& S) { return PointText(GetTextPos(S)); });
    ExpectOpaque("GetKtValue", [](const QString& S) { return QString::number(GetKtValue(S)); });
    ExpectOpaque("GetKaraokeTag", [](const QString& S) { return GetKaraokeTag(S); });
}

// As they were reported: the resets of a lower line lose their names, and
// the visible text keeps every letter.
TEST(VisibleCodesTest, ClearingResetStylesKeepsTheVisibleText)
{
    // The first block held nothing but the reset, so the block goes as well.
    EXPECT_EQ(ClearResetStyles(U(R"({\rAlt}English one \rtext\ more)")), U(R"(English one \rtext\ more)"));
    EXPECT_EQ(ClearResetStyles(U(R"({\rAlt}a\rb\c)")), U(R"(a\rb\c)"));
    // The two resets end differently: the one opening the text vanishes and leaves "{\b1}", while
    // the one further on only loses its name and stays as "{\r}".
    EXPECT_EQ(ClearResetStyles(U(R"({\rAlt\b1}a\rb\c{\rSub}d)")), U(R"({\b1}a\rb\c{\r}d)"));
}

TEST(VisibleCodesTest, BlocksAreFoundAsTheVocabularySaysFromTheLeft)
{
    // Counted from 0, the blocks are 4 to 11 and 15 to 17. The "\r" at 1, 13 and 18 are visible
    // text, and the one at 23 follows a brace that never closes, so only the one at 8 counts.
    const QString s = U(R"(a\rb{\b1\rX}c\r{d}\r}e{\r)");
    EXPECT_EQ(TagBlocksOf(s), U(R"({\b1\rX}{d})"));
    EXPECT_EQ(IndexOfInBlocks(s, u"\\r"), 8);
    // Starting at 9 skips the match at 8, and the later ones all lie outside blocks, hence -1.
    EXPECT_EQ(IndexOfInBlocks(s, u"\\r", 9), -1);
    // A match may take in the closing brace of its block.
    EXPECT_EQ(IndexOfInBlocks(s, u"\\rX}"), 8);
    EXPECT_EQ(IndexOfInBlocks(s, u"\\RX", 0, Qt::CaseInsensitive), 8);
    EXPECT_EQ(LastIndexOfInBlocks(s, u"\\r"), 8);
    // The backward search starts at 7, just before the only match, and does not accept the visible
    // "\r" at 1.
    EXPECT_EQ(LastIndexOfInBlocks(s, u"\\r", 7), -1);
    // Upper case makes the reach of the mapping visible: only the two closed blocks change, and
    // the text between them, the stray "}" and the unclosed tail come back as they were.
    EXPECT_EQ(MapTagBlocks(s, [](const QString& Block) { return Block.toUpper(); }), U(R"(a\rb{\B1\RX}c\r{D}\r}e{\r)"));
}

} // namespace
