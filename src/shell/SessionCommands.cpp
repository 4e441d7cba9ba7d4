/*
 * Ties the update check and uninstall commands to handlers that keep a pointer to the session,
 * which must therefore exist for as long as they can run.
 */
#include "shell/SessionCommands.h"

#include "editor/Editor.h"
#include "shell/ProgramSession.h"
#include "shell/UpdateCheck.h"
#include "shell/Uninstall.h"

void RegisterSessionCommands(ProgramSession& Session)
{
    ProgramSession* s = &Session;
    ActionTable& t = Session.editor().Actions;
    t.Bind(ActionId::Action_CheckUpdate, [s] { s->Updates().Action_CheckUpdateExecute(); },
           [s](Action& A) { s->Updates().Action_CheckUpdateUpdate(A); });
    t.Bind(ActionId::Action_Uninstall, [s] { Action_UninstallExecute(s->editor(), s->Uninstall); });
}
