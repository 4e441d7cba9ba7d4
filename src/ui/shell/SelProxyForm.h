// "检查更新": before the update check the user chooses whether to go
// through a download-acceleration prefix, and which.
#pragma once

#include "ui/common/DialogFrame.h"

class QCheckBox;
class QComboBox;
class QPushButton;
struct SelProxyChoice;

class TSelProxyForm : public DialogForm {
    Q_OBJECT
public:
    explicit TSelProxyForm(QWidget* Parent = nullptr);

    void SetChoice(const SelProxyChoice& Choice);
    // The check box, the list index (-1 for typed text) and the shown text.
    void GetChoice(SelProxyChoice& Choice) const;

    QCheckBox* ProxyCheckBox;
    QComboBox* ProxyComboBox;
    QPushButton* OkButton;
};
