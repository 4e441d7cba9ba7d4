// Where the open and import dialogs start: the folder last used in this run
// for the same kind of file, else the open document's folder, else the
// user's home folder; never the folder the program was started from.
#pragma once

#include <QString>

class Editor;

// Kind: any text naming the kind of file (a dialog's filter will do).
QString DialogStartFolder(const Editor& Ed, const QString& Kind);
// The same beside DocumentFile (empty for a document never saved).
QString DialogStartFolder(const QString& DocumentFile, const QString& Kind);
// Remembers the folder of Chosen for Kind (nothing for an empty name).
void NoteDialogFolder(const QString& Kind, const QString& Chosen);
// The open document's folder, empty for a document not yet saved.
QString DocumentFolder(const Editor& Ed);
