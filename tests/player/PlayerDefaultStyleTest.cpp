// The player's default style text: reading it, writing a style back (only the
// fields that change form move), negative spacing, the stored value, and its
// translation into mpv's subtitle options.
#include "player/PlayerDefaultStyle.h"

#include "common/TestSupport.h"
#include "core/TextItems.h"
#include "platform/FontEnumerator.h"
#include "platform/Registry.h"

#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Field numbers passed to GetStrItem and SetStrItem count from 0 to 33 in the text split here, so
// adding or removing a field shifts the indexes used below.
const QString kSep = QStringLiteral(";");

// The style exists twice, as text and as a struct built in code. Comparing the two keeps them in
// step, and the single values after that show which field has moved.
TEST(PlayerDefaultStyle, TheDefaultTextReadsAsTheBuiltInStyle)
{
    const TStyle s = SPStyleFromString(DefaultSPStyleString());
    EXPECT_EQ(StrItemCount(DefaultSPStyleString(), kSep), 34);
    EXPECT_EQ(s, BuiltInDefaultStyle());
    EXPECT_EQ(s.Name, QStringLiteral("default"));
    EXPECT_EQ(s.FontName, QStringLiteral("Calibri"));
    EXPECT_EQ(s.FontSize, 18);
    // Alignment holds a radio group item index, not the ASS number, so it goes through
    // GetAssAlignment. ASS 2 is bottom centre.
    EXPECT_EQ(GetAssAlignment(s.Alignment), 2);
    // Colours keep red in the low byte, so the secondary 0x00FFFF is full red plus full green,
    // which is yellow.
    EXPECT_EQ(s.PrimaryColour, 0xFFFFFF);
    EXPECT_EQ(s.SecondaryColour, 0x00FFFF);
    EXPECT_EQ(s.ShadowAlpha, 0x80);
    EXPECT_TRUE(s.Bold);
    EXPECT_FALSE(s.Italic);
    EXPECT_EQ(s.PlayResX, 384);
    EXPECT_EQ(s.PlayResY, 288);
}

TEST(PlayerDefaultStyle, WritingTheDefaultBackChangesOnlyFieldsOfAnotherForm)
{
    const QString& def = DefaultSPStyleString();
    // The second argument is the text to write into: fields that the style doesn't hold are
    // carried over from it.
    const QString back = SPStyleToString(SPStyleFromString(def), def);
    ASSERT_EQ(StrItemCount(back, kSep), 34);
    for (int i = 0; i < 34; ++i) {
        const QString was = GetStrItem(def, kSep, i), now = GetStrItem(back, kSep, i);
        switch (i) {
        case 10: EXPECT_EQ(now, QStringLiteral("0xFFFFFF")); break;
        case 11: EXPECT_EQ(now, QStringLiteral("0x00FFFF")); break;
        case 23: EXPECT_EQ(now, QStringLiteral("0x00")); break;
        default: EXPECT_EQ(now, was) << "field " << i;
        }
    }
}

TEST(PlayerDefaultStyle, ChangedFieldsRoundTrip)
{
    TStyle s = SPStyleFromString(DefaultSPStyleString());
    s.Italic = true;
    s.Bold = false;
    // Spacing is stored as a whole number, so 1.6 is written as 0x02 and reads back as 2.0. That
    // loss is why the fields are compared one by one below, not the whole styles.
    s.Spacing = 1.6f;
    s.MarginL = 12.5f;
    s.Alignment = GetAssRadioGroupItemIndex(7);
    s.OutlineColour = 0x123456;
    s.FontName = QStringLiteral("Noto Sans CJK SC");
    const QString text = SPStyleToString(s, DefaultSPStyleString());
    EXPECT_EQ(GetStrItem(text, kSep, 25), QStringLiteral("-1"));
    // Bold is stored as a font weight, 400 when off, whereas italic is a flag with -1 for on.
    EXPECT_EQ(GetStrItem(text, kSep, 24), QStringLiteral("400"));
    EXPECT_EQ(GetStrItem(text, kSep, 23), QStringLiteral("0x02"));
    EXPECT_EQ(GetStrItem(text, kSep, 0), QStringLiteral("12.5"));
    EXPECT_EQ(GetStrItem(text, kSep, 4), QStringLiteral("7"));
    // Fields 2, 29 and 33 are not the style's: they keep their text.
    EXPECT_EQ(GetStrItem(text, kSep, 2), QStringLiteral("20"));
    EXPECT_EQ(GetStrItem(text, kSep, 33), QStringLiteral("1"));
    const TStyle r = SPStyleFromString(text);
    EXPECT_TRUE(r.Italic);
    EXPECT_FALSE(r.Bold);
    EXPECT_EQ(r.Spacing, 2.0f);
    EXPECT_EQ(r.MarginL, 12.5f);
    EXPECT_EQ(GetAssAlignment(r.Alignment), 7);
    EXPECT_EQ(r.OutlineColour, 0x123456);
    EXPECT_EQ(r.FontName, s.FontName);
}

TEST(PlayerDefaultStyle, NegativeSpacingRoundTrips)
{
    // The values cover rounding away from zero (-1.6 to -2), an exact number, rounding to zero
    // (-0.4 gives negative zero, which compares equal to 0) and a large value.
    for (const float spacing : {-1.6f, -2.0f, -0.4f, -255.0f}) {
        TStyle s = BuiltInDefaultStyle();
        s.Spacing = spacing;
        const QString text = SPStyleToString(s, QString());
        EXPECT_EQ(SPStyleFromString(text).Spacing, std::nearbyint(spacing)) << GetStrItem(text, kSep, 23).toStdString();
    }
    TStyle s = BuiltInDefaultStyle();
    s.Spacing = -2;
    // A negative number is written as its 32-bit two's complement: 0x100000000 - 2 = 0xFFFFFFFE.
    // The reader has to turn it back into a signed value.
    EXPECT_EQ(GetStrItem(SPStyleToString(s, QString()), kSep, 23), QStringLiteral("0xFFFFFFFE"));
}

TEST(PlayerDefaultStyle, NumberReading)
{
    struct Case { const char* Text; int Int; bool IntOk; float Float; bool FloatOk; };
    // Both readers take decimal and hex. The integer reader rounds halves to the even neighbour,
    // so 2.5 gives 2 but 3.5 gives 4, while the float reader keeps the fraction. Unreadable or
    // empty text gives 0 with ok false.
    const Case cases[] = {
        {"0x80", 128, true, 128, true},
        {"0xFFFFFFFE", -2, true, -2, true},
        {"2.5", 2, true, 2.5f, true},
        {"3.5", 4, true, 3.5f, true},
        {"17", 17, true, 17, true},
        {"abc", 0, false, 0, false},
        {"0xZZ", 0, false, 0, false},
        {"", 0, false, 0, false},
    };
    for (const Case& c : cases) {
        bool ok = false;
        EXPECT_EQ(StyleStrToInt(QString::fromLatin1(c.Text), &ok), c.Int) << c.Text;
        EXPECT_EQ(ok, c.IntOk) << c.Text;
        EXPECT_EQ(StyleStrToFloat(QString::fromLatin1(c.Text), &ok), c.Float) << c.Text;
        EXPECT_EQ(ok, c.FloatOk) << c.Text;
    }
}

TEST(PlayerDefaultStyle, DamagedFieldsGiveDefaultsNotGarbage)
{
    QString text = DefaultSPStyleString();
    text = SetStrItem(text, QStringLiteral("wide"), kSep, 6);   // outline
    text = SetStrItem(text, QStringLiteral("x"), kSep, 18);     // charset
    text = SetStrItem(text, QStringLiteral("big"), kSep, 20);   // size
    const TStyle s = SPStyleFromString(text);
    EXPECT_EQ(s.Outline, 2.0f);
    EXPECT_EQ(s.Charset, 1);
    // The fallback belongs to the field, not to the built-in style: a damaged size reads as 0, not
    // 18, while outline falls back to 2 and charset to 1.
    EXPECT_EQ(s.FontSize, 0);
    // A short text: missing fields read as empty, nothing crashes.
    const TStyle shortOne = SPStyleFromString(QStringLiteral("1;2"));
    // Field 0 is present and is used. Field 18 is absent and gives the same charset as a damaged
    // one.
    EXPECT_EQ(shortOne.MarginL, 1.0f);
    EXPECT_EQ(shortOne.Charset, 1);
}

TEST(PlayerDefaultStyle, StoredValueIsReadAndWritten)
{
    // Declared before the scope that uses its path, so the folder is removed only after that scope
    // has ended.
    QTemporaryDir config;
    RegistryFolderScope store(config.path());
    // Must come before the first write: with nothing stored, the getter falls back to the built-in
    // style.
    EXPECT_EQ(GetSPDefaultStyle(), BuiltInDefaultStyle());
    TStyle s = GetSPDefaultStyle();
    s.FontSize = 24;
    ASSERT_TRUE(SetSPDefaultStyle(s));
    EXPECT_EQ(GetSPDefaultStyle().FontSize, 24);
    // Reads the stored text directly, so the check doesn't depend on the getter. The size is
    // written with six decimals.
    Registry reg;
    ASSERT_TRUE(reg.OpenKeyReadOnly(kPlayerSettingsKey));
    EXPECT_EQ(GetStrItem(reg.ReadString(QStringLiteral("SPDefaultStyle")), kSep, 20), QStringLiteral("24.000000"));
    ASSERT_TRUE(WriteDefaultStyle(DefaultSPStyleString()));
    EXPECT_EQ(GetSPDefaultStyle(), BuiltInDefaultStyle());
}

// The default style names "Calibri", which a Chinese Linux desktop rarely
// has: the player is told the font the desktop shows it in, one with Chinese
// glyphs for a Chinese program; an installed font is passed as it is.
TEST(PlayerDefaultStyle, MpvShowsTheDefaultFontInOneTheDesktopHas)
{
    // A default-constructed QLocale copies the current default, which is put back at the end so
    // that later tests don't run in Chinese.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China));
    const auto fontOption = [](const QString& FontName) {
        TStyle s = BuiltInDefaultStyle();
        s.FontName = FontName;
        const QStringList options = MpvSubtitleOptions(s);
        const QStringList fonts = options.filter(QStringLiteral("--sub-font="));
        // Gives an empty string unless exactly one font option is present, so a missing or
        // repeated option doesn't pass for a font name.
        return fonts.size() == 1 ? fonts.first().mid(int(qstrlen("--sub-font="))) : QString();
    };
    const QString shown = fontOption(BuiltInDefaultStyle().FontName);
    EXPECT_TRUE(FontInstalled(shown)) << shown.toStdString();
    // Chinese glyphs are demanded only when the named font is absent and a font known to have them
    // is installed; otherwise the result depends on the machine.
    if (!FontInstalled(BuiltInDefaultStyle().FontName) && FontInstalled(QStringLiteral("Noto Sans CJK SC"))) {
        EXPECT_TRUE(FontHasCJKGlyphs(shown)) << shown.toStdString();
    }
    const QStringList installed = InstalledFontFamilies();
    if (!installed.isEmpty()) {
        EXPECT_EQ(fontOption(installed.first()), installed.first());
    }
    QLocale::setDefault(before);
}

// mpv sizes subtitles for a 720-line window, so lengths grow by 720 / 288 = 2.5: size 18 becomes
// 45, and spacing -1 becomes -2.5.
TEST(PlayerDefaultStyle, MpvOptionsScaleFromThe288LineFrame)
{
    TStyle s = BuiltInDefaultStyle();
    s.Italic = true;
    s.Alignment = GetAssRadioGroupItemIndex(9);
    s.PrimaryColour = 0x0000FF; // red in the low byte
    s.PrimaryAlpha = 0x40;
    s.Spacing = -1;
    const QStringList o = MpvSubtitleOptions(s);
    const auto has = [&o](const char* Option) { return o.contains(QString::fromUtf8(Option)); };
    EXPECT_TRUE(has("--sub-font-size=45"));
    // mpv wants alpha, red, green, blue, with alpha as opacity. The style stores transparency, so
    // 0x40 becomes 0xFF - 0x40 = 0xBF, and the low red byte moves to the front.
    EXPECT_TRUE(has("--sub-color=#BFFF0000"));
    EXPECT_TRUE(has("--sub-border-color=#FF000000"));
    EXPECT_TRUE(has("--sub-border-size=5"));
    EXPECT_TRUE(has("--sub-shadow-color=#7F000000"));
    EXPECT_TRUE(has("--sub-shadow-offset=7.5"));
    EXPECT_TRUE(has("--sub-margin-x=50"));
    EXPECT_TRUE(has("--sub-margin-y=50"));
    EXPECT_TRUE(has("--sub-align-x=right"));
    EXPECT_TRUE(has("--sub-align-y=top"));
    EXPECT_TRUE(has("--sub-bold=yes"));
    EXPECT_TRUE(has("--sub-italic=yes"));
    EXPECT_TRUE(has("--sub-spacing=-2.5"));
    // Searches the joined text for the bare option name, so a back colour of any value would be
    // caught.
    EXPECT_FALSE(o.join(u' ').contains(QLatin1String("--sub-back-color")));
    // The only change between the two calls: this border style is what makes the back colour
    // appear.
    s.BorderStyle = 1;
    EXPECT_TRUE(MpvSubtitleOptions(s).join(u' ').contains(QLatin1String("--sub-back-color=#7F000000")));
}

} // namespace
