/*
 * Passes each dialog request to the static Execute of the matching form, over the parent window
 * given at construction, and returns its result unchanged. Answers travel back in the caller's own
 * record; only the exclude dialog also needs the file host.
 */
#include "ui/time/TimeToolWindows.h"

#include "ui/time/ExcludeForm.h"
#include "ui/time/RetimeForms.h"
#include "ui/time/TimelineForms.h"

bool TimeToolWindows::ChangeShowTimeDialog(ChangeShowTimeParams& Params, bool SetDefaults)
{
    return TChangShowTimesForm::Execute(parent_, Params, SetDefaults);
}

bool TimeToolWindows::FpsDialog(ChangeFpsParams& Params, bool SetDefaults)
{
    return TFpsForm::Execute(parent_, Params, SetDefaults);
}

bool TimeToolWindows::ShowLongDialog(ShowLongQuery& Query)
{
    return TShowLongForm::Execute(parent_, Query);
}

bool TimeToolWindows::MergeOverDialog(MergeOverParams& Params, bool SetDefaults)
{
    return TMergeOverForm::Execute(parent_, Params, SetDefaults);
}

bool TimeToolWindows::ExcludeDialog(ExcludeQuery& Query)
{
    return TExcludeForm::Execute(parent_, Query, files_);
}
