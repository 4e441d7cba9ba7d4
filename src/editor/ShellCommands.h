// The shell's document commands: new documents of each kind, bringing the
// working copy and the document's file up to date, Save As, Save, Exit and
// the status-bar toggle, bound to their records of the action table.
#pragma once

#include "core/FileProperties.h"
#include "editor/WriteMode.h"

#include <QString>

class Action;
class Document;
class Editor;
struct WriterChoices;

// The name of a document that was never saved: "新字幕文件" in the interface
// language.
QString NewDocumentBaseName();
// True while the document's file is such a name.
bool IsNewDocument(const Editor& Ed);

// The main window's caption for a document file named FileName (no folder):
// "name - Lumetra <version>".
QString WindowCaption(const QString& FileName);

// Replaces the document by a new one with NewFileProperties (one empty
// entry, the default script head, hard line breaks). When a change shows
// (ChangeShown) the user is asked first (caption MsgBoxCaption): Cancel, or
// a save that does not complete, returns IDCANCEL and leaves the document
// alone; else the answer (IDYES, IDNO), IDNO when nobody was asked.
int NewFile(Editor& Ed, const QString& MsgBoxCaption, const TFileProperties& NewFileProperties);
// The new-document command of kind SRT, SSA, ASS or LRC in the default
// encoding.
int NewDocumentOfKind(Editor& Ed, SubtitleKind Kind);
// The new-document command of the default kind (DefaultType 0..3); another
// value does nothing (returns IDNO).
int Action_NewDefExecute(Editor& Ed);

// Writes the working copy and, with SaveSourceFile, the document's file (a
// never-saved document goes through Save As titled "保存"). True when every
// file asked for was written. Mode: how the working copy is written.
bool SaveModifyFile(Editor& Ed, bool SaveSourceFile, const WriteMode& Mode = {});
// Removes the document's working copy, once a write of it still under way
// on another thread has ended (it would put the copy back).
void DeleteWorkingCopy(Editor& Ed);
// Save As: the save dialog, then the file; the document moves to the new
// file (a plain-text export does not). True when a file was written.
bool SaveAsNew(Editor& Ed, const QString& Title, const TFileProperties& FileProperties, const WriteMode& Mode = {});

// The document is what its file holds (just read or written, or new and
// blank): nothing to save, and undo or redo back to this state leaves
// nothing to save either.
void MarkDocumentSaved(Editor& Ed);
// The same for a document just read from its file, which holds its line
// breaks, font names and dash lines as FileHolds says (OpenSourceFile):
// options that would write them otherwise are a change to save.
void MarkDocumentRead(Editor& Ed, const WriterChoices& FileHolds);
// Puts back Kept, the document as it was before a command read other files
// into it: a change to save again only if it was one.
void PutBackDocument(Editor& Ed, const Document& Kept);

// Save is enabled while a change shows (ChangeShown) and no tool window is
// open.
void Action_SaveUpdate(const Editor& Ed, Action& A);
// The document or its file is out of date.
bool DocumentChanged(const Editor& Ed);
// A change shows: the document's, or text typed into the entry editor and
// not yet in its entry (Ctrl+S works while the user types). What the
// questions before the document is replaced or the program closes ask
// about: a command has written the typing into its entry by then, unless
// that entry was rewritten meanwhile.
bool ChangeShown(const Editor& Ed);

// Binds the new-document commands, Save, Save As, Exit and the status-bar
// toggle to their records.
void RegisterShellCommands(Editor& Ed);
