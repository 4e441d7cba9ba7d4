// Undo and Redo as commands of the editor.
#pragma once

class Action;
class Editor;

void Action_UndoExecute(Editor& Ed);
void Action_RedoExecute(Editor& Ed);
// Enabled while there is a step to take and no tool window stops it; the
// hint names the step.
void Action_UndoUpdate(const Editor& Ed, Action& A);
void Action_RedoUpdate(const Editor& Ed, Action& A);

// Binds both commands to their records of the editor's action table.
void RegisterUndoCommands(Editor& Ed);
