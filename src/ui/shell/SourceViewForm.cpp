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
#include <QScrollBar>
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

int SourceViewForm::pageLines() const
{
    const int spacing = qMax(1, RunedRichEdit->fontMetrics().lineSpacing());
    return qMax(1, RunedRichEdit->viewport()->height() / spacing);
}

void SourceViewForm::showLines()
{
    const int page = pageLines();
    const int count = LineCount();
    LinesScrollBar->setRange(0, qMax(0, count - page));
    LinesScrollBar->setPageStep(page);
    const int first = LinesScrollBar->value();
    // The line cut by the bottom edge is in view too.
    const int last = qMin(count, first + page + 1);
    if (first == top_ && last - first == shown_)
        return;
    const qsizetype from = lineStarts_[first];
    const qsizetype to = last < count ? lineStarts_[last] - 1 : text_.size();
    const int column = RunedRichEdit->horizontalScrollBar()->value();
    RunedRichEdit->setPlainText(text_.mid(from, to - from));
    RunedRichEdit->horizontalScrollBar()->setValue(column);
    top_ = first;
    shown_ = last - first;
    colored_ = false;
    if (isVisible())
        ColorVisibleRange();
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
