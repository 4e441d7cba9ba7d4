// Small media files made with ffmpeg for the tests that need real media.
// Tests skip with the returned reason where ffmpeg is missing or fails.
#pragma once

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace testsupport {

// A one-second 64x48 test picture at 10 frames per second with a sine tone.
inline const QStringList kClipInputs{
    QStringLiteral("-f"), QStringLiteral("lavfi"),
    QStringLiteral("-i"), QStringLiteral("testsrc=duration=1:size=64x48:rate=10"),
    QStringLiteral("-f"), QStringLiteral("lavfi"),
    QStringLiteral("-i"), QStringLiteral("sine=duration=1"),
    QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), QStringLiteral("-shortest")};

// Runs ffmpeg with Args and writes Dir/Name. Returns the file's path, or ''
// with *WhyNot set.
inline QString MakeMediaFile(const QString& Dir, const QString& Name, const QStringList& Args,
                             QString* WhyNot)
{
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty()) {
        *WhyNot = QStringLiteral("ffmpeg is not installed");
        return {};
    }
    const QString out = QDir(Dir).filePath(Name);
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(ffmpeg, QStringList{QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y")}
                        + Args + QStringList{out});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *WhyNot = QStringLiteral("ffmpeg failed: ") + QString::fromLocal8Bit(p.readAll());
        return {};
    }
    return out;
}

}  // namespace testsupport
