// Override blocks and tag sets: names, blocks, stripping, setting, keeping,
// de-duplicating and comparing tags.
#include "script/OverrideTags.h"

#include "common/TestSupport.h"
#include "common/TestText.h"

#include <gtest/gtest.h>

namespace {

// Pins down the text-level behaviour of the override-tag helpers, from reading a single tag name
// up to comparing whole tag sets. Most tests feed rows of input through one helper and compare the
// exact text that comes back, printing the input on failure. The rows also fix where helpers
// differ: some match a tag name by prefix and others as a whole, and some merge neighbouring
// blocks while others leave them apart. Malformed input, such as stray, nested or unclosed braces,
// is covered beside the ordinary cases, because its result is part of the contract too.
struct TextCase {
    const char* input;
    const char* expected;
};

// The name column goes to the helper as it stands, so it needs its backslash; for
// RemoveTagFromLastBlock an empty name means the whole block.
struct NameCase {
    const char* input;
    const char* name;
    const char* expected;
};

TEST(OverrideTags, TagNameTakesBackslashNextCharAndLowerCaseLetters)
{
    // The character after the backslash is taken whatever it is, which lets \1c and \K through;
    // after it only lower-case letters count. So \fnArial stops at the capital and gives \fn,
    // while \fnarial is read as one long name. Text before the backslash is skipped, and text
    // without one comes back whole.
    const TextCase cases[] = {
        {R"(\fs20)", R"(\fs)"},          {R"(\fscx120)", R"(\fscx)"},
        {R"(\fsp2)", R"(\fsp)"},         {R"(\b1)", R"(\b)"},
        {R"(\bord2)", R"(\bord)"},       {R"(\1c&H0000FF&)", R"(\1c)"},
        {R"(\c&HFF&)", R"(\c)"},         {R"(\alpha&H80&)", R"(\alpha)"},
        {R"(\pos(1,2))", R"(\pos)"},     {R"(\t(0,500,\fs30))", R"(\t)"},
        {R"(\K30)", R"(\K)"},            {R"(\kf30)", R"(\kf)"},
        {R"(\fnArial)", R"(\fn)"},       {R"(\fnarial)", R"(\fnarial)"},
        {R"(\rDefault)", R"(\r)"},       {R"(\rdefault)", R"(\rdefault)"},
        {"note", "note"},                {R"({\fs20})", R"(\fs)"},
        {"", ""},                        {R"(\)", R"(\)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetTagName(U(c.input)), U(c.expected)) << c.input;
}

TEST(OverrideTags, RepeatableNames)
{
    // The whole name is compared: \clipx and \iclip do not pass for \clip.
    const struct {
        const char* name;
        bool repeatable;
    } cases[] = {
        {R"(\clip)", true}, {R"(\t)", true},      {R"(\k)", true},   {R"(\K)", true},
        {R"(\kf)", true},   {R"(\iclip)", false}, {R"(\fs)", false}, {R"(\clipx)", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsRepeatableTag(U(c.name)), c.repeatable) << c.name;
}

TEST(OverrideTags, HasTagsNeedsAnOpeningBeforeAClosing)
{
    // Angle brackets count like braces, and nothing checks what stands between them, so "a<b and
    // c>d" has tags. Only the order matters: "x>y<" closes before it opens.
    const struct {
        const char* text;
        bool has;
    } cases[] = {
        {"a<b and c>d", true}, {"a}b{c", false}, {"{x}", true}, {"", false},
        {"{unclosed", false},  {"<>", true},     {"x>y<", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HasTags(U(c.text)), c.has) << c.text;
}

TEST(OverrideTags, TidyTagBlocksRepairsBracesAndSplitsResets)
{
    // The drop flag removes a block that ends the text. A reset is split off once per block:
    // {\rA\rB\fs20} is cut after \rA, and \fs20 stays with \rB. In these raw strings \\b1 really
    // is two backslashes, which are reduced to one.
    const struct {
        const char* input;
        bool drop;
        const char* expected;
    } cases[] = {
        {"{a{b}}c", false, "{ab}c"},
        {R"(x{\b1})", true, "x"},
        {R"(x{\b1})", false, R"(x{\b1})"},
        {R"({\rA\fs20})", false, R"({\rA}{\fs20})"},
        {R"({\rA\rB\fs20})", false, R"({\rA}{\rB\fs20})"},
        {R"({\b1}{}x{\i1})", false, R"({\b1}x{\i1})"},
        {R"({\b1}{\i1}x)", false, R"({\b1\i1}x)"},
        {R"({\\b1}x)", false, R"({\b1}x)"},
        {"a}b", true, "a}b"},                       // no tags: unchanged
        // A stray "}" ending the text does not take the words before it along.
        {R"({\b1}Hi})", true, R"({\b1}Hi)"},
        // A block followed only by a stray "}" still ends the text.
        {R"(x{\b1}})", true, "x"},
        {R"(x{\b1}}})", true, "x"},
        {"a<b>}", true, "a<b>}"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TidyTagBlocks(U(c.input), c.drop), U(c.expected)) << c.input;
}

TEST(OverrideTags, BraceHelpers)
{
    // Merging deletes each "}{" pair, so the "{}{" at the end shrinks to a single "{".
    EXPECT_EQ(MergeTagBlocks(R"({\b1}{\i1}x{}{)"), U(R"({\b1\i1}x{)"));
    EXPECT_EQ(DelEmptyBlocks("{}a{}{b}"), U("a{b}"));
    // Removing a pair can bring a new one together: none may be left.
    EXPECT_EQ(MergeTagBlocks("}}{{"), QString());
    // Three pairs nest here: }}}{{{ becomes }}{{, then }{, then nothing, which joins the two tags
    // in one block.
    EXPECT_EQ(MergeTagBlocks(R"({\b1}}}{{{\i1}x)"), U(R"({\b1\i1}x)"));
    EXPECT_EQ(DelEmptyBlocks("{{}}"), QString());
    EXPECT_EQ(DelEmptyBlocks("a{{{}}}b{{}c}"), U("ab{c}"));
    EXPECT_EQ(DelBraces("{a}}b{"), U("ab"));
    // A brace is dropped when the last brace kept is of the same kind, whatever text lies between.
    // In {a{b}c} the second "{" and the second "}" go; in "}}{{x" one of each stays, still in the
    // wrong order.
    EXPECT_EQ(CollapseBraces("{a{b}c}"), U("{ab}c"));
    EXPECT_EQ(CollapseBraces("}}{{x"), U("}{x"));
}

TEST(OverrideTags, BlockCountingAndReading)
{
    // Blocks that touch count as one, so this text has two: \a\b and \c. Numbers start at 1, and
    // one out of range gives an empty string. The flag tells whether the braces are returned as
    // well.
    const QString s = U(R"({\a}{\b}x{\c})");
    EXPECT_EQ(TagBlockCount(s), 2);
    EXPECT_EQ(TagBlockCount("}x{"), 0);
    EXPECT_EQ(TagBlockCount("{a"), 0);
    EXPECT_EQ(GetTagBlock(s, 1, false), U(R"(\a\b)"));
    EXPECT_EQ(GetTagBlock(s, 2, true), U(R"({\c})"));
    EXPECT_EQ(GetTagBlock(s, 0, false), QString());
    EXPECT_EQ(GetTagBlock(s, 3, false), QString());
    EXPECT_EQ(GetTagBlock("{}", 1, true), QString());

    const QString block = U(R"({\fs20\fscx80})");
    // Names match by prefix here, so the second \fs is \fscx80. The last tag runs to the end of
    // the string and takes the closing brace along.
    EXPECT_EQ(GetNthTag(block, R"(\fscx)", 1), U(R"(\fscx80})"));
    EXPECT_EQ(GetNthTag(block, R"(\fs)", 2), U(R"(\fscx80})"));
    EXPECT_EQ(GetNthTag(block, R"(\fs)", 3), QString());
}

TEST(OverrideTags, StripTagsRemovesBlocksAngleTagsAndDrawings)
{
    // Text between \p1 and \p0 is drawing commands and goes with the tags. The outer spaces are
    // trimmed only if the text has tags: "  plain  " keeps its own. The \N break survives, as does
    // an unclosed block, and a block may span a newline.
    const TextCase cases[] = {
        {R"({\b1}Hi {\p1}m 0 0 l 9 9{\p0})", "Hi"},
        {"  plain  ", "  plain  "},
        {R"( {\b1}Hi <i>there</i> )", "Hi there"},
        {"a}b{c", "a}b{c"},
        {R"(Hi {\b1)", R"(Hi {\b1)"},
        {R"(Line1\N{\i1}Line2)", R"(Line1\NLine2)"},
        {R"({\p1}m 0 0 l 1 1{\p0}A{\p1}m 5 5{\p0}B)", "AB"},
        {"{a\nb}c", "c"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StripTags(U(c.input)), U(c.expected)) << c.input;
}

TEST(OverrideTags, ExtractTagMatchesByPrefixInsideClosedBlocks)
{
    // Each hit is returned in a block of its own. Case counts, so \k finds \kf20 but not \K30, and
    // a tag found inside a transform brings the closing parenthesis with it.
    const NameCase cases[] = {
        {R"({\fs20\bord2}a{\fscx90})", R"(\fs)", R"({\fs20}{\fscx90})"},
        {R"({\fs20})", "fs", ""},
        {R"(\fs20 {\b1})", R"(\fs)", ""},
        {R"({\t(0,500,\fs20)})", R"(\fs)", R"({\fs20)})"},
        {R"({\b1}x{\fs20)", R"(\fs)", ""},
        {R"({\k10\kf20\K30})", R"(\k)", R"({\k10}{\kf20})"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExtractTag(U(c.input), U(c.name)), U(c.expected)) << c.input;
    // The name list is separated by commas and trimmed, and the result comes without braces.
    EXPECT_EQ(ExtractTags(R"({\pos(10,20)\fs20\b1})", R"( \pos,\fs )"), U(R"(\pos(10,20)\fs20)"));
}

TEST(OverrideTags, SetTagSetsRemovesOrAddsInFront)
{
    // The name matches by prefix, so setting \fs also replaces \fscx and \fsp, and neighbouring
    // hits collapse into one: {\fs20\fsp2} gives {\fs30}. Only when there is no hit is the tag put
    // in front, and only then are touching blocks merged. The value is trimmed, and a blank one
    // removes the tag. Removal can cascade: {{\t}\t} becomes {{}}, then {}, then nothing.
    const struct {
        const char* input;
        const char* name;
        const char* value;
        const char* expected;
    } cases[] = {
        {R"({\b1}Hi)", R"(\fs)", "20", R"({\fs20\b1}Hi)"},
        {"Hi", R"(\fs)", "20", R"({\fs20}Hi)"},
        {R"({\fs20\b1}Hi)", R"(\fs)", "30", R"({\fs30\b1}Hi)"},
        {R"({\fs20}Hi)", R"(\fs)", "", "Hi"},
        {R"({\fscx120}Hi)", R"(\fs)", "30", R"({\fs30}Hi)"},
        {R"({\fs20\fsp2}Hi)", R"(\fs)", "30", R"({\fs30}Hi)"},
        // The transform keeps its closing parenthesis.
        {R"({\t(0,500,\fs20)})", R"(\fs)", "30", R"({\t(0,500,\fs30)})"},
        {R"({\t(0,500,\fs20)\b1}Hi)", R"(\fs)", "", R"({\t(0,500,)\b1}Hi)"},
        {R"({\t(0,500,\bord2\fs20)}{\fs10}x)", R"(\fs)", "30", R"({\t(0,500,\bord2\fs30)}{\fs30}x)"},
        {R"({\b1}{\i1}Hi)", R"(\fs)", "", R"({\b1}{\i1}Hi)"},
        {R"({\b1}{\i1}Hi)", R"(\fs)", "20", R"({\fs20\b1\i1}Hi)"},
        {R"({\fscx120\fscy80}Hi)", R"(\fs)", " ", "Hi"},
        {R"({\fs20}a{\fs30}b)", R"(\fs)", " 40 ", R"({\fs40}a{\fs40}b)"},
        {R"({\fs20}a{\fs30)", R"(\fs)", "40", R"({\fs40}a{\fs30)"},
        {R"({\b1}Hi)", " ", "20", R"({\b1}Hi)"},
        // A block left empty goes, and a block that its going closes around
        // other text is a block too: no tag of the name is left in a block.
        {R"({{\t}\t})", R"(\t)", "", ""},
        {R"({\b1{\fs2}\fs3}x)", R"(\fs)", "", R"({\b1}x)"},
        {R"({\fs1}{{}\fs3}x)", R"(\fs)", "9", R"({\fs9}{\fs9}x)"},
        // After the last "}" nothing is in a block.
        {R"({\b1{\fs2}\fs3)", R"(\fs)", "", R"({\b1\fs3)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SetTag(U(c.input), U(c.name), U(c.value)), U(c.expected)) << c.input;
}

TEST(OverrideTags, DeeplyNestedBracesTakeOneScan)
{
    // Unbalanced input nested this deep took seconds when every brace
    // started a new search for the closing one.
    const int depth = 300000;
    // Only the innermost block holds tags; the duplicate \b0 must go while all the surrounding
    // braces stay as they were.
    const QString open(depth, u'{');
    const QString close(depth, u'}');
    EXPECT_EQ(DedupTags(open + QStringLiteral("\\b1\\b0") + close),
              open + QStringLiteral("\\b1") + close);
    // Each closing brace has its own \t before it, so emptying one block exposes the next, and the
    // removal has to run through all 300000 levels until no text is left.
    QString nested = open;
    for (int i = 0; i < depth; ++i)
        nested += QStringLiteral("\\t}");
    EXPECT_EQ(SetTag(nested, QStringLiteral("\\t"), QString()), QString());
}

TEST(OverrideTags, RemovingTags)
{
    EXPECT_EQ(RemoveTags(R"({\pos(1,2)\k20\fs20\kf10}Hi)", R"(\pos,\fad,\org,\kt,\k,\kf,\ko)"),
              U(R"({\fs20}Hi)"));
    EXPECT_EQ(RemoveTags(R"({\pos(1,2)}Hi)", R"(\pos)"), U("Hi"));

    // The block must end the text to be touched: with " y" behind it nothing changes. In the last
    // row the same tag in the earlier block stays, and the emptied final block disappears.
    const NameCase last[] = {
        {R"(x{\b1\fs20})", "", "x"},
        {R"(x{\b1\fs20})", R"(\b)", R"(x{\fs20})"},
        {R"(x{\b1} y)", "", R"(x{\b1} y)"},
        {"x}", "", "x}"},
        {R"({\b1}a{\b1})", R"(\b)", R"({\b1}a)"},
    };
    for (const auto& c : last)
        EXPECT_EQ(RemoveTagFromLastBlock(U(c.input), U(c.name)), U(c.expected)) << c.input;
}

TEST(OverrideTags, RemovingATagFromAMalformedBlockLeavesNoneBehind)
{
    // Removing a tag here builds a new one. From {\t\{}t} the \t goes and leaves {\{}t}; dropping
    // the empty {} then joins the backslash to the t, which makes {\t}. A single pass would
    // therefore leave the tag behind.
    const struct {
        const char* input;
        const char* name;
    } cases[] = {
        {R"({\t\{}t})", R"(\t)"},
        {R"({\b\{}b1}x)", R"(\b)"},
        {R"({\fs\{\{}}s20})", R"(\fs)"},
    };
    for (const auto& c : cases) {
        const QString removed = RemoveTags(U(c.input), U(c.name));
        EXPECT_TRUE(ExtractTag(removed, U(c.name)).isEmpty()) << c.input << " -> " << removed.toStdString();
        // ExtractTag looks only inside closed blocks, so the plain search also covers the rest of
        // the text.
        EXPECT_FALSE(removed.contains(U(c.name))) << c.input << " -> " << removed.toStdString();
    }
}

TEST(OverrideTags, KeepTagsKeepsListedNames)
{
    // Names are compared whole, unlike in SetTag: keeping \b drops \bord2, and "pos" without its
    // backslash keeps nothing. A transform stands or goes as one piece: listing \t keeps the tags
    // inside it, and listing only \fs does not save an \fs within it. Spaces inside a kept
    // transform are removed. With firstOnly the later blocks stay untouched.
    const struct {
        const char* input;
        const char* names;
        bool firstOnly;
        const char* expected;
    } cases[] = {
        {R"({\fs20\pos(1,2)\b1}Hi)", R"(\pos,\b)", false, R"({\pos(1,2)\b1}Hi)"},
        {R"({\fs20}Hi)", "pos", false, "Hi"},
        {"Hi", R"(\b)", false, "Hi"},
        {R"({\fs20\b1}a{\fs30\b0}b)", R"(\b)", true, R"({\b1}a{\fs30\b0}b)"},
        {R"({\fs20\b1}a{\fs30\b0}b)", R"(\b)", false, R"({\b1}a{\b0}b)"},
        {R"({\fs20\t(0,500,\fs30\b1)}x)", R"(\t)", false, R"({\t(0,500,\fs30\b1)}x)"},
        {R"({\fs20\t(0, 500, \fs30)}x)", R"(\fs,\t)", false, R"({\fs20\t(0,500,\fs30)}x)"},
        {R"({\fs20\t(0,500,\fs30\b1)}x)", R"(\fs)", false, R"({\fs20}x)"},
        {R"({\fs20}x{\b1}y)", R"(\b)", false, R"(x{\b1}y)"},
        {R"({\b1}{\fs2}x)", R"(\b)", false, R"({\b1}x)"},
        {R"({\b1\t(0,1,\fs2)})", R"(\t)", false, R"({\t(0,1,\fs2)})"},
        // Words typed after an unclosed brace are kept.
        {R"({\b1}Hi {\fs20 there)", R"(\b)", false, R"({\b1}Hi {\fs20 there)"},
        {R"({\bord2\b1})", R"(\b)", false, R"({\b1})"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeepTags(U(c.input), U(c.names), c.firstOnly), U(c.expected)) << c.input;
}

TEST(OverrideTags, KeepTagsPutsTenOrMoreTransformsBackInOrder)
{
    // Twelve transforms reach two-digit positions, where mixing up 1 with 10 to 12 would show. The
    // argument fills both places, so i = 3 gives \t(0,3,\fs3); as each transform is different, any
    // swap changes the text.
    QString block;
    for (int i = 1; i <= 12; ++i)
        block += QStringLiteral("\\t(0,%1,\\fs%1)").arg(i);
    const QString text = u'{' + block + QStringLiteral("\\b1}x");
    EXPECT_EQ(KeepTags(text, R"(\t)", false), u'{' + block + QStringLiteral("}x"));
}

TEST(OverrideTags, DedupKeepsFirstOfEachNameAndTransformsLast)
{
    // The first tag of a name wins, so \fs30 falls to \fs20, while repeatable ones such as \k and
    // \clip all stay. Tags inside a transform are not counted: \fs40 survives. Touching blocks are
    // merged before the comparison, which is why {\i1}{\i0} keeps only \i1.
    const TextCase cases[] = {
        {R"({\fs20\t(0,200,\fs40)\fs30\k10\k20}Hi)", R"({\fs20\k10\k20\t(0,200,\fs40)}Hi)"},
        {R"({\clip(0,0,1,1)\clip(1,1,2,2)\fs1\fs2}x)", R"({\clip(0,0,1,1)\clip(1,1,2,2)\fs1}x)"},
        {R"(  {\b1\b0}a{\i1}{\i0}b  )", R"({\b1}a{\i1}b)"},
        {R"({\fs20\t(0, 200, \fs40)})", R"({\fs20\t(0,200,\fs40)})"},
        {R"(a}b{\b1\b1}c{)", R"(a}b{\b1}c{)"},
        {R"({a{\b1\b0}x)", R"({a{\b1}x)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DedupTags(U(c.input)), U(c.expected)) << c.input;
    EXPECT_EQ(DedupTagBlock("abc"), U("abc"));
    EXPECT_EQ(DedupTagBlock(R"({\b1\b0})"), U(R"({\b1})"));
}

TEST(OverrideTags, MoveTagsAfterBreak)
{
    // The run of blocks directly before a break moves past all the breaks that follow it; a block
    // with text between it and the break stays put.
    const TextCase cases[] = {
        {R"(Hello{\fs20}\NWorld)", R"(Hello\N{\fs20}World)"},
        {R"({\b1}{\i1}\Nx)", R"(\N{\b1}{\i1}x)"},
        {R"(a{\b1}\N\Nb)", R"(a\N\N{\b1}b)"},
        {R"(a{\b1}b{\i1}\Nc)", R"(a{\b1}b\N{\i1}c)"},
        {R"(x}\Ny)", R"(\Nx}y)"},
        {R"(no break)", R"(no break)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MoveTagsAfterBreak(U(c.input)), U(c.expected)) << c.input;
}

TEST(OverrideTags, MergeAndSplitBlocksInMatches)
{
    // Only pairs inside a match are merged, so {\fs2}{\fs3} stays split.
    EXPECT_EQ(MergeBlocksInMatches(R"({\b1}{\i1}Hi{\fs2}{\fs3})", R"(\}\{\\i1)", RegExOption::None),
              U(R"({\b1\i1}Hi{\fs2}{\fs3})"));
    // The second match comes back with the spelling of the first, \B1 for \b1, and the empty block
    // in front is gone.
    EXPECT_EQ(MergeBlocksInMatches(R"({}{\B1}{\i1}x{\b1}{\i1})", R"(\\b1\}\{)",
                                   RegExOption::IgnoreCase),
              U(R"({\B1\i1}x{\B1\i1})"));
    // The pattern has to reach the backslash of the next tag. A match that ends at the
    // parenthesis, as in the last call below, splits nothing.
    EXPECT_EQ(SplitBlocksInMatches(R"({\fs20\pos(1,2)\b1})", R"(\\pos\([^)]*\)\\)",
                                   RegExOption::None),
              U(R"({\fs20}{\pos(1,2)}{\b1})"));
    // With \pos first in its block, no empty block may be left in front of it.
    EXPECT_EQ(SplitBlocksInMatches(R"({\pos(1,2)\b1})", R"(\\pos\([^)]*\)\\)", RegExOption::None),
              U(R"({\pos(1,2)}{\b1})"));
    EXPECT_EQ(SplitBlocksInMatches(R"({\fs20\pos(1,2)})", R"(\\pos\([^)]*\))", RegExOption::None),
              U(R"({\fs20\pos(1,2)})"));
}

TEST(OverrideTags, BadPatternInMatchesChangesNoTags)
{
    // "(" is an unclosed group and no valid pattern. The scripted box must exist before the two
    // calls and holds one entry for each.
    testsupport::ScriptedMsgBox box({1, 1});
    EXPECT_EQ(MergeBlocksInMatches(R"({\b1}{\i1}x)", "(", RegExOption::None), U(R"({\b1}{\i1}x)"));
    EXPECT_EQ(SplitBlocksInMatches(R"({\b1\i1}x)", "(", RegExOption::None), U(R"({\b1\i1}x)"));
}

TEST(OverrideTags, TagSets)
{
    // On a shared name the second set wins, so \bord2 and \bord3 merge to \bord3, and the result
    // is sorted and without braces. The difference is that merge less the pieces found in both
    // sets: in the second row \bord2 drops out. Equal sets give an empty string from both helpers,
    // so an empty merge does not mean that the inputs were empty.
    const struct {
        const char* a;
        const char* b;
        const char* merged;
        const char* diff;
    } cases[] = {
        {R"({\fs20\bord2})", R"({\bord3\shad1})", R"(\bord3\fs20\shad1)", R"(\bord3\fs20\shad1)"},
        {R"({\fs20\bord2})", R"({\bord2\fs30\i1})", R"(\bord2\fs30\i1)", R"(\fs30\i1)"},
        {R"({\b1\fs20})", R"(\fs20\b1)", "", ""},
        {R"({\fs20\b1})", R"({\fs20})", R"(\b1\fs20)", R"(\b1)"},
        {R"({\fs20})", "", R"(\fs20)", R"(\fs20)"},
        // Pieces that differ only in case, in either order, are one set.
        {R"({\B1\b1})", R"({\b1\B1})", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MergeTagSets(U(c.a), U(c.b)), U(c.merged)) << c.a << " + " << c.b;
        EXPECT_EQ(DiffTagSets(U(c.a), U(c.b)), U(c.diff)) << c.a << " - " << c.b;
    }

    // Order is ignored, but case and repetition count. Braces count too, though not where they
    // stand: {\fs20} differs from \fs20, while a {} at the end matches braces around the tags.
    const struct {
        const char* a;
        const char* b;
        bool same;
    } same[] = {
        {R"({\b1\fs20})", R"({\fs20\b1})", true},
        {R"({\fs20})", R"(\fs20)", false},
        {"abc", "abc", true},
        {R"({\fs20})", R"({\FS20})", false},
        {R"({\b1})", R"({\b1\b1})", false},
        {R"({\B1\b1})", R"({\b1\B1})", true},
        {R"({\fnArial\fnarial})", R"(\fnarial\fnArial{})", true},
    };
    for (const auto& c : same)
        EXPECT_EQ(SameTagSets(U(c.a), U(c.b)), c.same) << c.a << " ~ " << c.b;
}

}  // namespace
