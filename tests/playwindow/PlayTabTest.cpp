// The player in the play tab: a subtitle file beside a generated clip is
// played by the play command, mpv draws the film and the subtitle inside the
// tab's video window, the stale-player record names it, and the play command
// again closes it leaving no process behind.
#include "PlayWindowSupport.h"

#include "common/StopProcess.h"
#include "common/TestSupport.h"
#include "core/MsgBox.h"
#include "core/ProcessRoutines.h"
#include "core/RegistryRoutines.h"
#include "core/TimeCode.h"
#include "player/MpvPlayer.h"
#include "editor/Editor.h"
#include "editor/FileCommands.h"
#include "editor/PlayerControl.h"
#include "editor/Settings.h"
#include "shell/StalePlayer.h"
#include "ui/player/PlayTab.h"
#include "ui/shell/MainForm.h"
#include "ui/shell/Program.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <QAction>
#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/types.h>

namespace {

// The composed window at 1000x760 with Srt open as clip.srt, beside a clip
// named like it, and mpv as its player; null after a failure.
std::unique_ptr<TMainForm> WindowWithClip(const QTemporaryDir& Dir, const QString& Ffmpeg, const QString& Mpv,
                                          const QByteArray& Srt)
{
    const QString srt = Dir.filePath(QStringLiteral("clip.srt"));
    if (!MakeClip(Ffmpeg, Dir.filePath(QStringLiteral("clip.mp4"))) || !testsupport::WriteBytes(srt, Srt)) {
        ADD_FAILURE() << "the clip or its subtitle file could not be made";
        return nullptr;
    }
    std::unique_ptr<TMainForm> form = ComposeProgram(testsupport::TestWorld());
    form->resize(1000, 760);
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get()) || !OpenSourceFile(form->editor(), srt, 0, 0, -1)) {
        ADD_FAILURE() << "the window did not show the subtitle file";
        return nullptr;
    }
    form->editor().Paths.MPlayerCommand = Mpv;
    return form;
}

TEST(PlayTab, PlaysTheDocumentsFilmEmbeddedAndClosesWithoutAProcessLeft)
{
    NEED_PLAYER()

    QTemporaryDir dir;
    const QString clip = dir.filePath(QStringLiteral("clip.mp4"));
    // Large enough to be seen in this small window in the document's style.
    const std::unique_ptr<TMainForm> formOwner =
        WindowWithClip(dir, ffmpeg, mpv, "1\r\n00:00:00,000 --> 00:00:09,000\r\n{\\fs60}HELLO LUMETRA\r\n\r\n");
    ASSERT_NE(formOwner, nullptr);
    TMainForm& form = *formOwner;
    Editor& ed = form.editor();
    PlayTab* tab = form.playTab();
    ASSERT_NE(tab, nullptr);
    tab->ChooseFile = [](const QString&, const QString&, const QString&) {
        ADD_FAILURE() << "the film beside the subtitle file is found without asking";
        return QString();
    };

    ASSERT_TRUE(ed.Actions.Execute(QStringLiteral("Action_Play")));
    ASSERT_TRUE(WaitForFilmOpen(*tab));
    ASSERT_TRUE(form.PlayerWindowOpen());
    ASSERT_NE(tab->Player(), nullptr);
    const quint32 pid = quint32(tab->Player()->ProcessId());
    ASSERT_NE(pid, 0u);
    EXPECT_EQ(ed.PlayMedia.FullFileName, clip);

    // The record a later start checks names this player exactly.
    const TStalePlayerRecord record =
        ParseStalePlayerRecord(RegReadStr(kMediaPlayerKey, QStringLiteral("MpcPID"), QString()));
    EXPECT_EQ(record.Pid, pid);
    EXPECT_EQ(record.SocketPath, tab->Player()->ChannelPath());
    EXPECT_FALSE(IsStalePlayerProcess(record, mpv)); // this copy still runs it

    // The film shows inside the tab's video window, the subtitle over it.
    QWidget* video = tab->VideoWindow();
    ASSERT_NE(video, nullptr);
    EXPECT_TRUE(video->isVisible());
    // The first frames take a while to reach the screen on a busy machine:
    // look again until the film and its subtitle are there.
    const QPoint at = video->mapToGlobal(QPoint(0, 0));
    QImage shot;
    QImage film;
    for (QDeadlineTimer until(testsupport::kPatientWaitMs); !until.hasExpired();) {
        QTest::qWait(200);
        shot = QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), video->width(), video->height()).toImage();
        // mpv keeps the film's 4:3 shape, centred in the window.
        const int filmWidth = qMin(shot.width(), shot.height() * 4 / 3);
        film = shot.copy((shot.width() - filmWidth) / 2, 0, filmWidth, shot.height());
        const QImage lowerHalf = film.copy(0, film.height() / 2, film.width(), film.height() / 2);
        if (ShareOf(film, qRgb(0x20, 0x40, 0x80), 24) > 0.6 && ShareOf(lowerHalf, qRgb(0xFF, 0xFF, 0xFF), 40) > 0.004)
            break;
    }
    const QString keep = qEnvironmentVariable("LUMETRA_PLAYTAB_SHOT");
    if (!keep.isEmpty()) {
        QGuiApplication::primaryScreen()->grabWindow(0).save(keep);
        shot.save(keep + QStringLiteral(".video.png"));
    }
    EXPECT_GT(ShareOf(film, qRgb(0x20, 0x40, 0x80), 24), 0.6) << "the film's color fills its place in the window";
    const QImage lower = film.copy(0, film.height() / 2, film.width(), film.height() / 2);
    EXPECT_GT(ShareOf(lower, qRgb(0xFF, 0xFF, 0xFF), 40), 0.004) << "white subtitle text in the lower half";
    EXPECT_EQ(ShareOf(film.copy(0, 0, film.width(), film.height() / 3), qRgb(0xFF, 0xFF, 0xFF), 40), 0.0)
        << "no text at the top";

    // The play command again closes the player; its process is gone.
    ASSERT_TRUE(ed.Actions.Execute(QStringLiteral("Action_Play")));
    EXPECT_FALSE(form.PlayerWindowOpen());
    EXPECT_EQ(tab->Player(), nullptr);
    ASSERT_TRUE(WaitForPlayerGone(*tab));
    for (QDeadlineTimer until(testsupport::kPatientWaitMs); ProcessExists(pid) && !until.hasExpired();)
        QTest::qWait(20);
    EXPECT_FALSE(ProcessExists(pid));
    EXPECT_FALSE(QFileInfo::exists(record.SocketPath));
}

} // namespace

namespace {

TEST(PlayTab, AChosenFilmRenamesTheWorkingCopyAndAHungPlayerIsEnded)
{
    NEED_PLAYER()
    QTemporaryDir dir;
    const QString film = dir.filePath(QStringLiteral("Film.mp4"));
    ASSERT_TRUE(MakeClip(ffmpeg, film));
    const QString srt = dir.filePath(QStringLiteral("x.srt"));
    ASSERT_TRUE(testsupport::WriteBytes(srt, "1\r\n00:00:00,000 --> 00:00:09,000\r\nHELLO\r\n\r\n"));
    const QString notMedia = dir.filePath(QStringLiteral("notes.txt"));
    ASSERT_TRUE(testsupport::WriteBytes(notMedia, "just text\n"));

    const std::unique_ptr<TMainForm> formOwner = ComposeProgram(testsupport::TestWorld());

    TMainForm& form = *formOwner;
    form.resize(900, 700);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    Editor& ed = form.editor();
    ASSERT_TRUE(OpenSourceFile(ed, srt, 0, 0, -1));
    ed.Paths.MPlayerCommand = mpv;
    PlayTab* tab = form.playTab();

    // A file that is no media, or that cannot be read, is refused with its
    // reason, and nothing starts.
    const QString missing = dir.filePath(QStringLiteral("gone.mp4"));
    struct Refusal { QString File; QString Says; };
    for (const Refusal& r : {Refusal{notMedia, QStringLiteral("不是音视频媒体文件，不能播放！")},
                             Refusal{missing, QStringLiteral("不能读取，不能播放！")}}) {
        testsupport::ScriptedMsgBox boxes({IDOK});
        EXPECT_FALSE(tab->PlayMediaFile(r.File, false));
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_TRUE(boxes.shown().front().text.endsWith(r.Says)) << boxes.shown().front().text.toStdString();
        EXPECT_EQ(tab->Player(), nullptr);
    }
    // Cancelling the film dialog plays nothing.
    QString askedTitle;
    tab->ChooseFile = [&](const QString& Title, const QString&, const QString&) {
        askedTitle = Title;
        return QString();
    };
    EXPECT_FALSE(tab->OpenMediaFile(QString(), false));
    EXPECT_EQ(askedTitle, QStringLiteral("打开相关视频"));

    // A chosen film: the working copy moves to the film's name first.
    tab->ChooseFile = [&](const QString& Title, const QString&, const QString&) {
        askedTitle = Title;
        return film;
    };
    const QString before = ed.Doc.ModifyFileName;
    ASSERT_TRUE(ed.Actions.Execute(QStringLiteral("Action_LoadVideo")));
    EXPECT_EQ(askedTitle, QStringLiteral("指定视频文件"));
    ASSERT_TRUE(WaitForFilmOpen(*tab));
    EXPECT_EQ(ed.Doc.ModifyFileName, QDir(ed.TempDir()).filePath(QStringLiteral("Film.ass")));
    EXPECT_TRUE(QFileInfo::exists(ed.Doc.ModifyFileName));
    EXPECT_FALSE(QFileInfo::exists(before));

    // A player that stops answering is found out by what it leaves
    // unanswered (here the user turns the volume up; its ping would find it
    // as well), ended, and the user is asked whether to play again.
    const qint64 pid = tab->Player()->ProcessId();
    testsupport::ScriptedMsgBox boxes({IDNO});
    testsupport::StopProcess(pid, true);
    ASSERT_TRUE(ed.Actions.Execute(ActionId::Action_VolUp));
    // The window lets go of the player first; the question follows from the
    // event loop.
    for (QDeadlineTimer until(testsupport::kPatientWaitMs);
         (form.PlayerWindowOpen() || boxes.shown().empty()) && !until.hasExpired();)
        QTest::qWait(20);
    EXPECT_FALSE(form.PlayerWindowOpen());
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown().front().text, QStringLiteral("mpv 意外终止！要重新播放吗?"));
    for (QDeadlineTimer until(testsupport::kPatientWaitMs); ProcessExists(quint32(pid)) && !until.hasExpired();)
        QTest::qWait(20);
    EXPECT_FALSE(ProcessExists(quint32(pid)));
}

} // namespace

TEST(PlayTab, ADoubleClickSeeksToTheEntryAndAnEditShowsAfterTheHandOver)
{
    NEED_PLAYER()

    QTemporaryDir dir;
    const std::unique_ptr<TMainForm> formOwner =
        WindowWithClip(dir, ffmpeg, mpv, "1\r\n00:00:00,000 --> 00:00:01,000\r\nONE\r\n\r\n"
                                         "2\r\n00:00:02,000 --> 00:00:09,000\r\nTWO\r\n\r\n");
    ASSERT_NE(formOwner, nullptr);
    TMainForm& form = *formOwner;
    Editor& ed = form.editor();
    ed.Actions.Find(QStringLiteral("Action_ShowOSD"))->Checked = false;
    ed.Actions.Find(QStringLiteral("Action_GotoPlay"))->Checked = false;
    PlayTab* tab = form.playTab();
    ASSERT_TRUE(ed.Actions.Execute(QStringLiteral("Action_Play")));
    ASSERT_TRUE(WaitForFilmOpen(*tab));
    ed.Actions.Execute(QStringLiteral("Action_Pause"));
    QTest::qWait(300);

    // The second entry: the position lands on its start.
    ed.Doc.Selection.SetItemIndex(1);
    PlayerControl& pc = PlayerControlOf(ed);
    pc.SubTitleBrowListBoxDblClick();
    // A busy machine may take a moment: wait for the position.
    for (QDeadlineTimer until(testsupport::kPatientWaitMs);
         pc.TimeString().left(9) != QStringLiteral("00:00:02,") && !until.hasExpired();)
        QTest::qWait(200);
    EXPECT_EQ(pc.TimeString().left(9), QStringLiteral("00:00:02,"));

    // An edit that moves the text to the top and enlarges it reaches the
    // film (the film shows the document's style, small in this window).
    ed.Doc.SetItem(1, QStringLiteral("{\\an8\\fs60}EDITED"));
    ed.Doc.ModifySaved = false;
    QWidget* video = tab->VideoWindow();
    ASSERT_NE(video, nullptr);
    const QPoint at = video->mapToGlobal(QPoint(0, 0));
    // The hand-over and the new frame may take a moment.
    QImage shot;
    for (QDeadlineTimer until(testsupport::kPatientWaitMs); !until.hasExpired();) {
        QTest::qWait(200);
        if (!ed.Doc.ModifySaved)
            continue;
        shot = QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), video->width(), video->height()).toImage();
        const int w = qMin(shot.width(), shot.height() * 4 / 3);
        const QImage f = shot.copy((shot.width() - w) / 2, 0, w, shot.height());
        // (A busy machine may draw the new frame over the old one in parts.)
        if (ShareOf(f.copy(0, 0, f.width(), f.height() / 3), qRgb(0xFF, 0xFF, 0xFF), 40) > 0.004 &&
            ShareOf(f.copy(0, f.height() * 2 / 3, f.width(), f.height() / 3), qRgb(0xFF, 0xFF, 0xFF), 40) == 0.0)
            break;
    }
    EXPECT_TRUE(ed.Doc.ModifySaved);
    const QString keep = qEnvironmentVariable("LUMETRA_HANDOVER_SHOT");
    if (!keep.isEmpty())
        shot.save(keep);
    const int filmWidth = qMin(shot.width(), shot.height() * 4 / 3);
    const QImage film = shot.copy((shot.width() - filmWidth) / 2, 0, filmWidth, shot.height());
    EXPECT_GT(ShareOf(film.copy(0, 0, film.width(), film.height() / 3), qRgb(0xFF, 0xFF, 0xFF), 40), 0.004)
        << "the edited text at the top";
    EXPECT_EQ(ShareOf(film.copy(0, film.height() * 2 / 3, film.width(), film.height() / 3), qRgb(0xFF, 0xFF, 0xFF), 40),
              0.0)
        << "nothing left at the bottom";
    ASSERT_TRUE(ed.Actions.Execute(QStringLiteral("Action_Play")));
}

// 从本条开始播放 on an entry past the film's end: the range message comes
// as the film opens and stays open longer than a command may wait for the
// player's answer. The player is not taken for dead meanwhile: no restart
// question, the film still plays and takes commands afterwards.
TEST(PlayTab, ARefusedSeekWhoseMessageStaysOpenLeavesThePlayerRunning)
{
    NEED_PLAYER()

    QTemporaryDir dir;
    const std::unique_ptr<TMainForm> formOwner =
        WindowWithClip(dir, ffmpeg, mpv, "1\r\n00:00:01,000 --> 00:00:02,000\r\nONE\r\n\r\n"
                                         "2\r\n00:00:25,000 --> 00:00:27,000\r\nLATE\r\n\r\n");
    ASSERT_NE(formOwner, nullptr);
    TMainForm& form = *formOwner;
    Editor& ed = form.editor();
    ed.Doc.Selection.SetItemIndex(1);
    PlayTab* tab = form.playTab();
    // A short answer wait; the message stays open three times as long.
    tab->Session().Times.AnswerMs = 500;
    QStringList shown;
    int open = 0;
    const MsgBoxHandler previous = SetMsgBoxHandler([&](QObject*, const QString& Caption, int, const QString& Text) {
        shown << Caption + QLatin1Char('|') + Text;
        if (++open == 1)
            QTest::qWait(1500);
        --open;
        return int(IDNO);
    });
    ASSERT_TRUE(ed.Actions.Execute(QStringLiteral("Action_PlayHere")));
    for (QDeadlineTimer until(testsupport::kPatientWaitMs); (shown.isEmpty() || open > 0) && !until.hasExpired();)
        QTest::qWait(20);
    // Anything that followed the message has had time to come.
    QTest::qWait(800);
    SetMsgBoxHandler(previous);
    EXPECT_EQ(shown, QStringList{QStringLiteral("影片跳转|已超出影片时间范围!")});
    ASSERT_TRUE(form.PlayerWindowOpen());
    ASSERT_NE(tab->Player(), nullptr);
    EXPECT_TRUE(ProcessExists(quint32(tab->Player()->ProcessId())));

    // It still answers: a seek to the first entry lands there.
    ed.Doc.Selection.SetItemIndex(0);
    PlayerControl& pc = PlayerControlOf(ed);
    ed.Actions.Find(QStringLiteral("Action_GotoPlay"))->Checked = false;
    if (!pc.Position.Paused())
        ed.Actions.Execute(QStringLiteral("Action_Pause"));
    // The film has played on past it meanwhile.
    const QString target = IncTimeStr(QStringLiteral("00:00:01,000"), -ed.Settings.GoToBeforeDelay).left(9);
    pc.SubTitleBrowListBoxDblClick();
    for (QDeadlineTimer until(testsupport::kPatientWaitMs); pc.TimeString().left(9) != target && !until.hasExpired();)
        QTest::qWait(200);
    EXPECT_EQ(pc.TimeString().left(9), target);
    EXPECT_TRUE(form.PlayerWindowOpen());
    ASSERT_TRUE(ed.Actions.Execute(QStringLiteral("Action_Play")));
    EXPECT_TRUE(WaitForPlayerGone(*tab));
}

// A film played to its end stands on its last frame, paused by mpv itself.
// 播放/暂停 there (twice) does what mpv does, nothing: the window shows the
// player's state, paused, and no timer runs for the position that cannot
// move. A seek back plays on as before, followed by the time panel.
TEST(PlayTab, PlayPressedAtTheFilmsEndLeavesItAtRest)
{
    NEED_PLAYER()

    QTemporaryDir dir;
    const std::unique_ptr<TMainForm> formOwner =
        WindowWithClip(dir, ffmpeg, mpv, "1\r\n00:00:00,500 --> 00:00:03,000\r\nONE\r\n\r\n");
    ASSERT_NE(formOwner, nullptr);
    TMainForm& form = *formOwner;
    Editor& ed = form.editor();
    ed.Actions.Find(QStringLiteral("Action_GotoPlay"))->Checked = true;
    PlayTab* tab = form.playTab();
    ASSERT_TRUE(ed.Actions.Execute(QStringLiteral("Action_Play")));
    ASSERT_TRUE(WaitForFilmOpen(*tab));
    PlayerControl& pc = PlayerControlOf(ed);
    auto* frames = tab->findChild<QTimer*>(QStringLiteral("PlayFrameTimer"));
    ASSERT_NE(frames, nullptr);
    QAction* pause = form.action(QStringLiteral("Action_Pause"));
    ASSERT_NE(pause, nullptr);
    const auto panel = [tab] { return tab->TimePanel()->text(); };

    // Played to the end: mpv pauses there.
    pc.MPCGoToTime(QStringLiteral("00:00:03,400"), 0);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return pc.Position.Paused() && pause->isChecked() && pc.TimeString() >= QStringLiteral("00:00:03,5"); },
        testsupport::kPatientWaitMs))
        << pc.TimeString().toStdString();
    const QString atTheEnd = panel();

    int ticks = 0;
    QObject::connect(frames, &QTimer::timeout, frames, [&ticks] { ++ticks; });
    for (int press = 1; press <= 2; ++press) {
        SCOPED_TRACE(press);
        pause->trigger();
        // The player's report of what it did: the tool bar shows the film
        // paused, as it is.
        EXPECT_TRUE(QTest::qWaitFor([&] { return pause->isChecked() && !frames->isActive(); }, testsupport::kPatientWaitMs));
        ticks = 0;
        QTest::qWait(1000);
        EXPECT_EQ(ticks, 0) << "the time panel looked at a position that cannot move";
        EXPECT_FALSE(frames->isActive());
        EXPECT_TRUE(pc.Position.Paused());
        EXPECT_TRUE(pause->isChecked());
        EXPECT_EQ(panel(), atTheEnd);
    }

    // A seek back plays on (play after seeking), and the panel follows it.
    pc.MPCGoToTime(QStringLiteral("00:00:01,000"), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !pc.Position.Paused() && frames->isActive(); }, testsupport::kPatientWaitMs));
    const QString playing = panel();
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel() > playing; }, testsupport::kPatientWaitMs)) << playing.toStdString();
    ASSERT_TRUE(ed.Actions.Execute(QStringLiteral("Action_Play")));
    EXPECT_TRUE(WaitForPlayerGone(*tab));
}

// Playing one entry (播放本条 of the tool windows) pauses at its end; one
// whose end lies past the film's end stops with the film there, and no
// timer runs on for a stop that cannot come.
TEST(PlayTab, APlayedEntryPausesAtItsEndAndNoTimerOutlastsTheFilm)
{
    NEED_PLAYER()

    QTemporaryDir dir;
    const std::unique_ptr<TMainForm> formOwner =
        WindowWithClip(dir, ffmpeg, mpv, "1\r\n00:00:00,500 --> 00:00:01,500\r\nONE\r\n\r\n"
                                         "2\r\n00:00:02,500 --> 00:00:30,000\r\nLONG\r\n\r\n");
    ASSERT_NE(formOwner, nullptr);
    TMainForm& form = *formOwner;
    Editor& ed = form.editor();
    ed.Settings.GoToBeforeDelay = 0;
    PlayTab* tab = form.playTab();
    ASSERT_TRUE(ed.Actions.Execute(QStringLiteral("Action_Play")));
    ASSERT_TRUE(WaitForFilmOpen(*tab));
    PlayerControl& pc = PlayerControlOf(ed);
    auto* playThis = tab->findChild<QTimer*>(QStringLiteral("PlayThisTimer"));
    ASSERT_NE(playThis, nullptr);

    ed.Doc.Selection.SetItemIndex(0);
    pc.MPCPlayThis(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return pc.Position.Paused() && !pc.PlayThisRunning(); }, testsupport::kPatientWaitMs))
        << pc.TimeString().toStdString();
    EXPECT_GE(pc.TimeString(), QStringLiteral("00:00:01,2"));
    EXPECT_LT(pc.TimeString(), QStringLiteral("00:00:02"));
    EXPECT_FALSE(playThis->isActive());

    ed.Doc.Selection.SetItemIndex(1);
    pc.MPCPlayThis(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return playThis->isActive(); }, testsupport::kPatientWaitMs));
    // mpv holds the last frame, paused: nothing moves any more.
    EXPECT_TRUE(QTest::qWaitFor([&] { return pc.Position.Paused() && !playThis->isActive(); }, testsupport::kPatientWaitMs))
        << pc.TimeString().toStdString();
    QTest::qWait(300);
    EXPECT_FALSE(playThis->isActive());
    ASSERT_TRUE(ed.Actions.Execute(QStringLiteral("Action_Play")));
    EXPECT_TRUE(WaitForPlayerGone(*tab));
}
