// The lines of SSA (kind 2) and ASS (kind 3) files, the kinds' step of
// Editor::SaveObjectFile.
#pragma once

#include "core/FileProperties.h"

#include <QString>
#include <QStringList>

class Editor;

// Fills Lines with the file of the document of Ed (only the selected entries
// when SelectOnly) in the kind FileProperties.Subtitles names. False when no
// file is to be written: nothing is written then, and this routine has told
// the user why.
bool BuildScriptLines(Editor& Ed, const QString& FileName, TFileProperties& FileProperties,
                      bool SelectOnly, QStringList& Lines);
