// Widget-tree tests and window fitting on a real (offscreen) screen.
#include "ui/common/WindowRoutinesUi.h"

#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Checks the widget-tree helpers on small hand-built parent chains, and window fitting against the
// primary screen's work area. The trees are never shown, as only parentage and properties matter.
TEST(WindowRoutinesUiTest, ChildControlsAtAnyDepth)
{
    QGroupBox box;
    auto* panel = new QFrame(&box);
    auto* button = new QToolButton(panel);
    QFrame outside;
    EXPECT_TRUE(IsChildControl(&box, button));
    EXPECT_TRUE(IsChildControl(&box, panel));
    // The relation is strict and one-way: a widget is not its own child, nor is a parent the child
    // of its panel.
    EXPECT_FALSE(IsChildControl(&box, &box));
    EXPECT_FALSE(IsChildControl(panel, &box));
    EXPECT_FALSE(IsChildControl(&box, &outside));
    EXPECT_FALSE(IsChildControl(nullptr, button));
    EXPECT_FALSE(IsChildControl(&box, nullptr));
    EXPECT_EQ(ColorBrightness(QColor(Qt::red)), 76);
}

TEST(WindowRoutinesUiTest, ToolButtonsOfOneParent)
{
    QFrame bar;
    auto* a = new QToolButton(&bar);
    a->setText("A");
    a->setToolTip("tip");
    auto* inner = new QFrame(&bar);
    auto* deep = new QToolButton(inner);
    deep->setText("B");
    SetSpeedButtonsFlat(&bar, true);
    EXPECT_TRUE(a->autoRaise());
    EXPECT_FALSE(deep->autoRaise()); // direct children only
    ClearSpeedButtonsCaption(&bar);
    EXPECT_EQ(a->text(), "");
    // Only the caption goes; the tool tip still tells the user what the button does.
    EXPECT_EQ(a->toolTip(), "tip");
    EXPECT_EQ(deep->text(), "B");
}

TEST(WindowRoutinesUiTest, FitFormToMonitorMovesIntoTheWorkArea)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect work = screen->availableGeometry();
    QWidget form;
    // Starts 40 pixels beyond the left edge at half the work area's size, so only the horizontal
    // position needs correcting.
    form.setGeometry(work.left() - 40, work.top() + 10, work.width() / 2, work.height() / 2);
    FitFormToMonitor(&form, screen);
    EXPECT_EQ(form.geometry().left(), work.left());
    EXPECT_EQ(form.geometry().top(), work.top() + 10);
    EXPECT_GT(GetScreenScale(), 0);
    // Compares two widths instead of fixed pixel counts, which would depend on the installed
    // fonts.
    EXPECT_GT(GetFontTextWidth("WWW", QFont().family(), 20),
              GetFontTextWidth("W", QFont().family(), 20));
}

} // namespace
