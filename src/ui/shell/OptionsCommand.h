// The options dialog of the main window, and how the window shows what the
// dialog (or a font or color command) applied: fonts, colors, opacity,
// the keys of the time fields.
#pragma once

class TMainForm;

// Makes the window follow what is applied.
void InstallOptionsCommand(TMainForm& Form);
// Opens the options dialog modally over Form.
void Action_OptionExecute(TMainForm& Form);
