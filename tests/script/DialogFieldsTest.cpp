// Dialogue prefixes and Format-line column indexes.
#include "script/DialogFields.h"

#include "core/Document.h"
#include "script/ScriptHead.h"

#include <gtest/gtest.h>

namespace {

// Wraps one Format line in the smallest head GetDialogFormat reads: it looks for the line below
// the [Events] header.
TDialogFormat FormatOf(const QString& EventsFormat)
{
    return GetDialogFormat({QStringLiteral("[Events]"), EventsFormat});
}

} // namespace

// A dialogue line is not just reordered but normalised. The key becomes "Dialogue: ", "Marked="
// and the stars before a style go, and margins are rounded and padded to four digits: 10 gives
// 0010, 1.5 gives 0002, "x" gives 0000, while 12345 stays. A column the Format line lacks gets its
// default, a plain 0 for a margin. The text is everything from its column on, commas included.
TEST(DialogFields, LoadedLinesAreRewrittenIntoTheProgramsOrder)
{
    struct Case {
        QString format;
        QString line;
        QString expected;
    };
    const Case cases[] = {
        {kSsaEventsFormatLine,
         "Dialogue: Marked=0,0:00:01.00,0:00:02.00,*Default,NTP,10,20,30,,Hi, there",
         "Dialogue: 0,0:00:01.00,0:00:02.00,Default,NTP,0010,0020,0030,,Hi, there"},
        {kAssEventsFormatLine,
         "dialogue: 2,0:00:01.00,0:00:02.00,Top,Bob,12345,1.5,x,Scroll up;10,{\\b1}A,B",
         "Dialogue: 2,0:00:01.00,0:00:02.00,Top,Bob,12345,0002,0000,Scroll up;10,{\\b1}A,B"},
        // No Name, Effect, MarginL columns.
        {"Format: Layer, Start, End, Style, MarginR, MarginV, Text",
         "Dialogue: 1,0:00:01.00,0:00:02.00,S,5,6,Text",
         "Dialogue: 1,0:00:01.00,0:00:02.00,S,,0,0005,0006,,Text"},
        // Columns in another order, the text taken from its position on.
        {"Format: Start, End, Layer, Style, Text",
         "Dialogue: 0:00:01.00,0:00:02.00,MARKED=3,**,a, b",
         "Dialogue: 3,0:00:01.00,0:00:02.00,Default,,0,0,0,,a, b"},
        // No text column: the prefix alone.
        {"Format: Layer, Start, End", "Dialogue: 0,1,2",
         "Dialogue: 0,1,2,Default,,0,0,0,,"},
        {kAssEventsFormatLine, "Comment: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,note",
         "Comment: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,note"},
        {kAssEventsFormatLine, "Dialogue without colon", "Dialogue without colon"},
    };
    for (const Case& c : cases) {
        // Names the input line in a failure, since the loop runs the same check for every case.
        SCOPED_TRACE(c.line.toStdString());
        EXPECT_EQ(FormatScriptDialog(c.line, FormatOf(c.format)), c.expected);
    }
    // Without an events Format line every column is absent.
    EXPECT_EQ(FormatScriptDialog(QStringLiteral("Dialogue: 5,a,b"), TDialogFormat()),
              QStringLiteral("Dialogue: 0,0:00:00.00,0:00:00.00,Default,,0,0,0,,"));
}

// An event line other than a dialogue (Comment, Picture, Sound, Movie,
// Command) read under a Format line of another order is written under the
// program's: its columns move as a dialogue line's do, its values and its
// whole text stay; a line that cannot be mapped stays whole. "%1" stands for
// the kind's key as the file writes it.
TEST(DialogFields, EventLinesTakeTheProgramsColumnOrder)
{
    // End stands before Start and the margins run backwards here, so values copied by position
    // would come out swapped.
    const QString shuffledSsa =
        QStringLiteral("Format: Style, Marked, End, Start, Name, MarginV, MarginR, MarginL, Effect, Text");
    const QString shuffledAss = QStringLiteral("Format: Layer, Style, Start, End, Name, MarginL, MarginR, MarginV, "
                                               "Effect, Text");
    // Name, the margins and Effect are missing, so the rewritten line has to fill them with an
    // empty value or 0.
    const QString fewColumns = QStringLiteral("Format: Start, End, Layer, Style, Text");
    const struct {
        QString format;
        QString line;
        QString expected;
    } cases[] = {
        {shuffledSsa, "%1: Main,Marked=0,0:00:03.00,0:00:01.50,NTP,30,20,10,!Effect,note, with, commas",
         "%1: Marked=0,0:00:01.50,0:00:03.00,Main,NTP,10,20,30,!Effect,note, with, commas"},
        {shuffledAss, "%1: 0,Alt,0:00:05.00,0:00:07.00,,0,0,0,,C:\\clips\\a, b.png",
         "%1: 0,0:00:05.00,0:00:07.00,Alt,,0,0,0,,C:\\clips\\a, b.png"},
        {fewColumns, "%1: 0:00:01.00,0:00:02.00,3,Main,a, b", "%1: 3,0:00:01.00,0:00:02.00,Main,,0,0,0,,a, b"},
        // Short of the Format line's columns: the last ones are missing.
        {fewColumns, "%1: 0:00:01.00,0:00:02.00,3,Main", "%1: 3,0:00:01.00,0:00:02.00,Main,,0,0,0,,"},
        {"Format: Layer, Style, Start, End, Text", "%1: 0,Alt,0:00:05.00,0:00:06.00",
         "%1: 0,0:00:05.00,0:00:06.00,Alt,,0,0,0,,"},
        // No event at all: kept whole.
        {fewColumns, "%1 without colon, a, b, c, d", "%1 without colon, a, b, c, d"},
        {"Format: Start, End, Layer", "%1: 1,2,3", "%1: 1,2,3"},
        // Already in the program's order: untouched.
        {kAssEventsFormatLine, "%1:0,0:00:01.00,0:00:02.00,Default,,0,0,0,,note",
         "%1:0,0:00:01.00,0:00:02.00,Default,,0,0,0,,note"},
    };
    // The key's spelling must survive, so mixed cases are tried; only the columns move. Unlike a
    // dialogue line, the values stay as written: "Marked=0" keeps its prefix and a margin of 10 is
    // not padded.
    for (const char* kind : {"Comment", "comment", "Picture", "Sound", "MOVIE", "Command"}) {
        for (const auto& c : cases) {
            // Input and expected text get the same key, so a key changed in any way fails the
            // comparison.
            const QString line = c.line.arg(QLatin1String(kind));
            SCOPED_TRACE(line.toStdString());
            EXPECT_EQ(FormatScriptEvent(line, FormatOf(c.format)).toStdString(),
                      c.expected.arg(QLatin1String(kind)).toStdString());
        }
    }
    // Dialogue lines have their own routine; remarks and unknown keys are no events.
    for (const QString& line : {QStringLiteral("Dialogue: 0:00:01.00,0:00:02.00,3,Main,a"),
                                QStringLiteral("; a remark, with, commas, in, it"),
                                QStringLiteral("Karaoke: 0:00:01.00,0:00:02.00,3,Main,a")}) {
        SCOPED_TRACE(line.toStdString());
        // The dialogue and Karaoke lines have a value for each of the five columns, so they would
        // be rearranged if they were taken for events of this kind.
        EXPECT_EQ(FormatScriptEvent(line, FormatOf(fewColumns)).toStdString(), line.toStdString());
    }
}

// The style section's Format line comes first and must be passed over, as must the remark after
// the header. Of two Format lines below [Events] the first counts, so "Format: Text" changes
// nothing.
TEST(DialogFields, EventsFormatColumnsAreFoundAfterTheEventsHeader)
{
    const QStringList head = {
        QStringLiteral("[V4+ Styles]"),
        kAssStyleFormatLine,
        QStringLiteral("[Events]"),
        QStringLiteral("; comment"),
        QStringLiteral("Format: Marked, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text"),
        QStringLiteral("Format: Text"),
    };
    EXPECT_EQ(GetDialogFormat(head), kSystemDialogFormat);
    // Without an [Events] header no Format line is used, and the result equals a default-made one.
    EXPECT_EQ(GetDialogFormat({kAssStyleFormatLine}), TDialogFormat());

    // Column names are matched without regard to case, and a name given twice keeps its last
    // position: "text, TEXT" puts Text at 1.
    TDialogFormat later;
    later.Text = 1;
    EXPECT_EQ(FormatOf(QStringLiteral("Format: text, TEXT")), later);
}

// Each field holds the column's position counted from 0, or -1 when the Format line doesn't name
// it.
TEST(DialogFields, StyleFormatLinesInAnyOrderAndWithMissingColumns)
{
    const TSsaStyleFormat ssa = GetSsaStyleFormat(kSsaStyleFormatLine);
    EXPECT_EQ(ssa.Name, 0);
    EXPECT_EQ(ssa.TertiaryColour, 5);
    EXPECT_EQ(ssa.Encoding, 17);

    const TAssStyleFormat ass = GetAssStyleFormat(kAssStyleFormatLine);
    EXPECT_EQ(ass.Strikeout, 10);
    EXPECT_EQ(ass.Angle, 14);
    EXPECT_EQ(ass.Encoding, 22);

    // Shuffled, upper-cased, with blanks and without several columns.
    const TAssStyleFormat shuffled = GetAssStyleFormat(
        QStringLiteral("FORMAT:  Fontsize ,Name,  OutlineColour, Encoding, MarginV"));
    // The fields left unset keep their absent value, so the comparison also proves that no unnamed
    // column was given a position.
    TAssStyleFormat expected;
    expected.FontSize = 0;
    expected.Name = 1;
    expected.OutlineColour = 2;
    expected.Encoding = 3;
    expected.MarginV = 4;
    EXPECT_EQ(shuffled, expected);
    // ASS-only names mean nothing to the SSA reader, and the reverse.
    EXPECT_EQ(GetSsaStyleFormat(QStringLiteral("Format: Name, OutlineColour")).TertiaryColour, -1);
    // A name the reader doesn't know still takes up a position: AlphaLevel is column 1, so Scalex,
    // matched in any case, is column 2.
    EXPECT_EQ(GetAssStyleFormat(QStringLiteral("Format: Name, AlphaLevel, Scalex")).ScaleX, 2);
}

TEST(DialogFields, SingleFieldsAreReadAndReplaced)
{
    // The stock prefix holds the columns in the program's order, so the df constants can index it
    // directly. It ends before the text, which therefore reads as empty.
    EXPECT_EQ(GetScriptDialogFiled(kAssDefaultDialog, dfStyle), QStringLiteral("Default"));
    EXPECT_EQ(GetScriptDialogFiled(kAssDefaultDialog, dfMarginL), QStringLiteral("0000"));
    EXPECT_EQ(GetScriptDialogFiled(kAssDefaultDialog, dfText), QString());
    // Reading gives the raw column: the SSA form keeps its "Marked=" here, which
    // FormatScriptDialog would take off.
    EXPECT_EQ(GetScriptDialogFiled(kSsaDefaultDialog, dfLayer), QStringLiteral("Marked=0"));

    struct Case {
        QString prefix, value;
        int field;
        QString expected;
    };
    // Positions count from 0 after the key. One outside the line, such as 5 of three columns or
    // -1, changes nothing. A trailing comma opens an empty last column, so position 3 of "0,a,b,"
    // can be filled. Writing also turns "dialogue:" into "Dialogue: ".
    const Case cases[] = {
        {"Dialogue: 0,a,b", "x", 5, "Dialogue: 0,a,b"},
        {"Dialogue: 0,a,b", "x", 1, "Dialogue: 0,x,b"},
        {"dialogue:0,a,b,", "x", 3, "Dialogue: 0,a,b,x"},
        {"Dialogue: 0,a,b", "x", -1, "Dialogue: 0,a,b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SetScriptDialogFiled(c.prefix, c.value, c.field), c.expected);

    // Name and Effect lose their outer blanks, but the one before the start time stays, so this is
    // no general trim of all columns.
    EXPECT_EQ(SetScriptDialogLine(QStringLiteral("Dialogue: 0, 1,2,S,  Bob ,0000,0000,0000, fx ")),
              QStringLiteral("Dialogue: 0, 1,2,S,Bob,0000,0000,0000,fx"));
    // Empty input still gives the key, with no columns after it.
    EXPECT_EQ(SetScriptDialogLine(QString()), QStringLiteral("Dialogue: "));
}

TEST(DialogFields, NewEntryPrefixTakesAStyleTheHeadHas)
{
    // The source of the default style is shared by the whole process, so it is cleared here to
    // keep one set elsewhere from changing the results.
    SetDefaultStyleSource(nullptr);
    // Builds an ASS head with one style of the given name, so each check below decides which style
    // a new entry can find.
    auto head = [](const QString& styleName) {
        return QStringList{QStringLiteral("[V4+ Styles]"), kAssStyleFormatLine,
                           QStringLiteral("Style: %1,Arial,20,&H00FFFFFF,&H0000FFFF,&H00000000,"
                                          "&H00000000,0,0,0,0,100,100,0,0,1,2,2,2,10,10,10,1")
                               .arg(styleName),
                           QString(), QStringLiteral("[Events]"), kAssEventsFormatLine};
    };
    EXPECT_EQ(GetDefaultScriptDialog(head(QStringLiteral("Default")), false), kAssDefaultDialog);
    // The flag alone picks the SSA prefix: the head passed is the same ASS one as above.
    EXPECT_EQ(GetDefaultScriptDialog(head(QStringLiteral("Default")), true), kSsaDefaultDialog);
    // The head has no Default style, so the prefix must name the one it does have; otherwise new
    // entries would refer to a missing style.
    EXPECT_EQ(GetScriptDialogFiled(GetDefaultScriptDialog(head(QStringLiteral("Main")), false), dfStyle),
              QStringLiteral("Main"));
    // With no style to choose from, the name falls back to "default", in lower case unlike the
    // stock prefix.
    EXPECT_EQ(GetScriptDialogFiled(GetDefaultScriptDialog({}, false), dfStyle), QStringLiteral("default"));

    // A document's new entries: the SSA form for an SSA document.
    Document doc;
    doc.SetScriptHeadList(head(QStringLiteral("Default")));
    EXPECT_EQ(DefaultScriptDialog(doc), kAssDefaultDialog);
    // Only the document's kind changes and its head stays ASS, so the form of the prefix follows
    // the kind and not the head's style section.
    doc.SubTitleFileProperties.Subtitles = SubtitleKind::Ssa;
    EXPECT_EQ(DefaultScriptDialog(doc), kSsaDefaultDialog);
}
