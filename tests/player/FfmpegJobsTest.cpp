// The ffmpeg jobs without a window: the argument lists of the three jobs
// (awkward file names stay whole file names), the stream and rate pieces,
// the encoder probe's parse, the progress lines as ffmpeg writes them, the
// checks before a job (the source under another spelling is refused), and
// the closing report (ffmpeg's exit decides success; a failure says what
// failed) and the removal of what a failed job left.
#include "player/FfmpegJobs.h"

#include "common/TestSupport.h"
#include "core/ConsoleRunner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Skipping empty parts matters: an empty text must give an empty list, not a list with one empty
// argument, which ffmpeg would take for a file name. It suits only arguments without spaces.
QStringList Words(const char* Text)
{
    return QString::fromUtf8(Text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Each file name must stay a single list element, whatever quotes, spaces or shell characters it
// has. The "file:" in front makes ffmpeg read the rest as a path, so a colon in a name is not
// taken for a protocol.
TEST(FfmpegJobs, ArgumentListsKeepAwkwardFileNamesWhole)
{
    const QString source = QStringLiteral("/v/-my \"clip\" 's.mp4");
    const QString output = QStringLiteral("/v/out put;$(x).mkv");
    struct Case {
        const char* name;
        FfmpegJob job;
        QStringList expected;
    };
    // Encoder index 1 is libx264 and 25 frames a second become "-g 25". The subtitle video has no
    // source: it draws on a transparent picture of the given size, with alpha=1 so that the text
    // gets its own alpha, uses png, which can store it, and ends at EndTime.
    const Case cases[] = {
        {"hard subtitles", FfmpegJob::HardSubtitles,
         QStringList{"-hwaccel", "auto", "-i", "file:" + source, "-g", "25", "-vf", "subtitles=SubTitle01.ass", "-y",
                     "-c:v", "libx264", "file:" + output}},
        {"transcode only", FfmpegJob::TranscodeOnly,
         QStringList{"-hwaccel", "auto", "-i", "file:" + source, "-g", "25", "-y", "-c:v", "libx264",
                     "file:" + output}},
        {"subtitle video", FfmpegJob::SubtitleVideo,
         QStringList{"-y", "-f", "lavfi", "-i",
                     "color=color=black@0.0:size=1280x720,format=rgba,subtitles=SubTitle01.ass:alpha=1", "-c:v", "png",
                     "-t", "00:02:00", "file:" + output, "-stats"}},
    };
    for (const Case& c : cases) {
        // All three jobs get the same full input, so the third row also shows that a job leaves
        // out what it doesn't use: the source, the encoder and the frame rate.
        FfmpegJobInput in;
        in.Job = c.job;
        in.Source = source;
        in.Output = output;
        in.SubtitleName = QStringLiteral("SubTitle01.ass");
        in.EncoderIndex = 1;
        in.Fps = 25.0;
        in.PictureSize = QStringLiteral("1280x720");
        in.EndTime = QStringLiteral("00:02:00");
        EXPECT_EQ(FfmpegJobArguments(in), c.expected) << c.name;
    }
}

// Each case changes one thing in a plain transcode job and names only the arguments that this
// adds, split by their place: before "-y" or after it.
TEST(FfmpegJobs, StreamRateAndEncoderPieces)
{
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas of the table may not capture anything.
        void (*set)(FfmpegJobInput&);
        const char* between; // what stands between "-g N" and "-y" (job 2)
        const char* after;   // what stands between "-y" and the output
    };
    // A -map turns off ffmpeg's own choice of streams, so the rows that keep all subtitles must
    // name video and audio as well. The "?" lets a source without such streams pass instead of
    // failing the job.
    const Case cases[] = {
        {"nothing chosen", [](FfmpegJobInput&) {}, "", ""},
        {"all subtitle streams alone",
         [](FfmpegJobInput& In) { In.TextStreamShown = In.TextStream = true; },
         "-map 0:v:0 -map 0:a:0 -map 0:s?", "-c:s copy"},
        {"all audio and subtitle streams",
         [](FfmpegJobInput& In) { In.AudioStreamShown = In.AudioStream = In.TextStreamShown = In.TextStream = true; },
         "-map 0:v:0 -map 0:a? -map 0:s?", "-c:a copy -c:s copy"},
        {"a box that is not shown counts for nothing",
         [](FfmpegJobInput& In) { In.AudioStream = true; }, "", ""},
        {"the panel hidden", [](FfmpegJobInput& In) {
             // The subtitle box is ticked and shown, yet gives nothing while KeepStreamPanel is
             // false.
             In.KeepStreamPanel = false;
             In.TextStreamShown = In.TextStream = true;
         }, "", ""},
        {"chosen streams", [](FfmpegJobInput& In) {
             // Streams chosen one by one count even with KeepStreamPanel false. They are mapped in
             // the order given, and audio, subtitle and data streams are copied as they are.
             In.SelectStreams = true;
             In.KeepStreamPanel = false;
             In.SelectedStreams = QStringList{"0:v:0", "0:a:1", "0:s:0"};
         }, "-map 0:v:0 -map 0:a:1 -map 0:s:0", "-c:a copy -c:s copy -c:d copy"},
        {"the source's bit rate kept, with its limits", [](FfmpegJobInput& In) {
             // BitRateText is in thousands, so 1234.5 becomes 1234500, while the two limits are
             // already in bits and pass unchanged. Keeping the source's rate also copies the
             // audio; the typed rate in the next row does not.
             In.KeepBitRate = true;
             In.BitRateText = QStringLiteral("1234.5");
             In.MinimumBitRate = 800000;
             In.MaximumBitRate = 2000000;
         }, "-b:v 1234500 -minrate 800000 -maxrate 2000000", "-c:a copy"},
        {"a typed rate", [](FfmpegJobInput& In) { In.BitRateText = QStringLiteral("800"); }, "-b:v 800000", ""},
        {"a rate that is no number", [](FfmpegJobInput& In) { In.BitRateText = QStringLiteral("fast"); }, "", ""},
        {"an NVIDIA encoder", [](FfmpegJobInput& In) { In.EncoderIndex = 7; }, "", "-c:v hevc_nvenc"},
    };
    // A source of unknown frame rate: no key-frame interval.
    FfmpegJobInput unknown;
    // Fps is not set, which counts as unknown: "-g" is left out altogether rather than passed with
    // a zero.
    unknown.Job = FfmpegJob::TranscodeOnly;
    unknown.Source = QStringLiteral("/v/a.mp4");
    unknown.Output = QStringLiteral("/v/b.mp4");
    EXPECT_EQ(FfmpegJobArguments(unknown), Words("-hwaccel auto -i file:/v/a.mp4 -y file:/v/b.mp4"));
    for (const Case& c : cases) {
        FfmpegJobInput in;
        in.Job = FfmpegJob::TranscodeOnly;
        in.Source = QStringLiteral("/v/a.mp4");
        in.Output = QStringLiteral("/v/b.mp4");
        // 23.976 becomes the whole number 24 in "-g 24", as the interval is counted in frames.
        in.Fps = 23.976;
        c.set(in);
        // The order is part of the check: options that follow "-i" belong to the output, and they
        // must stand before the output name to count for it.
        const QStringList expected = QStringList{"-hwaccel", "auto", "-i", "file:/v/a.mp4", "-g", "24"}
                                     + Words(c.between) + QStringList{"-y"} + Words(c.after)
                                     + QStringList{"file:/v/b.mp4"};
        EXPECT_EQ(FfmpegJobArguments(in), expected) << c.name;
    }
}

// The list offered to the user is fixed, while the probe tells which names the installed ffmpeg
// has. The text after "#" is the encoder name; item 0 has none and leaves the choice to ffmpeg.
TEST(FfmpegJobs, EncoderListAndWhatFfmpegOffers)
{
    ASSERT_EQ(FfmpegEncoderItems().size(), 11);
    EXPECT_EQ(FfmpegEncoderItemText(0), QString::fromUtf8("默认 (自动)　　　　　　　　　　　　#"));
    EXPECT_EQ(FfmpegEncoderItemText(1), QString::fromUtf8("H.264/AVC/MPEG-4 (无硬件加速)　　　# libx264"));
    // As "ffmpeg -hide_banner -encoders" prints it.
    const QStringList output = QString::fromUtf8(
                                   "Encoders:\n"
                                   " V..... = Video\n"
                                   " A..... = Audio\n"
                                   " ------\n"
                                   " V....D libx264              libx264 H.264 / AVC / MPEG-4 AVC (codec h264)\n"
                                   " V..... mpeg2video           MPEG-2 video\n"
                                   " VF...D png                  PNG (Portable Network Graphics) image\n"
                                   " A....D aac                  AAC (Advanced Audio Coding)\n")
                                   .split(QLatin1Char('\n'));
    // The legend rows have nearly the same shape as the encoder rows, flags and then a word, so
    // "=" must not come out as a name. Audio encoders are kept too, and the descriptions are
    // dropped.
    const QSet<QString> names = ParseFfmpegEncoders(output);
    EXPECT_EQ(names, (QSet<QString>{"libx264", "mpeg2video", "png", "aac"}));
    EXPECT_TRUE(ParseFfmpegEncoders({}).isEmpty());
    // A program that can't be started gives an empty set, just as empty output does, so a caller
    // can't tell the two apart by the result.
    EXPECT_TRUE(ProbeFfmpegEncoders(QStringLiteral("/no/such/ffmpeg")).isEmpty());
}

TEST(FfmpegJobs, ProgressLinesAsFfmpegWritesThem)
{
    // Recorded from ffmpeg 5.1 burning subtitles into a 2-second clip.
    const QStringList recorded{
        QStringLiteral("  Stream #0:0 -> #0:0 (h264 (native) -> h264 (libx264))"),
        QStringLiteral("frame=   12 fps=0.0 q=0.0 size=       0kB time=00:00:00.36 bitrate=   0.0kbits/s speed=0.69x    "),
        QStringLiteral("frame=   31 fps= 29 q=28.0 size=       0kB time=00:00:01.16 bitrate=   0.3kbits/s speed=1.09x    "),
        QStringLiteral("frame=   50 fps= 31 q=-1.0 Lsize=      27kB time=00:00:01.92 bitrate= 115.2kbits/s speed=1.19x    "),
        QStringLiteral("video:25kB audio:0kB subtitle:0kB other streams:0kB global headers:0kB muxing overhead: 6.1%"),
        QStringLiteral("size=N/A time=N/A bitrate=N/A speed=N/A"),
        QStringLiteral("frame= 1500 fps=250 q=-0.0 size=  102400kB time=01:02:03.00 bitrate=9000.0kbits/s speed=12.5x"),
    };
    struct Case {
        int line;
        bool kept;
        int time;
        int speed;
        int percent;   // of a 2-second job
        int remaining;
    };
    // The last row runs far past the length on purpose: 3723000 of 2000 ms gives 186150 percent
    // and a remaining time below zero. Nothing is limited here, so a caller that shows these
    // numbers has to expect them.
    const Case cases[] = {
        {0, false, 0, 0, -1, 0},
        {1, true, 0, 69, -1, 2898},
        {2, true, 1000, 109, 50, 917},
        {3, true, 1000, 119, 50, 840},
        {4, true, 0, 0, -1, 0},
        {5, true, 0, 0, -1, 0},
        {6, true, 3723000, 1250, 186150, -297680},
    };
    for (const Case& c : cases) {
        const QString& line = recorded.at(c.line);
        EXPECT_EQ(IsFfmpegProgressLine(line), c.kept) << c.line;
        EXPECT_EQ(GetOutputTime(line), c.time) << c.line;
        EXPECT_EQ(GetOutputSpeed(line), c.speed) << c.line;
        // No earlier progress is passed, so each line is judged alone and a line without figures
        // gives -1 and 0.
        const FfmpegProgress p = FfmpegProgressOf(line, 2000);
        EXPECT_EQ(p.Percent, c.percent) << c.line;
        EXPECT_EQ(p.RemainingMs, c.remaining) << c.line;
    }
    // Read one after another, a line without a speed (the closing summary,
    // "speed=N/A") keeps the last estimate and the last percentage.
    FfmpegProgress shown;
    const struct {
        int line;
        int percent;
        int remaining;
    } read[] = {{1, -1, 2898}, {2, 50, 917}, {3, 50, 840}, {4, 50, 840}, {5, 50, 840}};
    for (const auto& r : read) {
        // Each result goes in as the starting point of the next, so the display doesn't fall back
        // to nothing when the closing lines arrive.
        shown = FfmpegProgressOf(recorded.at(r.line), 2000, shown);
        EXPECT_EQ(shown.Percent, r.percent) << r.line;
        EXPECT_EQ(shown.RemainingMs, r.remaining) << r.line;
    }
    // The arguments are the length, the time used and the time remaining, in milliseconds. A
    // remaining time of 0 means unknown and shows dashes, while 840 ms is known and shows
    // 00:00:00, because fractions are cut.
    EXPECT_EQ(FfmpegTimesText(2000, 61000, 0),
              QString::fromUtf8("视频总时长：00:00:02　　已用时间：00:01:01　　剩余时间：--:--:--"));
    EXPECT_EQ(FfmpegTimesText(3723000, 1000, 840), QString::fromUtf8("视频总时长：01:02:03　　已用时间：00:00:01　　剩余时间：00:00:00"));
}

// Status picks the kind of report. On success the last progress line is used: ffmpeg's size
// summary is broken up into one line for each part, and any other line is shown whole.
TEST(FfmpegJobs, ClosingReport)
{
    const QStringList progress{
        QStringLiteral("frame=   50 fps= 31 q=-1.0 Lsize=      27kB time=00:00:01.92 bitrate= 115.2kbits/s speed=1.19x"),
        QStringLiteral("video:25kB audio:1kB subtitle:0kB"),
    };
    RunResult ok;
    ok.Status = RunStatus::Succeeded;
    ok.ExitCode = 0;
    EXPECT_EQ(FfmpegJobReport(ok, progress, 3000, false),
              QString::fromUtf8("操作结束！共用时：00:00:03\r\n\r\n转换结果为：\r\n　 video:25kB\r\n　 audio:1kB\r\n　 subtitle:0kB\r\n　"));
    EXPECT_EQ(FfmpegJobReport(ok, progress.mid(0, 1), 3000, false),
              QString::fromUtf8("操作结束！共用时：00:00:03\r\n\r\n转换结果为：\r\n") + progress.first());

    // A cancelled job gets one fixed sentence; the progress lines and the time used are ignored.
    RunResult stopped;
    stopped.Status = RunStatus::Cancelled;
    EXPECT_EQ(FfmpegJobReport(stopped, progress, 3000, false), QString::fromUtf8("操作被中断！"));
}

// A failed job says in Chinese what failed, never that it finished; ffmpeg's
// last lines follow as the detail (they, not its progress, name the fault).
TEST(FfmpegJobs, ReportOfAFailedJob)
{
    const QString progress =
        QStringLiteral("frame=   50 fps= 31 q=-1.0 Lsize=      27kB time=00:00:01.92 bitrate= 115.2kbits/s speed=1.19x");
    // As ffmpeg 5.1 ends when the NVIDIA encoder finds no graphics card
    // (the audio encoder's closing words come after the fault).
    const QStringList noCard{
        QStringLiteral("Device creation failed: -1."),
        QStringLiteral("Press [q] to stop, [?] for help"),
        QStringLiteral("[h264_nvenc @ 0x55a27d04f380] Cannot load libcuda.so.1"),
        QStringLiteral("Error initializing output stream 0:0 -- Error while opening encoder for output stream #0:0 - "
                       "maybe incorrect parameters such as bit_rate, rate, width or height"),
        QStringLiteral("[aac @ 0x555baea269c0] Qavg: 100.342"),
        QStringLiteral("[aac @ 0x555baea269c0] 2 frames left in the queue on closing"),
        QStringLiteral("Conversion failed!"),
    };
    struct Case {
        const char* name;
        RunStatus status;
        int exitCode;
        QStringList lines;
        QString errorText;
        // Whether the leftover file was deleted. It only adds or leaves out one sentence; the
        // report itself deletes nothing.
        bool removed;
        QString expected;
    };
    const Case cases[] = {
        {"an encoder that cannot open", RunStatus::Failed, 1, noCard, QString(), true,
         QString::fromUtf8("失败：无法打开视频编码器 h264_nvenc：本机可能没有它所需的显卡或驱动，或者码率等参数不合适，"
                           "请选择其他编码标准。\r\n未完成的导出文件已删除。\r\n共用时：00:00:03\r\n\r\nffmpeg 的信息：\r\n")
             + QStringList{noCard.at(2), noCard.at(3), noCard.at(6)}.join(QStringLiteral("\r\n"))},
        {"an encoder ffmpeg does not know", RunStatus::Failed, 8,
         {QStringLiteral("Unknown encoder 'h264_amf'")}, QString(), false,
         QString::fromUtf8("失败：本机的 ffmpeg 没有视频编码器 h264_amf，请选择其他编码标准。\r\n共用时：00:00:03\r\n\r\n"
                           "ffmpeg 的信息：\r\nUnknown encoder 'h264_amf'")},
        {"a failure after progress", RunStatus::Failed, 1, {progress, QStringLiteral("Conversion failed!")}, QString(),
         true,
         QString::fromUtf8("失败：ffmpeg 没能完成转换（退出码 1）。如果选择了GPU加速，检查GPU类型是否选择正确。\r\n"
                           "未完成的导出文件已删除。\r\n共用时：00:00:03\r\n\r\nffmpeg 的信息：\r\nConversion failed!")},
        {"no line names the fault", RunStatus::Failed, 69, {QStringLiteral("a"), QStringLiteral("b"), progress,
         QStringLiteral("c"), QStringLiteral("d")}, QString(), false,
         QString::fromUtf8("失败：ffmpeg 没能完成转换（退出码 69）。如果选择了GPU加速，检查GPU类型是否选择正确。\r\n"
                           "共用时：00:00:03\r\n\r\nffmpeg 的信息：\r\nb\r\nc\r\nd")},
        {"no ffmpeg to run", RunStatus::Missing, -1, {}, QStringLiteral("execve: No such file or directory"), false,
         QString::fromUtf8("失败：无法运行 ffmpeg。\r\n共用时：00:00:03\r\n\r\nffmpeg 的信息：\r\n"
                           "execve: No such file or directory")},
    };
    for (const Case& c : cases) {
        RunResult r;
        r.Status = c.status;
        r.ExitCode = c.exitCode;
        // The output of the run may still hold progress lines, as in two of the cases, and none
        // may reach the detail.
        r.OutputLines = c.lines;
        // When ffmpeg never ran there is no output, and this text takes its place as the detail.
        r.ErrorText = c.errorText;
        EXPECT_EQ(FfmpegJobReport(r, {progress}, 3000, c.removed), c.expected) << c.name;
    }
}

// A failed job's leftovers go; a file it never touched stays.
TEST(FfmpegJobs, AFailedJobRemovesOnlyWhatItLeft)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out.mp4"));
    struct Case {
        const char* name;
        const char* before; // nullptr: no file before the job
        const char* after;  // nullptr: the job made none
        bool removed;
    };
    const Case cases[] = {
        {"an empty file the job created", nullptr, "", true},
        {"a partial file the job created", nullptr, "half a film", true},
        {"a file the job emptied", "an old film", "", true},
        {"a file the job never opened", "an old film", "an old film", false},
        {"no file at all", nullptr, nullptr, false},
    };
    for (const Case& c : cases) {
        // Each case starts without a file, whatever the one before left behind.
        QFile::remove(out);
        if (c.before) {
            ASSERT_TRUE(testsupport::WriteBytes(out, c.before));
        }
        const FfmpegOutputMark mark = MarkFfmpegOutput(out);
        if (c.after && (!c.before || qstrcmp(c.before, c.after) != 0)) {
            QFile file(out);
            // Truncate empties an existing file on opening, as ffmpeg does with "-y". The inner
            // block closes the file, so its bytes are on disk before the removal looks at it.
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(c.after);
        }
        EXPECT_EQ(RemoveFailedFfmpegOutput(out, mark), c.removed) << c.name;
        // A file may remain only if it was there before and was not removed. This holds for the
        // cases above; a new case in which a created file is kept would need another condition.
        EXPECT_EQ(QFileInfo::exists(out), c.before && !c.removed) << c.name;
    }
}


// An empty result means the job may start; otherwise the text is the message for the user.
// Comparing the two names as text would miss most of the last rows: through the folder link and by
// way of "sub/.." the output is the source itself, and "-y" would write over it.
TEST(FfmpegJobs, ChecksBeforeAJob)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("film.mp4"));
    ASSERT_TRUE(testsupport::WriteBytes(source, "video"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    // A link to the folder, not to the film, so the last parts of both paths are equal and only
    // the folders are spelled differently.
    const QString link = dir.filePath(QStringLiteral("linked"));
    ASSERT_TRUE(QFile::link(dir.path(), link));
    const QString same = QString::fromUtf8("导出的视频文件名不能与源视频文件相同！");
    struct Case {
        const char* name;
        bool hasSource;
        QString source;
        QString output;
        QString expected;
    };
    // An output of spaces only counts as none. The last row is the counterpart of the link row:
    // the same linked folder with another file name must be let through.
    const Case cases[] = {
        {"fine", true, source, dir.filePath("out.mp4"), QString()},
        {"no source", true, dir.filePath("none.mp4"), dir.filePath("out.mp4"), QString::fromUtf8("源视频文件不存在！")},
        {"job 3 has no source", false, QString(), dir.filePath("out.mov"), QString()},
        {"no output", true, source, QStringLiteral("  "), QString::fromUtf8("请输入导出的视频文件名")},
        {"no folder", true, source, dir.filePath("none/out.mp4"), QString::fromUtf8("导出文件夹不存在！")},
        {"the source itself", true, source, source, same},
        {"the source through a link", true, source, link + QStringLiteral("/film.mp4"), same},
        {"the source by a detour", true, source, dir.filePath("sub/../film.mp4"), same},
        {"a new file beside it through a link", true, source, link + QStringLiteral("/other.mp4"), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckFfmpegJob(c.hasSource, c.source, c.output), c.expected) << c.name;
    // Job 3's picture size: only whole numbers above 0 reach ffmpeg's filter.
    for (const char* fine : {"1920x1080", "64x48", "1x1", "16384x9216"})
        EXPECT_EQ(CheckFfmpegPictureSize(QString::fromLatin1(fine)), QString()) << fine;
    // The size goes into the filter text as it is, where a comma starts another filter, so the
    // whole text has to match. Zero, a missing side, a capital X and a leading space are refused,
    // and so is a side of six digits, while the five of 16384 pass.
    for (const char* bad : {"64x48;junk", "64x48,format=gray", "0x480", "640x0", "640x", "x480", "640", "",
                            "640X480", " 640x480", "123456x1"})
        EXPECT_EQ(CheckFfmpegPictureSize(QString::fromLatin1(bad)),
                  QString::fromUtf8("视频分辨率无效：") + QString::fromLatin1(bad)
                      + QString::fromUtf8("\r\n应为“宽x高”，宽和高为正整数，例如 1920x1080"))
            << bad;
    // A relative spelling of the source.
    const QString oldDir = QDir::currentPath();
    // The current folder belongs to the whole process, so it is put back below for the tests that
    // follow. The check between is an EXPECT, which goes on after a mismatch, so the old folder
    // comes back in that case too.
    QDir::setCurrent(dir.path() + QStringLiteral("/sub"));
    EXPECT_EQ(CheckFfmpegJob(true, source, QStringLiteral("../film.mp4")), same);
    QDir::setCurrent(oldDir);
}

TEST(FfmpegJobs, SubtitleFileForFfmpeg)
{
    const QDateTime at(QDate(2024, 5, 13), QTime(9, 15, 32, 123));
    // The digits are day, hour, minute, second and millisecond: 13 09 15 32 123. Month and year
    // are not in the name, so the same moment of another month gives the same one. The suffix
    // comes from the file pattern.
    EXPECT_EQ(FfmpegSubtitleName(QStringLiteral("*.ass"), at), QStringLiteral("SubTitle13091532123.ass"));
    EXPECT_EQ(FfmpegSubtitleName(QStringLiteral("*.srt"), at), QStringLiteral("SubTitle13091532123.srt"));
    struct Case {
        const char* in;
        const char* out; // nullptr: left as it is
    };
    // Inside a block, "\kt" in any case becomes "\K", one byte shorter, while "\k" and "\kf" stay.
    // A block must close on its own line: "{\kt7" followed by a line break is left alone, and the
    // "}" of the next line does not turn "\kt8" into a tag.
    const Case cases[] = {
        {"{\\kt20}a{\\KT5\\kf10}b{\\k10}c", "{\\K20}a{\\K5\\kf10}b{\\k10}c"},
        // Only the blocks of a line hold tags: a "\kt" of the visible text is text.
        {"{\\Kt1}唱{\\kT2}歌\\kt", "{\\K1}唱{\\K2}歌\\kt"},
        {"{\\kt5}a\\kt6\r\nb{\\kt7\r\n}\\kt8{\\kt9}", "{\\K5}a\\kt6\r\nb{\\kt7\r\n}\\kt8{\\K9}"},
        {"{\\\\kt\\\\}", "{\\\\K\\\\}"},
        {"\\\\kt\\\\", nullptr},
        {"{\\ktkt\\k\\t}", "{\\Kkt\\k\\t}"},
        {"{\\k10}歌\\N\\k", nullptr},
        {"\\", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        QByteArray bytes(c.in);
        // The bytes are changed in place, and the result says whether anything was replaced. With
        // nullptr the text must come back byte for byte.
        EXPECT_EQ(FfmpegSubtitleBytes(bytes), c.out != nullptr) << c.in;
        EXPECT_EQ(bytes, QByteArray(c.out ? c.out : c.in)) << c.in;
    }
    // The latest end counts, not that of the last line: the second cue ends at 3 seconds. The end
    // 00:01:59,700 goes up to the next whole second, so a video of that length doesn't cut the cue
    // short.
    EXPECT_EQ(GetSubTitleEndTime({QStringLiteral("00:00:01,000 --> 00:01:59,700"),
                                  QStringLiteral("00:00:02,000 --> 00:00:03,000")}),
              QStringLiteral("00:02:00"));
    EXPECT_EQ(GetSubTitleEndTime({}), QStringLiteral("00:00:00"));
    // It stops at the end of the day instead of wrapping to its start.
    EXPECT_EQ(GetSubTitleEndTime({QStringLiteral("23:59:58,000 --> 23:59:59,700")}), QStringLiteral("23:59:59"));
}

} // namespace
