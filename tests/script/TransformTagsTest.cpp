// Transform tags: finding by parenthesis balance, removing, parsing, writing.
#include "script/TransformTags.h"
#include "common/TestText.h"

#include <gtest/gtest.h>

namespace {

// Positions count from 1 and the returned text has its blanks dropped. In the text with two
// transforms, 5 lies just past the first "\t(", so the second is returned. Inner parentheses, as
// in \clip or a nested \t, belong to the outer transform, and one that never balances gives an
// empty string.
TEST(TransformTags, GetTransformFindsBalancedTransformWithoutBlanks)
{
    const struct {
        const char* text;
        int from;
        const char* expected;
    } cases[] = {
        {R"({\fs20 \t(0, 500, \fs30)})", 1, R"(\t(0,500,\fs30))"},
        {R"({\t(0,100,\fs20})", 1, ""},
        {"no transform", 1, ""},
        {R"({\t(0,1,\b1)\t(2,3,\i1)})", 5, R"(\t(2,3,\i1))"},
        {R"({\t(0,1,\b1)\t(2,3,\i1)})", 0, R"(\t(0,1,\b1))"},
        {R"({\t(0,\t(1,\b1))})", 1, R"(\t(0,\t(1,\b1)))"},
        {R"({\t(0,1,\clip(0,0,5,5))\b1})", 1, R"(\t(0,1,\clip(0,0,5,5)))"},
        {R"(\t()", 1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetTransform(U(c.text), c.from), U(c.expected)) << c.text;

    int start = 0;
    int length = 0;
    // "{\b1" fills positions 1 to 4, so the transform starts at 5. The length measures the source
    // as written, blank included: 12 characters, where GetTransform would return 11.
    ASSERT_TRUE(FindTransform(R"({\b1\t(0, 5,\i1)x})", 1, start, length));
    EXPECT_EQ(start, 5);
    EXPECT_EQ(length, 12);
}

TEST(TransformTags, DeleteTransformCutsByBalanceOrAtTheNextTransform)
{
    // In the first case two parentheses open and one closes, so the cut stops where the second
    // "\t(" begins and that transform survives whole. The remaining text keeps its blanks, as in
    // "{\fs20 }". A start beyond the end, 20 in a text of 13 characters, changes nothing.
    const struct {
        const char* text;
        int from;
        const char* expected;
    } cases[] = {
        {R"({\t(0,100,\fs20\t(0,200,\b1)})", 1, R"({\t(0,200,\b1)})"},
        {R"({\fs20 \t(0, 500, \fs30)})", 1, R"({\fs20 })"},
        {R"({\b1}x)", 1, R"({\b1}x)"},
        // Never closed and nothing after it: it ends with its block.
        {R"({\b1\t(0,1,\fs2}after)", 1, R"({\b1}after)"},
        {R"(\t(0,1,\fs2)", 1, ""},
        {R"({\t(0,1,\b1)\t(2,3,\i1)})", 5, R"({\t(0,1,\b1)})"},
        {R"({\t(0,1,\b1)})", 20, R"({\t(0,1,\b1)})"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DeleteTransform(U(c.text), c.from), U(c.expected)) << c.text;
}

TEST(TransformTags, ParseTransformReadsTimesAccelerationAndCode)
{
    // Missing or unreadable fields keep the defaults 0, 0 and 1, so "x,y,z" still yields its code.
    // A lone number goes to Time1. Without a closing parenthesis InTCmd is false and even a
    // readable 500 is not reported.
    const struct {
        const char* text;
        bool in;
        int time1;
        int time2;
        float acc;
        const char* code;
    } cases[] = {
        {R"(\t(0,500,\fs30))", true, 0, 500, 1.0f, R"(\fs30)"},
        {R"(\t(0,500,0.5,\fs30\bord4))", true, 0, 500, 0.5f, R"(\fs30\bord4)"},
        {R"(\t(\fs30))", true, 0, 0, 1.0f, R"(\fs30)"},
        {R"(\t(2,\fs30))", true, 2, 0, 1.0f, R"(\fs30)"},
        {R"({\b1\t( 100.5 , 200 ,\fs30)})", true, 100, 200, 1.0f, R"(\fs30)"},
        {R"(\t(x,y,z,\fs30))", true, 0, 0, 1.0f, R"(\fs30)"},
        {R"(\t(0,500))", true, 0, 500, 1.0f, ""},
        {"plain", false, 0, 0, 1.0f, ""},
        {R"(\t(0,500,\fs30)", false, 0, 0, 1.0f, ""},
    };
    for (const auto& c : cases) {
        const TtCmdParam p = ParseTransform(U(c.text));
        EXPECT_EQ(p.InTCmd, c.in) << c.text;
        EXPECT_EQ(p.Time1, c.time1) << c.text;
        EXPECT_EQ(p.Time2, c.time2) << c.text;
        EXPECT_FLOAT_EQ(p.AccSpeed, c.acc) << c.text;
        EXPECT_EQ(p.ScriptCode, U(c.code)) << c.text;
    }
}

TEST(TransformTags, TransformToStrWritesAccelerationOnlyWhenNotLinear)
{
    // Both times are written even if the parsed text had none, while an acceleration of 1 is left
    // out.
    const struct {
        const char* parsed;
        const char* written;
    } cases[] = {
        {R"(\t(\fs30))", R"(\t(0,0,\fs30))"},
        {R"(\t(0,500,0.5,\fs30\bord4))", R"(\t(0,500,0.5,\fs30\bord4))"},
        {R"(\t(10,20,1,\b1))", R"(\t(10,20,\b1))"},
        {R"(\t(0,1,2.25,\b1))", R"(\t(0,1,2.25,\b1))"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TransformToStr(ParseTransform(U(c.parsed))), U(c.written)) << c.parsed;
}

}  // namespace
