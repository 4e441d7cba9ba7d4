// The video window states and the play track bar without windows: the
// next-window cycle and its short cut without the track panel, the floating,
// embed and full-screen commands with their visibility, the editor pane
// remembered across the floating window, the floating window's rectangle;
// the track bar's position under the cursor, its drag and release seeks and
// its mouse flags, against the stand-in player.
#include "core/TimeCode.h"
#include "editor/Editor.h"
#include "shell/Composition.h"
#include "commands/view/PaneLayout.h"
#include "commands/player/PlayTrackSeek.h"
#include "editor/PlayerControl.h"
#include "editor/Settings.h"
#include "editor/VideoWindows.h"

#include "common/FakePlayer.h"
#include "common/ScriptedHost.h"
#include "common/TestSupport.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

using testsupport::FakePlayer;

// The windows as a record of what was asked of them.
class FakeWindows : public VideoWindowHost {
public:
    bool FloatingShown() const override { return floating; }
    void ShowFloating() override
    {
        floating = true;
        maximised = false;
        calls << QStringLiteral("float");
    }
    void MaximizeFloating(bool Max, const QRect& Rect) override
    {
        maximised = Max;
        if (!Max)
            normal = Rect;
        calls << (Max ? QStringLiteral("max") : QStringLiteral("normal"));
    }
    void SetTrackPanelShown(bool Shown) override { track = Shown; }
    bool TrackPanelShown() const override { return track; }
    void EmbedVideo(bool EditorPage) override
    {
        floating = false;
        maximised = false;
        editorPage = EditorPage;
        calls << QStringLiteral("embed");
    }

    bool floating = false;
    bool maximised = false;
    bool track = true;
    bool editorPage = false;
    QRect normal;
    QStringList calls;
};

class VideoWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("tmp"))));
        ed = std::make_unique<ComposedEditor>(dir.filePath(QStringLiteral("tmp")));
        EditorHosts hosts = testsupport::HostsOf(host);
        hosts.VideoWindows = &windows;
        ed->SetHosts(hosts);
        ASSERT_TRUE(testsupport::WriteBytes(dir.filePath(QStringLiteral("a.mkv")), "film"));
    }
    void TearDown() override
    {
        if (ed)
            PlayerControlOf(*ed).SetPlayer(nullptr);
        ed.reset();
    }
    void start(qint64 LengthMs)
    {
        player.Film.LengthMs = LengthMs;
        ASSERT_TRUE(player.OpenPaused(dir.filePath(QStringLiteral("a.mkv"))));
        ed->PlayMedia.StopTimeStr = MsToTimeStr(int(LengthMs));
        host.PlayerOpen = true;
        PlayerControlOf(*ed).SetPlayer(&player);
    }
    VideoWindows& vw() { return VideoWindowsOf(*ed); }
    Action& act(const char* Name) { return *ed->Actions.Find(QString::fromLatin1(Name)); }
    bool run(const char* Name) { return ed->Actions.Execute(QString::fromLatin1(Name)); }
    QList<qint64> seeks() const
    {
        QList<qint64> r;
        for (const auto& c : player.Commands)
            if (c.first == SeekToID)
                r << c.second;
        return r;
    }

    QTemporaryDir dir;
    testsupport::ScriptedHost host;
    FakePlayer player;
    FakeWindows windows;
    std::unique_ptr<Editor> ed;
};

TEST_F(VideoWindowsTest, NextWindowCyclesThroughTheFourStates)
{
    start(60000);
    struct Step {
        int State;
        bool Floating, Maximised, Track;
        const char* Caption;
    };
    const Step steps[] = {
        {0, false, false, true, "切换到悬浮窗"},
        {1, true, false, true, "切换到全屏窗口"},
        {2, true, true, true, "切换到全屏画面"},
        {3, true, true, false, "嵌入到主窗口"},
        {0, false, false, true, "切换到悬浮窗"},
    };
    for (int i = 0; i < 5; ++i) {
        if (i > 0) {
            ASSERT_TRUE(run("Action_MovieWindow"));
        }
        ed->Actions.UpdateAll();
        const Step& s = steps[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(vw().FullScreen, s.State);
        EXPECT_EQ(windows.floating, s.Floating);
        EXPECT_EQ(windows.maximised, s.Maximised);
        EXPECT_EQ(windows.track, s.Track);
        EXPECT_EQ(act("Action_MovieWindow").Caption, QString::fromUtf8(s.Caption));
        // Which of the window commands the menu offers in this state.
        EXPECT_EQ(act("Action_NewScreen").Visible, !s.Floating);
        EXPECT_EQ(act("Action_BackMainForm").Visible, s.Floating);
        EXPECT_EQ(act("Action_FullScreen").Visible, !s.Maximised);
        EXPECT_EQ(act("Action_ExitFullScr").Visible, s.Maximised);
        EXPECT_EQ(act("Action_ShowPlayTrack").Visible, s.Maximised);
        EXPECT_EQ(act("Action_ShowPlayTrack").Checked, s.Track);
    }
    EXPECT_EQ(windows.calls, QStringList({"float", "max", "embed"}));
}

TEST_F(VideoWindowsTest, FullScreenWithoutTheTrackPanelGoesStraightToThePictureOnly)
{
    start(60000);
    ASSERT_TRUE(run("Action_MovieWindow"));
    ASSERT_EQ(vw().FullScreen, 1);
    act("Action_ShowPlayTrack").Checked = false;
    vw().VideoWindow();
    EXPECT_EQ(vw().FullScreen, 3);
    EXPECT_FALSE(windows.track);
    // The track command toggles the panel and the state while full screen.
    ASSERT_TRUE(run("Action_ShowPlayTrack"));
    EXPECT_EQ(vw().FullScreen, 2);
    EXPECT_TRUE(windows.track);
    ASSERT_TRUE(run("Action_ShowPlayTrack"));
    EXPECT_EQ(vw().FullScreen, 3);
    // Leaving full screen comes back to the floating window with its panel
    // at the remembered rectangle.
    ed->Settings.VideoFormRect = QRect(30, 40, 640, 360);
    ASSERT_TRUE(run("Action_ExitFullScr"));
    EXPECT_EQ(vw().FullScreen, 1);
    EXPECT_TRUE(windows.track);
    EXPECT_FALSE(windows.maximised);
    EXPECT_EQ(windows.normal, QRect(30, 40, 640, 360));
}

TEST_F(VideoWindowsTest, CommandsFromEveryStateLandWhereTheyShould)
{
    start(60000);
    // Full screen straight from the embedded film opens the floating
    // window first.
    ASSERT_TRUE(run("Action_FullScreen"));
    EXPECT_EQ(vw().FullScreen, 2);
    EXPECT_EQ(windows.calls, QStringList({"float", "max"}));
    // Embedding (the minimise button runs the same command) from full screen.
    ASSERT_TRUE(run("Action_BackMainForm"));
    EXPECT_EQ(vw().FullScreen, 0);
    EXPECT_FALSE(windows.floating);
    // The floating command shows the window and the state says so; a second
    // one changes nothing.
    ASSERT_TRUE(run("Action_NewScreen"));
    EXPECT_EQ(vw().FullScreen, 1);
    vw().ShowVideoPlayForm();
    EXPECT_EQ(windows.calls.count(QStringLiteral("float")), 2);
    // Embedding with nothing floating does nothing.
    ASSERT_TRUE(run("Action_BackMainForm"));
    windows.calls.clear();
    vw().CloseVideoPlayForm();
    EXPECT_TRUE(windows.calls.isEmpty());
    EXPECT_EQ(vw().FullScreen, 0);
}

TEST_F(VideoWindowsTest, TheEditorPaneIsRememberedAcrossTheFloatingWindow)
{
    start(60000);
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        act("Action_MovieEditor").Checked = on;
        ASSERT_TRUE(run("Action_NewScreen"));
        EXPECT_FALSE(act("Action_MovieEditor").Checked) << "no editor pane while the video floats";
        EXPECT_EQ(vw().MovieEditor, on);
        ASSERT_TRUE(run("Action_BackMainForm"));
        EXPECT_EQ(act("Action_MovieEditor").Checked, on);
        EXPECT_EQ(windows.editorPage, on) << "the editor page comes to the front when the pane was on";
    }
}

TEST_F(VideoWindowsTest, WithoutAPlayerTheWindowCommandsRest)
{
    ed->Actions.UpdateAll();
    EXPECT_FALSE(act("Action_MovieWindow").Enabled);
    EXPECT_FALSE(act("Action_NewScreen").Visible);
    EXPECT_FALSE(act("Action_FullScreen").Visible);
    EXPECT_FALSE(act("Action_BackMainForm").Visible);
    EXPECT_FALSE(run("Action_MovieWindow"));
    EXPECT_EQ(vw().FullScreen, 0);
    EXPECT_TRUE(windows.calls.isEmpty());
}

TEST_F(VideoWindowsTest, TheFloatingRectangleIsKeptOnlyFromTheNormalState)
{
    ed->Settings.VideoFormRect = QRect(1, 2, 800, 600);
    vw().FloatingHidden(QRect(0, 0, 1280, 800), false);
    EXPECT_EQ(ed->Settings.VideoFormRect, QRect(1, 2, 800, 600));
    vw().FloatingHidden(QRect(50, 60, 700, 400), true);
    EXPECT_EQ(ed->Settings.VideoFormRect, QRect(50, 60, 700, 400));
}

TEST(PanelsReSize, PanesStayInsideTheirRoom)
{
    struct Case {
        int Size;
        bool SideBySide;
        int Expected;
    };
    // User panel 900 x 600 with a 150 high calibration panel, minimum 100.
    const Case cases[] = {
        {300, false, 300}, {400, false, 350}, {50, false, 100}, {850, true, 800}, {50, true, 100}, {500, true, 500},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PageControlSizeLimit(c.Size, c.SideBySide, 900, 600, 150, 100), c.Expected)
            << c.Size << (c.SideBySide ? " side by side" : " stacked");
    // The editor pane under the video: room 300 leaves it 100..200; a page
    // too small for both keeps the minimum.
    EXPECT_EQ(PanelsReSizeLimit(250, 300, 100), 200);
    EXPECT_EQ(PanelsReSizeLimit(20, 300, 100), 100);
    EXPECT_EQ(PanelsReSizeLimit(150, 150, 100), 100);
}

TEST(PlayTrackSeekMaths, PositionUnderTheCursor)
{
    struct Case {
        double X;
        int Left, Width, Expected;
    };
    // A bar 1015 wide at 1: 1000 pixels of travel.
    const Case cases[] = {
        {7, 1, 1015, 0},      {507, 1, 1015, 500},  {1007, 1, 1015, 1000}, {0, 1, 1015, 0},
        {2000, 1, 1015, 1000}, {7.5, 1, 1015, 0},   {8.5, 1, 1015, 2},      {257, 1, 515, 500},
        {100, 1, 15, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlayTrackSeek::PositionAt(c.X, c.Left, c.Width), c.Expected) << c.X << " in " << c.Width;
}

TEST(PlayTrackSeekMaths, DragAndReleaseTimes)
{
    struct Case {
        const char* Duration;
        int Position;
        const char* Drag;
        const char* Release;
    };
    const Case cases[] = {
        {"00:10:00,999", 500, "00:05:00,500", "00:05:00,000"},
        {"00:00:04,600", 1000, "00:00:04,600", "00:00:04,000"},
        {"01:30:00,000", 1, "00:00:05,400", "00:00:05,400"},
        {"00:00:00,000", 700, "00:00:00,000", "00:00:00,000"},
        {"", 500, "", ""},
    };
    for (const Case& c : cases) {
        const QString d = QString::fromLatin1(c.Duration);
        EXPECT_EQ(PlayTrackSeek::DragTime(d, c.Position), QString::fromLatin1(c.Drag)) << c.Duration;
        EXPECT_EQ(PlayTrackSeek::ReleaseTime(d, c.Position), QString::fromLatin1(c.Release)) << c.Duration;
    }
    EXPECT_EQ(PlayTrackSeek::HintText(QStringLiteral("00:05:00,500")), QStringLiteral("00:05:00"));
}

TEST_F(VideoWindowsTest, ATrackBarPressSeeksAtTheReleaseAndADragSeeksAsItGoes)
{
    start(600999); // 00:10:00,999
    PlayTrackSeek bar(*ed);
    PlayerControl& pc = PlayerControlOf(*ed);
    int position = 0;

    // Hover, press and release at 250: the thumb jumps at the press, the
    // seek (whole seconds) at the release.
    bar.MouseMove();
    bar.AfterMessage();
    EXPECT_FALSE(pc.PlayTrackBarOnDrop);
    EXPECT_FALSE(bar.LeftButtonDown(250, position)) << "a move was seen: no seek at the press";
    EXPECT_EQ(position, 250);
    EXPECT_EQ(bar.PositionChanged(position), QString()) << "the press itself does not seek";
    bar.AfterMessage();
    EXPECT_TRUE(seeks().isEmpty());
    EXPECT_EQ(bar.LeftButtonUp(250, position), QStringLiteral("00:02:30,000"));
    bar.AfterMessage();
    EXPECT_EQ(seeks(), QList<qint64>({150000}));
    EXPECT_FALSE(bar.OnDown || bar.OnMove || pc.PlayTrackBarOnDrop) << "the release clears the three flags";

    // A press without a move since the last release shows the time at once.
    EXPECT_TRUE(bar.LeftButtonDown(100, position));
    EXPECT_EQ(bar.ShowPlayTrackBarTime(position), QStringLiteral("00:01:00,100"));
    bar.AfterMessage();
    EXPECT_FALSE(pc.PlayTrackBarOnDrop);
    // Moving with the button held is a drag: every position seeks with the
    // milliseconds, and the state tick leaves the bar alone.
    bar.MouseMove();
    bar.AfterMessage();
    EXPECT_TRUE(pc.PlayTrackBarOnDrop);
    EXPECT_EQ(bar.PositionChanged(500), QStringLiteral("00:05:00,500"));
    EXPECT_EQ(PlayTrackSeek::HintText(bar.PositionChanged(750)), QStringLiteral("00:07:30"));
    EXPECT_EQ(pc.GetVideoStateTimerTimer().TrackPosition, -1);
    // The release during a drag keeps the dragged position.
    position = 750;
    EXPECT_EQ(bar.LeftButtonUp(20, position), QStringLiteral("00:07:30,000"));
    EXPECT_EQ(position, 750);
    bar.AfterMessage();
    EXPECT_EQ(seeks(), QList<qint64>({150000, 60100, 300500, 450749, 450000}));
    EXPECT_FALSE(pc.PlayTrackBarOnDrop);
}

} // namespace
