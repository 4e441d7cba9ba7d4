// Emptying the selected entries, shared by the commands that clear texts or
// time lines and those that clear the entries a search has selected.
#pragma once

#include <QString>

class Editor;

// Empties the texts (ClearText) or blanks the time lines of the selected
// entries (in a 3D document their partners too) under one undo step titled
// Cap; the selection stays.
void ClearSelAll(Editor& Ed, const QString& Cap, bool ClearText);
