// The set of styles of a script: insertion with name clashes, deletion, use,
// renaming everywhere and undefined names.
#include "FixedFontTable.h"

#include "core/Document.h"
#include "script/DialogFields.h"
#include "script/ScriptHead.h"
#include "script/ScriptStyles.h"
#include "common/TestText.h"

#include <gtest/gtest.h>

namespace {

using ScriptStylesTest = FixedFontTable;

// Two calls with the same Color differ in nothing but Name. The tests rely on this: a copy under
// another name gives "same values", while another Color under the same name gives a real clash.
TStyle MakeStyle(const QString& Name, int Color = 0xFFFFFF)
{
    TStyle s = BuiltInDefaultStyle();
    s.Name = Name;
    s.FontName = QStringLiteral("Calibri");
    s.PrimaryColour = Color;
    s.ScriptBorderStyle = 1;
    return s;
}

// An ASS head holding Styles, in order.
QStringList Head(const QList<TStyle>& Styles)
{
    QStringList head{kFormatHeadMarker};
    CreateScriptHead(head, GetDefaultScriptHead(kAssScriptType, SubtitleKind::Ass, 384, 288), HeadComments());
    // Counting from the end keeps the last three lines of the built head behind the styles. The
    // list grows by one with each insert, so the next style lands right after the previous one:
    // with 20 lines the first goes to index 17, with 21 the second goes to 18. The order of Styles
    // is therefore the order in the head.
    for (const TStyle& s : Styles)
        head.insert(head.size() - 3, GetScriptStyleStr(s, kAssScriptType, 0));
    return head;
}

// Starts from the default dialogue line and replaces its style field alone, so two results differ
// in that field and can be compared as whole strings.
QString Dialog(const QString& Style)
{
    return SetScriptDialogFiled(kAssDefaultDialog, Style, dfStyle);
}

// A document of Head and one entry per (style, text) pair.
void Fill(Document& Doc, const QStringList& HeadList, const QList<QPair<QString, QString>>& Entries)
{
    Doc.SetScriptHeadList(HeadList);
    // ASSERT_TRUE leaves Fill, not the calling test: after a failed insert the test goes on with a
    // shorter document and its counts fail too. Inserting at Doc.Count() appends, so entry numbers
    // follow the order of Entries.
    for (const auto& e : Entries)
        ASSERT_TRUE(Doc.InsertEntry(Doc.Count(), e.second, QStringLiteral("00:00:01,000 --> 00:00:02,000"),
                                    Dialog(e.first)));
}

// The returned text is a pair "old name,new name" that tells the caller how to rename entries, or
// empty when there is nothing to rename. It does not say whether a line was inserted, so the head
// is checked separately.
TEST_F(ScriptStylesTest, InsertHandlesClashesByNameAndByValues)
{
    const TStyle def = MakeStyle(U("Default"));
    const TStyle title = MakeStyle(U("Title"), 0x00FFFF);
    const QStringList base = Head({def, title});
    // Taken from base but used for the longer heads too. This holds because each head in the table
    // has def as its first style behind the same opening lines. A case with another first style
    // would need its own index.
    const int firstStyle = int(base.indexOf(GetScriptStyleStr(def, kAssScriptType, 0)));
    ASSERT_GT(firstStyle, 0);

    struct Case {
        const char* what;
        QStringList head;
        TStyle style;
        bool reName;
        bool styleEdit;
        const char* result;
        const char* insertedName; // "" when nothing is inserted
    };
    // Clashes with def by name while its colour differs, so it cannot be taken for the style
    // already there.
    TStyle otherDefault = MakeStyle(U("Default"), 0x0000FF);
    // The opposite clash: the values of Title under a name the head does not have.
    TStyle sign = title;
    sign.Name = U("Sign");
    // With "Default" taken by other values the new style becomes "Default[1]"; when that name is
    // held by a style of yet another colour, the number goes on to "Default[2]". For equal values
    // under a new name, pasting returns "Sign,Title" and adds nothing, so entries can move to
    // Title. The style editor gets the same pair, but its style is added as well.
    const Case cases[] = {
        {"identical line", base, def, true, true, "", ""},
        {"same name, renamed", base, otherDefault, true, false, "Default,Default[1]", "Default[1]"},
        {"same name, next free number",
         Head({def, [&] { TStyle s = otherDefault; s.Name = U("Default[1]"); s.PrimaryColour = 1; return s; }(), title}),
         otherDefault, true, false, "Default,Default[2]", "Default[2]"},
        {"same name, no renaming", base, otherDefault, false, false, "", ""},
        {"same values, paste", base, sign, true, false, "Sign,Title", ""},
        {"same values, style editor", base, sign, true, true, "Sign,Title", "Sign"},
        // Entries that name Sign come with it and are not renamed.
        {"same values, reader", base, sign, false, false, "", "Sign"},
        {"same values, then the same line", Head({def, title, sign}), sign, false, false, "", ""},
        {"new style", base, MakeStyle(U("Note"), 0x123456), false, false, "", "Note"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList head = c.head;
        // A copy from before the call, needed because InsertScriptStyleRecord changes head in
        // place.
        const QStringList before = head;
        EXPECT_EQ(InsertScriptStyleRecord(head, c.style, c.reName, c.styleEdit), U(c.result));
        if (QString(U(c.insertedName)).isEmpty()) {
            EXPECT_EQ(head, before);
            continue;
        }
        ASSERT_EQ(head.size(), before.size() + 1);
        // In front of the first style line.
        EXPECT_EQ(head.at(firstStyle).section(u',', 0, 0), QStringLiteral("Style: ") + U(c.insertedName));
        // Apart from the name, the inserted line must carry the values of the given style
        // unchanged.
        TStyle expected = c.style;
        expected.Name = U(c.insertedName);
        EXPECT_EQ(head.at(firstStyle), GetScriptStyleStr(expected, kAssScriptType, 0));
    }
}

TEST_F(ScriptStylesTest, RenamedOnInsertKeepsAFontOfItsOwnName)
{
    // MakeStyle sets the font to Calibri as well, so name and font are the same word. Replacing
    // that word throughout the line would turn the font into "Calibri[1]" too.
    TStyle named = MakeStyle(U("Calibri"));
    QStringList head = Head({named});
    named.PrimaryColour = 0x0000FF;
    EXPECT_EQ(InsertScriptStyleRecord(head, named, true, false), U("Calibri,Calibri[1]"));
    EXPECT_TRUE(head.join(u'\n').contains(QLatin1String("Style: Calibri[1],Calibri,")));
}

TEST_F(ScriptStylesTest, InsertIntoAHeadWithoutStylesGoesIntoTheStylesSection)
{
    QStringList head = Head({});
    // With no style line to insert in front of, the format line is the anchor and the new style
    // must come directly behind it.
    const qsizetype format = head.indexOf(kAssStyleFormatLine);
    ASSERT_GE(format, 0);
    EXPECT_EQ(InsertScriptStyleRecord(head, MakeStyle(U("Sign")), false, false), QString());
    EXPECT_EQ(head.at(format + 1).section(u',', 0, 0), U("Style: Sign"));
    EXPECT_EQ(ScriptStyleNames(head), QStringList{U("Sign")});
    // The index counts styles, not lines of the head: 0 is the first style although many lines
    // stand before it.
    EXPECT_EQ(GetScriptStyleRecord(head, 0).Style.Name, U("Sign"));

    // A list without a head of a known type takes no style.
    QStringList none;
    EXPECT_EQ(InsertScriptStyleRecord(none, MakeStyle(U("Sign")), true, true), QString());
    EXPECT_TRUE(none.isEmpty());
}

TEST_F(ScriptStylesTest, DeleteNeverTakesTheLastStyle)
{
    const QStringList one = Head({MakeStyle(U("Default"))});
    const QStringList three = Head({MakeStyle(U("A")), MakeStyle(U("B"), 1), MakeStyle(U("C"), 2)});
    // For three styles the valid indexes are 0 to 2, so 3 tests the first one past the end and -1
    // the one before the start. A refused call returns false and leaves the names as they were.
    struct Case {
        QStringList head;
        int index;
        bool deleted;
        QStringList names;
    } cases[] = {
        {one, 0, false, {U("Default")}},
        {three, 5, false, {U("A"), U("B"), U("C")}},
        {three, 3, false, {U("A"), U("B"), U("C")}},
        {three, -1, false, {U("A"), U("B"), U("C")}},
        {three, 1, true, {U("A"), U("C")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        QStringList head = c.head;
        EXPECT_EQ(DeleteScriptStyleRecord(head, c.index), c.deleted);
        EXPECT_EQ(ScriptStyleNames(head), c.names);
    }
}

TEST_F(ScriptStylesTest, UseCountsStyleFieldsAndWholeResetNames)
{
    Document doc;
    Fill(doc, Head({MakeStyle(U("Default")), MakeStyle(U("DefaultBig"), 1)}),
         {{U("Default"), U("a")},
          {U("Other"), U("{\\rDefaultBig}b")},
          {U("Other"), U("c{\\rDefault\\b1}d")},
          {U("Default"), U("{\\rDefault}e")}});
    // Entries are counted, not mentions. The first names Default in its field, the third in a
    // reset, the fourth in both, which gives 3 and not 4.
    EXPECT_EQ(StyleIsUsed(doc, U("Default")), 3);
    // "DefaultBig" in use does not make "Default" used.
    EXPECT_EQ(StyleIsUsed(doc, U("DefaultBig")), 1);
    EXPECT_EQ(StyleIsUsed(doc, U("Other")), 2);
    EXPECT_EQ(StyleIsUsed(doc, U("Sign")), 0);
}

TEST_F(ScriptStylesTest, RenameReachesHeadFieldsAndResetsOfTheWholeName)
{
    Document doc;
    // The last text resets to "default" in lower case. It is still rewritten to Main, so resets
    // are matched without regard to case, and the "\b1" behind the name stays.
    Fill(doc, Head({MakeStyle(U("Default")), MakeStyle(U("DefaultBig"), 1)}),
         {{U("Default"), U("{\\rDefaultBig}a{\\rDefault}b")},
          {U("DefaultBig"), U("c")},
          {U("Other"), U("{\\rdefault\\b1}d")}});
    EXPECT_EQ(StyleReName(doc, U("Default"), U("Main")), 3);
    EXPECT_EQ(ScriptStyleNames(doc.ScriptHeadList()), QStringList({U("Main"), U("DefaultBig")}));
    EXPECT_EQ(GetScriptDialogFiled(doc.ScriptDialogList()[0], dfStyle), U("Main"));
    EXPECT_EQ(GetScriptDialogFiled(doc.ScriptDialogList()[1], dfStyle), U("DefaultBig"));
    EXPECT_EQ(doc.Items(), QStringList({U("{\\rDefaultBig}a{\\rMain}b"), U("c"), U("{\\rMain\\b1}d")}));

    // A name the head does not define, or the same name: nothing.
    const QStringList head = doc.ScriptHeadList();
    const QStringList items = doc.Items();
    // The third entry does use "Other", but the head has no such style, so its field must keep the
    // name.
    EXPECT_EQ(StyleReName(doc, U("Other"), U("X")), 0);
    EXPECT_EQ(StyleReName(doc, U("Main"), U("Main")), 0);
    EXPECT_EQ(doc.ScriptHeadList(), head);
    EXPECT_EQ(doc.Items(), items);
    EXPECT_EQ(GetScriptDialogFiled(doc.ScriptDialogList()[2], dfStyle), U("Other"));

    // The whole field is compared: "DefaultBig" merely begins with "Default" and stays.
    EXPECT_EQ(RenameDialogStyle(Dialog(U("DefaultBig")), U("Default"), U("Main")), Dialog(U("DefaultBig")));
    EXPECT_EQ(RenameDialogStyle(Dialog(U("Default")), U("Default"), U("Main")), Dialog(U("Main")));
}

TEST_F(ScriptStylesTest, UndefinedNamesFromFieldsAndResets)
{
    Document doc;
    Fill(doc, Head({MakeStyle(U("Default")), MakeStyle(U("Title"), 1)}),
         {{U("Default"), U("a")},
          {U("Title"), U("b")},
          {U("Sign"), U("c")},
          {U("Default"), U("x{\\rNote}y")},
          {U("Sign"), U("again")}});
    // Filled beforehand to show that the call replaces the list instead of adding to it.
    QStringList names{U("stale")};
    EXPECT_TRUE(GetNoDefinedStyleNames(doc, names));
    // The names come out sorted and once each: Sign is met first and in two entries, yet stands
    // once, after Note.
    EXPECT_EQ(names, QStringList({U("Note"), U("Sign")}));

    // Every reset of a text is looked at, past bare and defined ones.
    ASSERT_TRUE(doc.SetItem(0, U("{\\rTitle}a{\\r}b{\\rzed\\b1}c{\\rAlpha}d")));
    EXPECT_TRUE(GetNoDefinedStyleNames(doc, names));
    EXPECT_EQ(names, QStringList({U("Alpha"), U("Note"), U("Sign"), U("zed")}));

    Document clean;
    // Neither a bare reset nor an empty style field counts as an undefined name.
    Fill(clean, Head({MakeStyle(U("Default"))}), {{U("Default"), U("{\\rDefault}a{\\r}b")}, {U(""), U("c")}});
    // With nothing to report the list is emptied too, so names from the previous call do not
    // linger.
    EXPECT_FALSE(GetNoDefinedStyleNames(clean, names));
    EXPECT_TRUE(names.isEmpty());
}

} // namespace
