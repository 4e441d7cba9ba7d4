// Value readers of SSA/ASS style lines: colour texts and integer parts.
#pragma once

#include <QString>

// Alpha and colour (0xBBGGRR) of an SSA/ASS colour text ("&HAABBGGRR",
// "&HBBGGRR" or a decimal number); Color 0 when it cannot be read.
struct AssColor {
    int Alpha = 0;
    int Color = 0;
};
AssColor AssColorToColor(const QString& S);
// The text before the first "." read as an integer, 0 when it is not one.
int IntPart(const QString& S);
