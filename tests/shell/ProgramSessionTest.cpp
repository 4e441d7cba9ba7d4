// One running copy's life without a window: folders, tables, interface
// language, the file from the command line, and what is left behind.
#include "shell/ProgramSession.h"

#include "common/FullDisk.h"
#include "common/TestSupport.h"
#include "common/TestText.h"
#include "core/EditLock.h"
#include "core/FileRoutines.h"
#include "core/MsgBox.h"
#include "core/ProcessRoutines.h"
#include "platform/Registry.h"
#include "editor/Editor.h"
#include "editor/PlayerControl.h"
#include "editor/RecentFiles.h"
#include "shell/Settings.h"

#include "common/ScriptedHost.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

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

// A data folder on a read-only disk: the temporary folder cannot be made,
// and the working copy's message gives that reason, not the missing folder
// it leads to. The file itself opens.
TEST(ProgramSession, AReadOnlyDataDiskIsTheReasonTheWorkingCopyGives)
{
    QTemporaryDir config;
    RegistryFolderScope store(config.path());
    QTemporaryDir files;
    const QString srt = files.filePath(QStringLiteral("film.srt"));
    ASSERT_TRUE(testsupport::WriteBytes(srt, "1\r\n00:00:01,000 --> 00:00:02,000\r\nOne\r\n"));
    const QString data = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"));
    ASSERT_FALSE(data.isEmpty());
    ASSERT_TRUE(QDir().mkpath(data));
    const QByteArray answer = testsupport::OnAReadOnlyFileSystem(
        data, [] {},
        [&] {
            testsupport::ScriptedMsgBox boxes;
            ProgramSession session;
            QStringList said;
            said << (QFileInfo(session.TempDir).isDir() ? U("folder made") : U("no folder"));
            said << (session.OpenCommandLineFile({QStringLiteral("lumetra"), srt}) ? U("opened") : U("not opened"));
            // The working copy of an SRT document is written meanwhile.
            session.editor().Player().WaitForWorkingCopy();
            for (const auto& box : boxes.shown())
                said << box.caption + U(" ") + box.text.simplified();
            return said.join(u'\n').toUtf8();
        });
    if (answer == "no file system")
        GTEST_SKIP() << "this system lets the test mount no file system";
    const QStringList said = QString::fromUtf8(answer).split(u'\n');
    ASSERT_EQ(said.size(), 3) << answer.toStdString();
    EXPECT_EQ(said[0], U("no folder"));
    EXPECT_EQ(said[1], U("opened"));
    EXPECT_TRUE(said[2].startsWith(U("文件保存错误 ")) && said[2].endsWith(U("film.srt.ass:只读文件系统")))
        << said[2].toStdString();
}

// Under a file-size limit a write that would pass it fails as on a full disk
// (the system's default ends the program): the start goes on without the
// large table, a save that would grow the file past the limit says why, the
// file keeps its bytes and the document its change, and the settings that do
// not fit are left as they were.
TEST(ProgramSession, AWritePastTheFileSizeLimitFailsAsOnAFullDisk)
{
    QTemporaryDir config;
    RegistryFolderScope store(config.path());
    QTemporaryDir files;
    const QString srt = files.filePath(QStringLiteral("film.srt"));
    // UTF-16: the file grows past the limit before the player's UTF-8 copy.
    const QString text = QStringLiteral("1\r\n00:00:01,000 --> 00:00:02,000\r\nOne\r\n");
    const QByteArray bytes = "\xFF\xFE" + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    ASSERT_TRUE(testsupport::WriteBytes(srt, bytes));
    const QString data = files.filePath(QStringLiteral("data"));
    constexpr rlim_t kLimit = 4900;
    const QByteArray answer = testsupport::InAChild(
        [&] {
            // A first start: no table is there yet.
            qputenv("XDG_DATA_HOME", QFile::encodeName(data));
            const rlimit limit{kLimit, kLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            return QByteArray();
        },
        [&] {
            testsupport::ScriptedMsgBox boxes;
            QStringList said;
            {
                ProgramSession session;
                Editor& ed = session.editor();
                said << (session.OpenCommandLineFile({QStringLiteral("lumetra"), srt}) ? U("opened") : U("not opened"));
                ed.Player().WaitForWorkingCopy();
                ed.UndoCommand(QStringLiteral("edit"), kUndoSnapshot, UndoItemKind::Snapshot);
                ed.Doc.SetItem(0, QString(kLimit / 2 + 150, QLatin1Char('x')));
                ed.Doc.SourceSaved = false;
                ed.Actions.Execute(QStringLiteral("Action_Save"));
                said << (ed.Doc.SourceSaved ? U("saved") : U("still changed"));
                session.FormDestroy();
            }
            for (const auto& box : boxes.shown())
                said << box.caption + U(" ") + box.text.simplified();
            return said.join(u'\n').toUtf8();
        });
    const QStringList said = QString::fromUtf8(answer).split(u'\n');
    ASSERT_EQ(said.size(), 3) << answer.toStdString();
    EXPECT_EQ(said[0], U("opened"));
    EXPECT_EQ(said[1], U("still changed"));
    EXPECT_TRUE(said[2].startsWith(U("文件保存错误 ")) && said[2].endsWith(U("film.srt:文件过大"))) << said[2].toStdString();
    EXPECT_EQ(testsupport::ReadBytes(srt), bytes);
    EXPECT_EQ(QDir(files.path()).entryList(QDir::Files), QStringList{QStringLiteral("film.srt")});
    // The small tables were written, the large one was not (the next start
    // writes it).
    const QString tables = data + QStringLiteral("/Lumetra 9.1/");
    EXPECT_TRUE(QFileInfo::exists(tables + QStringLiteral("S2T.txt")));
    EXPECT_FALSE(QFileInfo::exists(tables + QStringLiteral("S2TFixA.txt")));
}

// Two starts of the program on one file, by a name relative to the folder it
// was started from, by the full name or by a second link of the file: the
// second is refused, whichever comes first, and the document is known by
// its full name.
TEST(ProgramSession, RelativeAndFullNamesOfOneFileShareTheEditLock)
{
    struct ClosingHost : testsupport::ScriptedHost {
        bool closed = false;
        void CloseMainWindow() override { closed = true; }
    };
    QTemporaryDir config;
    RegistryFolderScope store(config.path());
    QTemporaryDir files;
    ASSERT_TRUE(QDir(files.path()).mkpath(QStringLiteral("fx")));
    const QString full = files.filePath(QStringLiteral("fx/a.srt"));
    ASSERT_TRUE(testsupport::WriteBytes(full, "1\r\n00:00:01,000 --> 00:00:02,000\r\nOne\r\n"));
    const QString canonical = QFileInfo(full).canonicalFilePath();
    const QString relative = QStringLiteral("fx/a.srt");
    const QString link = files.filePath(QStringLiteral("fx/b.srt"));
    ASSERT_EQ(::link(QFile::encodeName(full).constData(), QFile::encodeName(link).constData()), 0);
    const QString linkFull = QFileInfo(link).canonicalFilePath();
    const QStringList savedNames = InstanceProgramNames();
    const QString helperName = QFileInfo(QStringLiteral(LUMETRA_SESSION_START)).fileName();
    SetInstanceProgramNames({QFileInfo(QCoreApplication::applicationFilePath()).fileName(), helperName});
    SetOwnMainWindowHandle(1001);
    // The working folder comes back however the test ends.
    const std::unique_ptr<const QString, void (*)(const QString*)> savedCurrent(
        new QString(QDir::currentPath()), [](const QString* Path) {
            QDir::setCurrent(*Path);
            delete Path;
        });

    const struct {
        QString first;
        QString second;
        QString firstFull;  // the document's name in each start
        QString secondFull;
    } cases[] = {{relative, full, canonical, canonical},
                 {full, relative, canonical, canonical},
                 {full, link, canonical, linkFull},
                 {QStringLiteral("fx/b.srt"), relative, linkFull, canonical}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first.toStdString());
        // The first start: another running copy, started in the files' folder.
        QProcess first;
        first.setWorkingDirectory(files.path());
        first.start(QStringLiteral(LUMETRA_SESSION_START),
                    {config.path(), QStringLiteral("2002"), c.first, QFileInfo(QCoreApplication::applicationFilePath()).fileName()});
        ASSERT_TRUE(first.waitForStarted());
        QStringList answer;
        while (answer.size() < 2 && (first.canReadLine() || first.waitForReadyRead(30000)))
            answer.append(QString::fromLocal8Bit(first.readLine()).trimmed());
        ASSERT_EQ(answer.value(0), QStringLiteral("1"));
        EXPECT_EQ(answer.value(1), c.firstFull);

        // The second start, from the same folder.
        ASSERT_TRUE(QDir::setCurrent(files.path()));
        {
            testsupport::ScriptedMsgBox box;
            ClosingHost host;
            ProgramSession session;
            session.editor().SetHosts(testsupport::HostsOf(host));
            EXPECT_FALSE(session.OpenCommandLineFile({QStringLiteral("lumetra"), c.second}));
            ASSERT_EQ(box.shown().size(), 1u);
            EXPECT_EQ(box.shown()[0].caption, QStringLiteral("错误"));
            EXPECT_EQ(box.shown()[0].text, QStringLiteral("不能打开字幕文件: \n") + c.secondFull +
                                               QStringLiteral("\n该文件正在被其它的 Lumetra 例程打开编辑。"));
            EXPECT_TRUE(host.closed);
            EXPECT_TRUE(session.editor().Doc.SourceFileName.isEmpty());
        }
        QDir::setCurrent(*savedCurrent);
        EXPECT_EQ(OpenedFileHolder(c.firstFull), WindowHandle(2002));
        EXPECT_EQ(OpenedFileHolder(c.secondFull), WindowHandle(2002));
        first.closeWriteChannel();
        EXPECT_TRUE(first.waitForFinished(30000));
    }

    // Alone, a start by the relative name keeps the full name, and so does
    // the list of recent files.
    ASSERT_TRUE(QDir::setCurrent(files.path()));
    {
        ProgramSession session;
        EXPECT_TRUE(session.OpenCommandLineFile({QStringLiteral("lumetra"), relative}));
        EXPECT_EQ(session.editor().Doc.SourceFileName, canonical);
        ASSERT_FALSE(session.editor().OpenFileList.isEmpty());
        EXPECT_EQ(RecentFilePath(session.editor().OpenFileList.first()), canonical);
        EXPECT_EQ(OpenedFileHolder(canonical), OwnMainWindowHandle());
    }
    QDir::setCurrent(*savedCurrent);
    SetOwnMainWindowHandle(0);
    SetInstanceProgramNames(savedNames);
}

// A name whose bytes are no text in the system's encoding (GBK bytes, as an
// archive made elsewhere leaves them) reaches the program with U+FFFD in
// their place: opening the file from the command line says that its name
// cannot be read, not that it does not exist, whether the bytes are in its
// own name or in the name of the folder the program starts in.
TEST(ProgramSession, AFileWhoseNameCannotBeReadIsNotCalledMissing)
{
    QTemporaryDir config;
    RegistryFolderScope store(config.path());
    QTemporaryDir files;
    const QByteArray folder = QFile::encodeName(files.path());
    const QByteArray gbk = "\xc4\xe3\xba\xc3";
    // Names Qt cannot give back are removed by their bytes.
    const std::unique_ptr<const QByteArray, void (*)(const QByteArray*)> removed(
        new QByteArray(folder + '/' + gbk), [](const QByteArray* Path) {
            ::unlink((*Path + ".srt").constData());
            ::unlink((*Path + "/a.srt").constData());
            ::rmdir(Path->constData());
            delete Path;
        });
    ASSERT_EQ(::mkdir((folder + '/' + gbk).constData(), 0700), 0);
    for (const QByteArray& name : {folder + '/' + gbk + ".srt", folder + '/' + gbk + "/a.srt"}) {
        const QByteArray bytes = "1\r\n00:00:01,000 --> 00:00:02,000\r\nOne\r\n";
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
        ::close(fd);
    }
    const QString current = QDir::currentPath();
    const struct {
        const char* what;
        QByteArray startIn;
        QString argument; // as Qt gives the program its arguments
    } cases[] = {
        {"its own name", folder, QString::fromLocal8Bit(folder + '/' + gbk + ".srt")},
        {"its folder's name", folder + '/' + gbk, QStringLiteral("a.srt")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(::chdir(c.startIn.constData()), 0);
        testsupport::ScriptedMsgBox box;
        {
            ProgramSession session;
            EXPECT_FALSE(session.OpenCommandLineFile({QStringLiteral("lumetra"), c.argument}));
        }
        QDir::setCurrent(current);
        ASSERT_EQ(box.shown().size(), 1u);
        const QString text = box.shown()[0].text;
        EXPECT_TRUE(text.contains(U("名字无法读取"))) << text.toStdString();
        EXPECT_FALSE(text.contains(U("不存在"))) << text.toStdString();
    }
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

// Two copies running; the first is closed after 恢复默认参数, then the
// second: the reset stands, the second copy writes nothing back.
TEST(ProgramSession, AResetByAnotherCopyIsNotUndoneWhenThisOneCloses)
{
    QTemporaryDir config;
    RegistryFolderScope store(config.path());
    SetLanguage(0x0804);
    SettingsDefaults d;
    d.Width = 700;
    d.ScreenWidth = 1280;
    d.ScreenHeight = 800;
    auto first = std::make_unique<ProgramSession>();
    auto second = std::make_unique<ProgramSession>();
    first->LoadSettings(d);
    second->LoadSettings(d);
    second->editor().Settings.TimeStep = 40;
    first->editor().Settings.ReBuildDefault = true;
    first->FormDestroy();
    EXPECT_FALSE(Registry().KeyExists(QStringLiteral("Software\\Lumetra\\Settings")));
    second->FormDestroy();
    EXPECT_FALSE(Registry().KeyExists(QStringLiteral("Software\\Lumetra\\Settings")));
    // A copy that found no settings at its start still writes its own.
    auto third = std::make_unique<ProgramSession>();
    third->LoadSettings(d);
    third->FormDestroy();
    EXPECT_TRUE(Registry().KeyExists(QStringLiteral("Software\\Lumetra\\Settings")));
}

} // namespace
