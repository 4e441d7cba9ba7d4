// The override-code editor's commands: "编辑风格覆盖代码", "平移及缩放所选行",
// the karaoke count-down lines and the LRC preview's look. The window comes
// from the editor's script tools (editor/ScriptToolHost.h).
#pragma once

class Editor;

void RegisterTagEditorCommands(Editor& Ed);
