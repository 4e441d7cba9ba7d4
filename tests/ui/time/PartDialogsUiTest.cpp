// The part dialogs of 合并字幕文件 and 分割字幕文件 in the composed program:
// where their file dialogs start and what they leave for the next one.
#include "ui/shell/MainForm.h"

#include "common/MainFormSupport.h"
#include "common/TestSupport.h"
#include "platform/Registry.h"
#include "ui/shell/FileCommandsUi.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace {

class PartDialogsUiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fixture = files.filePath(QStringLiteral("two.srt"));
        ASSERT_TRUE(testsupport::WriteBytes(fixture, "1\r\n00:00:01,000 --> 00:00:03,500\r\nfirst\r\n\r\n"
                                                     "2\r\n00:00:04,000 --> 00:00:06,000\r\nsecond\r\n"));
    }

    QTemporaryDir config;
    RegistryFolderScope store{config.path()};
    QTemporaryDir files;
    QString fixture;
};

// The part dialogs pick films and subtitle files with the program's open
// dialog: they start where the other open dialogs start and leave the next
// one where they ended, also for a document never saved.
TEST_F(PartDialogsUiTest, TheyStartWhereTheOpenDialogsStart)
{
    const QString there = files.filePath(QStringLiteral("there"));
    const QString parts = files.filePath(QStringLiteral("parts"));
    ASSERT_TRUE(QDir().mkpath(there));
    ASSERT_TRUE(QDir().mkpath(parts));
    const QString part = parts + QStringLiteral("/part1.srt");
    ASSERT_TRUE(testsupport::WriteBytes(part, "1\r\n00:00:01,000 --> 00:00:02,000\r\none\r\n"));
    const struct {
        const char* action;
        int column;
        bool choose; // a file of "parts" is chosen
    } cases[] = {
        {"Action_Exclude", 2, false},
        {"Action_Join", 2, false},
        {"Action_Join", 3, false},
        {"Action_Join", 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.action) + " " + std::to_string(c.column));
        auto w = testsupport::StartMainForm({QStringLiteral("lumetra"), fixture});
        auto* ui = w->findChild<FileCommandsUi*>(QStringLiteral("FileCommandsUi"));
        ASSERT_NE(ui, nullptr);
        ui->OpenDialogInitStr = there;
        QString shown, cell;
        testsupport::WhenModal([&](QWidget* Form) {
            auto* grid = Form->findChild<QTableWidget*>();
            ASSERT_NE(grid, nullptr);
            testsupport::WhenModal([&](QWidget* Dialog) {
                auto* d = qobject_cast<QFileDialog*>(Dialog);
                ASSERT_NE(d, nullptr);
                // Over the part dialog, which it gives the focus back to.
                EXPECT_EQ(d->parentWidget(), Form);
                shown = d->directory().absolutePath();
                if (!c.choose) {
                    d->reject();
                    return;
                }
                d->setDirectory(parts);
                d->selectFile(QStringLiteral("part1.srt"));
                QMetaObject::invokeMethod(d, "accept");
            });
            Q_EMIT grid->cellClicked(0, c.column);
            testsupport::Settle();
            // The part dialog, still open, comes back to the front, not the
            // main window behind it.
            EXPECT_EQ(QApplication::activeWindow(), Form);
            cell = grid->item(0, c.column)->text();
            qobject_cast<QDialog*>(Form)->reject();
        });
        w->action(QString::fromLatin1(c.action))->trigger();
        testsupport::Settle();
        EXPECT_EQ(shown, there);
        if (c.choose) {
            EXPECT_EQ(cell, part);
            EXPECT_EQ(QDir(ui->OpenDialogInitStr).absolutePath(), parts);
        }
    }
}

} // namespace
