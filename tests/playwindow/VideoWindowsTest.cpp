// The video moving between its windows while the real player plays: from
// the play tab into the floating window, full screen and back, mpv keeps its
// process, its window and its position, and the picture is seen each time.
#include "PlayWindowSupport.h"

#include "common/TestSupport.h"
#include "common/TestText.h"
#include "player/MpvPlayer.h"
#include "editor/Editor.h"
#include "editor/FileCommands.h"
#include "commands/player/PlayTrackSeek.h"
#include "editor/PlayerControl.h"
#include "editor/Settings.h"
#include "editor/VideoWindows.h"
#include "ui/player/PlayTab.h"
#include "ui/player/PlayTrackBar.h"
#include "ui/player/VideoPlayForm.h"
#include "ui/shell/MainForm.h"
#include "ui/shell/Program.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

void Mouse(QWidget* W, QEvent::Type Type, int X, Qt::MouseButtons Held)
{
    const QPointF at(X, W->height() / 2);
    const Qt::MouseButton button = Type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(Type, at, W->mapToGlobal(at), button, Held, Qt::NoModifier);
    QApplication::sendEvent(W, &e);
}

// Waits until the film's color fills most of its place in
// the video window on the screen (the 4:3 film centred); the share seen.
double SeeFilm(QWidget* Video)
{
    double share = 0;
    for (QDeadlineTimer until(testsupport::kPatientWaitMs); share <= 0.5 && !until.hasExpired();) {
        QTest::qWait(200);
        const QPoint at = Video->mapToGlobal(QPoint(0, 0));
        const QImage shot =
            QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), Video->width(), Video->height()).toImage();
        const int filmWidth = qMin(shot.width(), shot.height() * 4 / 3);
        share = ShareOf(shot.copy((shot.width() - filmWidth) / 2, 0, filmWidth, shot.height()),
                        qRgb(0x20, 0x40, 0x80), 24);
    }
    return share;
}

void Shot(const char* Name)
{
    const QString keep = qEnvironmentVariable("LUMETRA_WINDOWS_SHOT");
    if (!keep.isEmpty())
        QGuiApplication::primaryScreen()->grabWindow(0).save(keep + QString::fromLatin1(Name) + QStringLiteral(".png"));
}

// The program with a one-entry SRT of Text beside a 30-second clip in Dir,
// its film playing in the tab.
void StartPlaying(const QString& mpv, const QString& ffmpeg, QTemporaryDir& Dir, const char* Text,
                  std::unique_ptr<TMainForm>& Form)
{
    const QString clip = Dir.filePath(QStringLiteral("clip.mp4"));
    ASSERT_TRUE(MakeClip(ffmpeg, clip, 30));
    const QString srt = Dir.filePath(QStringLiteral("clip.srt"));
    ASSERT_TRUE(testsupport::WriteBytes(srt, QByteArray("1\r\n00:00:00,000 --> 00:00:29,000\r\n") + Text + "\r\n\r\n"));
    Form = ComposeProgram(testsupport::TestWorld());
    Form->setGeometry(20, 20, 1000, 700);
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    Editor& ed = Form->editor();
    ASSERT_TRUE(OpenSourceFile(ed, srt, 0, 0, -1));
    ed.Paths.MPlayerCommand = mpv;
    ed.Settings.VideoFormRect = QRect(200, 150, 640, 400);
    ed.Settings.VideoFormShow = false;
    ASSERT_TRUE(ed.Actions.Execute(QStringLiteral("Action_Play")));
    ASSERT_TRUE(WaitForFilmOpen(*Form->playTab()));
}

TEST(VideoWindows, TheFilmPlaysOnWhileItMovesBetweenItsWindows)
{
    NEED_PLAYER()

    QTemporaryDir dir;
    std::unique_ptr<TMainForm> formOwner;
    ASSERT_NO_FATAL_FAILURE(StartPlaying(mpv, ffmpeg, dir, "HELLO LUMETRA", formOwner));
    TMainForm& form = *formOwner;
    Editor& ed = form.editor();
    PlayTab* tab = form.playTab();
    VideoWindows& vw = VideoWindowsOf(ed);
    EXPECT_EQ(vw.FullScreen, 0);
    QWidget* video = tab->VideoWindow();
    ASSERT_NE(video, nullptr);
    const WId wid = video->winId();
    const qint64 pid = tab->Player()->ProcessId();
    EXPECT_GT(SeeFilm(video), 0.5) << "embedded";
    Shot("-embedded");
    PlayerControl& pc = PlayerControlOf(ed);
    const int before = TimeStrToMs(pc.TimeString());

    QSignalSpy moved(tab, &PlayTab::VideoWindowMoved);
    ASSERT_TRUE(ed.Actions.Execute(QStringLiteral("Action_NewScreen")));
    EXPECT_EQ(vw.FullScreen, 1);
    QWidget* floating = form.findChild<TVideoPlayForm*>(QStringLiteral("VideoPlayForm"));
    ASSERT_NE(floating, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(floating));
    EXPECT_EQ(video->window(), floating);
    EXPECT_EQ(moved.count(), 1);
    auto* pages = form.findChild<QTabWidget*>(QStringLiteral("PageControl"));
    form.IdlePass();
    EXPECT_FALSE(pages->isTabVisible(1)) << "no play page while the video floats";
    EXPECT_GT(SeeFilm(video), 0.5) << "floating";
    Shot("-floating");

    // A drag on the track bar shows its time hint over the film.
    auto* bar = form.findChild<PlayTrackBar*>(QStringLiteral("PlayTrackBar"));
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->window(), floating);
    Mouse(bar, QEvent::MouseMove, bar->width() / 4, Qt::NoButton);
    Mouse(bar, QEvent::MouseButtonPress, bar->width() / 4, Qt::LeftButton);
    Mouse(bar, QEvent::MouseMove, bar->width() / 3, Qt::LeftButton);
    EXPECT_TRUE(bar->DropHinTPanel()->isVisible());
    QTest::qWait(300);
    Shot("-drag");
    Mouse(bar, QEvent::MouseButtonRelease, bar->width() / 3, Qt::NoButton);
    EXPECT_FALSE(bar->DropHinTPanel()->isVisible());
    const int sought = TimeStrToMs(PlayTrackSeek::ReleaseTime(ed.PlayMedia.StopTimeStr, bar->value()));
    EXPECT_GT(sought, 5000);

    // The maximise button means full screen.
    floating->setWindowState(Qt::WindowMaximized);
    QTest::qWait(300);
    EXPECT_EQ(vw.FullScreen, 2);
    EXPECT_EQ(floating->geometry(), QGuiApplication::primaryScreen()->geometry());
    EXPECT_GT(SeeFilm(video), 0.5) << "full screen";
    Shot("-fullscreen");

    // Minimising embeds the video again.
    floating->setWindowState(floating->windowState() | Qt::WindowMinimized);
    QTest::qWait(300);
    EXPECT_EQ(vw.FullScreen, 0);
    EXPECT_FALSE(floating->isVisible());
    EXPECT_EQ(video->window(), &form);
    EXPECT_EQ(ed.Settings.VideoFormRect, QRect(200, 150, 640, 400)) << "full screen is not remembered";
    form.IdlePass();
    EXPECT_TRUE(pages->isTabVisible(1));
    pages->setCurrentIndex(1);
    EXPECT_GT(SeeFilm(video), 0.5) << "embedded again";
    Shot("-back");

    // The same player, the same window, the film went on.
    ASSERT_NE(tab->Player(), nullptr);
    EXPECT_EQ(tab->Player()->ProcessId(), pid);
    EXPECT_EQ(tab->VideoWindow(), video);
    EXPECT_EQ(video->winId(), wid);
    EXPECT_GE(TimeStrToMs(pc.TimeString()), qMax(before, sought));

    // Closing the floating window ends the player and embeds the video.
    ASSERT_TRUE(ed.Actions.Execute(QStringLiteral("Action_NewScreen")));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(floating));
    floating->close();
    EXPECT_FALSE(form.PlayerWindowOpen());
    EXPECT_EQ(vw.FullScreen, 0);
    EXPECT_TRUE(ed.Settings.VideoFormShow) << "the next film opens floating";
    EXPECT_FALSE(floating->isVisible());
    EXPECT_EQ(form.findChild<QWidget*>(QStringLiteral("MoviePanel"))->window(), &form);
    ASSERT_TRUE(WaitForPlayerGone(*tab));

    // It does: the next film opens in the floating window, and the keys of
    // the film commands work there (F11: the next window state).
    ASSERT_TRUE(ed.Actions.Execute(QStringLiteral("Action_Play")));
    ASSERT_TRUE(WaitForFilmOpen(*tab));
    EXPECT_EQ(vw.FullScreen, 1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(floating));
    EXPECT_EQ(tab->VideoWindow()->window(), floating);
    EXPECT_GT(SeeFilm(tab->VideoWindow()), 0.5) << "opened floating";
    form.IdlePass();
    QTest::keyClick(floating, Qt::Key_F11);
    EXPECT_EQ(vw.FullScreen, 2);
    ASSERT_TRUE(ed.Actions.Execute(QStringLiteral("Action_Play")));
    EXPECT_FALSE(form.PlayerWindowOpen());
    EXPECT_EQ(vw.FullScreen, 0);
}

// From the floating window F11 walks full screen, the picture alone and back
// into the main window: the film is in its tab there, the tab current and
// mpv's window shown, with the text editor under the film or on its own page.
// The floating window belongs to the main window (transient for it).
TEST(VideoWindows, FullScreenRoundTripKeepsTheFilmInItsTab)
{
    NEED_PLAYER()

    QTemporaryDir dir;
    std::unique_ptr<TMainForm> formOwner;
    ASSERT_NO_FATAL_FAILURE(StartPlaying(mpv, ffmpeg, dir, "HELLO", formOwner));
    TMainForm& form = *formOwner;
    Editor& ed = form.editor();
    PlayTab* tab = form.playTab();
    VideoWindows& vw = VideoWindowsOf(ed);
    auto* pages = form.findChild<QTabWidget*>(QStringLiteral("PageControl"));
    QWidget* playPage = pages->widget(1);
    QWidget* editor = form.findChild<QWidget*>(QStringLiteral("SubTitlePanel"));
    ASSERT_NE(editor, nullptr);
    for (const bool movieEditor : {true, false}) {
        SCOPED_TRACE(movieEditor ? "text editor under the film" : "text editor on its own page");
        ed.Actions.SetChecked(QStringLiteral("Action_MovieEditor"), movieEditor);
        pages->setCurrentWidget(playPage);
        form.IdlePass();
        ASSERT_TRUE(ed.Actions.Execute(QStringLiteral("Action_MovieWindow")));
        auto* floating = form.findChild<TVideoPlayForm*>(QStringLiteral("VideoPlayForm"));
        EXPECT_EQ(vw.FullScreen, 1);
        ASSERT_NE(floating, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(floating));
        ASSERT_NE(floating->windowHandle(), nullptr);
        EXPECT_EQ(floating->windowHandle()->transientParent(), form.windowHandle());
        // What a window manager reads.
        const QString xprop = QStandardPaths::findExecutable(QStringLiteral("xprop"));
        if (!xprop.isEmpty()) {
            QProcess read;
            read.start(xprop, {QStringLiteral("-id"), QString::number(floating->winId()),
                               QStringLiteral("WM_TRANSIENT_FOR")});
            ASSERT_TRUE(read.waitForFinished(testsupport::kPatientWaitMs));
            EXPECT_TRUE(QString::fromLatin1(read.readAllStandardOutput())
                            .contains(QStringLiteral("0x%1").arg(form.winId(), 0, 16)))
                << "WM_TRANSIENT_FOR names the main window";
        }
        form.IdlePass();
        for (const int state : {2, 3, 0}) {
            // The key goes to the window that has the focus, as a user's does.
            QWidget* keys = floating->isVisible() ? static_cast<QWidget*>(floating) : &form;
            keys->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(keys));
            // The window's answer to the activation (the keys of the focused
            // area) comes before a key a user presses.
            testsupport::Settle();
            QTest::keyClick(keys, Qt::Key_F11);
            QTest::qWait(300);
            form.IdlePass();
            EXPECT_EQ(vw.FullScreen, state);
        }
        QTest::qWait(300);
        form.IdlePass();
        QWidget* video = tab->VideoWindow();
        ASSERT_NE(video, nullptr);
        EXPECT_EQ(video->window(), &form);
        // As the user finds it, nothing chosen: the play page current and
        // its tab shown, the film seen.
        EXPECT_EQ(pages->currentWidget(), playPage);
        EXPECT_TRUE(pages->isTabVisible(pages->currentIndex())) << "the page shown has its tab";
        EXPECT_TRUE(video->isVisible());
        EXPECT_TRUE(video->windowHandle() && video->windowHandle()->isExposed());
        EXPECT_GT(SeeFilm(video), 0.5) << "the film in its tab";
        EXPECT_EQ(ed.Actions.IsChecked(QStringLiteral("Action_MovieEditor")), movieEditor);
        EXPECT_EQ(playPage->isAncestorOf(editor) && editor->isVisible(), movieEditor);
        Shot(movieEditor ? "-roundtrip-editor" : "-roundtrip");
    }
    ASSERT_TRUE(ed.Actions.Execute(QStringLiteral("Action_Play")));
    ASSERT_TRUE(WaitForPlayerGone(*tab));
}

// Sent back from the floating window with the text editor under it, the
// film has the focus and its tab its own name, not the editor's (the name
// the tab takes while the editor under the film has the focus).
TEST(VideoWindows, BackFromTheFloatingWindowTheFilmsTabIsNamedForIt)
{
    NEED_PLAYER()

    QTemporaryDir dir;
    std::unique_ptr<TMainForm> formOwner;
    ASSERT_NO_FATAL_FAILURE(StartPlaying(mpv, ffmpeg, dir, "HELLO", formOwner));
    TMainForm& form = *formOwner;
    Editor& ed = form.editor();
    auto* pages = form.findChild<QTabWidget*>(QStringLiteral("PageControl"));
    ASSERT_NE(pages, nullptr);
    QWidget* playPage = form.findChild<QWidget*>(QStringLiteral("PlayTabSheet"));
    QWidget* editor = form.findChild<QWidget*>(QStringLiteral("SubTitlePanel"));
    ASSERT_NE(editor, nullptr);
    ed.Actions.SetChecked(QStringLiteral("Action_MovieEditor"), true);
    pages->setCurrentWidget(playPage);
    ASSERT_TRUE(ed.Actions.Execute(QStringLiteral("Action_MovieWindow")));
    auto* floating = form.findChild<TVideoPlayForm*>(QStringLiteral("VideoPlayForm"));
    ASSERT_NE(floating, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(floating));
    ASSERT_TRUE(ed.Actions.Execute(QStringLiteral("Action_BackMainForm")));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form, testsupport::kPatientWaitMs));
    testsupport::Settle();
    EXPECT_EQ(pages->currentWidget(), playPage);
    EXPECT_TRUE(playPage->isAncestorOf(editor) && editor->isVisible()) << "the text editor under the film";
    EXPECT_EQ(pages->tabText(pages->indexOf(playPage)), U("影片播放"));
    ASSERT_TRUE(ed.Actions.Execute(QStringLiteral("Action_Play")));
    ASSERT_TRUE(WaitForPlayerGone(*form.playTab()));
}

// Closing the main window after the film went floating and full screen: no
// window is left to keep the program running (the floating window is hidden,
// and belongs to the main window), and the player process is gone once the
// window has been destroyed.
TEST(VideoWindows, ClosingTheMainWindowAfterFullScreenLeavesNothingRunning)
{
    NEED_PLAYER()

    QTemporaryDir dir;
    std::unique_ptr<TMainForm> formOwner;
    ASSERT_NO_FATAL_FAILURE(StartPlaying(mpv, ffmpeg, dir, "BYE", formOwner));
    TMainForm& form = *formOwner;
    Editor& ed = form.editor();
    const qint64 pid = form.playTab()->Player()->ProcessId();
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(ed.Actions.Execute(QStringLiteral("Action_MovieWindow")));
    ASSERT_TRUE(ed.Actions.Execute(QStringLiteral("Action_MovieWindow")));
    EXPECT_EQ(VideoWindowsOf(ed).FullScreen, 2);
    QTest::qWait(300);
    EXPECT_TRUE(form.close());
    QTest::qWait(100);
    for (QWindow* w : QGuiApplication::topLevelWindows())
        if (w->isVisible()) {
            EXPECT_NE(w->transientParent(), nullptr) << "a window would keep the program running: "
                                                     << w->title().toStdString();
        }
    formOwner.reset();
    bool gone = false;
    for (QDeadlineTimer until(testsupport::kPatientWaitMs); !gone && !until.hasExpired();) {
        gone = !QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid));
        if (!gone)
            QTest::qWait(20);
    }
    EXPECT_TRUE(gone) << "the player process is left";
}

} // namespace
