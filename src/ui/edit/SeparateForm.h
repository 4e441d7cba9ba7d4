// "拆分字幕行": the split dialog of the split command. The caret way sits in
// one group box, the two time-line ways in another; the dialog keeps the
// three choices exclusive by hand and enables each number box with its own
// choice. The number boxes take only digits and backspace as typed keys.
#pragma once

#include "ui/common/DialogFrame.h"

class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
struct SeparateParams;

class TSeparateForm : public DialogForm {
    Q_OBJECT
public:
    explicit TSeparateForm(QWidget* Parent = nullptr);

    // Shows the dialog modally, the caret way offered only when CursorEnabled
    // (otherwise unchecked and disabled), and reads the chosen way and the
    // two numbers back into Params; true after OK.
    static bool Execute(QWidget* Parent, bool CursorEnabled, SeparateParams& Params);

    // The caret way cannot be chosen: unchecked and disabled.
    void DisableCursor();
    // The chosen way and the typed numbers.
    void GetParams(SeparateParams& Params) const;

    QGroupBox* GroupBox2;
    QRadioButton* CursorRadioButton;
    QGroupBox* GroupBox1;
    QRadioButton* NumRadioButton;
    QComboBox* NumComboBox;
    QRadioButton* TimeRadioButton;
    QComboBox* TimeComboBox;
    QPushButton* OkButton;
    QPushButton* CancelButton;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void cursorRadioButtonClick();
    void numRadioButtonClick();
    void timeRadioButtonClick();
    void enableComboBoxes();
};
