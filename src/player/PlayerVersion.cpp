/*
 * Runs the player program with "--version" and turns its text into a version record.
 * AskPlayerVersion starts the process and returns; a signal of the process later hands Answer
 * either what ParsePlayerVersion read or an empty record. The process object deletes itself, after
 * its end or after a failed start.
 */
#include "player/PlayerVersion.h"

#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTimer>

PlayerVersion ParsePlayerVersion(const QString& Output)
{
    PlayerVersion v;
    const QStringList lines = Output.split(u'\n');
    const QStringList first = lines.value(0).split(u' ', Qt::SkipEmptyParts);
    if (first.size() < 2 || first.at(0) != QLatin1String("mpv"))
        return v;
    v.Version = first.at(1);
    for (const QString& line : lines) {
        const QString t = line.trimmed();
        // 15 is the length of "FFmpeg version:", so "FFmpeg version: 5.1.4" gives "FFmpeg 5.1.4".
        if (t.startsWith(QLatin1String("FFmpeg version:")))
            v.ExtVersion = QStringLiteral("FFmpeg ") + t.mid(15).trimmed();
    }
    return v;
}

void AskPlayerVersion(const QString& PlayerFile, QObject* Context,
                      const std::function<void(const PlayerVersion&)>& Answer, int WaitMs)
{
    // Answer runs here before the function returns, so the caller must be ready for it already.
    if (PlayerFile.isEmpty() || !QFileInfo(PlayerFile).isExecutable()) {
        Answer({});
        return;
    }
    // The run is not Context's child: a window going away must not hear
    // the answer while it is half destroyed. It stops the run instead.
    auto* p = new QProcess;
    auto* limit = new QTimer(p);
    limit->setSingleShot(true);
    // A killed run ends as a crash, not a normal exit, so a timeout gives the empty record.
    QObject::connect(limit, &QTimer::timeout, p, [p] { p->kill(); });
    QObject::connect(Context, &QObject::destroyed, p, [p] { p->kill(); });
    QObject::connect(p, &QProcess::finished, p, &QObject::deleteLater);
    QObject::connect(p, &QProcess::finished, Context, [p, Answer](int, QProcess::ExitStatus Status) {
        const bool answered = Status == QProcess::NormalExit;
        Answer(answered ? ParsePlayerVersion(QString::fromUtf8(p->readAllStandardOutput().left(64 * 1024)))
                        : PlayerVersion{});
    });
    // Only a failed start has no finished signal to follow; answering other errors here would call
    // Answer twice.
    QObject::connect(p, &QProcess::errorOccurred, Context, [p, Answer](QProcess::ProcessError Error) {
        if (Error != QProcess::FailedToStart)
            return;
        p->deleteLater();
        Answer({});
    });
    p->setProgram(PlayerFile);
    p->setArguments({QStringLiteral("--version")});
    p->setStandardErrorFile(QProcess::nullDevice());
    limit->start(WaitMs);
    p->start(QIODevice::ReadOnly);
}
