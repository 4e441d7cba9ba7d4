// SSA and ASS files through the editor: a script read, written and read
// again keeps every list, and the written file has its sections in order.
#include "core/FileProperties.h"
#include "core/MsgBox.h"
#include "formats/ScriptReader.h"
#include "formats/ScriptWriter.h"
#include "script/Attachments.h"
#include "script/DashDialog.h"
#include "script/DialogFields.h"
#include "script/ScriptHead.h"
#include "editor/Editor.h"
#include "shell/Composition.h"
#include "editor/FileCommands.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "common/TestSupport.h"
#include "common/TestText.h"

namespace {

// Builds 200 bytes from i * 7 + 3, cut to one byte. As 7 is odd, no two of the 200 values are
// equal, so a swapped or lost byte shows in a comparison. They pass 127 at i = 18 (129) and
// include a line feed (i = 1) and a carriage return (i = 38). Since 200 = 66 * 3 + 2, encoding in
// groups of three ends with a group of two bytes.
QByteArray FontBytes()
{
    QByteArray b;
    for (int i = 0; i < 200; ++i)
        b += char(i * 7 + 3);
    return b;
}

// An ASS script with two styles, override tags, comments, other events and
// an attached font.
QByteArray FixtureAss()
{
    // The round-trip and conversion tests quote parts of this text, so a change here must be
    // matched there: three Dialogue lines, a Comment before them, a Picture between the second and
    // the third, and the styles in the order Default, Alt. The commas in "Hello, world" and "a
    // note" lines matter too, as Text is the last column and takes the rest of its line.
    QString text = U("[Script Info]\r\n"
                     "; written by hand\r\n"
                     "Title: Round trip\r\n"
                     "ScriptType: v4.00+\r\n"
                     "PlayResX: 1280\r\n"
                     "PlayResY: 720\r\n"
                     "WrapStyle: 0\r\n"
                     "\r\n"
                     "[V4+ Styles]\r\n"
                     "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, "
                     "Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, "
                     "Shadow, Alignment, MarginL, MarginR, MarginV, Encoding\r\n"
                     "Style: Default,Arial,48,&H00FFFFFF,&H000000FF,&H00000000,&H80000000,0,0,0,0,100,100,0,0,1,2,1,"
                     "2,20,20,30,1\r\n"
                     "Style: Alt,Arial,40,&H0000FFFF,&H000000FF,&H00000000,&H80000000,-1,0,0,0,100,100,0,0,1,2,1,8,"
                     "10,10,10,134\r\n"
                     "\r\n"
                     "[Fonts]\r\n"
                     "fontname: Mine_0.ttf\r\n");
    // Generated from FontBytes instead of spelled out, so the attachment follows a change there;
    // the test that decodes it compares with the same function.
    text += UUEncodeBytes(FontBytes());
    text += U("\r\n"
              "[Events]\r\n"
              "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n"
              "Comment: 0,0:00:00.00,0:00:01.00,Default,,0,0,0,,a note\r\n"
              "Dialogue: 0,0:00:01.00,0:00:03.50,Default,,0,0,0,,{\\pos(640,600)\\b1}Hello, world\\Nsecond\r\n"
              "Dialogue: 1,0:00:04.00,0:00:05.00,Alt,Bob,10,0,0,Banner;20,{\\rAlt}中文{\\i1}text\r\n"
              "Picture: 0,0:00:05.00,0:00:06.00,Default,,0,0,0,,logo.png\r\n"
              "Dialogue: 0,10:00:00.00,10:00:01.99,Default,,0,0,0,,late\r\n");
    return text.toUtf8();
}

// Makes the properties a save is given. The calls are chained: the second starts from the struct
// the first returned, so the result for the encoding is built on top of the result for the
// subtitle kind and both reach the caller in one struct.
TFileProperties Props(SubtitleKind Kind, TextEncoding Encoding)
{
    TFileProperties fp;
    fp.Subtitles = Kind;
    fp.Encoding = Encoding;
    fp = GetFileProperties(TFilePropertieName::Subtitles, fp);
    return GetFileProperties(TFilePropertieName::Encoding, fp);
}

// A snapshot of the document's lists, held by value. It stays as it was when the editor goes on to
// save or open something, so one taken right after reading can be compared with the state of that
// editor or of another one later.
struct Lists {
    QStringList head, fonts, graphics, others, texts, times, dialogs;
    explicit Lists(const Document& D)
        : head(D.ScriptHeadList()), fonts(D.FontsList()), graphics(D.GraphicsList()), others(D.OtherEventsList()),
          texts(D.Items()), times(D.TimeList()), dialogs(D.ScriptDialogList())
    {
    }
};

// Joins each list into one std::string before comparing, because the test library prints those
// readably when they differ. The checks are EXPECT, not ASSERT, so a single run reports every list
// that changed and not just the first.
void ExpectSame(const Lists& A, const Lists& B)
{
    auto j = [](const QStringList& L) { return L.join(QStringLiteral("\n")).toStdString(); };
    EXPECT_EQ(j(A.head), j(B.head));
    EXPECT_EQ(j(A.fonts), j(B.fonts));
    EXPECT_EQ(j(A.graphics), j(B.graphics));
    EXPECT_EQ(j(A.others), j(B.others));
    EXPECT_EQ(j(A.texts), j(B.texts));
    EXPECT_EQ(j(A.times), j(B.times));
    EXPECT_EQ(j(A.dialogs), j(B.dialogs));
}

TEST(ScriptFileTest, AssRoundTripKeepsEveryList)
{
    // Declared first and so destroyed last: the editors below, whose temporary folders lie inside
    // it, are gone before the directory is removed.
    QTemporaryDir dir;
    testsupport::ScriptedMsgBox boxes;
    // The editors' folders are made before any file is opened, since opening writes the decoded
    // font into them.
    for (const char* sub : {"t1", "t2", "t3"})
        ASSERT_TRUE(QDir().mkpath(dir.filePath(QString::fromLatin1(sub))));
    const QString source = dir.filePath(QStringLiteral("source.ass"));
    ASSERT_TRUE(testsupport::WriteBytes(source, FixtureAss()));

    ComposedEditor first(dir.filePath(QStringLiteral("t1")));
    ASSERT_TRUE(OpenSourceFile(first, source, 0, 0, -1));
    // The reference for the rest of the test. What the save leaves in the first editor and what
    // the second editor reads are both compared with this snapshot.
    const Lists read(first.Doc);
    // Three, not five: the Comment and Picture lines go to the other events. ASSERT is needed here
    // because the lines below index into the lists.
    ASSERT_EQ(read.texts.size(), 3);
    EXPECT_EQ(read.texts[0], U("{\\pos(640,600)\\b1}Hello, world\\Nsecond"));
    // The file's hundredths become milliseconds, .99 turning into ,990, and the hours keep both
    // digits.
    EXPECT_EQ(read.times[2], U("10:00:00,000 --> 10:00:01,990"));
    // Other events are held as whole lines, kind included and columns untouched, in the order of
    // the file.
    EXPECT_EQ(read.others, QStringList({U("Comment: 0,0:00:00.00,0:00:01.00,Default,,0,0,0,,a note"),
                                        U("Picture: 0,0:00:05.00,0:00:06.00,Default,,0,0,0,,logo.png")}));
    // At least three entries: the "[Fonts]" line, the fontname line and one or more lines of
    // encoded data.
    ASSERT_GE(read.fonts.size(), 3);
    // mid(2) skips the section and fontname lines, so that just the encoded data is decoded. Bytes
    // are compared instead of text, so another way of breaking the lines would still pass if it
    // decodes to the same font.
    EXPECT_EQ(UUDecodeText(read.fonts.mid(2).join(QStringLiteral("\r\n"))), FontBytes());
    // Opening a file decodes its attachments into the editor's temporary folder.
    ASSERT_EQ(first.Doc.AnnexList().size(), 1);
    EXPECT_TRUE(first.Doc.AnnexList()[0].startsWith(U("Mine_0.ttf\t")));
    EXPECT_EQ(testsupport::ReadBytes(dir.filePath(QStringLiteral("t1/Mine_0.ttf"))), FontBytes());
    // The index counts styles from 0, so 1 is the second Style line. StyleCount is the total for
    // the head whichever record is asked for: record 0 also reports 2.
    EXPECT_EQ(GetScriptStyleRecord(read.head, 1).Style.Name, U("Alt"));
    EXPECT_EQ(GetScriptStyleRecord(read.head, 0).Style.StyleCount, 2);

    const QString written = dir.filePath(QStringLiteral("written.ass"));
    TFileProperties fp = Props(SubtitleKind::Ass, TextEncoding::Utf8Bom);
    ASSERT_TRUE(SaveObjectFile(first, written, fp, false).Saved);
    // Saving must not disturb the open document. This save is not marked as becoming the document,
    // so even the head has to stay as it was read.
    ExpectSame(Lists(first.Doc), read);

    ComposedEditor second(dir.filePath(QStringLiteral("t2")));
    ASSERT_TRUE(OpenSourceFile(second, written, 0, 0, -1));
    ExpectSame(Lists(second.Doc), read);

    // Writing what was read back gives the same bytes again.
    const QString again = dir.filePath(QStringLiteral("again.ass"));
    // Built afresh, so that the second save starts from the same properties as the first, whatever
    // the first call did with fp.
    fp = Props(SubtitleKind::Ass, TextEncoding::Utf8Bom);
    ASSERT_TRUE(SaveObjectFile(second, again, fp, false).Saved);
    // The comparison is with the first written file and not with the source, since writing may
    // change the spelling (a margin of 0 becomes 0000, for example). From then on the text must be
    // stable: a writer that altered its own output would drift a little with each save.
    EXPECT_EQ(testsupport::ReadBytes(again), testsupport::ReadBytes(written));
    EXPECT_TRUE(boxes.shown().empty());
}

// A script with styles and an attached font but no events yet is read as
// a script (its encoded font lines are no LRC tags), and saving it keeps both.
TEST(ScriptFileTest, AScriptWithoutEventsKeepsItsStyleAndFonts)
{
    QTemporaryDir dir;
    testsupport::ScriptedMsgBox boxes;
    const QString style = U("Style: Cn,Arial,40,&H00FFFFFF,&H000000FF,&H00000000,&H80000000,0,0,0,0,100,100,0,0,1,2,1,"
                            "2,20,20,30,1");
    // The first encoded line starts "[:]", as an LRC tag does.
    const QString fonts = U("[Fonts]\r\nfontname: Mine_0.ttf\r\n") + UUEncodeBytes(QByteArray("\xE9\x9F\x00", 3) + FontBytes());
    const QString source = dir.filePath(QStringLiteral("styles.ass"));
    ASSERT_TRUE(testsupport::WriteBytes(
        source, (U("[Script Info]\r\nScriptType: v4.00+\r\n\r\n[V4+ Styles]\r\n"
                   "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, "
                   "Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, "
                   "Shadow, Alignment, MarginL, MarginR, MarginV, Encoding\r\n") +
                 style + U("\r\n\r\n") + fonts)
                    .toUtf8()));
    ComposedEditor ed(dir.filePath(QStringLiteral("t")));
    // Made after the editor is composed but before the file is opened, in time for the attached
    // font that opening writes into this folder.
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("t"))));
    ASSERT_TRUE(OpenSourceFile(ed, source, 0, 0, -1));
    // Checked before saving: a file taken for lyrics because of its "[:]" line would show here as
    // another kind.
    EXPECT_EQ(ed.Doc.SubTitleFileProperties.Subtitles, SubtitleKind::Ass);
    TFileProperties fp = Props(SubtitleKind::Ass, TextEncoding::Utf8);
    const QString written = dir.filePath(QStringLiteral("written.ass"));
    ASSERT_TRUE(SaveObjectFile(ed, written, fp, false).Saved);
    const QString saved = QString::fromUtf8(testsupport::ReadBytes(written));
    // The added line break makes sure that the style line ends where it did in the source, with
    // nothing appended. The fonts text is then looked for as one piece, section line, name and
    // data together.
    EXPECT_TRUE(saved.contains(style + U("\r\n"))) << saved.toStdString();
    EXPECT_TRUE(saved.contains(fonts)) << saved.toStdString();
    EXPECT_TRUE(boxes.shown().empty());
}

// The events may stand before the styles: only a Format line of the events
// section says how they read, and without one they read in the standard
// order, whatever Format line the styles have.
TEST(ScriptFileTest, EventsBeforeTheStylesReadByTheirOwnFormatLine)
{
    // This Format line has three columns. Applied to a Dialogue line it would cut the line after
    // the second comma and put the wrong pieces into the times and the text, which is how a mix-up
    // of the two sections would show.
    const QString styles = U("[V4+ Styles]\r\nFormat: Name, Fontname, Fontsize\r\nStyle: Default,Arial,40\r\n");
    const struct {
        const char* name;
        QString events;
        // A margin that the file states comes out with four digits, so the first case's 0 is
        // written as 0000. The second case's Format line has no margin columns, and what is filled
        // in for them is a bare 0.
        QString margins; // as written: the file's own, or "0" where it has none
    } cases[] = {
        {"no Format line of their own",
         U("Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,hello there\r\n"
           "Dialogue: 0,0:00:03.00,0:00:04.00,Default,,0,0,0,,第二句\r\n"),
         U("0000,0000,0000")},
        {"their own order",
         U("Format: Start, End, Layer, Style, Text\r\n"
           "Dialogue: 0:00:01.00,0:00:02.00,0,Default,hello there\r\n"
           "Dialogue: 0:00:03.00,0:00:04.00,0,Default,第二句\r\n"),
         U("0,0,0")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Directory, message boxes and editor are made anew for each case, so nothing read or
        // written in the first can help the second to pass.
        QTemporaryDir dir;
        testsupport::ScriptedMsgBox boxes;
        const QString source = dir.filePath(QStringLiteral("events-first.ass"));
        ASSERT_TRUE(testsupport::WriteBytes(
            source, (U("[Script Info]\r\nScriptType: v4.00+\r\n\r\n[Events]\r\n") + c.events + U("\r\n") + styles)
                        .toUtf8()));
        ComposedEditor ed(dir.filePath(QStringLiteral("t")));
        ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("t"))));
        ASSERT_TRUE(OpenSourceFile(ed, source, 0, 0, -1));
        ASSERT_EQ(ed.Doc.Count(), 2);
        EXPECT_EQ(ed.Doc.TimeList(), QStringList({U("00:00:01,000 --> 00:00:02,000"), U("00:00:03,000 --> 00:00:04,000")}));
        EXPECT_EQ(ed.Doc.Items(), QStringList({U("hello there"), U("第二句")}));
        TFileProperties fp = Props(SubtitleKind::Ass, TextEncoding::Utf8);
        const QString written = dir.filePath(QStringLiteral("written.ass"));
        ASSERT_TRUE(SaveObjectFile(ed, written, fp, false).Saved);
        const QString saved = QString::fromUtf8(testsupport::ReadBytes(written));
        // arg() replaces both %1 markers with the same margins. The two lines are searched for as
        // one string, so they must also stand next to each other and in the order of the source.
        EXPECT_TRUE(saved.contains(U("Dialogue: 0,0:00:01.00,0:00:02.00,Default,,%1,,hello there\r\n"
                                     "Dialogue: 0,0:00:03.00,0:00:04.00,Default,,%1,,第二句\r\n")
                                       .arg(c.margins)))
            << saved.toStdString();
    }
}

// Goes from ASS to SSA, reads that, and goes back to ASS. The middle file is checked as text, the
// ends as lists: the texts, times and fonts must survive the first step, and the complete dialog
// records must be back after the second.
TEST(ScriptFileTest, SsaAndAssConvertIntoEachOther)
{
    QTemporaryDir dir;
    testsupport::ScriptedMsgBox boxes;
    const QString source = dir.filePath(QStringLiteral("source.ass"));
    ASSERT_TRUE(testsupport::WriteBytes(source, FixtureAss()));
    ComposedEditor ed(dir.path());
    ASSERT_TRUE(OpenSourceFile(ed, source, 0, 0, -1));
    const Lists read(ed.Doc);

    const QString ssa = dir.filePath(QStringLiteral("as.ssa"));
    TFileProperties fp = Props(SubtitleKind::Ssa, TextEncoding::Utf8Bom);
    ASSERT_TRUE(SaveObjectFile(ed, ssa, fp, false).Saved);
    const QString text = QString::fromUtf8(testsupport::ReadBytes(ssa));
    EXPECT_TRUE(text.contains(U("\r\n[V4 Styles]\r\n") + kSsaStyleFormatLine + U("\r\n")));
    EXPECT_TRUE(text.contains(U("\r\n[Events]\r\n") + kSsaEventsFormatLine + U("\r\n")));
    // The second Dialogue line was given layer 1, a style other than the default, a name, a margin
    // and an effect, so each of these is seen in SSA form. Layer 1 becomes "Marked=1" and margin
    // 10 becomes 0010. The leading line break ties the match to the start of a line.
    EXPECT_TRUE(text.contains(U("\r\nDialogue: Marked=1,0:00:04.00,0:00:05.00,Alt,Bob,0010,0000,0000,Banner;20,"
                                "{\\rAlt}中文{\\i1}text\r\n")));

    ComposedEditor back(dir.path());
    ASSERT_TRUE(OpenSourceFile(back, ssa, 0, 0, -1));
    EXPECT_EQ(back.Doc.Items(), read.texts);
    EXPECT_EQ(back.Doc.TimeList(), read.times);
    EXPECT_EQ(back.Doc.FontsList(), read.fonts);
    // The head that comes back is an SSA one, so the save below is a real conversion and not a
    // copy of an ASS head that was kept.
    EXPECT_EQ(GetScriptStyleRecord(back.Doc.ScriptHeadList(), 0).ScriptType, kSsaScriptType);
    const QString ass = dir.filePath(QStringLiteral("back.ass"));
    fp = Props(SubtitleKind::Ass, TextEncoding::Utf8Bom);
    ASSERT_TRUE(SaveObjectFile(back, ass, fp, false).Saved);
    ComposedEditor again(dir.path());
    ASSERT_TRUE(OpenSourceFile(again, ass, 0, 0, -1));
    // The dialog records include the layer. They can equal the first reading only if the 1 that
    // was written as "Marked=1" is read and written back as layer 1.
    EXPECT_EQ(again.Doc.ScriptDialogList(), read.dialogs);
}

// The lines an ASS save of a small document writes: its head prepared and
// the writer's options taken from the editor.
struct Layout {
    // Must stay above ed, whose initializer calls dir.path(). Members are built in this order and
    // destroyed in reverse, so the directory also outlives the editor.
    QTemporaryDir dir;
    ComposedEditor ed{dir.path()};
    Layout(bool Fonts, bool Others)
    {
        QStringList head;
        CreateScriptHead(head, GetDefaultScriptHead(kAssScriptType, SubtitleKind::Ass, 384, 288), HeadComments());
        ed.Doc.SetScriptHeadList(head);
        ed.Doc.SubTitleFileProperties = Props(SubtitleKind::Ass, TextEncoding::Utf8Bom);
        // The later entry, at 5 seconds, stands first. Tests that look at the event lines can thus
        // tell document order from time order.
        ed.Doc.SetEntries({U("b"), U("a")}, {U("00:00:05,000 --> 00:00:06,000"), U("00:00:01,000 --> 00:00:02,000")},
                          {kAssDefaultDialog, kAssDefaultDialog});
        // Taken from the list SetEntries has just filled. A test that replaces the entries has to
        // repeat this step, or the two time lists no longer belong to the same document.
        ed.Doc.SecTimeList = ed.Doc.TimeList();
        if (Fonts) {
            // Both lists carry their own section line as the first entry, then the name line, then
            // the encoded data. This is the shape the reader produces and the writer puts out.
            ed.Doc.SetFontsList({U("[Fonts]"), U("fontname: f.ttf"), U("97*D")});
            ed.Doc.SetGraphicsList({U("[Graphics]"), U("filename: p.png"), U("97)")});
        }
        if (Others)
            ed.Doc.SetOtherEventsList({U(""), U("Comment: 0,0:00:09.00,0:00:10.00,Default,,0,0,0,,late note"), U(" ")});
    }
    // Takes the steps of a save up to the finished lines, without writing a file.
    // PrepareScriptHead comes first because it fills head and headLines, from which the options
    // are then made. Its result is checked with EXPECT, as ASSERT cannot be used in a function
    // that returns a value.
    QStringList Lines(const QString& Name, const WriteMode& Mode = {})
    {
        TScriptHead head;
        QStringList headLines;
        EXPECT_TRUE(PrepareScriptHead(ed, Name, SubtitleKind::Ass, head, headLines));
        return BuildScriptLines(ed.Doc,
                                ScriptWriterOptionsOf(ed, Name, SubtitleKind::Ass, head, headLines, false, Mode));
    }
};

TEST(ScriptFileTest, AttachmentSectionsByKindOfSave)
{
    const struct {
        const char* name;
        bool workingCopy, saveCheckAnnex, viewEditing, batch;
        const char* sections;
    } cases[] = {
        {"own file", false, false, false, false, "[Fonts],[Graphics]"},
        {"working copy", true, false, false, false, "[Fonts]"},
        {"attachments left out", false, true, false, false, ""},
        {"shown as text", false, true, true, false, "[Fonts],[Graphics]"},
        {"working copy shown as text", true, false, true, false, "[Fonts],[Graphics]"},
        {"batch", false, false, false, true, "[Batch]"},
    };
    for (const auto& c : cases) {
        Layout l(true, false);
        // Set for every case. What makes a save the working copy's is that the name handed to
        // Lines equals this one.
        l.ed.Doc.ModifyFileName = l.dir.filePath(QStringLiteral("copy.ass"));
        l.ed.SaveCheckAnnex = c.saveCheckAnnex;
        l.ed.SetBatch(c.batch);
        l.ed.BatchAnnex = c.batch;
        // Also set for every case, so the first five rows prove that this list is left alone until
        // the batch flags are on. In the batch row it replaces the document's own fonts and
        // graphics.
        l.ed.BatchAnnexList = {U("[Batch]"), U("fontname: b.ttf"), U("97*D")};
        const QStringList lines =
            l.Lines(c.workingCopy ? l.ed.Doc.ModifyFileName : l.dir.filePath(QStringLiteral("own.ass")),
                    {.ViewEditingFile = c.viewEditing});
        QStringList sections;
        const int events = int(lines.indexOf(U("[Events]")));
        // Looks between the styles line and the events line, where attachment sections belong, and
        // collects lines that begin with a bracket. Encoded data may begin with one as well, so
        // the data lines used here start with a 9.
        for (int i = int(lines.indexOf(U("[V4+ Styles]"))) + 1; i < events; ++i) {
            if (lines[i].startsWith(u'['))
                sections << lines[i];
        }
        EXPECT_EQ(sections.join(u',').toStdString(), c.sections) << c.name;
    }
}

TEST(ScriptFileTest, EventsFollowTheHeadOtherEventsComeFirst)
{
    Layout plain(false, false);
    QStringList lines = plain.Lines(plain.dir.filePath(QStringLiteral("a.ass")));
    int events = int(lines.indexOf(U("[Events]")));
    ASSERT_GT(events, 0);
    EXPECT_EQ(lines[events - 1], QString());
    // "b" at 5 seconds comes before "a" at 1 second: the writer follows the document's order and
    // does not sort by time.
    EXPECT_EQ(lines.mid(events), QStringList({U("[Events]"), kAssEventsFormatLine,
                                              U("Dialogue: 0,0:00:05.00,0:00:06.00,Default,,0000,0000,0000,,b"),
                                              U("Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0000,0000,0000,,a")}));

    Layout others(false, true);
    lines = others.Lines(others.dir.filePath(QStringLiteral("a.ass")));
    events = int(lines.indexOf(U("[Events]")));
    // The comment at 9 seconds stands ahead of the dialogue at 5 seconds, so its place is not
    // decided by time either. Its margins stay 0,0,0, while those of the Dialogue line are written
    // with four digits.
    EXPECT_EQ(lines.mid(events + 2, 2),
              QStringList({U("Comment: 0,0:00:09.00,0:00:10.00,Default,,0,0,0,,late note"),
                           U("Dialogue: 0,0:00:05.00,0:00:06.00,Default,,0000,0000,0000,,b")}));
}

// A script whose events Format line lists its columns in another order is
// written under the program's Format line: its other event lines, of every
// kind, move their columns as its dialogue lines do and keep their text and
// their places ("%1" stands for the kind).
TEST(ScriptFileTest, OtherEventsFollowTheWrittenFormatLine)
{
    // Two column orders, with the same lines written in each.
    const struct {
        const char* format;
        const char* first;
        const char* one;
        const char* between;
        const char* two;
        // The lone value belongs to the first column of the order it was read in. For "Layer,
        // Style, ..." that is also the first written column; for "Start, End, ..." it is the
        // second, hence the comma before it. Ten columns give nine commas in both.
        const char* shortWritten; // "short item", its last columns missing
    } orders[] = {
        {"Layer, Style, Start, End, Name, MarginL, MarginR, MarginV, Effect, Text",
         "2,Alt,0:00:00.50,0:00:01.00,Ann,0,0,0,,first, item", "0,Default,0:00:01.00,0:00:02.00,,0,0,0,,one",
         "0,Alt,0:00:05.00,0:00:06.00,,0,0,0,,between, two", "0,Default,0:00:03.00,0:00:04.00,,0,0,0,,two",
         "short item,,,,,,,,,"},
        {"Start, End, Style, Name, Layer, MarginL, MarginR, MarginV, Effect, Text",
         "0:00:00.50,0:00:01.00,Alt,Ann,2,0,0,0,,first, item", "0:00:01.00,0:00:02.00,Default,,0,0,0,0,,one",
         "0:00:05.00,0:00:06.00,Alt,,0,0,0,0,,between, two", "0:00:03.00,0:00:04.00,Default,,0,0,0,0,,two",
         ",short item,,,,,,,,"},
    };
    for (const auto& order : orders) {
        for (const char* kind : {"Comment", "Picture", "Sound", "Movie", "Command"}) {
            SCOPED_TRACE(std::string(kind) + " under " + order.format);
            // Puts the kind into a copy of the line, so the same templates serve the five kinds
            // for the source as well as for the expected lines.
            const auto of = [kind](const QString& Line) { return QString(Line).arg(QLatin1String(kind)); };
            QTemporaryDir dir;
            testsupport::ScriptedMsgBox boxes;
            const QString source = dir.filePath(QStringLiteral("shuffled.ass"));
            // The events are, in order: first, one, between, the short item, two. Other events
            // thus stand before, between and next to Dialogue lines, and "first, item" has a comma
            // that must stay in the text and not count as a column break.
            const QString text = U("[Script Info]\r\nScriptType: v4.00+\r\n\r\n[V4+ Styles]\r\n"
                                   "Format: Name, Fontname\r\nStyle: Default,Arial\r\nStyle: Alt,Arial\r\n\r\n"
                                   "[Events]\r\nFormat: ") +
                                 U(order.format) + U("\r\n") + of(U("%1: ")) + U(order.first) + U("\r\nDialogue: ") +
                                 U(order.one) + U("\r\n") + of(U("%1: ")) + U(order.between) + U("\r\n") +
                                 of(U("%1: short item\r\nDialogue: ")) + U(order.two) + U("\r\n");
            ASSERT_TRUE(testsupport::WriteBytes(source, text.toUtf8()));
            ComposedEditor ed(dir.filePath(QStringLiteral("t")));
            ASSERT_TRUE(OpenSourceFile(ed, source, 0, 0, -1));
            const QString written = dir.filePath(QStringLiteral("written.ass"));
            TFileProperties fp = Props(SubtitleKind::Ass, TextEncoding::Utf8);
            ASSERT_TRUE(SaveObjectFile(ed, written, fp, false).Saved);
            const QStringList lines =
                QString::fromUtf8(testsupport::ReadBytes(written)).split(QStringLiteral("\r\n"));
            const qsizetype events = lines.indexOf(U("[Events]"));
            ASSERT_GE(events, 0);
            // Six lines, the Format line and the five events, are compared as one block, so a line
            // that is lost, doubled or moved fails along with one whose columns are wrong.
            EXPECT_EQ(lines.mid(events + 1, 6).join(u'\n').toStdString(),
                      QStringList({kAssEventsFormatLine, of(U("%1: 2,0:00:00.50,0:00:01.00,Alt,Ann,0,0,0,,first, item")),
                                   U("Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0000,0000,0000,,one"),
                                   of(U("%1: 0,0:00:05.00,0:00:06.00,Alt,,0,0,0,,between, two")),
                                   of(U("%1: ")) + U(order.shortWritten),
                                   U("Dialogue: 0,0:00:03.00,0:00:04.00,Default,,0000,0000,0000,,two")})
                          .join(u'\n')
                          .toStdString());
            EXPECT_TRUE(boxes.shown().empty());
        }
    }
}

// The document change a script save makes: the head is put in normal form
// for the file's kind (made when empty) and stays in that kind afterwards,
// where the file becomes the document's (a copy leaves the head as it is).
TEST(ScriptFileTest, SavingPutsTheDocumentsHeadInTheFilesKind)
{
    const struct {
        const char* name;
        bool emptyHead;
        SubtitleKind kind;
        const char* type;
    } cases[] = {
        {"ASS as SSA", false, SubtitleKind::Ssa, "v4.00"},
        {"ASS as ASS", false, SubtitleKind::Ass, "v4.00+"},
        {"no head as ASS", true, SubtitleKind::Ass, "v4.00+"},
    };
    for (const auto& c : cases) {
        Layout l(false, false);
        if (c.emptyHead)
            l.ed.Doc.SetScriptHeadList({});
        const QString file = l.dir.filePath(QStringLiteral("saved"));
        TFileProperties fp = Props(c.kind, TextEncoding::Utf8Bom);
        // Taken before the first save. In the last row this list is empty, and the copy must leave
        // it empty although a head is needed for the file.
        const QStringList own = l.ed.Doc.ScriptHeadList();
        ASSERT_TRUE(SaveObjectFile(l.ed, file + QStringLiteral(".copy"), fp, false).Saved) << c.name;
        EXPECT_EQ(l.ed.Doc.ScriptHeadList(), own) << c.name;
        // The same properties are used, so BecomesDocument alone makes the difference. The file
        // names have no script extension; the kind comes from fp.
        ASSERT_TRUE(SaveObjectFile(l.ed, file, fp, false, {.BecomesDocument = true}).Saved) << c.name;
        const QStringList head = l.ed.Doc.ScriptHeadList();
        EXPECT_EQ(GetScriptStyleRecord(head, 0).ScriptType.toStdString(), c.type) << c.name;
        EXPECT_TRUE(head.contains(U("ScriptType: ") + U(c.type))) << c.name;
        // The line break at the end is needed to tell the types apart, since "v4.00" is also the
        // beginning of "v4.00+".
        EXPECT_TRUE(QString::fromUtf8(testsupport::ReadBytes(file)).contains(U("\r\nScriptType: ") + U(c.type) + U("\r\n")))
            << c.name;
    }
}

TEST(ScriptFileTest, UnusedStylesAreLeftOutOfTheFileOnly)
{
    Layout l(false, false);
    TScriptHead head = GetScriptStyleRecord(l.ed.Doc.ScriptHeadList(), 0);
    head.Style.Name = U("Spare");
    QStringList headList = l.ed.Doc.ScriptHeadList();
    // Inserted right below the styles' Format line, so Spare comes before Default. The record is a
    // renamed copy of Default, and no entry refers to that name.
    headList.insert(headList.indexOf(kAssStyleFormatLine) + 1,
                    GetScriptStyleStr(head.Style, kAssScriptType, 0));
    l.ed.Doc.SetScriptHeadList(headList);
    l.ed.SaveCheckStyle = true;
    const QStringList lines = l.Lines(l.dir.filePath(QStringLiteral("a.ass")));
    EXPECT_FALSE(lines.join(u'\n').contains(U("Style: Spare,")));
    EXPECT_TRUE(lines.join(u'\n').contains(U("Style: Default,")));
    // The style is missing from the lines but still found in the document: the filter works on
    // what is written and must not remove the user's style.
    EXPECT_GE(GetScriptStyleRecordIndex(l.ed.Doc.ScriptHeadList(), U("Spare")), 0);
}

TEST(ScriptFileTest, LeftAlignedBilingualPairsShareTheSmallerMargin)
{
    Layout l(false, false);
    l.ed.Doc.SetEntries({U("-你好\\N-再见"), U("-Hello\\N-Bye")},
                        {U("00:00:01,000 --> 00:00:02,000"), U("00:00:01,000 --> 00:00:02,000")},
                        {kAssDefaultDialog, kAssDefaultDialog});
    l.ed.Doc.SecTimeList = l.ed.Doc.TimeList();
    l.ed.Action_LeftAlignChecked = true;
    // Stands in for the layout service: it changes text and margin through its references and
    // returns true for "laid out". The margins differ, 40 for the first line and 25 for the
    // second, so the result shows which one the pair was given.
    l.ed.ScriptServices.CheckDialog = [](const Document&, QString& Text, int& MarginL, const TScriptHead&, int Index) {
        Text = U("{\\a1}") + Text;
        MarginL = Index == 0 ? 40 : 25;
        return true;
    };
    // Turns the index into the partner's: 0 becomes 1 and 1 becomes 0. This works because the
    // document has exactly two entries.
    l.ed.ScriptServices.IsDoubleLanguageLineD = [](const Document&, int& Index) {
        Index = 1 - Index;
        return true;
    };
    const QStringList lines = l.Lines(l.dir.filePath(QStringLiteral("a.ass")));
    // The smaller of 40 and 25 is written for both lines, as 0025. No other events follow, so the
    // last two lines are the pair.
    EXPECT_EQ(lines.mid(lines.size() - 2),
              QStringList({U("Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0025,0000,0000,,{\\a1}-你好\\N-再见"),
                           U("Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0025,0000,0000,,{\\a1}-Hello\\N-Bye")}));
}

// A pair is laid out together or not at all: a dash line whose partner is
// no dash line keeps its place, and so does the partner.
TEST(ScriptFileTest, ABilingualPairIsLaidOutOnlyWhenBothAreDashLines)
{
    struct Case {
        const char* first;
        const char* second;
        const char* firstLine;
        const char* secondLine;
    };
    const QString pfx = U("Dialogue: 0,0:00:01.00,0:00:02.00,Default,,");
    const Case cases[] = {
        {"- 你在哪里？- 我在这里。", "Where are you? I'm here.", "0010,0000,0000,,- 你在哪里？- 我在这里。",
         "0020,0000,0000,,Where are you? I'm here."},
        {"你在哪里？", "- Where are you?- Here.", "0010,0000,0000,,你在哪里？", "0020,0000,0000,,- Where are you?- Here."},
        {"- 你在哪里？- 我在这里。", "- Where are you?- Here.", "0000,0000,0000,,{\\a1}- 你在哪里？- 我在这里。",
         "0000,0000,0000,,{\\a1}- Where are you?- Here."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        Layout l(false, false);
        l.ed.Doc.SetEntries({U(c.first), U(c.second)},
                            {U("00:00:01,000 --> 00:00:02,000"), U("00:00:01,000 --> 00:00:02,000"),},
                            {SetScriptDialogFiled(kAssDefaultDialog, U("0010"), dfMarginL),
                             SetScriptDialogFiled(kAssDefaultDialog, U("0020"), dfMarginL)});
        l.ed.Doc.SecTimeList = l.ed.Doc.TimeList();
        l.ed.Action_LeftAlignChecked = true;
        l.ed.ScriptServices.CheckDialog = [](const Document&, QString& Text, int& MarginL, const TScriptHead&, int) {
            // Refuses without touching Text or MarginL when the line is no dash line. For the line
            // of a mixed pair that does pass, text and margin are changed here, yet the expected
            // lines show the originals: the writer has to drop that change when the partner is
            // refused.
            if (!IsDialog(Text))
                return false;
            Text = U("{\\a1}") + Text;
            MarginL = 0;
            return true;
        };
        l.ed.ScriptServices.IsDoubleLanguageLineD = [](const Document&, int& Index) {
            Index = 1 - Index;
            return true;
        };
        const QStringList lines = l.Lines(l.dir.filePath(QStringLiteral("a.ass")));
        EXPECT_EQ(lines.mid(lines.size() - 2), QStringList({pfx + U(c.firstLine), pfx + U(c.secondLine)}));
    }
}

} // namespace
