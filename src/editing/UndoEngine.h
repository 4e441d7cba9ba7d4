// Undo and redo of document changes: the three stacks of records (see
// UndoRecord.h for their text form), the records made before a change, and
// their restoring. A record keeps either the old value of one item or a
// snapshot of whole lists in the files of a SnapshotStore.
#pragma once

#include "editing/SavedPoint.h"
#include "editing/SnapshotStore.h"
#include "editing/UndoRecord.h"

#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

class Document;

// Str without every "(" ... ")" stretch when it holds both; else unchanged.
QString DelParentheses(const QString& Str);

// Lines of a list as one text, every line followed by CR LF (SplitTextLines
// of core/FileDetect.h reads it back).
QString ListText(const QStringList& List);

class UndoEngine : public QObject {
    Q_OBJECT
public:
    explicit UndoEngine(Document& Doc);

    // Where snapshot files go; nothing is recorded as a snapshot without it.
    QString TempDir;

    QStringList UndoStackList;     // newest at 0
    QStringList RedoStackList;     // newest at 0; bottom: the present-state record
    QStringList PartRedoStackList; // values a single-item undo overwrote, newest at 0
    QString LastUndoText;
    QString LastUndoTitle;
    bool CanUndo = true;
    bool CanRedo = true;
    // -1, or the undo depth at which an open sub-editor stops Undo.
    int UndoEOF = -1;
    bool UndoStateSaved = false;
    bool SelChanged = false;
    QString OtherParameter;
    // Selection of the line editor, kept current by the editor pane and set
    // back by a restore.
    int EditSelStart = 0;
    int EditSelLength = 0;
    // The clock of the snapshot base names (tests fix it).
    std::function<QDateTime()> Clock = [] { return QDateTime::currentDateTime(); };

    // Records one step before a change. Nothing while CanUndo is false or
    // the document has no entries.
    void UndoCommand(const QString& ExecText, const QString& SubTitleText, UndoItemKind Kind);
    // One record of the present state. Its snapshot is kept in memory and
    // its files written a moment later (WriteSnapshots). Empty for an empty
    // document (unless EvenWhenEmpty).
    QString DoKeep(const QString& ExecText, const QString& SubTitleText,
                   UndoItemKind Kind = UndoItemKind::Guess, bool EvenWhenEmpty = false);
    // Writes the files of the snapshots taken since the last write, and
    // waits for them; when they cannot be written the user is told (those
    // snapshots are still restored, from memory). Runs before the stacks are
    // parked. kSnapshotWriteDelayMs after the last snapshot the same files
    // are written on a worker thread, the user told when that ends.
    void WriteSnapshots();
    bool SnapshotsPending() const;
    static constexpr int kSnapshotWriteDelayMs = 300;
    // Restores record DoStr; UndoOrRedo 0 = undo, 1 = redo. A snapshot that
    // cannot be read leaves the document as it was and gives false.
    bool RestoreDo(const QString& DoStr, int UndoOrRedo);
    // Discards both stacks with their snapshot files and the part-redo
    // stack. The saved state stays only where the document stands at it.
    void InitUndoState();
    // Parks the three stacks in files of TempDir and brings them back: the
    // records made in between are dropped, the document stays as it is, and
    // the last record as parked is again the one the next step lies on.
    void SaveUndoState();
    void LoadUndoState();

    // The two commands; false when nothing was restored.
    bool UndoExecute();
    bool RedoExecute();
    // Whether the commands are enabled; ToolWindowOpen: a modeless tool
    // window is open.
    bool UndoEnabled(bool ToolWindowOpen) const;
    bool RedoEnabled(bool ToolWindowOpen) const;
    QString UndoHint(bool ToolWindowOpen) const;
    QString RedoHint(bool ToolWindowOpen) const;

    // Where the state the file holds lies among the steps.
    SavedPoint& Saved() { return saved_; }
    const SavedPoint& Saved() const { return saved_; }

Q_SIGNALS:
    // The undo or redo stack changed (a record made, undone, redone, the
    // stacks cleared or brought back): what shows their state follows.
    void StacksChanged();

private:
    void startSnapshotWrite();
    void snapshotsWritten();
    void deleteSnapshotFiles(const QString& Record);
    UndoItemKind guessKind(const QString& Value) const;
    // Puts Value into its list at the current entry; with PushOld the
    // overwritten value goes on the part-redo stack for the record Base. A
    // time line takes along Partners (an undo: the entries its change moved)
    // or, without them (a redo), the partners that share its present line.
    void putValue(UndoItemKind Kind, const QString& Value, bool PushOld, const QString& Base,
                  const QList<int>* Partners = nullptr);
    void moveTop(QStringList& From, QStringList& To);
    bool undoDepthLeft() const;

    Document& doc_;
    SavedPoint saved_;
    SnapshotStore snapshots_;
    QTimer writeTimer_;
    QSet<QString> parkedBases_;
    // What the next step looked at when the stacks were parked.
    QString parkedLastText_;
    QString parkedLastTitle_;
};
