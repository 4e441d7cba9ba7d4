// The file-backed settings store: defaults, value types, deletion, two
// stores working on one file, what is no settings file at its name, damaged
// files kept aside, files that cannot be read left as they are and changes
// that cannot be saved.
#include "platform/Registry.h"
#include "platform/RegistryNotices.h"
#include "platform/ReplacingFile.h"

#include "common/FullDisk.h"
#include "common/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

namespace {

class RegistryTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    RegistryFolderScope scope{dir.path()};
    const QString key = QStringLiteral("Software\\Lumetra\\Settings");
};

TEST_F(RegistryTest, MissingKeysAndValuesReadAsEmpty)
{
    Registry reg;
    EXPECT_FALSE(reg.OpenKeyReadOnly(key));
    EXPECT_FALSE(reg.OpenKey(key, false));
    EXPECT_FALSE(reg.KeyExists(key));
    ASSERT_TRUE(reg.OpenKey(key, true));
    EXPECT_TRUE(reg.KeyExists(QStringLiteral("Software\\Lumetra"))); // parents made too
    EXPECT_FALSE(reg.ValueExists(QStringLiteral("Width")));
    EXPECT_EQ(reg.GetDataType(QStringLiteral("Width")), RegDataType::Unknown);
    EXPECT_EQ(reg.ReadString(QStringLiteral("Width")), QString());
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("Width")), 0);
    EXPECT_FALSE(reg.ReadBool(QStringLiteral("Width")));
}

TEST_F(RegistryTest, ValuesKeepTheirTypes)
{
    {
        Registry reg;
        ASSERT_TRUE(reg.OpenKey(key, true));
        ASSERT_TRUE(reg.WriteString(QStringLiteral("Name"), QStringLiteral("字幕 \"x\"\\N")));
        ASSERT_TRUE(reg.WriteInteger(QStringLiteral("Width"), -2147483647 - 1));
        ASSERT_TRUE(reg.WriteInteger(QStringLiteral("Height"), 600));
        ASSERT_TRUE(reg.WriteBool(QStringLiteral("Show"), true));
        ASSERT_TRUE(reg.WriteString(QString(), QStringLiteral("default value")));
    }
    Registry reg; // a fresh store reads what the file holds
    ASSERT_TRUE(reg.OpenKeyReadOnly(QStringLiteral("\\software\\LUMETRA\\settings\\")));
    EXPECT_EQ(reg.ReadString(QStringLiteral("name")), QStringLiteral("字幕 \"x\"\\N"));
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("Width")), -2147483647 - 1);
    EXPECT_TRUE(reg.ReadBool(QStringLiteral("Height"))); // any non-zero number
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("Show")), 1); // Booleans are numbers
    EXPECT_EQ(reg.GetDataType(QStringLiteral("Show")), RegDataType::Boolean);
    EXPECT_EQ(reg.ReadString(QString()), QStringLiteral("default value"));
    // A value read as another type reads as the empty value of that type.
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("Name")), 0);
    EXPECT_FALSE(reg.ReadBool(QStringLiteral("Name")));
    EXPECT_EQ(reg.ReadString(QStringLiteral("Height")), QString());
    EXPECT_EQ(reg.ReadString(QStringLiteral("Show")), QString());
    // Names keep the spelling they were created with, in creation order.
    EXPECT_EQ(reg.GetValueNames(), (QStringList{"Name", "Width", "Height", "Show", ""}));
    // A read-only key refuses writes.
    EXPECT_FALSE(reg.WriteInteger(QStringLiteral("Height"), 1));
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("Height")), 600);
}

TEST_F(RegistryTest, DeleteValueAndWholeTrees)
{
    Registry reg;
    for (const char* k : {"Software\\A\\B\\C", "Software\\A\\D", "Software\\AB"}) {
        ASSERT_TRUE(reg.OpenKey(QString::fromLatin1(k), true));
        ASSERT_TRUE(reg.WriteInteger(QStringLiteral("v"), 1));
    }
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software"), false));
    EXPECT_EQ(reg.GetKeyNames(), (QStringList{"A", "AB"}));

    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\A\\D"), false));
    EXPECT_TRUE(reg.DeleteValue(QStringLiteral("V")));
    EXPECT_FALSE(reg.DeleteValue(QStringLiteral("v")));
    EXPECT_FALSE(reg.ValueExists(QStringLiteral("v")));

    EXPECT_TRUE(reg.DeleteKey(QStringLiteral("software\\a")));
    EXPECT_FALSE(reg.HasCurrentKey()); // the open key went with its tree
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("Software\\A\\B\\C")));
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("Software\\A")));
    EXPECT_TRUE(reg.KeyExists(QStringLiteral("Software\\AB"))); // same letters, other key
    EXPECT_FALSE(reg.DeleteKey(QStringLiteral("Software\\A")));
}

TEST_F(RegistryTest, TwoStoresOnOneFileSeeEachOther)
{
    Registry one, two;
    ASSERT_TRUE(one.OpenKey(key, true));
    ASSERT_TRUE(two.OpenKey(key, false));
    ASSERT_TRUE(one.WriteInteger(QStringLiteral("A"), 1));
    EXPECT_EQ(two.ReadInteger(QStringLiteral("A")), 1);
    ASSERT_TRUE(two.WriteInteger(QStringLiteral("B"), 2));
    ASSERT_TRUE(one.WriteInteger(QStringLiteral("A"), 3));
    EXPECT_EQ(two.ReadInteger(QStringLiteral("A")), 3);
    EXPECT_EQ(one.ReadInteger(QStringLiteral("B")), 2); // no write lost the other's value

    // Another process replacing the file is seen at the next call.
    const QString file = Registry::StoreFileName(HKEY_CURRENT_USER);
    ASSERT_TRUE(QFile::copy(file, file + ".old"));
    ASSERT_TRUE(one.WriteInteger(QStringLiteral("A"), 4));
    EXPECT_EQ(two.ReadInteger(QStringLiteral("A")), 4);
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QFile::rename(file + ".old", file));
    EXPECT_EQ(two.ReadInteger(QStringLiteral("A")), 3);

    // Each root has its own file.
    Registry classes(HKEY_CLASSES_ROOT);
    EXPECT_FALSE(classes.KeyExists(key));
}

QByteArray FileBytes(const QString& FileName)
{
    QFile f(FileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_F(RegistryTest, ABatchSavesEveryChangeOnceAtItsEnd)
{
    const QString file = Registry::StoreFileName(HKEY_CURRENT_USER);
    Registry reg;
    ASSERT_TRUE(reg.OpenKey(key, true));
    ASSERT_TRUE(reg.WriteInteger(QStringLiteral("Old"), 1));
    const QByteArray before = FileBytes(file);
    ASSERT_FALSE(before.isEmpty());
    {
        RegistryBatch batch;
        ASSERT_TRUE(reg.WriteInteger(QStringLiteral("A"), 2));
        {
            RegistryBatch inner; // ends inside the outer one: nothing saved yet
            ASSERT_TRUE(reg.WriteString(QStringLiteral("B"), QStringLiteral("b")));
        }
        ASSERT_TRUE(reg.DeleteValue(QStringLiteral("Old")));
        ASSERT_TRUE(reg.OpenKey(key + QStringLiteral("\\Sub"), true));
        ASSERT_TRUE(reg.WriteBool(QStringLiteral("C"), true));
        // This process reads the held changes; the file is as it was.
        Registry other;
        ASSERT_TRUE(other.OpenKey(key, false));
        EXPECT_EQ(other.ReadInteger(QStringLiteral("A")), 2);
        EXPECT_EQ(other.ReadString(QStringLiteral("B")), QStringLiteral("b"));
        EXPECT_FALSE(other.ValueExists(QStringLiteral("Old")));
        EXPECT_EQ(FileBytes(file), before);
    }
    // The file now holds all of them: read afresh from a copy elsewhere.
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QFile::copy(file, Registry::StoreFileName(HKEY_CURRENT_USER).replace(dir.path(), elsewhere.path())));
    RegistryFolderScope copy(elsewhere.path());
    Registry fresh;
    ASSERT_TRUE(fresh.OpenKey(key, false));
    EXPECT_EQ(fresh.ReadInteger(QStringLiteral("A")), 2);
    EXPECT_EQ(fresh.ReadString(QStringLiteral("B")), QStringLiteral("b"));
    EXPECT_FALSE(fresh.ValueExists(QStringLiteral("Old")));
    ASSERT_TRUE(fresh.OpenKey(key + QStringLiteral("\\Sub"), false));
    EXPECT_TRUE(fresh.ReadBool(QStringLiteral("C")));
}

// On a full disk the settings keep their file as it was, and the writes
// (as many as the program makes when it ends) fail at once: a lock file
// that cannot be made is not waited for, as a lock another holds is.
TEST_F(RegistryTest, AFullDiskKeepsTheFileAndFailsWithoutWaiting)
{
    const QString file = Registry::StoreFileName(HKEY_CURRENT_USER);
    Registry reg;
    ASSERT_TRUE(reg.OpenKey(key, true));
    ASSERT_TRUE(reg.WriteInteger(QStringLiteral("Old"), 1));
    const QByteArray before = FileBytes(file);
    const QByteArray answer = testsupport::OnAFullDisk([&] {
        int written = 0;
        {
            RegistryBatch batch;
            for (int i = 0; i < 30; ++i)
                written += reg.WriteInteger(QStringLiteral("Value%1").arg(i), i) ? 1 : 0;
        }
        return QByteArray::number(written) + " written";
    });
    EXPECT_EQ(answer.toStdString(), "0 written");
    EXPECT_EQ(FileBytes(file), before);
    Registry fresh;
    ASSERT_TRUE(fresh.OpenKey(key, false));
    EXPECT_EQ(fresh.ReadInteger(QStringLiteral("Old")), 1);
    EXPECT_FALSE(fresh.ValueExists(QStringLiteral("Value0")));
}

// The settings file is the user's file like any other: a change of a
// setting keeps its rights (it holds the recent files' paths), a link at
// its name (settings kept elsewhere) and its other names.
TEST_F(RegistryTest, AChangeKeepsTheFilesRightsAndLinks)
{
    QTemporaryDir keep;
    ReplacingFile::SetKeepFolder(keep.path());
    const QString file = Registry::StoreFileName(HKEY_CURRENT_USER);
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere.json"));
    const QString second = dir.filePath(QStringLiteral("second.json"));
    const struct {
        const char* what;
        QString real; // the file that holds the settings
        std::function<bool()> make;
    } cases[] = {
        {"a file for the user alone", file, [&] { return QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner); }},
        {"a link at its name", elsewhere,
         [&] {
             return QFile::rename(file, elsewhere) &&
                    QFile::setPermissions(elsewhere, QFile::ReadOwner | QFile::WriteOwner) &&
                    QFile::link(elsewhere, file);
         }},
        {"a second name", file,
         [&] { return ::link(QFile::encodeName(file).constData(), QFile::encodeName(second).constData()) == 0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(file);
        QFile::remove(elsewhere);
        QFile::remove(second);
        {
            Registry reg;
            ASSERT_TRUE(reg.OpenKey(key, true));
            ASSERT_TRUE(reg.WriteString(QStringLiteral("Recent"), QStringLiteral("/home/a.srt")));
        }
        ASSERT_TRUE(c.make());
        struct stat before {};
        ASSERT_EQ(::stat(QFile::encodeName(c.real).constData(), &before), 0);
        {
            Registry reg;
            ASSERT_TRUE(reg.OpenKey(key, false));
            ASSERT_TRUE(reg.WriteString(QStringLiteral("Recent"), QStringLiteral("/home/b.srt")));
        }
        struct stat after {};
        ASSERT_EQ(::stat(QFile::encodeName(c.real).constData(), &after), 0);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_nlink, before.st_nlink);
        EXPECT_EQ(QFileInfo(file).isSymLink(), c.real != file);
        EXPECT_TRUE(FileBytes(c.real).contains("/home/b.srt"));
        if (before.st_nlink > 1) {
            EXPECT_TRUE(FileBytes(second).contains("/home/b.srt"));
        }
        Registry fresh;
        ASSERT_TRUE(fresh.OpenKey(key, false));
        EXPECT_EQ(fresh.ReadString(QStringLiteral("Recent")), QStringLiteral("/home/b.srt"));
    }
    ReplacingFile::SetKeepFolder(QString());
}

TEST_F(RegistryTest, EveryDamagedFileIsKeptAsideAndStartsEmpty)
{
    const QString file = Registry::StoreFileName(HKEY_CURRENT_USER);
    // The damaged copies beside the store, by content.
    const auto copies = [&] {
        QStringList found;
        const QFileInfo info(file);
        for (const QFileInfo& f : info.dir().entryInfoList(QDir::Files, QDir::Name))
            if (f.fileName().startsWith(info.fileName() + ".damaged"))
                found << QString::fromLatin1(testsupport::ReadBytes(f.filePath()));
        found.sort();
        return found;
    };
    ASSERT_TRUE(testsupport::WriteBytes(file, "{ not json"));
    Registry reg;
    EXPECT_FALSE(reg.KeyExists(key));
    ASSERT_TRUE(reg.OpenKey(key, true));
    ASSERT_TRUE(reg.WriteInteger(QStringLiteral("A"), 5));
    EXPECT_EQ(copies(), QStringList{"{ not json"});
    Registry again;
    ASSERT_TRUE(again.OpenKeyReadOnly(key));
    EXPECT_EQ(again.ReadInteger(QStringLiteral("A")), 5);

    // A second damage keeps its own copy beside the first; reading the same
    // damaged file again (another start) makes no further copy.
    ASSERT_TRUE(testsupport::WriteBytes(file, "[ also damaged"));
    EXPECT_FALSE(again.KeyExists(key));
    ASSERT_TRUE(reg.OpenKey(key, true));
    EXPECT_EQ(copies(), (QStringList{"[ also damaged", "{ not json"}));
    ASSERT_TRUE(testsupport::WriteBytes(file, "{ not json"));
    EXPECT_FALSE(reg.KeyExists(key));
    EXPECT_EQ(copies().size(), 2);
}

// The warnings the calling process logs from here on, counted (a child's:
// the handler stays).
int& WarningsLogged()
{
    static int count = 0;
    return count;
}

void CountWarnings()
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) { ++WarningsLogged(); });
}

// What is no settings file at its name is not waited for nor read whole
// (a pipe held the start for good, /dev/zero took memory until the program
// died): a pipe, a socket, a device or a file far larger than any settings
// file is neither read nor replaced, and no copy of it is made. The settings
// start empty either way; only the large file is told (it may be the user's
// settings, grown).
TEST_F(RegistryTest, WhatIsNoSettingsFileIsNotWaitedForNorReadWhole)
{
    const QString file = Registry::StoreFileName(HKEY_CURRENT_USER);
    // Far past the limit, and twice the memory the store may take meanwhile
    // (room enough for the allocator of a sanitized build).
    const qint64 tooLarge = qint64(64) << 20;
    ASSERT_GT(tooLarge, kMaxSettingsFileBytes);
    for (const testsupport::PickedFile& f : testsupport::FilesNotToRead(dir.path(), tooLarge + 1)) {
        SCOPED_TRACE(f.what);
        ASSERT_FALSE(f.name.isEmpty());
        const bool device = f.name.startsWith(QStringLiteral("/dev/"));
        const bool large = QFileInfo(f.name).isFile();
        ASSERT_TRUE(device ? QFile::link(f.name, file) : QFile::rename(f.name, file));
        struct stat before {};
        ASSERT_EQ(::lstat(QFile::encodeName(file).constData(), &before), 0);
        TakeRegistryNotices(); // what earlier tests left
        const QByteArray answer = testsupport::WithBoundedMemory(
            [&] {
                CountWarnings();
                Registry reg;
                QByteArray said = "found " + QByteArray::number(reg.KeyExists(key));
                // Nothing is written through a link to a real device.
                if (!device)
                    said += ", written " + QByteArray::number(reg.OpenKey(key, true));
                return said + ", logged " + QByteArray::number(WarningsLogged()) + ", told " +
                       QByteArray::number(TakeRegistryNotices().size());
            },
            tooLarge / 2);
        EXPECT_EQ(answer.toStdString(), device  ? "found 0, logged 1, told 0"
                                         : large ? "found 0, written 0, logged 1, told 1"
                                                 : "found 0, written 0, logged 1, told 0");
        struct stat after {};
        ASSERT_EQ(::lstat(QFile::encodeName(file).constData(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_size, before.st_size);
        EXPECT_EQ(QDir(dir.path()).entryList({QFileInfo(file).fileName() + ".damaged*"}), QStringList());
        ASSERT_TRUE(QFile::remove(file));
    }
}

// A settings file that cannot be read (the user may not read it, an I/O
// error, a size no settings file has, a folder at its name) is not written
// over, and nothing is made beside it: its settings were lost to the next
// change, and a file of gigabytes was copied whole before the window showed.
// The settings start empty, changes are not saved this run, and that is
// told once with why.
TEST_F(RegistryTest, ASettingsFileThatCannotBeReadIsNotWrittenOver)
{
    using Runner = std::function<QByteArray(const std::function<QByteArray()>&)>;
    const Runner inAChild = [](const std::function<QByteArray()>& Work) {
        return testsupport::InAChild([] { return QByteArray(); }, Work);
    };
    const struct {
        const char* what;
        std::function<bool(const QString&)> make;
        Runner run;
        QString reason;
    } cases[] = {
        {"a file of 2 GB", [](const QString& File) { return QFile::resize(File, qint64(2) << 30); }, inAChild,
         QStringLiteral("4 MB")},
        {"a folder", [](const QString& File) { return QFile::remove(File) && QDir().mkdir(File); }, inAChild,
         QStringLiteral("不是普通文件")},
        // The last case: the test skips where it cannot become such a user.
        {"a file the user may not read",
         [](const QString& File) {
             constexpr uid_t nobody = 65534; // who the child becomes under root
             const QByteArray name = QFile::encodeName(File);
             const QByteArray folder = QFile::encodeName(QFileInfo(File).path());
             return testsupport::WriteBytes(File, R"({"Software\\Lumetra\\Settings": [["A", "i", 7]]})") &&
                    ::chmod(name.constData(), 0200) == 0 &&
                    (::geteuid() != 0 || (::chown(folder.constData(), nobody, nobody) == 0 &&
                                          ::chown(name.constData(), nobody, nobody) == 0));
         },
         testsupport::AsAnOrdinaryUser, QStringLiteral("权限被拒绝")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        RegistryFolderScope store(folder.path());
        const QString file = Registry::StoreFileName(HKEY_CURRENT_USER);
        const QByteArray name = QFile::encodeName(file);
        ASSERT_TRUE(testsupport::WriteBytes(file, ""));
        ASSERT_TRUE(c.make(file));
        struct stat before {};
        ASSERT_EQ(::stat(name.constData(), &before), 0);
        // Read by the test's own user, who may (root), or after the run.
        const auto bytes = [&] {
            if (before.st_size > kMaxSettingsFileBytes)
                return QByteArray();
            ::chmod(name.constData(), 0600);
            const QByteArray held = testsupport::ReadBytes(file);
            ::chmod(name.constData(), before.st_mode & 07777);
            return held;
        };
        const QByteArray held = bytes();
        const QByteArray answer = c.run([&] {
            Registry reg;
            QByteArray said = "found " + QByteArray::number(reg.KeyExists(key));
            int written = 0;
            for (int i = 0; i < 2; ++i)
                written += reg.OpenKey(key, true) && reg.WriteInteger(QStringLiteral("B"), i);
            const QStringList told = TakeRegistryNotices();
            return said + ", written " + QByteArray::number(written) + ", told " + QByteArray::number(told.size()) +
                   (told.value(0).contains(c.reason) ? " why" : "");
        });
        if (answer == "no ordinary user")
            GTEST_SKIP() << "the test cannot become an ordinary user";
        EXPECT_EQ(answer.toStdString(), "found 0, written 0, told 1 why");
        struct stat after {};
        ASSERT_EQ(::stat(name.constData(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_size, before.st_size);
        EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        EXPECT_EQ(bytes(), held);
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QFileInfo(file).fileName()});
    }
}

// A damaged settings file is kept aside no wider than it was: its mode,
// owner and group (it holds the recent files' paths), also when the program
// runs as another user than the file's.
TEST_F(RegistryTest, ADamagedFileIsKeptAsideNoWiderThanItWas)
{
    const struct {
        const char* what;
        mode_t mode;
        uid_t owner; // UINT_MAX: the user's own
    } cases[] = {
        {"a file for the user alone", 0600, UINT_MAX},
        {"a file the group reads", 0640, UINT_MAX},
        {"another user's file", 0600, 4242},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.owner != UINT_MAX && ::geteuid() != 0)
            GTEST_SKIP() << "giving the settings file to another user needs root";
        QTemporaryDir folder;
        RegistryFolderScope store(folder.path());
        const QString file = Registry::StoreFileName(HKEY_CURRENT_USER);
        const QByteArray name = QFile::encodeName(file);
        ASSERT_TRUE(testsupport::WriteBytes(file, "{ cut short"));
        ASSERT_EQ(::chmod(name.constData(), c.mode), 0);
        if (c.owner != UINT_MAX) {
            ASSERT_EQ(::chown(name.constData(), c.owner, c.owner), 0);
        }
        struct stat original {};
        ASSERT_EQ(::stat(name.constData(), &original), 0);
        EXPECT_FALSE(Registry().KeyExists(key));
        const QStringList kept = QDir(folder.path()).entryList({QFileInfo(file).fileName() + ".damaged*"});
        ASSERT_EQ(kept.size(), 1);
        struct stat copy {};
        ASSERT_EQ(::stat(QFile::encodeName(QDir(folder.path()).filePath(kept.first())).constData(), &copy), 0);
        EXPECT_EQ(copy.st_mode & 07777, original.st_mode & 07777);
        EXPECT_EQ(copy.st_uid, original.st_uid);
        EXPECT_EQ(copy.st_gid, original.st_gid);
        EXPECT_EQ(testsupport::ReadBytes(QDir(folder.path()).filePath(kept.first())), "{ cut short");
    }
}

// On a full disk (the lock file cannot be made) every change fails at once,
// and that is told once, in the log and to the user, however many values
// fail (an exit writes some 330); the settings go on being read.
TEST_F(RegistryTest, ChangesThatCannotBeSavedAreToldOnce)
{
    TakeRegistryNotices(); // what earlier tests left
    const QByteArray answer = testsupport::OnAFullFileSystem(
        dir.path(),
        [&] {
            Registry reg;
            if (reg.OpenKey(key, true))
                reg.WriteInteger(QStringLiteral("Old"), 1);
        },
        [&] {
            CountWarnings();
            Registry reg;
            int written = 0;
            {
                RegistryBatch batch;
                for (int i = 0; i < 30; ++i)
                    written += reg.OpenKey(key, true) && reg.WriteInteger(QStringLiteral("A%1").arg(i), i);
            }
            for (int i = 0; i < 30; ++i)
                written += reg.OpenKey(key + QStringLiteral("\\Sub"), true);
            written += reg.OpenKey(key, false) && reg.DeleteValue(QStringLiteral("Old"));
            const QStringList told = TakeRegistryNotices();
            written += reg.OpenKey(key, false) && reg.WriteInteger(QStringLiteral("Later"), 1);
            return "written " + QByteArray::number(written) + ", logged " + QByteArray::number(WarningsLogged()) +
                   ", told " + QByteArray::number(told.size()) + " (" +
                   QByteArray::number(told.value(0).contains(QStringLiteral("设备中已没有剩余空间"))) +
                   "), then " + QByteArray::number(TakeRegistryNotices().size()) + ", Old " +
                   QByteArray::number(reg.ReadInteger(QStringLiteral("Old")));
        });
    if (answer == "no file system")
        GTEST_SKIP() << "this system lets the test mount no file system";
    EXPECT_EQ(answer.toStdString(), "written 0, logged 1, told 1 (1), then 0, Old 1");
}

} // namespace
