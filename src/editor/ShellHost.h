// What the shell's own commands ask of the main window: the open tool
// window, the lower pages, the entry text editor's unapplied change, the help
// viewer. The main window implements it; the headless answers: no tool
// window exists, the first page shows, nothing is pending, no help opens.
#pragma once

#include <QString>
#include <QtGlobal>

class ShellHost {
public:
    virtual ~ShellHost() = default;

    // The modeless tool window recorded in DoNotClose still exists.
    virtual bool ToolWindowExists(quintptr Handle) const { return false; }
    // Restores, flashes and focuses that window.
    virtual void FlashToolWindow(quintptr Handle) {}
    // True when a page other than the first of the lower page control is in front.
    virtual bool OtherPageShown() const { return false; }
    // The entry text editor holds a change it can undo.
    virtual bool EntryEditorModified() const { return false; }
    // Shows the help file in the desktop's viewer; a failure is not reported.
    virtual void OpenHelpFile(const QString& FileName) {}
};
