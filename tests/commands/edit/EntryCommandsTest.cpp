// The entry commands driven headless through an Editor: insert and append at
// both ends, erase (one entry always stays, 3D partners go along), clearing,
// merging a range, dropping empty lines, select all and invert, each change
// undone and redone.
#include "core/EntryText.h"
#include "core/MsgBox.h"
#include "core/TimeCode.h"
#include "script/DialogFields.h"
#include "editor/Editor.h"
#include "shell/Composition.h"
#include "commands/edit/EntryCommands.h"
#include "editor/UndoCommands.h"

#include "common/ReversibleCommand.h"
#include "common/ScriptedHost.h"
#include "common/TestSupport.h"
#include "common/TestText.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

using testsupport::ExpectReversible;
using testsupport::ScriptedMsgBox;

// Each test runs on its own fixture object, so it starts with a new temporary folder, a new
// scripted host and a new editor. Tests load entries with Load and then set the selection with
// Select, because most commands here act on the selected or the current entry.
class EntryCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        ed = std::make_unique<ComposedEditor>(tmp.path());
        ed->SetHosts(testsupport::HostsOf(host));
        doc().SubTitleFileProperties.Subtitles = SubtitleKind::Srt; // SRT: 384 x 288
    }
    // The editor was given hosts made from host, so it is dropped while host still exists. The
    // member order gives the same result, since ed is declared last and would be destroyed first.
    void TearDown() override { ed.reset(); }

    Document& doc() { return ed->Doc; }
    EntrySelection& sel() { return ed->Doc.Selection; }

    // Entry i: text Texts[i], shown from 1 + 2i to 2 + 2i seconds.
    void Load(const QStringList& Texts)
    {
        QStringList times;
        for (int i = 0; i < Texts.size(); ++i)
            times << TimeLine(1000 + 2000 * i, 2000 + 2000 * i);
        // A failing ASSERT leaves only this helper, not the test that called it, so the test would
        // run on with whatever entries the document then holds.
        ASSERT_TRUE(doc().SetEntries(Texts, times, QStringList(Texts.size(), kDialoguePrefix)));
    }
    // Selection and current entry are set independently: Select({}, 0) makes entry 0 current with
    // nothing selected, a state the update tests rely on.
    void Select(std::initializer_list<int> Indexes, int Current)
    {
        sel().ClearListBoxSelect();
        for (int i : Indexes)
            sel().SetSelected(i, true);
        sel().SetItemIndex(Current);
    }

    QTemporaryDir tmp;
    testsupport::ScriptedHost host;
    std::unique_ptr<Editor> ed;
};

// A new entry starts and ends where the entry before it ends. Appending after entry 0 (1000 to
// 2000) gives 2000 to 2000, and inserting before entry 2 gives 4000, the end of entry 1. Before
// the first entry there is no earlier one, so the start of the first, 1000, is used.
TEST_F(EntryCommandsTest, InsertAndAppendAtBothEndsGiveZeroLengthEntries)
{
    struct Case {
        const char* name;
        bool append;
        int current;
        int newIndex;
        QString timeLine;
    };
    const Case cases[] = {
        {"insert before the first", false, 0, 0, TimeLine(1000, 1000)},
        {"insert before the last", false, 2, 2, TimeLine(4000, 4000)},
        {"append after the first", true, 0, 1, TimeLine(2000, 2000)},
        {"append after the last", true, 2, 3, TimeLine(6000, 6000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load({"A", "B", "C"});
        // All three entries start selected, so the test can tell the loss of one selection from a
        // full clearing.
        Select({0, 1, 2}, c.current);
        int current = -1;
        QList<int> selected;
        const auto after = ExpectReversible(*ed, [&] {
            if (c.append)
                Action_AppendExecute(*ed);
            else
                Action_InsertExecute(*ed);
            // Current entry and selection are read inside the callback, straight after the
            // command, because ExpectReversible goes on to undo and redo the change.
            current = sel().ItemIndex();
            selected = sel().SelectedIndexes();
        });
        ASSERT_EQ(after.Items.size(), 4);
        EXPECT_EQ(after.Items[c.newIndex], QString());
        EXPECT_EQ(after.TimeList[c.newIndex], c.timeLine);
        EXPECT_EQ(after.ScriptDialogList[c.newIndex], DefaultScriptDialog(doc()));
        // The new entry is current and selected; only the old current entry
        // lost its selection.
        EXPECT_EQ(current, c.newIndex);
        EXPECT_TRUE(selected.contains(c.newIndex));
        // Three were selected, the old current entry drops out and the new one joins: 3 - 1 + 1 =
        // 3.
        EXPECT_EQ(selected.size(), 3);
        // Empties the undo history, so the next case starts without this one's step.
        ed->Undo.InitUndoState();
    }
}

// With no entry to take a time from, the new entry gets the blank time line. It becomes current,
// and the undo stack stays empty.
TEST_F(EntryCommandsTest, AppendIntoAnEmptyDocumentMakesTheFirstEntryWithoutAnUndoStep)
{
    doc().ClearEntries();
    Action_AppendExecute(*ed);
    ASSERT_EQ(doc().Count(), 1);
    EXPECT_EQ(doc().TimeList()[0], kBlankTimeLine);
    EXPECT_EQ(sel().ItemIndex(), 0);
    EXPECT_TRUE(ed->Undo.UndoStackList.isEmpty());
}

TEST_F(EntryCommandsTest, EraseDeletesTheSelectionAndTellsHowMany)
{
    Load({"A", "B", "C", "D"});
    Select({0, 2}, 2);
    ScriptedMsgBox boxes;
    const auto after = ExpectReversible(*ed, [&] { Action_EraseExecute(*ed); });
    EXPECT_EQ(after.Items, QStringList({"B", "D"}));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("删除所选字幕"));
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("有 2 条所选字幕被删除！"));
    EXPECT_EQ(ed->Undo.UndoHint(false), QStringLiteral("撤销 删除所选条"));
}

// Deleting everything leaves a single entry with empty text in place of the old ones. It must be
// current and selected, so that later commands still have an entry to act on.
TEST_F(EntryCommandsTest, ErasingEveryEntryKeepsOneEmptySelectedEntry)
{
    Load({"A", "B", "C"});
    Select({0, 1, 2}, 1);
    ScriptedMsgBox boxes;
    int current = -1;
    bool selected = false;
    const auto after = ExpectReversible(*ed, [&] {
        Action_EraseExecute(*ed);
        current = sel().ItemIndex();
        selected = sel().Selected(0);
    });
    EXPECT_EQ(after.Items, QStringList({QString()}));
    EXPECT_EQ(current, 0);
    EXPECT_TRUE(selected);
}

// The message still reports one deleted entry although the document is unchanged, so the box alone
// does not show that an undo step was recorded.
TEST_F(EntryCommandsTest, EraseOfTheOnlyBlankEntryChangesAndRecordsNothing)
{
    ASSERT_TRUE(doc().SetEntries({QString()}, {kBlankTimeLine}, {kDialoguePrefix}));
    Select({0}, 0);
    ScriptedMsgBox boxes;
    Action_EraseExecute(*ed);
    EXPECT_EQ(doc().Count(), 1);
    EXPECT_TRUE(ed->Undo.UndoStackList.isEmpty());
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("有 1 条所选字幕被删除！"));
}

// The sender decides only the title checked here: the same deletion of entry B is recorded under
// the name of the command that asked for it.
TEST_F(EntryCommandsTest, EraseTitlesFollowTheAskingCommand)
{
    const struct {
        ActionId sender;
        const char* title;
    } cases[] = {{ActionId::Action_Cut, "剪切所选条"}, {ActionId::Action_2DSub, "还原为2D字幕"},
                 {ActionId::Action_DelCountDown, "删除全文演唱提示行"}, {ActionId::Action_3DSub, "生成/编辑3D字幕..."},
                 {ActionId::Action_Erase, "删除所选条"}};
    for (const auto& c : cases) {
        Load({"A", "B"});
        Select({1}, 1);
        EraseExecute(*ed, c.sender);
        EXPECT_EQ(ed->Undo.UndoHint(false), QStringLiteral("撤销 ") + QString::fromUtf8(c.title));
        ed->Undo.InitUndoState();
    }
}

// A side-by-side 3D pair at 1-2 s and a flat entry; the pair's partners are
// found by their positions.
void Load3d(Document& Doc)
{
    // The two halves share one time line, and their x positions are 288 - 96 = 192 apart, half of
    // the 384 wide SRT picture. That makes them a pair without depth.
    const QString t = TimeLine(1000, 2000);
    ASSERT_TRUE(Doc.SetEntries({"{\\fscx50\\pos(96,250)}Hi", "{\\fscx50\\pos(288,250)}Hi", "Flat", "More"},
                               {t, t, TimeLine(3000, 4000), TimeLine(5000, 6000)}, QStringList(4, kDialoguePrefix)));
}

// Entries 0 and 2 are selected. Entry 1 is the partner of entry 0 and goes too, so the message
// counts 3 and only the last entry remains.
TEST_F(EntryCommandsTest, EraseInA3dDocumentTakesThePartnersAndCountsThem)
{
    Load3d(doc());
    Select({0, 2}, 0);
    ScriptedMsgBox boxes;
    const auto after = ExpectReversible(*ed, [&] { Action_EraseExecute(*ed); });
    EXPECT_EQ(after.Items, QStringList({"More"}));
    ASSERT_FALSE(boxes.shown().empty());
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("有 3 条所选字幕被删除！"));
}

TEST_F(EntryCommandsTest, ClearingTextsOrTimeLinesKeepsTheSelection)
{
    for (bool clearText : {true, false}) {
        SCOPED_TRACE(clearText ? "texts" : "time lines");
        Load({"A", "B", "C", "D"});
        Select({0, 1, 3}, 1);
        const auto after = ExpectReversible(*ed, [&] {
            clearText ? Action_ClearSelAllExecute(*ed) : Action_ClearTimeListExecute(*ed);
        });
        if (clearText) {
            EXPECT_EQ(after.Items, QStringList({"", "", "C", ""}));
        } else {
            EXPECT_EQ(after.TimeList, QStringList({kBlankTimeLine, kBlankTimeLine, TimeLine(5000, 6000), kBlankTimeLine}));
            // Clearing time lines must not touch the texts, so both lists are compared in this
            // branch.
            EXPECT_EQ(after.Items, QStringList({"A", "B", "C", "D"}));
        }
        EXPECT_EQ(sel().SelectedIndexes(), QList<int>({0, 1, 3}));
        ed->Undo.InitUndoState();
    }
}

TEST_F(EntryCommandsTest, NothingSelectedChangesAndRecordsNothing)
{
    // The first text ends in empty lines that Action_DelNullLineExecute would remove if the entry
    // were selected, so a command that ignored the selection would show up here.
    Load({"A \\N\\N", "B"});
    sel().ClearListBoxSelect();
    const auto before = testsupport::CaptureState(doc());
    Action_ClearSelAllExecute(*ed);
    Action_ClearTimeListExecute(*ed);
    Action_MergeExecute(*ed);
    Action_DelNullLineExecute(*ed);
    EraseExecute(*ed);
    EXPECT_EQ(testsupport::CaptureState(doc()), before);
    EXPECT_TRUE(ed->Undo.UndoStackList.isEmpty());
}

// The range runs from the first selected entry to the end of the run holding the next selected
// one. With 3, 6 and 7 selected it is 3 to 7, taking in the unselected 4 and 5; with 3, 4 and 8 it
// stops at 4. A single selected entry gives no range.
TEST_F(EntryCommandsTest, MergeTakesFromTheFirstSelectedToTheEndOfTheNextRun)
{
    const struct {
        std::initializer_list<int> selected;
        int first, last;
    } cases[] = {{{3, 6, 7}, 3, 7}, {{3, 4, 8}, 3, 4}, {{0, 9}, 0, 9}};
    Load({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"});
    for (const auto& c : cases) {
        Select(c.selected, 0);
        int first = -1, last = -1;
        ASSERT_TRUE(MergeRange(*ed, first, last));
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(last, c.last);
    }
    Select({4}, 4);
    int first = -1, last = -1;
    EXPECT_FALSE(MergeRange(*ed, first, last));
}

// The second text equals the first once its tags are stripped, so it is dropped and A, A, B
// becomes A\NB. The time runs from the start of entry 1, 3000, to the end of entry 3, 8000.
TEST_F(EntryCommandsTest, MergeJoinsTextsDropsARepeatedLineAndSpansTheTimes)
{
    Load({"X", "A", "{\\pos(10,10)}A", "B", "Y"});
    Select({1, 2, 3}, 2);
    const auto after = ExpectReversible(*ed, [&] { Action_MergeExecute(*ed); });
    EXPECT_EQ(after.Items, QStringList({"X", "A\\NB", "Y"}));
    EXPECT_EQ(after.TimeList[1], TimeLine(3000, 8000));
    EXPECT_EQ(after.TimeList.size(), 3);
    EXPECT_EQ(after.ScriptDialogList.size(), 3);
}

// Lines are trimmed, the full-width space included, and empty ones dropped. Entries 1 and 2 have
// nothing left and disappear with their time lines. Entry 3 is not selected and keeps its empty
// line.
TEST_F(EntryCommandsTest, DeletingEmptyLinesDropsEntriesLeftWithoutText)
{
    Load({" \\N A \\N\\N　B ", "\\N", "   ", "keep \\N\\N me", "C"});
    Select({0, 1, 2, 4}, 0);
    const auto after = ExpectReversible(*ed, [&] { Action_DelNullLineExecute(*ed); });
    EXPECT_EQ(after.Items, QStringList({"A\\NB", "keep \\N\\N me", "C"}));
    EXPECT_EQ(after.TimeList, QStringList({TimeLine(1000, 2000), TimeLine(7000, 8000), TimeLine(9000, 10000)}));
    EXPECT_EQ(ed->Undo.UndoHint(false), QStringLiteral("撤销 删除所选各条空行"));
}

TEST_F(EntryCommandsTest, DeletingEmptyLinesFromTidyEntriesRecordsNothing)
{
    Load({"A\\NB", "C"});
    Select({0, 1}, 0);
    Action_DelNullLineExecute(*ed);
    EXPECT_TRUE(ed->Undo.UndoStackList.isEmpty());
}

TEST_F(EntryCommandsTest, DeletingEmptyLinesMatchesDeletingEntryByEntry)
{
    // Every text of three entries from these pieces, with every selection
    // and an other-event line before each entry, against the entries
    // removed one at a time as they are found.
    const QStringList pieces = {"A", "", "\\N", " B \\N\\N C "};
    const QStringList others = {"Comment: 0,x", "Comment: 0,y", "Comment: 0,z"};
    // The number texts is read as three base-4 digits, one piece per entry. For example 27 gives
    // the digits 3, 2, 1, so the entries are the fourth, third and second piece. With the seven
    // masks that makes 64 * 7 = 448 cases.
    for (int texts = 0; texts < 4 * 4 * 4; ++texts) {
        for (int mask = 1; mask < 8; ++mask) {
            QStringList items;
            for (int k = 0, t = texts; k < 3; ++k, t /= 4)
                items << pieces[t % 4];
            SCOPED_TRACE(items.join(u'|').toStdString() + " mask " + std::to_string(mask));
            Load(items);
            doc().SetOtherEventsList(others, {0, 1, 2});
            sel().ClearListBoxSelect();
            // Bit k of mask selects entry k, so mask 5 selects entries 0 and 2.
            for (int k = 0; k < 3; ++k)
                sel().SetSelected(k, (mask >> k) & 1);
            sel().SetItemIndex(2);

            Document expected;
            expected.AssignFrom(doc());
            // The selection is set again by hand, so the reference does not depend on AssignFrom
            // carrying it over.
            for (int k = 0; k < 3; ++k)
                expected.Selection.SetSelected(k, (mask >> k) & 1);
            expected.Selection.SetItemIndex(2);
            // The index moves on only when an entry stays. After a deletion the next entry slides
            // into place i and must be looked at too; stepping on would skip the second of two
            // empty neighbours.
            for (int i = 0; i < expected.Count();) {
                if (!expected.Selection.Selected(i)) {
                    ++i;
                    continue;
                }
                const QString cleaned = DeleteNullLine(expected.Items()[i], true);
                if (cleaned.isEmpty()) {
                    expected.DeleteEntry(i);
                    continue;
                }
                expected.SetItem(i, cleaned);
                ++i;
            }

            Action_DelNullLineExecute(*ed);
            EXPECT_EQ(testsupport::CaptureState(doc()), testsupport::CaptureState(expected));
            // Selected entries and the current one are compared as well, because deletions shift
            // the indexes behind them.
            EXPECT_EQ(sel().SelectedIndexes(), expected.Selection.SelectedIndexes());
            EXPECT_EQ(sel().ItemIndex(), expected.Selection.ItemIndex());
            ed->Undo.InitUndoState();
        }
    }
}

// Entry 5 is both current and selected. Inverting unselects it, yet it stays current.
TEST_F(EntryCommandsTest, SelectAllAndInvertKeepTheCurrentEntry)
{
    Load({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"});
    Select({2, 5}, 5);
    Action_ReSelAllExecute(*ed);
    EXPECT_EQ(sel().SelectedIndexes(), QList<int>({0, 1, 3, 4, 6, 7, 8, 9}));
    EXPECT_EQ(sel().ItemIndex(), 5);
    Action_SelectAllExecute(*ed);
    EXPECT_EQ(sel().SelCount(), 10);
    EXPECT_EQ(sel().ItemIndex(), 5);
}

// A plain invert would select 1, 2 and 3. Entry 1 is the partner of the selected entry 0 and is
// left out.
TEST_F(EntryCommandsTest, InvertLeaves3dPartnersOfSelectedEntriesUnselected)
{
    Load3d(doc());
    Select({0}, 0);
    Action_ReSelAllExecute(*ed);
    EXPECT_EQ(sel().SelectedIndexes(), QList<int>({2, 3}));
}

// One action object is passed to each update in turn, so every call must set Enabled itself.
// Merging needs more than one selected entry, and erasing needs the list focus or batch mode.
TEST_F(EntryCommandsTest, UpdatesFollowTheSelectionAndTheListFocus)
{
    Load({"A", "B"});
    Action a;
    Select({}, 0);
    Action_SelectionNeededUpdate(*ed, a);
    EXPECT_FALSE(a.Enabled);
    Select({1}, 1);
    Action_SelectionNeededUpdate(*ed, a);
    EXPECT_TRUE(a.Enabled);
    Action_MergeUpdate(*ed, a);
    EXPECT_FALSE(a.Enabled);
    Select({0, 1}, 1);
    Action_MergeUpdate(*ed, a);
    EXPECT_TRUE(a.Enabled);

    Action_EraseUpdate(*ed, a);
    EXPECT_FALSE(a.Enabled) << "the list has no focus";
    ed->SetBatch(true);
    Action_EraseUpdate(*ed, a);
    EXPECT_TRUE(a.Enabled);
    ed->SetBatch(false);
}

// The merged text as it was first computed: every text so far stripped
// again for each entry. The reference the faster one must match.
QString MergedTextByStrippingAgain(const QStringList& Texts)
{
    // The list must not be empty, which is why the test below starts at length 1.
    QString text = Texts.first();
    for (qsizetype c = 1; c < Texts.size(); ++c) {
        // Each text is compared with everything joined so far, not with the line before it. A, A
        // gives A, but A, B, A gives A\NB\NA, because A differs from the joined A\NB.
        if (StripTags(Texts[c]) != StripTags(text))
            text += QStringLiteral("\\N") + Texts[c];
    }
    return text;
}

// Stripping each text alone is not the same as stripping the joined one: a piece ending in an open
// brace and one starting with a closing brace form a tag pair only when joined. Ten pieces in
// lists of one to four give 10 + 100 + 1000 + 10000 = 11110 lists.
TEST(MergedText, MatchesStrippingAgainOnEveryShortListOfPieces)
{
    // Plain and tagged texts, repeats, and halves of tag pairs that meet
    // only once joined; every list of one to four of them.
    const QStringList pieces = {QString(), U("甲"), U(" 甲 "), U("{\\b1}甲"), U("<i>甲</i>"), U("乙{"),
                                U("}乙"), U("<"), U("x>"), U("{\\p1}m 0 0 l 1 1{\\p0}甲")};
    const int n = int(pieces.size());
    int joined = 0;
    for (int length = 1; length <= 4; ++length) {
        int combinations = 1;
        for (int k = 0; k < length; ++k)
            combinations *= n;
        for (int code = 0; code < combinations; ++code) {
            QStringList texts;
            // The digits of code in base n pick the pieces, lowest digit first, so every list of
            // this length comes up once.
            for (int k = 0, c = code; k < length; ++k, c /= n)
                texts << pieces[c % n];
            const QString expected = MergedTextByStrippingAgain(texts);
            joined += expected.count(QStringLiteral("\\N"));
            ASSERT_EQ(MergedText(texts), expected) << texts.join(u'|').toStdString();
        }
    }
    // Guards against an empty comparison: if hardly any text were joined, the two functions could
    // agree without the joining being tested.
    EXPECT_GT(joined, 1000);
}

} // namespace
