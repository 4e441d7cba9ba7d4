// The placement memory of dialogs: centring, the lines of the memory and
// pulling a place back onto the monitor.
#include "shell/DialogPlacement.h"

#include <gtest/gtest.h>

namespace {

TEST(DialogPlacement, CentredWithHalvesTruncatedTowardZero)
{
    EXPECT_EQ(DialogCenterPos(QRect(100, 50, 801, 601), QSize(300, 200)), QPoint(350, 250));
    // A dialog wider than the main window goes left of it.
    EXPECT_EQ(DialogCenterPos(QRect(0, 0, 300, 200), QSize(401, 301)), QPoint(-50, -50));
}

TEST(DialogPlacement, LinesPerDialogName)
{
    QStringList list;
    StoreDialogPlacement(list, QStringLiteral("SetDelayForm"), QRect(412, 260, 380, 190));
    StoreDialogPlacement(list, QStringLiteral("FpsForm"), QRect(1, 2, 3, 4));
    StoreDialogPlacement(list, QStringLiteral("SetDelayForm"), QRect(5, 6, 7, 8));
    EXPECT_EQ(list, (QStringList{QStringLiteral("SetDelayForm,5,6,7,8"), QStringLiteral("FpsForm,1,2,3,4")}));
    QRect r;
    EXPECT_TRUE(FindDialogPlacement(list, QStringLiteral("FpsForm"), r));
    EXPECT_EQ(r, QRect(1, 2, 3, 4));
    // The name is compared with its letter case; a damaged line reads as 0.
    EXPECT_FALSE(FindDialogPlacement(list, QStringLiteral("fpsform"), r));
    EXPECT_TRUE(FindDialogPlacement({QStringLiteral("X,12,abc")}, QStringLiteral("X"), r));
    EXPECT_EQ(r, QRect(12, 0, 0, 0));
}

TEST(DialogPlacement, MovedInsideTheWorkArea)
{
    const QRect work(0, 0, 1280, 800);
    EXPECT_EQ(MoveRectInside(QRect(9000, -500, 320, 210), work), QRect(960, 0, 320, 210));
    EXPECT_EQ(MoveRectInside(QRect(10, 20, 320, 210), work), QRect(10, 20, 320, 210));
    EXPECT_EQ(MoveRectInside(QRect(-50, 700, 2000, 210), work), QRect(0, 590, 2000, 210));
}

// A dialog taller or wider than the screen is shrunk to it, frame included,
// but never below its least size; a place left by a smaller layout of the
// same window grows to the least size and is moved back inside.
TEST(DialogPlacement, FittedIntoTheWorkAreaWithItsFrame)
{
    const QRect work(0, 0, 1366, 768);
    const QMargins frame(1, 28, 1, 1);
    const struct {
        QRect place;
        QSize least;
        QRect fitted;
    } cases[] = {
        {QRect(329, -43, 707, 855), QSize(600, 500), QRect(329, 0, 707, 739)},
        {QRect(10, 20, 320, 210), QSize(100, 100), QRect(10, 20, 320, 210)},
        {QRect(-50, 700, 2000, 210), QSize(100, 100), QRect(0, 529, 1364, 210)},
        // The small layout's place and size, the big layout's least size.
        {QRect(400, 500, 300, 150), QSize(800, 700), QRect(400, 39, 800, 700)},
        // Larger than the screen even at its least size: top-left corner shown.
        {QRect(100, 100, 300, 300), QSize(500, 900), QRect(100, 0, 500, 900)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FitDialogInside(c.place, c.least, frame, work), c.fitted) << c.place.x() << "," << c.place.y();
}

} // namespace
