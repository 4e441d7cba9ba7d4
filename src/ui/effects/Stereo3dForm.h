// "3D电影字幕生成" / "3D电影字幕编辑": the frame format and depth of a 3D
// subtitle and, in a 3D document, the position of the current pair, typed
// or picked on the film, with a preview in the player. Modeless, stays on
// top; it looks at the film and the document ten times a second.
#pragma once

#include "editor/TimingToolHost.h"
#include "ui/common/DialogFrame.h"

class Editor;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

class TSubTitleText3DForm : public DialogForm {
    Q_OBJECT
public:
    // OpenFilm opens the preview film when no player runs.
    TSubTitleText3DForm(Editor& Ed, const Stereo3dDialogState& State, std::function<void()> OpenFilm,
                        QWidget* Parent = nullptr);

    int FormatItem() const;
    QString DepthText() const;

    // One pass of the poll: a pick on the film taken, the enabling refreshed.
    void PosChanged();
    void ScreenToPos();
    void GetScreenPos();
    void AppllyButtonClick();
    void DisplayButtonClick();

    QLabel* Panel1;
    QGroupBox* TypeRadioGroup;
    QButtonGroup* TypeButtons;
    QComboBox* FComboBox;
    QGroupBox* Coor3DGroupBox;
    QLineEdit* XEdit;
    QLineEdit* YEdit;
    QCheckBox* XLockCheckBox;
    QCheckBox* YLockCheckBox;
    QCheckBox* AutoCoor3DCheckBox;
    QPushButton* AppllyButton;
    QPushButton* DisplayButton;
    QPushButton* UndoButton;
    QPushButton* RedoButton;
    QPushButton* OKButton;
    QPushButton* CancelButton;

private:
    void buildChoices(QVBoxLayout* Main);
    void buildPosition(QVBoxLayout* Main);
    void buildButtons(QVBoxLayout* Main);
    void connectControls();
    // Brings the form up to date: a picked point into the edits, the groups,
    // locks and buttons.
    void Poll();
    void OKButtonClick();
    bool PlayerRuns() const;

    Editor& ed_;
    Stereo3dDialogState state_;
    std::function<void()> openFilm_;
};
