// Script head: reading with clamps, canonical text, SSA <-> ASS style lines.
#include "FixedFontTable.h"
#include "script/FontNameTable.h"
#include "script/ScriptHead.h"

#include "core/FileRoutines.h"
#include "script/StyleValues.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>

namespace {

using ScriptHeadTest = FixedFontTable;

// Splitting keeps empty parts, so a blank line stays an entry and the empty string gives a list of
// one empty line, not an empty list.
QStringList Lines(const char* Text)
{
    return QString::fromUtf8(Text).split(QLatin1Char('\n'));
}

// Two SSA styles made to differ: the first has decimal colours and a Latin font name, the second
// &H colours, a localised font name, a fractional outline and alignment 6. There is no line break
// at the end, so the Format line of [Events] is the last entry of the list.
const char* kSsaHead =
    "[Script Info]\n"
    "; a comment\n"
    "Title: Film\n"
    "ScriptType: v4.00\n"
    "PlayResX: 640\n"
    "PlayResY: 480\n"
    "\n"
    "[V4 Styles]\n"
    "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, TertiaryColour, "
    "BackColour, Bold, Italic, BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, "
    "MarginV, AlphaLevel, Encoding\n"
    "Style: Default,Alpha,20,16777215,65535,0,0,-1,0,1,2,3,2,10,10,10,0,1\n"
    "Style: Top,阿尔法,24,&H00FF00,&HFFFFFF,&H000000,&H000000,0,-1,3,1.5,0,6,5,5,8,0,134\n"
    "\n"
    "[Events]\n"
    "Format: Marked, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text";

} // namespace

// Each case feeds a few bare lines without any section header, so what is checked comes either
// from those lines or from the defaults the reader fills in.
TEST_F(ScriptHeadTest, InfoValuesAreReadWithClampsAndDefaults)
{
    // A check looks just at the fields its lines are about. It gets the finished record, after
    // clamping.
    struct Case {
        const char* lines;
        std::function<void(const TScriptHead&)> check;
    };
    const Case cases[] = {
        // Small resolutions in real use stay: \pos and drawings are in them.
        {"PlayResX: 160\nPlayResY: 90",
         [](const TScriptHead& h) {
             EXPECT_EQ(h.PlayResX, 160);
             EXPECT_EQ(h.PlayResY, 90);
         }},
        {"PlayResX: 206\nPlayResY: 206",
         [](const TScriptHead& h) {
             EXPECT_EQ(h.PlayResX, 206);
             EXPECT_EQ(h.PlayResY, 206);
         }},
        {"PlayResX: -5\nPlayResY: 180",
         [](const TScriptHead& h) {
             // Each axis is corrected by itself: the negative width falls back to 384 while the
             // height of 180 beside it stays, although it is below the default 288.
             EXPECT_EQ(h.PlayResX, 384);
             EXPECT_EQ(h.PlayResY, 180);
         }},
        {"PlayResX: 0\nPlayResY: 0",
         [](const TScriptHead& h) {
             EXPECT_EQ(h.PlayResX, 384);
             EXPECT_EQ(h.PlayResY, 288);
             // The style inside the record carries its own copy of the resolution. It has to hold
             // the corrected 384 and not the 0 of the file, since style scaling divides by it.
             EXPECT_EQ(h.Style.PlayResX, 384);
         }},
        {"PlayResX: 1920.6\nPlayResY: abc",
         [](const TScriptHead& h) {
             // A fraction is rounded here, 1920.6 to 1921, unlike a font size, whose fraction is
             // cut. Text that is no number counts as missing and gives the default height.
             EXPECT_EQ(h.PlayResX, 1921);
             EXPECT_EQ(h.PlayResY, 288);
         }},
        {"Title: x", [](const TScriptHead& h) { EXPECT_EQ(h.PlayResX, 384); }},
        // No line read at all (blank or comments only): still a usable size.
        {"",
         [](const TScriptHead& h) {
             EXPECT_EQ(h.PlayResX, 384);
             EXPECT_EQ(h.PlayResY, 288);
             EXPECT_EQ(h.Style.PlayResY, 288);
         }},
        {";PlayResX: 1920\n; comment",
         [](const TScriptHead& h) {
             EXPECT_EQ(h.PlayResX, 384);
             EXPECT_EQ(h.Style.PlayResX, 384);
         }},
        {"WrapStyle: 4", [](const TScriptHead& h) { EXPECT_EQ(h.WrapStyle, 0); }},
        {"WrapStyle: 3", [](const TScriptHead& h) { EXPECT_EQ(h.WrapStyle, 3); }},
        {"ScaledBorderAndShadow: No", [](const TScriptHead& h) { EXPECT_FALSE(h.ScaledBorderAndShadow); }},
        {"ScaledBorderAndShadow: maybe", [](const TScriptHead& h) { EXPECT_TRUE(h.ScaledBorderAndShadow); }},
        {"Collisions: normal", [](const TScriptHead& h) { EXPECT_TRUE(h.Collisions); }},
        {"Collisions: Reverse", [](const TScriptHead& h) { EXPECT_FALSE(h.Collisions); }},
        {"Original Script: Someone\n;Title: comment\nUpdate Details: fixed",
         [](const TScriptHead& h) {
             // The key "Original Script" is stored in SubScript, so the field's name does not
             // match the key of the file.
             EXPECT_EQ(h.SubScript, QStringLiteral("Someone"));
             EXPECT_EQ(h.UpdateDetails, QStringLiteral("fixed"));
             // The semicolon makes the whole line a comment, even though a known key follows it.
             EXPECT_TRUE(h.SubTitle.isEmpty());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        // Style index 0 is asked for although these heads hold no style line; the info values must
        // be read all the same.
        c.check(GetScriptStyleRecord(Lines(c.lines), 0));
    }
}

// Covers which style ends up in the record: by index, beyond the last index, and when the styles
// cannot be told apart or read.
TEST_F(ScriptHeadTest, StylesAreChosenByIndexAndSectionCount)
{
    const QStringList head = Lines(kSsaHead);
    const TScriptHead first = GetScriptStyleRecord(head, 0);
    EXPECT_EQ(first.ScriptType, kSsaScriptType);
    EXPECT_EQ(first.SubTitle, QStringLiteral("Film"));
    EXPECT_EQ(first.Style.Name, QStringLiteral("Default"));
    // StyleCount is the number of styles in the head, not the position of the chosen one, so a
    // caller can learn from any record how many there are.
    EXPECT_EQ(first.Style.StyleCount, 2);
    EXPECT_EQ(first.Style.PlayResX, 640);

    // Index 7 lies beyond the two styles, and the last one answers instead of an error or a
    // default. A caller must not take a filled record as proof that its index exists.
    const TScriptHead beyond = GetScriptStyleRecord(head, 7);
    EXPECT_EQ(beyond.Style.Name, QStringLiteral("Top"));
    // The stored alignment follows neither file format: top centre is 6 in SSA, 8 in ASS and 3
    // here.
    EXPECT_EQ(beyond.Style.Alignment, 3);  // SSA 6: top centre
    EXPECT_EQ(beyond.Style.PrimaryColour, 0x00FF00);
    EXPECT_TRUE(beyond.Style.Italic);
    EXPECT_FLOAT_EQ(beyond.Style.Outline, 1.5f);

    // The added header opens a second styles section that is itself empty. Two sections are enough
    // for the reader to give up on both and return the default style, though the first still holds
    // readable lines.
    QStringList twoSections = head;
    twoSections.insert(twoSections.indexOf(QStringLiteral("[Events]")), QStringLiteral("[V4+ Styles]"));
    EXPECT_EQ(GetScriptStyleRecord(twoSections, 0).Style.Name, DefaultStyle().Name);

    // A line of 20 values fits neither column order.
    QStringList odd = Lines("[V4+ Styles]\nStyle: A,B,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18");
    EXPECT_EQ(GetScriptStyleRecord(odd, 0).Style.Name, DefaultStyle().Name);

    // SRT and LRC documents outside a batch run always read as 384 x 288.
    EXPECT_EQ(GetScriptStyleRecord(head, 0, SubtitleKind::Srt).PlayResX, 384);
    // The last argument marks a batch run. With it set, the 640 written in the head counts for
    // this kind too.
    EXPECT_EQ(GetScriptStyleRecord(head, 0, SubtitleKind::Lrc, true).PlayResX, 640);
}

// The line is given without its "Style:" key. The number of values alone picks the column order,
// so no script type is passed in.
TEST_F(ScriptHeadTest, StyleLinesAreParsedByValueCount)
{
    // 18 values read in SSA order even inside an ASS head.
    const TStyle ssa = GetScriptStyle(
        QStringLiteral("S,Alpha,20.9,&H0000FF,65535,0,0,-1,0,1,2,3,10,11,12,13,0,134"));
    // The size is a whole number and its fraction is cut: 20.9 gives 20, not 21.
    EXPECT_EQ(ssa.FontSize, 20);
    EXPECT_EQ(ssa.PrimaryColour, 0x0000FF);
    // Decimal and &H colours may be mixed in one line: 65535 is 0x00FFFF.
    EXPECT_EQ(ssa.SecondaryColour, 0x00FFFF);
    EXPECT_EQ(ssa.Alignment, 4);  // SSA 10: middle centre
    // Encoding is the 18th value. The 0 before it is AlphaLevel, a column ASS lacks, and must not
    // be taken for the character set.
    EXPECT_EQ(ssa.Charset, 134);

    const TStyle ass = GetScriptStyle(QStringLiteral(
        " A , Alpha ,30,&H80FFFFFF,&H000000FF,&H00000000,&H40000000,0,0,-1,-1,120,80,1.5,15,3,"
        "2.5,1,7,20,21,22,128"));
    // Blanks around a value are dropped. Left in, " A " would not be found by its name.
    EXPECT_EQ(ass.Name, QStringLiteral("A"));
    // In an eight-digit colour the top byte is the alpha: &H80FFFFFF splits into 0x80 and
    // 0xFFFFFF.
    EXPECT_EQ(ass.PrimaryAlpha, 0x80);
    EXPECT_EQ(ass.ShadowAlpha, 0x40);
    EXPECT_EQ(ass.SecondaryColour, 0xFF);
    // Flags are written as -1 for on and 0 for off.
    EXPECT_TRUE(ass.Underline);
    EXPECT_TRUE(ass.Strikeout);
    EXPECT_FLOAT_EQ(ass.ScaleX, 120);
    EXPECT_FLOAT_EQ(ass.Spacing, 1.5f);
    EXPECT_FLOAT_EQ(ass.AngleZ, 15);
    EXPECT_EQ(ass.ScriptBorderStyle, 3);
    EXPECT_EQ(ass.Alignment, 0);  // ASS 7: top left
    EXPECT_FLOAT_EQ(ass.MarginV, 22);

    // The word stands in the Bold column. An unreadable number raises an error, whereas an
    // unreadable colour quietly becomes 0, so callers must be ready to catch this.
    EXPECT_THROW(GetScriptStyle(QStringLiteral(
                     "S,Alpha,20,0,0,0,0,yes,0,1,2,3,2,10,10,10,0,1")),
                 StyleConvertError);
    // The same holds for a fractional column, here Outline.
    EXPECT_THROW(GetScriptStyle(QStringLiteral(
                     "S,Alpha,20,0,0,0,0,0,0,1,wide,3,2,10,10,10,0,1")),
                 StyleConvertError);
}

TEST_F(ScriptHeadTest, StyleLinesInBothColorForms)
{
    // Starting from the built-in style keeps the expected lines short to explain: just the fields
    // set below differ from it.
    TStyle s = BuiltInDefaultStyle();
    s.Name = QStringLiteral("Main");
    s.FontName = QStringLiteral("阿尔法");
    s.PrimaryColour = 0x0A0B0C;
    s.PrimaryAlpha = 0x1F;
    s.ShadowAlpha = 0x80;
    s.MarginL = 10.5f;
    s.ScriptBorderStyle = 1;
    s.Charset = 1;
    // The type is matched without regard to case and outer blanks. SSA colours have six digits, so
    // the alphas 0x1F and 0x80 are lost in this form, and the English language id turns the font
    // name into Alpha.
    EXPECT_EQ(GetScriptStyleStr(s, QStringLiteral(" V4.00 "), kEnglishLcid),
              QStringLiteral("Style: Main,Alpha,18,&H0A0B0C,&H00FFFF,&H000000,&H000000,-1,0,1,2,3,"
                             "2,10.5,20,20,0,1"));
    // ASS puts the alpha in front of the colour: 0x1F and 0x0A0B0C become &H1F0A0B0C. Language 0
    // stands for the system's language, so the localised font name stays.
    EXPECT_EQ(GetScriptStyleStr(s, kAssScriptType, 0),
              QStringLiteral("Style: Main,阿尔法,18,&H1F0A0B0C,&H0000FFFF,&H00000000,&H80000000,"
                             "-1,0,0,0,100,100,0,0,1,2,3,2,10.5,20,20,1"));
    // A type that is neither SSA nor ASS has no column order; the empty string tells the caller
    // so.
    EXPECT_TRUE(GetScriptStyleStr(s, QStringLiteral("v5"), 0).isEmpty());

    // A font that is not installed here: its character sets can't be known,
    // so the file's own Encoding stays (the saved file must not depend on
    // the machine).
    s.Charset = 222;
    // The font name set above is not among the installed fonts, so 222 is passed through
    // unchecked.
    EXPECT_TRUE(GetScriptStyleStr(s, kAssScriptType, 0).endsWith(QStringLiteral(",222")));
    // A character set an installed font does not offer is written as the default one.
    s.FontName = QStringLiteral("Noto Sans CJK SC");
    EXPECT_TRUE(GetScriptStyleStr(s, kAssScriptType, 0).endsWith(QStringLiteral(",1")));
}

// An angle is a number like any other: read and written as the file has it.
TEST_F(ScriptHeadTest, StyleAngleKeepsItsFraction)
{
    // One angle beyond a full turn, which must not be reduced to 12.5, and one negative. All four
    // are exact in binary, so the text written back can equal the text read.
    for (const char* angle : {"372.5", "12.5", "-0.25", "90"}) {
        SCOPED_TRACE(angle);
        const QString line = QStringLiteral("A,Arial,20,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,%1,"
                                            "1,2,2,2,10,10,10,1")
                                 .arg(QLatin1String(angle));
        const TStyle s = GetScriptStyle(line);
        EXPECT_FLOAT_EQ(s.AngleZ, QByteArray(angle).toFloat());
        // Comparing the whole line also shows that no other column was altered on the way through
        // the record.
        EXPECT_EQ(GetScriptStyleStr(s, kAssScriptType, 0), QStringLiteral("Style: ") + line);
    }
}

// The conversion runs both ways on one list, the second half starting from what the first has
// written.
TEST_F(ScriptHeadTest, SsaHeadNormalisedAsAssAndBack)
{
    QStringList head = Lines(kSsaHead);
    TScriptHead record = GetScriptStyleRecord(head, 0);
    // Changing the type in the record is what asks for the conversion; the lines of the head still
    // say v4.00 until FormatScriptHead rewrites them.
    record.ScriptType = kAssScriptType;
    HeadComments comments;
    comments.MusicBeat = 120;
    comments.ManualBilingual = QStringLiteral("0,1,2,3");
    FormatScriptHead(head, record, kEnglishLcid, comments);

    // Per style: decimal colours become eight-digit &H ones, AlphaLevel goes, and underline,
    // strikeout, scales, spacing and angle come in with neutral values. Alignment 6 of Top turns
    // into 8 and its font name into the English one.
    const QStringList expectedTail = {
        QStringLiteral("[V4+ Styles]"),
        kAssStyleFormatLine,
        QStringLiteral("Style: Default,Alpha,20,&H00FFFFFF,&H0000FFFF,&H00000000,&H00000000,"
                       "-1,0,0,0,100,100,0,0,1,2,3,2,10,10,10,1"),
        QStringLiteral("Style: Top,Alpha,24,&H0000FF00,&H00FFFFFF,&H00000000,&H00000000,"
                       "0,-1,0,0,100,100,0,0,3,1.5,0,8,5,5,8,134"),
        QString(),
        QStringLiteral("[Events]"),
        kAssEventsFormatLine,
    };
    // This has to stop the test, as the start index below would be negative for a shorter list.
    ASSERT_GE(head.size(), expectedTail.size());
    // Both sides are joined into one text, so a failure prints readable lines instead of a list of
    // strings.
    EXPECT_EQ(head.mid(head.size() - expectedTail.size()).join(QLatin1Char('\n')).toStdString(),
              expectedTail.join(QLatin1Char('\n')).toStdString());
    EXPECT_EQ(head.first(), QStringLiteral("[Script Info]"));
    EXPECT_TRUE(head.contains(QStringLiteral(";MusicBeat: 120")));
    EXPECT_TRUE(head.contains(QStringLiteral(";ManualBilingual: 0,1,2,3")));
    EXPECT_TRUE(head.contains(QStringLiteral("PlayResX: 640")));
    EXPECT_TRUE(head.contains(QStringLiteral("ScriptType: v4.00+")));
    // Comments already in the file survive next to those written from the HeadComments.
    EXPECT_TRUE(head.contains(QStringLiteral("; a comment")));

    // Back to SSA with names in the system's language.
    record = GetScriptStyleRecord(head, 0);
    EXPECT_EQ(record.ScriptType, kAssScriptType);
    record.ScriptType = kSsaScriptType;
    FormatScriptHead(head, record, 0, comments);
    // The way back does not restore the first file to the letter: its colours were decimal and its
    // font name Latin, now they are &H values and the localised name.
    EXPECT_TRUE(head.contains(QStringLiteral(
        "Style: Default,阿尔法,20,&HFFFFFF,&H00FFFF,&H000000,&H000000,-1,0,1,2,3,2,10,10,10,0,1")));
    EXPECT_EQ(head.last(), kSsaEventsFormatLine);
    // Top centre has gone from 6 to 8 and back to 6, and still reads as 3.
    EXPECT_EQ(GetScriptStyleRecord(head, 1).Style.Alignment, 3);
}

TEST_F(ScriptHeadTest, UnreadableStyleLineLeavesTheHeadAsItWas)
{
    QStringList head = Lines(kSsaHead);
    // A regular expression given to indexOf has to match the entire line, hence the ".*" at its
    // end.
    head[head.indexOf(QRegularExpression(QStringLiteral("^Style: Top.*")))] =
        QStringLiteral("Style: Top,Alpha,24,0,0,0,0,maybe,0,1,2,3,2,10,10,10,0,1");
    const QStringList before = head;
    // Style 0 is still readable, so the record loads without an error; the bad line is met later,
    // while all styles are being converted.
    TScriptHead record = GetScriptStyleRecord(head, 0);
    EXPECT_THROW(FormatScriptHead(head, record, 0, HeadComments()), StyleConvertError);
    // All or nothing: the caller may catch the error and go on with its list, because no line was
    // replaced before the throw.
    EXPECT_EQ(head, before);
}

TEST_F(ScriptHeadTest, CanonicalHeadWritesOneStyleUnlessAskedNot)
{
    TScriptHead h = GetDefaultScriptHead(kAssScriptType, SubtitleKind::Ass, 1280, 720);
    QStringList list = {QStringLiteral("old line")};
    CreateScriptHead(list, h, HeadComments());
    EXPECT_EQ(list.filter(QRegularExpression(QStringLiteral("^Style: "))).size(), 1);
    // The two-line tail matters to whoever inserts into the head, since positions are counted back
    // from its end.
    EXPECT_EQ(list.mid(list.size() - 2),
              QStringList({QStringLiteral("[Events]"), kAssEventsFormatLine}));
    EXPECT_TRUE(list.contains(QStringLiteral("Collisions: Normal")));
    EXPECT_TRUE(list.contains(QStringLiteral("PlayResX: 1280")));
    EXPECT_TRUE(list.contains(QStringLiteral("Timer: 100.0000")));
    // The same version as the window's caption: the build's four numbers.
    EXPECT_EQ(list.at(1), QStringLiteral(";Lumetra ") + GetBuildInfo().Version);
    EXPECT_EQ(GetBuildInfo().Version.count(u'.'), 3);

    // The marker as sole content asks for a head without a style line, for callers that add the
    // styles themselves.
    QStringList marker = {kFormatHeadMarker};
    CreateScriptHead(marker, h, HeadComments());
    EXPECT_TRUE(marker.filter(QRegularExpression(QStringLiteral("^Style: "))).isEmpty());

    h.ScriptType = QStringLiteral("v5");
    CreateScriptHead(list, h, HeadComments());
    // The list held [Events] from the first call. Its absence shows that the old content is
    // replaced, not added to, and that an unknown type gets no events section.
    EXPECT_FALSE(list.contains(QStringLiteral("[Events]")));

    // A head without any styles section still becomes a full ASS head.
    QStringList bare = Lines("[Script Info]\nTitle: x\nScriptType: odd");
    // "odd" names neither format, and the last line shows that ASS is then taken.
    FormatScriptHead(bare, GetScriptStyleRecord(bare, 0), 0, HeadComments());
    EXPECT_EQ(bare.last(), kAssEventsFormatLine);
}

TEST_F(ScriptHeadTest, DefaultHeadClampsTheConfiguredResolution)
{
    struct Case {
        int kind, x, y, wantX, wantY;
    };
    // A width of 100 is raised to 384 while its height of 1080 stays, so each axis is clamped
    // alone. Kind 1 ignores the configured size altogether.
    const Case cases[] = {{3, 1920, 1080, 1920, 1080}, {2, 0, 0, 384, 288},
                          {3, 100, 1080, 384, 1080}, {1, 1920, 1080, 384, 288}};
    for (const Case& c : cases) {
        const TScriptHead h = GetDefaultScriptHead(kSsaScriptType, SubtitleKind(c.kind), c.x, c.y, 134);
        EXPECT_EQ(h.PlayResX, c.wantX);
        EXPECT_EQ(h.PlayResY, c.wantY);
        EXPECT_EQ(h.Style.Name, QStringLiteral("Default"));
        EXPECT_EQ(h.Style.Charset, 134);
        EXPECT_EQ(h.Style.ScriptBorderStyle, 1);
        EXPECT_TRUE(h.Collisions);
    }
}

TEST_F(ScriptHeadTest, StylesAreFoundAndWrittenBackByPosition)
{
    QStringList head = Lines(kSsaHead);
    EXPECT_EQ(GetScriptStyleRecordIndex(head, QStringLiteral("Top")), 1);
    // Names are compared with case, and -1 means not found.
    EXPECT_EQ(GetScriptStyleRecordIndex(head, QStringLiteral("top")), -1);
    EXPECT_TRUE(GetStyleStr(head, QStringLiteral("Top")).startsWith(QStringLiteral("Style: Top,")));
    EXPECT_TRUE(GetStyleStr(head, QStringLiteral("None")).isEmpty());
    // The name starts after the colon, wherever the key's blanks put it.
    const QString loose = QStringLiteral("  style : Side,Arial,20");
    EXPECT_EQ(GetStyleStr({loose}, QStringLiteral("Side")), loose);

    TScriptHead record = GetScriptStyleRecord(head, 1);
    record.Style.FontSize = 40;
    record.PlayResX = 1280;
    const QStringList before = head;
    // The -1 of a failed name search can be passed straight on: nothing is written, the changed
    // resolution included.
    SetScriptStyleRecord(head, record, -1, HeadComments());
    EXPECT_EQ(head, before);
    SetScriptStyleRecord(head, record, 1, HeadComments());
    EXPECT_EQ(GetScriptStyleRecord(head, 1).Style.FontSize, 40);
    EXPECT_EQ(GetScriptStyleRecord(head, 0).Style.FontSize, 20);
    // The resolution belongs to the head and not to one style, so it shows up when reading the
    // other style as well.
    EXPECT_EQ(GetScriptStyleRecord(head, 0).PlayResX, 1280);
}

TEST(StyleValues, ColorsAndIntegerParts)
{
    struct Case {
        QString text;
        int alpha, color;
    };
    // Six digits mean alpha 0, the prefix may be in lower case, and 16777215 is 0xFFFFFF in
    // decimal. Text that cannot be read gives 0 for both parts without an error.
    const Case cases[] = {{"&H80FFEEDD", 0x80, 0xFFEEDD}, {"&h00ff00", 0, 0x00FF00},
                          {"16777215", 0, 0xFFFFFF},      {"junk", 0, 0},
                          {"&HZZ", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const AssColor a = AssColorToColor(c.text);
        EXPECT_EQ(a.Alpha, c.alpha);
        EXPECT_EQ(a.Color, c.color);
    }
    EXPECT_EQ(IntPart(QStringLiteral("18.9")), 18);
    EXPECT_EQ(IntPart(QStringLiteral("x")), 0);
}
