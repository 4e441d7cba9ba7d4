// New documents, Save and Save As through the window's save dialog, the
// close question, the idle pass, the first show and the check before a
// player left by an earlier run is ended.
#include "shell/MainWindowEvents.h"
#include "shell/ProgramSession.h"
#include "shell/Settings.h"
#include "editor/ShellCommands.h"
#include "editor/ShellHost.h"
#include "shell/StalePlayer.h"

#include "commands/edit/EntryCommands.h"
#include "common/ScriptedHost.h"
#include "common/TestSupport.h"
#include "common/TestText.h"
#include "core/ChineseText.h"
#include "core/EditLock.h"
#include "core/FileRoutines.h"
#include "core/MsgBox.h"
#include "core/ProcessRoutines.h"
#include "core/RegistryRoutines.h"
#include "core/TimeCode.h"
#include "formats/FileDetect.h"
#include "platform/Registry.h"
#include "editor/Editor.h"
#include "shell/Composition.h"
#include "editor/FileCommands.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using testsupport::ScriptedMsgBox;
using testsupport::WriteBytes;

namespace {

// Holds two entries in CRLF form. The word "changed" does not occur in it, so finding that word in
// the file on disk later proves that an edited document was written.
const QByteArray kTwoEntries = "1\r\n00:00:01,000 --> 00:00:02,000\r\nOne\r\n\r\n"
                               "2\r\n00:00:03,000 --> 00:00:04,000\r\nTwo\r\n";

// The window as the shell's commands see it.
class ScriptedShellHost : public ShellHost, public FileCommandHost {
public:
    QString SaveAsName; // '' cancels the save dialog
    int SaveDialogs = 0;
    bool ToolOpen = false;
    int Flashes = 0;
    // The dialog's answer is SaveAsName, and an empty one counts as cancelled. Props is left as
    // the caller filled it, so a test cannot change the format here.
    bool SaveDialogInit(const QString& Title, TFileProperties& Props, QString& FileName) override
    {
        ++SaveDialogs;
        LastTitle = Title;
        FileName = SaveAsName;
        return !SaveAsName.isEmpty();
    }
    // Both halves are needed: a test sets ToolOpen and also has the editor hold a non-zero handle
    // before a tool window counts as open.
    bool ToolWindowExists(quintptr Handle) const override { return ToolOpen && Handle != 0; }
    void FlashToolWindow(quintptr) override { ++Flashes; }
    QString LastTitle;
};

class ShellCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ed = std::make_unique<ComposedEditor>(temp.path());
        ed->SetHosts(testsupport::HostsOf(host));
    }
    // OpenedFileHolder looks claims up by path alone, without an editor, so the claim on the
    // document still open at the end is given back here.
    void TearDown() override
    {
        if (!ed->Doc.SourceFileName.isEmpty())
            UnregisterOpenedFile(ed->Doc.SourceFileName);
    }
    // Uses EXPECT_TRUE because gtest's ASSERT macros return without a value and so do not compile
    // in a function that returns one.
    QString Fixture(const char* Name)
    {
        const QString f = files.filePath(QLatin1String(Name));
        EXPECT_TRUE(WriteBytes(f, kTwoEntries));
        return f;
    }
    // Clears ModifySaved by hand after setting the text; the tests count on that flag to make the
    // editor ask before it drops or closes the document.
    void Change() { ed->Doc.SetItem(0, QStringLiteral("changed")), ed->Doc.ModifySaved = false; }
    // Runs the action's update before reading Enabled, since the stored flag may still date from
    // before the last edit or save.
    bool SaveEnabled()
    {
        ed->Actions.Update(QStringLiteral("Action_Save"));
        return ed->Actions.Find(QStringLiteral("Action_Save"))->Enabled;
    }

    // Member order matters. The store takes config's path, so config is built first. The editor
    // comes last and is destroyed first, while its host and folders still exist.
    QTemporaryDir config;
    RegistryFolderScope store{config.path()};
    QTemporaryDir temp;
    QTemporaryDir files;
    ScriptedShellHost host;
    std::unique_ptr<Editor> ed;
};

// One editor goes through all the kinds, so from the second round on each new document replaces
// the blank one before it, and that must raise no question either.
TEST_F(ShellCommandsTest, NewDocumentsOfEachKind)
{
    struct Case {
        int DefaultType;
        const char* Ext;
        const char* ScriptType;
        const char* Hint;
    };
    // Only kind 1 expects the plain "v4.00" script type; SRT and LRC documents carry a script head
    // as well, with the same type as ASS.
    const Case cases[] = {{0, ".srt", "v4.00+", "新建 SRT 文件"},
                          {1, ".ssa", "v4.00", "新建 SSA 文件"},
                          {2, ".ass", "v4.00+", "新建 ASS 文件"},
                          {3, ".lrc", "v4.00+", "新建 LRC 文件"}};
    for (const Case& c : cases) {
        ed->Settings.DefaultType = c.DefaultType;
        ScriptedMsgBox boxes;
        ed->Actions.Execute(QStringLiteral("Action_NewDef"));
        EXPECT_TRUE(boxes.shown().empty()) << c.Ext;
        EXPECT_EQ(ed->Doc.SourceFileName, U("新字幕文件") + QLatin1String(c.Ext));
        EXPECT_EQ(ed->Doc.Count(), 1);
        // A new document is one entry with empty text, not an empty list, so index 0 can be edited
        // at once.
        EXPECT_EQ(ed->Doc.Items(), QStringList{QString()});
        EXPECT_EQ(ed->Doc.TimeList(), QStringList{kBlankTimeLine}) << c.Ext;
        EXPECT_EQ(ed->TimeCheck.ToMaskEdit, kBlankTime) << c.Ext;
        EXPECT_TRUE(ed->Doc.ScriptHeadList().join(u'\n').contains(
            QStringLiteral("ScriptType: ") + QLatin1String(c.ScriptType)))
            << c.Ext;
        EXPECT_TRUE(ed->IsBlankDocument());
        EXPECT_FALSE(SaveEnabled());
        EXPECT_TRUE(ed->Caption.startsWith(U("新字幕文件 - Lumetra ")));
        // The working copy exists for the player.
        EXPECT_TRUE(QFileInfo::exists(ed->Doc.ModifyFileName)) << c.Ext;
        EXPECT_EQ(ed->Actions.Find(QStringLiteral("Action_NewDef"))->Hint, U(c.Hint));
        // Erasing the one blank entry has nothing to delete.
        EraseExecute(*ed);
        EXPECT_TRUE(ed->Undo.UndoStackList.isEmpty()) << c.Ext;
        EXPECT_FALSE(SaveEnabled()) << c.Ext;
    }
    // Another kind number makes nothing.
    ed->Settings.DefaultType = 7;
    // Kind 7 lies outside the 0 to 3 used above. The marker text decides this check, because IDNO
    // alone is also what an unchanged document returns when it is replaced.
    ed->Doc.SetItem(0, QStringLiteral("kept"));
    EXPECT_EQ(Action_NewDefExecute(*ed), IDNO);
    EXPECT_EQ(ed->Doc.Items().value(0), QStringLiteral("kept"));
}

TEST_F(ShellCommandsTest, NewAsksBeforeItDropsAChangedDocument)
{
    const QString srt = Fixture("a.srt");
    ASSERT_TRUE(OpenSourceFile(*ed, srt, 0, 0, -1));
    EXPECT_EQ(NewDocumentOfKind(*ed, SubtitleKind::Srt), IDNO); // unchanged: nobody asked
    // The call above replaced the document, so the file is opened again to have something to
    // change.
    ASSERT_TRUE(OpenSourceFile(*ed, srt, 0, 0, -1));
    // The new document let go of the file: another open claims it again.
    EXPECT_EQ(OpenedFileHolder(srt), OwnMainWindowHandle());
    Change();
    const QStringList before = ed->Doc.Items();
    {
        ScriptedMsgBox boxes({IDCANCEL});
        EXPECT_EQ(NewDocumentOfKind(*ed, SubtitleKind::Srt), IDCANCEL);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].caption, U("新建字幕文件"));
        // The low four bits of the flags hold the button set; icon and default button sit higher.
        // With a question icon, for example, 0x23 & 0xF leaves 3, which is MB_YESNOCANCEL.
        EXPECT_EQ(boxes.shown()[0].flags & 0xF, MB_YESNOCANCEL);
        EXPECT_EQ(ed->Doc.Items(), before);
        EXPECT_EQ(ed->Doc.SourceFileName, srt);
    }
    {
        // Cancel saved nothing, so the document still counts as changed and the question comes
        // again. Yes must write the old file before the ASS document takes its place.
        ScriptedMsgBox boxes({IDYES});
        EXPECT_EQ(NewDocumentOfKind(*ed, SubtitleKind::Ass), IDYES);
        EXPECT_TRUE(testsupport::ReadBytes(srt).contains("changed"));
        EXPECT_TRUE(ed->Doc.SourceFileName.endsWith(QLatin1String(".ass")));
    }
}

TEST_F(ShellCommandsTest, SavingANewDocumentGoesThroughSaveAs)
{
    NewDocumentOfKind(*ed, SubtitleKind::Srt);
    ed->Doc.SetItem(0, QStringLiteral("hello"));
    // SaveAsName is still empty here, so the first save reaches the dialog and is cancelled there.
    ed->Doc.ModifySaved = false;
    // Cancelled dialog: nothing written, the document stays new and changed.
    EXPECT_FALSE(SaveModifyFile(*ed, true));
    EXPECT_EQ(host.SaveDialogs, 1);
    EXPECT_EQ(host.LastTitle, U("保存"));
    EXPECT_TRUE(IsNewDocument(*ed));

    // The document is still new after the cancelled try, so the Save action goes to the dialog
    // again and this time gets a name.
    host.SaveAsName = files.filePath(QStringLiteral("saved.srt"));
    EXPECT_TRUE(ed->Actions.Execute(QStringLiteral("Action_Save")));
    EXPECT_EQ(ed->Doc.SourceFileName, host.SaveAsName);
    // The blank time of a new entry is written out as zero for both start and end, with the text
    // on the next CRLF line.
    EXPECT_TRUE(testsupport::ReadBytes(host.SaveAsName).contains("00:00:00,000 --> 00:00:00,000\r\nhello"));
    // The star directly after the path shows that the list entry holds the whole name and not just
    // a longer path that begins the same way.
    EXPECT_TRUE(ed->OpenFileList.value(0).startsWith(host.SaveAsName + u'*'));
    EXPECT_TRUE(ed->Caption.startsWith(QStringLiteral("saved.srt - Lumetra ")));
    EXPECT_FALSE(SaveEnabled());
    EXPECT_EQ(OpenedFileHolder(host.SaveAsName), OwnMainWindowHandle());
}

TEST_F(ShellCommandsTest, CloseQuestion)
{
    const QString srt = Fixture("b.srt");
    ASSERT_TRUE(OpenSourceFile(*ed, srt, 0, 0, -1));
    {
        // Unchanged: closes without a question.
        ScriptedMsgBox boxes;
        EXPECT_TRUE(FormCloseQuery(*ed));
        EXPECT_TRUE(boxes.shown().empty());
    }
    Change();
    struct Case {
        int Answer;
        bool Closes;
        bool Written;
    };
    // The order of answers matters. Cancel and No write nothing, so the document stays changed and
    // the next round asks again; Yes saves it and therefore comes last.
    for (const Case& c : {Case{IDCANCEL, false, false}, Case{IDNO, true, false}, Case{IDYES, true, true}}) {
        ScriptedMsgBox boxes({c.Answer});
        EXPECT_EQ(FormCloseQuery(*ed), c.Closes) << c.Answer;
        // Stops the test here if no box was shown, since the lines below index the first one.
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].caption, U("退出"));
        EXPECT_EQ(boxes.shown()[0].text, U("文件 \"") + ShortenPath(srt) + U("\" 已被改变，要保存吗？"));
        EXPECT_EQ(testsupport::ReadBytes(srt).contains("changed"), c.Written) << c.Answer;
    }
}

TEST_F(ShellCommandsTest, CloseOfANewDocumentWhoseSaveAsIsCancelledStaysOpen)
{
    NewDocumentOfKind(*ed, SubtitleKind::Srt);
    Change();
    // Yes answers the close question, then the empty SaveAsName cancels the dialog that follows.
    // Closing must be refused at that point or the unsaved text would be lost.
    ScriptedMsgBox boxes({IDYES});
    EXPECT_FALSE(FormCloseQuery(*ed));
    EXPECT_EQ(host.LastTitle, U("另存为"));
}

TEST_F(ShellCommandsTest, AnOpenToolWindowRefusesClosingWithoutAQuestion)
{
    NewDocumentOfKind(*ed, SubtitleKind::Srt);
    Change();
    // The scripted host only tests the handle for non-zero, so 42 stands for any open window.
    ed->DoNotClose = 42;
    host.ToolOpen = true;
    // The single answer must survive the refused close, which shows no box; the second close
    // further down uses it up.
    ScriptedMsgBox boxes({IDNO});
    EXPECT_FALSE(FormCloseQuery(*ed));
    EXPECT_EQ(host.Flashes, 1);
    EXPECT_TRUE(boxes.shown().empty());
    // The idle pass: the File menu and Save are off while it is open; the
    // status bar still tells of the change.
    IdleView v = MainActionListUpdate(*ed, true, true);
    EXPECT_FALSE(v.FileMenuEnabled);
    EXPECT_EQ(v.ModifiedPanel, U(" 已修改"));
    // Closed again: closing goes on to the question.
    host.ToolOpen = false;
    ed->DoNotClose = 0;
    // No closes without saving, which is why the status bar still reports the change in the next
    // pass.
    EXPECT_TRUE(FormCloseQuery(*ed));
    EXPECT_EQ(boxes.shown().size(), 1u);
    v = MainActionListUpdate(*ed, false, false);
    EXPECT_TRUE(v.FileMenuEnabled);
    EXPECT_EQ(v.ModifiedPanel, U(" 已修改"));
    EXPECT_FALSE(v.InsertPanelSet);
    // The insert panel is filled only in some passes: with both arguments false it stays unset,
    // and with the first true and the second false it gets the overwrite text.
    v = MainActionListUpdate(*ed, true, false);
    EXPECT_EQ(v.InsertPanel, U(" 改写状态"));
}

// ---- first show -------------------------------------------------------------------

TEST_F(ShellCommandsTest, TheFullWidthOptionReachesTheChineseTextTests)
{
    // A foreign line with full-width punctuation counts as Chinese only
    // while the option is off.
    const QString line = U("Hello，world！");
    // IsChineseText takes only the line, so the option has to reach state outside the editor. The
    // loop toggles twice from whatever was set: starting off, it expects on with false, then off
    // with true.
    const bool before = ed->Actions.IsChecked(ActionId::Action_IgnoreFullWidth);
    for (bool expected : {!before, before}) {
        ASSERT_TRUE(ed->Actions.Execute(ActionId::Action_IgnoreFullWidth));
        EXPECT_EQ(ed->Actions.IsChecked(ActionId::Action_IgnoreFullWidth), expected);
        EXPECT_EQ(IsChineseText(line), !expected);
    }
    // The settings set the mark directly: the next update hands it down.
    ed->Actions.SetChecked(ActionId::Action_IgnoreFullWidth, false);
    ed->Actions.UpdateAll();
    EXPECT_TRUE(IsChineseText(line));
    // Both values are tried in turn, because one of them may equal what the loop left behind and
    // would prove nothing by itself.
    ed->Actions.SetChecked(ActionId::Action_IgnoreFullWidth, true);
    ed->Actions.UpdateAll();
    EXPECT_FALSE(IsChineseText(line));
}

TEST(ProgramSessionShow, CommandLineFileOrANewDocument)
{
    QTemporaryDir config;
    // Built before the sessions and destroyed after them, so their settings go to this folder for
    // their whole life.
    RegistryFolderScope store(config.path());
    QTemporaryDir files;
    const QString srt = files.filePath(QStringLiteral("c.srt"));
    ASSERT_TRUE(WriteBytes(srt, kTwoEntries));
    {
        ProgramSession session;
        // The list is laid out like a command line, with the program name first and the file
        // second. True means that this file was opened.
        EXPECT_TRUE(session.FormShow({QStringLiteral("lumetra"), srt}));
        EXPECT_EQ(session.editor().Doc.Count(), 2);
        // Only once.
        EXPECT_FALSE(session.FormShow({QStringLiteral("lumetra")}));
        EXPECT_EQ(session.editor().Doc.SourceFileName, srt);
    }
    {
        ProgramSession session;
        session.editor().Settings.DefaultType = 2;
        // An argument of blanks counts as no file, so the default kind decides: 2 gives the .ass
        // name.
        EXPECT_FALSE(session.FormShow({QStringLiteral("lumetra"), QStringLiteral("   ")}));
        EXPECT_EQ(session.editor().Doc.SourceFileName, U("新字幕文件.ass"));
    }
    {
        // A file that is not there: the message, then a new document.
        ScriptedMsgBox boxes;
        ProgramSession session;
        EXPECT_FALSE(session.FormShow({QStringLiteral("lumetra"), files.filePath(QStringLiteral("gone.srt"))}));
        // Exactly one message is expected: falling back to a new document must not raise a second
        // one.
        EXPECT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(session.editor().Doc.SourceFileName, U("新字幕文件.srt"));
        EXPECT_EQ(session.editor().Doc.Count(), 1);
    }
    {
        // A folder is there: it is told as what it is, then a new document.
        ScriptedMsgBox boxes;
        ProgramSession session;
        EXPECT_FALSE(session.FormShow({QStringLiteral("lumetra"), files.path()}));
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].caption, U("打开字幕文件"));
        EXPECT_EQ(boxes.shown()[0].text, QuotedPath(files.path()) + U(" 是文件夹，不是普通文件!"));
        EXPECT_EQ(session.editor().Doc.SourceFileName, U("新字幕文件.srt"));
    }
}

TEST(ProgramSessionExit, WritesTheSettingsOrAfterAResetDeletesThemAll)
{
    QTemporaryDir config;
    RegistryFolderScope store(config.path());
    QString temp;
    {
        ProgramSession session;
        session.LoadSettings(SettingsDefaults{});
        session.editor().Settings.TimeStep = 120;
        temp = session.TempDir;
        session.FormDestroy();
        EXPECT_FALSE(QFileInfo::exists(temp));
    }
    // The fallback is 0, so 120 can only have come from the store that FormDestroy wrote.
    EXPECT_EQ(RegReadInt(kSettingsKey, QStringLiteral("TimeStep"), 0), 120);
    {
        ProgramSession session;
        session.LoadSettings(SettingsDefaults{});
        EXPECT_EQ(session.editor().Settings.TimeStep, 120);
        // With this flag set, the same exit call deletes the program's whole key instead of
        // writing it, including the TimeStep stored by the first session.
        session.editor().Settings.ReBuildDefault = true;
        session.FormDestroy();
    }
    Registry reg;
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("Software\\Lumetra")));
}

// ---- stale player -----------------------------------------------------------------

class StalePlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A "player" program of our own name: a copy of the shell.
        player = bin.filePath(QStringLiteral("fakeplayer"));
        // The copy behaves like sh but has its own path, which lets the check tell a player from
        // any other shell.
        ASSERT_TRUE(QFile::copy(QStandardPaths::findExecutable(QStringLiteral("sh")), player));
        QFile::setPermissions(player, QFile::ReadOwner | QFile::ExeOwner | QFile::WriteOwner);
        dataDir = data.path() + QStringLiteral("/Lumetra 9.1/");
        QDir().mkpath(dataDir);
    }
    // Starts Program detached (its parent is not this test) with a command
    // line that names Arg; returns its process id.
    static quint32 StartDetached(const QString& Program, const QString& Arg)
    {
        qint64 pid = 0;
        // The trailing "true" keeps the shell from replacing itself with sleep, so the process
        // keeps the player's program and command line. Arg follows the script, where the shell
        // takes it as $0 and does not run it. The sleep limits a leftover process to 30 seconds.
        const bool started = QProcess::startDetached(
            Program, {QStringLiteral("-c"), QStringLiteral("sleep 30; true"), Arg}, QString(), &pid);
        EXPECT_TRUE(started);
        return quint32(pid);
    }
    // A process takes a moment to disappear after it is ended, so this polls up to 100 times at 20
    // ms, about two seconds in all.
    static bool WaitGone(quint32 Pid)
    {
        for (int i = 0; i < 100 && ProcessExists(Pid); ++i)
            QThread::msleep(20);
        return !ProcessExists(Pid);
    }
    // EndStalePlayer is given only the player's path; the record it acts on is the one stored
    // here.
    static void StoreMpcPID(const QString& Value)
    {
        Registry reg;
        ASSERT_TRUE(reg.OpenKey(kMediaPlayerKey, true));
        reg.WriteString(QStringLiteral("MpcPID"), Value);
    }

    QTemporaryDir config;
    RegistryFolderScope store{config.path()};
    QTemporaryDir bin;
    QTemporaryDir data;
    QString player;
    QString dataDir;
};

TEST_F(StalePlayerTest, EndsOnlyAPlayerWhoseIdStartAndChannelStillMatch)
{
    const QString channel = data.path() + QStringLiteral("/~Lumetra-1/mpv-ipc-1.sock");
    const QString channelArg = QStringLiteral("--input-ipc-server=") + channel;
    const quint32 stale = StartDetached(player, channelArg);
    // An unrelated program with the same channel argument, a player of ours
    // with another channel, and the player of a running copy (this test).
    const quint32 other = StartDetached(QStandardPaths::findExecutable(QStringLiteral("sh")), channelArg);
    // The wanted channel is a prefix of this one, so a comparison that accepts a partial match
    // would wrongly take this process.
    const quint32 foreign = StartDetached(player, channelArg + QStringLiteral("x"));
    QProcess owned;
    // Same program and same channel as the stale player; what differs is that this one is a child
    // of the test process.
    owned.start(player, {QStringLiteral("-c"), QStringLiteral("sleep 30; true"), channelArg});
    ASSERT_TRUE(owned.waitForStarted());
    // Gives the started processes time to become the shell with its own command line before they
    // are looked at.
    QThread::msleep(100);

    const QString record = MakeStalePlayerRecord(stale, channel);
    const TStalePlayerRecord parsed = ParseStalePlayerRecord(record);
    EXPECT_EQ(parsed.Pid, stale);
    EXPECT_EQ(parsed.StartTime, ProcessStartTime(stale));
    // Without this, the comparison above would also pass if both start times were 0.
    EXPECT_NE(parsed.StartTime, 0u);
    EXPECT_EQ(parsed.SocketPath, channel);
    // A channel path with commas is kept whole; the older "window,pid" form
    // and damaged values name nothing.
    EXPECT_EQ(ParseStalePlayerRecord(QStringLiteral("12,34,/a,b/c.sock")).SocketPath, QStringLiteral("/a,b/c.sock"));
    // Pid 0 marks a record that names nothing. The cases are an empty value, two fields only, a
    // zero id, an id that is no number, a zero start time and an empty path.
    for (const char* bad : {"", "1234,5678", "0,5,/s", "x,5,/s", "5,0,/s", "5,5,"})
        EXPECT_EQ(ParseStalePlayerRecord(QString::fromLatin1(bad)).Pid, 0u) << bad;
    EXPECT_EQ(MakeStalePlayerRecord(0, channel), QString());

    EXPECT_TRUE(IsStalePlayerProcess(parsed, player));
    TStalePlayerRecord reused = parsed; // the id given to a later process
    reused.StartTime += 1;
    EXPECT_FALSE(IsStalePlayerProcess(reused, player));
    TStalePlayerRecord otherChannel = parsed;
    // Now the running process's channel is only a prefix of the wanted one, the reverse of the "x"
    // case above.
    otherChannel.SocketPath += QStringLiteral("2");
    EXPECT_FALSE(IsStalePlayerProcess(otherChannel, player));
    // Each record is made from the process's own id and start time, so those match and the refusal
    // has to come from the program, the channel or the parent.
    for (quint32 pid : {other, foreign, quint32(owned.processId())})
        EXPECT_FALSE(IsStalePlayerProcess(ParseStalePlayerRecord(MakeStalePlayerRecord(pid, channel)), player)) << pid;

    // The same three go through the stored record and the call that really ends processes, and
    // each must still be running afterwards.
    for (quint32 pid : {other, foreign, quint32(owned.processId())}) {
        StoreMpcPID(MakeStalePlayerRecord(pid, channel));
        EXPECT_FALSE(EndStalePlayer(player));
        EXPECT_TRUE(ProcessExists(pid)) << pid;
    }
    StoreMpcPID(QStringLiteral("0,") + QString::number(stale)); // the older form
    EXPECT_FALSE(EndStalePlayer(player));
    StoreMpcPID(record);
    // Comes after all the refusals, because they need the stale player alive to show that nothing
    // was ended too early.
    EXPECT_TRUE(EndStalePlayer(player));
    EXPECT_TRUE(WaitGone(stale));

    // The detached processes are not tied to the test's life and would sleep on, so they are ended
    // here together with their child processes.
    for (quint32 pid : {other, foreign})
        EndProcessTree(pid);
    owned.kill();
    owned.waitForFinished();
}

TEST_F(StalePlayerTest, APlayerUpgradedWhileItRanIsStillRecognised)
{
    const QString channel = data.path() + QStringLiteral("/~Lumetra-1/mpv-ipc-2.sock");
    const quint32 stale = StartDetached(player, QStringLiteral("--input-ipc-server=") + channel);
    QThread::msleep(100);
    const TStalePlayerRecord record = ParseStalePlayerRecord(MakeStalePlayerRecord(stale, channel));
    // A record that failed to parse would have pid 0, and the checks below would then say nothing
    // about the replaced file.
    ASSERT_EQ(record.Pid, stale);
    // The player's file is replaced by a newer one: the running process now
    // names its old file as deleted.
    ASSERT_TRUE(QFile::remove(player));
    ASSERT_TRUE(QFile::copy(QStandardPaths::findExecutable(QStringLiteral("sh")), player));
    EXPECT_TRUE(IsStalePlayerProcess(record, player));
    // This record is made after the file was replaced, so making one must also work for a process
    // whose program file is gone.
    StoreMpcPID(MakeStalePlayerRecord(stale, channel));
    EXPECT_TRUE(EndStalePlayer(player));
    EXPECT_TRUE(WaitGone(stale));
}

} // namespace
