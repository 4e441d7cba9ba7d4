// The three ffmpeg jobs over the current subtitles (burn them into a video,
// transcode a video without them, render them alone onto a transparent
// picture): the stored choices, the encoder list and what the installed
// ffmpeg offers of it, the checks before a job, its argument list, and the
// reading of ffmpeg's progress lines.
#pragma once

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

struct RunResult;

enum class FfmpegJob {
    HardSubtitles, // the subtitles burned into the source video
    TranscodeOnly, // the source video re-encoded, no subtitles
    SubtitleVideo, // the subtitles alone as PNG frames in a MOV file
};

// The dialog's stored choices ("Software\Lumetra\DialogsParameter\FFmpeg").
struct FfmpegJobParams {
    bool OnlyConversion = false;
    bool EqualBitRate = false;
    bool AudioStream = false;
    bool TextStream = false;
    int OutEncoder = 0;

    void Load();
    void Save() const;
};
inline const QString kFfmpegJobKey = QStringLiteral("Software\\Lumetra\\DialogsParameter\\FFmpeg");

// One item of the encoder list: its label and the ffmpeg encoder it names
// ('' for the first item: ffmpeg chooses).
struct FfmpegEncoderItem {
    QString Label;
    int Spaces; // ideographic spaces between the label and "#"
    QString Encoder;
};
const QList<FfmpegEncoderItem>& FfmpegEncoderItems();
// The item as listed: label, the spaces, "#", then a blank and the encoder.
QString FfmpegEncoderItemText(int Index);

// The encoder names in the output of "ffmpeg -hide_banner -encoders" (the
// rows after the "------" line: flags, name, description).
QSet<QString> ParseFfmpegEncoders(const QStringList& Lines);
// The encoders Ffmpeg offers; empty when it does not run.
QSet<QString> ProbeFfmpegEncoders(const QString& Ffmpeg);

// What a job is made of, as the dialog shows it.
struct FfmpegJobInput {
    FfmpegJob Job = FfmpegJob::HardSubtitles;
    QString Source;       // jobs 1 and 2
    QString Output;
    QString SubtitleName; // the subtitle file's bare name in ffmpeg's working folder
    int EncoderIndex = 0;
    QString BitRateText;  // kbit/s, '' or not a number: ffmpeg chooses
    bool KeepBitRate = false;
    // The "all audio / all subtitle streams" boxes while their panel shows.
    bool KeepStreamPanel = true;
    bool AudioStreamShown = false;
    bool AudioStream = false;
    bool TextStreamShown = false;
    bool TextStream = false;
    // Chosen streams ("0:a:1" …) while choosing them is on.
    bool SelectStreams = false;
    QStringList SelectedStreams;
    // Of the source: frame rate, and bit-rate limits in bits per second (0: none).
    double Fps = 0;
    int MinimumBitRate = 0;
    int MaximumBitRate = 0;
    // Job 3: the picture size "1920x1080" and the length "hh:mm:ss".
    QString PictureSize;
    QString EndTime;
};

// The argument list of a job: the files as "file:" paths (a name that starts
// with "-" or holds a ":" stays a file name), the subtitle file by its bare
// name (ffmpeg runs in its folder, so the filter needs no escaping).
QStringList FfmpegJobArguments(const FfmpegJobInput& In);

// The message that refuses a job, '' when it may run: the source must exist
// (unless the job has none), an output must be named, its folder exist, and
// it must not be the source under any spelling.
QString CheckFfmpegJob(bool HasSource, const QString& Source, const QString& Output);
// The message that refuses job 3's picture size, '' when it is "WxH" with
// whole numbers above 0 (the size goes into ffmpeg's filter description).
QString CheckFfmpegPictureSize(const QString& Size);

// The temporary subtitle file's name for a document of extension pattern
// ExtName ("*.ass") at Now: "SubTitle" + "ddhhnnsszzz" + ".ass".
QString FfmpegSubtitleName(const QString& ExtName, const QDateTime& Now);
// The subtitle file (UTF-8) as ffmpeg reads it: every "\kt" (any case) of a
// block as "\K", in place; false when there was none.
bool FfmpegSubtitleBytes(QByteArray& Utf8);

// Job 3's length: the latest end time of TimeList (compared as text) plus
// half a second, "hh:mm:ss".
QString GetSubTitleEndTime(const QStringList& TimeList);

// A progress line's time ("time=hh:mm:ss…") in whole seconds as milliseconds,
// 0 without one.
int GetOutputTime(const QString& Line);
// A progress line's speed ("speed=1.5x") in percent of real time, 0 without one.
int GetOutputSpeed(const QString& Line);
// True for the lines the progress memo keeps.
bool IsFfmpegProgressLine(const QString& Line);

// The progress figures of one line for a job of TotalMs. What the line does
// not tell stays as Last had it (by default Percent -1 and RemainingMs 0):
// the remaining time changes only with a speed above 0, so a closing line
// without one keeps the last estimate.
struct FfmpegProgress {
    int Percent = -1;
    int RemainingMs = 0;
};
FfmpegProgress FfmpegProgressOf(const QString& Line, int TotalMs, const FfmpegProgress& Last = {});
// "视频总时长：… 已用时间：… 剩余时间：…" (remaining "--:--:--" while 0).
QString FfmpegTimesText(int TotalMs, int ElapsedMs, int RemainingMs);

// The closing report of a job. Interrupted: "操作被中断！"; a job ffmpeg
// ended with success: the time taken and the size summary (the last "video:"
// line, one figure per line) or the last progress line; a failed job:
// "失败：", what failed in Chinese (an encoder that would not open is named),
// whether its output was removed, the time taken, then ffmpeg's own last
// lines as the detail.
QString FfmpegJobReport(const RunResult& Result, const QStringList& ProgressLines, int ElapsedMs, bool OutputRemoved);

// The output file as it was before a job, so that what a failed job left of
// it can be told from a file the job never touched.
struct FfmpegOutputMark {
    bool Existed = false;
    qint64 Size = 0;
    QDateTime Modified;
};
FfmpegOutputMark MarkFfmpegOutput(const QString& Output);
// After a failed job: deletes the empty or partial file it left at Output;
// a file the job did not touch stays. True when a file was deleted.
bool RemoveFailedFfmpegOutput(const QString& Output, const FfmpegOutputMark& Before);
