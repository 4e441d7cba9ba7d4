// The wait panel while a preview video is made: its title and lines, and
// its cancel button or Escape ending ffmpeg at once; a cancelled video for
// an audio file leaves the sound to play alone after the warning, a
// cancelled blank video fails with its own warning and nothing more: a
// sound played without a preview video is played alone.
#include "ui/player/GetPreviewForm.h"
#include "ui/player/PreviewVideoWindow.h"

#include "common/FakePlayer.h"
#include "common/MainFormSupport.h"
#include "common/MediaClip.h"
#include "common/TestSupport.h"
#include "core/FileRoutines.h"
#include "core/MsgBox.h"
#include "editor/Editor.h"
#include "editor/PlayerControl.h"
#include "editor/Settings.h"
#include "platform/Registry.h"
#include "player/MediaProperties.h"
#include "player/PreviewVideo.h"
#include "ui/player/PlayTab.h"
#include "ui/shell/MainForm.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using testsupport::ScriptedMsgBox;

namespace {

// A two-second sound without a picture ("" and the reason without ffmpeg).
QString MakeSong(const QString& Dir, QString* WhyNot)
{
    // The only input is a generated tone, so the file has a sound stream and no picture.
    return testsupport::MakeMediaFile(
        Dir, QStringLiteral("song.m4a"),
        {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("sine=duration=2")},
        WhyNot);
}

// An ffmpeg in Dir that works until it is ended ('' when it cannot be made).
QString SlowFfmpeg(const QString& Dir)
{
    const QString ffmpeg = QDir(Dir).filePath(QStringLiteral("ffmpeg"));
    // The permissions are set only if the script was written. Without the execute bit the program
    // could not be started, so either failure gives an empty path.
    if (!testsupport::WriteBytes(ffmpeg, "#!/bin/sh\nexec sleep 30\n") ||
        !QFile::setPermissions(ffmpeg, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return QString();
    return ffmpeg;
}

TGetPreviewForm* ShownPanel(QWidget* Main)
{
    // The search covers children at every depth and skips hidden panels, so a null result means
    // that no wait is on screen, not that no panel was ever created.
    for (auto* p : Main->findChildren<TGetPreviewForm*>())
        if (p->isVisible())
            return p;
    return nullptr;
}

TEST(PreviewWaitPanel, ShowsTheWorkAndCancelsIt)
{
    QTemporaryDir config;
    RegistryFolderScope store{config.path()};
    QTemporaryDir dir;
    const QString ffmpeg = SlowFfmpeg(dir.path());
    ASSERT_FALSE(ffmpeg.isEmpty());
    const QString audio = dir.filePath(QStringLiteral("song.m4a"));
    ASSERT_TRUE(testsupport::WriteBytes(audio, "sound"));
    // This file plays the finished blank video, so the audio cases go straight to the making that
    // combines it with the sound.
    const QString blank = dir.filePath(QStringLiteral("blank.mp4"));
    ASSERT_TRUE(testsupport::WriteBytes(blank, "picture"));

    auto w = testsupport::StartMainForm({QStringLiteral("lumetra")});
    Editor& ed = w->editor();
    ed.Paths.ffmpegExe = ffmpeg;
    // The video made for a sound gets its name from this folder and the sound's path, see
    // AudioVideoName below. The folder is created here so that a missing one cannot be why no
    // video appears.
    ed.Paths.TempDir = dir.filePath(QStringLiteral("temp/"));
    ASSERT_TRUE(QDir().mkpath(ed.Paths.TempDir));
    TMediaProperties media;
    media.MediaType = 3;
    // Twelve seconds here become "12 秒" in the panel's single line for the audio cases.
    media.StopTimeStr = QStringLiteral("00:00:12,000");
    TPreViewVideo look;
    // A choice rather than a number of minutes: the panel is expected to show 1 as 30 minutes.
    look.Length = 1;
    look.Pixel = QStringLiteral("320x240");
    look.Fps = QStringLiteral("25.000");
    look.Color = 15325593;

    enum class Cancel { Button, WindowClick, Escape };
    // Each row is one way to cancel together with what the panel and the warning must say. Audio
    // shows one line, a blank video three, so the rows also check that unused labels stay hidden.
    const struct {
        const char* Name;
        Cancel How;
        bool Audio;
        QString Title;
        QStringList Lines; // the shown lines
        QString Warning;
    } cases[] = {
        {"cancel button, audio", Cancel::Button, true, QStringLiteral("正在为音频生成预览视频文件，请稍候..."),
         {QStringLiteral("视频时长：12 秒")}, QStringLiteral("为音频文件生成空白视频失败！")},
        {"clicked through the window, audio", Cancel::WindowClick, true,
         QStringLiteral("正在为音频生成预览视频文件，请稍候..."), {QStringLiteral("视频时长：12 秒")},
         QStringLiteral("为音频文件生成空白视频失败！")},
        {"Escape, audio", Cancel::Escape, true, QStringLiteral("正在为音频生成预览视频文件，请稍候..."),
         {QStringLiteral("视频时长：12 秒")}, QStringLiteral("为音频文件生成空白视频失败！")},
        {"cancel button, blank video", Cancel::Button, false, QStringLiteral("正在生成空白预览视频文件，请稍候..."),
         {QStringLiteral("时长：30 分钟"), QStringLiteral("像素：320x240"), QStringLiteral("帧率：25.000")},
         QStringLiteral("生成空白预览视频失败！您需要指定一个视频文件作为预览视频")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh script for each case, with one answer for the one warning expected.
        ScriptedMsgBox boxes({IDOK});
        bool seen = false;
        // Queued before the making starts, because the calls below block until it ends. The
        // captured row and flag are still alive when it fires. A failed assertion leaves only this
        // lambda, so seen stays false and the check after the call reports it too.
        QTimer::singleShot(300, [&] {
            TGetPreviewForm* panel = ShownPanel(w.get());
            ASSERT_NE(panel, nullptr);
            seen = true;
            EXPECT_EQ(panel->WaitTitlePanel->text(), c.Title);
            QStringList lines;
            // Labels without text for this kind of making are hidden, so only the visible ones are
            // collected, in order from top to bottom.
            for (QLabel* l : {panel->WaitLabel2, panel->WaitLabel3, panel->WaitLabel4})
                if (l->isVisible())
                    lines << l->text();
            EXPECT_EQ(lines, c.Lines);
            EXPECT_TRUE(panel->CancelButton->isVisible());
            // A click on the main window meanwhile does nothing.
            QTest::mouseClick(w.get(), Qt::LeftButton);
            if (c.How == Cancel::Escape) {
                QTest::keyClick(w.get(), Qt::Key_Escape);
            } else if (c.How == Cancel::WindowClick) {
                // As the window system delivers a click: to the window, at
                // the button's place.
                const QPoint at = panel->CancelButton->mapTo(w.get(), panel->CancelButton->rect().center());
                // Given a QWindow, the click takes Qt's normal route and Qt picks the receiver.
                // The cancel button must get it although clicks on the rest of the main window are
                // held back. The other branch sends the click straight to the button and cannot
                // show that.
                QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, at);
            } else {
                QTest::mouseClick(panel->CancelButton, Qt::LeftButton);
            }
        });
        QElapsedTimer clock;
        clock.start();
        if (c.Audio) {
            // The callback hands over the blank video without making one. Getting the sound's own
            // path back means that it is to be played alone.
            EXPECT_EQ(VideoForAudio(ed, w.get(), audio, media, [&](bool&) { return blank; }, {}), audio);
        } else {
            EXPECT_EQ(MakePreviewVideo(ed, w.get(), dir.filePath(QStringLiteral("DefaultPreview.mp4")), look),
                      PreviewMade::Cancelled);
        }
        EXPECT_TRUE(seen);
        EXPECT_LT(clock.elapsed(), 15000) << "ffmpeg was ended, not waited for";
        // The panel must be gone by the time the call returns, otherwise the next case could find
        // the old one.
        EXPECT_EQ(ShownPanel(w.get()), nullptr);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text, c.Warning);
        // A file left under this name by the cancelled making could be mistaken for a finished
        // video.
        EXPECT_FALSE(QFileInfo::exists(AudioVideoName(ed.Paths.TempDir, audio)));
    }
}

// A close from outside while the film is made (a desktop logout, the close
// box) waits for the making and for the command that asked for it, and then
// asks about the changed document as always.
TEST(PreviewWaitPanel, ACloseFromOutsideWaitsAndThenAsks)
{
    QTemporaryDir config;
    RegistryFolderScope store{config.path()};
    QTemporaryDir dir;
    const QString ffmpeg = SlowFfmpeg(dir.path());
    ASSERT_FALSE(ffmpeg.isEmpty());
    const QString doc = dir.filePath(QStringLiteral("doc.srt"));
    ASSERT_TRUE(testsupport::WriteBytes(doc, "1\r\n00:00:01,000 --> 00:00:02,000\r\none\r\n"));

    auto w = testsupport::StartMainForm({QStringLiteral("lumetra"), doc});
    Editor& ed = w->editor();
    ed.Paths.ffmpegExe = ffmpeg;
    ed.Doc.Selection.SelectAll();
    // The close asks about saving only if the document was changed, so this command has to succeed
    // for the second half of the test to mean anything.
    ASSERT_TRUE(ed.Actions.Execute(ActionId::Action_Half2Full));
    const QString question = QStringLiteral("文件 \"") + ShortenPath(doc) + QStringLiteral("\" 已被改变，要保存吗？");

    // The answers are used in order: OK for the warning about the cancelled making, then Cancel
    // for the question about saving, which keeps the window open.
    ScriptedMsgBox boxes({IDOK, IDCANCEL});
    bool refused = false;
    // The close is tried while the panel is up, and close() returning false shows that it was
    // refused for now. Only then is the making cancelled, so the request is already pending when
    // the command goes on.
    QTimer::singleShot(300, [&] {
        TGetPreviewForm* panel = ShownPanel(w.get());
        ASSERT_NE(panel, nullptr);
        // The road a logout takes (and the close box's).
        refused = !w->windowHandle()->close();
        QTest::mouseClick(panel->CancelButton, Qt::LeftButton);
    });
    QStringList toldInside;
    // Run makes the making part of a command, as it is when the user starts it. The close has to
    // wait for the whole command, not just for ffmpeg.
    ed.Actions.Run([&] {
        TPreViewVideo look;
        look.Length = 1;
        look.Pixel = QStringLiteral("320x240");
        look.Fps = QStringLiteral("25.000");
        EXPECT_EQ(MakePreviewVideo(ed, w.get(), dir.filePath(QStringLiteral("DefaultPreview.mp4")), look),
                  PreviewMade::Cancelled);
        // Pending events are handled while the command still runs. A question asked too early
        // would appear here and end up in toldInside.
        testsupport::Settle();
        for (const auto& b : boxes.shown())
            toldInside << b.text;
    });
    EXPECT_TRUE(refused);
    // Only the making's own warning while the command ran.
    EXPECT_EQ(toldInside, QStringList{QStringLiteral("生成空白预览视频失败！您需要指定一个视频文件作为预览视频")});
    // The question comes from the event loop some time after the command has ended. The loop stops
    // as soon as the second box is there and gives up at the deadline, so the count is asserted
    // afterwards.
    for (QDeadlineTimer until(testsupport::kPatientWaitMs); boxes.shown().size() < 2 && !until.hasExpired();)
        QTest::qWait(10);
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[1].text, question);
    // Cancelled: the window stays.
    EXPECT_TRUE(w->isVisible());
}

TEST(PreviewWaitPanel, ASoundWhoseBlankVideoIsCancelledIsToldOnceAndPlaysAlone)
{
    QTemporaryDir config;
    RegistryFolderScope store{config.path()};
    QTemporaryDir dir;
    QString whyNot;
    const QString audio = MakeSong(dir.path(), &whyNot);
    // A real sound is needed here, because the tab reads the file's properties before it decides
    // how to play it.
    if (audio.isEmpty())
        GTEST_SKIP() << whyNot.toStdString();
    const QString ffmpeg = SlowFfmpeg(dir.path());
    ASSERT_FALSE(ffmpeg.isEmpty());

    auto w = testsupport::StartMainForm({QStringLiteral("lumetra")});
    Editor& ed = w->editor();
    ed.Paths.ffmpegExe = ffmpeg;
    ed.Paths.TempDir = dir.filePath(QStringLiteral("temp/"));
    ASSERT_TRUE(QDir().mkpath(ed.Paths.TempDir));
    ed.Paths.MPlayerCommand = QStringLiteral("stand-in");
    // No preview video yet: the blank one is made first.
    ed.Paths.DefaultPreviewFileName = dir.filePath(QStringLiteral("DefaultPreview.mp4"));
    // With no chosen preview and no file at the default path, a blank video has to be made before
    // the sound can be given a picture.
    ed.Settings.PreviewFileName.clear();
    PlayTab* tab = w->playTab();
    testsupport::FakePlayer* player = nullptr;
    // The pointer is set when the tab asks for a backend, so it stays null if playing never gets
    // that far.
    tab->NewBackend = [&](QObject* Parent) { return player = new testsupport::FakePlayer(Parent); };
    int picks = 0;
    // Counts the requests for a film and answers each with an empty path, as a cancelled chooser
    // would.
    tab->ChooseFile = [&](const QString&, const QString&, const QString&) {
        ++picks;
        return QString();
    };

    int waits = 0;
    QTimer::singleShot(300, [&] {
        TGetPreviewForm* panel = ShownPanel(w.get());
        ASSERT_NE(panel, nullptr);
        ++waits;
        EXPECT_EQ(panel->WaitTitlePanel->text(), QStringLiteral("正在生成空白预览视频文件，请稍候..."));
        QTest::mouseClick(panel->CancelButton, Qt::LeftButton);
    });
    ScriptedMsgBox boxes({IDOK});
    QSignalSpy opened(tab, &PlayTab::PlayerOpened);
    // Playing succeeds although the preview was cancelled, since the sound can do without a
    // picture.
    ASSERT_TRUE(tab->PlayMediaFile(audio, false));
    EXPECT_EQ(waits, 1);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("生成空白预览视频失败！您需要指定一个视频文件作为预览视频"));
    EXPECT_EQ(picks, 0) << "no film is asked for after a cancel";
    EXPECT_EQ(ShownPanel(w.get()), nullptr) << "no second wait";
    ASSERT_NE(player, nullptr);
    // The player was started with the sound itself, not with a video made from it.
    EXPECT_EQ(player->LastStart.MediaFile, audio);
    EXPECT_FALSE(QFileInfo::exists(ed.Paths.DefaultPreviewFileName));
    // The signal may have come during PlayMediaFile. Waiting then would be for another one, and
    // would use up the whole three seconds.
    if (opened.isEmpty())
        opened.wait(3000);
    // The player is closed and events get a moment to run while the window and the captured locals
    // still exist.
    tab->MPCClose(true);
    QTest::qWait(50);
}

// The information line written over a video made for a sound tells that
// video's picture, not the sound's (which has none).
TEST(PreviewWaitPanel, AVideoMadeForASoundGivesItsPictureToTheInformationLine)
{
    QTemporaryDir config;
    RegistryFolderScope store{config.path()};
    QTemporaryDir dir;
    QString whyNot;
    const QString audio = MakeSong(dir.path(), &whyNot);
    // If the song could not be made, the second file is not tried, so whyNot keeps the first
    // reason for the skip message.
    const QString preview =
        audio.isEmpty() ? QString()
                        : testsupport::MakeMediaFile(dir.path(), QStringLiteral("preview.mp4"),
                                                     testsupport::kClipInputs, &whyNot);
    if (preview.isEmpty())
        GTEST_SKIP() << whyNot.toStdString();

    auto w = testsupport::StartMainForm({QStringLiteral("lumetra")});
    Editor& ed = w->editor();
    // The real ffmpeg is used here, because the test needs a finished video whose picture can be
    // read.
    ed.Paths.ffmpegExe = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    ed.Paths.TempDir = dir.filePath(QStringLiteral("temp/"));
    ASSERT_TRUE(QDir().mkpath(ed.Paths.TempDir));
    ed.Paths.MPlayerCommand = QStringLiteral("stand-in");
    // A preview that already exists saves the making of a blank one and fixes the picture: 64x48
    // at 10 frames per second, from kClipInputs.
    ed.Settings.PreviewFileName = preview;
    PlayTab* tab = w->playTab();
    testsupport::FakePlayer* player = nullptr;
    tab->NewBackend = [&](QObject* Parent) { return player = new testsupport::FakePlayer(Parent); };

    ScriptedMsgBox boxes({IDOK});
    ASSERT_TRUE(tab->PlayMediaFile(audio, false));
    EXPECT_TRUE(boxes.shown().empty());
    ASSERT_NE(player, nullptr);
    // This time the player gets the video in the temp folder, the opposite of the cancelled case
    // above.
    EXPECT_EQ(player->LastStart.MediaFile, AudioVideoName(ed.Paths.TempDir, audio));
    EXPECT_EQ(ed.PlayMedia.PlayResX, 64);
    EXPECT_EQ(ed.PlayMedia.PlayResY, 48);
    // The rate is read back from a file as a floating-point number, so a small difference is
    // allowed.
    EXPECT_NEAR(ed.PlayMedia.Fps, 10.0, 0.01);
    const QString osd = PlayerControlOf(ed).GetOSD();
    // The line must repeat the preview's picture, with the rate given to three decimals: 10
    // becomes "10.000".
    EXPECT_TRUE(osd.contains(QStringLiteral("视频文件像素：64x48"))) << osd.toStdString();
    EXPECT_TRUE(osd.contains(QStringLiteral("帧率：10.000"))) << osd.toStdString();
    tab->MPCClose(true);
    QTest::qWait(50);
}

} // namespace
