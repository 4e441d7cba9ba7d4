#include "ui/shell/SourceViewForm.h"

#include "core/MsgBox.h"
#include "core/RegistryRoutines.h"
#include "core/TextFile.h"
#include "platform/Registry.h"
#include "ui/common/RichEditRoutines.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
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
    RunedRichEdit = new QTextEdit(this);
    RunedRichEdit->setObjectName(QStringLiteral("RunedRichEdit"));
    RunedRichEdit->setReadOnly(true);
    RunedRichEdit->setAcceptRichText(false);
    RunedRichEdit->setLineWrapMode(QTextEdit::NoWrap);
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
    RunedRichEdit->setPlainText(LoadByMark(FileName));
    QApplication::restoreOverrideCursor();
    RunedRichEdit->moveCursor(QTextCursor::Start);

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

void SourceViewForm::ColourVisibleRange()
{
    const int length = RunedRichEdit->document()->characterCount() - 1;
    const int last = RunedRichEdit->viewport()->height() > 0 ? LastVisibleCharIndex(RunedRichEdit) : length;
    if (last == richEditBottom_)
        return;
    richEditBottom_ = last;
    int first = FirstVisibleCharIndex(RunedRichEdit);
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
