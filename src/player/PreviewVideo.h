// The preview video the player shows with media that has no picture: the
// check of a video the user picks for it, the blank video made with ffmpeg,
// and the dialog filter of media files.
#pragma once

#include <QString>

class ConsoleRunner;
class ProgressDisplay;
class QObject;

// The file-dialog filter of the media mask ("*.avi;*.mkv"): "媒体文件 (*.avi
// *.mkv);;所有文件 (*)", the captions in the interface language.
QString MediaFileFilter(const QString& Mask);

// A picked preview video: FileName when it is a video (a video shorter than
// half an hour is accepted after a notice); '' with an error box when it is
// no video.
QString CheckPreviewFile(QObject* Owner, const QString& FileName);

// The blank video's parameters: Length in half hours, Pixel "1920x1080",
// Fps "25.000", Color a colour number 0x00BBGGRR.
struct BlankVideo {
    int Length = 6;
    QString Pixel;
    QString Fps;
    int Color = 0;
};
// Makes FileName with the program Ffmpeg: one colour, no sound, as long,
// large and fast as Video says. The old file is replaced only by a complete
// new one. False, after the warning "生成空白预览视频失败！…", when it could
// not be made (no ffmpeg, parameters that are no size or rate, ffmpeg failed,
// ran out of time or was cancelled).
// ffmpeg runs through Runner (a runner of its own when null) while the event
// loop keeps running: the caller's Runner->Cancel() stops the making. Progress,
// when given, is shown, follows ffmpeg's reports and is hidden again.
bool MakeBlankPreviewVideo(QObject* Owner, const QString& Ffmpeg, const QString& FileName, const BlankVideo& Video,
                           ProgressDisplay* Progress = nullptr, ConsoleRunner* Runner = nullptr);

// How far an ffmpeg run that makes Seconds of video has come, in percent
// (0..100), by one line of its "-progress" report ("out_time_us=…",
// "progress=end"); -1 for any other line.
int FfmpegProgressPercent(const QString& Line, int Seconds);

