// The dialogs of the batch tools: the command-list editor and the batch
// replace rule list. The main window implements them; the headless answers
// cancel both.
#pragma once

#include <QStringList>

struct BatchReplaceDialogState;

class BatchToolHost {
public:
    virtual ~BatchToolHost() = default;

    // The command-list editor on Lines (hint form, one step a line); true
    // when the list was accepted (Lines then hold it).
    virtual bool EditCommandList(QStringList& Lines) { return false; }
    // The batch replace dialog on State; true after "替换(&R)" outside the
    // set-defaults mode (commands/batch/BatchReplaceCommand.h).
    virtual bool BatchReplaceDialog(BatchReplaceDialogState& State) { return false; }
};
