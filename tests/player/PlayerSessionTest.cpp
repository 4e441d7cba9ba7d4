// The playback's lifecycle against the stand-in player: a start that opens
// the film, starts that fail (with their messages, after the window was told),
// a player that fails (leaves its ping or a command unanswered, or crashes)
// ended with the restart question either way, and the ways a playback
// closes. Each case reads back one log of what happened in order: the
// session's signals, what the player was sent, the boxes shown and the
// questions asked. Start and Close return before anything they start has
// happened, and nothing happens inside an event loop of the session's own:
// it never waits inside a call.
#include "player/PlayerSession.h"

#include "common/FakePlayer.h"
#include "core/FileRoutines.h"
#include "core/MsgBox.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using testsupport::FakePlayer;
using State = PlayerSession::State;

// What happened, in order, and the deepest event loop it happened in: the
// tests spin the loop with processEvents only, so any level above 0 is a
// loop that something under test ran.
struct Journal {
    QStringList Lines;
    int DeepestLoop = 0;
    void append(const QString& Line)
    {
        Lines.append(Line);
        DeepestLoop = qMax(DeepestLoop, QThread::currentThread()->loopLevel());
    }
    void clear() { Lines.clear(); }
    bool contains(const QString& Line) const { return Lines.contains(Line); }
};
using Log = std::shared_ptr<Journal>;

// The stand-in, writing what it is told into the shared log (it is gone
// once the session lets go of it).
class LoggedPlayer : public FakePlayer {
public:
    explicit LoggedPlayer(Log L, QObject* Parent) : FakePlayer(Parent), log_(std::move(L))
    {
        connect(this, &PlayerBackend::Finished, this, [this] { log_->append(QStringLiteral("ended")); });
    }
    bool SendCommand(quint32 Id, qint64 Value = 0) override
    {
        const bool taken = FakePlayer::SendCommand(Id, Value);
        log_->append(QStringLiteral("sent %1").arg(Id));
        return taken;
    }
    void Terminate() override
    {
        log_->append(QStringLiteral("terminated"));
        FakePlayer::Terminate();
    }

private:
    Log log_;
};

// The window's side: makes the players, answers the restart question and
// plays again by starting the same film.
class Host : public PlayerSessionHost {
public:
    Log log = std::make_shared<Journal>();
    PlayerSession* session = nullptr;
    PlayerStartInfo again;
    // How the next player behaves.
    std::function<void(FakePlayer&)> shape;
    std::vector<bool> answers;
    QPointer<FakePlayer> last;

    PlayerBackend* NewPlayer(QObject* Parent) override
    {
        auto* p = new LoggedPlayer(log, Parent);
        if (shape)
            shape(*p);
        last = p;
        return p;
    }
    bool AskRestart() override
    {
        log->append(QStringLiteral("asked"));
        const bool yes = !answers.empty() && answers.front();
        if (!answers.empty())
            answers.erase(answers.begin());
        return yes;
    }
    void PlayAgain() override
    {
        log->append(QStringLiteral("play again"));
        shape = nullptr;
        session->Start(again, again.MediaFile);
    }
    void WhenFree(QObject* Context, std::function<void()> Work) override
    {
        QMetaObject::invokeMethod(Context, std::move(Work), Qt::QueuedConnection);
    }
};

class PlayerSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        film_ = dir_.filePath(QStringLiteral("film.mp4"));
        QFile f(film_);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("film");
        f.close();
        previous_ = SetMsgBoxHandler([this](QObject*, const QString& Caption, int, const QString& Text) {
            host_.log->append(QStringLiteral("box %1: %2").arg(Caption, Text));
            return int(IDOK);
        });
        session_ = std::make_unique<PlayerSession>(host_, nullptr, nullptr);
        session_->Times = {1, 1, 1};
        host_.session = session_.get();
        for (auto signal : {&PlayerSession::StartFailed, &PlayerSession::Closing, &PlayerSession::Closed})
            QObject::connect(session_.get(), signal, [this, signal] {
                host_.log->append(signal == &PlayerSession::StartFailed ? QStringLiteral("StartFailed")
                                  : signal == &PlayerSession::Closing   ? QStringLiteral("Closing")
                                                                        : QStringLiteral("Closed"));
            });
        QObject::connect(session_.get(), &PlayerSession::Opened, [this](PlayerBackend* P) {
            EXPECT_EQ(P, session_->Player());
            host_.log->append(QStringLiteral("Opened"));
        });
        host_.again = Params(film_);
    }
    void TearDown() override
    {
        EXPECT_EQ(host_.log->DeepestLoop, 0) << "a nested event loop ran";
        session_.reset();
        SetMsgBoxHandler(previous_);
    }

    static PlayerStartInfo Params(const QString& Film)
    {
        PlayerStartInfo p;
        p.MediaFile = Film;
        p.OpenWaitMs = 1;
        return p;
    }
    // Runs the event loop until Done (at most 5 s).
    static bool WaitUntil(const std::function<bool()>& Done)
    {
        for (int i = 0; i < 500 && !Done(); ++i)
            QTest::qWait(10);
        return Done();
    }
    bool WaitFor(State Until)
    {
        return WaitUntil([&] { return session_->state() == Until; });
    }
    // What happened, less the reports of players the session had let go of
    // already (they end when they end).
    QStringList log() const
    {
        QTest::qWait(20);
        QStringList l = host_.log->Lines;
        while (!l.isEmpty() && l.last() == QLatin1String("ended") && l.contains(QLatin1String("terminated")))
            l.removeLast();
        return l;
    }
    // Starts on the film and waits until it is open.
    void Open()
    {
        ASSERT_TRUE(session_->Start(Params(film_), film_));
        ASSERT_TRUE(WaitFor(State::Running));
        host_.log->clear();
    }

    QTemporaryDir dir_;
    QString film_;
    Host host_;
    std::unique_ptr<PlayerSession> session_;
    MsgBoxHandler previous_;
};

TEST_F(PlayerSessionTest, AStartReturnsAtOnceAndTheFilmOpensLater)
{
    ASSERT_TRUE(session_->Start(Params(film_), film_));
    // Nothing has happened yet: the call did not wait for the film.
    EXPECT_EQ(session_->state(), State::Starting);
    EXPECT_FALSE(session_->Running());
    EXPECT_EQ(session_->Player(), nullptr);
    EXPECT_TRUE(host_.log->Lines.isEmpty());
    // A second start while one is under way is refused, quietly.
    EXPECT_FALSE(session_->Start(Params(film_), film_));

    ASSERT_TRUE(WaitFor(State::Running));
    EXPECT_TRUE(session_->Running());
    ASSERT_NE(session_->Player(), nullptr);
    EXPECT_EQ(session_->Player(), host_.last.data());
    EXPECT_EQ(host_.last->LastStart.MediaFile, film_);
    // The first contact, then the window hears of it.
    EXPECT_EQ(log(), QStringList({QStringLiteral("sent 948"), QStringLiteral("Opened")}));
}

TEST_F(PlayerSessionTest, AFailedStartTellsTheWindowThenShowsItsMessage)
{
    const QString missing = dir_.filePath(QStringLiteral("gone.mp4"));
    const QString cannotRun = QStringLiteral("box Lumetra: 运行mpv失败！ ");
    struct Case {
        const char* Name;
        std::function<void(FakePlayer&)> Shape;
        QString Film;
        bool Started;
        QStringList Log;
    };
    const QList<Case> cases = {
        {"the player program is missing", [](FakePlayer& P) { P.ProgramMissing = true; }, film_, false,
         {QStringLiteral("StartFailed"), cannotRun}},
        {"the film cannot be opened", nullptr, missing, true,
         {QStringLiteral("terminated"), QStringLiteral("StartFailed"), QStringLiteral("box Lumetra: ") + ShortenPath(missing) + QStringLiteral(" 播放失败！ ")}},
        {"the film does not open in time", [](FakePlayer& P) { P.NeverOpens = true; }, film_, true,
         {QStringLiteral("terminated"), QStringLiteral("StartFailed"),
          QStringLiteral("box Lumetra: ") + ShortenPath(film_) + QStringLiteral(" 播放失败！ ")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        host_.log->clear();
        host_.shape = c.Shape;
        EXPECT_EQ(session_->Start(Params(c.Film), c.Film), c.Started);
        ASSERT_TRUE(WaitFor(State::Idle));
        QStringList got = log();
        got.removeAll(QStringLiteral("ended")); // the player let go of ends when it ends
        EXPECT_EQ(got, c.Log);
        EXPECT_EQ(session_->Player(), nullptr);
    }
    // The session starts again afterwards.
    host_.shape = nullptr;
    Open();
}

// A hung player is found by the player's own question whether it answers,
// at rest too, or by a command it leaves unanswered; a crashed one by its
// end.
TEST_F(PlayerSessionTest, AFailingPlayerIsEndedAndTheUserAskedWhetherToPlayAgain)
{
    enum How { HangsAtRest, HangsOnACommand, Crashes };
    struct Case {
        const char* Name;
        How Fails;
        bool Yes;
        QStringList Log;
    };
    const QStringList hung = {QStringLiteral("Closing"), QStringLiteral("terminated"), QStringLiteral("Closed"),
                              QStringLiteral("asked")};
    const QStringList crashed = {QStringLiteral("Closing"), QStringLiteral("Closed"), QStringLiteral("asked")};
    const QStringList again = {QStringLiteral("play again"), QStringLiteral("sent 948"), QStringLiteral("Opened")};
    const QList<Case> cases = {
        {"hangs at rest, no", HangsAtRest, false, hung},
        {"hangs at rest, yes", HangsAtRest, true, hung + again},
        {"hangs on a command, no", HangsOnACommand, false, QStringList{QStringLiteral("sent 887")} + hung},
        {"hangs on a command, yes", HangsOnACommand, true, QStringList{QStringLiteral("sent 887")} + hung + again},
        {"crashes, no", Crashes, false, crashed},
        {"crashes, yes", Crashes, true, crashed + again},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (session_->state() == State::Running)
            session_->Close(true);
        ASSERT_TRUE(WaitFor(State::Idle));
        Open();
        QPointer<FakePlayer> failing = host_.last;
        host_.answers = {c.Yes};
        if (c.Fails == Crashes) {
            failing->Die();
        } else {
            failing->Hung = true;
            // The user plays on: the command goes unanswered.
            if (c.Fails == HangsOnACommand)
                session_->Player()->SendCommand(PlayID);
        }
        ASSERT_TRUE(WaitUntil([&] { return host_.log->contains(QLatin1String("asked")); }));
        ASSERT_TRUE(WaitFor(c.Yes ? State::Running : State::Idle));
        QStringList got = log();
        got.removeAll(QStringLiteral("ended")); // when the ended player reports is its own affair
        EXPECT_EQ(got, c.Log);
        if (c.Yes) {
            EXPECT_NE(session_->Player(), failing.data()) << "a new player";
        }
    }
}

TEST_F(PlayerSessionTest, ClosingAsksThePlayerToExitAndEndsOneThatDoesNot)
{
    struct Case {
        const char* Name;
        bool Terminate;
        bool IgnoresExit;
        bool Waits; // Close returned while the player was still on its way out
        QStringList Log;
    };
    const QList<Case> cases = {
        {"told to exit", false, false, true,
         {QStringLiteral("Closing"), QStringLiteral("sent 816"), QStringLiteral("ended"), QStringLiteral("Closed")}},
        {"told to exit, does not", false, true, true,
         {QStringLiteral("Closing"), QStringLiteral("sent 816"), QStringLiteral("terminated"), QStringLiteral("Closed")}},
        {"ended at once", true, false, false,
         {QStringLiteral("Closing"), QStringLiteral("terminated"), QStringLiteral("Closed")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Open();
        host_.last->IgnoresExit = c.IgnoresExit;
        session_->Close(c.Terminate);
        EXPECT_EQ(session_->state(), c.Waits ? State::Closing : State::Idle);
        EXPECT_FALSE(session_->Running());
        EXPECT_EQ(session_->Player(), nullptr);
        // A second close while it goes changes nothing.
        session_->Close(false);
        ASSERT_TRUE(WaitFor(State::Idle));
        EXPECT_EQ(log(), c.Log);
    }
}

TEST_F(PlayerSessionTest, APlayerThatEndsByItselfClosesWithoutAQuestion)
{
    Open();
    host_.last->Terminate();
    ASSERT_TRUE(WaitFor(State::Idle));
    EXPECT_EQ(log(), QStringList({QStringLiteral("terminated"), QStringLiteral("ended"), QStringLiteral("Closing"),
                                  QStringLiteral("Closed")}));
    // Closing a start under way ends it; the film that opens no more is no
    // failure.
    host_.log->clear();
    ASSERT_TRUE(session_->Start(Params(film_), film_));
    session_->Close(false);
    EXPECT_EQ(session_->state(), State::Idle);
    EXPECT_EQ(log(), QStringList({QStringLiteral("Closing"), QStringLiteral("terminated"), QStringLiteral("Closed")}));
}

} // namespace
