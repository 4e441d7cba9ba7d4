// Style record: alignment maps and the 39-value text form.
#include "FixedFontTable.h"
#include "script/FontNameTable.h"
#include "script/Style.h"

#include <gtest/gtest.h>

namespace {

using StyleTextForm = FixedFontTable;

// Every field of the text form set to a value of its own.
TStyle DistinctStyle()
{
    TStyle s;
    s.Name = QStringLiteral("Main");
    s.FontName = QStringLiteral("阿尔法");
    s.StyleCount = 3;
    s.Charset = 134;
    s.ScriptBorderStyle = 3;
    s.early = 5;
    s.duration = 6;
    s.FontSize = 42;
    // The fractions used here, such as 1.5, -0.25 and 16.125, are exact in binary. They survive
    // the way to text and back without rounding, which the comparison with == in the round trip
    // needs.
    s.Outline = 1.5f;
    s.Shadow = 2;
    s.Spacing = -0.25f;
    s.BorderStyle = 7;
    s.AlphaLevel = 8;
    s.PrimaryAlpha = 9;
    s.SecondaryAlpha = 10;
    s.OutlineAlpha = 11;
    s.ShadowAlpha = 12;
    s.Row = 13.5f;
    s.Col = 14;
    s.Alignment = 6;
    s.MarginL = 15;
    s.MarginR = 16.125f;
    s.MarginV = 17;
    s.AngleX = 18;
    s.AngleY = 19;
    s.AngleZ = 20.5f;
    s.ScaleX = 110;
    s.ScaleY = 90;
    // Colours are set in hex but written in decimal: 0x00FFFF appears as 65535 and 0x123456 as
    // 1193046.
    s.PrimaryColour = 0xFFFFFF;
    s.SecondaryColour = 0x00FFFF;
    s.OutlineColour = 0x123456;
    s.BackColour = 1;
    s.Bold = true;
    s.Italic = false;
    s.Underline = true;
    s.Strikeout = false;
    s.be = 2;
    s.PlayResX = 1920;
    s.PlayResY = 1080;
    return s;
}

} // namespace

TEST(StyleAlignment, MapsBothWaysAndFallsBackToBottomCentre)
{
    struct Case {
        int grid, ass, ssa;
    };
    // The grid runs down each column, starting at the left: 0, 1, 2 are top, middle and bottom
    // left. ASS numbers them like a numeric keypad, hence 7, 4, 1. SSA uses 1 to 3 for the bottom
    // row and adds 4 for the top and 8 for the middle, hence 5, 9, 1.
    const Case cases[] = {{0, 7, 5}, {1, 4, 9}, {2, 1, 1}, {3, 8, 6}, {4, 5, 10},
                          {5, 2, 2}, {6, 9, 7}, {7, 6, 11}, {8, 3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grid);
        EXPECT_EQ(GetAssAlignment(c.grid), c.ass);
        EXPECT_EQ(GetSsaAlignment(c.grid), c.ssa);
        EXPECT_EQ(GetAssRadioGroupItemIndex(c.ass), c.grid);
        EXPECT_EQ(GetSsaRadioGroupItemIndex(c.ssa), c.grid);
    }
    // Any grid index outside 0 to 8 gives 2, which is bottom centre in both numberings.
    for (int bad : {-1, 9, 100}) {
        EXPECT_EQ(GetAssAlignment(bad), 2);
        EXPECT_EQ(GetSsaAlignment(bad), 2);
    }
    // The way back falls to grid 5, the same bottom centre. SSA 4 and 8 lie between valid values:
    // they are the offsets for top and middle without a column.
    EXPECT_EQ(GetAssRadioGroupItemIndex(0), 5);
    EXPECT_EQ(GetSsaRadioGroupItemIndex(4), 5);
    EXPECT_EQ(GetSsaRadioGroupItemIndex(8), 5);
}

TEST_F(StyleTextForm, WritesTheFieldsInTheirPositions)
{
    // With the English language id the font is written under its English name, Alpha. Booleans are
    // written as -1 and 0, so Bold to Strikeout read -1,0,-1,0.
    EXPECT_EQ(StyleToStr(DistinctStyle(), kEnglishLcid),
              QStringLiteral("Main,Alpha,3,134,3,5,6,42,1.5,2,-0.25,7,8,9,10,11,12,13.5,14,6,"
                             "15,16.125,17,18,19,20.5,110,90,16777215,65535,1193046,1,"
                             "-1,0,-1,0,2,1920,1080"));
    // The system's language keeps the name as it is held.
    EXPECT_EQ(StyleToStr(DistinctStyle(), 0).section(QLatin1Char(','), 1, 1), QStringLiteral("阿尔法"));
}

TEST_F(StyleTextForm, RoundTripGivesBackTheFieldsOfTheTextForm)
{
    const TStyle original = DistinctStyle();
    TStyle withEffects = original;
    // Fields outside the text form are not carried.
    withEffects.rStyle = QStringLiteral("Other");
    // The comma matters: if this field got into the text, all values behind it would move by one
    // place.
    withEffects.OtherCmd = QStringLiteral("\\clip,");
    withEffects.KalaOK = 4;
    withEffects.blur = 3;
    withEffects.xbord = withEffects.ybord = withEffects.xshad = withEffects.yshad = 1;
    withEffects.fax = withEffects.fay = 0.5f;
    withEffects.FadeinTime = withEffects.FadeoutTime = 100;

    const TStyle back = StrToStyle(StyleToStr(withEffects, kEnglishLcid));
    // The comparison is with original, not withEffects: the effects set above must be gone after
    // the trip.
    EXPECT_EQ(back, original);  // English name read back in the system's language
    const TStyle def = DefaultStyle();
    EXPECT_EQ(back.blur, def.blur);
    EXPECT_EQ(back.rStyle, def.rStyle);
}

TEST_F(StyleTextForm, ShortEmptyAndBadLinesKeepDefaults)
{
    const TStyle def = DefaultStyle();
    const QString full = StyleToStr(DistinctStyle(), 0);

    // Ends after "be": resolution missing reads as 1 x 1 (never rescaled).
    const TStyle cut = StrToStyle(full.section(QLatin1Char(','), 0, 36));
    // Positions count from 0, so 0 to 36 are 37 values and "be" is the last one present. The
    // resolution would be positions 37 and 38.
    EXPECT_EQ(cut.be, 2);
    EXPECT_EQ(cut.PlayResX, 1);
    EXPECT_EQ(cut.PlayResY, 1);

    // Ends after FontSize: later fields are the default style's.
    const TStyle shortLine = StrToStyle(full.section(QLatin1Char(','), 0, 7));
    // FontSize is at position 7, the last one kept by the cut.
    EXPECT_EQ(shortLine.FontSize, 42);
    EXPECT_EQ(shortLine.MarginL, def.MarginL);
    EXPECT_EQ(shortLine.PrimaryColour, def.PrimaryColour);
    EXPECT_EQ(shortLine.Bold, def.Bold);

    // An empty line still overwrites Name and FontName with empty text, and the resolution becomes
    // 1 x 1; the remaining fields stay as in the default style.
    TStyle expectedEmpty = def;
    expectedEmpty.Name.clear();
    expectedEmpty.FontName.clear();
    expectedEmpty.PlayResX = expectedEmpty.PlayResY = 1;
    EXPECT_EQ(StrToStyle(QString()), expectedEmpty);

    // A resolution of 0 or below would divide by zero when rescaling.
    QString zeroRes = full;
    zeroRes = zeroRes.section(QLatin1Char(','), 0, 36) + QStringLiteral(",0,-5");
    const TStyle zero = StrToStyle(zeroRes);
    EXPECT_EQ(zero.PlayResX, 1);
    EXPECT_EQ(zero.PlayResY, 1);
}

TEST_F(StyleTextForm, NumbersRoundHalfToEvenAndBooleansReadLeniently)
{
    struct Case {
        QString fontSize;
        int expected;
    };
    // A half goes to the even neighbour: 20.5 gives 20 but 21.5 gives 22. Text that is no number
    // leaves the default size.
    const Case sizes[] = {{"20.6", 21}, {"20.5", 20}, {"21.5", 22}, {"abc", DefaultStyle().FontSize}};
    for (const Case& c : sizes) {
        SCOPED_TRACE(c.fontSize.toStdString());
        // Seven values stand in front, so the tested text lands at position 7, FontSize.
        EXPECT_EQ(StrToStyle(QStringLiteral("N,F,0,1,1,0,0,") + c.fontSize).FontSize, c.expected);
    }

    // Holds 32 values, positions 0 to 31, so that the appended text is read as Bold. Adding or
    // dropping a value here would test another field.
    const QString head = QStringLiteral("N,F,0,1,1,0,0,20,1,1,0,0,0,0,0,0,0,0,0,2,10,10,10,0,0,0,"
                                        "100,100,0,0,0,0,");
    struct BoolCase {
        QString text;
        bool expected;
    };
    // Bold defaults to true in the default style: "x" keeps it.
    const BoolCase bools[] = {{"-1", true}, {"1", true}, {"True", true}, {"tRUE", true},
                              {"0", false}, {"False", false}, {"x", true}};
    for (const BoolCase& c : bools) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(StrToStyle(head + c.text).Bold, c.expected);
    }
}

TEST_F(StyleTextForm, CommaInNameShiftsLaterValues)
{
    TStyle s = DistinctStyle();
    s.Name = QStringLiteral("A,B");
    const TStyle back = StrToStyle(StyleToStr(s, 0));
    // Commas are not escaped. "A,B" is read as name A and font B, and the size takes the value of
    // the field before it, the duration 6 instead of 42.
    EXPECT_EQ(back.Name, QStringLiteral("A"));
    EXPECT_EQ(back.FontName, QStringLiteral("B"));
    EXPECT_NE(back.FontSize, s.FontSize);
}

TEST_F(StyleTextForm, InstalledDefaultSourceIsTheStartOfEveryParse)
{
    TStyle custom = BuiltInDefaultStyle();
    custom.FontSize = 33;
    // The lambda holds its own copy of custom, so the installed source does not depend on this
    // test's local variable.
    SetDefaultStyleSource([custom] { return custom; });
    EXPECT_EQ(StrToStyle(QStringLiteral("X")).FontSize, 33);
    // Null brings back the built-in style with size 18. Without this call later parses would still
    // start from 33.
    SetDefaultStyleSource(nullptr);
    EXPECT_EQ(StrToStyle(QStringLiteral("X")).FontSize, 18);
}
