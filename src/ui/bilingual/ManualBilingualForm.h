// "匹配当前双语字幕": the grid of the two language tracks, its in-place
// editor, toolbar and pop-up menu. The window shows a ManualBilingualSession
// and hands it every click, key and command; the matching itself is
// commands/bilingual/ManualBilingual.
#pragma once

#include "ui/common/DialogFrame.h"

class DialogHost;
class Editor;
class ManualBilingualSession;
class QAction;
class QCheckBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableWidget;
class QToolBar;

class TManualBilingualForm : public DialogForm {
    Q_OBJECT
public:
    TManualBilingualForm(ManualBilingualSession& Session, QWidget* Parent = nullptr);

    QToolBar* AdvToolBar1;
    QLineEdit* FindEdit;
    QCheckBox* CaseCheckBox;
    QCheckBox* WholeCheckBox;
    QTableWidget* TextAdvStringGrid;
    QLineEdit* TextEdit;
    QPushButton* OKButton;
    QPushButton* CancelButton;
    QMenu* EditAdvPopupMenu;
    // The window's own actions, named "Exclude", "Join", "Undo", "Redo",
    // "Insert", "Delete" and "Find" (apart from the main window's).
    QAction* Action_Exclude;
    QAction* Action_Join;
    QAction* Action_Undo;
    QAction* Action_Redo;
    QAction* Action_Insert;
    QAction* Action_Delete;
    QAction* Action_Find;

    void Action_ExcludeExecute();
    void Action_JoinExecute();
    void Action_InsertExecute();
    void Action_DeleteExecute();
    void Action_FindExecute();
    void UndoExecute();
    void RedoExecute();
    // The in-place editor closes, committing a changed text.
    void TextEditExit();

    void reject() override;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void buildActions();
    void buildToolBar();
    void buildGrid();
    void connectControls();
    // The grid, its selection and the actions from the session.
    void showSession();
    void UpdateActions();
    void takeSelection();
    void setEditing(bool On);
    void closeEditor();

    ManualBilingualSession& session_;
    bool showing_ = false;
    bool leavingEditor_ = false;
};

// Binds the command to its window.
void InstallManualBilingual(Editor& Ed, DialogHost& Host);
