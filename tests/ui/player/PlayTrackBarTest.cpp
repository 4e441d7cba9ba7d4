// The play track bar in the main window against the stand-in player: a
// press moves the thumb and seeks at the release (whole seconds), a drag
// seeks at every step (with milliseconds) while the time hint follows the
// cursor, and the release clears the drag.
#include "core/TimeCode.h"
#include "platform/Registry.h"
#include "editor/Editor.h"
#include "editor/PlayerControl.h"
#include "ui/player/PlayTrackBar.h"
#include "ui/shell/MainForm.h"
#include "common/WidgetSupport.h"
#include "ui/shell/Program.h"

#include "common/FakePlayer.h"
#include "common/TestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

void Mouse(QWidget* W, QEvent::Type Type, int X, Qt::MouseButtons Held)
{
    const QPointF at(X, W->height() / 2);
    const Qt::MouseButton button = Type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(Type, at, W->mapToGlobal(at), button, Held, Qt::NoModifier);
    QApplication::sendEvent(W, &e);
}

TEST(PlayTrackBar, PressSeeksAtTheReleaseAndADragSeeksAsItGoes)
{
    QTemporaryDir config;
    RegistryFolderScope store{config.path()};
    QTemporaryDir files;
    ASSERT_TRUE(testsupport::WriteBytes(files.filePath(QStringLiteral("a.mkv")), "film"));
    const std::unique_ptr<TMainForm> formOwner = ComposeProgram(testsupport::TestWorld());
    TMainForm& form = *formOwner;
    form.resize(1000, 700);
    form.show();
    Editor& ed = form.editor();

    testsupport::FakePlayer player;
    player.Film.LengthMs = 600999;
    ASSERT_TRUE(player.OpenPaused(files.filePath(QStringLiteral("a.mkv"))));
    ed.PlayMedia.StopTimeStr = MsToTimeStr(600999); // 00:10:00,999
    PlayerControl& pc = PlayerControlOf(ed);
    pc.SetPlayer(&player);

    auto* pages = form.findChild<QTabWidget*>(QStringLiteral("PageControl"));
    pages->setTabVisible(1, true);
    pages->setCurrentIndex(1);
    auto* bar = form.findChild<PlayTrackBar*>(QStringLiteral("PlayTrackBar"));
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    bar->resize(1015, bar->height()); // 1000 pixels of travel
    const int left = bar->x();
    auto seeks = [&] {
        QList<qint64> r;
        for (const auto& c : player.Commands)
            if (c.first == SeekToID)
                r << c.second;
        return r;
    };
    auto xOf = [&](int Position) { return left + 6 + Position; };

    // Hover, then press at 250: the thumb jumps there, nothing is sought
    // until the release, which seeks in whole seconds.
    Mouse(bar, QEvent::MouseMove, xOf(100), Qt::NoButton);
    Mouse(bar, QEvent::MouseButtonPress, xOf(250), Qt::LeftButton);
    EXPECT_EQ(bar->value(), 250);
    EXPECT_TRUE(seeks().isEmpty());
    Mouse(bar, QEvent::MouseButtonRelease, xOf(250), Qt::NoButton);
    EXPECT_EQ(seeks(), QList<qint64>({150000}));
    EXPECT_FALSE(bar->DropHinTPanel()->isVisible());

    // Press, then drag: every step seeks at once with the milliseconds and
    // the hint shows the time near the cursor; the state tick keeps off.
    player.Commands.clear();
    Mouse(bar, QEvent::MouseMove, xOf(400), Qt::NoButton);
    Mouse(bar, QEvent::MouseButtonPress, xOf(400), Qt::LeftButton);
    Mouse(bar, QEvent::MouseMove, xOf(500), Qt::LeftButton);
    EXPECT_TRUE(pc.PlayTrackBarOnDrop);
    EXPECT_EQ(bar->value(), 500);
    QLabel* hint = bar->DropHinTPanel();
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->text(), QStringLiteral("00:05:00"));
    const int hintX = hint->x();
    Mouse(bar, QEvent::MouseMove, xOf(750), Qt::LeftButton);
    EXPECT_EQ(hint->text(), QStringLiteral("00:07:30"));
    EXPECT_EQ(hint->x() - hintX, 250) << "the hint follows the cursor";
    EXPECT_EQ(pc.GetVideoStateTimerTimer().TrackPosition, -1);
    // The release keeps the dragged position and seeks it in whole seconds.
    Mouse(bar, QEvent::MouseButtonRelease, xOf(900), Qt::NoButton);
    EXPECT_EQ(bar->value(), 750);
    EXPECT_EQ(seeks(), QList<qint64>({300500, 450749, 450000}));
    EXPECT_FALSE(pc.PlayTrackBarOnDrop);
    EXPECT_FALSE(hint->isVisible());
    pc.SetPlayer(nullptr);
}

} // namespace
