/*
 * Connects the player actions to the windows that carry them out. RegisterPlayerToolCommands binds
 * each action to a run function and, for most, an update function that sets whether it is enabled.
 * Most run functions just pass the request to the PlayerToolHost; the SUP export can also run
 * without a window in a batch, and the ffmpeg windows first check for an open tool window.
 */
#include "commands/player/PlayerToolCommands.h"

#include "commands/player/FfmpegCommands.h"
#include "commands/player/SupExportCommand.h"
#include "core/ConsoleRunner.h"
#include "core/MsgBox.h"
#include "editor/Editor.h"
#include "editor/PlayerControl.h"
#include "editor/PlayerToolHost.h"
#include "editor/ShellHost.h"
#include "player/MediaFileSearch.h"

namespace {

void Spp2PgsExecute(Editor& Ed)
{
    // A batch run exports with the stored choice, without a dialog, to the
    // file the runner names; it learns of success by SupExported.
    if (Ed.Batch()) {
        BatchContext& c = Ed.BatchCtx;
        // Without a file name nothing is exported and SupExported keeps its former value.
        if (c.SupFileName.isEmpty())
            return;
        ConsoleRunner runner;
        c.SupExported = ExportSup(Ed, Ed.Paths.Spp2PgsExe, ReadSupChoice(), c.SupFileName, runner);
        return;
    }
    // When the sender is Option, the dialog is opened for its settings alone, so its result is not
    // reported below.
    const bool defaults = Ed.BatchCtx.ActionSender == BatchSender::Option;
    const int result = Ed.PlayerTools().SupExportDialog(defaults);
    // Result 0 ends without a message; 2 reports success and any other value an error.
    if (result == 0 || defaults)
        return;
    MsgBox(Ed.Host().MessageOwner(), QStringLiteral("导出 SUP 字幕"), MB_ICONINFORMATION,
           result == 2 ? QStringLiteral("已将当前文件导出为 SUP 字幕！") : QStringLiteral("导出 SUP 字幕出错！"));
}

// One export window at a time: an open tool window is shown instead.
void FfmpegExecute(Editor& Ed, bool SubtitleVideo)
{
    // A nonzero DoNotClose also identifies the window to flash.
    if (Ed.DoNotClose != 0) {
        Ed.Shell().FlashToolWindow(Ed.DoNotClose);
        return;
    }
    Ed.PlayerTools().FfmpegWindow(SubtitleVideo);
}

} // namespace

void RegisterPlayerToolCommands(Editor& Ed)
{
    using enum ActionId;
    ActionTable& t = Ed.Actions;
    // Captured by value in the actions below, because this local is gone when they run; Ed is held
    // by reference and must outlive them.
    const auto open = [&Ed](const QString& Media, bool PlayHere) { Ed.PlayerTools().OpenMediaFile(Media, PlayHere); };
    const auto mediaOpen = [&Ed](Action& A) { MediaOpenActionUpdate(Ed, A); };
    t.Bind(Action_Play, [open] { open(QString(), false); }, mediaOpen);
    t.Bind(Action_PlayHere, [open] { open(QString(), true); }, mediaOpen);
    t.Bind(Action_LoadVideo, [&Ed] { Ed.PlayerTools().CloseAndOpen(QStringLiteral("*.*")); }, mediaOpen);
    t.Bind(Action_LoadDVDBD, [&Ed] { Ed.PlayerTools().CloseAndOpen(kDiscMarker); }, mediaOpen);
    t.Bind(Action_Preview, [&Ed, open] {
        if (!Ed.Host().PlayerWindowOpen())
            open(QStringLiteral("PREVIEW"), true);
    }, mediaOpen);

    t.Bind(Action_MideaProperties, [&Ed] {
        // Tested again here, so a run that comes before the next update of Enabled does nothing
        // once the player is closed.
        if (Ed.Host().PlayerWindowOpen())
            Ed.PlayerTools().ShowMediaProperties(Ed.PlayMedia);
    }, [&Ed](Action& A) { A.Enabled = Ed.Host().PlayerWindowOpen(); });

    const auto ffmpeg = [&Ed](Action& A) { A.Enabled = FfmpegJobsEnabled(Ed); };
    t.Bind(Action_HardSubTitle, [&Ed] { FfmpegExecute(Ed, false); }, ffmpeg);
    t.Bind(Action_PngSubTitle, [&Ed] { FfmpegExecute(Ed, true); }, ffmpeg);
    t.Bind(Action_DVTimeSubtitle, [&Ed] { Ed.PlayerTools().DVTimeDialog(); });
    t.Bind(Action_Spp2Pgs, [&Ed] { Spp2PgsExecute(Ed); });
}
