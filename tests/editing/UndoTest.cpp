// Undo and redo driven headless through an Editor: single-item and snapshot
// steps back and forth to identical lists, values returning to the list they
// came from, snapshot files and their names, damaged snapshots, depth limits.
#include "core/MsgBox.h"
#include "core/TimeCode.h"
#include "editing/SyncTimeLine.h"
#include "editing/UndoEngine.h"
#include "editor/Editor.h"
#include "shell/Composition.h"
#include "editor/UndoCommands.h"

#include "common/ReversibleCommand.h"
#include "common/TestSupport.h"
#include "common/TestText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>

namespace {

const QString kA = QStringLiteral("00:00:01,000 --> 00:00:02,000");
const QString kB = QStringLiteral("00:00:01,500 --> 00:00:02,500");
const QString kC = QStringLiteral("00:00:03,000 --> 00:00:04,000");

using testsupport::CaptureState;
using testsupport::DocumentState;

TFileProperties Props(SubtitleKind kind, TextEncoding encoding)
{
    TFileProperties fp;
    fp.Subtitles = kind;
    fp.Encoding = encoding;
    fp = GetFileProperties(TFilePropertieName::Subtitles, fp);
    return GetFileProperties(TFilePropertieName::Encoding, fp);
}

class UndoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        ed = std::make_unique<ComposedEditor>(tmp.path());
        // Entries 0 and 2 are partners sharing one time line.
        ASSERT_TRUE(doc().SetEntries({"一", "二\\N2", "三"}, {kA, kC, kA}, {kDialoguePrefix, kDialoguePrefix, kDialoguePrefix}));
        doc().SetScriptHeadList(QStringList{"[Script Info]", "Title: t"});
        doc().SetLrcIDtagsList(QStringList{"[ar:歌手]"});
        doc().SetFontsList(QStringList{"fontname: a.ttf", "AAAA"});
        doc().SetAnnexList(QStringList{"a.ttf\t1KiB\t[Fonts]\tA"});
        doc().SubTitleFileProperties = Props(SubtitleKind::Srt, TextEncoding::Utf8);
        doc().Selection.SetItemIndex(0);
    }
    void TearDown() override { ed.reset(); }

    Document& doc() { return ed->Doc; }
    // The two commands' records, brought up to date.
    const Action& undoAction() { return updated(QStringLiteral("Action_Undo")); }
    const Action& redoAction() { return updated(QStringLiteral("Action_Redo")); }
    const Action& updated(const QString& Name)
    {
        ed->Actions.Update(Name);
        return *ed->Actions.Find(Name);
    }
    // The snapshot files, once the snapshots taken so far are written (they
    // are written a moment after the command).
    QStringList snapshotFiles() const
    {
        ed->Undo.WriteSnapshots();
        return QDir(tmp.path()).entryList({"~Lum*"}, QDir::Files | QDir::Hidden);
    }
    // Clicks Undo (or Redo) while it is enabled, collecting the states.
    std::vector<DocumentState> clickAll(bool Undo)
    {
        std::vector<DocumentState> seen;
        while ((Undo ? undoAction() : redoAction()).Enabled && seen.size() < 20) {
            if (Undo)
                Action_UndoExecute(*ed);
            else
                Action_RedoExecute(*ed);
            seen.push_back(CaptureState(doc()));
        }
        return seen;
    }
    std::vector<DocumentState> undoAll() { return clickAll(true); }
    std::vector<DocumentState> redoAll() { return clickAll(false); }

    QTemporaryDir tmp;
    std::unique_ptr<Editor> ed;
};

TEST_F(UndoTest, EditsOfEveryKindGoBackAndForthToIdenticalLists)
{
    std::vector<DocumentState> s{CaptureState(doc())};

    // Entry text of entry 1.
    doc().Selection.SetItemIndex(1);
    ed->UndoCommand("修改文本", doc().Items()[1], UndoItemKind::EntryText);
    doc().SetItem(1, "改过的");
    s.push_back(CaptureState(doc()));

    // Time line of entry 2; its partner follows.
    doc().Selection.SetItemIndex(2);
    ed->UndoCommand("时间校准", doc().TimeList()[2], UndoItemKind::TimeLine);
    doc().SetTimeLine(2, SyncTimeLine(doc(), doc().TimeList()[2], kB, false));
    ASSERT_EQ(doc().TimeList()[0], kB);
    s.push_back(CaptureState(doc()));

    // Dialogue prefix of entry 0.
    doc().Selection.SetItemIndex(0);
    ed->UndoCommand("样式", doc().ScriptDialogList()[0], UndoItemKind::ScriptDialog);
    doc().SetScriptDialog(0, "Dialogue: 3,0:00:00.00,0:00:00.00,Title,,0000,0000,0000,");
    s.push_back(CaptureState(doc()));

    // Whole document: an entry removed, head, tags and kind changed.
    ed->UndoCommand("合并所选字幕(&M)", kUndoSnapshot, UndoItemKind::Snapshot);
    doc().DeleteEntry(1);
    doc().SetScriptHeadList(doc().ScriptHeadList() + QStringList{"ScriptType: v4.00+"});
    doc().SetLrcIDtagsList(QStringList{"[ti:标题]"});
    doc().SubTitleFileProperties = Props(SubtitleKind::Ass, TextEncoding::Utf8Bom);
    doc().SetAnnexList({});
    s.push_back(CaptureState(doc()));

    // A single-item step right after the snapshot step.
    doc().Selection.SetItemIndex(0);
    ed->UndoCommand("修改文本", doc().Items()[0], UndoItemKind::EntryText);
    doc().SetItem(0, "最后");
    s.push_back(CaptureState(doc()));

    EXPECT_EQ(undoAction().Hint, QStringLiteral("撤销 修改文本"));
    EXPECT_FALSE(doc().ModifySaved);

    const std::vector<DocumentState> undone = undoAll();
    ASSERT_EQ(undone.size(), 5u);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(undone[k], s[4 - k]) << "undo click " << k;

    // The last redo brings back the present-state record, which changes nothing.
    const std::vector<DocumentState> redone = redoAll();
    ASSERT_EQ(redone.size(), 6u);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(redone[k], s[k + 1]) << "redo click " << k;
    EXPECT_EQ(redone[5], s[5]);

    // A second pass ends where the first began.
    const std::vector<DocumentState> again = undoAll();
    ASSERT_FALSE(again.empty());
    EXPECT_EQ(again.back(), s[0]);
    const std::vector<DocumentState> forward = redoAll();
    ASSERT_FALSE(forward.empty());
    EXPECT_EQ(forward.back(), s[5]);
}

TEST_F(UndoTest, SingleItemReturnsToTheListItCameFrom)
{
    // Entry texts shaped like a time line, an LRC tag, a dialogue line and a
    // script head all go back into the entry text.
    const QString shapes[] = {
        QStringLiteral("00:00:05,000 --> 00:00:06,000"),
        QStringLiteral("[00:12.00]歌词: 一句"),
        QStringLiteral("Dialogue: 0,a,b,c,d,e,f,g,h"),
        QStringLiteral("[Script Info] 不是头"),
    };
    for (const QString& shape : shapes) {
        SCOPED_TRACE(shape.toStdString());
        doc().Selection.SetItemIndex(1);
        doc().SetItem(1, shape);
        const DocumentState before = CaptureState(doc());
        ed->UndoCommand("修改文本", shape, UndoItemKind::Guess);
        doc().SetItem(1, "新的");
        Action_UndoExecute(*ed);
        EXPECT_EQ(CaptureState(doc()), before);
        Action_RedoExecute(*ed);
        EXPECT_EQ(doc().Items()[1], QStringLiteral("新的"));
        ed->Undo.InitUndoState();
    }

    // A value held by two lists at once: the caller names the list.
    doc().Selection.SetItemIndex(1);
    doc().SetItem(1, kC);
    const DocumentState before = CaptureState(doc());
    ed->UndoCommand("时间校准", kC, UndoItemKind::TimeLine);
    doc().SetTimeLine(1, kB);
    Action_UndoExecute(*ed);
    EXPECT_EQ(CaptureState(doc()), before);
}

TEST_F(UndoTest, WholeHeadAndTagTextsComeBack)
{
    const DocumentState before = CaptureState(doc());
    ed->UndoCommand("编辑脚本", ListText(doc().ScriptHeadList()), UndoItemKind::ScriptHead);
    doc().SetScriptHeadList(QStringList{"[Script Info]", "Title: new", "PlayResX: 1920"});
    ed->UndoCommand("歌词标签", ListText(doc().LrcIDtagsList()), UndoItemKind::LrcIDtags);
    doc().SetLrcIDtagsList(QStringList{"[al:专辑]", "[by:我]"});
    const DocumentState after = CaptureState(doc());
    EXPECT_EQ(undoAll().back(), before);
    EXPECT_EQ(redoAll().back(), after);
}

TEST_F(UndoTest, SnapshotNamesStayUniqueWithinOneMillisecond)
{
    const QDateTime fixed(QDate(2024, 5, 7), QTime(8, 9, 10, 11));
    ed->Undo.Clock = [fixed] { return fixed; };
    const DocumentState s0 = CaptureState(doc());
    ed->UndoCommand("一", kUndoSnapshot, UndoItemKind::Snapshot);
    doc().DeleteEntry(0);
    const DocumentState s1 = CaptureState(doc());
    ed->UndoCommand("二", kUndoSnapshot, UndoItemKind::Snapshot);
    doc().DeleteEntry(0);

    EXPECT_EQ(snapshotFiles().size(), 12);
    Action_UndoExecute(*ed);
    EXPECT_EQ(CaptureState(doc()), s1);
    Action_UndoExecute(*ed);
    EXPECT_EQ(CaptureState(doc()), s0);
    EXPECT_TRUE(snapshotFiles().contains(QStringLiteral("~Lum07080910011.Txt")));

    // Files already in the folder are never overwritten either.
    Action_RedoExecute(*ed);
    ComposedEditor other(tmp.path());
    other.Undo.Clock = [fixed] { return fixed; };
    ASSERT_TRUE(other.Doc.SetEntries({"x"}, {kA}, {kDialoguePrefix}));
    const int before = snapshotFiles().size();
    other.UndoCommand("三", kUndoSnapshot, UndoItemKind::Snapshot);
    other.Undo.WriteSnapshots();
    EXPECT_EQ(snapshotFiles().size(), before + 6);
    Action_UndoExecute(*ed);
    EXPECT_EQ(CaptureState(doc()), s0);
}

// A command does not wait for the disk: its snapshot is kept in memory and
// its files written a moment later; undo meanwhile restores from memory.
// Snapshots leaving memory and parked stacks write theirs first.
TEST_F(UndoTest, SnapshotFilesFollowTheCommand)
{
    const auto files = [this] { return QDir(tmp.path()).entryList({"~Lum*"}, QDir::Files | QDir::Hidden); };
    const DocumentState s0 = CaptureState(doc());
    ed->UndoCommand("一", kUndoSnapshot, UndoItemKind::Snapshot);
    doc().DeleteEntry(0);
    EXPECT_TRUE(files().isEmpty());
    EXPECT_TRUE(ed->Undo.SnapshotsPending());
    Action_UndoExecute(*ed);
    EXPECT_EQ(CaptureState(doc()), s0);
    Action_RedoExecute(*ed);
    QTRY_VERIFY_WITH_TIMEOUT(!ed->Undo.SnapshotsPending(), 5 * UndoEngine::kSnapshotWriteDelayMs);
    EXPECT_FALSE(files().isEmpty());
    ed->Undo.InitUndoState();

    // More snapshots than are kept in memory, with no pause between them:
    // the oldest write their files as they leave memory.
    std::vector<DocumentState> states;
    for (int i = 0; i < SnapshotStore::kKeptSnapshots + 2; ++i) {
        states.push_back(CaptureState(doc()));
        ed->UndoCommand("改", kUndoSnapshot, UndoItemKind::Snapshot);
        doc().SetItem(0, QString::number(i));
    }
    EXPECT_TRUE(ed->Undo.SnapshotsPending());
    EXPECT_EQ(files().size(), 6 * 2);
    for (auto s = states.rbegin(); s != states.rend(); ++s) {
        Action_UndoExecute(*ed);
        EXPECT_EQ(CaptureState(doc()), *s);
    }
    // Parking the stacks writes what is still waiting.
    ed->UndoCommand("停", kUndoSnapshot, UndoItemKind::Snapshot);
    ed->Undo.SaveUndoState();
    EXPECT_FALSE(ed->Undo.SnapshotsPending());
    ed->Undo.LoadUndoState();
}

// The files of a big step are written on a worker thread a moment after
// it; an undo while they are being written gives the entries back, and so
// does one after they are written and the memory copy is gone.
TEST_F(UndoTest, UndoWhileTheSnapshotIsWrittenGivesTheEntriesBack)
{
    QStringList texts, times;
    for (int i = 0; i < 100000; ++i) {
        texts << QStringLiteral("第%1条\\NLine %1").arg(i);
        times << MsToTimeStr(i * 1000) + QStringLiteral(" --> ") + MsToTimeStr(i * 1000 + 500);
    }
    ASSERT_TRUE(doc().SetEntries(texts, times, QStringList(texts.size(), kDialoguePrefix)));
    const DocumentState before = CaptureState(doc());
    ed->UndoCommand("全部", kUndoSnapshot, UndoItemKind::Snapshot);
    doc().SetItems(QStringList(texts.size(), QStringLiteral("x")));
    const DocumentState after = CaptureState(doc());
    // The write starts as the window's thread turns again.
    QTest::qWait(UndoEngine::kSnapshotWriteDelayMs + 20);
    Action_UndoExecute(*ed);
    EXPECT_TRUE(CaptureState(doc()) == before);
    Action_RedoExecute(*ed);
    EXPECT_TRUE(CaptureState(doc()) == after);
    QTRY_VERIFY_WITH_TIMEOUT(!ed->Undo.SnapshotsPending(), 20000);

    // Other snapshots push this one out of memory: it is read from its files.
    for (int i = 0; i < SnapshotStore::kKeptSnapshots; ++i) {
        ed->UndoCommand("改", kUndoSnapshot, UndoItemKind::Snapshot);
        doc().SetItem(0, QString::number(i));
    }
    for (int i = 0; i <= SnapshotStore::kKeptSnapshots; ++i)
        Action_UndoExecute(*ed);
    EXPECT_TRUE(CaptureState(doc()) == before);
}

// The store's worker: while it writes, a snapshot is read from memory; one
// that leaves memory or is deleted waits for its files, so none is lost and
// no deleted file comes back; the snapshots go in the order they were taken.
TEST(SnapshotStoreTest, AWriteUnderWayIsWaitedForWhereItsFilesCount)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const SnapshotSet entries{true, false};
    const auto listsOf = [](const QString& Text) {
        SnapshotLists l;
        l[0] = QStringList{Text};
        l[1] = QStringList{QStringLiteral("00:00:01,000 --> 00:00:02,000")};
        l[2] = QStringList{QString(kDialoguePrefix)};
        return l;
    };
    const auto txt = [&](const QString& Base) { return QFileInfo::exists(tmp.filePath(Base + ".Txt")); };
    SnapshotStore store;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> done{false};
    const auto start = [&] {
        store.StartWrite([released, &done] {
            released.wait();
            done = true;
        });
    };

    // Read while under way: the memory copy.
    store.Keep(tmp.path(), "a", entries, listsOf("A"));
    start();
    EXPECT_TRUE(store.HasPending());
    SnapshotLists read;
    QString error;
    ASSERT_TRUE(store.Read(tmp.path(), "a", entries, read, error));
    EXPECT_EQ(read[0], QStringList{"A"});
    // Deleted while under way: the delete waits, and the files stay away.
    std::thread later([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        release.set_value();
    });
    store.Delete(tmp.path(), "a");
    later.join();
    EXPECT_TRUE(done);
    EXPECT_FALSE(txt("a"));
    EXPECT_TRUE(store.FinishWrite(error));
    EXPECT_FALSE(store.HasPending());

    // Pushed out of memory while under way: its files are there to read.
    store.Keep(tmp.path(), "b", entries, listsOf("B"));
    store.StartWrite({});
    for (int i = 0; i < SnapshotStore::kKeptSnapshots; ++i)
        store.Keep(tmp.path(), QString::number(i), entries, listsOf(QString::number(i)));
    EXPECT_TRUE(txt("b"));
    ASSERT_TRUE(store.Read(tmp.path(), "b", entries, read, error));
    EXPECT_EQ(read[0], QStringList{"B"});

    // Several waiting: all written by one start, then nothing waits.
    store.StartWrite({});
    EXPECT_TRUE(store.FinishWrite(error));
    EXPECT_FALSE(store.HasPending());
    for (int i = 0; i < SnapshotStore::kKeptSnapshots; ++i)
        EXPECT_TRUE(txt(QString::number(i)));
}

// Snapshot files that cannot be written: the user is told once, and the
// steps are still undone from memory.
TEST_F(UndoTest, UnwritableSnapshotsAreUndoneFromMemory)
{
    // A file where the folder should be.
    const QString notAFolder = tmp.filePath(QStringLiteral("file"));
    ASSERT_TRUE(testsupport::WriteBytes(notAFolder, "x"));
    ed->Undo.TempDir = notAFolder;
    std::vector<DocumentState> states;
    testsupport::ScriptedMsgBox boxes({IDOK, IDOK});
    for (int i = 0; i < SnapshotStore::kKeptSnapshots + 2; ++i) {
        states.push_back(CaptureState(doc()));
        ed->UndoCommand("改", kUndoSnapshot, UndoItemKind::Snapshot);
        doc().SetItem(0, QString::number(i));
    }
    ed->Undo.WriteSnapshots();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("Undo/Redo 堆栈错误！"));
    ed->Undo.WriteSnapshots();
    EXPECT_EQ(boxes.shown().size(), 1u);
    for (auto s = states.rbegin(); s != states.rend(); ++s) {
        Action_UndoExecute(*ed);
        EXPECT_EQ(CaptureState(doc()), *s);
    }
    ed->Undo.TempDir = tmp.path();
}

TEST_F(UndoTest, UnreadableSnapshotLeavesTheDocumentAsItWas)
{
    struct Damage {
        const char* name;
        std::function<void(const QString& dir, const QString& base)> apply;
    };
    const Damage damages[] = {
        {"missing head file", [](const QString& dir, const QString& base) { QFile::remove(dir + "/" + base + ".Had"); }},
        {"time lines short of entries",
         [](const QString& dir, const QString& base) {
             testsupport::WriteBytes(dir + "/" + base + ".Tme", "\xEF\xBB\xBF" "00:00:01,000 --> 00:00:02,000\r\n");
         }},
        {"not UTF-8", [](const QString& dir, const QString& base) {
             testsupport::WriteBytes(dir + "/" + base + ".tag", "\xEF\xBB\xBF\xFF\xFE\r\n");
         }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        ed->UndoCommand("合并", kUndoSnapshot, UndoItemKind::Snapshot);
        const QString base = snapshotFiles().first().section('.', 0, 0);
        doc().DeleteEntry(0);
        doc().SetScriptHeadList(QStringList{"[Script Info]", "Title: changed"});
        doc().SubTitleFileProperties = Props(SubtitleKind::Ass, TextEncoding::Ansi);
        damage.apply(tmp.path(), base);
        const DocumentState changed = CaptureState(doc());

        testsupport::ScriptedMsgBox boxes({IDOK});
        Action_UndoExecute(*ed);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("Undo/Redo 堆栈错误！"));
        EXPECT_TRUE(boxes.shown()[0].flags & MB_ICONERROR);
        EXPECT_EQ(CaptureState(doc()), changed);
        // The record stays where it was.
        EXPECT_EQ(ed->Undo.UndoStackList.size(), 1);
        EXPECT_FALSE(redoAction().Enabled);
        EXPECT_TRUE(ed->Undo.CanUndo);
        ed->Undo.InitUndoState();
    }
}

TEST_F(UndoTest, UndoStopsAtTheSubEditorDepth)
{
    ed->UndoCommand("一", doc().Items()[0], UndoItemKind::EntryText);
    doc().SetItem(0, "a");
    ed->UndoCommand("排序", kUndoSnapshot, UndoItemKind::Snapshot);
    doc().DeleteEntry(2);
    const DocumentState atOpening = CaptureState(doc());

    // A sub-editor opens; its single-item step lies on a snapshot step.
    ed->Undo.UndoEOF = ed->Undo.UndoStackList.size();
    ed->Undo.CanRedo = false;
    doc().Selection.SetItemIndex(1);
    ed->UndoCommand("特效", doc().Items()[1], UndoItemKind::EntryText);
    doc().SetItem(1, "b");
    EXPECT_EQ(ed->Undo.UndoStackList.size(), 4);

    const std::vector<DocumentState> undone = undoAll();
    ASSERT_EQ(undone.size(), 2u);
    EXPECT_EQ(undone.back(), atOpening);
    EXPECT_EQ(ed->Undo.UndoStackList.size(), 2);
    Action_UndoExecute(*ed);
    EXPECT_EQ(CaptureState(doc()), atOpening);

    // Closed again: the earlier steps are reachable.
    ed->Undo.UndoEOF = -1;
    ed->Undo.CanRedo = true;
    EXPECT_TRUE(redoAction().Enabled);
    EXPECT_TRUE(undoAction().Enabled);
    ed->DoNotClose = 1;
    EXPECT_FALSE(undoAction().Enabled);
    EXPECT_FALSE(redoAction().Enabled);
    EXPECT_EQ(undoAction().Hint, QStringLiteral("无法撤销"));
}

TEST_F(UndoTest, SingleItemAndSnapshotCommandsAreReversible)
{
    doc().Selection.SetItemIndex(1);
    testsupport::ExpectReversible(*ed, [&] {
        ed->UndoCommand("修改文本", doc().Items()[1], UndoItemKind::EntryText);
        doc().SetItem(1, "改过的");
    });
    testsupport::ExpectReversible(*ed, [&] {
        ed->UndoCommand("删除所选字幕", kUndoSnapshot, UndoItemKind::Snapshot);
        doc().DeleteEntry(0);
        doc().SetLrcIDtagsList({});
    });
    testsupport::ExpectReversible(*ed, [&] {
        ed->UndoCommand("编辑脚本", ListText(doc().ScriptHeadList()), UndoItemKind::ScriptHead);
        doc().SetScriptHeadList(QStringList{"[Script Info]", "Title: new"});
    });
}

// An empty tag text recorded while the current entry is empty too: the
// recorded kind, not the value, decides where it goes back.
TEST_F(UndoTest, EmptyValueGoesBackToTheListItWasRecordedFrom)
{
    doc().Selection.SetItemIndex(0);
    doc().SetItem(0, QString());
    doc().SetLrcIDtagsList({});
    ed->UndoCommand("歌词标签", ListText(doc().LrcIDtagsList()), UndoItemKind::LrcIDtags);
    doc().SetLrcIDtagsList(QStringList{"[ti:新]"});
    doc().SetItem(0, "typed later");
    Action_UndoExecute(*ed);
    EXPECT_TRUE(doc().LrcIDtagsList().isEmpty());
    EXPECT_EQ(doc().Items()[0], QStringLiteral("typed later"));
}

TEST_F(UndoTest, SnapshotFilesGoWithTheirRecords)
{
    ed->UndoCommand("一", kUndoSnapshot, UndoItemKind::Snapshot);
    doc().DeleteEntry(0);
    ed->UndoCommand("二", kUndoSnapshot, UndoItemKind::Snapshot);
    doc().DeleteEntry(0);
    EXPECT_EQ(snapshotFiles().size(), 12);
    Action_UndoExecute(*ed); // adds the present state with its attachments
    EXPECT_EQ(snapshotFiles().size(), 20);
    // A new step discards the redo side and its files; being a single-item
    // step on a snapshot step, it first keeps the present state (6 files).
    ed->UndoCommand("三", doc().Items()[0], UndoItemKind::EntryText);
    EXPECT_EQ(snapshotFiles().size(), 12);
    ed->Undo.InitUndoState();
    EXPECT_TRUE(snapshotFiles().isEmpty());
    EXPECT_FALSE(undoAction().Enabled);
}

TEST_F(UndoTest, NothingIsRecordedWhenRecordingIsOff)
{
    ed->SetBatch(true);
    ed->UndoCommand("一", kUndoSnapshot, UndoItemKind::Snapshot);
    ed->SetBatch(false);
    ed->Undo.CanUndo = false;
    ed->UndoCommand("二", doc().Items()[0], UndoItemKind::EntryText);
    ed->Undo.CanUndo = true;
    doc().ClearEntries();
    doc().ModifySaved = true;
    ed->UndoCommand("三", kUndoSnapshot, UndoItemKind::Snapshot);
    EXPECT_TRUE(ed->Undo.UndoStackList.isEmpty());
    EXPECT_TRUE(snapshotFiles().isEmpty());
    EXPECT_TRUE(doc().ModifySaved);
    EXPECT_FALSE(undoAction().Enabled);
}

TEST_F(UndoTest, UndoIntoAnEmptiedDocumentAndBack)
{
    const DocumentState s0 = CaptureState(doc());
    ed->UndoCommand("删除", kUndoSnapshot, UndoItemKind::Snapshot);
    doc().ClearEntries();
    doc().SetAnnexList({});
    const DocumentState empty = CaptureState(doc());
    Action_UndoExecute(*ed);
    EXPECT_EQ(CaptureState(doc()), s0);
    Action_RedoExecute(*ed);
    EXPECT_EQ(CaptureState(doc()), empty);
}

TEST_F(UndoTest, NoSnapshotWithoutTemporaryFolder)
{
    // Without a folder for its files a snapshot would land in the working
    // directory; none is made, single-item records still are.
    const QString cwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(tmp.path()));
    {
        ComposedEditor bare;
        ASSERT_TRUE(bare.Doc.SetEntries({"x"}, {kA}, {kDialoguePrefix}));
        bare.UndoCommand("合并", kUndoSnapshot, UndoItemKind::Snapshot);
        EXPECT_TRUE(bare.Undo.UndoStackList.isEmpty());
        bare.Doc.Selection.SetItemIndex(0);
        bare.UndoCommand("修改文本", "x", UndoItemKind::Guess);
        EXPECT_EQ(bare.Undo.UndoStackList.size(), 1);
    }
    QDir::setCurrent(cwd);
    EXPECT_TRUE(snapshotFiles().isEmpty());
}

TEST_F(UndoTest, HintsNameTheStep)
{
    EXPECT_EQ(DelParentheses("合并所选字幕(&M)"), QStringLiteral("合并所选字幕"));
    EXPECT_EQ(DelParentheses("a(b)c(d"), QStringLiteral("ac"));
    EXPECT_EQ(DelParentheses("only ( open"), QStringLiteral("only ( open"));

    ed->UndoCommand("合并所选字幕(&M)", kUndoSnapshot, UndoItemKind::Snapshot);
    doc().DeleteEntry(0);
    EXPECT_EQ(undoAction().Hint, QStringLiteral("撤销 合并所选字幕"));
    EXPECT_EQ(redoAction().Hint, QStringLiteral("无法重复"));
    Action_UndoExecute(*ed);
    const Action& redo = redoAction();
    EXPECT_TRUE(redo.Enabled);
    EXPECT_EQ(redo.Hint, QStringLiteral("重复 合并所选字幕"));
    Action_RedoExecute(*ed);
    EXPECT_FALSE(redoAction().Enabled);
}

TEST_F(UndoTest, RestoreBringsBackSelectionAndEditorCaret)
{
    doc().Selection.SetSelected(0, true);
    doc().Selection.SetSelected(2, true);
    doc().Selection.SetItemIndex(2);
    ed->Undo.EditSelStart = 3;
    ed->Undo.EditSelLength = 2;
    doc().SearchList = {"1"};
    ed->UndoCommand("合并", kUndoSnapshot, UndoItemKind::Snapshot);
    doc().DeleteEntry(1);
    ed->Undo.EditSelStart = 0;
    Action_UndoExecute(*ed);
    EXPECT_EQ(doc().Selection.SelectedIndexes(), (QList<int>{0, 2}));
    EXPECT_EQ(doc().Selection.ItemIndex(), 2);
    EXPECT_EQ(ed->Undo.EditSelStart, 3);
    EXPECT_EQ(ed->Undo.EditSelLength, 2);
    EXPECT_TRUE(doc().SearchList.isEmpty());
}

// What shows the stacks (the style editor's buttons) hears of every change
// of them, and of nothing else.
TEST_F(UndoTest, EveryChangeOfTheStacksIsSignalled)
{
    QSignalSpy changed(&ed->Undo, &UndoEngine::StacksChanged);
    const struct {
        const char* step;
        std::function<void()> run;
        bool signalled;
    } steps[] = {
        {"record", [&] { ed->UndoCommand("一", kUndoSnapshot, UndoItemKind::Snapshot); }, true},
        {"record while batch", [&] {
             ed->SetBatch(true);
             ed->UndoCommand("二", kUndoSnapshot, UndoItemKind::Snapshot);
             ed->SetBatch(false);
         }, false},
        {"undo", [&] { Action_UndoExecute(*ed); }, true},
        {"undo with nothing left", [&] { Action_UndoExecute(*ed); }, false},
        {"redo", [&] { Action_RedoExecute(*ed); }, true},
        {"park", [&] { ed->Undo.SaveUndoState(); }, false},
        {"bring back", [&] { ed->Undo.LoadUndoState(); }, true},
        {"clear", [&] { ed->Undo.InitUndoState(); }, true},
    };
    for (const auto& s : steps) {
        changed.clear();
        s.run();
        EXPECT_EQ(!changed.isEmpty(), s.signalled) << s.step;
    }
}

TEST_F(UndoTest, ParkedStacksComeBackAndOneUndoRevertsTheRest)
{
    const DocumentState s0 = CaptureState(doc());
    ed->UndoCommand("标签", kUndoSnapshot, UndoItemKind::Snapshot);
    doc().SetItem(0, "x");
    ed->Undo.SaveUndoState();
    ed->UndoCommand("标签", kUndoSnapshot, UndoItemKind::Snapshot);
    doc().SetItem(1, "y");
    ed->UndoCommand("标签", kUndoSnapshot, UndoItemKind::Snapshot);
    doc().DeleteEntry(2);
    ed->Undo.LoadUndoState();
    EXPECT_EQ(ed->Undo.UndoStackList.size(), 1);
    EXPECT_EQ(snapshotFiles().size(), 6);
    Action_UndoExecute(*ed);
    EXPECT_EQ(CaptureState(doc()), s0);
}

// A file saved while the stacks were parked: brought back, the document
// still stands saved, and a step after it undone comes back to the saved
// state.
TEST_F(UndoTest, ASaveWhileParkedStaysWhereTheDocumentStands)
{
    ed->UndoCommand("标签", kUndoSnapshot, UndoItemKind::Snapshot);
    doc().SetItem(0, "x");
    ed->Undo.SaveUndoState();
    ed->UndoCommand("标签", kUndoSnapshot, UndoItemKind::Snapshot);
    doc().SetItem(1, "y");
    ed->Undo.Saved().MarkSaved(int(ed->Undo.UndoStackList.size()));
    ed->Undo.LoadUndoState();
    EXPECT_TRUE(ed->Undo.Saved().AtSavedPoint());
    ed->UndoCommand("改", kUndoSnapshot, UndoItemKind::Snapshot);
    doc().SetItem(2, "z");
    EXPECT_FALSE(ed->Undo.Saved().AtSavedPoint());
    Action_UndoExecute(*ed);
    EXPECT_TRUE(ed->Undo.Saved().AtSavedPoint());
}

// The line-break mode changes what a save writes without a report of the
// document: while it differs from the file's the document is not at the
// saved state, and chosen back it is again, whatever the stacks went
// through meanwhile (a step undone, a step that changed no list, the stacks
// emptied).
TEST_F(UndoTest, TheSavedStateComesBackWithTheLineBreakModeOfTheFile)
{
    const struct {
        const char* What;
        std::function<void(Editor&)> Meanwhile;
    } cases[] = {
        {"a step undone",
         [](Editor& Ed) {
             Ed.UndoCommand("改", kUndoSnapshot, UndoItemKind::Snapshot);
             Ed.Doc.SetItem(0, "x");
             Action_UndoExecute(Ed);
         }},
        {"a step that changed no list",
         [](Editor& Ed) { Ed.UndoCommand("样式", kUndoSnapshot, UndoItemKind::Snapshot); }},
        {"the stacks emptied", [](Editor& Ed) { Ed.Undo.InitUndoState(); }},
    };
    // Lines of one language: the soft mode joins them otherwise.
    doc().SetItem(1, "一行\\N二行");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        doc().CRType = 0;
        ed->Undo.InitUndoState();
        ed->Undo.Saved().MarkSaved(int(ed->Undo.UndoStackList.size()));
        doc().CRType = 1;
        EXPECT_FALSE(ed->Undo.Saved().AtSavedPoint());
        c.Meanwhile(*ed);
        EXPECT_FALSE(ed->Undo.Saved().AtSavedPoint());
        doc().CRType = 0;
        EXPECT_TRUE(ed->Undo.Saved().AtSavedPoint()) << "the mode chosen back";
    }
}

TEST_F(UndoTest, SingleItemValuesKeepEveryCharacter)
{
    // Control bytes of a damaged file stay inside entry texts (only CR and LF
    // end lines); the record must give them back unchanged, also after its
    // stacks were parked in files, and must not take U+0002 for a snapshot.
    const QString odd[] = {
        QStringLiteral("a") + QChar(0x0001) + QStringLiteral("b"),
        QStringLiteral("a") + QChar(0x0003) + QStringLiteral("b"),
        QStringLiteral("a") + QChar(0x0004) + QStringLiteral("b"),
        QStringLiteral("a") + QChar(0x0002) + QStringLiteral("b"),
        QString(QChar(0x0003)) + QChar(0x0001) + QChar(0x0004) + QStringLiteral("3"),
    };
    for (const QString& value : odd) {
        SCOPED_TRACE(value.toUtf8().toPercentEncoding().toStdString());
        doc().Selection.SetItemIndex(1);
        doc().SetItem(1, value);
        const DocumentState before = CaptureState(doc());
        ed->UndoCommand("修改文本", value, UndoItemKind::Guess);
        doc().SetItem(1, value + QStringLiteral("x"));
        Action_UndoExecute(*ed);
        EXPECT_EQ(CaptureState(doc()), before);
        ed->Undo.SaveUndoState();
        ed->Undo.LoadUndoState();
        Action_RedoExecute(*ed);
        EXPECT_EQ(doc().Items()[1], value + QStringLiteral("x"));
        ed->Undo.SaveUndoState();
        ed->Undo.LoadUndoState();
        Action_UndoExecute(*ed);
        EXPECT_EQ(CaptureState(doc()), before);
        ed->Undo.InitUndoState();
    }
    // The whole head text keeps its CR LF pairs as line breaks.
    const DocumentState before = CaptureState(doc());
    ed->UndoCommand("编辑脚本", ListText(doc().ScriptHeadList()), UndoItemKind::ScriptHead);
    doc().SetScriptHeadList(QStringList{"[Script Info]", "Title: new"});
    ed->Undo.SaveUndoState();
    ed->Undo.LoadUndoState();
    Action_UndoExecute(*ed);
    EXPECT_EQ(CaptureState(doc()), before);
}

TEST_F(UndoTest, SortingRecordsThroughTheEditor)
{
    ASSERT_TRUE(doc().SetEntries({"后", "前"}, {kC, kA}, {kDialoguePrefix, kDialoguePrefix}));
    const DocumentState unsorted = CaptureState(doc());
    QStringList times = doc().TimeList();
    QStringList dialogs = doc().ScriptDialogList();
    QStringList texts = doc().Items();
    ASSERT_TRUE(SortTimeList(times, dialogs, texts, "按时间排序", ed.get()));
    ASSERT_TRUE(doc().SetEntries(texts, times, dialogs));
    EXPECT_EQ(doc().Items(), (QStringList{"前", "后"}));
    Action_UndoExecute(*ed);
    EXPECT_EQ(CaptureState(doc()), unsorted);
}

} // namespace

// The lists a snapshot keeps in memory are what its files give back, and a
// file changed since it was written is read again.
TEST(SnapshotStoreTest, KeptListsEqualWhatTheFilesGiveBack)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString d = dir.path();
    const QStringList prefixes(3, QStringLiteral("Dialogue: 0,0:00:00.00,0:00:00.00,Default,,0000,0000,0000,"));
    const QStringList times = {"00:00:01,000 --> 00:00:02,000", "00:00:00,000 --> 00:00:00,000",
                               "00:00:03,000 --> 00:00:04,000"};
    const SnapshotLists cases[] = {
        {QStringList{"一", "二\\N2", "三"}, times, prefixes, {"[Script Info]", "Title: t"}, {"[ar:歌手]"},
         {"0\tComment: 0,x"}, {"fontname: a.ttf", "AAAA"}, {}},
        // Empty texts, the last one too; blanks, tabs and codes kept as they are.
        {QStringList{"", " a\t", ""}, times, prefixes, {}, {}, {}, {}, {}},
        {QStringList{"{\\i1}x{\\i0}", QString(QChar(0xFEFF)) + "bom", "\\N\\N"}, times, prefixes, {""}, {}, {},
         {}, {"picture.png", "BBBB"}},
    };
    const SnapshotSet sets[] = {{true, true}, {true, false}, {false, true}};
    SnapshotStore store;
    QStringList bases;
    int n = 0;
    for (const SnapshotLists& lists : cases) {
        for (const SnapshotSet& set : sets) {
            SCOPED_TRACE("case " + std::to_string(n));
            const QString base = QStringLiteral("~Lum%1").arg(n++);
            QString error;
            ASSERT_TRUE(store.Write(d, base, set, lists, error));
            bases << base;
            SnapshotLists kept, fromFiles;
            ASSERT_TRUE(store.Read(d, base, set, kept, error));
            SnapshotStore fresh;
            ASSERT_TRUE(fresh.Read(d, base, set, fromFiles, error));
            EXPECT_EQ(kept, fromFiles);
            for (size_t k = 0; k < lists.size(); ++k) {
                const bool covered = k >= 6 ? set.annex : set.entries;
                EXPECT_EQ(kept[k], covered ? lists[k] : QStringList()) << k;
            }
        }
    }
    // Snapshots no longer kept in memory come from their files.
    ASSERT_GT(bases.size(), SnapshotStore::kKeptSnapshots);
    SnapshotLists first;
    QString error;
    ASSERT_TRUE(store.Read(d, bases[0], {true, true}, first, error));
    EXPECT_EQ(first, cases[0]);

    // A file rewritten after the snapshot was made is what is read.
    const QString base = bases.last();
    SnapshotLists before;
    ASSERT_TRUE(store.Read(d, base, {false, true}, before, error));
    ASSERT_TRUE(WriteUndoLines(QDir(d).filePath(base + ".Grap"), {"other.png", "CCCCCC"}, error));
    SnapshotLists after;
    ASSERT_TRUE(store.Read(d, base, {false, true}, after, error));
    EXPECT_EQ(after[7], QStringList({"other.png", "CCCCCC"}));
    // Deleted, it is gone from memory as well.
    store.Delete(d, base);
    EXPECT_FALSE(store.Read(d, base, {false, true}, after, error));
}
