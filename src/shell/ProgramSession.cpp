#include "shell/ProgramSession.h"
#include "shell/Composition.h"

#include "bilingual/ChineseConvert.h"
#include "core/CodePages.h"
#include "core/EditLock.h"
#include "core/FileRoutines.h"
#include "core/MsgBox.h"
#include "core/RegistryRoutines.h"
#include "core/TempFolder.h"
#include "core/TimeCode.h"
#include "editing/FindEngine.h"
#include "formats/WriterChoices.h"
#include "player/MediaProperties.h"
#include "player/OutsideTools.h"
#include "platform/Registry.h"
#include "platform/SystemError.h"
#include "player/PlayerDefaultStyle.h"
#include "script/FontNameTable.h"
#include "bilingual/AutoS2T.h"
#include "shell/ConversionTables.h"
#include "editor/Editor.h"
#include "shell/UpdateCheck.h"
#include "editor/FileCommands.h"
#include "editor/RecentFiles.h"
#include "shell/Settings.h"
#include "editor/ShellCommands.h"
#include "shell/ShortCutSets.h"
#include "shell/SessionCommands.h"
#include "shell/StalePlayer.h"
#include "shell/Uninstall.h"
#include "editor/UnfinishedSaves.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QStandardPaths>
#include <QTranslator>

namespace {

bool InstalledByInstaller()
{
    return RegKeyHasSubKeyLike(HKEY_LOCAL_MACHINE,
                               QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"),
                               kApplicationTitle) ||
           RegKeyHasSubKeyLike(HKEY_LOCAL_MACHINE,
                               QStringLiteral("SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"),
                               kApplicationTitle);
}

// Qt's Chinese texts, with those its file dialogs ask for under a context
// the translation files do not have yet ("Folder", "Drive") found under the
// context they were translated in.
class QtTextsTranslator : public QTranslator {
public:
    QString translate(const char* Context, const char* SourceText, const char* Disambiguation,
                      int N) const override
    {
        QString text = QTranslator::translate(Context, SourceText, Disambiguation, N);
        if (text.isEmpty() && qstrcmp(Context, "QAbstractFileIconProvider") == 0)
            text = QTranslator::translate("QFileDialog", SourceText, nullptr, N);
        return text;
    }
};

} // namespace

ProgramSession::ProgramSession()
{
    // Before anything is written: the tables, the working copies, saves.
    FailWritesPastFileSizeLimit();
    UserAppDataDir = GetUserAppDataDir();
    QDir().mkpath(UserAppDataDir);
    // Naming the new folder also sweeps the folders of copies that ended.
    TempDir = GetTempDirName(UserAppDataDir);
    // The working copies and undo records in it are the user's text.
    QString tempDirFailure;
    MakeFolder(TempDir, tempDirFailure, true);
    editor_ = std::make_unique<ComposedEditor>(TempDir);
    editor_->TempDirFailure = tempDirFailure;
    SetPaths();

    Installed = InstalledByInstaller();
    SetUpdateCheckServices(std::make_unique<UpdateCheckServices>());
    RegisterSessionCommands(*this);
    if (Action* uninstall = editor_->Actions.Find(ActionId::Action_Uninstall))
        uninstall->Visible = !Installed;
    if (Action* draw = editor_->Actions.Find(ActionId::Action_ASSDraw3))
        draw->Visible = QFileInfo::exists(editor_->Paths.ASSDraw3Exe);

    // The blank preview video: its own properties when it was made before.
    ProgramSettings& s = editor_->Settings;
    if (QFileInfo::exists(editor_->Paths.DefaultPreviewFileName)) {
        const TMediaProperties media = GetVideoProperties(editor_->Paths.DefaultPreviewFileName);
        s.DefaultPreview.Length = TimeStrToMs(media.StopTimeStr) / 1800000;
        s.DefaultPreview.Pixel = QString::number(media.PlayResX) + u'x' + QString::number(media.PlayResY);
        ReadDefaultPreviewSettings(s);
    }

    // An existing table file is kept, so a user's edits survive.
    const ConversionTableFiles tables = ExtractConversionTables(UserAppDataDir);
    editor_->Paths.S2TFileName = tables.S2TFileName;
    editor_->Paths.T2SFileName = tables.T2SFileName;
    editor_->Paths.SCant2TFileName = tables.SCant2TFileName;
    // Read when a conversion first needs them: the start does not wait.
    editor_->Converter.SetTableSource([tables] { return LoadConversionTables(tables); });
    CodePageList = MakeCodePageList();

    language_ = std::make_unique<InterfaceLanguage>(&editor_->Converter);
    s.Language = RegReadInt(kSettingsKey, QStringLiteral("Language"), 0);
    language_->SetLanguage(s.Language);
    language_->Install();
    InstallQtTranslation();
    VideoMenuEnabled = !editor_->Paths.MPlayerCommand.isEmpty();
}

ProgramSession::~ProgramSession()
{
    if (!destroyed_ && !editor_->Doc.SourceFileName.isEmpty())
        UnregisterOpenedFile(editor_->Doc.SourceFileName);
    updates_.reset(); // it works on the editor
    language_.reset(); // uninstalls the interface-text conversion first
    editor_.reset(); // its undo files live in the temporary folder
    if (!TempDir.isEmpty())
        QDir(TempDir).removeRecursively();
}

void ProgramSession::SetUpdateCheckServices(std::unique_ptr<UpdateCheckServices> Services)
{
    updates_.reset();
    updateServices_ = std::move(Services);
    updates_ = std::make_unique<UpdateCheck>(*editor_, *updateServices_);
    updates_->Installed = Installed;
}

void ProgramSession::InstallQtTranslation()
{
    // Qt's own dialogs (file, folder, color, font) speak the interface's
    // Chinese; the language takes effect at the next start, as ours does.
    if (!QCoreApplication::instance())
        return;
    auto translator = std::make_unique<QtTextsTranslator>();
    const QString name = language_->IsTraditional() ? QStringLiteral("qtbase_zh_TW") : QStringLiteral("qtbase_zh_CN");
    if (!translator->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    QCoreApplication::installTranslator(translator.get());
    qtTranslator_ = std::move(translator);
}

void ProgramSession::SetPaths()
{
    ProgramPaths& p = editor_->Paths;
    p.AppExeDir = AddBackslash(QCoreApplication::applicationDirPath());
    p.AppExeName = p.AppExeDir + QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // The player is a program of the system; ffmpeg too, unless the settings
    // name another; the SUP exporter is ours beside the program unless the
    // settings name another.
    p.MPlayerCommand = QStandardPaths::findExecutable(QStringLiteral("mpv"));
    p.HelpFileName = p.AppExeDir + QStringLiteral("Help/Lumetra.html");
    p.ffmpegExe = ReadFfmpegExe();
    p.Spp2PgsExe = ReadSpp2PgsExe();
    p.UserAppDataDir = UserAppDataDir;
    p.TempDir = TempDir;
    p.ASSDraw3Exe = p.AppExeDir + QStringLiteral("ASSDraw3/assdraw3");
    p.DefaultPreviewFileName = UserAppDataDir + QStringLiteral("DefaultPreview.mp4");
    p.TemplateFileName = UserAppDataDir + QStringLiteral("StyleTemplate.template");
    p.ReplaceFileName = UserAppDataDir + QStringLiteral("Replace.rep");
}

void ProgramSession::LoadSettings(const SettingsDefaults& Defaults)
{
    Editor& ed = *editor_;
    // The font-name table first: stored font names (written in the language
    // UseEnFontName names) are read back as the system language's names.
    LoadTtfNameTable();
    settingsStoredAtStart_ = Registry().KeyExists(kSettingsKey);
    ReadSettings(ed, Defaults);
    InstallSPDefaultStyleSource();
    // The stored language was installed at creation; a window that reads the
    // settings again keeps the language it shows.
    language_->SetLanguage(ed.Settings.Language);
    LoadRecentFiles(ed);
    LoadShortCutSets(ed.Actions);
    // Captions and hints are shown, and matched, in the interface language.
    for (Action* a : ed.Actions.Actions()) {
        a->Caption = InterfaceText(a->Caption);
        a->Hint = InterfaceText(a->Hint);
    }
    if (ed.Settings.AutoChkUpdate) {
        ReadCheckUpdateDate(ed.Settings);
        // Without an address to ask there is nothing to check at start.
        UpdateCheckDue = ::UpdateCheckDue(ed.Settings, TodayDayNumber()) && !ReadUpdateAddresses().Primary.isEmpty();
    }
}

bool ProgramSession::FormShow(const QStringList& Arguments)
{
    if (shown_)
        return false;
    shown_ = true;
    // Saves that did not end, before any file is read; the file about to be
    // opened may be one of them under the name it has now.
    const QString argument = Arguments.value(1).trimmed();
    OfferUnfinishedSaves(*editor_, QString(), argument.isEmpty() ? QString() : FullFilePath(argument));
    const bool opened = OpenCommandLineFile(Arguments);
    // A file that could not be read (the reason has been shown) leaves no
    // document at all: the user gets a new one, as without a file.
    if (!opened && editor_->Doc.SourceFileName.isEmpty())
        Action_NewDefExecute(*editor_);
    EndStalePlayer(editor_->Paths.MPlayerCommand);
    return opened;
}

bool ProgramSession::OpenCommandLineFile(const QStringList& Arguments)
{
    if (Arguments.size() < 2)
        return false;
    const QString argument = Arguments.at(1).trimmed();
    if (argument.isEmpty())
        return false;
    // A name relative to the folder the program was started from would
    // escape the edit lock and mean another file from any other folder.
    WriterChoices held;
    const bool opened = OpenFileCommand(*editor_, FullFilePath(argument), 0, 0, -1, &held);
    if (opened)
        MarkDocumentRead(*editor_, held);
    editor_->Undo.InitUndoState();
    return opened;
}

void ProgramSession::FormDestroy()
{
    if (destroyed_)
        return;
    destroyed_ = true;
    Editor& ed = *editor_;
    if (!ed.Doc.SourceFileName.isEmpty())
        UnregisterOpenedFile(ed.Doc.SourceFileName);
    // The undo files go with the folder; the stacks are emptied after the
    // settings are written.
    if (!TempDir.isEmpty())
        QDir(TempDir).removeRecursively();
    ed.Settings.Language = language_->Language();
    if (ed.Settings.ReBuildDefault) {
        DeleteAllSettings();
    } else if (settingsStoredAtStart_ && !Registry().KeyExists(kSettingsKey)) {
        // Another running copy put the settings back to their defaults
        // since this one read them: that reset stands.
    } else {
        WriteSettings(ed);
        // The find dialog's options and histories, which its engine holds
        // (only once the dialog read them: never an empty history over them).
        if (ed.Find.DialogOwner)
            ed.Find.SaveParams();
    }
    ed.Undo.InitUndoState();
    if (Uninstall)
        RemoveUserData(ed);
}
