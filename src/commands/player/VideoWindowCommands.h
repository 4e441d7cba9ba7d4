// The commands that move the film between the play tab, the floating window
// and full screen (the states live in editor/VideoWindows.h).
#pragma once

class Editor;

// Binds the window commands (next window, floating, embed, full screen,
// leave full screen, track panel) with their visibility rules.
void RegisterVideoWindowCommands(Editor& Ed);
