/*
 * Shows a batch run's log while the run goes on, then lets the user read, search or export it.
 * BatchLogWindow creates the form with its OK button turned into a cancel button, appends lines
 * and pumps events as the run goes; a click then sets BatchBreakButton in the editor's BatchCtx.
 * Finished turns the button back and waits in a modal loop until the log is closed. Res and
 * CanClose carry that state between the two classes: CanClose lets the button close the form, and
 * Res tells whether it has been closed.
 */
#include "ui/batch/BatchEndForm.h"

#include "core/EventDepth.h"
#include "core/MsgBox.h"
#include "editor/Editor.h"
#include "ui/common/RichEditRoutines.h"
#include "ui/common/SourceFindBox.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

// The buttons of the bottom strip belong to no layout; ArrangeButtons places them by hand. It
// therefore has to come last here, after all of them exist and ConvertInterfaceTexts has run,
// because their widths follow from their captions.
TBatchEndForm::TBatchEndForm(Editor& Ed, QWidget* Parent)
    : DialogForm(Parent, true)
    , ed_(Ed)
{
    setObjectName(QStringLiteral("BatchEndForm"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setMinimumSize(450, 550);
    resize(560, 600);

    ReportPanel = new QLabel(this);
    ReportPanel->setObjectName(QStringLiteral("ReportPanel"));
    ReportPanel->setAlignment(Qt::AlignCenter);
    ReportPanel->setFrameShape(QFrame::StyledPanel);
    ReportPanel->setMinimumHeight(fontMetrics().height() + 12);

    RunedRichEdit = new QTextEdit(this);
    RunedRichEdit->setObjectName(QStringLiteral("RunedRichEdit"));
    RunedRichEdit->setReadOnly(true);
    RunedRichEdit->setAcceptRichText(false);
    RunedRichEdit->setLineWrapMode(QTextEdit::NoWrap);
    RunedRichEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    RunedRichEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RunedRichEdit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(RunedRichEdit, &QWidget::customContextMenuRequested, this, [this](const QPoint& At) {
        QMenu menu(this);
        menu.addAction(InterfaceText(QStringLiteral("复制")), RunedRichEdit, &QTextEdit::copy);
        menu.addAction(InterfaceText(QStringLiteral("全选")), RunedRichEdit, &QTextEdit::selectAll);
        menu.exec(RunedRichEdit->viewport()->mapToGlobal(At));
    });

    bottom_ = new QWidget(this);
    WordWarpCheckBox = new QCheckBox(QStringLiteral("自动换行"), bottom_);
    WordWarpCheckBox->setObjectName(QStringLiteral("WordWarpCheckBox"));
    connect(WordWarpCheckBox, &QCheckBox::toggled, this, [this](bool On) {
        RunedRichEdit->setLineWrapMode(On ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
        RunedRichEdit->setHorizontalScrollBarPolicy(On ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    });
    FindComboBox = NewSourceFindBox(bottom_);
    FindNextButton = new QPushButton(QStringLiteral("查找下一个(&F)"), bottom_);
    FindNextButton->setObjectName(QStringLiteral("FindNextButton"));
    connect(FindNextButton, &QPushButton::clicked, this, &TBatchEndForm::FindNextButtonClick);
    OKButton = new QPushButton(QStringLiteral("确定(&O)"), bottom_);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    connect(OKButton, &QPushButton::clicked, this, &TBatchEndForm::OKButtonClick);
    ReportButton = new QPushButton(QStringLiteral("导出记录(&E)..."), bottom_);
    ReportButton->setObjectName(QStringLiteral("ReportButton"));
    connect(ReportButton, &QPushButton::clicked, this, &TBatchEndForm::reportClick);
    // Without a layout the strip reports no height of its own, so the vertical layout would
    // squeeze it flat without this minimum.
    bottom_->setMinimumHeight(OKButton->sizeHint().height() + 16);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ReportPanel);
    layout->addWidget(RunedRichEdit, 1);
    layout->addWidget(bottom_);
    ConvertInterfaceTexts(this);
    ArrangeButtons();
}

// The find box is a Qt child and is destroyed only after this body has run, so its text can still
// be read here.
TBatchEndForm::~TBatchEndForm()
{
    StoreSourceFindText(FindComboBox);
}

// OK and export share the width of the wider caption. With a strip 540 wide and w at 100, left is
// (540 - 200 - 10) / 2 = 165, which puts the buttons at 165 and 275. Nothing watches the export
// button's visibility, so code that hides or shows it has to call this or wait for the next
// resize.
void TBatchEndForm::ArrangeButtons()
{
    const int h = OKButton->sizeHint().height();
    const int w = qMax(OKButton->sizeHint().width(), ReportButton->sizeHint().width()) + 10;
    const int y = (bottom_->height() - h) / 2;
    WordWarpCheckBox->move(0, y + (h - WordWarpCheckBox->sizeHint().height()) / 2);
    WordWarpCheckBox->resize(WordWarpCheckBox->sizeHint());
    // isHidden tells whether the button itself was hidden; isVisible would also be false for as
    // long as the window has not been shown, which is the case in the constructor.
    const bool report = !ReportButton->isHidden();
    FindComboBox->setVisible(!report);
    FindNextButton->setVisible(!report);
    if (report) {
        const int left = (bottom_->width() - 2 * w - 10) / 2;
        OKButton->setGeometry(left, y, w, h);
        ReportButton->setGeometry(left + w + 10, y, w, h);
    } else {
        // Placed from right to left: OK at the edge, then the find button, and the find box takes
        // what remains up to the check box, but at least 60 pixels.
        OKButton->setGeometry(bottom_->width() - w, y, w, h);
        const int findLeft = WordWarpCheckBox->width() + 10;
        const int nextWidth = FindNextButton->sizeHint().width() + 10;
        FindNextButton->setGeometry(OKButton->x() - nextWidth - 10, y, nextWidth, h);
        FindComboBox->setGeometry(findLeft, y, qMax(60, FindNextButton->x() - findLeft - 10), h);
    }
}

void TBatchEndForm::resizeEvent(QResizeEvent* Event)
{
    DialogForm::resizeEvent(Event);
    ArrangeButtons();
}

void TBatchEndForm::OKButtonClick()
{
    // During a run the button reads "取消(&C)": it only asks the run to stop.
    ed_.BatchCtx.BatchBreakButton = true;
    if (CanClose) {
        Res = 1;
        close();
    }
}

// However the window is closed, by the button or by its frame, Res becomes 1, and Finished then
// does not bring the window back.
void TBatchEndForm::closeEvent(QCloseEvent* Event)
{
    Res = 1;
    DialogForm::closeEvent(Event);
}

// Searches from FindStart to the end, ignoring letter case. The hit counts from FindStart: with
// FindStart 10 and a hit of 5 the match begins at 15. An index into the plain text serves as a
// cursor position because a block end counts as one character in both. A miss, or an empty search
// text, clears the selection and makes the next click start at the top.
void TBatchEndForm::FindNextButtonClick()
{
    const QString text = RunedRichEdit->toPlainText();
    const QString what = FindComboBox->currentText();
    FindLength = int(text.size()) - FindStart;
    const int hit = what.isEmpty() ? -1 : int(text.mid(FindStart, FindLength).indexOf(what, 0, Qt::CaseInsensitive));
    QTextCursor cursor = RunedRichEdit->textCursor();
    if (hit < 0) {
        cursor.clearSelection();
        RunedRichEdit->setTextCursor(cursor);
        FindStart = 0;
    } else {
        const int at = FindStart + hit;
        cursor.setPosition(at);
        // Moving with the anchor kept selects the match and leaves the cursor at its end.
        cursor.setPosition(at + int(what.size()), QTextCursor::KeepAnchor);
        RunedRichEdit->setTextCursor(cursor);
        FindStart = at == FindStart ? 1 : at + 1;
    }
    Finding = true;
}

// The header becomes part of the log on screen, and the lines to write are read back afterwards so
// that they include it. Read-only mode stops the user's typing, not edits through a cursor.
bool TBatchEndForm::ExportReport(const QString& FileName)
{
    QTextCursor top(RunedRichEdit->document());
    top.movePosition(QTextCursor::Start);
    top.insertText(BatchReportHeader() + u'\n');
    const QStringList lines = RunedRichEdit->toPlainText().split(u'\n');
    QString error;
    if (!WriteBatchReport(FileName, lines, error)) {
        MsgBox(this, InterfaceText(QStringLiteral("导出批量处理报告")), MB_ICONERROR, FileName + QStringLiteral("\n") + error);
        return false;
    }
    return true;
}

void TBatchEndForm::reportClick()
{
    QFileDialog d(this, InterfaceText(QStringLiteral("导出批量处理报告")), QString(), InterfaceText(QStringLiteral("文本文件 (*.txt)")));
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setDefaultSuffix(QStringLiteral("txt"));
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return;
    // The result can be dropped because ExportReport has already shown the reason for a failure.
    ExportReport(d.selectedFiles().first());
}

// The cancel state is set before the form appears, so even the first click can only ask for a
// stop. show returns at once and leaves the run to go on.
BatchLogWindow::BatchLogWindow(Editor& Ed, bool FileRun, QWidget* Parent)
    : form_(new TBatchEndForm(Ed, Parent))
{
    form_->setWindowTitle(InterfaceText(FileRun ? QStringLiteral("执行批量处理文件") : QStringLiteral("执行批量操作")));
    form_->OKButton->setText(InterfaceText(QStringLiteral("取消(&C)")));
    form_->CanClose = false;
    form_->Res = 2;
    form_->show();
}

// The form is also a Qt child of Parent, so this object has to be destroyed before Parent is.
BatchLogWindow::~BatchLogWindow()
{
    delete form_;
}

void BatchLogWindow::AddLine(const QString& Line)
{
    // Plain text, each line a block of its own: the first line takes the
    // empty document's only block, an empty first line included.
    QTextCursor end(form_->RunedRichEdit->document());
    end.movePosition(QTextCursor::End);
    // The flag is tested rather than an empty document, because a blank first line leaves the
    // document empty too: after "" and then "a" the log has two lines, not one.
    if (!firstLine_)
        end.insertBlock();
    firstLine_ = false;
    end.insertText(Line);
    JumpToLastLine(form_->RunedRichEdit);
}

void BatchLogWindow::SetStatus(const QString& Text)
{
    form_->ReportPanel->setText(Text);
    // setText only schedules painting; repaint draws at once, without waiting for the run to
    // return to the event loop.
    form_->repaint();
}

// A click on the cancel button is delivered in here while the run keeps the thread busy, so
// BatchBreakButton may have changed on return. The guard is a named local so that it lasts for the
// whole call.
void BatchLogWindow::ProcessEvents()
{
    const HandlingEvents handling;
    QCoreApplication::processEvents();
}

// How many "=" signs make a rule about as wide as Title in the log's font, rounded down: a title
// of 100 pixels and a sign of 7 give 14. The lower bound of 1 prevents a division by zero.
int BatchLogWindow::RuleCount(const QString& Title) const
{
    const QFontMetrics m = form_->RunedRichEdit->fontMetrics();
    return m.horizontalAdvance(Title) / qMax(1, m.horizontalAdvance(u'='));
}

// CanClose has to be set before the modal loop starts, or the OK button could not end it.
void BatchLogWindow::Finished()
{
    form_->CanClose = true;
    form_->OKButton->setText(InterfaceText(QStringLiteral("确定(&O)")));
    // Enter closes the log once it is only read (never while the button cancels).
    form_->OKButton->setDefault(true);
    form_->ReportButton->setText(InterfaceText(QStringLiteral("导出记录(&E)...")));
    JumpToLastLine(form_->RunedRichEdit);
    // The user reads the log and closes it.
    if (form_->Res == 2) {
        // The form is already on screen as a modeless window, and Qt applies modality only when a
        // window is shown, hence the hide before exec. exec returns once the user has closed the
        // log.
        form_->hide();
        form_->exec();
    }
}

QObject* BatchLogWindow::Owner() const
{
    return form_;
}

#include "moc_BatchEndForm.cpp"
