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
class QTableView;
class ManualBilingualGridModel;
class QToolBar;

class TManualBilingualForm : public DialogForm {
    Q_OBJECT
public:
    TManualBilingualForm(ManualBilingualSession& Session, QWidget* Parent = nullptr);
    // Shows Session modally over Parent (its messages over the window while
    // it is open); true after OK.
    static bool Execute(ManualBilingualSession& Session, QWidget* Parent);

    QToolBar* AdvToolBar1;
    QLineEdit* FindEdit;
    QCheckBox* CaseCheckBox;
    QCheckBox* WholeCheckBox;
    // A view of the session's grid: its cells are read as they come into
    // view, so a grid of any length opens at once.
    QTableView* TextAdvStringGrid;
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
    ManualBilingualGridModel* model_ = nullptr;
    bool showing_ = false;
    bool leavingEditor_ = false;
};

