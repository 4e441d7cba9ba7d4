// The time calibration panel (" 时间校准 ") that the main window places beside
// the entry list: the four scopes, the start and end fields with the
// duration, the lock, the automatic mode and the calibration button. It
// shows Editor::TimeCheck and turns input into the calls of
// editor/TimeCommands.h; its buttons run their actions through RunAction.
#pragma once

#include "editor/ActionIds.h"
#include "ui/common/CueGroupBox.h"

#include <QKeySequence>

#include <functional>

class Editor;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;
class MaskedTimeEdit;

class TimeCheckGroupBox : public CueGroupBox {
    Q_OBJECT
public:
    explicit TimeCheckGroupBox(Editor& Ed, QWidget* parent = nullptr);
    ~TimeCheckGroupBox() override;

    // Runs a command of the panel by its record's name (Action_ExecCheck,
    // the scope and toggle actions). By default the editor's action table
    // runs it; the main window puts its own runner here (the command
    // pre-step, batch recording).
    std::function<void(const QString& ActionName)> RunAction;

    // The keys of the player commands "播放时间为显示时间" / "播放时间为消隐时间"
    // that stamp the playing position into the fields.
    void SetStampKeys(const QKeySequence& ShowTimeShortCut, const QKeySequence& HideTimeShortCut);

    // Shows the panel's state (also after every change of it).
    void UpdateView();

    QRadioButton* LastRadioButton;
    QRadioButton* ThisOneRadioButton;
    QRadioButton* AllRadioButton;
    QRadioButton* SelRadioButton;
    QPushButton* ChangeTimeButton;
    QCheckBox* AutoExecCheckBox;
    QLabel* ShowTimeTitleLabel;
    QLabel* ShowTimeLabel;
    QCheckBox* KeepShowTimeCheckBox;
    QWidget* TimePanel;
    MaskedTimeEdit* FromMaskEdit;
    MaskedTimeEdit* ToMaskEdit;

private:
    void buildControls();
    void buildLayout();
    void connectButtons();
    void connectFields();
    void run(ActionId Id);
    void focusField(bool EndField);
    // A mouse press on the start field (EndField false) or the end field.
    void fieldPressed(bool EndField, Qt::MouseButton Button, Qt::KeyboardModifiers Modifiers);

    Editor& ed_;
    QKeySequence showKey_;
    QKeySequence hideKey_;
};
