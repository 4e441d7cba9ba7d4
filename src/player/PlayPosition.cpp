/*
 * Works out the film's present position and answers questions about positions and time lines.
 * Observe stores a report and restarts the clock from which PositionMs carries it forward.
 * TraceEntryIndex scans the whole list, while TraceIndex narrows the candidates and puts them to
 * the same text test. The index keeps only starts and entry numbers, so Build has to run again
 * after the list changes.
 */
#include "player/PlayPosition.h"

#include "core/TimeCode.h"

#include <algorithm>
#include <climits>

void PlayPosition::Observe(quint32 State, qint64 PositionMs)
{
    state_ = State;
    reported_ = qMax<qint64>(0, PositionMs);
    since_.restart();
}

void PlayPosition::Reset()
{
    state_ = 0;
    reported_ = 0;
    since_.invalidate();
}

qint64 PlayPosition::PositionMs() const
{
    qint64 ms = reported_;
    // Only a playing film moves on: a report of 10000 ms gives 10400 after 400 ms, but stays 10000
    // when paused or when no report has come.
    if (state_ != 0 && state_ != 1 && since_.isValid())
        ms += since_.elapsed();
    if (LengthMs > 0)
        ms = qMin(ms, LengthMs);
    return ms;
}

int TraceEntryIndex(const QStringList& TimeList, const QString& Position)
{
    for (int i = 0; i < TimeList.size(); ++i) {
        const QString start = GetStartTime(TimeList[i]);
        if (start <= Position && GetEndTime(TimeList[i]) >= Position && TimeStrDiff(Position, start) <= 500)
            return i;
    }
    return -1;
}

namespace {

// The start's milliseconds when it reads "hh:mm:ss,zzz" (minutes and
// seconds below 60), else -1.
int NormalStartMs(QStringView S)
{
    if (S.size() != 12 || S[2] != u':' || S[5] != u':' || S[8] != u',')
        return -1;
    int v[4] = {0, 0, 0, 0};
    const int from[4] = {0, 3, 6, 9};
    const int width[4] = {2, 2, 2, 3};
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < width[k]; ++i) {
            const QChar c = S[from[k] + i];
            if (c < u'0' || c > u'9')
                return -1;
            v[k] = v[k] * 10 + (c.unicode() - u'0');
        }
    if (v[1] > 59 || v[2] > 59)
        return -1;
    // "01:02:03,456" gives 3723456; the largest value, for 99 hours, still fits an int.
    return ((v[0] * 60 + v[1]) * 60 + v[2]) * 1000 + v[3];
}

// This must stay the same test as in TraceEntryIndex, or Find and the full scan would disagree.
bool Shows(const QString& TimeLine, const QString& Position)
{
    const QString start = GetStartTime(TimeLine);
    return start <= Position && GetEndTime(TimeLine) >= Position && TimeStrDiff(Position, start) <= 500;
}

} // namespace

void TraceIndex::Build(const QStringList& TimeList)
{
    starts_.clear();
    odd_.clear();
    starts_.reserve(size_t(TimeList.size()));
    for (int i = 0; i < TimeList.size(); ++i) {
        const int ms = NormalStartMs(QStringView(TimeList[i]).left(12));
        if (ms >= 0)
            starts_.emplace_back(ms, i);
        else
            odd_.push_back(i);
    }
    std::sort(starts_.begin(), starts_.end());
    built_ = true;
}

void TraceIndex::Drop()
{
    built_ = false;
    starts_.clear();
    odd_.clear();
}

int TraceIndex::Find(const QStringList& TimeList, const QString& Position) const
{
    int best = -1;
    const auto take = [&](int Entry) {
        // Candidates come in order of time, not of the list, so the smallest entry number is kept
        // to match the full scan. The size test covers a list that has become shorter since Build.
        if ((best < 0 || Entry < best) && Entry < TimeList.size() && Shows(TimeList[Entry], Position))
            best = Entry;
    };
    const int pos = NormalStartMs(Position);
    if (pos < 0) {
        // A position in another form: the text rules decide, entry by entry.
        for (int i = 0; i < TimeList.size(); ++i)
            take(i);
        return best;
    }
    // Only a start within the half second before Position can show.
    auto it = std::lower_bound(starts_.begin(), starts_.end(), std::make_pair(pos - 500, -1));
    // The -1 sorts before every entry number, so a start exactly 500 ms back is included: for
    // 10000 the starts from 9500 to 10000 are tried.
    for (; it != starts_.end() && it->first <= pos; ++it)
        take(it->second);
    for (int i : odd_)
        take(i);
    return best;
}

int TraceIndex::NextStart(int Ms) const
{
    // INT_MAX places the search behind all entries that start at Ms itself, so only a later start
    // is found.
    const auto it = std::upper_bound(starts_.begin(), starts_.end(), std::make_pair(Ms, INT_MAX));
    return it == starts_.end() ? -1 : it->first;
}

bool SeekOutOfRange(const QString& TimeStr, const QString& StopTimeStr)
{
    const int stop = TimeStrToMs(StopTimeStr);
    // A seek to exactly the film's length is still in range.
    return stop > 0 && TimeStrToMs(TimeStr) > stop;
}

bool GetPlayThisSpan(int PlayType, const QStringList& TimeList, int Current, const QList<int>& Selected,
                     int GoToBeforeDelay, PlayThisSpan& Span)
{
    if (PlayType == 1) {
        if (Current < 0 || Current >= TimeList.size())
            return false;
        Span.Seek = GetStartTime(TimeList[Current]);
        Span.Stop = GetEndTime(TimeList[Current]);
        return true;
    }
    if (PlayType != 2)
        return false;
    QString start, stop;
    bool any = false;
    for (int i : Selected) {
        // Indexes outside the list are skipped; if none remains, the result is false and Span is
        // left untouched.
        if (i < 0 || i >= TimeList.size())
            continue;
        const QString s = GetStartTime(TimeList[i]);
        const QString e = GetEndTime(TimeList[i]);
        if (!any || s < start)
            start = s;
        if (!any || e > stop)
            stop = e;
        any = true;
    }
    if (!any)
        return false;
    // With a delay of 1000, a start at 10 s gives a Seek of 11.5 s, and the caller's move back
    // lands at 10.5 s.
    Span.Seek = IncTimeStr(start, GoToBeforeDelay + 500);
    Span.Stop = IncTimeStr(stop, -500);
    return true;
}

bool PlayThisReached(const QString& Position, const QString& Stop)
{
    // Compared as text, so both need the same form. A Stop of 00:00:20,000 is reached from
    // 00:00:19,850 on.
    return Position >= IncTimeStr(Stop, -150);
}
