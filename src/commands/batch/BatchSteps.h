// How the batch tools start a main-window command other than as the user
// does: record a step's parameters, set a step's defaults, run a step. Each
// sets the editor's batch fields for the one call and puts ActionSender,
// ActionNumber and SaveBatchCmd back afterwards, also when the command
// fails, so that a later use by the user reads and writes its own values
// and not those of the last step.
#pragma once

#include <QString>

#include <functional>

class Editor;

// True when the action Name is a parameter command of the batch: batchable,
// with a hint ending in "...".
bool IsParameterCommand(const Editor& Ed, const QString& Name);

// The parameters of the step Name + ActionNumber as record text; empty when
// the command records nothing. Only a parameter command is called (its
// execute function directly, whatever its enabled state); it shows no dialog
// and changes nothing.
QString RecordBatchStep(Editor& Ed, const QString& Name, const QString& ActionNumber);

// Lets a parameter command show its dialog and store the values for the
// step Name + ActionNumber, with no work on the document. Nothing happens
// for any other command. False when the command did not run.
bool SetBatchStepDefaults(Editor& Ed, const QString& Name, const QString& ActionNumber);

// Runs the action Name as one step of a batch run (the caller has switched
// the run on with SetBatch): the step's suffix and, for a check option, its
// check mark Checked. False when the action is unknown, disabled or failed;
// a failure is reported through MsgBox, which logs it during a run.
bool ExecuteBatchStep(Editor& Ed, const QString& Name, const QString& ActionNumber, bool Checked = false);

// How one step of a run ended.
enum class BatchStepOutcome { Unknown, Disabled, Done, Failed };
// ExecuteBatchStep with its outcome told apart: the record brought up to
// date, BeforeRun called just before an enabled command runs, a failure's
// reason in Error (not shown: the runner logs it).
BatchStepOutcome RunBatchStep(Editor& Ed, const QString& Name, const QString& ActionNumber, bool Checked,
                              const std::function<void()>& BeforeRun, QString& Error);
