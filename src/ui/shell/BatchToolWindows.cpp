/*
 * Opens the batch dialogs over the main window and hands their results back to the caller. The
 * batch dialog outlives a single run: ShowBatchDialog creates it once and keeps the main window
 * disabled until CloseBatchDialog. The log window is held separately.
 */
#include "ui/shell/BatchToolWindows.h"

#include "core/CodePages.h"
#include "ui/batch/BatchEndForm.h"
#include "ui/batch/BatchForm.h"
#include "ui/batch/ProgramForm.h"
#include "ui/find/BatchReplaceForm.h"
#include "ui/shell/CommandHints.h"
#include "ui/shell/MainForm.h"

BatchToolWindows::BatchToolWindows(TMainForm& Form, Editor& Ed)
    : form_(Form)
    , ed_(Ed)
{
}

// Lines is replaced only when the form ends with Res 1; otherwise it keeps its old content.
bool BatchToolWindows::EditCommandList(QStringList& Lines)
{
    // Owned by the batch dialog that asks for it, which stays on top.
    QWidget* owner = batchForm_ && batchForm_->isVisible() ? static_cast<QWidget*>(batchForm_.get()) : &form_;
    TProgramForm form(ed_, Lines, owner);
    QObject::connect(&form, &TProgramForm::Explained, &form_,
                     [this](const QString& Text) { StatusBarShowHint(form_, Text); });
    form.exec();
    if (form.Res != 1)
        return false;
    Lines = form.Lines();
    return true;
}

bool BatchToolWindows::BatchReplaceDialog(BatchReplaceDialogState& State)
{
    TBatchReplaceForm form(State, &form_);
    form.exec();
    return form.Res == 1;
}

// Defined here because the header only forward-declares the classes its unique_ptr members delete.
BatchToolWindows::~BatchToolWindows() = default;

bool BatchToolWindows::ShowBatchDialog(BatchRunOptions& Options)
{
    // One dialog for the whole command: shown again after every run with
    // its list and choices; the main window is disabled meanwhile.
    if (!batchForm_) {
        batchForm_ = std::make_unique<TBatchForm>(ed_, MakeCodePageList(), &form_);
        form_.setEnabled(false);
    }
    // Disabling the main window also disables its child dialogs, so this one is enabled on its
    // own.
    batchForm_->setEnabled(true);
    batchForm_->exec();
    if (batchForm_->Ret != 1) {
        CloseBatchDialog();
        return false;
    }
    Options = batchForm_->Options();
    return true;
}

void BatchToolWindows::KeepBatchSavePath(const QString& SavePath)
{
    if (batchForm_)
        batchForm_->SetSavePath(SavePath);
}

void BatchToolWindows::CloseBatchDialog()
{
    if (!batchForm_)
        return;
    batchForm_.reset();
    form_.setEnabled(true);
}

// The returned log stays owned here; it is valid until CloseBatchLog or the next OpenBatchLog.
BatchLog* BatchToolWindows::OpenBatchLog(bool FileRun)
{
    log_ = std::make_unique<BatchLogWindow>(ed_, FileRun, &form_);
    return log_.get();
}

void BatchToolWindows::CloseBatchLog()
{
    log_.reset();
}
