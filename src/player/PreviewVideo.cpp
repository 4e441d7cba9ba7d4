#include "player/PreviewVideo.h"

#include "core/FileRoutines.h"
#include "core/MsgBox.h"
#include "core/TimeCode.h"
#include "player/MediaProperties.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Runs Program with Args and waits; true when it ended normally with code 0.
bool Run(const QString& Program, const QStringList& Args, int TimeoutMs)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(Program, Args);
    if (!p.waitForStarted(10000))
        return false;
    if (!p.waitForFinished(TimeoutMs)) {
        p.kill();
        p.waitForFinished(3000);
        return false;
    }
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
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

bool MakeBlankPreviewVideo(QObject* Owner, const QString& Ffmpeg, const QString& FileName, const BlankVideo& Video)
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
    if (!Run(Ffmpeg, encode, 600000) || !Run(Ffmpeg, repeat, 600000) || !QFileInfo::exists(made)) {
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
