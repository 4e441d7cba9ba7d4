// The film player's contract, run against both players: the in-process
// stand-in and mpv (headless, on a one-second clip made with ffmpeg). Each
// case starts the player paused on the clip and checks what the editor
// relies on: the media information, a seek and the position after it, the
// pause state, which commands are taken, how a failing player is told from
// one at rest or one that ends as asked, exit, and a film that cannot be
// opened.
#include "player/MpvPlayer.h"

#include "common/FakePlayer.h"
#include "common/MediaClip.h"
#include "common/StopProcess.h"
#include "common/TestSupport.h"
#include "core/ProcessRoutines.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <signal.h>
#include <sys/stat.h>

namespace {

using testsupport::FakePlayer;

enum class Kind { Fake, Mpv };

std::string KindName(const ::testing::TestParamInfo<Kind>& Info)
{
    return Info.param == Kind::Fake ? "Fake" : "Mpv";
}

// Waits for the first (or next) emission recorded by Spy.
bool Arrived(QSignalSpy& Spy, int TimeoutMs = testsupport::kPatientWaitMs)
{
    return !Spy.isEmpty() || Spy.wait(TimeoutMs);
}

class PlayerContract : public ::testing::TestWithParam<Kind> {
protected:
    static void SetUpTestSuite()
    {
        dir_ = new QTemporaryDir;
        // One clip for every case; the stand-in only needs a file to exist.
        clip_ = testsupport::MakeMediaFile(dir_->path(), QStringLiteral("clip.mp4"), testsupport::kClipInputs,
                                           &clipWhyNot_);
        dummy_ = dir_->filePath(QStringLiteral("dummy.mp4"));
        testsupport::WriteBytes(dummy_, "not really a film");
    }
    static void TearDownTestSuite()
    {
        delete dir_;
        dir_ = nullptr;
    }

    void SetUp() override
    {
        if (GetParam() == Kind::Fake) {
            player_ = std::make_unique<FakePlayer>();
            film_ = dummy_;
            return;
        }
        const QString mpv = QStandardPaths::findExecutable(QStringLiteral("mpv"));
        if (mpv.isEmpty())
            GTEST_SKIP() << "mpv is not installed: the contract is checked on the stand-in only";
        if (clip_.isEmpty())
            GTEST_SKIP() << clipWhyNot_.toStdString();
        player_ = std::make_unique<MpvPlayer>(mpv);
        film_ = clip_;
    }

    PlayerStartInfo Params(const QString& Film) const
    {
        PlayerStartInfo p;
        p.MediaFile = Film;
        p.ChannelDir = channel_.path();
        p.Paused = true;
        p.OpenWaitMs = testsupport::kPatientWaitMs;
        p.ExtraArguments = {QStringLiteral("--vo=null"), QStringLiteral("--ao=null")};
        return p;
    }

    // Starts the player paused on the film and waits until it is open.
    bool Open()
    {
        QSignalSpy opened(player_.get(), &PlayerBackend::Opened);
        QElapsedTimer clock;
        clock.start();
        if (!player_->Start(Params(film_)))
            return false;
        const bool open = Arrived(opened) && player_->Running();
        openMs_ = clock.elapsed();
        return open;
    }

    // A short wait for the player's answers that a busy machine still meets:
    // QuietMs where the film opened about as fast as on a quiet machine,
    // longer in proportion where it took longer.
    int AnswerWait(int QuietMs) const
    {
        constexpr qint64 quietOpenMs = 200;
        return int(qBound(qint64(QuietMs), QuietMs * openMs_ / quietOpenMs, qint64(testsupport::kPatientWaitMs)));
    }

    // The answer to the play-state request: (state, position in ms).
    QPair<quint32, qint64> PlayState()
    {
        QSignalSpy spy(player_.get(), &PlayerBackend::PlayStateReported);
        if (!player_->SendCommand(PlayStateID) || !Arrived(spy))
            return {0, -1};
        return {spy.first().at(0).toUInt(), spy.first().at(1).toLongLong()};
    }

    // Makes the player stop answering, or answer again.
    void Freeze(bool On)
    {
        if (auto* fake = dynamic_cast<FakePlayer*>(player_.get()))
            fake->Hung = On;
        else
            testsupport::StopProcess(player_->ProcessId(), On);
    }

    // Makes the player process crash.
    void Crash()
    {
        if (auto* fake = dynamic_cast<FakePlayer*>(player_.get()))
            fake->Die();
        else
            ::kill(pid_t(player_->ProcessId()), SIGKILL);
    }

    static QTemporaryDir* dir_;
    static QString clip_;
    static QString clipWhyNot_;
    static QString dummy_;
    QTemporaryDir channel_;
    QString film_;
    qint64 openMs_ = 0; // how long the last Open took
    std::unique_ptr<PlayerBackend> player_;
};

QTemporaryDir* PlayerContract::dir_ = nullptr;
QString PlayerContract::clip_;
QString PlayerContract::clipWhyNot_;
QString PlayerContract::dummy_;

TEST_P(PlayerContract, OpensTheFilmAndReportsItsMediaInformation)
{
    ASSERT_TRUE(Open()) << player_->Error.toStdString();
    EXPECT_NE(player_->ProcessId(), 0);
    QSignalSpy info(player_.get(), &PlayerBackend::MediaInfoReported);
    ASSERT_TRUE(player_->SendCommand(MediaInfoID));
    EXPECT_TRUE(info.isEmpty()); // answers come through the event loop
    ASSERT_TRUE(Arrived(info));
    const QStringList parts = info.first().at(0).toString().split(u',');
    ASSERT_EQ(parts.size(), 5) << qPrintable(info.first().at(0).toString());
    if (GetParam() == Kind::Mpv) {
        EXPECT_NEAR(parts[0].toInt(), 1000, 100); // the container may round up to whole audio frames
        EXPECT_EQ(parts[1], QStringLiteral("10000"));
    }
    EXPECT_EQ(parts[2], QFileInfo(film_).absoluteFilePath());
    EXPECT_EQ(parts[3], QStringLiteral("64"));
    EXPECT_EQ(parts[4], QStringLiteral("48"));
}

TEST_P(PlayerContract, APositionAskedAfterASeekIsTheSeekTarget)
{
    ASSERT_TRUE(Open()) << player_->Error.toStdString();
    EXPECT_EQ(PlayState(), (QPair<quint32, qint64>{kPlayStatePaused, 0}));
    ASSERT_TRUE(player_->SendCommand(SeekToID, 500));
    QPair<quint32, qint64> state = PlayState();
    EXPECT_EQ(state.first, kPlayStatePaused);
    EXPECT_NEAR(state.second, 500, 20);
    // Two seeks in a row: the answer waits for the last one.
    ASSERT_TRUE(player_->SendCommand(SeekToID, 200));
    ASSERT_TRUE(player_->SendCommand(SeekToID, 700));
    state = PlayState();
    EXPECT_EQ(state.first, kPlayStatePaused);
    EXPECT_NEAR(state.second, 700, 20);
}

TEST_P(PlayerContract, ThePlayStateFollowsPlayPauseAndToggle)
{
    ASSERT_TRUE(Open()) << player_->Error.toStdString();
    EXPECT_EQ(PlayState().first, kPlayStatePaused);
    struct Step {
        quint32 Id;
        bool Paused;
    };
    for (const Step& s : {Step{PlayID, false}, Step{PauseID, true}, Step{PlayPauseID, false},
                          Step{PlayPauseID, true}}) {
        ASSERT_TRUE(player_->SendCommand(s.Id)) << s.Id;
        const quint32 state = PlayState().first;
        EXPECT_NE(state, 0u) << s.Id;
        EXPECT_EQ(state == kPlayStatePaused, s.Paused) << s.Id;
    }
}

// The state reaches the editor without being asked for: after each command
// the player's own reports come to the new state (a report from before the
// command may come first).
TEST_P(PlayerContract, ThePlayStateIsReportedUnasked)
{
    QSignalSpy observed(player_.get(), &PlayerBackend::PlayStateObserved);
    ASSERT_TRUE(Open()) << player_->Error.toStdString();
    const auto settlesAt = [&observed](quint32 State, qint64 Ms) {
        for (QDeadlineTimer until(testsupport::kPatientWaitMs); !until.hasExpired();) {
            if (!observed.isEmpty() && observed.last().at(0).toUInt() == State &&
                (Ms < 0 || qAbs(observed.last().at(1).toLongLong() - Ms) <= 20))
                return true;
            observed.wait(100);
        }
        return false;
    };
    EXPECT_TRUE(settlesAt(kPlayStatePaused, 0)) << "the state once the film is open";
    struct Step {
        quint32 Id;
        qint64 Value;
        quint32 State;
        qint64 Ms; // -1: wherever playing got to
    };
    for (const Step& s : {Step{SeekToID, 500, kPlayStatePaused, 500}, Step{SeekToID, 100, kPlayStatePaused, 100},
                          Step{PlayID, 0, kPlayStatePlaying, -1}, Step{PauseID, 0, kPlayStatePaused, -1},
                          Step{SeekToID, 200, kPlayStatePaused, 200}}) {
        ASSERT_TRUE(player_->SendCommand(s.Id, s.Value)) << s.Id;
        EXPECT_TRUE(settlesAt(s.State, s.Ms)) << s.Id;
    }
}

TEST_P(PlayerContract, CommandsAreTakenOnlyWhileAFilmIsOpen)
{
    EXPECT_FALSE(player_->Running());
    EXPECT_FALSE(player_->SendCommand(PlayID));
    EXPECT_FALSE(player_->SendSubtitleFile(dummy_));
    ASSERT_TRUE(Open()) << player_->Error.toStdString();
    for (quint32 id : {DoNothing, VolumeUpID, VolumeDownID, NextAudioID, EnableSubtitlesID, ResetColorID,
                       FrameStepID, IncreaseRate, DecreaseRate, ReLoadSubTitlesID})
        EXPECT_TRUE(player_->SendCommand(id)) << id;
    // The player's own dialogs and ids no command sends are refused.
    for (quint32 id : {quint32(OptionsID), quint32(PropertiesID), quint32(StopID), quint32(SnapShotID), 12345u})
        EXPECT_FALSE(player_->SendCommand(id)) << id;
    const QString sub = channel_.filePath(QStringLiteral("working copy.srt"));
    ASSERT_TRUE(testsupport::WriteBytes(sub, "1\r\n00:00:00,100 --> 00:00:00,900\r\nHi\r\n"));
    EXPECT_TRUE(player_->SendSubtitleFile(sub));
    // A second start while one runs is refused.
    EXPECT_FALSE(player_->Start(Params(film_)));
    EXPECT_FALSE(player_->Error.isEmpty());
    // Still answering after all of that.
    EXPECT_NE(PlayState().first, 0u);
}

// A hung player is a failure, once: found by the question the player is
// asked every second, also while nothing else is asked of it, or by a
// command it leaves unanswered.
TEST_P(PlayerContract, AHungPlayerIsAFailureAtRestToo)
{
    struct Case {
        const char* Name;
        quint32 Command; // sent once it hangs; DoNothing: nothing is sent
    };
    for (const Case& c : {Case{"paused, nothing asked", DoNothing}, Case{"a command left unanswered", VolumeUpID}}) {
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(Open()) << player_->Error.toStdString();
        QSignalSpy failed(player_.get(), &PlayerBackend::Failed);
        QSignalSpy finished(player_.get(), &PlayerBackend::Finished);
        EXPECT_EQ(PlayState().first, kPlayStatePaused);

        // A short answer wait from here on, when all that was asked is answered.
        player_->AnswerWaitMs = 300;
        Freeze(true);
        if (c.Command != DoNothing) {
            ASSERT_TRUE(player_->SendCommand(c.Command));
        }
        const bool noticed = Arrived(failed);
        Freeze(false);
        ASSERT_TRUE(noticed);
        EXPECT_TRUE(finished.isEmpty()) << "a hung player is left to whoever started it";
        player_->Terminate();
        ASSERT_TRUE(Arrived(finished));
        EXPECT_EQ(failed.size(), 1);
        player_->AnswerWaitMs = 3000;
    }
}

// The player's end tells whether it failed: a crash did, an end asked for
// did not.
TEST_P(PlayerContract, ACrashIsAFailureAndAnEndAskedForIsNot)
{
    struct Case {
        const char* Name;
        std::function<void()> End;
        bool Failure;
    };
    const QList<Case> cases = {
        {"told to exit", [this] { player_->SendCommand(ExitID); }, false},
        {"terminated", [this] { player_->Terminate(); }, false},
        {"crashed", [this] { Crash(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(Open()) << player_->Error.toStdString();
        QSignalSpy failed(player_.get(), &PlayerBackend::Failed);
        QSignalSpy finished(player_.get(), &PlayerBackend::Finished);
        c.End();
        ASSERT_TRUE(Arrived(finished));
        EXPECT_EQ(failed.size(), c.Failure ? 1 : 0);
        EXPECT_FALSE(player_->Running());
    }
}

TEST_P(PlayerContract, ExitEndsThePlayer)
{
    ASSERT_TRUE(Open()) << player_->Error.toStdString();
    const qint64 pid = player_->ProcessId();
    auto* mpv = dynamic_cast<MpvPlayer*>(player_.get());
    const QString channel = mpv ? mpv->ChannelPath() : QString();
    if (mpv) {
        // The command channel lies in the folder it was given.
        EXPECT_EQ(QFileInfo(channel).absolutePath(), QFileInfo(channel_.path()).absoluteFilePath());
        EXPECT_TRUE(QFileInfo::exists(channel));
    }
    QSignalSpy finished(player_.get(), &PlayerBackend::Finished);
    ASSERT_TRUE(player_->SendCommand(ExitID));
    ASSERT_TRUE(Arrived(finished));
    EXPECT_FALSE(player_->Running());
    EXPECT_EQ(player_->ProcessId(), 0);
    EXPECT_FALSE(player_->SendCommand(PlayID));
    // Nothing of it runs on: nobody asks whether it answers.
    for (const QTimer* t : player_->findChildren<QTimer*>())
        EXPECT_FALSE(t->isActive()) << t->interval();
    if (mpv) {
        EXPECT_FALSE(ProcessExists(quint32(pid)));
        EXPECT_FALSE(QFileInfo::exists(channel));
    }
}

TEST_P(PlayerContract, AFilmThatCannotBeOpenedFails)
{
    QSignalSpy opened(player_.get(), &PlayerBackend::Opened);
    QSignalSpy failed(player_.get(), &PlayerBackend::OpenFailed);
    QSignalSpy finished(player_.get(), &PlayerBackend::Finished);
    ASSERT_TRUE(player_->Start(Params(channel_.filePath(QStringLiteral("-no such film.mp4")))));
    ASSERT_TRUE(Arrived(failed));
    ASSERT_TRUE(Arrived(finished));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_FALSE(player_->Running());
}

// What only the mpv player has: its command channel.
class MpvChannel : public PlayerContract {};

TEST_P(MpvChannel, AFolderTooDeepForASocketStillGivesAChannel)
{
    QString deep = channel_.path();
    while (deep.size() < 120)
        deep += QStringLiteral("/a-rather-long-folder-name");
    ASSERT_TRUE(QDir().mkpath(deep));
    QSignalSpy opened(player_.get(), &PlayerBackend::Opened);
    PlayerStartInfo p = Params(film_);
    p.ChannelDir = deep;
    ASSERT_TRUE(player_->Start(p)) << player_->Error.toStdString();
    ASSERT_TRUE(Arrived(opened));
    const QString channel = static_cast<MpvPlayer*>(player_.get())->ChannelPath();
    EXPECT_FALSE(channel.startsWith(deep));
    EXPECT_TRUE(QFileInfo::exists(channel));
    QSignalSpy finished(player_.get(), &PlayerBackend::Finished);
    player_->Terminate();
    ASSERT_TRUE(Arrived(finished));
    EXPECT_FALSE(QFileInfo::exists(channel));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(channel).absolutePath())); // the private folder goes too
}

// The film counts as open before its subtitle file has been read, and the
// player keeps answering while the file is read: a file that never finishes
// (a pipe nobody writes to) stands for a very large one.
TEST_P(MpvChannel, TheFilmOpensBeforeItsSubtitlesAreRead)
{
    const QString pipe = channel_.filePath(QStringLiteral("copy.ass"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QSignalSpy opened(player_.get(), &PlayerBackend::Opened);
    QSignalSpy failed(player_.get(), &PlayerBackend::OpenFailed);
    PlayerStartInfo p = Params(film_);
    p.SubtitleFile = pipe;
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(player_->Start(p)) << player_->Error.toStdString();
    ASSERT_TRUE(Arrived(opened)) << "open failed: " << failed.size();
    openMs_ = clock.elapsed();
    player_->AnswerWaitMs = AnswerWait(500);
    EXPECT_EQ(PlayState(), (QPair<quint32, qint64>{kPlayStatePaused, 0}));
    // The reading never ends, and is no hang: the player answers meanwhile.
    QSignalSpy hung(player_.get(), &PlayerBackend::Failed);
    ASSERT_TRUE(player_->SendCommand(ReLoadSubTitlesID));
    EXPECT_EQ(PlayState(), (QPair<quint32, qint64>{kPlayStatePaused, 0}));
    EXPECT_FALSE(hung.wait(2 * player_->AnswerWaitMs));
    QSignalSpy finished(player_.get(), &PlayerBackend::Finished);
    player_->Terminate();
    ASSERT_TRUE(Arrived(finished));
}

// A command channel that closes while mpv runs on leaves the player that
// cannot be commanded: a failure, once the process has not ended within the
// answer wait (a player that quits closes its channel first).
TEST_P(MpvChannel, AChannelLostWhileThePlayerRunsOnIsAFailure)
{
    ASSERT_TRUE(Open()) << player_->Error.toStdString();
    player_->AnswerWaitMs = 300;
    QSignalSpy failed(player_.get(), &PlayerBackend::Failed);
    QSignalSpy finished(player_.get(), &PlayerBackend::Finished);
    QLocalSocket* channel = nullptr;
    for (QLocalSocket* s : player_->findChildren<QLocalSocket*>())
        if (s->state() == QLocalSocket::ConnectedState)
            channel = s;
    ASSERT_NE(channel, nullptr);
    channel->disconnectFromServer();
    ASSERT_TRUE(Arrived(failed));
    EXPECT_TRUE(finished.isEmpty());
    player_->Terminate();
    ASSERT_TRUE(Arrived(finished));
    EXPECT_EQ(failed.size(), 1);
}

// What only the mpv player has: at the end it holds the film's last frame,
// paused, and pauses again as soon as it is told to play there. A play sent
// there still plays the film from the seek that follows it, as the go-to-time
// with "play after seeking" sends them (the film's own reports show it).
class MpvAtTheEnd : public PlayerContract {
protected:
    // Plays the film from 600 ms to its end, where mpv itself pauses; the
    // state there.
    QPair<quint32, qint64> PlayToTheEnd()
    {
        QSignalSpy observed(player_.get(), &PlayerBackend::PlayStateObserved);
        if (!player_->SendCommand(SeekToID, 600) || !player_->SendCommand(PlayID))
            return {0, -1};
        QPair<quint32, qint64> state = PlayState();
        for (QDeadlineTimer until(testsupport::kPatientWaitMs);
             !(state.first == kPlayStatePaused && state.second >= 900) && !until.hasExpired();) {
            observed.wait(100);
            state = PlayState();
        }
        return state;
    }
};

TEST_P(MpvAtTheEnd, APlayThereTakesEffectWithTheSeekThatFollows)
{
    ASSERT_TRUE(Open()) << player_->Error.toStdString();
    QSignalSpy observed(player_.get(), &PlayerBackend::PlayStateObserved);
    struct Case {
        const char* Name;
        bool Answered; // mpv has answered the play before the seek is sent
    };
    for (const Case& c : {Case{"play answered, then the seek", true}, Case{"play and seek at once", false}}) {
        SCOPED_TRACE(c.Name);
        const QPair<quint32, qint64> state = PlayToTheEnd();
        ASSERT_EQ(state.first, kPlayStatePaused);
        ASSERT_GE(state.second, 900);

        observed.clear();
        ASSERT_TRUE(player_->SendCommand(PlayID));
        if (c.Answered) {
            ASSERT_NE(PlayState().first, 0u);
        }
        ASSERT_TRUE(player_->SendCommand(SeekToID, 200));
        // It plays on from there: reported playing past the seek target.
        const auto playsOn = [&observed] {
            for (const QList<QVariant>& r : observed)
                if (r.at(0).toUInt() == kPlayStatePlaying && r.at(1).toLongLong() > 200)
                    return true;
            return false;
        };
        for (QDeadlineTimer until(testsupport::kPatientWaitMs); !playsOn() && !until.hasExpired();)
            observed.wait(100);
        EXPECT_TRUE(playsOn());
    }
}

// A play or a toggle there, with no seek after it, leaves the film paused on
// its last frame, and the player says so: the editor, which took the
// command's effect for granted, is told what the player did.
TEST_P(MpvAtTheEnd, APlayOrAToggleThereIsReportedPaused)
{
    ASSERT_TRUE(Open()) << player_->Error.toStdString();
    const QPair<quint32, qint64> state = PlayToTheEnd();
    QSignalSpy observed(player_.get(), &PlayerBackend::PlayStateObserved);
    ASSERT_EQ(state.first, kPlayStatePaused);
    ASSERT_GE(state.second, 900);
    // What reaching the end brought has come.
    while (observed.wait(300)) {
    }
    for (const quint32 id : {quint32(PlayPauseID), quint32(PlayID), quint32(PlayPauseID)}) {
        SCOPED_TRACE(id);
        observed.clear();
        ASSERT_TRUE(player_->SendCommand(id));
        ASSERT_TRUE(Arrived(observed)) << "no report of the state after the command";
        // Whatever else follows says the same.
        observed.wait(300);
        for (const QList<QVariant>& r : observed) {
            EXPECT_EQ(r.at(0).toUInt(), kPlayStatePaused);
            EXPECT_NEAR(r.at(1).toLongLong(), state.second, 20);
        }
    }
}

// Held there, nothing asked, the player that hangs is found all the same.
TEST_P(MpvAtTheEnd, AHangThereIsAFailure)
{
    ASSERT_TRUE(Open()) << player_->Error.toStdString();
    const QPair<quint32, qint64> state = PlayToTheEnd();
    ASSERT_EQ(state.first, kPlayStatePaused);
    ASSERT_GE(state.second, 900);
    QSignalSpy failed(player_.get(), &PlayerBackend::Failed);
    QSignalSpy finished(player_.get(), &PlayerBackend::Finished);
    player_->AnswerWaitMs = 300;
    Freeze(true);
    const bool noticed = Arrived(failed);
    Freeze(false);
    ASSERT_TRUE(noticed);
    player_->Terminate();
    ASSERT_TRUE(Arrived(finished));
}

INSTANTIATE_TEST_SUITE_P(Players, PlayerContract, ::testing::Values(Kind::Fake, Kind::Mpv), KindName);
INSTANTIATE_TEST_SUITE_P(Players, MpvChannel, ::testing::Values(Kind::Mpv), KindName);
INSTANTIATE_TEST_SUITE_P(Players, MpvAtTheEnd, ::testing::Values(Kind::Mpv), KindName);

TEST(PlayerStart, AMissingPlayerProgramIsReportedAtOnce)
{
    QTemporaryDir dir;
    MpvPlayer mpv(dir.filePath(QStringLiteral("no-such-player")));
    PlayerStartInfo p;
    p.MediaFile = dir.filePath(QStringLiteral("film.mp4"));
    p.ChannelDir = dir.path();
    EXPECT_FALSE(mpv.Start(p));
    EXPECT_FALSE(mpv.Error.isEmpty());
    EXPECT_FALSE(mpv.Running());

    FakePlayer fake;
    fake.ProgramMissing = true;
    EXPECT_FALSE(fake.Start(p));
}

TEST(MpvCommands, IdsMapToMpvCommands)
{
    const auto text = [](quint32 Id, qint64 Value = 0) {
        QStringList out;
        for (const QJsonArray& c : MpvPlayer::CommandsFor(Id, Value)) {
            QStringList parts;
            for (const QJsonValue& v : c)
                parts << (v.isString() ? v.toString() : v.isBool() ? (v.toBool() ? "true" : "false")
                                                                    : QString::number(v.toDouble()));
            out << parts.join(u' ');
        }
        return out.join(u'|');
    };
    EXPECT_EQ(text(SeekToID, 1500), QStringLiteral("seek 1.5 absolute+exact"));
    EXPECT_EQ(text(SeekToID, -20), QStringLiteral("seek 0 absolute+exact"));
    EXPECT_EQ(text(PlayID), QStringLiteral("set_property pause false"));
    EXPECT_EQ(text(PauseID), QStringLiteral("set_property pause true"));
    EXPECT_EQ(text(ExitID), QStringLiteral("quit"));
    EXPECT_EQ(text(ResetColorID), QStringLiteral("set_property brightness 0|set_property contrast 0|"
                                                 "set_property hue 0|set_property saturation 0"));
    for (quint32 id : {DoNothing, OptionsID, PropertiesID, StopID, GoToID, SnapShotID, ViewMinimalID,
                       LoadSubTitle})
        EXPECT_TRUE(MpvPlayer::CommandsFor(id, 0).isEmpty()) << id;
}

TEST(MpvCommands, TheMediaInformationReply)
{
    EXPECT_EQ(MediaInfoReply(5400000, 23.976, QStringLiteral("/films/a.mkv"), 1920, 1080),
              QStringLiteral("5400000,23976,/films/a.mkv,1920,1080"));
    EXPECT_EQ(MediaInfoReply(0, 0, QString(), 0, 0), QStringLiteral("0,0,,0,0"));
}

} // namespace
