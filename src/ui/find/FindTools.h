// The find and replace window in the main window: creates the dialog for the
// program's run, binds the Find and Replace commands to it, marks the hits of
// each step in the entry text editor and keeps the Find menu's find-again
// submenu in step when the menu opens.
#pragma once

#include "editing/EditorPaneText.h"

#include <QList>

class TMainForm;
class TFindDialogBoxForm;
class QTextEdit;

// Call once, after the panes exist.
void InstallFindDialog(TMainForm& Form);
// The dialog of Form, nullptr before InstallFindDialog.
TFindDialogBoxForm* FindDialogOf(TMainForm& Form);

// Marks Ranges of Edit (bold, underlined, the text colour with its blue
// turned round), leaving nothing selected and nothing to undo.
void MarkFindHits(QTextEdit* Edit, const QList<TextSelection>& Ranges);
