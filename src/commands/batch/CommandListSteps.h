// The command-list editor's work on the editor: the batchable commands it
// offers, the export of a list with each step's recorded parameters, and
// setting one step's defaults through its command's own dialog.
#pragma once

#include "batch/CommandList.h"

#include <QStringList>

class Editor;

// The commands a list may hold (Tag not 0), in action-table order.
ListedCommands BatchableCommands(const Editor& Ed);
// The name-form lines of the hint-form steps Lines, each parameter step with
// what its command records now, or what Imported holds for it (an import
// not yet written).
QStringList ExportCommandList(Editor& Ed, const QStringList& Lines, const QList<ImportedStep>& Imported = {});
// Writes the name-form lines to FileName; false with the reason in Error.
bool SaveCommandListFile(const QString& FileName, const QStringList& NameLines, QString& Error);
// Opens the dialog of the parameter step Line (hint + suffix) to set its
// defaults; false when Line is no parameter step of a known command.
bool SetCommandListStepDefaults(Editor& Ed, const QString& Line);
