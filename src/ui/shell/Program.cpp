#include "ui/shell/Program.h"

#include "editor/Editor.h"
#include "shell/ProgramSession.h"
#include "ui/bilingual/BilingualForms.h"
#include "ui/common/MsgBoxUi.h"
#include "ui/common/TextMetricsUi.h"
#include "ui/find/FindTools.h"
#include "ui/player/PlayTab.h"
#include "ui/player/PlayerPanes.h"
#include "ui/player/PlayerTools.h"
#include "ui/player/VideoMaskForm.h"
#include "ui/player/VideoPlayForm.h"
#include "ui/script/DialogFieldsPanel.h"
#include "ui/script/ScriptHeadForms.h"
#include "ui/shell/BatchToolWindows.h"
#include "ui/shell/CommandHints.h"
#include "ui/shell/EntryEditorPane.h"
#include "ui/shell/EntryViewRefresh.h"
#include "ui/shell/FileCommandsUi.h"
#include "ui/shell/FocusCues.h"
#include "ui/shell/IdleTrigger.h"
#include "ui/shell/MainForm.h"
#include "ui/shell/OptionsCommand.h"
#include "ui/shell/SearchToolWindows.h"
#include "ui/shell/ShellTools.h"
#include "ui/shell/TimingToolWindows.h"
#include "ui/shell/UpdateCheckUi.h"
#include "ui/time/TimeToolWindows.h"

#include <QTableWidget>

std::unique_ptr<TMainForm> ComposeProgram(const OutsideWorld& World)
{
    // The services the window gives the logic.
    if (World.MessageBoxes)
        InstallMsgBoxUi();
    InstallTextMetricsUi();
    if (World.Network)
        InstallUpdateCheckUi();

    // The editor with every area's commands (ComposeEditor), in the session
    // that keeps the program's folders and settings.
    auto session = std::make_unique<ProgramSession>();
    Editor& ed = session->editor();

    // The window: its widgets, one QAction per record, the stored layout.
    auto form = std::make_unique<TMainForm>(std::move(session));
    TMainForm& w = *form;
    w.SetBrowserAllowed(World.Browser);

    // The window's own commands and the ui areas' tools, given what they
    // read of the window.
    w.fileHost_ = InstallFileCommandsUi(w);
    InstallOptionsCommand(w);
    InstallCommandHints(w);
    InstallFocusCues(w);
    w.updateShortCuts();
    InstallShellTools(w);
    InstallFindDialog(ed, w, w, w);
    const PlayerPanes panes = w.playerPanes();
    w.playTab_ = InstallPlayTab(ed, panes);
    w.playTab_->AskAudioSeconds = [form = &w] { return AskAudioSeconds(form); };
    InstallVideoMask(ed, panes, *w.playTab_);
    VideoWindowHost* videoWindows = InstallVideoWindows(ed, panes, *w.playTab_, w);
    // Every refresh of the current entry closes the field editor first.
    DialogFieldsPanel* fields =
        InstallDialogFieldsPanel(ed, w.DialogGroupBox, w.findChild<QTableWidget*>(QStringLiteral("DialogStringGrid")));
    if (fields)
        w.refresh_->DialogStringGridTopLeftChanged = [fields] { fields->DialogStringGridTopLeftChanged(); };

    // The hosts handed over: the dialogs and panes the commands ask for.
    w.timeTools_ = std::make_unique<TimeToolWindows>(&w, *w.fileHost_);
    w.scriptTools_ = std::make_unique<ScriptToolWindows>(&w, ed, &w, &w, &w, fields);
    w.searchTools_ = std::make_unique<SearchToolWindows>(&w, w);
    w.batchTools_ = std::make_unique<BatchToolWindows>(w, ed);
    w.timingTools_ = std::make_unique<TimingToolWindows>(ed, w, *w.playTab_);
    w.bilingualTools_ = std::make_unique<BilingualToolWindows>(&w);
    w.playerTools_ = std::make_unique<PlayerToolWindows>(ed, w, *w.playTab_);
    ed.SetHosts({.Window = &w,
                 .Shell = &w,
                 .Files = w.fileHost_,
                 .TimeTools = w.timeTools_.get(),
                 .ScriptTools = w.scriptTools_.get(),
                 .SearchTools = w.searchTools_.get(),
                 .TimingTools = w.timingTools_.get(),
                 .BilingualTools = w.bilingualTools_.get(),
                 .VideoWindows = videoWindows,
                 .BatchTools = w.batchTools_.get(),
                 .EntryEditor = &w.EntryEditor(),
                 .PlayerTools = w.playerTools_.get()});

    // Running: the update check as if chosen when it is due; the idle pass
    // follows what happens, and at rest nothing runs.
    if (w.session().UpdateCheckDue)
        ed.Actions.Execute(ActionId::Action_CheckUpdate);
    w.idleTrigger_ = new IdleTrigger(ed, [form = &w] { form->IdlePass(); }, &w);
    w.IdlePass();
    return form;
}
