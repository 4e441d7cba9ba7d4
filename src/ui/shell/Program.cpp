#include "ui/shell/Program.h"

#include "ui/common/MsgBoxUi.h"
#include "ui/common/TextMetricsUi.h"
#include "ui/shell/MainForm.h"
#include "ui/shell/UpdateCheckUi.h"

std::unique_ptr<TMainForm> ComposeProgram(const OutsideWorld& World)
{
    if (World.MessageBoxes)
        InstallMsgBoxUi();
    InstallTextMetricsUi();
    if (World.Network)
        InstallUpdateCheckUi();
    auto form = std::make_unique<TMainForm>();
    form->SetBrowserAllowed(World.Browser);
    return form;
}
