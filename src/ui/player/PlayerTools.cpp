#include "ui/player/PlayerTools.h"

#include "ui/player/MediaPropertiesForm.h"
#include "ui/shell/MainForm.h"

void InstallPlayerTools(TMainForm& Form)
{
    BindMediaPropertiesCommand(Form.editor(), &Form);
}
