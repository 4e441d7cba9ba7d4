// The editor driving the real mpv (headless video output) on a three-second
// clip: a double-click on the second entry seeks the film to its start, an
// edit reaches the player through the idle hand-over, and with "play after
// seeking" the double-click plays the film from the entry, also once it has
// played to its end. Skips where mpv or ffmpeg is missing.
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

#include <QDeadlineTimer>
#include <QDir>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class PlayerControlMpv : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString mpv = QStandardPaths::findExecutable(QStringLiteral("mpv"));
        if (mpv.isEmpty())
            GTEST_SKIP() << "mpv is not installed";
        ASSERT_TRUE(dir.isValid());
        QStringList inputs = testsupport::kClipInputs;
        inputs.replaceInStrings(QStringLiteral("duration=1"), QStringLiteral("duration=3"));
        QString whyNot;
        const QString clip = testsupport::MakeMediaFile(dir.path(), QStringLiteral("clip.mp4"), inputs, &whyNot);
        if (clip.isEmpty())
            GTEST_SKIP() << whyNot.toStdString();
        ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("tmp"))));

        ed = std::make_unique<ComposedEditor>(dir.filePath(QStringLiteral("tmp")));
        ed->SetHosts(testsupport::HostsOf(host));
        TFileProperties fp;
        fp.Subtitles = SubtitleKind::Srt;
        fp.Encoding = TextEncoding::Utf8;
        fp = GetFileProperties(TFilePropertieName::Subtitles, fp);
        ed->Doc.SubTitleFileProperties = GetFileProperties(TFilePropertieName::Encoding, fp);
        ed->Doc.ModifyFileName = dir.filePath(QStringLiteral("tmp/clip.srt"));
        const QString prefix = QStringLiteral("Dialogue: 0,0:00:00.00,0:00:00.00,Default,,0000,0000,0000,");
        ASSERT_TRUE(ed->Doc.SetEntries({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")},
                                       {QStringLiteral("00:00:00,200 --> 00:00:01,000"),
                                        QStringLiteral("00:00:01,500 --> 00:00:02,000"),
                                        QStringLiteral("00:00:02,300 --> 00:00:02,900")},
                                       {prefix, prefix, prefix}));
        ed->Actions.Find(QStringLiteral("Action_ShowOSD"))->Checked = false;
        ed->Actions.Find(QStringLiteral("Action_GotoPlay"))->Checked = false;
        ASSERT_TRUE(SaveModifyFile(*ed, false));

        player = std::make_unique<MpvPlayer>(mpv);
        PlayerStartInfo info;
        info.MediaFile = clip;
        info.SubtitleFile = ed->Doc.ModifyFileName;
        info.ChannelDir = dir.filePath(QStringLiteral("tmp"));
        info.Paused = true;
        info.OpenWaitMs = testsupport::kPatientWaitMs;
        info.ExtraArguments = {QStringLiteral("--vo=null"), QStringLiteral("--ao=null")};
        QSignalSpy opened(player.get(), &PlayerBackend::Opened);
        ASSERT_TRUE(player->Start(info)) << player->Error.toStdString();
        ASSERT_TRUE(opened.wait(testsupport::kPatientWaitMs));
        ed->PlayMedia.StopTimeStr = QStringLiteral("00:00:03,000");
        PlayerControlOf(*ed).SetPlayer(player.get());
    }

    void TearDown() override
    {
        if (!player)
            return;
        PlayerControlOf(*ed).SetPlayer(nullptr);
        QSignalSpy finished(player.get(), &PlayerBackend::Finished);
        player->Terminate();
        finished.wait(testsupport::kPatientWaitMs);
    }

    // Asks mpv for its own play state until Done takes an answer; false
    // when none does within a generous wait.
    bool AnswerSettles(const std::function<bool(quint32 State, qint64 Ms)>& Done)
    {
        QSignalSpy reported(player.get(), &PlayerBackend::PlayStateReported);
        for (QDeadlineTimer until(testsupport::kPatientWaitMs); !until.hasExpired();) {
            reported.clear();
            if (!player->SendCommand(PlayStateID) ||
                (reported.isEmpty() && !reported.wait(testsupport::kPatientWaitMs)))
                return false;
            if (Done(reported.first().at(0).toUInt(), reported.first().at(1).toLongLong()))
                return true;
            QSignalSpy(player.get(), &PlayerBackend::PlayStateObserved).wait(100);
        }
        return false;
    }

    QTemporaryDir dir;
    testsupport::ScriptedHost host;
    std::unique_ptr<ComposedEditor> ed;
    std::unique_ptr<MpvPlayer> player;
};

TEST_F(PlayerControlMpv, SeekToTheSecondEntryLandsThereAndAnEditIsHandedOver)
{
    PlayerControl& pc = PlayerControlOf(*ed);
    ed->Doc.Selection.SetItemIndex(1);
    pc.SubTitleBrowListBoxDblClick();
    QSignalSpy observed(player.get(), &PlayerBackend::PlayStateObserved);
    QSignalSpy reported(player.get(), &PlayerBackend::PlayStateReported);
    ASSERT_TRUE(player->SendCommand(PlayStateID));
    // Asked right after the seek: answered once the seek is done.
    if (reported.isEmpty())
        reported.wait(testsupport::kPatientWaitMs);
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported.first().at(0).toUInt(), kPlayStatePaused);
    EXPECT_NEAR(reported.first().at(1).toLongLong(), 1500, 50);
    // The editor is told where the seek landed without asking.
    if (observed.isEmpty())
        observed.wait(testsupport::kPatientWaitMs);
    ASSERT_FALSE(observed.isEmpty());
    EXPECT_TRUE(pc.Position.Paused());
    EXPECT_NEAR(pc.Position.PositionMs(), 1500, 50);
    EXPECT_EQ(pc.TimeString().left(9), QStringLiteral("00:00:01,"));

    // An edit: the idle pass rewrites the working copy and the player
    // takes the reload.
    ed->Doc.SetItem(1, QStringLiteral("edited"));
    ed->Doc.ModifySaved = false;
    pc.IdleHandOver();
    EXPECT_TRUE(ed->Doc.ModifySaved);
    pc.WaitForWorkingCopy();
    EXPECT_TRUE(
        QString::fromUtf8(testsupport::ReadBytes(ed->Doc.ModifyFileName)).contains(QStringLiteral("edited")));
    EXPECT_TRUE(player->SendCommand(ReLoadSubTitlesID));
}

// At its end mpv holds the last frame, paused: the double-click must play
// from the entry there as it does in mid-film.
TEST_F(PlayerControlMpv, ADoubleClickWithPlayAfterSeekingPlaysFromTheEntry)
{
    PlayerControl& pc = PlayerControlOf(*ed);
    ed->Actions.Find(QStringLiteral("Action_GotoPlay"))->Checked = true;
    struct Case {
        const char* Name;
        bool PlayedToTheEnd; // else paused in mid-film
    };
    for (const Case& c : {Case{"mid-film", false}, Case{"at the end", true}}) {
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(player->SendCommand(PauseID));
        ASSERT_TRUE(player->SendCommand(SeekToID, 2500));
        if (c.PlayedToTheEnd) {
            ASSERT_TRUE(player->SendCommand(PlayID));
        }
        const qint64 from = c.PlayedToTheEnd ? 2900 : 2500;
        ASSERT_TRUE(
            AnswerSettles([from](quint32 State, qint64 Ms) { return State == kPlayStatePaused && Ms >= from; }));
        QSignalSpy observed(player.get(), &PlayerBackend::PlayStateObserved);
        // The editor knows the film paused (the play button shows).
        for (QDeadlineTimer until(testsupport::kPatientWaitMs);
             !(pc.Position.Paused() && pc.Position.PositionMs() >= from) && !until.hasExpired();)
            observed.wait(200);
        ASSERT_TRUE(pc.Position.Paused());

        observed.clear();
        ed->Doc.Selection.SetItemIndex(1);
        pc.SubTitleBrowListBoxDblClick();
        // mpv reports itself playing past the entry's start.
        const auto playsOn = [&observed] {
            for (const QList<QVariant>& r : observed)
                if (r.at(0).toUInt() != kPlayStatePaused && r.at(1).toLongLong() > 1500)
                    return true;
            return false;
        };
        for (QDeadlineTimer until(testsupport::kPatientWaitMs); !playsOn() && !until.hasExpired();)
            observed.wait(200);
        EXPECT_TRUE(playsOn());
    }
}

} // namespace
