// What the shell's own commands ask of the main window beyond EditorHost:
// the save dialog, the open tool window, the lower pages, the entry text
// editor's unapplied change, the help viewer. The main window implements it;
// without one (a window-less editor) the save dialog is cancelled and no tool
// window exists.
#pragma once

#include "core/EditorHost.h"
#include "core/FileProperties.h"
#include "editor/FileCommandHost.h"

#include <QString>

class Editor;

class ShellHost : public EditorHost {
public:
    // The dialogs, the clipboard and the source view of the file commands;
    // nullptr when the window has none.
    virtual FileCommandHost* FileHost() { return nullptr; }
    // The save dialog titled Title (the file commands' one): FileName holds
    // the suggested name and returns the chosen file, Props the chosen kind
    // and encoding. False when cancelled.
    virtual bool SaveDialogInit(const QString& Title, TFileProperties& Props, QString& FileName)
    {
        FileCommandHost* host = FileHost();
        return host && host->SaveDialogInit(Title, Props, FileName);
    }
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

// The editor's host as a ShellHost, nullptr for a window-less editor.
ShellHost* ShellHostOf(const Editor& Ed);
