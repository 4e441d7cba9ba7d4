// An in-process stand-in for the film player, for tests of everything that
// drives one: it keeps the same contract as MpvPlayer (reports arrive later,
// through the event loop; the play state is reported unasked when the film
// opens and when a command changes it, while the position runs on between
// reports) over a film that exists only as its numbers and a play clock.
// Tests can make it hang or die and read back what it was sent.
#pragma once

#include "player/PlayerBackend.h"

#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QPair>
#include <QSize>

class QTimer;

namespace testsupport {

struct TFakeFilm {
    qint64 LengthMs = 1000;
    double Fps = 10;
    int Width = 64;
    int Height = 48;
};

class FakePlayer : public PlayerBackend {
public:
    explicit FakePlayer(QObject* Parent = nullptr);

    bool Start(const PlayerStartInfo& Params) override;
    // Starts paused on MediaFile (a file, or a disc's folder; it must exist)
    // and waits until the film is open; false when it does not open.
    bool OpenPaused(const QString& MediaFile);
    bool Running() const override { return open_; }
    qint64 ProcessId() const override;
    bool SendCommand(quint32 Id, qint64 Value = 0) override;
    bool SendSubtitleFile(const QString& FileName) override;
    void Terminate() override;
    bool SetOsdOverlay(int Id, const QString& AssEvents, int ResX, int ResY) override;

    // The play position now, and whether it is paused.
    qint64 Position() const;
    bool Paused() const { return paused_; }

    TFakeFilm Film;
    // The player program "is missing": Start fails.
    bool ProgramMissing = false;
    // The player no longer answers: no reports, and the ping or a command
    // sent while it hangs is overdue after AnswerWaitMs (Failed, unless it
    // answers again by then).
    bool Hung = false;
    // The process crashes (Failed, then Finished), later, as a report does.
    void Die();
    // The film never opens (whoever waits for it gives up).
    bool NeverOpens = false;
    // It takes the exit command but goes on running.
    bool IgnoresExit = false;
    // What it was given: the last start, every command taken (id, value) and
    // every subtitle file handed over.
    PlayerStartInfo LastStart;
    QList<QPair<quint32, qint64>> Commands;
    QStringList SubtitleFiles;
    // What the on-screen display shows: the text of each overlay id (none
    // once removed), its coordinate space, and how many times it was set.
    QMap<int, QString> Osd;
    QSize OsdSpace;
    int OsdUpdates = 0;

private:
    void setPaused(bool Paused);
    void end(bool Crashed = false);
    void report();
    // A command reached the player: a hung one leaves it unanswered.
    void asked();

    QTimer* ping_;        // runs while the film is open
    bool started_ = false;
    bool open_ = false;
    bool paused_ = false;
    bool reportDue_ = false;
    bool overdue_ = false; // an unanswered command's wait runs
    bool failed_ = false;
    double speed_ = 1;
    qint64 base_ = 0;      // the position when the clock last started
    QElapsedTimer clock_;  // runs while playing
};

} // namespace testsupport
