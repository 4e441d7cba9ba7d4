/*
 * Turns the batch state into a run mode and a check state; the first matching test wins, so
 * recording outranks a running batch.
 */
#include "batch/BatchContext.h"

BatchCommandMode CommandMode(const BatchContext& C)
{
    if (C.SaveBatchCmd)
        return BatchCommandMode::Record;
    if (C.ActionSender == BatchSender::Option)
        return BatchCommandMode::SetDefaults;
    if (C.Running())
        return BatchCommandMode::Batch;
    return BatchCommandMode::Interactive;
}

bool CheckOptionState(const BatchContext& C, bool Current)
{
    return C.Running() ? C.BatchChecked : !Current;
}
