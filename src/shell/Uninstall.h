// Removing this program's user data: the uninstall command of a copy that no
// installer registered, and what the main window's destruction then removes.
#pragma once

class Editor;

// Asks whether to quit and remove the user data ("卸载 Lumetra"). Unless the
// answer is Cancel, Uninstall is set and the main window is asked to close
// (its close question still applies).
void Action_UninstallExecute(Editor& Ed, bool& Uninstall);

// After the settings were written at exit: deletes every setting (the
// "Software\Lumetra\" key and the files of the settings store), releases the
// associations that run this copy of the program, deletes the files of the
// per-user data folder and removes it when it is then empty. Nothing outside
// these folders of the program is touched.
void RemoveUserData(const Editor& Ed);
