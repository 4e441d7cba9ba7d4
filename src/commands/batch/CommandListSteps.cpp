/*
 * Translates command lists between the hint form shown to the user and the name form kept in
 * files, using the action table for the lookup. Export asks each command for its parameters
 * through RecordBatchStep; import parses the lines first and then applies what they recorded.
 */
#include "commands/batch/CommandListSteps.h"

#include "commands/batch/BatchSteps.h"
#include "core/TextFile.h"
#include "editor/Editor.h"

ListedCommands BatchableCommands(const Editor& Ed)
{
    ListedCommands r;
    for (const Action* a : Ed.Actions.Actions())
        if (a->Tag != 0)
            r.append({a->Name, a->Hint, a->Tag});
    return r;
}

QStringList ExportCommandList(Editor& Ed, const QStringList& Lines)
{
    const ListedCommands commands = BatchableCommands(Ed);
    auto record = [&](const QString& Name, const QString& ActionNumber) {
        return RecordBatchStep(Ed, Name, ActionNumber);
    };
    QStringList r;
    for (const QString& line : Lines)
        r << NameFormLine(commands, line, record);
    return r;
}

QStringList ImportCommandList(Editor& Ed, const QStringList& FileLines)
{
    const ImportedCommandList imported = ParseCommandListLines(BatchableCommands(Ed), FileLines);
    // Applied in list order, before the caller gets the lines.
    for (const ImportedStep& s : imported.Steps)
        ApplyImportedStep(s, Ed.Paths.ReplaceFileName);
    return imported.Lines;
}

bool SaveCommandListFile(const QString& FileName, const QStringList& NameLines, QString& Error)
{
    return WriteFileReplacing(FileName, CommandListFileBytes(NameLines), Error);
}

bool SetCommandListStepDefaults(Editor& Ed, const QString& Line)
{
    // The first mark splits the line: a hint, the mark and "2" give the hint with its mark for the
    // lookup, and "2" as the step's suffix.
    const qsizetype dots = Line.indexOf(kParamMark);
    if (dots < 0)
        return false;
    const QString hint = Line.left(dots) + kParamMark;
    const QList<Action*> actions = Ed.Actions.Actions();
    const Action* command = FindActionByHint(actions, hint);
    if (!command)
        return false;
    return SetBatchStepDefaults(Ed, command->Name, Line.mid(dots + kParamMark.size()));
}
