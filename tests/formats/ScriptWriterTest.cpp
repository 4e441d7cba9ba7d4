// Dialogue prefixes as written, their times, the removal of unused styles
// from a head copy, and the sections and entries the writer's options name.
#include "core/Document.h"
#include "formats/ScriptWriter.h"
#include "core/TextItems.h"
#include "core/TimeCode.h"
#include "script/DialogFields.h"
#include "script/ScriptHead.h"

#include <gtest/gtest.h>

namespace {

// The written line combines three sources: the fields of the stored prefix, the times of the time
// line set for writing, and the kind, which decides whether the first field is a bare number or
// has "Marked=" in front. Blanks round the Name and Effect fields are removed, as in the fourth
// case.
TEST(ScriptWriterTest, RestoreDialogTakesTheWrittenTimesAndTheKindsFirstField)
{
    const struct {
        const char* prefix;
        // Goes into SecTimeList and not into the entry, whose own time line stays at zero.
        const char* timeLine;
        // Cast to SubtitleKind: 2 expects "Marked=" in the first field, 3 the number alone,
        // whichever form the stored prefix has.
        int kind;
        const char* written;
    } cases[] = {
        {"Dialogue: 0,0:00:00.00,0:00:00.00,Default,,0000,0000,0000,", "00:00:01,000 --> 00:00:03,500", 3,
         "Dialogue: 0,0:00:01.00,0:00:03.50,Default,,0000,0000,0000,"},
        {"Dialogue: 0,0:00:00.00,0:00:00.00,Default,,0000,0000,0000,", "00:00:01,000 --> 00:00:03,500", 2,
         "Dialogue: Marked=0,0:00:01.00,0:00:03.50,Default,,0000,0000,0000,"},
        {"Dialogue: Marked=1,0:00:00.00,0:00:00.00,Default,NTP,0,0,0,!Effect", "00:00:01,000 --> 00:00:02,000", 3,
         "Dialogue: 1,0:00:01.00,0:00:02.00,Default,NTP,0,0,0,!Effect"},
        {"Dialogue: 3,0:00:00.00,0:00:00.00,Default, A ,0,0,0, E ", "00:00:01,000 --> 00:00:02,000", 2,
         "Dialogue: Marked=3,0:00:01.00,0:00:02.00,Default,A,0,0,0,E"},
        // Cut, not rounded; ten hours and more keep both hour digits.
        {"Dialogue: 0,0:00:00.00,0:00:00.00,Default,,0,0,0,", "01:02:03,456 --> 00:00:00,999", 3,
         "Dialogue: 0,1:02:03.45,0:00:00.99,Default,,0,0,0,"},
        {"Dialogue: 0,0:00:00.00,0:00:00.00,Default,,0,0,0,", "10:00:00,000 --> 23:59:59,999", 3,
         "Dialogue: 0,10:00:00.00,23:59:59.99,Default,,0,0,0,"},
    };
    for (const auto& c : cases) {
        Document doc;
        ASSERT_TRUE(doc.InsertEntry(0, QStringLiteral("text"), QStringLiteral("00:00:00,000 --> 00:00:00,000"),
                                    QString::fromUtf8(c.prefix)));
        // The entry itself says 00:00:00,000 for both times, so the expected times can only have
        // come from this list.
        doc.SecTimeList = QStringList({QString::fromUtf8(c.timeLine)});
        EXPECT_EQ(RestoreDialog(doc, 0, SubtitleKind(c.kind)).toStdString(), c.written) << c.prefix << " " << c.kind;
    }
}

// The prefix is split once (and its parts kept for the next entry with the
// same prefix), which must give what setting one field after the other on
// the whole prefix gives, also for odd prefixes: blanks at the ends of
// fields, "Marked=" left in a field, too few and too many fields.
TEST(ScriptWriterTest, RestoreDialogEqualsSettingTheFieldsOneByOne)
{
    // The plain way to the same result, used as the yardstick: it sets one field after the other
    // on the whole line. For kind 2 the first field is built anew from its digits. Otherwise
    // "Marked=" is removed wherever it occurs, so a Name of "Marked=x" becomes "x" as well. A
    // change to how RestoreDialog treats fields has to be made here too.
    auto stepByStep = [](const QString& Prefix, const QString& TimeLine, int Kind) {
        QString p = SetScriptDialogLine(Prefix);
        if (Kind == 2)
            p = SetScriptDialogFiled(p, QStringLiteral("Marked=") + KeepDigits(GetScriptDialogFiled(p, dfLayer)),
                                     dfLayer);
        else
            p.remove(QStringLiteral("Marked="));
        p = SetScriptDialogFiled(p, DialogTimeStr(GetStartTime(TimeLine)), dfStart);
        return SetScriptDialogFiled(p, DialogTimeStr(GetEndTime(TimeLine)), dfEnd);
    };
    // Read as UTF-8 below, since the last prefix has no-break spaces at the edges of two fields;
    // the time lines are plain ASCII.
    const char* const prefixes[] = {
        "Dialogue: 0,0:00:00.00,0:00:00.00,Default,,0000,0000,0000,",
        "Dialogue: Marked= 2,0:00:00.00,0:00:00.00,Default,,0,0,0,",
        "Dialogue: Marked=1,0:00:00.00,0:00:00.00,Default,Marked=x,0,0,0, Eff ",
        "Dialogue:  7 ,1,2,Style, Name ,1,2,3, E\t",
        "Dialogue: 0,1",
        "Dialogue: 0",
        "Dialogue: 0,1,2",
        "Dialogue: 0,1,2,3,4,5,6,7,8,9,10",
        "Comment: 0,1,2,S,N,0,0,0,",
        "no colon, at all ,x",
        "",
        "Dialogue: \u00A0a,1,2,S,,0,0,0,b\u00A0",
    };
    // Times in normal form are cut in place; the others go through DialogTimeStr.
    const char* const timeLines[] = {
        "01:02:03,456 --> 12:34:56,789",
        "1:2:3,4 --> 5:06:07,800",
        "00:00:01.000 --> 00:00:02.000",
        "24:00:00,000 --> 99:60:60,000",
        "00:00:01,000-->00:00:02,000",
        "00:00:01,000",
        "",
    };
    // Seven time lines, two kinds and twelve prefixes make 168 documents with two entries each.
    // SecTimeList is not set here, so the times written are those of the entries.
    for (const char* line : timeLines) {
        const QString timeLine = QString::fromLatin1(line);
        for (int kind : {2, 3}) {
            for (const char* prefix : prefixes) {
                Document doc;
                const QString dialog = QString::fromUtf8(prefix);
                // Twice, as a run of entries with the same prefix.
                for (int i = 0; i < 2; ++i)
                    ASSERT_TRUE(doc.InsertEntry(i, QStringLiteral("t"), timeLine, dialog));
                // The first entry has its prefix split, the second can use the parts kept from it;
                // both must equal the yardstick, or the kept parts were altered while the first
                // line was built.
                for (int i = 0; i < 2; ++i)
                    EXPECT_EQ(RestoreDialog(doc, i, SubtitleKind(kind)), stepByStep(dialog, timeLine, kind))
                        << prefix << " " << kind << " " << line;
            }
        }
    }
}

// A dialogue line holds hundredths, so only times whose last digit is 0 can come back unchanged:
// 03,456 would be written as 03.45 and read as 03,450. The values lie on both sides of ten hours,
// where the written hour goes from one digit to two.
TEST(ScriptWriterTest, DialogTimesReadBackAsTheSameTimes)
{
    for (const char* t : {"00:00:00,000", "09:59:59,990", "10:00:00,000", "12:34:56,780", "23:59:59,990"}) {
        const QString time = QString::fromLatin1(t);
        EXPECT_EQ(NormalizeTimeStr(DialogTimeStr(time)), time) << t;
    }
}

// The writer works from the document and its options alone: the attachment
// sections and the entries written follow the options, and the document is
// left as it was.
TEST(ScriptWriterTest, SectionsAndEntriesFollowTheOptions)
{
    Document doc;
    QStringList head;
    CreateScriptHead(head, GetDefaultScriptHead(kAssScriptType, SubtitleKind::Ass, 384, 288), HeadComments());
    doc.SetScriptHeadList(head);
    doc.SetFontsList({QStringLiteral("[Fonts]"), QStringLiteral("fontname: f.ttf")});
    doc.SetGraphicsList({QStringLiteral("[Graphics]"), QStringLiteral("filename: p.png")});
    ASSERT_TRUE(doc.SetEntries({QStringLiteral("a"), QStringLiteral("b")},
                               {QStringLiteral("00:00:01,000 --> 00:00:02,000"),
                                QStringLiteral("00:00:03,000 --> 00:00:04,000")},
                               {kAssDefaultDialog, kAssDefaultDialog}));
    // Marks the second entry, "b". Only the last case, with selectOnly on, may take notice of it.
    doc.Selection.SetSelected(1, true);
    const struct {
        const char* name;
        // With given set, the attachment lines handed over replace both sections, even though
        // fonts and graphics are on in that case.
        bool fonts, graphics, given, selectOnly;
        const char* sections;
        const char* texts;
    } cases[] = {
        {"all", true, true, false, false, "[Fonts],[Graphics]", "a,b"},
        {"fonts only", true, false, false, false, "[Fonts]", "a,b"},
        {"none", false, false, false, false, "", "a,b"},
        {"given in their place", true, true, true, false, "[Given]", "a,b"},
        {"selected entries", true, true, false, true, "[Fonts],[Graphics]", "b"},
    };
    for (const auto& c : cases) {
        ScriptWriterOptions o;
        o.HeadLines = doc.ScriptHeadList();
        o.Fonts = c.fonts;
        o.Graphics = c.graphics;
        // Set only where the case asks for it, because lines given here take the place of the
        // document's own sections.
        if (c.given)
            o.Attachments = QStringList{QStringLiteral("[Given]")};
        o.SelectOnly = c.selectOnly;
        // Compared after the writing, since the head lines were taken from the document and must
        // not be changed there.
        const QStringList before = doc.ScriptHeadList();
        const QStringList lines = BuildScriptLines(doc, o);
        EXPECT_EQ(doc.ScriptHeadList(), before) << c.name;
        // Handed out one at a time, the same lines.
        QStringList streamed;
        // The line arrives as a view, which does not own its characters. It is copied at once so
        // that the list does not depend on the writer's buffer.
        ForEachScriptLine(doc, o, [&streamed](QStringView Line) { streamed << Line.toString(); });
        EXPECT_EQ(streamed, lines) << c.name;
        QStringList sections, texts;
        const qsizetype events = lines.indexOf(QStringLiteral("[Events]"));
        // Fatal, because both loops below count from this index.
        ASSERT_GT(events, 0) << c.name;
        // Starts behind the styles header and stops before the events, so the only section names
        // it can meet are those of the attachments.
        for (qsizetype i = lines.indexOf(QStringLiteral("[V4+ Styles]")) + 1; i < events; ++i) {
            if (lines[i].startsWith(u'['))
                sections << lines[i];
        }
        // Skips the [Events] line and its Format line. In each line after them the text is all
        // that follows the ninth comma.
        for (qsizetype i = events + 2; i < lines.size(); ++i)
            texts << lines[i].section(u',', 9);
        EXPECT_EQ(sections.join(u',').toStdString(), c.sections) << c.name;
        EXPECT_EQ(texts.join(u',').toStdString(), c.texts) << c.name;
    }
}

// Lines handed out one at a time are those of the whole file: other events
// between and after the entries, leading codes, unused styles left out.
TEST(ScriptWriterTest, LinesHandedOutOneByOneAreTheFilesLines)
{
    Document doc;
    QStringList head;
    CreateScriptHead(head, GetDefaultScriptHead(kAssScriptType, SubtitleKind::Ass, 384, 288), HeadComments());
    doc.SetScriptHeadList(head);
    // The entries are chosen to be awkward: the second has a line break in its text, and the third
    // has a time line that cannot be read as times.
    ASSERT_TRUE(doc.SetEntries({QStringLiteral("a"), QStringLiteral("- b\r\n- c"), QStringLiteral("{\\i1}d")},
                               {QStringLiteral("00:00:01,000 --> 00:00:02,000"),
                                QStringLiteral("00:00:03,000 --> 00:00:04,000"), QStringLiteral("bad")},
                               {kAssDefaultDialog, kAssDefaultDialog, kAssDefaultDialog}));
    // The numbers are places among the entries: 1 puts the first comment behind the first entry,
    // and 3, the number of entries, puts the second behind the last.
    doc.SetOtherEventsList({QStringLiteral("Comment: 0,0:00:00.00,0:00:00.00,Default,,0,0,0,,one"),
                            QStringLiteral("Comment: 0,0:00:00.00,0:00:00.00,Default,,0,0,0,,two")},
                           {1, 3});
    // Variant 0 is plain ASS, 1 is SSA with leading codes, 2 is ASS with the style check, and 3 is
    // SSA with the style check and merged dialogue.
    for (int variant = 0; variant < 4; ++variant) {
        ScriptWriterOptions o;
        o.HeadLines = doc.ScriptHeadList();
        o.Subtitles = variant % 2 ? SubtitleKind::Ssa : SubtitleKind::Ass;
        o.SaveCheckStyle = variant >= 2;
        o.MergeDialog = variant == 3;
        if (variant == 1) {
            o.LeadingCodes = QStringLiteral("{\\fs20}");
            o.LeadingCodesExempt = QStringLiteral("d");
        }
        const QStringList lines = BuildScriptLines(doc, o);
        // Makes sure that the event behind the last entry is written at all; if both ways lost it,
        // comparing them would not show it.
        ASSERT_TRUE(lines.contains(QStringLiteral("Comment: 0,0:00:00.00,0:00:00.00,Default,,0,0,0,,two")));
        QStringList streamed;
        ForEachScriptLine(doc, o, [&streamed](QStringView Line) { streamed << Line.toString(); });
        EXPECT_EQ(streamed, lines) << variant;
    }
}

// A style stays if an entry names it in its Style field or in a reset tag. The tag's name must
// match as a whole and in its case: \rAltX and \ralt do not keep Alt, while \rAlt does, even
// between other tags.
TEST(ScriptWriterTest, CheckScriptHeadKeepsStylesUsedByFieldOrResetTag)
{
    // The unused style has a lower-case keyword and blanks round its name, and must still be
    // recognised as a style line and removed.
    const QStringList head = {
        QStringLiteral("[V4+ Styles]"),
        QStringLiteral("Style: Default,Arial,20"),
        QStringLiteral("Style: Alt,Arial,20"),
        QStringLiteral("style:  Unused ,Arial,20"),
        QStringLiteral("[Events]"),
    };
    const struct {
        const char* text;
        bool altKept;
    } cases[] = {
        {"{\\rAlt}x", true},
        {"{\\b1\\rAlt\\b1}x", true},
        {"{\\rAltX}x", false},
        {"{\\ralt}x", false},
        {"plain", false},
    };
    for (const auto& c : cases) {
        Document doc;
        // The Style field has blanks round Default, which must not keep it from matching; Default
        // stays in each case.
        ASSERT_TRUE(doc.InsertEntry(0, QString::fromUtf8(c.text), QStringLiteral("00:00:00,000 --> 00:00:00,000"),
                                    QStringLiteral("Dialogue: 0,0:00:00.00,0:00:00.00, Default ,,0,0,0,")));
        // CheckScriptHead changes the list it is given, so it works on a copy and the next case
        // starts from the full head.
        QStringList list = head;
        CheckScriptHead(doc, list);
        QStringList expected = head;
        // Unused, at index 3, goes in each case. It is removed before Alt at index 2, so that the
        // second index still fits.
        expected.removeAt(3);
        if (!c.altKept)
            expected.removeAt(2);
        EXPECT_EQ(list.join(u'|').toStdString(), expected.join(u'|').toStdString()) << c.text;
    }
}

} // namespace
