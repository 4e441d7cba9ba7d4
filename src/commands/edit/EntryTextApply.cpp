/*
 * Turns the line editor's text back into the stored form of an entry and hands it to Sync3DLine,
 * which gets the undo title too.
 */
#include "commands/edit/EntryTextApply.h"

#include "core/TextItems.h"
#include "effects/Stereo3dLine.h"
#include "script/TagFolding.h"
#include "editor/Editor.h"

bool EditorApplly(Editor& Ed, int Index, const QString& EditorText, bool CodesShown, const FoldList& Folds,
                  const QString& UndoTitle)
{
    Document& doc = Ed.Doc;
    const int index = Index;
    if (index < 0 || index >= doc.Count())
        return false;
    QString text = TrimCtl(UnfoldTags(EditorText, CodesShown, Folds));
    // "\r\n" goes first; otherwise a stray "\r" would stay before the break.
    text.replace(QStringLiteral("\r\n"), kHardBreak).replace(u'\n', kHardBreak);
    Sync3DLine(doc, text, index, &Ed, Ed.Batch(), UndoTitle);
    doc.Selection.SetSelected(index, true);
    return true;
}
