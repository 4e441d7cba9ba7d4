// The calibration prompt and the automatic merge's options dialog. They only
// gather answers; the commands (commands/bilingual/Calibration.h,
// commands/bilingual/AutoBilingual.h) do the work.
#pragma once

#include "editor/BilingualToolHost.h"
#include "ui/common/DialogFrame.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

class TManMageForm : public DialogForm {
    Q_OBJECT
public:
    explicit TManMageForm(QWidget* Parent = nullptr);

    QLabel* Label1;
    QLineEdit* TexTEdit;
    QRadioButton* CnRadioButton;
    QRadioButton* EnRadioButton;
    QPushButton* LastButton;
    QPushButton* NextButton;
    QPushButton* SkipButton;
    QPushButton* AutoSelButton;
    QPushButton* ExiTButton;

    // The merge partner (0 none, 1 previous, 2 next): the suggestion before
    // showing, the choice after. Res: 1 chosen, 2 exit (also when closed by
    // the frame).
    int Sel = 0;
    int Res = 2;
    bool CnTime = true;
    bool AutoSel = false;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    void SetSel();
    void Choose(int Choice);
};

class TAutoBilingualForm : public DialogForm {
    Q_OBJECT
public:
    explicit TAutoBilingualForm(QWidget* Parent = nullptr);

    QRadioButton* OneLineRadioButton;
    QRadioButton* DoubleLineRadioButton;
    QRadioButton* CnUpRadioButton;
    QRadioButton* EnUpRadioButton;
    QLineEdit* DiffTimeEdit;
    QRadioButton* SubTitle1RadioButton;
    QRadioButton* SubTitle2RadioButton;
    QRadioButton* BothRadioButton;
    QRadioButton* AndRadioButton;
    QRadioButton* MoreRadioButton;
    QRadioButton* LessRadioButton;
    QRadioButton* BeforeRadioButton;
    QCheckBox* CheckDLCheckBox;
    QPushButton* OKButton;
    QPushButton* CancelButton;

    // 1 OK, 2 cancelled.
    int Res = 2;
    // The options as the controls stand.
    AutoBilingualOptions Options() const;

private:
    QVBoxLayout* choiceColumn(QGroupBox* Group);
    void buildPlacementGroups(QVBoxLayout* Layout);
    void buildStrategyGroup(QVBoxLayout* Layout);
    void buildMatchGroup(QVBoxLayout* Layout);
    void buildButtons(QVBoxLayout* Layout);
};

// The main window's answers to the bilingual commands.
class BilingualToolWindows : public BilingualToolHost {
public:
    explicit BilingualToolWindows(QWidget* Parent) : parent_(Parent) {}
    void ManMage(CalibrationPrompt& Prompt) override;
    bool AutoBilingual(AutoBilingualOptions& Options) override;
    bool ManualBilingualDialog(ManualBilingualSession& Session) override;

private:
    QWidget* parent_;
};
