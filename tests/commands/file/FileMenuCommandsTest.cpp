// The File menu on the window-less editor, with a scripted message box and a
// window stand-in whose dialogs answer from the test: New and its save
// question, Save of a new document, Open and the encoding row's code page,
// the recent-file list, dropped files, loading times or texts, copy to a
// file, the text export, the source view and the dash-line options.
#include "commands/file/FileMenuCommands.h"

#include "common/FakePlayer.h"
#include "common/FileWrites.h"
#include "common/FullDisk.h"
#include "common/ScriptedFileHost.h"
#include "common/TestSupport.h"
#include "common/TestText.h"
#include "core/CodePages.h"
#include "core/EditLock.h"
#include "core/FileRoutines.h"
#include "core/MsgBox.h"
#include "platform/Registry.h"
#include "formats/SubtitleReader.h"
#include "editor/Editor.h"
#include "shell/Composition.h"
#include "editor/FileCommands.h"
#include "editor/PlayerControl.h"
#include "editor/RecentFiles.h"
#include "editor/Settings.h"
#include "editor/ShellCommands.h"
#include "shell/MainWindowEvents.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTime>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using testsupport::FakePlayer;
using testsupport::ReadBytes;
using testsupport::ScriptedFileHost;
using testsupport::ScriptedMsgBox;
using testsupport::WriteBytes;

namespace {

QByteArray Srt(const QStringList& Texts, int FirstSecond = 1)
{
    QByteArray b;
    for (int i = 0; i < Texts.size(); ++i) {
        const QByteArray s = QByteArray::number(FirstSecond + 2 * i).rightJustified(2, '0');
        b += QByteArray::number(i + 1) + "\r\n00:00:" + s + ",000 --> 00:00:" + s + ",900\r\n" +
             Texts[i].toUtf8() + "\r\n\r\n";
    }
    return b;
}

class FileMenuCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ed = std::make_unique<ComposedEditor>(temp.path());
        ed->SetHosts(testsupport::HostsOf(host));
        NewDocumentOfKind(*ed, SubtitleKind::Srt);
    }
    void TearDown() override
    {
        for (const QString& f : QDir(files.path()).entryList(QDir::Files))
            UnregisterOpenedFile(files.filePath(f));
    }
    QString File(const char* Name, const QByteArray& Bytes)
    {
        const QString f = files.filePath(QLatin1String(Name));
        EXPECT_TRUE(WriteBytes(f, Bytes));
        return f;
    }
    QString Two(const char* Name) { return File(Name, Srt({QStringLiteral("One"), QStringLiteral("Two")})); }
    void Change()
    {
        ed->Doc.SetItem(0, QStringLiteral("changed"));
        ed->Doc.ModifySaved = false;
    }
    bool Enabled(const char* Name)
    {
        ed->Actions.Update(QLatin1String(Name));
        return ed->Actions.Find(QLatin1String(Name))->Enabled;
    }
    QStringList RecentPaths() const
    {
        QStringList r;
        for (const QString& e : ed->OpenFileList)
            r << RecentFilePath(e);
        return r;
    }
    static QStringList StoredRecent()
    {
        Registry reg;
        QStringList r;
        if (reg.OpenKeyReadOnly(kOpenFilesKey))
            for (int i = 0; reg.ValueExists(QStringLiteral("SubTitleFile%1").arg(i)); ++i)
                r << RecentFilePath(reg.ReadString(QStringLiteral("SubTitleFile%1").arg(i)));
        return r;
    }

    QTemporaryDir config;
    RegistryFolderScope store{config.path()};
    QTemporaryDir temp;
    QTemporaryDir files;
    ScriptedFileHost host;
    std::unique_ptr<Editor> ed;
};

// ---- New and Save ---------------------------------------------------------------------

TEST_F(FileMenuCommandsTest, NewOnAnUnsavedDocumentFollowsTheAnswer)
{
    struct Case {
        int Answer;
        int Result;
        bool Replaced;
        bool Written;
    };
    const Case cases[] = {{IDCANCEL, IDCANCEL, false, false}, {IDNO, IDNO, true, false}, {IDYES, IDYES, true, true}};
    for (const Case& c : cases) {
        const QString srt = Two("new.srt");
        ASSERT_TRUE(OpenSourceFile(*ed, srt, 0, omOpen, -1));
        Change();
        ScriptedMsgBox boxes({c.Answer});
        EXPECT_EQ(NewDocumentOfKind(*ed, SubtitleKind::Ass), c.Result) << c.Answer;
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].caption, U("新建字幕文件"));
        EXPECT_EQ(boxes.shown()[0].flags & 0xFF, MB_YESNOCANCEL | MB_ICONQUESTION);
        EXPECT_EQ(boxes.shown()[0].text, U("当前正在编辑的文件 \"") + ShortenPath(srt) + U("\" 已被改变，要保存吗？"));
        EXPECT_EQ(ed->Doc.SourceFileName == U("新字幕文件.ass"), c.Replaced) << c.Answer;
        EXPECT_EQ(ed->Doc.Items().value(0) == QStringLiteral("changed"), !c.Replaced) << c.Answer;
        EXPECT_EQ(ReadBytes(srt).contains("changed"), c.Written) << c.Answer;
    }
    // A changed new document: Yes, then the Save As dialog is cancelled:
    // nothing is dropped.
    Change();
    ScriptedMsgBox boxes({IDYES});
    EXPECT_EQ(NewDocumentOfKind(*ed, SubtitleKind::Srt), IDCANCEL);
    EXPECT_EQ(host.SaveTitles.value(0), U("保存"));
    EXPECT_EQ(ed->Doc.Items().value(0), QStringLiteral("changed"));
}

TEST_F(FileMenuCommandsTest, TheSaveQuestionFollowsTheDocumentWhateverWindowIsOpen)
{
    // A changed document is asked about before it goes, also while a tool
    // window is open (the join command stays available then), and so is one
    // with typing still in the editor; an unchanged one is not.
    struct Case {
        const char* Name;
        std::function<bool(Editor&)> Leave; // false: the document stayed
    };
    const Case cases[] = {
        {"new", [](Editor& Ed) { return NewDocumentOfKind(Ed, SubtitleKind::Srt) != IDCANCEL; }},
        {"join", [](Editor& Ed) { return NewFile(Ed, U("合并字幕文件操作需要新建一个字幕文件"), Ed.Doc.SubTitleFileProperties) != IDCANCEL; }},
        {"open", [](Editor& Ed) { return AskSaveBeforeOpen(Ed); }},
        {"close", [](Editor& Ed) { return FormCloseQuery(Ed); }},
    };
    enum State { Unchanged, Changed, Typing };
    for (const Case& c : cases) {
        for (const State state : {Unchanged, Changed, Typing}) {
            for (const quintptr toolWindow : {quintptr(0), quintptr(1)}) {
                if (toolWindow && std::string(c.Name) == "close")
                    continue; // refused while the tool window is open
                SCOPED_TRACE(std::string(c.Name) + (state == Changed ? " changed" : state == Typing ? " typing" : " unchanged") +
                             (toolWindow ? " with a tool window" : ""));
                ed->DoNotClose = 0;
                const QString srt = Two("asked.srt");
                ASSERT_TRUE(OpenSourceFile(*ed, srt, 0, omOpen, -1));
                if (state == Changed)
                    Change();
                host.TypingWaits = state == Typing;
                ed->DoNotClose = toolWindow;
                const bool asks = state != Unchanged;
                ScriptedMsgBox boxes({IDCANCEL});
                EXPECT_EQ(c.Leave(*ed), !asks);
                EXPECT_EQ(boxes.shown().size(), asks ? 1u : 0u)
                    << (boxes.shown().empty() ? std::string()
                                                : (boxes.shown()[0].caption + U(": ") + boxes.shown()[0].text).toStdString());
                ed->DoNotClose = 0;
                host.TypingWaits = false;
                UnregisterOpenedFile(srt);
            }
        }
    }
}

// The working copy of an SRT just read is written on another thread: a new
// document asked for right after the read waits for that write before it
// removes the copy, which leaves no copy behind and no box about it.
TEST_F(FileMenuCommandsTest, ANewDocumentRightAfterAReadLeavesNoWorkingCopyBehind)
{
    const auto time = [](int Ms) { return QTime::fromMSecsSinceStartOfDay(Ms).toString(u"hh:mm:ss,zzz").toLatin1(); };
    QByteArray bytes;
    // Long enough for the copy to be still on its way when the new document comes.
    for (int i = 0; i < 20000; ++i)
        bytes += QByteArray::number(i + 1) + "\r\n" + time(2000 * i) + " --> " + time(2000 * i + 900) + "\r\nline " +
                 QByteArray::number(i + 1) + "\r\n\r\n";
    const QString srt = File("many.srt", bytes);
    const std::pair<const char*, std::function<int(Editor&)>> news[] = {
        {"new", [](Editor& Ed) { return NewDocumentOfKind(Ed, SubtitleKind::Srt); }},
        {"join", [](Editor& Ed) { return NewFile(Ed, U("合并字幕文件操作需要新建一个字幕文件"), Ed.Doc.SubTitleFileProperties); }},
    };
    for (const auto& [name, makeNew] : news) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(OpenSourceFile(*ed, srt, 0, omOpen, -1));
        ASSERT_EQ(ed->Doc.Count(), 20000);
        ScriptedMsgBox boxes;
        EXPECT_EQ(makeNew(*ed), IDNO);
        EXPECT_TRUE(boxes.shown().empty()) << (boxes.shown().empty() ? std::string() : boxes.shown()[0].text.toStdString());
        EXPECT_EQ(QDir(temp.path()).entryList({QStringLiteral("many*")}, QDir::Files), QStringList());
        UnregisterOpenedFile(srt);
    }
}

TEST_F(FileMenuCommandsTest, SaveOfANeverSavedDocumentGoesToSaveAs)
{
    Change();
    EXPECT_TRUE(Enabled("Action_Save"));
    host.SaveAsName = files.filePath(QStringLiteral("first.srt"));
    ASSERT_TRUE(ed->Actions.Execute(QStringLiteral("Action_Save")));
    EXPECT_EQ(host.SaveTitles, QStringList{U("保存")});
    EXPECT_EQ(ed->Doc.SourceFileName, host.SaveAsName);
    EXPECT_TRUE(ReadBytes(host.SaveAsName).contains("changed"));
    EXPECT_FALSE(Enabled("Action_Save"));
    // Saved once, it is written in place: no dialog.
    Change();
    ASSERT_TRUE(ed->Actions.Execute(QStringLiteral("Action_Save")));
    EXPECT_EQ(host.SaveTitles.size(), 1);
}

// ---- Open and the recent-file list --------------------------------------------------

TEST_F(FileMenuCommandsTest, OpenReadsInTheCodePageTheRowChoseOnlyForThatFile)
{
    const QString text = U("这是一个简体中文的字幕测试");
    const QString gbk = File("gbk.srt", "1\r\n00:00:01,000 --> 00:00:02,000\r\n" + UnicodeToAnsi(text, 936) + "\r\n");
    struct Case {
        QString SelectFileName;
        int CodePage;
        bool Chinese;
    };
    const Case cases[] = {
        {files.filePath(QStringLiteral("other.srt")), 950, true}, // chosen for another: detected
        {gbk, 936, true},
        {gbk, 950, false},                                   // chosen for this file: taken
    };
    for (const Case& c : cases) {
        host.OpenAnswers = {{gbk, c.SelectFileName, c.CodePage}};
        ASSERT_TRUE(ed->Actions.Execute(QStringLiteral("Action_Open")));
        EXPECT_EQ(ed->Doc.Items().value(0) == text, c.Chinese) << c.CodePage;
    }
    const OpenDialogQuery& q = host.OpenQueries.last();
    EXPECT_EQ(q.Title, U("打开字幕文件"));
    EXPECT_EQ(q.Mode, OpenDialogMode::Encoding);
    EXPECT_TRUE(q.Filter.startsWith(U("字幕文件|*.srt;*.ssa;*.ass;*.lrc|SRT 字幕文件|*.srt|")));
    EXPECT_TRUE(ed->Undo.UndoStackList.isEmpty());
    EXPECT_FALSE(Enabled("Action_Save"));
}

TEST_F(FileMenuCommandsTest, OpenAsksFirstAndAFailedOpenKeepsTheDocumentAsItWas)
{
    const QString srt = Two("kept.srt");
    ASSERT_TRUE(OpenSourceFile(*ed, srt, 0, omOpen, -1));
    InsertOpenFileItem(*ed);
    Change();
    {
        ScriptedMsgBox boxes({IDCANCEL});
        EXPECT_FALSE(Action_OpenExecute(*ed));
        EXPECT_EQ(boxes.shown().at(0).caption, U("打开新文件"));
        EXPECT_EQ(boxes.shown().at(0).text, U("文件 \"") + ShortenPath(srt) + U("\" 已被改变，要保存吗？"));
        EXPECT_TRUE(host.OpenQueries.isEmpty()); // no dialog after Cancel
    }
    {
        ScriptedMsgBox boxes({IDNO, IDOK});
        host.OpenAnswers = {{files.filePath(QStringLiteral("gone.srt"))}};
        EXPECT_FALSE(Action_OpenExecute(*ed));
        EXPECT_EQ(boxes.shown().size(), 2u); // the question, then the missing file
        EXPECT_EQ(ed->Doc.Items().value(0), QStringLiteral("changed"));
        EXPECT_EQ(RecentPaths(), QStringList{srt});
        EXPECT_TRUE(Enabled("Action_Save"));
    }
}

TEST_F(FileMenuCommandsTest, RecentListOrderAndLength)
{
    ed->Settings.ReOpenListCount = 3;
    const QString a = Two("a.srt"), b = Two("b.srt"), c = Two("c.srt"), d = Two("d.srt");
    for (const QString& f : {a, b, c, d}) {
        host.OpenAnswers = {{f}};
        ASSERT_TRUE(Action_OpenExecute(*ed));
    }
    // Newest first, cut to the capacity.
    EXPECT_EQ(RecentPaths(), (QStringList{d, c, b}));
    EXPECT_EQ(ed->OpenFileList.first(), d + QStringLiteral("*0*UTF-8*SubRip(SRT)"));
    // Opened again, a file moves to the top once.
    host.OpenAnswers = {{b}};
    ASSERT_TRUE(Action_OpenExecute(*ed));
    EXPECT_EQ(RecentPaths(), (QStringList{b, d, c}));
    // A recent item opens its file and moves it up; the list is stored.
    ASSERT_TRUE(OnOpenFileItemsClick(*ed, 2));
    EXPECT_EQ(ed->Doc.SourceFileName, c);
    EXPECT_EQ(host.NextOpenDialogFile, c);
    EXPECT_EQ(RecentPaths(), (QStringList{c, b, d}));
    EXPECT_EQ(StoredRecent(), (QStringList{c, b, d}));
    EXPECT_EQ(RecentFileCaption(0, ed->OpenFileList.first()), u'&' + QStringLiteral("0.") + ShortenPath(c));
    EXPECT_EQ(RecentFileHint(ed->OpenFileList.first()), U("该文件为 UTF-8 编码的 SubRip(SRT) 字幕文件。"));
}

// A pick from a list of 30 saves the list in one write of the settings file
// (each value was a save of its own: 60 of them). Opening another file adds
// its claim and the release of the file open before, which other running
// copies must see at once.
TEST_F(FileMenuCommandsTest, APickFromTheRecentListWritesTheSettingsFileOnceForTheList)
{
    ed->Settings.ReOpenListCount = 30;
    QStringList entries;
    for (int i = 0; i < 30; ++i)
        entries << Two(qPrintable(QStringLiteral("f%1.srt").arg(i))) + QStringLiteral("*0*UTF-8*SubRip(SRT)");
    host.OpenAnswers = {{RecentFilePath(entries.first())}};
    ASSERT_TRUE(Action_OpenExecute(*ed));
    ed->OpenFileList = entries;
    WriteRecentFileList(*ed);
    const struct {
        const char* what;
        int index;
        int writes;
    } cases[] = {
        {"the open file's own entry", 0, 1},
        {"another file's entry", 29, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString picked = RecentFilePath(ed->OpenFileList.at(c.index));
        testsupport::FileWrites writes(Registry::StoreFileName(HKEY_CURRENT_USER));
        ASSERT_TRUE(OnOpenFileItemsClick(*ed, c.index));
        EXPECT_EQ(writes.Count(), c.writes);
        EXPECT_EQ(ed->Doc.SourceFileName, picked);
        const QStringList stored = StoredRecent();
        EXPECT_EQ(stored.size(), 30);
        EXPECT_EQ(stored.value(0), picked);
    }
}

// Settings on a full disk: a pick cannot save its claims nor the list. The
// user is told once, once the command has returned to the event loop (it
// may have started where no box may open), not again at the next pick.
TEST_F(FileMenuCommandsTest, SettingsThatCannotBeSavedAreToldOnceAfterTheCommand)
{
    ed->OpenFileList = {Two("a.srt") + QStringLiteral("*0*UTF-8*SubRip(SRT)"),
                        Two("b.srt") + QStringLiteral("*0*UTF-8*SubRip(SRT)")};
    const QByteArray answer = testsupport::OnAFullFileSystem(
        config.path(), [] {},
        [&] {
            ScriptedMsgBox boxes;
            QByteArray said;
            for (int pick = 0; pick < 2; ++pick) {
                said += OnOpenFileItemsClick(*ed, 1) ? "opened, " : "not opened, ";
                said += QByteArray::number(boxes.shown().size()) + " box, ";
                QCoreApplication::processEvents();
                said += "then " + QByteArray::number(boxes.shown().size()) + "; ";
            }
            for (const auto& box : boxes.shown())
                said += box.text.contains(QStringLiteral("无法写入")) ? "told" : "other box";
            return said;
        });
    if (answer == "no file system")
        GTEST_SKIP() << "this system lets the test mount no file system";
    EXPECT_EQ(answer.toStdString(), "opened, 0 box, then 1; opened, 1 box, then 1; told");
}

TEST_F(FileMenuCommandsTest, ARecentFileThatFailsToOpenLeavesTheListAndMarksNothingSaved)
{
    const QString a = Two("a.srt"), b = Two("b.srt");
    for (const QString& f : {a, b}) {
        host.OpenAnswers = {{f}};
        ASSERT_TRUE(Action_OpenExecute(*ed));
    }
    Change();
    const QStringList undo = ed->Undo.UndoStackList;
    ASSERT_TRUE(QFile::remove(a));
    ScriptedMsgBox boxes({IDNO, IDOK});
    EXPECT_FALSE(OnOpenFileItemsClick(*ed, 1));
    EXPECT_EQ(RecentPaths(), QStringList{b});
    EXPECT_EQ(StoredRecent(), QStringList{b});
    // The unsaved work is still unsaved.
    EXPECT_EQ(ed->Doc.SourceFileName, b);
    EXPECT_EQ(ed->Doc.Items().value(0), QStringLiteral("changed"));
    EXPECT_FALSE(ed->Doc.ModifySaved);
    EXPECT_TRUE(Enabled("Action_Save"));
    EXPECT_EQ(ed->Undo.UndoStackList, undo);
    // The failed file is not kept claimed by this copy.
    EXPECT_EQ(OpenedFileHolder(a), WindowHandle(0));
}

// ---- dropped files ------------------------------------------------------------------

TEST_F(FileMenuCommandsTest, ADroppedFileReplacesABlankDocumentAndIsAppendedToAnyOther)
{
    const QString first = Two("first.srt");
    const QString second = File("second.srt", Srt({QStringLiteral("Three")}, 20));
    ASSERT_TRUE(ed->IsBlankDocument());
    ScriptedMsgBox boxes;
    DropFiles(*ed, {first, second}); // only the first counts
    EXPECT_EQ(ed->Doc.SourceFileName, first);
    EXPECT_EQ(ed->Doc.Items(), (QStringList{QStringLiteral("One"), QStringLiteral("Two")}));
    EXPECT_EQ(host.AddTimeDialogs, 0);

    host.AddTimeAnswer = [](AddTimeQuery& Q) {
        Q.KeepTimes = true;
        return true;
    };
    DropFiles(*ed, {second});
    EXPECT_EQ(ed->Doc.SourceFileName, first);
    EXPECT_EQ(ed->Doc.Items(), (QStringList{QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")}));
    EXPECT_EQ(host.AddTimeDialogs, 1);
    EXPECT_TRUE(boxes.shown().empty()); // no save question either way

    // Not a subtitle: refused with a warning; a blank name: nothing.
    const QString notes = File("notes.bin", QByteArray("\x01\x02\x03\x00\xFF\xFE\x00\x10", 8).repeated(64));
    DropFiles(*ed, {QStringLiteral("  ")});
    EXPECT_TRUE(boxes.shown().empty());
    DropFiles(*ed, {notes});
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].caption, U("警告"));
    EXPECT_EQ(boxes.shown()[0].text, u'"' + ShortenPath(notes) + U("\" 不是Lumetra能处理的字幕或视频文件!"));
    EXPECT_EQ(ed->Doc.Count(), 3);

    // A blank document that holds a change (a file's only text cleared) is
    // asked about before a dropped file replaces it: Cancel keeps it.
    const QString one = File("one.srt", Srt({QStringLiteral("Only")}));
    host.OpenAnswers = {{one}};
    ASSERT_TRUE(Action_OpenExecute(*ed));
    ed->Doc.SetItem(0, QString());
    ed->Doc.ModifySaved = false;
    ASSERT_TRUE(ed->IsBlankDocument());
    for (const int answer : {IDCANCEL, IDNO}) {
        ScriptedMsgBox asked({answer});
        DropFiles(*ed, {first});
        ASSERT_EQ(asked.shown().size(), 1u);
        EXPECT_EQ(asked.shown()[0].caption, U("打开新文件"));
        EXPECT_EQ(ed->Doc.SourceFileName, answer == IDCANCEL ? one : first);
    }
}

// ---- loading times or texts, append ---------------------------------------------------

TEST_F(FileMenuCommandsTest, LoadingTimesOrTextsEndsOnTheFirstEntryAlone)
{
    host.OpenAnswers = {{Two("base.srt")}};
    ASSERT_TRUE(Action_OpenExecute(*ed));
    const QString other = File("other.srt", Srt({QStringLiteral("Eins"), QStringLiteral("Zwei")}, 30));
    ed->Doc.Selection.SetItemIndex(1);
    ed->Doc.Selection.SelectAll();

    host.OpenAnswers = {{other}};
    ed->Actions.Execute(QStringLiteral("Action_LoadTimeList"));
    EXPECT_EQ(ed->Doc.TimeList().first(), QStringLiteral("00:00:30,000 --> 00:00:30,900"));
    EXPECT_EQ(ed->Doc.Items().first(), QStringLiteral("One"));
    EXPECT_EQ(ed->Doc.Selection.ItemIndex(), 0);
    EXPECT_EQ(ed->Doc.Selection.SelectedIndexes(), QList<int>{0});
    EXPECT_EQ(host.OpenQueries.last().Title, U("打开字幕文件时间轴"));
    EXPECT_EQ(host.OpenQueries.last().Mode, OpenDialogMode::SingleFile);

    ed->Doc.Selection.SetItemIndex(1);
    ed->Doc.Selection.SelectAll();
    host.OpenAnswers = {{other}};
    ed->Actions.Execute(QStringLiteral("Action_LoadText"));
    EXPECT_EQ(ed->Doc.Items(), (QStringList{QStringLiteral("Eins"), QStringLiteral("Zwei")}));
    EXPECT_EQ(ed->Doc.Selection.SelectedIndexes(), QList<int>{0});
    EXPECT_EQ(host.OpenQueries.last().Title, U("打开字幕文件文本"));
    EXPECT_TRUE(host.OpenQueries.last().Filter.contains(U("文本文件|*.txt")));
    // Both can be undone; neither touches the recent list.
    EXPECT_EQ(ed->Undo.UndoStackList.size(), 2);
    EXPECT_EQ(ed->OpenFileList.size(), 1);
}

TEST_F(FileMenuCommandsTest, LoadedTimesOrTextsAreAChangeTheUserIsAskedToSave)
{
    struct Case {
        const char* Action;
        QByteArray Imported;
    };
    const Case cases[] = {{"Action_LoadTimeList", "00:00:30,000 --> 00:00:30,900\r\nOne"},
                          {"Action_LoadText", "00:00:01,000 --> 00:00:01,900\r\nEins"}};
    for (const auto& [action, imported] : cases) {
        const QString base = Two("base.srt");
        host.OpenAnswers = {{base}};
        ASSERT_TRUE(Action_OpenExecute(*ed));
        ASSERT_FALSE(Enabled("Action_Save")) << action;
        host.OpenAnswers = {{File("other.srt", Srt({QStringLiteral("Eins"), QStringLiteral("Zwei")}, 30))}};
        ed->Actions.Execute(QLatin1String(action));
        EXPECT_TRUE(DocumentChanged(*ed)) << action;
        EXPECT_TRUE(Enabled("Action_Save")) << action;
        // Closing the document asks; Yes writes the imported lines to the file.
        ScriptedMsgBox boxes({IDYES});
        EXPECT_EQ(NewDocumentOfKind(*ed, SubtitleKind::Srt), IDYES) << action;
        EXPECT_EQ(boxes.shown().size(), 1u) << action;
        EXPECT_TRUE(ReadBytes(base).contains(imported)) << action;
    }
}

// A pipe, a socket or a device gives neither times nor texts: both imports
// refuse it at once with the same message, asking nothing, and the document
// stays as it was, unchanged and without an undo step.
TEST_F(FileMenuCommandsTest, APipeSocketOrDeviceIsRefusedByBothImports)
{
    host.OpenAnswers = {{Two("base.srt")}};
    ASSERT_TRUE(Action_OpenExecute(*ed));
    for (const testsupport::PickedFile& f : testsupport::FilesNotToRead(files.path(), 0)) {
        if (qstrcmp(f.what, "too large") == 0)
            continue; // an empty regular file, which gives no texts
        ASSERT_FALSE(f.name.isEmpty()) << f.what;
        for (const char* action : {"Action_LoadTimeList", "Action_LoadText"}) {
            SCOPED_TRACE(std::string(f.what) + ", " + action);
            host.OpenAnswers = {{f.name}};
            ScriptedMsgBox boxes({IDYES, IDYES});
            ed->Actions.Execute(QLatin1String(action));
            ASSERT_EQ(boxes.shown().size(), 1u);
            EXPECT_EQ(boxes.shown()[0].caption, ed->Actions.HintOf(QLatin1String(action)));
            EXPECT_EQ(boxes.shown()[0].text, QuotedPath(f.name) + U(" 不是Lumetra能处理的字幕或视频文件!"));
            EXPECT_EQ(ed->Doc.Items(), (QStringList{QStringLiteral("One"), QStringLiteral("Two")}));
            EXPECT_FALSE(DocumentChanged(*ed));
            EXPECT_TRUE(ed->Undo.UndoStackList.isEmpty());
        }
    }
}

TEST_F(FileMenuCommandsTest, TextsFromATypedFileNameAreReadInTheDetectedCodePage)
{
    // A name typed into the dialog is not the row the code page was chosen
    // for: the file's own encoding is detected.
    const QString utf8 = File("utf8.srt", Srt({U("这是一个简体中文的字幕测试"), U("第二行的中文字幕文本")}));
    host.OpenAnswers = {{Two("base.srt")}};
    ASSERT_TRUE(Action_OpenExecute(*ed));
    host.OpenAnswers = {{utf8, QString(), 936}};
    ed->Actions.Execute(QStringLiteral("Action_LoadText"));
    EXPECT_EQ(ed->Doc.Items().value(0), U("这是一个简体中文的字幕测试"));
}

TEST_F(FileMenuCommandsTest, AppendNeedsADocumentAndTheTimeDialog)
{
    EXPECT_FALSE(Enabled("Action_AddFile")); // blank
    EXPECT_FALSE(Enabled("Action_SaveTo"));
    EXPECT_FALSE(Enabled("Action_SaveText"));
    host.OpenAnswers = {{Two("base.srt")}};
    ASSERT_TRUE(Action_OpenExecute(*ed));
    EXPECT_TRUE(Enabled("Action_AddFile"));
    const QString more = File("more.srt", Srt({QStringLiteral("More")}));
    host.OpenAnswers = {{more, more, 936}};
    ed->Actions.Execute(QStringLiteral("Action_AddFile")); // the time dialog cancelled
    EXPECT_EQ(ed->Doc.Count(), 2);
    EXPECT_EQ(host.OpenQueries.last().Title, U("追加字幕文件"));
    host.AddTimeAnswer = [](AddTimeQuery& Q) {
        Q.TimeStr = QStringLiteral("00:01:00,000");
        return true;
    };
    host.OpenAnswers = {{more, more, 936}};
    ed->Actions.Execute(QStringLiteral("Action_AddFile"));
    ASSERT_EQ(ed->Doc.Count(), 3);
    EXPECT_EQ(ed->Doc.TimeList().last(), QStringLiteral("00:01:01,000 --> 00:01:01,900"));
}

// A name typed in the append dialog has no row of its own: its encoding is
// detected, as Open does.
TEST_F(FileMenuCommandsTest, AppendReadsInTheCodePageTheRowChoseOnlyForThatFile)
{
    host.OpenAnswers = {{Two("base.srt")}};
    ASSERT_TRUE(Action_OpenExecute(*ed));
    const QString text = U("追加的简体中文字幕");
    const QString utf8 = File("more.srt", Srt({text}));
    host.AddTimeAnswer = [](AddTimeQuery& Q) {
        Q.KeepTimes = true;
        return true;
    };
    struct Case {
        QString SelectFileName;
        int CodePage;
        bool Read;
    };
    const Case cases[] = {
        {utf8, 936, false},                                       // chosen for this file: taken
        {files.filePath(QStringLiteral("other.srt")), 936, true}, // chosen for another: detected
    };
    for (const Case& c : cases) {
        host.OpenAnswers = {{utf8, c.SelectFileName, c.CodePage}};
        ed->Actions.Execute(QStringLiteral("Action_AddFile"));
        EXPECT_EQ(ed->Doc.Items().last() == text, c.Read) << c.SelectFileName.toStdString();
    }
}

// A name typed in an open dialog (not the file the row last showed) is read
// in the code page detection finds, not in the ANSI page: a Czech file in
// windows-1250 keeps its letters whichever command reads it.
TEST_F(FileMenuCommandsTest, ATypedNameIsReadInItsDetectedCodePage)
{
    const QString first = U("Dobrý den, řekl šťastný muž.");
    const QString second = U("Jsem unavený, půjdu domů.");
    const QString czech =
        File("czech.srt", "1\r\n00:00:01,000 --> 00:00:02,000\r\n" + UnicodeToAnsi(first, 1250) +
                              "\r\n\r\n2\r\n00:00:03,000 --> 00:00:04,000\r\n" + UnicodeToAnsi(second, 1250) +
                              "\r\n");
    const QString other = files.filePath(QStringLiteral("other.srt"));
    host.AddTimeAnswer = [](AddTimeQuery& Q) {
        Q.KeepTimes = true;
        return true;
    };
    for (const char* command : {"Action_Open", "Action_AddFile", "Action_LoadText"}) {
        SCOPED_TRACE(command);
        host.OpenAnswers = {{Two("base.srt")}};
        ASSERT_TRUE(Action_OpenExecute(*ed));
        host.OpenAnswers = {{czech, other, 936}};
        ed->Actions.Execute(QLatin1String(command));
        EXPECT_EQ(ed->Doc.Items().last(), second);
    }
}

// ---- copy to a file, text export ------------------------------------------------------

TEST_F(FileMenuCommandsTest, CopyToFileWritesTheSelectedEntriesWithMovedTimesAndLeavesTheDocument)
{
    const QString base = File("base.srt", Srt({QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")}, 10));
    host.OpenAnswers = {{base}};
    ASSERT_TRUE(Action_OpenExecute(*ed));
    ed->Doc.Selection.ClearListBoxSelect();
    ed->Doc.Selection.SetSelected(1, true);
    ed->Doc.Selection.SetSelected(2, true);
    const TFileProperties props = ed->Doc.SubTitleFileProperties;
    const QStringList times = ed->Doc.TimeList();

    struct Case {
        const char* Typed;
        bool Keep;
        const char* FirstTime;
    };
    const Case cases[] = {{"00:00:05,000", false, "00:00:05,000 --> 00:00:05,900"},
                          {"00:00:00,000", true, "00:00:12,000 --> 00:00:12,900"},
                          // Earlier than zero allows: every time stops at zero.
                          {"00:00:00,000", false, "00:00:00,000 --> 00:00:00,900"}};
    for (const Case& c : cases) {
        const QString copy = files.filePath(QStringLiteral("copy.srt"));
        QFile::remove(copy);
        host.SaveAsName = copy;
        host.AddTimeAnswer = [&](AddTimeQuery& Q) {
            Q.TimeStr = QLatin1String(c.Typed);
            Q.KeepTimes = c.Keep;
            return true;
        };
        if (QLatin1String(c.Typed) == QLatin1String("00:00:00,000") && !c.Keep)
            ed->Doc.Selection.SetSelected(0, true); // from the first entry, 10 s in
        ASSERT_TRUE(ed->Actions.Execute(QStringLiteral("Action_SaveTo")));
        const QByteArray written = ReadBytes(copy);
        EXPECT_TRUE(written.startsWith("\xEF\xBB\xBF" "1\r\n" + QByteArray(c.FirstTime)) ||
                    written.startsWith("1\r\n" + QByteArray(c.FirstTime)))
            << written.toStdString();
    }
    EXPECT_EQ(host.SaveTitles.last(), U("复制到"));
    EXPECT_EQ(host.LastAddTime.Caption, U("复制字幕"));
    EXPECT_EQ(host.LastAddTime.Label, U("　　请输入所要复制部分的第一条字幕起始时间："));
    // A copy of another kind: the document keeps its own kind and times.
    host.SaveAsKind = 3;
    host.SaveAsName = files.filePath(QStringLiteral("copy.ass"));
    ASSERT_TRUE(ed->Actions.Execute(QStringLiteral("Action_SaveTo")));
    EXPECT_TRUE(ReadBytes(host.SaveAsName).contains("[Events]"));
    EXPECT_EQ(ed->Doc.SubTitleFileProperties, props);
    EXPECT_EQ(ed->Doc.TimeList(), times);
    EXPECT_EQ(ed->Doc.SourceFileName, base);
    EXPECT_FALSE(Enabled("Action_Save"));
    // Cancelled dialogs write nothing.
    host.SaveAsName = files.filePath(QStringLiteral("never.srt"));
    host.AddTimeAnswer = nullptr;
    EXPECT_FALSE(Action_SaveToExecute(*ed));
    EXPECT_FALSE(QFileInfo::exists(host.SaveAsName));
}

// A copy whose times would pass the end of the day, where they would wrap
// to its start, is refused with a message and writes nothing; one that ends
// within the day is written.
TEST_F(FileMenuCommandsTest, CopyToFilePastTheEndOfTheDayWritesNothing)
{
    const QString base = File("base.srt", Srt({QStringLiteral("One"), QStringLiteral("Two")}, 10));
    host.OpenAnswers = {{base}};
    ASSERT_TRUE(Action_OpenExecute(*ed));
    ed->Doc.Selection.SetSelected(0, true);
    ed->Doc.Selection.SetSelected(1, true);
    const QString copy = files.filePath(QStringLiteral("copy.srt"));
    host.SaveAsName = copy;
    const char* typed = "23:59:58,000";
    host.AddTimeAnswer = [&](AddTimeQuery& Q) {
        Q.TimeStr = QLatin1String(typed);
        return true;
    };
    {
        ScriptedMsgBox boxes;
        EXPECT_FALSE(Action_SaveToExecute(*ed));
        EXPECT_FALSE(QFileInfo::exists(copy));
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].caption, U("复制到文件"));
        EXPECT_EQ(boxes.shown()[0].text, U("复制后的时间将超过 24 小时，字幕未作复制。"));
    }
    typed = "23:59:57,000";
    EXPECT_TRUE(Action_SaveToExecute(*ed));
    EXPECT_TRUE(ReadBytes(copy).contains("23:59:57,000 --> 23:59:57,900\r\nOne\r\n\r\n2\r\n"
                                         "23:59:59,000 --> 23:59:59,900\r\nTwo"))
        << ReadBytes(copy).toStdString();
}

TEST_F(FileMenuCommandsTest, TextExportAsksAboutCodesOnlyWhenThereAreAny)
{
    const QString base = File("base.srt", Srt({U("{\\i1}斜体{\\i0}"), QStringLiteral("Plain")}));
    host.OpenAnswers = {{base}};
    ASSERT_TRUE(Action_OpenExecute(*ed));
    const QString caption = ed->Caption;
    host.SaveAsName = files.filePath(QStringLiteral("texts.txt"));
    {
        ScriptedMsgBox boxes({IDNO});
        ASSERT_TRUE(ed->Actions.Execute(QStringLiteral("Action_SaveText")));
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].caption, U("导出字幕文本"));
        EXPECT_EQ(boxes.shown()[0].text, U("是否保留字幕文本中的风格覆盖代码?"));
    }
    const QString written = QString::fromUtf8(ReadBytes(host.SaveAsName));
    EXPECT_TRUE(written.contains(U("斜体\r\nPlain\r\n"))) << written.toStdString();
    EXPECT_EQ(host.SaveTitles.last(), U("导出字幕文本到"));
    // The document stays with its file.
    EXPECT_EQ(ed->Doc.SourceFileName, base);
    EXPECT_EQ(ed->Caption, caption);
    EXPECT_EQ(ed->Doc.SubTitleFileProperties.Subtitles, SubtitleKind::Srt);
    {
        ScriptedMsgBox boxes({IDYES});
        ASSERT_TRUE(ed->Actions.Execute(QStringLiteral("Action_SaveText")));
        EXPECT_TRUE(QString::fromUtf8(ReadBytes(host.SaveAsName)).contains(U("{\\i1}斜体{\\i0}")));
    }
    ed->Doc.SetItem(0, QStringLiteral("no codes"));
    ScriptedMsgBox boxes;
    ASSERT_TRUE(Action_SaveTextExecute(*ed));
    EXPECT_TRUE(boxes.shown().empty());
}

// ---- source view, dash-line options -------------------------------------------------

// The source view shows the document as its own kind is written; the
// player's working copy, which the view was shown, is the ASS working copy
// again for the player, as it is from the open on, for LRC and SRT alike: a
// running player has it rewritten on another thread and reloads it, a
// player started later rewrites it at its start.
TEST_F(FileMenuCommandsTest, SourceViewShowsTheOwnKindAndThePlayerKeepsItsAssCopy)
{
    const struct {
        const char* Name;
        const char* Bytes;
        const char* Shown; // in the view, after the first entry was changed
    } cases[] = {
        {"song.lrc", "[ti:Song]\r\n[00:01.00]First\r\n[00:03.00]Second\r\n", "[00:01.00]changed"},
        {"film.srt", "1\r\n00:00:01,000 --> 00:00:02,000\r\n{\\pos(10,20)}First\r\n\r\n", "00:00:01,000 --> 00:00:02,000\r\nchanged"},
    };
    const QString film = File("film.mkv", "film");
    for (const auto& c : cases) {
        for (const bool playing : {false, true}) {
            SCOPED_TRACE(std::string(c.Name) + (playing ? " playing" : " no player"));
            host.OpenAnswers = {{File(c.Name, c.Bytes)}};
            ASSERT_TRUE(Action_OpenExecute(*ed));
            const auto isAssCopy = [&] {
                // Written on another thread.
                ed->Player().WaitForWorkingCopy();
                const QString copy = QString::fromUtf8(ReadBytes(ed->Doc.ModifyFileName));
                return copy.contains(QStringLiteral("[Script Info]")) && copy.contains(QStringLiteral("\r\nDialogue: "));
            };
            EXPECT_TRUE(isAssCopy()) << "the copy written at the open";
            ed->Player().ReLoadSubTitles = false;
            FakePlayer player;
            if (playing) {
                ASSERT_TRUE(player.OpenPaused(film));
                ed->Player().SetPlayer(&player);
            }
            Change();
            host.SourceViews.clear();
            host.SourceTexts.clear();
            ed->Actions.Execute(QStringLiteral("Action_ShowSubtitleFile"));
            ASSERT_EQ(host.SourceViews.size(), 1);
            EXPECT_EQ(host.SourceViews.first(), U("目标文件代码...|") + ed->Doc.ModifyFileName);
            ASSERT_EQ(host.SourceTexts.size(), 1);
            EXPECT_TRUE(host.SourceTexts.first().contains(QString::fromLatin1(c.Shown))) << host.SourceTexts.first().toStdString();
            EXPECT_FALSE(host.SourceTexts.first().contains(QStringLiteral("Dialogue:")));
            // The flags are as they were: the change is still unsaved.
            EXPECT_FALSE(ed->Doc.ModifySaved);
            if (playing) {
                ed->Player().WaitForWorkingCopy();
                EXPECT_TRUE(ed->Player().ReLoadSubTitles);
            } else {
                // The player's start brings it back.
                ed->Player().WriteWorkingCopyForStart();
                ed->Player().WaitForWorkingCopy();
            }
            EXPECT_TRUE(isAssCopy()) << "the copy after the view";
            EXPECT_TRUE(QString::fromUtf8(ReadBytes(ed->Doc.ModifyFileName)).contains(QStringLiteral("changed")));
            ed->Player().SetPlayer(nullptr);
            ed->Player().ReLoadSubTitles = false;
            ed->Doc.ModifySaved = true;
            ed->Doc.SourceSaved = true;
        }
    }
}

TEST_F(FileMenuCommandsTest, DashLineOptionsAreOfferedForScriptDocumentsOnly)
{
    // Kind of the new document → whether the dialogue-line options take input.
    const struct {
        int Kind;
        bool Enabled;
    } cases[] = {{1, false}, {2, true}, {3, true}, {4, false}};
    ScriptedMsgBox boxes({IDNO, IDNO, IDNO, IDNO});
    for (const auto& c : cases) {
        NewDocumentOfKind(*ed, SubtitleKind(c.Kind));
        EXPECT_EQ(Enabled("Action_LeftAlign"), c.Enabled) << "kind " << c.Kind;
        EXPECT_EQ(Enabled("Action_MergeDialog"), c.Enabled) << "kind " << c.Kind;
        // A disabled option cannot be chosen.
        EXPECT_EQ(ed->Actions.Execute(QStringLiteral("Action_LeftAlign")), c.Enabled) << "kind " << c.Kind;
        EXPECT_EQ(ed->Action_LeftAlignChecked, c.Enabled) << "kind " << c.Kind;
    }
}

TEST_F(FileMenuCommandsTest, DashLineOptionsExcludeEachOther)
{
    {
        ScriptedMsgBox boxes({IDNO});
        NewDocumentOfKind(*ed, SubtitleKind::Ass);
    }
    EXPECT_TRUE(Enabled("Action_LeftAlign"));
    ASSERT_TRUE(ed->Actions.Execute(QStringLiteral("Action_LeftAlign")));
    EXPECT_TRUE(ed->Action_LeftAlignChecked);
    EXPECT_FALSE(ed->Doc.ModifySaved);
    ASSERT_TRUE(ed->Actions.Execute(QStringLiteral("Action_MergeDialog")));
    EXPECT_TRUE(ed->Action_MergeDialogChecked);
    EXPECT_FALSE(ed->Action_LeftAlignChecked);
    ASSERT_TRUE(ed->Actions.Execute(QStringLiteral("Action_MergeDialog")));
    EXPECT_FALSE(ed->Action_MergeDialogChecked);
    // Only while the dialogue-line box takes input; New clears both.
    ed->Action_MergeDialogChecked = true;
    ScriptedMsgBox boxes({IDNO});
    NewDocumentOfKind(*ed, SubtitleKind::Srt);
    EXPECT_FALSE(ed->Action_MergeDialogChecked);
    EXPECT_FALSE(Enabled("Action_MergeDialog"));
}


// A small ASS file whose entries are Texts.
QByteArray Ass(const QStringList& Texts)
{
    QByteArray b = "[Script Info]\r\nScriptType: v4.00+\r\n\r\n[V4+ Styles]\r\n"
                   "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, "
                   "Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, "
                   "Shadow, Alignment, MarginL, MarginR, MarginV, Encoding\r\n"
                   "Style: Default,Arial,20,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,2,"
                   "2,2,10,10,10,1\r\n\r\n[Events]\r\n"
                   "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n";
    for (int i = 0; i < Texts.size(); ++i)
        b += "Dialogue: 0,0:00:0" + QByteArray::number(i + 1) + ".00,0:00:0" + QByteArray::number(i + 1) +
             ".90,Default,,0,0,0,," + Texts[i].toUtf8() + "\r\n";
    return b;
}

// A dash-line option changes what a save writes where the document has a
// dash line: choosing it is a change to save (Save enabled, the question
// at exit), choosing back to what the file holds is none, and a save
// writes the new form. Without a dash line the option writes the same file.
TEST_F(FileMenuCommandsTest, DashLineOptionsAreAChangeWhereTheyChangeTheFile)
{
    const struct {
        const char* Option;
        QString Text;
        bool Changes;
        QString Written;  // the entry's text in the file saved under the option
    } cases[] = {
        {"Action_MergeDialog", QStringLiteral("-你好\\N-再见"), true, QStringLiteral("-你好\\n-再见")},
        {"Action_LeftAlign", QStringLiteral("-你好\\N-再见"), true, QString()},
        {"Action_MergeDialog", QStringLiteral("你好\\N再见"), false, QStringLiteral("你好\\N再见")},
        {"Action_LeftAlign", QStringLiteral("你好"), false, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Option) + " " + c.Text.toStdString());
        const QString file = File("dash.ass", Ass({c.Text, QStringLiteral("另一条")}));
        host.OpenAnswers = {{file}};
        ASSERT_TRUE(Action_OpenExecute(*ed));
        ASSERT_FALSE(DocumentChanged(*ed));
        ASSERT_TRUE(ed->Actions.Execute(QLatin1String(c.Option)));
        EXPECT_EQ(DocumentChanged(*ed), c.Changes);
        EXPECT_EQ(Enabled("Action_Save"), c.Changes);
        ASSERT_TRUE(ed->Actions.Execute(QLatin1String(c.Option)));
        EXPECT_FALSE(DocumentChanged(*ed)) << "chosen back";
        EXPECT_FALSE(Enabled("Action_Save"));

        ASSERT_TRUE(ed->Actions.Execute(QLatin1String(c.Option)));
        ASSERT_TRUE(SaveModifyFile(*ed, true));
        EXPECT_FALSE(DocumentChanged(*ed));
        if (!c.Written.isEmpty()) {
            const QString written = QString::fromUtf8(ReadBytes(file));
            EXPECT_TRUE(written.contains(QStringLiteral(",,") + c.Written + "\r\n")) << qPrintable(written);
        }
        // The file holds the option's form now: clearing it is the change.
        ASSERT_TRUE(ed->Actions.Execute(QLatin1String(c.Option)));
        EXPECT_EQ(DocumentChanged(*ed), c.Changes);
        ed->Action_LeftAlignChecked = false;
        ed->Action_MergeDialogChecked = false;
        ed->Doc.ModifySaved = true;
        ed->Doc.SourceSaved = true;
    }
}

// The line-break mode a document was opened under need not be the file's:
// an open keeps the mode unless the file has soft breaks. The file holds
// hard breaks or soft ones; a mode that writes them otherwise is a change,
// the mode that writes them as they are is none.
TEST_F(FileMenuCommandsTest, TheLineBreakModeIsAChangeWhereItWritesTheBreaksOtherwise)
{
    const struct {
        QString Text;
        int ModeBefore;  // the mode left from the document before
        int Chosen;
        bool Changed;
    } cases[] = {
        // Hard breaks: the hard mode writes them so, whatever was left.
        {QStringLiteral("一行\\N二行"), 1, 0, false},
        {QStringLiteral("一行\\N二行"), 1, 1, true},
        {QStringLiteral("一行\\N二行"), 1, 2, true},
        {QStringLiteral("一行\\N二行"), 2, 1, true},
        {QStringLiteral("一行\\N二行"), 0, 1, true},
        // Soft breaks: the open chooses the soft mode.
        {QStringLiteral("一行\\n二行"), 0, 0, true},
        {QStringLiteral("一行\\n二行"), 2, 2, true},
        {QStringLiteral("一行\\n二行"), 2, 1, false},
        // No break to write: no mode changes the file.
        {QStringLiteral("一行"), 1, 0, false},
        {QStringLiteral("一行"), 0, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text.toStdString() + " " + std::to_string(c.ModeBefore) + "->" + std::to_string(c.Chosen));
        const QString file = File("breaks.ass", Ass({c.Text}));
        CrSubClick(*ed, c.ModeBefore);
        ed->Doc.ModifySaved = true;
        host.OpenAnswers = {{file}};
        ASSERT_TRUE(Action_OpenExecute(*ed));
        ASSERT_FALSE(DocumentChanged(*ed));
        CrSubClick(*ed, c.Chosen);
        // The mode alone decides, whatever else cleared the flag (an edit
        // undone): the mode the open left writes the file too.
        ed->Doc.ModifySaved = false;
        EXPECT_EQ(DocumentChanged(*ed), c.Changed);
        ASSERT_TRUE(SaveModifyFile(*ed, true));
        EXPECT_FALSE(DocumentChanged(*ed));
        ed->Doc.SourceSaved = true;
    }
}

} // namespace
