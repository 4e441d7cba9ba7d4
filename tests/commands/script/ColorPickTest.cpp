// The color picker's hex field and components.
#include "commands/script/ColorPick.h"

#include <gtest/gtest.h>

namespace {

// Checks the pure functions behind the color picker: a colour packed as 0xBBGGRR with red in the
// lowest byte, typed hex with a fallback, accepted keys, and the magnified area.
TEST(ColorPick, HexTextAndComponents)
{
    EXPECT_EQ(ColorHexText(0x0000FF), "0000FF");
    EXPECT_EQ(ColorRed(0x0000FF), 255);
    EXPECT_EQ(ColorGreen(0x0000FF), 0);
    EXPECT_EQ(ColorBlue(0x0000FF), 0);
    EXPECT_EQ(ColorHexText(0x123456), "123456");
    EXPECT_EQ(ColorBlue(0x123456), 0x12);
}

TEST(ColorPick, TypedHexText)
{
    struct Case {
        const char* text;
        int want;
    } cases[] = {
        {"FF0000", 0xFF0000},  // pure blue
        {"ff00  ", 0xFF0000},  // blanks are zero digits
        {"00 0FF", 0x0000FF},
        {"XYZ123", 0x445566},  // not a number: unchanged
        {"", 0x445566},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColorFromHexText(QString::fromLatin1(c.text), 0x445566), c.want) << c.text;
}

TEST(ColorPick, HexKeys)
{
    for (QChar k : QString("0129abfABF\b"))
        EXPECT_TRUE(HexKeyAccepted(k)) << int(k.unicode());
    for (QChar k : QString("gG-x "))
        EXPECT_FALSE(HexKeyAccepted(k)) << int(k.unicode());
}

TEST(ColorPick, MagnifierIsCentredOnTheCursor)
{
    const QRect r = MagnifierSource(QPoint(100, 200), QSize(90, 60));
    // A third of 90 x 60 is 30 x 20, and half of that comes off the cursor: 100 - 15 = 85, 200 -
    // 10 = 190.
    EXPECT_EQ(r, QRect(85, 190, 30, 20));
    // QRect::center rounds down for even sizes, (85 + 114) / 2 = 99, hence the added point.
    EXPECT_EQ(r.center() + QPoint(1, 1), QPoint(100, 200));
}

}  // namespace
