// The video overlay without its window: the picture's rectangle and the
// mapping between overlay and script pixels, the click / long-press machine
// on a clock of the test's own, the coordinate hint and its placement, and
// the wheel and button commands, over the in-process stand-in player.
#include "core/FileProperties.h"
#include "core/TimeCode.h"
#include "editor/Editor.h"
#include "shell/Composition.h"
#include "editor/PlayerControl.h"
#include "editor/VideoOverlay.h"

#include "common/FakePlayer.h"
#include "common/ScriptedHost.h"
#include "common/TestSupport.h"
#include "common/TestText.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

using testsupport::FakePlayer;

// ---------------------------------------------------------------- mapping

struct MappingCase {
    const char* What;
    QSize Overlay;
    // Cast to SubtitleKind below. As the cases show, 1 is SRT, 2 is SSA and 3 is ASS.
    int SubType;
    // The size at which the film is displayed, which for non-square pixels differs from the stored
    // one: 720x576 is passed as 1024x576. A size of 0x0 means that none is known.
    QSize Film;
    QSize Script;
    QRect Rect;     // the picture inside the overlay
    QPoint Press;   // client point
    QPoint Picked;  // script point
};

TEST(VideoOverlayMapping, PictureRectangleAndScriptPoint)
{
    const MappingCase cases[] = {
        {"wide film in a 16:9 overlay: bars above and below, the +1 of the mapping", {960, 540}, 3,
         {1920, 800}, {1920, 1080}, {0, 70, 960, 400}, {480, 270}, {962, 542}},
        {"4:3 film in a 16:9 area: bars left and right", {960, 540}, 3, {640, 480}, {640, 480},
         {120, 0, 720, 540}, {480, 270}, {320, 240}},
        {"the picture's first pixel", {960, 540}, 3, {640, 480}, {640, 480}, {120, 0, 720, 540}, {120, 0},
         {0, 0}},
        {"the picture's last pixel", {960, 540}, 3, {640, 480}, {640, 480}, {120, 0, 720, 540}, {839, 539},
         {640, 480}},
        {"non-square pixels: 720x576 shown as 1024x576 fills a 16:9 overlay", {960, 540}, 3, {1024, 576},
         {720, 576}, {0, 0, 960, 540}, {480, 270}, {360, 289}},
        {"the same film by its stored size would be pillar-boxed", {960, 540}, 3, {720, 576}, {720, 576},
         {142, 0, 675, 540}, {479, 270}, {360, 289}},
        {"script resolution other than the film's", {800, 600}, 3, {1920, 1080}, {1280, 720},
         {0, 75, 800, 450}, {400, 300}, {641, 361}},
        {"SSA letterboxes like ASS", {960, 540}, 2, {1920, 800}, {1920, 1080}, {0, 70, 960, 400}, {0, 70},
         {2, 2}},
        {"SRT: the 384x288 script over the whole overlay", {960, 540}, 1, {1920, 800}, {384, 288},
         {0, 0, 960, 540}, {480, 270}, {192, 144}},
        {"no film size known: the whole overlay", {960, 540}, 3, {0, 0}, {1920, 1080}, {0, 0, 960, 540},
         {959, 539}, {1920, 1080}},
        {"a point in the bar above the picture lies outside the script", {960, 540}, 3, {1920, 800},
         {1920, 1080}, {0, 70, 960, 400}, {10, 10}, {22, -159}},
    };
    for (const MappingCase& c : cases) {
        SCOPED_TRACE(c.What);
        // The film is scaled to fit and centred. 1920x800 in 960x540 becomes 960x400 with bars of
        // (540 - 400) / 2 = 70. An odd remainder is rounded down: (960 - 675) / 2 gives a left
        // edge of 142.
        const QRect r = VideoOverlay::VideoRectFor(c.Overlay, SubtitleKind(c.SubType), c.Film.width(), c.Film.height());
        EXPECT_EQ(r, c.Rect);
        // The offset inside the picture is raised by one, scaled and cut to an integer. For (480,
        // 270) in the first case, x is 481 * 1920 / 960 = 962 and y is 201 * 1080 / 400 = 542. The
        // extra one lets the last pixel reach the full script size: 720 * 640 / 720 = 640. Points
        // in a bar are not clamped: -59 * 1080 / 400 gives -159.
        EXPECT_EQ(VideoOverlay::ClientToPlayRes(c.Press, r, c.Script.width(), c.Script.height()), c.Picked);
    }
    // An empty picture counts one pixel instead of dividing by zero.
    EXPECT_EQ(VideoOverlay::ClientToPlayRes({0, 0}, QRect(0, 0, 0, 0), 1920, 1080), QPoint(1920, 1080));
    // Back to the client: the point under which the script point lies.
    EXPECT_EQ(VideoOverlay::PlayResToClient({962, 542}, QRect(0, 70, 960, 400), 1920, 1080), QPoint(481, 270));
    // The way back adds the picture's offset but takes off no extra pixel, so it is not an exact
    // inverse: above, script x 962 returns to client x 481, although a press at 480 produced it.
    EXPECT_EQ(VideoOverlay::PlayResToClient({0, 0}, QRect(120, 0, 720, 540), 640, 480), QPoint(120, 0));
}

TEST(VideoOverlayHint, ShowsTheMarginsOnlyInTheRightAndLowerHalves)
{
    struct {
        QPoint P;
        // A margin is the script size less the coordinate: 1920 - 1500 = 420 and 1080 - 900 = 180.
        // It appears from half the size on, so 960 shows one and 959 does not.
        const char* Text;
    } const cases[] = {
        {{100, 100}, " 100, 100 "},
        {{1500, 100}, " 1500, 100; 右边距420 "},
        {{100, 900}, " 100, 900; 底边距180 "},
        {{1500, 900}, " 1500, 900; 右边距420; 底边距180 "},
        {{960, 540}, " 960, 540; 右边距960; 底边距540 "}, // the middle counts to the right and lower halves
        {{959, 539}, " 959, 539 "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CoordinateHintText(c.P, 1920, 1080), QString::fromUtf8(c.Text));
}

// ---------------------------------------------------------- press machine

class VideoOverlayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The editor gets a subdirectory of its own, apart from the film file written into dir
        // below.
        ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("tmp"))));
        ed = std::make_unique<ComposedEditor>(dir.filePath(QStringLiteral("tmp")));
        ed->SetHosts(testsupport::HostsOf(host));
        TFileProperties fp;
        fp.Subtitles = SubtitleKind::Ass;
        fp.Encoding = TextEncoding::Utf8;
        // Each call handles one property, and the second is given the result of the first, so the
        // subtitle kind and the encoding both reach the document.
        fp = GetFileProperties(TFilePropertieName::Subtitles, fp);
        ed->Doc.SubTitleFileProperties = GetFileProperties(TFilePropertieName::Encoding, fp);
        // The script is 1920x1080 while the film set below is 1920x800. This is the first mapping
        // case, so the picture is at (0, 70) with 960x400 pixels throughout these tests.
        ed->Doc.SetScriptHeadList({QStringLiteral("[Script Info]"), QStringLiteral("PlayResX: 1920"),
                                   QStringLiteral("PlayResY: 1080")});
        ASSERT_TRUE(ed->Doc.SetEntries({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")},
                                       {TimeLine("00:00:10,000", "00:00:12,000"), TimeLine("00:00:20,000", "00:00:25,000"),
                                        TimeLine("00:00:30,000", "00:00:31,000")},
                                       {kDialoguePrefix, kDialoguePrefix, kDialoguePrefix}));
        // The middle entry, starting at 20 s. The long press seeks relative to this start, and the
        // side buttons can step both ways from here.
        ed->Doc.Selection.SetItemIndex(1);
        ed->Doc.SourceSaved = true;
        ed->PlayMedia.PlayResX = 1920;
        ed->PlayMedia.PlayResY = 800;
        const QString film = dir.filePath(QStringLiteral("a.mkv"));
        ASSERT_TRUE(testsupport::WriteBytes(film, "film"));
        player.Film.LengthMs = 60000;
        ASSERT_TRUE(player.OpenPaused(film));
        ed->PlayMedia.StopTimeStr = MsToTimeStr(60000);
        host.PlayerOpen = true;
        PlayerControlOf(*ed).SetPlayer(&player);
        // Lets the event loop run briefly, then drops the commands recorded so far, so that the
        // tests count only what they cause themselves.
        QTest::qWait(5);
        player.Commands.clear();
        o().ClientSize = QSize(960, 540);
        // Also the length from which a press counts as long: the tests below expect nothing at 390
        // ms and the long press at 400 ms.
        o().DoubleClickTime = 400;
        // Time stands still unless ticks() moves it, so the length of a press does not depend on
        // the speed of the machine.
        o().Clock = [this] { return now; };
        // A fixed text width and hint height make the hint rectangles exact numbers, independent
        // of the installed fonts.
        o().TextWidth = [](const QString&) { return 100; };
        o().HintHeight = 18;
    }
    // The player is a member of the fixture and is attached by raw pointer, so it is detached
    // before the editor goes. The editor may be null here, because TearDown also runs when an
    // assertion in SetUp failed before it was created.
    void TearDown() override
    {
        if (ed)
            PlayerControlOf(*ed).SetPlayer(nullptr);
        ed.reset();
    }
    VideoOverlay& o() { return VideoOverlayOf(*ed); }
    TVideoPick& pick() { return PlayerControlOf(*ed).Pick; }
    // Only the command ids, in the order sent. A test that needs the argument, such as a seek
    // position, reads player.Commands itself.
    QList<quint32> ids() const
    {
        QList<quint32> r;
        for (const auto& c : player.Commands)
            r << c.first;
        return r;
    }
    // Ticks of the long-press timer over Ms milliseconds with the cursor at P.
    VideoOverlay::Tick ticks(int Ms, QPoint P)
    {
        // The clock advances before each tick, in steps of 10 ms. Only the last tick is returned,
        // so a one-time result such as MoveCursor is seen only if the call ends exactly on the
        // tick that gives it.
        VideoOverlay::Tick t;
        for (int i = 0; i < Ms / 10; ++i) {
            now += 10;
            t = o().MoveTimerTimer(P);
        }
        return t;
    }

    QTemporaryDir dir;
    testsupport::ScriptedHost host;
    FakePlayer player;
    std::unique_ptr<Editor> ed;
    qint64 now = 100000;
};

TEST_F(VideoOverlayTest, AShortClickTogglesPlayAndHandsBackTheToolsOwnPoint)
{
    // The point the tool holds before the click. It must survive a short click, although the press
    // itself is recorded at (962, 542).
    pick().ModifyCoor.X = 100;
    pick().ModifyCoor.Y = 200;
    QSignalSpy picked(&o(), &VideoOverlay::PointPicked);
    EXPECT_EQ(o().MouseDown(Qt::LeftButton, {480, 270}), VideoOverlay::PressResult::None);
    EXPECT_TRUE(o().Pressed());
    EXPECT_TRUE(o().Pause) << "the film was paused at the press";
    EXPECT_EQ(pick().MouseDownPoint, QPoint(962, 542));
    EXPECT_EQ(o().VideoRect, QRect(0, 70, 960, 400));
    ticks(300, {480, 270});
    EXPECT_FALSE(o().ColorKeyed()) << "a click shorter than the double-click time picks nothing";
    EXPECT_TRUE(o().OsdPicture().isEmpty());
    o().MouseUp(Qt::LeftButton, {480, 270});
    // The release only marks the end of the press; the next timer tick finishes it, stops the
    // timer and hands the point back.
    const VideoOverlay::Tick t = ticks(10, {480, 270});
    EXPECT_TRUE(t.Stopped);
    EXPECT_FALSE(o().Pressed());
    // The toggle goes out at the press. A short click must add nothing to it, or the film would
    // not simply change between playing and paused.
    EXPECT_EQ(ids(), QList<quint32>{PlayPauseID}) << "one toggle, no pause, no seek";
    EXPECT_TRUE(pick().VideoCoor.Enabled);
    EXPECT_EQ(pick().VideoCoor.X, 100.f);
    EXPECT_EQ(pick().VideoCoor.Y, 200.f);
    EXPECT_TRUE(pick().ModifyCoor.Enabled) << "the tool's point takes every field of the picked one";
    EXPECT_FALSE(pick().PosChangedByUser);
    EXPECT_EQ(picked.count(), 1);
}

TEST_F(VideoOverlayTest, ALongPressPausesOnTheEntryAndPicksTheCursorsPoint)
{
    ed->DoNotClose = 1; // a tool window is open
    // Run before any press, so that the single command expected after the press also proves that
    // an idle tick sends nothing.
    ticks(10, {});      // nothing while no press lasts
    o().MouseDown(Qt::LeftButton, {480, 270});
    EXPECT_EQ(ids(), QList<quint32>{PlayPauseID});
    // Split at 390 ms and 10 ms to pin the limit: exactly 400 ms already counts as long.
    ticks(390, {480, 270});
    EXPECT_FALSE(o().ColorKeyed());
    ticks(10, {480, 270});
    ASSERT_TRUE(o().ColorKeyed()) << "the long press shows from the double-click time on";
    // Paused at the press: back to the current entry's start + 50 ms, paused.
    const QList<quint32> first = ids();
    // Fatal, because the lines below index the commands. The order is the toggle of the press,
    // then the seek, then the pause.
    ASSERT_EQ(first.size(), 3);
    EXPECT_EQ(first[1], quint32(SeekToID));
    EXPECT_EQ(player.Commands[1].second, 20050);
    EXPECT_EQ(first[2], quint32(PauseID));
    EXPECT_TRUE(player.Paused());
    ticks(30, {480, 270});
    // One pause from the tick that began the long press and three from the 30 ms after it.
    EXPECT_EQ(ids().count(PauseID), 4) << "the pause goes to the player on every tick";
    EXPECT_EQ(ids().count(SeekToID), 1) << "the seek only once";

    EXPECT_EQ(o().FCrossPos, QPoint(480, 270));
    EXPECT_EQ(o().MovePos, QPoint(962, 542));
    EXPECT_EQ(pick().VideoCoor.X, 962.f);
    EXPECT_EQ(pick().VideoCoor.Y, 542.f);
    // The margins are measured from the script size: 1920 - 962 = 958 and 1080 - 542 = 538. The
    // point stays disabled while the press lasts and is enabled by the tick after the release.
    EXPECT_EQ(pick().VideoCoor.MarginR, 958.f);
    EXPECT_EQ(pick().VideoCoor.MarginB, 538.f);
    EXPECT_FALSE(pick().VideoCoor.Enabled);
    EXPECT_EQ(o().HintText, QStringLiteral(" 962, 542; 右边距958; 底边距538 "));
    EXPECT_TRUE(o().HintVisible);

    // The drawing, in client pixels.
    const QString picture = o().OsdPicture();
    // Lines are drawn as filled rectangles one pixel thick, so the top edge runs from y 70 to 71.
    // The point marker is a square of five pixels centred on the cursor, from 478 to 483.
    EXPECT_TRUE(picture.contains(QStringLiteral("m 0 70 l 960 70 l 960 71 l 0 71"))) << "frame top";
    EXPECT_TRUE(picture.contains(QStringLiteral("m 0 270 l 960 270 l 960 271 l 0 271"))) << "crosshair across";
    EXPECT_TRUE(picture.contains(QStringLiteral("m 480 70 l 481 70 l 481 470 l 480 470"))) << "crosshair down";
    EXPECT_TRUE(picture.contains(QStringLiteral("m 478 268 l 483 268 l 483 273 l 478 273"))) << "point marker";
    EXPECT_TRUE(picture.contains(QStringLiteral("962, 542")));

    // The mouse moves on; the release lands elsewhere than the start.
    ticks(10, {600, 300});
    EXPECT_EQ(pick().VideoCoor.X, 1202.f);
    o().MouseUp(Qt::LeftButton, {600, 300});
    // x is 601 * 2 = 1202 and y is 231 * 1080 / 400 = 623. This differs from the point of the
    // press, which counts as a change by the user.
    EXPECT_EQ(pick().MouseUpPoint, QPoint(1202, 623));
    EXPECT_TRUE(pick().PosChangedByUser);
    EXPECT_FALSE(ed->Doc.SourceSaved) << "moved while a tool window is open";
    EXPECT_TRUE(ticks(10, {600, 300}).Stopped);
    EXPECT_TRUE(pick().VideoCoor.Enabled);
    // After a long press the tool takes over the picked point, the reverse of a short click, where
    // the tool's point wins.
    EXPECT_EQ(pick().ModifyCoor.X, 1202.f);
    EXPECT_FALSE(o().ColorKeyed());
    EXPECT_FALSE(o().HintVisible);
    EXPECT_TRUE(o().OsdPicture().isEmpty()) << "nothing drawn once released";
    EXPECT_EQ(o().FCrossPos, QPoint(-1, -1));
}

TEST_F(VideoOverlayTest, TheLongPressStartsOnTheToolsPointAndGuideLinesMayStayInTheMiddle)
{
    pick().ModifyCoor.X = 960;
    pick().ModifyCoor.Y = 540;
    pick().ModifyCoor.LineX = true;
    // Playing at the press: no seek back to the entry.
    ASSERT_TRUE(player.SendCommand(PlayID));
    PlayerControlOf(*ed).CommandChangedState(kPlayStatePlaying, 0);
    player.Commands.clear();
    o().MouseDown(Qt::LeftButton, {10, 10});
    EXPECT_FALSE(o().Pause);
    // Ends exactly on the tick at 400 ms, the one that asks for the cursor to be moved. The tool's
    // point (960, 540) lies at client (480, 270), although the press was at (10, 10).
    const VideoOverlay::Tick t = ticks(400, {10, 10});
    EXPECT_TRUE(t.MoveCursor);
    EXPECT_EQ(t.CursorAt, QPoint(480, 270));
    EXPECT_EQ(pick().VideoCoor.X, 962.f) << "the cursor lands on the point, read back with the +1";
    EXPECT_EQ(ids().count(SeekToID), 0);
    EXPECT_FALSE(ticks(10, {100, 100}).MoveCursor) << "only the first tick moves the cursor";
    // The horizontal guide stays in the picture's middle, the vertical one
    // follows the point; no point marker without a tool window.
    const QString picture = o().OsdPicture();
    // With LineX set the horizontal line stays at y 270, which is 70 + 400 / 2, even though the
    // cursor is at y 100. A marker would have started at 98, two pixels before the cursor.
    EXPECT_TRUE(picture.contains(QStringLiteral("m 0 270 l 960 270"))) << picture.toStdString();
    EXPECT_TRUE(picture.contains(QStringLiteral("m 100 70 l 101 70")));
    EXPECT_FALSE(picture.contains(QStringLiteral("m 98 98")));
    o().MouseUp(Qt::LeftButton, {100, 100});
    ticks(10, {100, 100});
    EXPECT_TRUE(pick().PosChangedByUser);
    EXPECT_TRUE(ed->Doc.SourceSaved) << "no tool window: the document stays as saved";
}

TEST_F(VideoOverlayTest, TheHintChangesSidesOnlyAfterLeavingTheOverlay)
{
    o().MouseDown(Qt::LeftButton, {900, 300});
    ticks(400, {900, 300});
    // Right of and above the point, 3 pixels away (540 div 160).
    EXPECT_EQ(o().HintRect, QRect(903, 279, 100, 18));
    ticks(10, {900, 300});
    EXPECT_FALSE(o().SignX);
    EXPECT_EQ(o().HintRect.left(), 797) << "now left of the point";
    ticks(10, {50, 300});
    // 50 - 3 - 100 is -53. The previous hint was still inside, so the side is kept for this tick,
    // and only the next one puts the hint at 50 + 3. Up and down work the same way: -11 first,
    // then 13.
    EXPECT_EQ(o().HintRect.left(), -53) << "stays left while it still was inside";
    ticks(10, {50, 300});
    EXPECT_EQ(o().HintRect.left(), 53);
    ticks(10, {50, 10});
    EXPECT_EQ(o().HintRect.top(), -11);
    ticks(10, {50, 10});
    EXPECT_FALSE(o().SignY);
    EXPECT_EQ(o().HintRect.top(), 13) << "below the point once it left at the top";
    o().MouseUp(Qt::LeftButton, {50, 10});
    ticks(10, {50, 10});
}

TEST_F(VideoOverlayTest, WheelAndButtonsGiveThePlayerCommands)
{
    // The row is the value of MouseWheeCtrl, the column the direction: first up, then down.
    const quint32 expected[5][2] = {{VolumeUpID, VolumeDownID},
                                    {BrightnessUpID, BrightnessDownID},
                                    {ContrastUpID, ContrastDownID},
                                    {HueUpID, HueDownID},
                                    {SaturationUpID, SaturationDownID}};
    // Runs one past the table on purpose: for 5 the wheel adjusts nothing, yet the play command
    // still goes out, as it does before each adjustment.
    for (int ctrl = 0; ctrl <= 5; ++ctrl)
        for (const bool up : {true, false}) {
            SCOPED_TRACE(ctrl * 10 + up);
            PlayerControlOf(*ed).MouseWheeCtrl = ctrl;
            player.Commands.clear();
            o().Wheel(up);
            const QList<quint32> want = ctrl < 5 ? QList<quint32>{PlayID, expected[ctrl][up ? 0 : 1]}
                                                 : QList<quint32>{PlayID};
            EXPECT_EQ(ids(), want);
        }
    player.Commands.clear();
    // The middle button sends its command at once and starts no press, so no release or timer tick
    // is needed to finish it.
    EXPECT_EQ(o().MouseDown(Qt::MiddleButton, {1, 1}), VideoOverlay::PressResult::None);
    EXPECT_EQ(ids(), QList<quint32>{NextAudioID});
    EXPECT_FALSE(o().Pressed());
    EXPECT_EQ(o().MouseDown(Qt::RightButton, {1, 1}), VideoOverlay::PressResult::PopupMenu);
    // Side buttons: the first goes to the next entry, the second back.
    o().XButtonDown(1);
    EXPECT_EQ(ed->Doc.Selection.ItemIndex(), 2);
    o().XButtonDown(2);
    EXPECT_EQ(ed->Doc.Selection.ItemIndex(), 1);
    // The same left button with the last argument set reports VideoWindow, where the default
    // reports None.
    EXPECT_EQ(o().MouseDown(Qt::LeftButton, {1, 1}, true), VideoOverlay::PressResult::VideoWindow);
}

TEST_F(VideoOverlayTest, TheTimeHintShowsOnlyWhileColorKeyed)
{
    // The hint is stored but not drawn until the colour key is set. Its box starts at the given
    // point and takes the fixed text size: 40 + 100 = 140 and 500 + 18 = 518.
    o().ShowDropHint(QStringLiteral("00:01:02"), {40, 500});
    EXPECT_TRUE(o().OsdPicture().isEmpty());
    o().SetColorKey();
    const QString picture = o().OsdPicture();
    EXPECT_TRUE(picture.contains(QStringLiteral("m 40 500 l 140 500 l 140 518 l 40 518"))) << picture.toStdString();
    // The brace closes an ASS override block, so this checks that the text follows the style tags
    // directly.
    EXPECT_TRUE(picture.contains(QStringLiteral("}00:01:02")));
    EXPECT_FALSE(picture.contains(QStringLiteral("&HFFFFFE&"))) << "no frame without a press";
    o().HideDropHint();
    EXPECT_TRUE(o().OsdPicture().isEmpty());
    // Leaves the colour-keyed state again, the counterpart of SetColorKey.
    o().SetAlpha();
    EXPECT_FALSE(o().ColorKeyed());
}

TEST_F(VideoOverlayTest, ToolWindowThatMovesLinesGetsTheMoveCursorAndNoPointMarker)
{
    ed->DoNotClose = 1;
    pick().LineScaleMoveMode = true;
    // This point would pull the cursor to (480, 270) in the ordinary mode. It is set so that the
    // missing cursor move below is due to LineScaleMoveMode and not to the lack of a point.
    pick().ModifyCoor.X = 960;
    pick().ModifyCoor.Y = 540;
    EXPECT_EQ(o().MouseDown(Qt::LeftButton, {200, 200}), VideoOverlay::PressResult::MoveCursorShape);
    EXPECT_FALSE(pick().VideoCoor.SetCursor);
    EXPECT_FALSE(ticks(400, {200, 200}).MoveCursor) << "the cursor stays where the drag starts";
    // A marker around the cursor at (200, 200) would begin at 198. It is left out here even though
    // a tool window is open.
    EXPECT_FALSE(o().OsdPicture().contains(QStringLiteral("m 198 198")));
    o().MouseUp(Qt::LeftButton, {200, 200});
    ticks(10, {200, 200});
    // Press and release are at the same point, so even a long press counts as no change by the
    // user.
    EXPECT_FALSE(pick().PosChangedByUser);
}

} // namespace
