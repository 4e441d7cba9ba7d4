// The batch runner on a composed editor: files converted with a command list
// into a target folder, the log and report, both ways of stopping, the open
// document put back whole, the document run as one undo step, and the SUP
// target, which only the SUP command can call written.
#include "commands/batch/BatchRunner.h"

#include "core/EditLock.h"
#include "core/MsgBox.h"
#include "editor/BatchToolHost.h"
#include "editor/Editor.h"
#include "editor/FileCommands.h"
#include "formats/FileDetect.h"
#include "platform/Registry.h"
#include "shell/Composition.h"

#include "common/FullDisk.h"
#include "common/ScriptedHost.h"
#include "common/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using testsupport::ReadBytes;
using testsupport::ScriptedMsgBox;
using testsupport::WriteBytes;

// The log as a list of lines; ProcessEvents is where a test presses cancel.
class RecordingLog : public BatchLog {
public:
    QStringList Lines;
    QString Status;
    int Events = 0;
    int FinishedCalls = 0;
    std::function<void(int)> OnEvents;
    std::function<void()> OnFinished;

    void AddLine(const QString& Line) override { Lines << Line; }
    void SetStatus(const QString& Text) override { Status = Text; }
    void ProcessEvents() override
    {
        ++Events;
        if (OnEvents)
            OnEvents(Events);
    }
    void Finished() override
    {
        ++FinishedCalls;
        if (OnFinished)
            OnFinished();
    }
    int Count(const QString& Line) const { return int(Lines.count(Line)); }
};

QByteArray Srt(const char* First, const char* Second)
{
    return QByteArray("1\r\n00:00:01,000 --> 00:00:02,000\r\n") + First +
           "\r\n\r\n2\r\n00:00:03,000 --> 00:00:04,000\r\n" + Second + "\r\n";
}

class BatchRunnerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        QDir root(tmp.path());
        for (const char* d : {"temp", "app", "src", "out", "doc"})
            ASSERT_TRUE(root.mkpath(QString::fromLatin1(d)));
        ed = std::make_unique<ComposedEditor>(tmp.filePath(QStringLiteral("temp")));
        ed->SetHosts(testsupport::HostsOf(host));
        ed->Paths.UserAppDataDir = tmp.filePath(QStringLiteral("app/"));
        sources = {Source("a.srt", Srt("cat", "dog")), Source("b.srt", Srt("one", "two")),
                   Source("c.srt", Srt("sun", "moon"))};
        // The user's document: read, then edited once (one undo step).
        userFile = tmp.filePath(QStringLiteral("doc/mine.srt"));
        ASSERT_TRUE(WriteBytes(userFile, Srt("mine", "yours")));
        ASSERT_TRUE(OpenFileCommand(*ed, userFile, 0, 0, -1));
        ed->Undo.InitUndoState();
        ed->UndoCommand(QStringLiteral("edit"), kUndoSnapshot, UndoItemKind::Snapshot);
        ed->Doc.SetItem(0, QStringLiteral("edited"));
        ed->Doc.SourceSaved = false;
        ed->Caption = QStringLiteral("mine.srt - Lumetra");
    }
    void TearDown() override
    {
        ed->SetBatch(false);
        UnregisterOpenedFile(ed->Doc.SourceFileName);
        ed.reset();
    }
    QString Source(const char* Name, const QByteArray& Bytes)
    {
        const QString path = tmp.filePath(QStringLiteral("src/") + QString::fromLatin1(Name));
        EXPECT_TRUE(WriteBytes(path, Bytes));
        return path;
    }
    QString Out(const QString& Name) const { return tmp.filePath(QStringLiteral("out/") + Name); }
    BatchRunOptions AssOptions() const
    {
        BatchRunOptions o;
        o.Files = sources;
        o.SavePath = tmp.filePath(QStringLiteral("out/"));
        o.TypeIndex = 3; // ASS
        o.EncodingIndex = 5; // UTF-8
        o.ExecuteScript = true;
        o.CmdActionList = {QStringLiteral("全选"), QStringLiteral("所选字幕条半角转全角")};
        return o;
    }

    QTemporaryDir tmp;
    RegistryFolderScope store{tmp.path() + QStringLiteral("/store")};
    testsupport::ScriptedHost host;
    std::unique_ptr<Editor> ed;
    QStringList sources;
    QString userFile;
};

TEST_F(BatchRunnerTest, ThreeFilesIntoAssTargetsWithATwoStepList)
{
    // A target of the second file's name is there already.
    ASSERT_TRUE(WriteBytes(Out(QStringLiteral("b.ass")), "keep"));
    const QString modifyName = ed->Doc.ModifyFileName;
    const QStringList undoStack = ed->Undo.UndoStackList;
    ASSERT_EQ(undoStack.size(), 1);
    ed->Doc.Selection.ClearListBoxSelect();
    ed->Doc.Selection.SetSelected(1, true);
    ed->Doc.Selection.SetItemIndex(1);

    RecordingLog log;
    QStringList keptDuringRun;
    log.OnFinished = [&] {
        // While the log is open the user's document waits outside the
        // temporary folder, and the open document is the last source.
        keptDuringRun = QDir(tmp.filePath(QStringLiteral("app"))).entryList({QStringLiteral("BatchKeep*")});
        EXPECT_EQ(ed->Doc.SourceFileName, sources.at(2));
    };
    const BatchRunResult r = RunBatchFiles(*ed, AssOptions(), log);

    EXPECT_EQ(r.Chosen, 3);
    EXPECT_EQ(r.Written, 3);
    EXPECT_FALSE(r.Aborted);
    EXPECT_EQ(keptDuringRun, QStringList{QStringLiteral("BatchKeep.tmp")});
    EXPECT_EQ(ReadBytes(Out(QStringLiteral("b.ass"))), "keep");
    const struct {
        const char* target;
        const char* text;
    } cases[] = {{"a.ass", "ｃａｔ"}, {"b(1).ass", "ｏｎｅ"}, {"c.ass", "ｓｕｎ"}};
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(ReadBytes(Out(QString::fromLatin1(c.target))));
        EXPECT_TRUE(text.startsWith(QStringLiteral("[Script Info]"))) << c.target;
        EXPECT_TRUE(text.contains(QStringLiteral(",0000,0000,0000,,") + QString::fromUtf8(c.text))) << c.target;
    }

    // The log: one title per file, the two steps, the result lines, the summary.
    EXPECT_EQ(log.Count(QStringLiteral("======= 第 1 个文件转换及批量操作 ======")), 1) << log.Lines.join(u'\n').toStdString();
    EXPECT_EQ(log.Count(QStringLiteral("------------- 格式编码转换 -------------")), 3);
    EXPECT_EQ(log.Count(QStringLiteral("------------- 执行批量操作 -------------")), 3);
    EXPECT_EQ(log.Count(QStringLiteral("操作：全选")), 3);
    EXPECT_EQ(log.Count(QStringLiteral("操作：所选字幕条半角转全角")), 3);
    EXPECT_EQ(log.Count(QStringLiteral("信息：操作结束。")), 6);
    EXPECT_EQ(log.Count(QStringLiteral("目标文件：b(1).ass")), 1);
    EXPECT_EQ(log.Count(QStringLiteral("源文件文件夹：") + tmp.filePath(QStringLiteral("src/"))), 3);
    EXPECT_EQ(log.Count(QStringLiteral("本文件处理结果：处理成功!")), 3);
    EXPECT_EQ(log.Lines.last(), QStringLiteral("您选择了3个字幕文件进行处理。有3个处理成功。"));
    EXPECT_EQ(log.Status, log.Lines.last());
    EXPECT_EQ(log.FinishedCalls, 1);

    // The user's document is back whole: text, selection, names, caption, undo.
    EXPECT_EQ(ed->Doc.Items(), (QStringList{QStringLiteral("edited"), QStringLiteral("yours")}));
    EXPECT_EQ(ed->Doc.Selection.SelectedIndexes(), QList<int>{1});
    EXPECT_EQ(ed->Doc.Selection.ItemIndex(), 1);
    EXPECT_EQ(ed->Doc.SourceFileName, userFile);
    EXPECT_EQ(ed->Doc.ModifyFileName, modifyName);
    EXPECT_FALSE(ed->Doc.SourceSaved);
    EXPECT_EQ(ed->Doc.SubTitleFileProperties.Subtitles, SubtitleKind::Srt);
    EXPECT_EQ(ed->Caption, QStringLiteral("mine.srt - Lumetra"));
    EXPECT_EQ(OpenedFileHolder(userFile), OwnMainWindowHandle());
    EXPECT_EQ(OpenedFileHolder(sources.at(2)), WindowHandle(0));
    EXPECT_FALSE(ed->Batch());
    EXPECT_TRUE(QDir(tmp.filePath(QStringLiteral("app"))).entryList({QStringLiteral("BatchKeep*")}).isEmpty());
    EXPECT_EQ(ed->Undo.UndoStackList, undoStack);
    ASSERT_TRUE(ed->Undo.UndoExecute());
    EXPECT_EQ(ed->Doc.Items().at(0), QStringLiteral("mine"));

    // The report: the header goes on top of the log's lines, UTF-8 with mark, CR LF.
    QStringList report = log.Lines;
    report.prepend(BatchReportHeader());
    QString error;
    ASSERT_TRUE(WriteBatchReport(Out(QStringLiteral("report.txt")), report, error)) << error.toStdString();
    const QByteArray bytes = ReadBytes(Out(QStringLiteral("report.txt")));
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF==== Lumetra ")) << bytes.left(40).toStdString();
    EXPECT_TRUE(bytes.contains(QStringLiteral(" 批量处理报告 =====\r\n").toUtf8()));
    EXPECT_TRUE(bytes.endsWith(QStringLiteral("有3个处理成功。\r\n").toUtf8()));
}

TEST_F(BatchRunnerTest, StoppingMidRun)
{
    // Cancel is pressed while the second file's list runs: at the first
    // step boundary of that file (Yes: the list stops), or between files.
    const struct {
        const char* name;
        int pressAt; // ProcessEvents call that finds the button pressed
        int answer;
        int written;
        const char* lastAbortLine;
    } cases[] = {
        // events: file 1 (1), its two steps (2, 3), file 2 (4), its steps (5, 6), ...
        {"in a list, yes", 5, IDYES, 2, "对已打开字幕文件的批量操作被取消"},
        {"in a list, no", 5, IDNO, 3, nullptr},
        {"between files, yes", 4, IDYES, 1, "对源文件列表中文件的批量处理被取消"},
        {"between files, no", 4, IDNO, 3, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(tmp.filePath(QStringLiteral("out"))).removeRecursively();
        QDir().mkpath(tmp.filePath(QStringLiteral("out")));
        ScriptedMsgBox boxes({c.answer});
        RecordingLog log;
        log.OnEvents = [&](int n) {
            if (n == c.pressAt)
                ed->BatchCtx.BatchBreakButton = true;
        };
        const BatchRunResult r = RunBatchFiles(*ed, AssOptions(), log);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].flags & 0xFF, MB_YESNO | MB_ICONQUESTION);
        EXPECT_EQ(r.Written, c.written);
        EXPECT_EQ(r.Aborted, c.lastAbortLine != nullptr);
        if (c.lastAbortLine) {
            EXPECT_EQ(log.Count(QString::fromUtf8(c.lastAbortLine)), 1);
        }
        // A list stopped on a file still writes that file as it stands.
        if (c.pressAt == 5 && c.answer == IDYES) {
            const QString b = QString::fromUtf8(ReadBytes(Out(QStringLiteral("b.ass"))));
            EXPECT_TRUE(b.contains(QStringLiteral(",0000,0000,0000,,one"))) << b.toStdString();
            EXPECT_FALSE(QFileInfo::exists(Out(QStringLiteral("c.ass"))));
        }
        EXPECT_EQ(ed->Doc.Items().at(0), QStringLiteral("edited"));
        EXPECT_EQ(ed->Doc.SourceFileName, userFile);
        EXPECT_FALSE(ed->BatchCtx.BatchBreakButton);
    }
}

// While a file run has the document, its file stays this instance's at
// every moment the run lets events in (another start given the file, a file
// association, is refused it); the run's own files are given up behind it,
// also when one of them is the document's file itself.
TEST_F(BatchRunnerTest, TheKeptDocumentsFileStaysHeldWhileTheRunLasts)
{
    BatchRunOptions options = AssOptions();
    options.Files.insert(1, userFile);
    RecordingLog log;
    QList<WindowHandle> holders;
    log.OnEvents = [&](int) { holders << OpenedFileHolder(userFile); };
    EXPECT_EQ(RunBatchFiles(*ed, options, log).Written, 4);
    ASSERT_FALSE(holders.isEmpty());
    EXPECT_EQ(holders, QList<WindowHandle>(holders.size(), OwnMainWindowHandle()));
    EXPECT_EQ(OpenedFileHolder(userFile), OwnMainWindowHandle());
    for (const QString& file : sources)
        EXPECT_EQ(OpenedFileHolder(file), WindowHandle(0)) << file.toStdString();
    EXPECT_EQ(ed->Doc.SourceFileName, userFile);
}

TEST_F(BatchRunnerTest, TargetNames)
{
    const QString out = tmp.filePath(QStringLiteral("out/"));
    ASSERT_TRUE(WriteBytes(out + QStringLiteral("movie.ass"), "x"));
    const struct {
        bool rename;
        const char* from;
        const char* to;
        bool overwrite;
        const char* expected;
    } cases[] = {
        {false, "", "", false, "movie(1).ass"},
        {false, "", "", true, "movie.ass"},
        {true, "", ".chs", false, "movie.chs.ass"},
        {true, "MOV", "film", false, "filmie.ass"},
        {true, "movie", "../../evil", false, ".._.._evil.ass"},
        {true, "movie", "/tmp/evil", false, "_tmp_evil.ass"},
        {true, "movie", "..", false, "__.ass"},
    };
    for (const auto& c : cases) {
        BatchRunOptions o;
        o.Rename = c.rename;
        o.FromStr = QString::fromUtf8(c.from);
        o.ToStr = QString::fromUtf8(c.to);
        o.Overwrite = c.overwrite;
        const QString target = BatchTargetName(o, out, QStringLiteral("/x/movie.srt"), QStringLiteral(".ass"));
        EXPECT_EQ(target, out + QString::fromUtf8(c.expected)) << c.to;
        EXPECT_EQ(QFileInfo(target).absolutePath() + u'/', out);
    }
}

// Each file of a run is a document of its own: a script's comment lines do
// not follow it into the next file's target.
TEST_F(BatchRunnerTest, AFileOfTheRunKeepsNoLinesOfTheFileBefore)
{
    BatchRunOptions o = AssOptions();
    o.Files = {Source("ev.ass", "[Script Info]\r\nScriptType: v4.00+\r\n[V4+ Styles]\r\n"
                                "Format: Name, Fontname, Fontsize\r\nStyle: Remark,Arial,20\r\n[Events]\r\n"
                                "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n"
                                "Dialogue: 0,0:00:01.00,0:00:02.00,Remark,,0,0,0,,line\r\n"
                                "Comment: 0,0:00:02.50,0:00:03.00,Remark,,0,0,0,,a remark from ev.ass\r\n"),
               Source("ev.srt", Srt("cat", "dog"))};
    o.TypeIndex = 2; // SSA
    o.ExecuteScript = false;
    RecordingLog log;
    const BatchRunResult r = RunBatchFiles(*ed, o, log);
    ASSERT_EQ(r.Written, 2) << log.Lines.join(u'\n').toStdString();
    EXPECT_TRUE(ReadBytes(Out(QStringLiteral("ev.ssa"))).contains("a remark from ev.ass"));
    const QByteArray fromSrt = ReadBytes(Out(QStringLiteral("ev(1).ssa")));
    EXPECT_TRUE(fromSrt.contains(",cat\r\n")) << fromSrt.toStdString();
    EXPECT_FALSE(fromSrt.contains("remark")) << fromSrt.toStdString();
}

TEST_F(BatchRunnerTest, FailedFilesAndStepsAreReportedAsFailed)
{
    // A file that does not read, a step that throws and a disabled step.
    Action failing;
    failing.Name = QStringLiteral("Action_TestFails");
    failing.Hint = QStringLiteral("测试步骤");
    failing.Tag = 1;
    failing.OnExecute = [] { throw std::runtime_error("broken"); };
    ed->Actions.Add(failing);
    Action disabled = failing;
    disabled.Name = QStringLiteral("Action_TestOff");
    disabled.Hint = QStringLiteral("关闭的步骤");
    disabled.OnUpdate = [](Action& A) { A.Enabled = false; };
    ed->Actions.Add(disabled);

    BatchRunOptions o = AssOptions();
    o.Files = {tmp.filePath(QStringLiteral("src/missing.srt")), sources.at(0)};
    o.CmdActionList = {QStringLiteral("测试步骤"), QStringLiteral("关闭的步骤"), QStringLiteral("没有这个命令")};
    RecordingLog log;
    const BatchRunResult r = RunBatchFiles(*ed, o, log);
    EXPECT_EQ(r.Written, 1);
    EXPECT_EQ(log.Count(QStringLiteral("字幕文件 \"missing.srt\" 打开失败!")), 1);
    EXPECT_EQ(log.Count(QStringLiteral("信息：操作错误：broken")), 1) << log.Lines.join(u'\n').toStdString();
    EXPECT_EQ(log.Count(QStringLiteral("信息：不能执行此操作。")), 1);
    EXPECT_EQ(log.Count(QStringLiteral("操作：测试步骤")), 1);
    EXPECT_EQ(log.Count(QStringLiteral("操作：关闭的步骤")), 0);
    EXPECT_EQ(log.Lines.last(), QStringLiteral("您选择了2个字幕文件进行处理。有1个处理成功。"));
}

// Targets that do not fit on the disk: each is logged as not saved, none
// counts as written, a file already there keeps its bytes, and the user's
// document comes back. The disk holds small files (the settings, the
// document set aside) but no target: each is larger than the room left,
// and smaller than what Qt buffers before it writes.
TEST_F(BatchRunnerTest, TargetsOnAFullDiskAreLoggedAsNotSavedAndKeepTheirOldBytes)
{
    QByteArray big;
    for (int i = 0; i < 60; ++i)
        big += QStringLiteral("%1\r\n00:00:%2,000 --> 00:00:%2,500\r\nline %1 of the film\r\n\r\n")
                   .arg(i + 1)
                   .arg(i % 60, 2, 10, QLatin1Char('0'))
                   .toLatin1();
    sources = {Source("a.srt", big), Source("b.srt", big), Source("c.srt", big)};
    BatchRunOptions o = AssOptions();
    o.Files = sources;
    o.ExecuteScript = false;
    o.Overwrite = true;
    const QByteArray old("[Script Info]\r\n");
    ASSERT_TRUE(WriteBytes(Out(QStringLiteral("a.ass")), old));
    const QByteArray answer = testsupport::OnAFullDisk(
        [&] {
            RecordingLog log;
            const BatchRunResult r = RunBatchFiles(*ed, o, log);
            return (log.Lines.join(u'\n') + QStringLiteral("\nwritten %1\ndocument %2")
                                               .arg(r.Written)
                                               .arg(ed->Doc.Items().join(u'|')))
                .toUtf8();
        },
        4096);
    const QStringList lines = QString::fromUtf8(answer).split(u'\n');
    for (const char* target : {"a.ass", "b.ass", "c.ass"})
        EXPECT_EQ(lines.count(QStringLiteral("目标文件 \"%1\" 保存失败!").arg(QLatin1String(target))), 1)
            << answer.toStdString();
    EXPECT_FALSE(lines.contains(QStringLiteral("本文件处理结果：处理成功!"))) << answer.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("您选择了3个字幕文件进行处理。有0个处理成功。")));
    EXPECT_TRUE(lines.contains(QStringLiteral("written 0")));
    EXPECT_TRUE(lines.contains(QStringLiteral("document edited|yours"))) << answer.toStdString();
    EXPECT_EQ(ReadBytes(Out(QStringLiteral("a.ass"))).toStdString(), old.toStdString());
    EXPECT_EQ(QDir(tmp.filePath(QStringLiteral("out"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("a.ass")});
}

// A file the reader refuses is that file's failure, with the reader's
// reason in the log; the run goes on with the next file.
TEST_F(BatchRunnerTest, AFileTheReaderRefusesIsLoggedWithItsReasonAndTheRunGoesOn)
{
    const QString longLine = Source("long.srt", Srt("x", "y") + QByteArray(int(kMaxLineBytes) + 10, 'a'));
    BatchRunOptions o = AssOptions();
    o.ExecuteScript = false;
    o.Files = {longLine, sources.at(1)};
    RecordingLog log;
    const BatchRunResult r = RunBatchFiles(*ed, o, log);
    EXPECT_EQ(r.Written, 1);
    const qsizetype failed = log.Lines.indexOf(QStringLiteral("字幕文件 \"long.srt\" 打开失败!"));
    ASSERT_GE(failed, 0) << log.Lines.join(u'\n').toStdString();
    EXPECT_TRUE(log.Lines.value(failed + 1).contains(QStringLiteral("不是字幕文件")))
        << log.Lines.value(failed + 1).toStdString();
    EXPECT_TRUE(QFileInfo::exists(Out(QStringLiteral("b.ass"))));
    EXPECT_EQ(ed->Doc.Items().value(0), QStringLiteral("edited"));
}

// A file read with bytes its code page cannot decode says so in the log,
// under that file's title.
TEST_F(BatchRunnerTest, BytesTheCodePageCannotDecodeAreALineOfTheLog)
{
    // GBK with a lead byte of every double-byte page alone before a blank.
    const QString broken = Source("broken.srt", Srt("\xBA\xC3\xB5\xC4\xA3\xAC\xCE\xD2\xC3\xC7\xD7\xDF\xB0\xC9",
                                                     "\xCE\xD2\xD6\xAA\xB5\xC0\xC1\xCB\x81 !"));
    BatchRunOptions o = AssOptions();
    o.ExecuteScript = false;
    o.Files = {sources.at(0), broken};
    RecordingLog log;
    EXPECT_EQ(RunBatchFiles(*ed, o, log).Written, 2);
    QStringList notices;
    for (const QString& line : std::as_const(log.Lines)) {
        if (line.startsWith(QStringLiteral("信息：")))
            notices << line;
    }
    ASSERT_EQ(notices.size(), 1) << log.Lines.join(u'\n').toStdString();
    EXPECT_TRUE(notices.front().contains(QStringLiteral("代码页 936 ("))) << notices.front().toStdString();
    EXPECT_GT(log.Lines.indexOf(notices.front()), log.Lines.indexOf(QStringLiteral("源文件：broken.srt")));
}

TEST_F(BatchRunnerTest, SupTargetIsWrittenOnlyByTheSupCommand)
{
    // Unbound; bound but writing nothing; bound and reporting its file.
    const struct {
        const char* name;
        bool bind;
        bool writes;
        int written;
    } cases[] = {{"no command", false, false, 0}, {"nothing written", true, false, 0}, {"written", true, true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList asked;
        if (c.bind) {
            ed->Actions.Bind(ActionId::Action_Spp2Pgs, [&, writes = c.writes] {
                asked << ed->BatchCtx.SupFileName;
                EXPECT_TRUE(ed->Batch());
                if (writes && WriteBytes(ed->BatchCtx.SupFileName, "PG"))
                    ed->BatchCtx.SupExported = true;
                else
                    MsgBox(nullptr, QStringLiteral("导出 SUP 字幕"), MB_ICONERROR, QStringLiteral("没有写出"));
            });
        }
        BatchRunOptions o = AssOptions();
        o.Files = {sources.at(0)};
        o.TypeIndex = kSupTypeIndex;
        o.Overwrite = true;
        RecordingLog log;
        const BatchRunResult r = RunBatchFiles(*ed, o, log);
        EXPECT_EQ(r.Written, c.written);
        EXPECT_EQ(log.Count(QStringLiteral("目标文件：a.sup")), 1);
        EXPECT_EQ(log.Count(QStringLiteral("目标文件 \"a.sup\" 保存失败!")), c.written ? 0 : 1);
        if (c.bind) {
            EXPECT_EQ(asked, QStringList{Out(QStringLiteral("a.sup"))});
        }
        // The command's own silent message reaches the log.
        EXPECT_EQ(log.Count(QStringLiteral("信息：没有写出")), c.bind && !c.writes ? 1 : 0);
        EXPECT_TRUE(ed->BatchCtx.SupFileName.isEmpty());
        QFile::remove(Out(QStringLiteral("a.sup")));
    }
}

TEST_F(BatchRunnerTest, DocumentRunIsOneUndoStep)
{
    RecordingLog log;
    ASSERT_TRUE(RunBatchDocument(*ed, {QStringLiteral("全选"), QStringLiteral("所选字幕条半角转全角")}, log));
    EXPECT_EQ(ed->Doc.Items(), (QStringList{QStringLiteral("ｅｄｉｔｅｄ"), QStringLiteral("ｙｏｕｒｓ")}));
    EXPECT_EQ(log.Lines.first(), QStringLiteral("正在对当前字幕文件批量操作..."));
    EXPECT_EQ(log.Lines.last(), QStringLiteral("对当前字幕文件的批量操作完成"));
    EXPECT_EQ(ed->Undo.UndoStackList.size(), 2);
    EXPECT_FALSE(ed->Batch());
    ASSERT_TRUE(ed->Undo.UndoExecute());
    EXPECT_EQ(ed->Doc.Items(), (QStringList{QStringLiteral("edited"), QStringLiteral("yours")}));

    // Stopped at its second step: the first step's change stays, one undo step.
    RecordingLog stopped;
    stopped.OnEvents = [&](int n) {
        if (n == 2)
            ed->BatchCtx.BatchBreakButton = true;
    };
    EXPECT_FALSE(RunBatchDocument(*ed, {QStringLiteral("全选"), QStringLiteral("所选字幕条半角转全角")}, stopped));
    EXPECT_EQ(ed->Doc.Items().at(0), QStringLiteral("edited"));
    EXPECT_EQ(stopped.Lines.last(), QStringLiteral("对当前字幕文件的批量操作被取消"));
}

// The command: the dialog again after every run until it is closed.
class DialogHost : public BatchToolHost {
public:
    QList<BatchRunOptions> Runs;
    int Shown = 0;
    int LogsOpened = 0;
    QStringList KeptSavePaths;
    RecordingLog Log;
    bool ShowBatchDialog(BatchRunOptions& Options) override
    {
        if (Shown >= Runs.size())
            return false;
        Options = Runs.at(Shown++);
        return true;
    }
    void KeepBatchSavePath(const QString& SavePath) override { KeptSavePaths << SavePath; }
    BatchLog* OpenBatchLog(bool) override
    {
        ++LogsOpened;
        return &Log;
    }
};

TEST_F(BatchRunnerTest, TheCommandRunsUntilTheDialogIsClosed)
{
    DialogHost dialogs;
    EditorHosts hosts = testsupport::HostsOf(host);
    hosts.BatchTools = &dialogs;
    ed->SetHosts(hosts);
    BatchRunOptions nothing; // no files, list not ticked: nothing runs
    BatchRunOptions files = AssOptions();
    files.Files = {sources.at(1)};
    dialogs.Runs = {nothing, files, files};
    ASSERT_TRUE(ed->Actions.Execute(ActionId::Action_Batch));
    EXPECT_EQ(dialogs.Shown, 3);
    EXPECT_EQ(dialogs.LogsOpened, 2);
    EXPECT_TRUE(QFileInfo::exists(Out(QStringLiteral("b.ass"))));
    EXPECT_TRUE(QFileInfo::exists(Out(QStringLiteral("b(1).ass"))));
    EXPECT_EQ(ed->Doc.Items().at(0), QStringLiteral("edited"));
    EXPECT_FALSE(ed->Batch());
}

// The dialog is given the target folder each file run leaves: beside the
// sources, the folder of the last source file; else its own folder.
TEST_F(BatchRunnerTest, TheDialogKeepsTheTargetFolderTheRunLeaves)
{
    ASSERT_TRUE(QDir(tmp.path()).mkpath(QStringLiteral("other")));
    const QString last = tmp.filePath(QStringLiteral("other/d.srt"));
    ASSERT_TRUE(WriteBytes(last, Srt("red", "blue")));
    const struct Case {
        const char* what;
        bool sameFolder;
        QString kept;
        QString target;
    } cases[] = {
        {"beside the sources", true, tmp.filePath(QStringLiteral("other/")), tmp.filePath(QStringLiteral("other/d.ass"))},
        {"into its folder", false, tmp.filePath(QStringLiteral("out/")), Out(QStringLiteral("d.ass"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DialogHost dialogs;
        EditorHosts hosts = testsupport::HostsOf(host);
        hosts.BatchTools = &dialogs;
        ed->SetHosts(hosts);
        BatchRunOptions o = AssOptions();
        o.Files = {sources.at(0), last};
        o.SameFolder = c.sameFolder;
        dialogs.Runs = {o};
        ASSERT_TRUE(ed->Actions.Execute(ActionId::Action_Batch));
        EXPECT_EQ(dialogs.KeptSavePaths, QStringList{c.kept});
        EXPECT_TRUE(QFileInfo::exists(c.target));
    }
}

} // namespace
