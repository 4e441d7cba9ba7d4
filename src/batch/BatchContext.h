// The state that decides how a batchable command runs: run by the user,
// recorded into a command list, given the defaults of one step, or run as a
// step of a batch. The editor owns one; the runner, the command-list editor
// and the commands read and set it. Whether the batch runs is set only
// through the editor (Editor::SetBatch), which also silences message boxes.
#pragma once

#include <QString>
#include <QStringList>

// Who started the command that runs now (ActionSender): nobody
// special, the batch runner (a step), or the command-list editor setting a
// step's defaults.
enum class BatchSender { None, Batch, Option };

// The four ways a parameter command runs, in the order they are tested.
enum class BatchCommandMode {
    Record,      // only record the step's parameters as text
    SetDefaults, // show the dialog, store its values for the step, no work
    Batch,       // no dialog, stored values, do the work silently
    Interactive, // show the dialog, store its values, work on OK
};

class Editor;

struct BatchContext {
    // True while a batch runs its steps (Editor::SetBatch sets it).
    bool Running() const { return running_; }
    // Suffix of the value names of the current step: empty or "[n]".
    QString ActionNumber;
    // The parameters the last recorded step left (see BatchParams.h).
    QString BatchRegStr;
    // Record mode: the next parameter command only records its parameters
    // and clears the flag.
    bool SaveBatchCmd = false;
    BatchSender ActionSender = BatchSender::None;
    // The run works on the open document only.
    bool OnlyBatchCmd = false;
    // The log window's cancel button was pressed; cleared by whoever asks
    // whether to abort.
    bool BatchBreakButton = false;
    // The user confirmed the abort of a command list.
    bool BatchBreak = false;
    // Check state of the current check-option step ("■ ... √").
    bool BatchChecked = false;
    // Lines the silent message boxes of the current step logged.
    QStringList MsgBoxList;
    // The SUP step of a file run: the file the SUP export command writes
    // when it runs as a batch step, and whether it did (the command sets it;
    // the runner counts the step as failed unless it is set).
    QString SupFileName;
    bool SupExported = false;
    // The file of the document a file run keeps aside: this instance's
    // claim on it stays while the run opens other files, so that another
    // start is refused it meanwhile.
    QString KeptFile;
    // The program was asked to close while a run had the document: the
    // batch command ends after that run, and the window is closed again then.
    bool CloseHeld = false;

private:
    friend class Editor;
    bool running_ = false;
};

// The mode a parameter command runs in now: record while SaveBatchCmd is
// set, set defaults while the sender is Option, batch while the batch
// runs, else interactive.
BatchCommandMode CommandMode(const BatchContext& C);

// The state a check option ("■") takes when its command runs: the step's
// check mark during a batch run, else the opposite of Current (it toggles).
bool CheckOptionState(const BatchContext& C, bool Current);
