#include "player/PlayerArguments.h"

#include "player/PlayerDefaultStyle.h"

#include <QFileInfo>

QStringList PlayerSettingsArguments(const TPlayerSettings& Settings)
{
    QStringList r{QStringLiteral("--sub-visibility=yes"),
                  QStringLiteral("--sub-auto=no"),
                  QStringLiteral("--osc=no"),
                  // 10 points on the 288-line frame, mpv counts on 720 lines.
                  QStringLiteral("--osd-font-size=25")};
    // Embedded, the editor's window takes the mouse and the keys: mpv
    // neither asks for them nor reacts to them.
    if (Settings.Embedded)
        r << QStringLiteral("--vo=x11") << QStringLiteral("--input-cursor=no") << QStringLiteral("--input-vo-keyboard=no");
    r += MpvSubtitleOptions(Settings.DefaultStyle);
    return r;
}

QStringList MpvArguments(const PlayerStartInfo& Params, const QString& ChannelPath)
{
    QStringList args{QStringLiteral("--no-config"),
                     QStringLiteral("--input-ipc-server=") + ChannelPath,
                     QStringLiteral("--idle=no"),
                     QStringLiteral("--keep-open=always"),
                     QStringLiteral("--terminal=no")};
    if (Params.WindowId != 0)
        args << QStringLiteral("--wid=") + QString::number(Params.WindowId);
    if (Params.Paused)
        args << QStringLiteral("--pause");
    // No track chosen at the start keeps the film's own off; the working copy
    // is then added by the player once the film is open (an unreadable one
    // would otherwise let mpv fall back to the film's default track).
    if (Params.FilmSubtitlesOff)
        args << QStringLiteral("--sid=no");
    else if (!Params.SubtitleFile.isEmpty())
        args << QStringLiteral("--sub-file=") + QFileInfo(Params.SubtitleFile).absoluteFilePath();
    args += Params.ExtraArguments;
    args << QStringLiteral("--") << QFileInfo(Params.MediaFile).absoluteFilePath();
    return args;
}
