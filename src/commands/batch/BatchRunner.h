// The batch runner: a command list over the files of the batch dialog's
// list, each written as a new file (or exported as SUP), or over the open
// document; and the one routine that runs a command list step by step. The
// progress goes to a log the window shows (BatchLog); headless users pass
// their own.
#pragma once

#include "batch/BatchRun.h"

class Editor;

// Runs the command list Lines on the open document; each step logged. The
// caller has switched the batch on. False when the user aborted it.
bool BatchExecute(Editor& Ed, const QStringList& Lines, BatchLog& Log);

// The file run: every file of Options.Files opened, given the command list
// when ExecuteScript, and written as Options say. The open document is kept
// aside (also in a file outside the temporary folder while the run lasts)
// and put back whole, with its file names, undo history and caption, once
// Log.Finished() returns. Both runs hold the action table (RunHold) until
// they end: nothing started from an event meanwhile reaches the document.
BatchRunResult RunBatchFiles(Editor& Ed, const BatchRunOptions& Options, BatchLog& Log);

// The document run: the command list once on the open document, one undo
// step for the whole run. False when aborted.
bool RunBatchDocument(Editor& Ed, const QStringList& Lines, BatchLog& Log);

// The command "批量处理及操作": the dialog shown again after every run
// until it is closed (the window's batch host shows dialog and log), or
// until a run during which the program was asked to close has ended; the
// window is then told to close again (HeldCloseDue).
void Action_BatchExecute(Editor& Ed);
void RegisterBatchRunCommands(Editor& Ed);
