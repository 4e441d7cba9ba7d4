// The part table of splitting and joining subtitle files by film parts. It
// only gathers the parts; the commands (commands/time/PartFiles.h) do the work.
#pragma once

#include "commands/time/PartFiles.h"
#include "ui/common/DialogFrame.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;
class DialogHost;
class Editor;
class FileCommandHost;

class TExcludeForm : public DialogForm {
    Q_OBJECT
public:
    // Files: the program's open dialog, which picks the films and the
    // subtitle files of the parts.
    TExcludeForm(QWidget* Parent, const ExcludeQuery& Query, FileCommandHost& Files);
    // Shows the table for Query; true after a successful OK, with the parts
    // and choices put back into Query.
    static bool Execute(QWidget* Parent, ExcludeQuery& Query, FileCommandHost& Files);

    QLabel* CounTLabel;
    QSpinBox* CountAdvTrackBarDropDown;
    QTableWidget* ExcludeStringGrid;
    QLabel* CodeLabel;
    QComboBox* CodeComboBox;
    QLabel* TypeLabel;
    QComboBox* TypeComboBox;
    QCheckBox* CutCheckBox;
    QCheckBox* AutoEncodingCheckBox;
    QPushButton* OkButton;
    QPushButton* CancelButton;

    bool IsExclude = true;
    QString SubFn;
    QString MyCaption;
    QString SubTitleFileName;
    TFileProperties FileProperties;
    QString MediaFileExts;

    QList<FilmPart> Parts() const;
    void CountAdvTrackBarDropDownChange();
    void CheckOkButton();
    bool CanExecute();
    int CheckFileNames(QString& ErrorMessage);

private:
    void BuildChoices(int PartCount);
    void BuildGrid();
    void BuildLayout();
    void ConnectControls();
    void CellClicked(int Row, int Col);
    // The program's open dialog in its multi-file mode; the chosen files.
    QStringList PickFiles(const QString& Title, const QString& Filter);
    void OpenVideos(int Row);
    void OpenSubtitles(int Row);
    void ChooseOutput(int Row);
    void OkButtonClick();
    void SetCell(int Row, int Col, const QString& Text, bool Editable = false);
    QString Cell(int Row, int Col) const;

    FileCommandHost& files_;
};
