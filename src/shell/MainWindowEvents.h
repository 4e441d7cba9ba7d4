// The main window's decisions that need no widgets: what the idle pass
// shows, whether closing may go on (the tool-window refusal and the save
// question), and the command pre-step.
#pragma once

#include <QString>

class Editor;

// What one idle pass sets in the window.
struct IdleView {
    bool FileMenuEnabled = true;  // no tool window open
    bool PlayTabVisible = false;  // a player runs
    QString ModifiedPanel;        // status panel 3
    bool InsertPanelSet = false;  // only while the first page is in front
    QString InsertPanel;          // status panel 4
};

// The idle pass of the main action list: brings every action up to date
// and tells the window what its menus, pages and status panels show.
// FirstPageShown: the first page of the lower page control is in front;
// InsState: the entry text editor inserts (else it overwrites).
IdleView MainActionListUpdate(Editor& Ed, bool FirstPageShown, bool InsState);

// The close question: refused (false) while a tool window is open (that
// window flashes); otherwise the player is closed, the first page shown, a
// pending text edit applied, and a changed document offered for saving
// (caption "退出"): Cancel, or a save that does not complete, refuses.
bool FormCloseQuery(Editor& Ed);

// Before a command of the General list runs (not Undo or Redo, and only
// while no tool window is open) a pending text edit goes into the document.
void MainActionListExecute(Editor& Ed, const QString& Name);
