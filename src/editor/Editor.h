// The main window's state without a window: the document, the undo stacks,
// the options the commands read, the action table, the parts the command
// areas share (each an owned member below) and the hosts it reports to.
// Commands live beside their subsystems and act on it; the window shows it
// and turns user input into the same calls.
#pragma once

#include "batch/BatchContext.h"
#include "bilingual/ChineseConvert.h"
#include "core/Document.h"
#include "core/EditorHost.h"
#include "core/UndoRecorder.h"
#include "editing/UndoEngine.h"
#include "formats/ScriptServices.h"
#include "platform/KeptCopy.h"
#include "player/MediaProperties.h"
#include "editor/ActionTable.h"
#include "editor/AssociationQueue.h"
#include "editor/CurrentEntryView.h"
#include "editor/EditorHosts.h"
#include "editor/TimeCalibration.h"
#include "editor/Settings.h"

#include <QObject>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <vector>

class FindEngine;
class PlayerControl;
class SilentMsgBoxes;
class VideoOverlay;
class VideoWindows;

// Values some entries carry only for a while (a style previewed on them):
// neither a file nor an undo record may keep them. Hide puts the real values
// into the document, Show the temporary ones back where nothing else changed
// those entries meanwhile; the pairs nest.
class TemporaryEntryValues {
public:
    virtual ~TemporaryEntryValues() = default;
    virtual void Hide() = 0;
    virtual void Show() = 0;
};

class Editor : public QObject, public UndoRecorder {
    Q_OBJECT
public:
    // TempDir: the per-instance temporary folder (undo snapshot files).
    explicit Editor(const QString& TempDir = QString(), QObject* parent = nullptr);
    ~Editor() override;

    Document Doc;
    UndoEngine Undo;
    ActionTable Actions;
    // The entry the views of the current entry show, and when they reload.
    CurrentEntryFollower EntryViews{Doc};

    // The window this editor reports to, one interface per concern; never
    // null (headless: every dialog cancelled, every question answered no).
    EditorHost& Host() const { return *hosts_.Window; }
    ShellHost& Shell() const { return *hosts_.Shell; }
    FileCommandHost& Files() const { return *hosts_.Files; }
    TimeToolHost& TimeTools() const { return *hosts_.TimeTools; }
    ScriptToolHost& ScriptTools() const { return *hosts_.ScriptTools; }
    SearchToolHost& SearchTools() const { return *hosts_.SearchTools; }
    TimingToolHost& TimingTools() const { return *hosts_.TimingTools; }
    BatchToolHost& BatchTools() const { return *hosts_.BatchTools; }
    BilingualToolHost& BilingualTools() const { return *hosts_.BilingualTools; }
    EntryEditorHost& EntryEditor() const { return *hosts_.EntryEditor; }
    PlayerToolHost& PlayerTools() const { return *hosts_.PlayerTools; }
    // Hands the hosts over once (the composition root; tests their fakes);
    // a null one keeps its headless answers. The hosts outlive the editor,
    // or are taken back by SetHosts({}).
    void SetHosts(const EditorHosts& Hosts);
    // The hosts as handed over (null where the headless answers stand).
    const EditorHosts& GivenHosts() const { return given_; }

    // True while a batch runs its steps: no undo step is recorded and no
    // question is asked (message boxes answer by themselves and are logged
    // in BatchCtx.MsgBoxList).
    bool Batch() const { return BatchCtx.Running(); }
    void SetBatch(bool On);
    // How batchable commands run now: record, set a step's defaults, a step
    // of a run, or by the user (batch/BatchContext.h).
    BatchContext BatchCtx;
    // The open modeless tool window, 0 when none.
    quintptr DoNotClose = 0;
    // Temporary entry values of an open tool, null when none.
    TemporaryEntryValues* TemporaryValues = nullptr;

    QString TempDir() const { return Undo.TempDir; }
    void SetTempDir(const QString& Dir) { Undo.TempDir = Dir; }
    // Why the temporary folder could not be made at start ('' when it
    // was): the reason a file written into it then fails for.
    QString TempDirFailure;
    // Copies of old bytes from saves that did not end, which the user put
    // off deciding on: held (locked) until the program ends, so that no
    // later look asks about them again meanwhile (editor/UnfinishedSaves).
    std::vector<UnfinishedSave> PutOffSaves;

    // Records one step titled ExecText before a change: SubTitleText is the
    // old value of one item of the list Kind, or kUndoSnapshot (Kind
    // Snapshot) for the whole document. Nothing during a batch run.
    void UndoCommand(const QString& ExecText, const QString& SubTitleText, UndoItemKind Kind) override;

    // The working copy's path: the temporary folder and FileName's name.
    QString ModifyName(const QString& FileName) const;
    // No entries, or one entry with an empty text.
    bool IsBlankDocument() const;

    // Options. The stored ones start at the options table's defaults
    // (editor/Options.h), set by the constructor.
    // Program paths, and the settings that are not fields of their own below.
    ProgramPaths Paths;
    ProgramSettings Settings;
    // Read by the writers.
    bool EquivalentStyle{};      // SRT carries each entry's style as override codes
    bool LrcBlankLine{};         // LRC: empty lyric lines in the gaps
    bool LrcMultiTags{};         // LRC: equal lyrics merged into one line
    // The override block in front of every text of the working copy of an
    // LRC document (WriteMode::LrcToSrt).
    QString LrcTagsCode;
    // Recent files, "path*codepage*encoding name*kind name", newest first.
    QStringList OpenFileList;
    // Read by the readers.
    bool OpenCheckStyle{};       // styles that entries use are created
    bool OpenCheckAnnex{};       // attachments of scripts are loaded
    int CheckCount{};            // entries sampled per kind for the code-page guess
    // Read by the script writer.
    int UseEnFontName{};            // font names of written style lines: 1033 English, 0 the system's
    bool SaveCheckStyle{};          // styles no entry uses are left out of the file
    bool SaveCheckAnnex{};          // attachments are left out of saved files
    bool BatchAnnex{};              // a batch run gives every file BatchAnnexList
    QStringList BatchAnnexList;     // the attachment sections of a batch run
    // Style, dash-line and bilingual services of reading and writing.
    DocumentServices ScriptServices;

    // Check states of the two toggle commands that reading sets: dash lines
    // left-aligned, dash lines merged with soft breaks.
    bool Action_LeftAlignChecked = false;
    bool Action_MergeDialogChecked = false;
    // The main window's caption.
    QString Caption;

Q_SIGNALS:
    // A record was restored: views reload the current entry and the line
    // editor takes the selection Undo.EditSelStart / EditSelLength.
    void UndoRestored();
    // The recent-file list changed: the menu is rebuilt.
    void OpenFileListChanged();
    // A save found characters the ANSI code page lacks in entry Index: the
    // views show that entry and select Run in its text.
    void TextPlaceRequested(int Index, const QString& Run);
    // A read is starting: the window shows the first page of its pages.
    void FirstPageRequested();
    // A read has finished: the views reload the entries, the style box and
    // the current entry; the entry list takes the focus outside batch runs.
    void SubtitleFileRead(int OpenMode);
    // The options dialog applied new values to Settings: the window shows
    // its fonts, colours, opacity and styles again (WindowStyleChanged: the
    // window style was chosen anew and is applied again).
    void OptionsApplied(bool WindowStyleChanged);
    // A close of the program waited for a batch run, which has ended with
    // the user's document back: the window is closed again (asking as always).
    void HeldCloseDue();

private:
    EditorHosts hosts_;
    EditorHosts given_;
    // Message boxes answer silently while the batch runs.
    std::unique_ptr<SilentMsgBoxes> silent_;
    std::unique_ptr<FindEngine> find_;

public:
    // The time calibration panel: its fields, scope and toggles.
    TimeCalibration TimeCheck;
    // File-type changes the association actions queue for the options dialog's Apply.
    AssociationQueue Associations;
    // Find and replace: the find dialog's texts, options and the state of its pass.
    FindEngine& Find;
    // Simplified <-> traditional conversion with the program's tables (the
    // session loads them; a bare editor has none and converts nothing).
    ChineseConverter Converter;
    // The properties of the film the player plays (read at its start).
    TMediaProperties PlayMedia;
    // The thresholds of the last completed duration and interval checks,
    // kept for the run of the program.
    struct CheckThresholds {
        int Duration = 0;
        int Interval = 0;
    } Thresholds;

    // The player side: the running player, position, tracing, the working
    // copy's hand-over (editor/PlayerControl.h).
    PlayerControl& Player() const { return *player_; }
    // The mouse logic of the overlay over the film (editor/VideoOverlay.h).
    VideoOverlay& Overlay() const { return *overlay_; }
    // Where the film is shown: embedded, floating, full screen (editor/VideoWindows.h).
    VideoWindows& Windows() const { return *windows_; }

private:
    std::unique_ptr<PlayerControl> player_;
    std::unique_ptr<VideoOverlay> overlay_;
    std::unique_ptr<VideoWindows> windows_;
};

// Accessors the players' code has always used.
inline PlayerControl& PlayerControlOf(Editor& Ed) { return Ed.Player(); }
inline VideoOverlay& VideoOverlayOf(Editor& Ed) { return Ed.Overlay(); }
inline VideoWindows& VideoWindowsOf(Editor& Ed) { return Ed.Windows(); }

// The real entry values in the document for the lifetime of this guard (when
// On and a tool holds temporary ones).
class TemporaryValuesHidden {
public:
    explicit TemporaryValuesHidden(Editor& Ed, bool On = true)
        : values_(On ? Ed.TemporaryValues : nullptr)
    {
        if (values_)
            values_->Hide();
    }
    ~TemporaryValuesHidden()
    {
        if (values_)
            values_->Show();
    }
    TemporaryValuesHidden(const TemporaryValuesHidden&) = delete;
    TemporaryValuesHidden& operator=(const TemporaryValuesHidden&) = delete;

private:
    TemporaryEntryValues* values_;
};
