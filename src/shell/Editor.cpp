#include "shell/Editor.h"

Editor::Editor(const QString& TempDir, QObject* parent)
    : QObject(parent)
    , Undo(Doc)
{
    Undo.TempDir = TempDir;
    Undo.InitUndoState();
}

Editor::~Editor()
{
    Undo.InitUndoState();
}

void Editor::UndoCommand(const QString& ExecText, const QString& SubTitleText)
{
    UndoCommand(ExecText, SubTitleText, UndoItemKind::Guess);
}

void Editor::UndoCommand(const QString& ExecText, const QString& SubTitleText, UndoItemKind Kind)
{
    if (Batch)
        return;
    Undo.UndoCommand(ExecText, SubTitleText, Kind);
}

void Editor::Action_UndoExecute()
{
    if (Undo.UndoExecute())
        Q_EMIT UndoRestored();
}

void Editor::Action_RedoExecute()
{
    if (Undo.RedoExecute())
        Q_EMIT UndoRestored();
}

ActionState Editor::Action_UndoUpdate() const
{
    const bool toolOpen = DoNotClose != 0;
    return {Undo.UndoEnabled(toolOpen), Undo.UndoHint(toolOpen)};
}

ActionState Editor::Action_RedoUpdate() const
{
    const bool toolOpen = DoNotClose != 0;
    return {Undo.RedoEnabled(toolOpen), Undo.RedoHint(toolOpen)};
}
