/*
 * Calls main-window actions with the fields of the editor's shared BatchContext filled in, so that
 * a command can tell recording, asking for defaults and running apart. A StepScope sets sender and
 * suffix before the call and clears them when the function is left. Recording hands its result
 * back through BatchRegStr and a run passes the check mark in through BatchChecked; the scope
 * clears neither.
 */
#include "commands/batch/BatchSteps.h"

#include "core/MsgBox.h"
#include "platform/ProgramError.h"
#include "editor/Editor.h"

namespace {

// Sets the batch fields of one call and puts them back when it ends.
class StepScope {
public:
    StepScope(BatchContext& C, BatchSender Sender, const QString& ActionNumber)
        : c_(C)
    {
        c_.ActionSender = Sender;
        c_.ActionNumber = ActionNumber;
    }
    // Puts back the idle values, not those found on entry, so scopes must not be nested: an inner
    // one would clear the outer step's sender and suffix.
    ~StepScope()
    {
        c_.ActionSender = BatchSender::None;
        c_.ActionNumber.clear();
        c_.SaveBatchCmd = false;
    }
    StepScope(const StepScope&) = delete;
    StepScope& operator=(const StepScope&) = delete;

private:
    BatchContext& c_;
};

} // namespace

bool IsParameterCommand(const Editor& Ed, const QString& Name)
{
    const Action* a = Ed.Actions.Find(Name);
    return a && a->Tag != 0 && a->Hint.endsWith(QLatin1String("..."));
}

QString RecordBatchStep(Editor& Ed, const QString& Name, const QString& ActionNumber)
{
    BatchContext& c = Ed.BatchCtx;
    // Emptied first, so that a command which records nothing does not return the previous step's
    // text.
    c.BatchRegStr.clear();
    const Action* a = Ed.Actions.Find(Name);
    // IsParameterCommand is false for an unknown name, so a is not null when Bound is asked.
    if (!IsParameterCommand(Ed, Name) || !a->Bound())
        return QString();
    StepScope scope(c, BatchSender::None, ActionNumber);
    c.SaveBatchCmd = true;
    try {
        a->OnExecute();
    } catch (...) {
        // Drops a text half built before the failure.
        c.BatchRegStr.clear();
        MsgBox(Ed.Actions.MessageOwner(), a->Caption, MB_ICONERROR, FailureMessage(std::current_exception()));
    }
    return c.BatchRegStr;
}

bool SetBatchStepDefaults(Editor& Ed, const QString& Name, const QString& ActionNumber)
{
    if (!IsParameterCommand(Ed, Name))
        return false;
    StepScope scope(Ed.BatchCtx, BatchSender::Option, ActionNumber);
    return Ed.Actions.Execute(Name);
}

bool ExecuteBatchStep(Editor& Ed, const QString& Name, const QString& ActionNumber, bool Checked)
{
    StepScope scope(Ed.BatchCtx, BatchSender::Batch, ActionNumber);
    Ed.BatchCtx.BatchChecked = Checked;
    return Ed.Actions.Execute(Name);
}

BatchStepOutcome RunBatchStep(Editor& Ed, const QString& Name, const QString& ActionNumber, bool Checked,
                              const std::function<void()>& BeforeRun, QString& Error)
{
    Action* a = Ed.Actions.Find(Name);
    if (!a)
        return BatchStepOutcome::Unknown;
    StepScope scope(Ed.BatchCtx, BatchSender::Batch, ActionNumber);
    Ed.BatchCtx.BatchChecked = Checked;
    // Earlier steps may have changed what is enabled, so the state is refreshed before Available
    // is asked.
    Ed.Actions.Update(Name);
    if (!a->Available())
        return BatchStepOutcome::Disabled;
    if (BeforeRun)
        BeforeRun();
    BatchStepOutcome outcome = BatchStepOutcome::Done;
    try {
        // Called directly, so that the exception arrives here and its reason can go to Error.
        a->OnExecute();
    } catch (...) {
        Error = FailureMessage(std::current_exception());
        outcome = BatchStepOutcome::Failed;
    }
    // A state the command changed in its own record (a check mark) is shown.
    Q_EMIT Ed.Actions.ActionChanged(Name);
    return outcome;
}
