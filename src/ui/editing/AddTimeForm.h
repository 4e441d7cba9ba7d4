// "时间间隔": asks for one time, optionally with the choice to keep the
// times of the file ("保留原时间轴"). Callers set the caption and prompt. A
// plain modal QDialog; the main window's dialog frame can wrap it.
#pragma once

#include <QDialog>
#include <QKeySequence>

class QCheckBox;
class QLabel;
class QPushButton;
class MaskedTimeEdit;
struct AddTimeQuery;

class TAddTimeForm : public QDialog {
    Q_OBJECT
public:
    explicit TAddTimeForm(QWidget* parent = nullptr);

    // Fills the dialog from Query, shows it modally and reads the time and
    // the choice back; true after OK.
    static bool Execute(QWidget* Parent, AddTimeQuery& Query, const QKeySequence& StampKey = QKeySequence());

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
