// The film player in the main window's play tab: finding the film of the
// document, starting mpv with the working copy as its subtitles, drawn into
// a native window inside the tab's video panel, the watchdog that ends a
// player that stops answering, and closing it again.
#pragma once

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QString>

#include "player/MediaFileSearch.h"
#include "ui/common/PreviewPlayer.h"
#include "ui/player/PlayerPanes.h"

#include <functional>

class Editor;
class MpvPlayer;
class QTimer;
class QWidget;

class PlayTab : public QObject, public PreviewPlayer {
    Q_OBJECT
public:
    // Plays Ed's films in Panes (owned by Panes.Window).
    PlayTab(Editor& Ed, const PlayerPanes& Panes);
    ~PlayTab() override;

    // A film is open in the player (the editor's "player window").
    bool PlayerWindowOpen() const;
    // Toggles playback: closes a running player (true), or finds the media
    // ("" the film named like the document, "*.*" always ask, "DVD_BD" ask
    // for a disc folder, kPreviewMarker the document's film or else the
    // preview video, or a file name) and plays it.
    bool OpenMediaFile(const QString& MediaFileName, bool PlayHere);
    // Starts the player on FileName and embeds it; true once the film is open.
    bool PlayMediaFile(const QString& FileName, bool PlayHere);
    // Ends the playback; with Terminate the process is not asked to exit
    // first (it has gone or was ended).
    void MPCClose(bool Terminate);
    // The document's film or else the preview video, not played from the
    // current entry (the style editor's preview).
    bool OpenPreviewFilm() override;

    // The dialogs that choose a film or a disc folder (title, filter, folder)
    // -> chosen path, "" when cancelled. Tests replace them.
    std::function<QString(const QString&, const QString&, const QString&)> ChooseFile;
    std::function<QString(const QString&, const QString&)> ChooseFolder;

    MpvPlayer* Player() const { return player_; }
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
    // when that fails the user names one. '' when there is none.
    QString PreviewFilm();
    void watchdog();
    void stateTick();
    void playerEnded();
    void hideTab();

    Editor& ed_;
    const PlayerPanes panes_;
    QPointer<QLabel> timePanel_;
    MpvPlayer* player_ = nullptr;
    QPointer<QWidget> video_;
    QTimer* watchdog_ = nullptr;
    QTimer* stateTimer_ = nullptr;    // position, tracing, hand-over (50 ms)
    QTimer* playThisTimer_ = nullptr; // pause at the end of a play-this (50 ms)
    bool starting_ = false;
    bool closing_ = false;
    bool pingPending_ = false;
};

// Binds the play commands of Ed to a PlayTab owned by Panes.Window and
// returns it. Call once.
PlayTab* InstallPlayTab(Editor& Ed, const PlayerPanes& Panes);
