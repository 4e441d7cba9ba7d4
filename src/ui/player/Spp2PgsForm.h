// "导出 SUP 字幕": the video format, the frame rate and the output file of the
// SUP export, which runs here while the elapsed time shows. Opened to set
// the batch defaults it shows only the two lists and exports nothing.
#pragma once

#include "commands/player/SupExportCommand.h"
#include "ui/common/DialogFrame.h"

#include <functional>

class Editor;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

class TSpp2PgsForm : public DialogForm {
    Q_OBJECT
public:
    // DefaultsOnly: the batch defaults; no file, no export.
    TSpp2PgsForm(Editor& Ed, bool DefaultsOnly, QWidget* Parent);

    // The export's outcome after OK (false before and in the defaults mode).
    bool Exported() const { return exported_; }
    SupChoice Choice() const;

    void OKButtonClick();
    void OpenButtonClick();
    // Escape and closing wait while the export runs.
    void reject() override;

    // The save dialog: (title, filter, file) -> the chosen file, '' when
    // cancelled. Tests replace it.
    std::function<QString(const QString&, const QString&, const QString&)> ChooseFile;

    QComboBox* FormatComboBox;
    QComboBox* RateComboBox;
    QWidget* FileNamePanel;
    QLineEdit* FileNameEdit;
    QPushButton* OpenButton;
    QLabel* PostionPanel;
    QPushButton* OKButton;
    QPushButton* CancelButton;

private:
    Editor& ed_;
    bool exported_ = false;
    bool exporting_ = false;
};
