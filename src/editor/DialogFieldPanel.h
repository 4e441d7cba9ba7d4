// The dialogue-fields panel without its widgets: whether it is enabled and
// its caption, the header texts of its seven columns, and the apply of one
// field to the current entry, the selected entries and their 3D partners
// under one undo step.
#pragma once

#include <QString>

class Action;
class Document;
class Editor;

// Columns of the panel's grid, in their order on screen.
enum class DialogGridColumn { Style = 0, Layer, MarginL, MarginR, MarginV, Name, Effect };
inline constexpr int kDialogGridColumns = 7;

// The dialogue field number shown in a column.
int DialogGridField(DialogGridColumn Column);

// The panel is usable exactly for SSA (2) and ASS (3) documents.
bool DialogGroupEnabled(const Document& Doc);
// " (ASS)本条对话各字段编辑 " and its kin: a blank and the last five
// characters of the kind's name, then the phrase for the state and the
// number of selected entries (the phrase in the interface language).
QString DialogGroupCaption(const Document& Doc);
// Header of a column, two lines joined by "\N" (interface language).
QString DialogGridHeader(DialogGridColumn Column, const Document& Doc);

// The largest value a margin column accepts (PlayResX for MarginL/MarginR,
// PlayResY for MarginV; 9 for Layer; 0 for the text columns).
int DialogGridMaximum(DialogGridColumn Column, const Editor& Ed);
// How many characters the editor of Column holds when it opens on the value
// Shown: one for Layer (0 to 9), or as many as Shown has when a line holds
// more, so that looking at it changes nothing; 0 for no limit of its own
// (a margin beyond its range is refused when applied).
int DialogGridMaxLength(DialogGridColumn Column, int Shown);

// Writes Value into the field of Column of the current entry and every
// selected entry (the current entry becomes selected). All columns but Name
// also reach the 3D partners (they become selected); a Style change gives a
// partner the entry's whole dialogue prefix. Name loses its commas; an Effect
// holding a comma is refused; margins are written with four digits. One undo
// step: the old line when one entry changes alone, a snapshot otherwise;
// none at all when no line would change. True when the document changed.
bool ApplyDialogField(Editor& Ed, DialogGridColumn Column, const QString& Value);

// The field search and the Effect editor need the panel (an SSA/ASS
// document); the Effect editor also a selected entry and no tool window open.
void Action_SearchScriptUpdate(Editor& Ed, Action& A);
void Action_EffectUpdate(Editor& Ed, Action& A);
