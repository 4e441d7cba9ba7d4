// The lines of SSA (kind 2) and ASS (kind 3) files, the kinds' step of
// Editor::SaveObjectFile.
#pragma once

#include "core/FileProperties.h"

#include <QString>
#include <QStringList>

class Document;
class Editor;

// Fills Lines with the file of the document of Ed (only the selected entries
// when SelectOnly) in the kind FileProperties.Subtitles names. False when no
// file is to be written: nothing is written then, and this routine has told
// the user why.
bool BuildScriptLines(Editor& Ed, const QString& FileName, TFileProperties& FileProperties,
                      bool SelectOnly, QStringList& Lines);

// The "Dialogue:" prefix of entry Index for Subtitles (2 SSA: the first field
// "Marked=" and its digits; 3 ASS: no "Marked="), its times taken from
// Doc.SecTimeList as "h:mm:ss.cc" (hours of two digits from 10 hours on).
QString RestoreDialog(const Document& Doc, int Index, int Subtitles);

// A time string "hh:mm:ss,zzz" in the form of a "Dialogue:" line, cut (not
// rounded) to hundredths.
QString DialogTimeStr(const QString& TimeStr);

// Deletes from List every "Style:" line whose style no entry of Doc uses,
// by its Style field or by a reset tag ("\r" + name + "}" or "\").
void CheckScriptHead(const Document& Doc, QStringList& List);
