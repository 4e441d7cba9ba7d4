// The film player in the main window's play tab: finding the film of the
// document, starting mpv with the working copy as its subtitles, drawn into
// a native window inside the tab's video panel, and showing the playback's
// state. The lifecycle itself (the wait for the film, a failing player, the
// restart question, closing) is the PlayerSession's.
#pragma once

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QString>

#include "player/MediaFileSearch.h"
#include "ui/player/PlayerPanes.h"
#include "player/PlayerSession.h"

#include <functional>
#include <vector>

class Editor;
class MpvPlayer;
class QAbstractSlider;
class QTimer;
class QWidget;

class PlayTab : public QObject, private PlayerSessionHost {
    Q_OBJECT
public:
    // Plays Ed's films in Panes (owned by Panes.Window).
    PlayTab(Editor& Ed, const PlayerPanes& Panes);
    ~PlayTab() override;

    // A film is open in the player (the editor's "player window").
    bool PlayerWindowOpen() const;
    // Toggles playback: closes a running player (true; one that is closing
    // already is left to it), or finds the media ("" the film named like the
    // document, "*.*" always ask, "DVD_BD" ask for a disc folder,
    // kPreviewMarker the document's film or else the preview video, or a file
    // name) and starts playing it (PlayMediaFile's result).
    bool OpenMediaFile(const QString& MediaFileName, bool PlayHere);
    // Closes the player, then (once it has gone) OpenMediaFile(MediaFileName).
    void CloseAndOpen(const QString& MediaFileName);
    // Starts the player on FileName and embeds it; true when it started.
    // The film opens later (PlayerOpened) or fails with its message.
    bool PlayMediaFile(const QString& FileName, bool PlayHere);
    // Ends the playback; with Terminate the process is not asked to exit
    // first (it has gone or was ended). Without, it is closing until the
    // process ends.
    void MPCClose(bool Terminate);
    // A start is under way (the film is not open yet).
    bool Starting() const;
    // Runs Then (while Context lives) once the film of the start under way
    // opens; dropped when it fails or the playback closes first.
    void AfterOpen(QObject* Context, std::function<void()> Then);

    // The dialogs that choose a film or a disc folder (title, filter, folder)
    // -> chosen path, "" when cancelled. Tests replace them.
    std::function<QString(const QString&, const QString&, const QString&)> ChooseFile;
    std::function<QString(const QString&, const QString&)> ChooseFolder;
    // Asks for the length in seconds of an audio file whose length is not
    // known (the main window's number dialog).
    std::function<int()> AskAudioSeconds;
    // Makes the player of a start (mpv; tests put a stand-in in its place).
    std::function<PlayerBackend*(QObject*)> NewBackend;

    // The working copy goes to the player when it changed (the idle pass,
    // while a film is open).
    void HandOver();

    // The player while the film is open, else nullptr.
    MpvPlayer* Player() const;
    PlayerSession& Session() { return *session_; }
    // The native window mpv draws into (null while no player runs).
    QWidget* VideoWindow() const { return video_; }
    // The time of the film, made in the status bar (null without one).
    QLabel* TimePanel() const { return timePanel_; }

Q_SIGNALS:
    // The native video window was made (Video) or has gone (nullptr).
    void VideoWindowChanged(QWidget* Video);
    // A film opened in the player.
    void PlayerOpened();
    // The player is about to close; the video window still exists.
    void PlayerClosing();
    // The video window moved into another window (the floating window, or
    // back into the play tab); it keeps its native window.
    void VideoWindowMoved();

private:
    // The preview video; made with the default look when it is missing, and
    // when that fails the user names one. '' when there is none; Cancelled
    // set when the user stopped the making (which has told so).
    QString previewFilm(bool& Cancelled);
    // The play state changed: shown at once; the frame timer runs while the
    // film plays.
    void playStateChanged();
    // The time panel, tracing and the track bar at the position now.
    void showState();
    void hideTab();
    void showTab();
    void opened(PlayerBackend* Player);
    void closing();
    void closed();
    // Stops showing the playback's state.
    void stopShowing();

    PlayerBackend* NewPlayer(QObject* Parent) override;
    bool AskRestart() override;
    void PlayAgain() override;
    void WhenFree(QObject* Context, std::function<void()> Work) override;

    Editor& ed_;
    const PlayerPanes panes_;
    QPointer<QLabel> timePanel_;
    PlayerSession* session_ = nullptr;
    QPointer<QWidget> video_;
    QTimer* frameTimer_ = nullptr;    // position, tracing while playing
    QPointer<QAbstractSlider> trackBar_;
    QTimer* playThisTimer_ = nullptr; // pause at the end of a play-this (50 ms)
    bool showing_ = false;            // a film is open and its state shown
    bool playHere_ = false;
    struct Then {
        QPointer<QObject> Context;
        std::function<void()> Run;
    };
    std::vector<Then> afterOpen_;
    // The open that waits for the last player to exit (CloseAndOpen).
    std::function<void()> afterClose_;
};

// The play tab of Ed, owned by Panes.Window (the play commands reach it
// through the editor's PlayerToolHost). Call once.
PlayTab* InstallPlayTab(Editor& Ed, const PlayerPanes& Panes);
