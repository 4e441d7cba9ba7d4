// The player commands that open a window: playing a film in the play tab,
// the film's properties, the video export, the DV time codes and the SUP
// export. They ask the editor's PlayerToolHost for the windows.
#pragma once

class Editor;

// Binds those commands to their records of Ed's action table.
void RegisterPlayerToolCommands(Editor& Ed);
