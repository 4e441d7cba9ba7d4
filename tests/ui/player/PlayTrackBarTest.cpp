// The play track bar in the main window against the stand-in player: a
// press moves the thumb and seeks at the release (whole seconds), a drag
// seeks at every step (with milliseconds) while the time hint follows the
// cursor, and the release clears the drag. With the film paused in the play
// tab, the bar and the time panel go where each seek took the film.
#include "core/TimeCode.h"
#include "platform/Registry.h"
#include "editor/Editor.h"
#include "editor/PlayerControl.h"
#include "ui/player/PlayTrackBar.h"
#include "ui/shell/MainForm.h"
#include "common/WidgetSupport.h"
#include "ui/shell/Program.h"

#include "common/FakePlayer.h"
#include "common/MainFormSupport.h"
#include "common/MediaClip.h"
#include "common/TestSupport.h"
#include "ui/player/PlayTab.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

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

// A seek while the film is paused moves the bar and the time panel to where
// the film now stands: by a command, by the list, by a click on the bar.
TEST(PlayTrackBar, ThePausedFilmsBarAndTimeFollowEachSeek)
{
    QTemporaryDir config;
    RegistryFolderScope store{config.path()};
    QTemporaryDir files;
    const QString doc = files.filePath(QStringLiteral("paused.srt"));
    ASSERT_TRUE(testsupport::WriteBytes(doc, "1\r\n00:00:00,200 --> 00:00:00,400\r\none\r\n\r\n"
                                             "2\r\n00:00:01,300 --> 00:00:01,500\r\ntwo\r\n"));
    // 1.6 s: a release seeks by whole seconds of the length, so the film
    // lands short of where the bar was clicked.
    QString whyNot;
    const QString film = testsupport::MakeMediaFile(
        files.path(), QStringLiteral("paused.mkv"),
        {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
         QStringLiteral("testsrc=duration=1.6:size=64x48:rate=10"), QStringLiteral("-pix_fmt"),
         QStringLiteral("yuv420p")},
        &whyNot);
    if (film.isEmpty())
        GTEST_SKIP() << whyNot.toStdString();

    auto w = testsupport::StartMainForm({QStringLiteral("lumetra"), doc});
    w->resize(1000, 700);
    Editor& ed = w->editor();
    ed.Actions.SetChecked(ActionId::Action_ShowTimeString, true);
    // A jump would otherwise start the film (跳转后播放).
    ed.Actions.SetChecked(ActionId::Action_GotoPlay, false);
    ed.Settings.SkipStep = 300;
    ed.Settings.BackStep = 300;
    ed.Settings.GoToBeforeDelay = 0;
    ed.Paths.MPlayerCommand = QStringLiteral("stand-in");
    PlayTab* tab = w->playTab();
    testsupport::FakePlayer* player = nullptr;
    tab->NewBackend = [&player](QObject* Parent) {
        player = new testsupport::FakePlayer(Parent);
        player->Film.LengthMs = 1600;
        return player;
    };
    QSignalSpy opened(tab, &PlayTab::PlayerOpened);
    ASSERT_TRUE(tab->PlayMediaFile(film, false));
    ASSERT_TRUE(opened.wait(3000));
    ASSERT_TRUE(ed.Actions.Execute(ActionId::Action_Pause));
    testsupport::Settle();
    ASSERT_TRUE(player->Paused());
    ed.PlayMedia.StopTimeStr = MsToTimeStr(1600);
    auto* bar = w->findChild<PlayTrackBar*>(QStringLiteral("PlayTrackBar"));
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    ed.Doc.Selection.SetItemIndex(0);

    struct Step {
        const char* Name;
        std::function<void()> Seek;
        qint64 Lands; // where the film stands afterwards
    };
    const QList<Step> steps = {
        {"to the start", [&] { PlayerControlOf(ed).MPCGoToTime(QStringLiteral("00:00:00,000"), 0); }, 0},
        {"a step forward", [&] { ed.Actions.Execute(ActionId::Action_goSkip); }, 300},
        {"the next entry", [&] { ed.Actions.Execute(ActionId::Action_SkipNext); }, 1300},
        {"a step back", [&] { ed.Actions.Execute(ActionId::Action_goBack); }, 1000},
        {"a click at three quarters", [&] {
             bar->resize(1015, bar->height()); // 1000 pixels of travel
             const int left = bar->x();
             Mouse(bar, QEvent::MouseMove, left + 6 + 100, Qt::NoButton);
             Mouse(bar, QEvent::MouseButtonPress, left + 6 + 750, Qt::LeftButton);
             Mouse(bar, QEvent::MouseButtonRelease, left + 6 + 750, Qt::NoButton);
         }, 750},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.Name);
        s.Seek();
        testsupport::Settle();
        ASSERT_EQ(player->Position(), s.Lands);
        EXPECT_TRUE(player->Paused());
        EXPECT_NEAR(bar->value(), s.Lands * 1000 / 1600, 1);
        EXPECT_TRUE(tab->TimePanel()->text().startsWith(MsToTimeStr(int(s.Lands))))
            << tab->TimePanel()->text().toStdString();
    }
    tab->MPCClose(true);
    QTest::qWait(50);
}

} // namespace
