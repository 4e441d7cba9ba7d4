#include "ui/shell/MainForm.h"

#include "BuildConfig.h"
#include "core/EditLock.h"
#include "shell/Editor.h"
#include "shell/ProgramSession.h"

TMainForm::TMainForm(QWidget* parent)
    : QMainWindow(parent)
    , Session_(std::make_unique<ProgramSession>())
{
    setWindowTitle(QStringLiteral(LUMETRA_PRODUCT_VERSION));
    resize(1024, 700);
    SetOwnMainWindowHandle(WindowHandle(winId()));
}

TMainForm::~TMainForm() = default;

Editor& TMainForm::editor()
{
    return Session_->editor();
}

void TMainForm::FormShow(const QStringList& Arguments)
{
    Session_->OpenCommandLineFile(Arguments);
}
