// The find and replace window ("查找" / "替换"): one modeless dialog for the
// program's whole run, shown in a find layout or a replace layout. It holds
// the find and replacement boxes with their histories, the options and the
// direction, and the buttons; every step is the editor's find engine
// (Editor::Find), which this window only feeds and reads back. Two small
// buttons open the regular-expression piece picker.
#pragma once

#include "editor/ActionIds.h"
#include "ui/find/RegularForm.h"
#include "ui/common/DialogFrame.h"

#include <QPointer>

#include <functional>

class Editor;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QShortcut;
class QTimer;
class QUrl;

class TFindDialogBoxForm : public DialogForm {
    Q_OBJECT
public:
    // Reads the stored options and histories.
    explicit TFindDialogBoxForm(Editor& Ed, QWidget* Parent = nullptr);
    // Writes them (from the window's own controls: the editor may be gone).
    ~TFindDialogBoxForm() override;

    // How the window runs a command (its QAction, kept in step with the
    // record); unset: the action table runs it.
    std::function<void(const QString& Name)> RunAction;
    // Tells the main window that a tool window opened (nullptr: closed).
    std::function<void(QWidget* Window)> SetToolWindow;
    // Opens the picker's help page (the desktop's browser).
    std::function<bool(const QUrl& Url)> OpenUrl;

    // Lay the dialog out and show it. EditorSelection: the text selected in
    // the entry text editor (lines at "\n"), the find text when not empty.
    void ShowFindDialogBox(const QString& EditorSelection);
    void ShowReplaceDialogBox(const QString& EditorSelection);

    // The buttons.
    void FindButtonClick();
    void ReplaceButtonClick();
    void ReplaceAllButtonClick();
    void RegFromButtonClick();
    void RegToButtonClick();
    // The open picker, nullptr when none.
    TRegularForm* Picker() const { return picker_; }

    QLabel* FindLabel;
    QComboBox* FindComboBox;
    QPushButton* RegFromButton;
    QWidget* ReplacePanel;
    QLabel* ReplaceLabel;
    QComboBox* ReplaceComboBox;
    QPushButton* RegToButton;
    QCheckBox* CaseCheckBox;
    QCheckBox* RegularCheckBox;
    QCheckBox* SelectCheckBox;
    QCheckBox* ScriptCmdCheckBox;
    QGroupBox* FxGroupBox;
    QRadioButton* UpRadioButton;
    QRadioButton* DownRadioButton;
    QRadioButton* RadioButtonAll;
    QPushButton* FindButton;
    QPushButton* ReplaceButton;
    QPushButton* ReplaceAllButton;
    QPushButton* CancelButton;

protected:
    void showEvent(QShowEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;

private:
    void createControls();
    void arrangeControls();
    // The stored options and histories, and the find-next key's caption.
    void loadStoredOptions();
    // The find-next button names the find-again key as it is now.
    void nameFindNextKey();
    void connectControls();
    // The option boxes and the direction go into the find engine.
    void connectOptions();
    void layOut(bool Find, const QString& EditorSelection);
    void run(ActionId Id);
    // The controls into the engine before a step, and its state back after.
    void pushToEngine();
    void pullFromEngine();
    // Box shows the check mark and the state of the command Id.
    void showBoundBox(QCheckBox* Box, ActionId Id);
    void idleUpdate();
    // Back to the front after a step (see FindButtonClick and the others).
    void takeBackActivation();
    void findComboBoxChange();
    void setHistory(QComboBox* Box, const QStringList& Items);
    void swapFindNextKey(bool DialogOpen);
    void openPicker(bool ForFind);

    QPointer<Editor> ed_;
    QTimer* idle_; // follows a change once it is done
    QShortcut* findNextKey_;
    QPointer<TRegularForm> picker_;
    bool syncing_ = false;
    bool keySwapped_ = false;
};
