// Value readers of SSA/ASS style lines: colour texts and integer parts; the
// keys a number field of a style takes.
#pragma once

#include <QChar>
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

// Keys a number field of a style lets through: Backspace, "." and the digits
// 0 to 9 (a digit of another script reads as no number); every other
// character is dropped.
bool StyleNumberKeyAccepted(QChar Key);
