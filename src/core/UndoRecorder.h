// What routines that change the document need of the undo engine: one call
// that records the state before a change. The editor implements it.
#pragma once

#include <QString>

// The payload that asks for a snapshot of the whole document.
inline const QString kUndoSnapshot = QString(QChar(0x0002));

// The undo title of an edited entry text.
inline const QString kEditEntryUndoTitle = QStringLiteral("编辑本条字幕");

// The list a recorded value belongs to. Snapshot: the value is a snapshot
// request (kUndoSnapshot and its kin), not one item. Guess decides from the
// present document: the list of the current entry (or the whole head / tag
// text) that holds exactly that value, else the value's form.
enum class UndoItemKind { Guess, EntryText, ScriptDialog, TimeLine, ScriptHead, LrcIDtags, Snapshot };

class UndoRecorder {
public:
    virtual ~UndoRecorder() = default;
    // Records one undo step titled ExecText before a change. SubTitleText is
    // the old content of one item of the list Kind, or kUndoSnapshot (Kind
    // Snapshot) for the whole document.
    virtual void UndoCommand(const QString& ExecText, const QString& SubTitleText, UndoItemKind Kind) = 0;
};
