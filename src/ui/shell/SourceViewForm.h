// The source view: the document's file as it would be written, read-only,
// with a find box. The text edit holds only the lines in view (a window of
// the file that moves with the scroll bar beside it), so a file of any
// length shows at once; override codes are colored as their lines come
// into view. It opens in the dialog frame (as the batch log window does,
// also during a batch run).
#pragma once

#include "ui/common/DialogFrame.h"

#include <QList>
#include <QSize>

#include <functional>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;

class SourceViewForm : public DialogForm {
    Q_OBJECT
public:
    // Colors the override codes of Edit between two character positions.
    using Coloring = std::function<void(QPlainTextEdit* Edit, int First, int Last)>;

    // Caption: the command's caption; FileName: the file shown.
    SourceViewForm(QWidget* Parent, const QString& Caption, const QString& FileName, Coloring Color);
    ~SourceViewForm() override;

    QLabel* ReportPanel = nullptr;
    // The lines in view, from TopLine() on.
    QPlainTextEdit* RunedRichEdit = nullptr;
    // Scrolls through the whole file, one step a line.
    QScrollBar* LinesScrollBar = nullptr;
    QComboBox* FindComboBox = nullptr;
    QPushButton* FindNextButton = nullptr;
    QPushButton* OKButton = nullptr;

    // The next find starts here (a position in the whole text); a find has
    // placed the selection.
    int FindStart = 0;
    bool Finding = false;

    // The file's line count and the first line in view (from 0).
    int LineCount() const { return int(lineStarts_.size()); }
    int TopLine() const { return top_; }
    // The lines in view are colored where they were not yet.
    void ColorVisibleRange();
    void FindNext();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // How many lines the edit shows whole, as its own layout placed them.
    int pageLines() const { return qMax(1, page_); }
    void showLines();
    // Puts lines First to Last - 1 of the file into the edit.
    void holdLines(int First, int Last);
    // How many of the lines the edit holds it shows whole, from its first.
    int wholeLines() const;
    // The lines in view from First on, and the one cut by the bottom edge.
    void placeLines(int First);
    // The first line of the last page.
    int lastPageTop();

    QString text_;                 // the whole file
    QList<qsizetype> lineStarts_;  // where each line starts in text_
    int top_ = -1;                 // first line in the edit
    int shown_ = 0;                // lines in the edit
    int page_ = 0;                 // lines the edit shows whole from top_
    QSize pagedSize_;              // the viewport the scroll range was measured in
    bool placing_ = false;         // lines are being put into the edit
    bool colored_ = false;        // the lines in the edit are colored
    Coloring color_;
};
