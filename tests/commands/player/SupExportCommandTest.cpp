// The SUP export's side of the document: the list positions searched by
// number, the choice that follows the playing film, the stored choice, and
// the export, which hands the working copy to the exporter and counts only
// a file the exporter really wrote.
#include "commands/player/SupExportCommand.h"

#include "core/ConsoleRunner.h"
#include "core/MsgBox.h"
#include "editor/Editor.h"
#include "editor/FileCommands.h"
#include "platform/Registry.h"
#include "shell/Composition.h"

#include "common/ScriptedHost.h"
#include "common/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(SupExportCommand, ListPositionsByNumber)
{
    // Format chooses the list to search, and -1 means that no item fits. A rate may be slightly
    // off: 23.9765 differs from 23.976 by 0.0005 and is found, 23.978 differs by 0.002 and is not.
    const struct {
        bool Format;
        double Para;
        int Index;
    } cases[] = {
        {true, 1080, 3}, // the interlaced item comes first
        {true, 720, 4},
        {true, 480, 0},
        {true, 576, 1},
        {true, 1079, -1},
        {false, 23.976, 0},
        {false, 23.9765, 0}, // within 0.001
        {false, 23.978, -1},
        {false, 25, 2},
        {false, 29.97, 3},
        {false, 59.94, 6},
        {false, 60, 7},
        {false, 0, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetFramComBoxItemIndex(c.Format ? SupFormatItems() : SupRateItems(), c.Para), c.Index)
            << (c.Format ? "format " : "rate ") << c.Para;
}

class SupExportCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        QDir().mkpath(tmp.path() + QStringLiteral("/temp"));
        ed = std::make_unique<ComposedEditor>(tmp.path() + QStringLiteral("/temp"));
        ed->SetHosts(testsupport::HostsOf(host));
        ed->Paths.TempDir = tmp.path() + QStringLiteral("/temp/");
    }
    void TearDown() override { ed.reset(); }
    QString Path(const QString& Name) const { return tmp.path() + QLatin1Char('/') + Name; }
    // A stand-in exporter: a shell script with Body.
    QString Exporter(const char* Body)
    {
        // The name is fixed, so each call overwrites the script before it and only the latest one
        // exists.
        const QString path = Path(QStringLiteral("exporter"));
        if (!testsupport::WriteBytes(path, QByteArray("#!/bin/sh\n") + Body + "\n"))
            return QString();
        // A newly written file is not executable, and the script could not be started without
        // this.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    QTemporaryDir tmp;
    // Keeps the stored choice inside the test's own folder, so the first read in a test finds
    // nothing stored.
    RegistryFolderScope store{tmp.path() + QStringLiteral("/store")};
    testsupport::ScriptedHost host;
    std::unique_ptr<Editor> ed;
};

TEST_F(SupExportCommandTest, TheChoiceStoredOrOfThePlayingFilm)
{
    // Nothing has been written yet, so these are the defaults: position 5 for the format and 0 for
    // the rate.
    EXPECT_EQ(ReadSupChoice().FramFormat, 5);
    EXPECT_EQ(ReadSupChoice().FramRate, 0);
    WriteSupChoice({5, 2});
    const SupChoice stored = ReadSupChoice();
    EXPECT_EQ(stored.FramFormat, 5);
    EXPECT_EQ(stored.FramRate, 2);
    // No film: the stored choice.
    EXPECT_EQ(SupChoiceForFilm(*ed, stored).FramFormat, 5);

    // The stored choice is {5, 2}, so the last film shows that a rate that fits nothing falls back
    // to the default 0 and not to the stored 2. The tolerance matters for 59.94f, which as a float
    // is not exactly the list's 59.94.
    const struct {
        int Height;
        float Fps;
        int Format;
        int Rate;
    } films[] = {
        {1080, 25.0f, 3, 2},  // "1080i", "25.0"
        {720, 59.94f, 4, 6},
        {1088, 12.5f, 5, 0},  // nothing fits: "1080p", "23.976"
    };
    // From here on the film's height and rate decide. While this was false the stored choice came
    // back unchanged.
    host.PlayerOpen = true;
    for (const auto& f : films) {
        ed->PlayMedia.PlayResY = f.Height;
        ed->PlayMedia.Fps = f.Fps;
        const SupChoice c = SupChoiceForFilm(*ed, stored);
        EXPECT_EQ(c.FramFormat, f.Format) << f.Height;
        EXPECT_EQ(c.FramRate, f.Rate) << f.Fps;
    }
    // A stored position outside the lists reads as the default.
    Registry reg;
    ASSERT_TRUE(reg.OpenKey(Spp2PgsKey(), true));
    // 7 is a good position in the rate list (60) but not in the format list, so each value has to
    // be checked against its own list.
    reg.WriteInteger(QStringLiteral("FramFormat"), 7);
    reg.WriteInteger(QStringLiteral("FramRate"), -1);
    EXPECT_EQ(ReadSupChoice().FramFormat, 5);
    EXPECT_EQ(ReadSupChoice().FramRate, 0);
}

TEST_F(SupExportCommandTest, OnlyAFileTheExporterWroteCounts)
{
    ASSERT_TRUE(testsupport::WriteBytes(Path(QStringLiteral("a.srt")),
                                        "1\r\n00:00:01,000 --> 00:00:02,000\r\nline\r\n"));
    {
        testsupport::ScriptedMsgBox box({IDOK, IDOK});
        ASSERT_TRUE(OpenSourceFile(*ed, Path(QStringLiteral("a.srt")), 0, 0, 0));
    }
    const QString out = Path(QStringLiteral("a.sup"));
    // The exporter sees the switches and the working copy.
    const struct {
        const char* Name;
        // The arguments are -i, the working copy, -s, a number, -r, a number, the output file and
        // -v63. So $2 is the file to read and $7 the one to write. The first script writes its
        // arguments there and appends the working copy.
        const char* Script;
        bool Exported;
    } cases[] = {
        {"the exporter writes the file", "echo \"$@\" > \"$7\"; cat \"$2\" >> \"$7\"", true},
        {"the exporter fails after writing", "echo x > \"$7\"; exit 2", false},
        {"the exporter writes nothing", "exit 0", false},
        {"the exporter leaves an empty file", ": > \"$7\"", false},
        {"no exporter", nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // A file left by the case before would make an exporter that writes nothing look
        // successful.
        QFile::remove(out);
        // Both flags start false, so a save of the working copy that marked the document as saved
        // would show up in the checks after the export.
        ed->Doc.SourceSaved = false;
        ed->Doc.ModifySaved = false;
        const QString exporter = c.Script ? Exporter(c.Script) : Path(QStringLiteral("missing"));
        ConsoleRunner runner;
        // An export counts only with exit code 0 and a file that is not empty: the second script
        // leaves content but exits with 2, the fourth exits with 0 but leaves no bytes.
        EXPECT_EQ(ExportSup(*ed, exporter, {5, 0}, out, runner), c.Exported);
        // The document's saved state is as it was.
        EXPECT_FALSE(ed->Doc.SourceSaved);
        EXPECT_FALSE(ed->Doc.ModifySaved);
        if (c.Exported) {
            const QString text = QString::fromUtf8(testsupport::ReadBytes(out));
            // The switches count from one and the list positions from zero, so the choice {5, 0}
            // arrives as -s 6 -r 1.
            EXPECT_TRUE(text.startsWith(QStringLiteral("-i ") + ed->Doc.ModifyFileName +
                                        QStringLiteral(" -s 6 -r 1 ") + out + QStringLiteral(" -v63")))
                << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("line")));
        }
    }
}

} // namespace
