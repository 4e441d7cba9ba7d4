#include "ui/shell/MainForm.h"

#include "BuildConfig.h"
#include "core/EditLock.h"
#include "core/FileRoutines.h"
#include "core/TempFolder.h"
#include "shell/Editor.h"

#include <QDir>

TMainForm::TMainForm(QWidget* parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral(LUMETRA_PRODUCT_VERSION));
    resize(1024, 700);

    // The per-user data folder and this instance's temporary folder; naming
    // the new folder also sweeps the folders of instances that ended.
    UserAppDataDir = GetUserAppDataDir();
    QDir().mkpath(UserAppDataDir);
    TempDir = GetTempDirName(UserAppDataDir);
    QDir().mkpath(TempDir);
    Editor_ = std::make_unique<Editor>(TempDir);
    SetOwnMainWindowHandle(WindowHandle(winId()));
}

TMainForm::~TMainForm()
{
    Editor_.reset(); // its undo files live in the temporary folder
    if (!TempDir.isEmpty())
        QDir(TempDir).removeRecursively();
}
