#include "ui/shell/BatchToolWindows.h"

#include "ui/batch/ProgramForm.h"
#include "ui/find/BatchReplaceForm.h"
#include "ui/shell/CommandHints.h"
#include "ui/shell/MainForm.h"

BatchToolWindows::BatchToolWindows(TMainForm& Form, Editor& Ed)
    : form_(Form)
    , ed_(Ed)
{
}

bool BatchToolWindows::EditCommandList(QStringList& Lines)
{
    TProgramForm form(ed_, Lines, &form_);
    QObject::connect(&form, &TProgramForm::Explained, &form_,
                     [this](const QString& Text) { StatusBarShowHint(form_, Text); });
    form.exec();
    if (form.Res != 1)
        return false;
    form.AcceptImported();
    Lines = form.Lines();
    return true;
}

bool BatchToolWindows::BatchReplaceDialog(BatchReplaceDialogState& State)
{
    TBatchReplaceForm form(State, &form_);
    form.exec();
    return form.Res == 1;
}
