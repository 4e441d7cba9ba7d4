// The File menu's commands beyond New, Save and Save As: open, append, load
// time lines or texts, copy to a file, export the texts, files dropped on the
// window, the recent-file list's items, the source view and the two
// dash-line options; bound to their records of the action table.
#pragma once

#include <QString>
#include <QStringList>

class Action;
class Editor;

// The open dialog's filters: the subtitle kinds; the subtitle kinds and text.
QString SubtitleOpenFilter();
QString SubtitleAndTextOpenFilter();

// Asks (caption "打开新文件") whether to save a changed document before
// another is opened. False when the user cancelled, or asked for a save that
// did not complete; nothing is asked while the document has not changed.
bool AskSaveBeforeOpen(Editor& Ed);

// Open: the save question, the open dialog with the encoding row, then the
// chosen file read in the code page chosen for it (0 when the file opened is
// not the one the row chose for). True when a file was read.
bool Action_OpenExecute(Editor& Ed);
// Append a file (the time dialog asks where it starts).
void Action_AddFileExecute(Editor& Ed);
// Take only the time lines (Times) or only the texts of another file; both
// end with entry 0 current and the only one selected.
void LoadTimesOrTexts(Editor& Ed, bool Times);
// Copy the selected entries into another file, of a kind and encoding chosen
// in the save dialog, their times moved so the first starts at a typed time
// (or kept). The document does not change. True when a file was written.
bool Action_SaveToExecute(Editor& Ed);
// Export the entry texts as a plain-text file (asked whether to keep
// override codes when they have any).
bool Action_SaveTextExecute(Editor& Ed);
// Enabled unless the document is blank.
void Action_NotBlankUpdate(const Editor& Ed, Action& A);

// The first of FileNames dropped on the window, started as a command is
// (ActionTable::Run): a media file goes to the player, a subtitle file
// replaces a blank document (asking first only when that still holds a
// change) or is appended to any other; anything else is refused with a
// message. Nothing is done where no file may be taken (TakesDroppedFile).
void DropFiles(Editor& Ed, const QStringList& FileNames);
// Whether a file dropped now is taken: only where 打开 and 追加 can be
// chosen (no tool window has the File menu off) and never inside a command
// whose work let the drop in (ActionTable::HeldOff). The window answers the
// drag by it.
bool TakesDroppedFile(const Editor& Ed);

// The recent-file item Index, started as a command is (ActionTable::Run):
// the save question, then the file read with its detected code page. A file
// that cannot be read leaves the list unless another running copy holds it;
// the list is written back to the settings either way. Only a read file
// marks the document saved and starts a new undo history. True when the
// file was read.
bool OnOpenFileItemsClick(Editor& Ed, int Index);

// The source view: the working copy written in the document's own kind (the
// saved flags kept), then shown read-only.
void Action_ShowSubtitleFileExecute(Editor& Ed);

// The dash-line options (left-aligned, merged with soft breaks): the clicked
// one toggles, a checked one clears the other, the working copy is out of
// date.
void DashLineOptionClick(Editor& Ed, bool LeftAlign);

// Binds the commands above to their records.
void RegisterFileMenuCommands(Editor& Ed);
