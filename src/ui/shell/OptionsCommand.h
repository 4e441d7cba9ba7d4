// The options command of the main window: it opens the options dialog, and
// the window shows what the dialog applied (fonts, colours, opacity, the
// keys of the time fields).
#pragma once

class TMainForm;

// Binds "选项(&O)..." to the dialog and makes the window follow Apply.
void InstallOptionsCommand(TMainForm& Form);
// Opens the options dialog modally over Form.
void Action_OptionExecute(TMainForm& Form);
