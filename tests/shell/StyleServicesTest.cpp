// The style and rescaling services the editor installs for reading and
// writing files: undefined and merged styles on reading, tags carried into
// the SRT resolution on writing; style operations undo as one step.
#include "core/FileProperties.h"
#include "core/UndoRecorder.h"
#include "script/DialogFields.h"
#include "script/ScriptHead.h"
#include "script/ScriptScaling.h"
#include "script/ScriptStyles.h"
#include "script/TextMetrics.h"
#include "editor/Editor.h"
#include "shell/Composition.h"
#include "editor/FileCommands.h"

#include <QDir>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "common/ReversibleCommand.h"
#include "common/TestSupport.h"
#include "common/TestText.h"

namespace {

// Both fields are set before the first call, and the encoding pass takes the result of the
// subtitle pass, so the encoding is settled on properties already completed for the kind.
TFileProperties Props(SubtitleKind Kind, TextEncoding Encoding)
{
    TFileProperties fp;
    fp.Subtitles = Kind;
    fp.Encoding = Encoding;
    fp = GetFileProperties(TFilePropertieName::Subtitles, fp);
    return GetFileProperties(TFilePropertieName::Encoding, fp);
}

// 23 fields. Each Style line in these tests gives its values in exactly this order, so a field
// added or moved here must be changed in all of them.
const char* const kStyleFormat =
    "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, Italic, "
    "Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, "
    "MarginR, MarginV, Encoding\r\n";
// Text comes last of the ten fields, which lets it hold commas, as in \pos(384,288).
const char* const kEventsFormat =
    "[Events]\r\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n";

// An ASS script of 768 x 576 with borders scaled, its styles and events.
QByteArray Script(const char* Styles, const char* Events)
{
    // The first piece must be a QByteArray, since two plain literals cannot be joined with +.
    // Styles brings its own line end, so the extra one leaves a blank line before [Events].
    return (QByteArray("[Script Info]\r\nScriptType: v4.00+\r\nPlayResX: 768\r\nPlayResY: 576\r\n"
                       "ScaledBorderAndShadow: yes\r\n\r\n[V4+ Styles]\r\n") +
            kStyleFormat + Styles + "\r\n" + kEventsFormat + Events);
}

const char* const kDefaultStyle =
    "Style: Default,Arial,48,&H00FFFFFF,&H000000FF,&H00000000,&H80000000,0,0,0,0,100,100,0,0,1,2,1,2,20,20,30,1\r\n";

// Member order matters: ed takes its path from dir, so dir has to be built first and is removed
// last, after the editor is gone. The editor is built before SetUp runs, so at that point its
// directory is only a name.
class StyleServicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // One directory for each editor: ed uses tmp, and the reading test opens two more editors
        // on tmp2 and tmp3.
        for (const char* sub : {"tmp", "tmp2", "tmp3"})
            ASSERT_TRUE(QDir().mkpath(dir.filePath(QString::fromLatin1(sub))));
    }

    // A failed write is recorded with EXPECT because ASSERT cannot be used in a function that
    // returns a value. The path comes back either way.
    QString write(const QString& Name, const QByteArray& Bytes)
    {
        const QString path = dir.filePath(Name);
        EXPECT_TRUE(testsupport::WriteBytes(path, Bytes));
        return path;
    }

    QTemporaryDir dir;
    testsupport::ScriptedMsgBox boxes;
    ComposedEditor ed{dir.filePath(QStringLiteral("tmp"))};
};

// Checks only that each slot is filled. What the services do shows in the reading and writing
// tests below.
TEST_F(StyleServicesTest, TheEditorInstallsTheScriptLayersAndTheEffectiveStyleServices)
{
    const DocumentServices& s = ed.ScriptServices;
    EXPECT_TRUE(s.InsertScriptStyleRecord && s.GetNoDefinedStyleNames && s.ScaleStyle && s.ScaleSubTitleTags);
    EXPECT_TRUE(s.CheckDialog && s.EquivalentStyleText && s.IsDoubleLanguageLineD);
}

// Every line 10 per character wide, "- Where?" 595; extents as high as the font.
class FixedMetrics : public TextMetrics {
public:
    int TextWidth96(const QString& Text, const QString&, int, bool) const override
    {
        // The line under test splits into "- Where?" and "- Here.". The second has 7 characters
        // and measures 70, so the first decides the width of the block.
        return Text == U("- Where?") ? 595 : int(Text.size()) * 10;
    }
    int TextHeight(const QString& Text, const QString&, int Size) const override
    {
        return Text.isEmpty() ? 0 : Size;
    }
};

TEST_F(StyleServicesTest, ADashLineSavedReadAndSavedAgainKeepsOneLayout)
{
    // A failed ASSERT returns from the test at once, so the reset must hang on a scope guard;
    // otherwise later tests would measure with these fixed widths.
    SetTextMetrics(std::make_shared<FixedMetrics>());
    // Put back even when a check below stops the test.
    const auto restore = qScopeGuard([] { SetTextMetrics(nullptr); });
    // The source has both speakers on one line and no space after the dashes, so the split and the
    // added spaces seen later come from the save.
    const QString first = write(QStringLiteral("a.ass"),
                                Script(kDefaultStyle, "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,-Where? -Here.\r\n"));
    ASSERT_TRUE(OpenSourceFile(ed, first, 0, 0, -1));
    ed.Action_LeftAlignChecked = true;
    TFileProperties fp = Props(SubtitleKind::Ass, TextEncoding::Utf8);
    const QString b = dir.filePath(QStringLiteral("b.ass"));
    const QString c = dir.filePath(QStringLiteral("c.ass"));
    ASSERT_TRUE(SaveObjectFile(ed, b, fp, false).Saved);
    // a = 1000 x 768 div 576 div 4 = 333; MarginL = (768 - 333) div 2.
    const QString written = QString::fromUtf8(testsupport::ReadBytes(b));
    // 768 - 333 is 435, and 435 div 2 is 217, written with four digits. The \a1 tag aligns bottom
    // left, overriding the style's alignment 2, bottom centre, so the text starts at that margin.
    EXPECT_TRUE(written.contains(U("Default,,0217,0000,0000,,{\\a1}- Where?\\N- Here.\r\n"))) << written.toStdString();
    ASSERT_TRUE(OpenSourceFile(ed, b, 0, 0, -1));
    // The option was set by hand for the first save. It must still be on after b is opened, or the
    // two saves would not run under the same setting.
    EXPECT_TRUE(ed.Action_LeftAlignChecked);
    fp = Props(SubtitleKind::Ass, TextEncoding::Utf8);
    ASSERT_TRUE(SaveObjectFile(ed, c, fp, false).Saved);
    // Compares the whole files line by line, head included. The input is now already split and
    // tagged, and must still give the same margin and a single tag.
    EXPECT_EQ(QString::fromUtf8(testsupport::ReadBytes(c)).split(U("\r\n")), QString::fromUtf8(testsupport::ReadBytes(b)).split(U("\r\n")));
    // Twice from the same document: no second "\a1".
    ASSERT_TRUE(SaveObjectFile(ed, c, fp, false).Saved);
    // A save can change the document in memory, as the SRT test further down shows for its items,
    // so the second save starts from whatever the first one left.
    EXPECT_EQ(QString::fromUtf8(testsupport::ReadBytes(c)).split(U("\r\n")), QString::fromUtf8(testsupport::ReadBytes(b)).split(U("\r\n")));
}

TEST_F(StyleServicesTest, SrtCarriesTheEntrysStyleAsCodesAgainstThePlayersDefault)
{
    const QString path = write(QStringLiteral("a.ass"),
                               Script("Style: Big,Arial,80,&H00FFFFFF,&H000000FF,&H00000000,&H80000000,-1,0,0,0,100,100,0,0,"
                                      "1,2,1,2,20,20,30,1\r\n",
                                      "Dialogue: 0,0:00:01.00,0:00:02.00,Big,,0,0,0,,a\r\n"));
    ASSERT_TRUE(OpenSourceFile(ed, path, 0, 0, -1));
    // With this on, the entry's style is written out as codes. The SRT test further down turns it
    // off, and its untagged entry stays plain.
    ed.EquivalentStyle = true;
    TFileProperties fp = Props(SubtitleKind::Srt, TextEncoding::Utf8);
    const QString srt = dir.filePath(QStringLiteral("a.srt"));
    ASSERT_TRUE(SaveObjectFile(ed, srt, fp, false).Saved);
    const QString text = QString::fromUtf8(testsupport::ReadBytes(srt));
    // 80 at 768 x 576 is 40 at the SRT's 384 x 288.
    EXPECT_TRUE(text.contains(U("{\\fnArial\\fs40"))) << text.toStdString();
}

TEST_F(StyleServicesTest, ReadingGivesUndefinedNamesTheDefaultStyleAtTheScriptsResolution)
{
    // Two ways to use a name the head lacks: Sign stands in an entry's style field, Note only in
    // an \r tag inside the text.
    const QString path = write(QStringLiteral("a.ass"),
                               Script(kDefaultStyle, "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,a\r\n"
                                                     "Dialogue: 0,0:00:03.00,0:00:04.00,Sign,,0,0,0,,b\r\n"
                                                     "Dialogue: 0,0:00:05.00,0:00:06.00,Default,,0,0,0,,{\\rNote}c\r\n"));
    ASSERT_TRUE(OpenSourceFile(ed, path, 0, 0, -1));
    const QStringList& head = ed.Doc.ScriptHeadList();
    // The added styles go in front of the existing one, in the order the entries use them. The
    // index 0 used below relies on this.
    EXPECT_EQ(ScriptStyleNames(head), QStringList({U("Sign"), U("Note"), U("Default")}));
    // The player's default style, sized for 384 x 288, doubled.
    TStyle expected = ScaleStyle(DefaultStyle(), 768, 576, true);
    // The whole style line is compared, name included, so the scaled default has to take the new
    // name first.
    expected.Name = U("Sign");
    EXPECT_EQ(GetStyleStr(head, U("Sign")), GetScriptStyleStr(expected, kAssScriptType, 0));
    const TStyle sign = GetScriptStyleRecord(head, 0).Style;
    EXPECT_EQ(sign.FontSize, 2 * DefaultStyle().FontSize);
    EXPECT_FLOAT_EQ(sign.Outline, 2 * DefaultStyle().Outline);
    QStringList undefined;
    // False means no name is left undefined, so the \rNote tag is covered as well as the style
    // field.
    EXPECT_FALSE(GetNoDefinedStyleNames(ed.Doc, undefined));

    // Written and read again, the styles stay.
    const QString written = dir.filePath(QStringLiteral("b.ass"));
    TFileProperties fp = Props(SubtitleKind::Ass, TextEncoding::Utf8);
    ASSERT_TRUE(SaveObjectFile(ed, written, fp, false).Saved);
    // A fresh editor shares no state with ed, so equal heads and items can only come from the
    // written file.
    ComposedEditor again(dir.filePath(QStringLiteral("tmp2")));
    ASSERT_TRUE(OpenSourceFile(again, written, 0, 0, -1));
    EXPECT_EQ(again.Doc.ScriptHeadList(), head);
    EXPECT_EQ(again.Doc.Items(), ed.Doc.Items());

    // Without the option the head stays as the file has it.
    ComposedEditor plain(dir.filePath(QStringLiteral("tmp3")));
    // Must be set before the file is opened. The first editor never touches it, so the styles
    // added above also show that it is on by default.
    plain.OpenCheckStyle = false;
    ASSERT_TRUE(OpenSourceFile(plain, path, 0, 0, -1));
    EXPECT_EQ(ScriptStyleNames(plain.Doc.ScriptHeadList()), QStringList({U("Default")}));
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(StyleServicesTest, AppendingBringsTheFilesStylesWithoutRenaming)
{
    ASSERT_TRUE(OpenSourceFile(
        ed, write(QStringLiteral("a.ass"), Script(kDefaultStyle, "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,a\r\n")),
        0, 0, -1));
    // Kept as a copy from before the append, to compare with the head afterwards.
    const QString defaultLine = GetStyleStr(ed.Doc.ScriptHeadList(), U("Default"));
    // This Default differs in size and colour from the one already loaded, so overwriting it would
    // show in the comparison below.
    const QString more = write(
        QStringLiteral("b.ass"),
        Script("Style: Default,Arial,20,&H0000FFFF,&H000000FF,&H00000000,&H80000000,0,0,0,0,100,100,0,0,1,2,1,2,"
               "20,20,30,1\r\n"
               "Style: Big,Arial,60,&H00FFFFFF,&H000000FF,&H00000000,&H80000000,0,0,0,0,100,100,0,0,1,2,1,2,20,20,"
               "30,1\r\n",
               "Dialogue: 0,0:00:01.00,0:00:02.00,Big,,0,0,0,,b\r\n"));
    // The ASSERT leaves only the lambda, not the test. The checks that follow read the appended
    // document, so the helper has to end with the command applied.
    testsupport::ExpectReversible(ed, [&] { ASSERT_TRUE(OpenSourceFile(ed, more, 0, 2, -1)); });
    const QStringList& head = ed.Doc.ScriptHeadList();
    EXPECT_EQ(ScriptStyleNames(head), QStringList({U("Big"), U("Default")}));
    EXPECT_EQ(GetStyleStr(head, U("Default")), defaultLine);
    EXPECT_EQ(GetScriptDialogFiled(ed.Doc.ScriptDialogList().last(), dfStyle), U("Big"));
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(StyleServicesTest, SrtOfAScriptCarriesItsTagsIntoTheSrtResolution)
{
    ASSERT_TRUE(OpenSourceFile(
        ed,
        write(QStringLiteral("a.ass"),
              Script(kDefaultStyle, "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,{\\pos(384,288)\\fs40\\bord2}a\r\n"
                                    "Dialogue: 0,0:00:03.00,0:00:04.00,Default,,0,0,0,,plain\r\n")),
        0, 0, -1));
    // Written as the document's own SRT: tags are kept, in 384 x 288.
    ed.EquivalentStyle = false;
    // The save target must equal the document's source name for this case, so it is set before the
    // save and then passed as the path.
    ed.Doc.SourceFileName = dir.filePath(QStringLiteral("a.srt"));
    TFileProperties fp = Props(SubtitleKind::Srt, TextEncoding::Utf8);
    ASSERT_TRUE(SaveObjectFile(ed, ed.Doc.SourceFileName, fp, false).Saved);
    // Both axes halve, 768 to 384 and 576 to 288: \pos(384,288) becomes (192,144), size 40 becomes
    // 20 and border 2 becomes 1.
    EXPECT_EQ(QString::fromUtf8(testsupport::ReadBytes(ed.Doc.SourceFileName)),
              U("1\r\n00:00:01,000 --> 00:00:02,000\r\n{\\pos(192,144)\\fs20\\bord1}a\r\n\r\n"
                "2\r\n00:00:03,000 --> 00:00:04,000\r\nplain\r\n"));
    // The save also changes the document: its items now hold the scaled tags, not the ones that
    // were read.
    EXPECT_EQ(ed.Doc.Items(), QStringList({U("{\\pos(192,144)\\fs20\\bord1}a"), U("plain")}));
    EXPECT_TRUE(boxes.shown().empty());
}

// The four steps share one document and build on each other, so their order is fixed: the rename
// gives Main, the insert puts Sign before it, and the delete removes Sign again.
TEST_F(StyleServicesTest, StyleOperationsUndoAsOneStep)
{
    ASSERT_TRUE(OpenSourceFile(
        ed,
        write(QStringLiteral("a.ass"),
              Script(kDefaultStyle, "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,{\\pos(10,20)}a{\\rDefault}b\r\n"
                                    "Dialogue: 0,0:00:03.00,0:00:04.00,Default,,0,0,0,,{\\fs30}c\r\n")),
        0, 0, -1));
    testsupport::ExpectReversible(ed, [&] {
        // The undo item is recorded before the change, since it has to hold the state to return
        // to. The later steps keep the same order.
        ed.UndoCommand(U("样式重命名：Default"), kUndoSnapshot, UndoItemKind::Snapshot);
        EXPECT_EQ(StyleReName(ed.Doc, U("Default"), U("Main")), 3);
    });
    testsupport::ExpectReversible(ed, [&] {
        ed.UndoCommand(U("分辨率"), kUndoSnapshot, UndoItemKind::Snapshot);
        // Styles in the head and tags in the entries are scaled by separate calls. One snapshot
        // covers both, so a single undo takes back the pair.
        ScaleScriptHeadStyles(ed.Doc, 2, 2, kAssScriptType, QString());
        // Each entry holds one tag that depends on the resolution, \pos(10,20) in the first and
        // \fs30 in the second.
        EXPECT_EQ(ScriptCmdScale(ed.Doc, 2, 2), 2);
    });
    testsupport::ExpectReversible(ed, [&] {
        // This kind of item stores the text of the head instead of a snapshot, joined before the
        // new style goes in.
        ed.UndoCommand(U("创建新样式：Sign"), ed.Doc.ScriptHeadList().join(U("\r\n")), UndoItemKind::ScriptHead);
        TStyle sign = GetScriptStyleRecord(ed.Doc.ScriptHeadList(), 0).Style;
        sign.Name = U("Sign");
        EXPECT_EQ(InsertScriptStyleRecord(ed.Doc, sign, true, true), U("Sign,Main"));
    });
    testsupport::ExpectReversible(ed, [&] {
        ed.UndoCommand(U("删除样式：Sign"), ed.Doc.ScriptHeadList().join(U("\r\n")), UndoItemKind::ScriptHead);
        // Index 0 is Sign, because the insert above placed it ahead of Main.
        EXPECT_TRUE(DeleteScriptStyleRecord(ed.Doc, 0));
    });
}

} // namespace
