// Reading subtitle files into the editor's document and writing it out: the
// only reader and the only writer the commands use, their command entries,
// and the line-break output mode that saving applies.
#pragma once

#include "core/FileProperties.h"
#include "formats/ScriptWriter.h"
#include "formats/SubtitleWriter.h"
#include "editor/WriteMode.h"

#include <QString>

#include <memory>

class Action;
class Document;
class Editor;
struct WriterChoices;

// Reads FileName into the document in OpenMode (0 open, 1 bilingual merge,
// 2 append with its times moved by mill ms, 3 time lines only, 4 texts only),
// decoded with OpenCodePage (-1: the detected code page; 0: by byte-order mark
// or the detected encoding; else a code page). The file is claimed, detected
// and read into a scratch copy of the document; only a complete read is
// taken over, so a refused or failed read leaves the document as it was.
// False after a refusal, which has been reported; a failure while the file is
// decoded or parsed is thrown (a ProgramError) for the command to report.
// FileHolds, when given, receives after an open how the file writes its
// line breaks, font names and dash lines (for MarkDocumentRead).
bool OpenSourceFile(Editor& Ed, const QString& FileName, int mill, int OpenMode, int OpenCodePage,
                    WriterChoices* FileHolds = nullptr);
// The command entry of a read: OpenSourceFile with a thrown failure reported
// through MsgBox (caption: the mode's title); false then.
bool OpenFileCommand(Editor& Ed, const QString& FileName, int mill, int OpenMode, int OpenCodePage,
                     WriterChoices* FileHolds = nullptr);
// The append command: asks the host for the start time of the appended file,
// then reads FileName in mode 2.
void AddObjectFile(Editor& Ed, const QString& FileName, int CodePage);
// Caption of the messages and title of the undo step of a read.
QString OpenModeTitle(const Editor& Ed, int OpenMode);
// Copies a subtitle file as UTF-8 with byte-order mark, decoded with the
// document's code page (UTF-8 for UTF-8 without mark, else by byte-order mark).
bool CopyToUTF8BOM(const Editor& Ed, const QString& SourceFile, const QString& ObjectFile);

// Writes the document (only the selected entries when SelectOnly) to
// SrtFileName in the kind and encoding of FileProperties; the only writer of
// subtitle files. The file's lines are built from the document without
// changing it. The old file is replaced only by a complete new one. Once the
// file was written whole, FileProperties becomes what it was written in
// (CodePage 0 becomes the ANSI code page; Encoding UTF-8 when the user took
// UTF-8 for characters the code page lacks), and, only for a save into the
// document's own file (or Mode.BecomesDocument), the document takes that
// form: its kind and encoding, its head, ID tags and texts as written. A
// write that fails, is refused or is cancelled changes neither.
TSaveFileState SaveObjectFile(Editor& Ed, const QString& SrtFileName, TFileProperties& FileProperties,
                              bool SelectOnly, const WriteMode& Mode = {});
// The head of a script file of kind Subtitles (SSA or ASS), built from the
// document's head without changing it: HeadLines in normal form for that
// kind (made when the document has none, font names as UseEnFontName says)
// and Head their record. False when a style line does not read: the user
// has been told.
bool PrepareScriptHead(Editor& Ed, const QString& FileName, SubtitleKind Subtitles, TScriptHead& Head,
                       QStringList& HeadLines);
// The writer's options for a save to FileName, from the editor's settings:
// the head, the attachment sections (a batch run's own; the fonts only in
// the player's working copy; none when attachments are left out, unless the
// file is to be shown as text), unused styles, the dash and left-aligned
// layouts.
ScriptWriterOptions ScriptWriterOptionsOf(const Editor& Ed, const QString& FileName, SubtitleKind Subtitles,
                                          const TScriptHead& Head, const QStringList& HeadLines, bool SelectOnly,
                                          const WriteMode& Mode = {});
// The player's working copy (a script as it is, other kinds as ASS) taken
// from the document, to be written later or on another thread: a copy of the
// document (its lists are shared, not copied) and the writer's options; the
// document's lists are left as they are. It counts as handed over
// (ModifySaved; the file on disk is out of date when it was not).
// OtherThread refuses (false) what has to be written on the window's thread
// (SaveModifyFile): the left-aligned layout measures texts on the screen.
// False too when there is nothing or nowhere to write.
struct WorkingCopyJob {
    std::shared_ptr<Document> Doc;
    ScriptWriterOptions Options;
    QString FileName;
};
bool TakeWorkingCopy(Editor& Ed, WorkingCopyJob& Job, bool OtherThread = true);
// Writes Job's file (on any thread; the file is replaced only by a complete
// one). False with Error when it could not be written.
bool WriteTakenWorkingCopy(const WorkingCopyJob& Job, QString& Error);
// The reason to give for a write of FileName that failed with Error: a file
// of the temporary folder that could not be made at start fails for the
// folder's reason (a read-only disk, say), not for the missing folder.
QString WriteFailureReason(const Editor& Ed, const QString& FileName, const QString& Error);

// One entry text with the document's line-break output mode applied.
QString SetSoftCr(const Editor& Ed, const QString& SubTitleStr, bool MergeDialog);
// Sets the line-break output mode (0 hard, 1 soft, 2 blank); a change marks
// the working copy out of date.
void CrSubClick(Editor& Ed, int CrID);
void Action_HardCrExecute(Editor& Ed);
void Action_SoftCrExecute(Editor& Ed);

// The code-page menu of ANSI saving. CodePageSubClick: the index of the line
// of CodePageList (see MakeCodePageList) to check for the document's code
// page, -1 for none. CodePageItemClick, started as a command is
// (ActionTable::Run): the document takes CodePage for ANSI saving when every
// entry text fits it; otherwise the first entry with a
// character it lacks becomes current, the views are asked to show the
// characters, the user is told, and nothing changes (false).
int CodePageSubClick(const Editor& Ed, const QStringList& CodePageList);
bool CodePageItemClick(Editor& Ed, int CodePage);

// Binds the line-break mode commands to their records of the editor's action table.
void RegisterFileCommands(Editor& Ed);
