// "时间间隔": asks for one time, optionally with the choice to keep the
// times of the file ("保留原时间轴"). Callers set the caption and prompt. A
// modal dialog in the program's dialog frame.
#pragma once

#include "ui/common/DialogFrame.h"
#include <QKeySequence>

class Editor;
class QCheckBox;
class QLabel;
class QPushButton;
class MaskedTimeEdit;
struct AddTimeQuery;

class TAddTimeForm : public DialogForm {
    Q_OBJECT
public:
    // Ed: the editor whose player the time field can take its position
    // from (none: it cannot).
    explicit TAddTimeForm(QWidget* parent = nullptr, Editor* Ed = nullptr);

    // Fills the dialog from Query, shows it modally and reads the time and
    // the choice back; true after OK. StampKey: the key that takes the
    // playing position of Ed's player into the time field.
    static bool Execute(QWidget* Parent, AddTimeQuery& Query, const QKeySequence& StampKey = QKeySequence(),
                        Editor* Ed = nullptr);

    QLabel* Label1;
    MaskedTimeEdit* TimeMaskEdit;
    QCheckBox* KeepCheckBox;
    QPushButton* OkButton;
    QPushButton* CancelButton;
    // 0 while open and when closed by the window; 1 OK; 2 Cancel.
    int Retu = 0;

protected:
    void showEvent(QShowEvent* event) override;
};
