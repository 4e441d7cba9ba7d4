// The two-row karaoke layout: new-layout defaults, the lead-in of each rule
// (never negative), and a layout read back from the lines it made.
#include "effects/KaraokeLayout.h"

#include "core/TimeCode.h"
#include "script/DialogFields.h"
#include "common/TestText.h"

#include <gtest/gtest.h>

namespace {

// Builds the expected time line with the same formatter and arrow constant that the entries use,
// so times can be compared as whole strings while the cases are written in milliseconds.
QString L(int StartMs, int EndMs)
{
    return MsToTimeStr(StartMs) + kTimeLineArrow + MsToTimeStr(EndMs);
}

// Texts, Times and Dialogs are parallel lists: index i in each describes one entry. A time line
// and a dialogue prefix are added per pair in Times, so Texts must hold as many items as Times.
KaraokeEntries Entries(const QStringList& Texts, const QList<QPair<int, int>>& Times)
{
    KaraokeEntries e;
    e.Texts = Texts;
    for (const auto& t : Times) {
        e.Times << L(t.first, t.second);
        e.Dialogs << kDialoguePrefix;
    }
    return e;
}

TEST(KaraokeLayoutTest, NewLayoutDefaults)
{
    const struct {
        int X, Y, Font;
        TKalaOKMargin Up, Down;
    } cases[] = {
        {1920, 1080, 60, {100, 100, 140, 2}, {100, 100, 60, 8}},
        {640, 480, 30, {20, 20, 60, 2}, {20, 20, 20, 8}},
    };
    for (const auto& c : cases) {
        const TKalaOKSubtitleStyle s = NewKalaOKSubtitleStyle(c.X, c.Y, c.Font, 1500, 3000, 0, 2);
        EXPECT_EQ(s.UpMargin, c.Up) << c.X;
        EXPECT_EQ(s.DownMargin, c.Down) << c.X;
        // The two rows stand four thirds of the font size apart: 140 - 60 = 80 for size 60, 60 -
        // 20 = 40 for size 30. The multiplication has to come first, since 4 / 3 alone is 1 in
        // integers.
        EXPECT_EQ(s.UpMargin.MarginV - s.DownMargin.MarginV, c.Font * 4 / 3) << "line space";
        EXPECT_EQ(s.BeforType, 2);
    }
}

// A lead-in moves the start back and puts the same span in front as a tag in hundredths of a
// second, so the singing keeps its place. Under rule 2 the second line goes from 12000 to 10500
// and gains {\K150}. The last line starts at 15500 while its row is busy until 16000, so it gets
// no lead-in under any of the rules.
TEST(KaraokeLayoutTest, EachRuleGivesItsLeadInNeverANegativeOne)
{
    // Upper, lower, upper, lower; the last line starts before the previous
    // line of its row ends.
    const KaraokeEntries before =
        Entries({"{\\K50}a", "{\\K60}b", "{\\K70}c", "plain", "{\\K80}d"},
                {{10000, 14000}, {12000, 16000}, {15000, 18000}, {15200, 15300}, {15500, 20000}});
    // Style names by entry index. The fourth entry is not a karaoke line: it keeps its text, its
    // times and its saved style.
    const QStringList saved = {"Default", "Default", "Default", "Other", "Default"};
    const struct {
        int Rule;
        QStringList Times;
        QStringList Texts;
    } cases[] = {
        {0,
         {L(7000, 14000), L(11500, 16000), L(14000, 18000), L(15200, 15300), L(15500, 20000)},
         {"{\\K300\\K50}a", "{\\K50\\K60}b", "{\\K100\\K70}c", "plain", "{\\K80}d"}},
        {1,
         {L(7000, 14000), L(10000, 16000), L(14500, 18000), L(15200, 15300), L(15500, 20000)},
         {"{\\K300\\K50}a", "{\\K200\\K60}b", "{\\K50\\K70}c", "plain", "{\\K80}d"}},
        // The line 1000 ms after the previous one of its row: 1000, not 1500.
        {2,
         {L(7000, 14000), L(10500, 16000), L(14000, 18000), L(15200, 15300), L(15500, 20000)},
         {"{\\K300\\K50}a", "{\\K150\\K60}b", "{\\K100\\K70}c", "plain", "{\\K80}d"}},
        {3,
         {L(7000, 14000), L(10000, 16000), L(14000, 18000), L(15200, 15300), L(15500, 20000)},
         {"{\\K300\\K50}a", "{\\K200\\K60}b", "{\\K100\\K70}c", "plain", "{\\K80}d"}},
    };
    for (const auto& c : cases) {
        // The layout rewrites the entries in place, so each rule needs a fresh copy; otherwise
        // lead-ins from the previous rule would still be in the texts and times.
        KaraokeEntries e = before;
        TKalaOKSubtitleStyle s = NewKalaOKSubtitleStyle(1920, 1080, 60, 1500, 3000, 0, c.Rule);
        ApplyKaraokeLayout(e, saved, s, true, QStringLiteral("●"));
        EXPECT_EQ(e.Times, c.Times) << "rule " << c.Rule;
        EXPECT_EQ(e.Texts, c.Texts) << "rule " << c.Rule;
        // Field 3 of a dialogue line is the style name, which shows the row, and field 0 is the
        // layer. Rows alternate over the karaoke lines alone: the "Other" entry takes no turn, so
        // the line after it is a lower one.
        QStringList rows, layers;
        for (const QString& d : e.Dialogs) {
            rows << GetScriptDialogFiled(d, 3);
            layers << GetScriptDialogFiled(d, 0);
        }
        EXPECT_EQ(rows, QStringList({"KalaOkUpLine", "KalaOkDownLine", "KalaOkUpLine", "Other", "KalaOkDownLine"}));
        EXPECT_EQ(layers, QStringList({"1", "2", "1", "0", "2"}));
    }
}

TEST(KaraokeLayoutTest, CountDownLinesOfAnySymbolAreOnLayerOne)
{
    // A symbol outside the basic plane is one character too.
    for (const char* symbol : {"●", "🎵"}) {
        const QString s = U(symbol);
        // Entries 2 and 3 are the count-down, two symbols and then one, standing right before the
        // line sung at 40000. Both must land on layer 1, whereas a lower-row line would be on
        // layer 2.
        KaraokeEntries e = Entries({"{\\K50}a", "{\\K60}b", "{\\pos(1,2)}" + s + s, "{\\pos(1,2)}" + s, "{\\K70}c"},
                                   {{10000, 11000}, {30000, 31000}, {38000, 39000}, {39000, 40000}, {40000, 42000}});
        ApplyKaraokeLayout(e, {}, NewKalaOKSubtitleStyle(1920, 1080, 60, 1500, 3000, 0, 2), true, s);
        for (int i : {2, 3})
            EXPECT_EQ(GetScriptDialogFiled(e.Dialogs[i], 0), QStringLiteral("1")) << symbol << " " << i;
    }
}

TEST(KaraokeLayoutTest, LongestLeadInAndFirstLines)
{
    // The rows are free long before the later lines, so a row's previous line does not shorten
    // their lead-ins here.
    KaraokeEntries e = Entries({"{\\K50}a", "{\\K60}b", "{\\pos(1,2)}●", "{\\K70}c"},
                               {{10000, 11000}, {30000, 31000}, {39000, 40000}, {40000, 42000}});
    // Rule 2, 8000 ms: the second line's lead-in passes 5 s and becomes the
    // first-line lead-in; a line with a count-down after it is a first line.
    TKalaOKSubtitleStyle s = NewKalaOKSubtitleStyle(1920, 1080, 60, 8000, 3000, 5, 2);
    ApplyKaraokeLayout(e, {}, s, true, QStringLiteral("●"));
    EXPECT_EQ(e.Times, QStringList({L(7000, 11000), L(27000, 31000), L(39000, 40000), L(37000, 42000)}));
    EXPECT_EQ(GetScriptDialogFiled(e.Dialogs[2], 0), QStringLiteral("1")) << "a count-down line is on layer 1";
}

TEST(KaraokeLayoutTest, ReadBackGivesTheRuleTheLinesFollow)
{
    // Ten lines of varying gaps and lengths, laid out by rule 1 with 500 ms.
    QStringList texts;
    QList<QPair<int, int>> times;
    int start = 10000;
    for (int j = 0; j < 10; ++j) {
        texts << QStringLiteral("{\\K40}x%1").arg(j);
        times << qMakePair(start, start + (j % 2 ? 1700 : 1500));
        // Steps alternate between 2300 and 2600 and lengths between 1500 and 1700. With even
        // spacing, a fixed lead-in and a fixed delay after the previous start would give the same
        // times, and the rule could not be told from them.
        start += j % 2 ? 2600 : 2300;
        if (j == 0)
            start = 12000;
    }
    KaraokeEntries e = Entries(texts, times);
    const TKalaOKSubtitleStyle laid = NewKalaOKSubtitleStyle(1920, 1080, 60, 500, 3000, 0, 1);
    ApplyKaraokeLayout(e, {}, laid, true, QStringLiteral("●"));
    // Rule and times are worked out from the entries, but the limit cannot be: 15 is the argument
    // handed back, although the layout was made with 0.
    const TKalaOKSubtitleStyle read = ReadKaraokeLayout(e, QStringLiteral("●"), 15);
    EXPECT_EQ(read.BeforType, 1);
    EXPECT_EQ(read.BeforTime, 500);
    EXPECT_EQ(read.FirstTime, 3000);
    EXPECT_EQ(read.MaxBeforTime, 15);

    // Only first lines carry a lead-in: rule 3; one other line: rule 0.
    const struct {
        QStringList Texts;
        int Rule;
    } few[] = {
        {{"{\\K300\\K50}a", "{\\K60}b"}, 3},
        {{"{\\K300\\K50}a", "{\\K100\\K60}b"}, 0},
    };
    for (const auto& c : few) {
        // Both second lines start at 9000. Without a lead-in the first case is sung right there;
        // in the other, {\K100} puts the singing at 10000.
        const TKalaOKSubtitleStyle r = ReadKaraokeLayout(Entries(c.Texts, {{7000, 9000}, {9000, 12000}}), "●", 15);
        EXPECT_EQ(r.BeforType, c.Rule);
        EXPECT_EQ(r.BeforTime, 0);
    }
}

} // namespace
