// A command run by its record's name written as text.
void RunUndo(ActionTable& Actions)
{
    Actions.Execute(QStringLiteral("Action_Undo"));
}
