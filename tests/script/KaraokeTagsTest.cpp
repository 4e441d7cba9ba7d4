// Karaoke lead-in tags and the two-speaker line test.
#include "script/DashDialog.h"
#include "script/KaraokeTags.h"

#include <gtest/gtest.h>

namespace {

TEST(KaraokeTagsTest, FirstOfTwoKaraokeTagsInABlockIsTheLeadIn)
{
    struct Case {
        const char* text;
        const char* marked;
        int leadIn;
    } cases[] = {
        {"{\\k15\\k20}Sing", "{\\kt15\\k20}Sing", 15},
        {"{\\K10}A{\\K20}B", "{\\K10}A{\\K20}B", 0},
        {"{\\k10\\fs20\\k20\\k30}A", "{\\kt10\\fs20\\k20\\k30}A", 10},
        {"{\\kf20\\ko30}A{\\k5\\k6}B", "{\\kt20\\ko30}A{\\kt5\\k6}B", 20},
        {"{\\k\\k20}A", "{\\k\\k20}A", 0},
        {"no tags", "no tags", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(MarkKtTag(QString::fromUtf8(c.text)), QString::fromUtf8(c.marked));
        EXPECT_EQ(GetKtValue(QString::fromUtf8(c.text)), c.leadIn);
    }
}

TEST(DashDialogTest, OneLeadingDashMakesATwoSpeakerLine)
{
    struct Case {
        const char* text;
        bool dialog;
    } cases[] = {
        {"- Hi\\N- Yo", true},     {"-Hi", true},          {"\u2014Hi", true},
        {"{\\an8}- Hi", true},     {"\u200E- Hi", true},   {"--Hi", false},
        {"\u2014\u2014Hi", false}, {"Hi - there", false},  {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsDialog(QString::fromUtf8(c.text)), c.dialog);
    }
}

} // namespace
