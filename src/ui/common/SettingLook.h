// Colours and fonts as the settings hold them (colour numbers 0x00BBGGRR or
// the system's window colour, FontSetting) turned into the palette and font
// of a widget, and back.
#pragma once

#include "editor/Settings.h"

#include <QColor>
#include <QFont>

class QWidget;

// A colour number of the settings as a colour; System stands for the
// system's window colour.
QColor SettingColor(int Value, const QColor& System);
// The colour number of a colour.
int ColorSetting(const QColor& Color);
// The font a setting names, based on Base (family and size when set).
QFont SettingFont(const FontSetting& Font, const QFont& Base);
// Gives W the font F with its colour as the text colour and BackColor as
// the background of its text area.
void ApplyFont(QWidget* W, const FontSetting& F, int BackColor);
// Lets the user choose Font in the font dialog over Parent (titled Title when
// given): name and size taken, true when one was chosen.
bool ChooseFontSetting(QWidget* Parent, FontSetting& Font, const QString& Title = QString());
