// The main window's batch tools: the command-list editor, the batch
// replace dialog, the batch dialog and its log, opened over the window for
// the editor's commands.
#pragma once

#include "editor/BatchToolHost.h"

#include <memory>

class BatchLogWindow;
class Editor;
class TBatchForm;
class TMainForm;

class BatchToolWindows : public BatchToolHost {
public:
    BatchToolWindows(TMainForm& Form, Editor& Ed);

    bool EditCommandList(QStringList& Lines) override;
    bool BatchReplaceDialog(BatchReplaceDialogState& State) override;
    bool ShowBatchDialog(BatchRunOptions& Options) override;
    void KeepBatchSavePath(const QString& SavePath) override;
    void CloseBatchDialog() override;
    BatchLog* OpenBatchLog(bool FileRun) override;
    void CloseBatchLog() override;
    ~BatchToolWindows() override;

    // The batch dialog while a batch command runs, null otherwise.
    TBatchForm* BatchDialog() const { return batchForm_.get(); }

private:
    TMainForm& form_;
    Editor& ed_;
    std::unique_ptr<TBatchForm> batchForm_;
    std::unique_ptr<BatchLogWindow> log_;
};
