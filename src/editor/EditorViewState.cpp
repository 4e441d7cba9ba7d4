/*
 * Fills a ViewState that points at the editor's own document, so the editor must outlive it;
 * GridStyle keeps its default when the current index is outside the dialogue list.
 */
#include "editor/EditorViewState.h"

#include "editor/Editor.h"
#include "script/DialogFields.h"
#include "script/EffectiveStyle.h"

ViewState EditorViewState(const Editor& Ed)
{
    ViewState state;
    state.Doc = &Ed.Doc;
    state.Batch = Ed.Batch();
    const int current = Ed.Doc.Selection.ItemIndex();
    if (current >= 0 && current < Ed.Doc.ScriptDialogList().size())
        state.GridStyle = GetScriptDialogFiled(Ed.Doc.ScriptDialogList().at(current), dfStyle);
    return state;
}
