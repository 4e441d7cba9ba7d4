// The karaoke lead-in prompt; the command is commands/effects/KaraokeCommands.h.
#pragma once

#include "ui/common/DialogFrame.h"

class QLabel;
class QPushButton;
class QSpinBox;

// "所选行背景(次)字幕提前显示时间": a number of 10 ms units.
class TBeforTimeForm : public DialogForm {
    Q_OBJECT
public:
    explicit TBeforTimeForm(QWidget* Parent = nullptr);

    QLabel* ShowLabel;
    QSpinBox* ShowAdvTrackBarDropDown;
    QLabel* Label1;
    QPushButton* OkButton;
    QPushButton* CancelButton;
};
