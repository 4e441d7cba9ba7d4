// Reset tags: reading the n-th reset, the overrides in force at a position,
// setting and clearing reset styles, and whole-name matches.
#include "script/ResetTags.h"
#include "common/TestText.h"

#include <gtest/gtest.h>

namespace {

TEST(ResetTagsTest, StyleNameOfTheFirstReset)
{
    struct Case {
        const char* text;
        const char* name;
    } cases[] = {
        {"{\\rTitle\\fs20}A", "Title"},
        {"{\\rTitle}A{\\rSign}B", "Title"},
        {"{\\r}A", ""},
        {"{\\b1}x\\rNote}", ""},     // a "\r" of the visible text is none
        {"x\\rNote{\\b1\\rSign}", "Sign"},
        {"{\\b1}A\\rNote", ""},     // no "}" after it
        {"\\rNote}", ""},           // no tags at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(GetResetStyle(U(c.text)), U(c.name));
    }
}

TEST(ResetTagsTest, NthResetWithAndWithoutTheBlockAfterIt)
{
    const QString s = U("{\\rA}x{\\rB}{\\fs20}y");
    struct Case {
        int n;
        bool withRest;
        const char* tag;
    } cases[] = {
        {2, true, "{\\rB\\fs20}"},
        {2, false, "{\\rB}"},
        {0, false, "{\\rB}"},
        // The first whole block after the reset's end, wherever it stands.
        {1, true, "{\\rA\\rB\\fs20}"},
        {1, false, "{\\rA}"},
        {3, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(GetResetTag(s, c.n, c.withRest), U(c.tag));
    }
    EXPECT_EQ(GetResetTag(U("{\\rA\\b1}x"), 1, false), U("{\\rA}"));
    EXPECT_EQ(GetResetTag(U("no reset {\\b1}"), 1, false), QString());
    EXPECT_EQ(GetResetTagDef(U("no reset {\\b1}"), 1, false), U("{\\r}"));
    EXPECT_EQ(GetResetTagDef(s, 2, false), U("{\\rB}"));
    // Within the first Pos characters.
    EXPECT_EQ(GetLastResetTagBefore(s, 6, false), U("{\\rA}"));
    EXPECT_EQ(GetLastResetTagBefore(s, int(s.size()), false), U("{\\rB}"));
    EXPECT_EQ(GetFirstResetTagBefore(s, int(s.size()), false), U("{\\rA}"));
    EXPECT_EQ(GetFirstResetTagBefore(s, 2, false), QString());
}

TEST(ResetTagsTest, OverridesInForceAtAPosition)
{
    const QString s = U("{\\b1}One{\\rB\\i1}Two{\\fs20}Three");
    const int inOne = int(s.indexOf(QLatin1String("One"))) + 2;
    const int inTwo = int(s.indexOf(QLatin1String("Two"))) + 2;
    const int inThree = int(s.indexOf(QLatin1String("Three"))) + 2;
    struct Case {
        QString text;
        int pos;
        bool enabled;
        const char* tags;
    } cases[] = {
        {s, inThree, true, "{\\rB\\i1\\fs20}"},
        {s, inTwo, true, "{\\rB\\i1}"},
        {s, inOne, true, "{\\r\\b1}"},
        {s, inOne, false, ""},
        {U("plain"), 3, false, "{\\r}"},
        // Positions, fades and karaoke tags are not carried on.
        {U("{\\pos(1,2)\\fad(1,2)\\k20\\kf5\\K9\\b1}x"), 100, true, "{\\r\\K9\\b1}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " @" + std::to_string(c.pos));
        EXPECT_EQ(GetActiveTags(c.text, c.pos, c.enabled), U(c.tags));
    }
}

TEST(ResetTagsTest, SetAndClearResetStyles)
{
    struct Case {
        const char* text;
        const char* set;   // SetResetStyle with C
        const char* clear; // ClearResetStyles
    } cases[] = {
        {"{\\rA}x\\N{\\rB\\b1}y", "{\\rC}x\\N{\\rC}{\\b1}y", "x\\N{\\r\\b1}y"},
        {"{\\rA}x\\N{\\rB}y", "{\\rC}x\\N{\\rC}y", "x\\N{\\r}y"},
        {"x", "{\\rC}x", "x"},
        {"{\\b1}x\\N{\\rB}y", "{\\rC}{\\b1}x\\N{\\rC}y", "{\\b1}x\\Ny"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SetResetStyle(U(c.text), U("C")), U(c.set));
        EXPECT_EQ(ClearResetStyles(U(c.text)), U(c.clear));
    }
    // A text whose reset already stands at its front gets no second one.
    EXPECT_EQ(SetResetStyle(U("{\\rA}x"), U("C")), U("{\\rC}x"));
    // A "\r" of the visible text is none of the text's resets.
    EXPECT_EQ(SetResetStyle(U("{\\b1}a\\r\\x{\\i1}b"), U("C")), U("{\\rC}{\\b1}a\\r\\x{\\i1}b"));
    EXPECT_EQ(GetResetTag(U("{\\b1}a\\r\\x{\\i1}b"), 1, false), QString());
    // A reset that no "}" follows is left as it stands.
    EXPECT_EQ(SetResetStyle(U("{\\rA}x{\\rB"), U("C")), U("{\\rC}x{\\rB"));

    EXPECT_EQ(ClearFirstLineResetStyles(U("{\\rA}x\\N{\\rB}y")), U("x\\N{\\rB}y"));
    EXPECT_EQ(ClearFirstLineResetStyles(U("x\\N{\\rB}y")), U("x\\N{\\rB}y"));
    EXPECT_TRUE(HasResetInFirstLine(U("{\\rA}x\\N{\\rB}y")));
    EXPECT_FALSE(HasResetInFirstLine(U("{\\b1}x{\\rA}y")));
    EXPECT_FALSE(HasResetInFirstLine(U("x\\N{\\rB}y")));
}

TEST(ResetTagsTest, ResetNamesMatchWhole)
{
    // The last "\rDefault" stands in the visible text: it is text.
    const QString s = U("{\\rDefault}a{\\rDefaultBig}b{\\rDefault\\b1}c\\rDefault");
    EXPECT_TRUE(HasResetStyle(s, U("Default")));
    EXPECT_TRUE(HasResetStyle(U("{\\rDefaultBig}b"), U("DefaultBig")));
    EXPECT_FALSE(HasResetStyle(U("{\\rDefaultBig}b"), U("Default")));
    EXPECT_FALSE(HasResetStyle(U("{\\rdefault}b"), U("Default")));
    EXPECT_TRUE(HasResetStyle(U("{\\rdefault}b"), U("Default"), true));
    EXPECT_EQ(RenameResetStyle(s, U("Default"), U("Main")),
              U("{\\rMain}a{\\rDefaultBig}b{\\rMain\\b1}c\\rDefault"));
    EXPECT_EQ(RenameResetStyle(U("{\\rdefault}x"), U("Default"), U("Main")), U("{\\rMain}x"));
    EXPECT_EQ(RenameResetStyle(U("{\\r}x"), QString(), U("Main")), U("{\\r}x"));
}

// A reset cancels the overrides before it: the code must stand again after
// every reset, the middle ones of other styles included.
TEST(ResetTagsTest, CodeRestoredAfterEveryReset)
{
    struct Case {
        const char* name;
        const char* text;
        const char* code;
        const char* result;
    } cases[] = {
        {"no reset", "{\\fscx50}a{\\b1}b", "\\fscx50", "{\\fscx50}a{\\b1}b"},
        {"reset to another style", "{\\fscx50}a{\\rAlt}b", "\\fscx50", "{\\fscx50}a{\\rAlt}{\\fscx50}b"},
        {"reset sharing its block is split first", "a{\\rAlt\\b1}b", "\\fscx50", "a{\\rAlt}{\\fscx50}{\\b1}b"},
        {"two resets to one style", "a{\\rAlt}b{\\rAlt}c", "\\fs40", "a{\\rAlt}{\\fs40}b{\\rAlt}{\\fs40}c"},
        {"three resets, the middle one of another style",
         "{\\fscy80}a{\\rAlt}b{\\rSign}c{\\r}d", "\\fscy80",
         "{\\fscy80}a{\\rAlt}{\\fscy80}b{\\rSign}{\\fscy80}c{\\r}{\\fscy80}d"},
        {"reset ending a block of other tags", "a{\\b1\\rAlt}b", "\\fs40", "a{\\b1\\rAlt}{\\fs40}b"},
        {"several tags as the code", "a{\\r}b", "\\fscx50\\fscy50", "a{\\r}{\\fscx50\\fscy50}b"},
        {"reset without a closing brace", "a{\\r", "\\fs40", "a{\\r"},
        // A backslash of the visible text is no tag, and the text is not written into.
        {"no block holds a reset", "{\\fscx50}a\\r\\x{\\b1}b", "\\fscx50", "{\\fscx50}a\\r\\x{\\b1}b"},
        {"a reset only after the last block", "{\\b1}a\\r}", "\\fs40", "{\\b1}a\\r}"},
        {"the same reset in a block and in the text", "{\\rAlt\\b1}C:\\rAlt\\x", "\\fs40",
         "{\\rAlt}{\\fs40}{\\b1}C:\\rAlt\\x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RestoreCmd(U(c.text), U(c.code)), U(c.result));
    }
}

} // namespace
