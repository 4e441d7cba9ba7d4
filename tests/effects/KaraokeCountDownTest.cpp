// Count-down lines: the symbol a document uses, which entries stand in
// front of a count-down, the position block and what a sung line becomes.
#include "effects/KaraokeCountDown.h"

#include "script/Style.h"
#include "common/TestText.h"

#include <gtest/gtest.h>

namespace {

TEST(KaraokeCountDownTest, SymbolOfTheDocumentOrTheStoredOne)
{
    const struct {
        QStringList Items;
        const char* Symbol;
    } cases[] = {
        // A run of three: the last line of it.
        {{U("{\\K150\\K50}一"), U("{\\pos(30,1009)}★★★"), U("{\\pos(30,1009)}★★"), U("{\\pos(30,1009)}★"),
          U("{\\K20}二")},
         "★"},
        // A run of one stands right before its sung line.
        {{U("{\\K150\\K50}一"), U("{\\pos(30,1009)}◆"), U("{\\k20}二")}, "◆"},
        // A one-character line that is neither: the stored symbol.
        {{U("a"), U("b")}, "●"},
        // A sung line of one character before another is no count-down.
        {{U("{\\K150\\K50}一"), U("{\\K20}二")}, "●"},
        {{}, "●"},
        // A symbol outside the basic plane is one character.
        {{U("{\\K150\\K50}一"), U("{\\pos(30,1009)}🎵🎵"), U("{\\pos(30,1009)}🎵"), U("{\\K20}二")}, "🎵"},
        {{U("{\\K150\\K50}一"), U("{\\pos(30,1009)}🎵"), U("{\\k20}二")}, "🎵"},
        {{U("{\\K150\\K50}一"), U("{\\pos(30,1009)}🎵🎶"), U("{\\pos(30,1009)}🎶"), U("{\\k20}二")}, "🎶"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetSymbol(c.Items, U("●")), U(c.Symbol)) << c.Items.join(u'|').toStdString();
}

TEST(KaraokeCountDownTest, TypedSymbolIsItsFirstWholeCharacter)
{
    const struct {
        const char* Typed;
        const char* Symbol;
    } cases[] = {{" ★☆", "★"}, {" 🎵♪", "🎵"}, {"𠮷", "𠮷"}, {"  ", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(CountDownSymbol(U(c.Typed)), U(c.Symbol)) << c.Typed;
}

TEST(KaraokeCountDownTest, CountDownLinesAndTheLinesInFrontOfThem)
{
    const QStringList items = {U("{\\K150\\K50}一●"), U("{\\pos(1,2)}●●"), U("{\\pos(1,2)}●"), U("{\\K20}二●"),
                               U("plain")};
    const struct {
        int Index;
        bool First;
    } cases[] = {{0, true}, {1, true}, {2, false}, {3, false}, {4, false}, {-1, false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsFirstLine(items, c.Index, U("●")), c.First) << c.Index;
    EXPECT_TRUE(IsCountDownLine(items[1], U("●")));
    EXPECT_FALSE(IsCountDownLine(items[0], U("●")));
    EXPECT_FALSE(IsCountDownLine(U("{\\pos(1,2)}"), U("●")));
    // Whole characters outside the basic plane; 🎵 and 🎶 share their first half.
    EXPECT_TRUE(IsCountDownLine(U("{\\pos(1,2)}🎵🎵🎵"), U("🎵")));
    EXPECT_FALSE(IsCountDownLine(U("{\\pos(1,2)}🎵🎶"), U("🎵")));
}

TEST(KaraokeCountDownTest, BlockStandsOneLineAboveTheBottomMargin)
{
    TStyle s;
    s.MarginL = 30;
    s.MarginV = 20;
    s.FontSize = 48;
    s.Outline = 2;
    s.Shadow = 1;
    EXPECT_EQ(CountDownBlock(s, 1080, 100), U("{\\pos(30,1009)}"));
    EXPECT_EQ(CountDownBlock(s, 1080, 80), U("{\\pos(30,1009)\\fscx80\\fscy80}"));
}

TEST(KaraokeCountDownTest, SungLineShowsTheLeadBeforeItsSinging)
{
    const struct {
        const char* Text;
        const char* Line;
        int Count;
        int Beat;
        int Lead;
        const char* First;
        const char* NewText;
        const char* NewLine;
    } cases[] = {
        // Tempo 120, three beats, lead 500 ms, singing at 1:01.500.
        {"{\\k150\\k20}a", "00:01:00,000 --> 00:01:05,000", 3, 500, 500, "00:01:00,000", "{\\k50\\k20}a",
         "00:01:01,000 --> 00:01:05,000"},
        // Never before zero.
        {"{\\K50\\K20}a", "00:00:00,500 --> 00:00:03,000", 3, 1000, 0, "00:00:00,000", "{\\K20}a",
         "00:00:01,000 --> 00:00:03,000"},
        // Singing past the end of the day stops there instead of wrapping.
        {"{\\k500\\k20}a", "23:59:58,000 --> 23:59:59,500", 3, 500, 500, "23:59:58,499", "{\\k50\\k20}a",
         "23:59:59,499 --> 23:59:59,500"},
    };
    for (const auto& c : cases) {
        const CountDownLyric r = PlanCountDown({U(c.Text), U(c.Line)}, c.Count, c.Beat, c.Lead);
        EXPECT_EQ(r.FirstStart, U(c.First)) << c.Text;
        EXPECT_EQ(r.Line.Text, U(c.NewText)) << c.Text;
        EXPECT_EQ(r.Line.TimeLine, U(c.NewLine)) << c.Text;
    }
}

} // namespace
