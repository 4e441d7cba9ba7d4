// The file services that need the effective look of a line: the style of an
// entry carried into SRT text, and the left-aligned layout of dash lines.
#pragma once

#include "editor/EditorViewState.h"

class Editor;

// Installs EquivalentStyleText and CheckDialog into Ed.ScriptServices.
void InstallEffectiveStyleServices(Editor& Ed);
