// The pop-up menus' font and colour commands of the entry list and the
// entry text editor: each picks one look setting in the desktop's dialog and
// the window shows it as it shows an applied options dialog.
#pragma once

class TMainForm;

// Binds Action_ViewFont, Action_ViewBackColor, Action_TabLineColor,
// Action_EditFont and Action_EditBackColor in the window's editor.
void InstallPaneLookCommands(TMainForm& Form);
