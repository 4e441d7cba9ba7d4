// The main window's status-bar explanations: every hint the mouse rests on
// (a menu item, a tool button, a control) is looked up in the explanation
// table and shown in the hint panel of the status bar, and in a hint window
// over the status bar when it does not fit and the overflow option is on.
#pragma once

#include "shell/CommandExplanations.h"

#include <QString>

class TMainForm;

// Gives the menus, tool bars and controls of the table their hints and
// makes the window explain every hint it is shown.
void InstallCommandHints(TMainForm& Form);
// The explanation of Hint as the window shows it now.
QString GetExplainText(TMainForm& Form, const QString& Hint);
// Writes Hint into the hint panel, cut to fit, and opens the overflow
// window when it does not fit.
void StatusBarShowHint(TMainForm& Form, const QString& Hint);
// Shows the explanation on show again when what it explains has changed
// (a file opened under it); run by every idle pass.
void RefreshStatusBarHint(TMainForm& Form);
// Closes the overflow window (an open or save dialog is about to show).
void FreeHintWindow(TMainForm& Form);
// The hints of the menu items the window made at start-up.
GeneratedHintSet GeneratedHints(TMainForm& Form);
