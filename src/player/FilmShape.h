// The shape a film is shown in. A film with non-square pixels (a 720 x 576
// DVD picture shown at 16:9) is stretched by the player to its display
// aspect ratio; what lies over the picture has to use that shape, not the
// stored size.
#pragma once

#include <QSize>
#include <QString>

// Width x Height shown at DisplayAspect (width / height): the height kept,
// the width rounded; the stored size when DisplayAspect is not above 0 or
// changes the width by less than a pixel.
QSize FilmDisplaySize(int Width, int Height, double DisplayAspect);

// The same for the first video stream of FileName, whose stored size is
// Width x Height, with the display aspect ratio the media-information
// library reads; the stored size when it reads none.
QSize FilmDisplaySizeOf(const QString& FileName, int Width, int Height);
