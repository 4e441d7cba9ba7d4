// Commands on the override codes of whole entries: stripping them from the
// selected entries.
#pragma once

class Editor;

// Every selected entry loses its override blocks, angle tags and drawings
// (one whole-document undo step); the time lines and dialogue fields stay.
// Without a selection the current entry is only shown again.
void Action_DelScriptCmdExecute(Editor& Ed);

void RegisterOverrideCodeCommands(Editor& Ed);
