// The override-code editor's model: the prefix its controls build against a
// baseline, the baseline chosen, the anchor of a line and the lists offered.
#include "effects/TagEditorModel.h"
#include "common/TestText.h"

#include <gtest/gtest.h>

namespace {

// A baseline with known values. Tags are written for differences from it, so the expected prefixes
// below depend on these numbers: a size of 20 here would write no \fs, while 36 does. Alignment is
// an index from 0 that runs down the columns, not the number used by \an.
TStyle Base()
{
    TStyle s = BuiltInDefaultStyle();
    s.FontName = QStringLiteral("TestFace");
    s.FontSize = 20;
    s.ScaleX = 100;
    s.ScaleY = 100;
    s.Outline = 2;
    s.Shadow = 1;
    s.Alignment = 1;
    s.PrimaryColour = 0xFFFFFF;
    s.Bold = false;
    return s;
}

// Sets the default style alone and leaves the other members at their initial state, so the
// baseline comes from this style unless a test sets more.
TagEditorModel ModelOn(const TStyle& Baseline)
{
    TagEditorModel m;
    m.DefaultVobsubStyle = Baseline;
    return m;
}

// Each row starts from the baseline's own values and changes one control or a few, so whatever
// appears in the prefix comes from that change. Blank or unreadable input counts as the baseline's
// value and writes nothing. Alphas are typed in decimal and written in hexadecimal: 128 becomes
// 80, 254 becomes FE. A fade with one time set writes 0 for the other.
TEST(TagEditorModelTest, EachControlWritesItsTagAgainstTheBaseline)
{
    struct Case {
        const char* name;
        // A plain function pointer takes lambdas without captures, so a row can work on the values
        // it is given but not on locals of the test.
        void (*change)(TagEditorValues&);
        const char* prefix;
    } cases[] = {
        {"nothing", [](TagEditorValues&) {}, ""},
        {"font", [](TagEditorValues& v) { v.FontName = QStringLiteral("OtherFace"); }, "{\\fnOtherFace}"},
        {"blank font is the baseline's", [](TagEditorValues& v) { v.FontName = QStringLiteral("  "); }, ""},
        {"size", [](TagEditorValues& v) { v.FontSize = QStringLiteral("36"); }, "{\\fs36}"},
        {"size rounded half to even", [](TagEditorValues& v) { v.FontSize = QStringLiteral("30.5"); }, "{\\fs30}"},
        {"size unreadable", [](TagEditorValues& v) { v.FontSize = QStringLiteral("x"); }, ""},
        {"color", [](TagEditorValues& v) { v.PrimaryColour = 0x0000FF; }, "{\\1c&H0000FF&}"},
        {"outline color", [](TagEditorValues& v) { v.OutlineColour = 0x102030; }, "{\\3c&H102030&}"},
        {"bold and italic", [](TagEditorValues& v) { v.Bold = v.Italic = true; }, "{\\b1\\i1}"},
        {"width and height", [](TagEditorValues& v) { v.ScaleX = QStringLiteral("150"); v.ScaleY = QStringLiteral("80"); },
         "{\\fscx150\\fscy80}"},
        {"spacing and shear", [](TagEditorValues& v) { v.Spacing = QStringLiteral("2.5"); v.fax = QStringLiteral("-0.2"); },
         "{\\fax-0.2\\fsp2.5}"},
        {"alphas", [](TagEditorValues& v) { v.AlphaLevel = QStringLiteral("128"); v.SecondaryAlpha = QStringLiteral("254"); },
         "{\\alpha&H80&\\2a&HFE&}"},
        {"border", [](TagEditorValues& v) { v.Outline = QStringLiteral("3"); v.ybord = QStringLiteral("1.25"); v.OutlineAlpha = QStringLiteral("16"); },
         "{\\bord3\\ybord1.25\\3a&H10&}"},
        {"shadow", [](TagEditorValues& v) { v.Shadow = QStringLiteral("4"); v.xshad = QStringLiteral("-2"); },
         "{\\shad4\\xshad-2}"},
        {"blur", [](TagEditorValues& v) { v.be = QStringLiteral("2"); v.blur = QStringLiteral("1.5"); }, "{\\blur1.5\\be2}"},
        {"position", [](TagEditorValues& v) { v.X = QStringLiteral("100"); v.Y = QStringLiteral("200.5"); },
         "{\\pos(100,200.5)}"},
        {"rotation", [](TagEditorValues& v) { v.AngleZ = QStringLiteral("30"); }, "{\\frz30}"},
        {"alignment", [](TagEditorValues& v) { v.Alignment = 8; }, "{\\an3}"},
        {"fades", [](TagEditorValues& v) { v.FadeinTime = QStringLiteral("200"); }, "{\\fad(200,0)}"},
        {"karaoke", [](TagEditorValues& v) { v.KalaOK = QStringLiteral("50"); }, "{\\K50}"},
        {"whole-line karaoke after the block",
         [](TagEditorValues& v) { v.WholeLineKaraoke = true; v.Bold = true; }, "{\\b1}{\\K250}"},
    };
    // The duration matters for whole-line karaoke: \K counts hundredths of a second, so 2500 ms
    // become 250. That tag stands in a block of its own behind the other tags.
    PrefixContext context;
    context.EntryDurationMs = 2500;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new model for each row: the change flag depends on the prefix held before the call, so
        // a reused model would let one row affect the next.
        TagEditorModel m = ModelOn(Base());
        TagEditorValues v = TagEditorValuesOf(Base());
        c.change(v);
        ASSERT_TRUE(m.SetCmdStr(v, context));
        EXPECT_EQ(m.Prefix, U(c.prefix));
        // The earlier prefix was empty, so here the flag is up exactly when something was written.
        EXPECT_EQ(m.StyleChanged, !m.Prefix.isEmpty());
    }
}

TEST(TagEditorModelTest, UnchangedPrefixKeepsTheChangeFlagDown)
{
    TagEditorModel m = ModelOn(Base());
    // The blanks around the old prefix must not count as a change. The comparison ignores them,
    // and the stored prefix ends up without them.
    m.Prefix = QStringLiteral(" {\\b1} ");
    TagEditorValues v = TagEditorValuesOf(Base());
    v.Bold = true;
    m.SetCmdStr(v, {});
    EXPECT_FALSE(m.StyleChanged);
    EXPECT_EQ(m.Prefix, QStringLiteral("{\\b1}"));
}

// The four possible baselines have sizes of their own: default 20, entry 40, the style "Sign" 50
// and the transform start 10. The size returned therefore tells which one was chosen, and the
// wanted size 30 differs from them all.
TEST(TagEditorModelTest, BaselineIsTheResetStyleTheEntryOrTheTransformStart)
{
    TStyle entry = Base();
    entry.FontSize = 40;
    TStyle before = Base();
    before.FontSize = 10;
    PrefixContext context;
    context.EntryStyle = entry;
    context.HeadList = {QStringLiteral("[V4+ Styles]"),
                        QStringLiteral("Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, "
                                       "OutlineColour, BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, "
                                       "ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, "
                                       "MarginR, MarginV, Encoding"),
                        QStringLiteral("Style: Sign,TestFace,50,&H00FFFFFF,&H00FFFFFF,&H00000000,&H00000000,0,0,0,0,"
                                       "100,100,0,0,1,2,1,2,10,10,10,1")};
    TagEditorValues v = TagEditorValuesOf(Base());
    v.FontSize = QStringLiteral("30");

    TagEditorModel m = ModelOn(Base());
    // With this flag set and no active style name, the entry's style replaces the default one, so
    // size 30 is compared with 40.
    m.OnlyPrefix = true;
    m.SetCmdStr(v, context);
    EXPECT_EQ(m.Prefix, QStringLiteral("{\\fs30}"));
    EXPECT_EQ(m.Baseline(context).FontSize, 40);

    // A named style found in the script head takes precedence over the entry's style.
    m.ActiveStyleName = QStringLiteral("Sign");
    EXPECT_EQ(m.Baseline(context).FontSize, 50);

    m.T1Style = before;
    // While a transform is edited its start style wins, even though the active style name is still
    // set.
    context.TransformEditing = true;
    context.EditorSelText = QStringLiteral("\\b1");
    // Transform editing needs a \t( tag in the selected text. A selection without one makes the
    // call return false.
    EXPECT_FALSE(m.SetCmdStr(v, context));
    context.EditorSelText = QStringLiteral("\\t(0,500,\\fs30)");
    ASSERT_TRUE(m.SetCmdStr(v, context));
    EXPECT_EQ(m.Baseline(context).FontSize, 10);
    EXPECT_EQ(m.Prefix, QStringLiteral("{\\fs30}"));
}

// The index runs top, middle, bottom within a column and then left, centre, right. With these
// margins the columns lie at 10, 960 and 1920 - 20 = 1900, the rows at 30, 540 and 1080 - 30 =
// 1050. The centre column is the middle of the script and ignores the side margins; between them
// it would be 955.
TEST(TagEditorModelTest, DefaultAnchorOfTheNineAlignments)
{
    TStyle s;
    s.MarginL = 10;
    s.MarginR = 20;
    s.MarginV = 30;
    const float x[] = {10, 10, 10, 960, 960, 960, 1900, 1900, 1900};
    const float y[] = {30, 540, 1050, 30, 540, 1050, 30, 540, 1050};
    for (int index = 0; index < 9; ++index) {
        SCOPED_TRACE(index);
        s.Alignment = index;
        const TSinglePoint p = GetDefaultPos(s, 1920, 1080);
        EXPECT_EQ(p.X, x[index]);
        EXPECT_EQ(p.Y, y[index]);
    }
    // The middle of an odd size keeps its half: 385 / 2 = 192.5 and 289 / 2 = 144.5, both exact in
    // a float.
    s.Alignment = 4;
    EXPECT_EQ(GetDefaultPos(s, 385, 289).X, 192.5f);
    EXPECT_EQ(GetDefaultPos(s, 385, 289).Y, 144.5f);
}

// A move gives its starting point and a rectangle clip its first corner. With none of these tags
// the style decides: index 5 is bottom centre, so the anchor is 960 and 1080 - 20 = 1060.
TEST(TagEditorModelTest, AnchorOfAnEntryIsItsPositionElseTheDefault)
{
    TStyle s;
    s.Alignment = 5;
    s.MarginV = 20;
    struct Case {
        const char* text;
        float x, y;
    } cases[] = {
        {"{\\pos(12,34)}a", 12, 34},
        {"{\\move(5,6,7,8)}a", 5, 6},
        {"{\\clip(1,2,3,4)}a", 1, 2},
        {"a", 960, 1060},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TSinglePoint p = EntryAnchor(U(c.text), s, 1920, 1080);
        EXPECT_EQ(p.X, c.x);
        EXPECT_EQ(p.Y, c.y);
    }
}

TEST(TagEditorModelTest, FontAndSizeLists)
{
    // Installed fonts are sorted without regard to case, and attached ones follow them instead of
    // being sorted in, or "Attached" would stand before "b". Attachments outside [Fonts] and those
    // with an empty font name are left out, and the name is trimmed.
    EXPECT_EQ(TagEditorFontList({QStringLiteral("b"), QStringLiteral("A")},
                                {QStringLiteral("x.ttf\t1 KB\t[Fonts]\t Attached "), QStringLiteral("p.png\t2 KB\t[Graphics]"),
                                 QStringLiteral("y.ttf\t1 KB\t[Fonts]\t")}),
              (QStringList{QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("Attached")}));
    // Sizes are scaled from a script width of 384: 20 * 1920 / 384 = 100. At 640 the first item is
    // 8 * 640 / 384 = 13.33, listed as 13.
    const QStringList sizes = TagEditorSizeList(1920);
    ASSERT_EQ(sizes.size(), 16);
    EXPECT_EQ(sizes.value(8), QStringLiteral("100"));  // the item "20"
    EXPECT_EQ(TagEditorSizeList(384).value(0), QStringLiteral("8"));
    EXPECT_EQ(TagEditorSizeList(640).value(0), QStringLiteral("13"));
}

// A minus sign is accepted for positions, angles and shadow offsets but not for scales or blur,
// which take no negative value. The backspace character, code 8, has to pass the filter too, or
// typed text could not be deleted.
TEST(TagEditorModelTest, NumericControlsFilterKeys)
{
    struct Case {
        const char* control;
        QChar key;
        bool accepted;
    } cases[] = {
        {"XEdit", u'-', true},        {"XEdit", u'a', false},         {"AngleZEdit", u'-', true},
        {"faxEdit", u'.', true},      {"xshadEdit", u'-', true},      {"ScaleXEdit", u'-', false},
        {"ScaleXEdit", u'5', true},   {"BlurEdit", u'-', false},      {"SideLineWidthEdit", u'x', false},
        {"SidePelAdvTrackBarDropDown", u'-', false}, {"DisEdit", QChar(8), true},
        // Digits of other scripts read as no number: the value would be lost.
        {"ScaleXEdit", QChar(0x0661), false},  {"ScaleYEdit", QChar(0x06F2), false},
        {"XEdit", QChar(0x0663), false},       {"BlurEdit", QChar(0xFF11), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.control) + " " + QString(c.key).toStdString());
        // Stays null when no field has the control's name. The assertion after the search then
        // ends the test before the pointer is used.
        const TagEditorField* field = nullptr;
        for (const TagEditorField& f : TagEditorFields())
            if (QLatin1String(f.Control) == QLatin1String(c.control))
                field = &f;
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(TagEditKeyAccepted(field->Filter, c.key), c.accepted);
    }
}

} // namespace
