#include "ui/shell/ShellTools.h"

#include "editor/Editor.h"
#include "shell/ProgramSession.h"
#include "shell/UpdateCheck.h"
#include "ui/shell/MainForm.h"
#include "ui/shell/UpdateCheckUi.h"

#include <memory>

namespace {

// Owns the update check and its services (the check goes first).
class ShellTools : public QObject {
public:
    ShellTools(TMainForm& Form)
        : QObject(&Form)
        , Services(MakeUpdateCheckServices(&Form))
        , Check(std::make_unique<UpdateCheck>(Form.editor(), *Services))
    {
        setObjectName(QStringLiteral("ShellTools"));
    }

    std::unique_ptr<UpdateCheckServices> Services;
    std::unique_ptr<UpdateCheck> Check;
};

ShellTools* ToolsOf(TMainForm& Form)
{
    return Form.findChild<ShellTools*>(QStringLiteral("ShellTools"), Qt::FindDirectChildrenOnly);
}

} // namespace

void InstallShellTools(TMainForm& Form)
{
    if (ToolsOf(Form))
        return;
    auto* tools = new ShellTools(Form);
    tools->Check->Installed = Form.session().Installed;
    tools->Check->Bind();
}

UpdateCheck* FormUpdateCheck(TMainForm& Form)
{
    ShellTools* tools = ToolsOf(Form);
    return tools ? tools->Check.get() : nullptr;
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
    if (ed.DoNotClose != 0 && Form.ToolWindowExists(ed.DoNotClose))
        return;
    if (UpdateCheck* check = FormUpdateCheck(Form))
        check->WaitForEnd();
}
