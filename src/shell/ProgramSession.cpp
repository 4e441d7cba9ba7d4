#include "shell/ProgramSession.h"

#include "bilingual/ChineseConvert.h"
#include "core/CodePages.h"
#include "core/EditLock.h"
#include "core/FileRoutines.h"
#include "core/MsgBox.h"
#include "core/RegistryRoutines.h"
#include "core/TempFolder.h"
#include "core/TimeCode.h"
#include "player/MediaProperties.h"
#include "player/OutsideTools.h"
#include "player/PlayerDefaultStyle.h"
#include "script/FontNameTable.h"
#include "shell/AutoS2T.h"
#include "shell/ConversionTables.h"
#include "shell/Editor.h"
#include "shell/UpdateCheck.h"
#include "shell/FileCommands.h"
#include "shell/RecentFiles.h"
#include "shell/Settings.h"
#include "shell/ShellCommands.h"
#include "shell/ShortCutSets.h"
#include "shell/StalePlayer.h"
#include "shell/Uninstall.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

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

} // namespace

ProgramSession::ProgramSession()
{
    UserAppDataDir = GetUserAppDataDir();
    QDir().mkpath(UserAppDataDir);
    // Naming the new folder also sweeps the folders of copies that ended.
    TempDir = GetTempDirName(UserAppDataDir);
    QDir().mkpath(TempDir);
    Editor_ = std::make_unique<Editor>(TempDir);
    SetPaths();

    Installed = InstalledByInstaller();
    if (Action* uninstall = Editor_->Actions.Find(QStringLiteral("Action_Uninstall")))
        uninstall->Visible = !Installed;
    Editor_->Actions.Bind(QStringLiteral("Action_Uninstall"), [this] { Action_UninstallExecute(*Editor_, Uninstall); });
    if (Action* draw = Editor_->Actions.Find(QStringLiteral("Action_ASSDraw3")))
        draw->Visible = QFileInfo::exists(Editor_->Paths.ASSDraw3Exe);

    // The blank preview video: its own properties when it was made before.
    TSettings& s = Editor_->Settings;
    if (QFileInfo::exists(Editor_->Paths.DefaultPreviewFileName)) {
        const TMediaProperties media = GetVideoProperties(Editor_->Paths.DefaultPreviewFileName);
        s.DefaultPreview.Length = TimeStrToMs(media.StopTimeStr) / 1800000;
        s.DefaultPreview.Pixel = QString::number(media.PlayResX) + u'x' + QString::number(media.PlayResY);
        ReadDefaultPreviewSettings(s);
    }

    // An existing table file is kept, so a user's edits survive.
    const TConversionTableFiles tables = ExtractConversionTables(UserAppDataDir);
    Editor_->Paths.S2TFileName = tables.S2TFileName;
    Editor_->Paths.T2SFileName = tables.T2SFileName;
    Editor_->Paths.SCant2TFileName = tables.SCant2TFileName;
    Converter_ = std::make_unique<ChineseConverter>();
    Converter_->SetTables(LoadConversionTables(tables));
    CodePageList = MakeCodePageList();

    Language_ = std::make_unique<InterfaceLanguage>(Converter_.get());
    s.Language = RegReadInt(kSettingsKey, QStringLiteral("Language"), 0);
    Language_->SetLanguage(s.Language);
    Language_->Install();
    VideoMenuEnabled = !Editor_->Paths.MPlayerCommand.isEmpty();
}

ProgramSession::~ProgramSession()
{
    if (!Destroyed_ && !Editor_->Doc.SourceFileName.isEmpty())
        UnregisterOpenedFile(Editor_->Doc.SourceFileName);
    Language_.reset(); // uninstalls the interface-text conversion first
    Converter_.reset();
    Editor_.reset(); // its undo files live in the temporary folder
    if (!TempDir.isEmpty())
        QDir(TempDir).removeRecursively();
}

void ProgramSession::SetPaths()
{
    TProgramPaths& p = Editor_->Paths;
    p.AppExeDir = AddBackslash(QCoreApplication::applicationDirPath());
    p.AppExeName = p.AppExeDir + QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // The player is a program of the system; ffmpeg too, unless the settings
    // name another; the SUP exporter only the settings name.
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

void ProgramSession::LoadSettings(const TSettingsDefaults& Defaults)
{
    Editor& ed = *Editor_;
    // The font-name table first: stored font names (written in the language
    // UseEnFontName names) are read back as the system language's names.
    LoadTtfNameTable();
    ReadSettings(ed, Defaults);
    InstallSPDefaultStyleSource();
    // The stored language was installed at creation; a window that reads the
    // settings again keeps the language it shows.
    Language_->SetLanguage(ed.Settings.Language);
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
    if (Shown_)
        return false;
    Shown_ = true;
    const bool opened = OpenCommandLineFile(Arguments);
    // A file that could not be read (the reason has been shown) leaves no
    // document at all: the user gets a new one, as without a file.
    if (!opened && Editor_->Doc.SourceFileName.isEmpty())
        Action_NewDefExecute(*Editor_);
    EndStalePlayer(Editor_->Paths.MPlayerCommand);
    return opened;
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

void ProgramSession::FormDestroy()
{
    if (Destroyed_)
        return;
    Destroyed_ = true;
    Editor& ed = *Editor_;
    if (!ed.Doc.SourceFileName.isEmpty())
        UnregisterOpenedFile(ed.Doc.SourceFileName);
    // The undo files go with the folder; the stacks are emptied after the
    // settings are written.
    if (!TempDir.isEmpty())
        QDir(TempDir).removeRecursively();
    ed.Settings.Language = Language_->Language();
    if (ed.Settings.ReBuildDefault)
        DeleteAllSettings();
    else
        WriteSettings(ed);
    ed.Undo.InitUndoState();
    if (Uninstall)
        RemoveUserData(ed);
}
