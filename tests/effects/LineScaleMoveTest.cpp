// Scaling and moving whole lines: sizes, positions, moves, clips and origins
// about the script's corner; the values read before anything changes.
#include "effects/LineScaleMove.h"

#include "core/Document.h"
#include "core/EntrySelection.h"
#include "core/UndoRecorder.h"
#include "common/TestText.h"

#include <gtest/gtest.h>

namespace {

// A coordinate is multiplied by its axis factor and then offset, so x 100 with factor 1.5 and
// offset 10 gives 160. The times of a move are not coordinates and stay 0,500. A width tag is
// multiplied too: 50 times 2 is 100, which is dropped, while \fscy100 stays where the height
// factor is 1.
TEST(LineScaleMoveTest, EveryCoordinateMapsAboutTheScriptCorner)
{
    struct Case {
        const char* name;
        const char* text;
        float sx, sy, dx, dy;
        const char* result;
    } cases[] = {
        {"position moved", "{\\pos(100,50)}a", 1, 1, 5, -5, "{\\pos(105,45)}a"},
        {"position scaled then moved", "{\\fscx100\\fscy100\\pos(100,50)}a", 1.5f, 1, 10, 0,
         "{\\fscx150\\fscy100\\pos(160,50)}a"},
        {"move keeps its times", "{\\move(10,20,110,120,0,500)}a", 1, 1, 5, -5, "{\\move(15,15,115,115,0,500)}a"},
        {"rectangle clip and origin", "{\\pos(10,10)\\clip(0,0,100,50)\\org(20,30)\\fscx50}a", 2, 1, 0, 0,
         "{\\pos(20,10)\\clip(0,0,200,50)\\org(40,30)}a"},
        {"drawn clip stays", "{\\pos(10,10)\\clip(m 0 0 l 10 0 10 10)}a", 1, 1, 5, 5,
         "{\\pos(15,15)\\clip(m 0 0 l 10 0 10 10)}a"},
        {"drawn clip with its scale stays", "{\\pos(10,10)\\clip(2,m 0 0 l 10 0 10 10)}a", 1, 1, 5, 5,
         "{\\pos(15,15)\\clip(2,m 0 0 l 10 0 10 10)}a"},
        {"no position: one at the default anchor", "a", 1, 1, 3.5f, 0, "{\\pos(963.5,1060)}a"},
        {"no position, nothing changed: still placed", "a", 1, 1, 0, 0, "{\\pos(960,1060)}a"},
        {"width tag at 100 % goes with its block", "{\\fscx50}a", 2, 1, 0, 0, "a"},
        {"width tag multiplied", "{\\fscx120\\b1}a", 1.5f, 1, 0, 0, "{\\fscx180\\b1}a"},
        {"new width tag also after a reset", "{\\pos(0,0)}a{\\rAlt}b", 1.5f, 1, 0, 0,
         "{\\fscx150\\pos(0,0)}a{\\rAlt}{\\fscx150}b"},
        {"blocks before a break move behind it", "a{\\b1}\\Nb", 1, 1, 0, 0, "{\\pos(960,1060)}a\\N{\\b1}b"},
    };
    // Rows without a position differ by factor: with both factors at 1 the line is placed even
    // when the offset is zero, while the two rows that scale such a line expect no \pos.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LineScaleMove m;
        m.ScaleX = c.sx;
        m.ScaleY = c.sy;
        m.OffsetX = c.dx;
        m.OffsetY = c.dy;
        // The last argument is the anchor used for a line without a position: 960 plus an offset
        // of 3.5 gives 963.5 in the expected text.
        EXPECT_EQ(ScaleMoveLine(U(c.text), m, {960, 1060}), U(c.result));
    }
}

// The result is the index of the first bad field in the order width, height, horizontal move,
// vertical move, or -1 when the four can be read. Percentages become factors, so "150" is stored
// as 1.5. An empty field, a lone minus sign and a decimal comma count as bad.
TEST(LineScaleMoveTest, BadFieldIsFoundBeforeAnyChange)
{
    struct Case {
        const char* xs;
        const char* ys;
        const char* xm;
        const char* ym;
        int bad;
    } cases[] = {
        {"150", "50", "-10", "2.5", -1}, {"", "100", "0", "0", 0},   {"100", "1o0", "0", "0", 1},
        {"100", "100", "-", "0", 2},     {"100", "100", "0", "1,5", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bad);
        LineScaleMove m;
        // A value no row supplies. In the last row the horizontal field "0" is valid and the
        // vertical one is not, so a reader that stored fields as it went would leave 0 here
        // instead of 7.
        m.OffsetX = 7;
        EXPECT_EQ(ReadLineScaleMove({U(c.xs), U(c.ys), U(c.xm), U(c.ym)}, m), c.bad);
        if (c.bad < 0) {
            EXPECT_EQ(m.ScaleX, 1.5f);
            EXPECT_EQ(m.ScaleY, 0.5f);
            EXPECT_EQ(m.OffsetX, -10.0f);
            EXPECT_EQ(m.OffsetY, 2.5f);
        } else {
            EXPECT_EQ(m.OffsetX, 7.0f);
        }
    }
}

// The distance is the release point minus the press point: 130 - 100 = 30 and 80 - 100 = -20. The
// two flags lock the horizontal and the vertical axis, and a locked axis gives 0 whatever the
// pointer did.
TEST(LineScaleMoveTest, LockedAxisTakesNoDistanceFromADrag)
{
    const QPoint down(100, 100), up(130, 80);
    EXPECT_EQ(DragDistance(down, up, false, false), QPoint(30, -20));
    EXPECT_EQ(DragDistance(down, up, true, false), QPoint(0, -20));
    EXPECT_EQ(DragDistance(down, up, false, true), QPoint(30, 0));
    EXPECT_EQ(DragDistance(down, up, true, true), QPoint(0, 0));
}

// Stands in for the real undo recorder and notes the title and kind of a step, so a test can tell
// how many steps were opened. It keeps no document state and cannot undo anything.
struct CountingUndo : UndoRecorder {
    void UndoCommand(const QString& Title, const QString&, UndoItemKind Kind) override
    {
        titles << Title;
        kinds << Kind;
    }
    QStringList titles;
    QList<UndoItemKind> kinds;
};

class ScaleMoveDocumentTest : public ::testing::Test {
protected:
    // Entries 0 and 2 are selected and entry 1 between them is not, so an edit that treated the
    // selection as a continuous range would show. A failed assertion here keeps the test body from
    // running.
    void SetUp() override
    {
        const QString t = QStringLiteral("00:00:01,000 --> 00:00:02,000");
        const QString d = QStringLiteral("Dialogue: 0,0:00:00.00,0:00:00.00,Default,,0000,0000,0000,");
        ASSERT_TRUE(doc.SetEntries({U("{\\pos(10,10)}a"), U("{\\pos(20,20)}b"), U("{\\pos(30,30)}c")},
                                   {t, QStringLiteral("00:00:03,000 --> 00:00:04,000"), t}, {d, d, d}));
        doc.Selection.SetSelected(0, true);
        doc.Selection.SetSelected(2, true);
        doc.Selection.SetItemIndex(0);
    }
    // The framework builds a new fixture for each test, so neither edits nor recorded steps carry
    // over.
    Document doc;
    CountingUndo undo;
};

TEST_F(ScaleMoveDocumentTest, SelectedLinesMoveInOneStep)
{
    QString error;
    // 100 percent leaves sizes alone, so this is a pure move by (5,1): (10,10) becomes (15,11) and
    // (30,30) becomes (35,31).
    ASSERT_TRUE(ScaleMoveSelectedLines(doc, &undo, U("平移"), {U("100"), U("100"), U("5"), U("1")}, {0, 0}, error));
    EXPECT_EQ(doc.Items(), (QStringList{U("{\\pos(15,11)}a"), U("{\\pos(20,20)}b"), U("{\\pos(35,31)}c")}));
    EXPECT_EQ(undo.titles, QStringList{U("平移")});
    // Two changed entries share one recorded step, so a single undo has to cover both.
    EXPECT_EQ(undo.kinds, QList<UndoItemKind>{UndoItemKind::Snapshot});
    EXPECT_EQ(doc.Selection.SelectedIndexes(), (QList<int>{0, 2}));
}

// An apply is all or nothing: a bad number stops it before the undo step
// and before the first entry.
TEST_F(ScaleMoveDocumentTest, BadNumberChangesNothing)
{
    const QStringList before = doc.Items();
    QString error;
    // The first three fields are valid and the empty one comes last, so the values must be read to
    // the end before the first entry is touched.
    EXPECT_FALSE(ScaleMoveSelectedLines(doc, &undo, U("平移"), {U("100"), U("100"), U("5"), U("")}, {0, 0}, error));
    EXPECT_EQ(doc.Items(), before);
    EXPECT_TRUE(undo.titles.isEmpty());
    // The message has to name the field that failed, here the vertical move.
    EXPECT_TRUE(error.contains(U("纵向移动")));
}

} // namespace
