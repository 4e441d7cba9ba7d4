// Copy, cut and the three paste modes of whole entries through the program's
// own clipboard format, also between two running copies. Pasted styles are
// rescaled to the target's script resolution and renamed where a different
// style of the same name exists there, through the style services of the
// editor (ScriptServices: ScaleStyle, InsertScriptStyleRecord,
// ScaleSubTitleTags); without those services styles are not carried over
// and override tags are not rescaled.
#pragma once

#include "platform/ProgramError.h"

#include <QString>

class Editor;

// The clipboard refused the program's data.
class ClipboardError : public ProgramError {
public:
    using ProgramError::ProgramError;
};

// What a paste takes from the clipboard.
enum class PasteMode { Entries = 0, TimeLines = 1, Texts = 2 };

// Puts the selected entries (in a 3D document with their partners) and the
// styles they use on the clipboard. Nothing when no entry is selected;
// throws ClipboardError when the clipboard takes nothing. True when copied.
bool CopyToClipboard(Editor& Ed);
// Copies, then deletes the selected entries under one undo step.
void CutToClipboard(Editor& Ed);
// Pastes at the current entry (Ins) or after it: whole entries are inserted
// there; time lines, or dialogue prefixes and texts, replace those of the
// entries from there on (as far as the document goes). One undo step; the
// pasted entries end up selected, the first of them current. A clipboard
// without the program's data, or with data that does not read, is reported.
void PasteFromClipboard(Editor& Ed, PasteMode Mode, bool Ins = true);

// Binds copy, cut and the paste commands to their records.
void RegisterClipboardCommands(Editor& Ed);
