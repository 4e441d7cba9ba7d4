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

#include <QGroupBox>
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

    // The window: its widgets and one QAction per record.
    auto form = std::make_unique<TMainForm>(std::move(session));
    TMainForm& w = *form;

    // The window's own commands and the ui areas' tools, given what they
    // read of the window.
    FileCommandHost* files = InstallFileCommandsUi(w);
    InstallOptionsCommand(w);
    InstallCommandHints(w);
    InstallFocusCues(w);
    InstallShellTools(w);
    InstallFindDialog(ed, w, w, w);
    const PlayerPanes panes = w.playerPanes();
    MainFormParts parts;
    parts.HelpInBrowser = World.Browser;
    parts.Play = InstallPlayTab(ed, panes);
    PlayTab& play = *parts.Play;
    play.AskAudioSeconds = [form = &w] { return AskAudioSeconds(form); };
    InstallVideoMask(ed, panes, play);
    VideoWindowHost* videoWindows = InstallVideoWindows(ed, panes, play, w);
    parts.Fields = InstallDialogFieldsPanel(ed, w.findChild<QGroupBox*>(QStringLiteral("DialogGroupBox")),
                                            w.findChild<QTableWidget*>(QStringLiteral("DialogStringGrid")));

    // The hosts handed over: the dialogs and panes the commands ask for.
    parts.TimeTools = std::make_unique<TimeToolWindows>(&w, *files);
    parts.ScriptTools = std::make_unique<ScriptToolWindows>(&w, ed, &w, &w, &w, parts.Fields);
    parts.SearchTools = std::make_unique<SearchToolWindows>(&w, w);
    parts.BatchTools = std::make_unique<BatchToolWindows>(w, ed);
    parts.TimingTools = std::make_unique<TimingToolWindows>(ed, w, play);
    parts.BilingualTools = std::make_unique<BilingualToolWindows>(&w);
    parts.PlayerTools = std::make_unique<PlayerToolWindows>(ed, w, play);
    // The idle pass follows what happens; at rest nothing runs.
    parts.Idle = new IdleTrigger(ed, [form = &w] { form->IdlePass(); }, &w);
    const EditorHosts hosts{.Window = &w,
                            .Shell = &w,
                            .Files = files,
                            .TimeTools = parts.TimeTools.get(),
                            .ScriptTools = parts.ScriptTools.get(),
                            .SearchTools = parts.SearchTools.get(),
                            .TimingTools = parts.TimingTools.get(),
                            .BilingualTools = parts.BilingualTools.get(),
                            .VideoWindows = videoWindows,
                            .BatchTools = parts.BatchTools.get(),
                            .EntryEditor = &w.EntryEditor(),
                            .PlayerTools = parts.PlayerTools.get()};
    w.SetParts(std::move(parts));
    ed.SetHosts(hosts);

    // The stored settings, now that every part they reach is there.
    w.ApplyStoredSettings();

    // Running: the update check as if chosen when it is due.
    if (w.session().UpdateCheckDue)
        ed.Actions.Execute(ActionId::Action_CheckUpdate);
    w.IdlePass();
    w.show();
    return form;
}
