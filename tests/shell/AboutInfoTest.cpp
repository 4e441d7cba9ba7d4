// What the About box shows: the versions, the player's lines with and
// without a player, and which texts follow the interface language.
#include "shell/AboutInfo.h"

#include "core/MsgBox.h"

#include "common/TestSupport.h"
#include "common/TestText.h"

#include <QEventLoop>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <optional>

namespace {

// What the player at File answers, waited for.
PlayerVersion AskedVersion(const QString& File, int WaitMs = kPlayerVersionWaitMs)
{
    QObject context;
    QEventLoop loop;
    std::optional<PlayerVersion> answer;
    AskPlayerVersion(File, &context, [&](const PlayerVersion& V) {
        answer = V;
        loop.quit();
    }, WaitMs);
    if (!answer)
        loop.exec();
    return answer.value_or(PlayerVersion{});
}

// Marks every text that goes through the interface-language conversion.
class MarkedLanguage {
public:
    MarkedLanguage()
    {
        SetInterfaceTextConverter([](const QString& Text, bool) { return U("T:") + Text; });
    }
    ~MarkedLanguage() { SetInterfaceTextConverter({}); }
};

TEST(AboutInfo, VersionsAndThePlayersLines)
{
    const TBuldInfo build = MakeBuildInfo(9, 1, 2025, 612);
    MarkedLanguage marked;
    {
        const AboutTexts t = MakeAboutTexts(build, PlayerVersion{});
        EXPECT_EQ(t.Product, U("Lumetra 9.1"));
        EXPECT_EQ(t.Version, U("Version 9.1.2025.612(64-bit)"));
        EXPECT_EQ(t.BuildDate, U("2025-06-12"));
        EXPECT_TRUE(t.CopyRight.startsWith(U("T:")));
        // No player: nothing in the first line, the notice in the second.
        EXPECT_TRUE(t.MPCVer.isEmpty());
        EXPECT_EQ(t.MPCExt, U("T:没有安装 mpv 播放器。"));
    }
    {
        const AboutTexts t = MakeAboutTexts(build, PlayerVersion{U("0.35.1"), U("FFmpeg 5.1.4")});
        EXPECT_EQ(t.MPCVer, U("T:mpv 版本号：　　0.35.1"));
        EXPECT_EQ(t.MPCExt, U("T:mpv 扩展版本号：FFmpeg 5.1.4"));
    }
}

TEST(AboutInfo, ThePlayersVersionText)
{
    const PlayerVersion v = ParsePlayerVersion(
        U("mpv 0.35.1 Copyright © 2000-2023 mpv/MPlayer/mplayer2 projects\n built on UNKNOWN\n"
          "FFmpeg library versions:\n   libavutil       57.28.100\nFFmpeg version: 5.1.4-0+deb12u1\n"));
    EXPECT_EQ(v.Version, U("0.35.1"));
    EXPECT_EQ(v.ExtVersion, U("FFmpeg 5.1.4-0+deb12u1"));
    EXPECT_TRUE(ParsePlayerVersion(U("Usage: other [options]\n")).Version.isEmpty());
    EXPECT_TRUE(AskedVersion(QString()).Version.isEmpty());
    EXPECT_TRUE(AskedVersion(U("/nonexistent/mpv")).Version.isEmpty());
    // Another program answering "--version" is not taken for the player.
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    auto program = [&](const char* Name, const QByteArray& Answer) {
        const QString file = tmp.filePath(U(Name));
        EXPECT_TRUE(testsupport::WriteBytes(file, "#!/bin/sh\necho '" + Answer + "'\n"));
        EXPECT_TRUE(QFile::setPermissions(file, QFile::permissions(file) | QFileDevice::ExeOwner));
        return file;
    };
    EXPECT_TRUE(AskedVersion(program("other", "other 1.2.3")).Version.isEmpty());
    // The same script answering as the player is read, so the one above ran.
    EXPECT_EQ(AskedVersion(program("player", "mpv 1.2.3")).Version, U("1.2.3"));
    const QString mpv = QStandardPaths::findExecutable(U("mpv"));
    if (mpv.isEmpty())
        GTEST_SKIP() << "mpv is not installed";
    EXPECT_FALSE(AskedVersion(mpv).Version.isEmpty());
}

// On a machine busy with other work the player's start alone can take
// seconds: its answer still counts.
TEST(AboutInfo, APlayerSlowToStartIsStillRead)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString file = tmp.filePath(U("late"));
    ASSERT_TRUE(testsupport::WriteBytes(file, "#!/bin/sh\nsleep 4\necho 'mpv 1.2.3'\n"));
    ASSERT_TRUE(QFile::setPermissions(file, QFile::permissions(file) | QFileDevice::ExeOwner));
    EXPECT_EQ(AskedVersion(file).Version, U("1.2.3"));
}

TEST(AboutInfo, APlayerThatDoesNotAnswerIsStoppedAndAWindowGoneFirstHearsNothing)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString file = tmp.filePath(U("slow"));
    ASSERT_TRUE(testsupport::WriteBytes(file, "#!/bin/sh\nexec sleep 30\necho 'mpv 1.2.3'\n"));
    ASSERT_TRUE(QFile::setPermissions(file, QFile::permissions(file) | QFileDevice::ExeOwner));
    // Stopped once its wait is over: an empty record, not a hang.
    EXPECT_TRUE(AskedVersion(file, 1000).Version.isEmpty());
    // The window that asked closes before the answer: no call into it.
    bool called = false;
    {
        QObject context;
        AskPlayerVersion(file, &context, [&called](const PlayerVersion&) { called = true; });
    }
    QEventLoop loop;
    QTimer::singleShot(200, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_FALSE(called);
}

} // namespace
