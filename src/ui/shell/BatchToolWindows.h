// The main window's batch tools: the command-list editor and the batch
// replace dialog, opened over the window for the editor's commands.
#pragma once

#include "editor/BatchToolHost.h"

class Editor;
class TMainForm;

class BatchToolWindows : public BatchToolHost {
public:
    BatchToolWindows(TMainForm& Form, Editor& Ed);

    bool EditCommandList(QStringList& Lines) override;
    bool BatchReplaceDialog(BatchReplaceDialogState& State) override;

private:
    TMainForm& form_;
    Editor& ed_;
};
