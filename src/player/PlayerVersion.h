// The version of the player program (mpv), as its "--version" output tells
// it: the About box shows it.
#pragma once

#include <QString>

#include <functional>

class QObject;

struct PlayerVersion {
    QString Version;    // "0.35.1"; empty when no player answered
    QString ExtVersion; // the media libraries it was built with ("FFmpeg 5.1.4")
};

// Reads mpv's "--version" text: the word after "mpv" on the first line, and
// the "FFmpeg version:" line. Another program's text gives an empty record.
PlayerVersion ParsePlayerVersion(const QString& Output);
// How long the player may take to tell its version. mpv answers in a tenth
// of a second, but on a machine busy with other work its start alone can take
// seconds: the wait only ends a program that never answers.
inline constexpr int kPlayerVersionWaitMs = 20000;

// Runs PlayerFile with "--version" without waiting for it: Answer gets what
// it told, or an empty record when it is missing, is not mpv or does not
// answer within WaitMs. The run belongs to Context: when Context goes
// first, the run is stopped and Answer never called. (A window that shows the
// version opens at once and fills it in when the player answers.)
void AskPlayerVersion(const QString& PlayerFile, QObject* Context,
                      const std::function<void(const PlayerVersion&)>& Answer,
                      int WaitMs = kPlayerVersionWaitMs);
