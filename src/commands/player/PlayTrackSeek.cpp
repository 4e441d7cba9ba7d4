/*
 * Turns mouse positions on the bar into film times and sends them to the player. A press and a
 * move set OnDown and OnMove, and AfterMessage combines them into the drag flag, which is kept in
 * the player control. While that flag is set, PositionChanged seeks at each change; LeftButtonUp
 * ends the drag with one last seek.
 */
#include "commands/player/PlayTrackSeek.h"

#include "core/TextItems.h"
#include "core/TimeCode.h"
#include "editor/Editor.h"
#include "editor/PlayerControl.h"

#include <QTime>

#include <cmath>

namespace {

} // namespace

PlayTrackSeek::PlayTrackSeek(Editor& Ed) : ed_(Ed) {}

int PlayTrackSeek::PositionAt(double X, int BarLeft, int BarWidth, int Maximum)
{
    // A bar 15 pixels wide or less has no span to divide by and gives 0. With BarLeft 0, BarWidth
    // 215 and Maximum 1000, X 106 gives (106 - 6) / 200 x 1000 = 500.
    const double span = BarWidth - 15;
    if (span <= 0)
        return 0;
    const double p = (X - BarLeft - 6) / span * Maximum;
    if (!std::isfinite(p))
        return 0;
    return int(qBound<qint64>(0, RoundEven(p), qint64(Maximum)));
}

QString PlayTrackSeek::DragTime(const QString& Duration, int Position, int Maximum)
{
    if (Duration.isEmpty() || Maximum <= 0)
        return QString();
    const float ratio = float(Position) / float(Maximum);
    return MsToTimeStr(int(RoundEven(double(TimeStrToMs(Duration)) * ratio)));
}

QString PlayTrackSeek::ReleaseTime(const QString& Duration, int Position, int Maximum)
{
    // Cutting to whole seconds makes the two times differ: for 100500 ms at 500 of 1000, DragTime
    // works out 50250 ms, this one 50000 ms.
    const QString seconds = Duration.left(8);
    if (seconds.isEmpty() || Maximum <= 0)
        return QString();
    const QTime t = QTime::fromString(seconds, QStringLiteral("hh:mm:ss"));
    const int ms = t.isValid() ? t.msecsSinceStartOfDay() : 0;
    return MsToTimeStr(int(RoundEven(double(ms) * (double(Position) / Maximum))));
}

bool PlayTrackSeek::OnDrop() const
{
    return PlayerControlOf(ed_).PlayTrackBarOnDrop;
}

bool PlayTrackSeek::LeftButtonDown(int UnderCursor, int& Position)
{
    OnDown = true;
    Position = UnderCursor;
    return !OnMove;
}

int PlayTrackSeek::ReleasePosition(int UnderCursor, int Position) const
{
    return OnDrop() || ed_.PlayMedia.StopTimeStr.left(8).isEmpty() ? Position : UnderCursor;
}

QString PlayTrackSeek::LeftButtonUp(int UnderCursor, int& Position)
{
    QString sought;
    const QString duration = ed_.PlayMedia.StopTimeStr;
    // Must come before the flags are cleared, since ReleasePosition reads the drag flag to choose
    // between the thumb and the cursor.
    Position = ReleasePosition(UnderCursor, Position);
    // The drag is over before the seek: the bar then shows where it landed.
    OnDown = false;
    OnMove = false;
    PlayerControlOf(ed_).PlayTrackBarOnDrop = false;
    if (!duration.left(8).isEmpty()) {
        sought = ReleaseTime(duration, Position);
        PlayerControlOf(ed_).MPCGoToTime(sought, 0);
    }
    return sought;
}

void PlayTrackSeek::AfterMessage()
{
    PlayerControlOf(ed_).PlayTrackBarOnDrop = OnDown && OnMove;
}

QString PlayTrackSeek::PositionChanged(int Position)
{
    return OnDrop() ? ShowPlayTrackBarTime(Position) : QString();
}

QString PlayTrackSeek::ShowPlayTrackBarTime(int Position)
{
    const QString t = DragTime(ed_.PlayMedia.StopTimeStr, Position);
    if (t.isEmpty())
        return t;
    PlayerControlOf(ed_).MPCGoToTime(t, 0);
    return t;
}
