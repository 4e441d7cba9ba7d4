// The update check of the main window (its mirror choice, network and
// reports) and its part in closing.
#pragma once

class TMainForm;
class UpdateCheck;

// Gives the session's update check the window's mirror choice, network and
// reports. Call once, before a due update check is run.
void InstallShellTools(TMainForm& Form);
// The update check of Form's session.
UpdateCheck* FormUpdateCheck(TMainForm& Form);

// Closing, before the close question: true while closing already waits for
// the update check (the second close is refused).
bool UpdateCheckWaiting(TMainForm& Form);
// Closing, after the close question (whatever its answer, unless a tool
// window refused it): a running update check ends without a report and is
// waited for.
void WaitForUpdateCheck(TMainForm& Form);
