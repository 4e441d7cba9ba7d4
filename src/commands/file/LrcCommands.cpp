/*
 * Hands an LRC document's ID tags to the dialog as split fields and takes them back as a joined
 * list, recording the old list for undo before replacing it.
 */
#include "commands/file/LrcCommands.h"

#include "editing/UndoEngine.h"
#include "editor/Editor.h"

void Action_LrcIDtagsUpdate(const Editor& Ed, Action& A)
{
    A.Enabled = Ed.Doc.SubTitleFileProperties.Subtitles == SubtitleKind::Lrc;
}

LrcIDtagsFields LrcIDtagsDialogFields(const Editor& Ed)
{
    return SplitLrcIDtags(Ed.Doc.LrcIDtagsList());
}

void SetLrcIDtagsFromDialog(Editor& Ed, const LrcIDtagsFields& Fields)
{
    Ed.UndoCommand(QStringLiteral("LRC标签设置"), ListText(Ed.Doc.LrcIDtagsList()), UndoItemKind::LrcIDtags);
    Ed.Doc.SetLrcIDtagsList(JoinLrcIDtags(Fields));
}
