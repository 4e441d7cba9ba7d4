// What the ffmpeg jobs need of the open document: whether they may run, the
// subtitle file handed to ffmpeg, and the picture size of a subtitle video.
#pragma once

#include <QString>

class Editor;

// The jobs run while ffmpeg is there and the document is SRT, SSA or ASS.
bool FfmpegJobsEnabled(const Editor& Ed);

// The folder ffmpeg runs in and finds the subtitle file in (the temporary
// folder, "/" appended).
QString FfmpegWorkFolder(const Editor& Ed);

// Writes the document in its own kind, UTF-8 with byte-order mark, as Name in
// FfmpegWorkFolder, with every "\kt" as "\K" (ffmpeg's renderer knows no
// "\kt"). The document, its file properties and its saved state stay as
// they were. The file is the user's alone. Its path, or '' when it could not
// be written, which a box has told with the file's path and the reason.
QString SaveSubTitleToTempDir(Editor& Ed, const QString& Name);

// The picture size of a subtitle video: the playing film's while the player
// runs, else the script's ("1920x1080").
QString SubtitleVideoSize(const Editor& Ed);
