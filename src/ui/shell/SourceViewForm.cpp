#include "ui/shell/SourceViewForm.h"

#include "core/MsgBox.h"
#include "core/RegistryRoutines.h"
#include "core/TextFile.h"
#include "platform/Registry.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kFindKey = QStringLiteral("Software\\Lumetra\\\\DialogsParameter\\Batch");
const QString kFindValue = QStringLiteral("VierSourceFind");

// The file's lines, decoded by its byte-order mark (UTF-8 without one).
QString LoadByMark(const QString& FileName)
{
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray bytes = f.readAll();
    return LoadTextLines(bytes, EncodingOfMark(bytes, TextEncoding::Utf8)).join(u'\n');
}

// A long file goes into the view this many lines at a time, the window
// painting between two slices.
constexpr int kSliceLines = 20000;

// Where the slice of Text starting at From ends: at the line break after
// its last line, or at the end of Text.
qsizetype SliceEnd(const QString& Text, qsizetype From)
{
    qsizetype at = From;
    for (int n = 0; n < kSliceLines; ++n) {
        at = Text.indexOf(u'\n', at + (n > 0 ? 1 : 0));
        if (at < 0)
            return Text.size();
    }
    return at;
}

} // namespace

SourceViewForm::SourceViewForm(QWidget* Parent, const QString& Caption, const QString& FileName,
                                 Colouring Colour)
    : QDialog(Parent)
    , colour_(std::move(Colour))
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
    layout->addWidget(RunedRichEdit, 1);

    auto* bottom = new QHBoxLayout;
    FindComboBox = new QComboBox(this);
    FindComboBox->setObjectName(QStringLiteral("FindComboBox"));
    FindComboBox->setEditable(true);
    FindComboBox->addItems({QStringLiteral("[Script Info]"), QStringLiteral("Styles]"), QStringLiteral("Style:"),
                            QStringLiteral("[Events]"), QStringLiteral("Format:"), QStringLiteral("Dialogue:"),
                            QStringLiteral("Comment:"), QStringLiteral("Picture:"), QStringLiteral("Sound: "),
                            QStringLiteral("Movie:"), QStringLiteral("Command:"), QStringLiteral("[Fonts]"),
                            QStringLiteral("fontname:"), QStringLiteral("[Graphics]"), QStringLiteral("filename:")});
    FindComboBox->setCurrentText(RegReadStr(kFindKey, kFindValue, QStringLiteral("[Script Info]")));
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

    RunedRichEdit->setPlainText(InterfaceText(QStringLiteral("正在打开字幕文件，请稍候……")));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    pending_ = LoadByMark(FileName);
    loaded_ = SliceEnd(pending_, 0);
    RunedRichEdit->setPlainText(pending_.left(loaded_));
    plainFormat_ = QTextCursor(RunedRichEdit->document()).charFormat();
    QApplication::restoreOverrideCursor();
    RunedRichEdit->moveCursor(QTextCursor::Start);
    fileCaption_ = ReportPanel->text();
    if (Loading()) {
        auto* slices = new QTimer(this);
        connect(slices, &QTimer::timeout, this, &SourceViewForm::LoadSlice);
        slices->start(0);
        ShowLoadProgress();
    } else {
        pending_.clear();
    }

    // The visible range is looked at whenever it may have changed.
    connect(RunedRichEdit->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &SourceViewForm::ColourVisibleRange);
    auto* poll = new QTimer(this);
    poll->setInterval(50);
    connect(poll, &QTimer::timeout, this, &SourceViewForm::ColourVisibleRange);
    poll->start();
}

SourceViewForm::~SourceViewForm()
{
    Registry reg;
    if (reg.OpenKey(kFindKey, true))
        reg.WriteString(kFindValue, FindComboBox->currentText());
}

void SourceViewForm::LoadSlice()
{
    if (!Loading())
        return;
    // The slice starts with the line break before its first line.
    const qsizetype end = SliceEnd(pending_, loaded_ + 1);
    QTextCursor c(RunedRichEdit->document());
    c.movePosition(QTextCursor::End);
    // In the plain format, not in the colour of a code that ends the text.
    c.insertText(pending_.mid(loaded_, end - loaded_), plainFormat_);
    loaded_ = end;
    if (Loading()) {
        ShowLoadProgress();
        return;
    }
    pending_.clear();
    loaded_ = 0;
    ReportPanel->setText(fileCaption_);
    if (auto* slices = qobject_cast<QTimer*>(sender()))
        slices->stop();
}

void SourceViewForm::ShowLoadProgress()
{
    ReportPanel->setText(fileCaption_ + QStringLiteral("　") +
                         InterfaceText(QStringLiteral("正在打开字幕文件，请稍候……")) +
                         QString::number(loaded_ * 100 / qMax<qsizetype>(1, pending_.size())) + u'%');
}

void SourceViewForm::ColourVisibleRange()
{
    const int length = RunedRichEdit->document()->characterCount() - 1;
    const int last = RunedRichEdit->viewport()->height() > 0
                         ? RunedRichEdit->cursorForPosition(QPoint(0, RunedRichEdit->viewport()->height() - 1)).position()
                         : length;
    if (last == richEditBottom_)
        return;
    richEditBottom_ = last;
    int first = RunedRichEdit->cursorForPosition(QPoint(0, 1)).position();
    // To the end of the bottom line, which is in view too.
    const int end = RunedRichEdit->document()->findBlock(last).position() +
                    RunedRichEdit->document()->findBlock(last).length() - 1;
    if (!ranges_.Show(first, qMax(first, end)) || !colour_)
        return;
    const QTextCursor kept = RunedRichEdit->textCursor();
    colour_(RunedRichEdit, first, qMax(first, end));
    if (Finding) {
        RunedRichEdit->setTextCursor(kept);
        Finding = false;
    }
}

void SourceViewForm::FindNext()
{
    const QString what = FindComboBox->currentText();
    const QString text = RunedRichEdit->toPlainText();
    const qsizetype at = what.isEmpty() ? -1 : text.indexOf(what, FindStart, Qt::CaseInsensitive);
    if (at < 0) {
        FindStart = 0;
    } else {
        QTextCursor c = RunedRichEdit->textCursor();
        c.setPosition(int(at));
        c.setPosition(int(at + what.size()), QTextCursor::KeepAnchor);
        RunedRichEdit->setTextCursor(c);
        RunedRichEdit->ensureCursorVisible();
        FindStart = int(at) + 1;
    }
    Finding = true;
}

#include "moc_SourceViewForm.cpp"
