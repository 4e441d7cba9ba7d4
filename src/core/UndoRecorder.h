// What routines that change the document need of the undo engine: one call
// that records the state before a change. The editor implements it.
#pragma once

#include <QString>

// The payload that asks for a snapshot of the whole document.
inline const QString kUndoSnapshot = QString(QChar(0x0002));

class UndoRecorder {
public:
    virtual ~UndoRecorder() = default;
    // Records one undo step titled ExecText before a change. SubTitleText is
    // the old content of one item, or kUndoSnapshot for the whole document.
    virtual void UndoCommand(const QString& ExecText, const QString& SubTitleText) = 0;
};
