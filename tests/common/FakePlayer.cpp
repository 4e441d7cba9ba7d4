/*
 * Plays a film that is only a length, a frame rate and a size, working out its position from a
 * clock whenever it is asked. Start only queues the opening, so started_ is true from Start until
 * end, while open_ covers the shorter time in which commands are taken. Commands change the state
 * at once and queue their reports. Commands, overlays, subtitle files and the ping all pass
 * through asked, which raises Failed when a hang lasts too long, and each way of stopping goes
 * through end.
 */
#include "common/FakePlayer.h"

#include "common/TestSupport.h"

#include <QSignalSpy>

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>

namespace testsupport {

FakePlayer::FakePlayer(QObject* Parent)
    : PlayerBackend(Parent)
    , ping_(new QTimer(this))
{
    ping_->setInterval(kPingMs);
    // Asking at intervals lets a hang come out even when the test sends nothing.
    connect(ping_, &QTimer::timeout, this, &FakePlayer::asked);
}

bool FakePlayer::Start(const PlayerStartInfo& Params)
{
    Error.clear();
    if (started_) {
        Error = QStringLiteral("播放器已在运行");
        return false;
    }
    if (ProgramMissing) {
        Error = QStringLiteral("不能启动播放器程序");
        return false;
    }
    LastStart = Params;
    started_ = true;
    failed_ = false;
    paused_ = Params.Paused;
    speed_ = 1;
    base_ = 0;
    clock_.start();
    // A folder (a disc's) opens too: the player plays the films in it.
    if (!QFileInfo(Params.MediaFile).isFile() && !QFileInfo(Params.MediaFile).isDir()) {
        // Start has already answered true when this runs: a file that is not there shows as
        // OpenFailed and then Finished from end, without Failed, as the film was never open.
        QTimer::singleShot(0, this, [this] {
            Error = QStringLiteral("播放器不能打开影片");
            Q_EMIT OpenFailed(Error);
            end();
        });
        return true;
    }
    QTimer::singleShot(0, this, [this] {
        if (!started_ || NeverOpens)
            return;
        open_ = true;
        ping_->start();
        Q_EMIT Opened();
        report();
    });
    return true;
}

qint64 FakePlayer::ProcessId() const
{
    return started_ ? QCoreApplication::applicationPid() : 0;
}

// While playing, the clock's time counts at the present speed: from a base of 200, 150 ms at speed
// 2 give 500.
qint64 FakePlayer::Position() const
{
    if (paused_)
        return base_;
    return qMin(Film.LengthMs, base_ + qint64(clock_.elapsed() * speed_));
}

void FakePlayer::setPaused(bool Paused)
{
    // The position must be taken before paused_ changes: pausing after 300 ms of play from 0 keeps
    // 300, while the other order would give back the old base of 0.
    base_ = Position();
    clock_.restart();
    paused_ = Paused;
}

bool FakePlayer::SendCommand(quint32 Id, qint64 Value)
{
    if (!open_)
        return false;
    asked();
    const qint64 frame = Film.Fps > 0 ? qRound64(1000 / Film.Fps) : 40;
    switch (Id) {
    case DoNothing:
    case ReLoadSubTitlesID:
    case NextARPresetID:
    case NextAudioID:
    case NextSubTitleID:
    case LastSubTitleID:
    case EnableSubtitlesID:
    case VolumeUpID:
    case VolumeDownID:
    case BrightnessUpID:
    case BrightnessDownID:
    case ContrastUpID:
    case ContrastDownID:
    case HueUpID:
    case HueDownID:
    case SaturationUpID:
    case SaturationDownID:
    case ResetColorID:
        break;
    case PlayID:
        setPaused(false);
        break;
    case PauseID:
        setPaused(true);
        break;
    case PlayPauseID:
        setPaused(!paused_);
        break;
    case FrameStepID:
    case FrameStepBackupID:
        setPaused(true);
        // At the default 10 frames a second a step is 100 ms: from 950 it stops at the film's end,
        // 1000, not at 1050.
        base_ = qBound<qint64>(0, base_ + (Id == FrameStepID ? frame : -frame), Film.LengthMs);
        break;
    case IncreaseRate:
    case DecreaseRate:
        // Passing paused_ keeps the pause as it is but moves the time played so far into base_ at
        // the old speed; otherwise 400 ms played at speed 1 would count as 800 after doubling.
        setPaused(paused_);
        speed_ *= Id == IncreaseRate ? 2.0 : 0.5;
        break;
    case SeekToID:
        setPaused(paused_);
        base_ = qBound<qint64>(0, Value, Film.LengthMs);
        break;
    case ExitID:
        if (!IgnoresExit)
            QTimer::singleShot(0, this, [this] { end(); });
        break;
    case PlayStateID:
        QTimer::singleShot(0, this, [this] {
            if (open_ && !Hung)
                Q_EMIT PlayStateReported(paused_ ? kPlayStatePaused : kPlayStatePlaying, Position());
        });
        break;
    case MediaInfoID:
        QTimer::singleShot(0, this, [this] {
            if (open_ && !Hung)
                Q_EMIT MediaInfoReported(MediaInfoReply(Film.LengthMs, Film.Fps,
                                                        QFileInfo(LastStart.MediaFile).absoluteFilePath(),
                                                        Film.Width, Film.Height));
        });
        break;
    default:
        return false;
    }
    Commands.append({Id, Value});
    switch (Id) {
    case PlayID:
    case PauseID:
    case PlayPauseID:
    case FrameStepID:
    case FrameStepBackupID:
    case IncreaseRate:
    case DecreaseRate:
    case SeekToID:
        report();
        break;
    default:
        break;
    }
    return true;
}

void FakePlayer::report()
{
    // As the player's observed properties: one report for the changes of
    // one turn of the event loop.
    if (reportDue_)
        return;
    reportDue_ = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the signal, so a command sent by its receiver gets a report of its own.
        reportDue_ = false;
        if (open_ && !Hung)
            Q_EMIT PlayStateObserved(paused_ ? kPlayStatePaused : kPlayStatePlaying, Position());
    });
}

bool FakePlayer::SetOsdOverlay(int Id, const QString& AssEvents, int ResX, int ResY)
{
    if (!open_)
        return false;
    asked();
    if (AssEvents.isEmpty())
        Osd.remove(Id);
    else
        Osd.insert(Id, AssEvents);
    OsdSpace = QSize(ResX, ResY);
    ++OsdUpdates;
    return true;
}

bool FakePlayer::SendSubtitleFile(const QString& FileName)
{
    if (!open_ || FileName.isEmpty())
        return false;
    asked();
    SubtitleFiles.append(FileName);
    return true;
}

void FakePlayer::asked()
{
    if (!Hung || overdue_)
        return;
    overdue_ = true;
    QTimer::singleShot(qMax(AnswerWaitMs, 1), this, [this] {
        overdue_ = false;
        // Checked again after the wait, since the player may have recovered or ended by then;
        // failed_ holds Failed to one for each start.
        if (open_ && Hung && !failed_) {
            failed_ = true;
            Q_EMIT Failed();
        }
    });
}

void FakePlayer::Die()
{
    QTimer::singleShot(0, this, [this] { end(true); });
}

void FakePlayer::Terminate()
{
    if (started_)
        QTimer::singleShot(0, this, [this] { end(); });
}

void FakePlayer::end(bool Crashed)
{
    if (!started_)
        return;
    const bool wasOpen = open_;
    // Both flags fall before the signals, so receivers find the player stopped; wasOpen keeps what
    // the crash check needs.
    started_ = false;
    open_ = false;
    ping_->stop();
    if (Crashed && wasOpen && !failed_) {
        failed_ = true;
        Q_EMIT Failed();
    }
    Q_EMIT Finished();
}

bool FakePlayer::OpenPaused(const QString& MediaFile)
{
    PlayerStartInfo info;
    info.MediaFile = MediaFile;
    info.Paused = true;
    QSignalSpy opened(this, &PlayerBackend::Opened);
    return Start(info) && opened.wait(kPatientWaitMs);
}

} // namespace testsupport
