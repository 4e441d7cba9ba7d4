// The action records of the player's commands: those the player takes by its
// own command number, the steps through the film, and the switches.
#include "editor/PlayerControl.h"

#include "core/FileRoutines.h"
#include "core/MsgBox.h"
#include "core/TextItems.h"
#include "player/PlayerBackend.h"
#include "editor/Editor.h"
#include "editor/TimeCommands.h"

#include <QProcess>

// The list is built at the first call and lives until the program ends, so callers may keep the
// reference.
const QList<PlayerActionRule>& PlayerActionRules()
{
    // Each row holds an action, the player's command number and whether the action needs a running
    // player. A number of 0 makes BindPlayerCommandIds pass over the row, so such an action needs
    // a binding of its own. The last value sets the state at registration and, for rows with a
    // number, feeds the default update.
    static const QList<PlayerActionRule> rules = {
        {ActionId::Action_Pause, PlayPauseID, true},
        {ActionId::Action_Skip, IncreaseRate, true},
        {ActionId::Action_Back, DecreaseRate, true},
        {ActionId::Action_FrameStep, FrameStepID, true},
        {ActionId::Action_FrameStepBackup, FrameStepBackupID, true},
        {ActionId::Action_VolUp, VolumeUpID, true},
        {ActionId::Action_VolDown, VolumeDownID, true},
        {ActionId::Action_NextAudio, NextAudioID, true},
        {ActionId::Action_NextSubTitle, NextSubTitleID, true},
        {ActionId::Action_LastSubTitle, LastSubTitleID, true},
        {ActionId::Action_EnableSubtitles, EnableSubtitlesID, true},
        {ActionId::Action_NextARPreset, NextARPresetID, true},
        {ActionId::Action_ResetColor, ResetColorID, false},
        {ActionId::Action_LoadSubTitle, 0, true},
        {ActionId::Action_goBack, 0, true},
        {ActionId::Action_goSkip, 0, true},
        {ActionId::Action_SkipLast, 0, true},
        {ActionId::Action_SkipNext, 0, true},
        {ActionId::Action_ShowTime, 0, true},
        {ActionId::Action_HideTime, 0, true},
        {ActionId::Action_TraceTime, 0, false},
        {ActionId::Action_GotoPlay, 0, false},
        {ActionId::Action_ShowOSD, 0, false},
        {ActionId::Action_DisableInternalSubtitles, 0, false},
        {ActionId::Action_ASSDraw3, 0, false},
        // The player has no options dialog and no built-in filters to
        // switch: these stay hidden.
        {ActionId::Action_MPCOptions, 0, false},
        {ActionId::Action_DisableInternalFilters, 0, false},
        {ActionId::Action_EnableInternalFilters, 0, false},
    };
    return rules;
}

namespace {

// Flips only the mark; an action that is not found is left alone. Any further effect, such as
// loading the OSD, is up to the caller.
void Toggle(Editor& Ed, ActionId Id)
{
    if (Action* a = Ed.Actions.Find(Id))
        a->Checked = !a->Checked;
}


} // namespace

// Serves Action_Play and other opening actions with one rule set. Play stays available while a
// player runs, because it then closes the window; the others need the menu enabled and no player
// running.
void MediaOpenActionUpdate(Editor& Ed, Action& A)
{
    const bool runs = PlayerControlOf(Ed).Runs();
    const bool menu = Ed.Host().VideoAdvMenuEnabled();
    if (A.Is(ActionId::Action_Play)) {
        A.Enabled = menu;
        A.Caption = InterfaceText(runs ? QStringLiteral("关闭播放窗口(&C)") : QStringLiteral("播放关联影片(&M)"));
        // The hint is the caption without its shortcut: "播放关联影片(&M)" gives "播放关联影片". Without a
        // bracket indexOf gives -1, and left(-1) returns the whole caption.
        A.Hint = A.Caption.left(A.Caption.indexOf(u'('));
        A.ImageIndex = runs ? kImageClose : kImagePlay;
        return;
    }
    A.Enabled = menu && !runs;
}

namespace {

// The commands the player takes by its own command number.
void BindPlayerCommandIds(Editor& Ed)
{
    // The lambdas below outlive this function, so they capture these pointers by value; the
    // control and the editor must live as long as the bindings.
    PlayerControl* c = &PlayerControlOf(Ed);
    Editor* ed = &Ed;
    for (const PlayerActionRule& rule : PlayerActionRules()) {
        const ActionId name = rule.Id;
        const quint32 id = rule.CommandId;
        if (id == 0)
            continue;
        const bool needsPlayer = rule.NeedsPlayer;
        // Whether a player runs is asked when the command is carried out, not when it is bound,
        // since the player may have closed in between.
        std::function<void()> run = [c, id] {
            if (c->Runs())
                c->Player()->SendCommand(id);
        };
        std::function<void(Action&)> update = [c, needsPlayer](Action& A) { A.Enabled = !needsPlayer || c->Runs(); };
        // The cases below replace the default run or update for actions that need more than
        // sending a number.
        if (name == ActionId::Action_Pause) {
            run = [c] {
                // The new state is reported only if the command was sent, and it is the opposite
                // of the one Position holds: paused before means playing now.
                if (c->Runs() && c->Player()->SendCommand(PlayPauseID))
                    c->CommandChangedState(c->Position.Paused() ? kPlayStatePlaying : kPlayStatePaused,
                                        c->Position.PositionMs());
            };
            update = [c](Action& A) {
                A.Enabled = c->Runs();
                // Without a player the mark is cleared, so the hint and image fall back to those
                // for pausing.
                A.Checked = A.Enabled && c->Position.Paused();
                A.Hint = InterfaceText(A.Checked ? QStringLiteral("继续播放") : QStringLiteral("暂停播放"));
                A.ImageIndex = A.Checked ? kImagePlay : kImagePause;
            };
        } else if (name == ActionId::Action_NextSubTitle || name == ActionId::Action_LastSubTitle) {
            // A player alone is not enough: with internal subtitles switched off there is no track
            // to change to.
            update = [c, ed](Action& A) {
                A.Enabled = c->Runs() && !ed->Actions.IsChecked(ActionId::Action_DisableInternalSubtitles);
            };
        } else if (name == ActionId::Action_NextARPreset) {
            update = [c](Action& A) {
                A.Enabled = c->Runs() && NextARPresetID != 0;
                A.Hint = A.Caption;
            };
        } else if (name == ActionId::Action_ResetColor) {
            // The wheel setting goes back to 0 even when no player runs, which is why this
            // action's rule does not ask for one.
            run = [c] {
                c->MouseWheeCtrl = 0;
                if (c->Runs())
                    c->Player()->SendCommand(ResetColorID);
            };
            // An empty function replaces the default update, so no enabling rule is bound for this
            // action.
            update = {};
        }
        Ed.Actions.Bind(name, run, update);
    }
}

// Stepping through the film and setting the entry's times from it.
void BindPlayerSteps(Editor& Ed)
{
    PlayerControl* c = &PlayerControlOf(Ed);
    Editor* ed = &Ed;
    // Shared by the steps whose only condition is a running player.
    auto runs = [c](Action& A) { A.Enabled = c->Runs(); };
    Ed.Actions.Bind(ActionId::Action_LoadSubTitle, [c] { c->LoadSubTitle(); }, runs);
    // The jump is relative to the player's present time: a BackStep of 2000 passes -2000, while
    // goSkip passes its step as a positive number.
    Ed.Actions.Bind(ActionId::Action_goBack, [c, ed] { c->MPCGoToTime(c->TimeString(), -ed->Settings.BackStep); },
                    [c, ed](Action& A) {
                        A.Enabled = c->Runs();
                        // The caption is put together at each update, so a step changed in the
                        // settings shows without binding again.
                        A.Caption = InterfaceText(QStringLiteral("快退 ") + QString::number(ed->Settings.BackStep) +
                                                  QStringLiteral(" 毫秒"));
                        A.Hint = A.Caption;
                    });
    Ed.Actions.Bind(ActionId::Action_goSkip, [c, ed] { c->MPCGoToTime(c->TimeString(), ed->Settings.SkipStep); },
                    [c, ed](Action& A) {
                        A.Enabled = c->Runs();
                        A.Caption = InterfaceText(QStringLiteral("快进 ") + QString::number(ed->Settings.SkipStep) +
                                                  QStringLiteral(" 毫秒"));
                        A.Hint = A.Caption;
                    });
    Ed.Actions.Bind(ActionId::Action_SkipLast, [c] { c->SkipEntry(-1); }, runs);
    Ed.Actions.Bind(ActionId::Action_SkipNext, [c] { c->SkipEntry(1); }, runs);
    // Focus is asked for only after the time was set and while the end field can be edited. The
    // argument is true here and false in Action_HideTime.
    Ed.Actions.Bind(ActionId::Action_ShowTime, [ed] {
        if (SetFromMaskEdit(*ed) && ed->TimeCheck.ToMaskEditEnabled())
            ed->TimeCheck.RequestFieldFocus(true);
    }, runs);
    Ed.Actions.Bind(ActionId::Action_HideTime, [ed] {
        // The tests run from left to right, so the time is set first whatever the rest say; they
        // only decide whether focus is requested, which needs the ThisOne scope and automatic
        // checking both switched on and enabled.
        if (SetToMaskEdit(*ed) && ed->TimeCheck.Scope == TimeCheckScope::ThisOne && ed->TimeCheck.AutoExecCheck &&
            AutoExecCheckEnabled(*ed))
            ed->TimeCheck.RequestFieldFocus(false);
    }, [c, ed](Action& A) { A.Enabled = c->Runs() && ed->TimeCheck.ToMaskEditEnabled(); });
}

// The player's switches and the drawing tool.
void BindPlayerToggles(Editor& Ed)
{
    PlayerControl* c = &PlayerControlOf(Ed);
    Editor* ed = &Ed;
    // The hint names what the next click does: with the mark set it offers to switch the
    // synchronising off.
    Ed.Actions.Bind(ActionId::Action_TraceTime, [ed] { Toggle(*ed, ActionId::Action_TraceTime); }, [](Action& A) {
        A.Hint = InterfaceText(A.Checked ? QStringLiteral("关闭本条与播放时刻同步") : QStringLiteral("打开本条与播放时刻同步"));
    });
    Ed.Actions.Bind(ActionId::Action_GotoPlay, [ed] { Toggle(*ed, ActionId::Action_GotoPlay); });
    Ed.Actions.Bind(ActionId::Action_DisableInternalSubtitles,
                    [ed] { Toggle(*ed, ActionId::Action_DisableInternalSubtitles); });
    Ed.Actions.Bind(ActionId::Action_ShowOSD, [c, ed] {
        // Toggle must come first, because LoadOSD is given the mark as it stands after the change.
        Toggle(*ed, ActionId::Action_ShowOSD);
        c->LoadOSD(ed->Actions.IsChecked(ActionId::Action_ShowOSD));
    });
    // The drawing tool: an outside program named by a setting.
    Ed.Actions.Bind(ActionId::Action_ASSDraw3, [ed] {
        // The path is read at each click, so a changed setting takes effect at once. An empty path
        // and a failed start end in the same message; a started program runs on by itself and is
        // not waited for.
        const QString program = ed->Paths.ASSDraw3Exe;
        if (program.isEmpty() || !QProcess::startDetached(program, {}))
            MsgBox(ed->Host().MessageOwner(), QStringLiteral("Lumetra"), MB_ICONERROR,
                   InterfaceText(QStringLiteral("不能运行绘图程序: ")) + ShortenPath(program));
    }, [ed](Action& A) {
        // Needs both a configured program and a document of a script kind.
        A.Enabled = !ed->Paths.ASSDraw3Exe.isEmpty() && IsScriptKind(ed->Doc.SubTitleFileProperties.Subtitles);
    });
}

} // namespace

void RegisterPlayerCommands(Editor& Ed)
{
    // Binding comes before the loops below, which then set the first states by hand so that they
    // hold until an update runs.
    BindPlayerCommandIds(Ed);
    BindPlayerSteps(Ed);
    BindPlayerToggles(Ed);
    // No player runs yet.
    for (const PlayerActionRule& rule : PlayerActionRules())
        if (rule.NeedsPlayer)
            if (Action* a = Ed.Actions.Find(rule.Id))
                a->Enabled = false;
    // The rules of these three do not ask for a player, so the loop above leaves them enabled;
    // they are disabled here as well as hidden.
    for (ActionId hidden : {ActionId::Action_MPCOptions, ActionId::Action_DisableInternalFilters,
                            ActionId::Action_EnableInternalFilters}) {
        if (Action* a = Ed.Actions.Find(hidden)) {
            a->Visible = false;
            a->Enabled = false;
        }
    }
}
