// The main window's state without a window: it owns the document and the
// undo stacks and runs the commands on them. The window shows it and turns
// user input into the same calls.
#pragma once

#include "core/Document.h"
#include "core/UndoRecorder.h"
#include "editing/UndoEngine.h"
// ---- opening files ----
#include "core/EditLock.h"
#include "core/Progress.h"
// ---- end of opening files ----
#include "core/SubtitleWriter.h"
// ---- SSA/ASS scripts ----
#include "core/ScriptServices.h"
// ---- end of SSA/ASS scripts ----

#include <QObject>
#include <QString>
#include <QtGlobal>

#include <functional>

// Enabled state and hint of one command.
struct ActionState {
    bool Enabled = false;
    QString Hint;
};

class Editor : public QObject, public UndoRecorder {
    Q_OBJECT
public:
    // TempDir: the per-instance temporary folder (undo snapshot files).
    explicit Editor(const QString& TempDir = QString(), QObject* parent = nullptr);
    ~Editor() override;

    Document Doc;
    UndoEngine Undo;

    // True while a batch runs its steps: no undo step is recorded.
    bool Batch = false;
    // The open modeless tool window, 0 when none.
    quintptr DoNotClose = 0;

    QString TempDir() const { return Undo.TempDir; }
    void SetTempDir(const QString& Dir) { Undo.TempDir = Dir; }

    // Records one step titled ExecText before a change: SubTitleText is the
    // old value of one item (which list it came from is told by Kind, or
    // found from the document), or kUndoSnapshot for the whole document.
    void UndoCommand(const QString& ExecText, const QString& SubTitleText) override;
    void UndoCommand(const QString& ExecText, const QString& SubTitleText, UndoItemKind Kind);
    void InitUndoState() { Undo.InitUndoState(); }
    void SaveUndoState() { Undo.SaveUndoState(); }
    void LoadUndoState() { Undo.LoadUndoState(); }

    void Action_UndoExecute();
    void Action_RedoExecute();
    ActionState Action_UndoUpdate() const;
    ActionState Action_RedoUpdate() const;

    // ---- saving files ----
    // Writes the document (only the selected entries when SelectOnly) to
    // SrtFileName in the kind and encoding of FileProperties; the only
    // writer of subtitle files. May change FileProperties (CodePage 0 becomes
    // the ANSI code page; Encoding 4 when the user takes UTF-8 for
    // characters the code page lacks). The old file is replaced only by a
    // complete new one.
    TSaveFileState SaveObjectFile(const QString& SrtFileName, TFileProperties& FileProperties,
                                  bool SelectOnly);
    // One entry text with the document's line-break output mode applied.
    QString SetSoftCr(const QString& SubTitleStr, bool MergeDialog) const;
    // Sets the line-break output mode (0 hard, 1 soft, 2 blank); a change
    // marks the working copy out of date.
    void CrSubClick(int CrID);
    void Action_HardCrExecute() { CrSubClick(0); }
    void Action_SoftCrExecute() { CrSubClick(1); }
    void Action_HardBarExecute() { CrSubClick(2); }
    // The checked states of the three mode commands.
    bool Action_HardCrChecked() const { return Doc.CRType == 0; }
    bool Action_SoftCrChecked() const { return Doc.CRType == 1; }
    bool Action_HardBarChecked() const { return Doc.CRType == 2; }

    // Settings read by the writers.
    bool EquivalentStyle = false; // SRT carries each entry's style as override codes
    bool LrcBlankLine = false;    // LRC: empty lyric lines in the gaps
    bool LrcMultiTags = false;    // LRC: equal lyrics merged into one line
    // Run-time flags: plain text keeps override blocks; the working copy of
    // an LRC document is being written as SRT (LrcTagsCode goes in front).
    bool OutTextCmd = false;
    bool LrcToSrt = false;
    // The override block in front of every text of that SRT working copy.
    QString LrcTagsCode = QStringLiteral(
        "{\\fad(200,200)\\bord5\\be10\\shad0\\3a&H50&\\an5\\1c&H4080FF&\\2c&HFFB56A&}");
    // Recent files, "path*codepage*encoding name*kind name", newest first.
    QStringList OpenFileList;
    // Script services the SRT writer uses, installed by the script layer:
    // the entry's style (StyleName) carried into Text as override codes
    // relative to the player's default style, and the override tags of a
    // text rescaled. Unset, texts pass unchanged.
    std::function<QString(const QString& Text, const QString& StyleName)> EquivalentStyleText;
    std::function<QString(const QString& Text, float XScale, float YScale)> ScaleSubTitleTags;
    // ---- end of saving files ----

    // ---- opening files ----
    // Reads FileName into the document in OpenMode (0 open, 1 bilingual
    // merge, 2 append with its times moved by mill ms, 3 time lines only,
    // 4 texts only), decoded with OpenCodePage (-1: the detected code page;
    // 0: by byte-order mark or the detected encoding; else a code page).
    // False after a refusal, which has been reported; a failure while the
    // file is decoded or parsed is thrown (SubtitleReadError,
    // FileDetectError) for the command to report.
    bool OpenSourceFile(const QString& FileName, int mill, int OpenMode, int OpenCodePage);
    // The command entry of a read: OpenSourceFile with a thrown failure
    // reported through MsgBox (caption: the mode's title); false then.
    bool OpenFileCommand(const QString& FileName, int mill, int OpenMode, int OpenCodePage);
    // The append command: asks for the start time of the appended file
    // (OpenServices.AddTimeDialog), then reads FileName in mode 2.
    void AddObjectFile(const QString& FileName, int CodePage);
    // Caption of the messages and title of the undo step of a read.
    static QString OpenModeTitle(int OpenMode);
    // The working copy's path: the temporary folder and FileName's name.
    QString ModifyName(const QString& FileName) const;
    // Copies a subtitle file as UTF-8 with byte-order mark, decoded with the
    // document's code page (UTF-8 for encoding 4, else by byte-order mark).
    bool CopyToUTF8BOM(const QString& SourceFile, const QString& ObjectFile) const;
    // No entries, or one entry with an empty text.
    bool IsBlankDocument() const;

    // Settings read at start.
    bool OpenCheckStyle = true;  // styles that entries use are created
    bool OpenCheckAnnex = true;  // attachments of scripts are loaded
    int CheckCount = 125;        // entries sampled per kind for the code-page guess
    // Check states of the two toggle commands that reading sets: dash lines
    // left-aligned, dash lines merged with soft breaks.
    bool Action_LeftAlignChecked = false;
    bool Action_MergeDialogChecked = false;
    // The main window's caption.
    QString Caption;
    // Progress of long reads; none when headless.
    ProgressDisplay* Progress = nullptr;

    // What the append command's time dialog shows and returns.
    struct TAddTimeQuery {
        QString Caption;
        QString Label;
        QString TimeStr;        // start of the appended file's first entry
        bool KeepTimes = false; // "保留原时间轴": the file keeps its own times
    };
    // Services of the window and the player that reading uses; an unset one
    // answers no and does nothing.
    struct TOpenServices {
        std::function<bool()> PlayerWindowOpen;
        std::function<bool()> VideoAdvMenuEnabled;
        std::function<bool(const QString& FileName)> PlayMediaFile;
        std::function<void()> PlayExecute;       // the play command (closes an open player)
        std::function<void()> NewSrtDocument;    // the new-SRT command
        std::function<void()> InsertOpenFileItem;
        std::function<void(WindowHandle Wnd)> ForceForegroundWindow;
        std::function<void()> CloseMainWindow;
        std::function<bool(TAddTimeQuery& Query)> AddTimeDialog; // true when confirmed
    } OpenServices;
    // ---- end of opening files ----

    // ---- SSA/ASS scripts ----
    // Settings the script writer reads.
    int UseEnFontName = 0;          // font names of written style lines: 1033 English, 0 the system's
    bool SaveCheckStyle = false;    // styles no entry uses are left out of the file
    bool SaveCheckAnnex = false;    // attachments are left out of saved files
    bool ViewEditingFile = false;   // the file is being written to be shown as text
    bool BatchAnnex = false;        // a batch run gives every file BatchAnnexList
    QStringList BatchAnnexList;     // the attachment sections of a batch run
    // Style and dash-line services installed by their owners.
    TScriptServices ScriptServices;
    // ---- end of SSA/ASS scripts ----

Q_SIGNALS:
    // A record was restored: views reload the current entry and the line
    // editor takes the selection Undo.EditSelStart / EditSelLength.
    void UndoRestored();
    // ---- saving files ----
    // Before a save: a pending change in the entry text editor goes into its entry.
    void PendingEditApplyRequested();
    // The recent-file list changed: the menu is rebuilt.
    void OpenFileListChanged();
    // A save found characters the ANSI code page lacks in entry Index: the
    // views show that entry and select Run in its text.
    void TextPlaceRequested(int Index, const QString& Run);
    // ---- end of saving files ----
    // ---- opening files ----
    // A read is starting: the window shows the first page of its pages.
    void FirstPageRequested();
    // A read has finished: the views reload the entries, the style box and
    // the current entry; the entry list takes the focus outside batch runs.
    void SubtitleFileRead(int OpenMode);
    // ---- end of opening files ----
};
