// The dialogs of the duration change and the frame-rate change. Both only
// gather input; the commands (commands/time/RetimeCommands.h) do the work.
#pragma once

#include "commands/time/RetimeCommands.h"
#include "ui/common/DialogFrame.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class DialogHost;
class Editor;

// "改变所选字幕显示持续时间": absolute or percent, the change and a shift.
class TChangShowTimesForm : public DialogForm {
    Q_OBJECT
public:
    explicit TChangShowTimesForm(QWidget* Parent = nullptr);
    // Shows Params; reads the edits back into them (OK or Cancel); true after OK.
    static bool Execute(QWidget* Parent, ChangeShowTimeParams& Params, bool SetDefaults);

    QGroupBox* RadioGroup1;
    QButtonGroup* RadioButtons;
    QLineEdit* StyleEdit;
    QLabel* Label1;
    QLabel* Label3;
    QLineEdit* ShowEdit;
    QLabel* Label2;
    QPushButton* OKButton;
    QPushButton* CancelButton;

private:
    void RadioGroup1Click();
};

// "帧率转换": the two rates.
class TFpsForm : public DialogForm {
    Q_OBJECT
public:
    explicit TFpsForm(QWidget* Parent = nullptr);
    // Shows the rates of Params; reads them back (OK or Cancel); true after
    // OK when both rates are above 0 (a rate of 0 is refused with a message).
    static bool Execute(QWidget* Parent, ChangeFpsParams& Params, bool SetDefaults);

    QComboBox* FromComboBox;
    QLabel* Label2;
    QComboBox* ToComboBox;
    QLabel* Label3;
    QPushButton* OkButton;
    QPushButton* CancelButton;
    int FromFps = 23976;
    int ToFps = 30000;

    // Reads both combo texts into FromFps and ToFps.
    void FormClose();
};
