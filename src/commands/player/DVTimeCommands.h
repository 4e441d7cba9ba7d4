// What the DV time-code files borrow from the open document: the first
// override block of the current entry, its "Dialogue:" prefix and the
// document's script head, or a new ASS head of the program's defaults.
#pragma once

#include <QString>
#include <QStringList>

class Editor;

// True while the document is an ASS script (its style may be borrowed).
bool DVTimeCanBorrowStyle(const Editor& Ed);
// The current entry's first override block with its braces, '' when none.
QString DVTimePrefix(const Editor& Ed);
// The current entry's "Dialogue:" prefix ('' without a current entry).
QString DVTimeDialogPrefix(const Editor& Ed);
// The head of an ASS time-code file: the document's own (DocumentHead), or
// a new ASS head with the default resolution.
QStringList DVTimeAssHead(const Editor& Ed, bool DocumentHead);
