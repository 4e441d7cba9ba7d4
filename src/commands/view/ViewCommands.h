// The View menu's switches and the Help command: each switch inverts its
// check mark (the setting, stored at exit under its registry value) and
// asks the views to follow; the views and the layout read the marks. Help
// shows the program's help file when it is there.
#pragma once

#include "editor/ActionIds.h"

#include <QList>

#include <QString>
#include <QStringList>

class Editor;

// The switches of the View menu bound here (the status bar's is bound with
// the shell's commands); the settings store each as a value of
// "Software\Lumetra\Settings".
const QList<ActionId>& ViewToggles();

// The override-code switch offers the opposite of its state: its hint (and
// so its button's) reads "隐藏风格覆盖代码" while codes are shown.
QString ViewScriptCmdHint(bool Checked);

void RegisterViewCommands(Editor& Ed);
