// The wait panel while a preview video is made: its title and lines, and
// its cancel button or Escape ending ffmpeg at once; a cancelled video for
// an audio file leaves the sound to play alone after the warning, a
// cancelled blank video fails with its own warning.
#include "ui/player/GetPreviewForm.h"
#include "ui/player/PreviewVideoWindow.h"

#include "common/MainFormSupport.h"
#include "common/TestSupport.h"
#include "core/MsgBox.h"
#include "editor/Editor.h"
#include "editor/Settings.h"
#include "platform/Registry.h"
#include "player/MediaProperties.h"
#include "player/PreviewVideo.h"
#include "ui/shell/MainForm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using testsupport::ScriptedMsgBox;

namespace {

TGetPreviewForm* ShownPanel(QWidget* Main)
{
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
    const QString ffmpeg = dir.filePath(QStringLiteral("ffmpeg"));
    ASSERT_TRUE(testsupport::WriteBytes(ffmpeg, "#!/bin/sh\nexec sleep 30\n"));
    QFile::setPermissions(ffmpeg, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString audio = dir.filePath(QStringLiteral("song.m4a"));
    ASSERT_TRUE(testsupport::WriteBytes(audio, "sound"));
    const QString blank = dir.filePath(QStringLiteral("blank.mp4"));
    ASSERT_TRUE(testsupport::WriteBytes(blank, "picture"));

    auto w = testsupport::StartMainForm({QStringLiteral("lumetra")});
    Editor& ed = w->editor();
    ed.Paths.ffmpegExe = ffmpeg;
    ed.Paths.TempDir = dir.filePath(QStringLiteral("temp/"));
    ASSERT_TRUE(QDir().mkpath(ed.Paths.TempDir));
    TMediaProperties media;
    media.MediaType = 3;
    media.StopTimeStr = QStringLiteral("00:00:12,000");
    TPreViewVideo look;
    look.Length = 1;
    look.Pixel = QStringLiteral("320x240");
    look.Fps = QStringLiteral("25.000");
    look.Color = 15325593;

    enum class Cancel { Button, WindowClick, Escape };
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
        ScriptedMsgBox boxes({IDOK});
        bool seen = false;
        QTimer::singleShot(300, [&] {
            TGetPreviewForm* panel = ShownPanel(w.get());
            ASSERT_NE(panel, nullptr);
            seen = true;
            EXPECT_EQ(panel->WaitTitlePanel->text(), c.Title);
            QStringList lines;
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
                QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, at);
            } else {
                QTest::mouseClick(panel->CancelButton, Qt::LeftButton);
            }
        });
        QElapsedTimer clock;
        clock.start();
        if (c.Audio) {
            EXPECT_EQ(VideoForAudio(ed, w.get(), audio, media, [&] { return blank; }, {}), audio);
        } else {
            EXPECT_FALSE(MakePreviewVideo(ed, w.get(), dir.filePath(QStringLiteral("DefaultPreview.mp4")), look));
        }
        EXPECT_TRUE(seen);
        EXPECT_LT(clock.elapsed(), 15000) << "ffmpeg was ended, not waited for";
        EXPECT_EQ(ShownPanel(w.get()), nullptr);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text, c.Warning);
        EXPECT_FALSE(QFileInfo::exists(AudioVideoName(ed.Paths.TempDir, audio)));
    }
}

} // namespace
