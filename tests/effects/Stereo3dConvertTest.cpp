// Lines placed into one half of a 3D frame and back, on a 1920 x 1080
// script whose default style sits bottom-centre, 20 pixels up.
#include "core/Document.h"
#include "core/EntryText.h"
#include "effects/Stereo3dConvert.h"
#include "common/TestText.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kTime = QStringLiteral("00:00:01,000 --> 00:00:02,000");

std::unique_ptr<Document> Script(const QStringList& Texts, const QStringList& Dialogs = {})
{
    auto made = std::make_unique<Document>();
    Document& doc = *made;
    doc.SubTitleFileProperties.Subtitles = SubtitleKind::Ass;
    doc.SetScriptHeadList(
        {"[Script Info]", "ScriptType: v4.00+", "PlayResX: 1920", "PlayResY: 1080", "", "[V4+ Styles]",
         "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, "
         "Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, "
         "Alignment, MarginL, MarginR, MarginV, Encoding",
         "Style: Default,Arial,48,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,2,1,2,30,40,20,1",
         "Style: Sign,Arial,48,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,2,1,7,30,40,20,1"});
    doc.SetEntries(Texts, QStringList(Texts.size(), kTime),
                   Dialogs.isEmpty() ? QStringList(Texts.size(), kDialoguePrefix) : Dialogs);
    return made;
}

T3dSubtitle Pair(bool Frame, int Depth)
{
    T3dSubtitle r;
    r.Frame = Frame;
    r.Depth = Depth;
    return r;
}

TEST(Stereo3dConvertTest, AnchorsOfLinesWithoutPosition)
{
    const auto owned = Script({"Hello", "{\\an7}Top left", "Sign", "Margins"},
                                {kDialoguePrefix, kDialoguePrefix, "Dialogue: 0,0:00:00.00,0:00:00.00,Sign,,0000,0000,0000,",
                                 "Dialogue: 0,0:00:00.00,0:00:00.00,Default,,0000,0000,0100,"});
    const Document& doc = *owned;
    struct Case {
        int index;
        bool lr, lt;
        const char* want;
    } cases[] = {
        // Bottom centre at depth 10 in each half.
        {0, true, true, "(485,1060)"},
        {0, true, false, "(1435,1060)"},
        {0, false, true, "(965,530)"},
        {0, false, false, "(955,1070)"},
        // "\an7" of the text and the style's own alignment: the left margin, MarginV from the top.
        {1, true, true, "(20,20)"},
        {2, false, false, "(25,550)"},
        // The entry's non-zero MarginV wins over the style's.
        {3, true, true, "(485,980)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want);
        EXPECT_EQ(Coordinate(doc, c.index, 1920, 1080, 10, c.lr, c.lt), QString::fromLatin1(c.want));
    }
    EXPECT_EQ(PosCoordinate("{\\pos(300.5,200)}", 1920, 1080, 10, true, false), QStringLiteral("(1105.25,200)"));
}

TEST(Stereo3dConvertTest, TheBottomCentredLineInEachHalf)
{
    const auto owned = Script({"Hello"});
    const Document& doc = *owned;
    EXPECT_EQ(SubTitle2DTo3D(doc, 0, 1920, 1080, Pair(true, 10), 1), QStringLiteral("{\\pos(485,1060)\\fscx50}Hello"));
    EXPECT_EQ(SubTitle2DTo3D(doc, 0, 1920, 1080, Pair(true, 10), 2), QStringLiteral("{\\pos(1435,1060)\\fscx50}Hello"));
    EXPECT_EQ(SubTitle2DTo3D(doc, 0, 1920, 1080, Pair(false, 10), 1), QStringLiteral("{\\pos(965,530)\\fscy50}Hello"));
    EXPECT_EQ(SubTitle2DTo3D(doc, 0, 1920, 1080, Pair(false, 10), 2), QStringLiteral("{\\pos(955,1070)\\fscy50}Hello"));
}

TEST(Stereo3dConvertTest, ScalesLanguagesAndMoves)
{
    const auto owned = Script({"{\\fscx80}Hi", "A\\N你好\\NB", "你好\\NHello",
                                 "{\\move(100,200,300,400,0,500)}Go", "{\\r}x"});
    const Document& doc = *owned;
    struct Case {
        int index;
        const char* want;
    } cases[] = {
        // An own scale is halved, none added.
        {0, "{\\pos(485,1060)\\fscx40}Hi"},
        // Regrouped by language, the first line's language first.
        {1, "{\\pos(485,1060)\\fscx50}A\\NB\\N你好"},
        {2, "{\\pos(485,1060)\\fscx50}你好\\NHello"},
        // No \pos beside a \move; its points mapped, its times kept.
        {3, "{\\fscx50\\move(55,200,155,400,0,500)}Go"},
        // The halving survives a reset.
        {4, "{\\pos(485,1060)\\fscx50\\r\\fscx50}x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want);
        EXPECT_EQ(SubTitle2DTo3D(doc, c.index, 1920, 1080, Pair(true, 10), 1), QString::fromUtf8(c.want));
    }
}

// Each line made into both copies and each copy made flat again gives the
// line back: texts and positions, for both frame formats.
TEST(Stereo3dConvertTest, BothCopiesComeBackFlat)
{
    const QStringList flat = {"Hello", "{\\pos(300,200)}Moved", "{\\fscx80\\fscy70}Hi", "{\\an8}Top",
                              "{\\move(100,200,300,400,0,500)}Go", "{\\pos(300,1060)}Only sideways",
                              "{\\clip(10,20,30,40)\\org(5,6)}Cut"};
    for (bool frame : {true, false}) {
        for (int byPos : {1, 2}) {
            SCOPED_TRACE(testing::Message() << "frame " << frame << " copy " << byPos);
            QStringList copies;
            for (int i = 0; i < flat.size(); ++i)
                copies << SubTitle2DTo3D(*Script(flat), i, 1920, 1080, Pair(frame, 10), byPos);
            const auto made = Script(copies);
            T3dSubtitle r = Pair(frame, 10);
            r.Is3D = true;
            r.LeftTop = byPos == 1;
            for (int i = 0; i < flat.size(); ++i)
                EXPECT_EQ(SubTitle3DTo2D(*made, i, 1920, 1080, r), flat[i]) << copies[i].toStdString();
        }
    }
}

// Both copies of each line of a small script as a whole-document pass makes
// them, side by side and top and bottom: own and style margins, fades,
// rotation origins, clips, resets, lines already 3D, blank lines.
TEST(Stereo3dConvertTest, BothCopiesOfEveryKindOfLine)
{
    const QString sign = QStringLiteral("Dialogue: 0,0:00:00.00,0:00:00.00,Sign,,0000,0000,0000,");
    const QString margins = QStringLiteral("Dialogue: 0,0:00:00.00,0:00:00.00, Sign ,,0012,0034,0056,");
    const QString oddMargins = QStringLiteral("Dialogue: 0,0:00:00.00,0:00:00.00,Default,,x,1.5,-7,");
    const auto owned = Script({});
    struct Case {
        const char* text;
        QString dialog;
        bool frame;
        const char* leftTop;
        const char* rightBottom;
    } cases[] = {
        {"{\\fad(100,200)}你好\\NHello", kDialoguePrefix, true,
         "{\\pos(485,1060)\\fscx50\\fad(100,200)}你好\\NHello",
         "{\\pos(1435,1060)\\fscx50\\fad(100,200)}你好\\NHello"},
        {"Hello\\N你好\\N{\\b1}Bye", kDialoguePrefix, false,
         "{\\pos(965,530)\\fscy50}Hello\\N{\\b1}Bye\\N你好",
         "{\\pos(955,1070)\\fscy50}Hello\\N{\\b1}Bye\\N你好"},
        {"{\\org(100,200)\\frz30}Turn", kDialoguePrefix, true,
         "{\\pos(485,1060)\\fscx50\\org(55,200)\\frz30}Turn",
         "{\\pos(1435,1060)\\fscx50\\org(1005,200)\\frz30}Turn"},
        {"{\\clip(10,20,30,40)}Cut", sign, false,
         "{\\pos(35,10)\\fscy50\\clip(15,10,35,20)}Cut",
         "{\\pos(25,550)\\fscy50\\clip(5,550,25,560)}Cut"},
        {"Margins", margins, true,
         "{\\pos(11,56)\\fscx50}Margins",
         "{\\pos(961,56)\\fscx50}Margins"},
        {"Margins", margins, false,
         "{\\pos(17,28)\\fscy50}Margins",
         "{\\pos(7,568)\\fscy50}Margins"},
        {"Odd", oddMargins, true,
         "{\\pos(485,1087)\\fscx50}Odd",
         "{\\pos(1435,1087)\\fscx50}Odd"},
        {"{\\pos(300.5,200.25)}Moved", kDialoguePrefix, true,
         "{\\fscx50\\pos(155.25,200.25)}Moved",
         "{\\fscx50\\pos(1105.25,200.25)}Moved"},
        {"{\\an8}Top}{\\i1}", kDialoguePrefix, true,
         "{\\pos(485,20)\\fscx50\\an8}Top\\i1}",
         "{\\pos(1435,20)\\fscx50\\an8}Top\\i1}"},
        {"{\\fscx50\\pos(485,1060)}Already", kDialoguePrefix, true,
         "{\\fscx25\\pos(247.5,1060)}Already",
         "{\\fscx25\\pos(1197.5,1060)}Already"},
        {"{\\fscy50\\pos(965,530)}Already", kDialoguePrefix, false,
         "{\\fscy25\\pos(970,265)}Already",
         "{\\fscy25\\pos(960,805)}Already"},
        {"{\\rSign}你好\\N{\\r}Hi", kDialoguePrefix, true,
         "{\\pos(485,1060)\\fscx50\\rSign\\fscx50}你好\\N{\\r\\fscx50}Hi",
         "{\\pos(1435,1060)\\fscx50\\rSign\\fscx50}你好\\N{\\r\\fscx50}Hi"},
        {"{\\move(10,20,30,40)}Go", sign, true,
         "{\\fscx50\\move(10,20,20,40)}Go",
         "{\\fscx50\\move(960,20,970,40)}Go"},
        {" \\N ", kDialoguePrefix, true,
         "{\\pos(485,1060)}",
         "{\\pos(1435,1060)}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Stereo3dCopies copies(owned->ScriptHeadList(), 1920, 1080, Pair(c.frame, 10));
        QString leftTop, rightBottom;
        copies.Make(QString::fromUtf8(c.text), c.dialog, leftTop, rightBottom);
        EXPECT_EQ(leftTop, QString::fromUtf8(c.leftTop));
        EXPECT_EQ(rightBottom, QString::fromUtf8(c.rightBottom));
    }
}

// A backslash of the visible text starts no code: only blocks are read and
// written. Both copies show the line's own text, both come back flat as it
// was, and a reset inside a block still takes the halving after it.
TEST(Stereo3dConvertTest, BackslashesOutsideBlocksAreText)
{
    const auto owned = Script({});
    struct Case {
        const char* text;
        const char* leftTop; // side by side
    } cases[] = {
        {"a\\r\\x{\\b1}b", "{\\pos(485,1060)\\fscx50}a\\r\\x{\\b1}b"},
        {"C:\\pos\\x{\\i1}y", "{\\pos(485,1060)\\fscx50}C:\\pos\\x{\\i1}y"},
        {"\\r}", "{\\pos(485,1060)\\fscx50}\\r}"},
        {"C:\\an8{\\i1}y", "{\\pos(485,1060)\\fscx50}C:\\an8{\\i1}y"},
        {"C:\\move(1,2,3,4){\\i1}y", "{\\pos(485,1060)\\fscx50}C:\\move(1,2,3,4){\\i1}y"},
        {"C:\\fscx80{\\i1}y", "{\\pos(485,1060)\\fscx50}C:\\fscx80{\\i1}y"},
        {"{\\fscx80}C:\\fscx80", "{\\pos(485,1060)\\fscx40}C:\\fscx80"},
        {"{\\rSign}x", "{\\pos(485,1060)\\fscx50\\rSign\\fscx50}x"},
        {"{\\rSign\\b1}x\\rSign\\y", "{\\pos(485,1060)\\fscx50\\rSign\\fscx50\\b1}x\\rSign\\y"},
        // An empty block keeps a backslash from the letter after it: no
        // line break, no hard space forms.
        {"a\\{}Nb", "{\\pos(485,1060)\\fscx50}a\\{}Nb"},
        {"a\\{}hb", "{\\pos(485,1060)\\fscx50}a\\{}hb"},
        {"{\\b1}a\\{}N{\\i1}b\\N{}c", "{\\pos(485,1060)\\fscx50\\b1}a\\{}N{\\i1}b\\N{}c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromLatin1(c.text);
        for (bool frame : {true, false}) {
            SCOPED_TRACE(frame ? "side by side" : "top and bottom");
            Stereo3dCopies copies(owned->ScriptHeadList(), 1920, 1080, Pair(frame, 10));
            QString leftTop, rightBottom;
            copies.Make(text, kDialoguePrefix, leftTop, rightBottom);
            if (frame) {
                EXPECT_EQ(leftTop, QString::fromLatin1(c.leftTop));
            }
            const auto made = Script({leftTop, rightBottom});
            for (int i : {0, 1}) {
                const QString copy = made->Items()[i];
                EXPECT_EQ(StripTags(copy), StripTags(text)) << copy.toStdString();
                T3dSubtitle r = Pair(frame, 10);
                r.Is3D = true;
                r.LeftTop = i == 0;
                EXPECT_EQ(SubTitle3DTo2D(*made, i, 1920, 1080, r), text) << copy.toStdString();
            }
        }
    }
    // A position of the line's own at its default place goes on the way
    // back; the block it leaves after a backslash stays, as text.
    const QString ownPos = QStringLiteral("a\\{\\pos(960,1060)}Nb");
    for (bool frame : {true, false}) {
        SCOPED_TRACE(frame ? "side by side" : "top and bottom");
        Stereo3dCopies copies(owned->ScriptHeadList(), 1920, 1080, Pair(frame, 10));
        QString leftTop, rightBottom;
        copies.Make(ownPos, kDialoguePrefix, leftTop, rightBottom);
        const auto made = Script({leftTop, rightBottom});
        for (int i : {0, 1}) {
            T3dSubtitle r = Pair(frame, 10);
            r.Is3D = true;
            r.LeftTop = i == 0;
            EXPECT_EQ(SubTitle3DTo2D(*made, i, 1920, 1080, r), QStringLiteral("a\\{}Nb")) << made->Items()[i].toStdString();
        }
    }
}

TEST(Stereo3dConvertTest, DepthMovesBothCopiesHalfTheChange)
{
    struct Case {
        const char* tag;
        const char* text;
        int delta;
        bool leftTop;
        const char* want;
    } cases[] = {
        {"\\pos", "{\\pos(485,1060)}x", 10, true, "{\\pos(490,1060)}x"},
        {"\\pos", "{\\pos(1435,1060)}x", 10, false, "{\\pos(1430,1060)}x"},
        {"\\move", "{\\move(10,20,30,40,0,500)}x", -5, true, "{\\move(7.5,20,27.5,40,0,500)}x"},
        {"\\clip", "{\\pos(1,1)}x", 10, true, "{\\pos(1,1)}x"},
        // Only codes move, not the same letters of the visible text.
        {"\\pos", "{\\pos(485,1060)}C:\\pos(1,2)", 10, true, "{\\pos(490,1060)}C:\\pos(1,2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want);
        QString text = QString::fromLatin1(c.text);
        ShiftTagDepth(QString::fromLatin1(c.tag), text, c.delta, c.leftTop);
        EXPECT_EQ(text, QString::fromLatin1(c.want));
    }

    auto owned = Script({"{\\fscx50\\pos(485,1060)}a", "{\\fscx50\\pos(1435,1060)}a", "{\\fscx50}flat"});
    Document& doc = *owned;
    doc.SetTimeLine(2, QStringLiteral("00:00:05,000 --> 00:00:06,000"));
    doc.Selection.SetItemIndex(1);
    doc.Selection.SetSelected(0, true);
    Set3DSubTitleDepth(doc, 20);
    EXPECT_EQ(doc.Items(), QStringList({"{\\fscx50\\pos(490,1060)}a", "{\\fscx50\\pos(1430,1060)}a", "{\\fscx50}flat"}));
    EXPECT_EQ(Get3dSubtitleStatus(doc).Depth, 20);
    EXPECT_EQ(doc.Selection.SelectedIndexes(), QList<int>({1}));
    EXPECT_EQ(doc.TimeList()[0], kTime);
}

} // namespace
