// The main window's help and format tools that need a window: the LRC ID-tag
// dialog, the About box and the update check (its mirror choice, network
// and reports), bound to their action records, and the update check's part
// in closing.
#pragma once

class TMainForm;
class UpdateCheck;

// Binds Action_LrcIDtags, Action_About and Action_CheckUpdate of Form's
// editor. Call once, before a due update check is run.
void InstallShellTools(TMainForm& Form);
// The update check of Form (nullptr before InstallShellTools).
UpdateCheck* FormUpdateCheck(TMainForm& Form);

// Closing, before the close question: true while closing already waits for
// the update check (the second close is refused).
bool UpdateCheckWaiting(TMainForm& Form);
// Closing, after the close question (whatever its answer, unless a tool
// window refused it): a running update check ends without a report and is
// waited for.
void WaitForUpdateCheck(TMainForm& Form);
