// Count-down lines: the symbol a document uses, which entries stand in
// front of a count-down, the position block and what a sung line becomes.
#include "effects/KaraokeCountDown.h"

#include "script/Style.h"

#include <gtest/gtest.h>

namespace {

QString Q(const char* S)
{
    return QString::fromUtf8(S);
}

TEST(KaraokeCountDownTest, SymbolOfTheDocumentOrTheStoredOne)
{
    const struct {
        QStringList Items;
        const char* Symbol;
    } cases[] = {
        // A run of three: the last line of it.
        {{Q("{\\K150\\K50}一"), Q("{\\pos(30,1009)}★★★"), Q("{\\pos(30,1009)}★★"), Q("{\\pos(30,1009)}★"),
          Q("{\\K20}二")},
         "★"},
        // A run of one stands right before its sung line.
        {{Q("{\\K150\\K50}一"), Q("{\\pos(30,1009)}◆"), Q("{\\k20}二")}, "◆"},
        // A one-character line that is neither: the stored symbol.
        {{Q("a"), Q("b")}, "●"},
        // A sung line of one character before another is no count-down.
        {{Q("{\\K150\\K50}一"), Q("{\\K20}二")}, "●"},
        {{}, "●"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetSymbol(c.Items, Q("●")), Q(c.Symbol)) << c.Items.join(u'|').toStdString();
}

TEST(KaraokeCountDownTest, CountDownLinesAndTheLinesInFrontOfThem)
{
    const QStringList items = {Q("{\\K150\\K50}一●"), Q("{\\pos(1,2)}●●"), Q("{\\pos(1,2)}●"), Q("{\\K20}二●"),
                               Q("plain")};
    const struct {
        int Index;
        bool First;
    } cases[] = {{0, true}, {1, true}, {2, false}, {3, false}, {4, false}, {-1, false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsFirstLine(items, c.Index, Q("●")), c.First) << c.Index;
    EXPECT_TRUE(IsCountDownLine(items[1], Q("●")));
    EXPECT_FALSE(IsCountDownLine(items[0], Q("●")));
    EXPECT_FALSE(IsCountDownLine(Q("{\\pos(1,2)}"), Q("●")));
}

TEST(KaraokeCountDownTest, BlockStandsOneLineAboveTheBottomMargin)
{
    TStyle s;
    s.MarginL = 30;
    s.MarginV = 20;
    s.FontSize = 48;
    s.Outline = 2;
    s.Shadow = 1;
    EXPECT_EQ(CountDownBlock(s, 1080, 100), Q("{\\pos(30,1009)}"));
    EXPECT_EQ(CountDownBlock(s, 1080, 80), Q("{\\pos(30,1009)\\fscx80\\fscy80}"));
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
    };
    for (const auto& c : cases) {
        const CountDownLyric r = PlanCountDown({Q(c.Text), Q(c.Line)}, c.Count, c.Beat, c.Lead);
        EXPECT_EQ(r.FirstStart, Q(c.First)) << c.Text;
        EXPECT_EQ(r.Line.Text, Q(c.NewText)) << c.Text;
        EXPECT_EQ(r.Line.TimeLine, Q(c.NewLine)) << c.Text;
    }
}

} // namespace
