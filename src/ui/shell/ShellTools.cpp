/*
 * Links the main window to the update check its session owns: it supplies the services, reports
 * whether the check is waiting and can wait for its end.
 */
#include "ui/shell/ShellTools.h"

#include "editor/Editor.h"
#include "shell/ProgramSession.h"
#include "shell/UpdateCheck.h"
#include "ui/shell/MainForm.h"
#include "ui/shell/UpdateCheckUi.h"

void InstallShellTools(TMainForm& Form)
{
    Form.session().SetUpdateCheckServices(MakeUpdateCheckServices(&Form));
}

UpdateCheck* FormUpdateCheck(TMainForm& Form)
{
    return &Form.session().Updates();
}

bool UpdateCheckWaiting(TMainForm& Form)
{
    const UpdateCheck* check = FormUpdateCheck(Form);
    return check && check->Waiting();
}

void WaitForUpdateCheck(TMainForm& Form)
{
    // A tool window that refused the close leaves the check alone.
    const Editor& ed = Form.editor();
    // Both conditions count: a DoNotClose whose tool window is gone does not prevent the wait.
    if (ed.DoNotClose != 0 && Form.ToolWindowExists(ed.DoNotClose))
        return;
    if (UpdateCheck* check = FormUpdateCheck(Form))
        check->WaitForEnd();
}
