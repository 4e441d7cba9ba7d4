#include "shell/ProgramSession.h"

#include "bilingual/ChineseConvert.h"
#include "core/EditLock.h"
#include "core/FileRoutines.h"
#include "core/RegistryRoutines.h"
#include "core/TempFolder.h"
#include "shell/AutoS2T.h"
#include "shell/ConversionTables.h"
#include "shell/Editor.h"
#include "shell/FileCommands.h"

#include <QDir>

ProgramSession::ProgramSession()
{
    UserAppDataDir = GetUserAppDataDir();
    QDir().mkpath(UserAppDataDir);
    // Naming the new folder also sweeps the folders of copies that ended.
    TempDir = GetTempDirName(UserAppDataDir);
    QDir().mkpath(TempDir);
    Editor_ = std::make_unique<Editor>(TempDir);

    // An existing table file is kept, so a user's edits survive.
    Converter_ = std::make_unique<ChineseConverter>();
    Converter_->SetTables(LoadConversionTables(ExtractConversionTables(UserAppDataDir)));
    Language_ = std::make_unique<InterfaceLanguage>(Converter_.get());
    Language_->SetLanguage(
        RegReadInt(QStringLiteral("Software\\Lumetra\\Settings"), QStringLiteral("Language"), 0));
    Language_->Install();
}

ProgramSession::~ProgramSession()
{
    // Other copies may open the file once this one has let it go.
    if (!Editor_->Doc.SourceFileName.isEmpty())
        UnregisterOpenedFile(Editor_->Doc.SourceFileName);
    Language_.reset(); // uninstalls the interface-text conversion first
    Converter_.reset();
    Editor_.reset(); // its undo files live in the temporary folder
    if (!TempDir.isEmpty())
        QDir(TempDir).removeRecursively();
}

bool ProgramSession::OpenCommandLineFile(const QStringList& Arguments)
{
    if (Arguments.size() < 2)
        return false;
    const QString fileName = Arguments.at(1).trimmed();
    if (fileName.isEmpty())
        return false;
    const bool opened = OpenFileCommand(*Editor_, fileName, 0, 0, -1);
    Editor_->Undo.InitUndoState();
    return opened;
}
