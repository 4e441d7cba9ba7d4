// The main window's player tools that need a window: the media-properties
// command, bound to its action record.
#pragma once

class TMainForm;

// Binds the player tools' action records of Form's editor. Call once.
void InstallPlayerTools(TMainForm& Form);
