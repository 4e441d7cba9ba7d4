// The video overlay's window side on the offscreen screen: mouse events on
// the video window it lies over reach the overlay (wheel, middle, side and
// right buttons, a long left press drawn on the player's display in the
// window's pixels), and it lets go of a window it no longer lies over.
#include "ui/player/VideoMaskForm.h"
#include "ui/shell/MainForm.h"
#include "common/WidgetSupport.h"
#include "ui/shell/Program.h"

#include "common/FakePlayer.h"
#include "common/TestSupport.h"
#include "core/MsgBox.h"
#include "editor/Editor.h"
#include "editor/FileCommands.h"
#include "editor/PlayerControl.h"

#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

using testsupport::FakePlayer;

void Wheel(QWidget& W, int Delta)
{
    const QPointF at(10, 10);
    QWheelEvent e(at, W.mapToGlobal(at), QPoint(), QPoint(0, Delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(&W, &e);
}

TEST(VideoMaskForm, MouseOnTheVideoWindowReachesTheOverlay)
{
    QTemporaryDir dir;
    const QString srt = dir.filePath(QStringLiteral("a.srt"));
    ASSERT_TRUE(testsupport::WriteBytes(srt, "1\r\n00:00:01,000 --> 00:00:02,000\r\none\r\n\r\n"
                                             "2\r\n00:00:03,000 --> 00:00:04,000\r\ntwo\r\n\r\n"));
    const std::unique_ptr<TMainForm> formOwner = ComposeProgram(testsupport::TestWorld());
    TMainForm& form = *formOwner;
    Editor& ed = form.editor();
    ASSERT_TRUE(OpenSourceFile(ed, srt, 0, 0, -1));
    ed.Doc.Selection.SetItemIndex(0);
    FakePlayer player;
    ASSERT_TRUE(player.OpenPaused(srt));
    ed.PlayMedia.StopTimeStr = QStringLiteral("00:00:10,000");
    PlayerControl& pc = PlayerControlOf(ed);
    pc.SetPlayer(&player);

    auto* mask = form.findChild<TVideoMaskForm*>(QStringLiteral("VideoMaskForm"));
    ASSERT_NE(mask, nullptr);
    QWidget video;
    video.resize(320, 240);
    video.show();
    mask->Attach(&video);
    player.Commands.clear();

    Wheel(video, 120);
    Wheel(video, -120);
    ASSERT_EQ(player.Commands.size(), 4);
    EXPECT_EQ(player.Commands[1].first, quint32(VolumeUpID));
    EXPECT_EQ(player.Commands[3].first, quint32(VolumeDownID));

    player.Commands.clear();
    QTest::mouseClick(&video, Qt::MiddleButton);
    ASSERT_EQ(player.Commands.size(), 1);
    EXPECT_EQ(player.Commands[0].first, quint32(NextAudioID));
    QTest::mouseClick(&video, Qt::BackButton);
    EXPECT_EQ(ed.Doc.Selection.ItemIndex(), 1) << "the first side button goes to the next entry";
    QTest::mouseClick(&video, Qt::ForwardButton);
    EXPECT_EQ(ed.Doc.Selection.ItemIndex(), 0);

    QTest::mouseClick(&video, Qt::RightButton);
    auto* menu = form.findChild<QMenu*>(QStringLiteral("MovieAdvPopupMenu"));
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    menu->hide();

    // The menu's wheel choice: contrast, until the color reset.
    auto* contrast = menu->findChild<QAction*>(QStringLiteral("WheelContrast"));
    ASSERT_NE(contrast, nullptr);
    EXPECT_EQ(contrast->text(), InterfaceText(QStringLiteral("对比度")));
    contrast->trigger();
    EXPECT_EQ(pc.MouseWheeCtrl, 2);
    player.Commands.clear();
    Wheel(video, 120);
    ASSERT_EQ(player.Commands.size(), 2);
    EXPECT_EQ(player.Commands[1].first, quint32(ContrastUpID));
    ASSERT_TRUE(ed.Actions.Execute(QStringLiteral("Action_ResetColor")));
    auto* wheelMenu = qobject_cast<QMenu*>(contrast->parent());
    ASSERT_NE(wheelMenu, nullptr);
    EXPECT_EQ(wheelMenu->title(), InterfaceText(QStringLiteral("鼠标滚轮控制")));
    Q_EMIT wheelMenu->aboutToShow();
    EXPECT_FALSE(contrast->isChecked());
    EXPECT_TRUE(menu->findChild<QAction*>(QStringLiteral("WheelVolume"))->isChecked());

    // A long left press draws over the film in the window's own pixels and
    // takes it away at the release.
    QTest::mousePress(&video, Qt::LeftButton, {}, QPoint(160, 120));
    for (int i = 0; i < 100 && player.Osd.isEmpty(); ++i)
        QTest::qWait(10);
    ASSERT_TRUE(player.Osd.contains(TVideoMaskForm::kOsdId));
    EXPECT_EQ(player.OsdSpace, QSize(320, 240));
    QTest::mouseRelease(&video, Qt::LeftButton, {}, QPoint(160, 120));
    for (int i = 0; i < 100 && !pc.Pick.VideoCoor.Enabled; ++i)
        QTest::qWait(10);
    EXPECT_TRUE(pc.Pick.VideoCoor.Enabled);
    EXPECT_TRUE(player.Osd.isEmpty());

    // Let go: the window's events are its own again.
    mask->Attach(nullptr);
    player.Commands.clear();
    Wheel(video, 120);
    EXPECT_TRUE(player.Commands.isEmpty());
    pc.SetPlayer(nullptr);
}

} // namespace
