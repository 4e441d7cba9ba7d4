/*
 * Hands film opening to the play tab and opens the other windows over the host's dialog parent.
 * The two forms built here live on the stack and block in exec, so their outcome is read before
 * they go.
 */
#include "ui/player/PlayerTools.h"

#include "ui/common/DialogHost.h"
#include "ui/player/DVTimeForm.h"
#include "ui/player/FfmpegForm.h"
#include "ui/player/MediaPropertiesForm.h"
#include "ui/player/PlayTab.h"
#include "ui/player/Spp2PgsForm.h"

void PlayerToolWindows::OpenMediaFile(const QString& MediaFileName, bool PlayHere)
{
    tab_.OpenMediaFile(MediaFileName, PlayHere);
}

void PlayerToolWindows::CloseAndOpen(const QString& MediaFileName)
{
    tab_.CloseAndOpen(MediaFileName);
}

void PlayerToolWindows::ShowMediaProperties(const TMediaProperties& Media)
{
    MediaPropertiesDialog::Execute(host_.DialogParent(), Media);
}

void PlayerToolWindows::FfmpegWindow(bool SubtitleVideo)
{
    ShowFfmpegForm(ed_, host_, SubtitleVideo);
}

void PlayerToolWindows::DVTimeDialog()
{
    TDVTimeForm form(ed_, &tab_, host_.DialogParent());
    form.exec();
}

int PlayerToolWindows::SupExportDialog(bool SetDefaults)
{
    TSpp2PgsForm form(ed_, SetDefaults, host_.DialogParent());
    form.exec();
    // The form's reject sets Ret to 2: a cancel gives 0, OK without a successful export 1, with
    // one 2.
    if (form.Ret == 2)
        return 0;
    return form.Exported() ? 2 : 1;
}
