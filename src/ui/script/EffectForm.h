// The Effect editor: a direction and four numbers turned into the Effect
// text of the current or selected entries, written through the panel. A
// modeless tool window.
#pragma once

#include "script/EffectText.h"
#include "ui/common/DialogFrame.h"

class QButtonGroup;
class QLineEdit;
class QPushButton;
class QSpinBox;
class DialogFieldsPanel;
class DialogHost;
class Editor;
class WindowCommands;

class TEffecTForm : public DialogForm {
    Q_OBJECT
public:
    // BottomMax: the script's PlayResY (the band edges reach it).
    TEffecTForm(QWidget* Parent, int BottomMax, bool IsSsa);

    EffectEditModel Model;
    QButtonGroup* MoveModeRadioGroup = nullptr;
    QSpinBox* TopAdvTrackBarDropDown = nullptr;
    QSpinBox* BottomAdvTrackBarDropDown = nullptr;
    QSpinBox* SpeedAdvTrackBarDropDown = nullptr;
    QSpinBox* AlphaAdvTrackBarDropDown = nullptr;
    QLineEdit* EditEffecTEdit = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* AppllyButton = nullptr;
    QPushButton* DisplayButton = nullptr;

    // Sets the controls from an Effect text and rebuilds.
    void GetCmdStr(const QString& CmdStr);
    // Rebuilds the text from the controls.
    void SetCmdStr();

Q_SIGNALS:
    // OK (Close true) or Apply: the text is to be written when it changed.
    void Applied(bool Close);

private:
    bool loading_ = false;
};

// The Effect editor command: opens the tool window of Host for Ed's current
// entry; Applied goes into Panel. The window's film tracing is off meanwhile.
void EffectCommand(Editor& Ed, DialogHost& Host, WindowCommands& Commands, DialogFieldsPanel& Panel);
