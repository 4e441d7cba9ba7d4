// The preview video: the blank one made with ffmpeg has the length and size
// asked for and replaces an older one, with its progress shown; parameters
// that are no size or rate are refused before ffmpeg runs; a making that
// fails or is cancelled keeps the old file while the event loop runs on; a
// picked file must be a video; the media dialog filter.
#include "player/MediaProperties.h"
#include "player/PreviewVideo.h"

#include "common/MediaClip.h"
#include "common/TestSupport.h"
#include "core/ConsoleRunner.h"
#include "core/MsgBox.h"
#include "core/Progress.h"
#include "core/TimeCode.h"

#include <QDir>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using testsupport::ScriptedMsgBox;

// The failure cases compare the whole text, so any change to the message in the program must be
// made here as well.
const QString kWarning = QString::fromUtf8("生成空白预览视频失败！您需要指定一个视频文件作为预览视频");

// Records what the making shows.
class RecordedProgress : public ProgressDisplay {
public:
    void ShowProgressBar() override { ++shown; }
    void SetPosition(int Percent) override { positions.append(Percent); }
    void HideProgressBar() override { ++hidden; }
    // Counts instead of flags, so a bar that is shown twice or hidden twice fails the tests too.
    int shown = 0;
    int hidden = 0;
    // Kept in the order of the calls, which lets a test see whether the bar ever moved back.
    QList<int> positions;
};

// A stand-in for ffmpeg: a shell script with Body.
QString FakeFfmpeg(const QTemporaryDir& Dir, const char* Body)
{
    // The name is fixed, so a second script in the same directory replaces the first, and paths
    // returned earlier then run the new one.
    const QString path = Dir.filePath(QStringLiteral("fake-ffmpeg"));
    // An empty path means that the script could not be written.
    if (!testsupport::WriteBytes(path, QByteArray("#!/bin/sh\n") + Body + "\n"))
        return QString();
    // Without the execute bit the script could not start, and a case would test a missing program
    // instead of its Body.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

const BlankVideo kSmall{1, QStringLiteral("320x240"), QStringLiteral("25.000"), 0};

TEST(PreviewVideo, BlankVideoOfTheAskedLengthAndSize)
{
    // This test needs a real encoder, because the finished file is read back below.
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty())
        GTEST_SKIP() << "ffmpeg is not installed";
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("DefaultPreview.mp4"));
    // Plain text is no video, so the properties read further down can only come from a file that
    // replaced this one.
    ASSERT_TRUE(testsupport::WriteBytes(file, "an older preview"));
    ScriptedMsgBox boxes;
    RecordedProgress progress;
    // The color is written as blue, green, red: 0xE9D999 is 15325593, the light blue of the color
    // test below.
    ASSERT_TRUE(MakeBlankPreviewVideo(nullptr, ffmpeg, file,
                                      {1, QStringLiteral("320x240"), QStringLiteral("25.000"), 0xE9D999}, &progress));
    EXPECT_TRUE(boxes.shown().empty());
    // Shown once, rising to the end of both steps, hidden again.
    EXPECT_EQ(progress.shown, 1);
    // A bar left visible after success would make this 0.
    EXPECT_EQ(progress.hidden, 1);
    ASSERT_FALSE(progress.positions.isEmpty());
    // Equal neighbours are allowed. A second step that started again from 0 would break the order.
    EXPECT_TRUE(std::is_sorted(progress.positions.begin(), progress.positions.end()));
    EXPECT_TRUE(progress.positions.contains(80)) << "the encoding step ends at 80 %";
    EXPECT_EQ(progress.positions.last(), 100);
    const TMediaProperties m = GetVideoProperties(file);
    EXPECT_EQ(m.MediaType, 2);
    // The 1 passed as the first value of the blank video gives half an hour, not one minute or one
    // second.
    EXPECT_EQ(m.StopTimeStr, QStringLiteral("00:30:00,000"));
    EXPECT_EQ(m.PlayResX, 320);
    EXPECT_EQ(m.PlayResY, 240);
    // The name with ".new" belongs to work in progress. Once the making has ended, nothing may
    // remain under it.
    EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral(".new")));
    // A picked video of half an hour is taken without a notice.
    EXPECT_EQ(CheckPreviewFile(nullptr, file), file);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST(PreviewVideo, RefusedParametersAndFiles)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("DefaultPreview.mp4"));
    // Each row pairs one bad value with one good one, so a row fails for a single reason. In
    // ffmpeg's filter syntax a colon begins another option and a comma another filter, so text
    // like "320x240:d=1" would change the command and not just the size.
    const struct {
        const char* Pixel;
        const char* Fps;
    } bad[] = {{"320x240:d=1", "25.000"}, {"320", "25.000"}, {"320x240", "25,0"}, {"320x240", "r=1"}};
    for (const auto& b : bad) {
        // A fresh recorder for each row, with one answer for the one box expected, so the count
        // below starts from zero.
        ScriptedMsgBox boxes({IDOK});
        // The parameters are refused before any program runs.
        EXPECT_FALSE(MakeBlankPreviewVideo(nullptr, QStringLiteral("/nonexistent/ffmpeg"), file,
                                           {1, QLatin1String(b.Pixel), QLatin1String(b.Fps), 0}));
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown().at(0).text, QString::fromUtf8("生成空白预览视频失败！您需要指定一个视频文件作为预览视频"));
        EXPECT_EQ(boxes.shown().at(0).caption, QString::fromUtf8("警告"));
    }
    // No file stood here before, so a refusal must not create one either.
    EXPECT_FALSE(QFileInfo::exists(file));

    const QString text = dir.filePath(QStringLiteral("notes.txt"));
    ASSERT_TRUE(testsupport::WriteBytes(text, "no video"));
    ScriptedMsgBox boxes({IDOK});
    // A refused file comes back as an empty string, an accepted one as its own path.
    EXPECT_EQ(CheckPreviewFile(nullptr, text), QString());
    ASSERT_EQ(boxes.shown().size(), 1u);
    // Only the end is compared, as other text may stand before it.
    EXPECT_TRUE(boxes.shown().at(0).text.endsWith(QString::fromUtf8(" 不是视频文件！")));

    QString why;
    const QString clip = testsupport::MakeMediaFile(dir.path(), QStringLiteral("clip.mp4"), testsupport::kClipInputs, &why);
    // The skip comes after the checks that need no clip, so those still run where no clip can be
    // made.
    if (clip.isEmpty())
        GTEST_SKIP() << why.toStdString();
    // The earlier recorder is still alive here. The newer one is expected to receive the box.
    ScriptedMsgBox notice({IDOK});
    EXPECT_EQ(CheckPreviewFile(nullptr, clip), clip) << "a short video is taken after a notice";
    ASSERT_EQ(notice.shown().size(), 1u);
    EXPECT_TRUE(notice.shown().at(0).text.contains(QString::fromUtf8(" 时长仅为 00:00:01,000, 建议选一个较长的视频文件。")));
}

TEST(PreviewVideo, FailedOrCancelledMakingKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("DefaultPreview.mp4"));
    // Written once for all the cases: each must leave these bytes alone, or the check in the same
    // round fails.
    ASSERT_TRUE(testsupport::WriteBytes(file, "an older preview"));

    const struct {
        const char* Name;
        // In the scripts "for a; do out=$a; done" walks through the arguments and ends with the
        // last one, the output file. "${out#file:}" strips the prefix to get a plain path, and ":
        // >" makes that file empty. "exec sleep 30" replaces the shell, so the cancel hits the
        // sleeping process itself and leaves no child behind.
        const char* Script;
        bool Cancel;
    } cases[] = {
        {"ffmpeg fails", "echo 'bad option' >&2; exit 1", false},
        {"ffmpeg succeeds but writes nothing", "exit 0", false},
        {"ffmpeg succeeds but leaves empty files", "for a; do out=$a; done; : > \"${out#file:}\"", false},
        {"cancelled while ffmpeg runs", "exec sleep 30", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString ffmpeg = FakeFfmpeg(dir, c.Script);
        ASSERT_FALSE(ffmpeg.isEmpty());
        ScriptedMsgBox boxes({IDOK});
        RecordedProgress progress;
        ConsoleRunner runner;
        // The event loop runs while ffmpeg does: a timer fires and cancels it.
        bool ticked = false;
        if (c.Cancel) {
            // The timer can only fire if the making lets events run while it waits. With the
            // runner as context, a timer still pending when the runner is destroyed is dropped, so
            // the captured locals are not used after their end.
            QTimer::singleShot(200, &runner, [&] {
                ticked = true;
                runner.Cancel();
            });
        }
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(MakeBlankPreviewVideo(nullptr, ffmpeg, file, kSmall, &progress, &runner));
        // Well below the 30 seconds of the sleeping script, so a cancel that merely waited for the
        // script to finish would fail here.
        EXPECT_LT(clock.elapsed(), 15000);
        EXPECT_EQ(ticked, c.Cancel);
        if (c.Cancel) {
            EXPECT_EQ(runner.Result().Status, RunStatus::Cancelled);
        }
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown().at(0).text, kWarning);
        EXPECT_EQ(progress.shown, 1);
        // The bar must be hidden on the failing paths as well, not just after success.
        EXPECT_EQ(progress.hidden, 1);
        EXPECT_EQ(testsupport::ReadBytes(file), QByteArray("an older preview"));
        EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral(".new")));
    }
}

TEST(PreviewVideo, ColorTextOfTheBlankVideo)
{
    // The lowest byte is red and the highest blue, while the text puts red first. 0x00123456 has
    // red 0x56, green 0x34 and blue 0x12, giving "0x563412". Zero shows that the text is padded to
    // six digits.
    const struct {
        int Color; // 0x00BBGGRR
        const char* Text;
    } cases[] = {
        {15325593, "0x99D9E9"}, // the default light blue
        {0x000000FF, "0xFF0000"},
        {0x00FF0000, "0x0000FF"},
        {0x00123456, "0x563412"},
        {0, "0x000000"},
        {0x00FFFFFF, "0xFFFFFF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PreviewColorText(c.Color), QLatin1String(c.Text)) << c.Color;
}

TEST(PreviewVideo, ArgumentListsOfTheAudioVideo)
{
    // Blanks, quotes, a leading "-" and a ":" stay inside one argument.
    const QString audio = QStringLiteral("/m/a b/-it's:1.m4a");
    const QString picture = QStringLiteral("/m/a b/-it's:1.png");
    // "-loop" and "-t" stand before "-i", so they apply to the picture, which is repeated for 5
    // seconds. The scale rounds each side down to an even number, 65 to 64 for example, because
    // yuv420p with libx264 needs even sizes. The "file:" prefix keeps a colon in the name from
    // being read as a protocol.
    EXPECT_EQ(PictureClipArguments(picture, QStringLiteral("/t/Sec5Video.mp4")),
              QStringList({"-v", "error", "-y", "-loop", "1", "-t", "5", "-i", "file:/m/a b/-it's:1.png", "-vf",
                           "scale=trunc(iw/2)*2:trunc(ih/2)*2", "-pix_fmt", "yuv420p", "-c:v", "libx264", "-preset",
                           "ultrafast", "-f", "mp4", "file:/t/Sec5Video.mp4"}));
    // The concat reader rejects absolute paths and protocol prefixes unless "-safe 0" is given,
    // and the list uses both. The clips are joined without encoding them again.
    EXPECT_EQ(MergeVideoArguments(QStringLiteral("/t/merge_video.txt"), QStringLiteral("/t/out.mp4")),
              QStringList({"-v", "error", "-y", "-f", "concat", "-safe", "0", "-i", "file:/t/merge_video.txt", "-c",
                           "copy", "-f", "mp4", "file:/t/out.mp4"}));
    // "-t 12" precedes the first "-i" and so limits the picture input. The two maps take the
    // picture from the first input and the sound from the second, so sound in the first would be
    // ignored.
    EXPECT_EQ(AudioVideoArguments(12, QStringLiteral("/t/TempVideo.mp4"), audio, QStringLiteral("/t/out.mp4"), true),
              QStringList({"-v", "error", "-y", "-t", "12", "-i", "file:/t/TempVideo.mp4", "-i",
                           "file:/m/a b/-it's:1.m4a", "-map", "0:v:0", "-map", "1:a:0", "-c:v", "copy", "-c:a", "copy",
                           "-f", "mp4", "file:/t/out.mp4"}));
    // The join's list: one quoted line per clip, a quote in a name escaped.
    EXPECT_EQ(MergeVideoList({QStringLiteral("/t/clip.mp4"), QStringLiteral("/t/it's.mp4")}),
              QStringLiteral("file 'file:/t/clip.mp4'\nfile 'file:/t/it'\\''s.mp4'\n"));
}

TEST(PreviewVideo, AudioVideoNamesAndPictures)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("one"));
    QDir(dir.path()).mkpath(QStringLiteral("two"));
    // The audio files are never written: both the video's name and the picture lookup work from
    // the path.
    const QString one = dir.filePath(QStringLiteral("one/song.mp3"));
    const QString two = dir.filePath(QStringLiteral("two/song.mp3"));
    // Two audio files of one name never share a video; one file keeps its name.
    const QString video = AudioVideoName(QStringLiteral("/tmp/work"), one);
    EXPECT_NE(video, AudioVideoName(QStringLiteral("/tmp/work"), two));
    EXPECT_EQ(video, AudioVideoName(QStringLiteral("/tmp/work"), one));
    // Only the start and the end are fixed; the part between them tells files of the same name
    // apart.
    EXPECT_TRUE(video.startsWith(QStringLiteral("/tmp/work/song-")));
    EXPECT_TRUE(video.endsWith(QStringLiteral(".mp4")));

    // The picture: ".png" before ".bmp", ".jpg" and ".jpeg".
    EXPECT_EQ(AudioPicture(one), QString());
    // The pictures are added from the least to the most preferred, so each new one must win over
    // those already there.
    ASSERT_TRUE(testsupport::WriteBytes(dir.filePath(QStringLiteral("one/song.jpeg")), "j"));
    EXPECT_EQ(AudioPicture(one), dir.filePath(QStringLiteral("one/song.jpeg")));
    ASSERT_TRUE(testsupport::WriteBytes(dir.filePath(QStringLiteral("one/song.jpg")), "j"));
    EXPECT_EQ(AudioPicture(one), dir.filePath(QStringLiteral("one/song.jpg")));
    ASSERT_TRUE(testsupport::WriteBytes(dir.filePath(QStringLiteral("one/song.png")), "p"));
    EXPECT_EQ(AudioPicture(one), dir.filePath(QStringLiteral("one/song.png")));
    // The pictures in the neighbouring folder share the base name but must not be found from here.
    EXPECT_EQ(AudioPicture(two), QString());
}

TEST(PreviewVideo, AFailedAudioVideoLeavesNothingToReuse)
{
    QTemporaryDir dir;
    const QString audio = dir.filePath(QStringLiteral("song.m4a"));
    const QString blank = dir.filePath(QStringLiteral("blank.mp4"));
    // Plain text is enough, as the scripts below never read their inputs.
    ASSERT_TRUE(testsupport::WriteBytes(audio, "sound"));
    ASSERT_TRUE(testsupport::WriteBytes(blank, "picture"));
    // A directory of its own, so the script and the sources do not count as leftovers in the
    // emptiness check.
    const QString temp = dir.filePath(QStringLiteral("temp"));
    ASSERT_TRUE(QDir().mkpath(temp));
    const QString made = AudioVideoName(temp, audio);
    const struct {
        const char* Name;
        const char* Script;
    } failures[] = {
        {"ffmpeg writes part of the video and fails", "for a; do out=$a; done; echo part > \"${out#file:}\"; exit 1"},
        {"ffmpeg succeeds but leaves an empty file", "for a; do out=$a; done; : > \"${out#file:}\""},
        {"ffmpeg is not there", nullptr},
    };
    for (const auto& c : failures) {
        SCOPED_TRACE(c.Name);
        // A null script stands for a program that cannot be started, so the path names no file.
        const QString ffmpeg = c.Script ? FakeFfmpeg(dir, c.Script) : dir.filePath(QStringLiteral("missing"));
        ConsoleRunner runner;
        EXPECT_EQ(MakeAudioVideo(runner, ffmpeg, temp, audio, 12, blank), QString());
        // A file under this name would be taken as finished the next time, so a partial or empty
        // one must not stay.
        EXPECT_FALSE(QFileInfo::exists(made));
        EXPECT_TRUE(QDir(temp).isEmpty()) << "no work files are left";
    }
    // A complete video is made once and reused.
    ConsoleRunner runner;
    const QString good = FakeFfmpeg(dir, "for a; do out=$a; done; echo video > \"${out#file:}\"");
    EXPECT_EQ(MakeAudioVideo(runner, good, temp, audio, 12, blank), made);
    EXPECT_EQ(testsupport::ReadBytes(made), QByteArray("video\n"));
    // This overwrites the script behind the previous path. The call below can therefore succeed
    // only by reusing the finished video.
    const QString failing = FakeFfmpeg(dir, "exit 1");
    EXPECT_EQ(MakeAudioVideo(runner, failing, temp, audio, 12, blank), made);
}

TEST(PreviewVideo, AnAudioFileWithItsPictureBecomesAVideoOfItsLength)
{
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty())
        GTEST_SKIP() << "ffmpeg is not installed";
    QTemporaryDir dir;
    QString why;
    const QString audio = testsupport::MakeMediaFile(
        dir.path(), QStringLiteral("song.m4a"),
        {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("sine=duration=12"),
         QStringLiteral("-c:a"), QStringLiteral("aac")},
        &why);
    if (audio.isEmpty())
        GTEST_SKIP() << why.toStdString();
    // An odd size: the clip is made even for the encoder.
    ASSERT_FALSE(testsupport::MakeMediaFile(dir.path(), QStringLiteral("song.png"),
                                            {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                             QStringLiteral("color=c=red:s=65x49"), QStringLiteral("-frames:v"),
                                             QStringLiteral("1")},
                                            &why)
                     .isEmpty())
        << why.toStdString();
    const QString temp = dir.filePath(QStringLiteral("temp"));
    ASSERT_TRUE(QDir().mkpath(temp));
    ConsoleRunner runner;
    // Three 5-second clips joined, cut to 12 seconds, with the sound.
    const QString made = MakeAudioVideo(runner, ffmpeg, temp, audio, 12, QString());
    ASSERT_EQ(made, AudioVideoName(temp, audio)) << runner.Result().OutputLines.join(u'\n').toStdString();
    const TMediaProperties m = GetVideoProperties(made);
    EXPECT_EQ(m.MediaType, 2);
    EXPECT_EQ(m.VideoCount, 1);
    EXPECT_EQ(m.AudioCount, 1);
    // Encoded sound and picture end on whole frames, so the length is compared with some
    // tolerance.
    EXPECT_NEAR(TimeStrToMs(m.StopTimeStr), 12000, 300) << m.StopTimeStr.toStdString();
    // The clips, the joined video and the list must be gone, leaving just the result.
    EXPECT_EQ(QDir(temp).entryList(QDir::Files), QStringList{QFileInfo(made).fileName()});
}

TEST(PreviewVideo, AWavFileGetsAVideoWithItsSound)
{
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty())
        GTEST_SKIP() << "ffmpeg is not installed";
    QTemporaryDir dir;
    QString why;
    // PCM sound, which MP4 cannot take as it is.
    const QString audio = testsupport::MakeMediaFile(
        dir.path(), QStringLiteral("song.wav"),
        {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("sine=duration=3"),
         QStringLiteral("-c:a"), QStringLiteral("pcm_s16le")},
        &why);
    if (audio.isEmpty())
        GTEST_SKIP() << why.toStdString();
    ASSERT_FALSE(testsupport::MakeMediaFile(dir.path(), QStringLiteral("song.png"),
                                            {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                             QStringLiteral("color=c=blue:s=64x48"), QStringLiteral("-frames:v"),
                                             QStringLiteral("1")},
                                            &why)
                     .isEmpty())
        << why.toStdString();
    const QString temp = dir.filePath(QStringLiteral("temp"));
    ASSERT_TRUE(QDir().mkpath(temp));
    ConsoleRunner runner;
    // The empty last argument offers no ready video, so the picture beside the sound has to supply
    // one.
    const QString made = MakeAudioVideo(runner, ffmpeg, temp, audio, 3, QString());
    ASSERT_EQ(made, AudioVideoName(temp, audio)) << runner.Result().OutputLines.join(u'\n').toStdString();
    const TMediaProperties m = GetVideoProperties(made);
    EXPECT_EQ(m.VideoCount, 1);
    // Shows that the sound was converted and not dropped.
    EXPECT_EQ(m.AudioCount, 1);
    EXPECT_NEAR(TimeStrToMs(m.StopTimeStr), 3000, 300) << m.StopTimeStr.toStdString();
}

TEST(PreviewVideo, ProgressOfFfmpegReports)
{
    // The time is in microseconds: 30000000 is 30 of 60 seconds, so 50. 59990000 gives 99.98, cut
    // to 99, so rounding never reports the end early. A negative time counts as 0. The result -1
    // means that the line tells no progress, which also covers a length of 0, where no share can
    // be computed.
    const struct {
        const char* Line;
        int Seconds;
        int Percent;
    } cases[] = {
        {"out_time_us=0", 60, 0},
        {"out_time_us=30000000", 60, 50},
        {"out_time_us=59990000", 60, 99},
        {"out_time_us=90000000", 60, 100}, // past the end is the end
        {"out_time_us=-5000", 60, 0},
        {"out_time_us=N/A", 60, -1},
        {"out_time_us=30000000", 0, -1},
        {"out_time_ms=30000000", 60, -1},
        {"progress=continue", 60, -1},
        {"progress=end", 60, 100},
        {"frame=25", 60, -1},
        {"", 60, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FfmpegProgressPercent(QString::fromLatin1(c.Line), c.Seconds), c.Percent)
            << c.Line << " over " << c.Seconds << " s";
}

TEST(PreviewVideo, MediaFileFilterOfTheMask)
{
    // Qt separates the patterns of one filter with blanks and whole filters with ";;", so the
    // semicolons of the mask must become blanks. An empty mask still gives both entries, the first
    // with empty brackets.
    const struct {
        const char* Mask;
        const char* Filter;
    } cases[] = {
        {"*.avi;*.mkv;*.mp4", "媒体文件 (*.avi *.mkv *.mp4);;所有文件 (*)"},
        {"*.mkv", "媒体文件 (*.mkv);;所有文件 (*)"},
        {"", "媒体文件 ();;所有文件 (*)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MediaFileFilter(QString::fromUtf8(c.Mask)), QString::fromUtf8(c.Filter)) << c.Mask;
}

} // namespace
