// The batch dialog and its log in the window as the program builds it: the
// command chosen from the menu, three files added through the open dialog,
// converted into ASS targets, the log read, exported and closed, the dialog
// shown again and closed, the open document back as it was; and nothing
// that comes while a run has the document reaches it.
#include "ui/shell/MainForm.h"

#include "commands/batch/BatchRunner.h"
#include "common/MainFormSupport.h"
#include "common/TestSupport.h"
#include "core/CodePages.h"
#include "core/FileRoutines.h"
#include "core/MsgBox.h"
#include "core/RegistryRoutines.h"
#include "editor/Editor.h"
#include "platform/Registry.h"
#include "ui/batch/BatchEndForm.h"
#include "ui/batch/BatchForm.h"
#include "ui/common/SubtitleFileDialog.h"
#include "ui/shell/FileCommandsUi.h"

#include <QAction>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWindow>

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

// Hands every window that shows to Act, for as long as it lives.
class ShowWatch : public QObject {
public:
    explicit ShowWatch(std::function<void(QWidget*)> Act)
        : act_(std::move(Act))
    {
        qApp->installEventFilter(this);
    }
    ~ShowWatch() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::Show && Watched->isWidgetType() && static_cast<QWidget*>(Watched)->isWindow())
            act_(static_cast<QWidget*>(Watched));
        return false;
    }

private:
    std::function<void(QWidget*)> act_;
};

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
    bool closedByEnter = false;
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
            // Read, it closes with Enter wherever the focus is in it.
            log->RunedRichEdit->setFocus();
            QTest::keyClick(log->RunedRichEdit, Qt::Key_Return);
            closedByEnter = !log->isVisible();
            if (!closedByEnter)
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
    EXPECT_TRUE(closedByEnter);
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

// Targets beside their sources: the run leaves the last source file's folder
// as the dialog's target folder, shown when the dialog comes again and
// stored when it closes.
TEST_F(BatchFormsTest, ARunBesideTheSourcesLeavesTheLastSourceFolderStored)
{
    ASSERT_TRUE(QDir(files.path()).mkpath(QStringLiteral("other")));
    const QString last = files.filePath(QStringLiteral("other/d.srt"));
    ASSERT_TRUE(WriteBytes(last, "1\r\n00:00:01,000 --> 00:00:02,000\r\nline\r\n"));
    const QString lastFolder = files.filePath(QStringLiteral("other/"));
    const QString key = QStringLiteral("Software\\Lumetra\\\\DialogsParameter\\Batch");

    QString shownAgain;
    WhenModalIs<TBatchForm>([&](TBatchForm* d) {
        EXPECT_NE(d->SavePath, lastFolder);
        d->AddFiles({sources.at(0), last});
        d->SourcePathCheckBox->setChecked(true);
        WhenModalIs<TBatchEndForm>([&](TBatchEndForm* log) {
            WhenModalIs<TBatchForm>([&](TBatchForm* again) {
                shownAgain = again->SaveAdvDirectoryEdit->text();
                again->CancelButton->click();
            });
            log->OKButton->click();
        });
        d->OkButton->click();
    });
    w->action(QStringLiteral("Action_Batch"))->trigger();
    testsupport::Settle();

    EXPECT_TRUE(QFileInfo::exists(files.filePath(QStringLiteral("src/a(1).srt"))));
    EXPECT_TRUE(QFileInfo::exists(files.filePath(QStringLiteral("other/d(1).srt"))));
    EXPECT_EQ(shownAgain, lastFolder);
    EXPECT_EQ(RegReadStr(key, QStringLiteral("SavePath"), QString()), lastFolder);
    EXPECT_TRUE(RegReadBool(key, QStringLiteral("SameFolder"), false));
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

// What reaches the program while a file run has the document, each way it
// comes: the window system's close (the close box, Alt+F4), a close the
// program asks for itself (文件 → 退出), and a file dropped on the window.
// None ends the program, takes the document or writes the user's file; a
// close waits for the run, and then asks about the text the user typed
// before it, as always.
TEST_F(BatchFormsTest, NothingEndsTheProgramOrTakesTheDocumentWhileARunHasIt)
{
    const QString other = files.filePath(QStringLiteral("other.srt"));
    ASSERT_TRUE(WriteBytes(other, "1\r\n00:00:01,000 --> 00:00:02,000\r\nother\r\n"));
    const struct {
        const char* Road;
        bool Close; // a close, asked about once the run has ended
        std::function<void(TMainForm&)> Come;
    } roads[] = {
        {"the window system's close", true,
         [](TMainForm& W) {
             QCloseEvent close;
             QCoreApplication::sendEvent(W.windowHandle(), &close);
         }},
        {"the program's own close", true, [](TMainForm& W) { W.editor().Host().CloseMainWindow(); }},
        {"a dropped file", false,
         [&other](TMainForm& W) {
             QMimeData data;
             data.setUrls({QUrl::fromLocalFile(other)});
             auto* list = W.findChild<QAbstractScrollArea*>(QStringLiteral("SubTitleBrowListBox"));
             QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
             QCoreApplication::sendEvent(list->viewport(), &drop);
         }},
    };
    // A close let through would end the test program's event loops for good.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    const std::shared_ptr<void> quitAgain(nullptr, [](void*) { QGuiApplication::setQuitOnLastWindowClosed(true); });
    const QString out = files.filePath(QStringLiteral("out/"));
    ASSERT_TRUE(QDir().mkpath(out));
    for (const auto& road : roads) {
        SCOPED_TRACE(road.Road);
        w.reset();
        w = testsupport::StartMainForm({QStringLiteral("lumetra"), mine});
        Editor& ed = w->editor();
        auto* fileUi = w->findChild<FileCommandsUi*>(QStringLiteral("FileCommandsUi"));
        ASSERT_NE(fileUi, nullptr);
        fileUi->RunDialog = [&](QDialog& D) {
            auto& d = dynamic_cast<OpenFileDialog&>(D);
            d.setDirectory(files.filePath(QStringLiteral("src")));
            d.selectFile(QStringLiteral("\"a.srt\" \"b.srt\" \"c.srt\""));
            return int(QDialog::Accepted);
        };
        // Typed into the entry, not yet in it: the command takes it in first.
        auto* edit = w->findChild<QTextEdit*>(QStringLiteral("SubTitleRichEdit"));
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("typed"));

        // The batch dialog: three files into out/ the first time, closed
        // when it shows again. The road comes as the run's log shows, and
        // so while the run lets events in; the log is closed once the run
        // has ended.
        int dialogs = 0;
        ShowWatch watch([&](QWidget* Shown) {
            if (auto* d = qobject_cast<TBatchForm*>(Shown)) {
                QTimer::singleShot(0, d, [&, d, first = ++dialogs == 1] {
                    if (!first) {
                        d->CancelButton->click();
                        return;
                    }
                    d->OpenButton->click();
                    d->SaveAdvDirectoryEdit->setText(out);
                    d->CoverCheckBox->setChecked(true);
                    d->OkButton->click();
                });
            } else if (auto* log = qobject_cast<TBatchEndForm*>(Shown)) {
                if (!log->CanClose)
                    QTimer::singleShot(0, w.get(), [&] { road.Come(*w); });
                else
                    QTimer::singleShot(0, log, [log] { log->OKButton->click(); });
            }
        });
        testsupport::ScriptedMsgBox boxes({IDCANCEL});
        w->action(QStringLiteral("Action_Batch"))->trigger();
        testsupport::Settle();

        for (const char* name : {"a.srt", "b.srt", "c.srt"})
            EXPECT_TRUE(ReadBytes(out + QString::fromLatin1(name)).contains("line")) << name;
        // The program runs on, with the user's document and typed text.
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(w->isEnabled());
        EXPECT_EQ(ed.Doc.SourceFileName, mine);
        EXPECT_EQ(ed.Doc.Items(), QStringList{QStringLiteral("typed")});
        EXPECT_EQ(ReadBytes(mine), QByteArray("1\r\n00:00:01,000 --> 00:00:02,000\r\nmine\r\n"));
        // A close: the batch dialog is not shown again; the question comes
        // after the run, about the user's file (cancelled here).
        QStringList questions;
        for (const auto& box : boxes.shown())
            if (box.caption == QStringLiteral("退出"))
                questions << box.text;
        EXPECT_EQ(questions, road.Close ? QStringList{QStringLiteral("文件 \"") + ShortenPath(mine) +
                                                      QStringLiteral("\" 已被改变，要保存吗？")}
                                        : QStringList());
        EXPECT_EQ(dialogs, road.Close ? 1 : 2);
        EXPECT_FALSE(ed.BatchCtx.CloseHeld);
    }
}

} // namespace
