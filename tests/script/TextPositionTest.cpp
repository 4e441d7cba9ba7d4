// Positions of lines, coordinate mapping, scaling of tag values and drawings.
#include "script/TextPosition.h"
#include "common/TestText.h"

#include <gtest/gtest.h>

namespace {

// Used for two tables: the text is a single tag for GetTagPoint and a whole line for GetTextPos.
struct PointCase {
    const char* text;
    float x;
    float y;
};

TEST(TextPosition, TagPointAndLinePosition)
{
    // Each coordinate is read by itself: in "\pos(a,5)" the bad x becomes 0 while y stays 5, and a
    // missing y is 0. The value 3e38 still fits a float, whose largest is about 3.4e38; 1e39 does
    // not and reads as 0.
    const PointCase points[] = {
        {R"(\move(100,200,300,400))", 100, 200},
        {"", 0, 0},
        {R"(\pos(a,5))", 0, 5},
        {R"(\pos(1.5,-2))", 1.5f, -2},
        {R"(\pos(7)", 7, 0},
        // A number a float cannot hold is no number.
        {R"(\move(,3e82,))", 0, 0},
        {R"(\pos(1e39,-1e39))", 0, 0},
        {R"(\pos(3e38,-3e38))", 3e38f, -3e38f},
        {R"(\pos(nan,inf))", 0, 0},
    };
    for (const auto& c : points) {
        const TSinglePoint p = GetTagPoint(U(c.text));
        EXPECT_FLOAT_EQ(p.X, c.x) << c.text;
        EXPECT_FLOAT_EQ(p.Y, c.y) << c.text;
    }

    // A "\pos" wins over a "\move" that stands before it, and the first of two "\pos" counts.
    // Without either, "\clip" supplies its first two numbers. Tags outside braces are visible text
    // and give 0, 0.
    const PointCase lines[] = {
        {R"({\move(1,2,3,4)\pos(10,20)}A)", 10, 20},
        {R"({\clip(10,20,300,400)})", 10, 20},
        {R"(\pos(5,5) {\b1}A)", 0, 0},
        {R"({\move(7,8,9,10)}x)", 7, 8},
        {R"({\pos(1,2)}a{\pos(3,4)}b)", 1, 2},
        {"plain", 0, 0},
    };
    for (const auto& c : lines) {
        const TSinglePoint p = GetTextPos(U(c.text));
        EXPECT_FLOAT_EQ(p.X, c.x) << c.text;
        EXPECT_FLOAT_EQ(p.Y, c.y) << c.text;
    }
}

TEST(TextPosition, SetTextPosRewritesTheFirstPos)
{
    // A line without "\pos" is not given one. The whole parameter list is replaced, so
    // "\pos(1,2,3)" also ends with two values. When the bracket is not closed, the next backslash
    // ends the parameters, and the ")" in the visible text is left alone.
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {R"({\pos(10,20)}A)", R"({\pos(30,40)}A)"},
        {R"({\move(1,2,3,4)}A)", R"({\move(1,2,3,4)}A)"},
        {R"({\pos(1,2,3)\b1}A)", R"({\pos(30,40)\b1}A)"},
        {R"({\pos(1,2)}a{\pos(3,4)}b)", R"({\pos(30,40)}a{\pos(3,4)}b)"},
        // No ")" in the tag: later tags and words survive.
        {R"({\pos(1,2\b1}x))", R"({\pos(30,40)\b1}x))"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SetTextPos(U(c.text), "30", "40"), U(c.expected)) << c.text;
}

TEST(TextPosition, StyleNameOfLine)
{
    // The "Style:" prefix is found in any case and after leading spaces, and the name is trimmed.
    // Other kinds of line, or a prefix with nothing behind it, give an empty name.
    const struct {
        const char* line;
        const char* name;
    } cases[] = {
        {"Style: Default,Arial,20", "Default"},
        {"  STYLE: Main,Arial", "Main"},
        {"Dialogue: 0,0:00:00.00,0:00:01.00,Default,,0,0,0,,Hi", ""},
        {"Style:", ""},
        {"style:Song 1 ,Arial", "Song 1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetStyleNameOfLine(U(c.line)), U(c.name)) << c.line;
}

TEST(TextPosition, TransformTagCoordsMapsParameters)
{
    // Each value is multiplied first and shifted afterwards: x of 100 with 0.5 and 10 becomes 60.
    // Results keep up to three decimals, as in 0.333. A "\clip" holding a drawing and a tag
    // without ")" are left as they are.
    const struct {
        const char* text;
        const char* name;
        float xs, ys, xo, yo;
        // Limits how many parameters are mapped: 4 for "\move" covers the two points and spares
        // the times 0 and 500. With 0, both values of "\org" and "\pos" are still mapped.
        int max;
        const char* expected;
    } cases[] = {
        {R"(\move(100,200,300,400,0,500))", R"(\move)", 0.5f, 1, 10, 0, 4,
         R"(\move(60,200,160,400,0,500))"},
        {R"({\org(10,20)})", R"(\org)", 2, 3, 1, 1, 0, R"({\org(21,61)})"},
        {R"({\clip(m 0 0 l 10 10)})", R"(\clip)", 2, 2, 5, 5, 4, R"({\clip(m 0 0 l 10 10)})"},
        {R"({\move(0,0,10,10)}{\move(2,2,4,4)})", R"(\move)", 2, 2, 0, 0, 4,
         R"({\move(0,0,20,20)}{\move(4,4,8,8)})"},
        {R"({\pos(1,1)})", R"(\pos)", 1.0f / 3, 1, 0, 0, 0, R"({\pos(0.333,1)})"},
        {R"({\move(1,2)})", R"(\org)", 2, 2, 0, 0, 0, R"({\move(1,2)})"},
        {R"({\org(1,2})", R"(\org)", 2, 2, 0, 0, 0, R"({\org(1,2})"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TransformTagCoords(U(c.text), U(c.name), c.xs, c.ys, c.xo, c.yo, c.max),
                  U(c.expected))
            << c.text;
}

TEST(TextPosition, ThreeDMappingAndItsReverse)
{
    const QString line = U(R"({\move(100,200,300,400,0,500)\clip(10,20,30,40)\org(10,20)}A)");
    // Side by side halves x, top and bottom halves y. The depth of 4 moves x by half of it, 2, in
    // both layouts. So x of 100 gives 50 + 960 + 2 = 1012 in the right half, and y of 200 gives
    // 100 + 540 = 640 in the lower half.
    const struct {
        bool sideBySide;
        float half;
        const char* mapped;
    } cases[] = {
        {true, 0, R"({\move(52,200,152,400,0,500)\clip(7,20,17,40)\org(7,20)}A)"},
        {true, 960, R"({\move(1012,200,1112,400,0,500)\clip(967,20,977,40)\org(967,20)}A)"},
        {false, 540, R"({\move(102,640,302,740,0,500)\clip(12,550,32,560)\org(12,550)}A)"},
    };
    for (const auto& c : cases) {
        const QString mapped = Coords2DTo3D(line, c.sideBySide, c.half, 4);
        EXPECT_EQ(mapped, U(c.mapped));
        // The reverse takes the same layout and half but the depth with its sign turned. From 1012
        // it subtracts 960 and 2 and doubles 50 to get 100 again.
        EXPECT_EQ(Coords3DTo2D(mapped, c.sideBySide, c.half, -4), line) << c.mapped;
    }
}

TEST(TextPosition, ThreeDMappingLeavesTheVisibleTextAlone)
{
    // Just tags inside a closed block are mapped. The "\org" behind "{ " in the last text has no
    // closing brace, so it counts as visible text. The reverse must draw the same line, or the
    // round trip would alter text that was never mapped.
    const struct {
        const char* text;
        const char* mapped;
    } cases[] = {
        {R"(\clip(10,20,30,40) A)", R"(\clip(10,20,30,40) A)"},
        {R"({\org(10,20)}A \org(10,20))", R"({\org(7,20)}A \org(10,20))"},
        {R"(A\move(100,200,300,400){\clip(10,20,30,40)}B{ \org(10,20))", R"(A\move(100,200,300,400){\clip(7,20,17,40)}B{ \org(10,20))"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Coords2DTo3D(U(c.text), true, 0, 4), U(c.mapped)) << c.text;
        EXPECT_EQ(Coords3DTo2D(U(c.mapped), true, 0, -4), U(c.text)) << c.text;
    }
}

TEST(TextPosition, ScalingNumbersAndTagValues)
{
    // Rounding to an integer takes the even neighbour on a half: 2.5 gives 2, 3.5 gives 4 and -2.5
    // gives -2. Text that is no number comes back unchanged, so a broken value is not turned into
    // 0.
    const struct {
        const char* number;
        float factor;
        bool asInteger;
        const char* expected;
    } numbers[] = {
        {"2.5", 1, true, "2"},     {"3.5", 1, true, "4"},       {"20", 2, true, "40"},
        {"2.5", 0.5f, false, "1.25"}, {"abc", 2, false, "abc"}, {"10", 1.0f / 3, false, "3.333"},
        {"-3", 2, false, "-6"},    {"-2.5", 1, true, "-2"},     {"", 2, true, ""},
    };
    for (const auto& c : numbers)
        EXPECT_EQ(ScaleNumStr(U(c.number), c.factor, c.asInteger), U(c.expected)) << c.number;

    EXPECT_EQ(LeadingNumber("12.5px"), U("12.5"));
    // The number has to begin at the first character; a digit further on is not searched for.
    EXPECT_EQ(LeadingNumber("x1"), QString());
    EXPECT_EQ(LeadingNumber("-3)"), U("-3"));

    // The name must be followed directly by a number, which keeps "\fs" from touching "\fscx50" or
    // "\fsp2". Unlike the 3D mapping, scaling also reaches a tag outside braces: "\fs10" there
    // becomes "\fs20". An empty name changes nothing.
    const struct {
        const char* text;
        const char* name;
        float factor;
        bool asInteger;
        const char* expected;
    } values[] = {
        {R"({\fs20\fscx50}A)", R"(\fs)", 2, true, R"({\fs40\fscx50}A)"},
        {R"({\bord2.5})", R"(\bord)", 0.5f, false, R"({\bord1.25})"},
        {R"(\fs10 {\fs20})", R"(\fs)", 2, false, R"(\fs20 {\fs40})"},
        {R"({\fsp2})", R"(\fs)", 2, false, R"({\fsp2})"},
        {R"({\fs-.})", R"(\fs)", 2, false, R"({\fs-.})"},
        {R"({\fs20})", "", 2, false, R"({\fs20})"},
    };
    for (const auto& c : values)
        EXPECT_EQ(ScaleTagValue(U(c.text), U(c.name), c.factor, c.asInteger), U(c.expected))
            << c.text;

    EXPECT_EQ(ScaleTagParams(R"({\pos(100,200)})", R"(\pos)", 0.5f, 2, 0), U(R"({\pos(50,400)})"));
    // The last argument is the limit on parameters again: 4 leaves the times 100 and 200 of the
    // move alone.
    EXPECT_EQ(ScaleTagParams(R"(\move(1,2,3,4,100,200))", R"(\move)", 2, 2, 4),
              U(R"(\move(2,4,6,8,100,200))"));
    EXPECT_EQ(ScaleTagParams(R"(\pos(3,3))", R"(\pos)", 0.5f, 0.5f, 0), U(R"(\pos(1.5,1.5))"));
}

TEST(TextPosition, FloatText)
{
    // Spaces around the number are accepted, a decimal comma is not. Refusing "nan" and "inf"
    // agrees with GetTagPoint, which reads them as 0.
    const struct {
        const char* text;
        bool isFloat;
    } cases[] = {
        {"1.5", true}, {"-2", true}, {" 3 ", true}, {"abc", false}, {"", false}, {"1,5", false},
        {"nan", false}, {"inf", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsFloatStr(U(c.text)), c.isFloat) << c.text;
}

TEST(TextPosition, ScaleDrawingScalesCoordinatesOnly)
{
    // Numbers are taken as x and y in turn, so factors 2 and 0.5 turn "100 50" into "200 25",
    // while command letters such as "s" and "c" are copied. A text with no "{\p0}" at all is
    // returned unchanged, but one standing before the drawing is enough. Rewriting also reduces
    // runs of spaces to one and drops the space in front of "{\p0}".
    const struct {
        const char* text;
        float xs;
        float ys;
        const char* expected;
    } cases[] = {
        {R"({\p1}m 0 0 l 100 0 100 50{\p0})", 2, 0.5f, R"({\p1}m 0 0 l 200 0 200 25{\p0})"},
        {R"({\p1}m 0 0 l 10 10)", 2, 2, R"({\p1}m 0 0 l 10 10)"},
        // Words before the drawing are not taken for it.
        {R"(I'm here {\p1}m 0 0 l 10 10{\p0})", 2, 1, R"(I'm here {\p1}m 0 0 l 20 10{\p0})"},
        {R"({\p1}m 0 0 s 10 0 10 10 0 10 c{\p0})", 2, 1, R"({\p1}m 0 0 s 20 0 20 10 0 10 c{\p0})"},
        {R"({\p0}x{\p1}m 1 2)", 2, 3, R"({\p0}x{\p1}m 2 6)"},
        {R"({\p1}m  1   2 {\p0})", 2, 3, R"({\p1}m 2 6{\p0})"},
        {R"({\p0}no drawing)", 2, 2, R"({\p0}no drawing)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScaleDrawing(U(c.text), c.xs, c.ys), U(c.expected)) << c.text;
}

}  // namespace
