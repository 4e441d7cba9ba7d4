// What the document's commands ask of the window that shows them: a time from
// the user, the player's state, raising or closing windows, progress. The main
// window implements it; without a window the defaults answer no and do
// nothing, so every command runs headless.
#pragma once

#include "core/EditLock.h"

#include <QString>

class ProgressDisplay;
class QObject;

// What the append command's time dialog shows and returns.
struct TAddTimeQuery {
    QString Caption;
    QString Label;
    QString TimeStr;        // start of the appended file's first entry
    bool KeepTimes = false; // "保留原时间轴": the file keeps its own times
};

class EditorHost {
public:
    virtual ~EditorHost() = default;

    // The owner that message boxes are centred over (none: the screen).
    virtual QObject* MessageOwner() { return nullptr; }
    // Progress of long work; none when headless.
    virtual ProgressDisplay* Progress() { return nullptr; }

    // Asks for the start time of an appended file; true when confirmed.
    virtual bool AddTimeDialog(TAddTimeQuery& Query) { return false; }

    // The player.
    virtual bool PlayerWindowOpen() const { return false; }
    virtual bool VideoAdvMenuEnabled() const { return false; }
    virtual bool PlayMediaFile(const QString& FileName) { return false; }
    // The play command (closes an open player).
    virtual void PlayExecute() {}

    // The new-SRT command.
    virtual void NewSrtDocument() {}
    // The recent-file menu takes the document's file.
    virtual void InsertOpenFileItem() {}
    // Brings the window Wnd (another instance's main window) to the front.
    virtual void ForceForegroundWindow(WindowHandle Wnd) {}
    virtual void CloseMainWindow() {}
};
