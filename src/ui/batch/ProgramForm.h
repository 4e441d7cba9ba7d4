// The command-list editor: the batchable commands on the left, the steps of
// the list on the right (added, ticked, removed, reordered by drag or the Up
// and Down keys, copied and pasted), each parameter step's defaults set
// through its command's own dialog, and "*.CmdList" files imported and
// exported. An import writes the steps' parameters at once and is taken
// however the editor is then closed.
#pragma once

#include "batch/CommandList.h"

#include "ui/common/DialogFrame.h"

#include <QStringList>

class Editor;
class QAction;
class QHBoxLayout;
class QListWidget;
class QMenu;
class QPushButton;
class QTextEdit;

class TProgramForm : public DialogForm {
    Q_OBJECT
public:
    TProgramForm(Editor& Ed, const QStringList& Lines, QWidget* Parent = nullptr);

    // The steps as they stand (hint form).
    QStringList Lines() const;
    // 1 the list is accepted (by OK or an import), 2 cancelled.
    int Res = 2;

    QTextEdit* HintRichEdit;
    QListWidget* ActionListBox;
    QListWidget* CmdListBox;
    QPushButton* AddButton;
    QPushButton* SubButton;
    QPushButton* SetButton;
    QPushButton* LoadButton;
    QPushButton* SaveButton;
    QPushButton* OKButton;
    QPushButton* CancelButton;
    QMenu* PopupMenu;
    QAction* Action_SelectAll;
    QAction* Action_Copy;
    QAction* Action_Paste;
    QAction* Action_Delete;
    QAction* Action_PrSet;

    // The buttons' and menu's work.
    void AddButtonClick();
    void SubButtonClick();
    void PrSetExecute();
    void CopyExecute();
    void PasteExecute();
    void DeleteExecute();
    void SelectAllExecute();
    void ExportCommandListFile(const QString& FileName);
    void ImportCommandListFile(const QString& FileName);
    // Moves the current step one place up (-1) or down (1).
    void MoveCurrentLine(int Step);

Q_SIGNALS:
    // The explanation of the picked line, for the main window's status bar.
    void Explained(const QString& Text);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void done(int Result) override;

private:
    QHBoxLayout* buildLists(const QStringList& Lines);
    void buildMenu();
    QHBoxLayout* buildButtons();
    void connectControls();
    void pickLine(QListWidget* List);
    void cmdListDoubleClicked();
    void exportClick();
    void importClick();
    void updateActions();
    QListWidget* focusedList() const;

    Editor& ed_;
    ListedCommands commands_;
    QListWidget* list_ = nullptr; // the list that had the focus last
    QStringList copyList_;
    QString acionHint_;
    bool prSetPicked_ = false;
};
