// Recording time lines from the playing film: the time panel becomes a
// recorder (current-entry scope, automatic calibration, the start field
// focused), the film chosen first when none plays.
#pragma once

struct Action;
class Editor;

void Action_TimesInputExecute(Editor& Ed);
// Disabled while recording is set up already; otherwise enabled with the
// film menu.
void Action_TimesInputUpdate(const Editor& Ed, Action& A);

void RegisterTimesInputCommand(Editor& Ed);
