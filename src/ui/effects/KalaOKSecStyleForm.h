// The karaoke fill-style window; the command is commands/effects/KaraokeCommands.h.
#pragma once

#include "ui/common/DialogFrame.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QPushButton;
struct FillStyleQuery;

// "演唱进度填充方式": the fill style and whether it applies to the selected
// entries only. Modeless, stays on top.
class TKalaOKSecStyleForm : public DialogForm {
    Q_OBJECT
public:
    TKalaOKSecStyleForm(const FillStyleQuery& Query, QWidget* Parent = nullptr);
    FillStyleQuery Choice() const;

    QGroupBox* SecTimeStyleRadioGroup;
    QButtonGroup* SecTimeStyleButtons;
    QCheckBox* SelCheckBox;
    QPushButton* OKButton;
    QPushButton* CancelButton;
};
