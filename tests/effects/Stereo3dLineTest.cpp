// Pairing of 3D subtitle lines.
#include "core/Document.h"
#include "effects/Stereo3dLine.h"

#include <gtest/gtest.h>

namespace {

TEST(Stereo3dLineTest, PositionsTellTheFrameTheHalfAndTheDepth)
{
    struct Case {
        const char* a;
        const char* b;
        bool is3D, frame, leftTop;
        int depth;
    } cases[] = {
        {"{\\pos(485,1000)}x", "{\\pos(1435,1000)}x", true, true, true, 10},
        {"{\\pos(1435,1000)}x", "{\\pos(485,1000)}x", true, true, false, 10},
        {"{\\pos(965,500)}x", "{\\pos(955,1040)}x", true, false, true, 10},
        {"{\\pos(955,1040)}x", "{\\pos(965,500)}x", true, false, false, 10},
        {"{\\pos(485,1000)}x", "{\\move(1435,1000,0,0)}x", false, false, false, 0},
        {"{\\pos(100,100)}x", "{\\pos(300,100)}x", false, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a);
        const T3dSubtitle r = Compare3dPos(QString::fromUtf8(c.a), QString::fromUtf8(c.b), 1920, 1080);
        EXPECT_EQ(r.Is3D, c.is3D);
        EXPECT_EQ(r.Frame, c.frame);
        EXPECT_EQ(r.LeftTop, c.leftTop);
        EXPECT_EQ(r.Depth, c.depth);
    }
}

TEST(Stereo3dLineTest, PartnerNeedsScaleTagSameTimeAndSamePlainText)
{
    const QString t = QStringLiteral("00:00:01,000 --> 00:00:02,000");
    const QString d = QStringLiteral("Dialogue: 0,0:00:00.00,0:00:00.00,Default,,0000,0000,0000,");
    Document doc;
    doc.SetEntries({"{\\fscx50\\pos(96,250)}Hi", "{\\fscx50\\pos(288,250)}Other", "{\\fscx50\\pos(288,250)}Hi",
                    "{\\pos(96,250)}Hi", "{\\pos(288,250)}Hi"},
                   {t, t, t, QStringLiteral("00:00:05,000 --> 00:00:06,000"),
                    QStringLiteral("00:00:05,000 --> 00:00:06,000")},
                   QStringList(5, d));
    doc.SubTitleFileProperties.Subtitles = SubtitleKind::Srt; // 384 x 288
    int index = 0;
    const T3dSubtitle r = Is3dLine(doc, index);
    EXPECT_TRUE(r.Is3D);
    EXPECT_EQ(index, 2);
    EXPECT_TRUE(r.LeftTop);
    index = 3; // no "\fsc": never 3D
    EXPECT_FALSE(Is3dLine(doc, index).Is3D);
    EXPECT_EQ(index, 3);
}

TEST(Stereo3dLineTest, SelectingPartnersKeepsTheCurrentEntryAndNeedsA3dDocument)
{
    const QString t = QStringLiteral("00:00:01,000 --> 00:00:02,000");
    const QString u = QStringLiteral("00:00:03,000 --> 00:00:04,000");
    const QString d = QStringLiteral("Dialogue: 0,0:00:00.00,0:00:00.00,Default,,0000,0000,0000,");
    Document doc;
    doc.SubTitleFileProperties.Subtitles = SubtitleKind::Srt;
    doc.SetEntries({"Flat", "{\\fscx50\\pos(96,250)}Hi", "{\\fscx50\\pos(288,250)}Hi"}, {u, t, t},
                   QStringList(3, d));
    EXPECT_TRUE(Is3DSubTitle(doc));
    EXPECT_TRUE(Get3dSubtitleStatus(doc).Frame);
    doc.Selection.SetSelected(2, true);
    doc.Selection.SetItemIndex(0);
    EXPECT_TRUE(Selecte3DLines(doc));
    EXPECT_EQ(doc.Selection.SelectedIndexes(), QList<int>({1, 2}));
    EXPECT_EQ(doc.Selection.ItemIndex(), 0);
    EXPECT_FALSE(doc.Selection.BrowBoxUpdating());

    doc.SetItems({"Flat", "{\\pos(96,250)}Hi", "{\\pos(288,250)}Hi"});
    doc.Selection.SetSelected(2, true);
    EXPECT_FALSE(Selecte3DLines(doc));
    EXPECT_EQ(doc.Selection.SelectedIndexes(), QList<int>({2}));
}

} // namespace
