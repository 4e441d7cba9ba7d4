// What the editor relies on from the film player, and nothing more: start it
// on a film with the working copy as its subtitles, send it numbered
// commands, take its reports of play state and position and of the film's
// length, frame rate, name and picture size, hand it a new subtitle file,
// and tell when it fails. MpvPlayer does this over the mpv program; tests of
// everything above use an in-process stand-in.
//
// Every report arrives later, through the event loop, never inside the call
// that asked for it nor inside a handler of the player's own channel,
// process or timers (a receiver may open a box, or let the player go); the
// play state also comes unasked, so nobody polls it.
// While the film is open the player is asked every kPingMs whether it still
// answers, at rest too: a hung player is one that leaves that question, or
// anything else it was asked, unanswered for AnswerWaitMs.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// The player's command ids. SendCommand answers true when the player took
// the command.
enum PlayerCommandId : quint32 {
    DoNothing = 948,         // accepted, does nothing: the first contact
    PlayID = 887,
    PauseID = 888,
    PlayPauseID = 889,
    StopID = 890,            // ids no command sends: refused
    ExitID = 816,            // the player ends within 5 s (Finished)
    GoToID = 893,
    FrameStepID = 891,       // one frame forward / back, paused afterwards
    FrameStepBackupID = 892,
    ReLoadSubTitlesID = 2302,
    NextARPresetID = 859,    // next aspect-ratio preset
    NextAudioID = 952,
    NextSubTitleID = 954,
    LastSubTitleID = 955,
    VolumeUpID = 907,
    VolumeDownID = 908,
    BrightnessUpID = 984,
    BrightnessDownID = 985,
    ContrastUpID = 986,
    ContrastDownID = 987,
    HueUpID = 988,
    HueDownID = 989,
    SaturationUpID = 990,
    SaturationDownID = 991,
    ResetColorID = 992,
    IncreaseRate = 895,
    DecreaseRate = 894,
    SnapShotID = 807,
    PropertiesID = 814,      // the player's own dialogs: refused (the editor
    OptionsID = 815,         // shows its own properties dialog)
    EnableSubtitlesID = 956, // subtitles on/off
    ViewMinimalID = 827,
    LoadSubTitle = 809,
    // Requests with a value or an answer.
    SeekToID = 1000,       // Value: the position in milliseconds
    PlayStateID = 1001,    // answered by PlayStateReported
    MediaInfoID = 1002,    // answered by MediaInfoReported
};

// Play states in PlayStateReported: 1 paused, any other non-zero value playing.
inline constexpr quint32 kPlayStatePaused = 1;
inline constexpr quint32 kPlayStatePlaying = 2;

// What a start needs.
struct PlayerStartInfo {
    QString MediaFile;    // the film
    QString SubtitleFile; // the working copy, '' for none
    // The folder for the player's command channel: the per-instance
    // temporary folder.
    QString ChannelDir;
    quint64 WindowId = 0; // the native window the video is drawn into, 0: none
    bool Paused = false;  // start paused on the first frame
    // The film's own subtitle tracks stay off: only SubtitleFile shows, also
    // when it cannot be read.
    bool FilmSubtitlesOff = false;
    int OpenWaitMs = 10000; // how long the film may take to open
    QStringList ExtraArguments; // further player options ("--vo=null" ...)
};

class PlayerBackend : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~PlayerBackend() override = default;

    // Starts the player. False (with Error set) when the player program
    // cannot be started or a player runs already; otherwise exactly one of
    // Opened and OpenFailed follows.
    virtual bool Start(const PlayerStartInfo& Params) = 0;
    // The film is open and commands are taken (the editor's "player window").
    virtual bool Running() const = 0;
    // The player process, 0 when none.
    virtual qint64 ProcessId() const = 0;
    // Sends command Id with Value (a position for SeekToID, else 0). True when
    // the player took it; false while no film is open and for ids the player
    // does not know.
    virtual bool SendCommand(quint32 Id, qint64 Value = 0) = 0;
    // Hands over a subtitle file (the working copy, after it was written
    // under a new name); the player shows it from then on. True when taken.
    virtual bool SendSubtitleFile(const QString& FileName) = 0;
    // Ends the player process at once (it hung, or did not exit when told).
    virtual void Terminate() = 0;
    // Draws AssEvents (ASS event lines, one per line, in a ResX x ResY
    // coordinate space over the whole video window) on the player's
    // on-screen display as overlay Id; an empty text removes it. True when
    // the player took it; players without such a display refuse.
    virtual bool SetOsdOverlay(int Id, const QString& AssEvents, int ResX, int ResY)
    {
        Q_UNUSED(Id) Q_UNUSED(AssEvents) Q_UNUSED(ResX) Q_UNUSED(ResY)
        return false;
    }

    // Why the last start failed.
    QString Error;
    // How long a command may wait for the player's answer before the player
    // counts as hung (Failed).
    int AnswerWaitMs = 3000;
    // How often the player of an open film is asked whether it answers (one
    // small request, skipped while an answer is awaited anyway).
    static constexpr int kPingMs = 1000;

Q_SIGNALS:
    void Opened();
    void OpenFailed(const QString& Reason);
    // The answer to PlayStateID: State 1 paused, other non-zero values
    // playing; PositionMs the play position.
    void PlayStateReported(quint32 State, qint64 PositionMs);
    // The play state and position as the player sees them, unasked: once
    // the film is open, then whenever the state changes or the position
    // moves (each frame while playing, a seek once carried out, a step),
    // and after each play, pause or toggle command, also one that changed
    // nothing (a play at the film's end). The end of the film counts as
    // paused.
    void PlayStateObserved(quint32 State, qint64 PositionMs);
    // The answer to MediaInfoID: length in ms, frame rate times 1000, the
    // film's path, picture width and height, joined by "," (MediaInfoReply).
    void MediaInfoReported(const QString& Data);
    // The player of the open film failed, once per start: the ping or a
    // command went unanswered for AnswerWaitMs, its command channel closed
    // while the process ran on, or the process ended abnormally (Finished
    // follows).
    // Whoever started it ends it; an ending asked for (Terminate, ExitID) or
    // a normal exit of the player by itself is no failure.
    void Failed();
    // The player process of a successful Start has ended: told to exit,
    // terminated, after a failed open, or by itself.
    void Finished();
};

// The media-information answer's text: "1000,23976,/films/a.mkv,1920,1080".
QString MediaInfoReply(qint64 LengthMs, double Fps, const QString& Path, int Width, int Height);
