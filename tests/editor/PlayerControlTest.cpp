// The editor driving a player (the in-process stand-in): seeking to entries
// and by steps, the range guard, play-this pausing at its end, tracing on the
// state tick, stamping the time fields from the position, the working copy
// with its information line and its hand-over, and the player actions'
// enabled states.
#include "core/FileProperties.h"
#include "core/FileRoutines.h"
#include "core/MsgBox.h"
#include "core/TimeCode.h"
#include "bilingual/AutoS2T.h"
#include "editor/Editor.h"
#include "shell/Composition.h"
#include "editor/PlayerControl.h"
#include "editor/TimeCommands.h"
#include "player/MediaProperties.h"
#include "script/ScriptHead.h"

#include "common/FakePlayer.h"
#include "common/ReversibleCommand.h"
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
using testsupport::ScriptedMsgBox;

class PlayerControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("tmp"))));
        ed = std::make_unique<ComposedEditor>(dir.filePath(QStringLiteral("tmp")));
        ed->SetHosts(testsupport::HostsOf(host));
        TFileProperties fp;
        fp.Subtitles = SubtitleKind::Srt;
        fp.Encoding = TextEncoding::Utf8;
        fp = GetFileProperties(TFilePropertieName::Subtitles, fp);
        ed->Doc.SubTitleFileProperties = GetFileProperties(TFilePropertieName::Encoding, fp);
        ed->Doc.SourceFileName = dir.filePath(QStringLiteral("a.srt"));
        ed->Doc.ModifyFileName = dir.filePath(QStringLiteral("tmp/a.srt"));
        ASSERT_TRUE(ed->Doc.SetEntries({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")},
                                       {TimeLine("00:00:10,000", "00:00:12,000"), TimeLine("00:00:20,000", "00:00:25,000"),
                                        TimeLine("00:00:30,000", "00:00:31,000")},
                                       {kDialoguePrefix, kDialoguePrefix, kDialoguePrefix}));
        ed->Doc.ModifySaved = true;
        ed->Doc.SourceSaved = true;
        film = dir.filePath(QStringLiteral("a.mkv"));
        ASSERT_TRUE(testsupport::WriteBytes(film, "film"));
    }
    void TearDown() override
    {
        if (ed)
            PlayerControlOf(*ed).SetPlayer(nullptr);
        ed.reset();
    }

    // Starts the stand-in on a film of LengthMs, paused, and attaches it.
    void start(qint64 LengthMs = 60000)
    {
        player.Film.LengthMs = LengthMs;
        ASSERT_TRUE(player.OpenPaused(film));
        ed->PlayMedia.StopTimeStr = MsToTimeStr(int(LengthMs));
        host.PlayerOpen = true;
        pc().SetPlayer(&player);
        QTest::qWait(5);
    }
    PlayerControl& pc() { return PlayerControlOf(*ed); }
    // The seeks the player was sent.
    QList<qint64> seeks() const
    {
        QList<qint64> r;
        for (const auto& c : player.Commands)
            if (c.first == SeekToID)
                r << c.second;
        return r;
    }
    void setAction(const char* Name, bool Checked)
    {
        ed->Actions.Find(QString::fromLatin1(Name))->Checked = Checked;
    }

    QTemporaryDir dir;
    testsupport::ScriptedHost host;
    FakePlayer player;
    std::unique_ptr<Editor> ed;
    QString film;
};

TEST_F(PlayerControlTest, NothingWithoutAPlayer)
{
    EXPECT_EQ(pc().TimeString(), QString());
    EXPECT_FALSE(SetFromMaskEdit(*ed));
    pc().MPCGoToTime(QStringLiteral("00:00:01,000"), 0);
    EXPECT_FALSE(pc().GetVideoStateTimerTimer().Valid);
    setAction("Action_ShowTimeString", false);
    EXPECT_EQ(pc().ClearPlayTime(), QStringLiteral("00:00:00 / 00:00:00"));
    setAction("Action_ShowTimeString", true);
    EXPECT_EQ(pc().ClearPlayTime(), QStringLiteral("00:00:00,000 / 00:00:00,000"));
}

TEST_F(PlayerControlTest, SeeksToEntriesAndByStepsAndGuardsTheRange)
{
    start();
    setAction("Action_GotoPlay", false);
    ed->Settings.GoToBeforeDelay = 300;
    ed->Doc.Selection.SetItemIndex(1);
    pc().SubTitleBrowListBoxDblClick();
    ASSERT_EQ(seeks(), QList<qint64>{19700});
    // The position answers at once with the seek target, then the report.
    EXPECT_EQ(pc().TimeString(), QStringLiteral("00:00:19,700"));
    QTest::qWait(5);
    EXPECT_EQ(player.Position(), 19700);

    // Next and previous entry: seek and make it current.
    ASSERT_TRUE(ed->Actions.Execute(QStringLiteral("Action_SkipNext")));
    EXPECT_EQ(ed->Doc.Selection.ItemIndex(), 2);
    EXPECT_TRUE(ed->Doc.Selection.Selected(2));
    EXPECT_FALSE(ed->Doc.Selection.Selected(1));
    EXPECT_EQ(seeks().last(), 29700);
    ASSERT_TRUE(ed->Actions.Execute(QStringLiteral("Action_SkipNext"))); // the last row: nothing
    EXPECT_EQ(seeks().size(), 2);

    // Steps from the position, clamped at zero.
    ed->Settings.BackStep = 40000;
    ASSERT_TRUE(ed->Actions.Execute(QStringLiteral("Action_goBack")));
    EXPECT_EQ(seeks().last(), 0);
    ed->Actions.Update(QStringLiteral("Action_goBack"));
    EXPECT_EQ(ed->Actions.Find(QStringLiteral("Action_goBack"))->Caption, QStringLiteral("快退 40000 毫秒"));

    // Beyond the film: the message, no seek.
    ScriptedMsgBox box({IDOK});
    pc().MPCGoToTime(QStringLiteral("00:01:00,001"), 0);
    ASSERT_EQ(box.shown().size(), 1u);
    EXPECT_EQ(box.shown()[0].caption, QStringLiteral("影片跳转"));
    EXPECT_EQ(box.shown()[0].text, QStringLiteral("已超出影片时间范围!"));
    EXPECT_EQ(seeks().size(), 3);
}

TEST_F(PlayerControlTest, SeekResumesAPausedFilmOnlyWithGotoPlay)
{
    start();
    for (bool gotoPlay : {false, true}) {
        player.Commands.clear();
        player.SendCommand(PauseID);
        pc().TimeString();
        QTest::qWait(5);
        ASSERT_TRUE(pc().Position.Paused());
        setAction("Action_GotoPlay", gotoPlay);
        pc().MPCGoToTime(QStringLiteral("00:00:05,000"), 0);
        EXPECT_EQ(player.Paused(), !gotoPlay);
        EXPECT_EQ(pc().Position.Paused(), !gotoPlay);
    }
}

TEST_F(PlayerControlTest, PlayThisSelectionPausesNearItsEnd)
{
    start(60000);
    ed->Doc.Selection.SetItemIndex(0);
    // No selected row: nothing.
    pc().MPCPlayThis(2);
    EXPECT_TRUE(seeks().isEmpty());
    EXPECT_FALSE(pc().PlayThisRunning());

    ed->Doc.Selection.SetSelected(0, true);
    ed->Doc.Selection.SetSelected(1, true);
    ed->Settings.GoToBeforeDelay = 700;
    pc().MPCPlayThis(2);
    EXPECT_EQ(seeks(), QList<qint64>{10500});
    EXPECT_EQ(pc().PlayThisStopTime, QStringLiteral("00:00:24,500"));
    EXPECT_FALSE(player.Paused());
    ASSERT_TRUE(pc().PlayThisRunning());
    // Short of the stop less 150 ms it plays on; from there it pauses.
    player.SendCommand(SeekToID, 24300);
    pc().TimeString();
    QTest::qWait(5);
    pc().PlayThisTimerTimer();
    EXPECT_TRUE(pc().PlayThisRunning());
    player.SendCommand(SeekToID, 24360);
    pc().TimeString();
    QTest::qWait(5);
    pc().PlayThisTimerTimer();
    EXPECT_FALSE(pc().PlayThisRunning());
    EXPECT_TRUE(player.Paused());

    // The first frame of the current entry: seek 50 ms in, paused.
    pc().MPCPlayThis(0);
    EXPECT_EQ(seeks().last(), 10050);
    EXPECT_TRUE(player.Paused());
}

TEST_F(PlayerControlTest, StateTickTracesOnceAndMovesTheTrackBar)
{
    start(60000);
    setAction("Action_TraceTime", true);
    setAction("Action_ShowTimeString", true);
    QSignalSpy shown(&ed->Doc.Selection, &EntrySelection::CurrentChanged);
    player.SendCommand(SeekToID, 20100);
    player.SendCommand(PlayID);
    pc().TimeString();
    QTest::qWait(5);
    PlayerControl::VideoState v = pc().GetVideoStateTimerTimer(100, 1000);
    ASSERT_TRUE(v.Valid);
    EXPECT_TRUE(v.PanelText.endsWith(QStringLiteral(" / 00:01:00,000"))) << v.PanelText.toStdString();
    EXPECT_EQ(v.PanelWidth, 180);
    EXPECT_EQ(ed->Doc.Selection.ItemIndex(), 1);
    EXPECT_EQ(shown.size(), 1);
    EXPECT_NEAR(v.TrackPosition, 335, 3);
    // The user moves away; the same entry is not picked again.
    ed->Doc.Selection.SetItemIndex(0);
    shown.clear();
    pc().GetVideoStateTimerTimer();
    EXPECT_EQ(ed->Doc.Selection.ItemIndex(), 0);
    EXPECT_EQ(shown.size(), 0);
    // Short form of the panel, and no tracing while paused; the track bar
    // still goes where the film stands.
    setAction("Action_ShowTimeString", false);
    player.SendCommand(PauseID);
    player.SendCommand(SeekToID, 30100);
    pc().TimeString();
    QTest::qWait(5);
    v = pc().GetVideoStateTimerTimer(150, 1000);
    EXPECT_EQ(v.PanelText, QStringLiteral("00:00:30 / 00:01:00"));
    EXPECT_EQ(v.PanelWidth, 195);
    EXPECT_EQ(shown.size(), 0);
    EXPECT_EQ(v.TrackPosition, 502) << "the bar follows a seek while paused";
}

// While the film plays the window looks again only when what it shows
// changes: the next whole second of the time panel, the next step of the
// track bar, the next entry to trace; every frame while milliseconds show;
// never at the film's end.
TEST_F(PlayerControlTest, TheNextChangeOfTheShownState)
{
    start(60000);
    ASSERT_TRUE(ed->Doc.SetEntries({QStringLiteral("one"), QStringLiteral("two")},
                                   {TimeLine("00:00:10,000", "00:00:12,000"), TimeLine("00:00:20,400", "00:00:25,000")},
                                   {kDialoguePrefix, kDialoguePrefix}));
    struct Case {
        const char* Name;
        qint64 LengthMs;
        qint64 PositionMs;
        bool Milliseconds;
        bool Trace;
        bool Dragging;
        int Wait;
    };
    const Case cases[] = {
        {"milliseconds shown", 7200000, 5000, true, false, false, 50},
        {"the next second", 7200000, 12300, false, false, false, 700},
        {"the bar's next step (240 ms each)", 240000, 10000, false, false, false, 201},
        {"the bar left alone while dragged", 240000, 10000, false, false, true, 1000},
        {"the next entry starts first", 7200000, 20100, false, true, false, 300},
        {"no entry traced", 7200000, 20100, false, false, false, 900},
        {"no entry ahead", 7200000, 40000, false, true, false, 1000},
        // The position is held at the film's length: nothing shown can change.
        {"at the film's end", 240000, 240000, false, false, false, 0},
        {"at the film's end, milliseconds shown", 240000, 240000, true, false, false, 0},
        {"at the film's end, tracing", 20400, 20400, false, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ed->PlayMedia.StopTimeStr = MsToTimeStr(int(c.LengthMs));
        pc().Position.LengthMs = c.LengthMs;
        pc().Position.Observe(kPlayStatePaused, c.PositionMs); // a clock that stands still
        setAction("Action_ShowTimeString", c.Milliseconds);
        setAction("Action_TraceTime", c.Trace);
        pc().PlayTrackBarOnDrop = c.Dragging;
        EXPECT_EQ(pc().NextVideoStateChangeMs(1000), c.Wait);
    }
    pc().PlayTrackBarOnDrop = false;
}

// The player's own reports move the state (the user paused or sought in the
// film itself); nothing asks for it, and playing on is no news.
TEST_F(PlayerControlTest, ThePlayersReportsArriveUnasked)
{
    start(60000);
    QSignalSpy changed(&pc(), &PlayerControl::PlayStateChanged);
    struct Step {
        quint32 Id;
        qint64 Value;
        bool Paused;
        qint64 Ms; // -1: wherever playing got to
    };
    for (const Step& s : {Step{SeekToID, 30000, true, 30000}, Step{PlayID, 0, false, -1},
                          Step{PauseID, 0, true, -1}, Step{FrameStepID, 0, true, -1}}) {
        changed.clear();
        player.SendCommand(s.Id, s.Value);
        ASSERT_TRUE(changed.wait(1000)) << s.Id;
        EXPECT_EQ(pc().Position.Paused(), s.Paused) << s.Id;
        EXPECT_EQ(ed->Actions.IsChecked(ActionId::Action_Pause), s.Paused) << s.Id;
        if (s.Ms >= 0) {
            EXPECT_EQ(pc().Position.PositionMs(), s.Ms) << s.Id;
        }
    }
    EXPECT_EQ(pc().TimeString(), MsToTimeStr(int(player.Position())));
    for (const auto& c : player.Commands)
        EXPECT_NE(c.first, quint32(PlayStateID)) << "the state was asked for";
}

TEST_F(PlayerControlTest, StampingTheEndFieldCalibratesTheEntryReversibly)
{
    start();
    ed->Settings.HidePressDelay = 200;
    ed->Doc.Selection.SetItemIndex(0);
    ed->TimeCheck.AutoExecCheck = true;
    player.SendCommand(SeekToID, 13200);
    pc().TimeString();
    QTest::qWait(5);
    testsupport::ExpectReversible(*ed, [&] { ASSERT_TRUE(SetToMaskEdit(*ed)); });
    EXPECT_EQ(GetEndTime(ed->Doc.TimeList()[0]), QStringLiteral("00:00:13,000"));
}

TEST_F(PlayerControlTest, WorkingCopyWithTheInformationLine)
{
    start(3600000);
    ed->PlayMedia.FullFileName = film;
    ed->PlayMedia.PlayResX = 1920;
    ed->PlayMedia.PlayResY = 1080;
    ed->PlayMedia.Fps = 23.976f;
    ed->Doc.ModifySaved = false;
    ed->Doc.SourceSaved = false;
    const QStringList before = ed->Doc.Items();
    ASSERT_TRUE(pc().ReSaveModifiedFile(true));
    EXPECT_TRUE(ed->Doc.ModifySaved);
    EXPECT_FALSE(ed->Doc.SourceSaved);
    EXPECT_EQ(ed->Doc.Items(), before);
    EXPECT_EQ(ed->Doc.Count(), 3);
    const QByteArray bytes = testsupport::ReadBytes(ed->Doc.ModifyFileName);
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    const QString text = QString::fromUtf8(bytes);
    EXPECT_TRUE(text.contains(QStringLiteral("\r\nDialogue: 0,0:00:00.00,1:00:00.00,"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("视频文件像素：1920x1080　帧率：23.976")));
    EXPECT_EQ(text.count(QStringLiteral("\r\nDialogue: ")), 4);

    // A write that fails stays pending.
    ed->Doc.ModifyFileName = dir.filePath(QStringLiteral("missing/folder/a.srt"));
    ed->Doc.ModifySaved = false;
    ScriptedMsgBox box({IDOK, IDOK, IDOK});
    EXPECT_FALSE(pc().ReSaveModifiedFile(true));
    EXPECT_FALSE(ed->Doc.ModifySaved);
    EXPECT_EQ(ed->Doc.Count(), 3);

    // LoadOSD keeps both flags.
    ed->Doc.ModifyFileName = dir.filePath(QStringLiteral("tmp/a.srt"));
    ed->Doc.ModifySaved = false;
    ed->Doc.SourceSaved = true;
    pc().LoadOSD(false);
    pc().WaitForWorkingCopy();
    EXPECT_FALSE(ed->Doc.ModifySaved);
    EXPECT_TRUE(ed->Doc.SourceSaved);
    EXPECT_TRUE(pc().ReLoadSubTitles);
}

// A disc's film is known only from the player: the information line written
// when the film opens has nothing of it, and is written again once the
// player reports the film's length, name, picture size and frame rate.
TEST_F(PlayerControlTest, TheInformationLineOfADiscTakesWhatThePlayerReports)
{
    const QString disc = dir.filePath(QStringLiteral("disc"));
    ASSERT_TRUE(QDir().mkpath(disc));
    player.Film = {5400000, 25, 720, 576};
    ASSERT_TRUE(player.OpenPaused(disc + u'/'));
    host.PlayerOpen = true;
    pc().SetPlayer(&player);
    setAction("Action_ShowOSD", true);
    // The window's idle pass, as it follows the hand-over's news.
    QObject::connect(&pc(), &PlayerControl::HandOverDue, &pc(), [this] { pc().IdleHandOver(); },
                     Qt::QueuedConnection);
    pc().LoadOSD(true);
    const auto infoLine = [this] {
        const QStringList lines = QString::fromUtf8(testsupport::ReadBytes(ed->Doc.ModifyFileName)).split(u'\n');
        return lines.filter(QStringLiteral("视频文件名称：")).value(0);
    };
    const QString pixels = QStringLiteral("视频文件像素：720x576　帧率：25.000");
    EXPECT_TRUE(QTest::qWaitFor([&] { return infoLine().contains(pixels); }, testsupport::kPatientWaitMs))
        << infoLine().toStdString();
    const QString line = infoLine();
    EXPECT_TRUE(line.startsWith(QStringLiteral("Dialogue: 0,0:00:00.00,1:30:00.00,"))) << line.toStdString();
    EXPECT_TRUE(line.contains(QStringLiteral("视频文件名称：") + ShortenPath(disc)))
        << line.toStdString();
    EXPECT_EQ(ed->Doc.Count(), 3);
}

// The player reads override codes only from scripts: an SRT, LRC or text
// document is handed over as an ASS copy whose Dialogue lines carry the
// entries' codes and the information block's, while the user's file and the
// document stay as they were.
TEST_F(PlayerControlTest, TheWorkingCopyOfEveryKindIsAnAssScript)
{
    const QString codes = QStringLiteral("{\\pos(10,20)\\c&H0000FF&}");
    const struct {
        SubtitleKind Kind;
        const char* Leading; // LrcTagsCode in front of an LRC document's texts
    } cases[] = {{SubtitleKind::Srt, ""}, {SubtitleKind::Lrc, "{\\an5}"}, {SubtitleKind::Text, ""}};
    start(3600000);
    ed->PlayMedia.FullFileName = film;
    ed->LrcTagsCode = QStringLiteral("{\\an5}");
    const QByteArray userFile = "1\r\n00:00:10,000 --> 00:00:12,000\r\nsaved\r\n";
    ASSERT_TRUE(testsupport::WriteBytes(ed->Doc.SourceFileName, userFile));
    for (const auto& c : cases) {
        const QString kind = QString::number(int(c.Kind));
        TFileProperties fp = ed->Doc.SubTitleFileProperties;
        fp.Subtitles = c.Kind;
        ed->Doc.SubTitleFileProperties = GetFileProperties(TFilePropertieName::Subtitles, fp);
        QStringList head;
        CreateScriptHead(head, GetDefaultScriptHead(kSsaScriptType, c.Kind, 384, 288), HeadComments{});
        ed->Doc.SetScriptHeadList(head);
        ed->Doc.ModifyFileName = ed->ModifyName(ed->Doc.SourceFileName);
        EXPECT_EQ(ed->Doc.ModifyFileName, dir.filePath(QStringLiteral("tmp/a.srt.ass")));
        ed->Doc.SetItem(0, codes + QStringLiteral("one"));
        ed->Doc.ModifySaved = false;
        ed->Doc.SourceSaved = true;

        ASSERT_TRUE(pc().ReSaveModifiedFile(true)) << kind.toStdString();
        const QByteArray bytes = testsupport::ReadBytes(ed->Doc.ModifyFileName);
        EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF[Script Info]\r\n"));
        const QString copy = QString::fromUtf8(bytes);
        const QStringList lines = copy.split(QStringLiteral("\r\n"));
        EXPECT_TRUE(lines.contains(QStringLiteral("ScriptType: v4.00+"))) << copy.toStdString();
        EXPECT_FALSE(copy.contains(QStringLiteral("-->"))) << copy.toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("Dialogue: 0,0:00:10.00,0:00:12.00,Default,,0000,0000,0000,,") +
                                   QLatin1String(c.Leading) + codes + QStringLiteral("one")))
            << copy.toStdString();
        // The information block: its own codes, at the top left, never prefixed.
        const QStringList info = lines.filter(QStringLiteral("视频文件名称："));
        ASSERT_EQ(info.size(), 1) << copy.toStdString();
        EXPECT_TRUE(info.first().startsWith(QStringLiteral("Dialogue: 0,0:00:00.00,1:00:00.00,"))) << kind.toStdString();
        EXPECT_TRUE(info.first().contains(QStringLiteral(",{\\")));
        EXPECT_TRUE(info.first().contains(QStringLiteral("\\pos(20,20)}")));
        EXPECT_FALSE(info.first().contains(QStringLiteral("{\\an5}")));

        EXPECT_EQ(testsupport::ReadBytes(ed->Doc.SourceFileName), userFile);
        EXPECT_EQ(ed->Doc.SubTitleFileProperties.Subtitles, c.Kind);
        EXPECT_EQ(ed->Doc.ScriptHeadList(), head);
        EXPECT_EQ(ed->Doc.Count(), 3);
        EXPECT_TRUE(ed->Doc.ModifySaved);
        EXPECT_FALSE(ed->Doc.SourceSaved) << "the change is in the copy only";
    }
}

// A song played with lyrics: its length in whole seconds becomes the LRC
// document's length tag (replacing an old one), and the file is to be saved.
TEST_F(PlayerControlTest, ASongGivesAnLrcDocumentItsLengthTag)
{
    const struct {
        SubtitleKind Kind;
        int MediaType;
        bool Set;
    } cases[] = {{SubtitleKind::Lrc, 3, true}, {SubtitleKind::Lrc, 2, false}, {SubtitleKind::Srt, 3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.MediaType);
        ed->Doc.SubTitleFileProperties.Subtitles = c.Kind;
        ed->Doc.SetLrcIDtagsList({QStringLiteral("[ar: someone]"), QStringLiteral("[length: 12]")});
        ed->Doc.ModifySaved = true;
        TMediaProperties song;
        song.MediaType = c.MediaType;
        song.StopTimeStr = QStringLiteral("00:03:05,980");
        EXPECT_EQ(SetLrcLengthTag(*ed, song), c.Set);
        EXPECT_EQ(ed->Doc.LrcIDtagsList(),
                  QStringList({QStringLiteral("[ar: someone]"),
                               c.Set ? QStringLiteral("[length: 185]") : QStringLiteral("[length: 12]")}));
        EXPECT_EQ(ed->Doc.ModifySaved, !c.Set);
        EXPECT_FALSE(SetLrcLengthTag(*ed, song)) << "a second play changes nothing";
    }
}

TEST_F(PlayerControlTest, OsdTextScalesWithTheScript)
{
    ed->PlayMedia.PlayResX = 1920;
    ed->PlayMedia.PlayResY = 1080;
    ed->PlayMedia.Fps = 25;
    ed->Doc.SubTitleFileProperties.Subtitles = SubtitleKind::Ass;
    ed->Doc.SetScriptHeadList({QStringLiteral("[Script Info]"), QStringLiteral("PlayResX: 1920"),
                               QStringLiteral("PlayResY: 1080"), QStringLiteral("[V4+ Styles]"),
                               QStringLiteral("Format: Name, Fontname, Fontsize"),
                               QStringLiteral("Style: Default,Arial,20")});
    const QString osd = pc().GetOSD();
    EXPECT_TRUE(osd.contains(QStringLiteral("{\\fs41\\pos(100,75)}"))) << osd.toStdString();
    EXPECT_TRUE(osd.endsWith(QStringLiteral("字幕参考像素：1920x1080"))) << osd.toStdString();
}

TEST_F(PlayerControlTest, HandOverIsRateLimitedAndAnEditReachesThePlayer)
{
    start();
    qint64 now = 100000;
    pc().Clock = [&] { return now; };
    EXPECT_TRUE(pc().LoadSubTitle());
    now += 3000;
    EXPECT_FALSE(pc().LoadSubTitle());
    EXPECT_EQ(player.SubtitleFiles.size(), 1);
    now += 2000;
    EXPECT_TRUE(pc().LoadSubTitle());
    EXPECT_EQ(player.SubtitleFiles.size(), 2);

    // The idle pass: an edit rewrites the working copy and reloads it.
    player.Commands.clear();
    ed->Doc.SetItem(0, QStringLiteral("edited"));
    ed->Doc.ModifySaved = false;
    setAction("Action_ShowOSD", false);
    pc().IdleHandOver(true); // the end field is being typed in: held back
    EXPECT_FALSE(ed->Doc.ModifySaved);
    pc().IdleHandOver();
    EXPECT_TRUE(ed->Doc.ModifySaved);
    // Written on another thread; the reload goes with the next pass.
    pc().WaitForWorkingCopy();
    pc().IdleHandOver();
    ASSERT_FALSE(player.Commands.isEmpty());
    EXPECT_EQ(player.Commands.last().first, quint32(ReLoadSubTitlesID));
    EXPECT_TRUE(QString::fromUtf8(testsupport::ReadBytes(ed->Doc.ModifyFileName)).contains(QStringLiteral("edited")));
}

TEST_F(PlayerControlTest, ActionStates)
{
    struct Row {
        const char* name;
        bool withoutPlayer;
        bool withPlayer;
    };
    const Row rows[] = {
        {"Action_Pause", false, true},       {"Action_VolUp", false, true},
        {"Action_FrameStep", false, true},   {"Action_NextARPreset", false, true},
        {"Action_goSkip", false, true},      {"Action_SkipLast", false, true},
        {"Action_ShowTime", false, true},    {"Action_HideTime", false, true},
        {"Action_LoadSubTitle", false, true}, {"Action_ResetColor", true, true},
        {"Action_ShowOSD", true, true},      {"Action_GotoPlay", true, true},
        {"Action_MPCOptions", false, false}, {"Action_DisableInternalFilters", false, false},
    };
    auto check = [&](bool running) {
        for (const Row& r : rows) {
            ed->Actions.Update(QString::fromLatin1(r.name));
            const Action* a = ed->Actions.Find(QString::fromLatin1(r.name));
            ASSERT_NE(a, nullptr) << r.name;
            EXPECT_EQ(a->Available(), running ? r.withPlayer : r.withoutPlayer) << r.name << " " << running;
        }
    };
    check(false);
    start();
    check(true);
    EXPECT_FALSE(ed->Actions.Find(QStringLiteral("Action_MPCOptions"))->Visible);
    EXPECT_FALSE(ed->Actions.Find(QStringLiteral("Action_EnableInternalFilters"))->Visible);
    // Subtitle tracks are off while embedded subtitles are ignored.
    setAction("Action_DisableInternalSubtitles", true);
    ed->Actions.Update(QStringLiteral("Action_NextSubTitle"));
    EXPECT_FALSE(ed->Actions.Find(QStringLiteral("Action_NextSubTitle"))->Enabled);
    setAction("Action_DisableInternalSubtitles", false);
    ed->Actions.Update(QStringLiteral("Action_NextSubTitle"));
    EXPECT_TRUE(ed->Actions.Find(QStringLiteral("Action_NextSubTitle"))->Enabled);
    // The scope of the calibration gates the end stamp.
    ed->TimeCheck.Scope = TimeCheckScope::All;
    ed->Actions.Update(QStringLiteral("Action_HideTime"));
    EXPECT_FALSE(ed->Actions.Find(QStringLiteral("Action_HideTime"))->Enabled);
    // Commands reach the player; the pause check follows its report.
    ASSERT_TRUE(ed->Actions.Execute(QStringLiteral("Action_VolUp")));
    EXPECT_EQ(player.Commands.last().first, quint32(VolumeUpID));
    pc().MouseWheeCtrl = 3;
    ASSERT_TRUE(ed->Actions.Execute(QStringLiteral("Action_ResetColor")));
    EXPECT_EQ(pc().MouseWheeCtrl, 0);
    player.SendCommand(PlayID);
    pc().TimeString();
    QTest::qWait(5);
    ASSERT_TRUE(ed->Actions.Execute(QStringLiteral("Action_Pause")));
    EXPECT_TRUE(player.Paused());
    ed->Actions.Update(QStringLiteral("Action_Pause"));
    EXPECT_TRUE(ed->Actions.Find(QStringLiteral("Action_Pause"))->Checked);
    EXPECT_EQ(ed->Actions.Find(QStringLiteral("Action_Pause"))->Hint, InterfaceText(QStringLiteral("继续播放")));
}

// The commands that open a film: the play command closes a running player
// and says so; the others wait for no player; none works without the film
// menu.
TEST_F(PlayerControlTest, FilmOpeningCommandsFollowThePlayerAndTheFilmMenu)
{
    struct MenuHost : testsupport::ScriptedHost {
        bool Menu = true;
        bool VideoAdvMenuEnabled() const override { return Menu; }
    } menuHost;
    ed->SetHosts(testsupport::HostsOf(menuHost));
    auto state = [&](const char* Name) {
        Action a;
        a.Name = QString::fromLatin1(Name);
        MediaOpenActionUpdate(*ed, a);
        return a;
    };
    const char* waiting[] = {"Action_PlayHere", "Action_LoadVideo", "Action_LoadDVDBD", "Action_Preview"};
    EXPECT_EQ(state("Action_Play").Caption, InterfaceText(QStringLiteral("播放关联影片(&M)")));
    EXPECT_EQ(state("Action_Play").Hint, InterfaceText(QStringLiteral("播放关联影片")));
    EXPECT_EQ(state("Action_Play").ImageIndex, kImagePlay);
    for (const char* name : waiting)
        EXPECT_TRUE(state(name).Enabled) << name;
    start();
    EXPECT_TRUE(state("Action_Play").Enabled);
    EXPECT_EQ(state("Action_Play").Caption, InterfaceText(QStringLiteral("关闭播放窗口(&C)")));
    EXPECT_EQ(state("Action_Play").Hint, InterfaceText(QStringLiteral("关闭播放窗口")));
    EXPECT_EQ(state("Action_Play").ImageIndex, kImageClose);
    for (const char* name : waiting)
        EXPECT_FALSE(state(name).Enabled) << name;
    menuHost.Menu = false;
    EXPECT_FALSE(state("Action_Play").Enabled);
    ed->SetHosts(testsupport::HostsOf(host));
}

} // namespace
