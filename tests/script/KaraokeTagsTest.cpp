// Karaoke lead-in tags and the two-speaker line test.
#include "script/DashDialog.h"
#include "script/KaraokeTags.h"

#include <gtest/gtest.h>

namespace {

// Table-driven checks of the karaoke helpers and of the dash test for two speakers. Each test
// walks a local table, converts the text from UTF-8 and records the input with SCOPED_TRACE, so a
// failing row names itself and the later rows still run. The helpers are also held against each
// other: MarkKtTag and GetKtValue must agree on which tag is the lead-in, and what SetReadyTime
// writes must read back through GetKtValue.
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

TEST(KaraokeTagsTest, KindOfKaraokeTag)
{
    // Rank decides over the whole text, not position: the \k5 that ends the first row does not
    // displace \kf. With no ranked tag inside a block the answer falls back to \K, even for empty
    // text.
    struct Case {
        const char* text;
        const char* kind;
    } cases[] = {
        {"{\\kf10}A{\\ko20}B{\\k5}C", "\\kf"}, // \kf beats \ko, which beats \k
        {"{\\k10}A{\\ko20}B", "\\ko"},
        {"{\\k10}A{\\k20}B", "\\k"},
        {"{\\K10}A{\\K20}B", "\\K"},
        {"{\\kt10\\K20}A", "\\K"}, // a lead-in tells nothing of the kind
        {"{\\fs20}no karaoke", "\\K"},
        {"\\k10 outside a block", "\\K"},
        {"", "\\K"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(GetKaraokeTag(QString::fromUtf8(c.text)), QString::fromUtf8(c.kind));
    }
}

TEST(KaraokeTagsTest, LeadInIsSetReplacedOrRemoved)
{
    // A new lead-in is spelled \k or \K: before \kf20 it becomes \k30, before \K20 it becomes
    // \K30. A value of 0 takes an existing lead-in out.
    struct Case {
        const char* text;
        int value;
        const char* result;
    } cases[] = {
        {"{\\k15\\k20}Sing", 30, "{\\k30\\k20}Sing"},
        {"{\\k15\\k20}Sing", 0, "{\\k20}Sing"},
        {"{\\kt15\\k20}Sing", 30, "{\\k30\\k20}Sing"},
        {"{\\kf20}Sing", 30, "{\\k30\\kf20}Sing"},
        {"{\\K20}Sing", 30, "{\\K30\\K20}Sing"},
        // One karaoke tag and no new lead-in: only the blocks are merged.
        {"{\\b1}{\\k20}Sing", 0, "{\\b1\\k20}Sing"},
        // No karaoke tag: unchanged, blocks not merged.
        {"{\\b1}{\\i1}Sing", 30, "{\\b1}{\\i1}Sing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString result = SetReadyTime(QString::fromUtf8(c.text), c.value);
        EXPECT_EQ(result, QString::fromUtf8(c.result));
        // What was set reads back as the lead-in.
        if (result.contains(QLatin1String("\\k"), Qt::CaseInsensitive)) {
            EXPECT_EQ(GetKtValue(result), c.value);
        }
    }
}

TEST(DashDialogTest, OneLeadingDashMakesATwoSpeakerLine)
{
    // A leading block or direction mark is skipped before the dash is looked for, but a second
    // dash right behind the first rules the line out.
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
