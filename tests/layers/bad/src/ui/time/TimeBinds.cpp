// Binds the undo action, by id, to a handler that captures nothing and does nothing.
void InstallTimeTools(ActionTable& Table)
{
    Table.Bind( ActionId::Action_Undo, [] {});
}
