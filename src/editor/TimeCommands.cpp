/*
 * Turns typed times and stamped player positions into changes of the stored time lines. The two
 * fields in Ed.TimeCheck are a draft: loading fills them from the current entry, typing, stamping
 * and stepping change them, and the exit functions settle the other field and the duration label.
 * Nothing reaches the document until Action_ExecCheckExecute compares the start field with the
 * stored start and shifts entries or rewrites one line. Stamping can trigger that step by itself
 * while the player is open. Registration binds all of this to the action table and reloads the
 * draft when the current entry is reloaded or a file is read.
 */
#include "editor/TimeCommands.h"

#include "editor/PlayerControl.h"

#include "core/MsgBox.h"
#include "core/TimeCode.h"
#include "editing/SyncTimeLine.h"
#include "editing/TimeShift.h"
#include "editor/Editor.h"

namespace {

// The title of the shift of the selected entries, worded apart from its
// scope button's caption.
const QString kSelCaption = QStringLiteral("以本条为准按原时间间隔校准所选字幕");

// The current entry's stored time line; false when there is none.
bool CurrentTimeLine(const Editor& Ed, int& Index, QString& TimeLine)
{
    Index = Ed.Doc.Selection.ItemIndex();
    // The index may be negative or past the end; on false, TimeLine is untouched, so callers must
    // not read it.
    if (Index < 0 || Index >= Ed.Doc.Count())
        return false;
    TimeLine = Ed.Doc.TimeList().at(Index);
    return true;
}

// Sends no signal itself: callers set both fields first and call NotifyChanged afterwards, so
// listeners see fields and label agree.
void SetDurationLabel(TimeCalibration& T)
{
    T.ShowTimeLabel = MsToTimeStr(TimeStrDiff(T.ToMaskEdit, T.FromMaskEdit));
}

void SetScope(Editor& Ed, TimeCheckScope Scope)
{
    Ed.TimeCheck.Scope = Scope;
    // Tracing the film follows the list in the shifting scopes only.
    if (Action* trace = Ed.Actions.Find(ActionId::Action_TraceTime))
        trace->Enabled = Scope != TimeCheckScope::ThisOne;
    Ed.TimeCheck.NotifyChanged();
}

// The check mark is derived from the one shared scope, so two scope buttons cannot be checked
// together.
void ScopeUpdate(const Editor& Ed, Action& A, TimeCheckScope Scope)
{
    A.Checked = Ed.TimeCheck.Scope == Scope;
}

// A shift taking a time past the end of the day would wrap it to the day's
// start: nothing is shifted.
void RefuseShiftPastDayEnd(Editor& Ed)
{
    MsgBox(Ed.Host().MessageOwner(), Ed.Actions.HintOf(ActionId::Action_ExecCheck), MB_OK | MB_ICONWARNING,
           QStringLiteral("校准后的时间将超过 24 小时，字幕未作校准。"), IDYES);
}

QString StepHint(const char* Words, int Step)
{
    return InterfaceText(QString::fromUtf8(Words) + QString::number(Step) + QStringLiteral(" 毫秒"));
}

} // namespace

// Overwrites whatever the fields held, so typed times that were not applied are dropped here.
void LoadTimeFields(Editor& Ed)
{
    TimeCalibration& t = Ed.TimeCheck;
    int index = -1;
    QString line;
    if (CurrentTimeLine(Ed, index, line)) {
        t.FromMaskEdit = GetStartTime(line);
        t.ToMaskEdit = GetEndTime(line);
    } else {
        t.FromMaskEdit = kBlankTime;
        t.ToMaskEdit = kBlankTime;
    }
    SetDurationLabel(t);
    t.NotifyChanged();
}

void FromMaskEditChange(Editor& Ed, const QString& Text)
{
    // Comparing after normalising means that "1:2:3.4" typed over a held "01:02:03,400" sends no
    // signal. The duration label waits for the exit function.
    const QString value = NormalizeTimeStr(Text, true);
    if (value == Ed.TimeCheck.FromMaskEdit)
        return;
    Ed.TimeCheck.FromMaskEdit = value;
    Ed.TimeCheck.NotifyChanged();
}

void ToMaskEditChange(Editor& Ed, const QString& Text)
{
    const QString value = NormalizeTimeStr(Text, true);
    if (value == Ed.TimeCheck.ToMaskEdit)
        return;
    Ed.TimeCheck.ToMaskEdit = value;
    Ed.TimeCheck.NotifyChanged();
}

void FromMaskEditExit(Editor& Ed)
{
    TimeCalibration& t = Ed.TimeCheck;
    int index = -1;
    QString line;
    if (!CurrentTimeLine(Ed, index, line))
        return;
    // The end is computed from the stored line, not from the end field, so repeated calls do not
    // add up. With 00:00:10,000 to 00:00:12,500 stored and a start of 00:00:11,000, the difference
    // is 1000 ms and the end becomes 00:00:13,500.
    if (t.LockShowTime || !t.ToMaskEditEnabled())
        t.ToMaskEdit = IncTimeStrInDay(GetEndTime(line), TimeStrDiff(t.FromMaskEdit, GetStartTime(line)));
    SetDurationLabel(t);
    t.NotifyChanged();
}

void ToMaskEditExit(Editor& Ed)
{
    TimeCalibration& t = Ed.TimeCheck;
    int index = -1;
    QString line;
    // The stored duration is taken off the new end: with 2500 ms stored and an end of
    // 00:00:15,000, the start becomes 00:00:12,500.
    if (t.LockShowTime && t.ToMaskEditEnabled() && CurrentTimeLine(Ed, index, line))
        t.FromMaskEdit = IncTimeStrInDay(t.ToMaskEdit, -qint64(TimeStrDiff(GetEndTime(line), GetStartTime(line))));
    // Comparing as text gives time order because both strings are zero-padded to the same width.
    // This must follow the lock rule, which may have just moved the start.
    if (t.ToMaskEdit < t.FromMaskEdit)
        t.ToMaskEdit = t.FromMaskEdit;
    SetDurationLabel(t);
    t.NotifyChanged();
}

bool SetFromMaskEdit(Editor& Ed)
{
    const QString position = PlayerTimeString(Ed);
    if (position.isEmpty())
        return false;
    TimeCalibration& t = Ed.TimeCheck;
    // Takes the user's reaction time off the position: at 00:00:20,300 with a delay of 300 the
    // field gets 00:00:20,000.
    t.FromMaskEdit = IncTimeStrInDay(position, -Ed.Settings.ShowPressDelay);
    FromMaskEditExit(Ed);
    // In the current-entry scope a stamped start is not applied yet, since the entry still needs
    // its end; SetToMaskEdit applies both together and steps on.
    if (Ed.TimeCheck.AutoExecCheck && AutoExecCheckEnabled(Ed) && !t.ToMaskEditEnabled())
        Action_ExecCheckExecute(Ed);
    return true;
}

bool SetToMaskEdit(Editor& Ed)
{
    const QString position = PlayerTimeString(Ed);
    if (position.isEmpty())
        return false;
    Ed.TimeCheck.ToMaskEdit = IncTimeStrInDay(position, -Ed.Settings.HidePressDelay);
    ToMaskEditExit(Ed);
    if (Ed.TimeCheck.AutoExecCheck && AutoExecCheckEnabled(Ed))
        Action_ExecCheckExecute(Ed);
    return true;
}

void Action_ExecCheckExecute(Editor& Ed, bool StepOn)
{
    Document& doc = Ed.Doc;
    TimeCalibration& t = Ed.TimeCheck;
    int index = -1;
    QString line;
    if (!CurrentTimeLine(Ed, index, line))
        return;
    // Measured against the stored start, so d is what the document still has to move, however
    // often the field was changed.
    const QString s0 = GetStartTime(line);
    const int d = TimeStrDiff(t.FromMaskEdit, s0);

    switch (t.Scope) {
    case TimeCheckScope::Subsequent:
    case TimeCheckScope::All: {
        // Leaving before UndoCommand keeps an empty step out of the undo history.
        if (d == 0)
            return;
        const bool later = t.Scope == TimeCheckScope::Subsequent;
        // Check and shift get the same start argument and so must cover the same entries. The
        // check comes first, so a refusal leaves both document and undo history alone.
        if (LaterShiftPassesDayEnd(doc, later ? s0 : QString(), d)) {
            RefuseShiftPastDayEnd(Ed);
            return;
        }
        // The scope button's caption titles the shift.
        Ed.UndoCommand(Ed.Actions.CaptionOf(later ? ActionId::Action_SubsequentSubtext : ActionId::Action_AllSubtext),
                       kUndoSnapshot, UndoItemKind::Snapshot);
        doc.Selection.BrowBoxBeginUpdate();
        ShiftLaterTimeLines(doc, later ? s0 : QString(), d);
        doc.Selection.BrowBoxEndUpdate();
        break;
    }
    case TimeCheckScope::Selected:
        // Tested before d, so the message appears even when the start is unchanged.
        if (doc.Selection.SelCount() < 2) {
            MsgBox(Ed.Host().MessageOwner(), QStringLiteral("提示"), MB_OK | MB_ICONINFORMATION,
                   QStringLiteral("须选择两条以上的字幕才能进行以下操作：\r\n “") + kSelCaption +
                       QStringLiteral("” "),
                   IDYES);
            return;
        }
        if (d == 0)
            return;
        if (SelectedShiftPassesDayEnd(doc, d)) {
            RefuseShiftPastDayEnd(Ed);
            return;
        }
        Ed.UndoCommand(kSelCaption, kUndoSnapshot, UndoItemKind::Snapshot);
        doc.Selection.BrowBoxBeginUpdate();
        ShiftSelectedTimeLines(doc, d);
        doc.Selection.BrowBoxEndUpdate();
        break;
    case TimeCheckScope::ThisOne: {
        // Names the undo step after the timing command when the line comes from automatic
        // calibration with no tool window open. There is no test for d == 0 in this scope, because
        // the end alone may have changed.
        const bool recording = t.AutoExecCheck && AutoExecCheckEnabled(Ed) && Ed.DoNotClose == 0;
        Ed.UndoCommand(recording ? Ed.Actions.HintOf(ActionId::Action_TimesInput) : QStringLiteral("编辑本条字幕时间轴"),
                       line, UndoItemKind::TimeLine);
        const QString newLine = t.FromMaskEdit + kTimeLineArrow + t.ToMaskEdit;
        doc.SetTimeLine(index, SyncTimeLine(doc, line, newLine, false));
        if (!StepOn)
            break;
        EntrySelection& sel = doc.Selection;
        // The selection mark moves along with the current entry. Of five entries, index 3 steps to
        // 4, while index 4 is the last and runs the append command; ItemIndex is therefore read
        // again afterwards.
        sel.SetSelected(index, false);
        if (index < doc.Count() - 1)
            sel.SetItemIndex(index + 1);
        else
            Ed.Actions.Execute(ActionId::Action_Append, false);
        sel.SetSelected(sel.ItemIndex(), true);
        break;
    }
    }
    // Reached only when a change was applied; the early returns above leave focus and the saved
    // state as they were.
    t.RequestFieldFocus(false);
    doc.ModifySaved = false;
}

void Action_ExecCheckUpdate(const Editor& Ed, Action& A)
{
    // Applying by hand stays possible when the toggle is on but the player is closed, since
    // nothing would be applied automatically then.
    A.Enabled = !(Ed.TimeCheck.AutoExecCheck && AutoExecCheckEnabled(Ed));
}

void Action_SubsequentSubtextExecute(Editor& Ed)
{
    SetScope(Ed, TimeCheckScope::Subsequent);
}

void Action_AllSubtextExecute(Editor& Ed)
{
    SetScope(Ed, TimeCheckScope::All);
}

void Action_SelectSubtextExecute(Editor& Ed)
{
    SetScope(Ed, TimeCheckScope::Selected);
}

void Action_ThisSubtextExecute(Editor& Ed)
{
    SetScope(Ed, TimeCheckScope::ThisOne);
}

bool AutoExecCheckEnabled(const Editor& Ed)
{
    return Ed.Host().PlayerWindowOpen();
}

bool LockShowTimeEnabled(const Editor& Ed)
{
    const Action* timesInput = Ed.Actions.Find(ActionId::Action_TimesInput);
    if (Ed.TimeCheck.Scope != TimeCheckScope::ThisOne || !timesInput)
        return false;
    // The timing command's state now, not as the last update pass left it.
    Action now = *timesInput;
    // Runs on the copy, so asking leaves the table's own record unchanged.
    if (now.OnUpdate)
        now.OnUpdate(now);
    return now.Available();
}

void Action_AutoExecCheckExecute(Editor& Ed)
{
    Ed.TimeCheck.AutoExecCheck = !Ed.TimeCheck.AutoExecCheck;
    Ed.TimeCheck.NotifyChanged();
}

void Action_AutoExecCheckUpdate(const Editor& Ed, Action& A)
{
    A.Enabled = AutoExecCheckEnabled(Ed);
    A.Checked = Ed.TimeCheck.AutoExecCheck;
}

void Action_LockShowTimeExecute(Editor& Ed)
{
    Ed.TimeCheck.LockShowTime = !Ed.TimeCheck.LockShowTime;
    Ed.TimeCheck.NotifyChanged();
}

void Action_LockShowTimeUpdate(const Editor& Ed, Action& A)
{
    A.Enabled = LockShowTimeEnabled(Ed);
    A.Checked = Ed.TimeCheck.LockShowTime;
}

void Action_IncShowTimeExecute(Editor& Ed)
{
    // Changes only the draft. Two steps of 100 from 00:00:10,000 give 00:00:10,200, and going
    // through the exit function lets the end follow where the scope or lock asks for it.
    Ed.TimeCheck.FromMaskEdit = IncTimeStrInDay(Ed.TimeCheck.FromMaskEdit, Ed.Settings.TimeStep);
    FromMaskEditExit(Ed);
}

void Action_DecShowTimeExecute(Editor& Ed)
{
    Ed.TimeCheck.FromMaskEdit = IncTimeStrInDay(Ed.TimeCheck.FromMaskEdit, -Ed.Settings.TimeStep);
    FromMaskEditExit(Ed);
}

void Action_IncHideTimeExecute(Editor& Ed)
{
    Ed.TimeCheck.ToMaskEdit = IncTimeStrInDay(Ed.TimeCheck.ToMaskEdit, Ed.Settings.TimeStep);
    ToMaskEditExit(Ed);
}

void Action_DecHideTimeExecute(Editor& Ed)
{
    // Stepping the end below the start has no lasting effect without the lock: the exit function
    // raises it to the start again, for a duration of zero.
    Ed.TimeCheck.ToMaskEdit = IncTimeStrInDay(Ed.TimeCheck.ToMaskEdit, -Ed.Settings.TimeStep);
    ToMaskEditExit(Ed);
}

void RegisterTimeCommands(Editor& Ed)
{
    ActionTable& t = Ed.Actions;
    t.Bind(ActionId::Action_ExecCheck, [&Ed] { Action_ExecCheckExecute(Ed); },
           [&Ed](Action& A) { Action_ExecCheckUpdate(Ed, A); });
    const struct {
        ActionId Id;
        TimeCheckScope Scope;
    } scopes[] = {
        {ActionId::Action_SubsequentSubtext, TimeCheckScope::Subsequent},
        {ActionId::Action_AllSubtext, TimeCheckScope::All},
        {ActionId::Action_SelectSubtext, TimeCheckScope::Selected},
        {ActionId::Action_ThisSubtext, TimeCheckScope::ThisOne},
    };
    for (const auto& s : scopes) {
        // Copied so that the lambdas hold the value; the table they are read from is local and
        // ends with this function.
        const TimeCheckScope scope = s.Scope;
        t.Bind(s.Id, [&Ed, scope] { SetScope(Ed, scope); },
               [&Ed, scope](Action& A) { ScopeUpdate(Ed, A, scope); });
    }
    t.Bind(ActionId::Action_AutoExecCheck, [&Ed] { Action_AutoExecCheckExecute(Ed); },
           [&Ed](Action& A) { Action_AutoExecCheckUpdate(Ed, A); });
    t.Bind(ActionId::Action_LockShowTime, [&Ed] { Action_LockShowTimeExecute(Ed); },
           [&Ed](Action& A) { Action_LockShowTimeUpdate(Ed, A); });

    t.Bind(ActionId::Action_IncShowTime, [&Ed] { Action_IncShowTimeExecute(Ed); },
           [&Ed](Action& A) { A.Hint = StepHint("显示时间框增加 ", Ed.Settings.TimeStep); });
    t.Bind(ActionId::Action_DecShowTime, [&Ed] { Action_DecShowTimeExecute(Ed); },
           [&Ed](Action& A) { A.Hint = StepHint("显示时间框减少 ", Ed.Settings.TimeStep); });
    t.Bind(ActionId::Action_IncHideTime, [&Ed] { Action_IncHideTimeExecute(Ed); },
           [&Ed](Action& A) {
               // In a shifting scope the end follows the start, so its steps are disabled. The
               // hint is rebuilt at each update because TimeStep is a setting that can change.
               A.Enabled = Ed.TimeCheck.ToMaskEditEnabled();
               A.Hint = StepHint("消隐时间框增加 ", Ed.Settings.TimeStep);
           });
    t.Bind(ActionId::Action_DecHideTime, [&Ed] { Action_DecHideTimeExecute(Ed); },
           [&Ed](Action& A) {
               A.Enabled = Ed.TimeCheck.ToMaskEditEnabled();
               A.Hint = StepHint("消隐时间框减少 ", Ed.Settings.TimeStep);
           });

    // The time fields show the entry the views load.
    QObject::connect(&Ed.EntryViews, &CurrentEntryFollower::Reload, &Ed.TimeCheck, [&Ed] { LoadTimeFields(Ed); });
    QObject::connect(&Ed, &Editor::SubtitleFileRead, &Ed.TimeCheck, [&Ed] { LoadTimeFields(Ed); });
}
