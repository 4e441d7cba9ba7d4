/*
 * Writes the line editor's text into the current entry, unfolding its tags and recording the old
 * text for undo before the change.
 */
#include "shell/EntryTextApply.h"

#include "core/TextItems.h"
#include "script/TagFolding.h"
#include "shell/Editor.h"

bool EditorApplly(Editor& Ed, const QString& EditorText, bool CodesShown, const FoldList& Folds)
{
    Document& doc = Ed.Doc;
    const int index = doc.Selection.ItemIndex();
    if (index < 0 || index >= doc.Count())
        return false;
    QString text = TrimCtl(UnfoldTags(EditorText, CodesShown, Folds));
    // CRLF goes first; replacing the bare line feed first would leave a carriage return in the
    // text.
    text.replace(QStringLiteral("\r\n"), kHardBreak).replace(u'\n', kHardBreak);
    // The entry of a 3D pair would take its partner along here.
    Ed.UndoCommand(kEditEntryUndoTitle, doc.Items().value(index), UndoItemKind::EntryText);
    doc.SetItem(index, text);
    doc.Selection.SetSelected(index, true);
    doc.RequestCurrentEntryRefresh();
    Ed.Actions.Update(QStringLiteral("Action_Save"));
    return true;
}
