// Writing the entry text editor's content back into the entry it shows.
#pragma once

#include <QString>

class Editor;
struct FoldList;

// EditorText (lines separated by "\n"): the folded-code placeholders replaced
// by the pieces of Folds unless CodesShown, trimmed, its lines joined by
// "\N", stored into entry Index (the one the editor loaded, whichever is
// current now) under one undo step (titled UndoTitle when given); a 3D
// partner takes the same text in its own half. The entry is selected (the
// Save command follows at the next update pass). False (nothing changed)
// for an Index outside the list.
bool EditorApplly(Editor& Ed, int Index, const QString& EditorText, bool CodesShown, const FoldList& Folds,
                  const QString& UndoTitle = QString());
