// The split command on a small document: each way splits the current entry
// under one undo step, the parts keep the entry's dialogue fields and the
// other entries stay as they were; limits, ways that make no part and too
// many parts leave the document alone.
#include "core/MsgBox.h"
#include "core/TimeCode.h"
#include "script/DialogFields.h"
#include "script/TagFolding.h"
#include "editor/Editor.h"
#include "shell/Composition.h"
#include "commands/edit/SeparateCommands.h"
#include "editing/EntrySplit.h"

#include "common/ReversibleCommand.h"
#include "common/TestSupport.h"
#include "common/TestText.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

using testsupport::ExpectReversible;

// Layer, style, name, two margins and the effect all hold values of their own, so a part that lost
// one of these fields would not compare equal.
const QString kBobSign = QStringLiteral("Dialogue: 2,0:00:00.00,0:00:00.00,Sign,Bob,0012,0000,0007,Scroll up;20,");

// The fixture holds three entries, the middle one current and selected, with a neighbour on each
// side to show whether a split spills over. The middle entry lasts 2200 ms and has 11 characters,
// numbers the expected times are worked out from.
class SeparateCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        ed = std::make_unique<ComposedEditor>(tmp.path());
        doc().SubTitleFileProperties.Subtitles = SubtitleKind::Ass;
        ASSERT_TRUE(doc().SetEntries({QStringLiteral("前"), QStringLiteral("Hello world"), QStringLiteral("后")},
                                     {TimeLine(1000, 9000), TimeLine(10000, 12200), TimeLine(13000, 14000)},
                                     {kDialoguePrefix, kBobSign, kDialoguePrefix}));
        doc().Selection.SetItemIndex(1);
        doc().Selection.SetSelected(1, true);
    }
    Document& doc() { return ed->Doc; }

    // Runs the split as the dialog would, with the two number boxes as text. The editor text is
    // taken from the current entry, so ItemIndex must be valid. The default caret 5 lies just
    // after Hello.
    bool Split(SeparateMode Mode, const QString& Num = QStringLiteral("2"),
               const QString& Time = QStringLiteral("50"), int Caret = 5)
    {
        SeparateParams p;
        p.Mode = Mode;
        p.NumText = Num;
        p.TimeText = Time;
        SeparateEditorState state;
        state.Text = doc().Items().at(doc().Selection.ItemIndex());
        state.Caret = Caret;
        return SeparateEntry(*ed, p, state);
    }

    QTemporaryDir tmp;
    std::unique_ptr<Editor> ed;
};

// The caret way shares the time by characters: 5 of 11 characters of 2200 ms is 1000 ms, so the
// cut is at 11000. Four equal parts get 2200 / 4 = 550 ms each. An interval of 1000 ms gives two
// full parts and a last one of 200 ms.
TEST_F(SeparateCommandsTest, EachWaySplitsTheCurrentEntryUnderOneUndoStep)
{
    const struct {
        const char* name;
        SeparateMode mode;
        QString num, time;
        QStringList texts, times;
    } cases[] = {
        {"at the caret", SeparateMode::Cursor, QStringLiteral("2"), QStringLiteral("50"),
         {QStringLiteral("Hello"), QStringLiteral(" world")}, {TimeLine(10000, 11000), TimeLine(11000, 12200)}},
        // Only the chosen way's number counts: the count box is not read here.
        {"at the caret, count box below its limit", SeparateMode::Cursor, QStringLiteral("1"), QString(),
         {QStringLiteral("Hello"), QStringLiteral(" world")}, {TimeLine(10000, 11000), TimeLine(11000, 12200)}},
        {"equal parts", SeparateMode::Count, QStringLiteral("4"), QString(),
         QStringList(4, QStringLiteral("Hello world")),
         {TimeLine(10000, 10550), TimeLine(10550, 11100), TimeLine(11100, 11650), TimeLine(11650, 12200)}},
        {"interval", SeparateMode::Interval, QString(), QStringLiteral("1000"),
         QStringList(3, QStringLiteral("Hello world")),
         {TimeLine(10000, 11000), TimeLine(11000, 12000), TimeLine(12000, 12200)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp is called again to replace the editor and its document, so each case splits the
        // original three entries and finds an empty undo stack.
        SetUp();
        // The search list holds entry indexes as text. Entry 2 moves down by the n - 1 added
        // parts, so its hit becomes n + 1, which is 5 for four parts, while the hit on entry 0
        // stays.
        doc().SearchList = QStringList({QStringLiteral("0"), QStringLiteral("2")});
        const int n = int(c.times.size());
        ExpectReversible(*ed, [&] {
            EXPECT_TRUE(Split(c.mode, c.num, c.time));
            // Search hits after the entry keep pointing at the same entries.
            EXPECT_EQ(doc().SearchList, QStringList({QStringLiteral("0"), QString::number(n + 1)}));
        });
        ASSERT_EQ(doc().Count(), 2 + n);
        EXPECT_EQ(doc().Items().mid(1, n), c.texts);
        EXPECT_EQ(doc().TimeList().mid(1, n), c.times);
        // Every part keeps the entry's style, layer, name, margins and effect.
        EXPECT_EQ(doc().ScriptDialogList().mid(1, n), QStringList(n, kBobSign));
        // The neighbours stay as they were.
        EXPECT_EQ(doc().Items().first(), QStringLiteral("前"));
        EXPECT_EQ(doc().Items().last(), QStringLiteral("后"));
        EXPECT_EQ(doc().TimeList().last(), TimeLine(13000, 14000));
        EXPECT_EQ(doc().ScriptDialogList().last(), kDialoguePrefix);
        // The entry stays the current one; its parts are selected.
        EXPECT_EQ(doc().Selection.ItemIndex(), 1);
        // Exactly n entries are selected: the parts, without the neighbours.
        EXPECT_EQ(doc().Selection.SelectedIndexes().size(), n);
        EXPECT_EQ(ed->Undo.UndoHint(false), QStringLiteral("撤销 拆分本条字幕..."));
    }
}

// The rejected values sit just under their limits, 1 for a count and 9 for an interval. The case
// with no way chosen has usable numbers, so only the missing mode can refuse it.
TEST_F(SeparateCommandsTest, SplitsThatMakeNoPartLeaveTheDocumentAlone)
{
    // Only the first case needs the reversed span; the limits are checked on
    // the entry's own 10.0-12.2 s, where they alone refuse the split.
    const struct {
        const char* name;
        SeparateMode mode;
        QString num, time;
        bool reversed;
    } cases[] = {
        {"interval over a span that ends first", SeparateMode::Interval, QString(), QStringLiteral("100"), true},
        {"no way chosen", SeparateMode::None, QStringLiteral("3"), QStringLiteral("100"), false},
        {"count below 2", SeparateMode::Count, QStringLiteral("1"), QString(), false},
        {"interval below 10 ms", SeparateMode::Interval, QString(), QStringLiteral("9"), false},
        {"a count that is no number", SeparateMode::Count, QStringLiteral("abc"), QString(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The time line is set for every case because the loop keeps one document. Writing to the
        // document directly records no undo step, so the stack must still be empty at the end.
        doc().SetTimeLine(1, c.reversed ? TimeLine(12200, 10000) : TimeLine(10000, 12200));
        const QStringList texts = doc().Items();
        const QStringList times = doc().TimeList();
        EXPECT_FALSE(Split(c.mode, c.num, c.time));
        EXPECT_EQ(doc().Items(), texts);
        EXPECT_EQ(doc().TimeList(), times);
        EXPECT_TRUE(ed->Undo.UndoStackList.isEmpty());
    }
}

// The command's result is compared with a reference built from single document calls, so other
// events, selection and search hits must all land where repeated inserting puts them.
TEST_F(SeparateCommandsTest, PartsGoInAsInsertingThemOneByOne)
{
    // Each entry split into 2, 3 and 5 parts, with other-event lines before
    // every entry and after the last, a selection and search hits around
    // it, against the parts inserted one at a time after the first.
    const QStringList others = {"Comment: 0,a", "Comment: 0,b", "Comment: 0,c", "Comment: 0,d"};
    for (int idx = 0; idx < 3; ++idx) {
        for (int parts : {2, 3, 5}) {
            SCOPED_TRACE("entry " + std::to_string(idx) + ", " + std::to_string(parts) + " parts");
            ASSERT_TRUE(doc().SetEntries({"前", "Hello world", "后"},
                                         {TimeLine(1000, 9000), TimeLine(10000, 12200), TimeLine(13000, 14000)},
                                         {kDialoguePrefix, kBobSign, kDialoguePrefix}));
            // Index 3 is one past the last entry and places its line after all of them.
            doc().SetOtherEventsList(others, {0, 1, 2, 3});
            doc().SearchList = QStringList{"0", "1", "2"};
            doc().Selection.ClearListBoxSelect();
            doc().Selection.SetSelected(0, true);
            doc().Selection.SetSelected(2, true);
            doc().Selection.SetItemIndex(idx);

            Document expected;
            expected.AssignFrom(doc());
            expected.Selection.SetSelected(0, true);
            expected.Selection.SetSelected(2, true);
            // The reference takes its parts from SeparateTimeLine, so this test checks where the
            // parts go, not how texts and times are cut.
            const SeparatePlan plan = SeparateTimeLine(SeparateMode::Count, expected.Items().at(idx),
                                                       expected.TimeList().at(idx), parts, 0);
            ASSERT_EQ(plan.Count(), parts);
            for (QString& line : expected.SearchList) {
                // Only hits behind the split entry move. Splitting entry 1 into 3 parts turns 2
                // into 4 and leaves 0 and 1 alone.
                if (line.toInt() > idx)
                    line = QString::number(line.toInt() + parts - 1);
            }
            // A copy is kept because the inserts below change the list it is read from.
            const QString dialog = expected.ScriptDialogList().at(idx);
            // The first part overwrites the entry in place. The others go in at idx + 1, idx + 2
            // and so on, in rising order, which keeps them in sequence.
            expected.SetItem(idx, plan.Texts.at(0));
            expected.SetTimeLine(idx, plan.TimeLines.at(0));
            for (int k = 1; k < parts; ++k)
                expected.InsertEntry(idx + k, plan.Texts.at(k), plan.TimeLines.at(k), dialog);
            for (int k = 0; k < parts; ++k)
                expected.Selection.SetSelected(idx + k, true);

            ASSERT_TRUE(Split(SeparateMode::Count, QString::number(parts)));
            EXPECT_EQ(testsupport::CaptureState(doc()), testsupport::CaptureState(expected));
            // Search hits, selection and current entry are checked on their own, next to the
            // captured state.
            EXPECT_EQ(doc().SearchList, expected.SearchList);
            EXPECT_EQ(doc().Selection.SelectedIndexes(), expected.Selection.SelectedIndexes());
            EXPECT_EQ(doc().Selection.ItemIndex(), idx);
            ed->Undo.InitUndoState();
        }
    }
}

// The entry is stretched to 86399000 ms. At 10 ms a part that is 8639900 steps, and the message
// names 8639901. Both refusals must leave the three entries and the undo stack untouched, and each
// shows one box.
TEST_F(SeparateCommandsTest, TooManyPartsAreRefusedWithAMessage)
{
    doc().SetTimeLine(1, TimeLine(0, 86399000));
    testsupport::ScriptedMsgBox boxes({IDOK, IDOK});
    EXPECT_FALSE(Split(SeparateMode::Interval, QString(), QStringLiteral("10")));
    EXPECT_FALSE(Split(SeparateMode::Count, QString::number(kSeparateMaxParts + 1)));
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("8639901")));
    EXPECT_EQ(doc().Count(), 3);
    EXPECT_TRUE(ed->Undo.UndoStackList.isEmpty());
    // The bound itself is allowed.
    EXPECT_TRUE(Split(SeparateMode::Count, QString::number(kSeparateMaxParts)));
    // The two neighbours remain beside the parts.
    EXPECT_EQ(doc().Count(), 2 + kSeparateMaxParts);
}

TEST_F(SeparateCommandsTest, TheCaretWayIsOfferedForPlainTextOnly)
{
    EXPECT_TRUE(SeparateCursorEnabled(*ed));
    // A drawing has no plain text to place a caret in, and neither has an empty entry, so the way
    // is not offered for either.
    doc().SetItem(1, QStringLiteral("{\\p1}m 0 0 l 9 9{\\p0}"));
    EXPECT_FALSE(SeparateCursorEnabled(*ed));
    doc().SetItem(1, QString());
    EXPECT_FALSE(SeparateCursorEnabled(*ed));

    // With codes hidden the editor's placeholders stand for the folded codes.
    doc().SetItem(1, QStringLiteral("{\\b1}甲乙{\\i1}丙丁"));
    FoldList folds;
    SeparateParams p;
    SeparateEditorState state;
    state.Text = FoldTags(doc().Items().at(1), false, folds);
    // The caret counts in the folded text: one placeholder and two characters put it at 3, just
    // before the second placeholder. The second code therefore goes to the second part.
    state.Caret = 3;
    state.CodesShown = false;
    // The state only points at folds, so folds has to live until SeparateEntry has returned.
    state.Folds = &folds;
    ExpectReversible(*ed, [&] { EXPECT_TRUE(SeparateEntry(*ed, p, state)); });
    EXPECT_EQ(doc().Items().mid(1, 2), QStringList({QStringLiteral("{\\b1}甲乙"), QStringLiteral("{\\i1}丙丁")}));
    // The cut falls halfway through the text, so the first part gets 1100 of the 2200 ms and ends
    // at 11100.
    EXPECT_EQ(doc().TimeList().at(1), TimeLine(10000, 11100));
}

} // namespace
