// The source view: the document's file as it would be written, read-only,
// with a find box. Override codes are coloured as their lines come into
// view, each range once.
#pragma once

#include "commands/view/SourceViewRanges.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTextEdit;

class SourceViewForm : public QDialog {
    Q_OBJECT
public:
    // Colours the override codes of Edit between two character positions.
    using Colouring = std::function<void(QTextEdit* Edit, int First, int Last)>;

    // Caption: the command's caption; FileName: the file shown.
    SourceViewForm(QWidget* Parent, const QString& Caption, const QString& FileName, Colouring Colour);
    ~SourceViewForm() override;

    QLabel* ReportPanel = nullptr;
    QTextEdit* RunedRichEdit = nullptr;
    QComboBox* FindComboBox = nullptr;
    QPushButton* FindNextButton = nullptr;
    QPushButton* OKButton = nullptr;

    // The next find starts here; a find has placed the selection.
    int FindStart = 0;
    bool Finding = false;

    const SourceViewRanges& Ranges() const { return ranges_; }
    // The visible part of the text is coloured where it was not yet.
    void ColourVisibleRange();
    void FindNext();

private:
    SourceViewRanges ranges_;
    Colouring colour_;
    int richEditBottom_ = -1;
};
