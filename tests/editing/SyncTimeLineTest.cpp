// Partner entries that share a time line follow a change of it.
#include "core/Document.h"
#include "editing/SyncTimeLine.h"

#include <gtest/gtest.h>

namespace {

const QString kA = QStringLiteral("00:00:01,000 --> 00:00:02,000");
const QString kB = QStringLiteral("00:00:05,000 --> 00:00:06,000");
const QString kC = QStringLiteral("00:00:03,000 --> 00:00:04,000");
const QString kNull = QStringLiteral("00:00:02,000 --> 00:00:02,000");
const QString kReversed = QStringLiteral("00:00:04,000 --> 00:00:03,000");

struct SyncCase {
    const char* name;
    QStringList times;
    QList<int> selected;
    QString from;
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
    ASSERT_TRUE(doc.SetEntries(texts, c.times, dialogs));
    for (int i : c.selected)
        doc.Selection.SetSelected(i, true);
    EXPECT_EQ(SyncTimeLine(doc, c.from, kB, c.excludeSel), kB);
    EXPECT_EQ(doc.TimeList(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SyncTimeLineTest,
    ::testing::Values(
        SyncCase{"AllFollow", {kA, kC, kA, kA}, {0}, kA, false, {kB, kC, kB, kB}},
        SyncCase{"SelectedKeepTheirs", {kA, kC, kA, kA}, {0, 3}, kA, true, {kA, kC, kB, kA}},
        SyncCase{"NullFromChangesNothing", {kNull, kNull}, {}, kNull, false, {kNull, kNull}},
        SyncCase{"ReversedFromChangesNothing", {kReversed, kC}, {}, kReversed, false, {kReversed, kC}},
        SyncCase{"NoPartner", {kC, kC}, {}, kA, false, {kC, kC}}),
    [](const ::testing::TestParamInfo<SyncCase>& info) { return std::string(info.param.name); });

} // namespace
