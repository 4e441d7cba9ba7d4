// The batch dialog and its log in the window as the program builds it: the
// command chosen from the menu, three files added through the open dialog,
// converted into ASS targets, the log read, exported and closed, the dialog
// shown again and closed, the open document back as it was.
#include "ui/shell/MainForm.h"

#include "commands/batch/BatchRunner.h"
#include "common/MainFormSupport.h"
#include "common/TestSupport.h"
#include "core/CodePages.h"
#include "core/RegistryRoutines.h"
#include "editor/Editor.h"
#include "platform/Registry.h"
#include "ui/batch/BatchEndForm.h"
#include "ui/batch/BatchForm.h"
#include "ui/common/SubtitleFileDialog.h"
#include "ui/shell/FileCommandsUi.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using testsupport::ReadBytes;
using testsupport::WriteBytes;

// Acts on the next modal window of type W once it runs (other windows that
// come and go before it, like a log shown during a run, are passed over).
template <class W>
void WhenModalIs(std::function<void(W*)> Act)
{
    auto* timer = new QTimer;
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, [timer, Act] {
        auto* modal = qobject_cast<W*>(QApplication::activeModalWidget());
        if (!modal)
            return;
        timer->stop();
        timer->deleteLater();
        Act(modal);
    });
    timer->start();
}

class BatchFormsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir(files.path()).mkpath(QStringLiteral("src"));
        mine = files.filePath(QStringLiteral("mine.srt"));
        ASSERT_TRUE(WriteBytes(mine, "1\r\n00:00:01,000 --> 00:00:02,000\r\nmine\r\n"));
        for (const char* name : {"a.srt", "b.srt", "c.srt"}) {
            const QString path = files.filePath(QStringLiteral("src/") + QString::fromLatin1(name));
            ASSERT_TRUE(WriteBytes(path, "1\r\n00:00:01,000 --> 00:00:02,000\r\nline\r\n"));
            sources << path;
        }
        w = testsupport::StartMainForm({QStringLiteral("lumetra"), mine});
    }
    void TearDown() override { w.reset(); }

    QTemporaryDir config;
    RegistryFolderScope store{config.path()};
    QTemporaryDir files;
    QString mine;
    QStringList sources;
    std::unique_ptr<TMainForm> w;
};

TEST_F(BatchFormsTest, ThreeFilesFromTheMenuIntoAssTargets)
{
    Editor& ed = w->editor();
    const QString out = files.filePath(QStringLiteral("out/"));
    auto* fileUi = w->findChild<FileCommandsUi*>(QStringLiteral("FileCommandsUi"));
    ASSERT_NE(fileUi, nullptr);
    fileUi->RunDialog = [&](QDialog& D) {
        auto& d = dynamic_cast<OpenFileDialog&>(D);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("请选择需要处理的字幕文件(可多选)"));
        d.setDirectory(files.filePath(QStringLiteral("src")));
        d.selectFile(QStringLiteral("\"a.srt\" \"b.srt\" \"c.srt\""));
        return int(QDialog::Accepted);
    };

    int dialogsShown = 0;
    QStringList logLines;
    QString logCaption, okCaption;
    QByteArray report;
    std::function<void(TBatchForm*)> second = [&](TBatchForm* d) {
        ++dialogsShown;
        // Shown again with its list; closed.
        EXPECT_EQ(d->FileNameHintList->count(), 3);
        d->CancelButton->click();
    };
    WhenModalIs<TBatchForm>([&](TBatchForm* d) {
        ++dialogsShown;
        EXPECT_EQ(d->windowTitle(), QStringLiteral("字幕文件批量转换及操作"));
        EXPECT_FALSE(w->isEnabled());
        // A fresh installation: empty list, nothing ticked, types as the source.
        EXPECT_TRUE(d->CurrentFileButton->isVisible());
        EXPECT_FALSE(d->ObjectGroupBox->isVisible());
        EXPECT_FALSE(d->OkButton->isEnabled());
        EXPECT_EQ(d->TypeComboBox->currentIndex(), 0);
        // The encoding opens at the window's default encoding while that option is on.
        EXPECT_EQ(d->EncodingComboBox->currentIndex(),
                  ed.Settings.EnableDefaultEncode ? ed.Settings.DefaultEncodeIndex + 1 : 0);
        EXPECT_EQ(d->SourceCodePageComboBox->currentText(), QStringLiteral("自动识别"));
        // The target code page opens at the system's ANSI code page.
        EXPECT_EQ(d->Options().TargetCodePage, GetAnsiCodePage());
        EXPECT_EQ(d->Options().SourceCodePage, -1);
        EXPECT_TRUE(d->SavePath.endsWith(QStringLiteral("SubTitles/")));

        d->OpenButton->click();
        EXPECT_EQ(d->FileNameHintList->count(), 3);
        EXPECT_EQ(d->SourceGroupBox->title(), QStringLiteral(" 源文件(共3个) "));
        EXPECT_TRUE(d->ObjectGroupBox->isVisible());
        d->OpenButton->click(); // the same files again are kept once
        EXPECT_EQ(d->FileNameHintList->count(), 3);

        d->SaveAdvDirectoryEdit->setText(out);
        d->TypeComboBox->setCurrentIndex(3);
        Q_EMIT d->TypeComboBox->activated(3);
        d->EncodingComboBox->setCurrentIndex(5);
        EXPECT_FALSE(d->SupSetButton->isVisible());
        EXPECT_TRUE(d->OkButton->isEnabled());

        // The log, once the run is over and it waits for the user.
        WhenModalIs<TBatchEndForm>([&](TBatchEndForm* log) {
            logCaption = log->windowTitle();
            okCaption = log->OKButton->text();
            logLines = log->RunedRichEdit->toPlainText().split(u'\n');
            EXPECT_TRUE(log->ExportReport(files.filePath(QStringLiteral("report.txt"))));
            report = ReadBytes(files.filePath(QStringLiteral("report.txt")));
            WhenModalIs<TBatchForm>(second);
            log->OKButton->click();
        });
        // The missing target folder is made after the question (answered yes).
        d->OkButton->click();
    });
    w->action(QStringLiteral("Action_Batch"))->trigger();
    testsupport::Settle();

    EXPECT_EQ(dialogsShown, 2);
    EXPECT_TRUE(w->isEnabled());
    for (const char* name : {"a.ass", "b.ass", "c.ass"})
        EXPECT_TRUE(ReadBytes(out + QString::fromLatin1(name)).contains("[Script Info]")) << name;
    EXPECT_EQ(logCaption, QStringLiteral("执行批量处理文件"));
    EXPECT_EQ(okCaption, QStringLiteral("确定(&O)"));
    ASSERT_FALSE(logLines.isEmpty());
    EXPECT_TRUE(logLines.contains(QStringLiteral("目标文件：b.ass")));
    EXPECT_EQ(logLines.last(), QStringLiteral("您选择了3个字幕文件进行处理。有3个处理成功。"));
    EXPECT_TRUE(report.startsWith("\xEF\xBB\xBF==== Lumetra "));
    EXPECT_TRUE(report.contains("\r\n"));

    // The document is the user's again, and the choices are stored.
    EXPECT_EQ(ed.Doc.SourceFileName, mine);
    EXPECT_EQ(ed.Doc.Items(), QStringList{QStringLiteral("mine")});
    EXPECT_FALSE(ed.Batch());
    const QString key = QStringLiteral("Software\\Lumetra\\\\DialogsParameter\\Batch");
    EXPECT_EQ(RegReadStr(key, QStringLiteral("SavePath"), QString()), out);
    EXPECT_EQ(RegReadInt(key, QStringLiteral("SubtitleType"), 0), 3);
}

// The log shows every line as the run added it, empty ones and ones that
// look like markup included, and its report holds them after the header.
TEST_F(BatchFormsTest, TheLogAndItsReportKeepEveryLineAsAdded)
{
    Editor& ed = w->editor();
    const QStringList cases[] = {
        {QString(), QStringLiteral("==== 第 1 个文件转换及批量操作 ===="), QStringLiteral("源文件：a.srt")},
        {QString(), QString(), QStringLiteral("x")},
        {QStringLiteral("a"), QString()},
        {QStringLiteral("<i>x</i> &amp; <b>y")},
    };
    for (const QStringList& lines : cases) {
        SCOPED_TRACE(lines.join(u'|').toStdString());
        BatchLogWindow log(ed, true, w.get());
        for (const QString& line : lines)
            log.AddLine(line);
        EXPECT_EQ(log.Form().RunedRichEdit->toPlainText().split(u'\n'), lines);
        const QString report = files.filePath(QStringLiteral("report.txt"));
        ASSERT_TRUE(log.Form().ExportReport(report));
        QStringList written = QString::fromUtf8(ReadBytes(report).mid(3)).split(QStringLiteral("\r\n"));
        ASSERT_EQ(written.size(), lines.size() + 2);
        EXPECT_TRUE(written.takeFirst().startsWith(QStringLiteral("==== Lumetra ")));
        EXPECT_EQ(written.takeLast(), QString());
        EXPECT_EQ(written, lines);
    }
}

TEST_F(BatchFormsTest, LogCancelOnlyAsksTheRunToStop)
{
    Editor& ed = w->editor();
    BatchLogWindow log(ed, false, w.get());
    TBatchEndForm& f = log.Form();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("执行批量操作"));
    EXPECT_EQ(f.OKButton->text(), QStringLiteral("取消(&C)"));
    EXPECT_TRUE(f.ReportButton->isVisibleTo(&f));
    EXPECT_FALSE(f.FindComboBox->isVisibleTo(&f));
    f.OKButton->click();
    EXPECT_TRUE(ed.BatchCtx.BatchBreakButton);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.Res, 2);
    ed.BatchCtx.BatchBreakButton = false;

    // Find: case ignored, the next start after the hit, a miss starts over.
    log.AddLine(QStringLiteral("one Two"));
    log.AddLine(QStringLiteral("two"));
    f.FindComboBox->setCurrentText(QStringLiteral("TWO"));
    const int starts[] = {5, 9, 0};
    const int selected[] = {4, 8, -1};
    for (int i = 0; i < 3; ++i) {
        f.FindNextButtonClick();
        const QTextCursor c = f.RunedRichEdit->textCursor();
        EXPECT_EQ(c.hasSelection() ? c.selectionStart() : -1, selected[i]) << i;
        EXPECT_EQ(f.FindStart, starts[i]) << i;
    }
}

} // namespace
