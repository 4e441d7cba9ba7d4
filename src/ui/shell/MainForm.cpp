#include "ui/shell/MainForm.h"

#include "BuildConfig.h"
#include "core/EditLock.h"
#include "core/FileRoutines.h"
#include "core/TempFolder.h"
#include "core/RegistryRoutines.h"
#include "shell/AutoS2T.h"
#include "shell/ConversionTables.h"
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

    // Simplified/traditional tables: written out when missing (a user's
    // edited file is kept), then loaded; the interface converts every text
    // it shows when the language setting asks for traditional characters.
    Converter_ = std::make_unique<ChineseConverter>();
    Converter_->SetTables(LoadConversionTables(ExtractConversionTables(UserAppDataDir)));
    Language_ = std::make_unique<InterfaceLanguage>(Converter_.get());
    Language_->SetLanguage(
        RegReadInt(QStringLiteral("Software\\Lumetra\\Settings"), QStringLiteral("Language"), 0));
    Language_->Install();
    SetOwnMainWindowHandle(WindowHandle(winId()));
}

TMainForm::~TMainForm()
{
    // Other instances may open the file once this one has let it go.
    if (!Editor_->Doc.SourceFileName.isEmpty())
        UnregisterOpenedFile(Editor_->Doc.SourceFileName);
    Language_.reset(); // uninstalls the interface-text converter first
    Converter_.reset();
    Editor_.reset(); // its undo files live in the temporary folder
    if (!TempDir.isEmpty())
        QDir(TempDir).removeRecursively();
}

void TMainForm::FormShow(const QStringList& Arguments)
{
    if (Arguments.size() < 2)
        return;
    const QString fileName = Arguments.at(1).trimmed();
    if (fileName.isEmpty())
        return;
    Editor_->OpenFileCommand(fileName, 0, 0, -1);
    Editor_->InitUndoState();
}
