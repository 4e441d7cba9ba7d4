// What lives as long as one running copy of the program, without a window:
// the per-user data folder, this copy's temporary folder, the conversion
// tables, the interface language and the editor. The main window owns one.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class ChineseConverter;
class Editor;
class InterfaceLanguage;

class ProgramSession {
public:
    // Creates the per-user data folder and a temporary folder of this copy
    // below it (sweeping the folders of copies that ended), writes the
    // conversion tables there when missing, loads them, and installs the
    // interface-language conversion with the stored "Language" setting.
    ProgramSession();
    // Gives up the edit lock of the open file and deletes the temporary folder.
    ~ProgramSession();
    ProgramSession(const ProgramSession&) = delete;
    ProgramSession& operator=(const ProgramSession&) = delete;

    // Reads the file named by the first argument after the program (trimmed)
    // into the document, its kind and encoding detected first. False when
    // there is none or it was refused (the refusal has been reported).
    bool OpenCommandLineFile(const QStringList& Arguments);

    Editor& editor() { return *Editor_; }
    InterfaceLanguage& language() { return *Language_; }
    // "/"-ended folders.
    QString UserAppDataDir;
    QString TempDir;

private:
    std::unique_ptr<Editor> Editor_;
    std::unique_ptr<ChineseConverter> Converter_;
    std::unique_ptr<InterfaceLanguage> Language_;
};
