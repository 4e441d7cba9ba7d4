// The main window's answer to focus changes: which shortcut set works, and
// the cues that show where the focus is (bold captions, the editor's tool
// bar, the play page's caption).
#pragma once

#include "shell/ShortCutSets.h"

class TMainForm;

// The focus state of the window now.
FocusState FocusStateOf(TMainForm& Form);
// Shows the cues of the focus state now.
void ShowFocusCues(TMainForm& Form);
// Shows them again on every focus change.
void InstallFocusCues(TMainForm& Form);
