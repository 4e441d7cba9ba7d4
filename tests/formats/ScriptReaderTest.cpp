// Reading SSA and ASS scripts: style lines rebuilt through their Format
// lines, events sorted into entries and other events, head comments, and
// attachments decoded into the temporary folder.
#include "core/Document.h"
#include "core/EntryText.h"
#include "formats/ScriptReader.h"
#include "formats/SubtitleReader.h"
#include "script/Attachments.h"
#include "script/DialogFields.h"
#include "script/ScriptHead.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "common/TestSupport.h"
#include "common/TestText.h"

namespace {

// Reads Lines into a fresh document in mode 0.
struct Read {
    // Filled completely by the constructor, so a test can hold its Read as const and only look at
    // the result.
    Document Doc;
    // Takes the reader through one whole load: settle the kind, read, hand over the texts. The
    // checks are EXPECT and not ASSERT because a fatal GoogleTest assertion returns from its
    // function, which a constructor does not allow. A failed read therefore marks the test as
    // failed but lets it run on with whatever the document holds.
    explicit Read(const QStringList& Lines, ScriptReadContext Context = ScriptReadContext())
    {
        // The kind must stand in the document before the read starts. One given in the context
        // wins; otherwise it is worked out from the lines. The context itself is passed on as it
        // came, so its own Kind may still be None.
        Doc.SubTitleFileProperties.Subtitles = Context.Kind != SubtitleKind::None ? Context.Kind : ScriptKindOfLines(Lines);
        // The read and the handing over of the texts share one update bracket. A test that builds
        // its document by hand has to keep the same order: begin, read, assign, end.
        Doc.Selection.BrowBoxBeginUpdate();
        EXPECT_TRUE(ReadScriptFile(Doc, Lines, Context));
        EXPECT_TRUE(Doc.AssignSubTitleTextList());
        Doc.Selection.BrowBoxEndUpdate();
    }
};

// Each case gives a style line, the Format line that names its columns, and the full line
// expected. In the first case 24 stands under Fontsize and so moves to third place, the blank
// Fontname becomes Calibri, and Alt2 is dropped because its column is unknown. Columns the Format
// line does not name get defaults, such as 1 for Bold.
TEST(RebuildStyleLineTest, ColumnsComeInTheProgramsOrderWithDefaults)
{
    const struct {
        const char* name;
        const char* line;
        const char* format;
        // Cast to SubtitleKind below. Cases with 2 expect the 18 SSA columns, where a missing
        // AlphaLevel is filled in as 0 just before Encoding; cases with 3 expect the 23 ASS
        // columns.
        int kind;
        const char* rebuilt;
    } cases[] = {
        {"ASS columns shuffled, empty font name",
         "Style: 24,Alt, ,&H0000FF00,1,Alt2",
         "Format: Fontsize, Name, Fontname, PrimaryColour, Italic, Unknown", 3,
         "Style: Alt,Calibri,24,&H0000FF00,&H0000FFFF,&H00000000,&H80000000,1,1,0,0,100,100,0,0,1,2,3,2,20,20,20,1"},
        {"SSA without AlphaLevel",
         "Style: Default,Arial,20,65535,255,0,0,0,0,1,2,1,2,10,10,15,134",
         "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, TertiaryColour, BackColour, Bold, "
         "Italic, BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding", 2,
         "Style: Default,Arial,20,65535,255,0,0,0,0,1,2,1,2,10,10,15,0,134"},
        {"fewer fields than columns", "Style: Short,Arial", "Format: Name, Fontname, Fontsize", 2,
         "Style: Short,Arial,18,&HFFFFFF,&H00FFFF,&H000000,&H000000,1,0,1,2,3,2,20,20,20,0,1"},
        {"no Format line", "Style: Mine,Arial,30", "", 3,
         "Style: Default,Calibri,18,&H00FFFFFF,&H0000FFFF,&H00000000,&H80000000,1,0,0,0,100,100,0,0,1,2,3,2,20,20,20,1"},
    };
    // Without a Format line nothing in the style line can be placed, so even its name is lost:
    // "Mine,Arial,30" comes back as the complete default style, called Default. A line with too
    // few fields keeps those it has, so "Short,Arial" gets only its size and the columns after it
    // from the defaults.
    for (const auto& c : cases)
        EXPECT_EQ(RebuildStyleLine(QString::fromUtf8(c.line), QString::fromUtf8(c.format), SubtitleKind(c.kind)),
                  QString::fromUtf8(c.rebuilt))
            << c.name;
}

// Both Format lines name their columns in an unusual order, and End even stands before Start.
// Values must be placed by column name; a reader that went by position would swap the times and
// the margins.
TEST(ScriptReaderTest, SsaWithShuffledFormatLines)
{
    const Read r(TextLines("[Script Info]\n"
                   "ScriptType: v4.00\n"
                   "PlayResX: 640\n"
                   "PlayResY: 480\n"
                   "\n"
                   "[V4 Styles]\n"
                   "Format: Fontsize, Name, MarginV, Fontname, Alignment\n"
                   "Style: 26,Main,40,Arial,6\n"
                   "\n"
                   "[Events]\n"
                   "Format: Style, Marked, End, Start, Name, MarginV, MarginR, MarginL, Effect, Text\n"
                   "Dialogue: Main,Marked=0,0:00:03.00,0:00:01.50,NTP,0000,0000,0000,!Effect,Hello, world\n"
                   "Dialogue: Main,Marked=1,10:00:02.25,10:00:00.00,,0000,0000,0010,,{\\i1}Late{\\i0}\n"));
    ASSERT_EQ(r.Doc.Count(), 2);
    // The hundredths of the file become thousandths and the hour is filled up to two digits:
    // 0:00:01.50 turns into 00:00:01,500. Start comes first again although the file gives End
    // before it.
    EXPECT_EQ(r.Doc.TimeList(), QStringList({QStringLiteral("00:00:01,500 --> 00:00:03,000"),
                                             QStringLiteral("10:00:00,000 --> 10:00:02,250")}));
    // Text is the tenth and last column, so everything after the ninth comma belongs to it. That
    // is why the comma in "Hello, world" does not cut the text.
    EXPECT_EQ(r.Doc.Items(), QStringList({QStringLiteral("Hello, world"), QStringLiteral("{\\i1}Late{\\i0}")}));
    // The stored prefix has the standard column order and a bare number where the file had
    // "Marked=1". In the second event 0010 is the last of the three margins, under MarginL, and so
    // it becomes the first margin here.
    EXPECT_EQ(r.Doc.ScriptDialogList(),
              QStringList({QStringLiteral("Dialogue: 0,0:00:01.50,0:00:03.00,Main,NTP,0000,0000,0000,!Effect"),
                           QStringLiteral("Dialogue: 1,10:00:00.00,10:00:02.25,Main,,0010,0000,0000,")}));

    // The head is held in the program's SSA form with the file's values.
    EXPECT_TRUE(r.Doc.ScriptHeadList().contains(kSsaStyleFormatLine));
    // The head closes with the events section and its Format line; the event lines themselves are
    // held apart from it.
    EXPECT_EQ(r.Doc.ScriptHeadList().mid(r.Doc.ScriptHeadList().size() - 2),
              QStringList({QStringLiteral("[Events]"), kSsaEventsFormatLine}));
    // Record 0 carries the values of the whole script along with the first style, so one call is
    // enough to check both.
    const TScriptHead head = GetScriptStyleRecord(r.Doc.ScriptHeadList(), 0);
    EXPECT_EQ(head.ScriptType, kSsaScriptType);
    EXPECT_EQ(head.PlayResX, 640);
    EXPECT_EQ(head.Style.Name, QStringLiteral("Main"));
    EXPECT_EQ(head.Style.FontSize, 26);
    EXPECT_EQ(head.Style.MarginV, 40);
    // The style's Format line has no MarginL column, so this 20 is the default, while the 40 above
    // comes from the file.
    EXPECT_EQ(head.Style.MarginL, 20);
}

// A hand-made script whose events section has no Format line: its lines are
// read in the standard column order, not emptied.
TEST(ScriptReaderTest, EventsWithoutFormatLineUseTheStandardColumns)
{
    // One script for each kind, since the two differ in the first column: a plain layer number in
    // ASS, "Marked=" and a number in SSA.
    struct Case {
        const char* head;
        const char* dialogue;
        // The prefix as the document keeps it, up to and including the Effect field but without
        // the text. Margins are filled up to four digits, so 1,2,3 becomes 0001,0002,0003, and
        // "Marked=0" is reduced to 0.
        const char* prefix;
    };
    const Case cases[] = {
        {"[Script Info]\nScriptType: v4.00+\n[V4+ Styles]\nStyle: Main,Arial,20,&H00FFFFFF,&H0000FFFF,"
         "&H00000000,&H80000000,0,0,0,0,100,100,0,0,1,2,3,2,10,10,10,1\n[Events]\n",
         "Dialogue: 2,0:00:01.00,0:00:02.50,Main,Ann,1,2,3,Fx,Hello, world",
         "Dialogue: 2,0:00:01.00,0:00:02.50,Main,Ann,0001,0002,0003,Fx"},
        {"[Script Info]\nScriptType: v4.00\n[Events]\n",
         "Dialogue: Marked=0,0:00:01.00,0:00:02.50,Default,NTP,0,0,0,!Effect,Hello, world",
         "Dialogue: 0,0:00:01.00,0:00:02.50,Default,NTP,0000,0000,0000,!Effect"},
    };
    // The text again contains a comma, which shows that the assumed column order also ends with
    // Text and takes the rest of the line.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialogue);
        const Read r(TextLines(c.head) << QString::fromUtf8(c.dialogue));
        ASSERT_EQ(r.Doc.Count(), 1);
        EXPECT_EQ(r.Doc.Items().first(), QStringLiteral("Hello, world"));
        EXPECT_EQ(r.Doc.TimeList().first(), QStringLiteral("00:00:01,000 --> 00:00:02,500"));
        EXPECT_EQ(r.Doc.ScriptDialogList().first(), QString::fromUtf8(c.prefix));
    }
}

// One script mixes what may surround the entries: text ahead of the first section, settings held
// in head comments, events that are no dialogue, and a section of another tool. Each has to end up
// in its own list, and only the Dialogue line may become an entry.
TEST(ScriptReaderTest, EventsCommentsAndHeadComments)
{
    const QStringList lines = TextLines("junk before any section\n"
                                "[Script Info]\n"
                                ";MusicBeat: 120\n"
                                ";ManualBilingual: 1:x\n"
                                "ScriptType: v4.00+\n"
                                "[V4+ Styles]\n"
                                "Format: Name, Fontname\n"
                                "Style: Default,Arial\n"
                                "[Events]\n"
                                "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n"
                                "Comment: 0,0:00:09.00,0:00:10.00,Default,,0,0,0,,note\n"
                                "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,one\n"
                                "; a comment line\n"
                                "Picture: 0,0:00:00.00,0:00:01.00,Default,,0,0,0,,x.png\n"
                                "\n"
                                "[Project Notes]\n"
                                "Active Line: 1\n");
    const Read r(lines);
    EXPECT_EQ(r.Doc.MusicBeat, 120);
    // Of the value "1:x" only the part in front of the colon is kept.
    EXPECT_EQ(r.Doc.ManualBilingual, QStringLiteral("1"));
    // Lines of the events section that are not Dialogue are kept word for word and in file order,
    // a comment line included. The first of them stands ahead of the only entry, the other two
    // after it.
    EXPECT_EQ(r.Doc.OtherEventsList(),
              QStringList({"Comment: 0,0:00:09.00,0:00:10.00,Default,,0,0,0,,note", "; a comment line",
                           "Picture: 0,0:00:00.00,0:00:01.00,Default,,0,0,0,,x.png"}));
    // Another tool's section is kept as it stands, with the blank line
    // that sets it apart, to be written after the events.
    EXPECT_EQ(r.Doc.OtherSectionsList().mid(0, 3), QStringList({"", "[Project Notes]", "Active Line: 1"}));
    // Index 1 is the [Project Notes] line of the list above, and its place tells that it followed
    // the events. Reading it with value() gives a default instead of running past the end if the
    // list is too short, so the check fails cleanly.
    EXPECT_EQ(r.Doc.OtherSectionsPlaces().value(1), int(spEvents));
    EXPECT_EQ(r.Doc.Items(), QStringList({QStringLiteral("one")}));
    // Text ahead of the first section is dropped, and the other tool's lines must not slip into
    // the head, or a save would write them twice.
    for (const QString& line : r.Doc.ScriptHeadList()) {
        EXPECT_FALSE(line.contains(QLatin1String("junk"))) << line.toStdString();
        EXPECT_FALSE(line.contains(QLatin1String("Active Line"))) << line.toStdString();
    }
    // The head comments are written back by the head itself.
    EXPECT_TRUE(r.Doc.ScriptHeadList().contains(QStringLiteral(";MusicBeat: 120")));

    // Index 2 is the MusicBeat comment, counted with the junk line as 0. Without it the beat falls
    // back to 60, so the 120 above did come from the file.
    QStringList without = lines;
    without.removeAt(2);
    const Read r2(without);
    EXPECT_EQ(r2.Doc.MusicBeat, 60);
}

// A script with a font and a picture attached; Names are the names in the file.
QStringList AttachedScript(const QString& FontName, const QByteArray& Font, const QString& PictureName,
                           const QByteArray& Picture)
{
    // The head ends with the [Fonts] line, so the lines added next belong to that section. The
    // attachments stand between the styles and the events.
    QStringList lines = TextLines("[Script Info]\nScriptType: v4.00+\n\n[V4+ Styles]\n"
                          "Format: Name, Fontname\nStyle: Default,Arial\n\n[Fonts]");
    lines << QStringLiteral("fontname: ") + FontName;
    // The encoder returns one text with CRLF between its lines. It is split here because the
    // reader expects one list item for each line of the file.
    lines << UUEncodeBytes(Font).split(QStringLiteral("\r\n"));
    lines << QStringLiteral("[Graphics]") << QStringLiteral("filename: ") + PictureName;
    lines << UUEncodeBytes(Picture).split(QStringLiteral("\r\n"));
    lines << TextLines("[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n"
               "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,one");
    return lines;
}

// Decoding has three results to check: the raw section lines kept for a later save, one row for
// each attachment in the annex list, and the decoded files on disk.
TEST(ScriptReaderTest, AttachmentsAreDecodedIntoTheTemporaryFolder)
{
    QTemporaryDir base;
    const QString temp = base.filePath(QStringLiteral("temp"));
    ASSERT_TRUE(QDir().mkpath(temp));
    // 150 bytes divided by 1024 is about 0.146, which gives the 0.1KiB in the row below; the six
    // bytes of the picture give 0.0KiB.
    const QByteArray font(150, 'F');
    // The length is given and the bytes include one above 0x7F as well as a carriage return and a
    // line feed. Decoding must bring them back unchanged, which a detour through text could spoil.
    const QByteArray picture("\x89PNG\r\n", 6);
    ScriptReadContext context;
    context.TempDir = temp;
    const Read r(AttachedScript(QStringLiteral("Mine_0.ttf"), font, QStringLiteral("p.png"), picture), context);

    EXPECT_EQ(r.Doc.FontsList().first(), QStringLiteral("[Fonts]"));
    EXPECT_EQ(r.Doc.GraphicsList().first(), QStringLiteral("[Graphics]"));
    ASSERT_EQ(r.Doc.AnnexList().size(), 2);
    // A row holds name, size and section, parted by tabs. The font's row ends with one more tab,
    // which the picture's row does not have.
    EXPECT_EQ(r.Doc.AnnexList()[0], QStringLiteral("Mine_0.ttf\t0.1KiB\t[Fonts]\t"));
    EXPECT_EQ(r.Doc.AnnexList()[1], QStringLiteral("p.png\t0.0KiB\t[Graphics]"));
    // The files carry the names from the script and are compared byte for byte, so padding left
    // over from the encoding would show as well.
    EXPECT_EQ(testsupport::ReadBytes(QDir(temp).filePath(QStringLiteral("Mine_0.ttf"))), font);
    EXPECT_EQ(testsupport::ReadBytes(QDir(temp).filePath(QStringLiteral("p.png"))), picture);
    EXPECT_EQ(r.Doc.Count(), 1);
}

// An attachment's name comes from the script and may contain a path. Only its last part may be
// used for the file: "../../escaped.ttf" has to become escaped.ttf inside the temporary folder,
// while "/tmp/../.." ends in ".." and leaves no usable name.
TEST(ScriptReaderTest, CraftedAttachmentNamesStayInTheTemporaryFolder)
{
    QTemporaryDir base;
    // The temporary folder lies two levels below a, so a name followed literally through "../../"
    // would still land inside base, in a, where the checks below can look for it.
    const QString temp = base.filePath(QStringLiteral("a/b/temp"));
    ASSERT_TRUE(QDir().mkpath(temp));
    ScriptReadContext context;
    context.TempDir = temp;
    const Read r(AttachedScript(QStringLiteral("../../escaped.ttf"), QByteArray("xyz"),
                                QStringLiteral("/tmp/../..") , QByteArray("pic")),
                 context);

    EXPECT_TRUE(QFileInfo::exists(QDir(temp).filePath(QStringLiteral("escaped.ttf"))));
    EXPECT_FALSE(QFileInfo::exists(base.filePath(QStringLiteral("a/escaped.ttf"))));
    // A name with nothing left is skipped: no file, no line. The row names
    // the entry as the file does, so that it is found to delete it.
    ASSERT_EQ(r.Doc.AnnexList().size(), 1);
    EXPECT_TRUE(r.Doc.AnnexList()[0].startsWith(QStringLiteral("../../escaped.ttf\t")));
    QStringList everything;
    // Looks through each folder above the temporary one, up to base. The temporary folder itself
    // is left out of the list because escaped.ttf rightly lies there.
    for (const QString& dir : {base.path(), base.filePath(QStringLiteral("a")), base.filePath(QStringLiteral("a/b"))})
        everything << QDir(dir).entryList(QDir::Files);
    EXPECT_TRUE(everything.isEmpty()) << everything.join(u',').toStdString();
    // The section keeps the name as the file has it, so a save writes it back.
    EXPECT_TRUE(r.Doc.FontsList().contains(QStringLiteral("fontname: ../../escaped.ttf")));
}

// The temporary folder also holds the document's working copy and the undo
// engine's files: an attachment of the same name must not replace them.
TEST(ScriptReaderTest, AttachmentsNeverReplaceTheProgramsOwnTemporaryFiles)
{
    // Each name is used twice in its round: for a file that already lies in the temporary folder
    // and for the picture attached to the script.
    const char* const names[] = {"doc.ass", "~Lum01020304050.Txt", "~Lum01020304050-1.Font", "UndoStackList",
                                 "RedoStackList", "PartRedoStackList"};
    for (const char* own : names) {
        SCOPED_TRACE(own);
        QTemporaryDir base;
        const QString temp = base.filePath(QStringLiteral("temp"));
        ASSERT_TRUE(QDir().mkpath(temp));
        const QString ownPath = QDir(temp).filePath(QString::fromLatin1(own));
        // The file exists with known content before the read, so that being overwritten would show
        // in its bytes and not only in its presence.
        ASSERT_TRUE(testsupport::WriteBytes(ownPath, QByteArray("keep me")));

        // The document is set up by hand because ModifyFileName has to be known before the read,
        // and the constructor of Read leaves no moment to set it.
        Document doc;
        doc.SubTitleFileProperties.Subtitles = SubtitleKind::Ass;
        // This makes doc.ass, the first name in the list, the path of the document's own working
        // copy.
        doc.ModifyFileName = QDir(temp).filePath(QStringLiteral("doc.ass"));
        ScriptReadContext context;
        context.TempDir = temp;
        doc.Selection.BrowBoxBeginUpdate();
        // The font has a harmless name in each round, so a refused picture can be told apart from
        // a read that gave up on attachments altogether.
        ASSERT_TRUE(ReadScriptFile(doc,
                                   AttachedScript(QStringLiteral("ok.ttf"), QByteArray("font"),
                                                  QString::fromLatin1(own), QByteArray("picture")),
                                   context));
        ASSERT_TRUE(doc.AssignSubTitleTextList());
        doc.Selection.BrowBoxEndUpdate();

        EXPECT_EQ(testsupport::ReadBytes(ownPath), QByteArray("keep me"));
        // The other attachment is decoded as usual; the refused one gets no
        // line but stays in its section, so a save writes it back.
        ASSERT_EQ(doc.AnnexList().size(), 1);
        EXPECT_TRUE(doc.AnnexList()[0].startsWith(QStringLiteral("ok.ttf\t")));
        EXPECT_EQ(testsupport::ReadBytes(QDir(temp).filePath(QStringLiteral("ok.ttf"))), QByteArray("font"));
        EXPECT_TRUE(doc.GraphicsList().contains(QStringLiteral("filename: ") + QString::fromLatin1(own)));
    }
}

// Attachments that are not wanted must leave no trace: no section, no row, no file, and no stray
// line in the head.
TEST(ScriptReaderTest, AttachmentsAreLeftOutWhenNotWanted)
{
    QTemporaryDir base;
    // The two rounds give different reasons for leaving them out. In the first OpenCheckAnnex is
    // off; in the second it is on, but Batch overrides it.
    for (const bool batch : {false, true}) {
        ScriptReadContext context;
        context.TempDir = base.path();
        context.OpenCheckAnnex = batch;
        context.Batch = batch;
        const Read r(AttachedScript(QStringLiteral("f.ttf"), QByteArray("abc"), QStringLiteral("p.png"),
                                    QByteArray("abc")),
                     context);
        EXPECT_TRUE(r.Doc.FontsList().isEmpty());
        EXPECT_TRUE(r.Doc.GraphicsList().isEmpty());
        EXPECT_TRUE(r.Doc.AnnexList().isEmpty());
        // The lines of a skipped section must not be taken for part of the head that stands before
        // it.
        EXPECT_FALSE(r.Doc.ScriptHeadList().join(u'\n').contains(QLatin1String("fontname")));
        EXPECT_EQ(r.Doc.Count(), 1);
    }
    // Both rounds used this folder, so one look at the end covers them both.
    EXPECT_TRUE(QDir(base.path()).entryList(QDir::Files).isEmpty());
}

// Appending takes over the entries and the styles that the document does not have yet. The title
// and resolution of the file must not change the document, and a style of the same name must not
// replace the document's own.
TEST(ScriptReaderTest, AppendAddsTheFilesStylesNotItsHead)
{
    Document doc;
    { QStringList h; CreateScriptHead(h, GetDefaultScriptHead(kAssScriptType, SubtitleKind::Ass, 384, 288), HeadComments()); doc.SetScriptHeadList(h); }
    doc.SubTitleFileProperties.Subtitles = SubtitleKind::Ass;
    ASSERT_TRUE(doc.InsertEntry(0, QStringLiteral("old"), QStringLiteral("00:00:01,000 --> 00:00:02,000"),
                                kAssDefaultDialog));
    const QStringList headBefore = doc.ScriptHeadList();
    // Noted before the read, to compare with afterwards: the file brings its own Default with size
    // 99.
    const QString ownDefault = GetStyleStr(headBefore, QStringLiteral("Default"));

    ScriptReadContext context;
    context.OpenMode = omAppend;
    // The number of entries already there; those of the file follow after them.
    context.OldCount = 1;
    // With this check off no styles are made up for undefined names, so a new style in the head
    // can only come from the file.
    context.OpenCheckStyle = false;
    context.Services = ScriptStyleServices();
    doc.Selection.BrowBoxBeginUpdate();
    // The text list has to start with the texts already there. The assignment after the read then
    // gives "old" followed by "new"; without this line the existing entry's text would be missing
    // from the list.
    doc.SubTitleTextList = doc.Items();
    ASSERT_TRUE(ReadScriptFile(doc,
                               TextLines("[Script Info]\nTitle: Other\nScriptType: v4.00+\nPlayResX: 1920\n[V4+ Styles]\n"
                                 "Format: Name, Fontname, Fontsize\nStyle: Big,Arial,60\nStyle: Small,Arial,10\n"
                                 "Style: Default,Arial,99\n"
                                 "[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n"
                                 "Dialogue: 0,0:00:05.00,0:00:06.00,Big,,0,0,0,,new"),
                               context));
    ASSERT_TRUE(doc.AssignSubTitleTextList());
    doc.Selection.BrowBoxEndUpdate();

    // The file's styles come in its order in front of the document's; its
    // Default is not taken over, nor renamed, and its head stays out.
    const QStringList& head = doc.ScriptHeadList();
    QStringList names;
    // The number of styles is read from record 0, and the index then runs over the styles in head
    // order.
    for (int i = 0; i < GetScriptStyleRecord(head, 0).Style.StyleCount; ++i)
        names << GetScriptStyleRecord(head, i).Style.Name;
    EXPECT_EQ(names, QStringList({QStringLiteral("Big"), QStringLiteral("Small"), QStringLiteral("Default")}));
    EXPECT_EQ(GetStyleStr(head, QStringLiteral("Default")), ownDefault);
    // The size is taken as written: 60 stays 60 although the file's PlayResX of 1920 differs from
    // the 384 given for the document.
    EXPECT_EQ(GetScriptStyleRecord(head, 0).Style.FontSize, 60);
    // With the two added style lines taken out, the head must equal the old one line by line. That
    // covers Title, PlayResX and the order of the lines in a single comparison.
    QStringList withoutStyles = head;
    withoutStyles.removeIf([](const QString& l) { return l.startsWith(QLatin1String("Style: Big")) ||
                                                         l.startsWith(QLatin1String("Style: Small")); });
    EXPECT_EQ(withoutStyles, headBefore);
    EXPECT_EQ(doc.Items(), QStringList({QStringLiteral("old"), QStringLiteral("new")}));
    EXPECT_EQ(GetScriptDialogFiled(doc.ScriptDialogList()[1], dfStyle), QStringLiteral("Big"));
}

// A style can be named in two ways, and both count as use: Sign stands in the Style field of the
// first event, Note only in a reset tag inside the second text. Neither is defined in the file.
TEST(ScriptReaderTest, UndefinedStylesGetTheDefaultStyleUnderTheirName)
{
    ScriptReadContext context;
    context.Services = ScriptStyleServices();
    // 768 by 576 is twice 384 by 288 in both directions, which is where the factor 2 in the
    // expected font size comes from.
    const QStringList lines = TextLines("[Script Info]\nScriptType: v4.00+\nPlayResX: 768\nPlayResY: 576\n"
                                "[V4+ Styles]\nFormat: Name, Fontname, Fontsize\nStyle: Default,Arial,20\n[Events]\n"
                                "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n"
                                "Dialogue: 0,0:00:01.00,0:00:02.00,Sign,,0,0,0,,x\n"
                                "Dialogue: 0,0:00:03.00,0:00:04.00,Default,,0,0,0,,{\\rNote}y");
    {
        const Read r(lines, context);
        const QStringList& head = r.Doc.ScriptHeadList();
        for (const char* name : {"Sign", "Note"}) {
            SCOPED_TRACE(name);
            const int index = GetScriptStyleRecordIndex(head, QString::fromLatin1(name));
            // Fatal, because the index is used to fetch the record next and would be negative for
            // a missing style.
            ASSERT_GE(index, 0);
            // The player's default style brought to the script's resolution.
            EXPECT_EQ(GetScriptStyleRecord(head, index).Style.FontSize, 2 * DefaultStyle().FontSize);
        }
    }
    // The same script with only this option changed: undefined names then stay undefined, and the
    // file's Default is the only style.
    context.OpenCheckStyle = false;
    {
        const Read r(lines, context);
        EXPECT_LT(GetScriptStyleRecordIndex(r.Doc.ScriptHeadList(), QStringLiteral("Sign")), 0);
        EXPECT_EQ(GetScriptStyleRecord(r.Doc.ScriptHeadList(), 0).Style.StyleCount, 1);
    }
}

// In this mode only the times of the file are used. Its texts "a" and "b" must not appear: the
// first event gives its time to the entry already there, and the second, for which there is none,
// makes an entry with empty text.
TEST(ScriptReaderTest, LoadingTimeLinesFillsExistingEntriesAndAddsBlankOnes)
{
    Document doc;
    { QStringList h; CreateScriptHead(h, GetDefaultScriptHead(kAssScriptType, SubtitleKind::Ass, 384, 288), HeadComments()); doc.SetScriptHeadList(h); }
    doc.SubTitleFileProperties.Subtitles = SubtitleKind::Ass;
    ASSERT_TRUE(doc.InsertEntry(0, QStringLiteral("kept"), QStringLiteral("00:00:00,000 --> 00:00:00,000"),
                                kAssDefaultDialog));
    ScriptReadContext context;
    context.OpenMode = omTimeAxis;
    // One entry exists, so the first event falls on it and the second goes past the end.
    context.OldCount = 1;
    doc.Selection.BrowBoxBeginUpdate();
    doc.SubTitleTextList = doc.Items();
    // The script starts right at its events section, without a head, which is enough for loading
    // times.
    ASSERT_TRUE(ReadScriptFile(doc,
                               TextLines("[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n"
                                 "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,a\n"
                                 "Dialogue: 0,0:00:03.00,0:00:04.00,Default,,0,0,0,,b"),
                               context));
    ASSERT_TRUE(doc.AssignSubTitleTextList());
    doc.Selection.BrowBoxEndUpdate();
    EXPECT_EQ(doc.Items(), QStringList({QStringLiteral("kept"), QString()}));
    EXPECT_EQ(doc.TimeList(), QStringList({QStringLiteral("00:00:01,000 --> 00:00:02,000"),
                                           QStringLiteral("00:00:03,000 --> 00:00:04,000")}));
}

// Times too long for the time-line form (100 hours, four decimals) are
// clamped as the other readers do, so that every time line keeps its 29
// characters and a saved Dialogue line keeps its fields in place.
TEST(ScriptReaderTest, OverlongTimesKeepTheTimeLineForm)
{
    // The first event has too many hours in its start and too many decimals in its end; the second
    // has a single decimal and a two-digit hour. Together they try both sides of the time line.
    const Read r(TextLines("[Script Info]\nScriptType: v4.00+\n[Events]\n"
                   "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n"
                   "Dialogue: 0,100:00:00.00,0:00:02.1234,Default,,0,0,0,,a\n"
                   "Dialogue: 0,0:00:01.5,12:34:56.78,Default,,0,0,0,,b"));
    ASSERT_EQ(r.Doc.Count(), 2);
    // Only the hour is brought down, from 100 to 23, while minutes and seconds stay as they are;
    // the decimals .1234 become 123.
    EXPECT_EQ(r.Doc.TimeList()[0], QStringLiteral("23:00:00,000 --> 00:00:02,123"));
    // A short fraction is filled up on the right, as a decimal and not as a number of thousandths:
    // .5 means 500 and .78 means 780.
    EXPECT_EQ(r.Doc.TimeList()[1], QStringLiteral("00:00:01,500 --> 12:34:56,780"));
}

// Random bytes and random pieces of script syntax never break the reader,
// and every time line it gives has the 29-character form.
TEST(ScriptReaderFuzzTest, RandomInputKeepsTheTimeLineForm)
{
    // The fixed seed gives the same inputs on each run, so a failing round can be repeated.
    QRandomGenerator rng(20261214);
    // The pieces are valid on their own, but joined at random they give sections out of order, cut
    // dialogue lines and numbers too large for a time field. This reaches deeper into the reader
    // than plain random bytes.
    const QStringList pieces = {
        QStringLiteral("[Script Info]\n"), QStringLiteral("[V4+ Styles]\n"), QStringLiteral("[Events]\n"),
        QStringLiteral("Format: Layer, Start, End, Style, Text\n"), QStringLiteral("Style: A,Arial,20\n"),
        QStringLiteral("Dialogue: "), QStringLiteral(","), QStringLiteral(":"), QStringLiteral("."),
        QStringLiteral("100"), QStringLiteral("0"), QStringLiteral("99999"), QStringLiteral("\n"),
        QStringLiteral("{\\pos(1,2)}"), QStringLiteral("字"), QStringLiteral("[Fonts]\n"),
        QStringLiteral("fontname: a.ttf\n"), QStringLiteral("PlayResX: 0\n"), QStringLiteral(" ")};
    for (int round = 0; round < 300; ++round) {
        QString text;
        // Each third round, 100 of the 300, puts random bytes behind a valid start of a dialogue
        // line, so that they reach the field parser and are not dropped as text outside a section.
        if (round % 3 == 0) {
            // The length runs from 0 to 299, so a dialogue line with nothing behind its colon is
            // possible too.
            QByteArray bytes(int(rng.bounded(300)), Qt::Uninitialized);
            for (char& b : bytes)
                b = char(rng.bounded(256));
            text = QStringLiteral("[Events]\nDialogue: ") + QString::fromUtf8(bytes);
        } else {
            // Between 0 and 79 pieces; with 0 the reader gets a single empty line.
            const int n = int(rng.bounded(80));
            for (int i = 0; i < n; ++i)
                text += pieces[int(rng.bounded(pieces.size()))];
        }
        Document doc;
        doc.SubTitleFileProperties.Subtitles = SubtitleKind::Ass;
        ScriptReadContext context;
        context.Kind = SubtitleKind::Ass;
        // The return value does not matter here: the reader may refuse the input, but the time
        // lines it leaves behind must be well formed. The texts are not looked at, so they are not
        // assigned either.
        try {
            ReadScriptFile(doc, text.split(QLatin1Char('\n')), context);
        } catch (const SubtitleReadError&) {
            continue; // a style line that does not read is refused with a message
        }
        for (const QString& t : doc.TimeList()) {
            ASSERT_EQ(t.size(), 29) << t.toStdString();
            ASSERT_TRUE(IsSrtTimeLine(t));
        }
    }
}

// FieldOrDefault trims first and takes the default only when nothing is left, so a field of blanks
// counts as empty.
TEST(ScriptReaderTest, ValueHelpers)
{
    EXPECT_EQ(FieldOrDefault(QStringLiteral("  x "), QStringLiteral("d")), QStringLiteral("x"));
    EXPECT_EQ(FieldOrDefault(QStringLiteral("   "), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(SwapRB(0xFF), 0xFF0000);
    // SwapRB exchanges the lowest and the third byte and drops the highest one. 0x7F123456 becomes
    // 0x563412 and, swapped again, 0x123456, so two swaps restore the colour but not its top byte.
    EXPECT_EQ(SwapRB(SwapRB(0x7F123456)), 0x123456);
}

} // namespace
