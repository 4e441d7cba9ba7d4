// Random tag-like texts through every tag routine: each call must return,
// and the results must keep their basic promises.
#include "script/OverrideTags.h"
#include "script/TagFolding.h"
#include "script/TextPosition.h"
#include "script/TransformTags.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Small deterministic generator (same texts on every machine and library).
struct Lcg {
    // The whole sequence follows from this value, so one seed always gives the same texts.
    std::uint64_t state;
    std::uint32_t next()
    {
        // The unsigned product wraps modulo 2^64, which is well defined and part of the method.
        // The shift returns the upper 31 bits, because the low bits of such a generator repeat
        // after short periods.
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return std::uint32_t(state >> 33);
    }
};

QString RandomTagText(Lcg& rng)
{
    // Single braces, open brackets and bare backslashes are listed next to whole tags, so joining
    // them at random gives mostly broken markup. Changing the list changes all texts made from a
    // seed.
    static const QStringList parts = {
        "{", "}", "}{", "{}", "\\", "\\\\", "(", ")", ",", " ", "\\t(", "\\t", "\\p0", "\\p1",
        "{\\p0}", "m ", "l ", "c", "\\N", "\\pos(", "\\move(", "\\clip(", "\\org(", "\\fs",
        "\\fscx", "\\b", "\\r", "\\k", "\\K", "1", "20", "0.5", "-", ".", "<", ">", "a", "字",
        QString(QChar(0x202A)), QString(QChar(0x0002)), QString(QChar(0x0003)),
    };
    QString s;
    // Gives 0 to 23 parts; 0 makes the empty text part of the run as well.
    const int count = int(rng.next() % 24);
    for (int i = 0; i < count; ++i)
        s += parts[int(rng.next() % parts.size())];
    return s;
}

TEST(TagRoutinesFuzz, EveryRoutineEndsOnMalformedText)
{
    // A fixed seed makes a failure repeatable; the messages print the text that caused it.
    Lcg rng{20240611};
    for (int round = 0; round < 3000; ++round) {
        const QString s = RandomTagText(rng);
        const QString t = RandomTagText(rng);

        EXPECT_FALSE(HasTags(StripTags(s))) << qPrintable(s);
        // Calls without an expectation check that the routine comes back at all, without a crash
        // or an endless loop.
        GetTagName(s);
        IsRepeatableTag(s);
        TidyTagBlocks(s, false);
        TidyTagBlocks(s, true);
        MergeTagBlocks(s);
        DelEmptyBlocks(s);
        DelBraces(s);
        CollapseBraces(s);
        const int blocks = TagBlockCount(s);
        // Starts at 0 and goes one past the last block to cover both ends of the range.
        for (int n = 0; n <= blocks + 1; ++n)
            GetTagBlock(s, n, n % 2 == 0);
        EXPECT_EQ(GetTagBlock(s, blocks + 1, true), QString()) << qPrintable(s);
        GetNthTag(s, "\\fs", 1);
        ExtractTag(s, "\\fs");
        ExtractTags(s, "\\pos,\\t,\\k");
        SetTag(s, "\\fs", "30");
        // A tag set to nothing is gone from every block.
        EXPECT_EQ(ExtractTag(SetTag(s, "\\t", ""), "\\t"), QString()) << qPrintable(s);
        RemoveTags(s, "\\pos,\\fad,\\org,\\kt,\\k,\\kf,\\ko");
        RemoveTagFromLastBlock(s, "\\b");
        // An empty tag name must not keep the search from ending.
        RemoveTagFromLastBlock(s, "");
        KeepTags(s, "\\pos,\\t,\\b", false);
        KeepTags(s, "\\fs", true);
        DedupTags(s);
        DedupTagBlock(s);
        MoveTagsAfterBreak(s);
        MergeBlocksInMatches(s, "\\}\\{", RegExOption::None);
        // Matches from "\fs" up to the backslash of the next tag within the same block.
        SplitBlocksInMatches(s, "\\\\fs[^\\\\}]*\\\\", RegExOption::None);
        MergeTagSets(s, t);
        DiffTagSets(s, t);
        SameTagSets(s, t);

        GetTransform(s, 1);
        EXPECT_LE(DeleteTransform(s, 1).size(), s.size()) << qPrintable(s);
        // This draw comes from the same generator, so removing it would change the texts of all
        // later rounds.
        DeleteTransform(s, int(rng.next() % 30));
        TransformToStr(ParseTransform(s));

        GetTagPoint(s);
        GetTextPos(s);
        SetTextPos(s, "1", "2");
        GetStyleNameOfLine(s);
        TransformTagCoords(s, "\\move", 0.5f, 1, 10, 0, 4);
        Coords2DTo3D(s, round % 2 == 0, 960, 4);
        Coords3DTo2D(s, round % 2 == 0, 960, -4);
        ScaleNumStr(s, 2, true);
        LeadingNumber(s);
        ScaleTagValue(s, "\\fs", 2, round % 2 == 0);
        ScaleTagParams(s, "\\pos", 2, 2, 0);
        IsFloatStr(s);
        ScaleDrawing(s, 2, 0.5f);

        // The list must be new in each round. For a text without tags FoldTags does not fill it,
        // and items left from before would be put in place of placeholder characters the text
        // itself holds.
        FoldList list;
        const QString folded = FoldTags(s, false, list);
        // Placeholder characters the text held are lost only when it is folded.
        const QString restored = HasTags(s) ? QString(s).remove(FoldPlaceholder) : s;
        EXPECT_EQ(UnfoldTags(folded, false, list), restored) << qPrintable(s);
    }
}

}  // namespace
