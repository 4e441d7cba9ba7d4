// Media properties read through the MediaInfo library from small files made
// with ffmpeg.
#include "player/MediaProperties.h"

#include "common/MediaClip.h"
#include "common/TestSupport.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using testsupport::MakeMediaFile;

// Googletest builds a new fixture object for each test, so every test has its own folder and the
// clips of one cannot affect another.
class MediaPropertiesTest : public ::testing::Test {
protected:
    // The file made by ffmpeg from args; '' with why_ set when it cannot be made.
    QString Make(const char* name, const QStringList& args)
    {
        return MakeMediaFile(dir_.path(), QString::fromLatin1(name), args, &why_);
    }
    // The folder and the clips in it are deleted with the fixture, so a path from Make is valid
    // only inside its test.
    QTemporaryDir dir_;
    // Holds the reason from the latest Make call and is read by MAKE_OR_SKIP right after it.
    QString why_;
};

// This has to be a macro: GTEST_SKIP returns from the function it stands in, so inside a helper it
// would leave only the helper and the test would run on. It declares var in the caller's scope. An
// argument list with commas inside braces needs parentheses around it, or the preprocessor splits
// it into several arguments.
#define MAKE_OR_SKIP(var, name, args) \
    const QString var = Make(name, args); \
    if (var.isEmpty())                    \
    GTEST_SKIP() << why_.toStdString()

TEST_F(MediaPropertiesTest, VideoClip)
{
    MAKE_OR_SKIP(clip, "clip.mp4", testsupport::kClipInputs);
    const TMediaProperties m = GetVideoProperties(clip);
    // The tests here expect 0 for no media, 1 for a picture, 2 for video and 3 for sound alone. A
    // clip with both video and sound counts as 2.
    EXPECT_EQ(m.MediaType, 2);
    EXPECT_EQ(m.FullFileName, clip);
    EXPECT_EQ(m.FileName, QStringLiteral("clip.mp4"));
    // The duration is held twice, as subtitle-style text with a comma before the milliseconds and
    // as a QTime; both must say one second.
    EXPECT_EQ(m.StopTimeStr, QStringLiteral("00:00:01,000"));
    EXPECT_EQ(m.ShowTime, QTime(0, 0, 1));
    EXPECT_FLOAT_EQ(m.Fps, 10.0f);
    EXPECT_EQ(m.PlayResX, 64);
    EXPECT_EQ(m.PlayResY, 48);
    EXPECT_EQ(m.VideoCount, 1);
    EXPECT_EQ(m.AudioCount, 1);
    EXPECT_EQ(m.TextCount, 0);
    EXPECT_EQ(m.ImageCount, 0);
    EXPECT_EQ(m.FileSize, QFileInfo(clip).size());
    EXPECT_GT(m.BitRate, 0);
    EXPECT_FALSE(m.Format.isEmpty());
    // Each entry starts with a stream label, a tab and the kind of stream.
    EXPECT_TRUE(m.VideoList.startsWith(QStringLiteral("0:v:0\tVideo: "))) << qPrintable(m.VideoList);
    // The clip names no title or language: no empty "[]" or "." is shown.
    for (const QString& list : {m.VideoList, m.AudioList}) {
        EXPECT_FALSE(list.contains(QStringLiteral("[]"))) << qPrintable(list);
        EXPECT_FALSE(list.contains(QStringLiteral(".\r\n"))) << qPrintable(list);
        // A colon and space straight before the line end would mean that the format name came out
        // empty.
        EXPECT_FALSE(list.contains(QStringLiteral(": \r\n"))) << qPrintable(list) << " names the format";
    }
    EXPECT_TRUE(m.AudioList.startsWith(QStringLiteral("0:a:0\tAudio: "))) << qPrintable(m.AudioList);
    // One audio stream gives one line end, so the entry is closed even when no other follows.
    EXPECT_EQ(m.AudioList.count(QStringLiteral("\r\n")), 1);
    EXPECT_TRUE(m.TextList.isEmpty());
}

TEST_F(MediaPropertiesTest, EstimatedVideoBitRateIsNeverNegative)
{
    // Matroska gives no video bit rate and the FLAC stream none either, so
    // the video's share is estimated from the file size less an assumed
    // audio rate, which is more than this short, small file holds.
    MAKE_OR_SKIP(clip, "short.mkv",
                 (QStringList{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                              QStringLiteral("testsrc=duration=2:size=64x48:rate=10"),
                              QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                              QStringLiteral("sine=duration=2"), QStringLiteral("-pix_fmt"),
                              QStringLiteral("yuv420p"), QStringLiteral("-shortest"),
                              QStringLiteral("-c:v"), QStringLiteral("mpeg4"),
                              QStringLiteral("-c:a"), QStringLiteral("flac")}));
    const TMediaProperties m = GetVideoProperties(clip);
    EXPECT_EQ(m.MediaType, 2);
    EXPECT_EQ(m.StopTimeStr, QStringLiteral("00:00:02,000"));
    // Zero is allowed here, unlike in the VideoClip test: once the assumed audio rate outweighs
    // the file, no positive share is left for the video.
    EXPECT_GE(m.BitRate, 0);
}

TEST_F(MediaPropertiesTest, AudioOnlyAndPicture)
{
    MAKE_OR_SKIP(tone, "tone.wav",
                 (QStringList{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                              QStringLiteral("sine=duration=1.5")}));
    const TMediaProperties a = GetVideoProperties(tone);
    EXPECT_EQ(a.MediaType, 3);
    EXPECT_EQ(a.StopTimeStr, QStringLiteral("00:00:01,500"));
    EXPECT_EQ(a.AudioCount, 1);
    // The stream lists stay empty for sound alone although AudioCount is 1, so an empty AudioList
    // does not prove that there is no sound.
    EXPECT_TRUE(a.VideoList.isEmpty() && a.AudioList.isEmpty() && a.TextList.isEmpty());
    EXPECT_EQ(a.PlayResX, 0);

    MAKE_OR_SKIP(picture, "picture.png",
                 (QStringList{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                              QStringLiteral("testsrc=size=32x24"), QStringLiteral("-frames:v"),
                              QStringLiteral("1")}));
    // A still picture fills the same size fields as a video, but its duration stays at zero.
    const TMediaProperties p = GetVideoProperties(picture);
    EXPECT_EQ(p.MediaType, 1);
    EXPECT_EQ(p.PlayResX, 32);
    EXPECT_EQ(p.PlayResY, 24);
    EXPECT_EQ(p.StopTimeStr, QStringLiteral("00:00:00,000"));
}

TEST_F(MediaPropertiesTest, NoMediaGivesZeroDuration)
{
    const QString text = dir_.filePath(QStringLiteral("notes.txt"));
    ASSERT_TRUE(testsupport::WriteBytes(text, "just some words\r\n"));
    // Unrecognised content and a missing file give the same result, so the caller cannot tell them
    // apart from the properties. MediaRefusal has separate messages for the two.
    for (const QString& path : {text, dir_.filePath(QStringLiteral("missing.mp4"))}) {
        const TMediaProperties m = GetVideoProperties(path);
        EXPECT_EQ(m.MediaType, 0) << qPrintable(path);
        EXPECT_EQ(m.VideoCount + m.AudioCount + m.ImageCount, 0) << qPrintable(path);
        // The text is a complete zero time, not an empty string, so it can be shown or parsed like
        // any other.
        EXPECT_EQ(m.StopTimeStr, QStringLiteral("00:00:00,000")) << qPrintable(path);
    }
}

// A plain TEST, as no file is needed, so it runs without ffmpeg. The suite name differs from the
// fixture's because googletest does not allow TEST and TEST_F in one suite.
TEST(MediaPropertiesEstimate, AudioBitRateByFormatChannelsAndDepth)
{
    // Channels and depth both matter: DTS with 6 channels gives 750000 at depth 16 but 1509000 at
    // 24. "DTS-HD Master Audio" also contains "DTS", so trying the short name first could give it
    // a plain DTS rate. AAC, "dts" and 5-channel Dolby Digital all come to 640000.
    const struct {
        const char* format;
        int channels;
        int depth;
        int rate;
    } cases[] = {
        {"DTS", 6, 16, 750000},
        {"DTS", 6, 24, 1509000},
        {"DTS", 2, 6, 255000},
        {"DTS-HD Master Audio", 8, 24, 6500000},  // the longer name is tried first
        {"DTS-HD Master Audio", 6, 6, 3000000},
        {"Dolby TrueHD with Dolby Atmos", 8, 24, 7000000},
        {"Dolby Digital", 6, 6, 448000},
        {"Dolby Digital", 5, 6, 640000},           // other channel counts
        {"dts", 6, 16, 640000},                    // names are matched with case
        {"AAC", 2, 16, 640000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EstimateAudioBitRate(QString::fromLatin1(c.format), c.channels, c.depth), c.rate)
            << c.format << " " << c.channels << " " << c.depth;
}

}  // namespace
