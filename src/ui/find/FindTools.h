// The find and replace window in the main window: creates the dialog for the
// program's run, shows it for the Find and Replace commands, marks the hits of
// each step in the entry text editor and keeps the Find menu's find-again
// submenu in step when the menu opens.
#pragma once

#include "editing/EditorPaneText.h"

#include <QList>

class DialogHost;
class Editor;
class EntryPanes;
class TFindDialogBoxForm;
class QTextEdit;
class QWidget;
class WindowCommands;

// The dialog opens over Host's window, runs the window's commands, reads
// and marks Panes. Call once, after the panes and the menus exist.
void InstallFindDialog(Editor& Ed, DialogHost& Host, WindowCommands& Commands, EntryPanes& Panes);
// The dialog over Window, nullptr before InstallFindDialog.
TFindDialogBoxForm* FindDialogOf(QWidget* Window);
// Shows that dialog (Replace: its replace page) with the text Panes select.
void ShowFindDialog(QWidget* Window, EntryPanes& Panes, bool Replace);

// Marks Ranges of Edit (bold, underlined, the text color with its blue
// turned round), leaving nothing selected and nothing to undo.
void MarkFindHits(QTextEdit* Edit, const QList<TextSelection>& Ranges);
