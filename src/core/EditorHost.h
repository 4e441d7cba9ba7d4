// What the document's commands ask of the window that shows them: a time from
// the user, the player's state, raising or closing windows, progress. The main
// window implements it; without a window the defaults answer no and do
// nothing, so every command runs headless.
#pragma once

#include "core/EditLock.h"

#include <QString>

class ProgressDisplay;
class QObject;

// What the one-time dialog shows and returns (appending a file, copying a
// part to a file, going to a time).
struct AddTimeQuery {
    QString Caption;
    QString Label;
    QString TimeStr;        // start of the appended file's first entry
    bool KeepTimes = false; // "保留原时间轴": the file keeps its own times
    bool KeepVisible = true; // the "保留原时间轴" box is offered
};

// What the two-time dialog shows and returns: the start times of the first
// and last entry of a region.
struct TwoTimeQuery {
    QString BeginLabel; // prompts and their hints
    QString BeginHint;
    QString EndLabel;
    QString EndHint;
    QString BeginTime = QStringLiteral("00:00:00,000");
    QString EndTime = QStringLiteral("00:00:00,000");
    int S = -1; // entries the prompts jump to when clicked
    int T = -1;
};

// What the generic one-number dialog shows and returns. Its options are
// shown only where a command asks for them.
struct SetDelayQuery {
    QString Caption = QStringLiteral("通用对话框");
    QString Prompt;
    QString UnitLabel = QStringLiteral("毫秒");
    QString Number = QStringLiteral("0"); // the typed text, as typed
    bool CnVisible = false;     // "仅搜索中文行"
    bool CnChecked = false;
    bool CRVisible = false;     // "超长加换行符"
    bool CRChecked = false;
    bool RadiosVisible = false; // "改变前一行消隐时间" / "改变后一行显示时间"
    bool LastHide = true;
    // The dialog sets a batch step's defaults: its OK does not report OK.
    bool SetDefaults = false;
};

class EditorHost {
public:
    virtual ~EditorHost() = default;

    // The owner that message boxes are centred over (none: the screen).
    virtual QObject* MessageOwner() { return nullptr; }
    // Progress of long work; none when headless.
    virtual ProgressDisplay* Progress() { return nullptr; }

    // Asks for the start time of an appended file; true when confirmed.
    virtual bool AddTimeDialog(AddTimeQuery& Query) { return false; }
    // Asks for two times; true when confirmed.
    virtual bool InputTimeDialog(TwoTimeQuery& Query) { return false; }
    // Asks for one number; true when confirmed (never while setting defaults).
    virtual bool SetDelayDialog(SetDelayQuery& Query) { return false; }

    // The entry list: whether it has the keyboard focus; give it the focus
    // when it can take it.
    virtual bool EntryListFocused() const { return false; }
    virtual void FocusEntryList() {}

    // The player.
    virtual bool PlayerWindowOpen() const { return false; }
    virtual bool VideoAdvMenuEnabled() const { return false; }
    virtual bool PlayMediaFile(const QString& FileName) { return false; }
    // Starts the style preview's film (the document's film, else the preview
    // video); true when a player starts or runs then. The film opens later.
    virtual bool OpenPreviewVideo() { return false; }
    // A player is starting (its film is not open yet).
    virtual bool PlayerStarting() const { return false; }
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
