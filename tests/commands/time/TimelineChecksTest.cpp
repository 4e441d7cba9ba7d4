// The timeline checks, sorting and the overlap repairs driven headless on
// small documents: hits, messages and SearchList of each check, the clearing
// with each side and gap, the merge with each rule and field choice, the
// stored parameters and the record text of both repairs.
#include "core/MsgBox.h"
#include "core/RegistryRoutines.h"
#include "core/TimeCode.h"
#include "editing/SyncTimeLine.h"
#include "platform/Registry.h"
#include "commands/batch/BatchSteps.h"
#include "editor/Editor.h"
#include "shell/Composition.h"
#include "commands/time/TimelineChecks.h"

#include "common/ReversibleCommand.h"
#include "common/ScriptedHost.h"
#include "common/TestSupport.h"
#include "common/TestText.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

using testsupport::ExpectReversible;
using testsupport::ScriptedMsgBox;

// Gives each test a fresh editor whose dialogs are answered by the scripted host. Load, Select and
// the Answer helpers prepare a document, its selection and the next dialog replies; the tests then
// run a check or repair and read the document, the message boxes and the stored values.
class TimelineChecksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        ed = std::make_unique<ComposedEditor>(tmp.path());
        ed->SetHosts(testsupport::HostsOf(host));
    }
    void TearDown() override
    {
        // Batch mode is ended while the editor still exists, whatever state the test left it in.
        ed->SetBatch(false);
        ed.reset();
    }
    Document& doc() { return ed->Doc; }
    void Load(const QStringList& Times, QStringList Texts = {})
    {
        // Only missing texts are filled in, as T0, T1 and so on by row, so texts given by a test
        // stay as they are.
        for (int i = Texts.size(); i < Times.size(); ++i)
            Texts << QStringLiteral("T%1").arg(i);
        QStringList dialogs;
        // The row number at the end of each dialogue field marks where an entry came from, so a
        // test can tell after a sort or merge whose fields were kept.
        for (int i = 0; i < Times.size(); ++i)
            dialogs << kDialoguePrefix + QString::number(i);
        ASSERT_TRUE(doc().SetEntries(Texts, Times, dialogs));
    }
    void Select(const QList<int>& Rows)
    {
        // Earlier selections are dropped first, so exactly the given rows end up selected.
        doc().Selection.ClearListBoxSelect();
        for (int r : Rows)
            doc().Selection.SetSelected(r, true);
    }
    // The threshold dialog answers with Rule and Ms (or cancels).
    void AnswerShowLong(bool Ok, ThresholdRule Rule = ThresholdRule::AtMost, int Ms = 0)
    {
        // The offered threshold is noted before it is overwritten, which lets a test see what was
        // remembered from the last run. The arguments are captured by value because the dialog is
        // asked after this helper has returned.
        host.OnShowLongDialog = [=, this](ShowLongQuery& q) {
            seenThreshold = q.SetTime;
            q.Rule = Rule;
            q.SetTime = Ms;
            return Ok;
        };
    }
    void AnswerClear(bool Ok, const QString& Gap, bool LastHide)
    {
        // A query with SetDefaults set is refused even when Ok is true. Gap and LastHide are
        // filled in on a refusal too, which the cancel case relies on.
        host.OnSetDelayDialog = [=](SetDelayQuery& q) {
            q.Number = Gap;
            q.LastHide = LastHide;
            return Ok && !q.SetDefaults;
        };
    }
    void SetFindInSelected(bool On) { ed->Actions.Find(QStringLiteral("Action_FindInSelected"))->Checked = On; }

    QTemporaryDir tmp;
    // Declared after tmp because its initialiser reads tmp's path, and members are built in the
    // order they are declared.
    RegistryFolderScope store{tmp.path() + QStringLiteral("/store")};
    testsupport::ScriptedHost host;
    std::unique_ptr<Editor> ed;
    // Stays at -1 until the threshold dialog is asked; no test uses a negative threshold.
    int seenThreshold = -1;
};

TEST_F(TimelineChecksTest, DurationAndIntervalChecks)
{
    // Durations 500, 300, 2000, 500; starts 0, 1000, 1300, 3300.
    Load({TimeLine(0, 500), TimeLine(1000, 1300), TimeLine(1300, 3300), TimeLine(3300, 3800)});
    // With duration true an entry's own length is measured, otherwise the distance from its start
    // to the next start: 1000, 300 and 2000 for the first three rows here. Both one-sided rules
    // include the limit, so AtMost 500 finds the two 500 ms entries, while AtLeast 2001 misses the
    // one of 2000 ms.
    struct Case {
        bool duration;
        ThresholdRule rule;
        int ms;
        QStringList hits;
        QString text;
    };
    const Case cases[] = {
        {true, ThresholdRule::AtMost, 500, {"0", "1", "3"},
         "全文中共找到 3 条显示持续时间小于或等于 500 ms 的字幕！"},
        {true, ThresholdRule::Equal, 2000, {"2"}, "全文中共找到 1 条显示持续时间等于 2000 ms 的字幕！"},
        {true, ThresholdRule::AtLeast, 2001, {}, "全文中没有找到显示持续时间大于或等于 2001 ms 的字幕！"},
        // Start to start; the last entry has no next one.
        {false, ThresholdRule::AtLeast, 1000, {"0", "2"},
         "全文中共找到 2 条相邻两条字幕间隔大于或等于 1000 ms 的字幕！"},
        {false, ThresholdRule::AtMost, 300, {"1"}, "全文中共找到 1 条相邻两条字幕间隔小于或等于 300 ms 的字幕！"},
    };
    for (const Case& c : cases) {
        ScriptedMsgBox box({IDOK});
        AnswerShowLong(true, c.rule, c.ms);
        // All rows start selected, so a selection count equal to the number of hits shows that the
        // check deselected the others, down to none when nothing was found.
        Select({0, 1, 2, 3});
        CheckThreshold(*ed, c.duration);
        EXPECT_EQ(doc().SearchList, c.hits) << c.text.toStdString();
        ASSERT_EQ(box.shown().size(), 1u);
        EXPECT_EQ(box.shown()[0].text, c.text);
        EXPECT_EQ(box.shown()[0].caption, QStringLiteral("检查时间轴"));
        EXPECT_EQ(doc().Selection.SelCount(), c.hits.size());
        if (!c.hits.isEmpty()) {
            EXPECT_EQ(doc().Selection.ItemIndex(), c.hits.first().toInt());
        }
        // The title is set only together with hits; a check that finds nothing leaves it empty.
        EXPECT_EQ(doc().SearchTitle.isEmpty(), c.hits.isEmpty());
    }
    // The thresholds are remembered per check; a cancel keeps them and
    // touches nothing.
    AnswerShowLong(false);
    // No check on four rows can produce "9", so finding it afterwards shows that the cancelled
    // runs left the list alone.
    doc().SearchList = QStringList{"9"};
    CheckThreshold(*ed, true);
    // The last accepted duration case used 2001 ms and the last interval case 300 ms. Each check
    // offers its own value again, so the two are stored apart.
    EXPECT_EQ(seenThreshold, 2001);
    CheckThreshold(*ed, false);
    EXPECT_EQ(seenThreshold, 300);
    EXPECT_EQ(doc().SearchList, QStringList{"9"});
}

TEST_F(TimelineChecksTest, InSelectedScopeLeavesOthersAlone)
{
    Load({TimeLine(0, 500), TimeLine(1000, 1300), TimeLine(1300, 3300), TimeLine(3300, 3800)});
    SetFindInSelected(true);
    Select({0, 2, 3});
    ScriptedMsgBox box({IDOK});
    // Over the full text this rule would hit entry 1, whose start is 300 ms before the next one.
    // It is not selected, so the result is empty.
    AnswerShowLong(true, ThresholdRule::Equal, 300);
    CheckThreshold(*ed, false);
    // Entry 0 is measured to entry 1, which is out of scope; 2 and 3 are
    // deselected (3, the last, is never a hit).
    EXPECT_EQ(doc().SearchList, (QStringList{}));
    EXPECT_EQ(box.shown()[0].text, QStringLiteral("所选中没有找到相邻两条字幕间隔等于 300 ms 的字幕！"));
    Select({1, 2});
    doc().Selection.SetSelected(0, false);
    AnswerShowLong(true, ThresholdRule::AtLeast, 1000);
    CheckThreshold(*ed, false);
    // Entry 1 is only 300 ms from the next start and drops out; entry 2 is 2000 ms away and stays.
    // Entry 0, at 1000 ms, would also pass but is outside the selection.
    EXPECT_EQ(doc().SearchList, QStringList{"2"});
    EXPECT_FALSE(doc().Selection.Selected(1));
}

TEST_F(TimelineChecksTest, NeighbourOverlapsAndTheClearingOffer)
{
    // 0/1 identical (partners), 1/2 touch, 3 overlaps 4.
    Load({TimeLine(1000, 2000), TimeLine(1000, 2000), TimeLine(2000, 3000), TimeLine(5000, 6500), TimeLine(6000, 7000)});
    {
        ScriptedMsgBox box({IDCANCEL});
        // The result counts the entries involved, not the pairs: 3 and 4 make one overlap and give
        // 2. Cancel declines the clearing that is offered with the message.
        EXPECT_EQ(CheckOverSubTitle(*ed), 2);
        EXPECT_EQ(doc().SearchList, (QStringList{"3", "4"}));
        EXPECT_EQ(doc().SearchTitle, QStringLiteral("重叠显示字幕"));
        EXPECT_EQ(doc().Selection.ItemIndex(), 3);
    }
    // OK hands the selection to the clearing.
    AnswerClear(true, QStringLiteral("100"), true);
    // The first OK accepts the offer to clear, the second closes the message with the result.
    ScriptedMsgBox box({IDOK, IDOK});
    ExpectReversible(*ed, [&] { Action_CheckDupExecute(*ed); });
    // Entry 3 is cut to end 100 ms before entry 4 starts: 6000 - 100 = 5900.
    EXPECT_EQ(doc().TimeList()[3], TimeLine(5000, 5900));
    ASSERT_EQ(box.shown().size(), 2u);
    EXPECT_EQ(box.shown()[0].text,
              QStringLiteral("全文中共找到 2 条与相邻条重叠显示的字幕！\r\n需要消除这些字幕重叠的状况吗?"));
    EXPECT_EQ(box.shown()[1].caption, QStringLiteral("消除字幕重叠"));
    EXPECT_EQ(box.shown()[1].text, QStringLiteral("在所选区域内共有 2 条重叠显示的字幕被处理！"));

    ScriptedMsgBox again({IDOK});
    // When this check finds nothing it leaves the selection alone, unlike the threshold checks, so
    // the row made current here must still be the only one selected.
    doc().Selection.SetItemIndex(1);
    EXPECT_EQ(CheckOverSubTitle(*ed), 0);
    EXPECT_TRUE(doc().SearchList.isEmpty());
    EXPECT_TRUE(doc().SearchTitle.isEmpty());
    EXPECT_EQ(doc().Selection.SelectedIndexes(), QList<int>{1});
}

TEST_F(TimelineChecksTest, OverlapWithCurrentCountsIdenticalLines)
{
    Load({TimeLine(1000, 2000), TimeLine(1000, 2000), TimeLine(2000, 3000), TimeLine(1500, 2500)});
    doc().Selection.SetItemIndex(0);
    ScriptedMsgBox box({IDOK});
    Action_CheckOverlapExecute(*ed);
    // Entry 1 counts although its line is identical, entry 3 overlaps from 1500, and entry 2 only
    // touches at 2000. The current entry stays selected with them but is left out of the number in
    // the message, so three rows are selected and 2 are reported.
    EXPECT_EQ(doc().Selection.SelectedIndexes(), (QList<int>{0, 1, 3}));
    EXPECT_EQ(box.shown()[0].caption, QStringLiteral("查找与本条重叠字幕"));
    EXPECT_EQ(box.shown()[0].text, QStringLiteral("有 2 条字幕与本条重叠！"));
}

TEST_F(TimelineChecksTest, OrderCheckOffersTheSortUnderOneUndoStep)
{
    Load({TimeLine(3000, 4000), TimeLine(1000, 2000), TimeLine(5000, 6000), TimeLine(1000, 2000)}, {"c", "a", "d", "b"});
    {
        ScriptedMsgBox no({IDNO});
        Action_CheckCrossExecute(*ed);
        // Entries 1 and 3 both start at 1000, after an entry with a later start (3000 and 5000),
        // so these two are the ones out of order.
        EXPECT_EQ(doc().SearchList, (QStringList{"1", "3"}));
        EXPECT_EQ(doc().SearchTitle, QStringLiteral("非顺序时间轴"));
        // This check ends on the last hit, whereas the threshold and neighbour checks make the
        // first one current.
        EXPECT_EQ(doc().Selection.ItemIndex(), 3);
    }
    ScriptedMsgBox box({IDYES});
    const auto after = ExpectReversible(*ed, [&] { Action_CheckCrossExecute(*ed); });
    EXPECT_EQ(box.shown()[0].text,
              QStringLiteral("全文中共找到 2 条显示时间顺序与文本顺序不一致的字幕！要纠正吗？"));
    // "a" and "b" have the same times and keep their document order, so the sort must be stable.
    // The dialogue fields move with their texts: "a" was row 1 and brings the suffix 1 to the top.
    EXPECT_EQ(after.Items, (QStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(after.ScriptDialogList[0], kDialoguePrefix + "1");

    // While this box is in scope it receives the messages, even though the earlier one still
    // exists.
    ScriptedMsgBox none({IDOK});
    Action_CheckCrossExecute(*ed);
    EXPECT_EQ(none.shown()[0].text, QStringLiteral("全文中没有发现显示时间顺序与文本顺序不一致的字幕！"));
}

TEST_F(TimelineChecksTest, ClearingEachSideAndGap)
{
    struct Case {
        const char* name;
        QStringList times;
        QString gap;
        bool lastHide;
        QStringList expected;
    };
    // With lastHide the earlier entry's end moves to the later start less the gap (4000 - 200 =
    // 3800); without it the later start moves to the earlier end plus the gap. When both start
    // together, the second row is treated as the earlier one: hiding cuts its end to 1000, showing
    // moves the first row to 3000 + 100 = 3100.
    const Case cases[] = {
        {"hide, gap 0", {TimeLine(1000, 5000), TimeLine(4000, 8000)}, "0", true, {TimeLine(1000, 4000), TimeLine(4000, 8000)}},
        {"show, gap 0", {TimeLine(1000, 5000), TimeLine(4000, 8000)}, "0", false, {TimeLine(1000, 5000), TimeLine(5000, 8000)}},
        {"hide, gap 200", {TimeLine(1000, 5000), TimeLine(4000, 8000)}, "200", true, {TimeLine(1000, 3800), TimeLine(4000, 8000)}},
        // A gap wider than the starts' distance leaves the earlier entry
        // with no length, never ending before it starts.
        {"hide, gap too large", {TimeLine(1000, 5000), TimeLine(4000, 8000)}, "5000", true, {TimeLine(1000, 1000), TimeLine(4000, 8000)}},
        {"show, gap too large", {TimeLine(1000, 5000), TimeLine(4000, 8000)}, "5000", false, {TimeLine(1000, 5000), TimeLine(8000, 8000)}},
        {"hide, equal starts", {TimeLine(1000, 5000), TimeLine(1000, 3000)}, "0", true, {TimeLine(1000, 5000), TimeLine(1000, 1000)}},
        {"show, equal starts", {TimeLine(1000, 5000), TimeLine(1000, 3000)}, "100", false, {TimeLine(3100, 5000), TimeLine(1000, 3000)}},
        {"empty gap reads 0", {TimeLine(1000, 5000), TimeLine(4000, 8000)}, "", true, {TimeLine(1000, 4000), TimeLine(4000, 8000)}},
        // Near the end of the day the moved start stops at the entry's end
        // (it used to wrap to the day's start).
        {"show, gap past the day's end", {TimeLine(86399000, 86399950), TimeLine(86399500, 86399990)}, "100", false,
         {TimeLine(86399000, 86399950), TimeLine(86399990, 86399990)}},
    };
    for (const Case& c : cases) {
        Load(c.times);
        Select({0, 1});
        AnswerClear(true, c.gap, c.lastHide);
        ScriptedMsgBox box({IDOK});
        const auto after = ExpectReversible(*ed, [&] { Action_NoOverExecute(*ed); });
        EXPECT_EQ(after.TimeList, c.expected) << c.name;
        // Both entries of the pair are counted, although only one of the two lines changes.
        EXPECT_EQ(box.shown()[0].text, QStringLiteral("在所选区域内共有 2 条重叠显示的字幕被处理！")) << c.name;
        // The gap is stored as the text that was typed, so an empty field is stored empty and not
        // as 0. The "x" would show up if no value had been written.
        EXPECT_EQ(RegReadStr(ClearOverlapParams::Key(), QStringLiteral("Interval"), "x"), c.gap);
        // The fallback is the opposite of the expected value, so a missing entry fails the check
        // instead of passing by chance.
        EXPECT_EQ(RegReadBool(ClearOverlapParams::Key(), QStringLiteral("LastHide"), !c.lastHide), c.lastHide);
    }
}

TEST_F(TimelineChecksTest, ClearingMovesUnselectedPartnersOnly)
{
    // 2 shares entry 0's line and is not selected: it follows. 3 is selected
    // and does not follow; once 0 has moved, 0 and 3 differ and overlap, so
    // they are a pair of their own (same start: 3 ends where 0 starts).
    Load({TimeLine(1000, 5000), TimeLine(4000, 8000), TimeLine(1000, 5000), TimeLine(1000, 5000)});
    Select({0, 1, 3});
    AnswerClear(true, "0", true);
    ScriptedMsgBox box({IDOK});
    ExpectReversible(*ed, [&] { Action_NoOverExecute(*ed); });
    // Entry 0 is cut to end at 4000 against entry 1, and entry 2 takes over the new line. Entry 0
    // then meets entry 3 with an equal start, which cuts 3 down to 1000 --> 1000.
    EXPECT_EQ(doc().TimeList(), (QStringList{TimeLine(1000, 4000), TimeLine(4000, 8000), TimeLine(1000, 4000), TimeLine(1000, 1000)}));
    // Only three rows were selected, so the count of 4 takes in entry 2, which moved along with
    // its partner.
    EXPECT_EQ(box.shown()[0].text, QStringLiteral("在所选区域内共有 4 条重叠显示的字幕被处理！"));

    // Nothing to clear: no undo step, the message says so; Cancel stores
    // the values shown and changes nothing.
    ScriptedMsgBox none({IDOK});
    const auto undoBefore = ed->Undo.UndoStackList.size();
    Action_NoOverExecute(*ed);
    EXPECT_EQ(none.shown()[0].text, QStringLiteral("在所选区域内没有找到重叠显示的字幕！"));
    EXPECT_EQ(ed->Undo.UndoStackList.size(), undoBefore);
    Load({TimeLine(1000, 5000), TimeLine(4000, 8000)});
    Select({0, 1});
    AnswerClear(false, "70", false);
    Action_NoOverExecute(*ed);
    EXPECT_EQ(doc().TimeList()[0], TimeLine(1000, 5000));
    EXPECT_EQ(RegReadStr(ClearOverlapParams::Key(), QStringLiteral("Interval"), "x"), QStringLiteral("70"));
}

TEST_F(TimelineChecksTest, MergeRulesFieldsAndOrder)
{
    const QStringList times = {TimeLine(1000, 3000), TimeLine(2000, 5000), TimeLine(4000, 6000), TimeLine(7000, 8000), TimeLine(7000, 8000)};
    // timer picks the rule for the merged line, script whose fields are kept (0 earlier, 1 later)
    // and text which text comes first. Under rule 3 the line grows from 1000-3000 to 1000-5000,
    // which then reaches entry 2 and becomes 1000-6000; with text 1 each later text is put in
    // front, giving T2, T1, T0.
    struct Case {
        const char* name;
        int timer, script, text;
        QStringList times;
        QStringList texts;
        QString firstDialog;
    };
    const Case cases[] = {
        {"0: identical only", 0, 0, 0, {TimeLine(1000, 3000), TimeLine(2000, 5000), TimeLine(4000, 6000), TimeLine(7000, 8000)},
         {"T0", "T1", "T2", "T3\\NT4"}, kDialoguePrefix + "0"},
        // The chain 0-1-2 collapses: 2 overlaps the merged line 0-1 only
        // under the rules that lengthen it.
        {"1: earlier line", 1, 0, 0, {TimeLine(1000, 3000), TimeLine(4000, 6000), TimeLine(7000, 8000)},
         {"T0\\NT1", "T2", "T3\\NT4"}, kDialoguePrefix + "0"},
        {"2: later line, later fields", 2, 1, 0, {TimeLine(4000, 6000), TimeLine(7000, 8000)},
         {"T0\\NT1\\NT2", "T3\\NT4"}, kDialoguePrefix + "2"},
        {"3: union, later text first", 3, 0, 1, {TimeLine(1000, 6000), TimeLine(7000, 8000)},
         {"T2\\NT1\\NT0", "T4\\NT3"}, kDialoguePrefix + "0"},
        {"4: intersection", 4, 0, 0, {TimeLine(2000, 3000), TimeLine(4000, 6000), TimeLine(7000, 8000)},
         {"T0\\NT1", "T2", "T3\\NT4"}, kDialoguePrefix + "0"},
    };
    for (const Case& c : cases) {
        Load(times);
        MergeOverParams p;
        p.TimerRadio = c.timer;
        p.ScriptRadio = c.script;
        p.TextRadio = c.text;
        host.OnMergeOverDialog = [p](MergeOverParams& shown, bool) {
            shown = p;
            return true;
        };
        const auto after = ExpectReversible(*ed, [&] { Action_MergeOverExecute(*ed); });
        EXPECT_EQ(after.TimeList, c.times) << c.name;
        EXPECT_EQ(after.Items, c.texts) << c.name;
        EXPECT_EQ(after.ScriptDialogList[0], c.firstDialog) << c.name;
        // No case uses -9, so reading it back would mean the rule was not stored.
        EXPECT_EQ(RegReadInt(MergeOverParams::Key(), QStringLiteral("TimerRadio"), -9), c.timer);
    }
}

TEST_F(TimelineChecksTest, MergeEdgeCases)
{
    // An empty text adds no separator.
    Load({TimeLine(1000, 3000), TimeLine(2000, 5000)}, {"a", " "});
    MergeOverParams p;
    p.TimerRadio = 3;
    EXPECT_EQ(MergeOverlaps(*ed, p), 1);
    // The single space counts as empty text, so no \N is inserted, yet the space itself is still
    // joined on: "a" and " " give "a ".
    EXPECT_EQ(doc().Items(), QStringList{"a "});

    // A negative stored rule runs rule 0 (identical lines only), never an
    // unchosen one; in a batch the stored values are used with no dialog.
    Load({TimeLine(1000, 3000), TimeLine(2000, 5000), TimeLine(2000, 5000)});
    MergeOverParams negative;
    negative.TimerRadio = -1;
    ASSERT_TRUE(negative.Save(QString()));
    ed->SetBatch(true);
    Action_MergeOverExecute(*ed);
    ed->SetBatch(false);
    // Entries 1 and 2 are identical and become one. Entry 0 overlaps them between 2000 and 3000
    // but has a different line, so rule 0 leaves it.
    EXPECT_EQ(doc().TimeList(), (QStringList{TimeLine(1000, 3000), TimeLine(2000, 5000)}));

    // Nothing overlaps: the document stays and the box says so.
    Load({TimeLine(1000, 2000), TimeLine(2000, 3000)});
    host.OnMergeOverDialog = [](MergeOverParams& shown, bool) {
        shown.TimerRadio = 3;
        return true;
    };
    ScriptedMsgBox box({IDOK});
    Action_MergeOverExecute(*ed);
    EXPECT_EQ(doc().Count(), 2);
    EXPECT_EQ(box.shown()[0].text, QStringLiteral("没有找到重叠显示的字幕！"));
}

// The repairs skip entries that cannot meet the one in hand. Here they run
// on untidy documents (out of order, reversed and very long lines, shared
// lines, some left unselected) against the plain walk over every later
// entry, which they must match exactly.
namespace {

// Writes the two times in the order given, so a start after its end gives a reversed line.
QString NaiveLine(int S, int E)
{
    return MsToTimeStr(S) + kTimeLineArrow + MsToTimeStr(E);
}

// Starts advance by less than 900 ms a row while lengths run up to 1499 ms, so neighbours overlap
// often. All randomness comes from the generator passed in, so a fixed seed gives the same lines
// again.
QStringList UntidyTimes(QRandomGenerator& Rng, int Count)
{
    QStringList times;
    int start = 0;
    for (int k = 0; k < Count; ++k) {
        start += int(Rng.bounded(900));
        // About one row in ten jumps back to a start between 0 and the current one. The upper
        // bound of bounded() is exclusive, hence the + 1, which also keeps the bound above zero
        // while start is 0.
        int s = Rng.bounded(10) == 0 ? int(Rng.bounded(start + 1)) : start;
        int e = s + int(Rng.bounded(1500));
        if (Rng.bounded(40) == 0)
            e = s + 60000; // one long line over many others
        if (Rng.bounded(40) == 0)
            std::swap(s, e); // reversed
        // Row 0 has no earlier line to copy. For a shared line the times drawn above are dropped,
        // but start has still advanced.
        if (k > 0 && Rng.bounded(8) == 0)
            times << times[int(Rng.bounded(k))]; // a shared line
        else
            times << NaiveLine(s, e);
    }
    return times;
}

// The reference for ClearOverlaps: it compares each selected entry with every selected one after
// it and changes lines as it goes, so later pairs see the results of earlier ones.
void NaiveClear(Document& Doc, int Gap, bool LastHide)
{
    const QList<int> selected = Doc.Selection.SelectedIndexes();
    auto move = [&Doc](int Index, const QString& Line) {
        // The old line is read and passed to SyncTimeLine before SetTimeLine replaces it, as the
        // row's partners can only be recognised by the line they share with it.
        Doc.SetTimeLine(Index, SyncTimeLine(Doc, Doc.TimeList()[Index], Line, true));
    };
    for (qsizetype a = 0; a < selected.size(); ++a) {
        const int i = selected[a];
        // The times are compared as text. That works because their fixed-width, zero-padded form
        // sorts in the same order as the times themselves.
        QString si = GetStartTime(Doc.TimeList()[i]), ei = GetEndTime(Doc.TimeList()[i]);
        if (!(si < ei))
            continue;
        for (qsizetype b = a + 1; b < selected.size(); ++b) {
            const int j = selected[b];
            // Read again for each pair, since an earlier move may have changed this entry as well.
            const QString lineJ = Doc.TimeList()[j];
            QString sj = GetStartTime(lineJ), ej = GetEndTime(lineJ);
            // Identical lines are partners and not an overlap. Both comparisons are strict, so an
            // entry that starts exactly where the other ends does not count.
            if (Doc.TimeList()[i] == lineJ || !(si < ej && sj < ei))
                continue;
            if (LastHide) {
                if (si < sj) {
                    // The max keeps the end from falling before the entry's own start. A negative
                    // gap leaves an overlap: with -200 the entry ends 200 ms after the later
                    // start.
                    ei = std::max(IncTimeStr(sj, -Gap), si);
                    move(i, si + kTimeLineArrow + ei);
                } else {
                    ej = std::max(IncTimeStr(si, -Gap), sj);
                    move(j, sj + kTimeLineArrow + ej);
                }
            } else if (si < sj) {
                // The sum must not wrap past midnight, because the small time that results would
                // win the min. The min itself stops the start at the entry's own end.
                sj = std::min(IncTimeStrInDay(ei, Gap), ej);
                move(j, sj + kTimeLineArrow + ej);
            } else {
                si = std::min(IncTimeStrInDay(ej, Gap), ei);
                move(i, si + kTimeLineArrow + ei);
            }
        }
    }
}

// The reference for MergeOverlaps with the default field choices: the earlier text comes first,
// and entry i takes in each later entry that meets its line as it stands at that moment.
void NaiveMerge(QStringList& Times, QStringList& Texts, int Rule)
{
    for (int i = 0; i < Times.size() - 1; ++i) {
        if (IsNullTimeLine(Times[i]))
            continue;
        int j = i + 1;
        while (j < Times.size()) {
            const QString common = IntersectTimeLine(Times[i], Times[j]);
            // j only moves forward, so an entry passed over here is not tried again for this i,
            // even if a later merge lengthens the line.
            if (common == kBlankTimeLine || (Rule == 0 && Times[i] != Times[j])) {
                ++j;
                continue;
            }
            const QString line = Rule == 2 ? Times[j] : Rule == 3 ? UnionTimeLine(Times[i], Times[j])
                                 : Rule == 4 ? common
                                             : Times[i];
            Texts[i] += QStringLiteral("\\N") + Texts[j];
            Times[i] = line;
            // j is not advanced after the removal because the next entry has moved into its place.
            // The text and the new line were taken from entry j before this point.
            Times.removeAt(j);
            Texts.removeAt(j);
        }
    }
}

} // namespace

TEST_F(TimelineChecksTest, RepairsMatchTheWalkOverEveryLaterEntry)
{
    QRandomGenerator rng(7);
    // Twelve rounds pair each of the three gaps with both sides twice, and run each of the five
    // merge rules at least twice.
    for (int round = 0; round < 12; ++round) {
        const QStringList times = UntidyTimes(rng, 150);
        QList<int> rows;
        // About one row in six stays unselected, so the clearing also meets partners that have to
        // follow a moved line.
        for (int k = 0; k < times.size(); ++k)
            if (rng.bounded(6) != 0)
                rows << k;
        const int gap = QList<int>{0, 150, -200}[round % 3];
        const bool lastHide = round % 2 == 0;

        Load(times);
        Select(rows);
        // The reference walk gets its own editor and folder, filled with the same entries and
        // selection, so neither run can affect the other.
        QTemporaryDir otherTmp;
        ComposedEditor other(otherTmp.path());
        ASSERT_TRUE(other.Doc.SetEntries(doc().Items(), times, doc().ScriptDialogList()));
        for (int r : rows)
            other.Doc.Selection.SetSelected(r, true);
        ClearOverlaps(*ed, gap, lastHide, QStringLiteral("clear"));
        NaiveClear(other.Doc, gap, lastHide);
        EXPECT_EQ(doc().TimeList(), other.Doc.TimeList()) << "clearing, round " << round;

        const int rule = round % 5;
        // The clearing has changed the times, so the merge starts again from the untouched ones.
        Load(times);
        MergeOverParams p;
        p.TimerRadio = rule;
        MergeOverlaps(*ed, p);
        QStringList naiveTimes = times, naiveTexts;
        for (int k = 0; k < times.size(); ++k)
            naiveTexts << QStringLiteral("T%1").arg(k);
        NaiveMerge(naiveTimes, naiveTexts, rule);
        EXPECT_EQ(doc().TimeList(), naiveTimes) << "merge rule " << rule;
        EXPECT_EQ(doc().Items(), naiveTexts) << "merge rule " << rule;
    }
}

TEST_F(TimelineChecksTest, RecordTextOfBothRepairs)
{
    Load({TimeLine(1000, 2000)});
    ClearOverlapParams c;
    c.Interval = QStringLiteral("250");
    c.LastHide = false;
    ASSERT_TRUE(c.Save(QStringLiteral("[3]")));
    // The suffix is appended to each value name both when saving and when recording, so the step
    // finds its own values. Text is written under Ns, the switch under Nb as 0, and the merge
    // choices below under Ni, including ScriptRadio, which was left at its default of 0.
    EXPECT_EQ(RecordBatchStep(*ed, QStringLiteral("Action_NoOver"), QStringLiteral("[3]")),
              QStringLiteral("Software\\Lumetra\\DialogsParameter\\ClearOverlap\\Ns\tInterval[3]\t250"
                             "\\Nb\tLastHide[3]\t0"));
    MergeOverParams m;
    m.TimerRadio = 4;
    m.TextRadio = 1;
    ASSERT_TRUE(m.Save(QStringLiteral("[2]")));
    EXPECT_EQ(RecordBatchStep(*ed, QStringLiteral("Action_MergeOver"), QStringLiteral("[2]")),
              QStringLiteral("Software\\Lumetra\\DialogsParameter\\MergeOver\\Ni\tTimerRadio[2]\t4"
                             "\\Ni\tScriptRadio[2]\t0\\Ni\tTextRadio[2]\t1"));
    EXPECT_TRUE(DeclaredAsParameterCommand<ClearOverlapParams>());
    EXPECT_TRUE(DeclaredAsParameterCommand<MergeOverParams>());
}

} // namespace
