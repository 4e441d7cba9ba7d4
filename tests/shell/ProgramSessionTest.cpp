// One running copy's life without a window: folders, tables, interface
// language, the file from the command line, and what is left behind.
#include "shell/ProgramSession.h"

#include "common/TestSupport.h"
#include "core/EditLock.h"
#include "core/FileRoutines.h"
#include "core/MsgBox.h"
#include "platform/Registry.h"
#include "editor/Editor.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

#include <gtest/gtest.h>

namespace {

void SetLanguage(int Value)
{
    Registry reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Lumetra\\Settings"), true));
    ASSERT_TRUE(reg.WriteInteger(QStringLiteral("Language"), Value));
}

TEST(ProgramSession, FoldersTablesAndTheFileOfTheCommandLine)
{
    QTemporaryDir config;
    RegistryFolderScope store(config.path());
    SetLanguage(0x0804);
    QTemporaryDir files;
    const QString srt = files.filePath(QStringLiteral("a.srt"));
    ASSERT_TRUE(testsupport::WriteBytes(
        srt, "1\r\n00:00:01,000 --> 00:00:02,000\r\nOne\r\n\r\n2\r\n00:00:03,000 --> 00:00:04,000\r\nTwo\r\n"));

    QString temp;
    {
        ProgramSession session;
        temp = session.TempDir;
        EXPECT_EQ(session.UserAppDataDir, GetUserAppDataDir());
        EXPECT_TRUE(QFileInfo(temp).isDir());
        EXPECT_TRUE(QDir(temp).dirName().startsWith(QStringLiteral("~Lumetra-")));
        EXPECT_EQ(QDir::cleanPath(temp + QStringLiteral("/..")) + u'/', session.UserAppDataDir);
        for (const char* table : {"S2TFixA.txt", "T2SFixA.txt", "S2T.txt"})
            EXPECT_TRUE(QFileInfo::exists(session.UserAppDataDir + QLatin1String(table))) << table;

        // No file named: nothing is read.
        EXPECT_FALSE(session.OpenCommandLineFile({QStringLiteral("lumetra")}));
        EXPECT_TRUE(session.OpenCommandLineFile({QStringLiteral("lumetra"), u' ' + srt + u' '}));
        EXPECT_EQ(session.editor().Doc.Items(), (QStringList{QStringLiteral("One"), QStringLiteral("Two")}));
        EXPECT_EQ(OpenedFileHolder(srt), OwnMainWindowHandle());
    }
    // Gone with the session: the temporary folder and the claim on the file.
    EXPECT_FALSE(QFileInfo::exists(temp));
    EXPECT_EQ(OpenedFileHolder(srt), WindowHandle(0));
}

TEST(ProgramSession, TraditionalSettingConvertsInterfaceTexts)
{
    QTemporaryDir config;
    RegistryFolderScope store(config.path());
    SetLanguage(0x0404);
    {
        ProgramSession session;
        EXPECT_EQ(InterfaceText(QStringLiteral("简体字幕")), QStringLiteral("簡體字幕"));
    }
    // Without a session texts pass unchanged again.
    EXPECT_EQ(InterfaceText(QStringLiteral("简体字幕")), QStringLiteral("简体字幕"));
}

TEST(ProgramSession, SettingOfAnotherTypeStartsWithTheDefault)
{
    QTemporaryDir config;
    RegistryFolderScope store(config.path());
    {
        Registry reg;
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Lumetra\\Settings"), true));
        ASSERT_TRUE(reg.WriteString(QStringLiteral("Language"), QStringLiteral("0404")));
    }
    // The start does not end on the value: it reads as "automatic".
    std::unique_ptr<ProgramSession> session;
    EXPECT_NO_THROW(session = std::make_unique<ProgramSession>());
    EXPECT_EQ(InterfaceText(QStringLiteral("简体字幕")), QStringLiteral("简体字幕"));
}

} // namespace
