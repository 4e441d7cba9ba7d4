// Folding of blocks and drawings into placeholders and restoring them.
#include "script/TagFolding.h"
#include "common/TestText.h"

#include <gtest/gtest.h>

namespace {

// Placeholders written as "#" in the expectations below.
QString Shown(QString S)
{
    return S.replace(FoldPlaceholder, u'#');
}

TEST(TagFolding, FoldsBlocksAndDrawingsIntoPlaceholders)
{
    // A drawing is folded together with the block that closes it: the first text has three items,
    // "{\b1}", "{\p1}" and "m 0 0 l 9 9{\p0}", and so three placeholders. It need not follow a
    // "{\p1}"; after a plain "}" an "m" up to "{\p0}" is enough. A block without "}" stays in the
    // text, and a U+202A already there is dropped.
    const struct {
        const char* text;
        const char* folded;
        QStringList items;
    } cases[] = {
        {R"({\b1}Hi{\p1}m 0 0 l 9 9{\p0})", "#Hi##",
         {R"({\b1})", R"({\p1})", R"(m 0 0 l 9 9{\p0})"}},
        {R"(A{\b1}B {\i1)", R"(A#B {\i1)", {R"({\b1})"}},
        {R"({\i1}one\N{\i0}two)", R"(#one\N#two)", {R"({\i1})", R"({\i0})"}},
        {R"({\p1}m 0 0{\p0}x{\p1}m 1 1{\p0})", "##x##",
         {R"({\p1})", R"(m 0 0{\p0})", R"({\p1})", R"(m 1 1{\p0})"}},
        {R"({\p1}{\p0})", "##", {R"({\p1})", R"({\p0})"}},
        {R"({\p0}x)", "#x", {R"({\p0})"}},
        {"a}m{\\p0}b", "a}#b", {R"(m{\p0})"}},
        {"x\u202A{\\b1}y", "x#y", {R"({\b1})"}},
    };
    for (const auto& c : cases) {
        FoldList list;
        EXPECT_EQ(Shown(FoldTags(U(c.text), false, list)), U(c.folded)) << c.text;
        EXPECT_EQ(list.Items, c.items) << c.text;
    }
}

TEST(TagFolding, SkipOrNoTagsKeepsTheTextAndThePreviousList)
{
    FoldList list;
    // The returned text is not needed; the call is here to put one item into the list.
    FoldTags(R"({\b1}x)", false, list);
    const QStringList before = list.Items;

    for (const char* text : {"plain text", "a}b{c", "{\\b1}y"}) {
        // True just for the last text, the one with a real tag. The first two thus pass unchanged
        // for lack of a complete block, the third because of the skip flag.
        const bool skip = QString::fromUtf8(text).contains(u'\\');
        EXPECT_EQ(FoldTags(U(text), skip, list), U(text));
        EXPECT_EQ(list.Items, before) << text;
    }
    // A later unfold still substitutes from the kept list.
    EXPECT_EQ(UnfoldTags(QString(FoldPlaceholder) + u'z', false, list), U(R"({\b1}z)"));
}

TEST(TagFolding, UnfoldRules)
{
    FoldList list;
    list.Items = QStringList{U(R"({\b1})")};
    const QString two = QString(FoldPlaceholder) + u'a' + FoldPlaceholder + u'b';
    // A placeholder beyond the list has nothing to restore and is dropped.
    EXPECT_EQ(UnfoldTags(two, false, list), U(R"({\b1}ab)"));
    // Skipping leaves the placeholders in place even though the list could restore one.
    EXPECT_EQ(UnfoldTags(two, true, list), two);
    // An empty list means nothing was folded, so the text is returned as it is. This differs from
    // a list that is merely too short, where surplus placeholders are dropped.
    EXPECT_EQ(UnfoldTags(two, false, FoldList()), two);
}

TEST(TagFolding, ListsBelongToTheirCallers)
{
    FoldList first;
    FoldList second;
    // Both texts are folded before either is restored. With shared state the second fold would
    // replace the items of the first, and a would come back with the italic tag.
    const QString a = FoldTags(R"({\b1}a)", false, first);
    const QString b = FoldTags(R"({\i1}b)", false, second);
    EXPECT_EQ(UnfoldTags(a, false, first), U(R"({\b1}a)"));
    EXPECT_EQ(UnfoldTags(b, false, second), U(R"({\i1}b)"));
}

TEST(TagFolding, FoldThenUnfoldRestoresEveryFixture)
{
    const char* fixtures[] = {
        "",
        "plain",
        R"({\b1}Hi{\p1}m 0 0 l 9 9{\p0})",
        R"({\an8\pos(10,20)}一行\N{\fs20}第二行)",
        R"(A{\b1}B {\i1)",
        R"({\p1}m 0 0{\p0}x{\p1}m 1 1{\p0})",
        R"({\p0}{\p0}}{\p0)",
        R"(<i>x</i>{\b1}y)",
        R"({{\b1}}x}{)",
        R"({\t(0,500,\fs30)}{\k20}ka{\k30}ra)",
        R"(}}}{\p0}m 1 1 {\p0})",
        R"({\p1}m 0 0 l 1 1)",
        R"({}{}{})",
    };
    // Folding and unfolding must get the same flag. With true both hand the text through, with
    // false the list has to bring back each piece, including stray braces and unclosed blocks.
    for (const bool skip : {false, true}) {
        for (const char* text : fixtures) {
            // A new list for each text: FoldTags leaves the list alone when it finds no tags, so a
            // reused one would still hold the items of the text before.
            FoldList list;
            const QString folded = FoldTags(U(text), skip, list);
            EXPECT_EQ(UnfoldTags(folded, skip, list), U(text)) << text << " skip=" << skip;
        }
    }
}

}  // namespace
