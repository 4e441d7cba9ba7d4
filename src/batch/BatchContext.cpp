#include "batch/BatchContext.h"

#include "core/MsgBox.h"

BatchCommandMode CommandMode(const BatchContext& C)
{
    if (C.SaveBatchCmd)
        return BatchCommandMode::Record;
    if (C.ActionSender == BatchSender::Option)
        return BatchCommandMode::SetDefaults;
    if (BatchMode)
        return BatchCommandMode::Batch;
    return BatchCommandMode::Interactive;
}

bool CheckOptionState(const BatchContext& C, bool Current)
{
    return BatchMode ? C.BatchChecked : !Current;
}
