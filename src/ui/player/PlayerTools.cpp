#include "ui/player/PlayerTools.h"

#include "ui/common/DialogHost.h"
#include "ui/player/FfmpegForm.h"
#include "ui/player/MediaPropertiesForm.h"

void InstallPlayerTools(Editor& Ed, DialogHost& Host)
{
    BindMediaPropertiesCommand(Ed, Host.DialogParent());
    BindFfmpegCommands(Ed, Host);
}
