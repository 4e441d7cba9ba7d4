// Picking a point on the embedded film: a real press and hold of the X
// pointer (the X test extension, loaded at run time) on the picture reaches
// the editor's video window, not mpv; after the double-click time the
// crosshair shows over the film, and the release hands the point over in the
// script's pixels, which differ from the film's.
#include "PlayWindowSupport.h"
#include "XPointer.h"

#include "common/TestSupport.h"
#include "editor/Editor.h"
#include "editor/FileCommands.h"
#include "editor/PlayerControl.h"
#include "editor/VideoOverlay.h"
#include "ui/player/PlayTab.h"
#include "ui/player/VideoMaskForm.h"
#include "ui/shell/MainForm.h"
#include "ui/shell/Program.h"

#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Pixels of Image that are clearly red.
int RedPixels(const QImage& Image)
{
    int n = 0;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x) {
            const QRgb p = Image.pixel(x, y);
            if (qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60)
                ++n;
        }
    return n;
}

TEST(VideoMask, PressAndHoldOnThePicturePicksTheScriptPoint)
{
    NEED_PLAYER()
    XPointer pointer;
    if (!pointer.Ready())
        GTEST_SKIP() << "the X test extension cannot be loaded";

    QTemporaryDir dir;
    ASSERT_TRUE(MakeClip(ffmpeg, dir.filePath(QStringLiteral("clip.mp4"))));
    // A 1280 x 720 script over a 320 x 240 (4:3) film.
    const QString ass = dir.filePath(QStringLiteral("clip.ass"));
    ASSERT_TRUE(testsupport::WriteBytes(
        ass, "[Script Info]\r\nScriptType: v4.00+\r\nPlayResX: 1280\r\nPlayResY: 720\r\n\r\n[V4+ Styles]\r\n"
             "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, "
             "Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, "
             "Alignment, MarginL, MarginR, MarginV, Encoding\r\n"
             "Style: Default,Arial,40,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,2,0,2,"
             "10,10,10,1\r\n\r\n[Events]\r\n"
             "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n"
             "Dialogue: 0,0:00:00.00,0:00:09.00,Default,,0,0,0,,PICK\r\n"));

    const std::unique_ptr<TMainForm> formOwner = ComposeProgram(testsupport::TestWorld());

    TMainForm& form = *formOwner;
    form.resize(1240, 790);
    form.move(0, 0);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    Editor& ed = form.editor();
    ASSERT_TRUE(OpenSourceFile(ed, ass, 0, 0, -1));
    ed.Paths.MPlayerCommand = mpv;
    ASSERT_TRUE(ed.Actions.Execute(QStringLiteral("Action_Play")));
    ASSERT_TRUE(WaitForFilmOpen(*form.playTab()));
    QWidget* video = form.playTab()->VideoWindow();
    ASSERT_NE(video, nullptr);
    auto* mask = form.findChild<TVideoMaskForm*>(QStringLiteral("VideoMaskForm"));
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->Attached(), video) << "the overlay lies over the play tab's video window";
    // The video area with the focus (as a press gives it) has no margin;
    // measure the picture once that is laid out.
    QWidget* panel = form.findChild<QWidget*>(QStringLiteral("MoviePanel"));
    ASSERT_NE(panel, nullptr);
    form.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    panel->setFocus(Qt::OtherFocusReason);
    QTest::qWait(600); // the first frame reaches the window

    // Where mpv shows the 4:3 film inside the window.
    const int w = video->width(), h = video->height();
    QRect picture = w * 3 > h * 4 ? QRect((w - h * 4 / 3) / 2, 0, h * 4 / 3, h) : QRect(0, (h - w * 3 / 4) / 2, w, w * 3 / 4);
    const QPoint target = picture.topLeft() + QPoint(picture.width() * 3 / 4, picture.height() / 4);
    TVideoPick& pick = PlayerControlOf(ed).Pick;
    pick.VideoCoor.Enabled = false;

    pointer.MoveTo(video->mapToGlobal(target));
    pointer.Button(true);
    // Held past the double-click time: the long press shows the crosshair.
    VideoOverlay& overlay = VideoOverlayOf(ed);
    for (QDeadlineTimer until(testsupport::kPatientWaitMs); !overlay.ColorKeyed() && !until.hasExpired();)
        QTest::qWait(20);
    EXPECT_TRUE(overlay.Pressed()) << "the press reached the editor's window, not the player";
    EXPECT_TRUE(overlay.ColorKeyed());
    EXPECT_TRUE(overlay.HintVisible);
    // The crosshair is drawn over the film by the player's display.
    const QPoint at = video->mapToGlobal(QPoint(0, 0));
    QImage shot;
    for (QDeadlineTimer until(testsupport::kPatientWaitMs); !until.hasExpired();) {
        QTest::qWait(40);
        shot = QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), w, h).toImage();
        if (RedPixels(shot) > picture.width() / 2)
            break;
    }
    if (const QString keep = qEnvironmentVariable("LUMETRA_OVERLAY_SHOT"); !keep.isEmpty())
        QGuiApplication::primaryScreen()->grabWindow(0).save(keep);
    EXPECT_GT(RedPixels(shot), picture.width() / 2) << "a red line across the picture";
    EXPECT_FALSE(pick.VideoCoor.Enabled) << "nothing handed over while the button is held";

    pointer.Button(false);
    for (QDeadlineTimer until(testsupport::kPatientWaitMs); !pick.VideoCoor.Enabled && !until.hasExpired();)
        QTest::qWait(10);
    ASSERT_TRUE(pick.VideoCoor.Enabled);
    // Three quarters across and a quarter down the picture, in 1280 x 720.
    EXPECT_NEAR(pick.VideoCoor.X, 960, 5);
    EXPECT_NEAR(pick.VideoCoor.Y, 180, 5);
    EXPECT_NEAR(pick.VideoCoor.MarginR, 320, 5);
    EXPECT_NEAR(pick.VideoCoor.MarginB, 540, 5);
    EXPECT_EQ(pick.ModifyCoor.X, pick.VideoCoor.X);
    EXPECT_FALSE(overlay.Pressed());
    EXPECT_TRUE(PlayerControlOf(ed).Position.Paused()) << "the long press left the film paused";

    ASSERT_TRUE(ed.Actions.Execute(QStringLiteral("Action_Play")));
    ASSERT_TRUE(WaitForPlayerGone(*form.playTab()));
    EXPECT_EQ(mask->Attached(), nullptr);
}

} // namespace
