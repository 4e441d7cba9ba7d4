// The command-list editor's work on the editor: the batchable commands it
// offers, the export of a list with each step's recorded parameters, the
// import of one with them, and setting one step's defaults through its
// command's own dialog.
#pragma once

#include "batch/CommandList.h"

#include <QStringList>

class Editor;

// The commands a list may hold (Tag not 0), in action-table order.
ListedCommands BatchableCommands(const Editor& Ed);
// The name-form lines of the hint-form steps Lines, each parameter step with
// what its command records now.
QStringList ExportCommandList(Editor& Ed, const QStringList& Lines);
// The hint-form steps of the name-form lines FileLines. What the lines
// recorded for the steps (their parameters, the batch replace rule list) is
// written at once, whatever then becomes of the list.
QStringList ImportCommandList(Editor& Ed, const QStringList& FileLines);
// Writes the name-form lines to FileName; false with the reason in Error.
bool SaveCommandListFile(const QString& FileName, const QStringList& NameLines, QString& Error);
// Opens the dialog of the parameter step Line (hint + suffix) to set its
// defaults; false when Line is no parameter step of a known command.
bool SetCommandListStepDefaults(Editor& Ed, const QString& Line);
