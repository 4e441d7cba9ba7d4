#include "commands/edit/EditorPaneCommands.h"

#include "editor/Editor.h"
#include "commands/edit/EntryCommands.h"

namespace {

bool MoveBy(Editor& Ed, int Delta)
{
    Document& doc = Ed.Doc;
    EntrySelection& sel = doc.Selection;
    const int index = sel.ItemIndex();
    const int target = index + Delta;
    if (index < 0 || index >= doc.Count() || target < 0 || target >= doc.Count())
        return false;
    sel.SetSelected(index, false);
    sel.SetItemIndex(target);
    sel.SetSelected(target, true);
    return true;
}

} // namespace

bool EditorMoveToPrevious(Editor& Ed)
{
    return MoveBy(Ed, -1);
}

bool EditorMoveToNext(Editor& Ed)
{
    return MoveBy(Ed, 1);
}

EditorDownCr EditorMoveDownCr(Editor& Ed)
{
    const Document& doc = Ed.Doc;
    const int index = doc.Selection.ItemIndex();
    if (index < 0 || index >= doc.Count())
        return EditorDownCr::None;
    if (index == doc.Count() - 1) {
        Action_AppendExecute(Ed);
        return EditorDownCr::Appended;
    }
    return MoveBy(Ed, 1) ? EditorDownCr::Moved : EditorDownCr::None;
}
