// The karaoke two-row layout window; its session is commands/effects/KaraokeLayoutCommands.h.
#pragma once

#include "ui/common/DialogFrame.h"

#include <memory>

class Editor;
class KaraokeLayoutSession;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;

// "Karaoke字幕整体布局方式": the lead-in rule and times, the margins and
// alignment of each row, applying (as often as wanted), stepping back
// through the applications, preview. Modeless, stays on top.
class TKalaOkStyleForm : public DialogForm {
    Q_OBJECT
public:
    TKalaOkStyleForm(Editor& Ed, std::unique_ptr<KaraokeLayoutSession> Session, QWidget* Parent = nullptr);
    ~TKalaOkStyleForm() override;
    KaraokeLayoutSession& Session() { return *session_; }

    QButtonGroup* ShowTimeRadioGroup;
    QSpinBox* ShowBarDropDown;
    QSpinBox* MaxBarDropDown;
    QSpinBox* FirstBarDropDown;
    QRadioButton* UpLineRadioButton;
    QRadioButton* DownLineRadioButton;
    QSpinBox* MarginLBarDropDown;
    QSpinBox* MarginRBarDropDown;
    QSpinBox* MarginVBarDropDown;
    QSpinBox* LineSpaceBarDropDown;
    QCheckBox* LockLineSpaceCheckBox;
    QButtonGroup* AlignmenTRadioGroup;
    QCheckBox* AutoMarginCheckBox;
    QPushButton* DisplayButton;
    QCheckBox* PlayThisCheckBox;
    QPushButton* AppllyButton;
    QToolButton* UndoButton;
    QToolButton* RedoButton;
    QPushButton* OkButton;
    QPushButton* CancelButton;

    // Record to controls, and controls to record (Sender: the control that changed).
    void SetKaLaOKStyle();
    void GetKaLaOKStyle(QObject* Sender);

protected:
    void closeEvent(QCloseEvent* Event) override;

private:
    QGroupBox* buildRuleGroup();
    QGroupBox* buildLayoutGroup();
    QHBoxLayout* buildButtons();
    void connectControls();
    void showState();
    // The shown row's anchor goes to the overlay marker; a point picked on
    // the video sets the shown row's margins and applies them.
    void marginChanged();
    void takePick();
    Editor& ed_;
    std::unique_ptr<KaraokeLayoutSession> session_;
    bool isSeting_ = true;
};
