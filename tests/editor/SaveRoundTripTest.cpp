// A document written in every kind and encoding reads back as the same
// entry texts and time lines; a script opened and saved unchanged is the
// same file.
#include "core/FileProperties.h"
#include "core/MsgBox.h"
#include "editor/Editor.h"
#include "shell/Composition.h"
#include "editor/FileCommands.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "common/TestSupport.h"
#include "common/TestText.h"

namespace {

const QString kBlank = QStringLiteral("00:00:00,000 --> 00:00:00,000");

struct Fixture {
    QStringList texts;
    QStringList times;
};

// What each kind carries: SRT every line and millisecond; LRC one line per
// entry, starts in hundredths and ends 100 ms before the next start (5 s
// after the last); plain text the texts alone.
Fixture FixtureOf(int kind)
{
    switch (kind) {
    case 1:
        return {{U("这是一个中文字幕的测试\\NSecond line"), U("{\\an8}第二条字幕"), U("Third, with <i>tags</i>")},
                {U("00:00:01,000 --> 00:00:03,456"), U("00:00:04,000 --> 00:00:05,000"),
                 U("01:02:03,004 --> 01:02:05,678")}};
    case 4:
        return {{U("这是一个中文字幕的测试"), U("Second line here"), U("第三行歌词")},
                {U("00:00:01,000 --> 00:00:02,900"), U("00:00:03,000 --> 00:00:05,900"),
                 U("00:00:06,000 --> 00:00:11,000")}};
    default:
        return {{U("这是一个中文字幕的测试\\NSecond"), U("Only English"), U("第三行")}, {kBlank, kBlank, kBlank}};
    }
}

class SaveRoundTripTest : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(SaveRoundTripTest, ReadsBackTheSameLists)
{
    const auto [kind, encoding] = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("w"))));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("r"))));
    testsupport::ScriptedMsgBox boxes;

    const Fixture f = FixtureOf(kind);
    ComposedEditor writer(dir.filePath(QStringLiteral("w")));
    QStringList dialogs;
    for (int i = 0; i < f.texts.size(); ++i)
        dialogs << kDialoguePrefix;
    ASSERT_TRUE(writer.Doc.SetEntries(f.texts, f.times, dialogs));
    TFileProperties fp;
    fp.Subtitles = SubtitleKind(kind);
    fp.Encoding = TextEncoding(encoding);
    fp.CodePage = encoding == 0 ? 936 : 0;
    fp = GetFileProperties(TFilePropertieName::Subtitles, fp);
    fp = GetFileProperties(TFilePropertieName::Encoding, fp);
    writer.Doc.SubTitleFileProperties = fp;
    const QString name = dir.filePath(QStringLiteral("round") + fp.ExtName.mid(1));
    writer.Doc.SourceFileName = name;
    ASSERT_TRUE(SaveObjectFile(writer, name, fp, false).Saved);

    ComposedEditor reader(dir.filePath(QStringLiteral("r")));
    if (kind == 5) {
        // Plain text is read as the texts of the entries already there.
        ASSERT_TRUE(reader.Doc.SetEntries(QStringList(f.texts.size(), QString()), f.times, dialogs));
        ASSERT_TRUE(OpenSourceFile(reader, name, 0, 4, -1));
    } else {
        ASSERT_TRUE(OpenSourceFile(reader, name, 0, 0, -1));
        EXPECT_EQ(reader.Doc.SubTitleFileProperties.Subtitles, SubtitleKind(kind));
        EXPECT_EQ(reader.Doc.SubTitleFileProperties.Encoding, TextEncoding(encoding));
    }
    EXPECT_EQ(reader.Doc.Items(), f.texts);
    EXPECT_EQ(reader.Doc.TimeList(), f.times);
    EXPECT_TRUE(boxes.shown().empty()) << boxes.shown().front().text.toStdString();
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<int, int>>& Info)
{
    static const char* const kinds[] = {"", "Srt", "", "", "Lrc", "Text"};
    static const char* const encodings[] = {"Ansi", "Utf16LE", "Utf16BE", "Utf8Bom", "Utf8"};
    return std::string(kinds[std::get<0>(Info.param)]) + encodings[std::get<1>(Info.param)];
}

INSTANTIATE_TEST_SUITE_P(KindsAndEncodings, SaveRoundTripTest,
                         ::testing::Combine(::testing::Values(1, 4, 5), ::testing::Range(0, 5)), CaseName);

// The head of a script keeps its comments, the values this program does
// not know and the absence of those it does not need; a value changed
// through the program is rewritten in its place. Comment lines stay among
// the dialogue lines where they stood, and sections of other tools where
// they stood.
TEST(ScriptSaveRoundTrip, AnUnchangedAssScriptIsWrittenByteForByte)
{
    const struct {
        const char* fixture;
        const char* title;
    } cases[] = {
        {"head_kept.ass", "Title: Head kept"},
        {"comments_between.ass", "Title: Comments in place"},
        {"other_sections.ass", "Title: Other sections"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        QTemporaryDir dir;
        ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("t"))));
        testsupport::ScriptedMsgBox boxes;
        const QString fixture = testsupport::FixturePath(QString::fromLatin1(c.fixture));
        const QString name = dir.filePath(QStringLiteral("a.ass"));
        ASSERT_TRUE(QFile::copy(fixture, name));
        ComposedEditor ed(dir.filePath(QStringLiteral("t")));
        ASSERT_TRUE(OpenSourceFile(ed, name, 0, 0, -1));
        ASSERT_TRUE(SaveObjectFile(ed, name, ed.Doc.SubTitleFileProperties, false).Saved);
        EXPECT_EQ(testsupport::ReadBytes(name).toStdString(), testsupport::ReadBytes(fixture).toStdString());

        QStringList head = ed.Doc.ScriptHeadList();
        head.replaceInStrings(QString::fromLatin1(c.title), QStringLiteral("Title: Renamed"));
        ed.Doc.SetScriptHeadList(head);
        ASSERT_TRUE(SaveObjectFile(ed, name, ed.Doc.SubTitleFileProperties, false).Saved);
        EXPECT_EQ(testsupport::ReadBytes(name).toStdString(),
                  testsupport::ReadBytes(fixture).replace(c.title, "Title: Renamed").toStdString());
        EXPECT_TRUE(boxes.shown().empty());
    }
}

} // namespace
