// Whether a document is a change to save follows from where it came from,
// in the window as the program builds it: one a command built in the new
// document (parts joined, lines imported) is, as is one a command replaced
// (made 3D, merged with another language), and the status, Save and the
// close question say so; one read from its file is not, also once it was
// put back after a run over other files or a merge left undone.
#include "ui/shell/MainForm.h"

#include "batch/BatchRun.h"
#include "commands/batch/BatchRunner.h"
#include "common/MainFormSupport.h"
#include "common/TestSupport.h"
#include "common/TestText.h"
#include "common/WindowDrag.h"
#include "core/EditLock.h"
#include "core/MsgBox.h"
#include "core/TimeCode.h"
#include "editor/Editor.h"
#include "platform/Registry.h"
#include "ui/bilingual/BilingualForms.h"
#include "ui/common/SubtitleFileDialog.h"
#include "ui/effects/Stereo3dForm.h"
#include "ui/shell/FileCommandsUi.h"
#include "ui/time/AddTimeForm.h"
#include "ui/time/ExcludeForm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using testsupport::ScriptedMsgBox;
using testsupport::Settle;
using testsupport::WhenShown;

// A batch run's log that nobody reads.
class UnreadLog : public BatchLog {
public:
    void AddLine(const QString&) override {}
};

class DocumentOriginTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        a = Srt("a.srt", "1\r\n00:00:01,000 --> 00:00:02,000\r\none\r\n\r\n"
                         "2\r\n00:00:03,000 --> 00:00:04,000\r\ntwo\r\n");
        b = Srt("b.srt", "1\r\n00:00:01,000 --> 00:00:02,000\r\nthree\r\n");
        QDir(files.path()).mkdir(QStringLiteral("out"));
    }
    void TearDown() override
    {
        w.reset();
        for (const QString& f : QDir(files.path()).entryList(QDir::Files))
            UnregisterOpenedFile(files.filePath(f));
    }
    QString Srt(const char* Name, const QByteArray& Bytes)
    {
        const QString f = files.filePath(QLatin1String(Name));
        EXPECT_TRUE(testsupport::WriteBytes(f, Bytes));
        return f;
    }
    Editor& ed() { return w->editor(); }
    FileCommandsUi& Ui() { return *w->findChild<FileCommandsUi*>(QStringLiteral("FileCommandsUi")); }
    // The next file dialog picks File.
    void Choose(const QString& File)
    {
        Ui().RunDialog = [File](QDialog& D) {
            auto& d = dynamic_cast<QFileDialog&>(D);
            d.selectFile(File);
            if (auto* open = dynamic_cast<OpenFileDialog*>(&d))
                open->FileSelectionChanged(File);
            return int(QDialog::Accepted);
        };
    }
    void Run(const char* Action)
    {
        w->IdlePass();
        QAction* a = w->action(QLatin1String(Action));
        ASSERT_NE(a, nullptr) << Action;
        ASSERT_TRUE(a->isEnabled()) << Action;
        a->trigger();
        Settle();
    }
    // 文件 → 自动 → 合并字幕文件: one part per file of Parts, each but the
    // last a minute long (what the file dialogs of the cells would pick).
    void Join(const QStringList& Parts)
    {
        WhenShown<TExcludeForm>([Parts](TExcludeForm* form) {
            form->CountAdvTrackBarDropDown->setValue(int(Parts.size()));
            QTableWidget* grid = form->ExcludeStringGrid;
            for (int row = 0; row + 1 < Parts.size(); ++row)
                grid->item(row, 1)->setText(QStringLiteral("00:01:00,000"));
            for (int row = 0; row < Parts.size(); ++row)
                grid->item(row, 3)->setText(Parts[row]);
            form->OkButton->click();
        });
        ScriptedMsgBox boxes;
        Run("Action_Join");
        ASSERT_FALSE(boxes.shown().empty());
        EXPECT_EQ(boxes.shown().back().caption, U("合并字幕"));
    }
    void Open(const QString& File)
    {
        Choose(File);
        Run("Action_Open");
        ASSERT_EQ(ed().Doc.SourceFileName, File);
    }
    // File opened, then 文件 → 3D电影字幕 with the dialog's choices: a pair
    // for each of its two entries.
    void OpenAndMake3D(const QString& File)
    {
        Open(File);
        Run("Action_3DSub");
        auto* form = w->findChild<TSubTitleText3DForm*>();
        ASSERT_NE(form, nullptr);
        ScriptedMsgBox made({IDOK});
        form->OKButton->click();
        Settle();
        ASSERT_EQ(ed().Doc.Count(), 4);
    }
    // A file run over Other, written into the out folder.
    void RunOver(const QString& Other)
    {
        BatchRunOptions options;
        options.Files = {Other};
        options.SavePath = files.filePath(QStringLiteral("out/"));
        UnreadLog log;
        ScriptedMsgBox boxes;
        EXPECT_EQ(RunBatchFiles(ed(), options, log).Written, 1);
        Settle();
    }
    // The first entry typed over and applied, then undone: the file's state.
    void EditAndUndo()
    {
        auto* edit = w->findChild<QTextEdit*>(QStringLiteral("SubTitleRichEdit"));
        ASSERT_NE(edit, nullptr);
        ed().Doc.Selection.SetItemIndex(0);
        Settle();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("typed"));
        Run("Action_EditApplly");
        ASSERT_EQ(ed().Doc.Items().value(0), QStringLiteral("typed"));
        Run("Action_Undo");
        ASSERT_EQ(ed().Doc.Items().value(0), QStringLiteral("one"));
    }
    QString Status()
    {
        for (QLabel* l : w->statusBar()->findChildren<QLabel*>())
            if (l->text().contains(U("修改")))
                return l->text().trimmed();
        return QString();
    }

    QTemporaryDir config;
    RegistryFolderScope store{config.path()};
    QTemporaryDir files;
    QString a, b;
    std::unique_ptr<TMainForm> w;
};

// Every way a command fills or replaces the new document, beside the ways a
// document is read from its file.
TEST_F(DocumentOriginTest, ABuiltDocumentIsAChangeAReadOneIsNot)
{
    struct Case {
        const char* What;
        std::function<void()> Do; // on the program started without a file
        bool Changed;
    };
    const Case cases[] = {
        {"parts joined", [&] { Join({a, b}); }, true},
        {"time lines loaded",
         [&] {
             Choose(a);
             ScriptedMsgBox continueAnyway({IDYES});
             Run("Action_LoadTimeList");
             ASSERT_EQ(ed().Doc.TimeList().value(1), QStringLiteral("00:00:03,000 --> 00:00:04,000"));
         },
         true},
        {"texts loaded",
         [&] {
             Choose(a);
             ScriptedMsgBox continueAnyway({IDYES});
             Run("Action_LoadText");
             ASSERT_EQ(ed().Doc.Items().value(1), QStringLiteral("two"));
         },
         true},
        {"parts joined, then a run over another file",
         [&] {
             Join({a, b});
             RunOver(b);
         },
         true},
        {"a file opened, then made 3D",
         [&] { OpenAndMake3D(a); },
         true},
        {"a file opened, then the other language merged",
         [&] {
             Open(a);
             Choose(b);
             WhenShown<TAutoBilingualForm>([](TAutoBilingualForm* form) {
                 form->CheckDLCheckBox->setChecked(false);
                 form->OKButton->click();
             });
             ScriptedMsgBox report;
             Run("Action_AutoBilingual");
             ASSERT_TRUE(ed().Doc.Items().contains(QStringLiteral("three")));
         },
         true},
        {"a file opened", [&] { Open(a); }, false},
        {"a file dropped on the new document",
         [&] {
             auto* edit = w->findChild<QTextEdit*>(QStringLiteral("SubTitleRichEdit"));
             testsupport::WindowDrag::OfFile(*w, a).DropOn(*edit->viewport());
             Settle();
             ASSERT_EQ(ed().Doc.SourceFileName, a);
         },
         false},
        {"a file opened, edited and undone, then a run over another file",
         [&] {
             Open(a);
             EditAndUndo();
             RunOver(b);
             ASSERT_EQ(ed().Doc.SourceFileName, a);
         },
         false},
        {"a file opened, edited and undone, then the other language's merge cancelled",
         [&] {
             Open(a);
             EditAndUndo();
             Choose(b);
             WhenShown<TAutoBilingualForm>([](TAutoBilingualForm* form) { form->CancelButton->click(); });
             Run("Action_AutoBilingual");
             ASSERT_EQ(ed().Doc.Items().value(0), QStringLiteral("one"));
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        w = testsupport::StartMainForm({QStringLiteral("lumetra")});
        ASSERT_TRUE(ed().IsBlankDocument());
        c.Do();
        Settle();
        w->IdlePass();
        EXPECT_EQ(Status(), c.Changed ? U("已修改") : U("未修改"));
        EXPECT_EQ(w->action(QStringLiteral("Action_Save"))->isEnabled(), c.Changed);
        {
            ScriptedMsgBox boxes({IDCANCEL});
            EXPECT_EQ(w->close(), !c.Changed) << "closing asks only about a change";
            EXPECT_EQ(boxes.shown().size(), c.Changed ? 1u : 0u);
            if (c.Changed && !boxes.shown().empty()) {
                EXPECT_EQ(boxes.shown()[0].caption, U("退出"));
            }
        }
        ScriptedMsgBox dropIt({IDNO});
        w->close();
        w.reset();
    }
}

// A command that builds the document, or reads a file into it, leaves one
// entry current and only that one selected, as an open does: a command of
// the list then works on the entry the editor shows.
TEST_F(DocumentOriginTest, TheCurrentEntryIsTheOnlySelectedOne)
{
    const QString c = Srt("c.srt", "1\r\n00:00:01,000 --> 00:00:02,000\r\nfour\r\n\r\n"
                                   "2\r\n00:00:03,000 --> 00:00:04,000\r\nfive\r\n");
    struct Case {
        const char* What;
        std::function<void()> Do; // on the program started without a file
        int Current;
        bool Paired = false; // a 3D pair: clearing one line clears its partner too
    };
    const Case cases[] = {
        {"three parts joined", [&] { Join({a, b, c}); }, 0},
        {"a file opened", [&] { Open(a); }, 0},
        {"a file opened, then one appended",
         [&] {
             Open(a);
             Choose(c);
             WhenShown<TAddTimeForm>([](TAddTimeForm* form) { form->OkButton->click(); });
             Run("Action_AddFile");
             ASSERT_EQ(ed().Doc.Count(), 4);
         },
         2},
        {"time lines loaded",
         [&] {
             Open(c);
             Choose(a);
             Run("Action_LoadTimeList");
         },
         0},
        {"a file opened, then made 3D",
         [&] { OpenAndMake3D(a); },
         0, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.What);
        w = testsupport::StartMainForm({QStringLiteral("lumetra")});
        k.Do();
        Settle();
        const EntrySelection& sel = ed().Doc.Selection;
        EXPECT_EQ(sel.ItemIndex(), k.Current);
        EXPECT_EQ(sel.SelectedIndexes(), QList<int>{k.Current});
        // 编辑 → 清空所选字幕文本 clears the entry the editor shows.
        const QStringList before = ed().Doc.Items();
        {
            ScriptedMsgBox yes({IDYES, IDYES});
            Run("Action_ClearSelAll");
        }
        QStringList expected = before;
        expected[k.Current].clear();
        if (!k.Paired) {
            EXPECT_EQ(ed().Doc.Items(), expected);
        } else {
            EXPECT_EQ(ed().Doc.Items().value(k.Current), QString());
        }
        ScriptedMsgBox dropIt({IDNO});
        w->close();
        w.reset();
    }
}

// The joined document is saved as a new file by Save (Ctrl+S), which then
// holds the joined entries; after that closing has nothing to ask.
TEST_F(DocumentOriginTest, TheJoinedDocumentIsSavedAsANewFile)
{
    w = testsupport::StartMainForm({QStringLiteral("lumetra")});
    Join({a, b});
    ASSERT_EQ(ed().Doc.Items(), (QStringList{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")}));
    const QString saved = files.filePath(QStringLiteral("out/joined.srt"));
    QString title;
    Ui().RunDialog = [&](QDialog& D) {
        title = D.windowTitle();
        dynamic_cast<QFileDialog&>(D).selectFile(saved);
        return int(QDialog::Accepted);
    };
    w->IdlePass();
    QApplication::setActiveWindow(w.get());
    QTest::keyClick(w.get(), Qt::Key_S, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(title, U("保存"));
    EXPECT_EQ(ed().Doc.SourceFileName, saved);
    const QByteArray bytes = testsupport::ReadBytes(saved);
    EXPECT_TRUE(bytes.contains("00:01:01,000 --> 00:01:02,000\r\nthree\r\n")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("\r\none\r\n"));
    w->IdlePass();
    EXPECT_EQ(Status(), U("未修改"));
    ScriptedMsgBox boxes;
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(boxes.shown().empty());
}

// A new lyric document's entry has no length: the lyric typed into it is
// written at its start, so the file holds what the document holds and the
// status says so.
TEST_F(DocumentOriginTest, ANewLyricDocumentKeepsItsTypedLyric)
{
    w = testsupport::StartMainForm({QStringLiteral("lumetra")});
    Run("Action_NewLrc");
    ASSERT_EQ(ed().Doc.TimeList(), QStringList{kBlankTimeLine});
    auto* edit = w->findChild<QTextEdit*>(QStringLiteral("SubTitleRichEdit"));
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("first lyric"));
    const QString saved = files.filePath(QStringLiteral("out/song.lrc"));
    Ui().RunDialog = [&](QDialog& D) {
        dynamic_cast<QFileDialog&>(D).selectFile(saved);
        return int(QDialog::Accepted);
    };
    ScriptedMsgBox boxes;
    Run("Action_Save");
    EXPECT_TRUE(boxes.shown().empty());
    ASSERT_EQ(ed().Doc.SourceFileName, saved);
    const QByteArray bytes = testsupport::ReadBytes(saved);
    EXPECT_TRUE(bytes.contains("[re: Lumetra 9.1]\r\n[00:00.00]first lyric\r\n")) << bytes.constData();
    w->IdlePass();
    EXPECT_EQ(Status(), U("未修改"));
}

} // namespace
