// "输入所选区域时间": asks for two times, the start times of the first and
// the last entry of a region. A click on a prompt makes that entry current.
// A modal dialog in the program's dialog frame.
#pragma once

#include "ui/common/DialogFrame.h"
#include <QKeySequence>

class Editor;
class QLabel;
class QPushButton;
class MaskedTimeEdit;
struct TwoTimeQuery;

class TInputTimeForm : public DialogForm {
    Q_OBJECT
public:
    // Ed: the editor whose entries the prompts jump to and whose player the
    // fields can take the position from (none: neither).
    explicit TInputTimeForm(QWidget* parent = nullptr, Editor* Ed = nullptr);

    // Fills the dialog from Query, shows it modally and reads the times
    // back; true after OK. StampKey: the key that takes the playing position
    // into a field.
    static bool Execute(QWidget* Parent, Editor* Ed, TwoTimeQuery& Query,
                        const QKeySequence& StampKey = QKeySequence());

    QLabel* BeginLabel;
    QLabel* EndLabel;
    MaskedTimeEdit* BeginMaskEdit;
    MaskedTimeEdit* EndMaskEdit;
    QPushButton* OkButton;
    QPushButton* CancelButton;
    // -1 while open; 1 after OK; 2 when closed any other way.
    int ButtonResult = -1;
    // The entries the two prompts stand for.
    int S = -1;
    int T = -1;

    void done(int r) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void labelClick(int Index);

    Editor* ed_;
};
