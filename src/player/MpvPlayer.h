// The film player over the mpv program: a child process commanded through
// its JSON command channel, a local socket in the per-instance temporary
// folder. The socket appears shortly after the start (the connection is
// retried); the film counts as open once mpv has finished its first
// (re)start of playback; the play state and position come from mpv's
// observed properties, reported as they change and after each play or pause
// command (mpv may refuse one and change nothing); a position asked for or
// observed right after a seek is reported once that seek has been carried
// out; a play sent while mpv holds the film's last frame takes effect with
// the seek that follows it; replies are matched to their requests by id,
// with mpv's events arriving in between. While the film is open mpv is
// asked every second whether it answers, also at rest: that question or a
// command left unanswered past the answer wait, a channel that closes while
// the process runs on, or a crash is its failure.
#pragma once

#include "player/PlayerBackend.h"

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QSet>

#include <functional>
#include <memory>

class QJsonObject;
class QLocalSocket;
class QProcess;
class QTemporaryDir;
class QTimer;

class MpvPlayer : public PlayerBackend {
    Q_OBJECT
public:
    // Program: the mpv executable.
    explicit MpvPlayer(const QString& Program, QObject* Parent = nullptr);
    // A player still running is ended.
    ~MpvPlayer() override;

    bool Start(const PlayerStartInfo& Params) override;
    bool Running() const override;
    qint64 ProcessId() const override;
    bool SendCommand(quint32 Id, qint64 Value = 0) override;
    bool SendSubtitleFile(const QString& FileName) override;
    void Terminate() override;
    bool SetOsdOverlay(int Id, const QString& AssEvents, int ResX, int ResY) override;

    // The command channel's socket path of the running player ('' when none).
    QString ChannelPath() const { return socketPath_; }
    // The mpv commands (JSON arrays) that command Id with Value stands for;
    // empty for ids mpv is not given (DoNothing is taken without any).
    static QList<QJsonArray> CommandsFor(quint32 Id, qint64 Value);

private:
    enum class State { Idle, Starting, Open };
    using ReplyHandler = std::function<void(bool Ok, const QJsonValue& Data)>;

    // Async: mpv carries the command out beside its playback and keeps
    // answering meanwhile (reading a large subtitle file takes seconds).
    void request(const QJsonValue& Command, ReplyHandler Handler = {}, bool Async = false);
    // Loads the subtitle file (Add) or reloads the one shown; a reload asked
    // for while one is under way follows it, once, however often it was asked.
    void loadSubtitles(const QJsonArray& Command);
    void reloadSubtitles();
    void tryConnect();
    void readChannel();
    void handleMessage(const QJsonObject& Message);
    void seekReplied(bool Ok);
    void playbackRestarted();
    void whenSettled(std::function<void()> Query);
    void releaseQueries();
    // Asks for the play state: the answer to PlayStateID (Answer), or an
    // observation.
    void askPlayState(bool Answer);
    // The pause state after a play or pause command is asked for and
    // reported, changed or not.
    void confirmPause();
    // Reports the observed play state when it changed and no seek is under
    // way (a report from before the seek would set the position back).
    void reportState();
    void askMediaInfo();
    void failOpen(const QString& Reason);
    // Asks the open film's player for a small answer, unless one is awaited
    // already: a hung player is noticed at rest too.
    void ping();
    // An answer is overdue, or the channel closed and the process ran on.
    void answerOverdue();
    void fail();
    // Every signal leaves through the event loop, after the handler of the
    // channel, the process or the timer that found it has returned: a
    // receiver may open a box (whose loop would hold back the channel's
    // next reads while the answer wait runs on) or let this player go, and
    // neither may happen under a handler of this player.
    void report(std::function<void()> Emit);
    // Normal: mpv exited by itself with code 0.
    void processEnded(bool Normal);
    void cleanUp();

    QString program_;
    QProcess* process_ = nullptr;
    QLocalSocket* socket_ = nullptr;
    QTimer* connectTimer_ = nullptr;
    QTimer* openTimer_ = nullptr;
    QTimer* settleTimer_ = nullptr;
    QTimer* answerTimer_ = nullptr; // runs only while an answer is awaited
    QTimer* pingTimer_ = nullptr;   // runs while the film is open
    std::unique_ptr<QTemporaryDir> fallbackDir_;
    QString socketPath_;
    QString subtitleFile_;
    bool addSubtitleOnOpen_ = false; // the working copy is added once the film is open
    bool subtitlesLoading_ = false;  // a subtitle load or reload is under way
    bool reloadAgain_ = false;       // and another reload was asked for meanwhile
    State state_ = State::Idle;
    qint64 nextRequest_ = 1;
    QHash<qint64, ReplyHandler> pending_;
    // Requests sent and not answered yet, async ones aside (they may take
    // as long as their work does).
    QSet<qint64> awaited_;
    bool channelLost_ = false; // the channel closed while the film was open
    bool ending_ = false;      // told to exit or terminated: no failure
    bool failed_ = false;      // Failed was reported for this start
    QByteArray buffer_;
    // Seeks sent and not yet answered; a seek answered whose playback has
    // not restarted yet. Position queries wait for both.
    int seeksUnanswered_ = 0;
    bool restartPending_ = false;
    QList<std::function<void()>> heldQueries_;
    // The observed play state, and whether it changed since the last report.
    bool paused_ = false;
    bool eof_ = false;
    qint64 positionMs_ = 0;
    bool stateChanged_ = false;
    bool seekToReport_ = false; // a seek was sent: its outcome is asked for once
    // A play was sent at the end of the film: the seek sent next plays.
    bool playAtEnd_ = false;
};
