// The point picked on the film and the flags the video overlay shares with
// the tool windows that place things on the picture: a tool puts its current
// point into ModifyCoor; a press on the video copies it into VideoCoor; a long
// press moves it with the mouse; at the release VideoCoor.Enabled is set and
// ModifyCoor takes the picked point. The tool takes the point and clears
// VideoCoor.Enabled.
#pragma once

#include "core/WindowRoutines.h"

#include <QPoint>

struct TVideoPick {
    TCoordinate VideoCoor;  // the point being picked, in script pixels
    TCoordinate ModifyCoor; // the tool's current point
    // The tool drags lines instead of picking a point.
    bool LineScaleMoveMode = false;
    // The last long press ended somewhere else than it started.
    bool PosChangedByUser = false;
    // Script pixels of the last left press and release on the video.
    QPoint MouseDownPoint;
    QPoint MouseUpPoint;
};
