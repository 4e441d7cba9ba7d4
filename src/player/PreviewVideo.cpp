#include "player/PreviewVideo.h"

#include "core/ConsoleRunner.h"
#include "core/FileRoutines.h"
#include "core/MsgBox.h"
#include "core/Progress.h"
#include "core/TimeCode.h"
#include "player/MediaProperties.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
    int shown = -1;
    const QMetaObject::Connection report =
        QObject::connect(&Runner, &ConsoleRunner::OutputLine, &Runner, [&](const QString& Line) {
            const int p = FfmpegProgressPercent(Line, Seconds);
            if (!Progress || p < 0)
                return;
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
    if (media.MediaType != 2) {
        MsgBox(Owner, QStringLiteral("指定预览影片"), MB_ICONERROR,
               ShortenPath(FileName) + QStringLiteral(" 不是视频文件！"), IDOK);
        return QString();
    }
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
    list.replace(u';', u' ');
    return InterfaceText(QStringLiteral("媒体文件")) + QStringLiteral(" (") + list + QStringLiteral(");;") +
           InterfaceText(QStringLiteral("所有文件")) + QStringLiteral(" (*)");
}

int FfmpegProgressPercent(const QString& Line, int Seconds)
{
    if (Line.trimmed() == QLatin1String("progress=end"))
        return 100;
    static const QString key = QStringLiteral("out_time_us=");
    if (!Line.startsWith(key) || Seconds <= 0)
        return -1;
    bool ok = false;
    const qint64 us = Line.mid(key.size()).trimmed().toLongLong(&ok);
    if (!ok)
        return -1;
    return int(qBound(qint64(0), us / 10000 / Seconds, qint64(100)));
}

bool MakeBlankPreviewVideo(QObject* Owner, const QString& Ffmpeg, const QString& FileName, const BlankVideo& Video,
                           ProgressDisplay* Progress, ConsoleRunner* Runner)
{
    // Only numbers go into the filter description ffmpeg reads.
    static const QRegularExpression pixel(QStringLiteral("^([0-9]{3,5})x([0-9]{3,5})$"));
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
    const int piece = qMin(total, 60);
    const quint32 c = quint32(Video.Color);
    const QString colour = QStringLiteral("0x%1%2%3")
                               .arg(c & 0xFF, 2, 16, QLatin1Char('0'))
                               .arg((c >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
                               .arg((c >> 16) & 0xFF, 2, 16, QLatin1Char('0'));
    const QString segment = work.filePath(QStringLiteral("piece.mp4"));
    const QStringList encode = {
        QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
        QStringLiteral("lavfi"), QStringLiteral("-i"),
        QStringLiteral("color=c=%1:s=%2x%3:r=%4:d=%5")
            .arg(colour, size.captured(1), size.captured(2), Video.Fps, QString::number(piece)),
        QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"), QStringLiteral("ultrafast"),
        QStringLiteral("-tune"), QStringLiteral("stillimage"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
        segment};
    const QString made = work.filePath(QStringLiteral("preview.mp4"));
    const QStringList repeat = {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"),
                                QStringLiteral("-stream_loop"), QString::number((total + piece - 1) / piece - 1),
                                QStringLiteral("-i"), segment, QStringLiteral("-c"), QStringLiteral("copy"),
                                QStringLiteral("-t"), QString::number(total), made};
    ConsoleRunner own;
    ConsoleRunner& runner = Runner ? *Runner : own;
    if (Progress)
        Progress->ShowProgressBar();
    // Encoding is the slow part; repeating it only copies.
    const bool ran = RunStep(runner, Ffmpeg, encode, piece, Progress, 0, 80) &&
                     RunStep(runner, Ffmpeg, repeat, total, Progress, 80, 100);
    if (Progress)
        Progress->HideProgressBar();
    if (!ran || !QFileInfo::exists(made)) {
        Warn(Owner);
        return false;
    }
    QDir().mkpath(QFileInfo(FileName).absolutePath());
    const QString beside = FileName + QStringLiteral(".new");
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
