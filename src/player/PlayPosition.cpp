#include "player/PlayPosition.h"

#include "core/TimeCode.h"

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

bool SeekOutOfRange(const QString& TimeStr, const QString& StopTimeStr)
{
    const int stop = TimeStrToMs(StopTimeStr);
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
    Span.Seek = IncTimeStr(start, GoToBeforeDelay + 500);
    Span.Stop = IncTimeStr(stop, -500);
    return true;
}

bool PlayThisReached(const QString& Position, const QString& Stop)
{
    return Position >= IncTimeStr(Stop, -150);
}
