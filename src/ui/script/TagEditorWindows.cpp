#include "ui/script/TagEditorWindows.h"

#include "editor/Editor.h"
#include "ui/common/DialogHost.h"
#include "ui/script/ModifyForm.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QTextEdit>

void OpenTagEditor(Editor& Ed, DialogHost& Host, QTextEdit* Pane, ActionId Sender)
{
    QPointer<QTextEdit> pane = Pane;
    auto* dlg = new TModifyForm(Ed, pane, Host.DialogParent());
    DialogHost* host = &Host;
    host->SetToolWindow(dlg);
    // Undo inside the editor's run stops at its own steps; the text pane
    // only shows the entry and its selection while the codes are edited.
    dlg->Session().Begin();
    const bool paneWasReadOnly = pane && pane->isReadOnly();
    if (pane)
        pane->setReadOnly(true);
    if (Sender == ActionId::Action_MoveSel) {
        dlg->g_ButtonsPanel->PlayThisRadioGroup->button(2)->setChecked(true);
        dlg->SetRange(3);
    }
    if (Sender == ActionId::Action_EditCountDown)
        dlg->SetCountDownMode();
    TagEditorSession* session = &dlg->Session();
    // The session ends before the form's members go.
    QObject::connect(dlg, &QObject::destroyed, &Ed, [host, &Ed, pane, paneWasReadOnly] {
        if (pane) {
            pane->setReadOnly(paneWasReadOnly);
            pane->setProperty("TransformSelMode", false);
        }
        host->SetToolWindow(nullptr);
    });
    QObject::connect(dlg, &TModifyForm::finished, &Ed, [session] { session->End(); });
    dlg->show();
}

void OpenTagCodeEditor(Editor& Ed, DialogHost& Host, const QString& Title, const QString& Code,
                       const QString& DefaultCode, const std::function<void(const QString&)>& Applied)
{
    auto* dlg = new TModifyForm(Ed, nullptr, Host.DialogParent());
    dlg->SetTagCodeMode(Title, Code, DefaultCode);
    DialogHost* host = &Host;
    host->SetToolWindow(dlg);
    // Each apply is work on the document: it starts through the executor, so
    // what was typed in the entry editor meanwhile lands first.
    QObject::connect(dlg, &TModifyForm::CodeApplied, &Ed,
                     [&Ed, Title, Applied](const QString& Code) { Ed.Actions.Run([&] { Applied(Code); }, Title); });
    QObject::connect(dlg, &QObject::destroyed, &Ed, [host] { host->SetToolWindow(nullptr); });
    dlg->show();
}
