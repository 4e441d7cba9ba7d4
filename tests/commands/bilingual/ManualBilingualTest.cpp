// Matching two languages by hand, without a window: the document split into
// two tracks (both forms, double-entry entries aligned by time line), the
// grid operations with their time lines (also at and past a track's end),
// the session's own undo and redo, the stored selection, find, and the
// command writing the rows back as one undo step of the document.
#include "commands/bilingual/ManualBilingual.h"

#include "core/Document.h"
#include "core/EntrySelection.h"
#include "core/FileProperties.h"
#include "core/MsgBox.h"
#include "core/TimeCode.h"
#include "editor/BilingualToolHost.h"
#include "editor/Editor.h"
#include "shell/Composition.h"

#include "common/ReversibleCommand.h"
#include "common/TestSupport.h"
#include "common/TestText.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using testsupport::ScriptedMsgBox;

// Second 2 gives 2000 to 2900 ms. The 100 ms gap before the next entry means neighbouring entries
// share no boundary, so an expected span such as 1000 to 3900 shows exactly which rows were
// merged. Two entries made with the same second get equal strings, which is what the alignment by
// time line compares.
QString SecondLine(int Second)
{
    return MsToTimeStr(Second * 1000) + kTimeLineArrow + MsToTimeStr(Second * 1000 + 900);
}

// Takes raw milliseconds, for time lines that a split or a join makes and that no longer fit the
// one-second raster of SecondLine.
QString Span(int FromMs, int ToMs)
{
    return MsToTimeStr(FromMs) + kTimeLineArrow + MsToTimeStr(ToMs);
}

// The two times inside the fields stay zero for every entry. The real time travels in the separate
// time list, so a test can compare the dialogue fields without recomputing them after a split or
// join.
QString StylePrefix(const QString& Style)
{
    return QStringLiteral("Dialogue: 0,0:00:00.00,0:00:00.00,%1,,0000,0000,0000,").arg(Style);
}

QString StylePrefix(const char* Style)
{
    return StylePrefix(QString::fromLatin1(Style));
}

// A track of entries one second apart, each with its own style name so that
// the dialogue fields can be followed.
BilingualTrack Track(const QStringList& Cells, int FirstSecond = 1)
{
    // The three lists run in parallel, one element per entry. Time and style come from the same
    // number, so the third cell of a default track has SecondLine(3) and style S3, and a moved
    // entry still tells where it began.
    BilingualTrack t;
    for (qsizetype i = 0; i < Cells.size(); ++i) {
        t.TimeList << SecondLine(FirstSecond + int(i));
        t.DialogueList << StylePrefix(QStringLiteral("S%1").arg(FirstSecond + i));
        t.Cells << Cells[i];
    }
    return t;
}

// Both columns start at second 1 and use the same style names, so equal row numbers have equal
// time lines and fields. A test that must tell which column a value came from has to change one of
// them, as the rebuild test does with TimeList[2].
ManualBilingualGrid Grid(const QStringList& Left, const QStringList& Right)
{
    ManualBilingualGrid g;
    g.Tracks[0] = Track(Left);
    g.Tracks[1] = Track(Right);
    return g;
}

// The line break inside a grid cell, as opposed to the \N and \n of a document's text. Inputs that
// need stray or doubled breaks spell it out as ║.
const QString kBar = kCellLineBreak;

// ---- the tracks of a document ---------------------------------------------------

class ManualBilingualDocTest : public ::testing::Test {
protected:
    // The document is marked as SRT with the entry properties each time, since the editor is built
    // anew for each test.
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        ed = std::make_unique<ComposedEditor>(tmp.path());
        TFileProperties p;
        p.Subtitles = SubtitleKind::Srt;
        ed->Doc.SubTitleFileProperties = GetFileProperties(TFilePropertieName::Subtitles, p);
    }
    struct Row {
        int second;
        const char* text;
    };
    // Fills the document with one entry per row, all in the Default style, so rows with the same
    // second become entries on one time line. The undo state is initialised afterwards, which lets
    // tests count the steps on the undo stack from the loaded text on. Calling it again replaces
    // the entries, which the table of cancelled commands relies on.
    void Load(const std::vector<Row>& Rows)
    {
        QStringList texts, times, dialogs;
        for (const Row& r : Rows) {
            texts << U(r.text);
            times << SecondLine(r.second);
            dialogs << StylePrefix("Default");
        }
        ASSERT_TRUE(ed->Doc.SetEntries(texts, times, dialogs));
        ed->Undo.InitUndoState();
    }

    // Declared before the editor so that it is destroyed after it: the editor is composed on this
    // path and must be gone before the directory is removed.
    QTemporaryDir tmp;
    std::unique_ptr<Editor> ed;
};

// The cut falls where the language changes, not at the first break. In row 2 two Chinese lines and
// two foreign lines share one entry, and each side keeps its own inner break. The entry's text has
// Chinese on top in both cases; ChineseUp only chooses which track receives which language, and
// both tracks get the document's time lines.
TEST_F(ManualBilingualDocTest, SingleEntryTextsSplitIntoTheTwoLanguagesEitherWayUp)
{
    // A soft break is a line break of the cell too.
    Load({{1, "中文一\\NEnglish one"}, {2, "中文二\\N第二行\\NEnglish\\ntwo"}, {3, "中文三\\NEnglish three"}});
    const QStringList chinese = {U("中文一"), U("中文二") + kBar + U("第二行"), U("中文三")};
    const QStringList foreign = {"English one", "English" + kBar + "two", "English three"};
    const struct {
        bool ChineseUp;
        QStringList Left, Right;
    } cases[] = {{true, chinese, foreign}, {false, foreign, chinese}};
    for (const auto& c : cases) {
        const ManualBilingualGrid g = ManualBilingualGrid::FromDocument(ed->Doc, true, c.ChineseUp);
        EXPECT_EQ(g.Tracks[0].Cells, c.Left) << c.ChineseUp;
        EXPECT_EQ(g.Tracks[1].Cells, c.Right) << c.ChineseUp;
        EXPECT_EQ(g.Tracks[0].TimeList, ed->Doc.TimeList());
        EXPECT_EQ(g.Tracks[1].TimeList, ed->Doc.TimeList());
        EXPECT_EQ(g.Unmatched, 0);
    }
}

TEST_F(ManualBilingualDocTest, DoubleEntryTracksAreAlignedToTheShorterLanguageByTimeLine)
{
    // Four Chinese entries, five foreign ones: the foreign entries at 5, 6
    // and 7 s have no twin, the Chinese one at 4 s none either, and the two
    // Chinese entries at 2 s share one foreign partner.
    Load({{1, "One"}, {1, "一"}, {2, "Two"}, {2, "二"}, {2, "又二"}, {4, "四"}, {5, "Five"}, {6, "Six"}, {7, "Seven"}});
    const ManualBilingualGrid g = ManualBilingualGrid::FromDocument(ed->Doc, false, true);
    EXPECT_EQ(g.Tracks[0].Cells, QStringList({U("一"), U("二"), U("又二"), U("四")}));
    // The rows follow the shorter language, so "Two" is used twice for the two Chinese entries at
    // 2 s, and the entry at 4 s gets an empty cell.
    EXPECT_EQ(g.Tracks[1].Cells, QStringList({"One", "Two", "Two", ""}));
    // A row without a partner still takes the time line of the shorter language, here 4 s, so both
    // tracks have equal lists of times.
    EXPECT_EQ(g.Tracks[1].TimeList, QStringList({SecondLine(1), SecondLine(2), SecondLine(2), SecondLine(4)}));
    // Counts only entries of the longer language that found no row: 5, 6 and 7 s. The Chinese
    // entry at 4 s is not counted, because it keeps its row.
    EXPECT_EQ(g.Unmatched, 3);
    EXPECT_EQ(g.RowCount(), 4);

    // The longer language on top keeps its place in column 1.
    const ManualBilingualGrid f = ManualBilingualGrid::FromDocument(ed->Doc, false, false);
    EXPECT_EQ(f.Tracks[0].Cells, QStringList({"One", "Two", "Two", ""}));
    EXPECT_EQ(f.Tracks[1].Cells, QStringList({U("一"), U("二"), U("又二"), U("四")}));
    EXPECT_EQ(f.Unmatched, 3);
}

// Several entries of the longer language on one time line, out of order: the
// first of them in the document is the partner, the others stay unmatched.
TEST_F(ManualBilingualDocTest, TheFirstEntryOnATimeLineIsThePartner)
{
    // The two Chinese entries set the rows in document order, 3 s before 1 s, without sorting by
    // time. "Three b" and "Two" are left over, which makes the unmatched count 2.
    Load({{3, "Three a"}, {3, "Three b"}, {3, "三"}, {1, "一"}, {1, "One"}, {2, "Two"}});
    const ManualBilingualGrid g = ManualBilingualGrid::FromDocument(ed->Doc, false, true);
    EXPECT_EQ(g.Tracks[0].Cells, QStringList({U("三"), U("一")}));
    EXPECT_EQ(g.Tracks[1].Cells, QStringList({"Three a", "One"}));
    EXPECT_EQ(g.Tracks[1].TimeList, QStringList({SecondLine(3), SecondLine(1)}));
    EXPECT_EQ(g.Unmatched, 2);
}

// ---- the grid operations ------------------------------------------------------------

TEST(ManualBilingualGridTest, SplitDividesTheTimeByTheTagFreeLengths)
{
    // The entry lasts 4000 ms, from 10000 to 14000, and the cut is the left part's share of the
    // counted length. For "abcdefgh" at caret 3 that is 3/8 of 4000, so 11500. In the tagged case
    // the lengths are taken after trimming, 2 against 6, giving 11000; in the next one the kept ║
    // counts, 5 against 4, giving 12222 after dropping the fraction.
    const struct {
        const char* Text;
        int Caret;
        const char* Left;
        const char* Right;
        int Middle;  // ms; -1: nothing split
    } cases[] = {
        {"abcdefgh", 3, "abc", "defgh", 11500},
        // Tags do not count, "║" does; each part's lines are trimmed.
        {"{\\b1}ab ║ cdefgh", 9, "{\\b1}ab", "cdefgh", 11000},
        {"ab║cdefgh", 5, "ab║cd", "efgh", 12222},
        {"abcdefgh", 0, "", "abcdefgh", 10000},
        {"abcdefgh", 8, "abcdefgh", "", 14000},
        {"{\\b1}  {\\i1} ", 7, nullptr, nullptr, -1},
        // A caret inside a character outside the basic plane stands after it.
        {"a😀bc", 2, "a😀", "bc", 12400},
        {"𠮷abc", 1, "𠮷", "abc", 11600},
    };
    for (const auto& c : cases) {
        ManualBilingualGrid g;
        g.Tracks[0] = {{Span(10000, 14000)}, {StylePrefix("A")}, {U(c.Text)}};
        // The arguments are column, row, text and caret, with columns and rows counted from 1. The
        // text is passed in rather than read from the cell because it may come from an edit field.
        const bool split = g.Split(1, 1, U(c.Text), c.Caret);
        ASSERT_EQ(split, c.Middle >= 0) << c.Text;
        // With only tags and spaces there is no length to divide the time by, so Split refuses and
        // the cell must stay as it was.
        if (!split) {
            EXPECT_EQ(g.Tracks[0].Cells, QStringList({U(c.Text)}));
            continue;
        }
        EXPECT_EQ(g.Tracks[0].Cells, QStringList({U(c.Left), U(c.Right)})) << c.Text;
        EXPECT_EQ(g.Tracks[0].TimeList, QStringList({Span(10000, c.Middle), Span(c.Middle, 14000)})) << c.Text;
        // Both halves inherit the dialogue fields of the entry they came from.
        EXPECT_EQ(g.Tracks[0].DialogueList, QStringList({StylePrefix("A"), StylePrefix("A")}));
    }
}

TEST(ManualBilingualGridTest, JoinMakesOneEntryOverTheWholeTimeWithoutEmptyLines)
{
    // The stray breaks around "b" and "c" would leave blank lines in the joined cell if the parts
    // were put together as they stand. The merged entry runs from the start of row 1 to the end of
    // row 3, and takes its fields from row 1.
    ManualBilingualGrid g = Grid({"a", " b ║║", "║c", "d"}, {"x", "y"});
    ASSERT_TRUE(g.Join(1, 1, 3));
    EXPECT_EQ(g.Tracks[0].Cells, QStringList({"a" + kBar + "b" + kBar + "c", "d"}));
    EXPECT_EQ(g.Tracks[0].TimeList, QStringList({Span(1000, 3900), SecondLine(4)}));
    EXPECT_EQ(g.Tracks[0].DialogueList, QStringList({StylePrefix("S1"), StylePrefix("S4")}));
    EXPECT_EQ(g.RowCount(), 2);
}

TEST(ManualBilingualGridTest, EveryOperationAtAndPastATracksEnd)
{
    // Column 2 has two entries, column 1 four: rows 3 and 4 lie past the
    // end of column 2.
    using Op = std::function<bool(ManualBilingualGrid&)>;
    const struct {
        const char* Name;
        // Wrapping the calls as functions on a grid lets each case run on a fresh one, so no case
        // sees the changes of the one before.
        Op Run;
        bool Done;
        QStringList Right;
        QStringList RightTimes;
    } cases[] = {
        {"set at the end", [](ManualBilingualGrid& g) { return g.SetCell(2, 2, "Y"); }, true, {"x", "Y"},
         {SecondLine(1), SecondLine(2)}},
        {"set past the end", [](ManualBilingualGrid& g) { return g.SetCell(2, 3, "Z"); }, false, {"x", "y"},
         {SecondLine(1), SecondLine(2)}},
        {"split at the end", [](ManualBilingualGrid& g) { return g.Split(2, 2, "yy", 1); }, true, {"x", "y", "y"},
         {SecondLine(1), Span(2000, 2450), Span(2450, 2900)}},
        {"split past the end", [](ManualBilingualGrid& g) { return g.Split(2, 3, "zz", 1); }, false, {"x", "y"},
         {SecondLine(1), SecondLine(2)}},
        {"join to past the end", [](ManualBilingualGrid& g) { return g.Join(2, 1, 4); }, true, {"x" + kBar + "y"},
         {Span(1000, 2900)}},
        {"join from the end", [](ManualBilingualGrid& g) { return g.Join(2, 2, 4); }, false, {"x", "y"},
         {SecondLine(1), SecondLine(2)}},
        {"join past the end", [](ManualBilingualGrid& g) { return g.Join(2, 3, 4); }, false, {"x", "y"},
         {SecondLine(1), SecondLine(2)}},
        {"insert at the end", [](ManualBilingualGrid& g) { return g.Insert(2, 2); }, true, {"x", "", "y"},
         {SecondLine(1), SecondLine(2), SecondLine(2)}},
        {"insert past the end", [](ManualBilingualGrid& g) { return g.Insert(2, 3); }, false, {"x", "y"},
         {SecondLine(1), SecondLine(2)}},
        {"delete at the end", [](ManualBilingualGrid& g) { return g.Delete(2, 2); }, true, {"x"}, {SecondLine(1)}},
        {"delete past the end", [](ManualBilingualGrid& g) { return g.Delete(2, 3); }, false, {"x", "y"},
         {SecondLine(1), SecondLine(2)}},
        {"number column", [](ManualBilingualGrid& g) { return g.Join(0, 1, 2) || g.Insert(0, 1) || g.Delete(0, 1); },
         false, {"x", "y"}, {SecondLine(1), SecondLine(2)}},
    };
    for (const auto& c : cases) {
        ManualBilingualGrid g = Grid({"a", "b", "c", "d"}, {"x", "y"});
        EXPECT_EQ(c.Run(g), c.Done) << c.Name;
        EXPECT_EQ(g.Tracks[1].Cells, c.Right) << c.Name;
        EXPECT_EQ(g.Tracks[1].TimeList, c.RightTimes) << c.Name;
        EXPECT_EQ(g.Tracks[1].DialogueList.size(), g.Tracks[1].TimeList.size()) << c.Name;
        // Column 1 is compared with times and fields as well as cells: an operation on one column
        // must not shift the other, although the rows then pair up differently.
        EXPECT_EQ(g.Tracks[0], Track({"a", "b", "c", "d"})) << c.Name;
        // Reading a cell past a track's end gives empty text instead of failing, so callers can
        // walk all rows without checking each track's length.
        EXPECT_EQ(g.Cell(2, 4), QString()) << c.Name;
    }
}

// A row whose cells are both empty produces no entry. With single entries the left cell comes
// first and the cells are joined by \N; with double entries the right cell is written before the
// left one. A row with only one filled cell gives one entry in either form.
TEST(ManualBilingualGridTest, RebuildGivesTheDocumentsForm)
{
    // Row 1 both languages (two lines on the left), row 2 only the left,
    // row 3 only the right (on its own time line), row 4 nothing.
    ManualBilingualGrid g = Grid({U("中一") + kBar + U("行二"), U("中二"), "", ""}, {"One", "", "Three", ""});
    // Makes row 3 differ between the columns. Its left cell is empty, so the entry must take its
    // time from the right track, 30 s, and not 3 s from the left.
    g.Tracks[1].TimeList[2] = SecondLine(30);
    const struct {
        bool SingleEntry;
        QStringList Texts, Times, Dialogs;
    } cases[] = {
        {true,
         {U("中一\\N行二\\NOne"), U("中二"), "Three"},
         {SecondLine(1), SecondLine(2), SecondLine(30)},
         {StylePrefix("S1"), StylePrefix("S2"), StylePrefix("S3")}},
        {false,
         {"One", U("中一\\N行二"), U("中二"), "Three"},
         {SecondLine(1), SecondLine(1), SecondLine(2), SecondLine(30)},
         {StylePrefix("S1"), StylePrefix("S1"), StylePrefix("S2"), StylePrefix("S3")}},
    };
    for (const auto& c : cases) {
        g.SingleEntry = c.SingleEntry;
        QStringList texts, times, dialogs;
        g.Rebuild(texts, times, dialogs);
        EXPECT_EQ(texts, c.Texts) << c.SingleEntry;
        EXPECT_EQ(times, c.Times) << c.SingleEntry;
        EXPECT_EQ(dialogs, c.Dialogs) << c.SingleEntry;
    }
}

// The texts the grid was made of stand in for rows that read the same; a
// row edited, or moved by an insert, gives its own text.
TEST(ManualBilingualGridTest, RebuildKeepsOnlyTextsThatReadTheSame)
{
    // The old texts are compared by position. The first matches and is reused, the second differs
    // in one letter, and the third would fit row 2 but stands at place 3, so it is ignored.
    ManualBilingualGrid g = Grid({U("中一"), U("中二"), U("中三")}, {"One", "Two", "Three"});
    const QStringList before = {U("中一\\NOne"), U("中二\\NTwx"), U("中二\\NTwo")};
    QStringList texts, times, dialogs;
    g.Rebuild(texts, times, dialogs, before);
    EXPECT_EQ(texts, QStringList({U("中一\\NOne"), U("中二\\NTwo"), U("中三\\NThree")}));
    // Equal text is not enough here: the result must share its data with the old string, so an
    // unchanged row costs no new copy.
    EXPECT_TRUE(texts[0].isSharedWith(before[0]));
    ASSERT_TRUE(g.Insert(1, 1));
    // The lists still hold the first result, so this also shows that Rebuild replaces their
    // contents instead of appending. The insert pushes column 1 down by one, so "One" stands alone
    // and the last Chinese entry has no partner.
    g.Rebuild(texts, times, dialogs, before);
    EXPECT_EQ(texts, QStringList({"One", U("中一\\NTwo"), U("中二\\NThree"), U("中三")}));
}

TEST(ManualBilingualGridTest, RowsPastTheFirstTracksEndAreCountedAsLost)
{
    ManualBilingualGrid g = Grid({"a"}, {"x", "y", " ", "z"});
    g.Unmatched = 1;
    // "y" and "z" lie below the only row of column 1, and one entry was already unmatched, so 3.
    // The blank cell is not counted since no text goes with it. Rebuild then leaves out these
    // rows.
    EXPECT_EQ(g.LostCount(), 3);
    QStringList texts, times, dialogs;
    g.Rebuild(texts, times, dialogs);
    EXPECT_EQ(texts, QStringList({U("a\\Nx")}));
}

TEST(ManualBilingualGridTest, StoredSelectionIsKeptInsideTheGrid)
{
    // The numbers stand for left, top, right and bottom. A missing one becomes 1, columns are held
    // to 1 and 2, and rows to the row count but at least 1, so an empty grid still gives row 1.
    // "7,-3,9,2" becomes 2,1,2,2 that way.
    const struct {
        const char* Stored;
        int Rows;
        GridRect Expected;
    } cases[] = {
        {"", 5, {1, 1, 1, 1}},
        {"2,3,2,4", 5, {2, 3, 2, 4}},
        {"1,,2", 5, {1, 1, 2, 1}},
        // From a longer document: inside this one.
        {"2,40,2,45", 5, {2, 5, 2, 5}},
        {"7,-3,9,2", 5, {2, 1, 2, 2}},
        {"1,3,1,2", 0, {1, 1, 1, 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseStoredSelection(QString::fromLatin1(c.Stored), c.Rows), c.Expected) << c.Stored;
    // Writing does not reorder or limit the values, even with left greater than right; limits are
    // applied on reading.
    EXPECT_EQ(StoredSelection({2, 3, 1, 4}), QStringLiteral("2,3,1,4"));
}

TEST(ManualBilingualGridTest, CellTextMatching)
{
    // The search text is trimmed for a whole-word match, so " hello " hits. The last case fixes
    // that ignoring case does not extend to Ä and ä.
    const struct {
        const char* Find;
        const char* Cell;
        bool MatchCase, WholeWord, Hit;
    } cases[] = {
        {"HELLO", "say hello", false, false, true},
        {"HELLO", "say hello", true, false, false},
        {"hell", "say hello", false, true, false},
        {" hello ", "say hello", false, true, true},
        {"Ä", "ä", false, false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchCellText(U(c.Find), U(c.Cell), c.MatchCase, c.WholeWord), c.Hit) << c.Find << " " << c.Cell;
    EXPECT_EQ(TrimCellLines(" a ║║ b ║ "), "a" + kBar + "b");
    // Turning a cell back into document text trims its ends and writes \N for each break.
    EXPECT_EQ(TextOfCell(" a║b "), QStringLiteral("a\\Nb"));
}

// ---- the session ----------------------------------------------------------------

TEST(ManualBilingualSessionTest, FindGoesColumnTwoFirstAndWrapsAfterTheLastRow)
{
    // The second "cat" is in column 2 of row 2, so the hits are one per row and the search moves
    // on by rows.
    ManualBilingualSession s(Grid({"cat", "dog", "bird"}, {"gato", "cat", "ave"}));
    const struct {
        int Row, Col;
    } hits[] = {{1, 1}, {2, 2}};
    for (const auto& h : hits) {
        ASSERT_TRUE(s.Find("cat", false, false));
        EXPECT_EQ(s.Selection, (GridRect{h.Col, h.Row, h.Col, h.Row}));
        EXPECT_EQ(s.TopRow, h.Row);
    }
    // A search that reaches the end reports failure and keeps the last selection, but sets
    // FindIndex back to 1. The next call thus starts again from the top and finds row 1.
    EXPECT_FALSE(s.Find("cat", false, false));
    EXPECT_EQ(s.Selection, (GridRect{2, 2, 2, 2}));
    EXPECT_EQ(s.FindIndex, 1);
    ASSERT_TRUE(s.Find("cat", false, false));
    EXPECT_EQ(s.TopRow, 1);
    // The number column is searched last.
    s.FindIndex = 3;
    ASSERT_TRUE(s.Find("3", false, false));
    EXPECT_EQ(s.Selection.Left, 0);
}

class ManualBilingualSessionUndoTest : public ::testing::Test {
protected:
    ManualBilingualSession s{Grid({"a", "b", "c"}, {"x", "y"})};
    // Copied after s is built, which the declaration order ensures; the tests compare against it
    // once everything is undone.
    const ManualBilingualGrid start = s.Grid;
};

TEST_F(ManualBilingualSessionUndoTest, UndoRedoAndANewChangeAfterUndo)
{
    s.ClickCell(1, 2);
    s.Insert();
    const ManualBilingualGrid afterInsert = s.Grid;
    EXPECT_EQ(s.UndoTitle(), U("插入空行"));
    EXPECT_FALSE(s.CanRedo());

    s.Undo();
    EXPECT_EQ(s.Grid.Tracks[0], start.Tracks[0]);
    // The insert was the only step, so after one undo nothing is left to undo and the same title
    // moves over to redo.
    EXPECT_FALSE(s.CanUndo());
    EXPECT_TRUE(s.CanRedo());
    EXPECT_EQ(s.RedoTitle(), U("插入空行"));

    s.Redo();
    EXPECT_EQ(s.Grid.Tracks[0], afterInsert.Tracks[0]);
    EXPECT_EQ(s.UndoTitle(), U("插入空行"));
    EXPECT_FALSE(s.CanRedo());

    // Undo, then another change: the redo history is gone.
    s.Undo();
    s.ClickCell(2, 1);
    s.Delete();
    EXPECT_FALSE(s.CanRedo());
    EXPECT_EQ(s.UndoTitle(), U("删除本条"));
    s.Undo();
    EXPECT_EQ(s.Grid.Tracks[1], start.Tracks[1]);
    EXPECT_FALSE(s.CanUndo());
}

TEST_F(ManualBilingualSessionUndoTest, ThreeStepsUndoneAndRedoneInOrder)
{
    // Join works on the selected rows, here 1 and 2, while ClickCell only sets the current cell
    // and leaves this selection alone.
    s.Selection = {1, 1, 1, 2};
    s.ClickCell(1, 1);
    s.Join();
    EXPECT_EQ(s.Selection, (GridRect{1, 1, 1, 1}));
    const ManualBilingualGrid one = s.Grid;
    s.ClickCell(2, 2);
    s.Selection = {2, 2, 2, 2};
    s.Delete();
    // The last entry of column 2 went: the selection follows it up.
    EXPECT_EQ(s.FRow, 1);
    EXPECT_EQ(s.Selection, (GridRect{2, 1, 2, 1}));
    const ManualBilingualGrid two = s.Grid;
    s.ClickCell(1, 1);
    QString text;
    ASSERT_TRUE(s.BeginEdit(text));
    EXPECT_EQ(text, "a" + kBar + "b");
    // The text equals the cell, so no edit step is added and the session stands at exactly three
    // steps. The cut after "a" leaves the break at the head of the second part, where trimming
    // removes it.
    s.SplitAt(text, 1);
    const ManualBilingualGrid three = s.Grid;
    // The cells read as at the start, but the times do not: the joined 1000 to 2900 is halved at
    // 1950. Comparing whole tracks below therefore still tells this state from the first one.
    EXPECT_EQ(three.Tracks[0].Cells, QStringList({"a", "b", "c"}));

    const ManualBilingualGrid* states[] = {&start, &one, &two, &three};
    for (int k = 2; k >= 0; --k) {
        s.Undo();
        EXPECT_EQ(s.Grid.Tracks[0], states[k]->Tracks[0]) << k;
        EXPECT_EQ(s.Grid.Tracks[1], states[k]->Tracks[1]) << k;
    }
    EXPECT_FALSE(s.CanUndo());
    // Undo restores the selection as well, here the two rows chosen before the join.
    EXPECT_EQ(s.Selection, (GridRect{1, 1, 1, 2}));
    for (int k = 1; k <= 3; ++k) {
        s.Redo();
        EXPECT_EQ(s.Grid.Tracks[0], states[k]->Tracks[0]) << k;
        EXPECT_EQ(s.Grid.Tracks[1], states[k]->Tracks[1]) << k;
    }
    EXPECT_FALSE(s.CanRedo());
}

TEST_F(ManualBilingualSessionUndoTest, ASplitAfterAnEditIsTwoSteps)
{
    s.ClickCell(1, 1);
    QString text;
    ASSERT_TRUE(s.BeginEdit(text));
    // The cell holds "a" but the field holds "ab", so the typed text is first stored as an edit
    // and then split. One undo takes back only the split and keeps what was typed.
    s.SplitAt("ab", 1);
    EXPECT_EQ(s.Grid.Tracks[0].Cells, QStringList({"a", "b", "b", "c"}));
    EXPECT_EQ(s.UndoTitle(), U("拆分本条字幕"));
    s.Undo();
    EXPECT_EQ(s.Grid.Tracks[0].Cells, QStringList({"ab", "b", "c"}));
    EXPECT_EQ(s.UndoTitle(), U("编辑本条字幕"));
    s.Undo();
    EXPECT_EQ(s.Grid, start);
    // A split of nothing but spaces is still a step.
    s.ClickCell(1, 3);
    s.SplitAt("c", 1);
    EXPECT_EQ(s.Grid.Tracks[0].Cells, QStringList({"a", "b", "c", ""}));
    s.SplitAt("   ", 1);
    EXPECT_EQ(s.UndoTitle(), U("拆分本条字幕"));
}

TEST_F(ManualBilingualSessionUndoTest, TextIsNeverTypedPastATracksEndUnseen)
{
    // The answers are used up in order, one for each message the session shows.
    ScriptedMsgBox boxes({IDOK, IDOK});
    s.ClickCell(2, 3);
    QString text = "unchanged";
    EXPECT_FALSE(s.BeginEdit(text));
    EXPECT_EQ(text, "unchanged");
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_FALSE(s.InsertEnabled());
    EXPECT_FALSE(s.DeleteEnabled());
    // With the current cell past the end both calls do nothing, and in particular leave no empty
    // step on the undo stack.
    s.Insert();
    s.Delete();
    EXPECT_FALSE(s.CanUndo());

    // Editing the last entry while an undo takes that entry away: the typed
    // text is shown in a message, not dropped unseen.
    s.ClickCell(2, 2);
    s.Insert();
    s.ClickCell(2, 3);
    ASSERT_TRUE(s.BeginEdit(text));
    // Column 2 shrinks from three entries to two while row 3 is being edited, so the commit finds
    // no entry to write to and must leave the grid as it was.
    s.Undo();
    s.CommitEdit("typed");
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_TRUE(boxes.shown().back().text.contains("typed"));
    EXPECT_EQ(s.Grid, start);
}

TEST_F(ManualBilingualSessionUndoTest, LeavingAfterAChangeAsksFirst)
{
    ScriptedMsgBox boxes({IDCANCEL, IDOK});
    // Nothing has changed yet, so this closes without a question. The count of two messages below
    // depends on it; otherwise IDCANCEL would be used up here.
    EXPECT_TRUE(s.ConfirmClose());
    s.ClickCell(1, 1);
    s.Insert();
    EXPECT_FALSE(s.ConfirmClose());
    EXPECT_TRUE(s.ConfirmClose());
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[0].text, U("当前匹配结果尚未保存，确定要退出吗?"));
}

// ---- the command ------------------------------------------------------------------

// The user's part of the dialog: what it does with the session and whether
// it ends with OK.
struct ScriptedWindow : BilingualToolHost {
    // Must be set before the command runs, since calling an empty std::function throws. Its result
    // stands for OK or Cancel.
    std::function<bool(ManualBilingualSession&)> Script;
    GridRect Opened;
    bool ManualBilingualDialog(ManualBilingualSession& Session) override
    {
        // Taken before the script runs, so it shows the selection the command prepared and not one
        // the script made.
        Opened = Session.Selection;
        return Script(Session);
    }
};

// The command with Window as the editor's bilingual host.
void RunCommand(Editor& Ed, ScriptedWindow& Window)
{
    Ed.SetHosts({.BilingualTools = &Window});
    Action_ManualBilingulExecute(Ed);
    // The window is a local object of the test and the editor outlives it, so the pointer must not
    // stay behind in the editor.
    Ed.SetHosts({});
}

TEST_F(ManualBilingualDocTest, TheCommandWritesTheRowsBackAsOneStep)
{
    Load({{1, "中文一\\NEnglish one"}, {2, "中文二\\NEnglish two"}, {3, "中文三\\NEnglish three"}});
    // Row 9 does not exist in a document of three rows, so the dialog must open at row 3.
    ed->Doc.ManualBilingual = QStringLiteral("2,9,2,9");
    ScriptedMsgBox boxes({IDOK});
    ScriptedWindow window;
    window.Script = [](ManualBilingualSession& S) {
        S.ClickCell(2, 1);
        S.Delete();
        S.Selection = {2, 2, 2, 2};
        return true;
    };
    const testsupport::DocumentState after =
        testsupport::ExpectReversible(*ed, [&] { RunCommand(*ed, window); });
    EXPECT_EQ(window.Opened, (GridRect{2, 3, 2, 3}));
    // Deleting "English one" moves the other foreign lines up by one. The time lines stay with the
    // Chinese track, and the third entry is left with Chinese only.
    EXPECT_EQ(after.Items, QStringList({U("中文一\\NEnglish two"), U("中文二\\NEnglish three"), U("中文三")}));
    EXPECT_EQ(after.TimeList, QStringList({SecondLine(1), SecondLine(2), SecondLine(3)}));
    // The selection at the moment of OK is stored for the next opening.
    EXPECT_EQ(ed->Doc.ManualBilingual, QStringLiteral("2,2,2,2"));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].caption, U("匹配当前双语字幕"));
    EXPECT_TRUE(boxes.shown()[0].text.startsWith(U("匹配后时间轴将以双语字幕上行显示的语言为准(当前为中文字幕)")));
}

TEST_F(ManualBilingualDocTest, TheCommandLeavesTheDocumentAloneUnlessOk)
{
    const struct {
        const char* Name;
        std::vector<Row> Rows;
        int Answer;
        bool WindowOk;
        const char* Message;
    } cases[] = {
        {"not bilingual", {{1, "One"}, {2, "Two"}}, IDOK, true, "当前字幕文件不是双语字幕文件！"},
        {"question cancelled", {{1, "中文一\\NOne"}, {2, "中文二\\NTwo"}}, IDCANCEL, true, nullptr},
        {"dialog cancelled", {{1, "中文一\\NOne"}, {2, "中文二\\NTwo"}}, IDOK, false, nullptr},
    };
    // All cases share one editor. Load resets the entries and the undo state each time, so an
    // empty undo stack afterwards means that this case added no step.
    for (const auto& c : cases) {
        Load(c.Rows);
        const testsupport::DocumentState before = testsupport::CaptureState(ed->Doc);
        ScriptedMsgBox boxes({c.Answer});
        ScriptedWindow window;
        bool opened = false;
        window.Script = [&](ManualBilingualSession& S) {
            opened = true;
            S.ClickCell(1, 1);
            // Changes the session's grid before the cancelled dialog returns, to show that the
            // work is done on a copy and only OK carries it into the document.
            S.Delete();
            return c.WindowOk;
        };
        RunCommand(*ed, window);
        EXPECT_EQ(testsupport::CaptureState(ed->Doc), before) << c.Name;
        EXPECT_TRUE(ed->Undo.UndoStackList.empty()) << c.Name;
        EXPECT_EQ(ed->Doc.ManualBilingual, QString()) << c.Name;
        // Only the last case reaches the window; the message for a document in one language and
        // the cancelled question both come before it opens.
        EXPECT_EQ(opened, !c.Message && c.Answer == IDOK) << c.Name;
        if (c.Message) {
            ASSERT_EQ(boxes.shown().size(), 1u) << c.Name;
            EXPECT_EQ(boxes.shown()[0].text, U(c.Message)) << c.Name;
        }
    }
}

TEST_F(ManualBilingualDocTest, DoubleEntryDocumentComesBackWithTheLowerLanguageFirst)
{
    // The foreign entry at 3 s has no Chinese twin: OK warns before it goes.
    Load({{1, "One"}, {1, "一"}, {2, "Two"}, {2, "二"}, {3, "Three"}});
    ScriptedMsgBox boxes({IDOK, IDCANCEL, IDOK});
    ScriptedWindow window;
    // The first answer goes to the command's own question. The first ConfirmApply then gets
    // IDCANCEL and returns false, so the second one asks again and gets IDOK, which makes three
    // messages in all.
    window.Script = [](ManualBilingualSession& S) { return S.ConfirmApply() || S.ConfirmApply(); };
    RunCommand(*ed, window);
    EXPECT_EQ(ed->Doc.Items(), QStringList({"One", U("一"), "Two", U("二")}));
    EXPECT_EQ(ed->Doc.TimeList(), QStringList({SecondLine(1), SecondLine(1), SecondLine(2), SecondLine(2)}));
    ASSERT_EQ(boxes.shown().size(), 3u);
    EXPECT_TRUE(boxes.shown()[1].text.startsWith(U("有 1 条字幕没有对应的时间轴标准字幕")));
    EXPECT_EQ(ed->Undo.UndoStackList.size(), 1u);
}

} // namespace
