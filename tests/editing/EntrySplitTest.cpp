// Working out the parts of a split entry: at the caret with the time in
// proportion to the plain text, into equal parts, and by a fixed interval;
// the split time in 64 bits and times near midnight compared as numbers.
#include "editing/EntrySplit.h"

#include "core/TimeCode.h"
#include "script/TagFolding.h"

#include "common/TestSupport.h"
#include "common/TestText.h"

#include <gtest/gtest.h>

namespace {

QString Line(int StartMs, int EndMs)
{
    return MsToTimeStr(StartMs) + kTimeLineArrow + MsToTimeStr(EndMs);
}

TEST(EntrySplit, AtTheCaret)
{
    const FoldList none;
    const struct {
        const char* name;
        QString text;
        int caret;
        QString timeLine;
        QStringList texts;
        QString split;
    } cases[] = {
        // Plain lengths 5 and 11: 10,000 + 2,200 * 5 div 11.
        {"hello world", QStringLiteral("Hello world"), 5, Line(10000, 12200),
         {QStringLiteral("Hello"), QStringLiteral(" world")}, QStringLiteral("00:00:11,000")},
        // The line break in front of the caret stays with the head (and
        // counts as one character of it: 3 of 5).
        {"second line", QStringLiteral("ab\ncd"), 3, Line(0, 1000), {QStringLiteral("ab\\N"), QStringLiteral("cd")},
         QStringLiteral("00:00:00,600")},
        // Codes count for nothing in the proportion.
        {"codes", QStringLiteral("{\\b1}ab{\\b0}cd"), 7, Line(0, 1000),
         {QStringLiteral("{\\b1}ab"), QStringLiteral("{\\b0}cd")}, QStringLiteral("00:00:00,500")},
        // No plain character at all: no proportion, the middle.
        {"no plain text", QStringLiteral("{\\b1}{\\p1}m 0 0 l 9 9{\\p0}"), 5, Line(1000, 2000),
         {QStringLiteral("{\\b1}"), QStringLiteral("{\\p1}m 0 0 l 9 9{\\p0}")}, QStringLiteral("00:00:01,500")},
        // 86,399,000 * 30 does not fit 32 bits.
        {"nearly a day", QString(60, u'x'), 30, Line(0, 86399000), {QString(30, u'x'), QString(30, u'x')},
         QStringLiteral("11:59:59,500")},
        {"caret at the end", QStringLiteral("abc"), 3, Line(1000, 2000), {QStringLiteral("abc"), QString()},
         QStringLiteral("00:00:02,000")},
        // A caret inside a character outside the basic plane stands after
        // it: the character stays whole in the head (3 units of 4).
        {"inside an emoji", U("a😀b"), 2, Line(0, 1000), {U("a😀"), U("b")}, QStringLiteral("00:00:00,750")},
        {"after an emoji", U("a😀b"), 3, Line(0, 1000), {U("a😀"), U("b")}, QStringLiteral("00:00:00,750")},
        {"inside 𠮷", U("𠮷野家"), 1, Line(0, 1000), {U("𠮷"), U("野家")}, QStringLiteral("00:00:00,500")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SeparatePlan plan = SeparateAtCaret(c.text, c.caret, true, none, c.timeLine);
        EXPECT_EQ(plan.Texts, c.texts);
        ASSERT_EQ(plan.Count(), 2);
        EXPECT_EQ(plan.TimeLines[0], GetStartTime(c.timeLine) + kTimeLineArrow + c.split);
        EXPECT_EQ(plan.TimeLines[1], c.split + kTimeLineArrow + GetEndTime(c.timeLine));
    }
}

TEST(EntrySplit, HiddenCodesGoBackIntoBothHalves)
{
    FoldList folds;
    const QString shown = FoldTags(QStringLiteral("{\\b1}甲乙{\\i1}丙丁"), false, folds);
    ASSERT_EQ(shown, QString(FoldPlaceholder) + QStringLiteral("甲乙") + FoldPlaceholder + QStringLiteral("丙丁"));
    // The caret after 乙: the placeholders count as no plain text.
    const SeparatePlan plan = SeparateAtCaret(shown, 3, false, folds, Line(0, 1000));
    EXPECT_EQ(plan.Texts, QStringList({QStringLiteral("{\\b1}甲乙"), QStringLiteral("{\\i1}丙丁")}));
    EXPECT_EQ(plan.TimeLines[0], Line(0, 500));
}

TEST(EntrySplit, TimeLineWays)
{
    const struct {
        const char* name;
        SeparateMode mode;
        QString timeLine;
        int n, interval;
        QStringList timeLines;
    } cases[] = {
        {"three equal parts", SeparateMode::Count, Line(1000, 2000), 3, 0,
         {Line(1000, 1333), Line(1333, 1666), Line(1666, 2000)}},
        {"interval to the end", SeparateMode::Interval, Line(1000, 2000), 0, 500,
         {Line(1000, 1500), Line(1500, 2000), Line(2000, 2000)}},
        {"interval with a remainder", SeparateMode::Interval, Line(1000, 2000), 0, 300,
         {Line(1000, 1300), Line(1300, 1600), Line(1600, 1900), Line(1900, 2000)}},
        // Compared as text, 23:59:59,500 + 500 would wrap to 00:00:00,000,
        // which sorts before the end and never stops.
        {"interval near midnight", SeparateMode::Interval, Line(86399000, 86399900), 0, 500,
         {Line(86399000, 86399500), Line(86399500, 86399900)}},
        {"interval of an entry ending before it starts", SeparateMode::Interval, Line(2000, 1000), 0, 100, {}},
        {"count below the limit", SeparateMode::Count, Line(1000, 2000), 1, 0, {}},
        {"interval below the limit", SeparateMode::Interval, Line(1000, 2000), 0, 9, {}},
        {"no way", SeparateMode::None, Line(1000, 2000), 3, 500, {}},
        {"too many parts", SeparateMode::Count, Line(0, 86399000), kSeparateMaxParts + 1, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SeparatePlan plan = SeparateTimeLine(c.mode, QStringLiteral("全文"), c.timeLine, c.n, c.interval);
        EXPECT_EQ(plan.TimeLines, c.timeLines);
        EXPECT_EQ(plan.Texts, QStringList(c.timeLines.size(), QStringLiteral("全文")));
    }
}

TEST(EntrySplit, PartCountsAreWorkedOutWithoutMakingTheParts)
{
    // Ten milliseconds over a whole day would be millions of parts.
    EXPECT_EQ(SeparatePartCount(SeparateMode::Interval, Line(0, 86399990), 0, 10), 8640000);
    EXPECT_EQ(SeparatePartCount(SeparateMode::Interval, Line(1000, 2000), 0, 500), 3);
    EXPECT_EQ(SeparatePartCount(SeparateMode::Interval, Line(2000, 1000), 0, 500), 0);
    EXPECT_EQ(SeparatePartCount(SeparateMode::Count, Line(1000, 2000), 7, 0), 7);
    EXPECT_EQ(SeparatePartCount(SeparateMode::Cursor, Line(1000, 2000), 7, 50), 0);
}

} // namespace
