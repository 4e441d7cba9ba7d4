// The split command (Action_Separate, "拆分本条字幕(&D)..."): splits the
// current entry in two at the line editor's caret, or its time line into
// equal parts or parts of a fixed length, under one undo step. The window
// asks the way in the split dialog and hands over the line editor's text
// and caret; everything after that is here.
#pragma once

#include "editing/EntrySplit.h"

#include <QString>

class Action;
class Editor;
struct FoldList;

// The caret way is offered: the current entry holds plain text.
bool SeparateCursorEnabled(const Editor& Ed);

// What the line editor holds when the split runs.
struct SeparateEditorState {
    QString Text;           // lines at "\n"
    int Caret = 0;          // caret position in Text, from 0
    bool CodesShown = true; // else Text holds folded-code placeholders
    const FoldList* Folds = nullptr;
};

// Splits the current entry the way Params tells. Nothing changes (and no
// undo step is recorded) for a number below its limit (count below 2,
// interval below 10 ms; only the chosen way's number counts), for no way
// chosen, or for a way that makes no part (an interval split of an entry
// that ends before it starts). More parts than kSeparateMaxParts are
// refused with a message. Every part keeps the entry's dialogue fields; the
// parts are selected, the entry's index stays the current one and the views
// reload it. True when the document changed.
bool SeparateEntry(Editor& Ed, const SeparateParams& Params, const SeparateEditorState& State);

// Enabled while there is a current entry.
void Action_SeparateUpdate(const Editor& Ed, Action& A);
