// What the editor knows of the playing film between the player's reports:
// the last reported play state and position, carried forward with a
// monotonic clock while playing, so the position is answered at once and
// never waits for the player. Also the pure rules built on positions: which
// entry is being shown, the span a play-this command plays, and the seek
// range test.
#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <utility>
#include <vector>

class PlayPosition {
public:
    // A report of the player: State 1 paused, other non-zero values playing.
    void Observe(quint32 State, qint64 PositionMs);
    // No report yet (a new start).
    void Reset();
    // 0 until the first report.
    quint32 State() const { return state_; }
    bool Paused() const { return state_ == 1; }
    // The position now: the last report, plus the time since while playing,
    // never beyond LengthMs when that is known (> 0).
    qint64 PositionMs() const;
    qint64 LengthMs = 0;

private:
    quint32 state_ = 0;
    qint64 reported_ = 0;
    QElapsedTimer since_;
};

// The entry being shown at Position: the first entry of TimeList whose start
// <= Position <= end (time strings compared as text) and whose start lies at
// most 500 ms before Position; -1 when none.
int TraceEntryIndex(const QStringList& TimeList, const QString& Position);

// TraceEntryIndex answered from the time lines sorted by start once, so a
// tick looks at the few entries starting in the last half second instead of
// every entry.
class TraceIndex {
public:
    // Sorts TimeList's starts; Find then answers for that list.
    void Build(const QStringList& TimeList);
    bool Built() const { return built_; }
    void Drop();
    // TraceEntryIndex(TimeList, Position) for the list it was built from.
    int Find(const QStringList& TimeList, const QString& Position) const;
    // The first start after Ms among the starts in the form "hh:mm:ss,zzz",
    // -1 when none; starts in other forms are not known by time.
    int NextStart(int Ms) const;
    bool HasOtherStarts() const { return !odd_.empty(); }

private:
    bool built_ = false;
    // (start in ms, entry) of the starts in the form "hh:mm:ss,zzz", whose
    // text order is their time order; any other start is looked at always.
    std::vector<std::pair<int, int>> starts_;
    std::vector<int> odd_;
};

// A seek to TimeStr lies beyond the film of length StopTimeStr. Times are
// compared as numbers; a length not yet known (empty or zero) lets every
// seek through.
bool SeekOutOfRange(const QString& TimeStr, const QString& StopTimeStr);

// What a play-this command plays: PlayType 1 the entry Current, 2 the span of
// the entries Selected (smallest start to largest end, then 500 ms in at the
// start, adding GoToBeforeDelay, and 500 ms short at the end). Seek is where
// to seek before moving by -GoToBeforeDelay; Stop where playing pauses.
// False when there is nothing to play.
struct PlayThisSpan {
    QString Seek;
    QString Stop;
};
bool GetPlayThisSpan(int PlayType, const QStringList& TimeList, int Current, const QList<int>& Selected,
                     int GoToBeforeDelay, PlayThisSpan& Span);

// The play-this timer pauses once Position reaches Stop less 150 ms.
bool PlayThisReached(const QString& Position, const QString& Stop);
