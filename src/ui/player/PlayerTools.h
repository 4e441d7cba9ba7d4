// The main window's player tools that need a window: the media-properties
// command and the ffmpeg jobs, bound to their action records.
#pragma once

class DialogHost;
class Editor;

// Binds the player tools' action records of Ed; their windows open over
// Host's. Call once.
void InstallPlayerTools(Editor& Ed, DialogHost& Host);
