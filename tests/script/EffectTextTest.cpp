// Effect texts read into the editor's values and written back, and the
// editor's change flag that enables its Apply button.
#include "script/EffectText.h"

#include "common/TestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(EffectTextTest, ReadsEachKind)
{
    struct Case {
        QString text;
        EffectMove direction;
        QString top, bottom, speed, alpha;
    };
    const Case cases[] = {
        {"Scroll up;40;250;25;10", EffectMove::BottomToTop, "40", "250", "25", "10"},
        {"Banner;12;1;30", EffectMove::LeftToRight, "0", "288", "12", "30"},
        {"Banner;12;0;30", EffectMove::RightToLeft, "0", "288", "12", "30"},
        {"scroll Down;5;100;3;7", EffectMove::TopToBottom, "5", "100", "3", "7"},
        {"Scroll up;40", EffectMove::BottomToTop, "40", "", "", ""},
        {"!Effect", EffectMove::None, "0", "288", "30", "50"},
        {"", EffectMove::None, "0", "288", "30", "50"},
        {"Karaoke", EffectMove::None, "0", "288", "30", "50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const TEffectParams p = ParseEffectText(c.text, 288);
        EXPECT_EQ(p.Direction, c.direction);
        EXPECT_EQ(p.Top, c.top);
        EXPECT_EQ(p.Bottom, c.bottom);
        EXPECT_EQ(p.Speed, c.speed);
        EXPECT_EQ(p.Alpha, c.alpha);
    }
}

TEST(EffectTextTest, WritesEachDirection)
{
    struct Case {
        TEffectParams params;
        bool ssa;
        QString text;
    };
    const Case cases[] = {
        {{EffectMove::TopToBottom, "0", "288", "30", "50"}, false, "Scroll down;0;288;30;50"},
        {{EffectMove::BottomToTop, "40", "250", "25", "10"}, false, "Scroll up;40;250;25;10"},
        {{EffectMove::LeftToRight, "9", "9", "12", "30"}, false, "Banner;12;1;30"},
        {{EffectMove::RightToLeft, "0", "288", "12", "30"}, false, "Banner;12;0;30"},
        {{EffectMove::None, "0", "288", "30", "50"}, false, ""},
        {{EffectMove::None, "0", "288", "30", "50"}, true, "!Effect"},
        // Bad numbers read as 0, decimals are rounded.
        {{EffectMove::BottomToTop, "x", "12.6", "", " 7 "}, false, "Scroll up;0;13;0;7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildEffectText(c.params, c.ssa), c.text) << c.text.toStdString();
}

TEST(EffectTextTest, ChangeFlagFollowsTheRebuiltText)
{
    // Opening: the command clears the flag after reading the stored text.
    EffectEditModel ass(288, false);
    ass.GetCmdStr("Scroll up;40;250;25;10");
    ass.StyleChanged = false;
    EXPECT_EQ(ass.EditText, QStringLiteral("Scroll up;40;250;25;10"));
    ass.SetCmdStr(); // a control's change handler with the same values
    EXPECT_FALSE(ass.StyleChanged);

    EffectEditModel banner(288, false);
    banner.GetCmdStr("Banner;12;1;30");
    banner.StyleChanged = false;
    banner.Params.Direction = EffectMove::RightToLeft;
    banner.SetCmdStr();
    EXPECT_EQ(banner.EditText, QStringLiteral("Banner;12;0;30"));
    EXPECT_TRUE(banner.StyleChanged);

    EffectEditModel lower(288, false);
    lower.GetCmdStr("scroll down;1;2;3;4");
    EXPECT_EQ(lower.EditText, QStringLiteral("Scroll down;1;2;3;4"));

    EffectEditModel ssa(288, true);
    ssa.GetCmdStr("!Effect");
    ssa.StyleChanged = false;
    EXPECT_EQ(ssa.EditText, QStringLiteral("!Effect"));
    EXPECT_EQ(ssa.Params.Speed, QStringLiteral("30"));
    ssa.SetCmdStr();
    EXPECT_FALSE(ssa.StyleChanged);
}

// A removed effect stays a change when a later control leaves the text as the
// previous rebuild had it; after an apply the applied text is the entry's.
TEST(EffectTextTest, ChangeFlagComparesWithTheEntrysText)
{
    EffectEditModel m(288, false);
    m.GetCmdStr("Scroll up;40;250;25;10");
    m.StyleChanged = false;
    m.Params.Direction = EffectMove::None;
    m.SetCmdStr();
    EXPECT_TRUE(m.StyleChanged);
    m.Params.Speed = QStringLiteral("26");
    m.SetCmdStr();
    EXPECT_EQ(m.EditText, QString());
    EXPECT_TRUE(m.StyleChanged);
    m.Applied();
    EXPECT_FALSE(m.StyleChanged);
    m.SetCmdStr();
    EXPECT_FALSE(m.StyleChanged);
    // Back to the text read at first: a change against the applied one.
    m.Params = ParseEffectText("Scroll up;40;250;25;10", 288);
    m.SetCmdStr();
    EXPECT_TRUE(m.StyleChanged);
}

} // namespace
