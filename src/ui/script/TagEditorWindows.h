// Opens the override-code editor (ModifyForm.h) as the main window's tool
// window: on the entry editor's selection or the selected entries, or on a
// code of its own.
#pragma once

#include "editor/ActionIds.h"

#include <QString>

#include <functional>

class DialogHost;
class Editor;
class QTextEdit;

// Opens the editor over Host's window as the command Sender asks
// (TagEditorWindow of editor/ScriptToolHost.h); the text of the entry
// editor Pane is what a text selection edits.
void OpenTagEditor(Editor& Ed, DialogHost& Host, QTextEdit* Pane, ActionId Sender);
// Opens the editor on a code of its own (TagCodeWindow).
void OpenTagCodeEditor(Editor& Ed, DialogHost& Host, const QString& Title, const QString& Code,
                       const QString& DefaultCode, const std::function<void(const QString&)>& Applied);
