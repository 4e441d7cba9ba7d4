// Command lists: the steps a batch run executes, in their two text forms.
// The hint form (the batch dialog's list, the stored "CmdList" value) names
// each step by its command's hint; the name form ("*.CmdList" files, UTF-16
// LE with a byte-order mark) by its command's name and carries the step's
// recorded parameters:
//   plain command    hint "按时间轴排序"          name "Action_SortForTime"
//   check option     "■对齐对话行" [+ "√"]       "■Action_LeftAlign" [+ "√"]
//   parameter step   hint + suffix ("[1]" ...)   name + "..." + suffix
//                                                [+ "|" + recorded text]
// The batch replace step's recorded text goes on with "|" and its rule-list
// file, whose line breaks are written "\N".
#pragma once

#include "batch/ReplaceList.h"
#include "core/WindowRoutines.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A batchable command as the lists name it (Tag 1: any number of steps,
// 2: at most one).
struct ListedCommand {
    QString Name;
    QString Hint;
    int Tag = 0;
};
using ListedCommands = QList<ListedCommand>;

inline const QString kCheckMark = QStringLiteral("■");
inline const QString kTickMark = QStringLiteral("√");
inline const QString kParamMark = QStringLiteral("...");

// The line to append when the command with hint Hint is added to the steps
// Lines: a parameter command gets the first free suffix ("", "[1]", "[2]" ...),
// a check option is ticked; empty when a once-only command is already there.
QString AddedStepLine(const ListedCommands& Commands, const QString& Hint, const QStringList& Lines);
// A check-option step with its tick put on or taken off; any other line as it is.
QString ToggledTickLine(const QString& Line);
// Where pasted lines go: right after the current line Current of a list of
// Count lines (at the end when no line is current).
int PasteRow(int Current, int Count);

// The name-form line of one hint-form step. Record gives the recorded text
// of a parameter step (its name and suffix); an unknown command gives an
// empty name with the step's marks.
template <class RecordFn>
QString NameFormLine(const ListedCommands& Commands, const QString& HintLine, RecordFn&& Record);

// One name-form file read back: the hint-form steps, and per parameter step
// what the file recorded for it. Reading writes nothing; the caller writes
// the records (ApplyImportedStep).
struct ImportedStep {
    QString Name;         // the command's name
    QString ActionNumber; // the step suffix
    QString RegText;      // the recorded parameters ('' for none)
    bool HasTable = false;
    QString Table;        // the rule-list file text (CR LF line ends)
};
struct ImportedCommandList {
    QStringList Lines;
    QList<ImportedStep> Steps; // in file order, parameter steps only
};
ImportedCommandList ParseCommandListLines(const ListedCommands& Commands, const QStringList& FileLines);
// Writes what the file recorded for Step: its parameters, and only those
// the step's own command records (ImportRegText), and for the batch replace
// step its rule list to ReplaceFileName when the text is a rule list. False
// when something was refused.
bool ApplyImportedStep(const ImportedStep& Step, const QString& ReplaceFileName);

// The rule-list text as the batch replace step carries it: CR LF as "\N".
QString ReplaceTableToField(const QString& Table);
// The field back to rule-list text. "\N" (either case) breaks the line only
// where a rule-list line follows it (a "cw " line or "column,row,"), or at
// the end: a rule whose own text holds "\N" keeps it.
QString ReplaceFieldToTable(const QString& Field);

// The bytes of a "*.CmdList" file: UTF-16 LE with mark, CR LF.
QByteArray CommandListFileBytes(const QStringList& NameLines);
// A command list holds a few dozen steps and, in its batch replace step, a
// whole rule list: room for the largest rule list read, and as much again.
inline constexpr qint64 kMaxCommandListBytes = 2 * kMaxReplaceListBytes;
// The lines of a "*.CmdList" file, by its byte-order mark (none: the ANSI
// code page). False, with the message that says why in Error, when the file
// cannot be read, is no regular file (a pipe, a device) or is larger than
// kMaxCommandListBytes; such a file is not read.
bool ReadCommandListFile(const QString& FileName, QStringList& Lines, QString& Error);

// ---- template definition ----

template <class RecordFn>
QString NameFormLine(const ListedCommands& Commands, const QString& HintLine, RecordFn&& Record)
{
    const qsizetype dots = HintLine.indexOf(kParamMark);
    if (dots >= 0) {
        const QString suffix = HintLine.mid(dots + kParamMark.size());
        const QString name = HintToActionName(Commands, HintLine.left(dots) + kParamMark);
        const QString recorded = name.isEmpty() ? QString() : QString(Record(name, suffix));
        QString line = name + kParamMark + suffix;
        if (!recorded.isEmpty())
            line += QLatin1Char('|') + recorded;
        return line;
    }
    if (HintLine.contains(kCheckMark)) {
        const qsizetype tick = HintLine.indexOf(kTickMark);
        const QString name = HintToActionName(Commands, tick >= 0 ? HintLine.left(tick) : HintLine);
        return kCheckMark + name + (tick >= 0 ? kTickMark : QString());
    }
    return HintToActionName(Commands, HintLine);
}
