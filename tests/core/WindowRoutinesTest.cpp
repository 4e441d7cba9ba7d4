// Position record, brightness, scale and window-fitting arithmetic, and
// action lookups by hint.
#include "core/WindowRoutines.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks small window helpers against fixed numbers, with tables where rounding or limits matter.
// The geometry and colour helpers work on plain values, while the action lookups run on lists of
// TestAction, held as objects or as pointers. The tests need no window and don't depend on each
// other.
TEST(WindowRoutinesTest, ClearCoordinateKeepsSetCursor)
{
    // Every field starts nonzero or true, so one that the call misses shows up.
    TCoordinate c{1.5f, 2, 3, 4, true, true, true, true};
    ClearCoordinate(c);
    EXPECT_EQ(c.X, 0);
    EXPECT_EQ(c.Y, 0);
    EXPECT_EQ(c.MarginR, 0);
    EXPECT_EQ(c.MarginB, 0);
    EXPECT_TRUE(c.SetCursor);
    EXPECT_FALSE(c.Enabled || c.LineX || c.LineY);
}

TEST(WindowRoutinesTest, BrightnessAndScale)
{
    struct Case { quint32 rgb; int brightness; };
    // The expected values match weights of 0.299, 0.587 and 0.114 with the fraction cut off: pure
    // green comes to 149.685 and gives 149.
    for (const Case& c : {Case{0xFFFFFFFF, 255}, Case{0xFF000000, 0}, Case{0xFFFF0000, 76},
                          Case{0xFF00FF00, 149}, Case{0xFF0000FF, 29}})
        EXPECT_EQ(ColorBrightness(c.rgb), c.brightness) << std::hex << c.rgb;
    struct Dpi { int dpi, scale; };
    // The scale is a percentage of 96 dpi, and an exact half goes to the even number.
    for (const Dpi& d : {Dpi{96, 100}, Dpi{120, 125}, Dpi{144, 150}, Dpi{12, 12}, Dpi{36, 38},
                         Dpi{97, 101}})
        EXPECT_EQ(ScreenScaleFromDpi(d.dpi), d.scale) << d.dpi; // 12.5 -> 12, 37.5 -> 38
    EXPECT_EQ(ScaleWidth(100, 96, 120), 80);
    // 5 * 1 / 2 is 2.5; rounding to even, as the scale above does, would give 2.
    EXPECT_EQ(ScaleWidth(5, 1, 2), 3); // half away from zero
    EXPECT_TRUE(SameRect(QRect(1, 2, 3, 4), QRect(1, 2, 3, 4)));
    EXPECT_FALSE(SameRect(QRect(1, 2, 3, 4), QRect(1, 2, 3, 5)));
}

TEST(WindowRoutinesTest, FitRectToWorkArea)
{
    // Spans 0 to 1000 across and 30 to 730 down; the nonzero top shows that the area's origin is
    // respected.
    const QRect work(0, 30, 1000, 700);
    struct Case { QRect form; QRect fitted; bool maximise; };
    // The size is cut to the area and the position moved inward: 800 + 400 passes 1000, so x
    // becomes 600, and 600 + 300 passes 730, so y becomes 430. Maximising is expected only when
    // both width and height fill the area.
    const Case cases[] = {
        {QRect(100, 100, 400, 300), QRect(100, 100, 400, 300), false}, // inside: unchanged
        {QRect(-50, 100, 400, 300), QRect(0, 100, 400, 300), false},   // off the left edge
        {QRect(800, 600, 400, 300), QRect(600, 430, 400, 300), false}, // off right and bottom
        {QRect(50, 10, 1200, 300), QRect(0, 30, 1000, 300), false},    // too wide and too high
        {QRect(5, 5, 1000, 700), QRect(0, 30, 1000, 700), true},       // exactly the work area
        {QRect(5, 5, 2000, 900), QRect(0, 30, 1000, 700), true},       // shrunk to it
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected value, so the routine has to write it in both
        // cases.
        bool maximise = !c.maximise;
        const QRect got = FitRectToWorkArea(c.form, work, maximise);
        EXPECT_EQ(maximise, c.maximise);
        EXPECT_EQ(got, c.fitted) << c.form.x() << "," << c.form.y();
    }
}

struct TestAction {
    QString Name;
    QString Hint;
};

TEST(WindowRoutinesTest, ActionsByHint)
{
    // Two actions share a hint, so a lookup has to settle on the first.
    const std::vector<TestAction> actions{{"Action_Shift", "时间平移..."},
                                          {"Action_Save", "保存"},
                                          {"Action_Shift2", "时间平移..."}};
    struct Case { const char* line; const char* name; };
    // Text between the hint's dots and the next "..." is added to the name, so Step1 gives
    // Action_ShiftStep1. A line that matches no hint gives an empty name.
    for (const Case& c : {Case{"保存", "Action_Save"},
                          Case{"时间平移...", "Action_Shift"},
                          Case{"时间平移...Step1...more", "Action_ShiftStep1"},
                          Case{"时间平移...Step2", "Action_ShiftStep2"},
                          Case{"保 存", ""},
                          Case{"另存为...x", ""}})
        EXPECT_EQ(HintToActionName(actions, QString::fromUtf8(c.line)), QString::fromUtf8(c.name))
            << c.line;
    EXPECT_EQ(ActionNameToHint(actions, "Action_Save"), "保存");
    // Names are compared with case, so this one is not found.
    EXPECT_EQ(ActionNameToHint(actions, "action_save"), "");
    std::vector<const TestAction*> pointers{&actions[1], &actions[0]};
    // From a list of pointers the result is the stored pointer itself, not the address of its
    // place in the list.
    EXPECT_EQ(FindActionByHint(pointers, "时间平移..."), &actions[0]);
    EXPECT_EQ(FindActionByHint(actions, "none"), nullptr);
}

} // namespace
