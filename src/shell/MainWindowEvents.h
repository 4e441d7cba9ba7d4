// The main window's decisions that need no widgets: what the idle pass
// shows and whether closing may go on (the tool-window refusal and the
// save question).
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

// A close of the program while a run has the document (a batch run) waits
// for the run: true when it is held (the batch command then ends after the
// run, and Editor::HeldCloseDue asks for the close again).
bool HoldCloseForRun(Editor& Ed);

// The close question: refused (false) while a tool window is open (that
// window flashes); otherwise the player is closed, the first page shown and
// a changed document offered for saving (caption "退出"): Cancel, or a save
// that does not complete, refuses. Run as a command (ActionTable::Run), so
// typed text is in its entry by then.
bool FormCloseQuery(Editor& Ed);
