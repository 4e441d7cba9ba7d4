// Making a 3D subtitle out of a flat one (each entry once per half of the
// frame), changing its format, depth or the position of one pair, and
// turning it back into a flat subtitle. The commands sit with the
// bilingual ones because a flat document's double-entry pairs are merged
// into single entries before it is doubled.
#pragma once

#include "editor/TimingToolHost.h"

#include <QString>
#include <QStringList>

class Action;
class Editor;

// "Software\Lumetra\DialogsParameter\3DSub".
QString Stereo3dKey();

// The depth choices -9 .. 9, each scaled by W div 384.
QStringList Stereo3dDepthItems(int W);

// The state of the dialog the command opens on Ed now.
Stereo3dDialogState Open3DSub(Editor& Ed);
// A full (re)conversion is due: the document is flat, or the format chosen
// differs from its format.
bool Changed3D(const Stereo3dDialogState& S, int FormatItem);
// The depth chosen differs from a 3D document's; always while batch
// defaults are set.
bool ChangedF(const Stereo3dDialogState& S, const QString& DepthText);
// OK pressed: the format and depth that changed become the batch defaults.
// The dialog's result: 1 to do the work, 2 (defaults being set) for none.
int Stereo3dOk(Editor& Ed, const Stereo3dDialogState& S, int FormatItem, const QString& DepthText, int DepthIndex);
// The dialog's end: with Ret 1 the depth is set or the document (re)made
// in the chosen format and depth, each as one undo step; any Ret ends the
// dialog's undo limit and its hold on the window.
void Finish3DSub(Editor& Ed, const Stereo3dDialogState& S, int Ret, int FormatItem, const QString& DepthText);

// The position of the current entry as the dialog edits it ("x", "y");
// the overlay's marker is put there.
QStringList GetScreenPos(Editor& Ed);
// The current pair moved to (X, Y) (the partner follows in its half) as
// one undo step; only that pair changes. False when nothing was done (a
// conversion due, no pair).
bool Apply3DPos(Editor& Ed, const Stereo3dDialogState& S, int FormatItem, const QString& DepthText,
                const QString& X, const QString& Y);

// The commands. Action_3DSub in batch runs converts with the batch
// defaults and shows nothing; it records no step parameters.
void Action_3DSubExecute(Editor& Ed);
// From3DSub: part of a format change, no report.
void Action_2DSubExecute(Editor& Ed, bool From3DSub = false);
void Action_3DSubUpdate(const Editor& Ed, Action& A);
void Action_2DSubUpdate(const Editor& Ed, Action& A);

void RegisterStereo3dCommands(Editor& Ed);
