// Partner entries that share a time line follow a change of it.
#include "core/Document.h"
#include "editing/SyncTimeLine.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <utility>

namespace {

const QString kA = QStringLiteral("00:00:01,000 --> 00:00:02,000");
const QString kB = QStringLiteral("00:00:05,000 --> 00:00:06,000");
const QString kC = QStringLiteral("00:00:03,000 --> 00:00:04,000");
// Neither this line, which starts and ends at 2 s, nor the reversed one below has any length, so
// entries sharing one are not treated as partners.
const QString kNull = QStringLiteral("00:00:02,000 --> 00:00:02,000");
const QString kReversed = QStringLiteral("00:00:04,000 --> 00:00:03,000");

struct SyncCase {
    const char* name;
    QStringList times;
    QList<int> selected;
    QString from;
    // When true, selected entries keep their line even if it equals from. With entries 0 and 3 of
    // kA, kC, kA, kA selected, only entry 2 goes to kB.
    bool excludeSel;
    QStringList expected;
};

class SyncTimeLineTest : public ::testing::TestWithParam<SyncCase> {};

TEST_P(SyncTimeLineTest, Partners)
{
    const SyncCase& c = GetParam();
    Document doc;
    const QString prefix = QStringLiteral("Dialogue: 0,0:00:00.00,0:00:00.00,Default,,0000,0000,0000,");
    QStringList texts, dialogs;
    for (int i = 0; i < c.times.size(); ++i) {
        texts << QString::number(i);
        dialogs << prefix;
    }
    // The three lists run in parallel, so the loop above gives each time line its own text and
    // prefix. A failed load ends the test before entries are selected.
    ASSERT_TRUE(doc.SetEntries(texts, c.times, dialogs));
    for (int i : c.selected)
        doc.Selection.SetSelected(i, true);
    // The target line comes back even when no partner moves, which lets a caller pass the result
    // straight on to SetTimeLine.
    EXPECT_EQ(SyncTimeLine(doc, c.from, kB, c.excludeSel), kB);
    EXPECT_EQ(doc.TimeList(), c.expected);
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, SyncTimeLineTest,
    ::testing::Values(
        SyncCase{"AllFollow", {kA, kC, kA, kA}, {0}, kA, false, {kB, kC, kB, kB}},
        SyncCase{"SelectedKeepTheirs", {kA, kC, kA, kA}, {0, 3}, kA, true, {kA, kC, kB, kA}},
        SyncCase{"NullFromChangesNothing", {kNull, kNull}, {}, kNull, false, {kNull, kNull}},
        SyncCase{"ReversedFromChangesNothing", {kReversed, kC}, {}, kReversed, false, {kReversed, kC}},
        SyncCase{"NoPartner", {kC, kC}, {}, kA, false, {kC, kC}}),
    [](const ::testing::TestParamInfo<SyncCase>& info) { return std::string(info.param.name); });

// Many moves in a working copy end where the same moves one after another
// (SyncTimeLine over the unselected partners, then the entry itself) end,
// and the document hears of them once, with the selection kept.
TEST(TimeLineMovesTest, EndWhereOneMoveAfterAnotherEnds)
{
    const QString kD = QStringLiteral("00:00:07,000 --> 00:00:08,000");
    using Moves = QList<std::pair<int, QString>>;
    struct Case {
        const char* name;
        QStringList times;
        QList<int> selected;
        // Applied in order, so a later move starts from what the earlier ones left. From kA, kA,
        // kB, kB with 0 and 2 selected, moving 0 to kB takes entry 1 along; moving 2 to kC then
        // takes 1 and 3, giving kB, kC, kC, kC.
        Moves moves;
    };
    const Case cases[] = {
        {"unselected partners follow", {kA, kA, kC, kA}, {0}, {{0, kB}}},
        {"a partner follows the first of two moved entries only", {kA, kA, kA}, {0, 1}, {{0, kB}, {1, kC}}},
        {"a partner moved onto a later entry's line follows that one too", {kA, kA, kB, kB}, {0, 2}, {{0, kB}, {2, kC}}},
        {"no partner follows a line without length", {kNull, kNull, kReversed, kReversed}, {0, 2}, {{0, kA}, {2, kC}}},
        {"an unselected entry moved takes its partners", {kA, kA, kC}, {}, {{1, kB}, {2, kD}}},
        {"an unselected entry of a null line moves alone", {kNull, kNull, kC}, {2}, {{0, kA}, {1, kB}}},
        {"all selected", {kA, kA, kC}, {0, 1, 2}, {{0, kB}, {1, kC}, {2, kD}}},
        {"moved to its own line", {kA, kA}, {0}, {{0, kA}}},
        {"moved back and forth", {kA, kA, kC}, {0, 2}, {{0, kB}, {2, kA}, {0, kD}}},
    };
    const QString prefix = QStringLiteral("Dialogue: 0,0:00:00.00,0:00:00.00,Default,,0000,0000,0000,");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList texts, dialogs;
        for (int i = 0; i < c.times.size(); ++i) {
            texts << QString::number(i);
            dialogs << prefix;
        }
        Document one, many;
        for (Document* doc : {&one, &many}) {
            ASSERT_TRUE(doc->SetEntries(texts, c.times, dialogs));
            for (int i : c.selected)
                doc->Selection.SetSelected(i, true);
        }
        // The inner call runs first and finds the unselected partners by the entry's old line.
        // Were the entry set before it, that line would no longer be there to read.
        for (const auto& [index, line] : c.moves)
            one.SetTimeLine(index, SyncTimeLine(one, one.TimeList()[index], line, true));

        // The spy starts after both documents are filled, so it counts signals from the moves
        // alone.
        QSignalSpy changes(&many, &Document::EntriesChanged);
        TimeLineMoves moves(many);
        for (const auto& [index, line] : c.moves)
            moves.Move(index, line);
        EXPECT_EQ(many.TimeList(), c.times) << "nothing changes before Apply";
        ASSERT_TRUE(moves.Apply(many));
        EXPECT_EQ(many.TimeList(), one.TimeList());
        // Zero is allowed as well, because one case moves an entry to the line it already has.
        EXPECT_LE(changes.size(), 1);
        EXPECT_EQ(many.Selection.SelectedIndexes(), c.selected);
        // The time index answers for the new lines.
        for (const QString& line : one.TimeList())
            EXPECT_EQ(many.FindTimeLine(line), one.FindTimeLine(line)) << qPrintable(line);
    }
}

} // namespace
