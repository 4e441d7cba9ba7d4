// The version of the player program (mpv), as its "--version" output tells
// it: the About box shows it.
#pragma once

#include <QString>

struct PlayerVersion {
    QString Version;    // "0.35.1"; empty when no player answered
    QString ExtVersion; // the media libraries it was built with ("FFmpeg 5.1.4")
};

// Reads mpv's "--version" text: the word after "mpv" on the first line, and
// the "FFmpeg version:" line. Another program's text gives an empty record.
PlayerVersion ParsePlayerVersion(const QString& Output);
// Runs PlayerFile with "--version" (at most a few seconds); an empty record
// when it is missing, is not mpv or does not answer.
PlayerVersion GetPlayerVersion(const QString& PlayerFile);
