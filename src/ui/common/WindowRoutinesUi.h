// Window, screen and tool-button routines that need widgets; the arithmetic
// behind them lives in core/WindowRoutines.h.
#pragma once

#include "core/WindowRoutines.h"

#include <QColor>
#include <QString>

class QFontMetrics;
class QObject;
class QScreen;
class QWidget;

// True when Control is a widget inside Parent, at any depth (Parent itself
// does not count); false when either is null.
bool IsChildControl(const QWidget* Parent, const QObject* Control);

// True when the widget under the mouse cursor is Wnd or lies inside it.
bool IsMouseOverWindow(const QWidget* Wnd);

// Brightness 0..255 of a color (see the core routine).
int ColorBrightness(const QColor& Color);

// The primary screen's scale in percent (logical pixels per inch / 96 * 100).
int GetScreenScale();

// Width in pixels of Text in the font FontName of character height Size
// pixels, normal weight, no italic, underline or strike-out.
int GetFontTextWidth(const QString& Text, const QString& FontName, int Size);

// The text width of Text in Metrics * Numerator / the screen's pixels per
// inch, rounded: 96 gives widths at 96 pixels per inch.
int ScaledTextWidth(const QFontMetrics& Metrics, const QString& Text, int Numerator);

// Shrinks Form into the work area of Monitor (the form's own screen when
// null), maximises it when it then fills the work area, else moves it back
// inside the work area.
void FitFormToMonitor(QWidget* Form, QScreen* Monitor);

// Tool buttons that are direct children of Parent: drawn flat (raised only
// under the mouse) or as normal buttons.
void SetSpeedButtonsFlat(QWidget* Parent, bool Flat);
// Tool buttons that are direct children of Parent: no caption, tool tip kept.
void ClearSpeedButtonsCaption(QWidget* Parent);
