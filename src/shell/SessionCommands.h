// The commands that act on the running copy of the program rather than on
// the document: the update check and the uninstall.
#pragma once

class ProgramSession;

// Binds them to their records of Session's editor.
void RegisterSessionCommands(ProgramSession& Session);
