// The preview video: the blank one made with ffmpeg has the length and size
// asked for and replaces an older one; parameters that are no size or
// rate are refused before ffmpeg runs; a picked file must be a video.
#include "player/MediaProperties.h"
#include "player/PreviewVideo.h"

#include "common/MediaClip.h"
#include "common/TestSupport.h"
#include "core/MsgBox.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using testsupport::ScriptedMsgBox;

TEST(PreviewVideo, BlankVideoOfTheAskedLengthAndSize)
{
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty())
        GTEST_SKIP() << "ffmpeg is not installed";
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("DefaultPreview.mp4"));
    ASSERT_TRUE(testsupport::WriteBytes(file, "an older preview"));
    ScriptedMsgBox boxes;
    ASSERT_TRUE(MakeBlankPreviewVideo(nullptr, ffmpeg, file, {1, QStringLiteral("320x240"), QStringLiteral("25.000"),
                                                              0xE9D999}));
    EXPECT_TRUE(boxes.shown().empty());
    const TMediaProperties m = GetVideoProperties(file);
    EXPECT_EQ(m.MediaType, 2);
    EXPECT_EQ(m.StopTimeStr, QStringLiteral("00:30:00,000"));
    EXPECT_EQ(m.PlayResX, 320);
    EXPECT_EQ(m.PlayResY, 240);
    EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral(".new")));
    // A picked video of half an hour is taken without a notice.
    EXPECT_EQ(CheckPreviewFile(nullptr, file), file);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST(PreviewVideo, RefusedParametersAndFiles)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("DefaultPreview.mp4"));
    const struct {
        const char* Pixel;
        const char* Fps;
    } bad[] = {{"320x240:d=1", "25.000"}, {"320", "25.000"}, {"320x240", "25,0"}, {"320x240", "r=1"}};
    for (const auto& b : bad) {
        ScriptedMsgBox boxes({IDOK});
        // The parameters are refused before any program runs.
        EXPECT_FALSE(MakeBlankPreviewVideo(nullptr, QStringLiteral("/nonexistent/ffmpeg"), file,
                                           {1, QLatin1String(b.Pixel), QLatin1String(b.Fps), 0}));
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown().at(0).text, QString::fromUtf8("生成空白预览视频失败！您需要指定一个视频文件作为预览视频"));
        EXPECT_EQ(boxes.shown().at(0).caption, QString::fromUtf8("警告"));
    }
    EXPECT_FALSE(QFileInfo::exists(file));

    const QString text = dir.filePath(QStringLiteral("notes.txt"));
    ASSERT_TRUE(testsupport::WriteBytes(text, "no video"));
    ScriptedMsgBox boxes({IDOK});
    EXPECT_EQ(CheckPreviewFile(nullptr, text), QString());
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(boxes.shown().at(0).text.endsWith(QString::fromUtf8(" 不是视频文件！")));

    QString why;
    const QString clip = testsupport::MakeMediaFile(dir.path(), QStringLiteral("clip.mp4"), testsupport::kClipInputs, &why);
    if (clip.isEmpty())
        GTEST_SKIP() << why.toStdString();
    ScriptedMsgBox notice({IDOK});
    EXPECT_EQ(CheckPreviewFile(nullptr, clip), clip) << "a short video is taken after a notice";
    ASSERT_EQ(notice.shown().size(), 1u);
    EXPECT_TRUE(notice.shown().at(0).text.contains(QString::fromUtf8(" 时长仅为 00:00:01,000, 建议选一个较长的视频文件。")));
}

} // namespace
