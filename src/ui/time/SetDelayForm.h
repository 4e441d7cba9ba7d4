// "通用对话框": the generic one-number dialog: a prompt, a number field, a
// unit label and, per use, two check boxes or two radio buttons. A number
// that does not read (pasted text is not filtered) is reported and the
// dialog stays open. A modal dialog in the program's dialog
// frame.
#pragma once

#include "ui/common/DialogFrame.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
struct SetDelayQuery;

class TSetDelayForm : public DialogForm {
    Q_OBJECT
public:
    explicit TSetDelayForm(QWidget* parent = nullptr);

    // Fills the dialog from Query, shows it modally and reads the controls
    // back (also after Cancel, for the caller's stored parameters); true
    // after OK, never while the dialog sets a batch step's defaults.
    static bool Execute(QWidget* Parent, SetDelayQuery& Query);

    QLabel* Label1;
    QLabel* Label2;
    QLineEdit* DelayEdit;
    QCheckBox* CnCheckBox;
    QCheckBox* CRCheckBox;
    QRadioButton* LastHideRadioButton;
    QRadioButton* NextShowRadioButton;
    QPushButton* OKButton;
    QPushButton* CancelButton;
    // 2 until OK sets 1.
    int SetDelayResult = 2;
    // Set by the caller while the dialog only sets a batch step's defaults:
    // OK then closes without reporting OK.
    bool SetDefaults = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void okClick();
};
