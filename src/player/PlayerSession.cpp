#include "player/PlayerSession.h"

#include "core/FileRoutines.h"
#include "core/MsgBox.h"

#include <QTimer>

namespace {

const QString kProgramCaption = QStringLiteral("Lumetra");

} // namespace

PlayerSession::PlayerSession(PlayerSessionHost& Host, QObject* MessageOwner, QObject* Parent)
    : QObject(Parent), host_(Host), messageOwner_(MessageOwner)
{
    openTimer_ = new QTimer(this);
    openTimer_->setSingleShot(true);
    connect(openTimer_, &QTimer::timeout, this, &PlayerSession::failStart);
    exitTimer_ = new QTimer(this);
    exitTimer_->setSingleShot(true);
    // Queued: what the closing sets off (the next film's choice) runs after
    // the timer's handler has returned.
    connect(exitTimer_, &QTimer::timeout, this, [this] {
        // It did not exit when told (unless its end came meanwhile).
        if (state_ != State::Closing)
            return;
        release(true);
        finishClose();
    }, Qt::QueuedConnection);
}

PlayerSession::~PlayerSession()
{
    // A player still running ends with the window.
    if (player_)
        player_->Terminate();
}

PlayerBackend* PlayerSession::Player() const
{
    return state_ == State::Running ? player_.data() : nullptr;
}

bool PlayerSession::Running() const
{
    return state_ == State::Running && player_ && player_->Running();
}

bool PlayerSession::Start(const PlayerStartInfo& Params, const QString& FilmName)
{
    if (state_ != State::Idle)
        return false;
    PlayerBackend* p = host_.NewPlayer(this);
    if (p)
        p->AnswerWaitMs = Times.AnswerMs;
    if (!p || !p->Start(Params)) {
        if (p)
            p->deleteLater();
        Q_EMIT StartFailed();
        MsgBox(messageOwner_, kProgramCaption, MB_ICONERROR, InterfaceText(QStringLiteral("运行mpv失败！ ")));
        return false;
    }
    player_ = p;
    filmName_ = FilmName;
    state_ = State::Starting;
    // While a report is handled the player stays: a box opened by a
    // receiver runs an event loop, in which the player may be let go.
    const auto handled = [this](void (PlayerSession::*Handler)()) {
        return [this, Handler] {
            ++handling_;
            (this->*Handler)();
            if (--handling_ == 0)
                deleteReleased();
        };
    };
    connect(p, &PlayerBackend::Opened, this, handled(&PlayerSession::opened));
    connect(p, &PlayerBackend::OpenFailed, this, handled(&PlayerSession::failStart));
    connect(p, &PlayerBackend::Failed, this, handled(&PlayerSession::failed));
    connect(p, &PlayerBackend::Finished, this, handled(&PlayerSession::finished));
    // The player gives up on its own open wait; this is the last resort.
    openTimer_->start(Params.OpenWaitMs + Times.OpenSlackMs);
    return true;
}

void PlayerSession::opened()
{
    if (state_ != State::Starting)
        return;
    openTimer_->stop();
    state_ = State::Running;
    player_->SendCommand(DoNothing);
    Q_EMIT Opened(player_);
}

void PlayerSession::failStart()
{
    if (state_ != State::Starting)
        return;
    openTimer_->stop();
    release(true);
    state_ = State::Idle;
    Q_EMIT StartFailed();
    // Told once the report or the timer that brought the news has returned,
    // and after any command under way.
    const QString text = ShortenPath(filmName_) + InterfaceText(QStringLiteral(" 播放失败！ "));
    host_.WhenFree(this, [this, text] { MsgBox(messageOwner_, kProgramCaption, MB_ICONERROR, text); });
}

void PlayerSession::failed()
{
    // A player failing while it is closed on request is no news.
    if (state_ != State::Running)
        return;
    Close(true);
    // Asked once the window has let go of the player, outside its report,
    // and after any command under way: a yes starts the film again, which
    // must not happen in the middle of the command's work.
    host_.WhenFree(this, [this] {
        if (state_ == State::Idle && host_.AskRestart())
            host_.PlayAgain();
    });
}

void PlayerSession::finished()
{
    switch (state_) {
    case State::Starting:
        failStart();
        break;
    case State::Running:
        // It quit by itself (a crash reports Failed first).
        Close(true);
        break;
    case State::Closing:
        release(false);
        finishClose();
        break;
    case State::Idle:
        break;
    }
}

void PlayerSession::Close(bool Terminate)
{
    if (state_ == State::Idle || state_ == State::Closing || announcing_)
        return;
    openTimer_->stop();
    // The window lets go of the player; it is still there meanwhile.
    announcing_ = true;
    Q_EMIT Closing();
    announcing_ = false;
    if (state_ == State::Running && !Terminate && player_ && player_->ProcessId() != 0) {
        state_ = State::Closing;
        // It ends within the exit wait, or is ended then.
        if (player_->SendCommand(ExitID)) {
            exitTimer_->start(Times.ExitMs);
            return;
        }
    }
    release(true);
    finishClose();
}

void PlayerSession::release(bool Terminate)
{
    if (!player_)
        return;
    player_->disconnect(this);
    if (Terminate && player_->ProcessId() != 0)
        player_->Terminate();
    if (handling_ > 0)
        released_.append(player_);
    else
        player_->deleteLater();
    player_ = nullptr;
}

void PlayerSession::deleteReleased()
{
    for (const QPointer<PlayerBackend>& p : std::exchange(released_, {}))
        if (p)
            p->deleteLater();
}

void PlayerSession::finishClose()
{
    exitTimer_->stop();
    state_ = State::Idle;
    Q_EMIT Closed();
}

#include "moc_PlayerSession.cpp"
