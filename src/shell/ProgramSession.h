// What lives as long as one running copy of the program, without a window:
// the paths, the per-user data folder and this copy's temporary folder, the
// conversion tables, the interface language, the editor and its settings.
// The main window owns one and runs its steps in the order of start-up,
// first show and shutdown; each step that needs the window's state is given
// it.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class Editor;
class InterfaceLanguage;
class QTranslator;
class UpdateCheck;
class UpdateCheckServices;
struct SettingsDefaults;

// The application title; the uninstall entries of an installed copy carry it.
inline const QString kApplicationTitle = QStringLiteral("{7A0D2B24-7B7C-4D29-BC4D-DE92D468F4A2}");

class ProgramSession {
public:
    // Start-up up to the settings: the editor with its lists and flags, the
    // program paths, the per-user data folder and a temporary folder of this
    // copy below it (sweeping the folders of copies that ended), whether an
    // installer registered this copy, the preview-video defaults, the
    // conversion tables (written when missing, then loaded), the code-page
    // list, and the interface language from the stored "Language" setting
    // (Qt's own texts then in the same Chinese).
    ProgramSession();
    // Gives up the edit lock of the open file and deletes the temporary
    // folder when FormDestroy has not done so.
    ~ProgramSession();
    ProgramSession(const ProgramSession&) = delete;
    ProgramSession& operator=(const ProgramSession&) = delete;

    // Start-up, the settings: the table of installed font names, every value
    // of the settings store with the window's design defaults, the recent
    // files and the three shortcut sets (captions and hints then in the
    // interface language); whether the automatic update check is due.
    void LoadSettings(const SettingsDefaults& Defaults);

    // First show, once: reads the file named by the first argument after the
    // program (trimmed), or makes a new document of the default kind; then
    // ends a player left running by a copy that ended abnormally. True when
    // a file was read.
    bool FormShow(const QStringList& Arguments);
    // Reads the file named by the first argument after the program (trimmed)
    // into the document, its kind and encoding detected first. False when
    // there is none or it was refused (the refusal has been reported).
    bool OpenCommandLineFile(const QStringList& Arguments);

    // Shutdown, after the close question: releases the edit lock, deletes
    // the temporary folder, writes every setting (or, after an options
    // reset, deletes them all) and empties the undo stacks; after a
    // confirmed uninstall it then removes the user data. The window has
    // put its placement and layout into the editor's settings first.
    void FormDestroy();

    Editor& editor() { return *editor_; }
    InterfaceLanguage& language() { return *language_; }
    // "/"-ended folders (also in editor().Paths).
    QString UserAppDataDir;
    QString TempDir;
    // An installer registered this copy: the uninstall command is hidden.
    bool Installed = false;
    // The player program is there: the video menu is enabled.
    bool VideoMenuEnabled = false;
    // The ANSI code pages offered (display name, TAB, "$" and 4 hex digits).
    QStringList CodePageList;
    // The automatic update check was due at start.
    bool UpdateCheckDue = false;
    // The user confirmed the uninstall: FormDestroy then removes the user data.
    bool Uninstall = false;

    // The update check. Its mirror choice, network and reports go through
    // the services the window gives once (window-less ones until then: the
    // stored choice kept, nothing fetched, nothing shown).
    UpdateCheck& Updates() { return *updates_; }
    void SetUpdateCheckServices(std::unique_ptr<UpdateCheckServices> Services);

private:
    void SetPaths();
    void InstallQtTranslation();

    std::unique_ptr<Editor> editor_;
    // The services outlive the check.
    std::unique_ptr<UpdateCheckServices> updateServices_;
    std::unique_ptr<UpdateCheck> updates_;
    std::unique_ptr<InterfaceLanguage> language_;
    // Removes itself from the application when destroyed.
    std::unique_ptr<QTranslator> qtTranslator_;
    bool shown_ = false;
    bool destroyed_ = false;
    // The settings were in the store when they were read: gone at the end,
    // another copy reset them.
    bool settingsStoredAtStart_ = false;
};
