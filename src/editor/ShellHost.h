// What the shell's own commands ask of the main window: the open tool
// window, the lower pages, the entry text editor's unapplied change, the help
// viewer, the options dialog, the font and colour dialogs of the panes' looks,
// the LRC tag dialog and the About box. The main window implements it; the
// headless answers: no tool window exists, the first page shows, nothing is
// pending, no help opens, every dialog is cancelled.
#pragma once

#include <QString>
#include <QtGlobal>

struct FontSetting;
struct LrcIDtagsFields;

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
    // The options dialog; what it applies reaches the window by
    // Editor::OptionsApplied.
    virtual void ShowOptionsDialog() {}
    // The desktop's font or colour dialog, titled Title, over one look
    // setting; false when cancelled (the setting is unchanged).
    virtual bool PickFont(FontSetting& Font, const QString& Title) { return false; }
    virtual bool PickColor(int& Color, const QString& Title) { return false; }
    // The LRC ID-tag dialog over Fields; false when cancelled.
    virtual bool EditLrcIDtags(LrcIDtagsFields& Fields) { return false; }
    virtual void ShowAbout() {}
};
