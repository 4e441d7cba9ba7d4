#include "editor/UndoCommands.h"

#include "editor/Editor.h"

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
