// The main window's answer to focus changes: which shortcut set works, and
// the cues that show where the focus is (bold captions, the editor's tool
// bar, the play page's caption).
#pragma once

#include "shell/ShortCutSets.h"

class CueGroupBox;
class Editor;
class QTabWidget;
class QToolBar;
class QWidget;
class TMainForm;

// The areas the focus is looked for in and the widgets that show the cues,
// handed over once by the window.
struct FocusCueWidgets {
    QWidget* SubTitlePanel = nullptr;
    QWidget* SubTitleBrowListBox = nullptr;
    QWidget* MoviePanel = nullptr;
    CueGroupBox* TextViewGroupBox = nullptr;
    CueGroupBox* TimeCheckGroupBox = nullptr;
    CueGroupBox* DialogGroupBox = nullptr;
    QTabWidget* PageControl = nullptr;
    QToolBar* EditorAdvToolBar = nullptr;
};

// The focus state of the window now.
FocusState FocusStateOf(const FocusCueWidgets& Widgets, const Editor& Ed);
// Shows the cues of the focus state now.
void ShowFocusCues(const FocusCueWidgets& Widgets, const Editor& Ed);
// Shows them again on every focus change and change of the page in front.
void InstallFocusCues(TMainForm& Form);
