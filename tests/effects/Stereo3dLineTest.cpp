// Pairing of 3D subtitle lines.
#include "core/Document.h"
#include "effects/Stereo3dLine.h"
#include "shell/Composition.h"

#include "common/ReversibleCommand.h"
#include "common/TestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Two texts are a side-by-side pair when their x differ by about half the width at equal y, and a
// top-bottom pair when their y differ by half the height at nearly equal x. Side by side, depth is
// half the width minus the distance: 960 - (1435 - 485) = 10. Top and bottom, it is the top x
// minus the bottom x: 965 - 955 = 10. LeftTop tells whether the first text is the left or top
// copy.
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
        // The tolerance is a thirtieth of the width: 64 script pixels.
        {"{\\pos(485,1000)}x", "{\\pos(1509,1000)}x", true, true, true, -64},
        {"{\\pos(485,1000)}x", "{\\pos(1510,1000)}x", false, false, false, 0},
        {"{\\pos(1421,1000)}x", "{\\pos(485,1000)}x", true, true, false, 24},
        {"{\\pos(485,1000)}x", "{\\pos(1435,1000.4)}x", true, true, true, 10},
        {"{\\pos(485,1000)}x", "{\\pos(1435,1000.6)}x", false, false, false, 0},
        {"{\\pos(965,500)}x", "{\\pos(1029,1040)}x", true, false, true, -64},
        {"{\\pos(965,500)}x", "{\\pos(1030,1040)}x", false, false, false, 0},
        {"{\\pos(965,500)}x", "{\\pos(955,1039)}x", false, false, false, 0},
        // The first kind both texts hold decides.
        {"{\\pos(1,1)\\clip(485,10,600,20)}x", "{\\move(1,1,2,2)\\clip(1435,10,1500,20)}x", true, true, true, 10},
        // Damaged numbers: one a float cannot hold is no number; the
        // largest ones still compare.
        {"{\\move(,3e82,}x", "{\\move(,3e82,}x", false, false, false, 0},
        {"{\\pos(965,3e82)}x", "{\\pos(955,-3e82)}x", false, false, false, 0},
        {"{\\pos(485,3e38)}x", "{\\pos(1435,3e38)}x", true, true, true, 10},
        {"{\\pos(965,-3e38)}x", "{\\pos(955,3e38)}x", false, false, false, 0},
    };
    // The edge rows sit one pixel apart: 1509 - 485 = 1024 gives depth -64 and still pairs, 1510
    // gives -65 and does not. A rejected pair reports false flags and depth 0, so no half-filled
    // result is left over.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a);
        const T3dSubtitle r = Compare3dPos(QString::fromUtf8(c.a), QString::fromUtf8(c.b), 1920, 1080);
        EXPECT_EQ(r.Is3D, c.is3D);
        EXPECT_EQ(r.Frame, c.frame);
        EXPECT_EQ(r.LeftTop, c.leftTop);
        EXPECT_EQ(r.Depth, c.depth);
    }
    // Depths round halves to even: 10.5 gives 10, 11.5 gives 12.
    EXPECT_EQ(Compare3dPos("{\\pos(485,1000)}x", "{\\pos(1435,1000)}x", 1921, 1080).Depth, 10);
    // Half of 1921 is 960.5. Distances of 950 and 949 therefore leave 10.5 and 11.5, two ties that
    // ordinary rounding up would turn into 11 and 12.
    EXPECT_EQ(Compare3dPos("{\\pos(485,1000)}x", "{\\pos(1434,1000)}x", 1921, 1080).Depth, 12);
}

// Entry 1 has the time and position of a partner for entry 0 but another text, so the search has
// to pass it and reach entry 2. Entries 3 and 4 match in time, text and position and still do not
// pair, because they hold no scale tag.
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
    // The index is both input and output: it names the line to look up and is moved to the partner
    // when one is found. Without a partner it keeps its value, as the second lookup shows with 3.
    int index = 0;
    const T3dSubtitle r = Is3dLine(doc, index);
    EXPECT_TRUE(r.Is3D);
    EXPECT_EQ(index, 2);
    EXPECT_TRUE(r.LeftTop);
    index = 3; // no "\fsc": never 3D
    EXPECT_FALSE(Is3dLine(doc, index).Is3D);
    EXPECT_EQ(index, 3);
}

// Starts with the right copy selected and the flat entry current. The partner joins the selection,
// while the current entry stays 0, so the two notions must not be mixed up.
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
    // The updating flag must be down again afterwards.
    EXPECT_FALSE(doc.Selection.BrowBoxUpdating());

    // The same positions without the scale tags no longer make a 3D document. The call then
    // returns false and adds no partner to the selection.
    doc.SetItems({"Flat", "{\\pos(96,250)}Hi", "{\\pos(288,250)}Hi"});
    doc.Selection.SetSelected(2, true);
    EXPECT_FALSE(Selecte3DLines(doc));
    EXPECT_EQ(doc.Selection.SelectedIndexes(), QList<int>({2}));
}

// An edit of one copy of a top-bottom pair rewrites the other copy in its
// half under one whole-document step; an entry without a partner is one
// entry step.
TEST(Stereo3dLineTest, AnEditKeepsThePairInStepUnderUndo)
{
    // Declared before the editor so that it is destroyed after it: the directory is removed in
    // this object's destructor, and the editor was given its path.
    QTemporaryDir tmp;
    ComposedEditor ed(tmp.path());
    ed.Doc.SubTitleFileProperties.Subtitles = SubtitleKind::Srt; // 384 x 288
    const QString t = QStringLiteral("00:00:01,000 --> 00:00:02,000");
    const QString plain = QStringLiteral("Dialogue: 0,0:00:00.00,0:00:00.00,Default,,0000,0000,0000,");
    // Differs from the other entries in layer and style, which makes it visible whether the
    // dialogue fields reach the partner.
    const QString sign = QStringLiteral("Dialogue: 1,0:00:00.00,0:00:00.00,Sign,,0000,0000,0000,");
    // Depth 10: the top copy lies 5 right of the flat point, the bottom one 5 left.
    ASSERT_TRUE(ed.Doc.SetEntries({"{\\fscy50\\pos(197,100)}Hi", "{\\fscy50\\pos(187,244)}Hi", "Flat"},
                                  {t, t, QStringLiteral("00:00:03,000 --> 00:00:04,000")}, {plain, sign, plain}));
    ed.Doc.Selection.SetItemIndex(1);

    testsupport::ExpectReversible(ed, [&] {
        // The new text goes to the bottom copy, entry 1, and the result is the index of the
        // partner that was rewritten, 0. The leading blanks and the CR LF are there to be
        // normalised.
        EXPECT_EQ(Sync3DLine(ed.Doc, QStringLiteral("  {\\fscy50\\pos(190,250)\\clip(0,200,384,288)}Yo\r\nthere"),
                             1, &ed),
                  0);
    });
    // Outer blanks are gone and the line break has become \N, since an entry is stored as one
    // line.
    EXPECT_EQ(ed.Doc.Items()[1], QStringLiteral("{\\fscy50\\pos(190,250)\\clip(0,200,384,288)}Yo\\Nthere"));
    // Going from the bottom to the top copy adds the depth to x and takes half the height off y:
    // 190 + 10 = 200 and 250 - 144 = 106. The clip follows the same rule, so (0,200,384,288)
    // becomes (10,56,394,144).
    EXPECT_EQ(ed.Doc.Items()[0], QStringLiteral("{\\fscy50\\pos(200,106)\\clip(10,56,394,144)}Yo\\Nthere"));
    // The partner takes over the dialogue fields of the edited copy as well as its text.
    EXPECT_EQ(ed.Doc.ScriptDialogList()[0], sign);
    EXPECT_EQ(ed.Undo.UndoHint(false), QStringLiteral("撤销 编辑3D字幕"));
    // The rewritten pair must still be recognised: the y differ by 250 - 106 = 144, half the
    // height, otherwise the next edit would change one copy alone.
    int index = 0;
    EXPECT_TRUE(Is3dLine(ed.Doc, index).Is3D);
    EXPECT_EQ(index, 1);

    ed.Doc.Selection.SetItemIndex(2);
    const testsupport::DocumentState after = testsupport::ExpectReversible(ed, [&] {
        // Without a partner the result is -1, and the step carries the title of a single-entry
        // edit.
        EXPECT_EQ(Sync3DLine(ed.Doc, QStringLiteral("Still flat"), 2, &ed), -1);
    });
    EXPECT_EQ(after.Items, QStringList({ed.Doc.Items()[0], ed.Doc.Items()[1], "Still flat"}));
    EXPECT_EQ(ed.Undo.UndoHint(false), QStringLiteral("撤销 编辑本条字幕"));
}

} // namespace
