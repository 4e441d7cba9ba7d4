// The editor driving the real mpv (headless video output): a double-click on
// the second entry seeks the film to its start, and an edit reaches the
// player through the idle hand-over. Skips where mpv or ffmpeg is missing.
#include "core/FileProperties.h"
#include "core/TimeCode.h"
#include "player/MpvPlayer.h"
#include "editor/Editor.h"
#include "shell/Composition.h"
#include "editor/PlayerControl.h"
#include "editor/ShellCommands.h"

#include "common/MediaClip.h"
#include "common/ScriptedHost.h"
#include "common/TestSupport.h"

#include <QDir>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(PlayerControlMpv, SeekToTheSecondEntryLandsThereAndAnEditIsHandedOver)
{
    const QString mpv = QStandardPaths::findExecutable(QStringLiteral("mpv"));
    if (mpv.isEmpty())
        GTEST_SKIP() << "mpv is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList inputs = testsupport::kClipInputs;
    inputs.replaceInStrings(QStringLiteral("duration=1"), QStringLiteral("duration=3"));
    QString whyNot;
    const QString clip = testsupport::MakeMediaFile(dir.path(), QStringLiteral("clip.mp4"), inputs, &whyNot);
    if (clip.isEmpty())
        GTEST_SKIP() << whyNot.toStdString();
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("tmp"))));

    testsupport::ScriptedHost host;
    ComposedEditor ed(dir.filePath(QStringLiteral("tmp")));
    ed.SetHosts(testsupport::HostsOf(host));
    TFileProperties fp;
    fp.Subtitles = SubtitleKind::Srt;
    fp.Encoding = TextEncoding::Utf8;
    fp = GetFileProperties(TFilePropertieName::Subtitles, fp);
    ed.Doc.SubTitleFileProperties = GetFileProperties(TFilePropertieName::Encoding, fp);
    ed.Doc.ModifyFileName = dir.filePath(QStringLiteral("tmp/clip.srt"));
    const QString prefix = QStringLiteral("Dialogue: 0,0:00:00.00,0:00:00.00,Default,,0000,0000,0000,");
    ASSERT_TRUE(ed.Doc.SetEntries({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")},
                                  {QStringLiteral("00:00:00,200 --> 00:00:01,000"),
                                   QStringLiteral("00:00:01,500 --> 00:00:02,000"),
                                   QStringLiteral("00:00:02,300 --> 00:00:02,900")},
                                  {prefix, prefix, prefix}));
    ed.Actions.Find(QStringLiteral("Action_ShowOSD"))->Checked = false;
    ed.Actions.Find(QStringLiteral("Action_GotoPlay"))->Checked = false;
    ASSERT_TRUE(SaveModifyFile(ed, false));

    MpvPlayer player(mpv);
    PlayerStartInfo info;
    info.MediaFile = clip;
    info.SubtitleFile = ed.Doc.ModifyFileName;
    info.ChannelDir = dir.filePath(QStringLiteral("tmp"));
    info.Paused = true;
    info.OpenWaitMs = 8000;
    info.ExtraArguments = {QStringLiteral("--vo=null"), QStringLiteral("--ao=null")};
    QSignalSpy opened(&player, &PlayerBackend::Opened);
    ASSERT_TRUE(player.Start(info)) << player.Error.toStdString();
    ASSERT_TRUE(opened.wait(10000));
    ed.PlayMedia.StopTimeStr = QStringLiteral("00:00:03,000");
    PlayerControl& pc = PlayerControlOf(ed);
    pc.SetPlayer(&player);

    ed.Doc.Selection.SetItemIndex(1);
    pc.SubTitleBrowListBoxDblClick();
    QSignalSpy observed(&player, &PlayerBackend::PlayStateObserved);
    QSignalSpy reported(&player, &PlayerBackend::PlayStateReported);
    ASSERT_TRUE(player.SendCommand(PlayStateID));
    // Asked right after the seek: answered once the seek is done.
    for (int i = 0; i < 20 && reported.isEmpty(); ++i)
        reported.wait(200);
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported.first().at(0).toUInt(), kPlayStatePaused);
    EXPECT_NEAR(reported.first().at(1).toLongLong(), 1500, 50);
    // The editor is told where the seek landed without asking.
    for (int i = 0; i < 20 && observed.isEmpty(); ++i)
        observed.wait(200);
    ASSERT_FALSE(observed.isEmpty());
    EXPECT_TRUE(pc.Position.Paused());
    EXPECT_NEAR(pc.Position.PositionMs(), 1500, 50);
    EXPECT_EQ(pc.TimeString().left(9), QStringLiteral("00:00:01,"));

    // An edit: the idle pass rewrites the working copy and the player
    // takes the reload.
    ed.Doc.SetItem(1, QStringLiteral("edited"));
    ed.Doc.ModifySaved = false;
    pc.IdleHandOver();
    EXPECT_TRUE(ed.Doc.ModifySaved);
    pc.WaitForWorkingCopy();
    EXPECT_TRUE(QString::fromUtf8(testsupport::ReadBytes(ed.Doc.ModifyFileName)).contains(QStringLiteral("edited")));
    EXPECT_TRUE(player.SendCommand(ReLoadSubTitlesID));

    pc.SetPlayer(nullptr);
    player.Terminate();
    QSignalSpy finished(&player, &PlayerBackend::Finished);
    finished.wait(3000);
}

} // namespace
