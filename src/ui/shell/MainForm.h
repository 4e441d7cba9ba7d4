// The main window: owns the window-less editor state and shows it.
#pragma once

#include <QMainWindow>

#include <memory>

class ChineseConverter;
class Editor;
class InterfaceLanguage;

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    Editor& editor() { return *Editor_; }
    // First show: reads the file named by the first command-line argument
    // (trimmed) into the document, its kind and encoding detected first.
    void FormShow(const QStringList& Arguments);
    // The per-user data folder and this instance's temporary folder ("/" ended).
    QString UserAppDataDir;
    QString TempDir;

private:
    std::unique_ptr<Editor> Editor_;
    std::unique_ptr<ChineseConverter> Converter_;
    std::unique_ptr<InterfaceLanguage> Language_;
};
