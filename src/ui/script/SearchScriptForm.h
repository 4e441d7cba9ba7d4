// The dialogue-field find and replace dialog: seven criteria with their
// replacements, all-fields or any-field mode, and the search-in-selection
// option shared with the find dialog.
#pragma once

#include "commands/find/ScriptFieldSearch.h"
#include "ui/common/DialogFrame.h"

#include <array>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class DialogHost;
class Editor;
class WindowCommands;

class TSearchScripTForm : public DialogForm {
    Q_OBJECT
public:
    // FindInSelected: the main window's option, ticked by the check box.
    TSearchScripTForm(QWidget* Parent, const QStringList& StyleNames, const TSearchScriptParams& Start,
                      QAction* FindInSelected);

    QRadioButton* AndRadioButton = nullptr;
    QRadioButton* OrRadioButton = nullptr;
    QCheckBox* OnlySelectCheckBox = nullptr;
    std::array<QCheckBox*, kDialogGridColumns> CriterionBoxes{};
    std::array<QCheckBox*, kDialogGridColumns> ReplaceBoxes{};
    std::array<QWidget*, kDialogGridColumns> SearchControls{};
    std::array<QWidget*, kDialogGridColumns> ReplaceControls{};
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;

    // The conditions and replacements as set.
    TSearchScriptParams Params() const;

private:
    void update();
};

// The command: the dialog over Host's window (showing the window's
// find-in-selection command), then the run over Ed's document.
void SearchScriptCommand(Editor& Ed, DialogHost& Host, WindowCommands& Commands);
