/*
 * Works out the size a picture is shown at, keeping its height; the file-based function hands over
 * 0 when it reads no aspect ratio, which gives back the stored size.
 */
#include "player/FilmShape.h"

#include "platform/MediaInfoFile.h"

#include <cmath>

QSize FilmDisplaySize(int Width, int Height, double DisplayAspect)
{
    if (!(DisplayAspect > 0) || !std::isfinite(DisplayAspect) || Width <= 0 || Height <= 0)
        return QSize(Width, Height);
    // 720 x 576 at 1.778: 576 * 1.778 = 1024.1, so 1024 x 576. The upper limit keeps the rounded
    // width well within an int.
    const double shown = Height * DisplayAspect;
    if (std::abs(shown - Width) < 1 || shown > 1e6)
        return QSize(Width, Height);
    return QSize(int(std::lround(shown)), Height);
}

QSize FilmDisplaySizeOf(const QString& FileName, int Width, int Height)
{
    MediaInfoFile mi;
    if (FileName.isEmpty() || !mi.Open(FileName))
        return QSize(Width, Height);
    bool ok = false;
    const double aspect = mi.Get(MediaInfoFile::Video, 0, QStringLiteral("DisplayAspectRatio")).toDouble(&ok);
    return FilmDisplaySize(Width, Height, ok ? aspect : 0);
}
