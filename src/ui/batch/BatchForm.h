// The batch dialog: the source files (added through the open dialog, by
// dropping them, or the open document when the list is empty), the target
// folder, kind, encoding and code pages, the renaming of targets, the
// command list and the attachments. It lives for one batch command and
// keeps its choices across the runs; they are stored when it goes.
#pragma once

#include "batch/BatchRun.h"

#include "ui/common/DialogFrame.h"

#include <QStringList>

class Editor;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class TBatchForm : public DialogForm {
    Q_OBJECT
public:
    // CodePageList: "name\tcode page" lines, as the main window has them.
    TBatchForm(Editor& Ed, const QStringList& CodePageList, QWidget* Parent = nullptr);
    ~TBatchForm() override;

    QStringList CmdActionList;
    QString OpenPath;
    QString SavePath;
    QString FromStr;
    QString ToStr;
    const QString Key;
    int ManualSel = -1;

    QGroupBox* SourceGroupBox;
    QListWidget* FileNameHintList;
    QPushButton* OpenButton;
    QPushButton* ClearButton;
    QComboBox* SourceCodePageComboBox;
    QPushButton* CurrentFileButton;
    QGroupBox* ObjectGroupBox;
    QLineEdit* SaveAdvDirectoryEdit;
    QCheckBox* SourcePathCheckBox;
    QCheckBox* FileNameCheckBox;
    QLineEdit* FromEdit;
    QLineEdit* ToEdit;
    QComboBox* TypeComboBox;
    QPushButton* SupSetButton;
    QCheckBox* CoverCheckBox;
    QComboBox* EncodingComboBox;
    QComboBox* ObjectCodePageComboBox;
    QCheckBox* AnnexCheckBox;
    QPushButton* BatchAnnexButton;
    QCheckBox* CmdCheckBox;
    QPushButton* CmdButton;
    QPushButton* OkButton;
    QPushButton* CancelButton;

    // Appends the paths not in the list yet, in order.
    void AddFiles(const QStringList& Files);
    void RemoveSelected();
    void CheckASSTemplate();
    void OkButtonClick();
    void CmdButtonClick();
    // The target folder, shown in the folder edit too (a run beside the
    // sources leaves the last source folder here).
    void SetSavePath(const QString& Folder);
    // What a run takes from the dialog.
    BatchRunOptions Options() const;

protected:
    void showEvent(QShowEvent* Event) override;
    void dragEnterEvent(QDragEnterEvent* Event) override;
    void dropEvent(QDropEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void buildSourceGroup();
    void buildTargetGroup();
    QGroupBox* buildCommandGroup();
    QHBoxLayout* buildButtonRow();
    void loadChoices();
    void connectControls();
    void openClick();
    void listChanged();
    void updateOkButton();
    void typeChosen();
    void cmdChecked();
    Editor& ed_;
    QStringList codePages_;
};
