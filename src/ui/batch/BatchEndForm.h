// The batch log window: a run writes its lines here, the cancel button asks
// the run to stop, and the log is exported as a report file. With the
// export hidden the window is a read-only text viewer with a find box.
#pragma once

#include "batch/BatchRun.h"

#include "ui/common/DialogFrame.h"

class Editor;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTextEdit;

class TBatchEndForm : public DialogForm {
    Q_OBJECT
public:
    explicit TBatchEndForm(Editor& Ed, QWidget* Parent = nullptr);
    ~TBatchEndForm() override;

    // 2 while the window is to stay open, 1 once the user closed it.
    int Res = 2;
    // The answer to the file run's stop question.
    int Reb = 0;
    int FindStart = 0;
    int FindLength = 0;
    int RichEditBottom = 0;
    QString Str;
    bool CanClose = true;
    bool Finding = false;

    QLabel* ReportPanel;
    QTextEdit* RunedRichEdit;
    QCheckBox* WordWarpCheckBox;
    QComboBox* FindComboBox;
    QPushButton* FindNextButton;
    QPushButton* OKButton;
    QPushButton* ReportButton;

    void OKButtonClick();
    void FindNextButtonClick();
    // The export: the header line put on top of the log, then the log
    // written to FileName; false with the reason shown when it cannot be.
    bool ExportReport(const QString& FileName);
    // Centres the bottom buttons, or shows the find box when the export is hidden.
    void ArrangeButtons();

protected:
    void closeEvent(QCloseEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    void reportClick();
    Editor& ed_;
    QWidget* bottom_;
};

// The log window as a run writes to it.
class BatchLogWindow : public BatchLog {
public:
    // FileRun: the caption of a file run, else of a document run.
    BatchLogWindow(Editor& Ed, bool FileRun, QWidget* Parent);
    ~BatchLogWindow() override;

    void AddLine(const QString& Line) override;
    void SetStatus(const QString& Text) override;
    void ProcessEvents() override;
    int RuleCount(const QString& Title) const override;
    void Finished() override;
    QObject* Owner() const override;

    TBatchEndForm& Form() { return *form_; }

private:
    TBatchEndForm* form_;
    bool firstLine_ = true; // the next line is the log's first
};
