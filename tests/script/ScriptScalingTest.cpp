// Script resolution scaling: style lines, style records, tags of entry texts,
// all entries; factors that cannot be used change nothing.
#include "FixedFontTable.h"

#include "core/Document.h"
#include "script/DialogFields.h"
#include "script/ScriptHead.h"
#include "script/ScriptScaling.h"
#include "common/TestText.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using ScriptScalingTest = FixedFontTable;

// The side margins are 10 and the vertical one is 20, and outline and shadow differ too, so a
// value scaled by the wrong axis or written to the wrong column shows.
const QString kAssLine = U("Style: Default,Arial,20,&H00FFFFFF,&H0000FFFF,&H00000000,&H80000000,0,0,0,0,"
                           "100,100,2,0,1,2,3,2,10,10,20,1");
// The colours are decimal on purpose: scaling must hand back the columns it does not touch exactly
// as written.
const QString kSsaLine = U("Style: Default,Arial,20,16777215,65535,0,0,-1,0,1,2,3,2,10,10,20,0,1");

// An ASS head with ScaledBorderAndShadow set as given and the one style line.
QStringList AssHead(bool ScaledBorder, const QString& StyleLine = kAssLine)
{
    TScriptHead h = GetDefaultScriptHead(kAssScriptType, SubtitleKind::Ass, 384, 288);
    h.ScaledBorderAndShadow = ScaledBorder;
    // The marker keeps CreateScriptHead from writing a style of its own, which leaves StyleLine as
    // the single one.
    QStringList head{kFormatHeadMarker};
    CreateScriptHead(head, h, HeadComments());
    // Three lines stay behind the inserted one, the last two being the [Events] header and its
    // Format line, so the style lands before the events section.
    head.insert(head.size() - 3, StyleLine);
    return head;
}

// Font size, vertical margin and borders follow the height factor, spacing and side margins the
// width factor. With 0.5 x 2 the size goes from 20 to 40, the side margins from 10 to 5 and the
// outline from 2 to 4.
TEST_F(ScriptScalingTest, StyleLinesOfTheHead)
{
    struct Case {
        const char* what;
        bool scaledBorder;
        float x, y;
        QString line;
        QString type;
        QString result;
    } cases[] = {
        {"ass 1.5", false, 1.5f, 1.5f, kAssLine, kAssScriptType,
         U("Style: Default,Arial,30,&H00FFFFFF,&H0000FFFF,&H00000000,&H80000000,0,0,0,0,"
           "100,100,3,0,1,2,3,2,15,15,30,1")},
        {"ass 1.5, borders scaled", true, 1.5f, 1.5f, kAssLine, kAssScriptType,
         U("Style: Default,Arial,30,&H00FFFFFF,&H0000FFFF,&H00000000,&H80000000,0,0,0,0,"
           "100,100,3,0,1,3,4.5,2,15,15,30,1")},
        {"ssa 0.5 x 2, borders scaled", true, 0.5f, 2, kSsaLine, kSsaScriptType,
         U("Style: Default,Arial,40,16777215,65535,0,0,-1,0,1,4,6,2,5,5,40,0,1")},
        {"margins may become fractional", false, 0.333f, 1, kAssLine, kAssScriptType,
         U("Style: Default,Arial,20,&H00FFFFFF,&H0000FFFF,&H00000000,&H80000000,0,0,0,0,"
           "100,100,0.666,0,1,2,3,2,3.33,3.33,20,1")},
        {"font size halves to even", false, 1, 0.5f,
         U("Style: Default,Arial,21,&H00FFFFFF,&H0000FFFF,&H00000000,&H80000000,0,0,0,0,"
           "100,100,2,0,1,2,3,2,10,10,20,1"),
         kAssScriptType,
         U("Style: Default,Arial,10,&H00FFFFFF,&H0000FFFF,&H00000000,&H80000000,0,0,0,0,"
           "100,100,2,0,1,2,3,2,10,10,10,1")},
        {"other type", false, 2, 2, kAssLine, U("v5"), kAssLine},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList head = AssHead(c.scaledBorder, c.line);
        // The position is taken before scaling, because afterwards the line can no longer be found
        // by its old text.
        const qsizetype at = head.indexOf(c.line);
        // An empty style name means all styles of the head.
        ScaleScriptHeadStyles(head, c.x, c.y, c.type, QString());
        EXPECT_EQ(head.at(at), c.result);
        // The single-line function must agree with the one for the whole head. It gets the border
        // setting as an argument, where the other reads it from the head.
        EXPECT_EQ(StyleLineScale(c.x, c.y, c.type, c.line, c.scaledBorder), c.result);
    }
    // 23 x 0.5 is 11.5 and gives 12, while 21 x 0.5 in the table is 10.5 and gives 10. Both are
    // needed to tell halves to even from plain rounding up or down.
    EXPECT_EQ(StyleLineScale(1, 0.5f, kAssScriptType, QString(kAssLine).replace(U(",20,&"), U(",23,&")), false)
                  .section(u',', 2, 2),
              U("12"));
}

// One bad factor is enough to refuse both axes. NaN has its own case because each ordered
// comparison with it is false, so a test for "zero or below" alone would let it pass.
TEST_F(ScriptScalingTest, HeadStylesLeftAloneByFactorsItRefuses)
{
    const QStringList base = AssHead(true);
    struct Case {
        float x, y;
        bool usable; // a factor a single line may still be scaled by
    } cases[] = {{1, 1, true},
                 {2, 101, true},
                 {101, 1, true},
                 {0, 1, false},
                 {1.5f, 0, false},
                 {-2, 2, false},
                 {std::numeric_limits<float>::infinity(), 1, false},
                 {std::numeric_limits<float>::quiet_NaN(), 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + " x " + std::to_string(c.y));
        QStringList head = base;
        ScaleScriptHeadStyles(head, c.x, c.y, kAssScriptType, QString());
        EXPECT_EQ(head, base);
        // A factor such as 101 is refused for the whole head but not claimed to be refused for a
        // single line, so those cases are left unchecked here.
        if (!c.usable) {
            EXPECT_EQ(StyleLineScale(c.x, c.y, kAssScriptType, kAssLine, true), kAssLine);
        }
    }
    // Only the named style.
    QStringList head = AssHead(false);
    // The copy is needed because replace edits the string in place.
    const QString other = QString(kAssLine).replace(U("Default,"), U("Other,"));
    head.insert(head.indexOf(kAssLine), other);
    ScaleScriptHeadStyles(head, 2, 2, kAssScriptType, U("Other"));
    EXPECT_TRUE(head.contains(kAssLine));
    EXPECT_FALSE(head.contains(other));
}

// The factors come from the record itself: new resolution divided by the one stored in the style.
TEST_F(ScriptScalingTest, StyleRecordMovesToAnotherResolution)
{
    TStyle s = BuiltInDefaultStyle();
    s.FontSize = 21;
    s.Outline = 2;
    s.Shadow = 3;
    s.Spacing = 1;
    s.MarginL = 10;
    s.MarginR = 20;
    s.MarginV = 30;
    s.ScaleX = 100;
    s.PlayResX = 640;
    s.PlayResY = 480;

    TStyle half = ScaleStyle(s, 320, 240, false);
    EXPECT_EQ(half.FontSize, 10); // 10.5 to even
    EXPECT_EQ(half.Outline, 2);
    EXPECT_EQ(half.Shadow, 3);
    EXPECT_FLOAT_EQ(half.Spacing, 0.5f);
    EXPECT_FLOAT_EQ(half.MarginL, 5);
    EXPECT_FLOAT_EQ(half.MarginR, 10);
    EXPECT_FLOAT_EQ(half.MarginV, 15);
    // ScaleX is a percentage of the font size and must stay, or the text would be scaled twice.
    EXPECT_EQ(half.ScaleX, 100);
    // The result is stamped with its new resolution, so a later call starts from there and does
    // not apply the same factor again.
    EXPECT_EQ(half.PlayResX, 320);
    EXPECT_EQ(half.PlayResY, 240);

    // The factors differ here: 1280/640 is 2 and 720/480 is 1.5. The size becomes 21 x 1.5 = 31.5,
    // the left margin 10 x 2 and the vertical one 30 x 1.5.
    const TStyle wide = ScaleStyle(s, 1280, 720, true);
    EXPECT_EQ(wide.FontSize, 32); // 31.5 to even
    EXPECT_FLOAT_EQ(wide.Outline, 3);
    EXPECT_FLOAT_EQ(wide.Shadow, 4.5f);
    EXPECT_FLOAT_EQ(wide.MarginL, 20);
    EXPECT_FLOAT_EQ(wide.MarginV, 45);

    // Unchanged: bound to no resolution, already there, or a resolution of 0.
    TStyle free = s;
    // A resolution of 1 x 1 marks a style that belongs to no script; taken literally it would be
    // blown up by 1920.
    free.PlayResX = free.PlayResY = 1;
    EXPECT_EQ(ScaleStyle(free, 1920, 1080, true), free);
    EXPECT_EQ(ScaleStyle(s, 640, 480, true), s);
    EXPECT_EQ(ScaleStyle(s, 0, 480, true), s);
    EXPECT_EQ(ScaleStyle(s, 1920, 0, true), s);
    TStyle zero = s;
    // The stored width is a divisor, so 0 has to be caught before the factor is formed.
    zero.PlayResX = 0;
    EXPECT_EQ(ScaleStyle(zero, 1920, 1080, true), zero);

    // The document's head decides on borders.
    Document doc;
    // Both factors are 2, and just the head's ScaledBorderAndShadow decides whether the outline of
    // 2 becomes 4.
    doc.SetScriptHeadList(AssHead(true));
    EXPECT_FLOAT_EQ(ScaleStyle(doc, s, 1280, 960).Outline, 4);
    doc.SetScriptHeadList(AssHead(false));
    EXPECT_FLOAT_EQ(ScaleStyle(doc, s, 1280, 960).Outline, 2);
}

TEST_F(ScriptScalingTest, TagsOfATextFollowTheResolution)
{
    // With againCheck a factor of 60 is refused as too large; without it 100 becomes 6000. In
    // \move the last two numbers are times and stay, and in drawings x and y take turns: 100 50
    // under 2 x 0.5 gives 200 25.
    struct Case {
        const char* text;
        float x, y;
        bool againCheck;
        bool scaledBorder;
        const char* result;
    } cases[] = {
        {"{\\pos(100,50)\\fs40}Hi", 2, 3, true, false, "{\\pos(200,150)\\fs120}Hi"},
        {"{\\pos(100,50)\\fs40}Hi", 60, 1, true, false, "{\\pos(100,50)\\fs40}Hi"},
        {"{\\pos(100,50)\\fs40}Hi", 60, 1, false, false, "{\\pos(6000,50)\\fs40}Hi"},
        {"{\\pos(100,50)}Hi", 1, 1, true, false, "{\\pos(100,50)}Hi"},
        {"{\\move(0,0,100,100,500,1000)}M", 2, 2, true, false, "{\\move(0,0,200,200,500,1000)}M"},
        {"{\\org(10,20)\\clip(10,20,300,400)}C", 0.5f, 2, true, false, "{\\org(5,40)\\clip(5,40,150,800)}C"},
        // \fscx and \fsp are no \fs; \fsp follows the width, \pbo the height.
        {"{\\fscx120\\fsp2\\fs21\\pbo10}A", 2, 0.5f, true, false, "{\\fscx120\\fsp4\\fs10\\pbo5}A"},
        {"{\\bord2\\xbord1\\shad1.5\\blur3}B", 2, 2, true, false, "{\\bord2\\xbord1\\shad1.5\\blur3}B"},
        {"{\\bord2\\xbord1\\ybord1\\shad1.5\\xshad1\\yshad1\\blur3}B", 2, 2, true, true,
         "{\\bord4\\xbord2\\ybord2\\shad3\\xshad2\\yshad2\\blur6}B"},
        {"{\\p1}m 0 0 l 100 0 100 50{\\p0}", 2, 0.5f, true, false, "{\\p1}m 0 0 l 200 0 200 25{\\p0}"},
        {"no tags at all", 2, 2, true, false, "no tags at all"},
        // Factors of 0 or below are refused, checked or not.
        {"{\\pos(100,50)\\fs40}Hi", 0, 2, false, false, "{\\pos(100,50)\\fs40}Hi"},
        {"{\\pos(100,50)\\fs40}Hi", 2, 0, true, false, "{\\pos(100,50)\\fs40}Hi"},
        {"{\\pos(100,50)\\fs40}Hi", -1, 2, false, false, "{\\pos(100,50)\\fs40}Hi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.x) + " x " + std::to_string(c.y));
        EXPECT_EQ(ScriptCmdScaleSubTitle(U(c.text), c.x, c.y, c.againCheck, c.scaledBorder), U(c.result));
    }
}

TEST_F(ScriptScalingTest, AllEntriesRescaledAndTheChangedOnesSelected)
{
    Document doc;
    doc.SetScriptHeadList(AssHead(true));
    const QStringList texts{U("plain"), U("{\\pos(10,10)}a"), U("{\\b1}b"), U("{\\bord2}c")};
    for (const QString& t : texts)
        ASSERT_TRUE(doc.InsertEntry(doc.Count(), t, QStringLiteral("00:00:01,000 --> 00:00:02,000"),
                                    kAssDefaultDialog));
    // Entries 0 and 2 are the ones scaling does not alter, so the selection expected later cannot
    // be a leftover of this one.
    doc.Selection.SetSelected(0, true);
    doc.Selection.SetSelected(2, true);
    doc.Selection.SetTopIndex(1);

    // Refused factors change nothing and keep the selection.
    for (auto [x, y] : {std::pair{1.0f, 1.0f}, {51.0f, 1.0f}, {0.0f, 2.0f}, {2.0f, -1.0f}}) {
        // The return value counts changed entries, so 0 stands for refused factors as well as for
        // nothing to scale.
        EXPECT_EQ(ScriptCmdScale(doc, x, y), 0);
        EXPECT_EQ(doc.Items(), texts);
        EXPECT_EQ(doc.Selection.SelectedIndexes(), QList<int>({0, 2}));
    }

    EXPECT_EQ(ScriptCmdScale(doc, 2, 3), 2);
    // \bord2 becomes 6 by the height factor 3, which takes place because this head has scaled
    // borders switched on.
    EXPECT_EQ(doc.Items(), QStringList({U("plain"), U("{\\pos(20,30)}a"), U("{\\b1}b"), U("{\\bord6}c")}));
    // The old selection is replaced by the changed entries, not extended by them.
    EXPECT_EQ(doc.Selection.SelectedIndexes(), QList<int>({1, 3}));
    EXPECT_EQ(doc.Selection.TopIndex(), 1);
    // The updating state has to be over once the call returns, whatever was switched on while the
    // selection was rebuilt.
    EXPECT_FALSE(doc.Selection.BrowBoxUpdating());

    // Texts without tags: nothing changes, the selection stays.
    Document bare;
    bare.SetScriptHeadList(AssHead(false));
    ASSERT_TRUE(bare.InsertEntry(0, U("plain"), QStringLiteral("00:00:01,000 --> 00:00:02,000"), kAssDefaultDialog));
    bare.Selection.SetSelected(0, true);
    // These factors are accepted, unlike those above, but no text changes; the selection must then
    // not be emptied.
    EXPECT_EQ(ScriptCmdScale(bare, 2, 2), 0);
    EXPECT_EQ(bare.Selection.SelectedIndexes(), QList<int>({0}));
}

} // namespace
