// The preview video the player shows with media that has no picture: the
// check of a video the user picks for it, the blank video made with ffmpeg,
// and the dialog filter of media files.
#pragma once

#include <QString>

#include <QStringList>

class ConsoleRunner;
class ProgressDisplay;
class QObject;
struct RunResult;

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
// How the making of a preview video ended. A failure or a cancel has been
// reported already; after a cancel nothing more is asked or told.
enum class PreviewMade { Made, Failed, Cancelled };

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


// The colour of the blank video as ffmpeg's colour source reads it: "0x" and
// the six upper-case hexadecimal digits red-green-blue of Color (0x00BBGGRR).
QString PreviewColorText(int Color);

// True when Result is a success and FileName a file that is not empty.
bool OutputMade(const RunResult& Result, const QString& FileName);

// The video made for the audio file AudioFile, in TempDir: the audio file's
// name and a hash of its full path, so two audio files never share one.
QString AudioVideoName(const QString& TempDir, const QString& AudioFile);
// The picture beside AudioFile (its name with ".png", ".bmp", ".jpg",
// ".jpeg", the first there); '' when none.
QString AudioPicture(const QString& AudioFile);

// ffmpeg's argument lists (files as "file:" paths, so a name is never read
// as an option or a protocol):
// a 5-second video of Picture;
QStringList PictureClipArguments(const QString& Picture, const QString& Clip);
// the join of the videos a list file names into OutFileName, by copying;
QStringList MergeVideoArguments(const QString& ListFile, const QString& OutFileName);
// Video cut to Seconds with the sound of Audio into OutFileName: the video
// copied, the sound copied (CopyAudio) or encoded to AAC.
QStringList AudioVideoArguments(int Seconds, const QString& Video, const QString& Audio, const QString& OutFileName,
                                bool CopyAudio);
// The list file of the join: one "file '<path>'" line per video.
QString MergeVideoList(const QStringList& Videos);

// Joins Videos (one after the other) into OutFileName with ffmpeg on Runner,
// the list file written to WorkDir and removed afterwards. True when ffmpeg
// succeeded and OutFileName is not empty.
bool MergeVideo(ConsoleRunner& Runner, const QString& Ffmpeg, const QStringList& Videos,
                const QString& OutFileName, const QString& WorkDir);

// Makes the video for AudioFile (AudioVideoName in TempDir): its picture
// (AudioPicture) repeated, or else BlankVideo, cut to Seconds, with the
// audio. It is written under another name and renamed only when complete,
// so a failed or cancelled making leaves nothing that a later call would
// reuse; a complete one is reused. The video's path, '' on failure.
QString MakeAudioVideo(ConsoleRunner& Runner, const QString& Ffmpeg, const QString& TempDir,
                       const QString& AudioFile, int Seconds, const QString& BlankVideo);
