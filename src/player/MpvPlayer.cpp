#include "player/MpvPlayer.h"

#include "player/PlayerArguments.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>

namespace {

// Longest socket path the system takes (sun_path holds 108 bytes with its
// terminating zero), with room to spare.
constexpr int kMaxSocketPath = 100;
// How often the connection is tried while the socket is not there yet.
constexpr int kConnectRetryMs = 20;
// How long a position query waits for a seek at most.
constexpr int kSettleMs = 2000;
// Observation ids: "seeking" tells when the film is open; the play state
// is reported from the others, never polled.
constexpr int kSeekingObserver = 1;
constexpr int kPauseObserver = 2;
constexpr int kTimePosObserver = 3;
constexpr int kEofObserver = 4;

QString nextSocketName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("mpv-ipc-%1.sock").arg(++counter);
}

QJsonArray cmd(std::initializer_list<QJsonValue> Parts)
{
    return QJsonArray(Parts);
}

QJsonArray setMpvProperty(const char* Name, const QJsonValue& Value)
{
    return cmd({QStringLiteral("set_property"), QLatin1String(Name), Value});
}

QJsonArray addMpvProperty(const char* Name, double Step)
{
    return cmd({QStringLiteral("add"), QLatin1String(Name), Step});
}

} // namespace

MpvPlayer::MpvPlayer(const QString& Program, QObject* Parent)
    : PlayerBackend(Parent)
    , program_(Program)
    , connectTimer_(new QTimer(this))
    , openTimer_(new QTimer(this))
    , settleTimer_(new QTimer(this))
    , answerTimer_(new QTimer(this))
    , pingTimer_(new QTimer(this))
{
    connectTimer_->setInterval(kConnectRetryMs);
    connect(connectTimer_, &QTimer::timeout, this, &MpvPlayer::tryConnect);
    openTimer_->setSingleShot(true);
    connect(openTimer_, &QTimer::timeout, this,
            [this] { failOpen(QStringLiteral("播放器没有在限定时间内打开影片")); });
    settleTimer_->setSingleShot(true);
    settleTimer_->setInterval(kSettleMs);
    connect(settleTimer_, &QTimer::timeout, this, [this] {
        seeksUnanswered_ = 0;
        restartPending_ = false;
        releaseQueries();
    });
    answerTimer_->setSingleShot(true);
    connect(answerTimer_, &QTimer::timeout, this, &MpvPlayer::answerOverdue);
    pingTimer_->setInterval(kPingMs);
    connect(pingTimer_, &QTimer::timeout, this, &MpvPlayer::ping);
}

MpvPlayer::~MpvPlayer()
{
    if (process_) {
        process_->disconnect(this);
        if (process_->state() != QProcess::NotRunning) {
            process_->kill();
            process_->waitForFinished(3000);
        }
    }
    if (socket_)
        socket_->disconnect(this);
    cleanUp();
}

QList<QJsonArray> MpvPlayer::CommandsFor(quint32 Id, qint64 Value)
{
    switch (Id) {
    case DoNothing:
        return {};
    case PlayID:
        return {setMpvProperty("pause", false)};
    case PauseID:
        return {setMpvProperty("pause", true)};
    case PlayPauseID:
        return {cmd({QStringLiteral("cycle"), QStringLiteral("pause")})};
    case ExitID:
        return {cmd({QStringLiteral("quit")})};
    case FrameStepID:
        return {cmd({QStringLiteral("frame-step")})};
    case FrameStepBackupID:
        return {cmd({QStringLiteral("frame-back-step")})};
    case ReLoadSubTitlesID:
        return {cmd({QStringLiteral("sub-reload")})};
    case NextARPresetID:
        return {cmd({QStringLiteral("cycle-values"), QStringLiteral("video-aspect-override"),
                     QStringLiteral("16:9"), QStringLiteral("4:3"), QStringLiteral("2.35:1"),
                     QStringLiteral("-1")})};
    case NextAudioID:
        return {cmd({QStringLiteral("cycle"), QStringLiteral("audio")})};
    case NextSubTitleID:
        return {cmd({QStringLiteral("cycle"), QStringLiteral("sub")})};
    case LastSubTitleID:
        return {cmd({QStringLiteral("cycle"), QStringLiteral("sub"), QStringLiteral("down")})};
    case EnableSubtitlesID:
        return {cmd({QStringLiteral("cycle"), QStringLiteral("sub-visibility")})};
    case VolumeUpID:
        return {addMpvProperty("volume", 5)};
    case VolumeDownID:
        return {addMpvProperty("volume", -5)};
    case BrightnessUpID:
        return {addMpvProperty("brightness", 1)};
    case BrightnessDownID:
        return {addMpvProperty("brightness", -1)};
    case ContrastUpID:
        return {addMpvProperty("contrast", 1)};
    case ContrastDownID:
        return {addMpvProperty("contrast", -1)};
    case HueUpID:
        return {addMpvProperty("hue", 1)};
    case HueDownID:
        return {addMpvProperty("hue", -1)};
    case SaturationUpID:
        return {addMpvProperty("saturation", 1)};
    case SaturationDownID:
        return {addMpvProperty("saturation", -1)};
    case ResetColorID:
        return {setMpvProperty("brightness", 0), setMpvProperty("contrast", 0), setMpvProperty("hue", 0),
                setMpvProperty("saturation", 0)};
    case IncreaseRate:
        return {cmd({QStringLiteral("multiply"), QStringLiteral("speed"), 2.0})};
    case DecreaseRate:
        return {cmd({QStringLiteral("multiply"), QStringLiteral("speed"), 0.5})};
    case SeekToID:
        return {cmd({QStringLiteral("seek"), double(qMax<qint64>(Value, 0)) / 1000.0,
                     QStringLiteral("absolute+exact")})};
    default:
        return {};
    }
}

bool MpvPlayer::Start(const PlayerStartInfo& Params)
{
    Error.clear();
    if (process_) {
        Error = QStringLiteral("播放器已在运行");
        return false;
    }
    // The command channel in the per-instance temporary folder (mpv makes
    // the socket readable and writable by this user only); a folder that is
    // missing or too deep for a socket path gets a private one instead.
    socketPath_ = QDir(Params.ChannelDir).filePath(nextSocketName());
    if (Params.ChannelDir.isEmpty() || !QFileInfo(Params.ChannelDir).isDir() ||
        QFile::encodeName(socketPath_).size() > kMaxSocketPath) {
        fallbackDir_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/lumetra-XXXXXX"));
        if (!fallbackDir_->isValid()) {
            Error = QStringLiteral("不能建立播放器的命令通道");
            fallbackDir_.reset();
            socketPath_.clear();
            return false;
        }
        socketPath_ = fallbackDir_->filePath(nextSocketName());
    }
    QFile::remove(socketPath_);

    const QStringList args = MpvArguments(Params, socketPath_);
    subtitleFile_ = Params.SubtitleFile.isEmpty() ? QString() : QFileInfo(Params.SubtitleFile).absoluteFilePath();
    // The film opens first and the working copy follows, so a document of
    // any size opens as fast as the film.
    addSubtitleOnOpen_ = !subtitleFile_.isEmpty();
    subtitlesLoading_ = false;
    reloadAgain_ = false;
    awaited_.clear();
    channelLost_ = false;
    ending_ = false;
    failed_ = false;

    process_ = new QProcess(this);
    process_->setStandardInputFile(QProcess::nullDevice());
    process_->setStandardOutputFile(QProcess::nullDevice());
    process_->setStandardErrorFile(QProcess::nullDevice());
    process_->start(program_, args);
    if (!process_->waitForStarted(5000)) {
        Error = QStringLiteral("不能启动播放器程序：") + process_->errorString();
        process_->deleteLater();
        process_ = nullptr;
        cleanUp();
        return false;
    }
    connect(process_, &QProcess::finished, this, [this](int Code, QProcess::ExitStatus Status) {
        processEnded(Status == QProcess::NormalExit && Code == 0);
    });
    state_ = State::Starting;
    openTimer_->start(qMax(Params.OpenWaitMs, 1));
    connectTimer_->start();
    return true;
}

bool MpvPlayer::Running() const
{
    return state_ == State::Open;
}

qint64 MpvPlayer::ProcessId() const
{
    return process_ ? process_->processId() : 0;
}

bool MpvPlayer::SendCommand(quint32 Id, qint64 Value)
{
    if (state_ != State::Open)
        return false;
    switch (Id) {
    case PlayStateID:
        whenSettled([this] { askPlayState(true); });
        return true;
    case MediaInfoID:
        askMediaInfo();
        return true;
    case DoNothing:
        return true;
    case ExitID:
        // It closes its channel and ends: no failure.
        ending_ = true;
        break;
    case ReLoadSubTitlesID:
        reloadSubtitles();
        return true;
    default:
        break;
    }
    const QList<QJsonArray> commands = CommandsFor(Id, Value);
    if (commands.isEmpty())
        return false;
    // At its end mpv holds the last frame (keep-open) and pauses again as
    // soon as it is told to play: a play there is carried out once more
    // after the seek that follows it, which leaves the end.
    const bool playAfterSeek = std::exchange(playAtEnd_, false);
    if (Id == SeekToID) {
        ++seeksUnanswered_;
        seekToReport_ = true;
        settleTimer_->start();
        request(commands.first(), [this](bool Ok, const QJsonValue&) { seekReplied(Ok); });
        if (playAfterSeek)
            request(setMpvProperty("pause", false));
        return true;
    }
    if (Id == PlayID)
        playAtEnd_ = eof_;
    for (const QJsonArray& c : commands)
        request(c);
    if (Id == PlayID || Id == PauseID || Id == PlayPauseID)
        confirmPause();
    return true;
}

void MpvPlayer::confirmPause()
{
    // A play that mpv refuses (at the film's end it keeps the last frame
    // paused) changes nothing it observes, so nothing would be reported:
    // the state after the command is reported all the same. mpv answers in
    // order, so this answer comes after the command has been carried out.
    request(cmd({QStringLiteral("get_property"), QStringLiteral("pause")}), [this](bool Ok, const QJsonValue& Data) {
        if (!Ok)
            return;
        // At the end mpv may still read unpaused for a moment before it
        // pauses again, unobserved: there the observed value stands (the
        // end counts as paused either way).
        if (!eof_)
            paused_ = Data.toBool();
        // Reported with what else arrived (after a seek under way, by it).
        stateChanged_ = true;
    });
}

bool MpvPlayer::SendSubtitleFile(const QString& FileName)
{
    if (state_ != State::Open || FileName.isEmpty())
        return false;
    const QString path = QFileInfo(FileName).absoluteFilePath();
    if (path == subtitleFile_) {
        reloadSubtitles();
        return true;
    }
    if (!subtitleFile_.isEmpty())
        request(cmd({QStringLiteral("sub-remove")}));
    loadSubtitles(cmd({QStringLiteral("sub-add"), path, QStringLiteral("select")}));
    subtitleFile_ = path;
    return true;
}

void MpvPlayer::loadSubtitles(const QJsonArray& Command)
{
    subtitlesLoading_ = true;
    request(Command, [this](bool, const QJsonValue&) {
        subtitlesLoading_ = false;
        if (reloadAgain_) {
            reloadAgain_ = false;
            reloadSubtitles();
        }
    }, true);
}

void MpvPlayer::reloadSubtitles()
{
    if (subtitlesLoading_) {
        reloadAgain_ = true;
        return;
    }
    loadSubtitles(cmd({QStringLiteral("sub-reload")}));
}

void MpvPlayer::Terminate()
{
    ending_ = true;
    if (process_ && process_->state() != QProcess::NotRunning)
        process_->kill();
}

bool MpvPlayer::SetOsdOverlay(int Id, const QString& AssEvents, int ResX, int ResY)
{
    if (state_ != State::Open)
        return false;
    // The overlay command takes named arguments only.
    QJsonObject c;
    c.insert(QStringLiteral("name"), QStringLiteral("osd-overlay"));
    c.insert(QStringLiteral("id"), Id);
    c.insert(QStringLiteral("format"), AssEvents.isEmpty() ? QStringLiteral("none") : QStringLiteral("ass-events"));
    c.insert(QStringLiteral("data"), AssEvents);
    c.insert(QStringLiteral("res_x"), qMax(ResX, 0));
    c.insert(QStringLiteral("res_y"), qMax(ResY, 0));
    request(c);
    return true;
}

void MpvPlayer::request(const QJsonValue& Command, ReplyHandler Handler, bool Async)
{
    // Without a channel nothing is sent (and no answer comes: a channel
    // lost while the film is open is a failure of its own).
    if (!socket_ || socket_->state() != QLocalSocket::ConnectedState)
        return;
    const qint64 id = nextRequest_++;
    if (Handler)
        pending_.insert(id, std::move(Handler));
    if (!Async) {
        awaited_.insert(id);
        // Measured from the oldest unanswered request, or the last answer.
        if (!answerTimer_->isActive() && state_ == State::Open)
            answerTimer_->start(qMax(AnswerWaitMs, 1));
    }
    QJsonObject message;
    message.insert(QStringLiteral("command"), Command);
    message.insert(QStringLiteral("request_id"), id);
    if (Async)
        message.insert(QStringLiteral("async"), true);
    socket_->write(QJsonDocument(message).toJson(QJsonDocument::Compact) + '\n');
    socket_->flush();
}

void MpvPlayer::tryConnect()
{
    if (state_ != State::Starting || !QFileInfo::exists(socketPath_))
        return;
    if (socket_) {
        if (socket_->state() != QLocalSocket::UnconnectedState)
            return; // an attempt is under way
        socket_->deleteLater();
    }
    socket_ = new QLocalSocket(this);
    connect(socket_, &QLocalSocket::readyRead, this, &MpvPlayer::readChannel);
    connect(socket_, &QLocalSocket::disconnected, this, [this] {
        if (state_ != State::Open || ending_)
            return;
        // mpv closes its channel as it quits: lost only when the process
        // runs on past the answer wait.
        channelLost_ = true;
        answerTimer_->start(qMax(AnswerWaitMs, 1));
    });
    connect(socket_, &QLocalSocket::connected, this, [this] {
        connectTimer_->stop();
        // The current value comes at once, then every change: the film is
        // open when "seeking" reads false (unavailable before the file is
        // loaded).
        const auto observe = [this](int Id, const char* Name) {
            request(cmd({QStringLiteral("observe_property"), Id, QLatin1String(Name)}));
        };
        observe(kPauseObserver, "pause");
        observe(kTimePosObserver, "time-pos");
        observe(kEofObserver, "eof-reached");
        observe(kSeekingObserver, "seeking");
    });
    // Not listening yet: the socket falls back to unconnected and the next
    // tick tries again.
    socket_->connectToServer(socketPath_);
}

void MpvPlayer::readChannel()
{
    buffer_ += socket_->readAll();
    qsizetype end;
    while ((end = buffer_.indexOf('\n')) >= 0) {
        const QByteArray line = buffer_.left(end);
        buffer_.remove(0, end + 1);
        const QJsonDocument doc = QJsonDocument::fromJson(line);
        if (doc.isObject())
            handleMessage(doc.object());
        if (!socket_)
            return;
    }
    // One report for whatever changed in what arrived together.
    reportState();
}

void MpvPlayer::reportState()
{
    if (!stateChanged_ || state_ != State::Open || seeksUnanswered_ > 0 || restartPending_)
        return;
    stateChanged_ = false;
    const quint32 state = paused_ || eof_ ? kPlayStatePaused : kPlayStatePlaying;
    const qint64 ms = qMax<qint64>(positionMs_, 0);
    report([this, state, ms] { Q_EMIT PlayStateObserved(state, ms); });
}

void MpvPlayer::handleMessage(const QJsonObject& Message)
{
    if (Message.contains(QStringLiteral("request_id")) && !Message.contains(QStringLiteral("event"))) {
        const qint64 id = Message.value(QStringLiteral("request_id")).toInteger();
        if (awaited_.remove(id) && !channelLost_) {
            // An answer: the wait starts again for whatever is still open.
            if (awaited_.isEmpty())
                answerTimer_->stop();
            else
                answerTimer_->start(qMax(AnswerWaitMs, 1));
        }
        const ReplyHandler handler = pending_.take(id);
        if (handler)
            handler(Message.value(QStringLiteral("error")).toString() == QLatin1String("success"),
                    Message.value(QStringLiteral("data")));
        return;
    }
    const QString event = Message.value(QStringLiteral("event")).toString();
    if (event == QLatin1String("playback-restart")) {
        playbackRestarted();
        return;
    }
    if (event != QLatin1String("property-change"))
        return;
    const int observer = Message.value(QStringLiteral("id")).toInt();
    const QJsonValue data = Message.value(QStringLiteral("data"));
    switch (observer) {
    case kPauseObserver:
        paused_ = data.toBool();
        stateChanged_ = true;
        return;
    case kTimePosObserver:
        // Unavailable (no data) before the film is loaded and after its end.
        if (data.isDouble()) {
            positionMs_ = qRound64(data.toDouble() * 1000);
            stateChanged_ = true;
        }
        return;
    case kEofObserver:
        eof_ = data.toBool();
        stateChanged_ = true;
        return;
    default:
        break;
    }
    if (observer == kSeekingObserver) {
        if (state_ == State::Starting && data.isBool() && !data.toBool()) {
            openTimer_->stop();
            state_ = State::Open;
            // Taken before any command the opening makes the editor send.
            if (addSubtitleOnOpen_)
                loadSubtitles(cmd({QStringLiteral("sub-add"), subtitleFile_, QStringLiteral("select")}));
            addSubtitleOnOpen_ = false;
            // The state observed so far is reported once the film is open.
            stateChanged_ = true;
            // What was asked while the film opened is awaited from now on.
            if (!awaited_.isEmpty())
                answerTimer_->start(qMax(AnswerWaitMs, 1));
            pingTimer_->start();
            report([this] { Q_EMIT Opened(); });
        }
    }
}

void MpvPlayer::seekReplied(bool Ok)
{
    seeksUnanswered_ = qMax(seeksUnanswered_ - 1, 0);
    // A seek mpv took restarts playback; one it refused never will.
    if (Ok)
        restartPending_ = true;
    if (seeksUnanswered_ == 0 && !restartPending_)
        releaseQueries();
}

void MpvPlayer::playbackRestarted()
{
    // A restart that arrives while a later seek is unanswered belongs to an
    // earlier seek.
    if (seeksUnanswered_ > 0)
        return;
    restartPending_ = false;
    releaseQueries();
}

void MpvPlayer::whenSettled(std::function<void()> Query)
{
    if (seeksUnanswered_ == 0 && !restartPending_)
        Query();
    else
        heldQueries_.append(std::move(Query));
}

void MpvPlayer::releaseQueries()
{
    if (seeksUnanswered_ > 0 || restartPending_)
        return;
    settleTimer_->stop();
    const QList<std::function<void()>> held = std::exchange(heldQueries_, {});
    for (const auto& q : held)
        q();
    // Where the seek landed is asked for once: an observed position may
    // still be on its way.
    if (seekToReport_ && state_ == State::Open) {
        seekToReport_ = false;
        stateChanged_ = false;
        askPlayState(false);
        return;
    }
    reportState();
}

void MpvPlayer::askPlayState(bool Answer)
{
    // mpv answers in order: the state comes with the second reply.
    auto paused = std::make_shared<bool>(false);
    request(cmd({QStringLiteral("get_property"), QStringLiteral("pause")}),
            [paused](bool Ok, const QJsonValue& Data) { *paused = Ok && Data.toBool(); });
    request(cmd({QStringLiteral("get_property"), QStringLiteral("time-pos")}),
            [this, paused, Answer](bool Ok, const QJsonValue& Data) {
                const qint64 ms = qMax<qint64>(Ok ? qRound64(Data.toDouble() * 1000) : 0, 0);
                const quint32 state = *paused ? kPlayStatePaused : kPlayStatePlaying;
                if (Answer) {
                    report([this, state, ms] { Q_EMIT PlayStateReported(state, ms); });
                    return;
                }
                paused_ = *paused;
                if (Ok)
                    positionMs_ = ms;
                const quint32 observed = paused_ || eof_ ? kPlayStatePaused : kPlayStatePlaying;
                const qint64 at = positionMs_;
                report([this, observed, at] { Q_EMIT PlayStateObserved(observed, at); });
            });
}

void MpvPlayer::askMediaInfo()
{
    struct Info {
        double Duration = 0;
        double Fps = 0;
        double EstimatedFps = 0;
        QString Path;
        int Width = 0;
        int Height = 0;
    };
    auto info = std::make_shared<Info>();
    const auto get = [](const char* Name) {
        return cmd({QStringLiteral("get_property"), QLatin1String(Name)});
    };
    request(get("duration"), [info](bool Ok, const QJsonValue& D) { info->Duration = Ok ? D.toDouble() : 0; });
    request(get("container-fps"), [info](bool Ok, const QJsonValue& D) { info->Fps = Ok ? D.toDouble() : 0; });
    request(get("estimated-vf-fps"),
            [info](bool Ok, const QJsonValue& D) { info->EstimatedFps = Ok ? D.toDouble() : 0; });
    request(get("path"), [info](bool Ok, const QJsonValue& D) { info->Path = Ok ? D.toString() : QString(); });
    request(get("width"), [info](bool Ok, const QJsonValue& D) { info->Width = Ok ? D.toInt() : 0; });
    request(get("height"), [this, info](bool Ok, const QJsonValue& D) {
        info->Height = Ok ? D.toInt() : 0;
        const double fps = info->Fps > 0 ? info->Fps : info->EstimatedFps;
        const QString reply =
            MediaInfoReply(qRound64(info->Duration * 1000), fps, info->Path, info->Width, info->Height);
        report([this, reply] { Q_EMIT MediaInfoReported(reply); });
    });
}

void MpvPlayer::failOpen(const QString& Reason)
{
    if (state_ != State::Starting)
        return;
    Error = Reason;
    state_ = State::Idle;
    connectTimer_->stop();
    openTimer_->stop();
    Terminate();
    report([this, Reason] { Q_EMIT OpenFailed(Reason); });
}

void MpvPlayer::ping()
{
    if (state_ != State::Open || ending_ || failed_) {
        pingTimer_->stop();
        return;
    }
    // Whatever is awaited already has the answer wait running.
    if (awaited_.isEmpty())
        request(cmd({QStringLiteral("client_name")}));
}

void MpvPlayer::answerOverdue()
{
    if (state_ != State::Open || ending_ || (awaited_.isEmpty() && !channelLost_))
        return;
    fail();
}

void MpvPlayer::report(std::function<void()> Emit)
{
    // Posted in order, so reports keep the order they were found in; one
    // still on its way when this player goes is dropped with it.
    QMetaObject::invokeMethod(this, std::move(Emit), Qt::QueuedConnection);
}

void MpvPlayer::fail()
{
    if (failed_)
        return;
    failed_ = true;
    report([this] { Q_EMIT Failed(); });
}

void MpvPlayer::processEnded(bool Normal)
{
    // A crash, or an exit with an error, that nobody asked for.
    const bool crashed = state_ == State::Open && !ending_ && !Normal;
    if (state_ == State::Starting)
        failOpen(QStringLiteral("播放器不能打开影片"));
    state_ = State::Idle;
    connectTimer_->stop();
    openTimer_->stop();
    settleTimer_->stop();
    answerTimer_->stop();
    pingTimer_->stop();
    awaited_.clear();
    channelLost_ = false;
    if (socket_) {
        socket_->disconnect(this);
        socket_->abort();
        socket_->deleteLater();
        socket_ = nullptr;
    }
    // No answer comes any more.
    pending_.clear();
    seeksUnanswered_ = 0;
    restartPending_ = false;
    heldQueries_.clear();
    subtitlesLoading_ = false;
    reloadAgain_ = false;
    stateChanged_ = false;
    seekToReport_ = false;
    playAtEnd_ = false;
    paused_ = false;
    eof_ = false;
    positionMs_ = 0;
    buffer_.clear();
    process_->disconnect(this);
    process_->deleteLater();
    process_ = nullptr;
    cleanUp();
    if (crashed)
        fail();
    report([this] { Q_EMIT Finished(); });
}

void MpvPlayer::cleanUp()
{
    if (!socketPath_.isEmpty())
        QFile::remove(socketPath_);
    socketPath_.clear();
    fallbackDir_.reset();
    subtitleFile_.clear();
}

#include "moc_MpvPlayer.cpp"
