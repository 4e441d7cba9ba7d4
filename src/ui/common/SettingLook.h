// Colors and fonts as the settings hold them (color numbers 0x00BBGGRR or
// the system's window color, FontSetting) turned into the palette and font
// of a widget, and back.
#pragma once

#include "editor/Settings.h"

#include <QColor>
#include <QFont>

class QPalette;
class QWidget;

// A color number of the settings as a color; System stands for the
// system's window color.
QColor SettingColor(int Value, const QColor& System);
// The color number of a color.
int ColorSetting(const QColor& Color);
// The font a setting names, based on Base (family and size when set).
QFont SettingFont(const FontSetting& Font, const QFont& Base);
// Gives W the font F with its color as the text color and BackColor as
// the background of its text area.
void ApplyFont(QWidget* W, const FontSetting& F, int BackColor);
// Gives W the palette P, the viewport of a scrolled pane too.
void SetPanePalette(QWidget* W, const QPalette& P);
// The font dialog over Parent opened on Font (titled Title when given):
// false when cancelled; else Opened is what it showed at first (another font
// where this system lacks Font, the regular face of a font without a bold
// one) and Chosen what it closed on. Callers take only what differs: what the
// user changed.
bool RunFontDialog(QWidget* Parent, const QFont& Font, const QString& Title, QFont& Opened, QFont& Chosen);
// Lets the user choose Font in the font dialog over Parent (titled Title when
// given): the name and size the user changed are taken, true after OK.
bool ChooseFontSetting(QWidget* Parent, FontSetting& Font, const QString& Title = QString());
