// The time calibration panel driven headless: typed fields and their exit
// rules, the step commands and the lock, and a typed start applied in each
// scope (clamped at zero, partners following, one undo step each).
#include "core/MsgBox.h"
#include "core/TimeCode.h"
#include "editor/Editor.h"
#include "shell/Composition.h"
#include "editor/TimeCommands.h"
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

// "s.mmm-s.mmm" in seconds, as a time line.
QString L(double Start, double End)
{
    // Rounds to the nearest millisecond instead of truncating, since decimals such as 3.2 have no
    // exact double and could otherwise come out one millisecond short. L(61, 63.5) gives
    // "00:01:01,000", the arrow, then "00:01:03,500".
    return MsToTimeStr(qRound(Start * 1000)) + kTimeLineArrow + MsToTimeStr(qRound(End * 1000));
}

// Each test gets a fresh fixture, so the scope, the lock, the step and the undo list left by one
// test never reach the next. Inside one test they do persist, which is why the looping tests reset
// the undo list themselves.
class TimeCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here skips the test body, so no editor is ever built on a directory that
        // could not be created.
        ASSERT_TRUE(tmp.isValid());
        ed = std::make_unique<ComposedEditor>(tmp.path());
        ed->SetHosts(testsupport::HostsOf(host));
    }
    void TearDown() override { ed.reset(); }

    Document& doc() { return ed->Doc; }
    TimeCalibration& panel() { return ed->TimeCheck; }

    // SetEntries takes three parallel lists, so the texts "T0", "T1" and so on and the prefixes
    // are made to the length of Times. Loading leaves no undo step behind: the refusal tests find
    // the undo list empty right after it.
    void Load(const QStringList& Times)
    {
        QStringList texts;
        for (int i = 0; i < Times.size(); ++i)
            texts << QStringLiteral("T%1").arg(i);
        ASSERT_TRUE(doc().SetEntries(texts, Times, QStringList(Times.size(), kDialoguePrefix)));
    }
    // Clicks entry Index in the list (the views reload it) and types Start
    // into the start field, then leaves it.
    void TypeStart(int Index, const QString& Start)
    {
        doc().Selection.SetItemIndex(Index);
        // Needed even when Index is already the current entry.
        // InAShiftingScopeTheEndFollowsTheStart types into entry 0 twice and relies on the end
        // being back at the stored 12,500 the second time, not at the 13,500 left by the first.
        ed->EntryViews.RequestReload();
        // Change comes before exit, as in a real field: the change normalises the text, and the
        // rules tying the end to the start are expected to hold once the exit has run. The scope
        // has to be chosen before this helper is called, because it decides whether the end
        // follows.
        FromMaskEditChange(*ed, Start);
        FromMaskEditExit(*ed);
    }

    // Members are destroyed in reverse order, so the editor goes before the host it was given and
    // before the directory it was built on. Keep ed last.
    QTemporaryDir tmp;
    testsupport::ScriptedHost host;
    std::unique_ptr<Editor> ed;
};

TEST_F(TimeCommandsTest, FieldsShowTheCurrentEntryAndNormaliseTypedText)
{
    Load({L(1, 2), L(61, 63.5)});
    // Selecting the entry is enough to fill the panel. The third field is a duration: 63.5 s less
    // 61 s is 2.5 s.
    doc().Selection.SetItemIndex(1);
    EXPECT_EQ(panel().FromMaskEdit, QStringLiteral("00:01:01,000"));
    EXPECT_EQ(panel().ToMaskEdit, QStringLiteral("00:01:03,500"));
    EXPECT_EQ(panel().ShowTimeLabel, QStringLiteral("00:00:02,500"));

    // Missing digits are padded, and the fraction is read as a decimal, so ".4" is 400 ms and
    // ",78" is 780 ms. Minutes above 59 are capped, not carried: 77 becomes 59 and the hour stays
    // 0. Empty text counts as zero.
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {{"1:2:3.4", "01:02:03,400"}, {"00:77:00,000", "00:59:00,000"}, {"", "00:00:00,000"},
                 {"12:34:56,78", "12:34:56,780"}};
    for (const auto& c : cases) {
        // No exit follows, so the change handler alone must have normalised the text. Both fields
        // run through the same cases.
        FromMaskEditChange(*ed, QString::fromLatin1(c.typed));
        EXPECT_EQ(panel().FromMaskEdit, QString::fromLatin1(c.shown)) << c.typed;
        ToMaskEditChange(*ed, QString::fromLatin1(c.typed));
        EXPECT_EQ(panel().ToMaskEdit, QString::fromLatin1(c.shown)) << c.typed;
    }

    // Both fields still hold 12:34:56,780 from the last case, so blank fields afterwards prove
    // that clearing the document reaches the panel.
    doc().ClearEntries();
    EXPECT_EQ(panel().FromMaskEdit, kBlankTime);
    EXPECT_EQ(panel().ToMaskEdit, kBlankTime);
}

TEST_F(TimeCommandsTest, InAShiftingScopeTheEndFollowsTheStart)
{
    Load({L(10, 12.5)});
    Action_AllSubtextExecute(*ed);
    EXPECT_FALSE(panel().ToMaskEditEnabled());
    // The start moves from 10 s to 11 s, so the end goes from 12.5 s to 13.5 s and the duration
    // stays 2.5 s. The end field is disabled in this scope because its value is derived from the
    // start.
    TypeStart(0, QStringLiteral("00:00:11,000"));
    EXPECT_EQ(panel().ToMaskEdit, QStringLiteral("00:00:13,500"));
    EXPECT_EQ(panel().ShowTimeLabel, QStringLiteral("00:00:02,500"));

    // In the current-entry scope the end stays where it is.
    Action_ThisSubtextExecute(*ed);
    EXPECT_TRUE(panel().ToMaskEditEnabled());
    // Nothing has been applied yet, so the entry is still stored as 10 s to 12.5 s. With the end
    // fixed, the later start shortens the duration to 1.5 s.
    TypeStart(0, QStringLiteral("00:00:11,000"));
    EXPECT_EQ(panel().ToMaskEdit, QStringLiteral("00:00:12,500"));
    EXPECT_EQ(panel().ShowTimeLabel, QStringLiteral("00:00:01,500"));
}

TEST_F(TimeCommandsTest, AnEndBeforeTheStartIsRaisedToTheStart)
{
    Load({L(10, 12)});
    Action_ThisSubtextExecute(*ed);
    TypeStart(0, QStringLiteral("00:00:11,000"));
    // 9 s lies before the start of 11 s. After the exit the end equals the start, which makes the
    // duration zero and the label blank; the start itself is not pulled back.
    ToMaskEditChange(*ed, QStringLiteral("00:00:09,000"));
    ToMaskEditExit(*ed);
    EXPECT_EQ(panel().ToMaskEdit, QStringLiteral("00:00:11,000"));
    EXPECT_EQ(panel().ShowTimeLabel, kBlankTime);
}

TEST_F(TimeCommandsTest, StepCommandsMoveAFieldAndStopAtZero)
{
    Load({L(0.3, 2)});
    Action_ThisSubtextExecute(*ed);
    doc().Selection.SetItemIndex(0);
    // The step is 500 ms until the test sets another: 2,000 becomes 2,500.
    Action_IncHideTimeExecute(*ed);
    EXPECT_EQ(panel().ToMaskEdit, QStringLiteral("00:00:02,500"));
    // 300 ms less 500 ms would be negative, so the field stops at zero.
    Action_DecShowTimeExecute(*ed);
    EXPECT_EQ(panel().FromMaskEdit, kBlankTime);
    // The next step counts from the clamped zero, giving 500 ms. Had the field remembered the -200
    // ms, it would show 300 ms.
    Action_IncShowTimeExecute(*ed);
    EXPECT_EQ(panel().FromMaskEdit, QStringLiteral("00:00:00,500"));
    // The new step applies from the next command on: 2,500 less 100 is 2,400, and with the start
    // at 500 ms the duration is 1,900 ms.
    ed->Settings.TimeStep = 100;
    Action_DecHideTimeExecute(*ed);
    EXPECT_EQ(panel().ToMaskEdit, QStringLiteral("00:00:02,400"));
    EXPECT_EQ(panel().ShowTimeLabel, QStringLiteral("00:00:01,900"));
    // Nothing of this reaches the document before the calibration runs.
    EXPECT_EQ(doc().TimeList()[0], L(0.3, 2));
}

TEST_F(TimeCommandsTest, TheLockKeepsTheStoredDurationWhenEitherFieldMoves)
{
    Load({L(10, 12)});
    Action_ThisSubtextExecute(*ed);
    doc().Selection.SetItemIndex(0);
    // The command switches the lock on. The assertion after it stops the test if that failed,
    // since the expectations below would then say nothing about the lock.
    Action_LockShowTimeExecute(*ed);
    ASSERT_TRUE(panel().LockShowTime);
    // The stored duration is 2 s. Moving the end to 12.5 s drags the start to 10.5 s; two steps
    // back on the start then give 9.5 s and drag the end to 11.5 s.
    Action_IncHideTimeExecute(*ed);
    EXPECT_EQ(panel().FromMaskEdit, QStringLiteral("00:00:10,500"));
    EXPECT_EQ(panel().ToMaskEdit, QStringLiteral("00:00:12,500"));
    Action_DecShowTimeExecute(*ed);
    Action_DecShowTimeExecute(*ed);
    EXPECT_EQ(panel().FromMaskEdit, QStringLiteral("00:00:09,500"));
    EXPECT_EQ(panel().ToMaskEdit, QStringLiteral("00:00:11,500"));
}

TEST_F(TimeCommandsTest, LockAndAutomaticModeAreOfferedOnlyWhereTheyWork)
{
    // One Action serves for all the queries: each update call writes the current state into it, so
    // only the fields set by the latest call are meaningful.
    Action a;
    Action_AutoExecCheckUpdate(*ed, a);
    EXPECT_FALSE(a.Enabled) << "no player";
    host.PlayerOpen = true;
    Action_AutoExecCheckUpdate(*ed, a);
    EXPECT_TRUE(a.Enabled);
    Action_AutoExecCheckExecute(*ed);
    Action_AutoExecCheckUpdate(*ed, a);
    EXPECT_TRUE(a.Checked);
    Action_ExecCheckUpdate(*ed, a);
    EXPECT_FALSE(a.Enabled) << "automatic mode applies each stamp itself";
    // Automatic mode is still switched on here. Closing the player alone is enough to offer the
    // manual command again, so the two conditions count only together.
    host.PlayerOpen = false;
    Action_ExecCheckUpdate(*ed, a);
    EXPECT_TRUE(a.Enabled);

    // The lock needs the current-entry scope and the timing command.
    Action_ThisSubtextExecute(*ed);
    Action_LockShowTimeUpdate(*ed, a);
    EXPECT_FALSE(a.Enabled);
    host.VideoMenu = true; // the film menu offers the timing command
    Action_LockShowTimeUpdate(*ed, a);
    EXPECT_TRUE(a.Enabled);
    // The film menu still offers the timing command, so the change of scope alone takes the lock
    // away.
    Action_SubsequentSubtextExecute(*ed);
    Action_LockShowTimeUpdate(*ed, a);
    EXPECT_FALSE(a.Enabled);
}

TEST_F(TimeCommandsTest, ThisAndLaterScopeShiftsTheLaterEntriesInOneStep)
{
    Load({L(30, 31), L(60, 62), L(60, 61), L(90, 95)});
    Action_SubsequentSubtextExecute(*ed);
    // The shift is 2.5 s, from 60 s to 62.5 s. Entry 2 shares the start of entry 1 but has another
    // end, so it moves as a later entry and keeps its own length; entry 0 comes before the current
    // one and stays.
    TypeStart(1, QStringLiteral("00:01:02,500"));
    // The helper runs the command, checks that it can be taken back, and returns the state right
    // after the command, so the expected times are compared with that state.
    const auto after = ExpectReversible(*ed, [&] { Action_ExecCheckExecute(*ed); });
    EXPECT_EQ(after.TimeList, QStringList({L(30, 31), L(62.5, 64.5), L(62.5, 63.5), L(92.5, 97.5)}));
    EXPECT_EQ(ed->Undo.UndoHint(false), QStringLiteral("撤销 以本条为准按原时间间隔校准后续字幕"));
    EXPECT_EQ(doc().Selection.ItemIndex(), 1) << "a shift stays on the entry";
}

TEST_F(TimeCommandsTest, ShiftsBeforeZeroStopAtZero)
{
    // The current entry starts at 5 s and is typed to 0.5 s: 4.5 s earlier.
    // (In the this-and-later scope no shifted entry starts before it.)
    const struct {
        const char* name;
        void (*scope)(Editor&);
        // Start and end are clamped separately. In the "all" case the shift of -4.5 s takes entry
        // 0 to -3.5 s and -2.5 s, so both become zero, while entry 1 goes from 3-7 s to 0-2.5 s
        // and loses part of its length.
        QStringList expected;
    } cases[] = {
        {"all", Action_AllSubtextExecute, {kBlankTimeLine, L(0, 2.5), L(0.5, 1.5)}},
        {"selected", Action_SelectSubtextExecute, {kBlankTimeLine, L(3, 7), L(0.5, 1.5)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load({L(1, 2), L(3, 7), L(5, 6)});
        c.scope(*ed);
        // Entries 0 and 2 are selected in both cases. In the "all" case entry 1 moves as well, so
        // that scope ignores the selection; in the "selected" case entry 1 stays at 3-7 s.
        doc().Selection.SetSelected(0, true);
        doc().Selection.SetSelected(2, true);
        // Making entry 2 current must leave the selection made above in place, otherwise entry 0
        // would not move in the "selected" case.
        TypeStart(2, QStringLiteral("00:00:00,500"));
        const auto after = ExpectReversible(*ed, [&] { Action_ExecCheckExecute(*ed); });
        EXPECT_EQ(after.TimeList, c.expected);
        // Drops the step of this case, so that the next one starts with an empty undo list after
        // its own Load.
        ed->Undo.InitUndoState();
    }
}

// A shift taking a time past 23:59:59,999 would wrap it to the start of the
// day: the shift is refused with a message and nothing changes.
TEST_F(TimeCommandsTest, ShiftsPastTheEndOfTheDayAreRefused)
{
    // The last entry ends at 59,500, which leaves room for 499 ms before the last millisecond of
    // the day. A shift of 2 s takes that end past midnight, while one of exactly 499 ms still
    // fits.
    const QStringList before = {QStringLiteral("23:59:50,000 --> 23:59:51,000"),
                                QStringLiteral("23:59:52,000 --> 23:59:53,000"),
                                QStringLiteral("23:59:58,000 --> 23:59:59,500")};
    const struct {
        const char* name;
        void (*scope)(Editor&);
        const char* typed; // the new start of entry 0; entries 0 and 1 are selected
        QStringList expected; // empty: refused
    } cases[] = {
        {"all", Action_AllSubtextExecute, "23:59:52,000", {}},
        {"later", Action_SubsequentSubtextExecute, "23:59:52,000", {}},
        {"selected, a selected entry passes", Action_SelectSubtextExecute, "23:59:59,000", {}},
        {"selected, only an unselected entry would pass", Action_SelectSubtextExecute, "23:59:52,000",
         {QStringLiteral("23:59:52,000 --> 23:59:53,000"), QStringLiteral("23:59:54,000 --> 23:59:55,000"),
          before[2]}},
        {"all, up to the last millisecond", Action_AllSubtextExecute, "23:59:50,499",
         {QStringLiteral("23:59:50,499 --> 23:59:51,499"), QStringLiteral("23:59:52,499 --> 23:59:53,499"),
          QStringLiteral("23:59:58,499 --> 23:59:59,999")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load(before);
        c.scope(*ed);
        doc().Selection.SetSelected(0, true);
        doc().Selection.SetSelected(1, true);
        // The shift is the typed start less 23:59:50,000. Typing 23:59:59,000 shifts by 9 s, which
        // would put the selected entry 1 at 24:00:01. In the next case the 2 s shift would only
        // carry entry 2 over, and that one is not selected, so the shift goes through.
        TypeStart(0, QString::fromLatin1(c.typed));
        // Set after loading and typing, so that a later false can only come from the calibration
        // command.
        doc().ModifySaved = true;
        // Created inside the loop, so each case counts only its own message boxes.
        ScriptedMsgBox boxes;
        if (c.expected.isEmpty()) {
            Action_ExecCheckExecute(*ed);
            EXPECT_EQ(doc().TimeList(), before);
            EXPECT_TRUE(ed->Undo.UndoStackList.isEmpty());
            EXPECT_TRUE(doc().ModifySaved);
            // Fatal, because the next lines index the first box and would read past the end of an
            // empty list.
            ASSERT_EQ(boxes.shown().size(), 1u);
            EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("执行校准"));
            EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("校准后的时间将超过 24 小时，字幕未作校准。"));
        } else {
            const auto after = ExpectReversible(*ed, [&] { Action_ExecCheckExecute(*ed); });
            EXPECT_EQ(after.TimeList, c.expected);
            EXPECT_TRUE(boxes.shown().empty());
        }
        ed->Undo.InitUndoState();
    }
}

// The time fields stop at the last millisecond of the day as they stop at
// zero; the end that follows the start (the lock) stops there too.
TEST_F(TimeCommandsTest, TimeFieldsStopAtTheEndOfTheDay)
{
    Load({QStringLiteral("23:59:58,000 --> 23:59:59,800")});
    Action_ThisSubtextExecute(*ed);
    doc().Selection.SetItemIndex(0);
    // 59,800 plus 500 ms would be 24:00:00,300, so the field stops at 23:59:59,999.
    Action_IncHideTimeExecute(*ed);
    EXPECT_EQ(panel().ToMaskEdit, QStringLiteral("23:59:59,999"));
    Action_LockShowTimeExecute(*ed);
    // The start moves to 58,500. With the stored duration of 1.8 s the end would land on
    // 24:00:00,300 and is cut to 59,999, so here the lock gives up part of the duration.
    Action_IncShowTimeExecute(*ed);
    EXPECT_EQ(panel().FromMaskEdit, QStringLiteral("23:59:58,500"));
    EXPECT_EQ(panel().ToMaskEdit, QStringLiteral("23:59:59,999"));
    Action_ExecCheckExecute(*ed, false);
    EXPECT_EQ(doc().TimeList()[0], QStringLiteral("23:59:58,500 --> 23:59:59,999"));
    // Counted from 58,500, the third step of 500 ms would already reach 24:00:00,000. The fourth
    // shows that the field stays put once it is at the limit.
    for (int i = 0; i < 4; ++i)
        Action_IncShowTimeExecute(*ed);
    EXPECT_EQ(panel().FromMaskEdit, QStringLiteral("23:59:59,999"));
}

TEST_F(TimeCommandsTest, AStartEqualToTheStoredOneShiftsNothing)
{
    Load({L(1, 2), L(3, 4)});
    // The three scopes that shift entries run over one loaded document. None of them may change
    // it, so no reload is needed between them.
    for (auto scope : {Action_SubsequentSubtextExecute, Action_AllSubtextExecute, Action_SelectSubtextExecute}) {
        scope(*ed);
        // Both entries are selected so that the selected scope has the two entries it asks for.
        // The empty result then comes from the zero shift and not from a refusal.
        doc().Selection.SetSelected(0, true);
        doc().Selection.SetSelected(1, true);
        TypeStart(1, QStringLiteral("00:00:03,000"));
        Action_ExecCheckExecute(*ed);
        EXPECT_EQ(doc().TimeList(), QStringList({L(1, 2), L(3, 4)}));
        EXPECT_TRUE(ed->Undo.UndoStackList.isEmpty());
    }
}

TEST_F(TimeCommandsTest, SelectedScopeMovesSelectedEntriesAndTheirPartnersOnce)
{
    // 0 and 2 are selected, 1 and 3 are their partners (same time lines);
    // 0 moves onto the old time line of 2, and its partner must still move
    // only once. 4 stays.
    Load({L(2, 4), L(2, 4), L(4, 6), L(4, 6), L(8, 9)});
    Action_SelectSubtextExecute(*ed);
    doc().Selection.SetSelected(0, true);
    doc().Selection.SetSelected(2, true);
    // Partner 3 is explicitly left unselected, so it can only move because it shares the time line
    // of entry 2.
    doc().Selection.SetSelected(3, false);
    // The shift is 2 s. If partners were looked up by their present time lines during the move,
    // entry 1, already moved to 4-6 s, would match the old line of entry 2 and end up at 6-8 s.
    TypeStart(0, QStringLiteral("00:00:04,000"));
    const auto after = ExpectReversible(*ed, [&] { Action_ExecCheckExecute(*ed); });
    EXPECT_EQ(after.TimeList, QStringList({L(4, 6), L(4, 6), L(6, 8), L(6, 8), L(8, 9)}));
}

TEST_F(TimeCommandsTest, SelectedScopeNeedsTwoSelectedEntries)
{
    Load({L(1, 2), L(3, 4)});
    Action_SelectSubtextExecute(*ed);
    // Only one entry is selected, so the typed shift of 2 s is refused with a message. The times
    // stay and no undo step is made.
    doc().Selection.SetSelected(1, true);
    TypeStart(1, QStringLiteral("00:00:05,000"));
    ScriptedMsgBox boxes;
    Action_ExecCheckExecute(*ed);
    EXPECT_EQ(doc().TimeList(), QStringList({L(1, 2), L(3, 4)}));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("提示"));
    EXPECT_EQ(boxes.shown()[0].text,
              QStringLiteral("须选择两条以上的字幕才能进行以下操作：\r\n “以本条为准按原时间间隔校准所选字幕” "));
    EXPECT_TRUE(ed->Undo.UndoStackList.isEmpty());
}

TEST_F(TimeCommandsTest, ThisEntryScopeStoresBothFieldsAndMovesOn)
{
    // Entries 1 and 2 are a double-entry bilingual pair sharing a time line.
    Load({L(1, 2), L(3, 4), L(3, 4), L(5, 6)});
    Action_ThisSubtextExecute(*ed);
    TypeStart(1, QStringLiteral("00:00:03,200"));
    // The end is typed separately because it does not follow the start in this scope. The partner
    // must take over both new values.
    ToMaskEditChange(*ed, QStringLiteral("00:00:04,800"));
    ToMaskEditExit(*ed);
    int current = -1;
    const auto after = ExpectReversible(*ed, [&] {
        Action_ExecCheckExecute(*ed);
        // Read inside the lambda, so that it is the index straight after the command, whatever the
        // helper does with the editor afterwards. The current entry moves on by one index, onto
        // the partner, and not past the pair to entry 3.
        current = doc().Selection.ItemIndex();
    });
    EXPECT_EQ(after.TimeList, QStringList({L(1, 2), L(3.2, 4.8), L(3.2, 4.8), L(5, 6)}));
    EXPECT_EQ(current, 2);
    EXPECT_EQ(ed->Undo.UndoHint(false), QStringLiteral("撤销 编辑本条字幕时间轴"));
}

// Undo puts back exactly the entries a calibration of one entry moved, its
// bilingual partner included, whatever line the change left them on.
struct ThisEntryUndoCase {
    // Also becomes the suffix of the test name, so it may hold only letters and digits.
    const char* name;
    QStringList before;
    double end; // typed into the end field of entry 0, whose start stays 1 s
    QStringList after;
};

// GoogleTest finds this by argument-dependent lookup and prints the name of the case; otherwise it
// would dump the raw bytes of the struct.
void PrintTo(const ThisEntryUndoCase& C, std::ostream* Os)
{
    *Os << C.name;
}

// TimeCommandsTest already derives from ::testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class ThisEntryUndoTest : public TimeCommandsTest, public ::testing::WithParamInterface<ThisEntryUndoCase> {};

TEST_P(ThisEntryUndoTest, UndoRestoresTheEntriesTheChangeMoved)
{
    const ThisEntryUndoCase& c = GetParam();
    Load(c.before);
    Action_ThisSubtextExecute(*ed);
    // Types the stored start again. This makes entry 0 current and loads its fields while only the
    // end will differ.
    TypeStart(0, QStringLiteral("00:00:01,000"));
    ToMaskEditChange(*ed, MsToTimeStr(qRound(c.end * 1000)));
    ToMaskEditExit(*ed);
    const auto after = ExpectReversible(*ed, [&] { Action_ExecCheckExecute(*ed); });
    EXPECT_EQ(after.TimeList, c.after);
}

// In the last two cases an entry that did not move already holds the line the pair lands on. An
// undo that picked its entries by their time line would drag that entry back too. An end of 0.5 s
// is first raised to the start, so it gives the same result as typing 1 s.
INSTANTIATE_TEST_SUITE_P(
    Cases, ThisEntryUndoTest,
    ::testing::Values(
        // Entries 0 and 1 are a double-entry pair; 2 and 3 stand alone.
        ThisEntryUndoCase{"LongerLine", {L(1, 2), L(1, 2), L(3, 4)}, 2.5, {L(1, 2.5), L(1, 2.5), L(3, 4)}},
        ThisEntryUndoCase{"ZeroLengthLine", {L(1, 2), L(1, 2), L(3, 4)}, 1, {L(1, 1), L(1, 1), L(3, 4)}},
        ThisEntryUndoCase{"EndTypedBeforeTheStart", {L(1, 2), L(1, 2), L(3, 4)}, 0.5, {L(1, 1), L(1, 1), L(3, 4)}},
        // A zero-length line already held by an entry of its own, and a
        // line held by another entry: they were not moved and stay.
        ThisEntryUndoCase{"OntoAZeroLengthLineOfAnother",
                          {L(1, 2), L(1, 2), L(1, 1)},
                          1,
                          {L(1, 1), L(1, 1), L(1, 1)}},
        ThisEntryUndoCase{"OntoTheLineOfAnother",
                          {L(1, 2), L(1, 2), L(3, 4), L(1, 3)},
                          3,
                          {L(1, 3), L(1, 3), L(3, 4), L(1, 3)}}),
    [](const ::testing::TestParamInfo<ThisEntryUndoCase>& Info) { return std::string(Info.param.name); });

TEST_F(TimeCommandsTest, ThisEntryScopeAtTheLastEntryAppendsOneAndSelectsIt)
{
    Load({L(1, 2), L(3, 4)});
    Action_ThisSubtextExecute(*ed);
    // Entry 1 is selected so that the later check for {2} alone proves that the old selection was
    // dropped.
    doc().Selection.SetSelected(1, true);
    TypeStart(1, QStringLiteral("00:00:03,500"));
    Action_ExecCheckExecute(*ed);
    ASSERT_EQ(doc().Count(), 3);
    EXPECT_EQ(doc().TimeList()[1], L(3.5, 4));
    // The appended entry starts where the previous one ends, at 4 s, and has zero length.
    EXPECT_EQ(doc().TimeList()[2], L(4, 4));
    EXPECT_EQ(doc().Selection.ItemIndex(), 2);
    EXPECT_EQ(doc().Selection.SelectedIndexes(), QList<int>({2}));
    EXPECT_EQ(panel().FromMaskEdit, QStringLiteral("00:00:04,000")) << "the fields show the new entry";

    // Two steps: the appended entry, then the time line.
    Action_UndoExecute(*ed);
    EXPECT_EQ(doc().TimeList(), QStringList({L(1, 2), L(3.5, 4)}));
    Action_UndoExecute(*ed);
    EXPECT_EQ(doc().TimeList(), QStringList({L(1, 2), L(3, 4)}));
}

TEST_F(TimeCommandsTest, NothingHappensInAnEmptyDocument)
{
    doc().ClearEntries();
    // The this-entry scope is included because it appends an entry after the last one; with no
    // current entry it must not do so. TypeStart is not used, as there is no entry to select.
    for (auto scope : {Action_SubsequentSubtextExecute, Action_AllSubtextExecute, Action_SelectSubtextExecute,
                       Action_ThisSubtextExecute}) {
        scope(*ed);
        FromMaskEditChange(*ed, QStringLiteral("00:00:05,000"));
        FromMaskEditExit(*ed);
        Action_ExecCheckExecute(*ed);
        EXPECT_EQ(doc().Count(), 0);
    }
}

} // namespace
