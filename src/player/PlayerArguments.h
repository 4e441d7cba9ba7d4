// The player's argument list, built in this one place: the start itself (the
// command channel, the window, the film and its working copy) and the
// settings every start hands over (subtitle display, controls, the default
// subtitle style).
#pragma once

#include "player/PlayerBackend.h"
#include "script/Style.h"

#include <QString>
#include <QStringList>

// What the settings hand to every player start.
struct TPlayerSettings {
    TStyle DefaultStyle = BuiltInDefaultStyle(); // the stored default style
    bool Embedded = false; // drawn into a window of the editor
};

// The options of Settings: subtitles shown, only the working copy loaded
// (the film's folder holds the document itself, which would show twice), no
// controls drawn over the picture (the editor has its own), the on-screen
// text size, the X11 output when embedded (mouse and keys left to the
// editor's window), and the default style.
QStringList PlayerSettingsArguments(const TPlayerSettings& Settings);

// mpv's whole argument list for Params with the command channel at
// ChannelPath: no user configuration, the channel, stay open at the end,
// the window, paused, the working copy (or, with FilmSubtitlesOff, no
// subtitle track: the player adds the working copy once the film is open),
// Params.ExtraArguments, and the film
// last, after "--" and as an absolute path, so no file name is ever taken
// for an option.
QStringList MpvArguments(const PlayerStartInfo& Params, const QString& ChannelPath);
