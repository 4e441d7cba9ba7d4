// The main window's state without a window: it owns the document and the
// undo stacks and runs the commands on them. The window shows it and turns
// user input into the same calls.
#pragma once

#include "core/Document.h"
#include "core/UndoRecorder.h"
#include "editing/UndoEngine.h"

#include <QObject>
#include <QString>
#include <QtGlobal>

// Enabled state and hint of one command.
struct ActionState {
    bool Enabled = false;
    QString Hint;
};

class Editor : public QObject, public UndoRecorder {
    Q_OBJECT
public:
    // TempDir: the per-instance temporary folder (undo snapshot files).
    explicit Editor(const QString& TempDir = QString(), QObject* parent = nullptr);
    ~Editor() override;

    Document Doc;
    UndoEngine Undo;

    // True while a batch runs its steps: no undo step is recorded.
    bool Batch = false;
    // The open modeless tool window, 0 when none.
    quintptr DoNotClose = 0;

    QString TempDir() const { return Undo.TempDir; }
    void SetTempDir(const QString& Dir) { Undo.TempDir = Dir; }

    // Records one step titled ExecText before a change: SubTitleText is the
    // old value of one item (which list it came from is told by Kind, or
    // found from the document), or kUndoSnapshot for the whole document.
    void UndoCommand(const QString& ExecText, const QString& SubTitleText) override;
    void UndoCommand(const QString& ExecText, const QString& SubTitleText, UndoItemKind Kind);
    void InitUndoState() { Undo.InitUndoState(); }
    void SaveUndoState() { Undo.SaveUndoState(); }
    void LoadUndoState() { Undo.LoadUndoState(); }

    void Action_UndoExecute();
    void Action_RedoExecute();
    ActionState Action_UndoUpdate() const;
    ActionState Action_RedoUpdate() const;

Q_SIGNALS:
    // A record was restored: views reload the current entry and the line
    // editor takes the selection Undo.EditSelStart / EditSelLength.
    void UndoRestored();
};
