// The dialogs of the batch tools: the command-list editor, the batch
// replace rule list, the batch dialog and the batch log. The main window
// implements them; the headless answers cancel the dialogs.
#pragma once

#include <QStringList>

class BatchLog;
struct BatchReplaceDialogState;
struct BatchRunOptions;

class BatchToolHost {
public:
    virtual ~BatchToolHost() = default;

    // The command-list editor on Lines (hint form, one step a line); true
    // when the list was accepted (Lines then hold it).
    virtual bool EditCommandList(QStringList& Lines) { return false; }
    // The batch replace dialog on State; true after "替换(&R)" outside the
    // set-defaults mode (commands/batch/BatchReplaceCommand.h).
    virtual bool BatchReplaceDialog(BatchReplaceDialogState& State) { return false; }
    // The batch dialog of one batch command, shown again for every run:
    // true with Options filled after "执行(&O)", false once it is closed
    // (and then freed).
    virtual bool ShowBatchDialog(BatchRunOptions& Options) { return false; }
    // The target folder a file run left (BatchRunResult::SavePath): the
    // dialog takes it as its own, shows it again with it and stores it.
    virtual void KeepBatchSavePath(const QString& SavePath) {}
    // Ends the batch command's dialog, however the command ends (freed, the
    // main window given back); nothing when it is not open.
    virtual void CloseBatchDialog() {}
    // The log window of a run (FileRun: over the dialog's files), shown
    // until the run's Finished returns; null: the run logs nowhere.
    virtual BatchLog* OpenBatchLog(bool FileRun) { return nullptr; }
    virtual void CloseBatchLog() {}
};
