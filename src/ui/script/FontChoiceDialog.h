// The platform's font dialog, where a style's or an override tag's font is
// chosen.
#pragma once

#include "commands/script/StyleEditor.h"

class QWidget;

// The font dialog preset from Font; false when cancelled, else Font holds
// the choice (name, whole points, the four styles).
bool ChooseFontDialog(QWidget* Parent, StyleFontChoice& Font);
