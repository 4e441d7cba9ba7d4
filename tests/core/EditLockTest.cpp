// The cross-instance edit lock, with real second instances: a live holder is
// reported, a holder that ended is pruned, simultaneous claims lose nothing;
// what is no lock file at a lock file's name is not waited for.
#include "common/FullDisk.h"
#include "core/EditLock.h"
#include "core/ProcessRoutines.h"
#include "platform/Registry.h"
#include "platform/RegistryNotices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const QString lockKey = QStringLiteral("Software\\Lumetra\\OpenFiles");
constexpr WindowHandle ownWindow = 1001;

QString ownPid()
{
    return QString::number(QCoreApplication::applicationPid());
}

QString ownName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

class EditLockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedNames = InstanceProgramNames();
        SetInstanceProgramNames({ownName(), QFileInfo(LUMETRA_LOCK_HOLDER).fileName()});
        SetOwnMainWindowHandle(ownWindow);
    }
    void TearDown() override
    {
        for (auto& h : holders) {
            h->closeWriteChannel();
            h->waitForFinished();
        }
        SetOwnMainWindowHandle(0);
        SetInstanceProgramNames(savedNames);
    }

    QString list() { return RegReadList(); }
    static QString RegReadList()
    {
        Registry reg;
        return reg.OpenKeyReadOnly(lockKey) ? reg.ReadString("EditingFiles") : QString();
    }
    static void WriteList(const QString& text)
    {
        Registry reg;
        ASSERT_TRUE(reg.OpenKey(lockKey, true));
        ASSERT_TRUE(reg.WriteString("EditingFiles", text));
    }

    // Starts a second instance claiming File; does not wait for its answer.
    QProcess* startHolder(WindowHandle window, const QString& file)
    {
        holders.push_back(std::make_unique<QProcess>());
        QProcess* p = holders.back().get();
        p->start(LUMETRA_LOCK_HOLDER, {dir.path(), QString::number(window), file, ownName()});
        return p;
    }
    static WindowHandle answer(QProcess* p)
    {
        while (!p->canReadLine())
            if (!p->waitForReadyRead(10000))
                return ~WindowHandle(0);
        return p->readLine().trimmed().toULongLong();
    }
    static void end(QProcess* p)
    {
        p->closeWriteChannel();
        EXPECT_TRUE(p->waitForFinished(10000));
    }

    QTemporaryDir dir;
    RegistryFolderScope scope{dir.path()};
    QStringList savedNames;
    std::vector<std::unique_ptr<QProcess>> holders;
};

TEST_F(EditLockTest, ClaimsAndReleasesWithinOneInstance)
{
    EXPECT_EQ(RegisterOpenedFile("/subs/a.srt"), ownWindow);
    EXPECT_EQ(list(), "/subs/a.srt*1001," + ownPid() + "\r\n");
    EXPECT_EQ(RegisterOpenedFile("/subs/a.srt"), ownWindow); // again: still one line
    EXPECT_EQ(RegisterOpenedFile("/subs/A.srt"), ownWindow); // other spelling, other file
    EXPECT_EQ(RegisterOpenedFile("/subs/x*y.srt"), ownWindow); // "*" in a name
    EXPECT_EQ(list().count("\r\n"), 3);
    EXPECT_EQ(OpenedFileHolder("/subs/x*y.srt"), ownWindow);
    EXPECT_EQ(OpenedFileHolder("/subs/free.srt"), WindowHandle(0));

    UnregisterOpenedFile("/subs/a.srt");
    UnregisterOpenedFile("/subs/x*y.srt");
    EXPECT_EQ(list(), "/subs/A.srt*1001," + ownPid() + "\r\n");
}

TEST_F(EditLockTest, LiveHolderIsReportedAndEndedHolderPruned)
{
    const QString file = "/subs/shared.srt";
    QProcess* holder = startHolder(2002, file);
    ASSERT_EQ(answer(holder), WindowHandle(2002));

    EXPECT_EQ(RegisterOpenedFile(file), WindowHandle(2002));
    EXPECT_EQ(OpenedFileHolder(file), WindowHandle(2002));
    UnregisterOpenedFile(file); // not ours: nothing removed
    EXPECT_EQ(OpenedFileHolder(file), WindowHandle(2002));

    // A refused switch to the held file keeps the file this instance has open.
    ASSERT_EQ(RegisterOpenedFile("/subs/mine.srt"), ownWindow);
    WindowHandle got = 0;
    EXPECT_FALSE(ReplaceOpenedFile("/subs/mine.srt", file, got));
    EXPECT_EQ(got, WindowHandle(2002));
    EXPECT_EQ(OpenedFileHolder("/subs/mine.srt"), ownWindow);

    end(holder); // ends without releasing, like a crash
    EXPECT_TRUE(ReplaceOpenedFile("/subs/mine.srt", file, got));
    EXPECT_EQ(got, ownWindow);
    EXPECT_EQ(OpenedFileHolder("/subs/mine.srt"), WindowHandle(0));
    EXPECT_EQ(list(), file + "*1001," + ownPid() + "\r\n");
    // Switching to the file already held keeps it.
    EXPECT_TRUE(ReplaceOpenedFile(file, file, got));
    EXPECT_EQ(OpenedFileHolder(file), ownWindow);
}

// One file under several names: another instance holding it under any name
// is told to one asking under another, and the list keeps each name as given.
TEST_F(EditLockTest, AFileHeldUnderOneNameIsHeldUnderAllItsNames)
{
    const QString two = dir.path() + "/two";
    ASSERT_TRUE(QDir().mkpath(two));
    const QString f = two + "/f.srt";
    {
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("1\r\n00:00:01,000 --> 00:00:02,000\r\nA\r\n");
    }
    const QString g = two + "/g.srt";
    ASSERT_EQ(::link(QFile::encodeName(f).constData(), QFile::encodeName(g).constData()), 0);
    ASSERT_TRUE(QFile::link(f, two + "/s.srt"));
    ASSERT_TRUE(QFile::link(two, dir.path() + "/folder"));
    ASSERT_TRUE(QFile::copy(f, two + "/copy.srt"));

    struct Case {
        const char* held;
        const char* asked;
        bool same;
    };
    const Case cases[] = {
        {"/two/f.srt", "/two/g.srt", true},    // a hard link
        {"/two/g.srt", "/two/f.srt", true},
        {"/two/f.srt", "/two/s.srt", true},    // a symbolic link
        {"/two/s.srt", "/two/g.srt", true},
        {"/two/f.srt", "/./two//f.srt", true}, // other spellings
        {"/two/../two/g.srt", "/folder/f.srt", true},
        {"/two/f.srt", "/two/copy.srt", false}, // the same bytes, another file
        {"/two/none.srt", "/two/../two/other.srt", false}, // names of no file
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.held) + " / " + c.asked);
        const QString held = dir.path() + c.held;
        const QString asked = dir.path() + c.asked;
        QProcess* holder = startHolder(2002, held);
        ASSERT_EQ(answer(holder), WindowHandle(2002));
        const WindowHandle expected = c.same ? WindowHandle(2002) : ownWindow;
        EXPECT_EQ(OpenedFileHolder(asked), c.same ? expected : WindowHandle(0));
        EXPECT_EQ(RegisterOpenedFile(asked), expected);
        const QString heldLine = held + "*2002,";
        EXPECT_TRUE(list().startsWith(heldLine)) << list().toStdString();
        EXPECT_EQ(list().contains(asked + "*1001,"), !c.same);
        UnregisterOpenedFile(asked);
        end(holder);
        EXPECT_EQ(RegisterOpenedFile(held), ownWindow); // pruned: free again
        UnregisterOpenedFile(held);
        EXPECT_EQ(list(), "");
    }

    // This instance moving from one name of the file to another keeps the
    // file held: the second instance is told of this one under either name.
    ASSERT_EQ(RegisterOpenedFile(f), ownWindow);
    WindowHandle got = 0;
    EXPECT_TRUE(ReplaceOpenedFile(f, g, got));
    EXPECT_EQ(got, ownWindow);
    EXPECT_EQ(list(), g + "*1001," + ownPid() + "\r\n");
    for (const QString& name : {f, g}) {
        QProcess* second = startHolder(2002, name);
        EXPECT_EQ(answer(second), ownWindow) << name.toStdString();
        end(second);
    }
}

TEST_F(EditLockTest, DamagedAndForeignLinesAreDropped)
{
    QProcess other; // alive, but not this program
    other.start("/bin/sleep", {"5"});
    ASSERT_TRUE(other.waitForStarted());
    WriteList("/a.srt*77," + QString::number(other.processId()) + "\r\n" +
              "/b.srt\r\n/c.srt*x,y\r\n/d.srt*0," + ownPid() + "\r\n");
    EXPECT_EQ(RegisterOpenedFile("/a.srt"), ownWindow);
    EXPECT_EQ(list(), "/a.srt*1001," + ownPid() + "\r\n");
    other.kill();
    other.waitForFinished();

    // Another instance using the same window number is not taken for this one.
    QProcess* twin = startHolder(ownWindow, "/twin.srt");
    ASSERT_EQ(answer(twin), ownWindow);
    EXPECT_EQ(RegisterOpenedFile("/twin.srt"), WindowHandle(0));
    UnregisterOpenedFile("/twin.srt");
    EXPECT_TRUE(list().contains("/twin.srt*1001"));
}

TEST_F(EditLockTest, ListStoredAsANumberIsRewrittenAsAList)
{
    {
        Registry reg;
        ASSERT_TRUE(reg.OpenKey(lockKey, true));
        ASSERT_TRUE(reg.WriteInteger("EditingFiles", 5));
    }
    EXPECT_EQ(OpenedFileHolder("/a.srt"), WindowHandle(0));
    Registry reg;
    ASSERT_TRUE(reg.OpenKeyReadOnly(lockKey));
    EXPECT_EQ(reg.GetDataType("EditingFiles"), RegDataType::String);
    EXPECT_EQ(RegisterOpenedFile("/a.srt"), ownWindow);
    EXPECT_EQ(list(), "/a.srt*1001," + ownPid() + "\r\n");
}

// With the settings folder on a full disk no claim can be stored: a file no
// live instance holds is this instance's all the same, without a wait, and a
// file another instance holds stays its own. Both with no settings at all
// (the key cannot be made) and with a list stored before the disk filled.
TEST_F(EditLockTest, AFullSettingsDiskLeavesFreeFilesToThisInstance)
{
    // The test program itself stands for the other instance.
    const QString other = "/subs/held.srt*2002," + ownPid() + "\r\n";
    for (const bool stored : {false, true}) {
        SCOPED_TRACE(stored);
        const QByteArray answer = testsupport::OnAFullFileSystem(
            dir.path(),
            [&] {
                if (stored)
                    WriteList(other);
            },
            [&] {
                QStringList said;
                said << QString::number(RegisterOpenedFile("/subs/free.srt"));
                WindowHandle got = 0;
                said << (ReplaceOpenedFile("/subs/free.srt", "/subs/next.srt", got) ? "moved" : "refused");
                UnregisterOpenedFile("/subs/next.srt");
                said << QString::number(RegisterOpenedFile("/subs/held.srt"));
                said << RegReadList();
                return said.join(u'|').toUtf8();
            });
        if (answer == "no file system")
            GTEST_SKIP() << "this system lets the test mount no file system";
        EXPECT_EQ(answer.toStdString(),
                  ("1001|moved|" + QString(stored ? "2002|" + other : "1001|")).toStdString());
    }
}

TEST_F(EditLockTest, SimultaneousClaimsLoseNothing)
{
    const int n = 6;
    std::vector<QProcess*> own, same;
    for (int i = 0; i < n; ++i)
        own.push_back(startHolder(3000 + i, QString("/subs/file%1.srt").arg(i)));
    for (int i = 0; i < n; ++i)
        same.push_back(startHolder(4000 + i, "/subs/contested.srt"));
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(answer(own[i]), WindowHandle(3000 + i));
    std::vector<WindowHandle> answers;
    for (QProcess* p : same)
        answers.push_back(answer(p));
    const WindowHandle winner = OpenedFileHolder("/subs/contested.srt");
    EXPECT_GE(winner, WindowHandle(4000));
    EXPECT_LT(winner, WindowHandle(4000 + n));
    for (WindowHandle a : answers)
        EXPECT_EQ(a, winner); // every instance was told the one holder
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(OpenedFileHolder(QString("/subs/file%1.srt").arg(i)), WindowHandle(3000 + i));
    EXPECT_EQ(list().count("\r\n"), n + 1);
}

// What stands at the name of the settings' lock file or of the edit lock's
// and is no lock file of ours is neither waited for nor read (a pipe held
// the program for good, a link to /dev/zero took memory until it died): a
// change of a setting and a claim of a file return at once, the thing at the
// name stays as it was, and the user is told once, naming the lock file. A
// change the settings' lock does not cover is not saved; the edit lock's
// list goes on without its lock.
TEST_F(EditLockTest, WhatIsNoLockFileIsNeitherWaitedForNorRead)
{
    const struct {
        const char* what;
        QString lock;
        const char* answer;
    } locks[] = {
        {"the settings' lock", Registry::StoreFileName(HKEY_CURRENT_USER) + ".lock",
         "written 0, claimed 2, told 1 naming the lock"},
        {"the edit lock", dir.path() + "/EditingFiles.lock", "written 2, claimed 2, told 1 naming the lock"},
    };
    for (const auto& l : locks) {
        // Far larger than any lock file, and than the memory the child may take.
        for (const testsupport::PickedFile& f : testsupport::FilesNotToRead(dir.path(), qint64(1) << 30)) {
            SCOPED_TRACE(std::string(l.what) + ", " + f.what);
            ASSERT_FALSE(f.name.isEmpty());
            const bool device = f.name.startsWith("/dev/");
            ASSERT_TRUE(device ? QFile::link(f.name, l.lock) : QFile::rename(f.name, l.lock));
            const QByteArray name = QFile::encodeName(l.lock);
            struct stat before {};
            ASSERT_EQ(::lstat(name.constData(), &before), 0);
            const QByteArray answer = testsupport::WithBoundedMemory([&] {
                Registry reg;
                int written = 0, claimed = 0;
                for (int i = 0; i < 2; ++i) {
                    written += reg.OpenKey("Software\\Lumetra\\Settings", true) && reg.WriteInteger("A", i);
                    claimed += RegisterOpenedFile("/subs/a.srt") == ownWindow;
                }
                const QStringList told = TakeRegistryNotices();
                return "written " + QByteArray::number(written) + ", claimed " + QByteArray::number(claimed) +
                       ", told " + QByteArray::number(told.size()) +
                       (told.value(0).contains(QDir::toNativeSeparators(l.lock)) ? " naming the lock" : "");
            });
            EXPECT_EQ(answer.toStdString(), l.answer);
            struct stat after {};
            ASSERT_EQ(::lstat(name.constData(), &after), 0);
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(after.st_mode, before.st_mode);
            EXPECT_EQ(after.st_size, before.st_size);
            ASSERT_TRUE(QFile::remove(l.lock));
        }
    }
}

} // namespace
