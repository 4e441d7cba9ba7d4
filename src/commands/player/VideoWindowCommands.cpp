/*
 * Connects the commands for opening, floating, embedding and maximising the film window to the
 * window and player objects. Each binding pairs a handler with an update function, which sets the
 * action's visibility, caption or check from the present state. Two small lambdas define floating
 * and maximised for the bindings, so that the handlers and the menu agree.
 */
#include "commands/player/VideoWindowCommands.h"

#include "editor/Editor.h"
#include "editor/PlayerControl.h"
#include "editor/VideoWindows.h"

void RegisterVideoWindowCommands(Editor& Ed)
{
    // The lambdas copy these pointers, not the locals, so both objects must outlive the bindings.
    VideoWindows* w = &VideoWindowsOf(Ed);
    PlayerControl* pc = &PlayerControlOf(Ed);
    auto floating = [w] { return w->Host() && w->Host()->FloatingShown(); };
    // FullScreen counts only while the floating window shows; 2 is full screen with the track
    // panel, 3 without it.
    auto maximised = [w, floating] { return floating() && (w->FullScreen == 2 || w->FullScreen == 3); };
    Ed.Actions.Bind(ActionId::Action_MovieWindow, [w, pc] {
        if (pc->Runs())
            w->VideoWindow();
    }, [w, pc](Action& A) {
        A.Enabled = pc->Runs();
        A.Caption = w->MovieWindowCaption();
        A.Hint = A.Caption;
    });
    Ed.Actions.Bind(ActionId::Action_NewScreen, [w] { w->ShowVideoPlayForm(); },
                    [pc, floating](Action& A) { A.Visible = pc->Runs() && !floating(); });
    Ed.Actions.Bind(ActionId::Action_BackMainForm, [w, pc] {
        if (pc->Runs())
            w->CloseVideoPlayForm();
    }, [floating](Action& A) { A.Visible = floating(); });
    Ed.Actions.Bind(ActionId::Action_FullScreen, [w] { w->MaxVideoPlayForm(true); },
                    [pc, maximised](Action& A) { A.Visible = pc->Runs() && !maximised(); });
    Ed.Actions.Bind(ActionId::Action_ExitFullScr, [w] { w->MaxVideoPlayForm(false); },
                    [maximised](Action& A) { A.Visible = maximised(); });
    // Only full screen has the choice: the embedded and floating windows
    // always show their track panel.
    Ed.Actions.Bind(ActionId::Action_ShowPlayTrack, [w, ed = &Ed, maximised] {
        if (!maximised())
            return;
        Action* a = ed->Actions.Find(ActionId::Action_ShowPlayTrack);
        // The toggled check drives both calls below: checked shows the panel and sets state 2,
        // unchecked hides it and sets 3.
        a->Checked = !a->Checked;
        w->ShowPlayTrackPanel(a->Checked);
        w->SetFullScreen(a->Checked ? 2 : 3);
    }, [w, maximised](Action& A) {
        A.Visible = maximised();
        if (w->Host())
            A.Checked = w->Host()->TrackPanelShown();
    });
}
