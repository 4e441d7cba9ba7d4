/*
 * Makes the videos a player shows where media has no picture, by running ffmpeg in steps on a
 * ConsoleRunner. MakeBlankPreviewVideo encodes a short one-colour piece, repeats it by copying and
 * swaps the result in for the old file. MakeAudioVideo joins an audio file with a repeated picture
 * clip or a given blank video and keeps the result in a folder for reuse. Both work in a temporary
 * directory and put the final name in place last, so a step that fails leaves no half-written
 * video under it. The argument builders only compose lists, apart from the runs that use them.
 */
#include "player/PreviewVideo.h"

#include "core/ConsoleRunner.h"
#include "core/FileRoutines.h"
#include "core/MsgBox.h"
#include "core/Progress.h"
#include "core/TextFile.h"
#include "core/TimeCode.h"
#include "platform/ReplacingFile.h"
#include "player/MediaProperties.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCryptographicHash>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Time one ffmpeg step may take.
constexpr int kStepTimeoutMs = 600000;

// Runs one ffmpeg step on Runner and waits while the event loop runs; the
// step's report moves Progress from First to Last percent. True when it
// ended with code 0.
bool RunStep(ConsoleRunner& Runner, const QString& Ffmpeg, const QStringList& Args, int Seconds,
             ProgressDisplay* Progress, int First, int Last)
{
    // Below every percentage, so that a first report of 0 is shown too; after that the position
    // only rises.
    int shown = -1;
    const QMetaObject::Connection report =
        QObject::connect(&Runner, &ConsoleRunner::OutputLine, &Runner, [&](const QString& Line) {
            const int p = FfmpegProgressPercent(Line, Seconds);
            if (!Progress || p < 0)
                return;
            // Maps the step's own percentage into its share of the bar: 50 percent of a step from
            // 80 to 100 shows 90.
            const int at = First + (Last - First) * p / 100;
            if (at > shown) {
                shown = at;
                Progress->SetPosition(at);
            }
        });
    Runner.SetTimeout(kStepTimeoutMs);
    // "-progress" reports on standard output; only errors go to standard error.
    QStringList args = {QStringLiteral("-nostats"), QStringLiteral("-progress"), QStringLiteral("pipe:1")};
    args += Args;
    bool ok = Runner.Start(Ffmpeg, args);
    if (ok)
        ok = Runner.WaitForEnd().Succeeded();
    // The lambda holds references to this function's locals and Runner outlives the call, so the
    // connection must go before the return.
    QObject::disconnect(report);
    return ok;
}

void Warn(QObject* Owner)
{
    MsgBox(Owner, QStringLiteral("警告"), MB_ICONWARNING,
           QStringLiteral("生成空白预览视频失败！您需要指定一个视频文件作为预览视频"), IDOK);
}

} // namespace

QString CheckPreviewFile(QObject* Owner, const QString& FileName)
{
    if (FileName.isEmpty())
        return QString();
    const TMediaProperties media = GetVideoProperties(FileName);
    // Only media type 2 passes as a video.
    if (media.MediaType != 2) {
        MsgBox(Owner, QStringLiteral("指定预览影片"), MB_ICONERROR,
               ShortenPath(FileName) + QStringLiteral(" 不是视频文件！"), IDOK);
        return QString();
    }
    // 1800000 ms is half an hour. A shorter video only brings up the notice; its name is still
    // returned below.
    if (TimeStrToMs(media.StopTimeStr) < 1800000)
        MsgBox(Owner, QStringLiteral("指定预览影片"), MB_ICONINFORMATION,
               ShortenPath(FileName) + QStringLiteral(" 时长仅为 ") + media.StopTimeStr +
                   QStringLiteral(", 建议选一个较长的视频文件。"),
               IDOK);
    return FileName;
}

QString MediaFileFilter(const QString& Mask)
{
    QString list = Mask;
    // Qt separates the patterns inside the brackets by blanks and whole filters by ";;".
    list.replace(u';', u' ');
    return InterfaceText(QStringLiteral("媒体文件")) + QStringLiteral(" (") + list + QStringLiteral(");;") +
           InterfaceText(QStringLiteral("所有文件")) + QStringLiteral(" (*)");
}

int FfmpegProgressPercent(const QString& Line, int Seconds)
{
    if (Line.trimmed() == QLatin1String("progress=end"))
        return 100;
    static const QString key = QStringLiteral("out_time_us=");
    // A length of zero or less has no percentage, and zero would divide by zero below.
    if (!Line.startsWith(key) || Seconds <= 0)
        return -1;
    bool ok = false;
    // ffmpeg can write "N/A" in place of a number; such a line counts as no report.
    const qint64 us = Line.mid(key.size()).trimmed().toLongLong(&ok);
    if (!ok)
        return -1;
    // Microseconds to percent: with 60 seconds to make, 30000000 / 10000 / 60 is 50. The bounds
    // hold back a negative time and a run that goes a little past its length.
    return int(qBound(qint64(0), us / 10000 / Seconds, qint64(100)));
}

bool MakeBlankPreviewVideo(QObject* Owner, const QString& Ffmpeg, const QString& FileName, const BlankVideo& Video,
                           ProgressDisplay* Progress, ConsoleRunner* Runner)
{
    // Only numbers go into the filter description ffmpeg reads.
    static const QRegularExpression pixel(QStringLiteral("^([0-9]{3,5})x([0-9]{3,5})$"));
    // A plain decimal such as "25.000" passes; a fraction such as "30000/1001" does not.
    static const QRegularExpression fps(QStringLiteral("^[0-9]{1,3}(\\.[0-9]{1,3})?$"));
    const QRegularExpressionMatch size = pixel.match(Video.Pixel);
    if (Ffmpeg.isEmpty() || !size.hasMatch() || !fps.match(Video.Fps).hasMatch() || Video.Length < 1 ||
        FileName.isEmpty()) {
        Warn(Owner);
        return false;
    }
    QTemporaryDir work;
    if (!work.isValid()) {
        Warn(Owner);
        return false;
    }
    // One minute is encoded; the whole length repeats it without encoding again.
    const int total = Video.Length * 1800;
    // Length counts half hours of 1800 seconds: 6 gives a total of 10800 seconds, made from a
    // piece of 60.
    const int piece = qMin(total, 60);
    const QString color = PreviewColorText(Video.Color);
    const QString segment = work.filePath(QStringLiteral("piece.mp4"));
    const QStringList encode = {
        QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
        QStringLiteral("lavfi"), QStringLiteral("-i"),
        QStringLiteral("color=c=%1:s=%2x%3:r=%4:d=%5")
            .arg(color, size.captured(1), size.captured(2), Video.Fps, QString::number(piece)),
        QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"), QStringLiteral("ultrafast"),
        QStringLiteral("-tune"), QStringLiteral("stillimage"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
        segment};
    const QString made = work.filePath(QStringLiteral("preview.mp4"));
    // "-stream_loop" counts the repeats after the first pass. For 1800 seconds from a piece of 60
    // it is (1800 + 59) / 60 - 1 = 29, which makes 30 passes. Rounding up covers the whole length,
    // and "-t" cuts what is over.
    const QStringList repeat = {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"),
                                QStringLiteral("-stream_loop"), QString::number((total + piece - 1) / piece - 1),
                                QStringLiteral("-i"), segment, QStringLiteral("-c"), QStringLiteral("copy"),
                                QStringLiteral("-t"), QString::number(total), made};
    // Stands in when the caller passes no runner; it must live until both steps are done.
    ConsoleRunner own;
    ConsoleRunner& runner = Runner ? *Runner : own;
    if (Progress)
        Progress->ShowProgressBar();
    // Encoding is the slow part; repeating it only copies.
    const bool ran = RunStep(runner, Ffmpeg, encode, piece, Progress, 0, 80) &&
                     RunStep(runner, Ffmpeg, repeat, total, Progress, 80, 100);
    // Hidden before the result is looked at, so the bar is gone on failure as well as on success,
    // and before the warning shows.
    if (Progress)
        Progress->HideProgressBar();
    if (!ran || QFileInfo(made).size() <= 0) {
        Warn(Owner);
        return false;
    }
    QDir().mkpath(QFileInfo(FileName).absolutePath());
    // The copy lies in the target's own folder because a rename cannot cross file systems, and the
    // temporary directory may be on another one.
    const QString beside = FileName + QStringLiteral(".new");
    // QFile::copy refuses an existing target, so a copy left by an earlier run has to go first.
    QFile::remove(beside);
    if (!QFile::copy(made, beside)) {
        Warn(Owner);
        return false;
    }
    // Renaming over the old file replaces it in one step.
    if (std::rename(QFile::encodeName(beside).constData(), QFile::encodeName(FileName).constData()) != 0) {
        QFile::remove(beside);
        Warn(Owner);
        return false;
    }
    return true;
}

QString PreviewColorText(int Color)
{
    const quint32 c = quint32(Color);
    // Swaps the red and blue bytes and leaves green in place; a top byte is masked away.
    // 0x00FF8000 (blue FF, green 80, red 00) becomes 0x0080FF.
    const quint32 rgb = ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
    // Only the digits are put in upper case; the "0x" in front keeps its small x. Padding to six
    // digits keeps a colour with little red from losing its leading zeros.
    return QStringLiteral("0x") + QStringLiteral("%1").arg(rgb, 6, 16, QLatin1Char('0')).toUpper();
}

bool OutputMade(const RunResult& Result, const QString& FileName)
{
    const QFileInfo made(FileName);
    // Success alone is not enough: a run that wrote nothing would otherwise pass for a made video.
    return Result.Succeeded() && made.isFile() && made.size() > 0;
}

QString AudioVideoName(const QString& TempDir, const QString& AudioFile)
{
    const QFileInfo audio(AudioFile);
    // The path is hashed with its folder and extension, so "song.wav" and "song.mp3", which share
    // a base name, get different videos. Sixteen hex digits of the hash are kept.
    const QByteArray hash =
        QCryptographicHash::hash(audio.absoluteFilePath().toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    const QString ending = u'-' + QString::fromLatin1(hash) + QStringLiteral(".mp4");
    return QDir(TempDir).filePath(NameWithin(audio.completeBaseName(), ending) + ending);
}

QString AudioPicture(const QString& AudioFile)
{
    const QFileInfo audio(AudioFile);
    // The order of the list decides when several pictures lie beside the audio file.
    for (const char* ext : {".png", ".bmp", ".jpg", ".jpeg"}) {
        const QString picture = audio.dir().filePath(audio.completeBaseName() + QLatin1String(ext));
        if (QFileInfo(picture).isFile())
            return picture;
    }
    return QString();
}

namespace {

QString FileArgument(const QString& Path)
{
    // An absolute path does not depend on the directory ffmpeg runs in.
    return QStringLiteral("file:") + QFileInfo(Path).absoluteFilePath();
}

} // namespace

// "-loop 1" repeats the single picture and "-t 5", placed before the input, ends it after five
// seconds; without it the loop would not end. The scale rounds each side down to even: 641 becomes
// 640.
QStringList PictureClipArguments(const QString& Picture, const QString& Clip)
{
    // x264 needs an even size and the common pixel format.
    return {QStringLiteral("-v"),       QStringLiteral("error"),   QStringLiteral("-y"),
            QStringLiteral("-loop"),    QStringLiteral("1"),       QStringLiteral("-t"),
            QStringLiteral("5"),        QStringLiteral("-i"),      FileArgument(Picture),
            QStringLiteral("-vf"),      QStringLiteral("scale=trunc(iw/2)*2:trunc(ih/2)*2"),
            QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), QStringLiteral("-c:v"),
            QStringLiteral("libx264"),  QStringLiteral("-preset"), QStringLiteral("ultrafast"),
            QStringLiteral("-f"),       QStringLiteral("mp4"),     FileArgument(Clip)};
}

// "-safe 0" is needed because the list holds absolute "file:" paths, which the concat reader
// otherwise refuses. Copying needs videos of the same coding; MakeAudioVideo meets this by
// repeating one clip.
QStringList MergeVideoArguments(const QString& ListFile, const QString& OutFileName)
{
    return {QStringLiteral("-v"),     QStringLiteral("error"),  QStringLiteral("-y"),
            QStringLiteral("-f"),     QStringLiteral("concat"), QStringLiteral("-safe"),
            QStringLiteral("0"),      QStringLiteral("-i"),     FileArgument(ListFile),
            QStringLiteral("-c"),     QStringLiteral("copy"),   QStringLiteral("-f"),
            QStringLiteral("mp4"),    FileArgument(OutFileName)};
}

// "-t" stands before the first input, so it limits Video and not Audio. The maps take the first
// video stream of Video and the first audio stream of Audio, so a cover picture inside the audio
// file is left out.
QStringList AudioVideoArguments(int Seconds, const QString& Video, const QString& Audio, const QString& OutFileName,
                                bool CopyAudio)
{
    return {QStringLiteral("-v"),   QStringLiteral("error"), QStringLiteral("-y"),
            QStringLiteral("-t"),   QString::number(Seconds), QStringLiteral("-i"),
            FileArgument(Video),    QStringLiteral("-i"),     FileArgument(Audio),
            QStringLiteral("-map"), QStringLiteral("0:v:0"),  QStringLiteral("-map"),
            QStringLiteral("1:a:0"), QStringLiteral("-c:v"),  QStringLiteral("copy"),
            QStringLiteral("-c:a"), CopyAudio ? QStringLiteral("copy") : QStringLiteral("aac"),
            QStringLiteral("-f"),   QStringLiteral("mp4"),    FileArgument(OutFileName)};
}

QString MergeVideoList(const QStringList& Videos)
{
    QString list;
    for (const QString& v : Videos) {
        // The list quotes a name in single quotes; a quote in it is closed,
        // escaped and opened again.
        QString path = QFileInfo(v).absoluteFilePath();
        path.replace(u'\'', QStringLiteral("'\\''"));
        list += QStringLiteral("file 'file:") + path + QStringLiteral("'\n");
    }
    return list;
}

bool MergeVideo(ConsoleRunner& Runner, const QString& Ffmpeg, const QStringList& Videos,
                const QString& OutFileName, const QString& WorkDir)
{
    const QString listFile = QDir(WorkDir).filePath(QStringLiteral("merge_video.txt"));
    QString error;
    if (!WriteFileReplacing(listFile, MergeVideoList(Videos).toUtf8(), error))
        return false;
    bool ok = Runner.Start(Ffmpeg, MergeVideoArguments(listFile, OutFileName));
    // WaitForEnd is reached only after a successful start.
    ok = ok && OutputMade(Runner.WaitForEnd(), OutFileName);
    QFile::remove(listFile);
    return ok;
}

QString MakeAudioVideo(ConsoleRunner& Runner, const QString& Ffmpeg, const QString& TempDir,
                       const QString& AudioFile, int Seconds, const QString& BlankVideo)
{
    const QString result = AudioVideoName(TempDir, AudioFile);
    // Looked up before the other checks, so a finished video is returned even when no ffmpeg is
    // set. A missing file has size 0 and goes on to be made.
    if (QFileInfo(result).size() > 0)
        return result;
    if (Ffmpeg.isEmpty() || Seconds <= 0)
        return QString();
    // Created inside TempDir, so the final rename stays in one file system. The directory and the
    // clips in it are removed on every return.
    QTemporaryDir work(QDir(TempDir).filePath(QStringLiteral("audio-XXXXXX")));
    if (!work.isValid())
        return QString();
    QString video = BlankVideo;
    const QString picture = AudioPicture(AudioFile);
    // A picture beside the audio wins over BlankVideo, and a failure with it ends the making
    // instead of falling back.
    if (!picture.isEmpty()) {
        const QString clip = work.filePath(QStringLiteral("Sec5Video.mp4"));
        if (!Runner.Start(Ffmpeg, PictureClipArguments(picture, clip)) || !OutputMade(Runner.WaitForEnd(), clip))
            return QString();
        video = work.filePath(QStringLiteral("TempVideo.mp4"));
        // One clip more than the whole fives, so the join is always longer than Seconds: 12
        // seconds take 3 clips, 15 seconds in all, and AudioVideoArguments cuts the rest.
        if (!MergeVideo(Runner, Ffmpeg, QStringList(Seconds / 5 + 1, clip), video, work.path()))
            return QString();
    }
    if (video.isEmpty())
        return QString();
    const QString partial = work.filePath(QStringLiteral("audio.mp4"));
    // The sound is copied where MP4 can hold it; what it cannot (PCM of a
    // WAV file ...) is encoded.
    bool made = Runner.Start(Ffmpeg, AudioVideoArguments(Seconds, video, AudioFile, partial, true)) &&
                OutputMade(Runner.WaitForEnd(), partial);
    // A cancelled copy must not start the encoding run. The second run may write over the first
    // one's partial file because the arguments hold "-y".
    if (!made && Runner.Result().Status != RunStatus::Cancelled)
        made = Runner.Start(Ffmpeg, AudioVideoArguments(Seconds, video, AudioFile, partial, false)) &&
               OutputMade(Runner.WaitForEnd(), partial);
    if (!made)
        return QString();
    // Renamed whole into place: the name holds only a finished video.
    QFile::remove(result);
    // QFile::rename does not replace an existing file, hence the removal before it.
    if (!QFile::rename(partial, result))
        return QString();
    return result;
}
