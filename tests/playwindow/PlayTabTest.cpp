// The player in the play tab: a subtitle file beside a generated clip is
// played by the play command, mpv draws the film and the subtitle inside the
// tab's video window, the stale-player record names it, and the play command
// again closes it leaving no process behind.
#include "PlayWindowSupport.h"

#include "common/TestSupport.h"
#include "core/ProcessRoutines.h"
#include "core/RegistryRoutines.h"
#include "player/MpvPlayer.h"
#include "shell/Editor.h"
#include "shell/FileCommands.h"
#include "shell/Settings.h"
#include "shell/StalePlayer.h"
#include "ui/player/PlayTab.h"
#include "ui/shell/MainForm.h"

#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Share of the pixels of Image within Tolerance of Colour in every channel.
double ShareOf(const QImage& Image, QRgb Colour, int Tolerance)
{
    qint64 hits = 0;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x) {
            const QRgb p = Image.pixel(x, y);
            if (qAbs(qRed(p) - qRed(Colour)) <= Tolerance && qAbs(qGreen(p) - qGreen(Colour)) <= Tolerance &&
                qAbs(qBlue(p) - qBlue(Colour)) <= Tolerance)
                ++hits;
        }
    return Image.isNull() ? 0 : double(hits) / (qint64(Image.width()) * Image.height());
}

TEST(PlayTab, PlaysTheDocumentsFilmEmbeddedAndClosesWithoutAProcessLeft)
{
    if (!NoDisplayReason().isEmpty())
        GTEST_SKIP() << NoDisplayReason().toStdString();
    const QString mpv = QStandardPaths::findExecutable(QStringLiteral("mpv"));
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (mpv.isEmpty() || ffmpeg.isEmpty())
        GTEST_SKIP() << "mpv or ffmpeg is not installed";

    QTemporaryDir dir;
    const QString clip = dir.filePath(QStringLiteral("clip.mp4"));
    QProcess make;
    make.start(ffmpeg, {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                        QStringLiteral("-i"), QStringLiteral("color=c=0x204080:s=320x240:d=4:r=10"),
                        QStringLiteral("-c:v"), QStringLiteral("mpeg4"), clip});
    ASSERT_TRUE(make.waitForFinished(20000));
    ASSERT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();
    const QString srt = dir.filePath(QStringLiteral("clip.srt"));
    ASSERT_TRUE(testsupport::WriteBytes(srt, "1\r\n00:00:00,000 --> 00:00:09,000\r\nHELLO LUMETRA\r\n\r\n"));

    TMainForm form;
    form.resize(1000, 760);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    Editor& ed = form.editor();
    ASSERT_TRUE(OpenSourceFile(ed, srt, 0, 0, -1));
    ed.Paths.MPlayerCommand = mpv;
    PlayTab* tab = form.playTab();
    ASSERT_NE(tab, nullptr);
    tab->ChooseFile = [](const QString&, const QString&, const QString&) {
        ADD_FAILURE() << "the film beside the subtitle file is found without asking";
        return QString();
    };

    ASSERT_TRUE(ed.Actions.Execute(QStringLiteral("Action_Play")));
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
    QTest::qWait(1500);
    const QPoint at = video->mapToGlobal(QPoint(0, 0));
    const QImage shot =
        QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), video->width(), video->height()).toImage();
    const QString keep = qEnvironmentVariable("LUMETRA_PLAYTAB_SHOT");
    if (!keep.isEmpty()) {
        QGuiApplication::primaryScreen()->grabWindow(0).save(keep);
        shot.save(keep + QStringLiteral(".video.png"));
    }
    // mpv keeps the film's 4:3 shape, centred in the window.
    const int filmWidth = qMin(shot.width(), shot.height() * 4 / 3);
    const QImage film = shot.copy((shot.width() - filmWidth) / 2, 0, filmWidth, shot.height());
    EXPECT_GT(ShareOf(film, qRgb(0x20, 0x40, 0x80), 24), 0.6) << "the film's colour fills its place in the window";
    const QImage lower = film.copy(0, film.height() / 2, film.width(), film.height() / 2);
    EXPECT_GT(ShareOf(lower, qRgb(0xFF, 0xFF, 0xFF), 40), 0.004) << "white subtitle text in the lower half";
    EXPECT_EQ(ShareOf(film.copy(0, 0, film.width(), film.height() / 3), qRgb(0xFF, 0xFF, 0xFF), 40), 0.0)
        << "no text at the top";

    // The play command again closes the player; its process is gone.
    ASSERT_TRUE(ed.Actions.Execute(QStringLiteral("Action_Play")));
    EXPECT_FALSE(form.PlayerWindowOpen());
    EXPECT_EQ(tab->Player(), nullptr);
    for (int i = 0; i < 100 && ProcessExists(pid); ++i)
        QTest::qWait(20);
    EXPECT_FALSE(ProcessExists(pid));
    EXPECT_FALSE(QFileInfo::exists(record.SocketPath));
}

} // namespace
