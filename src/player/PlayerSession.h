// One playback from start to close, as a state machine driven by the
// player's signals and its own timers (the window's event loop never waits
// inside it): start the player, wait for the film to open, the film that
// fails to open, the player that fails while it plays (it left its ping or
// a command unanswered, lost its channel or crashed: ended, and the question
// whether to play again), and closing it (asked to exit, ended when it does
// not within the exit wait). Nothing of the session's own runs while the
// film is open: the player watches itself (PlayerBackend::kPingMs).
//
// The window embeds the video and shows the state; it makes the player for
// each start and answers the restart question (PlayerSessionHost).
#pragma once

#include "player/PlayerBackend.h"

#include <QObject>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class QTimer;

// What the session needs from the window.
class PlayerSessionHost {
public:
    virtual ~PlayerSessionHost() = default;
    // A new player for one start, owned by Parent.
    virtual PlayerBackend* NewPlayer(QObject* Parent) = 0;
    // The player failed and was ended: play the film again?
    virtual bool AskRestart() = 0;
    // The answer was yes: start the same film again.
    virtual void PlayAgain() = 0;
    // Runs Work from the event loop once the window may tell or ask the user
    // something (no command is under way), as long as Context lives.
    virtual void WhenFree(QObject* Context, std::function<void()> Work) = 0;
};

class PlayerSession : public QObject {
    Q_OBJECT
public:
    enum class State {
        Idle,     // no player
        Starting, // the process runs, the film is not open yet
        Running,  // the film is open (the editor's "player window")
        Closing,  // told to exit, waiting for the process to end
    };

    // The waits, in milliseconds; tests shorten them.
    struct Waits {
        int AnswerMs = 3000;   // a command without an answer: hung
        int ExitMs = 5000;     // told to exit, then ended
        int OpenSlackMs = 1000; // past the player's own open wait
    };

    // Messages show over MessageOwner.
    PlayerSession(PlayerSessionHost& Host, QObject* MessageOwner, QObject* Parent);
    ~PlayerSession() override;

    State state() const { return state_; }
    // The player while the film is open, else nullptr.
    PlayerBackend* Player() const;
    bool Running() const;

    // Starts a player on Params; FilmName names the film in the failure
    // message. False (after the message) when the player could not start or
    // a playback is under way; otherwise Opened or StartFailed follows.
    bool Start(const PlayerStartInfo& Params, const QString& FilmName);
    // Ends the playback: asked to exit, or with Terminate ended at once (it
    // hung or is gone). A start under way is ended at once.
    void Close(bool Terminate);

    Waits Times;

Q_SIGNALS:
    // The film opened: the player takes commands.
    void Opened(PlayerBackend* Player);
    // The start failed (the player is gone); the message follows.
    void StartFailed();
    // The playback (or the start under way) is about to close; the player
    // is still there.
    void Closing();
    // The playback ended (Idle again).
    void Closed();

private:
    void opened();
    void failed();
    void finished();
    void failStart();
    // Lets the player go: ended unless it has ended already.
    void release(bool Terminate);
    void finishClose();
    void deleteReleased();

    PlayerSessionHost& host_;
    QObject* messageOwner_;
    State state_ = State::Idle;
    QPointer<PlayerBackend> player_;
    QString filmName_;
    QTimer* openTimer_ = nullptr;
    QTimer* exitTimer_ = nullptr;
    bool announcing_ = false; // Closing is being emitted
    // Reports of the player being handled, and the players let go meanwhile:
    // deleted once the outermost report has been handled.
    int handling_ = 0;
    QList<QPointer<PlayerBackend>> released_;
};
