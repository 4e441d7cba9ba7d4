// The dialogs of the script commands: the script head editor, templates,
// attachments, the style-library files and the override-code editor. The main window implements them;
// the headless answers cancel every dialog and choose no file.
#pragma once

#include "editor/ActionIds.h"

#include <QString>

#include <functional>

class AnnexSession;
struct ScriptEditParams;
struct TemplateDialogState;

class ScriptToolHost {
public:
    virtual ~ScriptToolHost() = default;

    // The "[Script Info]" editor titled Caption; true after OK (SetDefaults:
    // it sets a batch step's defaults).
    virtual bool ScriptEditDialog(ScriptEditParams& Params, const QString& Caption, bool SetDefaults) { return false; }
    // The template dialog; true on OK (State.Lines then hold what to save).
    virtual bool TemplateDialog(TemplateDialogState& State) { return false; }
    // The open and save dialogs of template files: the chosen file, '' when cancelled.
    virtual QString OpenTemplateFile(const QString& Title, const QString& Filter) { return QString(); }
    virtual QString SaveTemplateFile(const QString& Title, const QString& Filter) { return QString(); }
    // The attachments dialog, shown modally on Session.
    virtual void AnnexDialog(AnnexSession& Session) {}
    // The save (Save) or open dialog of ".style" files: the chosen file, ''
    // when cancelled.
    virtual QString ChooseStyleFile(bool Save) { return QString(); }
    // The override-code editor, modeless, opened by the command Sender
    // (Action_ModifyCmd, Action_MoveSel or Action_EditCountDown).
    virtual void TagEditorWindow(ActionId Sender) {}
    // The style editor, modeless, over the current entry's style.
    virtual void StyleEditWindow() {}
    // The search over the dialogue fields, and the effect dialog of the
    // selected entries.
    virtual void SearchScriptDialog() {}
    virtual void EffectDialog() {}
    // The override-code editor on a code of its own titled Title; each apply
    // hands the code to Applied. DefaultCode is what "恢复默认风格" puts in.
    virtual void TagCodeWindow(const QString& Title, const QString& Code, const QString& DefaultCode,
                               const std::function<void(const QString&)>& Applied)
    {
    }
};
