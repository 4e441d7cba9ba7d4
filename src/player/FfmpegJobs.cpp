/*
 * Covers an ffmpeg job from the choices in a dialog to the closing report. The checks and
 * FfmpegJobArguments prepare the command, FfmpegProgressOf reads the lines that come while it
 * runs, and FfmpegJobReport words the outcome. MarkFfmpegOutput has to be called before the job
 * starts, so that RemoveFailedFfmpegOutput can later tell whether the job touched the file. The
 * encoder table is shared by the settings, the arguments and the failure text, and an encoder
 * choice is a position in it. The job itself is started by the caller; only ProbeFfmpegEncoders
 * runs ffmpeg here.
 */
#include "player/FfmpegJobs.h"

#include "core/ConsoleRunner.h"
#include "core/FileRoutines.h"
#include "core/RegistryRoutines.h"
#include "core/TextItems.h"
#include "core/TimeCode.h"
#include "platform/Registry.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>

void FfmpegJobParams::Load()
{
    OnlyConversion = RegReadBool(kFfmpegJobKey, QStringLiteral("OnlyConversion"), false);
    EqualBitRate = RegReadBool(kFfmpegJobKey, QStringLiteral("EqualBitRate"), false);
    AudioStream = RegReadBool(kFfmpegJobKey, QStringLiteral("AudioStream"), false);
    TextStream = RegReadBool(kFfmpegJobKey, QStringLiteral("TextStream"), false);
    OutEncoder = RegReadInt(kFfmpegJobKey, QStringLiteral("OutEncoder"), 0);
    // Eleven encoders are listed, so 0 to 10 pass and any other number becomes 0, the automatic
    // choice.
    if (OutEncoder < 0 || OutEncoder >= FfmpegEncoderItems().size())
        OutEncoder = 0;
}

void FfmpegJobParams::Save() const
{
    Registry reg;
    if (!reg.OpenKey(kFfmpegJobKey, true))
        return;
    reg.WriteBool(QStringLiteral("OnlyConversion"), OnlyConversion);
    reg.WriteBool(QStringLiteral("EqualBitRate"), EqualBitRate);
    reg.WriteBool(QStringLiteral("AudioStream"), AudioStream);
    reg.WriteBool(QStringLiteral("TextStream"), TextStream);
    reg.WriteInteger(QStringLiteral("OutEncoder"), OutEncoder);
}

const QList<FfmpegEncoderItem>& FfmpegEncoderItems()
{
    // The position of a row is what OutEncoder stores, so a row put in between would change saved
    // choices. The number is the count of wide spaces behind the label, and an empty name leaves
    // the codec to ffmpeg.
    static const QList<FfmpegEncoderItem> items{
        {QStringLiteral("默认 (自动)"), 12, QString()},
        {QStringLiteral("H.264/AVC/MPEG-4 (无硬件加速)"), 3, QStringLiteral("libx264")},
        {QStringLiteral("H.264/AVC/MPEG-4 (Intel核显)"), 4, QStringLiteral("h264_qsv")},
        {QStringLiteral("H.264/AVC/MPEG-4 (NVIDIA显卡)"), 3, QStringLiteral("h264_nvenc")},
        {QStringLiteral("H.264/AVC/MPEG-4 (AMD显卡)"), 4, QStringLiteral("h264_amf")},
        {QStringLiteral("H.265/HEVC (无硬件加速)"), 6, QStringLiteral("libx265")},
        {QStringLiteral("H.265/HEVC (Intel核显)"), 7, QStringLiteral("hevc_qsv")},
        {QStringLiteral("H.265/HEVC (NVIDIA显卡)"), 6, QStringLiteral("hevc_nvenc")},
        {QStringLiteral("H.265/HEVC (AMD显卡)"), 7, QStringLiteral("hevc_amf")},
        {QStringLiteral("MPEG-2 (无硬件加速)"), 8, QStringLiteral("mpeg2video")},
        {QStringLiteral("MPEG-2 (Intel核显)"), 9, QStringLiteral("mpeg2_qsv")},
    };
    return items;
}

QString FfmpegEncoderItemText(int Index)
{
    // at() does no fallback: Index must lie within the list.
    const FfmpegEncoderItem& item = FfmpegEncoderItems().at(Index);
    // U+3000 is a space as wide as a Chinese character. The counts in the table differ with the
    // label's length to bring the "#" signs into line.
    QString text = item.Label + QString(item.Spaces, QChar(0x3000)) + QLatin1Char('#');
    if (!item.Encoder.isEmpty())
        text += QLatin1Char(' ') + item.Encoder;
    return text;
}

QSet<QString> ParseFfmpegEncoders(const QStringList& Lines)
{
    QSet<QString> names;
    bool table = false;
    for (const QString& line : Lines) {
        const QString t = line.trimmed();
        if (!table) {
            // The legend above the dashes has rows such as "V..... = Video", whose first word also
            // has six characters; read as a row it would add "=" as an encoder. The dashes line
            // itself is skipped as well.
            table = t.startsWith(QStringLiteral("------"));
            continue;
        }
        const QStringList parts = t.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Flags are six characters ("V....D"); anything else is no row.
        if (parts.size() >= 2 && parts[0].size() == 6)
            names.insert(parts[1]);
    }
    return names;
}

QSet<QString> ProbeFfmpegEncoders(const QString& Ffmpeg)
{
    if (Ffmpeg.isEmpty())
        return {};
    ConsoleRunner runner;
    // In milliseconds: a program that hangs holds the caller for at most about 15 seconds. A
    // failed or timed-out run gives the same empty set as an empty path, so an empty result does
    // not prove that ffmpeg has no encoders.
    runner.SetTimeout(15000);
    runner.Start(Ffmpeg, {QStringLiteral("-hide_banner"), QStringLiteral("-encoders")});
    const RunResult& r = runner.WaitForEnd();
    return r.Succeeded() ? ParseFfmpegEncoders(r.OutputLines) : QSet<QString>();
}

namespace {

QString FilePathArgument(const QString& Path)
{
    // With the protocol named, ffmpeg does not take a path like "a:b.mp4" for a protocol "a", nor
    // one that begins with "-" for an option.
    return QStringLiteral("file:") + Path;
}

} // namespace

QStringList FfmpegJobArguments(const FfmpegJobInput& In)
{
    // This job has no source file: ffmpeg generates a transparent picture and draws the subtitles
    // on it, so the stream and bit-rate choices do not apply. The colour source has no end of its
    // own, and -t is what stops the job. PNG keeps the alpha channel. PictureSize and SubtitleName
    // enter the filter description unquoted, so neither may contain characters with a meaning
    // there, such as ":" or ",".
    if (In.Job == FfmpegJob::SubtitleVideo)
        return {QStringLiteral("-y"),
                QStringLiteral("-f"),
                QStringLiteral("lavfi"),
                QStringLiteral("-i"),
                QStringLiteral("color=color=black@0.0:size=") + In.PictureSize + QStringLiteral(",format=rgba,subtitles=")
                    + In.SubtitleName + QStringLiteral(":alpha=1"),
                QStringLiteral("-c:v"),
                QStringLiteral("png"),
                QStringLiteral("-t"),
                In.EndTime,
                FilePathArgument(In.Output),
                QStringLiteral("-stats")};

    // Collected apart and joined at the end, because later choices replace or extend earlier ones.
    // A list left empty adds no argument.
    QStringList encoder, rate, maps, copy;
    if (In.EncoderIndex >= 0 && In.EncoderIndex < FfmpegEncoderItems().size()) {
        const QString name = FfmpegEncoderItems().at(In.EncoderIndex).Encoder;
        if (!name.isEmpty())
            encoder = {QStringLiteral("-c:v"), name};
    }
    bool ok = false;
    // The text is in thousands of bits per second: "2500" becomes 2500000. Empty text, text that
    // is no number, and 0 skip the whole block, so the minimum and maximum are then left out too.
    const float r = float(In.BitRateText.trimmed().toDouble(&ok) * 1000);
    if (ok && r != 0) {
        if (In.KeepBitRate)
            copy = {QStringLiteral("-c:a"), QStringLiteral("copy")};
        rate = {QStringLiteral("-b:v"), FloatToStrTrim(r, 3)};
        if (In.MinimumBitRate != 0)
            rate << QStringLiteral("-minrate") << QString::number(In.MinimumBitRate);
        if (In.MaximumBitRate != 0)
            rate << QStringLiteral("-maxrate") << QString::number(In.MaximumBitRate);
    }
    if (In.KeepStreamPanel) {
        // Any -map turns off ffmpeg's own choice of streams, so once one is given the picture and
        // sound must be named as well. Keeping only the subtitles yields 0:v:0, 0:a:0 and 0:s?;
        // keeping all sound as well yields 0:v:0, 0:a? and 0:s?.
        bool allAudio = false;
        if (In.AudioStreamShown && In.AudioStream) {
            // The "?" lets the job go on when the source has no such stream; without it ffmpeg
            // stops with an error.
            maps << QStringLiteral("-map") << QStringLiteral("0:a?");
            copy = {QStringLiteral("-c:a"), QStringLiteral("copy")};
            allAudio = true;
        }
        if (In.TextStreamShown && In.TextStream) {
            maps << QStringLiteral("-map") << QStringLiteral("0:s?");
            copy << QStringLiteral("-c:s") << QStringLiteral("copy");
        }
        if (!maps.isEmpty()) {
            if (!allAudio)
                maps = QStringList{QStringLiteral("-map"), QStringLiteral("0:a:0")} + maps;
            // Put in front last, so that the video is the first stream of the output.
            maps = QStringList{QStringLiteral("-map"), QStringLiteral("0:v:0")} + maps;
        }
    }
    if (In.SelectStreams) {
        for (const QString& stream : In.SelectedStreams)
            maps << QStringLiteral("-map") << stream;
        // Replaces whatever copy held, while maps above is only added to. Video is missing here
        // because it is encoded anew.
        copy = {QStringLiteral("-c:a"), QStringLiteral("copy"), QStringLiteral("-c:s"),
                QStringLiteral("copy"),  QStringLiteral("-c:d"), QStringLiteral("copy")};
    }

    QStringList args{QStringLiteral("-hwaccel"), QStringLiteral("auto"), QStringLiteral("-i"),
                     FilePathArgument(In.Source)};
    // A source whose frame rate is unknown leaves the key-frame interval to ffmpeg.
    if (RoundEven(In.Fps) > 0)
        args << QStringLiteral("-g") << QString::number(RoundEven(In.Fps));
    // These stand behind the -i and before the output name, since ffmpeg applies an option to the
    // next file it is given; -hwaccel belongs to the input and precedes it for the same reason.
    args << maps << rate;
    if (In.Job == FfmpegJob::HardSubtitles)
        args << QStringLiteral("-vf") << QStringLiteral("subtitles=") + In.SubtitleName;
    // Without -y ffmpeg asks before it replaces an existing file.
    args << QStringLiteral("-y") << encoder << copy << FilePathArgument(In.Output);
    return args;
}

// Returns the first objection as text for the user, or an empty string when the job may start.
// HasSource is false for a job without a source video, and both source checks are then skipped.
QString CheckFfmpegJob(bool HasSource, const QString& Source, const QString& Output)
{
    if (HasSource && !QFileInfo(Source).isFile())
        return QStringLiteral("源视频文件不存在！");
    // Comes before the folder check: a name of blanks alone would resolve to the current folder
    // and pass there.
    if (Output.trimmed().isEmpty())
        return QStringLiteral("请输入导出的视频文件名");
    if (!QFileInfo(QFileInfo(Output).absolutePath()).isDir())
        return QStringLiteral("导出文件夹不存在！");
    // One file under any spelling (relative, through a link, another case
    // is another file here).
    if (HasSource && FullFilePath(Output) == FullFilePath(Source))
        return QStringLiteral("导出的视频文件名不能与源视频文件相同！");
    return {};
}

QString CheckFfmpegPictureSize(const QString& Size)
{
    // Only numbers go into the filter description ffmpeg reads.
    static const QRegularExpression pixel(QStringLiteral("^([0-9]{1,5})x([0-9]{1,5})$"));
    // Five digits at most keep toInt() from overflowing. "1920x1080" passes; "0x1080" fits the
    // pattern but fails on the zero width, and "1920 x 1080" fails on the blanks.
    const QRegularExpressionMatch m = pixel.match(Size);
    if (m.hasMatch() && m.captured(1).toInt() > 0 && m.captured(2).toInt() > 0)
        return {};
    return QStringLiteral("视频分辨率无效：") + Size
           + QStringLiteral("\r\n应为“宽x高”，宽和高为正整数，例如 1920x1080");
}

QString FfmpegSubtitleName(const QString& ExtName, const QDateTime& Now)
{
    QString name = ExtName;
    // Day, time and milliseconds set the names of successive jobs apart. On the 5th at
    // 14:07:09.032 "*.ass" becomes "SubTitle05140709032.ass". The inserted part is letters and
    // digits only, so it needs no quoting in a filter description.
    name.replace(QLatin1Char('*'), QStringLiteral("SubTitle") + Now.toString(QStringLiteral("ddhhmmsszzz")));
    return name;
}

namespace {

// Whether the byte at At stands in a block of its line: after a "{" that no
// "}" follows before At, with a "}" after At on the same line. The text
// between blocks is shown as written, a "\kt" there too.
bool InLineBlock(const QByteArray& S, qsizetype At)
{
    // A "}" or line break before At closes whatever was open, so the search for "{" starts behind
    // the later of the two; with neither, -1 + 1 starts it at 0. In "{\an8}a\kt5" the second
    // backslash finds no "{" after the "}" and is outside.
    const qsizetype from = qMax(S.lastIndexOf('\n', At), S.lastIndexOf('}', At)) + 1;
    const qsizetype open = S.indexOf('{', from);
    if (open < 0 || open >= At)
        return false;
    const qsizetype close = S.indexOf('}', At);
    const qsizetype end = S.indexOf('\n', At);
    // On the last line there may be no line break, and any later "}" will do.
    return close >= 0 && (end < 0 || close < end);
}

} // namespace

// Rewrites each "\kt" inside a block, in either case, as "\K" and returns whether there was one.
// "{\kt50}ab" becomes "{\K50}ab".
bool FfmpegSubtitleBytes(QByteArray& Utf8)
{
    // The tag is ASCII, and ASCII bytes never occur inside a UTF-8 sequence:
    // the bytes are changed without decoding the whole file.
    const auto tag = [&Utf8](qsizetype At) {
        // The size test comes first, so a backslash among the last two bytes is not read past the
        // end. Setting bit 0x20 turns a capital ASCII letter into its small one.
        return At + 2 < Utf8.size() && (Utf8[At + 1] | 0x20) == 'k' && (Utf8[At + 2] | 0x20) == 't' &&
               InLineBlock(Utf8, At);
    };
    // Looks for the first tag before anything is copied: text without one stays untouched.
    qsizetype at = Utf8.indexOf('\\');
    while (at >= 0 && !tag(at))
        at = Utf8.indexOf('\\', at + 1);
    if (at < 0)
        return false;
    QByteArray out;
    out.reserve(Utf8.size());
    qsizetype from = 0;
    for (; at >= 0; at = Utf8.indexOf('\\', at + 1)) {
        if (!tag(at))
            continue;
        // Takes the bytes between the previous tag and this one. Utf8 itself must not change until
        // the loop ends, as tag and both positions refer to the old bytes.
        out.append(QByteArrayView(Utf8).sliced(from, at - from)).append("\\K");
        // The tag has three bytes, so copying resumes behind the "t". The 2 added to at and the
        // loop's own 1 bring the search to the same place.
        from = at + 3;
        at += 2;
    }
    out.append(QByteArrayView(Utf8).sliced(from));
    Utf8 = std::move(out);
    return true;
}

// The latest end among the time lines, rounded to whole seconds: 500 ms are added and the
// milliseconds cut off, so 00:01:02,600 gives "00:01:03" and 00:01:02,400 gives "00:01:02". An
// empty list starts from the end of the blank time line.
QString GetSubTitleEndTime(const QStringList& TimeList)
{
    QString latest = GetEndTime(kBlankTimeLine);
    for (const QString& line : TimeList) {
        const QString end = GetEndTime(line);
        // Comparing as text works because the times have fixed width and leading zeros. The lines
        // need not be in order of time.
        if (end > latest)
            latest = end;
    }
    // It stops at the end of the day, where it would wrap.
    return IncTimeStrInDay(latest, 500).left(8);
}

int GetOutputTime(const QString& Line)
{
    const int at = Line.indexOf(QStringLiteral("time="));
    if (at < 0)
        return 0;
    // Eight characters take the whole seconds: "time=00:01:02.50" gives 62000, with the fraction
    // dropped.
    return TimeStrToMs(Line.mid(at + 5, 8) + QStringLiteral(",000"));
}

int GetOutputSpeed(const QString& Line)
{
    const int at = Line.indexOf(QStringLiteral("speed="));
    if (at < 0)
        return 0;
    const int from = at + 6;
    const int x = Line.indexOf(QLatin1Char('x'), from);
    bool ok = false;
    // In hundredths: "speed=1.25x" gives 125. "speed=N/A" is no number and gives 0, the same as a
    // line without a speed.
    const double v = Line.mid(from, x < 0 ? -1 : x - from).trimmed().toDouble(&ok);
    return ok ? int(std::trunc(v * 100)) : 0;
}

bool IsFfmpegProgressLine(const QString& Line)
{
    return Line.startsWith(QStringLiteral("frame=")) || Line.startsWith(QStringLiteral("size="))
           || Line.startsWith(QStringLiteral("video:"));
}

FfmpegProgress FfmpegProgressOf(const QString& Line, int TotalMs, const FfmpegProgress& Last)
{
    // Starts from the last state, so a line without a time or speed keeps the figures already
    // shown.
    FfmpegProgress p = Last;
    const int t = GetOutputTime(Line);
    const int s = GetOutputSpeed(Line);
    // Widened to 64 bits because t * 100 passes the int range after about six hours of video.
    // 30000 of 120000 ms gives 25.
    if (t > 0 && TotalMs > 0)
        p.Percent = int(qint64(t) * 100 / TotalMs);
    // Only a positive speed is divided by. With 90000 ms of video left at speed 150, that is 1.5x,
    // 60000 ms remain.
    if (s > 0)
        p.RemainingMs = int(qint64(TotalMs - t) * 100 / s);
    return p;
}

QString FfmpegTimesText(int TotalMs, int ElapsedMs, int RemainingMs)
{
    return QStringLiteral("视频总时长：") + MsToTimeStr(TotalMs, true) + QStringLiteral("　　已用时间：")
           + MsToTimeStr(ElapsedMs, true) + QStringLiteral("　　剩余时间：")
           + (RemainingMs == 0 ? QStringLiteral("--:--:--") : MsToTimeStr(RemainingMs, true));
}

namespace {

// What failed, in Chinese, from how ffmpeg ended and what it said last.
QString FfmpegFailure(const RunResult& Result)
{
    // In these three cases how the process ended says enough; for the rest the output is searched.
    switch (Result.Status) {
    case RunStatus::Missing:
        return QStringLiteral("无法运行 ffmpeg。");
    case RunStatus::Crashed:
        return QStringLiteral("ffmpeg 意外终止。");
    case RunStatus::TimedOut:
        return QStringLiteral("ffmpeg 超时未完成。");
    default:
        break;
    }
    const QStringList& lines = Result.OutputLines;
    static const QRegularExpression unknown(QStringLiteral("Unknown encoder '([^']+)'"));
    static const QRegularExpression component(QStringLiteral("^\\[(\\w+) @ 0x[0-9a-fA-F]+\\]"));
    // Searched from the end, so the latest known message decides.
    for (int i = lines.size() - 1; i >= 0; --i) {
        const QRegularExpressionMatch m = unknown.match(lines.at(i));
        if (m.hasMatch())
            return QStringLiteral("本机的 ffmpeg 没有视频编码器 %1，请选择其他编码标准。").arg(m.captured(1));
        if (!lines.at(i).contains(QStringLiteral("Error while opening encoder")))
            continue;
        // The encoder says why just before: "[h264_nvenc @ 0x…] Cannot load …".
        QString encoder;
        // Other parts of ffmpeg write lines of the same form, so a name counts only when it is in
        // the encoder table. When none is found the message simply names no encoder.
        for (int j = i - 1; j >= 0 && encoder.isEmpty(); --j) {
            const QString name = component.match(lines.at(j)).captured(1);
            for (const FfmpegEncoderItem& item : FfmpegEncoderItems())
                if (!name.isEmpty() && item.Encoder == name)
                    encoder = name;
        }
        return QStringLiteral("无法打开视频编码器%1：本机可能没有它所需的显卡或驱动，或者码率等参数不合适，"
                              "请选择其他编码标准。")
            .arg(encoder.isEmpty() ? QString() : QLatin1Char(' ') + encoder);
    }
    return QStringLiteral("ffmpeg 没能完成转换（退出码 %1）。如果选择了GPU加速，检查GPU类型是否选择正确。")
        .arg(Result.ExitCode);
}

// ffmpeg's own last words: its last lines that name a fault (what it says
// of its other streams as they close tells nothing), else its last lines.
QStringList FfmpegLastWords(const RunResult& Result)
{
    constexpr int kLines = 3;
    static const QRegularExpression fault(
        QStringLiteral("error|failed|cannot|could not|unable|unknown|invalid|no such|not found|denied"),
        QRegularExpression::CaseInsensitiveOption);
    // Both lists are filled in one pass from the end; prepend puts the lines back in the order
    // they were written, and each keeps at most three.
    QStringList faults, last;
    for (int i = Result.OutputLines.size() - 1; i >= 0; --i) {
        const QString line = Result.OutputLines.at(i).trimmed();
        if (line.isEmpty() || IsFfmpegProgressLine(line))
            continue;
        if (faults.size() < kLines && fault.match(line).hasMatch())
            faults.prepend(line);
        if (last.size() < kLines)
            last.prepend(line);
    }
    if (!faults.isEmpty())
        return faults;
    // A program that could not be started may have written nothing; the runner's own error text
    // then stands in.
    if (last.isEmpty() && !Result.ErrorText.isEmpty())
        last << Result.ErrorText;
    return last;
}

} // namespace

QString FfmpegJobReport(const RunResult& Result, const QStringList& ProgressLines, int ElapsedMs, bool OutputRemoved)
{
    // Comes first because a cancelled run would otherwise be worded as a failure.
    if (Result.Status == RunStatus::Cancelled)
        return QStringLiteral("操作被中断！");
    const QString elapsed = MsToTimeStr(ElapsedMs, true);
    // ffmpeg's exit decides: a job that failed after showing progress has
    // failed all the same.
    if (!Result.Succeeded()) {
        QString text = QStringLiteral("失败：") + FfmpegFailure(Result);
        if (OutputRemoved)
            text += QStringLiteral("\r\n未完成的导出文件已删除。");
        text += QStringLiteral("\r\n共用时：") + elapsed;
        const QStringList words = FfmpegLastWords(Result);
        if (!words.isEmpty())
            text += QStringLiteral("\r\n\r\nffmpeg 的信息：\r\n") + words.join(QStringLiteral("\r\n"));
        return text;
    }
    QString text;
    QString summary;
    // Goes through all lines, so the last summary wins.
    for (const QString& line : ProgressLines)
        if (line.startsWith(QStringLiteral("video:")))
            summary = line;
    if (!summary.isEmpty()) {
        // Each size in the summary ends in "B", so a break after it puts the figures on lines of
        // their own.
        summary.replace(QLatin1Char('B'), QStringLiteral("B\r\n　"));
        text = QStringLiteral("　 ") + summary;
    } else if (!ProgressLines.isEmpty()) {
        text = ProgressLines.last();
    }
    return QStringLiteral("操作结束！共用时：") + elapsed + QStringLiteral("\r\n\r\n转换结果为：\r\n") + text;
}

// For a file that does not exist only Existed is meaningful; size and time keep their defaults.
FfmpegOutputMark MarkFfmpegOutput(const QString& Output)
{
    const QFileInfo info(Output);
    FfmpegOutputMark mark;
    mark.Existed = info.isFile();
    if (mark.Existed) {
        mark.Size = info.size();
        mark.Modified = info.lastModified();
    }
    return mark;
}

// For use after a job that did not succeed. The result says whether a file was really deleted,
// which is what FfmpegJobReport takes as OutputRemoved.
bool RemoveFailedFfmpegOutput(const QString& Output, const FfmpegOutputMark& Before)
{
    const FfmpegOutputMark now = MarkFfmpegOutput(Output);
    if (!now.Existed)
        return false;
    // Same size and time as before the job: ffmpeg failed before it wrote, for instance on an
    // unknown encoder, and the user's earlier file stays.
    if (Before.Existed && now.Size == Before.Size && now.Modified == Before.Modified)
        return false;
    return QFile::remove(Output);
}
