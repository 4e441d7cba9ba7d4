// The dialogs of the timeline checks and the overlap merge: the condition
// dialog of the duration and interval checks and the merge choices. Both
// only gather input; the commands (commands/time/TimelineChecks.h) do the work.
#pragma once

#include "commands/time/TimelineChecks.h"
#include "ui/common/DialogFrame.h"

class MaskedTimeEdit;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class DialogHost;
class Editor;

// "搜索满足以下条件的字幕": at most / at least / equal to a time.
class TShowLongForm : public DialogForm {
    Q_OBJECT
public:
    explicit TShowLongForm(QWidget* Parent = nullptr);
    // Shows Query (group caption, threshold, preset rule) modally; true
    // after OK, with the threshold and rule put back into Query.
    static bool Execute(QWidget* Parent, ShowLongQuery& Query);

    QGroupBox* GroupBox1;
    QRadioButton* LitterRadioButton;
    QRadioButton* MoreRadioButton;
    QRadioButton* EquRadioButton;
    MaskedTimeEdit* LongMaskEdit;
    QLabel* TimeLabel;
    QPushButton* OkButton;
    QPushButton* CancelButton;
    int SetTime = 0;

    void SetRule(ThresholdRule Rule);
    ThresholdRule Rule() const;

private:
    void LongMaskEditChange(const QString& Text);
};

// "重叠行合并策略": the time rule, whose dialogue fields, which text first.
class TMergeOverForm : public DialogForm {
    Q_OBJECT
public:
    explicit TMergeOverForm(QWidget* Parent = nullptr);
    // Shows Params modally and puts the chosen items back (also after
    // Cancel); true after OK, never while SetDefaults.
    static bool Execute(QWidget* Parent, MergeOverParams& Params, bool SetDefaults);

    QGroupBox* TimerRadioGroup;
    QGroupBox* ScriptRadioGroup;
    QGroupBox* TextRadioGroup;
    QButtonGroup* TimerButtons;
    QButtonGroup* ScriptButtons;
    QButtonGroup* TextButtons;
    QPushButton* OkButton;
    QPushButton* CancelButton;
};
