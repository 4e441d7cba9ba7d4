// The find and replace engine on a small document: matching one text (plain
// and regular expression, letter case, "\N" in patterns, hidden codes), the
// down, up and whole-list passes with their messages, the replace search and
// the replace step (the hit shown is the one replaced, group references),
// Replace All in its three ways with their counts and one undo step, and the
// histories with their stored parameters.
#include "core/MsgBox.h"
#include "core/RegEx.h"
#include "core/TimeCode.h"
#include "editing/FindEngine.h"
#include "editor/Editor.h"
#include "shell/Composition.h"
#include "editor/UndoCommands.h"

#include "common/ReversibleCommand.h"
#include "common/TestSupport.h"
#include "common/TestText.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

using testsupport::ExpectReversible;
using testsupport::ScriptedMsgBox;

// Gives each test an editor of its own over a temporary directory, with message boxes recorded in
// `boxes` instead of being answered by a person. Tests reach the engine through `f()`, fill the
// list with `Load` and read results back from the document, its selection and the recorded boxes.
class FindEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Checked before the editor is built, because the editor takes its path from this
        // directory.
        ASSERT_TRUE(tmp.isValid());
        ed = std::make_unique<ComposedEditor>(tmp.path());
        // Starts from the default view with codes hidden, so a test that wants codes searched has
        // to switch `CodesShown` on itself. The dialog also counts as closed until a test sets
        // `DialogVisible`, which changes the wording of the messages.
        f().View = FindView{};
        f().View.CodesShown = false;
    }
    // Destroys the editor while the directory and the box recorder still exist.
    void TearDown() override { ed.reset(); }

    FindEngine& f() { return ed->Find; }
    Document& doc() { return ed->Doc; }
    EntrySelection& sel() { return ed->Doc.Selection; }

    // Replaces the whole list and makes `Current` the current entry. Entry i runs from 1000 * i to
    // 1000 * i + 900 ms, so entry 2 gets 2000 to 2900 and neighbours never overlap. Being current
    // is not the same as being selected: the tests on a selection mark their entries with
    // `SetSelected`.
    void Load(const QStringList& Texts, int Current = 0)
    {
        QStringList times;
        for (int i = 0; i < Texts.size(); ++i)
            times << MsToTimeStr(1000 * i) + kTimeLineArrow + MsToTimeStr(1000 * i + 900);
        ASSERT_TRUE(doc().SetEntries(Texts, times, QStringList(Texts.size(), kDialoguePrefix)));
        sel().SetItemIndex(Current);
    }
    // Boxes pile up over the whole test, so this is the newest one, possibly from an earlier step.
    // Loops that wait for a message therefore compare the number of boxes before and after.
    QString LastBox() const { return boxes.shown().empty() ? QString() : boxes.shown().back().text; }
    QList<int> Selected() const { return ed->Doc.Selection.SelectedIndexes(); }

    // Declared before `ed`, since members are destroyed in reverse order and the directory has to
    // outlive the editor.
    QTemporaryDir tmp;
    ScriptedMsgBox boxes;
    std::unique_ptr<Editor> ed;
};

// ---- matching one text --------------------------------------------------------------

TEST_F(FindEngineTest, FindStrMatchesPlainAndRegularTexts)
{
    // `text` is a stored entry text, where a line break is the two characters "\N"; `find` is the
    // pattern as typed. The search sees the break as one character, which is why "d.s" hits
    // "end\Nstart" while a lone "N" finds nothing in "a\Nb".
    struct Case {
        const char* name;
        QString find;
        QString text;
        bool regex;
        bool matchCase;
        bool codesShown;
        bool hit;
    };
    const Case cases[] = {
        {"plain, any case", "abc", "xxABCxx", false, false, false, true},
        {"plain, case counts", "abc", "xxABCxx", false, true, false, false},
        {"full-width letters keep their case", u8"ａ", u8"Ａ", false, false, false, false},
        {"\\N in a plain text spans a line break", "end\\Nstart", "the end\\Nstart", false, false, false, true},
        {"\\n is no line break", "end\\Nstart", "the end\\nstart", false, false, false, false},
        {"N alone does not hit a line break", "N", "a\\Nb", false, true, false, false},
        {"hidden codes are not searched", "b1", "{\\b1}text", false, false, false, false},
        {"shown codes are searched", "b1", "{\\b1}text", false, false, true, true},
        {"regex, any case", "a+c", "xAAC", true, false, false, true},
        {"regex, case counts", "a+c", "xAAC", true, true, false, false},
        {"regex \\N is a line break", "d\\Ns", "end\\Nstart", true, false, false, true},
        {"regex \\\\N matches a line break too", "d\\\\Ns", "end\\Nstart", true, false, false, true},
        {"regex . takes the line break as one character", "d.s", "end\\Nstart", true, false, false, true},
        {"regex ^ at the start only", "^start", "end\\Nstart", true, false, false, false},
        {"regex over a folded block", "x\u202Ay", "x{\\b1}y", true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled by position: first the switch for regular expressions (`Wildcard`), then
        // `MatchCase`.
        f().FindMode = {c.regex, c.matchCase};
        f().View.CodesShown = c.codesShown;
        EXPECT_EQ(f().FindStr(c.find, c.text), c.hit);
    }
}

TEST_F(FindEngineTest, FindStrExFindsFromAnOffset)
{
    // `form` is already the searched form, with U+0001 for a line break, not a stored text.
    // Offsets and results count from 1, and 0 means no hit. In "xabxab" the offset 3 stands on the
    // first "b", so the next "ab" is at 5; from 6 only "b" is left and the result is 0. For a
    // regular expression the text begins at the offset, so "^a" matches "bab" from 2.
    struct Case {
        const char* name;
        QString find;
        QString form;
        int offset;
        bool regex;
        int pos;
        int length;
    };
    const Case cases[] = {
        {"plain from the start", "ab", "xabxab", 1, false, 2, 2},
        {"plain after the first", "ab", "xabxab", 3, false, 5, 2},
        {"plain none after", "ab", "xabxab", 6, false, 0, 0},
        {"plain any case A to Z", "AB", "xabx", 1, false, 2, 2},
        {"regex with a length of its own", "a+", "baaab", 1, true, 2, 3},
        {"regex ^ matches at the cut", "^a", "bab", 2, true, 2, 1},
        {"regex empty match is no hit", "x*", "abc", 1, true, 0, 0},
        {"regex line break counts one", "\\Nb", "a\u0001b", 1, true, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f().FindMode = {c.regex, false};
        // Starts at a value no case expects, so the 0 wanted for a miss shows that the call wrote
        // the length itself.
        int length = -1;
        EXPECT_EQ(f().FindStrEx(c.find, c.form, c.offset, &length), c.pos);
        EXPECT_EQ(length, c.length);
    }
}

TEST_F(FindEngineTest, InvalidPatternIsReportedAndThrown)
{
    f().FindMode = {true, false};
    // `FindStr` does both: it shows the box and throws. The button handlers tested further down
    // show the same box but let no exception out, so only direct callers have to catch it.
    EXPECT_THROW(f().FindStr(QStringLiteral("(a"), QStringLiteral("a")), RegExError);
    ASSERT_FALSE(boxes.shown().empty());
    EXPECT_EQ(boxes.shown().back().caption, QStringLiteral("正则表达式错误"));
}

// ---- find passes --------------------------------------------------------------------

TEST_F(FindEngineTest, FirstStepStartsAtTheCurrentEntry)
{
    // The first step after opening examines the current entry itself and later steps move on from
    // the hit. Going down from 2 therefore gives 2, then 4; going down from 1 passes over "1" and
    // gives the same.
    struct Case {
        const char* name;
        FindDirection direction;
        int current;
        QList<int> hits; // the current entry after each step
    };
    const Case cases[] = {
        {"down from a hit", FindDirection::Down, 2, {2, 4}},
        {"down past a hit above", FindDirection::Down, 1, {2, 4}},
        {"down from the first", FindDirection::Down, 0, {0, 2}},
        {"up from a hit", FindDirection::Up, 2, {2, 0}},
        {"up past a hit below", FindDirection::Up, 3, {2, 0}},
        {"up from the last", FindDirection::Up, 4, {4, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load({"x0", "1", "x2", "3", "x4"}, c.current);
        f().Direction = c.direction;
        // Set before opening: an empty editor selection passed to `OpenForFind` leaves the search
        // text as it is.
        f().FindText = QStringLiteral("x");
        f().OpenForFind(QString());
        QList<int> hits;
        for (int step = 0; step < c.hits.size(); ++step) {
            f().FindDialogFind();
            hits << sel().ItemIndex();
        }
        EXPECT_EQ(hits, c.hits);
        // `FindCount` goes up by one per step that hits.
        EXPECT_EQ(f().FindCount, c.hits.size());
    }
}

TEST_F(FindEngineTest, PassesEndWithTheirMessagesAndTurn)
{
    // Counts entries, not occurrences: "ab ab" holds two hits but adds one, so each pass reports
    // 3. `after` is the direction once the message was shown: a down pass turns up and an up pass
    // turns down, ready to go back, while a whole-list pass stays as it is.
    struct Case {
        const char* name;
        FindDirection direction;
        int current;
        bool regex;
        QString message;
        FindDirection after;
    };
    const Case cases[] = {
        {"down", FindDirection::Down, 0, false,
         u8"从开始查找处到文件尾找到 3 条含有 “ab” 的字幕", FindDirection::Up},
        {"up", FindDirection::Up, 4, false,
         u8"从开始查找处到文件首找到 3 条含有 “ab” 的字幕", FindDirection::Down},
        {"whole list, regular expression", FindDirection::All, 2, true,
         u8"全文中找到 3 条匹配正则表达式 “ab” 的字幕", FindDirection::All},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load({"ab", "-", "xAB", "-", "ab ab"}, c.current);
        // The list is document state that outlives a case. The checks after the loop read what the
        // last case, the whole-list one, leaves there.
        doc().SearchList.clear();
        f().FindMode = {c.regex, false};
        f().Direction = c.direction;
        f().FindText = QStringLiteral("ab");
        f().OpenForFind(QString());
        // With the dialog closed the range would read "全文" whatever the direction. The wording is
        // stored, not worked out when the message is made, so it has to be refreshed after this
        // change.
        f().View.DialogVisible = true;
        f().UpdateRangeWording();
        const std::size_t before = boxes.shown().size();
        // Down and up need three hits and one more step that runs out and reports, four in all.
        // The limit of five ends the loop if no message ever comes.
        for (int step = 0; step < 5 && boxes.shown().size() == before; ++step)
            f().FindDialogFind();
        EXPECT_EQ(LastBox(), c.message);
        EXPECT_EQ(f().Direction, c.after);
        EXPECT_EQ(f().FindCount, 0);
        EXPECT_TRUE(f().FirstFind);
    }
    // The whole-list pass listed its hits and names them.
    EXPECT_EQ(doc().SearchList, QStringList({"0", "2", "4"}));
    EXPECT_EQ(doc().SearchTitle, QStringLiteral("匹配正则表达式 “ab\""));
    EXPECT_EQ(Selected(), QList<int>({0, 2, 4}));
}

TEST_F(FindEngineTest, NothingFoundAndBadPatternLeaveThePassAlone)
{
    Load({"a", "b"});
    f().FindText = QStringLiteral("zz");
    f().OpenForFind(QString());
    f().FindDialogFind();
    // The dialog is not marked visible here, hence "全文" rather than the wording for a downward
    // pass.
    EXPECT_EQ(LastBox(), QStringLiteral("全文中没有找到含有 “zz” 的字幕"));
    // Unlike a pass that had hits, one that found nothing does not turn the direction.
    EXPECT_EQ(f().Direction, FindDirection::Down);

    f().FindMode.Wildcard = true;
    f().FindText = QStringLiteral("(");
    f().FindDialogFind();
    EXPECT_EQ(boxes.shown().back().caption, QStringLiteral("正则表达式错误"));
    // A bad pattern leaves -1 here, which tells it apart from the 0 of a finished pass, and the
    // current entry stays selected.
    EXPECT_EQ(f().FindCount, -1);
    EXPECT_TRUE(sel().Selected(sel().ItemIndex()));
}

// One step marks both hits of the entry. In the editor's form the text is marker 0, "ab" at 1 and
// 2, the break at 3, "x" at 4 and "ab" at 5 and 6. Ranges are a start counted from 0 and a length,
// which gives {1, 2} and {5, 2}.
TEST_F(FindEngineTest, FindStepMarksItsHitsInTheEditorsPositions)
{
    Load({"{\\b1}ab\\Nxab"});
    QList<FindHighlight> marks;
    f().Highlight = [&](const FindHighlight& H) { marks.append(H); };
    f().FindText = QStringLiteral("ab");
    f().OpenForFind(QString());
    f().FindDialogFind();
    ASSERT_EQ(marks.size(), 1);
    // Codes hidden: the block is one marker, the line break one character.
    EXPECT_EQ(marks[0].Ranges, QList<TextSelection>({{1, 2}, {5, 2}}));
}

// ---- replace search and replace -----------------------------------------------------

TEST_F(FindEngineTest, ReplaceHitsTheOccurrenceTheSearchShowed)
{
    // `shown` is in positions of the editor's form, `after` is stored text. In "a{\i1}bc" the form
    // is "a", marker, "b", "c", so the hit is {0, 4} although the pattern has three letters. The
    // replacement must not lose the block inside the hit: it is put in front, giving "{\i1}Y".
    struct Case {
        const char* name;
        QString find;
        QString text;
        int skip; // hits passed over with find-next before replacing
        QString after;
        TextSelection shown;
    };
    const Case cases[] = {
        {"second x behind hidden codes", "x", "{\\b1}x{\\i1}x", 1, "{\\b1}x{\\i1}Y", {3, 1}},
        {"third x after two line breaks", "x", "x\\Nx\\Nx", 2, "x\\Nx\\NY", {4, 1}},
        {"a hit across a hidden block keeps the block", "abc", "a{\\i1}bc", 0, "{\\i1}Y", {0, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load({c.text});
        QList<FindHighlight> marks;
        f().Highlight = [&](const FindHighlight& H) { marks.append(H); };
        f().FindText = c.find;
        f().ReplaceText = QStringLiteral("Y");
        f().OpenForReplace(QString());
        // Runs `skip` + 1 times: the first search shows the first hit and each further one passes
        // over the hit before it.
        for (int i = 0; i <= c.skip; ++i)
            ASSERT_TRUE(f().ReplaceDialogFind());
        ASSERT_FALSE(marks.isEmpty());
        EXPECT_EQ(marks.last().Ranges, QList<TextSelection>({c.shown}));
        ExpectReversible(*ed, [&] { f().ReplaceDialogReplace(); });
        EXPECT_EQ(doc().Items().at(0), c.after);
        EXPECT_EQ(f().ReplCount, 1);
    }
}

TEST_F(FindEngineTest, ReplacementTextsAndTheirCounts)
{
    // `count` is both the rise of `ReplCount` and the number of undo steps added. With a regular
    // expression one step changes all matches of the entry and still counts 1, as with "a1 a2 a3".
    // When the new text equals the old one, nothing is counted or recorded.
    struct Case {
        const char* name;
        QString find;
        QString replace;
        QString text;
        QString after;
        int count;
    };
    const Case cases[] = {
        {"$1 replaces every match at once", "(a)(\\d)", "$2$1", "a1 a2 a3", "1a 2a 3a", 1},
        {"$$ is a dollar sign", "\\d+", "$$", "cost 10", "cost $", 1},
        {"${name} and $&", "(?<w>o+)", "[${w}|$&]", "foo", "f[oo|oo]", 1},
        {"a text equal to the hit changes nothing", "b", "b", "abc", "abc", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The second entry gives the search somewhere to go after the first one is done.
        Load({c.text, "other"});
        f().FindMode = {true, false};
        f().FindText = c.find;
        f().ReplaceText = c.replace;
        f().OpenForReplace(QString());
        ASSERT_TRUE(f().ReplaceDialogFind());
        const int undoBefore = int(ed->Undo.UndoStackList.size());
        f().ReplaceDialogReplace();
        EXPECT_EQ(doc().Items().at(0), c.after);
        EXPECT_EQ(f().ReplCount, c.count);
        EXPECT_EQ(int(ed->Undo.UndoStackList.size()), undoBefore + c.count);
        // Every match of the entry was done: the next step leaves the entry.
        const bool again = f().ReplaceDialogFind();
        // A hit as such is allowed, since "o+" also matches in "other"; it just must not be in
        // entry 0 again. "f[oo|oo]" and the unchanged "abc" still contain matches, so searching
        // the same entry anew would show up here.
        EXPECT_FALSE(again && sel().ItemIndex() == 0);
    }
}

TEST_F(FindEngineTest, ReplaceSearchDirectionsAndEnds)
{
    // Backwards from the first entry: that entry is examined, the direction turns.
    Load({"a", "b", "c"}, 0);
    f().FindText = QStringLiteral("zz");
    f().Direction = FindDirection::Up;
    f().OpenForReplace(QString());
    EXPECT_FALSE(f().ReplaceDialogFind());
    EXPECT_EQ(f().Direction, FindDirection::Down);
    EXPECT_EQ(LastBox(), QStringLiteral("全文中没有找到 “zz”"));

    // Forwards through the end: the last entry turns the direction up, and the
    // pass reports its replacements.
    Load({"xa", "b", "xc"}, 0);
    f().FindText = QStringLiteral("x");
    f().ReplaceText = QStringLiteral("y");
    f().OpenForReplace(QString());
    // The first click only finds "x" in entry 0. The second replaces it and moves to entry 2; the
    // third replaces there, finds nothing more and shows the total of 2.
    f().ReplaceButtonClick();
    f().ReplaceButtonClick();
    f().ReplaceButtonClick();
    EXPECT_EQ(doc().Items(), QStringList({"ya", "b", "yc"}));
    // The last entry turned the search up; it ran back to the first entry,
    // which turned it down again.
    EXPECT_EQ(f().Direction, FindDirection::Down);
    EXPECT_EQ(LastBox(), QStringLiteral("全文共有2处“x”被替换为“y”"));

    // A regular expression that only matches empty text gives no hit.
    Load({"abc"});
    f().FindMode = {true, false};
    f().FindText = QStringLiteral("q*");
    f().OpenForReplace(QString());
    EXPECT_FALSE(f().ReplaceDialogFind());
}

TEST_F(FindEngineTest, ReplaceSearchLeavesTheSelectionOfPassedEntries)
{
    Load({"a", "b", "xc"}, 0);
    sel().SetSelected(1, true);
    f().FindText = QStringLiteral("x");
    f().OpenForReplace(QString());
    ASSERT_TRUE(f().ReplaceDialogFind());
    // Entry 1 was passed over without a hit and stays selected, and the hit in entry 2 is added to
    // it.
    EXPECT_EQ(Selected(), QList<int>({1, 2}));
}

// ---- Replace All --------------------------------------------------------------------

TEST_F(FindEngineTest, ReplaceAllInTheWholeListPlain)
{
    Load({"Ab ab", "none", "{\\ab}AB", "Äb"});
    f().FindText = QStringLiteral("ab");
    f().ReplaceText = QStringLiteral("x");
    f().OpenForReplace(QString());
    // Two single replacements of the same pass count in the total.
    f().ReplaceButtonClick();
    f().ReplaceButtonClick();
    f().ReplaceButtonClick();
    // Three clicks make two replacements, as the first one only searches. Both are in "Ab ab", and
    // the search now stands on entry 2.
    ASSERT_EQ(f().ReplCount, 2);
    // `Count` covers this run alone, the one hit left in entry 2. The message adds the two single
    // replacements to it and says 3.
    ExpectReversible(*ed, [&] { EXPECT_EQ(f().ReplaceAllButtonClick().Count, 1); });
    // Codes stay untouched.
    EXPECT_EQ(doc().Items(), QStringList({"x x", "none", "{\\ab}x", "Äb"}));
    EXPECT_EQ(LastBox(), QStringLiteral("全文中共有 3 处 “ab” 被替换为“x”"));
    // Laid out for replacing again.
    EXPECT_EQ(f().ReplCount, 0);
    EXPECT_FALSE(f().ReplaceAll);

    // Replace All ignores the case of every letter, the step search only A to Z.
    Load({u8"ÄB"});
    f().FindText = QString::fromUtf8(u8"äb");
    f().OpenForReplace(QString());
    EXPECT_FALSE(f().ReplaceDialogFind());
    EXPECT_EQ(f().ReplaceAllButtonClick().Count, 1);
    // The replacement is still the "x" set at the top of the test.
    EXPECT_EQ(doc().Items(), QStringList({"x"}));
}

TEST_F(FindEngineTest, ReplaceAllInTheWholeListRegular)
{
    Load({"  untouched  ", " a1 b2 ", "a\\Nb", "no digits"});
    f().FindMode = {true, false};
    f().FindText = QStringLiteral("([a-z])(\\d)");
    f().ReplaceText = QStringLiteral("$2$1");
    f().OpenForReplace(QString());
    // Here matches are counted, not entries: "a1" and "b2" in the same entry give 2, where a
    // single replace step would count 1.
    ExpectReversible(*ed, [&] { EXPECT_EQ(f().ReplaceAllButtonClick().Count, 2); });
    // Entries without a match keep their blanks; a changed one is trimmed.
    EXPECT_EQ(doc().Items(), QStringList({"  untouched  ", "1a 2b", "a\\Nb", "no digits"}));
    // Pattern and replacement appear as typed, with the group references not filled in.
    EXPECT_EQ(LastBox(), QStringLiteral("全文中共有 2 处 “([a-z])(\\d)” 被替换为“$2$1”"));

    // "\N" in a pattern is a line break, in the whole list as in the steps.
    f().FindText = QStringLiteral("a\\Nb");
    f().ReplaceText = QStringLiteral("ab");
    EXPECT_EQ(f().ReplaceAllButtonClick().Count, 1);
    EXPECT_EQ(doc().Items().at(2), QStringLiteral("ab"));

    // An invalid pattern changes nothing and gives no count.
    const QStringList before = doc().Items();
    f().FindText = QStringLiteral("(");
    // In the whole list a bad pattern gives -1, so it cannot be taken for a run without matches. A
    // run in the selection gives 0 instead.
    EXPECT_EQ(f().ReplaceAllButtonClick().Count, -1);
    EXPECT_EQ(doc().Items(), before);
    EXPECT_EQ(boxes.shown().back().caption, QStringLiteral("正则表达式错误"));
}

TEST_F(FindEngineTest, ReplaceAllInTheSelection)
{
    Load({"xa", "xb", "xc xc", "xd"}, 0);
    sel().SetSelected(1, true);
    sel().SetSelected(2, true);
    f().View.InSelected = true;
    f().UpdateRangeWording();
    f().FindText = QStringLiteral("x");
    // The replacement contains the search text, so a replaced place that was searched again would
    // grow further and raise the count.
    f().ReplaceText = QStringLiteral("xx");
    f().OpenForReplace(QString());
    // Opening with the selection as range moves from entry 0, which is current but not selected,
    // to the first selected entry.
    EXPECT_EQ(sel().ItemIndex(), 1);
    // A single replacement first: Replace All still records its own step.
    f().ReplaceButtonClick();
    f().ReplaceButtonClick();
    ASSERT_EQ(doc().Items().at(1), QStringLiteral("xxb"));
    ExpectReversible(*ed, [&] {
        f().ReplaceAllButtonClick();
        EXPECT_EQ(Selected(), QList<int>({1, 2}));
    });
    // Entry 1 keeps the "xxb" of the single step and the two hits in entry 2 are replaced once
    // each, which makes 1 + 2 = 3 in the message. Entries 0 and 3 are outside the selection.
    EXPECT_EQ(doc().Items(), QStringList({"xa", "xxb", "xxc xxc", "xd"}));
    EXPECT_EQ(LastBox(), QStringLiteral("所选共有3处“x”被替换为“xx”"));
}

// The first and the last entry selected, the last current: a replace in
// the selection covers both, however the option was ticked, by Replace All
// or step by step.
TEST_F(FindEngineTest, AReplaceInTheSelectionCoversEverySelectedEntry)
{
    // The current entry is the last selected one, so a pass that simply ran on from there would
    // miss entry 0. The expected total is 2 in "cat dog cat" plus 1 in entry 4. Entry 2 also holds
    // "cat" but is not selected and has to stay. Letter case is ignored, so a "CAT" already put in
    // would be a hit again if it were searched twice.
    const struct {
        const char* name;
        bool tickedBeforeOpening; // else ticked in the open dialog
        bool replaceAll;          // else Replace clicked until the pass ends
    } cases[] = {
        {"ticked before opening, Replace All", true, true},
        {"ticked in the dialog, Replace All", false, true},
        {"ticked in the dialog, step by step", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load({"cat dog cat", "x", "cat", "y", "cat"}, 4);
        sel().ClearListBoxSelect();
        sel().SetSelected(0, true);
        sel().SetSelected(4, true);
        f().FindText = QStringLiteral("cat");
        f().ReplaceText = QStringLiteral("CAT");
        f().View.DialogVisible = true;
        f().View.InSelected = c.tickedBeforeOpening;
        f().OpenForReplace(QString());
        // Ticks the option after opening for the cases that did not have it before; for the first
        // case it changes nothing. The wording has to be refreshed afterwards, as the option
        // decides it.
        f().View.InSelected = true;
        f().UpdateRangeWording();
        if (c.replaceAll) {
            f().ReplaceAllButtonClick();
        } else {
            const std::size_t before = boxes.shown().size();
            // Clicks until the closing message appears, with a limit so that a pass that never
            // ends fails the test instead of hanging it.
            for (int k = 0; k < 10 && boxes.shown().size() == before; ++k)
                f().ReplaceButtonClick();
        }
        EXPECT_EQ(doc().Items(), QStringList({"CAT dog CAT", "x", "cat", "y", "CAT"}));
        EXPECT_EQ(LastBox(), QStringLiteral("所选区域共有3处“cat”被替换为“CAT”"));
        EXPECT_EQ(Selected(), QList<int>({0, 4}));
    }
}

TEST_F(FindEngineTest, ReplaceAllInTheSelectionEndsOnABadPattern)
{
    Load({"a", "b"}, 0);
    sel().SetSelected(0, true);
    f().View.InSelected = true;
    f().FindMode = {true, false};
    f().FindText = QStringLiteral("[");
    f().OpenForReplace(QString());
    const ReplaceAllResult r = f().ReplaceAllButtonClick();
    EXPECT_EQ(r.Count, 0);
    // The flag marks a running Replace All and has to be down again even when the pattern stops
    // the run.
    EXPECT_FALSE(f().ReplaceAll);
    EXPECT_EQ(doc().Items(), QStringList({"a", "b"}));
}

// ---- dialog state -------------------------------------------------------------------

TEST_F(FindEngineTest, OpeningTakesTheEditorSelectionAndResetsThePass)
{
    Load({"a"});
    doc().SearchList = QStringList({"0"});
    f().Direction = FindDirection::All;
    // A line break selected in the editor becomes "\N", the way it is written in a search text.
    f().OpenForFind(QStringLiteral("one\ntwo"));
    EXPECT_EQ(f().FindText, QStringLiteral("one\\Ntwo"));
    EXPECT_TRUE(doc().SearchList.isEmpty());
    doc().SearchList = QStringList({"0"});
    // Opening for replace differs in two ways: the direction "All" becomes "Down", and the search
    // list is kept where opening for find clears it. The empty selection leaves the search text
    // alone.
    f().OpenForReplace(QString());
    EXPECT_EQ(f().Direction, FindDirection::Down);
    EXPECT_EQ(doc().SearchList, QStringList({"0"}));
    EXPECT_EQ(f().FindText, QStringLiteral("one\\Ntwo"));
}

TEST_F(FindEngineTest, RangeWording)
{
    // `range` names where the step search runs, `all` the caption for the whole range. The option
    // for the selection wins over the direction, and the direction matters only while the dialog
    // is visible.
    struct Case {
        bool visible;
        bool inSelected;
        FindDirection direction;
        const char* range;
        const char* all;
    };
    const Case cases[] = {
        {false, false, FindDirection::Down, "全文", "全文"},
        {false, true, FindDirection::Down, "所选", "所选"},
        {true, true, FindDirection::Up, "所选区域", "所选"},
        {true, false, FindDirection::Up, "从开始查找处到文件首", "全文"},
        {true, false, FindDirection::Down, "从开始查找处到文件尾", "全文"},
        {true, false, FindDirection::All, "全文", "全文"},
    };
    for (const Case& c : cases) {
        f().View.DialogVisible = c.visible;
        f().View.InSelected = c.inSelected;
        f().Direction = c.direction;
        f().UpdateRangeWording();
        EXPECT_EQ(f().SearchRangeStr, QString::fromUtf8(c.range));
        EXPECT_EQ(f().RadioButtonAllCaption, QString::fromUtf8(c.all));
    }
}

TEST_F(FindEngineTest, HistoriesKeepFiftyDistinctItemsAndAreStored)
{
    QStringList items;
    // The newest item goes to the front and the oldest drops off beyond 50, so after 51 inserts
    // "1" is gone and "2" is last.
    for (int i = 1; i <= 51; ++i)
        FindEngine::InsertHistoryItem(items, QString::number(i));
    ASSERT_EQ(items.size(), 50);
    EXPECT_EQ(items.first(), QStringLiteral("51"));
    EXPECT_EQ(items.last(), QStringLiteral("2"));
    // An item already in the list moves to the front instead of appearing twice, so the size stays
    // 50. An empty text, tried below, is not taken in.
    FindEngine::InsertHistoryItem(items, QStringLiteral("30"));
    EXPECT_EQ(items.size(), 50);
    EXPECT_EQ(items.first(), QStringLiteral("30"));
    EXPECT_EQ(items.count(QStringLiteral("30")), 1);
    FindEngine::InsertHistoryItem(items, QString());
    EXPECT_EQ(items.first(), QStringLiteral("30"));

    f().FindItems = items;
    // Texts with a backslash and a dollar sign, to check that they come back from storage
    // unchanged.
    f().ReplaceItems = QStringList({"r\\Ntwo", "$1"});
    f().FindMode = {true, true};
    ASSERT_TRUE(f().SaveParams());
    // A second engine on the same document and editor has none of the values set on the first, so
    // what it holds after `LoadParams` was read from storage.
    FindEngine other(doc(), *ed);
    other.LoadParams();
    EXPECT_EQ(other.FindItems, items);
    EXPECT_EQ(other.ReplaceItems, f().ReplaceItems);
    EXPECT_TRUE(other.FindMode.Wildcard);
    EXPECT_TRUE(other.FindMode.MatchCase);
}

} // namespace
