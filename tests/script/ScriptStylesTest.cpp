// The set of styles of a script: insertion with name clashes, deletion, use,
// renaming everywhere and undefined names.
#include "FixedFontTable.h"

#include "core/Document.h"
#include "script/DialogFields.h"
#include "script/ScriptHead.h"
#include "script/ScriptStyles.h"

#include <gtest/gtest.h>

namespace {

using ScriptStylesTest = FixedFontTable;

QString Q(const char* S)
{
    return QString::fromUtf8(S);
}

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
    for (const TStyle& s : Styles)
        head.insert(head.size() - 3, GetScriptStyleStr(s, kAssScriptType, 0));
    return head;
}

QString Dialog(const QString& Style)
{
    return SetScriptDialogFiled(kAssDefaultDialog, Style, dfStyle);
}

// A document of Head and one entry per (style, text) pair.
void Fill(Document& Doc, const QStringList& HeadList, const QList<QPair<QString, QString>>& Entries)
{
    Doc.SetScriptHeadList(HeadList);
    for (const auto& e : Entries)
        ASSERT_TRUE(Doc.InsertEntry(Doc.Count(), e.second, QStringLiteral("00:00:01,000 --> 00:00:02,000"),
                                    Dialog(e.first)));
}

TEST_F(ScriptStylesTest, InsertHandlesClashesByNameAndByValues)
{
    const TStyle def = MakeStyle(Q("Default"));
    const TStyle title = MakeStyle(Q("Title"), 0x00FFFF);
    const QStringList base = Head({def, title});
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
    TStyle otherDefault = MakeStyle(Q("Default"), 0x0000FF);
    TStyle sign = title;
    sign.Name = Q("Sign");
    const Case cases[] = {
        {"identical line", base, def, true, true, "", ""},
        {"same name, renamed", base, otherDefault, true, false, "Default,Default[1]", "Default[1]"},
        {"same name, next free number",
         Head({def, [&] { TStyle s = otherDefault; s.Name = Q("Default[1]"); s.PrimaryColour = 1; return s; }(), title}),
         otherDefault, true, false, "Default,Default[2]", "Default[2]"},
        {"same name, no renaming", base, otherDefault, false, false, "", ""},
        {"same values, paste", base, sign, true, false, "Sign,Title", ""},
        {"same values, style editor", base, sign, true, true, "Sign,Title", "Sign"},
        // Entries that name Sign come with it and are not renamed.
        {"same values, reader", base, sign, false, false, "", "Sign"},
        {"same values, then the same line", Head({def, title, sign}), sign, false, false, "", ""},
        {"new style", base, MakeStyle(Q("Note"), 0x123456), false, false, "", "Note"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList head = c.head;
        const QStringList before = head;
        EXPECT_EQ(InsertScriptStyleRecord(head, c.style, c.reName, c.styleEdit), Q(c.result));
        if (QString(Q(c.insertedName)).isEmpty()) {
            EXPECT_EQ(head, before);
            continue;
        }
        ASSERT_EQ(head.size(), before.size() + 1);
        // In front of the first style line.
        EXPECT_EQ(head.at(firstStyle).section(u',', 0, 0), QStringLiteral("Style: ") + Q(c.insertedName));
        TStyle expected = c.style;
        expected.Name = Q(c.insertedName);
        EXPECT_EQ(head.at(firstStyle), GetScriptStyleStr(expected, kAssScriptType, 0));
    }
}

TEST_F(ScriptStylesTest, RenamedOnInsertKeepsAFontOfItsOwnName)
{
    TStyle named = MakeStyle(Q("Calibri"));
    QStringList head = Head({named});
    named.PrimaryColour = 0x0000FF;
    EXPECT_EQ(InsertScriptStyleRecord(head, named, true, false), Q("Calibri,Calibri[1]"));
    EXPECT_TRUE(head.join(u'\n').contains(QLatin1String("Style: Calibri[1],Calibri,")));
}

TEST_F(ScriptStylesTest, InsertIntoAHeadWithoutStylesGoesIntoTheStylesSection)
{
    QStringList head = Head({});
    const qsizetype format = head.indexOf(kAssStyleFormatLine);
    ASSERT_GE(format, 0);
    EXPECT_EQ(InsertScriptStyleRecord(head, MakeStyle(Q("Sign")), false, false), QString());
    EXPECT_EQ(head.at(format + 1).section(u',', 0, 0), Q("Style: Sign"));
    EXPECT_EQ(ScriptStyleNames(head), QStringList{Q("Sign")});
    EXPECT_EQ(GetScriptStyleRecord(head, 0).Style.Name, Q("Sign"));

    // A list without a head of a known type takes no style.
    QStringList none;
    EXPECT_EQ(InsertScriptStyleRecord(none, MakeStyle(Q("Sign")), true, true), QString());
    EXPECT_TRUE(none.isEmpty());
}

TEST_F(ScriptStylesTest, DeleteNeverTakesTheLastStyle)
{
    const QStringList one = Head({MakeStyle(Q("Default"))});
    const QStringList three = Head({MakeStyle(Q("A")), MakeStyle(Q("B"), 1), MakeStyle(Q("C"), 2)});
    struct Case {
        QStringList head;
        int index;
        bool deleted;
        QStringList names;
    } cases[] = {
        {one, 0, false, {Q("Default")}},
        {three, 5, false, {Q("A"), Q("B"), Q("C")}},
        {three, 3, false, {Q("A"), Q("B"), Q("C")}},
        {three, -1, false, {Q("A"), Q("B"), Q("C")}},
        {three, 1, true, {Q("A"), Q("C")}},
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
    Fill(doc, Head({MakeStyle(Q("Default")), MakeStyle(Q("DefaultBig"), 1)}),
         {{Q("Default"), Q("a")},
          {Q("Other"), Q("{\\rDefaultBig}b")},
          {Q("Other"), Q("c{\\rDefault\\b1}d")},
          {Q("Default"), Q("{\\rDefault}e")}});
    EXPECT_EQ(StyleIsUsed(doc, Q("Default")), 3);
    // "DefaultBig" in use does not make "Default" used.
    EXPECT_EQ(StyleIsUsed(doc, Q("DefaultBig")), 1);
    EXPECT_EQ(StyleIsUsed(doc, Q("Other")), 2);
    EXPECT_EQ(StyleIsUsed(doc, Q("Sign")), 0);
}

TEST_F(ScriptStylesTest, RenameReachesHeadFieldsAndResetsOfTheWholeName)
{
    Document doc;
    Fill(doc, Head({MakeStyle(Q("Default")), MakeStyle(Q("DefaultBig"), 1)}),
         {{Q("Default"), Q("{\\rDefaultBig}a{\\rDefault}b")},
          {Q("DefaultBig"), Q("c")},
          {Q("Other"), Q("{\\rdefault\\b1}d")}});
    EXPECT_EQ(StyleReName(doc, Q("Default"), Q("Main")), 3);
    EXPECT_EQ(ScriptStyleNames(doc.ScriptHeadList()), QStringList({Q("Main"), Q("DefaultBig")}));
    EXPECT_EQ(GetScriptDialogFiled(doc.ScriptDialogList()[0], dfStyle), Q("Main"));
    EXPECT_EQ(GetScriptDialogFiled(doc.ScriptDialogList()[1], dfStyle), Q("DefaultBig"));
    EXPECT_EQ(doc.Items(), QStringList({Q("{\\rDefaultBig}a{\\rMain}b"), Q("c"), Q("{\\rMain\\b1}d")}));

    // A name the head does not define, or the same name: nothing.
    const QStringList head = doc.ScriptHeadList();
    const QStringList items = doc.Items();
    EXPECT_EQ(StyleReName(doc, Q("Other"), Q("X")), 0);
    EXPECT_EQ(StyleReName(doc, Q("Main"), Q("Main")), 0);
    EXPECT_EQ(doc.ScriptHeadList(), head);
    EXPECT_EQ(doc.Items(), items);
    EXPECT_EQ(GetScriptDialogFiled(doc.ScriptDialogList()[2], dfStyle), Q("Other"));

    EXPECT_EQ(RenameDialogStyle(Dialog(Q("DefaultBig")), Q("Default"), Q("Main")), Dialog(Q("DefaultBig")));
    EXPECT_EQ(RenameDialogStyle(Dialog(Q("Default")), Q("Default"), Q("Main")), Dialog(Q("Main")));
}

TEST_F(ScriptStylesTest, UndefinedNamesFromFieldsAndResets)
{
    Document doc;
    Fill(doc, Head({MakeStyle(Q("Default")), MakeStyle(Q("Title"), 1)}),
         {{Q("Default"), Q("a")},
          {Q("Title"), Q("b")},
          {Q("Sign"), Q("c")},
          {Q("Default"), Q("x{\\rNote}y")},
          {Q("Sign"), Q("again")}});
    QStringList names{Q("stale")};
    EXPECT_TRUE(GetNoDefinedStyleNames(doc, names));
    EXPECT_EQ(names, QStringList({Q("Note"), Q("Sign")}));

    // Every reset of a text is looked at, past bare and defined ones.
    ASSERT_TRUE(doc.SetItem(0, Q("{\\rTitle}a{\\r}b{\\rzed\\b1}c{\\rAlpha}d")));
    EXPECT_TRUE(GetNoDefinedStyleNames(doc, names));
    EXPECT_EQ(names, QStringList({Q("Alpha"), Q("Note"), Q("Sign"), Q("zed")}));

    Document clean;
    Fill(clean, Head({MakeStyle(Q("Default"))}), {{Q("Default"), Q("{\\rDefault}a{\\r}b")}, {Q(""), Q("c")}});
    EXPECT_FALSE(GetNoDefinedStyleNames(clean, names));
    EXPECT_TRUE(names.isEmpty());
}

} // namespace
