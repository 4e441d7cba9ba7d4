#include "player/PlayerVersion.h"

#include <QFileInfo>
#include <QProcess>
#include <QStringList>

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
        if (t.startsWith(QLatin1String("FFmpeg version:")))
            v.ExtVersion = QStringLiteral("FFmpeg ") + t.mid(15).trimmed();
    }
    return v;
}

PlayerVersion GetPlayerVersion(const QString& PlayerFile)
{
    if (PlayerFile.isEmpty() || !QFileInfo(PlayerFile).isExecutable())
        return {};
    QProcess p;
    p.setProgram(PlayerFile);
    p.setArguments({QStringLiteral("--version")});
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(QIODevice::ReadOnly);
    if (!p.waitForFinished(3000)) {
        p.kill();
        p.waitForFinished(1000);
        return {};
    }
    return ParsePlayerVersion(QString::fromUtf8(p.readAllStandardOutput().left(64 * 1024)));
}
