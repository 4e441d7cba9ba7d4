// The main window: owns the window-less program state and shows it.
#pragma once

#include <QMainWindow>

#include <memory>

class Editor;
class ProgramSession;

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    Editor& editor();
    // First show: reads the file named on the command line.
    void FormShow(const QStringList& Arguments);

private:
    std::unique_ptr<ProgramSession> Session_;
};
