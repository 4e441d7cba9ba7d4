// The color picker's rules apart from the screen: colors are 0x00BBGGRR
// (red in the low byte), shown as six hex digits BBGGRR and as components.
#pragma once

#include <QChar>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

// Six upper-case hex digits, blue first.
QString ColorHexText(int Color);
// The typed text (blanks count as 0 digits); Old when it is no hex number.
int ColorFromHexText(const QString& Text, int Old);
int ColorRed(int Color);
int ColorGreen(int Color);
int ColorBlue(int Color);
// Keys the hex field lets through: Backspace, 0-9, a-f in any case.
bool HexKeyAccepted(QChar Key);
// The screen block the magnifier of size Image shows three times enlarged,
// centred on the cursor at P.
QRect MagnifierSource(QPoint P, QSize Image);
