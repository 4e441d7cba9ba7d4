#include "core/ConsoleRunner.h"

#include <QEventLoop>
#include <QTimer>

#include <cerrno>
#include <signal.h>
#include <unistd.h>

ConsoleRunner::ConsoleRunner(QObject* Parent)
    : QObject(Parent)
    , timeout_(new QTimer(this))
    , grace_(new QTimer(this))
{
    timeout_->setSingleShot(true);
    grace_->setSingleShot(true);
    connect(timeout_, &QTimer::timeout, this, [this] { stop(RunStatus::TimedOut); });
    connect(grace_, &QTimer::timeout, this, [this] {
        if (!interrupted_)
            return signalGroup(SIGKILL);
        interrupted_ = false;
        signalGroup(SIGTERM);
        grace_->start(graceMs_);
    });
}

ConsoleRunner::~ConsoleRunner()
{
    if (!process_)
        return;
    process_->disconnect(this);
    if (running_) {
        signalGroup(SIGKILL);
        process_->waitForFinished(kGraceMs);
    }
}

bool ConsoleRunner::Start(const QString& Program, const QStringList& Arguments)
{
    if (running_)
        return false;
    if (process_) {
        process_->disconnect(this);
        process_->deleteLater();
    }
    result_ = RunResult();
    pending_.clear();
    pendingCR_ = false;
    stopReason_ = RunStatus::NotRun;
    interrupted_ = false;
    pid_ = 0;

    process_ = new QProcess(this);
    process_->setProcessChannelMode(QProcess::MergedChannels);
    if (!keyInput_)
        process_->setStandardInputFile(QProcess::nullDevice());
    if (!workDir_.isEmpty())
        process_->setWorkingDirectory(workDir_);
    // A group of its own: a time-out or a cancel reaches the processes the
    // program starts as well (a shell line's commands, encoder helpers).
    process_->setChildProcessModifier([] { ::setpgid(0, 0); });
    connect(process_, &QProcess::readyReadStandardOutput, this, &ConsoleRunner::readOutput);
    connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError Error) {
        if (Error != QProcess::FailedToStart || !running_)
            return;
        result_.ErrorText = process_->errorString();
        finish(RunStatus::Missing, -1);
    });
    connect(process_, &QProcess::finished, this, [this](int ExitCode, QProcess::ExitStatus Status) {
        if (!running_)
            return;
        readOutput();
        const bool normal = Status == QProcess::NormalExit;
        RunStatus how = stopReason_;
        if (how == RunStatus::NotRun)
            how = !normal ? RunStatus::Crashed : ExitCode == 0 ? RunStatus::Succeeded : RunStatus::Failed;
        finish(how, normal ? ExitCode : -1);
    });

    running_ = true;
    if (timeoutMs_ > 0)
        timeout_->start(timeoutMs_);
    process_->start(Program, Arguments);
    if (running_ && process_->state() != QProcess::NotRunning) {
        pid_ = process_->processId();
        // The parent sets the group too, so that a cancel right away finds it
        // (fails harmlessly once the child has done so and started the program).
        if (pid_ > 0)
            ::setpgid(pid_t(pid_), pid_t(pid_));
    }
    return true;
}

void ConsoleRunner::Cancel()
{
    stop(RunStatus::Cancelled);
}

void ConsoleRunner::Interrupt(const QByteArray& Keys)
{
    if (!running_ || !keyInput_ || stopReason_ != RunStatus::NotRun)
        return;
    stopReason_ = RunStatus::Cancelled;
    timeout_->stop();
    process_->write(Keys);
    interrupted_ = true;
    grace_->start(graceMs_);
}

bool ConsoleRunner::Running() const
{
    return running_;
}

qint64 ConsoleRunner::ProcessId() const
{
    return running_ ? pid_ : 0;
}

const RunResult& ConsoleRunner::WaitForEnd()
{
    // Also until the news of the end has gone out.
    if (!running_ && finishesPending_ == 0)
        return result_;
    QEventLoop loop;
    connect(this, &ConsoleRunner::Finished, &loop, [this, &loop] {
        if (!running_ && finishesPending_ == 0)
            loop.quit();
    });
    loop.exec();
    return result_;
}

void ConsoleRunner::stop(RunStatus Why)
{
    if (!running_ || stopReason_ != RunStatus::NotRun)
        return;
    stopReason_ = Why;
    timeout_->stop();
    signalGroup(SIGTERM);
    grace_->start(graceMs_);
}

void ConsoleRunner::signalGroup(int Signal)
{
    if (!process_ || process_->state() == QProcess::NotRunning)
        return;
    if (pid_ > 0 && ::kill(-pid_t(pid_), Signal) == 0)
        return;
    // Not started far enough to have its group yet: the program alone.
    if (Signal == SIGKILL)
        process_->kill();
    else
        process_->terminate();
}

void ConsoleRunner::readOutput()
{
    if (!process_)
        return;
    const QByteArray bytes = process_->readAllStandardOutput();
    qsizetype begin = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (c == '\n' && pendingCR_) { // the LF of a CR LF: that line has ended
            pendingCR_ = false;
            begin = i + 1;
            continue;
        }
        pendingCR_ = false;
        if (c != '\n' && c != '\r')
            continue;
        pending_ += bytes.mid(begin, i - begin);
        takeLine(pending_);
        pending_.clear();
        pendingCR_ = c == '\r';
        begin = i + 1;
    }
    pending_ += bytes.mid(begin);
}

void ConsoleRunner::takeLine(const QByteArray& Bytes)
{
    const QString line = QString::fromLocal8Bit(Bytes);
    result_.OutputLines.append(line);
    if (result_.OutputLines.size() > kMaxOutputLines)
        result_.OutputLines.removeFirst();
    Q_EMIT OutputLine(line);
}

void ConsoleRunner::flushOutput()
{
    if (!pending_.isEmpty()) {
        takeLine(pending_);
        pending_.clear();
    }
}

void ConsoleRunner::finish(RunStatus Status, int ExitCode)
{
    timeout_->stop();
    grace_->stop();
    interrupted_ = false;
    // A stopped run leaves nothing behind: what the program started and
    // that outlived it goes too (the group keeps its id while it has members).
    if (stopReason_ != RunStatus::NotRun && pid_ > 0)
        ::kill(-pid_t(pid_), SIGKILL);
    flushOutput();
    running_ = false;
    pid_ = 0;
    result_.Status = Status;
    result_.ExitCode = ExitCode;
    // Told once the process's handler has returned: a receiver may open a
    // box, and its event loop must not run inside that handler.
    ++finishesPending_;
    QMetaObject::invokeMethod(
        this,
        [this, result = result_] {
            --finishesPending_;
            Q_EMIT Finished(result);
        },
        Qt::QueuedConnection);
}

#include "moc_ConsoleRunner.cpp"
