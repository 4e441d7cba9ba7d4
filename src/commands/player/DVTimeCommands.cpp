/*
 * Reads from the open document, through a const Editor, the texts a DV time-code file needs: two
 * from the current entry, one list of head lines.
 */
#include "commands/player/DVTimeCommands.h"

#include "editor/Editor.h"
#include "formats/ScriptWriter.h"
#include "script/OverrideTags.h"
#include "script/ScriptHead.h"

bool DVTimeCanBorrowStyle(const Editor& Ed)
{
    return Ed.Doc.SubTitleFileProperties.Subtitles == SubtitleKind::Ass;
}

QString DVTimePrefix(const Editor& Ed)
{
    // Both ends are tested, so an index of -1 or one at Count gives '' and at() is not reached.
    const int i = Ed.Doc.Selection.ItemIndex();
    return i >= 0 && i < Ed.Doc.Count() ? GetTagBlock(Ed.Doc.Items().at(i), 1, true) : QString();
}

QString DVTimeDialogPrefix(const Editor& Ed)
{
    const int i = Ed.Doc.Selection.ItemIndex();
    return i >= 0 && i < Ed.Doc.Count() ? RestoreDialog(Ed.Doc, i, SubtitleKind::Ass) : QString();
}

QStringList DVTimeAssHead(const Editor& Ed, bool DocumentHead)
{
    // All three conditions must hold; an SSA document gets a new head even with DocumentHead set.
    if (DocumentHead && DVTimeCanBorrowStyle(Ed) && !Ed.Doc.ScriptHeadList().isEmpty())
        return Ed.Doc.ScriptHeadList();
    QStringList head;
    CreateScriptHead(head,
                     GetDefaultScriptHead(QStringLiteral("v4.00+"), Ed.Doc.SubTitleFileProperties.Subtitles,
                                          Ed.Settings.DefaultPlayResX, Ed.Settings.DefaultPlayResY),
                     HeadComments{});
    return head;
}
