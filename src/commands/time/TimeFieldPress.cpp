/*
 * Turns a mouse press on a time field into a player action, a stamp of the playing position, or
 * nothing. DecideTimeFieldPress makes that choice from its arguments alone; the two MouseDown
 * functions feed it the editor's state and carry out the result. The panel path also maintains the
 * TimeInputEnter and TimeInputSkip flags in Ed.TimeCheck and stamps the field itself, while the
 * dialog path only runs the action and leaves a stamp to its caller.
 */
#include "commands/time/TimeFieldPress.h"

#include "core/EditorHost.h"
#include "editor/Editor.h"
#include "editor/PlayerControl.h"
#include "editor/TimeCommands.h"

TimeFieldPressDecision DecideTimeFieldPress(TimeFieldKind Kind, bool PlayerOpen, bool TimeInputEnter,
                                            Qt::MouseButton Button, Qt::KeyboardModifiers Modifiers)
{
    TimeFieldPressDecision d;
    if (!PlayerOpen)
        return d;
    const bool panel = Kind == TimeFieldKind::Panel;
    const bool ctrl = Modifiers.testFlag(Qt::ControlModifier);
    // Masked by panel so that Shift on a dialog field counts as no modifier: a shifted right press
    // there still stamps.
    const bool shift = panel && Modifiers.testFlag(Qt::ShiftModifier);
    if (Button == Qt::LeftButton) {
        // The press that just focused a panel field only focuses it.
        if (panel && TimeInputEnter)
            return d;
        if (ctrl)
            d.Action = ActionId::Action_goBack;
        else if (shift) {
            d.Action = ActionId::Action_SkipLast;
            d.SetsTimeInputSkip = true;
        } else
            d.Action = ActionId::Action_Pause;
    } else if (Button == Qt::RightButton) {
        if (ctrl)
            d.Action = ActionId::Action_goSkip;
        else if (shift) {
            d.Action = ActionId::Action_SkipNext;
            d.SetsTimeInputSkip = true;
        } else
            d.Stamp = true;
    }
    return d;
}

bool StampTimeCheckField(Editor& Ed, bool EndField)
{
    const TimeCalibration& t = Ed.TimeCheck;
    // A stamp that returns false ends the test here, so the focus stays in the field.
    if (!EndField)
        return SetFromMaskEdit(Ed) && t.ToMaskEditEnabled();
    return SetToMaskEdit(Ed) && t.Scope == TimeCheckScope::ThisOne && t.AutoExecCheck && AutoExecCheckEnabled(Ed);
}

bool TimeCheckFieldMouseDown(Editor& Ed, bool EndField, Qt::MouseButton Button, Qt::KeyboardModifiers Modifiers,
                             const std::function<void(ActionId)>& RunAction)
{
    if (!Ed.Host().PlayerWindowOpen())
        return false;
    TimeCalibration& t = Ed.TimeCheck;
    t.TimeInputSkip = false;
    const TimeFieldPressDecision d =
        DecideTimeFieldPress(TimeFieldKind::Panel, true, t.TimeInputEnter, Button, Modifiers);
    // Set before the action runs, so that code reached through the action can already see the
    // flag.
    if (d.SetsTimeInputSkip)
        t.TimeInputSkip = true;
    bool moveFocus = false;
    if (d.Action) {
        if (RunAction)
            RunAction(*d.Action);
        else
            Ed.Actions.Execute(*d.Action);
    } else if (d.Stamp) {
        moveFocus = StampTimeCheckField(Ed, EndField);
    }
    // Cleared only after the decision has read it: the next left press on the focused field then
    // commands the player.
    t.TimeInputEnter = false;
    return moveFocus;
}

QString DialogStampTime(Editor& Ed, bool EndField)
{
    if (!Ed.Host().PlayerWindowOpen())
        return QString();
    return PlayerTimeString(Ed, EndField ? Ed.Settings.HidePressDelay : Ed.Settings.ShowPressDelay);
}

TimeFieldPressDecision DialogTimeFieldMouseDown(Editor& Ed, Qt::MouseButton Button, Qt::KeyboardModifiers Modifiers)
{
    const TimeFieldPressDecision d =
        DecideTimeFieldPress(TimeFieldKind::Dialog, Ed.Host().PlayerWindowOpen(), false, Button, Modifiers);
    if (d.Action)
        Ed.Actions.Execute(*d.Action);
    return d;
}
