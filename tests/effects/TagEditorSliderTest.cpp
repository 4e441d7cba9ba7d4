// The direct-adjust slider of the override-code editor: its setting per
// control, the values it writes, its title; the entry made current when a
// saved selection comes back.
#include "effects/TagEditorSlider.h"

#include <gtest/gtest.h>

namespace {

// Checks how an editor control and the integer slider that adjusts it map onto each other.
// TagEditorSliderFor fills a setting from the control's name and the script size; the text,
// position and title helpers then convert with that scale. The title test therefore has to fetch
// its sliders before it can ask for a title. NearestSelectedIndex stands apart and works on plain
// lists of entry indexes.
TEST(TagEditorSliderTest, SettingPerControl)
{
    // Min, max and page count slider units, that is control units times scale: 0 to 1000 at scale
    // 10 covers 0 to 100.0 in the control. XEdit and YEdit reach one full script width or height
    // to either side.
    struct Case {
        const char* control;
        const char* title;
        int min, max, page, scale;
    } cases[] = {
        {"SizeComboBox", "字号", 8, 120, 2, 1},
        {"DisEdit", "字符间距", 0, 2500, 1, 10},  // 1920 * 500 div 384
        {"faxEdit", "字体X轴倾斜", -50, 50, 1, 10},
        {"AllPelAdvTrackBarDropDown", "字体总透明度", 0, 255, 2, 1},  // no step: a hundredth
        {"SideLineWidthEdit", "边框总体宽度", 0, 100, 1, 2},
        {"BlurEdit", "高斯模糊", 0, 1000, 10, 10},
        {"XEdit", "X 座标", -1920, 1920, 1, 1},
        {"YEdit", "Y 座标", -1080, 1080, 1, 1},
        {"AccSpeedEdit", "风格渐变加速度", 0, 1000, 10, 100},
        {"YMoveEdit", "纵向移动", -1080, 1080, 1, 1},
        {"XScaleEdit", "横向缩放(％)", 10, 200, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        TagEditorSlider s;
        ASSERT_TRUE(TagEditorSliderFor(QString::fromUtf8(c.control), 1920, 1080, s));
        EXPECT_EQ(s.Title, QString::fromUtf8(c.title));
        EXPECT_EQ(s.Min, c.min);
        EXPECT_EQ(s.Max, c.max);
        EXPECT_EQ(s.PageSize, c.page);
        EXPECT_EQ(s.Scale, c.scale);
    }
    TagEditorSlider s;
    EXPECT_FALSE(TagEditorSliderFor(QStringLiteral("PrefixEdit"), 1920, 1080, s));
}

// The position is the value times the scale, and the text is the way back: 3.5 at scale 2 is
// position 7. Whole results print without a decimal part.
TEST(TagEditorSliderTest, ValuesBetweenControlAndSlider)
{
    EXPECT_EQ(TagSliderText(7, 2, true), QStringLiteral("3.5"));
    EXPECT_EQ(TagSliderText(8, 2, true), QStringLiteral("4"));
    EXPECT_EQ(TagSliderText(-3, 10, true), QStringLiteral("-0.3"));
    EXPECT_EQ(TagSliderText(128, 1, false), QStringLiteral("128"));
    EXPECT_EQ(TagSliderPosition(QStringLiteral("3.5"), 2, true), 7);
    EXPECT_EQ(TagSliderPosition(QStringLiteral("0.25"), 10, true), 2);  // 2.5 to the even 2
    EXPECT_EQ(TagSliderPosition(QStringLiteral("x"), 10, true), 0);
    EXPECT_EQ(TagSliderPosition(QStringLiteral("36"), 1, false), 36);
}

TEST(TagEditorSliderTest, TitleShowsValueAndRangeWarnings)
{
    TagEditorSlider border;
    ASSERT_TRUE(TagEditorSliderFor(QStringLiteral("SideLineWidthEdit"), 384, 288, border));
    TagEditorSlider size;
    ASSERT_TRUE(TagEditorSliderFor(QStringLiteral("SizeComboBox"), 384, 288, size));
    struct Case {
        const TagEditorSlider* slider;
        const char* name;
        const char* text;
        int position;
        const char* title;
    } cases[] = {
        {&border, "边框总体宽度：", "3.5", 7, "直接调节 边框总体宽度：3.50"},
        {&border, "边框总体宽度：", "60", 100, "直接调节 边框总体宽度：超出 50.00"},
        {&size, "字号：", "36", 36, "直接调节 字号：36"},
        {&size, "字号：", "4", 8, "直接调节 字号：低于 8"},
        {&size, "字号：", "abc", 8, "直接调节 字号：低于 8"},  // no number reads as 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // For a text out of range the position is the end the slider stops at: 60 would need 120,
        // so it stands at 100, and the warning names that limit as 100 / 2 = 50.00.
        EXPECT_EQ(TagSliderTitle(QString::fromUtf8(c.name), QString::fromUtf8(c.text), c.position, *c.slider),
                  QString::fromUtf8(c.title));
    }
}

// The choice lies between the next index above and the lowest: for 4 among 2, 5, 9 the distances
// are 1 and 2, so 5 wins. An empty list gives the current index back.
TEST(TagEditorSliderTest, CurrentEntryWhenTheSelectionComesBack)
{
    struct Case {
        QList<int> stored;
        int current;
        int result;
    } cases[] = {
        {{2, 5, 9}, 5, 5},    // still among them
        {{2, 5, 9}, 8, 9},    // the next one is nearer than the lowest
        {{2, 5, 9}, 4, 5},
        {{2, 5, 9}, 3, 2},    // the lowest is nearer
        {{2, 5, 9}, 12, 9},   // none above: the last
        {{2, 5, 9}, 0, 2},
        {{4, 8}, 6, 4},       // as near: the lowest
        {{}, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        EXPECT_EQ(NearestSelectedIndex(c.stored, c.current), c.result);
    }
}

} // namespace
