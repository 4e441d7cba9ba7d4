// The window is told, it does not poll: no timer of the composed program
// ticks faster than twice a second while nothing happens, with no film and
// with a film open and paused in the play tab (the stand-in player); the play
// tab shows the player's reports at once and moves on by itself only while
// the film plays; a player that fails (its question whether it answers or
// a command left unanswered, a crash) is ended with the question whether to
// play again.
#include "core/MsgBox.h"
#include "core/TimeCode.h"
#include "editor/Editor.h"
#include "editor/PlayerControl.h"
#include "platform/Registry.h"
#include "ui/player/PlayTab.h"
#include "ui/shell/MainForm.h"

#include "common/FakePlayer.h"
#include "common/MainFormSupport.h"
#include "common/MediaClip.h"
#include "common/TestSupport.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QHash>
#include <QPair>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>

#include <gtest/gtest.h>

namespace {

// Counts the timer events every object of the program receives, per timer.
class TimerCount : public QObject {
public:
    TimerCount() { qApp->installEventFilter(this); }
    ~TimerCount() override { qApp->removeEventFilter(this); }

    // The timer that fired most often, as "class name (object name): count".
    QPair<QString, int> Busiest() const
    {
        QPair<QString, int> r;
        for (auto it = counts_.begin(); it != counts_.end(); ++it)
            if (it.value() > r.second)
                r = {names_.value(it.key()), it.value()};
        return r;
    }
    // How often the timers named Name fired.
    int Count(const QString& Name) const
    {
        int n = 0;
        for (auto it = counts_.begin(); it != counts_.end(); ++it)
            if (names_.value(it.key()).contains(QStringLiteral("(") + Name))
                n += it.value();
        return n;
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::Timer) {
            const auto key = qMakePair(static_cast<const void*>(Watched), static_cast<QTimerEvent*>(Event)->timerId());
            if (!names_.contains(key)) {
                QString name = QString::fromLatin1(Watched->metaObject()->className()) + QStringLiteral(" (") +
                               Watched->objectName();
                if (QObject* parent = Watched->parent())
                    name += QStringLiteral(" in ") + QString::fromLatin1(parent->metaObject()->className()) +
                            u' ' + parent->objectName();
                names_.insert(key, name + u')');
            }
            ++counts_[key];
        }
        return false;
    }

private:
    QHash<QPair<const void*, int>, int> counts_;
    QHash<QPair<const void*, int>, QString> names_;
};

// Counts the paint events of the program's widgets, by object name.
class PaintCount : public QObject {
public:
    PaintCount() { qApp->installEventFilter(this); }
    ~PaintCount() override { qApp->removeEventFilter(this); }
    int Count(const QString& Name) const { return counts_.value(Name); }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::Paint)
            ++counts_[Watched->objectName()];
        return false;
    }

private:
    QHash<QString, int> counts_;
};

class QuietWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc = files.filePath(QStringLiteral("rest.srt"));
        ASSERT_TRUE(testsupport::WriteBytes(doc, "1\r\n00:00:01,000 --> 00:00:02,000\r\none\r\n\r\n"
                                                 "2\r\n00:00:03,000 --> 00:00:04,000\r\ntwo\r\n"));
        QString whyNot;
        film = testsupport::MakeMediaFile(files.path(), QStringLiteral("rest.mkv"), testsupport::kClipInputs,
                                          &whyNot);
        if (film.isEmpty())
            GTEST_SKIP() << whyNot.toStdString();
    }
    // Opens the film in W's play tab with the stand-in player.
    testsupport::FakePlayer* OpenFilm(TMainForm& W)
    {
        player = nullptr;
        PlayTab* tab = W.playTab();
        tab->NewBackend = [this](QObject* Parent) {
            ++players;
            return player = new testsupport::FakePlayer(Parent);
        };
        if (W.editor().Paths.MPlayerCommand.isEmpty())
            W.editor().Paths.MPlayerCommand = QStringLiteral("stand-in");
        QSignalSpy opened(tab, &PlayTab::PlayerOpened);
        if (!tab->PlayMediaFile(film, false) || !opened.wait(3000))
            return nullptr;
        return player;
    }

    QTemporaryDir config;
    RegistryFolderScope store{config.path()};
    QTemporaryDir files;
    QString doc;
    QString film;
    testsupport::FakePlayer* player = nullptr;
    int players = 0; // made so far
};

TEST_F(QuietWindowTest, NoTimerTicksFasterThanTwiceASecondAtRest)
{
    struct Case {
        const char* Name;
        bool Film;
    };
    for (const Case c : {Case{"no film", false}, Case{"a film open and paused", true}}) {
        SCOPED_TRACE(c.Name);
        auto w = testsupport::StartMainForm({QStringLiteral("lumetra"), doc});
        Editor& ed = w->editor();
        PlayTab* tab = w->playTab();
        ASSERT_NE(tab, nullptr);
        if (c.Film) {
            ASSERT_NE(OpenFilm(*w), nullptr);
            ASSERT_TRUE(ed.Actions.Execute(ActionId::Action_Pause));
            QTest::qWait(100);
            ASSERT_TRUE(player->Paused());
            ASSERT_TRUE(PlayerControlOf(ed).Position.Paused());
        }
        // What the start and the opening left to do runs out first.
        QTest::qWait(500);

        TimerCount count;
        QTest::qWait(2000);
        const auto [timer, ticks] = count.Busiest();
        // Twice a second for two seconds, and one more for the phase.
        EXPECT_LE(ticks, 5) << timer.toStdString() << " ticked " << ticks << " times in two seconds at rest";

        if (c.Film) {
            tab->MPCClose(true);
            QTest::qWait(50);
        }
    }
}

TEST_F(QuietWindowTest, ThePlayTabShowsReportsAtOnceAndMovesOnOnlyWhilePlaying)
{
    auto w = testsupport::StartMainForm({QStringLiteral("lumetra"), doc});
    Editor& ed = w->editor();
    ed.Actions.SetChecked(ActionId::Action_ShowTimeString, true);
    ASSERT_NE(OpenFilm(*w), nullptr);
    PlayTab* tab = w->playTab();
    auto* frames = tab->findChild<QTimer*>(QStringLiteral("PlayFrameTimer"));
    ASSERT_NE(frames, nullptr);
    const auto panel = [tab] { return tab->TimePanel()->text().left(12); };

    // Paused in the film itself, then a seek there: shown as soon as the
    // report is in, and nothing runs on.
    player->SendCommand(PauseID);
    player->SendCommand(SeekToID, 600);
    testsupport::Settle();
    EXPECT_EQ(panel(), QStringLiteral("00:00:00,600"));
    EXPECT_FALSE(frames->isActive());

    // Playing: the panel moves on by itself.
    player->SendCommand(SeekToID, 100);
    player->SendCommand(PlayID);
    testsupport::Settle();
    EXPECT_TRUE(frames->isActive());
    const QString first = panel();
    QTest::qWait(300);
    EXPECT_GT(panel(), first);

    // Paused again: it stops where the film stopped.
    player->SendCommand(PauseID);
    testsupport::Settle();
    EXPECT_FALSE(frames->isActive());
    EXPECT_EQ(panel(), MsToTimeStr(int(player->Position())));
    tab->MPCClose(true);
    QTest::qWait(50);
}

// While the film plays the play tab looks at the position only when what it
// shows changes: whole seconds on a long film, nothing to trace ahead; and a
// new time repaints the time panel, not the pages around it.
TEST_F(QuietWindowTest, WhilePlayingTheTabWakesAndRepaintsOnlyWhenWhatItShowsChanges)
{
    auto w = testsupport::StartMainForm({QStringLiteral("lumetra"), doc});
    Editor& ed = w->editor();
    ed.Actions.SetChecked(ActionId::Action_ShowTimeString, false);
    ASSERT_NE(OpenFilm(*w), nullptr);
    PlayTab* tab = w->playTab();
    // What the opening and the start left to do (the working copy written on
    // another thread, and what its end shows) runs out first.
    PlayerControlOf(ed).WaitForWorkingCopy();
    QTest::qWait(300);
    const qint64 length = 7200000;
    player->Film.LengthMs = length;
    ed.PlayMedia.StopTimeStr = MsToTimeStr(int(length));
    PlayerControlOf(ed).Position.LengthMs = length;
    player->SendCommand(SeekToID, 10000);
    player->SendCommand(PlayID);
    testsupport::Settle();
    const QString first = tab->TimePanel()->text();

    TimerCount count;
    PaintCount paints;
    QTest::qWait(2500);
    // One look per second shown, give or take one (every 50 ms: 50).
    EXPECT_LE(count.Count(QStringLiteral("PlayFrameTimer")), 4);
    EXPECT_GE(count.Count(QStringLiteral("PlayFrameTimer")), 1);
    EXPECT_GE(tab->TimePanel()->text().left(8), QStringLiteral("00:00:12")) << first.toStdString();
    EXPECT_GE(paints.Count(QStringLiteral("TimeStringPanel")), 1);
    EXPECT_EQ(paints.Count(QStringLiteral("PageControl")), 0);
    EXPECT_EQ(paints.Count(QStringLiteral("SubTitleRichEdit")), 0);
    tab->MPCClose(true);
    QTest::qWait(50);
}

TEST_F(QuietWindowTest, AFailingPlayerIsEndedAndTheUserAskedToPlayAgain)
{
    auto w = testsupport::StartMainForm({QStringLiteral("lumetra"), doc});
    Editor& ed = w->editor();
    PlayTab* tab = w->playTab();
    tab->Session().Times.AnswerMs = 100;
    const QString question = QStringLiteral("mpv 意外终止！要重新播放吗?");
    const auto asked = [](const testsupport::ScriptedMsgBox& Boxes) {
        for (QDeadlineTimer until(testsupport::kPatientWaitMs); Boxes.shown().empty() && !until.hasExpired();)
            QTest::qWait(10);
        return Boxes.shown().size() == 1;
    };

    // Hung while nobody asks it anything, or when the user turns the volume
    // up: unanswered, the player is ended.
    for (const bool command : {false, true}) {
        SCOPED_TRACE(command ? "a command" : "at rest");
        testsupport::FakePlayer* hung = OpenFilm(*w);
        ASSERT_NE(hung, nullptr);
        testsupport::ScriptedMsgBox boxes({IDNO});
        // What the opening sends the player runs out first.
        QTest::qWait(500);
        hung->Hung = true;
        if (command) {
            ASSERT_TRUE(ed.Actions.Execute(ActionId::Action_VolUp));
        }
        ASSERT_TRUE(asked(boxes));
        EXPECT_EQ(boxes.shown().front().text, question);
        testsupport::Settle();
        EXPECT_FALSE(w->PlayerWindowOpen());
        EXPECT_EQ(tab->VideoWindow(), nullptr);
    }
    // Crashed: the user plays the film again.
    {
        testsupport::FakePlayer* crashing = OpenFilm(*w);
        ASSERT_NE(crashing, nullptr);
        testsupport::ScriptedMsgBox boxes({IDYES});
        QSignalSpy opened(tab, &PlayTab::PlayerOpened);
        const int before = players;
        crashing->Die();
        ASSERT_TRUE(asked(boxes));
        EXPECT_EQ(boxes.shown().front().text, question);
        ASSERT_TRUE(opened.wait(3000));
        EXPECT_TRUE(w->PlayerWindowOpen());
        EXPECT_EQ(players, before + 1) << "a new player";
        EXPECT_EQ(player->LastStart.MediaFile, film);
    }
    tab->MPCClose(true);
    QTest::qWait(50);
}

} // namespace
