#include "ui/shell/SourceViewForm.h"

#include "core/MsgBox.h"
#include "core/TextFile.h"
#include "ui/common/SourceFindBox.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace {

// The file's lines, decoded by its byte-order mark (UTF-8 without one),
// every line break (CR LF, CR or LF) made one LF and none after the last
// line; Starts: where each line starts. The file is mapped, not copied, and
// its text turned in place: a large file costs one decode and one pass.
QString LoadByMark(const QString& FileName, QList<qsizetype>& Starts)
{
    Starts = {0};
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    const qint64 size = f.size();
    const uchar* mapped = size > 0 ? f.map(0, size) : nullptr;
    const QByteArray bytes =
        mapped ? QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), size) : f.readAll();
    bool ok = false;
    QString text = LoadText(bytes, EncodingOfMark(bytes, TextEncoding::Utf8), &ok);
    if (!ok)
        return QString();
    QChar* d = text.data();
    const qsizetype n = text.size();
    qsizetype w = 0;
    for (qsizetype r = 0; r < n; ++r) {
        const QChar c = d[r];
        if (c != u'\r' && c != u'\n') {
            d[w++] = c;
            continue;
        }
        if (c == u'\r' && r + 1 < n && d[r + 1] == u'\n')
            ++r;
        d[w++] = u'\n';
        Starts.append(w);
    }
    if (w > 0 && d[w - 1] == u'\n') {
        --w;
        Starts.removeLast();
    }
    text.truncate(w);
    return text;
}

} // namespace

SourceViewForm::SourceViewForm(QWidget* Parent, const QString& Caption, const QString& FileName,
                                 Coloring Color)
    : DialogForm(Parent, true)
    , color_(std::move(Color))
{
    setObjectName(QStringLiteral("BatchEndForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(InterfaceText(Caption));
    setMinimumSize(450, 550);
    auto* layout = new QVBoxLayout(this);
    ReportPanel = new QLabel(InterfaceText(QStringLiteral("当前字幕文件：")) + QFileInfo(FileName).fileName(), this);
    ReportPanel->setObjectName(QStringLiteral("ReportPanel"));
    layout->addWidget(ReportPanel);
    RunedRichEdit = new QPlainTextEdit(this);
    RunedRichEdit->setObjectName(QStringLiteral("RunedRichEdit"));
    RunedRichEdit->setReadOnly(true);
    RunedRichEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    RunedRichEdit->setUndoRedoEnabled(false);
    RunedRichEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RunedRichEdit->installEventFilter(this);
    RunedRichEdit->viewport()->installEventFilter(this);
    LinesScrollBar = new QScrollBar(Qt::Vertical, this);
    LinesScrollBar->setObjectName(QStringLiteral("LinesScrollBar"));
    auto* middle = new QHBoxLayout;
    middle->setSpacing(0);
    middle->addWidget(RunedRichEdit, 1);
    middle->addWidget(LinesScrollBar);
    layout->addLayout(middle, 1);

    auto* bottom = new QHBoxLayout;
    FindComboBox = NewSourceFindBox(this);
    FindNextButton = new QPushButton(InterfaceText(QStringLiteral("查找下一个(&F)")), this);
    FindNextButton->setObjectName(QStringLiteral("FindNextButton"));
    OKButton = new QPushButton(InterfaceText(QStringLiteral("确定(&O)")), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    bottom->addWidget(FindComboBox, 1);
    bottom->addWidget(FindNextButton);
    bottom->addStretch();
    bottom->addWidget(OKButton);
    layout->addLayout(bottom);
    connect(FindNextButton, &QPushButton::clicked, this, &SourceViewForm::FindNext);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::close);
    textsConverted();

    QApplication::setOverrideCursor(Qt::WaitCursor);
    text_ = LoadByMark(FileName, lineStarts_);
    QApplication::restoreOverrideCursor();
    connect(LinesScrollBar, &QScrollBar::valueChanged, this, &SourceViewForm::showLines);
    showLines();
}

SourceViewForm::~SourceViewForm()
{
    StoreSourceFindText(FindComboBox);
}

void SourceViewForm::showLines()
{
    // Lines put into the edit may show or hide its horizontal scroll bar,
    // which resizes the viewport while they are measured.
    if (placing_)
        return;
    const QScopedValueRollback placing(placing_, true);
    const QSize size = RunedRichEdit->viewport()->size();
    const bool resized = size != pagedSize_;
    if (!resized && LinesScrollBar->value() == top_)
        return;
    const int column = RunedRichEdit->horizontalScrollBar()->value();
    if (resized) {
        const int end = lastPageTop();
        const QSignalBlocker quiet(LinesScrollBar);
        LinesScrollBar->setRange(0, end);
    }
    placeLines(LinesScrollBar->value());
    LinesScrollBar->setPageStep(pageLines());
    RunedRichEdit->horizontalScrollBar()->setValue(column);
    // The viewport as these lines leave it: the scroll bar they show or
    // hide is no resize of the view.
    pagedSize_ = RunedRichEdit->viewport()->size();
    if (isVisible())
        ColorVisibleRange();
}

void SourceViewForm::holdLines(int First, int Last)
{
    const qsizetype from = lineStarts_[First];
    const qsizetype to = Last < LineCount() ? lineStarts_[Last] - 1 : text_.size();
    RunedRichEdit->setPlainText(text_.mid(from, to - from));
    // The edit shows or hides its horizontal scroll bar for these lines in
    // events it posts to itself: let them run now, so that the lines are
    // measured in the viewport they are shown in.
    QCoreApplication::sendPostedEvents(RunedRichEdit, 0);
    top_ = First;
    shown_ = Last - First;
    colored_ = false;
}

int SourceViewForm::wholeLines() const
{
    // Where the edit's layout puts each line: below the document's margin,
    // each as high as the fonts its characters take (not the line spacing
    // of the edit's font).
    const int bottom = RunedRichEdit->viewport()->height();
    int whole = 0;
    for (QTextBlock b = RunedRichEdit->document()->firstBlock();
         b.isValid() && RunedRichEdit->cursorRect(QTextCursor(b)).bottom() < bottom; b = b.next())
        ++whole;
    return whole;
}

void SourceViewForm::placeLines(int First)
{
    const int count = LineCount();
    int whole = First == top_ ? wholeLines() : -1;
    // The edit may hold just these lines already.
    if (whole >= 0 && (shown_ == whole + 1 || (shown_ == whole && First + shown_ == count))) {
        page_ = whole;
        return;
    }
    // As many lines as the last page showed, more while none is cut and the
    // file goes on, then only those in view.
    int last = qMin(count, First + page_ + 1);
    holdLines(First, last);
    whole = wholeLines();
    while (whole == last - First && last < count) {
        last = qMin(count, last + qMax(1, whole));
        holdLines(First, last);
        whole = wholeLines();
    }
    if (last > First + whole + 1)
        holdLines(First, First + whole + 1);
    page_ = whole;
}

int SourceViewForm::lastPageTop()
{
    const int count = LineCount();
    // The edit shows the whole file.
    if (top_ == 0 && shown_ == count && wholeLines() == count)
        return 0;
    // Else the lowest first line from which the edit shows the file's last
    // line whole, searched from a page above the end.
    int top = qBound(0, count - pageLines(), count - 1);
    holdLines(top, count);
    if (wholeLines() == shown_) {
        while (top > 0) {
            holdLines(top - 1, count);
            if (wholeLines() < shown_)
                break;
            --top;
        }
    } else {
        while (top < count - 1) {
            holdLines(++top, count);
            if (wholeLines() == shown_)
                break;
        }
    }
    return top;
}

bool SourceViewForm::eventFilter(QObject* Watched, QEvent* Event)
{
    // The window of lines follows the height of the edit.
    if (Watched == RunedRichEdit->viewport() && Event->type() == QEvent::Resize)
        showLines();
    if (Watched == RunedRichEdit->viewport() && Event->type() == QEvent::Wheel) {
        const auto* wheel = static_cast<QWheelEvent*>(Event);
        if (wheel->angleDelta().y() != 0 && !(wheel->modifiers() & Qt::ShiftModifier)) {
            QApplication::sendEvent(LinesScrollBar, Event);
            return true;
        }
    }
    if (Watched == RunedRichEdit && Event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(Event);
        const int block = RunedRichEdit->textCursor().blockNumber();
        const bool control = key->modifiers() & Qt::ControlModifier;
        int step = 0;
        if (key->key() == Qt::Key_PageDown)
            step = LinesScrollBar->pageStep();
        else if (key->key() == Qt::Key_PageUp)
            step = -LinesScrollBar->pageStep();
        else if (key->key() == Qt::Key_Down && block >= pageLines() - 1)
            step = 1;
        else if (key->key() == Qt::Key_Up && block == 0)
            step = -1;
        else if (control && key->key() == Qt::Key_End)
            step = LineCount();
        else if (control && key->key() == Qt::Key_Home)
            step = -LineCount();
        if (step != 0) {
            LinesScrollBar->setValue(LinesScrollBar->value() + step);
            return true;
        }
    }
    return DialogForm::eventFilter(Watched, Event);
}

void SourceViewForm::ColorVisibleRange()
{
    if (colored_ || !color_)
        return;
    colored_ = true;
    const QTextCursor kept = RunedRichEdit->textCursor();
    color_(RunedRichEdit, 0, qMax(0, RunedRichEdit->document()->characterCount() - 1));
    if (Finding) {
        RunedRichEdit->setTextCursor(kept);
        Finding = false;
    }
}

void SourceViewForm::FindNext()
{
    const QString what = FindComboBox->currentText();
    const qsizetype at = what.isEmpty() ? -1 : text_.indexOf(what, FindStart, Qt::CaseInsensitive);
    if (at < 0) {
        FindStart = 0;
    } else {
        const int line = int(std::upper_bound(lineStarts_.begin(), lineStarts_.end(), at) - lineStarts_.begin()) - 1;
        if (line < top_ || line >= top_ + pageLines())
            LinesScrollBar->setValue(line - pageLines() / 2);
        const qsizetype offset = lineStarts_[top_];
        const int length = RunedRichEdit->document()->characterCount() - 1;
        QTextCursor c = RunedRichEdit->textCursor();
        c.setPosition(int(qMin<qsizetype>(at - offset, length)));
        c.setPosition(int(qMin<qsizetype>(at - offset + what.size(), length)), QTextCursor::KeepAnchor);
        RunedRichEdit->setTextCursor(c);
        FindStart = int(at) + 1;
    }
    Finding = true;
}

#include "moc_SourceViewForm.cpp"
