// The file services that need the effective look of a line: the style of an
// entry carried into SRT text, and the left-aligned layout of dash lines.
#pragma once

class Editor;
struct ViewState;

// The view state of Ed as the logic sees it without a window: the document,
// and the current entry's style as the grid's style cell.
ViewState EditorViewState(const Editor& Ed);

// Installs EquivalentStyleText and CheckDialog into Ed.ScriptServices.
void InstallEffectiveStyleServices(Editor& Ed);
