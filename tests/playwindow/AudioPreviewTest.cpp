// An audio file played from the editor: the player opens a video made for
// it (the preview video with the sound), drawn in the play tab; playing it
// again reuses that video.
#include "PlayWindowSupport.h"

#include "common/TestSupport.h"
#include "editor/Editor.h"
#include "editor/FileCommands.h"
#include "core/TimeCode.h"
#include "editor/Settings.h"
#include "player/MediaProperties.h"
#include "player/PreviewVideo.h"
#include "ui/player/PlayTab.h"
#include "ui/shell/MainForm.h"
#include "ui/shell/Program.h"

#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(AudioPreview, AnAudioFilePlaysWithItsPreviewVideo)
{
    NEED_PLAYER()
    QTemporaryDir dir;
    // Ten seconds of sound, and a preview video of one color.
    const QString audio = dir.filePath(QStringLiteral("song.m4a"));
    QProcess make;
    make.start(ffmpeg, {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                        QStringLiteral("-i"), QStringLiteral("sine=frequency=440:duration=10"), QStringLiteral("-c:a"),
                        QStringLiteral("aac"), audio});
    ASSERT_TRUE(make.waitForFinished(testsupport::kPatientWaitMs) && make.exitCode() == 0);
    const QString preview = dir.filePath(QStringLiteral("preview.mp4"));
    ASSERT_TRUE(MakeClip(ffmpeg, preview, 20));
    const QString srt = dir.filePath(QStringLiteral("song.srt"));
    ASSERT_TRUE(testsupport::WriteBytes(srt, "1\r\n00:00:00,000 --> 00:00:09,000\r\nla la\r\n\r\n"));

    const std::unique_ptr<TMainForm> formOwner = ComposeProgram(testsupport::TestWorld());
    TMainForm& form = *formOwner;
    form.resize(900, 700);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    Editor& ed = form.editor();
    ASSERT_TRUE(OpenSourceFile(ed, srt, 0, 0, -1));
    ed.Paths.MPlayerCommand = mpv;
    ed.Paths.ffmpegExe = ffmpeg;
    ed.Settings.PreviewFileName = preview;
    PlayTab* tab = form.playTab();
    tab->AskAudioSeconds = [] {
        ADD_FAILURE() << "the audio file's length is known";
        return 0;
    };

    // The audio file beside the document is found and played with a video.
    ASSERT_TRUE(ed.Actions.Execute(QStringLiteral("Action_Play")));
    ASSERT_TRUE(WaitForFilmOpen(*tab));
    const QString tempDir = ed.Paths.TempDir.isEmpty() ? ed.TempDir() : ed.Paths.TempDir;
    const QString made = AudioVideoName(tempDir, audio);
    ASSERT_TRUE(QFileInfo::exists(made));
    const TMediaProperties m = GetVideoProperties(made);
    EXPECT_EQ(m.MediaType, 2);
    EXPECT_EQ(m.AudioCount, 1);
    EXPECT_NEAR(TimeStrToMs(m.StopTimeStr), 10000, 300);

    // The preview's color fills the film's place in the play tab.
    QWidget* video = tab->VideoWindow();
    ASSERT_NE(video, nullptr);
    const QPoint at = video->mapToGlobal(QPoint(0, 0));
    QImage film;
    for (QDeadlineTimer until(testsupport::kPatientWaitMs); !until.hasExpired();) {
        QTest::qWait(200);
        const QImage shot =
            QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), video->width(), video->height()).toImage();
        const int filmWidth = qMin(shot.width(), shot.height() * 4 / 3);
        film = shot.copy((shot.width() - filmWidth) / 2, 0, filmWidth, shot.height());
        if (ShareOf(film, qRgb(0x20, 0x40, 0x80), 24) > 0.6)
            break;
    }
    const QString keep = qEnvironmentVariable("LUMETRA_AUDIO_SHOT");
    if (!keep.isEmpty())
        QGuiApplication::primaryScreen()->grabWindow(0).save(keep);
    EXPECT_GT(ShareOf(film, qRgb(0x20, 0x40, 0x80), 24), 0.6) << "the preview video shows";

    // Played again: the same video, not made anew.
    const QDateTime madeAt = QFileInfo(made).lastModified();
    ASSERT_TRUE(ed.Actions.Execute(QStringLiteral("Action_Play")));
    ASSERT_TRUE(WaitForPlayerGone(*tab));
    ed.Paths.ffmpegExe = QStringLiteral("/bin/false");
    ASSERT_TRUE(ed.Actions.Execute(QStringLiteral("Action_Play")));
    ASSERT_TRUE(WaitForFilmOpen(*tab));
    EXPECT_TRUE(form.PlayerWindowOpen());
    EXPECT_EQ(QFileInfo(made).lastModified(), madeAt);
    ASSERT_TRUE(ed.Actions.Execute(QStringLiteral("Action_Play")));
    ASSERT_TRUE(WaitForPlayerGone(*tab));
}

} // namespace
