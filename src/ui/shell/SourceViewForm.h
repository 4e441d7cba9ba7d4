// The source view: the document's file as it would be written, read-only,
// with a find box. Override codes are coloured as their lines come into
// view, each range once; a long file is laid in a slice at a time, with its
// progress shown, so that the window keeps painting.
#pragma once

#include "commands/view/SourceViewRanges.h"

#include <QDialog>
#include <QTextCharFormat>

#include <functional>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class SourceViewForm : public QDialog {
    Q_OBJECT
public:
    // Colours the override codes of Edit between two character positions.
    using Colouring = std::function<void(QPlainTextEdit* Edit, int First, int Last)>;

    // Caption: the command's caption; FileName: the file shown.
    SourceViewForm(QWidget* Parent, const QString& Caption, const QString& FileName, Colouring Colour);
    ~SourceViewForm() override;

    QLabel* ReportPanel = nullptr;
    // Plain text laid out a line at a time: a 10 MB file shows at once.
    QPlainTextEdit* RunedRichEdit = nullptr;
    QComboBox* FindComboBox = nullptr;
    QPushButton* FindNextButton = nullptr;
    QPushButton* OKButton = nullptr;

    // The next find starts here; a find has placed the selection.
    int FindStart = 0;
    bool Finding = false;

    const SourceViewRanges& Ranges() const { return ranges_; }
    // A long file is still going into the view, a slice of lines at a time.
    bool Loading() const { return loaded_ < pending_.size(); }
    // The visible part of the text is coloured where it was not yet.
    void ColourVisibleRange();
    void FindNext();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void LoadSlice();
    void ShowLoadProgress();

    QString pending_;  // the file's text while it is loading
    qsizetype loaded_ = 0; // how much of it the view holds
    QTextCharFormat plainFormat_;
    QString fileCaption_;
    SourceViewRanges ranges_;
    Colouring colour_;
    int richEditBottom_ = -1;
};
