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
    // No track chosen at the start keeps the film's own off. The working copy
    // is not named here: the player adds it once the film is open, as mpv
    // would report the film open only after reading the whole file.
    if (Params.FilmSubtitlesOff)
        args << QStringLiteral("--sid=no");
    args += Params.ExtraArguments;
    args << QStringLiteral("--") << QFileInfo(Params.MediaFile).absoluteFilePath();
    return args;
}
