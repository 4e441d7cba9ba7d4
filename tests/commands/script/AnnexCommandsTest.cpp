// Attachments headless: a font and a picture attached, the document saved
// and read back, both extracted byte for byte; refusals of doubles; delete;
// and one undo step per opening of the dialog.
#include "core/FileProperties.h"
#include "core/FileRoutines.h"
#include "core/MsgBox.h"
#include "core/TimeCode.h"
#include "script/Attachments.h"
#include "script/ScriptHead.h"
#include "effects/TagEditorModel.h"
#include "commands/script/AnnexCommands.h"
#include "editor/Editor.h"
#include "shell/Composition.h"
#include "editor/FileCommands.h"

#include "common/ReversibleCommand.h"
#include "common/ScriptedHost.h"
#include "common/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

#include <sys/stat.h>

namespace {

using testsupport::ScriptedMsgBox;

// Takes attachments through their whole way on a headless editor. Bytes go from a file on disk
// into the document by an AnnexSession, out to a script by SaveObjectFile, into a second editor by
// OpenSourceFile, and back to disk by Extract, where they are compared with the originals. The
// fixture owns the temporary folder that the editors and output files share, and SavedWithout
// opens the script afresh for each deleted row, so one deletion never shifts the rows of the next.
// Message boxes are recorded by ScriptedMsgBox, whose texts prove the refusals. Tests that need a
// real font are skipped where kFont is not installed.
const QString kFont = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf");
// A 1 x 1 GIF picture.
const QByteArray kGif = QByteArray::fromHex(
    "47494638396101000100800000ffffff00000021f90401000000002c00000000010001000002024401003b");

class AnnexCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps gtest from running the test body, so no test goes on with
        // a null ed or a half-built document.
        ASSERT_TRUE(tmp.isValid());
        // The writing editor works in "w" and the one that reads back in "r", which keeps the
        // reader's working files apart from the writer's.
        ASSERT_TRUE(QDir().mkpath(tmp.filePath(QStringLiteral("w"))));
        ASSERT_TRUE(QDir().mkpath(tmp.filePath(QStringLiteral("r"))));
        ed = std::make_unique<ComposedEditor>(tmp.filePath(QStringLiteral("w")));
        ed->SetHosts(testsupport::HostsOf(host));
        TFileProperties p;
        p.Subtitles = SubtitleKind::Ass;
        p.Encoding = TextEncoding::Utf8Bom;
        p = GetFileProperties(TFilePropertieName::Subtitles, p);
        // This call starts from the result of the one before it; given a fresh record it would
        // lose what the subtitle kind has set.
        ed->Doc.SubTitleFileProperties = GetFileProperties(TFilePropertieName::Encoding, p);
        QStringList head{kFormatHeadMarker};
        CreateScriptHead(head, GetDefaultScriptHead(kAssScriptType, SubtitleKind::Ass, 1920, 1080), HeadComments());
        ed->Doc.SetScriptHeadList(head);
        // The three lists run in parallel, one item per entry: text, time line, Dialogue prefix.
        // The prefix keeps zero times although the time line spans 0 to 900 ms.
        ASSERT_TRUE(ed->Doc.SetEntries({"甲"}, {MsToTimeStr(0) + kTimeLineArrow + MsToTimeStr(900)},
                                       {"Dialogue: 0,0:00:00.00,0:00:00.00,Default,,0000,0000,0000,"}));
        picture = tmp.filePath(QStringLiteral("dot.gif"));
        ASSERT_TRUE(testsupport::WriteBytes(picture, kGif));
    }
    bool HaveFont() const { return QFile::exists(kFont); }
    // Source read (Temp its temporary folder), row Row deleted and the
    // document saved: the file saved, "" where a step failed.
    QString SavedWithout(const QString& Source, const QString& Temp, int Row)
    {
        // Each call overwrites the same saved.ass, so a caller has to read it before asking for
        // the next row.
        const QString saved = tmp.filePath(QStringLiteral("saved.ass"));
        // This local editor hides the fixture's member of the same name, whose document therefore
        // stays untouched.
        ComposedEditor ed(Temp);
        AnnexSession s(ed);
        // Delete runs only after the file has opened, and on rows counted from the untouched
        // source.
        if (!OpenSourceFile(ed, Source, 0, 0, -1) || !s.Delete(Row))
            return QString();
        ed.Doc.SourceFileName = saved;
        return SaveObjectFile(ed, saved, ed.Doc.SubTitleFileProperties, false).Saved ? saved : QString();
    }
    // The names of the entries File holds, in its order.
    static QStringList SavedNames(const QString& File)
    {
        QStringList r;
        // Splits on CRLF, so the check also relies on the line ends of the saved file. Both keys
        // are nine characters and a blank follows, hence mid(10): "filename: b.gif" gives "b.gif".
        for (const QString& line : QString::fromUtf8(testsupport::ReadBytes(File)).split(QStringLiteral("\r\n")))
            if (line.startsWith(kFontKey) || line.startsWith(kGraphicKey))
                r << line.mid(10);
        return r;
    }

    // Declared first and so destroyed last: ed goes before host, which serves it, and before the
    // folder it works in.
    QTemporaryDir tmp;
    testsupport::ScriptedHost host;
    std::unique_ptr<Editor> ed;
    QString picture;
};

TEST_F(AnnexCommandsTest, AttachSaveReadExtractByteIdentical)
{
    if (!HaveFont())
        GTEST_SKIP() << "no DejaVu font on this system";
    ScriptedMsgBox boxes;
    testsupport::ExpectReversible(*ed, [&] {
        // The session lives inside the lambda, so it has ended by the time ExpectReversible looks
        // at the document. The two refused doubles are part of the same run and must add nothing
        // to undo.
        AnnexSession s(*ed);
        ASSERT_TRUE(s.AttachFont(kFont));
        ASSERT_TRUE(s.AttachPicture(picture));
        // Doubles are refused.
        EXPECT_FALSE(s.AttachFont(kFont));
        EXPECT_FALSE(s.AttachPicture(picture));
    });
    // Two boxes for four calls: the attachments that succeed are silent, and only the doubles are
    // told.
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("内嵌字体名 DejaVu Serif 已经存在！"));
    EXPECT_EQ(boxes.shown()[1].text, QStringLiteral("内嵌图片名 dot.gif 已经存在！"));
    ASSERT_EQ(ed->Doc.AnnexList().size(), 2);
    // A font's entry is named after the family read from the font, not after its file:
    // DejaVuSerif.ttf becomes "DejaVu Serif_0.ttf". A picture keeps its file name.
    EXPECT_EQ(AnnexRowOf(ed->Doc.AnnexList()[0]).Name, QStringLiteral("DejaVu Serif_0.ttf"));
    EXPECT_EQ(AnnexRowOf(ed->Doc.AnnexList()[0]).FontName, QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(AnnexRowOf(ed->Doc.AnnexList()[1]).Section, QStringLiteral("[Graphics]"));

    const QString name = tmp.filePath(QStringLiteral("out.ass"));
    ed->Doc.SourceFileName = name;
    ASSERT_TRUE(SaveObjectFile(*ed, name, ed->Doc.SubTitleFileProperties, false).Saved);

    ComposedEditor reader(tmp.filePath(QStringLiteral("r")));
    ASSERT_TRUE(OpenSourceFile(reader, name, 0, 0, -1));
    // The reader knows nothing but the file, so equal lists mean that name, size, section and font
    // name of each row came through the save.
    ASSERT_EQ(reader.Doc.AnnexList(), ed->Doc.AnnexList());
    AnnexSession r(reader);
    const QString fontOut = tmp.filePath(QStringLiteral("font.ttf"));
    const QString picOut = tmp.filePath(QStringLiteral("pic.gif"));
    ASSERT_TRUE(r.Extract(0, fontOut));
    ASSERT_TRUE(r.Extract(1, picOut));
    EXPECT_EQ(testsupport::ReadBytes(fontOut), testsupport::ReadBytes(kFont));
    EXPECT_EQ(testsupport::ReadBytes(picOut), kGif);
    EXPECT_EQ(r.ExtractFilter(0), QStringLiteral("字体文件|*.ttf"));
    // A target the writer refuses (a named pipe) is told, and left as it is.
    const QString pipe = tmp.filePath(QStringLiteral("pipe.gif"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // A recorder of its own, so that the count below covers the failed extraction alone.
    ScriptedMsgBox refused;
    EXPECT_FALSE(r.Extract(1, pipe));
    ASSERT_EQ(refused.shown().size(), 1u);
    EXPECT_EQ(refused.shown()[0].text, QStringLiteral("无法写入 ") + ShortenPath(pipe) + QStringLiteral(": 不是普通文件"));
    // stat looks at the pipe without opening it, since opening a FIFO can block until its other
    // end is opened. S_ISFIFO then shows that no regular file has taken its place.
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(pipe).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(AnnexCommandsTest, DeleteEmptiesALastSectionAndKeepsTheOther)
{
    ScriptedMsgBox boxes;
    {
        // This session ends with its block, so the attachments are finished before the deletion
        // below is measured as a change of its own.
        AnnexSession s(*ed);
        ASSERT_TRUE(s.AttachPicture(picture));
        const QString second = tmp.filePath(QStringLiteral("b.gif"));
        ASSERT_TRUE(testsupport::WriteBytes(second, kGif));
        // b.gif holds the very bytes of dot.gif and is still accepted: a double is judged by name,
        // not by content.
        ASSERT_TRUE(s.AttachPicture(second));
    }
    testsupport::ExpectReversible(*ed, [&] {
        AnnexSession s(*ed);
        ASSERT_TRUE(s.Delete(0));
    });
    ASSERT_EQ(ed->Doc.AnnexList().size(), 1);
    EXPECT_TRUE(ed->Doc.GraphicsList().join(QLatin1Char('\n')).contains(QStringLiteral("filename: b.gif")));
    EXPECT_FALSE(ed->Doc.GraphicsList().join(QLatin1Char('\n')).contains(QStringLiteral("dot.gif")));
    AnnexSession s(*ed);
    // With dot.gif gone, b.gif has moved up from row 1 to row 0, so the same index now deletes the
    // other picture.
    ASSERT_TRUE(s.Delete(0));
    // Empty means that the section header went with the last entry; a bare [Graphics] line would
    // fail here.
    EXPECT_TRUE(ed->Doc.GraphicsList().isEmpty());
    EXPECT_TRUE(ed->Doc.AnnexList().isEmpty());
    // Closed by hand rather than at the end of the scope, so that the editor's list can be read
    // after the session is over.
    s.Close(true);
    EXPECT_TRUE(ed->BatchAnnexList.isEmpty());
}

// Pictures named with folders: two of one name in different folders, one
// that climbs out of its folder, and one name twice. Each row stands for its
// own entry: it is extracted with its own bytes and deleted from the file
// that is saved; the folders of a name never reach the disk.
TEST_F(AnnexCommandsTest, EachRowStandsForItsOwnEntryWhateverFoldersItsNameHolds)
{
    // The folder lies two levels down so that a climbing name stays observable: "../up/x.txt"
    // joined to a/b/temp would land in a/b/up, still inside tmp.
    const QString temp = tmp.filePath(QStringLiteral("a/b/temp"));
    const QString backTemp = tmp.filePath(QStringLiteral("a/b/back"));
    ASSERT_TRUE(QDir().mkpath(temp));
    ASSERT_TRUE(QDir().mkpath(backTemp));
    const QString source = tmp.filePath(QStringLiteral("in folders.ass"));
    ASSERT_TRUE(QFile::copy(testsupport::FixturePath(QStringLiteral("attachments_in_folders.ass")), source));
    // The entries in the file's order, with their bytes.
    const QStringList names{"one/p.bmp", "two/p.bmp", "../up/x.txt", "one/p.bmp"};
    // Rows 0 and 3 share a name but not their bytes, so a lookup by name would hand row 3 the
    // first picture and fail the comparison.
    const QStringList bytes{"first p.bmp", "second p.bmp", "up x.txt", "third p.bmp"};
    const auto rowNames = [](const Editor& Ed) {
        QStringList r;
        for (const QString& line : Ed.Doc.AnnexList())
            r << AnnexRowOf(line).Name;
        return r;
    };
    const auto extracted = [&](Editor& Ed) {
        QStringList r;
        AnnexSession s(Ed);
        const QString out = tmp.filePath(QStringLiteral("extracted"));
        for (int row = 0; row < Ed.Doc.AnnexList().size(); ++row) {
            // The rows share one output file; removing it first keeps the bytes of the row before
            // from passing as this row's. A failed Extract is entered as "none", which equals no
            // expected content.
            QFile::remove(out);
            r << (s.Extract(row, out) ? QString::fromLatin1(testsupport::ReadBytes(out)) : QStringLiteral("none"));
        }
        return r;
    };

    {
        // Scoped so that the editor is gone before its temporary folder is listed.
        ComposedEditor ed(temp);
        ASSERT_TRUE(OpenSourceFile(ed, source, 0, 0, -1));
        EXPECT_EQ(extracted(ed), bytes);
        EXPECT_EQ(rowNames(ed), names);
    }
    // Each entry has a decoded copy of its own inside the temporary folder,
    // and nothing was written beside or above it.
    QStringList copies;
    for (const QString& f : QDir(temp).entryList(QDir::Files))
        copies << QString::fromLatin1(testsupport::ReadBytes(QDir(temp).filePath(f)));
    // Asks for containment, not equality, because the folder may hold other working files beside
    // the decoded copies.
    for (const QString& b : bytes)
        EXPECT_TRUE(copies.contains(b)) << b.toStdString();
    for (const char* above : {"a", "a/b"})
        EXPECT_TRUE(QDir(tmp.filePath(QString::fromLatin1(above))).entryList(QDir::Files).isEmpty()) << above;
    // The loop above lists files only, so a folder created by the climbing name needs a check of
    // its own, one level up and two levels up.
    EXPECT_FALSE(QFileInfo::exists(tmp.filePath(QStringLiteral("a/b/up"))));
    EXPECT_FALSE(QFileInfo::exists(tmp.filePath(QStringLiteral("a/up"))));

    for (int row = 0; row < names.size(); ++row) {
        SCOPED_TRACE(row);
        const QString saved = SavedWithout(source, temp, row);
        ASSERT_FALSE(saved.isEmpty());
        QStringList leftNames = names;
        QStringList leftBytes = bytes;
        leftNames.removeAt(row);
        leftBytes.removeAt(row);
        // The order tells the twins apart: deleting row 0 leaves two/p.bmp first, deleting row 3
        // leaves one/p.bmp first, though both rows have the same name.
        EXPECT_EQ(SavedNames(saved), leftNames);
        ComposedEditor back(backTemp);
        ASSERT_TRUE(OpenSourceFile(back, saved, 0, 0, -1));
        EXPECT_EQ(rowNames(back), leftNames);
        // Reading the saved file again shows that the data went with its name line; the names
        // alone would not reveal a swapped block.
        EXPECT_EQ(extracted(back), leftBytes);
    }
}

// Names holding TABs, which also part the fields of a row, beside entries
// named as the parts of one: each row shows its own name, size and section
// (a font's row its font name), extracts its own bytes, deletes its own
// entry from the file that is saved, and offers the tag editor only its
// font name.
TEST_F(AnnexCommandsTest, EachRowStandsForItsOwnEntryWhateverTabsItsNameHolds)
{
    if (!HaveFont())
        GTEST_SKIP() << "no DejaVu font on this system";
    const QStringList names{"a\tb_0.ttf", "p\tq.bmp", "p", "q.bmp"};
    // The first entry needs a real font, since its row must show the family name read from the
    // data. The others are plain text, which is enough for entries that are read rather than
    // attached.
    const QList<QByteArray> bytes{testsupport::ReadBytes(kFont), "tabbed p q", "plain p", "plain q"};
    // One entry as a script holds it: key, blank, name, then the encoded bytes. Row 0 goes under
    // the font key and the rest under the graphics key.
    const auto entry = [&](int I) {
        return (I == 0 ? kFontKey : kGraphicKey).toUtf8() + ' ' + names[I].toUtf8() + "\r\n" +
               UUEncodeBytes(bytes[I]).toUtf8() + "\r\n";
    };
    const QString source = tmp.filePath(QStringLiteral("tabs.ass"));
    ASSERT_TRUE(testsupport::WriteBytes(
        source, "[Script Info]\r\nScriptType: v4.00+\r\n\r\n[V4+ Styles]\r\n"
                "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, "
                "Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, "
                "Shadow, Alignment, MarginL, MarginR, MarginV, Encoding\r\n"
                "Style: Default,Arial,20,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,2,2,2,"
                "10,10,10,1\r\n\r\n[Fonts]\r\n" +
                    entry(0) + "[Graphics]\r\n" + entry(1) + entry(2) + entry(3) +
                    "[Events]\r\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n"
                    "Dialogue: 0,0:00:01.00,0:00:03.00,Default,,0000,0000,0000,,One\r\n"));
    {
        ComposedEditor read(tmp.filePath(QStringLiteral("r")));
        ASSERT_TRUE(OpenSourceFile(read, source, 0, 0, -1));
        const QStringList annex = read.Doc.AnnexList();
        ASSERT_EQ(annex.size(), names.size());
        AnnexSession s(read);
        for (int row = 0; row < names.size(); ++row) {
            SCOPED_TRACE(row);
            const AnnexRow r = AnnexRowOf(annex[row]);
            EXPECT_EQ(r.Name, names[row]);
            // The size shown is that of the decoded bytes, not of the longer encoded text in the
            // script.
            EXPECT_EQ(r.Size, FormatFileSize(bytes[row].size(), 1));
            EXPECT_EQ(r.Section, row == 0 ? kFontsHeader : kGraphicsHeader);
            EXPECT_EQ(r.FontName, row == 0 ? QStringLiteral("DejaVu Serif") : QString());
            const QString out = tmp.filePath(QStringLiteral("extracted%1").arg(row));
            ASSERT_TRUE(s.Extract(row, out));
            EXPECT_EQ(testsupport::ReadBytes(out), bytes[row]);
        }
        // Starting from an empty list, the three pictures add nothing and the font adds its family
        // name, not its entry name with the TAB.
        EXPECT_EQ(TagEditorFontList({}, annex), QStringList{QStringLiteral("DejaVu Serif")});
    }
    for (int row = 0; row < names.size(); ++row) {
        SCOPED_TRACE(row);
        const QString saved = SavedWithout(source, tmp.filePath(QStringLiteral("w")), row);
        ASSERT_FALSE(saved.isEmpty());
        QStringList left = names;
        left.removeAt(row);
        EXPECT_EQ(SavedNames(saved), left);
    }
}

TEST_F(AnnexCommandsTest, RemoveAttachmentDropsOnlyTheNamedEntry)
{
    const QString text = QStringLiteral("[Fonts]\r\nfontname: a_0.ttf\r\n!!!!\r\n\r\nfontname: b_0.ttf\r\n\"\"\r\n");
    // The removal takes the name line, its data and the blank line after it; the header and the
    // second entry stay as they were.
    EXPECT_EQ(RemoveAttachment(text, QStringLiteral("fontname: a_0.ttf")),
              QStringLiteral("[Fonts]\r\nfontname: b_0.ttf\r\n\"\"\r\n"));
    // The match is case-sensitive: "A_0" finds nothing, and the text comes back unchanged.
    EXPECT_EQ(RemoveAttachment(text, QStringLiteral("fontname: A_0.ttf")), text);
}

TEST_F(AnnexCommandsTest, NotAPictureIsRefused)
{
    // The extension says picture but the content does not, so the refusal has to come from reading
    // the bytes.
    const QString bogus = tmp.filePath(QStringLiteral("x.gif"));
    ASSERT_TRUE(testsupport::WriteBytes(bogus, "not a picture"));
    ScriptedMsgBox boxes;
    AnnexSession s(*ed);
    EXPECT_FALSE(s.AttachPicture(bogus));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(boxes.shown()[0].text.endsWith(QStringLiteral(" 不是图片文件！")));
    EXPECT_TRUE(ed->Doc.GraphicsList().isEmpty());
}

} // namespace
