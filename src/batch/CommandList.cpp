/*
 * Translates batch steps between the hint form shown in the dialog and the name form kept in
 * files, and edits single steps of the hint form. An import runs in two stages:
 * ParseCommandListLines only splits the text into list lines and step records, and
 * ApplyImportedStep then writes one record's parameters and rule list. The rule list travels
 * inside a single line, so ReplaceTableToField and ReplaceFieldToTable turn its line breaks into
 * "\N" and back.
 */
#include "batch/CommandList.h"

#include "batch/BatchParams.h"
#include "batch/ReplaceList.h"
#include "core/FileRoutines.h"
#include "core/TextFile.h"
#include "core/TextItems.h"

#include <QRegularExpression>

QString AddedStepLine(const ListedCommands& Commands, const QString& Hint, const QStringList& Lines)
{
    const ListedCommand* command = FindActionByHint(Commands, Hint);
    // Searching the joined text finds the hint even where its line carries a tick or a suffix
    // after it.
    if (command && command->Tag == 2 && Lines.join(QStringLiteral("\r\n")).contains(Hint))
        return QString();
    if (Hint.endsWith(kParamMark))
        return GetUniqueItemName(Hint, Lines);
    if (Hint.startsWith(kCheckMark))
        return Hint + kTickMark;
    return Hint;
}

QString ToggledTickLine(const QString& Line)
{
    if (!Line.startsWith(kCheckMark))
        return Line;
    if (!Line.contains(kTickMark))
        return Line + kTickMark;
    QString r = Line;
    return r.remove(kTickMark);
}

int PasteRow(int Current, int Count)
{
    // With 5 lines, row 2 gives 3, while -1 or 5 gives 5; an empty list gives 0.
    if (Current < 0 || Current >= Count)
        return Count;
    return Current + 1;
}

ImportedCommandList ParseCommandListLines(const ListedCommands& Commands, const QStringList& FileLines)
{
    static const QString batchReplaceStep = QStringLiteral("Action_BatchReplace...");
    ImportedCommandList r;
    for (const QString& fileLine : FileLines) {
        QString line;
        const qsizetype dots = fileLine.indexOf(kParamMark);
        // "..." is tested before the check mark, so a parameter step whose recorded text holds "■"
        // is still taken as a parameter step.
        if (dots < 0 && !fileLine.contains(kCheckMark)) {
            line = ActionNameToHint(Commands, fileLine);
        } else if (dots < 0) {
            QString name = fileLine;
            name.remove(kCheckMark).remove(kTickMark);
            line = ActionNameToHint(Commands, name);
            // "■Action_LeftAlign√" is looked up as "Action_LeftAlign", and the tick goes back on
            // after the hint that was found.
            if (!line.isEmpty() && fileLine.contains(kTickMark))
                line += kTickMark;
        } else {
            // Step, recorded parameters and, for batch replace, the rule
            // list, which keeps every "|" of its own rules.
            const qsizetype bar1 = fileLine.indexOf(QLatin1Char('|'));
            const QString step = bar1 < 0 ? fileLine : fileLine.left(bar1);
            // Searched again in the step part alone, because the first "..." of the line may lie
            // in the recorded text after the bar. Without one here the line is dropped.
            const qsizetype stepDots = step.indexOf(kParamMark);
            const QString name = stepDots < 0 ? step : step.left(stepDots);
            const QString hint = ActionNameToHint(Commands, name);
            if (!hint.isEmpty() && stepDots >= 0) {
                ImportedStep s;
                s.Name = name;
                s.ActionNumber = step.mid(stepDots + kParamMark.size());
                // The hint of a parameter command already ends in "...", so only the suffix is
                // added.
                line = hint + s.ActionNumber;
                if (bar1 >= 0) {
                    const qsizetype bar2 = fileLine.indexOf(QLatin1Char('|'), bar1 + 1);
                    s.RegText = bar2 < 0 ? fileLine.mid(bar1 + 1) : fileLine.mid(bar1 + 1, bar2 - bar1 - 1);
                    // Compares the step with its suffix, so only the batch replace step with an
                    // empty suffix takes a table.
                    if (bar2 >= 0 && step == batchReplaceStep) {
                        s.HasTable = true;
                        s.Table = ReplaceFieldToTable(fileLine.mid(bar2 + 1));
                    }
                }
                r.Steps.append(s);
            }
        }
        // A name without a known hint leaves line empty and is skipped. Steps holds parameter
        // steps only, so its indexes do not match those of Lines.
        if (!line.trimmed().isEmpty())
            r.Lines.append(line);
    }
    return r;
}

bool ApplyImportedStep(const ImportedStep& Step, const QString& ReplaceFileName)
{
    bool ok = true;
    if (!Step.RegText.trimmed().isEmpty()) {
        // Only the step's own command's key, and only the values of this
        // step (its suffix).
        const ParameterCommand* command = FindParameterCommand(Step.Name);
        if (command && !command->Record.Values.isEmpty() && IsStepSuffix(Step.ActionNumber)) {
            const QString mark = QStringLiteral("\\N");
            QStringList lines = Step.RegText.split(mark);
            const qsizetype before = lines.size();
            // Part 0 is the key and is kept. Going backwards keeps the indexes still to be visited
            // valid after a removal.
            for (qsizetype i = lines.size() - 1; i >= 1; --i) {
                const QString name = GetStrItem(lines[i], QStringLiteral("\t"), 1);
                // For suffix "[1]" a value "Interval[1]" stays, while "Interval[2]" belongs to
                // another step and is removed.
                if (name != PlainValueName(name) + Step.ActionNumber)
                    lines.removeAt(i);
            }
            // The remaining values are still imported when some were removed, but the shorter list
            // makes the result false.
            ok = ImportRegText(lines.join(mark), {command->Record}) && lines.size() == before;
        } else {
            ok = false;
        }
    }
    if (Step.HasTable) {
        // Parsed only to check that the text is a rule list; what gets written is Step.Table
        // itself.
        ReplaceList list;
        if (!ReplaceFileName.isEmpty() && ParseReplaceListLines(SplitTextLines(Step.Table), list)) {
            QByteArray bytes;
            QString error;
            // ok comes last, so refused parameters do not stop the rule list from being written.
            ok = EncodeSubtitleText(Step.Table, TextEncoding::Utf16Le, 0, bytes) &&
                 WriteFileReplacing(ReplaceFileName, bytes, error) && ok;
        } else {
            ok = false;
        }
    }
    return ok;
}

QString ReplaceTableToField(const QString& Table)
{
    QString t = Table;
    return t.replace(QLatin1String("\r\n"), QLatin1String("\\N"));
}

QString ReplaceFieldToTable(const QString& Field)
{
    // What may follow a line break of a rule list: a width line or a cell.
    static const QRegularExpression lineStart(QStringLiteral("\\Gcw |\\G\\d+,\\d+,"));
    QString r;
    r.reserve(Field.size());
    qsizetype i = 0;
    const qsizetype n = Field.size();
    while (i < n) {
        if (Field[i] == QLatin1Char('\\') && i + 1 < n && (Field[i + 1] == QLatin1Char('N') || Field[i + 1] == QLatin1Char('n'))) {
            const qsizetype next = i + 2;
            if (next == n || lineStart.match(Field, next).hasMatch()) {
                r += QStringLiteral("\r\n");
                i = next;
                continue;
            }
        }
        r += Field[i];
        ++i;
    }
    return r;
}

QByteArray CommandListFileBytes(const QStringList& NameLines)
{
    QByteArray bytes;
    EncodeSubtitleLines(NameLines, TextEncoding::Utf16Le, 0, bytes);
    return bytes;
}

bool ReadCommandListFile(const QString& FileName, QStringList& Lines, QString& Error)
{
    const QString refused = QStringLiteral("无法导入 ") + ShortenPath(FileName) + QStringLiteral(": ");
    QString reason;
    // reason is used only for an unreadable file; the other two refusals have fixed texts. Error
    // stays untouched on success.
    switch (ReadUserTextLines(FileName, kMaxCommandListBytes, Lines, reason)) {
    case UserFileRead::Done:
        return true;
    case UserFileRead::Unreadable:
        Error = refused + reason;
        break;
    case UserFileRead::NotRegular:
        Error = refused + QStringLiteral("不是普通文件!");
        break;
    case UserFileRead::TooLarge:
        // The shift by 20 bits turns bytes into MB.
        Error = refused + QStringLiteral("文件大于 %1 MB，不是命令列表文件!").arg(kMaxCommandListBytes >> 20);
        break;
    }
    return false;
}
