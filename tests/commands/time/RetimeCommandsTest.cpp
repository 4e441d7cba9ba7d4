// The overlong-line search, the duration change, the rescale of a run and the
// frame-rate change driven headless on small documents: results, messages,
// undo and the stored parameters.
#include "core/MsgBox.h"
#include "core/TimeCode.h"
#include "platform/Registry.h"
#include "editor/Editor.h"
#include "shell/Composition.h"
#include "commands/time/RetimeCommands.h"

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

// Stands in for the editor's dialogs. A test assigns OnTwoTime to play the user in the two-time
// dialog; while it is empty, InputTimeDialog returns false, the same answer as a cancelled dialog.
// The other dialog callbacks used below come from ScriptedHost.
class Host : public testsupport::ScriptedHost {
public:
    std::function<bool(TwoTimeQuery&)> OnTwoTime;
    bool InputTimeDialog(TwoTimeQuery& Q) override { return OnTwoTime && OnTwoTime(Q); }
};

// Gives each test a fresh editor over its own temporary folder and registry store, so parameters
// stored by one test cannot reach the next. Member order matters: store takes its path from tmp,
// and ed is declared last because it works with the host set before it.
class RetimeCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        ed = std::make_unique<ComposedEditor>(tmp.path());
        ed->SetHosts(testsupport::HostsOf(host));
    }
    // Batch mode is switched off here as well as in the tests, because a failed ASSERT leaves a
    // test body early and would skip its own reset. The editor goes first, while the host, the
    // store and the folder still exist.
    void TearDown() override
    {
        ed->SetBatch(false);
        ed.reset();
    }
    Document& doc() { return ed->Doc; }
    // Replaces the whole document. Rows without a given text get T0, T1 and so on by row number,
    // and each row gets an empty dialog string, so the three lists have equal length. The ASSERT
    // only leaves this helper: a test goes on after a failed load.
    void Load(const QStringList& Times, QStringList Texts = {})
    {
        for (int i = Texts.size(); i < Times.size(); ++i)
            Texts << QStringLiteral("T%1").arg(i);
        QStringList dialogs;
        for (int i = 0; i < Times.size(); ++i)
            dialogs << QString();
        ASSERT_TRUE(doc().SetEntries(Texts, Times, dialogs));
    }
    // Makes Rows (zero-based) the entire selection. Clearing first matters because the tests call
    // this several times on one document.
    void Select(const QList<int>& Rows)
    {
        doc().Selection.ClearListBoxSelect();
        for (int r : Rows)
            doc().Selection.SetSelected(r, true);
    }

    QTemporaryDir tmp;
    // Must stay below tmp, since members are initialised in declaration order and this one reads
    // tmp.path().
    RegistryFolderScope store{tmp.path() + QStringLiteral("/store")};
    Host host;
    std::unique_ptr<Editor> ed;
};

// Exactly fifteen characters of one UTF-16 unit each, so it just fills the limit of 15, and left()
// and mid() on it cut by whole characters.
const QString kCn15 = QStringLiteral("一二三四五六七八九十一二三四五");

// The limit is given in Chinese characters, and Latin letters count half: at 15, thirty letters
// fit and the thirty-first is over. With onlyCn set, a purely Latin line of forty letters is not
// over.
TEST_F(RetimeCommandsTest, MeasureLineLimits)
{
    const QString latin30 = QString(30, u'a');
    struct Case {
        QString line;
        int max;
        bool onlyCn;
        bool over;
        // 1-based position where the line would be broken. For Chinese text it is the first unit
        // of the rest, so 16 leaves a head of 15; for Latin text it is the blank itself. 0 means
        // no place to break was found.
        int cut;
    };
    // In the blank case, 27 letters put the blanks at 28, 31 and 35; 28 is too early, so the cut
    // is 31. In the surrogate cases, 14 characters put the pair at 15 and 16, where a cut at 16
    // would split it, so the cut moves to 15; with 13 characters the pair ends at 15 and 16
    // stands.
    const Case cases[] = {
        {kCn15, 15, false, false, 16},
        {kCn15 + QStringLiteral("六"), 15, false, true, 16},
        {latin30, 15, false, false, 0},
        {latin30 + QStringLiteral("a"), 15, false, true, 0},
        // First blank at or after position 29 (1-based).
        {QString(27, u'a') + QStringLiteral(" bb ccc dddd"), 15, false, true, 31},
        {QString(30, u'a') + QStringLiteral(" bbbbbbbbb"), 15, false, true, 31},
        {QString(40, u'a'), 15, true, false, 0},
        // Lengths count UTF-16 units; a cut inside a character outside the
        // basic plane goes in front of it, so the head stays within the limit.
        {kCn15.left(14) + U("𠮷五"), 15, false, true, 15},
        {kCn15.left(13) + U("𠮷五"), 15, false, true, 16},
        {kCn15.left(14) + U("😀尾"), 15, false, true, 15},
    };
    for (const Case& c : cases) {
        const TooLongLine m = MeasureLine(c.line, c.max, c.onlyCn);
        EXPECT_EQ(m.Over, c.over) << qPrintable(c.line);
        // Cut is compared when the line is over or a position is expected. For lines that fit and
        // have 0 in the table, its value is left open.
        if (c.over || c.cut) {
            EXPECT_EQ(m.Cut, c.cut) << qPrintable(c.line);
        }
    }
}

// Runs the search on a two-row document and checks the rewritten text, the reported rows and that
// the short second row is left alone. The limit is not set here, so the expected breaks depend on
// the default of 15.
TEST_F(RetimeCommandsTest, OverlongLinesAreBrokenKeepingTagsAndOtherLines)
{
    const QString cn20 = kCn15 + QStringLiteral("甲乙丙丁戊");
    // Forty characters need two breaks: 15, 15 and a rest of 10. The rest after a break is
    // therefore measured again until it fits.
    const QString cn40 = cn20 + cn20;
    const QString latin = QString(28, u'a') + QStringLiteral(" bbbb cccc");
    struct Case {
        QString text;
        bool autoCr;
        QString after;
        // Whether row 0 is reported. This is independent of a change in the text: with autoCr off,
        // the long line is still a hit but stays as it was.
        bool hit;
    };
    const Case cases[] = {
        {cn20, true, kCn15 + QStringLiteral("\\N甲乙丙丁戊"), true},
        {cn40, true, kCn15 + "\\N" + QStringLiteral("甲乙丙丁戊") + kCn15.left(10) + "\\N" + kCn15.mid(10) +
                         QStringLiteral("甲乙丙丁戊"), true},
        // Tags keep their places and do not count.
        {QStringLiteral("{\\i1}") + cn20 + QStringLiteral("{\\i0}"), true,
         QStringLiteral("{\\i1}") + kCn15 + QStringLiteral("\\N甲乙丙丁戊{\\i0}"), true},
        {QStringLiteral("{\\b1}") + kCn15 + QStringLiteral("{\\b0}"), true,
         QStringLiteral("{\\b1}") + kCn15 + QStringLiteral("{\\b0}"), false},
        // Only the over line breaks; an equal short line elsewhere stays.
        {QStringLiteral("短\\N") + cn20, true, QStringLiteral("短\\N") + kCn15 + QStringLiteral("\\N甲乙丙丁戊"), true},
        // Latin: cut at the first blank from position 29, the blank dropped.
        {latin, true, QString(28, u'a') + QStringLiteral("\\Nbbbb cccc"), true},
        {cn20, false, cn20, true},
        // A character outside the basic plane at the cut goes whole to the next line.
        {kCn15.left(14) + U("𠮷五六"), true, kCn15.left(14) + U("\\N𠮷五六"), true},
        {kCn15.left(14) + U("😀") + kCn15, true, kCn15.left(14) + U("\\N😀") + kCn15.left(13) + U("\\N") + kCn15.mid(13),
         true},
    };
    for (const Case& c : cases) {
        Load({TimeLine(0, 1000), TimeLine(1000, 2000)}, {c.text, QStringLiteral("短")});
        SearchTooLongParams p;
        p.AutoCR = c.autoCr;
        const QList<int> hits = SearchTooLong(*ed, p);
        EXPECT_EQ(doc().Items()[0], c.after) << qPrintable(c.text);
        EXPECT_EQ(hits, c.hit ? QList<int>{0} : QList<int>{}) << qPrintable(c.text);
        EXPECT_EQ(doc().Items()[1], QStringLiteral("短"));
    }
}

// Drives the same search through its action, with the dialog and the message box answered by
// script. The seventeen characters are two over the limit, so one line is found and broken.
TEST_F(RetimeCommandsTest, OverlongCommandIsReversibleAndReports)
{
    Load({TimeLine(0, 1000)}, {kCn15 + QStringLiteral("六七")});
    // The query arrives filled from the parameters. As the store is new, these are the defaults:
    // 15 characters, with line breaking switched on.
    host.OnSetDelayDialog = [](SetDelayQuery& q) {
        EXPECT_EQ(q.Number, QStringLiteral("15"));
        EXPECT_TRUE(q.CRChecked);
        return true;
    };
    ScriptedMsgBox box({IDOK});
    QStringList found;
    QString title;
    ExpectReversible(*ed, [&] {
        ed->Actions.Execute(QStringLiteral("Action_SearchTooLong"));
        // Copied inside the lambda so that the checks below see the search results as the command
        // left them, whatever the reversibility helper does to the document afterwards.
        found = doc().SearchList;
        title = doc().SearchTitle;
    });
    // An ASSERT, not an EXPECT, because the next line indexes the first box and must not run on an
    // empty list.
    ASSERT_EQ(box.shown().size(), 1u);
    EXPECT_EQ(box.shown()[0].text,
              QStringLiteral("全文中共找到 1 条字数超过 15 汉字宽度的字幕！并已按限定自动换行。"));
    EXPECT_EQ(found, QStringList{"0"});
    EXPECT_EQ(title, QStringLiteral("超长字幕行"));
}

// With SaveBatchCmd set, the command writes its parameters out as text for a batch list. After the
// key path come entries separated by \N, each holding a type letter, a name with the action number
// appended (LineMax becomes LineMax3) and a value, divided by tabs. True is written as -1 and
// false as 0.
TEST_F(RetimeCommandsTest, OverlongRecordTextAndBatchUseStoredValues)
{
    ed->BatchCtx.SaveBatchCmd = true;
    ed->BatchCtx.ActionNumber = QStringLiteral("3");
    ed->Actions.Execute(QStringLiteral("Action_SearchTooLong"));
    EXPECT_EQ(ed->BatchCtx.BatchRegStr,
              QStringLiteral("Software\\Lumetra\\DialogsParameter\\SearchTooLong\\Ni\tLineMax3\t15\\Nb\tAutoCR3\t-1"
                             "\\Nb\tOnlyCn3\t0"));
    EXPECT_TRUE(DeclaredAsParameterCommand<SearchTooLongParams>());
    EXPECT_TRUE(DeclaredAsParameterCommand<ChangeShowTimeParams>());
    EXPECT_TRUE(DeclaredAsParameterCommand<ChangeFpsParams>());
}

// Method 0 takes the duration change in milliseconds, method 1 in percent of the current duration;
// sh moves the whole line.
TEST_F(RetimeCommandsTest, DurationChange)
{
    struct Case {
        int method, d, sh;
        QString before, after, msg;
    };
    // A percentage is rounded half to even on the added part: 10% of 1005 is 100.5 and adds 100,
    // while 10% of 1015 is 101.5 and adds 102. A shortened line ends no earlier than it starts, so
    // -150% leaves 1000 to 1000. A line moved before zero has only its start held at 0, so 1000 to
    // 3000 moved by -2000 becomes 0 to 1000.
    const Case cases[] = {
        {0, 500, 0, TimeLine(1000, 3000), TimeLine(1000, 3500), "已将所选的 1 条字幕每条的显示持续时长增加了 500ms"},
        {1, 10, 0, TimeLine(0, 1005), TimeLine(0, 1105), "已将所选的 1 条字幕每条的显示持续时长增加了 10%"},
        {1, 10, 0, TimeLine(0, 1015), TimeLine(0, 1117), "已将所选的 1 条字幕每条的显示持续时长增加了 10%"},
        {1, -150, 0, TimeLine(1000, 3000), TimeLine(1000, 1000), "已将所选的 1 条字幕每条的显示持续时长减少了 150%"},
        {0, 0, -2000, TimeLine(1000, 3000), TimeLine(0, 1000), "已将所选的 1 条字幕每条的0ms\r\n显示时间提前了 2000ms"},
        {0, 0, 300, TimeLine(1000, 3000), TimeLine(1300, 3300), "已将所选的 1 条字幕每条的0ms\r\n显示时间延迟了 300ms"},
        {0, -5000, 0, TimeLine(1000, 3000), TimeLine(1000, 1000), "已将所选的 1 条字幕每条的显示持续时长减少了 5000ms"},
    };
    for (const Case& c : cases) {
        Load({c.before, TimeLine(5000, 6000)});
        Select({0});
        host.OnChangeShowTimeDialog = [&c](ChangeShowTimeParams& p, bool) {
            p.Method = c.method;
            p.Duration = c.d;
            p.ShowTime = c.sh;
            return true;
        };
        ScriptedMsgBox box({IDOK});
        if (c.before != c.after)
            ExpectReversible(*ed, [&] { ed->Actions.Execute(QStringLiteral("Action_ChangeShowTime")); });
        // The reversibility helper leaves the document in the changed state, so the result can be
        // checked after it.
        EXPECT_EQ(doc().TimeList()[0], c.after);
        EXPECT_EQ(doc().TimeList()[1], TimeLine(5000, 6000));
        ASSERT_EQ(box.shown().size(), 1u);
        EXPECT_EQ(box.shown()[0].text, c.msg);
        // Reads the parameters back without an action number, to show that the values entered in
        // the dialog were stored and that undo does not take them back.
        ChangeShowTimeParams stored;
        stored.Load(QString());
        EXPECT_EQ(stored.Duration, c.d);
    }
}

// A change taking a time past 23:59:59,999 would wrap it to the start of the
// day: the command refuses with a message (logged in a batch run) and
// nothing changes.
TEST_F(RetimeCommandsTest, DurationChangePastTheEndOfTheDayIsRefused)
{
    const QString last = QStringLiteral("23:59:58,000 --> 23:59:59,500");
    // Ends 99 ms before the end of the day, so a lengthening or delay of 499 ms would push it
    // over. The accepted cases thus prove that unselected rows do not count towards the limit.
    const QString other = QStringLiteral("23:59:59,000 --> 23:59:59,900"); // not selected
    struct Case {
        const char* name;
        int method, d, sh;
        bool batch;
        const char* after; // null: refused
    };
    // The selected late line ends at 23:59:59,500, so 499 ms is the largest change that fits. 200
    // percent of its 1500 ms adds 3000 ms and passes midnight.
    const Case cases[] = {
        {"longer", 0, 2000, 0, false, nullptr},
        {"later", 0, 0, 2000, false, nullptr},
        {"longer by percent", 1, 200, 0, false, nullptr},
        {"later in a batch run", 0, 0, 2000, true, nullptr},
        {"longer up to the last millisecond", 0, 499, 0, false, "23:59:58,000 --> 23:59:59,999"},
        {"later up to the last millisecond", 0, 0, 499, false, "23:59:58,499 --> 23:59:59,999"},
        {"later in a batch run, just under", 0, 0, 499, true, "23:59:58,499 --> 23:59:59,999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load({TimeLine(1000, 2000), last, other});
        // Row 0 has plenty of room. It is selected to show that a refusal is all or nothing: one
        // line that does not fit keeps the others unchanged too.
        Select({0, 1});
        ChangeShowTimeParams p;
        p.Method = c.method;
        p.Duration = c.d;
        p.ShowTime = c.sh;
        // A batch run opens no dialog and reads its parameters from the store under the action
        // number, so they are saved there first. The message log is emptied because earlier cases
        // share the same editor.
        if (c.batch) {
            ed->BatchCtx.ActionNumber = QStringLiteral("1");
            ASSERT_TRUE(p.Save(ed->BatchCtx.ActionNumber));
            ed->BatchCtx.MsgBoxList.clear();
            ed->SetBatch(true);
        } else {
            host.OnChangeShowTimeDialog = [&p](ChangeShowTimeParams& q, bool) {
                q = p;
                return true;
            };
        }
        // Set after loading, so that a refused command can be shown to leave the document marked
        // as saved.
        doc().ModifySaved = true;
        ScriptedMsgBox box({IDOK});
        ed->Actions.Execute(QStringLiteral("Action_ChangeShowTime"));
        // Batch mode and the action number are reset before the checks, so the next case can run
        // interactively again.
        ed->SetBatch(false);
        ed->BatchCtx.ActionNumber.clear();
        const QString refusal = QStringLiteral("改变后的时间将超过 24 小时，字幕未作改变。");
        QStringList said;
        for (const auto& b : box.shown())
            said << b.text;
        // Batch messages go to a log with a three-character prefix. Removing it lets both ways of
        // running share the checks below.
        if (c.batch) {
            EXPECT_TRUE(said.isEmpty()) << "a batch run shows no box";
            said = ed->BatchCtx.MsgBoxList.filter(QStringLiteral("信息："));
            for (QString& t : said)
                t.remove(0, 3);
        }
        // An accepted change also reports exactly one message, so the count holds for both
        // outcomes and only the text tells them apart.
        ASSERT_EQ(said.size(), 1);
        if (!c.after) {
            EXPECT_EQ(said[0], refusal);
            EXPECT_EQ(doc().TimeList(), QStringList({TimeLine(1000, 2000), last, other}));
            EXPECT_TRUE(ed->Undo.UndoStackList.isEmpty());
            EXPECT_TRUE(doc().ModifySaved);
        } else {
            EXPECT_NE(said[0], refusal);
            EXPECT_EQ(doc().TimeList()[1], QString::fromLatin1(c.after));
            EXPECT_EQ(doc().TimeList()[2], other);
        }
        // Empties the undo history, because the next refused case expects to find no step at all.
        ed->Undo.InitUndoState();
    }
}

// Two language versions of the same lines may stand one after the other or interleaved. In both
// forms the repeats are set aside, and the first copies and the repeats must each be in order on
// their own. The last list has no repeats and is simply out of order.
TEST_F(RetimeCommandsTest, OrderTestSetsBilingualRepeatsAside)
{
    const QString a = TimeLine(0, 1000), b = TimeLine(2000, 3000), c = TimeLine(4000, 5000);
    EXPECT_TRUE(TimeListIsSorted({a, b, c}));
    EXPECT_TRUE(TimeListIsSorted({a, b, c, a, b, c}));
    EXPECT_TRUE(TimeListIsSorted({a, a, b, b, c, c}));
    EXPECT_FALSE(TimeListIsSorted({a, c, b}));
}

// The order test as it was first written (each entry's next repeat taken
// aside, one search after another): the reference the faster one must match.
bool TimeListIsSortedByRepeatedSearch(const QStringList& TimeList)
{
    QStringList a = TimeList;
    QStringList b;
    for (qsizetype i = 0; i < a.size() - 1; ++i) {
        const qsizetype p = a.indexOf(a[i], i + 1);
        if (p > i)
            b.append(a.takeAt(p));
    }
    return IsListSorted(a) && IsListSorted(b);
}

TEST_F(RetimeCommandsTest, OrderTestMatchesRepeatedSearchOnEverySmallList)
{
    // Every list of up to seven time lines drawn from three (bilingual
    // partners repeat a line, some three or four times), both answers seen.
    const QStringList lines = {TimeLine(0, 1000), TimeLine(2000, 3000), TimeLine(4000, 5000)};
    int sorted = 0, unsorted = 0;
    for (int length = 0; length <= 7; ++length) {
        int combinations = 1;
        for (int k = 0; k < length; ++k)
            combinations *= int(lines.size());
        for (int code = 0; code < combinations; ++code) {
            QStringList list;
            for (int k = 0, c = code; k < length; ++k, c /= int(lines.size()))
                list << lines[c % lines.size()];
            const bool expected = TimeListIsSortedByRepeatedSearch(list);
            (expected ? sorted : unsorted) += 1;
            EXPECT_EQ(TimeListIsSorted(list), expected) << list.join(u' ').toStdString();
        }
    }
    // Guards the comparison itself: it would prove little if nearly all lists gave the same
    // answer.
    EXPECT_GT(sorted, 100);
    EXPECT_GT(unsorted, 100);
}

// Covers finding the run and scaling it, first through the action and then by a direct call.
TEST_F(RetimeCommandsTest, ScaleRun)
{
    Load({TimeLine(0, 500), TimeLine(10000, 12000), TimeLine(20000, 22000), TimeLine(30000, 32000), TimeLine(50000, 51000), TimeLine(60000, 61000),
          TimeLine(70000, 71000)});
    Select({1, 2, 3, 4, 5, 6});
    int S = -1, T = -1;
    ASSERT_TRUE(FindScaleRun(*ed, S, T));
    EXPECT_EQ(S, 1);
    EXPECT_EQ(T, 6);
    // The run ends at the first gap: row 5 is selected, but row 4 is not, so only rows 1 to 3 are
    // scaled.
    Select({1, 2, 3, 5});
    ASSERT_TRUE(FindScaleRun(*ed, S, T));
    EXPECT_EQ(T, 3);
    // Both times in the dialog are start times: EndTime is the start of the last row in the run,
    // not the moment it disappears.
    host.OnTwoTime = [](TwoTimeQuery& q) {
        EXPECT_EQ(q.BeginTime, MsToTimeStr(10000));
        EXPECT_EQ(q.EndTime, MsToTimeStr(30000));
        q.EndTime = MsToTimeStr(40000);
        return true;
    };
    ExpectReversible(*ed, [&] { ed->Actions.Execute(QStringLiteral("Action_SelScaleChange")); });
    // The span grows from 20 s to 30 s, so each distance from 10000 is multiplied by 1.5: 12000
    // becomes 13000, 20000 becomes 25000 and 32000 becomes 43000. Lines outside the run keep their
    // times, even where the stretched run now comes close to them.
    EXPECT_EQ(doc().TimeList().mid(0, 5),
              (QStringList{TimeLine(0, 500), TimeLine(10000, 13000), TimeLine(25000, 28000), TimeLine(40000, 43000), TimeLine(50000, 51000)}));
    // Begin moved 1 s later: shift first, then scale to the end.
    Load({TimeLine(10000, 12000), TimeLine(20000, 22000), TimeLine(30000, 32000)});
    Select({0, 1, 2});
    // The shift gives starts of 11000, 21000 and 31000. Stretching 20 s to 30 s around 11000 then
    // gives 26000 for the middle start and 44000 for the last end.
    ASSERT_TRUE(ScaleRun(*ed, 0, 2, MsToTimeStr(11000), MsToTimeStr(41000)));
    EXPECT_EQ(doc().TimeList(), (QStringList{TimeLine(11000, 14000), TimeLine(26000, 29000), TimeLine(41000, 44000)}));
}

TEST_F(RetimeCommandsTest, ScaleRefusals)
{
    // The first three rows start together, so the run has a span of zero and no scale factor
    // exists.
    Load({TimeLine(10000, 12000), TimeLine(10000, 12000), TimeLine(10000, 13000), TimeLine(20000, 21000)});
    Select({0, 1, 2});
    host.OnTwoTime = [](TwoTimeQuery& q) {
        q.EndTime = MsToTimeStr(40000);
        return true;
    };
    {
        // No span: refused with a message, nothing changed.
        ScriptedMsgBox box({IDOK});
        const QStringList before = doc().TimeList();
        ed->Actions.Execute(QStringLiteral("Action_SelScaleChange"));
        EXPECT_EQ(doc().TimeList(), before);
        ASSERT_EQ(box.shown().size(), 1u);
        EXPECT_EQ(box.shown()[0].text, QStringLiteral("所选区域的开始条与结束条显示时间相同，无法缩放。"));
    }
    // An end at or before the begin: refused before anything changes.
    Load({TimeLine(10000, 12000), TimeLine(20000, 22000), TimeLine(30000, 32000)});
    // One end lies before the begin and one exactly on it; both must be refused.
    for (const int endMs : {9684, 10000}) {
        SCOPED_TRACE(endMs);
        Select({0, 1, 2});
        // The dialog comes back with what was typed; the second time it is
        // cancelled.
        QStringList shownEnds;
        host.OnTwoTime = [endMs, &shownEnds](TwoTimeQuery& q) {
            shownEnds << q.EndTime;
            q.EndTime = MsToTimeStr(endMs);
            return shownEnds.size() == 1;
        };
        ScriptedMsgBox box({IDOK});
        const QStringList before = doc().TimeList();
        // Counted here and compared afterwards, so the check does not depend on the history being
        // empty.
        const qsizetype steps = ed->Undo.UndoStackList.size();
        ed->Actions.Execute(QStringLiteral("Action_SelScaleChange"));
        EXPECT_EQ(shownEnds, (QStringList{MsToTimeStr(30000), MsToTimeStr(endMs)}));
        EXPECT_EQ(doc().TimeList(), before);
        EXPECT_EQ(ed->Undo.UndoStackList.size(), steps);
        ASSERT_EQ(box.shown().size(), 1u);
        EXPECT_EQ(box.shown()[0].text, QStringLiteral("所选区域结束条的显示时间必须晚于开始条的显示时间，无法缩放。"));
        // The function refuses the same times when called directly, so the rule does not rest on
        // the dialog loop alone.
        EXPECT_FALSE(ScaleRun(*ed, 0, 2, MsToTimeStr(10000), MsToTimeStr(endMs)));
        EXPECT_EQ(doc().TimeList(), before);
    }
    Load({TimeLine(10000, 12000), TimeLine(10000, 12000), TimeLine(10000, 13000), TimeLine(20000, 21000)});
    // Two selected rows are too few, and three with a gap are not a run. Each has its own message.
    Select({0, 1});
    {
        ScriptedMsgBox box({IDOK});
        ed->Actions.Execute(QStringLiteral("Action_SelScaleChange"));
        ASSERT_EQ(box.shown().size(), 1u);
        EXPECT_EQ(box.shown()[0].text, QStringLiteral("请选择缩放区域！缩放区域应包括连续三条以上的所选字幕。"));
    }
    Select({0, 1, 3});
    {
        ScriptedMsgBox box({IDOK});
        ed->Actions.Execute(QStringLiteral("Action_SelScaleChange"));
        ASSERT_EQ(box.shown().size(), 1u);
        EXPECT_EQ(box.shown()[0].text, QStringLiteral("所选区域应包括连续三条以上的所选字幕。"));
    }
    // The middle row starts after the last one, so the run is out of order although its first and
    // last starts differ. The command asks first, and answering with cancel leaves the times
    // alone.
    Load({TimeLine(10000, 12000), TimeLine(30000, 32000), TimeLine(20000, 22000)});
    Select({0, 1, 2});
    {
        ScriptedMsgBox box({IDCANCEL});
        ed->Actions.Execute(QStringLiteral("Action_SelScaleChange"));
        ASSERT_EQ(box.shown().size(), 1u);
        EXPECT_EQ(doc().TimeList()[1], TimeLine(30000, 32000));
    }
}

// Scaling a run so that a time passes 23:59:59,999 is refused: the first
// shift or the scaled end would wrap to the start of the day.
TEST_F(RetimeCommandsTest, ScalePastTheEndOfTheDayIsRefused)
{
    const QStringList before = {QStringLiteral("23:59:00,000 --> 23:59:10,000"),
                                QStringLiteral("23:59:20,000 --> 23:59:30,000"),
                                QStringLiteral("23:59:40,000 --> 23:59:55,000")};
    const struct {
        const char* name;
        const char* begin;
        const char* end;
        const char* lastAfter; // null: refused
    } cases[] = {
        {"the shift", "23:59:05,000", "23:59:45,000", nullptr},
        {"the scaled end", "23:59:00,000", "23:59:50,000", nullptr},
        {"just under", "23:59:00,000", "23:59:43,636", "23:59:43,636 --> 23:59:59,999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load(before);
        Select({0, 1, 2});
        host.OnTwoTime = [&c](TwoTimeQuery& q) {
            q.BeginTime = QString::fromLatin1(c.begin);
            q.EndTime = QString::fromLatin1(c.end);
            return true;
        };
        ScriptedMsgBox box({IDOK});
        ed->Actions.Execute(QStringLiteral("Action_SelScaleChange"));
        if (!c.lastAfter) {
            EXPECT_EQ(doc().TimeList(), before);
            EXPECT_TRUE(ed->Undo.UndoStackList.isEmpty());
            ASSERT_EQ(box.shown().size(), 1u);
            EXPECT_EQ(box.shown()[0].text, QStringLiteral("缩放后的时间将超过 24 小时，字幕未作缩放。"));
        } else {
            // Unlike the duration change, a successful scaling says nothing.
            EXPECT_TRUE(box.shown().empty());
            EXPECT_EQ(doc().TimeList()[2], QString::fromLatin1(c.lastAfter));
        }
        ed->Undo.InitUndoState();
    }
}

// Rates are whole thousandths of a frame per second, and a time is multiplied by from/to.
TEST_F(RetimeCommandsTest, FrameRateChange)
{
    struct Case {
        int from, to;
        int ms;
        QString after;
    };
    // Fractions of a millisecond are dropped: 1000 * 25000 / 23976 is 1042.7 and gives 1042.
    // Converting back is therefore not exact, as the last case shows: 1042 returns as 999, not
    // 1000.
    const Case cases[] = {
        {25000, 23976, 1000, "00:00:01,042"},
        {23976, 25000, 1000, "00:00:00,959"},
        {23976, 30000, 3600000, "00:47:57,120"},
        {23976, 25000, 1042, "00:00:00,999"},
    };
    for (const Case& c : cases) {
        Load({TimeLine(c.ms, c.ms)});
        host.OnFpsDialog = [&c](ChangeFpsParams& p, bool) {
            p.FromFps = c.from;
            p.ToFps = c.to;
            return true;
        };
        ScriptedMsgBox box({IDOK});
        ExpectReversible(*ed, [&] { ed->Actions.Execute(QStringLiteral("Action_ChangeFps")); });
        EXPECT_EQ(GetStartTime(doc().TimeList()[0]), c.after);
        ASSERT_EQ(box.shown().size(), 1u);
        EXPECT_EQ(box.shown()[0].text,
                  QStringLiteral("当前字幕的帧率已从 ") + FpsText(c.from) + QStringLiteral(" 转换到 ") + FpsText(c.to));
    }
}

TEST_F(RetimeCommandsTest, FrameRateTextsAndRefusals)
{
    // Text is rounded to the nearest thousandth, so 23.9766 becomes 23977. The second argument is
    // used when the text is not a number, as with "x" below.
    EXPECT_EQ(FpsFromText(QStringLiteral("23.9766"), 23.976f), 23977);
    for (const char* item : {"23.976", "24.000", "25.000", "29.970", "30.000", "50.000", "59.940", "60.000"})
        EXPECT_EQ(FpsFromText(QString::fromLatin1(item), 0), QString::fromLatin1(item).remove(u'.').toInt());
    EXPECT_EQ(FpsFromText(QStringLiteral("x"), 30.0f), 30000);
    EXPECT_EQ(FpsText(25000), QStringLiteral("25.000"));

    // The second line is late enough that going from 30 to 23.976 would stretch it past 24 hours.
    // The first would still fit, but must also stay unchanged.
    Load({TimeLine(1000, 2000), TimeLine(80000000, 86000000)});
    const QStringList before = doc().TimeList();
    QString error;
    // A target rate of 0 would be a division by zero and is refused.
    EXPECT_FALSE(ChangeFps(*ed, 25000, 0, QStringLiteral("x"), &error));
    EXPECT_FALSE(ChangeFps(*ed, 30000, 23976, QStringLiteral("x"), &error));
    EXPECT_EQ(doc().TimeList(), before);
    // Equal rates from the dialog end the command silently.
    host.OnFpsDialog = [](ChangeFpsParams& p, bool) {
        p.FromFps = p.ToFps = 25000;
        return true;
    };
    // No answers are scripted, because this path must not open a box.
    ScriptedMsgBox box;
    ed->Actions.Execute(QStringLiteral("Action_ChangeFps"));
    EXPECT_TRUE(box.shown().empty());
    EXPECT_EQ(doc().TimeList(), before);
}

} // namespace
