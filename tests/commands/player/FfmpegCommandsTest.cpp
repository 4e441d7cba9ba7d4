// The ffmpeg jobs' side of the document: enabled only for SRT, SSA and ASS
// with ffmpeg there; the subtitle file handed to ffmpeg is the document in
// UTF-8 with "\kt" as "\K", and the document keeps its file, encoding and
// texts.
#include "commands/player/FfmpegCommands.h"

#include "core/MsgBox.h"
#include "editor/Editor.h"
#include "editor/FileCommands.h"
#include "platform/Registry.h"
#include "shell/Composition.h"

#include "common/ScriptedHost.h"
#include "common/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

using testsupport::ScriptedMsgBox;

// Each test gets its own folder, which holds the opened files, the temp folder and the settings
// store, so no test sees what another one left.
class FfmpegCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        QDir().mkpath(tmp.path() + QStringLiteral("/temp"));
        ed = std::make_unique<ComposedEditor>(tmp.path() + QStringLiteral("/temp"));
        ed->SetHosts(testsupport::HostsOf(host));
        // The trailing slash is part of the value: the file expected below is this path with the
        // name put straight after it.
        ed->Paths.TempDir = tmp.path() + QStringLiteral("/temp/");
    }
    void TearDown() override { ed.reset(); }
    QString Path(const QString& Name) const { return tmp.path() + QLatin1Char('/') + Name; }
    // Writes the bytes to a file and opens it as the document. A failed ASSERT here leaves only
    // this helper, not the test that called it, so the test goes on with whatever document it had.
    void Open(const QString& Name, const QByteArray& Bytes)
    {
        ASSERT_TRUE(testsupport::WriteBytes(Path(Name), Bytes));
        // Two OK answers are ready for boxes raised while opening. They apply only until this
        // function returns.
        ScriptedMsgBox box({IDOK, IDOK});
        ASSERT_TRUE(OpenSourceFile(*ed, Path(Name), 0, 0, 0));
    }

    QTemporaryDir tmp;
    // Must stay below tmp, since members are initialised in the order they are declared and this
    // one uses its path.
    RegistryFolderScope store{tmp.path() + QStringLiteral("/store")};
    testsupport::ScriptedHost host;
    std::unique_ptr<Editor> ed;
};

// The one Dialogue line carries the karaoke tag in both cases, \kt and \KT, and the bytes have no
// byte order mark, so the mark found in the saved file was added by the save.
const QByteArray kAss = "[Script Info]\r\nScriptType: v4.00+\r\nPlayResX: 640\r\nPlayResY: 360\r\n\r\n"
                        "[V4+ Styles]\r\nFormat: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, "
                        "OutlineColour, BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, "
                        "Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding\r\n"
                        "Style: Default,Arial,20,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,"
                        "2,2,2,10,10,10,1\r\n\r\n"
                        "[Events]\r\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n"
                        "Dialogue: 0,0:00:00.50,0:00:01.80,Default,,0,0,0,,{\\kt20}唱{\\KT30}歌\r\n";

TEST_F(FfmpegCommandsTest, TheSubtitleFileForFfmpeg)
{
    Open(QStringLiteral("song.ass"), kAss);
    ed->Paths.ffmpegExe = QStringLiteral("/bin/sh");
    // Taken before the save, to show that neither the UTF-8 encoding nor the changed tags of the
    // temporary file reach the document.
    const TFileProperties before = ed->Doc.SubTitleFileProperties;
    const QStringList texts = ed->Doc.Items();
    const QString file = SaveSubTitleToTempDir(*ed, QStringLiteral("SubTitle01.ass"));
    ASSERT_EQ(file, tmp.path() + QStringLiteral("/temp/SubTitle01.ass"));
    const QByteArray bytes = testsupport::ReadBytes(file);
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    const QString text = QString::fromUtf8(bytes);
    // Both spellings become \K and keep their numbers: \kt20 turns into \K20 and \KT30 into \K30.
    EXPECT_TRUE(text.contains(QString::fromUtf8("{\\K20}唱{\\K30}歌"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("PlayResX: 640")));
    // The document is as it was.
    EXPECT_EQ(ed->Doc.SubTitleFileProperties, before);
    EXPECT_EQ(ed->Doc.Items(), texts);
    EXPECT_EQ(ed->Doc.SourceFileName, Path(QStringLiteral("song.ass")));
    // The size comes from PlayResX and PlayResY in the script head, as this test opens no film.
    EXPECT_EQ(SubtitleVideoSize(*ed), QStringLiteral("640x360"));
}

TEST_F(FfmpegCommandsTest, EnabledForTimedTextKindsWithFfmpeg)
{
    struct Case {
        const char* name;
        const char* file;
        QByteArray bytes;
        QString ffmpeg;
        bool enabled;
    };
    const QByteArray srt = "1\r\n00:00:01,000 --> 00:00:02,000\r\nhello\r\n\r\n";
    const QByteArray lrc = "[00:01.00]hello\r\n[00:02.00]world\r\n";
    // Each refused case changes one thing from an accepted one: LRC keeps the working path and
    // changes the kind, the last two keep SRT and change the path. An existing program is enough
    // for the path, so the shell does for ffmpeg.
    const Case cases[] = {
        {"ASS", "a.ass", kAss, QStringLiteral("/bin/sh"), true},
        {"SRT", "a.srt", srt, QStringLiteral("/bin/sh"), true},
        {"LRC", "a.lrc", lrc, QStringLiteral("/bin/sh"), false},
        {"no ffmpeg", "b.srt", srt, QStringLiteral("/no/such/ffmpeg"), false},
        {"ffmpeg not set", "c.srt", srt, QString(), false},
    };
    // All cases open in the same editor, so the answer must follow the current document: SRT comes
    // again after LRC.
    for (const Case& c : cases) {
        Open(QString::fromUtf8(c.file), c.bytes);
        // The path stays in the editor from one pass to the next, so each case sets its own.
        ed->Paths.ffmpegExe = c.ffmpeg;
        EXPECT_EQ(FfmpegJobsEnabled(*ed), c.enabled) << c.name;
    }
}

} // namespace
