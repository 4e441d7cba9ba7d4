// "生成DV时间码字幕文件": a list of camcorder videos (chosen, dropped or
// found in a folder) and, for each, a subtitle file showing its recording
// date and time. Modal; it does all its work itself.
#pragma once

#include "player/DVTimeCode.h"
#include "ui/common/DialogFrame.h"

#include <functional>

class Editor;
class PlayTab;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

class TDVTimeForm : public DialogForm {
    Q_OBJECT
public:
    // Player: closed before the files are made (it may hold a video); may be null.
    TDVTimeForm(Editor& Ed, PlayTab* Player, QWidget* Parent);
    ~TDVTimeForm() override;

    // Adds each file that is not listed yet (the file chooser and drops).
    void AddFiles(const QStringList& Files);
    // Adds the files of the extension box's type below Dir (sub-folders too)
    // and tells the user how it went.
    void AddFolder(const QString& Dir);
    // Makes the files of the listed videos; the count made.
    int OKButtonClick();

    // The folder chooser: (title) -> folder, '' when cancelled. Tests replace it.
    std::function<QString(const QString&)> ChooseFolder;

    QListWidget* DVListBox;
    QPushButton* OpenDVButton;
    QPushButton* OpenPathButton;
    QComboBox* SearchExtComboBox;
    QPushButton* StopSearchButton;
    QPushButton* ClearButton;
    QGroupBox* FilesGroupBox;
    QProgressBar* FileListProgressBar;
    QLabel* ProgressLabel;
    QComboBox* DateTypeComboBox;
    QComboBox* TimeTypeComboBox;
    QCheckBox* DoubleLineCheckBox;
    QLineEdit* MaskEdit1;
    QLineEdit* MaskEdit2;
    QLineEdit* PathAdvDirectoryEdit;
    QPushButton* PathButton;
    QCheckBox* EqualPathCheckBox;
    QComboBox* TypeComboBox;
    QComboBox* EncodeComboBox;
    QCheckBox* WriteCheckBox;
    QCheckBox* ApplyCmdCheckBox;
    QCheckBox* ApplyStyleCheckBox;
    QPushButton* OKButton;
    QPushButton* CancelButton;
    QPushButton* CloseButton;

protected:
    void dragEnterEvent(QDragEnterEvent* Event) override;
    void dropEvent(QDropEvent* Event) override;

private:
    void buildFilesGroup();
    QGroupBox* buildClockGroup();
    QGroupBox* buildOutputGroup();
    QHBoxLayout* buildButtonRow();
    void loadChoices();
    void connectControls();
    void DVListBoxClick();
    void ClearButtonClick();
    void OpenDVButtonClick();
    void OpenPathButtonClick();
    void TypeComboBoxChange();
    void setControlsEnabled(bool On);
    void lockForRun(bool Locked);

    Editor& ed_;
    PlayTab* player_;
    DVTimeParams params_;
    QWidget* listButtons_;
    bool stopSearch_ = false;
    bool cancelState_ = false;
};
