// Recording time lines from the playing film.
#include "commands/time/TimesInput.h"

#include "editor/Editor.h"
#include "editor/TimeCommands.h"
#include "editor/TimingToolHost.h"

void Action_TimesInputExecute(Editor& Ed)
{
    // The film is chosen by the user; whether one opens is not checked:
    // the stamp keys do nothing until a player runs.
    if (!Ed.Host().PlayerWindowOpen())
        Ed.TimingTools().OpenFilm(QStringLiteral("*.*"), false, {});
    Ed.TimeCheck.AutoExecCheck = true;
    Ed.Actions.SetChecked(ActionId::Action_AutoExecCheck, true);
    Action_ThisSubtextExecute(Ed);
    Ed.TimeCheck.NotifyChanged();
    Ed.TimeCheck.RequestFieldFocus(false);
}

void Action_TimesInputUpdate(const Editor& Ed, Action& A)
{
    const Action* trace = Ed.Actions.Find(ActionId::Action_TraceTime);
    const bool recording = Ed.TimeCheck.Scope == TimeCheckScope::ThisOne && Ed.Host().PlayerWindowOpen() &&
                           Ed.TimeCheck.AutoExecCheck && trace && !trace->Enabled;
    A.Enabled = !recording && Ed.Host().VideoAdvMenuEnabled();
}

void RegisterTimesInputCommand(Editor& Ed)
{
    Ed.Actions.Bind(ActionId::Action_TimesInput, [&Ed] { Action_TimesInputExecute(Ed); },
                    [&Ed](Action& A) { Action_TimesInputUpdate(Ed, A); });
}
