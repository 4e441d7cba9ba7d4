// The batch tools in the window as the program builds it: a three-step
// command list built in the command-list editor with the mouse and keys, an
// imported list taken however the editor closes, the windows opened
// from the batch dialog standing above it, its attachments button for any
// document (and the change made through it kept as a change), and batch
// replace chosen from the menu, its rule grid filled and run as one undo
// step.
#include "ui/shell/MainForm.h"

#include "batch/CommandList.h"
#include "batch/ReplaceList.h"
#include "commands/batch/CommandListSteps.h"
#include "common/MainFormSupport.h"
#include "common/TestSupport.h"
#include "core/FileRoutines.h"
#include "core/MsgBox.h"
#include "core/RegistryRoutines.h"
#include "editor/BatchToolHost.h"
#include "editor/Editor.h"
#include "platform/Registry.h"
#include "commands/batch/BatchSteps.h"
#include "effects/Stereo3dLine.h"
#include "ui/batch/BatchForm.h"
#include "ui/batch/ProgramForm.h"
#include "ui/common/WindowRoutinesUi.h"
#include "ui/effects/Stereo3dForm.h"
#include "ui/find/BatchReplaceForm.h"
#include "ui/find/RegularForm.h"
#include "ui/script/ScriptHeadForms.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

using testsupport::ScriptedMsgBox;
using testsupport::Settle;
using testsupport::WhenModal;

namespace {

const QString kLongKey = QStringLiteral("Software\\Lumetra\\DialogsParameter\\SearchTooLong");

class BatchToolsUiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fixture = files.filePath(QStringLiteral("two.srt"));
        ASSERT_TRUE(testsupport::WriteBytes(fixture, "1\r\n00:00:01,000 --> 00:00:02,000\r\n cat \r\n\r\n"
                                                     "2\r\n00:00:03,000 --> 00:00:04,000\r\n  dog  \r\n"));
        w = testsupport::StartMainForm({QStringLiteral("lumetra"), fixture});
        w->editor().Paths.ReplaceFileName = files.filePath(QStringLiteral("Replace.rep"));
    }
    void TearDown() override { w.reset(); }

    static void Pick(QListWidget* List, const QString& Text)
    {
        const QList<QListWidgetItem*> found = List->findItems(Text, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << Text.toStdString();
        List->setFocus();
        List->clearSelection();
        List->setCurrentItem(found.first());
        found.first()->setSelected(true);
    }
    static void DoubleClick(QListWidget* List, int Row)
    {
        List->setCurrentRow(Row);
        List->scrollToItem(List->item(Row));
        const QRect r = List->visualItemRect(List->item(Row));
        // An item view takes a double click on the item its press went to.
        QTest::mouseClick(List->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
        QTest::mouseDClick(List->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    }

    // Opens the batch dialog from the menu, clicks Button in it and hands
    // the window that opens to Act; once that has closed, After sees the
    // batch dialog, which is then closed.
    void FromBatchDialog(QPushButton* TBatchForm::*Button, const std::function<void(QWidget*)>& Act,
                         const std::function<void(TBatchForm*)>& After = {})
    {
        WhenModal([&](QWidget* Modal) {
            auto* batch = qobject_cast<TBatchForm*>(Modal);
            ASSERT_NE(batch, nullptr);
            if (!batch->CmdCheckBox->isChecked())
                QTest::mouseClick(batch->CmdCheckBox, Qt::LeftButton);
            ASSERT_TRUE((batch->*Button)->isEnabled());
            WhenModal(Act);
            QTest::mouseClick(batch->*Button, Qt::LeftButton);
            Settle();
            if (After)
                After(batch);
            QTest::mouseClick(batch->CancelButton, Qt::LeftButton);
        });
        w->action(QStringLiteral("Action_Batch"))->trigger();
        Settle();
    }

    QTemporaryDir config;
    RegistryFolderScope store{config.path()};
    QTemporaryDir files;
    QString fixture;
    std::unique_ptr<TMainForm> w;
};

TEST_F(BatchToolsUiTest, BuildingAThreeStepList)
{
    const QString longLine = QStringLiteral("查找并处理超长字幕行...");
    bool checked = false;
    WhenModal([&](QWidget* Modal) {
        auto* f = qobject_cast<TProgramForm*>(Modal);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("批量操作脚本编辑"));
        EXPECT_TRUE(f->ActionListBox->findItems(QStringLiteral("批量替换..."), Qt::MatchExactly).size() == 1);
        Pick(f->ActionListBox, QStringLiteral("按时间轴排序"));
        QTest::mouseClick(f->AddButton, Qt::LeftButton);
        Pick(f->ActionListBox, QStringLiteral("■对齐对话行"));
        QTest::mouseClick(f->AddButton, Qt::LeftButton);
        Pick(f->ActionListBox, longLine);
        DoubleClick(f->ActionListBox, f->ActionListBox->currentRow());
        EXPECT_EQ(f->Lines(), (QStringList{QStringLiteral("按时间轴排序"), QStringLiteral("■对齐对话行√"), longLine}));

        // The long-line step up one place with the Up key; a double click
        // takes the tick off the option.
        f->CmdListBox->setFocus();
        f->CmdListBox->setCurrentRow(2);
        QTest::keyClick(f->CmdListBox, Qt::Key_Up);
        EXPECT_EQ(f->CmdListBox->currentRow(), 1);
        DoubleClick(f->CmdListBox, 2);
        EXPECT_EQ(f->Lines(), (QStringList{QStringLiteral("按时间轴排序"), longLine, QStringLiteral("■对齐对话行")}));

        // Copied and pasted right after the current line.
        f->CmdListBox->setCurrentRow(0);
        f->CopyExecute();
        f->CmdListBox->setCurrentRow(1);
        f->PasteExecute();
        EXPECT_EQ(f->Lines().value(2), QStringLiteral("按时间轴排序"));
        f->DeleteExecute();
        EXPECT_EQ(f->Lines().size(), 3);

        // The parameter step picked: its defaults can be set.
        f->CmdListBox->setCurrentRow(1);
        EXPECT_TRUE(f->SetButton->isEnabled());
        checked = true;
        QTest::mouseClick(f->OKButton, Qt::LeftButton);
    });
    QStringList lines;
    EXPECT_TRUE(w->editor().BatchTools().EditCommandList(lines));
    EXPECT_TRUE(checked);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("按时间轴排序"), longLine, QStringLiteral("■对齐对话行")}));
}

// "设置/查看默认参数" on each parameter step: its dialog is modal over the
// command-list editor (which is modal itself), so it takes the clicks and
// keys, and it is answered before the button's click returns; closed, it
// leaves the editor in front. The 3D step's depth and format chosen there
// are what a batch run then makes.
TEST_F(BatchToolsUiTest, EveryStepsDefaultsDialogIsModalOverTheEditor)
{
    const char* steps[] = {"消除所选区间字幕重叠...", "合并重叠各条字幕...", "帧率转换...",
                           "改变所选各条显示时间...", "查找并处理超长字幕行...", "批量替换...",
                           "脚本配置...",           "生成3D字幕..."};
    Editor& ed = w->editor();
    ed.Settings.BatchDepthIndex = 2;
    ed.Settings.BatchFrame = true;
    for (const char* step : steps) {
        const QString hint = QString::fromUtf8(step);
        SCOPED_TRACE(step);
        bool answered = false;        // the step's dialog was answered
        bool modalOverEditor = false; // it was the modal window then
        bool answeredInTime = false;  // before the button's click returned
        WhenModal([&](QWidget* Modal) {
            auto* f = qobject_cast<TProgramForm*>(Modal);
            ASSERT_NE(f, nullptr);
            Pick(f->ActionListBox, hint);
            QTest::mouseClick(f->AddButton, Qt::LeftButton);
            Pick(f->CmdListBox, hint);
            f->CmdListBox->setFocus();
            QTest::mouseClick(f->CmdListBox->viewport(), Qt::LeftButton, Qt::NoModifier,
                              f->CmdListBox->visualItemRect(f->CmdListBox->currentItem()).center());
            ASSERT_TRUE(f->SetButton->isEnabled());
            WhenModal([&, f](QWidget* Dialog) {
                answered = true;
                modalOverEditor = Dialog != f;
                // A dialog that is not modal is found all the same, to close it.
                auto* d = qobject_cast<QDialog*>(Dialog);
                if (Dialog == f)
                    for (QWidget* t : QApplication::topLevelWidgets())
                        if (t != f && t->isVisible() && qobject_cast<QDialog*>(t))
                            d = qobject_cast<QDialog*>(t);
                ASSERT_NE(d, nullptr);
                if (auto* d3 = qobject_cast<TSubTitleText3DForm*>(d)) {
                    d3->TypeButtons->button(1)->click(); // 上下格式
                    d3->FComboBox->setCurrentIndex(14);  // "5"
                    QTest::mouseClick(d3->OKButton, Qt::LeftButton);
                } else {
                    d->reject();
                }
            });
            QTest::mouseClick(f->SetButton, Qt::LeftButton);
            answeredInTime = answered;
            Settle();
            // The editor, still open, is in front again, not the main window.
            EXPECT_EQ(QApplication::activeWindow(), f);
            // Left open (not modal): closed so that the editor can end.
            if (auto* d3 = w->findChild<TSubTitleText3DForm*>())
                d3->reject();
            Settle();
            QTest::mouseClick(f->CancelButton, Qt::LeftButton);
        });
        QStringList lines;
        w->editor().BatchTools().EditCommandList(lines);
        Settle();
        EXPECT_TRUE(answered);
        EXPECT_TRUE(answeredInTime);
        EXPECT_TRUE(modalOverEditor);
    }
    EXPECT_EQ(ed.Settings.BatchDepthIndex, 5);
    EXPECT_FALSE(ed.Settings.BatchFrame);

    // A run makes the stored format and depth (the list reads -9 .. 9 at 384 pixels).
    ed.Doc.Selection.SetItemIndex(0);
    ed.SetBatch(true);
    QString error;
    EXPECT_EQ(RunBatchStep(ed, QStringLiteral("Action_3DSub"), QString(), false, {}, error), BatchStepOutcome::Done)
        << error.toStdString();
    ed.SetBatch(false);
    const T3dSubtitle made = Get3dSubtitleStatus(ed.Doc);
    EXPECT_TRUE(made.Is3D);
    EXPECT_FALSE(made.Frame);
    EXPECT_EQ(made.Depth, 5);
}

// The batch dialog stays on top of the main window: a window opened from
// it, or from the command-list editor opened from it, stands above the
// window it was opened from (its transient parent, above which the window
// manager keeps it), not beneath the batch dialog with the main window.
TEST_F(BatchToolsUiTest, WindowsOpenedFromTheBatchDialogStandAboveIt)
{
    struct Seen {
        QString title;
        QWindow* above;    // the window it stands above
        QWindow* expected; // the window it was opened from
    };
    std::vector<Seen> seen;
    const auto look = [&seen](QWidget* Window, QWidget* From) {
        seen.push_back({Window->windowTitle(), Window->windowHandle() ? Window->windowHandle()->transientParent() : nullptr,
                        From->windowHandle()});
    };
    const char* steps[] = {"帧率转换...", "脚本配置...", "生成3D字幕...", "批量替换..."};
    WhenModal([&](QWidget* Modal) {
        auto* batch = qobject_cast<TBatchForm*>(Modal);
        ASSERT_NE(batch, nullptr);
        // SUP 默认参数.
        WhenModal([&, batch](QWidget* Dialog) {
            look(Dialog, batch);
            qobject_cast<QDialog*>(Dialog)->reject();
        });
        batch->SupSetButton->click();
        Settle();
        // 批量操作脚本, and each step's defaults from it.
        if (!batch->CmdCheckBox->isChecked())
            QTest::mouseClick(batch->CmdCheckBox, Qt::LeftButton);
        ASSERT_TRUE(batch->CmdButton->isEnabled());
        WhenModal([&, batch](QWidget* Editor) {
            auto* f = qobject_cast<TProgramForm*>(Editor);
            ASSERT_NE(f, nullptr);
            look(f, batch);
            for (const char* step : steps) {
                const QString hint = QString::fromUtf8(step);
                Pick(f->ActionListBox, hint);
                QTest::mouseClick(f->AddButton, Qt::LeftButton);
                Pick(f->CmdListBox, hint);
                QTest::mouseClick(f->CmdListBox->viewport(), Qt::LeftButton, Qt::NoModifier,
                                  f->CmdListBox->visualItemRect(f->CmdListBox->currentItem()).center());
                ASSERT_TRUE(f->SetButton->isEnabled()) << step;
                WhenModal([&, f](QWidget* Dialog) {
                    look(Dialog, f);
                    qobject_cast<QDialog*>(Dialog)->reject();
                });
                QTest::mouseClick(f->SetButton, Qt::LeftButton);
                Settle();
            }
            QTest::mouseClick(f->CancelButton, Qt::LeftButton);
        });
        QTest::mouseClick(batch->CmdButton, Qt::LeftButton);
        Settle();
        QTest::mouseClick(batch->CancelButton, Qt::LeftButton);
    });
    w->action(QStringLiteral("Action_Batch"))->trigger();
    Settle();
    ASSERT_EQ(seen.size(), std::size(steps) + 2);
    for (const Seen& s : seen) {
        EXPECT_NE(s.expected, nullptr) << s.title.toStdString();
        EXPECT_EQ(s.above, s.expected) << s.title.toStdString();
    }
}

// An imported command list is taken however the editor is then closed
// (取消, Esc, the close box, 确定), and its steps' parameters and rule list
// are stored as soon as it is read, before the editor closes.
TEST_F(BatchToolsUiTest, AnImportedListIsTakenHoweverTheEditorCloses)
{
    enum class Leave { Cancel, Escape, CloseBox, Ok };
    const Leave leaves[] = {Leave::Cancel, Leave::Escape, Leave::CloseBox, Leave::Ok};
    const QStringList imported{QStringLiteral("查找并处理超长字幕行..."), QStringLiteral("批量替换...")};
    const QString batchKey = QStringLiteral("Software\\Lumetra\\\\DialogsParameter\\Batch");
    int lineMax = 20;
    for (const Leave leave : leaves) {
        SCOPED_TRACE(int(leave));
        ++lineMax;
        QFile::remove(w->editor().Paths.ReplaceFileName);
        const QString file = files.filePath(QStringLiteral("in%1.CmdList").arg(lineMax));
        ReplaceList rules;
        rules.Rules = {{QStringLiteral("cat"), QStringLiteral("ox%1").arg(lineMax), true}};
        const QString table =
            ReplaceTableToField(ReplaceListLines(rules).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
        QString error;
        ASSERT_TRUE(SaveCommandListFile(
            file,
            {QStringLiteral("Action_SearchTooLong...|") + kLongKey + QStringLiteral("\\Ni\tLineMax\t%1").arg(lineMax),
             QStringLiteral("Action_BatchReplace...|Software\\Lumetra\\DialogsParameter\\BatchReplace|") + table},
            error));
        // The batch dialog opens with a list of its own.
        Registry reg;
        ASSERT_TRUE(reg.OpenKey(batchKey, true));
        reg.WriteString(QStringLiteral("CmdList"), QStringLiteral("按时间轴排序"));
        bool storedAtOnce = false;
        QStringList taken;
        FromBatchDialog(&TBatchForm::CmdButton, [&](QWidget* Editor) {
            auto* f = qobject_cast<TProgramForm*>(Editor);
            ASSERT_NE(f, nullptr);
            f->ImportCommandListFile(file);
            EXPECT_EQ(f->Lines(), imported);
            ReplaceList stored;
            storedAtOnce = RegReadInt(kLongKey, QStringLiteral("LineMax"), -1) == lineMax &&
                           LoadReplaceListFile(w->editor().Paths.ReplaceFileName, stored) == ReplaceFileRead::Loaded &&
                           stored.Rules == rules.Rules;
            switch (leave) {
            case Leave::Cancel:
                QTest::mouseClick(f->CancelButton, Qt::LeftButton);
                break;
            case Leave::Escape:
                QTest::keyClick(f, Qt::Key_Escape);
                break;
            case Leave::CloseBox:
                f->close();
                break;
            case Leave::Ok:
                QTest::mouseClick(f->OKButton, Qt::LeftButton);
                break;
            }
        }, [&](TBatchForm* Batch) { taken = Batch->CmdActionList; });
        EXPECT_TRUE(storedAtOnce);
        EXPECT_EQ(taken, imported);
        EXPECT_EQ(RegReadStr(batchKey, QStringLiteral("CmdList"), QString()), imported.join(QStringLiteral("\r\n")));
    }
}

// A file that is no command list, one that cannot be read (a socket) or one
// larger than any list, is refused with a message saying why; the editor
// keeps its list, and the batch dialog its own.
TEST_F(BatchToolsUiTest, AnImportThatIsNoCommandListIsRefusedWithItsReason)
{
    const QString batchKey = QStringLiteral("Software\\Lumetra\\\\DialogsParameter\\Batch");
    const QStringList list{QStringLiteral("按时间轴排序")};
    for (const testsupport::PickedFile& f : testsupport::FilesNotToRead(files.path(), kMaxCommandListBytes + 1)) {
        const bool socket = qstrcmp(f.what, "socket") == 0;
        if (!socket && qstrcmp(f.what, "too large") != 0)
            continue; // a pipe and a device are read in a child, by ListFilesTest
        SCOPED_TRACE(f.what);
        ASSERT_FALSE(f.name.isEmpty());
        Registry reg;
        ASSERT_TRUE(reg.OpenKey(batchKey, true));
        reg.WriteString(QStringLiteral("CmdList"), list.join(QStringLiteral("\r\n")));
        ScriptedMsgBox boxes;
        QStringList kept, taken;
        FromBatchDialog(&TBatchForm::CmdButton, [&](QWidget* Editor) {
            auto* form = qobject_cast<TProgramForm*>(Editor);
            ASSERT_NE(form, nullptr);
            form->ImportCommandListFile(f.name);
            kept = form->Lines();
            QTest::mouseClick(form->CancelButton, Qt::LeftButton);
        }, [&](TBatchForm* Batch) { taken = Batch->CmdActionList; });
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("导入命令执行列表"));
        EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("无法导入 ") + ShortenPath(f.name) +
                                             (socket ? QStringLiteral(": 不是普通文件!")
                                                     : QStringLiteral(": 文件大于 32 MB，不是命令列表文件!")));
        EXPECT_EQ(kept, list);
        EXPECT_EQ(taken, list);
    }
}

// The attachments menu item is offered for SSA and ASS documents only, while
// the batch dialog's 附件 button opens the dialog for any document (here an
// SRT), usable and above the batch dialog.
TEST_F(BatchToolsUiTest, TheBatchAttachmentsButtonOpensTheDialogForAnSrt)
{
    w->IdlePass();
    EXPECT_FALSE(w->action(QStringLiteral("Action_Annex"))->isEnabled()) << "the menu item";
    bool opened = false, usable = false;
    QWindow* above = nullptr;
    QWindow* expected = nullptr;
    FromBatchDialog(&TBatchForm::BatchAnnexButton, [&](QWidget* Dialog) {
        auto* annex = qobject_cast<TAnnexForm*>(Dialog);
        ASSERT_NE(annex, nullptr);
        opened = true;
        usable = annex->isEnabled() && annex->CloseButton->isEnabled();
        above = annex->windowHandle() ? annex->windowHandle()->transientParent() : nullptr;
        annex->close();
    }, [&](TBatchForm* Batch) { expected = Batch->windowHandle(); });
    EXPECT_TRUE(opened);
    EXPECT_TRUE(usable);
    EXPECT_NE(expected, nullptr);
    EXPECT_EQ(above, expected);
    w->IdlePass();
    EXPECT_FALSE(w->action(QStringLiteral("Action_Annex"))->isEnabled()) << "the menu item";
}

// An attachment deleted in the dialog opened from the batch dialog is a
// change of the document once the batch dialog is closed: 已修改, and the
// close question would ask about it.
TEST_F(BatchToolsUiTest, AnAttachmentChangedFromTheBatchDialogStaysAChange)
{
    const QString script = files.filePath(QStringLiteral("one.ass"));
    ASSERT_TRUE(testsupport::WriteBytes(
        script, "[Script Info]\r\nScriptType: v4.00+\r\n\r\n[Fonts]\r\nfontname: a_0.ttf\r\n97*D\r\n\r\n[Events]\r\n"
                "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n"
                "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,one\r\n"));
    w.reset();
    w = testsupport::StartMainForm({QStringLiteral("lumetra"), script});
    Editor& ed = w->editor();
    ASSERT_EQ(ed.Doc.AnnexList().size(), 1);
    auto* status = w->findChild<QLabel*>(QStringLiteral("MainFormStatusBarPanel3"));
    ASSERT_NE(status, nullptr);
    w->IdlePass();
    EXPECT_EQ(status->text(), QStringLiteral(" 未修改"));
    FromBatchDialog(&TBatchForm::BatchAnnexButton, [&](QWidget* Dialog) {
        auto* annex = qobject_cast<TAnnexForm*>(Dialog);
        ASSERT_NE(annex, nullptr);
        annex->AnnexStringGrid->selectRow(0);
        QTest::mouseClick(annex->DeleteButton, Qt::LeftButton);
        QTest::mouseClick(annex->CloseButton, Qt::LeftButton);
    });
    EXPECT_TRUE(ed.Doc.AnnexList().isEmpty());
    w->IdlePass();
    EXPECT_EQ(status->text(), QStringLiteral(" 已修改"));
    EXPECT_TRUE(w->action(QStringLiteral("Action_Save"))->isEnabled());
}

// Batch replace opens on the stored rule list with its find column as wide
// as the list's file has it; the others fill the rest of the grid.
TEST_F(BatchToolsUiTest, BatchReplaceOpensWithTheFindColumnOfTheList)
{
    Editor& ed = w->editor();
    ReplaceList list;
    list.Rules = {{QStringLiteral("cat"), QStringLiteral("ox"), true}};
    list.ColumnWidths = {230, 40, 12};
    QString error;
    ASSERT_TRUE(SaveReplaceListFile(ed.Paths.ReplaceFileName, list, error)) << qPrintable(error);
    QAction* menuItem = w->action(QStringLiteral("Action_BatchReplace"));
    ASSERT_TRUE(menuItem->isEnabled());
    bool shown = false;
    WhenModal([&](QWidget* Modal) {
        auto* f = qobject_cast<TBatchReplaceForm*>(Modal);
        ASSERT_NE(f, nullptr);
        shown = true;
        Settle();
        QTableWidget* grid = f->RePlaceAdvStringGrid;
        ASSERT_EQ(grid->rowCount(), 1);
        EXPECT_EQ(grid->columnWidth(0), 230);
        EXPECT_EQ(grid->columnWidth(2), GetScreenScale() * 35 / 100);
        EXPECT_EQ(grid->columnWidth(0) + grid->columnWidth(1) + grid->columnWidth(2), grid->viewport()->width());
        QTest::mouseClick(f->CloseButton, Qt::LeftButton);
    });
    menuItem->trigger();
    EXPECT_TRUE(shown);
}

TEST_F(BatchToolsUiTest, BatchReplaceFromTheMenu)
{
    Editor& ed = w->editor();
    const QStringList before = ed.Doc.Items();
    QAction* menuItem = w->action(QStringLiteral("Action_BatchReplace"));
    ASSERT_NE(menuItem, nullptr);
    ASSERT_TRUE(menuItem->isEnabled());
    QUrl opened;
    bool checked = false;
    WhenModal([&](QWidget* Modal) {
        auto* f = qobject_cast<TBatchReplaceForm*>(Modal);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("批量替换"));
        QTableWidget* grid = f->RePlaceAdvStringGrid;
        ASSERT_EQ(grid->rowCount(), 1) << "no list yet: one empty rule";
        grid->item(0, 0)->setText(QStringLiteral("cat"));
        grid->item(0, 1)->setText(QStringLiteral("ox"));
        QTest::mouseClick(f->AppendButton, Qt::LeftButton);
        grid->item(1, 0)->setText(QStringLiteral("dog"));
        grid->item(1, 1)->setText(QStringLiteral("cow"));
        EXPECT_TRUE(f->RePlaceListChanged);

        // The piece picker at the current find cell; a link piece opens
        // only a real web address.
        grid->setCurrentCell(1, 0);
        EXPECT_TRUE(f->RegularButton->isVisible());
        f->OpenUrl = [&opened](const QUrl& Url) {
            opened = Url;
            return true;
        };
        f->TakePiece(QStringLiteral("http://"));
        EXPECT_TRUE(opened.isEmpty());
        f->TakePiece(QStringLiteral("httpx;rm -rf ~"));
        EXPECT_TRUE(opened.isEmpty());
        f->TakePiece(QStringLiteral("https://example.org/regex.html"));
        EXPECT_EQ(opened, QUrl(QStringLiteral("https://example.org/regex.html")));
        QTest::mouseClick(f->RegularButton, Qt::LeftButton);
        ASSERT_NE(f->Picker(), nullptr);
        f->Picker()->close();
        Settle();
        f->TakePiece(QStringLiteral("$"));
        EXPECT_EQ(grid->item(1, 0)->text(), QStringLiteral("dog$"));
        grid->item(1, 0)->setText(QStringLiteral("dog"));

        f->OnlySelCheckBox->setChecked(false);
        checked = true;
        QTest::mouseClick(f->ReplaceButton, Qt::LeftButton);
    });
    ScriptedMsgBox boxes({IDOK});
    menuItem->trigger();
    Settle();
    ASSERT_TRUE(checked);
    EXPECT_EQ(ed.Doc.Items(), (QStringList{QStringLiteral("ox"), QStringLiteral("cow")}));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("批量替换完成！"));
    ReplaceList saved;
    ASSERT_EQ(LoadReplaceListFile(ed.Paths.ReplaceFileName, saved), ReplaceFileRead::Loaded);
    EXPECT_EQ(saved.Rules.size(), 2);

    // One undo step takes the whole run back.
    ASSERT_TRUE(ed.Actions.Execute(ActionId::Action_Undo));
    EXPECT_EQ(ed.Doc.Items(), before);
}

} // namespace
