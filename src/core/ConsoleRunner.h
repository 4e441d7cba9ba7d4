// Runs one outside program (ffmpeg, the SUP exporter, a command the user
// typed) without a console window: the program and its arguments as a list,
// never a shell line built from file names. The run is event-driven, so the
// window stays responsive; the output comes line by line; a time-out and a
// cancel end the program together with the processes it started. A program
// that is missing, crashes, is stopped or exits with a code other than 0 is
// a failure.
#pragma once

#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QStringList>

class QTimer;

// How a run ended.
enum class RunStatus {
    NotRun,    // nothing was started yet
    Succeeded, // exit code 0
    Missing,   // the program could not be started (missing, not executable)
    Failed,    // exit code other than 0
    Crashed,   // ended by a signal nobody here sent
    TimedOut,  // ended by the time-out
    Cancelled, // ended by Cancel
};

struct RunResult {
    RunStatus Status = RunStatus::NotRun;
    int ExitCode = -1;      // the program's exit code when it exited normally, else -1
    QStringList OutputLines; // standard output and error as they came, the last kMaxOutputLines
    QString ErrorText;       // why the program could not be started

    bool Succeeded() const { return Status == RunStatus::Succeeded; }
};

class ConsoleRunner : public QObject {
    Q_OBJECT
public:
    // Lines kept in RunResult::OutputLines; OutputLine sees every line.
    static constexpr int kMaxOutputLines = 5000;
    // Time a program has to end after it was asked to, before it is killed.
    static constexpr int kGraceMs = 3000;

    explicit ConsoleRunner(QObject* Parent = nullptr);
    // A program still running is ended (with the processes it started).
    ~ConsoleRunner() override;

    // Ends the program after TimeoutMs milliseconds (0: no time-out). Applies
    // to the next Start.
    void SetTimeout(int TimeoutMs) { timeoutMs_ = TimeoutMs; }
    // The time a program has to end after a cancel or the time-out before it
    // is killed (kGraceMs unless set).
    void SetGraceTime(int Ms) { graceMs_ = Ms; }
    // The folder the program starts in ('' : this program's current folder).
    void SetWorkingDirectory(const QString& Dir) { workDir_ = Dir; }
    // The program reads keys from us (Interrupt) instead of an empty
    // standard input. Applies to the next Start.
    void SetKeyInput(bool On) { keyInput_ = On; }

    // Starts Program with Arguments, each passed to it verbatim. Returns at
    // once; Finished follows exactly once (also when the program is missing).
    // False, with nothing started, while a program runs.
    bool Start(const QString& Program, const QStringList& Arguments);
    // Asks the running program and the processes it started to end
    // (SIGTERM: ffmpeg then closes its output file properly) and kills them
    // when they have not ended after the grace time. Nothing when none runs.
    void Cancel();
    // Asks the running program to end by typing Keys to it ("q" for ffmpeg,
    // which then finishes its output file); the run counts as cancelled.
    // When it has not ended after the grace time it is asked as Cancel asks,
    // then killed. Nothing when none runs or it reads no keys (SetKeyInput).
    void Interrupt(const QByteArray& Keys);
    bool Running() const;
    // The process id of the running program, 0 when none runs.
    qint64 ProcessId() const;

    // Waits until the program has ended and Finished has been sent while the
    // event loop keeps running (windows repaint and take input, a cancel
    // button works), then returns the result. Returns at once when nothing
    // runs.
    const RunResult& WaitForEnd();

    // The result of the last run (Status NotRun while it runs).
    const RunResult& Result() const { return result_; }

Q_SIGNALS:
    // One line of output (standard output and error merged; a line ends at
    // LF, CR or CR LF, so progress lines rewritten in place arrive one by one).
    void OutputLine(const QString& Line);
    // The program has ended (or could not start); Result() holds the same.
    // It comes through the event loop, after the process's own handler has
    // returned (Running() is false already meanwhile).
    void Finished(const RunResult& Result);

private:
    void readOutput();
    void takeLine(const QByteArray& Bytes);
    void flushOutput();
    void stop(RunStatus Why);
    void signalGroup(int Signal);
    void finish(RunStatus Status, int ExitCode);

    QProcess* process_ = nullptr;
    QTimer* timeout_ = nullptr;
    QTimer* grace_ = nullptr;
    int timeoutMs_ = 0;
    int graceMs_ = kGraceMs;
    QString workDir_;
    qint64 pid_ = 0;
    RunStatus stopReason_ = RunStatus::NotRun;
    QByteArray pending_;
    bool pendingCR_ = false;
    RunResult result_;
    bool running_ = false;
    int finishesPending_ = 0; // Finished posted, not sent yet
    bool keyInput_ = false;
    bool interrupted_ = false; // the grace time runs after typed keys
};
