// The outside programs: ffmpeg at the configured path or on the search
// path, the SUP exporter only where the settings name it (and a clear
// message when they do not), and the exporter's arguments.
#include "player/OutsideTools.h"

#include "common/TestSupport.h"
#include "platform/Registry.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// An executable file (a shell script) at Path.
bool MakeProgram(const QString& Path)
{
    if (!testsupport::WriteBytes(Path, "#!/bin/sh\nexit 0\n"))
        return false;
    // setPermissions replaces the whole permission set, so read and write have to be named along
    // with execute. The file must exist by now, which is why the bytes are written first.
    return QFile::setPermissions(Path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The ASSERT macros need a void function and leave only this helper: after a failed store the
// calling test runs on, and its next expectation shows the missing value. Both callers set up a
// RegistryFolderScope on a temporary folder first.
void Store(const QString& Name, const QString& Value)
{
    Registry reg;
    ASSERT_TRUE(reg.OpenKey(kOutsideToolsKey, true));
    ASSERT_TRUE(reg.WriteString(Name, Value));
}

TEST(OutsideTools, FfmpegComesFromTheSettingOrTheSearchPath)
{
    // Declared before the scope that uses its path, so it is destroyed after it and the folder
    // outlasts the scope.
    QTemporaryDir config;
    RegistryFolderScope store(config.path());
    QTemporaryDir dir;
    const QString own = dir.filePath(QStringLiteral("my ffmpeg"));
    ASSERT_TRUE(MakeProgram(own));
    // Empty where ffmpeg is not installed; the fallback expectations below then compare with an
    // empty string and still hold.
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));

    EXPECT_EQ(FindFfmpeg(own), own);
    EXPECT_EQ(FindFfmpeg(dir.filePath(QStringLiteral("missing"))), onPath);
    EXPECT_EQ(FindFfmpeg(dir.path()), onPath); // a folder is no program
    EXPECT_EQ(FindFfmpeg(QString()), onPath);

    // Has to run before the first Store, while no ffmpeg value has been written.
    EXPECT_EQ(ReadFfmpegExe(), onPath);
    // The outer blanks must go while the one inside "my ffmpeg" stays, so removing every blank
    // would fail here.
    Store(kFfmpegExeValue, QStringLiteral("  ") + own + QStringLiteral(" "));
    EXPECT_EQ(ReadFfmpegExe(), own);
}

TEST(OutsideTools, TheSupExporterIsOnlyWhatTheSettingNames)
{
    QTemporaryDir config;
    RegistryFolderScope store(config.path());
    QTemporaryDir dir;
    const QString exporter = dir.filePath(QStringLiteral("spp2pgs"));
    ASSERT_TRUE(MakeProgram(exporter));
    testsupport::ScriptedMsgBox boxes;

    EXPECT_EQ(ReadSpp2PgsExe(), QString());
    EXPECT_FALSE(CheckSpp2PgsExe(nullptr, QStringLiteral("导出 SUP 字幕"), ReadSpp2PgsExe()));
    // Stops the test on a wrong count, because the next lines index the list. The boxes add up
    // over the test: one here, two after the missing file, still two after the success.
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("导出 SUP 字幕"));
    EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("没有指定 SUP 字幕导出程序")));

    // Never created, yet the stored name must come back from the read so that the message can
    // contain it.
    const QString gone = dir.filePath(QStringLiteral("gone"));
    Store(kSpp2PgsExeValue, gone);
    EXPECT_FALSE(CheckSpp2PgsExe(nullptr, QStringLiteral("导出 SUP 字幕"), ReadSpp2PgsExe()));
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_TRUE(boxes.shown()[1].text.contains(gone));

    Store(kSpp2PgsExeValue, exporter);
    EXPECT_TRUE(CheckSpp2PgsExe(nullptr, QStringLiteral("导出 SUP 字幕"), ReadSpp2PgsExe()));
    EXPECT_EQ(boxes.shown().size(), 2u);
}

TEST(OutsideTools, WithoutASettingTheExporterBesideTheProgramServes)
{
    QTemporaryDir dir;
    const QString beside = dir.filePath(kSupExporterName);
    EXPECT_EQ(FindSpp2PgsExe(QString(), dir.path()), QString());
    ASSERT_TRUE(testsupport::WriteBytes(beside, "not a program"));
    EXPECT_EQ(FindSpp2PgsExe(QString(), dir.path()), QString()) << "a file that cannot run is no exporter";
    QFile::remove(beside);
    ASSERT_TRUE(MakeProgram(beside));
    EXPECT_EQ(FindSpp2PgsExe(QString(), dir.path()), beside);
    // A named exporter wins, also one that is missing (its check reports it).
    EXPECT_EQ(FindSpp2PgsExe(QStringLiteral("/opt/other-sup"), dir.path()), QStringLiteral("/opt/other-sup"));
}

TEST(OutsideTools, SupExporterArguments)
{
    // Each list element is one whole argument, so the blank and the quotes in the paths stay as
    // they are, without escaping.
    EXPECT_EQ(Spp2PgsArguments(QStringLiteral("/tmp/a b.ass"), 6, 1, QStringLiteral("/out/\"x\".sup")),
              (QStringList{QStringLiteral("-i"), QStringLiteral("/tmp/a b.ass"), QStringLiteral("-s"),
                           QStringLiteral("6"), QStringLiteral("-r"), QStringLiteral("1"),
                           QStringLiteral("/out/\"x\".sup"), QStringLiteral("-v63")}));
    // A relative name that begins with "-" becomes a path, not a switch.
    const QStringList args = Spp2PgsArguments(QStringLiteral("-in.ass"), 1, 8, QStringLiteral("-v1.sup"));
    EXPECT_TRUE(args[1].startsWith(u'/'));
    EXPECT_TRUE(args[1].endsWith(QStringLiteral("/-in.ass")));
    // Index 6 is the output, after -i, input, -s, format, -r and rate. It has no switch before it,
    // so a bare "-v1.sup" would look like one.
    EXPECT_TRUE(args[6].startsWith(u'/'));
}

} // namespace
