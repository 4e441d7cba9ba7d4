// A ui file that binds by id, and one comment that only names the call:
// Ed.Actions.Bind(ActionId::Action_Find, ...) is not done here.
void InstallFindForm(Editor& Ed)
{
    Ed.Actions.Bind(ActionId::Action_Find, [] {});
}
