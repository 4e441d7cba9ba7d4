// The SUP export from the window's menu: the stored format and rate shown,
// the export with the exporter built with the program and its report, the
// overwrite question (No keeps the dialog), a failing or missing exporter
// reported as a failure, the batch-defaults mode that only stores, and
// Cancel that stores nothing.
#include "ui/player/Spp2PgsForm.h"

#include "batch/BatchRun.h"
#include "commands/batch/BatchRunner.h"
#include "commands/player/SupExportCommand.h"
#include "common/MainFormSupport.h"
#include "common/TestSupport.h"
#include "core/MsgBox.h"
#include "editor/Editor.h"
#include "platform/Registry.h"
#include "ui/shell/MainForm.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using testsupport::ScriptedMsgBox;
using testsupport::WhenModal;

namespace {

// Each test works the dialog through Run and then judges the export by what it leaves behind: the
// message boxes shown, the file on disk and the stored format and rate. ScriptedMsgBox holds the
// answers in the order the boxes are expected, so it has to exist before Run, and an empty script
// stands for a run that must ask and report nothing. The exporter is swapped by setting Spp2PgsExe
// on the running program, which lets one form be tried with a working, a failing, a missing and a
// slow one. The batch test skips the dialog and calls the runner on the same editor.
const QString kDone = QStringLiteral("已将当前文件导出为 SUP 字幕！");
const QString kFailed = QStringLiteral("导出 SUP 字幕出错！");

class Spp2PgsFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fixture = files.filePath(QStringLiteral("three.srt"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(LUMETRA_FIXTURES_DIR "/three_entries.srt"), fixture));
        // QFile::copy carries the source's permissions over, so a copy of a read-only fixture
        // would be read-only too.
        QFile::setPermissions(fixture, QFile::ReadOwner | QFile::WriteOwner);
        w = testsupport::StartMainForm({QStringLiteral("lumetra"), fixture});
        w->editor().Paths.Spp2PgsExe = QStringLiteral(LUMETRA_SUP_EXPORTER);
        // The name the dialog is expected to propose: the document's folder and base name with the
        // ending sup.
        sup = files.filePath(QStringLiteral("three.sup"));
    }
    // The form goes while the settings scope and the temporary folders still exist.
    void TearDown() override { w.reset(); }
    // Runs the command from the menu; Act works the dialog.
    void Run(std::function<void(TSpp2PgsForm*)> Act)
    {
        bool seen = false;
        // Armed before the trigger, because trigger() comes back only after the dialog has closed.
        // A failed ASSERT in here leaves just the lambda; seen then stays false and the check at
        // the end of Run reports it.
        WhenModal([&](QWidget* Modal) {
            auto* f = qobject_cast<TSpp2PgsForm*>(Modal);
            ASSERT_NE(f, nullptr);
            seen = true;
            EXPECT_EQ(f->windowTitle(), QStringLiteral("导出 SUP 字幕"));
            Act(f);
        });
        QAction* a = w->findChild<QAction*>(QStringLiteral("Action_Spp2Pgs"));
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(a->isEnabled());
        a->trigger();
        EXPECT_TRUE(seen);
    }

    QTemporaryDir config;
    // Built from config.path(), so it must stay declared after config.
    RegistryFolderScope store{config.path()};
    QTemporaryDir files;
    QString fixture;
    QString sup;
    std::unique_ptr<TMainForm> w;
};

TEST_F(Spp2PgsFormTest, ExportsWithTheChosenFormatAndRate)
{
    // Format index 5 and rate index 2, which the dialog must show as 1080p and 25.0.
    WriteSupChoice({5, 2});
    ScriptedMsgBox boxes({IDOK});
    Run([&](TSpp2PgsForm* f) {
        EXPECT_EQ(f->FormatComboBox->currentText(), QStringLiteral("1080p"));
        EXPECT_EQ(f->RateComboBox->currentText(), QStringLiteral("25.0"));
        EXPECT_EQ(f->FileNameEdit->text(), sup);
        EXPECT_TRUE(f->FileNamePanel->isVisible());
        f->FormatComboBox->setCurrentIndex(4); // 720p
        QTest::mouseClick(f->OKButton, Qt::LeftButton);
    });
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("导出 SUP 字幕"));
    EXPECT_EQ(boxes.shown()[0].text, kDone);
    QFile file(sup);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Bytes 13 to 16 are the width and height, high byte first: 0x0500 is 5 * 256 = 1280 and
    // 0x02d0 is 2 * 256 + 208 = 720.
    const QByteArray head = file.read(19);
    ASSERT_EQ(head.size(), 19);
    EXPECT_TRUE(head.startsWith("PG"));
    // The first composition is of a 1280 x 720 screen.
    EXPECT_EQ(head.mid(13, 4).toHex(), QByteArray("050002d0"));
    // OK stores the choice made in the dialog: the format went from 5 to 4, the untouched rate
    // stays 2.
    EXPECT_EQ(ReadSupChoice().FramFormat, 4);
    EXPECT_EQ(ReadSupChoice().FramRate, 2);
    // The document's file was not touched.
    EXPECT_TRUE(w->editor().Doc.SourceSaved);
}

TEST_F(Spp2PgsFormTest, NoToTheOverwriteQuestionKeepsTheDialog)
{
    ASSERT_TRUE(testsupport::WriteBytes(sup, "old"));
    // No to the first click, Yes to the second, then OK to the closing report.
    ScriptedMsgBox boxes({IDNO, IDYES, IDOK});
    Run([&](TSpp2PgsForm* f) {
        QTest::mouseClick(f->OKButton, Qt::LeftButton);
        EXPECT_TRUE(f->isVisible());
        // The old bytes show that the question comes before anything is written to the target.
        EXPECT_EQ(testsupport::ReadBytes(sup), QByteArray("old"));
        QTest::mouseClick(f->OKButton, Qt::LeftButton);
    });
    ASSERT_EQ(boxes.shown().size(), 3u);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("目标文件已存在，要覆盖它吗?"));
    // The second button, No, is the default, so Enter alone does not overwrite.
    EXPECT_EQ(boxes.shown()[0].flags & MB_DEFBUTTON2, MB_DEFBUTTON2);
    EXPECT_EQ(boxes.shown()[2].text, kDone);
    EXPECT_TRUE(testsupport::ReadBytes(sup).startsWith("PG"));
}

TEST_F(Spp2PgsFormTest, AFailingOrMissingExporterIsAFailure)
{
    // The first starts and exits with an error, the second cannot be started at all; both must end
    // in the same message.
    const QString exporters[] = {QStringLiteral("/bin/false"), files.filePath(QStringLiteral("missing"))};
    for (const QString& exporter : exporters) {
        SCOPED_TRACE(exporter.toStdString());
        w->editor().Paths.Spp2PgsExe = exporter;
        ScriptedMsgBox boxes({IDOK});
        Run([&](TSpp2PgsForm* f) { QTest::mouseClick(f->OKButton, Qt::LeftButton); });
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text, kFailed);
        // This also keeps the passes apart: a file left by the first would bring up the overwrite
        // question in the second, where only one answer is scripted.
        EXPECT_FALSE(QFileInfo::exists(sup));
    }
}

TEST_F(Spp2PgsFormTest, EscapeAndClosingWaitForTheRunningExport)
{
    const QString exporter = files.filePath(QStringLiteral("slow-exporter"));
    // Sleeps one second to keep the export running, then writes two bytes to its seventh argument,
    // the output file.
    ASSERT_TRUE(testsupport::WriteBytes(exporter, "#!/bin/sh\nsleep 1\nprintf PG > \"$7\"\n"));
    QFile::setPermissions(exporter, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    w->editor().Paths.Spp2PgsExe = exporter;
    ScriptedMsgBox boxes({IDOK});
    Run([&](TSpp2PgsForm* f) {
        // Set before the click, so that it fires about 300 ms into the exporter's one-second
        // sleep, while the export is still running.
        QTimer::singleShot(300, f, [f] {
            EXPECT_FALSE(f->OKButton->isEnabled());
            EXPECT_TRUE(f->PostionPanel->text().startsWith(QStringLiteral("正在导出 SUP 字幕，已用时：")));
            QTest::keyClick(f, Qt::Key_Escape);
            f->close();
            EXPECT_TRUE(f->isVisible());
        });
        QTest::mouseClick(f->OKButton, Qt::LeftButton);
    });
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, kDone);
    // The complete output shows that neither Escape nor close() cut the export short.
    EXPECT_EQ(testsupport::ReadBytes(sup), QByteArray("PG"));
}

TEST_F(Spp2PgsFormTest, BatchDefaultsOnlyStoreAndCancelStoresNothing)
{
    ScriptedMsgBox boxes;
    // With this sender the dialog hides the file name and progress panels, and OK stores the
    // indexes without exporting.
    w->editor().BatchCtx.ActionSender = BatchSender::Option;
    Run([&](TSpp2PgsForm* f) {
        EXPECT_FALSE(f->FileNamePanel->isVisible());
        EXPECT_FALSE(f->PostionPanel->isVisible());
        f->FormatComboBox->setCurrentIndex(1);
        f->RateComboBox->setCurrentIndex(7);
        QTest::mouseClick(f->OKButton, Qt::LeftButton);
    });
    // Back to the normal mode, so that the Cancel below is tried on the exporting dialog.
    w->editor().BatchCtx.ActionSender = BatchSender::None;
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_FALSE(QFileInfo::exists(sup));
    EXPECT_EQ(ReadSupChoice().FramFormat, 1);
    EXPECT_EQ(ReadSupChoice().FramRate, 7);

    Run([&](TSpp2PgsForm* f) {
        f->FormatComboBox->setCurrentIndex(0);
        f->RateComboBox->setCurrentIndex(0);
        QTest::mouseClick(f->CancelButton, Qt::LeftButton);
    });
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_FALSE(QFileInfo::exists(sup));
    // Still 1 and 7 from the first dialog, not the 0 and 0 picked before Cancel.
    EXPECT_EQ(ReadSupChoice().FramFormat, 1);
    EXPECT_EQ(ReadSupChoice().FramRate, 7);
}

} // namespace

namespace {

// Keeps the runner's lines, to count the failure message and to print them when a check fails.
class LinesLog : public BatchLog {
public:
    QStringList Lines;
    void AddLine(const QString& Line) override { Lines << Line; }
    void SetStatus(const QString&) override {}
    void ProcessEvents() override {}
    void Finished() override {}
};

} // namespace

// A batch run with SUP targets goes through the window's own SUP command:
// silent, with the stored choice, into the file the runner names; a
// failing exporter leaves the target counted as failed.
TEST_F(Spp2PgsFormTest, BatchRunsExportWithTheStoredChoice)
{
    WriteSupChoice({4, 2}); // 720p, 25.0
    ASSERT_TRUE(QDir().mkpath(files.filePath(QStringLiteral("out"))));
    const struct {
        const char* name;
        QString exporter;
        // The number of targets the runner should count as written.
        int written;
    } cases[] = {{"exporter", QStringLiteral(LUMETRA_SUP_EXPORTER), 1}, {"failing", QStringLiteral("/bin/false"), 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        w->editor().Paths.Spp2PgsExe = c.exporter;
        BatchRunOptions o;
        o.Files = {fixture};
        o.SavePath = files.filePath(QStringLiteral("out/"));
        o.TypeIndex = kSupTypeIndex;
        o.Overwrite = true;
        // No answers are scripted, as the batch run must not open a box even when the exporter
        // fails.
        ScriptedMsgBox boxes;
        LinesLog log;
        const BatchRunResult r = RunBatchFiles(w->editor(), o, log);
        EXPECT_TRUE(boxes.shown().empty());
        EXPECT_EQ(r.Written, c.written) << log.Lines.join(u'\n').toStdString();
        const QString target = files.filePath(QStringLiteral("out/three.sup"));
        if (c.written) {
            const QByteArray head = testsupport::ReadBytes(target).left(19);
            ASSERT_EQ(head.size(), 19);
            EXPECT_TRUE(head.startsWith("PG"));
            EXPECT_EQ(head.mid(13, 4).toHex(), QByteArray("050002d0"));
        } else {
            EXPECT_FALSE(QFileInfo::exists(target));
            // Compares whole lines, so the message must stand alone and appear exactly once; the
            // log is new for each case.
            EXPECT_EQ(log.Lines.count(QStringLiteral("目标文件 \"three.sup\" 保存失败!")), 1)
                << log.Lines.join(u'\n').toStdString();
        }
        // Without this the first case's file would still be there when the failing case checks
        // that none was made.
        QFile::remove(target);
    }
}
