#include "editor/UndoCommands.h"

#include "core/MsgBox.h"
#include "core/UndoRecorder.h"
#include "editor/Editor.h"
#include "editor/ShellHost.h"

// Undo and redo record the present state too: it must be the real one.
void Action_UndoExecute(Editor& Ed)
{
    bool restored = false;
    {
        const TemporaryValuesHidden real(Ed);
        restored = Ed.Undo.UndoExecute();
    }
    if (restored)
        Q_EMIT Ed.UndoRestored();
}

void Action_RedoExecute(Editor& Ed)
{
    bool restored = false;
    {
        const TemporaryValuesHidden real(Ed);
        restored = Ed.Undo.RedoExecute();
    }
    if (restored)
        Q_EMIT Ed.UndoRestored();
}

void Action_UndoUpdate(const Editor& Ed, Action& A)
{
    const bool toolOpen = Ed.DoNotClose != 0;
    A.Enabled = Ed.Undo.UndoEnabled(toolOpen);
    A.Hint = Ed.Undo.UndoHint(toolOpen);
    // Typed text not yet in its entry is the change to undo: undo starts as
    // every command does, by writing it in, and then takes that step back.
    // (A tool window that fences the steps before it leaves this one free.)
    if (Ed.Shell().EntryEditorModified() && (!toolOpen || Ed.Undo.UndoEOF >= 0)) {
        A.Enabled = true;
        A.Hint = InterfaceText(QStringLiteral("撤销 ") + kEditEntryUndoTitle, true);
    }
}

void Action_RedoUpdate(const Editor& Ed, Action& A)
{
    const bool toolOpen = Ed.DoNotClose != 0;
    A.Enabled = Ed.Undo.RedoEnabled(toolOpen);
    A.Hint = Ed.Undo.RedoHint(toolOpen);
}

void RegisterUndoCommands(Editor& Ed)
{
    ActionTable& t = Ed.Actions;
    t.Bind(ActionId::Action_Undo, [&Ed] { Action_UndoExecute(Ed); },
           [&Ed](Action& A) { Action_UndoUpdate(Ed, A); });
    t.Bind(ActionId::Action_Redo, [&Ed] { Action_RedoExecute(Ed); },
           [&Ed](Action& A) { Action_RedoUpdate(Ed, A); });
}
