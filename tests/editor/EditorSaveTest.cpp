// Saving the document: the bytes of SRT, text and LRC files in the five
// encodings, selected entries only, the working copy, the question about
// characters an ANSI code page lacks, refused and failed saves, and what a
// save changes in the document and the recent-file list.
#include "core/CodePages.h"
#include "core/FileProperties.h"
#include "core/FileRoutines.h"
#include "core/MsgBox.h"
#include "platform/Registry.h"
#include "editor/Editor.h"
#include "shell/Composition.h"
#include "editor/FileCommands.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "common/FullDisk.h"
#include "common/TestSupport.h"
#include "common/TestText.h"

using testsupport::ReadBytes;
using testsupport::ScriptedMsgBox;
using testsupport::WriteBytes;

namespace {

// Builds an SRT time line from a start and an end in milliseconds. TL(1000, 3500) gives
// "00:00:01,000 --> 00:00:03,500", so the tests can state times as plain numbers and still compare
// exact file bytes.
QString TL(int startMs, int endMs)
{
    // Each field is divided out first and then wrapped at 60 or 1000, and padded with zeros. For
    // 64000 ms the minutes are 64000 / 60000 % 60 = 1 and the seconds 64 % 60 = 4, which reads
    // 00:01:04,000. Hours are not wrapped.
    auto t = [](int ms) {
        return QStringLiteral("%1:%2:%3,%4")
            .arg(ms / 3600000, 2, 10, QLatin1Char('0'))
            .arg(ms / 60000 % 60, 2, 10, QLatin1Char('0'))
            .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
            .arg(ms % 1000, 3, 10, QLatin1Char('0'));
    };
    return t(startMs) + QStringLiteral(" --> ") + t(endMs);
}

// Sets the kind, encoding and code page, then passes the record through GetFileProperties twice,
// once by subtitle kind and once by encoding. The second call must take the result of the first,
// or what the first filled in would be lost.
TFileProperties Props(SubtitleKind kind, TextEncoding encoding, int codePage = 0)
{
    TFileProperties fp;
    fp.Subtitles = kind;
    fp.Encoding = encoding;
    fp.CodePage = codePage;
    fp = GetFileProperties(TFilePropertieName::Subtitles, fp);
    return GetFileProperties(TFilePropertieName::Encoding, fp);
}

// Gives each test its own temporary folder and an editor whose document already has a source name,
// a working-copy name under tmp and UTF-8 SRT properties. No entries are set here, so a test that
// saves text calls setEntries first. If an assertion in SetUp fails, the test body does not run.
class EditorSaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ed.SetTempDir(dir.filePath(QStringLiteral("tmp")));
        // These are names only; neither file exists yet. A save compares its target with them: the
        // source and the working copy keep their tags, while an SRT written under another name
        // loses them.
        ed.Doc.SourceFileName = path(QStringLiteral("source.srt"));
        ed.Doc.ModifyFileName = path(QStringLiteral("tmp/source.srt"));
        ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("tmp"))));
        ed.Doc.SubTitleFileProperties = Props(SubtitleKind::Srt, TextEncoding::Utf8);
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    // Fills the document with one text and one time line per entry, and gives each entry the plain
    // dialogue prefix. Callers pass lists of equal length. A failed assertion here leaves just
    // this helper, and the test that called it goes on.
    void setEntries(const QStringList& texts, const QStringList& times)
    {
        QStringList dialogs;
        for (int i = 0; i < texts.size(); ++i)
            dialogs << kDialoguePrefix;
        ASSERT_TRUE(ed.Doc.SetEntries(texts, times, dialogs));
    }

    // The folder is declared before the editor, so it is destroyed after it and its files are
    // still there while the editor shuts down.
    QTemporaryDir dir;
    ComposedEditor ed;
};

// The two-entry document of the byte tests and its SRT text.
const QStringList kTexts{U("中文\\NB"), QString()};
// The second entry has a time but no text. A whole save must still write it, with its number, its
// time line and an empty text line.
const QStringList kTimes{TL(1000, 3500), TL(4000, 5000)};
// A blank line follows each entry except the last of the document. The two line ends after the
// second time line are therefore the end of that line and the empty text, with no separator after
// them.
const char* const kSrtUtf8 = "1\r\n00:00:01,000 --> 00:00:03,500\r\n中文\r\nB\r\n\r\n"
                             "2\r\n00:00:04,000 --> 00:00:05,000\r\n\r\n";

// One row of the encoding table. The mark is the byte-order mark and stays empty where the
// encoding writes none; the name becomes the suffix of the test's name, so it must be made of
// letters and digits.
struct EncodingCase {
    const char* name;
    TextEncoding encoding;
    int codePage;
    QByteArray mark;
    QByteArray head; // the bytes of "1" CR LF
};

class EncodingSaveTest : public EditorSaveTest, public ::testing::WithParamInterface<EncodingCase> {};

// Saves the same two entries in one encoding and compares the whole file, byte for byte, with the
// mark followed by the expected body.
TEST_P(EncodingSaveTest, SrtBytes)
{
    const EncodingCase& c = GetParam();
    setEntries(kTexts, kTimes);
    const QString name = path(QStringLiteral("out.srt"));
    TFileProperties fp = Props(SubtitleKind::Srt, c.encoding, c.codePage);
    ScriptedMsgBox boxes;
    // The first flag tells whether the question about missing characters came up, the second
    // whether the file was written. Here each encoding can hold the text, so the save goes through
    // unasked.
    EXPECT_EQ(SaveObjectFile(ed, name, fp, false), (TSaveFileState{false, true}));
    EXPECT_TRUE(boxes.shown().empty());

    const QByteArray bytes = ReadBytes(name);
    // The start is checked first and ends the test if wrong, printing the first twelve bytes. A
    // wrong mark or byte order then shows up directly and not as a difference in the full dump.
    ASSERT_TRUE(bytes.startsWith(c.mark + c.head)) << bytes.left(12).toHex(' ').constData();
    const QString text = QString::fromUtf8(kSrtUtf8);
    QByteArray body;
    // The ANSI body is spelled out as bytes, D6 D0 for 中 and CE C4 for 文. The UTF-16 bodies come
    // from Qt encoders, which add no byte-order mark by default, so the mark can be put in front
    // below. Both UTF-8 cases share the default branch and differ in the mark alone.
    switch (c.encoding) {
    case TextEncoding::Ansi:
        body = QByteArray("1\r\n00:00:01,000 --> 00:00:03,500\r\n\xD6\xD0\xCE\xC4\r\nB\r\n\r\n"
                          "2\r\n00:00:04,000 --> 00:00:05,000\r\n\r\n");
        break;
    case TextEncoding::Utf16Le:
        body = QStringEncoder(QStringEncoder::Utf16LE).encode(text);
        break;
    case TextEncoding::Utf16Be:
        body = QStringEncoder(QStringEncoder::Utf16BE).encode(text);
        break;
    default:
        body = QByteArray(kSrtUtf8);
    }
    // Comparing hex text makes a failure readable, since the UTF-16 bodies contain zero bytes.
    EXPECT_EQ(bytes.toHex(' '), (c.mark + body).toHex(' '));
    // The file of the document's source keeps its text; nothing changed.
    EXPECT_EQ(ed.Doc.Items(), kTexts);
}

// The UTF-16 heads need an explicit length of 6, because QByteArray would otherwise stop at the
// first zero byte. In the big-endian head the literal is split after "\0", since "\01" would be
// read as a single octal escape.
INSTANTIATE_TEST_SUITE_P(
    FiveEncodings, EncodingSaveTest,
    ::testing::Values(EncodingCase{"AnsiGbk", TextEncoding::Ansi, 936, QByteArray(), QByteArray("1\r\n")},
                      EncodingCase{"Utf16LE", TextEncoding::Utf16Le, 0, QByteArray("\xFF\xFE"), QByteArray("1\0\r\0\n\0", 6)},
                      EncodingCase{"Utf16BE", TextEncoding::Utf16Be, 0, QByteArray("\xFE\xFF"), QByteArray("\0" "1\0\r\0\n", 6)},
                      EncodingCase{"Utf8Bom", TextEncoding::Utf8Bom, 0, QByteArray("\xEF\xBB\xBF"), QByteArray("1\r\n")},
                      EncodingCase{"Utf8", TextEncoding::Utf8, 0, QByteArray(), QByteArray("1\r\n")}),
    [](const auto& info) { return std::string(info.param.name); });

// Saves two of ten entries. They must be numbered 1 and 2 whatever their place in the document,
// and take their times from SecTimeList and not from the document's own list.
TEST_F(EditorSaveTest, SelectedEntriesNumberedWithoutGapsAndCallerTimes)
{
    QStringList texts, times;
    for (int i = 0; i < 10; ++i) {
        texts << QStringLiteral("t%1").arg(i + 1);
        times << TL(i * 2000, i * 2000 + 1000);
    }
    setEntries(texts, times);
    ed.Doc.Selection.SetSelected(2, true);
    ed.Doc.Selection.SetSelected(6, true);
    // The copy to a file fills SecTimeList itself: shifted times, one per entry.
    ed.Doc.SecTimeList.clear();
    // SecTimeList is indexed by the entry's place in the document, not by its place among the
    // selected ones. Entry 2 starts at 60000 + 2 * 2000 = 64000 ms, or 00:01:04,000, and entry 6
    // at 72000 ms, or 00:01:12,000.
    for (int i = 0; i < 10; ++i)
        ed.Doc.SecTimeList << TL(60000 + i * 2000, 60000 + i * 2000 + 1000);
    const QString name = path(QStringLiteral("part.srt"));
    TFileProperties fp = Props(SubtitleKind::Srt, TextEncoding::Utf8);
    EXPECT_TRUE(SaveObjectFile(ed, name, fp, true).Saved);
    // The file ends with a blank line here because t7 is not the document's last entry. When the
    // last entry is among those selected, as in the tag-stripping test, no blank line follows it.
    EXPECT_EQ(QString::fromUtf8(ReadBytes(name)),
              QStringLiteral("1\r\n00:01:04,000 --> 00:01:05,000\r\nt3\r\n\r\n"
                             "2\r\n00:01:12,000 --> 00:01:13,000\r\nt7\r\n\r\n"));
    // The shifted times were for the file alone; the document keeps its own.
    EXPECT_EQ(ed.Doc.TimeList(), times);
}

// A whole save must ignore whatever an earlier copy left in SecTimeList. The 9 s value planted
// here would show up in the file if it were used.
TEST_F(EditorSaveTest, WholeSaveWritesCurrentTimes)
{
    setEntries({U("a")}, {TL(1000, 2000)});
    ed.Doc.SecTimeList = QStringList{TL(9000, 9500)};
    TFileProperties fp = Props(SubtitleKind::Srt, TextEncoding::Utf8);
    ASSERT_TRUE(SaveObjectFile(ed, path(QStringLiteral("w.srt")), fp, false).Saved);
    EXPECT_EQ(QString::fromUtf8(ReadBytes(path(QStringLiteral("w.srt")))),
              QStringLiteral("1\r\n00:00:01,000 --> 00:00:02,000\r\na\r\n"));
}

// One row of the line-break table: the mode handed to CrSubClick and the text expected for that
// subtitle kind.
struct ModeCase {
    const char* name;
    SubtitleKind kind;
    int mode;
    const char* expected;
};

class LineBreakModeSaveTest : public EditorSaveTest, public ::testing::WithParamInterface<ModeCase> {};

// The first entry has two Chinese and two English lines, the second is a dialogue with dashes.
// Together they show which breaks a mode changes and which it keeps.
TEST_P(LineBreakModeSaveTest, BilingualEntry)
{
    const ModeCase& c = GetParam();
    setEntries({U("中文一\\N中文二\\NEnglish one\\NEnglish two"), U("-你好\\N-再见")},
               {TL(1000, 2000), TL(3000, 4000)});
    // The mode belongs to the document and not to the file properties, so it must be set before
    // the save.
    CrSubClick(ed, c.mode);
    const QString name = path(QStringLiteral("modes.out"));
    TFileProperties fp = Props(c.kind, TextEncoding::Utf8);
    ASSERT_TRUE(SaveObjectFile(ed, name, fp, false).Saved);
    EXPECT_EQ(QString::fromUtf8(ReadBytes(name)), U(c.expected));
}

// In SRT, modes 1 and 2 change just the breaks within one language: the break between Chinese and
// English and the one between dashed lines stay real line ends. Text files hold one entry per
// line, so breaks are written as \N or \n marks, and mode 2 joins everything with spaces, the
// dashed lines included.
INSTANTIATE_TEST_SUITE_P(
    SrtAndText, LineBreakModeSaveTest,
    ::testing::Values(
        ModeCase{"SrtHard", SubtitleKind::Srt, 0,
                 "1\r\n00:00:01,000 --> 00:00:02,000\r\n中文一\r\n中文二\r\nEnglish one\r\nEnglish two\r\n\r\n"
                 "2\r\n00:00:03,000 --> 00:00:04,000\r\n-你好\r\n-再见\r\n"},
        ModeCase{"SrtSoft", SubtitleKind::Srt, 1,
                 "1\r\n00:00:01,000 --> 00:00:02,000\r\n中文一\\n中文二\r\nEnglish one\\nEnglish two\r\n\r\n"
                 "2\r\n00:00:03,000 --> 00:00:04,000\r\n-你好\r\n-再见\r\n"},
        ModeCase{"SrtSpace", SubtitleKind::Srt, 2,
                 "1\r\n00:00:01,000 --> 00:00:02,000\r\n中文一 中文二\r\nEnglish one English two\r\n\r\n"
                 "2\r\n00:00:03,000 --> 00:00:04,000\r\n-你好\r\n-再见\r\n"},
        ModeCase{"TextHard", SubtitleKind::Text, 0, "中文一\\N中文二\\NEnglish one\\NEnglish two\r\n-你好\\N-再见\r\n"},
        ModeCase{"TextSoft", SubtitleKind::Text, 1, "中文一\\n中文二\\NEnglish one\\nEnglish two\r\n-你好\\N-再见\r\n"},
        ModeCase{"TextSpace", SubtitleKind::Text, 2, "中文一 中文二 English one English two\r\n-你好 -再见\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Another mode changes what the working copy would contain, so it must clear ModifySaved. Choosing
// mode 0 first leaves the flag set, since that changes nothing.
TEST_F(EditorSaveTest, ModeChangeMarksWorkingCopyOutOfDate)
{
    setEntries({U("a")}, {TL(0, 1000)});
    ed.Doc.ModifySaved = true;
    CrSubClick(ed, 0);
    EXPECT_TRUE(ed.Doc.ModifySaved);
    Action_SoftCrExecute(ed);
    EXPECT_FALSE(ed.Doc.ModifySaved);
    EXPECT_EQ(ed.Doc.CRType, 1);
    // The menu marks the chosen mode only.
    ed.Actions.UpdateAll();
    EXPECT_TRUE(ed.Actions.Find(QStringLiteral("Action_SoftCr"))->Checked);
    EXPECT_FALSE(ed.Actions.Find(QStringLiteral("Action_HardCr"))->Checked);
    EXPECT_FALSE(ed.Actions.Find(QStringLiteral("Action_HardBar"))->Checked);
}

// ---- characters the ANSI code page lacks ---------------------------------------

TEST_F(EditorSaveTest, UnmappableCharacterCancelWritesNothing)
{
    // The first entry fits page 1252 and the second does not, so the reported index has to be 1.
    // The target already has content, which shows whether a cancelled save touched it.
    setEntries({U("plain"), U("x中y")}, {TL(0, 1000), TL(2000, 3000)});
    const QString name = path(QStringLiteral("latin.srt"));
    ASSERT_TRUE(WriteBytes(name, "old file"));
    // A recent-file line is the path, code page, encoding name and subtitle name, joined by
    // asterisks.
    ed.OpenFileList = QStringList{name + QStringLiteral("*1252*ANSI*SubRip(SRT)")};
    TFileProperties fp = Props(SubtitleKind::Srt, TextEncoding::Ansi, 1252);
    QStringList places;
    // Each request is recorded as index and characters in one string, so "1中" means entry 1 and
    // the run 中.
    QObject::connect(&ed, &Editor::TextPlaceRequested,
                     [&places](int Index, const QString& Run) { places << QString::number(Index) + Run; });
    ScriptedMsgBox boxes({IDCANCEL});
    EXPECT_EQ(SaveObjectFile(ed, name, fp, false), (TSaveFileState{true, false}));
    EXPECT_EQ(ReadBytes(name), QByteArray("old file"));
    EXPECT_EQ(fp.Encoding, TextEncoding::Ansi);
    EXPECT_NE(ed.Doc.SubTitleFileProperties, fp);

    ASSERT_EQ(boxes.shown().size(), 1u);
    const auto& box = boxes.shown().front();
    EXPECT_EQ(box.caption, U("保存为") + GetCodePageName(1252));
    // The mask keeps the button and icon bits and drops higher ones, such as the choice of default
    // button.
    EXPECT_EQ(box.flags & 0xFF, MB_OKCANCEL | MB_ICONWARNING);
    EXPECT_TRUE(box.text.contains(U("” 的文本中含有代码页 “"))) << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(U("的字符 “中”(U+4E2D)。")));
    EXPECT_TRUE(box.text.endsWith(U("按“确定”将以 UTF-8 保存；按“取消”放弃保存。")));
    // The entry holding the character is shown.
    EXPECT_EQ(ed.Doc.Selection.ItemIndex(), 1);
    EXPECT_EQ(ed.Doc.Selection.SelectedIndexes(), QList<int>{1});
    EXPECT_EQ(places, QStringList{U("1中")});
}

// The properties are passed both ways: after OK the caller's record says UTF-8, matching the file.
// The code page stays 1252, and the file has no byte-order mark, so 中 is simply E4 B8 AD between x
// and y.
TEST_F(EditorSaveTest, UnmappableCharacterOkWritesUtf8)
{
    setEntries({U("x中y")}, {TL(0, 1000)});
    const QString name = path(QStringLiteral("latin.txt"));
    TFileProperties fp = Props(SubtitleKind::Text, TextEncoding::Ansi, 1252);
    ScriptedMsgBox boxes({IDOK});
    EXPECT_EQ(SaveObjectFile(ed, name, fp, false), (TSaveFileState{true, true}));
    EXPECT_EQ(ReadBytes(name), QByteArray("x\xE4\xB8\xADy\r\n"));
    EXPECT_EQ(fp.Encoding, TextEncoding::Utf8);
    EXPECT_EQ(fp.EncodingName, QStringLiteral("UTF-8"));
    EXPECT_EQ(fp.CodePage, 1252);
}

// A script is built line by line as it is written; in ANSI its characters
// are still checked against the page first.
TEST_F(EditorSaveTest, AnsiScriptIsCheckedBeforeItIsWritten)
{
    setEntries({U("plain"), U("x中y")}, {TL(0, 1000), TL(2000, 3000)});
    // The three blocks below share this file and depend on their order: the first writes it in
    // page 936, the second is cancelled and must leave those bytes, and the third replaces them
    // with UTF-8.
    const QString name = path(QStringLiteral("script.ass"));
    {
        TFileProperties fp = Props(SubtitleKind::Ass, TextEncoding::Ansi, 936);
        ScriptedMsgBox boxes;
        ASSERT_TRUE(SaveObjectFile(ed, name, fp, false).Saved);
        EXPECT_TRUE(boxes.shown().empty());
        const QByteArray bytes = ReadBytes(name);
        EXPECT_TRUE(bytes.startsWith("[Script Info]\r\n"));
        EXPECT_TRUE(bytes.endsWith(",x\xD6\xD0y\r\n")) << bytes.right(40).toStdString();
    }
    {
        TFileProperties fp = Props(SubtitleKind::Ass, TextEncoding::Ansi, 1252);
        ScriptedMsgBox boxes({IDCANCEL});
        EXPECT_EQ(SaveObjectFile(ed, name, fp, false), (TSaveFileState{true, false}));
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_TRUE(boxes.shown().front().text.contains(U("的字符 “中”(U+4E2D)。")));
        // The ending is still in page 936, so the check came before the file was opened for
        // writing.
        EXPECT_TRUE(ReadBytes(name).endsWith(",x\xD6\xD0y\r\n"));
    }
    {
        TFileProperties fp = Props(SubtitleKind::Ass, TextEncoding::Ansi, 1252);
        ScriptedMsgBox boxes({IDOK});
        EXPECT_EQ(SaveObjectFile(ed, name, fp, false), (TSaveFileState{true, true}));
        EXPECT_EQ(fp.Encoding, TextEncoding::Utf8);
        const QByteArray bytes = ReadBytes(name);
        EXPECT_TRUE(bytes.startsWith("[Script Info]\r\n"));
        EXPECT_TRUE(bytes.endsWith(",x\xE4\xB8\xADy\r\n"));
    }
}

// Page 0 stands for the system's ANSI page. The save puts the real number into the caller's
// record, and the expected bytes hold because that page is 936 in the test setup.
TEST_F(EditorSaveTest, AnsiCodePageZeroBecomesTheSystemPage)
{
    setEntries({U("中文")}, {TL(0, 1000)});
    TFileProperties fp = Props(SubtitleKind::Text, TextEncoding::Ansi, 0);
    ScriptedMsgBox boxes;
    ASSERT_TRUE(SaveObjectFile(ed, path(QStringLiteral("gbk.txt")), fp, false).Saved);
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(fp.CodePage, GetAnsiCodePage());
    ASSERT_EQ(GetAnsiCodePage(), 936);
    EXPECT_EQ(ReadBytes(path(QStringLiteral("gbk.txt"))), QByteArray("\xD6\xD0\xCE\xC4\r\n"));
}

// The working copy ignores the requested encoding, and UTF-8 can hold 中 although page 1252 cannot.
// The scripted answer is Cancel, so a question that did come up would stop the save and fail the
// test.
TEST_F(EditorSaveTest, WorkingCopyIsAlwaysUtf8WithMarkAndAsksNothing)
{
    setEntries({U("中")}, {TL(0, 1000)});
    for (TextEncoding encoding : {TextEncoding::Ansi, TextEncoding::Utf16Be}) {
        TFileProperties fp = Props(SubtitleKind::Srt, encoding, 1252);
        ScriptedMsgBox boxes({IDCANCEL});
        ASSERT_EQ(SaveObjectFile(ed, ed.Doc.ModifyFileName, fp, false), (TSaveFileState{false, true}));
        EXPECT_TRUE(boxes.shown().empty());
        EXPECT_EQ(ReadBytes(ed.Doc.ModifyFileName),
                  QByteArray("\xEF\xBB\xBF" "1\r\n00:00:00,000 --> 00:00:01,000\r\n\xE4\xB8\xAD\r\n"));
    }
}

// ---- refused and failed saves --------------------------------------------------

TEST_F(EditorSaveTest, EmptyDocumentWritesNothing)
{
    // No entries were set. The result is the default state with both flags false, and neither a
    // file nor a message box appears.
    TFileProperties fp = Props(SubtitleKind::Srt, TextEncoding::Utf8);
    ScriptedMsgBox boxes;
    EXPECT_EQ(SaveObjectFile(ed, path(QStringLiteral("none.srt")), fp, false), TSaveFileState{});
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("none.srt"))));
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(EditorSaveTest, ReadOnlyTargetIsRefused)
{
    setEntries({U("a")}, {TL(0, 1000)});
    const QString name = path(QStringLiteral("ro.srt"));
    ASSERT_TRUE(WriteBytes(name, "keep"));
    // All write permission is taken away. The save must refuse with one box and leave both the
    // content and the recent-file list as they were.
    QFile::setPermissions(name, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    ed.OpenFileList = QStringList{name + QStringLiteral("*0*UTF-8*SubRip(SRT)")};
    const QStringList recent = ed.OpenFileList;
    TFileProperties fp = Props(SubtitleKind::Srt, TextEncoding::Utf8);
    ScriptedMsgBox boxes;
    EXPECT_EQ(SaveObjectFile(ed, name, fp, false), TSaveFileState{});
    EXPECT_EQ(ReadBytes(name), QByteArray("keep"));
    EXPECT_EQ(ed.OpenFileList, recent);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown().front().caption, U("保存文件"));
    EXPECT_TRUE(boxes.shown().front().text.endsWith(U(" 已存在，而且具有只读属性。")));
}

TEST_F(EditorSaveTest, FailedWriteIsReportedAndKeepsOldFile)
{
    setEntries({U("a")}, {TL(0, 1000)});
    ed.Doc.ModifySaved = false;
    ed.Doc.SourceSaved = false;
    // A folder that does not exist, and a code page without a converter over
    // an existing file.
    const QString missing = path(QStringLiteral("no/such/folder/a.srt"));
    const QString existing = path(QStringLiteral("exists.srt"));
    ASSERT_TRUE(WriteBytes(existing, "old"));
    // The two cases fail at different stages: one cannot create its target, the other cannot
    // convert its text. The second must fail before the old file is replaced.
    struct Case {
        QString name;
        TFileProperties fp;
    } cases[] = {{missing, Props(SubtitleKind::Srt, TextEncoding::Utf8)}, {existing, Props(SubtitleKind::Srt, TextEncoding::Ansi, 12345)}};
    for (auto& c : cases) {
        ScriptedMsgBox boxes;
        EXPECT_EQ(SaveObjectFile(ed, c.name, c.fp, false), TSaveFileState{});
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown().front().caption, U("文件保存错误"));
        EXPECT_EQ(boxes.shown().front().flags & 0xFF, MB_ICONERROR);
    }
    // The save does not create missing folders. Both saved flags were false beforehand and must
    // not be set by a failure.
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_EQ(ReadBytes(existing), QByteArray("old"));
    EXPECT_FALSE(ed.Doc.ModifySaved);
    EXPECT_FALSE(ed.Doc.SourceSaved);
}

// A full disk refuses the save in every encoding: one error box naming the
// file and the reason, the old file as it was, and none of a save's
// bookkeeping (the recent-file line and the document's properties stay).
TEST_F(EditorSaveTest, AFullDiskIsReportedAndKeepsTheOldFile)
{
    setEntries({U("中文"), U("b")}, {TL(0, 1000), TL(1000, 2000)});
    const QString name = path(QStringLiteral("full.srt"));
    const QByteArray old("1\r\n00:00:00,000 --> 00:00:01,000\r\nold\r\n");
    ASSERT_TRUE(WriteBytes(name, old));
    ed.OpenFileList = QStringList{name + QStringLiteral("*0*UTF-8*SubRip(SRT)")};
    const TFileProperties before = ed.Doc.SubTitleFileProperties;
    for (const TFileProperties& target :
         {Props(SubtitleKind::Srt, TextEncoding::Ansi, 936), Props(SubtitleKind::Srt, TextEncoding::Utf8Bom),
          Props(SubtitleKind::Ass, TextEncoding::Utf16Le), Props(SubtitleKind::Text, TextEncoding::Utf8)}) {
        SCOPED_TRACE(target.EncodingName.toStdString() + " " + target.SubtitleName.toStdString());
        // The lambda asserts nothing itself but returns its findings as text: first whether the
        // file was saved, then one line per box, then a line if bookkeeping was done. A correct
        // refusal gives exactly two lines, which also means the box text contains no line break.
        const QByteArray answer = testsupport::OnAFullDisk([&] {
            ScriptedMsgBox boxes;
            // Each save gets a fresh copy, because SaveObjectFile may change the record it is
            // given.
            TFileProperties fp = target;
            const TSaveFileState state = SaveObjectFile(ed, name, fp, false);
            QStringList said{state.Saved ? U("saved") : U("not saved")};
            for (const auto& box : boxes.shown())
                said << box.caption + U(" ") + box.text;
            if (ed.Doc.SubTitleFileProperties != before || ed.OpenFileList.first() != name + U("*0*UTF-8*SubRip(SRT)"))
                said << U("bookkeeping done");
            return said.join(u'\n').toUtf8();
        });
        const QStringList said = QString::fromUtf8(answer).split(u'\n');
        ASSERT_EQ(said.size(), 2) << answer.toStdString();
        EXPECT_EQ(said[0], U("not saved"));
        EXPECT_TRUE(said[1].startsWith(U("文件保存错误 ") + ShortenPath(name) + U(":"))) << said[1].toStdString();
        EXPECT_GT(said[1].size(), (U("文件保存错误 ") + ShortenPath(name) + U(":")).size()) << "the reason is given";
        EXPECT_EQ(ReadBytes(name).toStdString(), old.toStdString());
        // Hidden files are listed too, so a partly written temporary file left beside the target
        // would be found.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("full.srt")});
    }
}

// ---- what a save changes ---------------------------------------------------------

TEST_F(EditorSaveTest, SrtToAnotherFileStripsTagsOnlyAfterAWholeSave)
{
    const QStringList texts{U("{\\an8}top"), U("<i>b</i>")};
    setEntries(texts, {TL(0, 1000), TL(2000, 3000)});
    // With this off, an SRT under another name loses both the {\an8} code and the <i> pair.
    ed.EquivalentStyle = false;
    const QString expected = QStringLiteral("1\r\n00:00:00,000 --> 00:00:01,000\r\ntop\r\n\r\n"
                                            "2\r\n00:00:02,000 --> 00:00:03,000\r\nb\r\n");
    // The copy of selected entries leaves the document as it is.
    ed.Doc.Selection.SetSelected(0, true);
    // Both entries are selected, so the copy contains the same text as a whole save and one
    // expected string serves all three files.
    ed.Doc.Selection.SetSelected(1, true);
    TFileProperties fp = Props(SubtitleKind::Srt, TextEncoding::Utf8);
    ASSERT_TRUE(SaveObjectFile(ed, path(QStringLiteral("copy.srt")), fp, true).Saved);
    EXPECT_EQ(QString::fromUtf8(ReadBytes(path(QStringLiteral("copy.srt")))), expected);
    EXPECT_EQ(ed.Doc.Items(), texts);
    // The document's own file and its working copy keep the tags.
    ASSERT_TRUE(SaveObjectFile(ed, ed.Doc.SourceFileName, fp, false).Saved);
    EXPECT_TRUE(QString::fromUtf8(ReadBytes(ed.Doc.SourceFileName)).contains(U("{\\an8}top")));
    // A whole copy in another file (one for another program) leaves them too.
    ASSERT_TRUE(SaveObjectFile(ed, path(QStringLiteral("copy2.srt")), fp, false).Saved);
    EXPECT_EQ(QString::fromUtf8(ReadBytes(path(QStringLiteral("copy2.srt")))), expected);
    EXPECT_EQ(ed.Doc.Items(), texts);
    // A save that makes another file the document's: the document now
    // matches what was written.
    ASSERT_TRUE(SaveObjectFile(ed, path(QStringLiteral("other.srt")), fp, false, {.BecomesDocument = true}).Saved);
    EXPECT_EQ(QString::fromUtf8(ReadBytes(path(QStringLiteral("other.srt")))), expected);
    EXPECT_EQ(ed.Doc.Items(), (QStringList{U("top"), U("b")}));
}

// With LrcToSrt set, the preview code is put in front of the text in the working copy, so "la" is
// written as "{\an5}la".
TEST_F(EditorSaveTest, LrcWorkingCopyAsSrtCarriesPreviewCode)
{
    setEntries({U("la")}, {TL(0, 1000)});
    ed.LrcTagsCode = U("{\\an5}");
    TFileProperties fp = Props(SubtitleKind::Srt, TextEncoding::Utf8);
    ASSERT_TRUE(SaveObjectFile(ed, ed.Doc.ModifyFileName, fp, false, {.LrcToSrt = true}).Saved);
    EXPECT_EQ(ReadBytes(ed.Doc.ModifyFileName),
              QByteArray("\xEF\xBB\xBF" "1\r\n00:00:00,000 --> 00:00:01,000\r\n{\\an5}la\r\n"));
}

// An entry without length keeps its lyric, written at its start; only one
// with nothing to show is left out, and selected.
TEST_F(EditorSaveTest, LrcSetsReTagAndSelectsEntriesLeftOut)
{
    // The four entries cover a normal one, one without length but with text, one with neither
    // length nor text, and a normal one after it. Just the third may be left out.
    setEntries({U("a"), U("zero"), QString(), U("b")},
               {TL(1000, 3000), TL(4000, 4000), TL(4500, 4500), TL(5000, 6000)});
    // With blank lines off, nothing is written for the gap between 3 s, where the first entry
    // ends, and 4 s.
    ed.LrcBlankLine = false;
    ed.LrcMultiTags = false;
    ed.Doc.SetLrcIDtagsList(QStringList{U("[ti: Song]"), U("[re: other]")});
    ed.Doc.Selection.SetSelected(0, true);
    const QString name = path(QStringLiteral("song.lrc"));
    TFileProperties fp = Props(SubtitleKind::Lrc, TextEncoding::Utf8Bom);
    ASSERT_TRUE(SaveObjectFile(ed, name, fp, false, {.BecomesDocument = true}).Saved);
    EXPECT_EQ(ReadBytes(name),
              QByteArray("\xEF\xBB\xBF[ti: Song]\r\n[re: Lumetra 9.1]\r\n[00:01.00]a\r\n[00:04.00]zero\r\n"
                         "[00:05.00]b\r\n"));
    // The [re:] tag is replaced in the document's own list as well as in the file, while the title
    // tag stays.
    EXPECT_EQ(ed.Doc.LrcIDtagsList(), (QStringList{U("[ti: Song]"), U("[re: Lumetra 9.1]")}));
    // Entry 0 was selected before the save. The selection is replaced, not extended, so it points
    // at the dropped entry alone.
    EXPECT_EQ(ed.Doc.Selection.SelectedIndexes(), QList<int>{2});
}

TEST_F(EditorSaveTest, RecentFileEntryAndDocumentPropertiesFollowTheSave)
{
    setEntries({U("a")}, {TL(0, 1000)});
    const QString name = path(QStringLiteral("recent.srt"));
    // The file is already listed with another encoding. Its line must be rewritten in place, from
    // 936*ANSI to 0*UTF-16 LE, and the change signalled once.
    ed.OpenFileList = QStringList{name + QStringLiteral("*936*ANSI*SubRip(SRT)"), U("/x/old.srt*0*UTF-8*SubRip(SRT)")};
    int menu = 0;
    QObject::connect(&ed, &Editor::OpenFileListChanged, [&menu] { ++menu; });
    // A copy in that file updates its entry but leaves the document's kind.
    const TFileProperties own = ed.Doc.SubTitleFileProperties;
    TFileProperties fp = Props(SubtitleKind::Srt, TextEncoding::Utf16Le);
    ASSERT_TRUE(SaveObjectFile(ed, name, fp, false).Saved);
    EXPECT_EQ(ed.OpenFileList.first(), name + QStringLiteral("*0*UTF-16 LE*SubRip(SRT)"));
    EXPECT_EQ(menu, 1);
    EXPECT_EQ(ed.Doc.SubTitleFileProperties, own);
    // Saved as the document's file, it is the document's kind.
    ASSERT_TRUE(SaveObjectFile(ed, name, fp, false, {.BecomesDocument = true}).Saved);
    EXPECT_EQ(ed.Doc.SubTitleFileProperties, fp);
    // The list is also stored in the registry, with the first line under SubTitleFile0.
    Registry reg;
    ASSERT_TRUE(reg.OpenKeyReadOnly(QStringLiteral("Software\\Lumetra\\OpenFiles")));
    EXPECT_EQ(reg.ReadString(QStringLiteral("SubTitleFile0")), ed.OpenFileList.first());

    // A batch run leaves the list and the document's properties alone.
    ed.SetBatch(true);
    const TFileProperties before = ed.Doc.SubTitleFileProperties;
    TFileProperties fp2 = Props(SubtitleKind::Srt, TextEncoding::Utf8);
    ASSERT_TRUE(SaveObjectFile(ed, name, fp2, false).Saved);
    EXPECT_EQ(ed.Doc.SubTitleFileProperties, before);
    // The batch save wrote UTF-8, yet the line still says UTF-16 LE, so the list was not touched.
    EXPECT_EQ(ed.OpenFileList.first(), name + QStringLiteral("*0*UTF-16 LE*SubRip(SRT)"));
}

} // namespace

namespace {

// The code-page menu: a page every text fits is taken for ANSI saving; one
// that lacks a character shows that entry and is refused.
TEST_F(EditorSaveTest, CodePageMenuTakesOnlyAPageTheTextsFit)
{
    setEntries({U("plain"), U("中文 text"), U("€")}, {TL(0, 1000), TL(1000, 2000), TL(2000, 3000)});
    ed.Doc.SubTitleFileProperties.CodePage = 936;
    const QStringList list = MakeCodePageList();
    // Returns the index of the list line for the document's current page, or -1 if the list has
    // none, as with the empty list at the end.
    const int gbk = CodePageSubClick(ed, list);
    ASSERT_GE(gbk, 0);
    EXPECT_EQ(CodePageOfListLine(list.at(gbk)), 936);

    int shown = -1;
    QString run;
    QObject::connect(&ed, &Editor::TextPlaceRequested, [&](int i, const QString& r) {
        shown = i;
        run = r;
    });
    testsupport::ScriptedMsgBox box;
    EXPECT_FALSE(CodePageItemClick(ed, 1252));
    EXPECT_EQ(ed.Doc.SubTitleFileProperties.CodePage, 936);
    EXPECT_EQ(shown, 1);
    // The signal carries the whole run of neighbouring characters the page lacks, 中文, while the
    // message box names just the first, U+4E2D.
    EXPECT_EQ(run, U("中文"));
    EXPECT_EQ(ed.Doc.Selection.ItemIndex(), 1);
    EXPECT_EQ(ed.Doc.Selection.SelectedIndexes(), QList<int>{1});
    ASSERT_EQ(box.shown().size(), 1u);
    EXPECT_TRUE(box.shown()[0].caption.startsWith(U("ANSI代码页：")));
    EXPECT_TRUE(box.shown()[0].text.endsWith(U("”(U+4E2D)。 不能指定为该代码页!")));

    // Once the texts are plain Latin letters, the same call succeeds and the document takes page
    // 1252.
    ed.Doc.SetItem(1, U("text"));
    ed.Doc.SetItem(2, U("e"));
    EXPECT_TRUE(CodePageItemClick(ed, 1252));
    EXPECT_EQ(ed.Doc.SubTitleFileProperties.CodePage, 1252);
    EXPECT_EQ(CodePageSubClick(ed, {}), -1);
}

} // namespace
