// A saved file stays the user's file: its owner, group, access list,
// extended attributes, mode and other names as before, whoever saves it and
// whatever its folder allows; a write into the file itself that fails puts
// the old bytes back, one that cannot have the room fails before it touches
// the file, and one killed midway leaves its old bytes to be found. Checked
// on real files with stat, getfacl and getfattr; the cases of an ordinary
// user run in a child process that became one.
#include "platform/ReplacingFile.h"

#include "common/FullDisk.h"
#include "common/KilledAtACall.h"
#include "common/TestSupport.h"
#include "common/TestText.h"
#include "platform/KeptCopyFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstring>
#include <functional>

#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/socket.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using testsupport::ReadBytes;
using testsupport::WriteBytes;

// An ordinary user and a group it shares with the file's owner.
constexpr uid_t kUser = 65534;
constexpr gid_t kUserGroup = 65534;
constexpr gid_t kSharedGroup = 100;

// What a tool prints of File; the file's own name line left out.
QString ToolSays(const QString& Program, QStringList Arguments, const QString& File)
{
    QProcess p;
    p.start(Program, Arguments << File);
    if (!p.waitForFinished(testsupport::kPatientWaitMs) || p.exitCode() != 0)
        return QStringLiteral("failed: ") + QString::fromUtf8(p.readAllStandardError());
    QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n');
    lines.removeIf([](const QString& L) { return L.startsWith(QStringLiteral("# file:")); });
    return lines.join(u'\n');
}

QString AccessList(const QString& File)
{
    return ToolSays(QStringLiteral("getfacl"), {QStringLiteral("-n"), QStringLiteral("--absolute-names")}, File);
}

QString Attributes(const QString& File)
{
    return ToolSays(QStringLiteral("getfattr"), {QStringLiteral("-d"), QStringLiteral("--absolute-names")}, File);
}

bool RunTool(const QString& Program, const QStringList& Arguments)
{
    QProcess p;
    p.start(Program, Arguments);
    return p.waitForFinished(testsupport::kPatientWaitMs) && p.exitStatus() == QProcess::NormalExit &&
           p.exitCode() == 0;
}

struct Identity {
    uid_t uid = 0;
    gid_t gid = 0;
    mode_t mode = 0;
    ino_t inode = 0;
    nlink_t links = 0;
    QString acl;
    QString attributes;
};

Identity IdentityOf(const QString& File)
{
    struct stat st {};
    if (::stat(QFile::encodeName(File).constData(), &st) != 0)
        return {};
    return {st.st_uid, st.st_gid, mode_t(st.st_mode & 07777), st.st_ino, st.st_nlink, AccessList(File), Attributes(File)};
}

void ExpectSameIdentity(const Identity& After, const Identity& Before)
{
    EXPECT_EQ(After.uid, Before.uid);
    EXPECT_EQ(After.gid, Before.gid);
    EXPECT_EQ(After.mode, Before.mode) << std::oct << After.mode << " against " << Before.mode;
    EXPECT_EQ(After.links, Before.links);
    EXPECT_EQ(After.acl, Before.acl);
    EXPECT_EQ(After.attributes, Before.attributes);
}

bool Own(const QString& Path, uid_t Uid, gid_t Gid, mode_t Mode)
{
    const QByteArray p = QFile::encodeName(Path);
    return ::chown(p.constData(), Uid, Gid) == 0 && ::chmod(p.constData(), Mode) == 0;
}

// Work as the ordinary user (of the shared group too), in a child process;
// "not root" where this test cannot make one.
QByteArray AsOrdinaryUser(const std::function<QByteArray()>& Work)
{
    if (::geteuid() != 0)
        return "not root";
    return testsupport::InAChild(
        [] {
            const gid_t groups[] = {kSharedGroup};
            if (::setgroups(1, groups) != 0 || ::setgid(kUserGroup) != 0 || ::setuid(kUser) != 0)
                return QByteArray("not root");
            return QByteArray();
        },
        Work);
}

QByteArray Written(const QString& File, const QByteArray& Bytes)
{
    QString error;
    return WriteFileReplacing(File, Bytes, error) ? QByteArray("written") : error.toUtf8();
}

class ReplacingFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(keep.isValid());
        // Others may go through the folders; what they may change is the test's.
        ASSERT_TRUE(Own(dir.path(), ::geteuid(), ::getegid(), 0755));
        ASSERT_TRUE(Own(keep.path(), ::geteuid(), ::getegid(), 0777));
        ReplacingFile::SetKeepFolder(keep.path());
        if (QStandardPaths::findExecutable(QStringLiteral("getfacl")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("setfattr")).isEmpty())
            GTEST_SKIP() << "getfacl and setfattr are not installed";
    }
    void TearDown() override { ReplacingFile::SetKeepFolder(QString()); }

    QString Folder(const QString& Name, uid_t Uid, gid_t Gid, mode_t Mode)
    {
        const QString path = dir.filePath(Name);
        EXPECT_TRUE(QDir().mkpath(path));
        EXPECT_TRUE(Own(path, Uid, Gid, Mode));
        return path;
    }
    QStringList Kept() const { return QDir(keep.path()).entryList(QDir::Files | QDir::Hidden); }
    // The write's Answer said it wrote; Folder's f.srt reads "new", is the
    // file it was (Before), the only file there, and no copy is left.
    void ExpectWrittenAsTheSameFile(const QByteArray& Answer, const QString& Folder, const Identity& Before,
                                    bool SameInode)
    {
        const QString file = Folder + QStringLiteral("/f.srt");
        EXPECT_EQ(QString::fromUtf8(Answer), QStringLiteral("written"));
        EXPECT_EQ(QString::fromUtf8(ReadBytes(file)), QStringLiteral("new"));
        const Identity after = IdentityOf(file);
        ExpectSameIdentity(after, Before);
        if (SameInode) {
            EXPECT_EQ(after.inode, Before.inode);
        }
        EXPECT_EQ(QDir(Folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("f.srt")});
        EXPECT_EQ(Kept(), QStringList());
    }

    QTemporaryDir dir;
    QTemporaryDir keep;
};

// A file with an access list and an attribute: the new file has both, and
// its mode as before, so the group may not write it now. Saved by its owner
// and by root, who may give the new file any owner.
TEST_F(ReplacingFileTest, TheAccessListAndTheAttributesStay)
{
    struct Case {
        const char* saver;
        bool ordinary;
    } cases[] = {{"root", false}, {"the owner", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saver);
        if (c.ordinary && ::geteuid() != 0)
            continue;
        const uid_t owner = c.ordinary ? kUser : ::geteuid();
        const QString folder = Folder(QString::fromLatin1(c.saver), owner, kUserGroup, 0755);
        const QString file = folder + QStringLiteral("/f.srt");
        ASSERT_TRUE(WriteBytes(file, "old"));
        ASSERT_TRUE(Own(file, owner, kUserGroup, 0640));
        ASSERT_TRUE(RunTool(QStringLiteral("setfacl"), {QStringLiteral("-m"), QStringLiteral("u:nobody:rw-"), file}));
        ASSERT_TRUE(RunTool(QStringLiteral("setfattr"),
                        {QStringLiteral("-n"), QStringLiteral("user.note"), QStringLiteral("-v"), QStringLiteral("keep"),
                         file}));
        const Identity before = IdentityOf(file);
        ASSERT_TRUE(before.acl.contains(QStringLiteral("group::r--"))) << before.acl.toStdString();
        ASSERT_TRUE(before.acl.contains(QStringLiteral("mask::rw-"))) << before.acl.toStdString();
        ASSERT_TRUE(before.attributes.contains(QStringLiteral("user.note=\"keep\""))) << before.attributes.toStdString();

        const QByteArray answer = c.ordinary ? AsOrdinaryUser([&] { return Written(file, "new"); }) : Written(file, "new");
        ExpectWrittenAsTheSameFile(answer, folder, before, false);
    }
}

// A device, a named pipe or a socket at the name written, or at the end of
// a link at it, is no file to replace: it stays what it was (the same node,
// the same device numbers), the write is refused with that reason, and
// nothing is left beside it. The device is one of the test's own, with the
// numbers of the null device: the real one is never written at.
TEST_F(ReplacingFileTest, ADeviceAPipeOrASocketAtTheNameIsLeftAsItIs)
{
    const struct {
        const char* what;
        mode_t type;
        bool link;
    } cases[] = {
        {"a device", S_IFCHR, false},
        {"a link to a device", S_IFCHR, true},
        {"a named pipe", S_IFIFO, false},
        {"a link to a named pipe", S_IFIFO, true},
        {"a socket", S_IFSOCK, false},
    };
    bool skipped = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.type == S_IFCHR && ::geteuid() != 0) {
            skipped = true;
            continue;
        }
        const QString folder = Folder(QString::fromLatin1(c.what), ::geteuid(), ::getegid(), 0755);
        const QString node = folder + QStringLiteral("/node");
        const QByteArray nodePath = QFile::encodeName(node);
        int listening = -1;
        if (c.type == S_IFSOCK) {
            listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un address {};
            address.sun_family = AF_UNIX;
            ASSERT_LT(size_t(nodePath.size()), sizeof address.sun_path);
            std::memcpy(address.sun_path, nodePath.constData(), size_t(nodePath.size()));
            ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        } else {
            ASSERT_EQ(::mknod(nodePath.constData(), c.type | 0666, c.type == S_IFCHR ? ::makedev(1, 3) : 0), 0);
        }
        const QString name = c.link ? folder + QStringLiteral("/f.srt") : node;
        if (c.link) {
            ASSERT_EQ(::symlink(nodePath.constData(), QFile::encodeName(name).constData()), 0);
        }
        struct stat before {};
        ASSERT_EQ(::lstat(nodePath.constData(), &before), 0);

        EXPECT_EQ(QString::fromUtf8(Written(name, "new")), QStringLiteral("不是普通文件"));
        struct stat after {};
        ASSERT_EQ(::lstat(nodePath.constData(), &after), 0);
        EXPECT_EQ(after.st_mode & S_IFMT, c.type);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_rdev, before.st_rdev);
        EXPECT_EQ(QFileInfo(name).symLinkTarget(), c.link ? node : QString());
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
                  c.link ? QStringList({QStringLiteral("f.srt"), QStringLiteral("node")})
                         : QStringList{QStringLiteral("node")});
        EXPECT_EQ(Kept(), QStringList());
        if (listening >= 0)
            ::close(listening);
    }
    if (skipped)
        GTEST_SKIP() << "the rows of a device need root, who alone makes one";
}

// Where a new file cannot be the same file, the bytes go into the file
// itself: another name of it, another owner that an ordinary user cannot
// give, a folder that takes no new file, a sticky folder that lets nobody
// but the owner rename over the file. Each file reads the new bytes under
// every name and keeps everything else; no copy is left behind.
TEST_F(ReplacingFileTest, WhereANewFileCannotBeTheSameFileTheFileItselfIsWritten)
{
    const uid_t self = ::geteuid();
    const gid_t selfGroup = ::getegid();
    struct Case {
        const char* name;
        bool ordinary;   // saved by the ordinary user
        uid_t folderOwner;
        mode_t folderMode;
        uid_t fileOwner;
        gid_t fileGroup;
        mode_t fileMode;
        bool secondLink;
    } cases[] = {
        {"a second link", false, self, 0755, self, selfGroup, 0644, true},
        {"a second link, the ordinary user's", true, kUser, 0755, kUser, kUserGroup, 0644, true},
        {"another owner, group-writable", true, kUser, 0775, 0, kSharedGroup, 0664, false},
        {"a folder that takes no new file", true, kUser, 0555, kUser, kUserGroup, 0644, false},
        {"another user's file in a sticky folder", true, 0, 01777, 0, 0, 0666, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.ordinary && self != 0)
            continue;
        const QString folder = dir.filePath(QString::fromLatin1(c.name));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString file = folder + QStringLiteral("/f.srt");
        const QString other = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".link"));
        ASSERT_TRUE(WriteBytes(file, "the old bytes, longer than the new"));
        ASSERT_TRUE(Own(file, c.fileOwner, c.fileGroup, c.fileMode));
        if (c.secondLink) {
            ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(other).constData()), 0);
        }
        ASSERT_TRUE(Own(folder, c.folderOwner, kUserGroup, c.folderMode));
        const Identity before = IdentityOf(file);

        const auto write = [&] { return Written(file, "new"); };
        const QByteArray answer = c.ordinary ? AsOrdinaryUser(write) : write();
        ExpectWrittenAsTheSameFile(answer, folder, before, true);
        if (c.secondLink) {
            EXPECT_EQ(QString::fromUtf8(ReadBytes(other)), QStringLiteral("new"));
        }
    }
}

// A folder that stops taking names while the new file is written: the new
// bytes go into the file itself at the end.
TEST_F(ReplacingFileTest, AFolderThatRefusesTheNameAtTheEndGetsTheBytesInTheFileItself)
{
    const QString folder = Folder(QStringLiteral("closing"), kUser, kUserGroup, 0755);
    const QString file = folder + QStringLiteral("/f.srt");
    ASSERT_TRUE(WriteBytes(file, "the old bytes, longer than the new"));
    ASSERT_TRUE(Own(file, kUser, kUserGroup, 0644));
    const Identity before = IdentityOf(file);
    const QByteArray answer = AsOrdinaryUser([&] {
        ReplacingFile writing(file);
        QString error;
        const bool open = writing.Open(error) && writing.Write("new", error);
        ::chmod(QFile::encodeName(folder).constData(), 0555);
        return open && writing.Commit(error) ? QByteArray("written") : error.toUtf8();
    });
    if (answer == "not root")
        GTEST_SKIP() << "the test cannot become an ordinary user";
    ExpectWrittenAsTheSameFile(answer, folder, before, true);
}

// A write into the file itself that cannot have its room (a full disk, the
// file-size limit) fails with that reason before the file is touched, and
// leaves the old bytes under every name and no copy; a copy that cannot be
// made is named as what failed, and the file is not touched either.
TEST_F(ReplacingFileTest, AFailedWriteIntoTheFileItselfLosesNothing)
{
    const QByteArray old = "1\r\n00:00:01,000 --> 00:00:02,000\r\nold\r\n";
    const QByteArray large(128 * 1024, 'x');
    const auto lay = [&](const QString& Folder) {
        const QString file = Folder + QStringLiteral("/f.srt");
        EXPECT_TRUE(WriteBytes(file, old));
        EXPECT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(Folder + QStringLiteral("/g.srt")).constData()), 0);
        // Long ago: any write now is seen in the time of the last change.
        const timespec past[2] = {{946684800, 0}, {946684800, 0}};
        EXPECT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), past, 0), 0);
        return file;
    };
    const auto outcome = [&](const QString& Folder) {
        const QString file = Folder + QStringLiteral("/f.srt");
        QString error;
        const bool written = WriteFileReplacing(file, large, error);
        struct stat st {};
        ::stat(QFile::encodeName(file).constData(), &st);
        return (written ? QByteArray("written") : error.toUtf8()) + '|' + ReadBytes(file) + '|' +
               ReadBytes(Folder + QStringLiteral("/g.srt")) + '|' +
               QDir(Folder).entryList(QDir::Files | QDir::Hidden).join(u',').toUtf8() + '|' +
               Kept().join(u',').toUtf8() + '|' + (st.st_mtim.tv_sec == 946684800 ? "untouched" : "touched");
    };

    // A full disk: the file system of the file has no room; the copy's has.
    const QString full = dir.filePath(QStringLiteral("full"));
    ASSERT_TRUE(QDir().mkpath(full));
    const QByteArray onFullDisk = testsupport::OnAFullFileSystem(full, [&] { lay(full); }, [&] {
        // The filler is the disk's, not the user's.
        QByteArray answer = outcome(full);
        return answer.replace(",filler", "");
    });
    if (onFullDisk != "no file system") {
        EXPECT_EQ(QString::fromUtf8(onFullDisk),
                  QString::fromUtf8(U("设备中已没有剩余空间").toUtf8() + '|' + old + '|' + old + "|f.srt,g.srt||untouched"));
    }

    // The file-size limit: the copy fits, the new bytes do not.
    const QString limited = dir.filePath(QStringLiteral("limited"));
    ASSERT_TRUE(QDir().mkpath(limited));
    lay(limited);
    EXPECT_EQ(QString::fromUtf8(testsupport::OnAFullDisk([&] { return outcome(limited); }, 4096)),
              QString::fromUtf8(U("文件过大").toUtf8() + '|' + old + '|' + old + "|f.srt,g.srt||untouched"));

    // No copy can be made: a file stands where the folder its folder would
    // be made in should be.
    ASSERT_TRUE(WriteBytes(dir.filePath(QStringLiteral("no folder")), "a file"));
    const QString gone = dir.filePath(QStringLiteral("no folder/kept"));
    ReplacingFile::SetKeepFolder(gone);
    const QByteArray noCopy = outcome(limited);
    EXPECT_TRUE(noCopy.startsWith(U("原文件的副本未能写入 ").toUtf8() + QFile::encodeName(gone) +
                                  U(":不是目录").toUtf8() + '|' + old + '|' + old))
        << noCopy.toStdString();
    EXPECT_TRUE(noCopy.endsWith("|untouched")) << noCopy.toStdString();
}

// A write into the file itself killed at each of its moments. Where the file
// may be damaged (the new bytes half written, the old tail not yet cut),
// its copy is found, names it under either of its names, and puts the old
// bytes back byte for byte into the same file. Where it is not (the copy not
// yet whole, nothing written yet, everything written), the copy goes without
// a word and the file holds the old or the new bytes whole.
TEST_F(ReplacingFileTest, AWriteIntoTheFileItselfKilledMidwayLeavesItsOldBytesToBeFound)
{
    QByteArray old;
    for (int i = 1; i <= 3000; ++i)
        old += QByteArray::number(i) + "\r\n00:00:01,000 --> 00:00:02,000\r\nthe old line " + QByteArray::number(i) +
               "\r\n\r\n";
    QByteArray longer = old;
    longer.replace("the old line", "the new and longer line");
    QByteArray shorter = old;
    shorter.replace("the old line", "a new line");
    struct Case {
        const char* moment;
        const char* calls;
        int when;
        const QByteArray* written;
        const char* file; // what it holds after the kill
        bool found;
    } cases[] = {
        {"the copy not yet whole", "write", 2, &longer, "old", false},
        {"nothing written yet", "pwrite64", 1, &longer, "old", false},
        {"the new bytes half written", "pwrite64", 2, &longer, "damaged", true},
        {"the old tail not yet cut", "ftruncate", 1, &shorter, "damaged", true},
        {"everything written, the copy not yet gone", "unlink,unlinkat", 1, &longer, "new", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment);
        const QString folder = dir.filePath(QString::fromLatin1(c.moment));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString file = folder + QStringLiteral("/f.srt");
        const QString other = folder + QStringLiteral("/g.srt");
        ASSERT_TRUE(WriteBytes(file, old));
        ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(other).constData()), 0);
        const Identity before = IdentityOf(file);

        const QByteArray killed = testsupport::KilledAtACall(QString::fromLatin1(c.calls), c.when, [&] {
            QString error;
            WriteFileReplacing(file, *c.written, error);
        });
        if (killed == "no strace")
            GTEST_SKIP() << "strace cannot trace a child here";
        ASSERT_EQ(killed, "killed");
        const QByteArray now = ReadBytes(file);
        const QByteArray holds = now == old ? "old" : now == *c.written ? "new" : "damaged";
        EXPECT_EQ(holds, QByteArray(c.file));

        std::vector<UnfinishedSave> saves = UnfinishedSaves(keep.path());
        ASSERT_EQ(saves.size(), c.found ? 1u : 0u) << Kept().join(u' ').toStdString();
        if (c.found) {
            UnfinishedSave& save = saves.front();
            ASSERT_EQ(save.Copies.size(), 1u);
            EXPECT_EQ(save.FileName(), file);
            EXPECT_TRUE(save.BelongsTo(other));
            EXPECT_TRUE(save.CopyName().startsWith(keep.path() + QStringLiteral("/f.srt.")));
            EXPECT_TRUE(save.Whole);
            EXPECT_FALSE(save.SavedSince);
            EXPECT_EQ(save.Where, UnfinishedSave::Place::File);
            // Read once more meanwhile, the copy is held: no second question.
            EXPECT_TRUE(UnfinishedSaves(keep.path()).empty());
            EXPECT_EQ(save.PutBack(true), 0);
            save.Remove();
            EXPECT_EQ(ReadBytes(file), old);
            EXPECT_EQ(ReadBytes(other), old);
            EXPECT_EQ(IdentityOf(file).inode, before.inode);
        }
        EXPECT_EQ(Kept(), QStringList());
    }
}

// The copy is the user's alone, in a folder of the user's alone made for it.
TEST_F(ReplacingFileTest, TheCopyOfTheOldBytesIsTheUsersAlone)
{
    const QString kept = dir.filePath(QStringLiteral("data/kept"));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("data"))));
    ReplacingFile::SetKeepFolder(kept);
    const QString file = dir.filePath(QStringLiteral("f.srt"));
    ASSERT_TRUE(WriteBytes(file, "old"));
    ASSERT_TRUE(Own(file, ::geteuid(), ::getegid(), 0644));
    ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(dir.filePath(QStringLiteral("g.srt"))).constData()), 0);
    const QByteArray killed = testsupport::KilledAtACall(QStringLiteral("pwrite64"), 1, [&] {
        QString error;
        WriteFileReplacing(file, "new", error);
    });
    if (killed == "no strace")
        GTEST_SKIP() << "strace cannot trace a child here";
    ASSERT_EQ(killed, "killed");
    const QStringList copies = QDir(kept).entryList(QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(IdentityOf(kept).mode, mode_t(0700));
    EXPECT_EQ(IdentityOf(kept + u'/' + copies.front()).mode, mode_t(0600));
}

// Whatever program writes a file in itself (not only the window program,
// which once set the folder), the copy of its old bytes goes into the
// user's own data folder, where the next start looks: never into the
// temporary folder every user shares.
TEST_F(ReplacingFileTest, TheCopyOfTheOldBytesGoesIntoTheUsersDataFolderOnly)
{
    ReplacingFile::SetKeepFolder(QString());
    QTemporaryDir shared;
    ASSERT_TRUE(shared.isValid());
    const QByteArray tmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(shared.path()));
    const QString file = dir.filePath(QStringLiteral("f.srt"));
    ASSERT_TRUE(WriteBytes(file, "old"));
    ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(dir.filePath(QStringLiteral("g.srt"))).constData()), 0);
    const QByteArray killed = testsupport::KilledAtACall(QStringLiteral("pwrite64"), 1, [&] {
        QString error;
        WriteFileReplacing(file, "new", error);
    });
    qputenv("TMPDIR", tmp);
    if (killed == "no strace")
        GTEST_SKIP() << "strace cannot trace a child here";
    ASSERT_EQ(killed, "killed");
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    EXPECT_EQ(DefaultKeepFolder(), data + QStringLiteral("/Lumetra 9.1/原文件副本"));
    EXPECT_EQ(ReplacingFile::KeepFolder(), DefaultKeepFolder());
    EXPECT_EQ(QDir(shared.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    EXPECT_EQ(QDir(DefaultKeepFolder()).entryList(QDir::Files).size(), 1);
    QDir(DefaultKeepFolder()).removeRecursively();
}

// A file that another file is mounted over (a bind mount) cannot be renamed
// over: its bytes go into the file itself, which is the other file.
TEST_F(ReplacingFileTest, AFileMountedOverIsWrittenInItself)
{
    const QString source = dir.filePath(QStringLiteral("src.srt"));
    const QString file = dir.filePath(QStringLiteral("f.srt"));
    ASSERT_TRUE(WriteBytes(source, "the source's old bytes"));
    ASSERT_TRUE(WriteBytes(file, "the file under it"));
    const QByteArray answer = testsupport::InAChild(
        [&] {
            return testsupport::MountTableOfItsOwn() &&
                           ::mount(QFile::encodeName(source).constData(), QFile::encodeName(file).constData(), nullptr,
                                   MS_BIND, nullptr) == 0
                       ? QByteArray()
                       : QByteArray("no mount");
        },
        [&] {
            const QByteArray written = Written(file, "new");
            return written + '|' + ReadBytes(file) + '|' + ReadBytes(source);
        });
    if (answer == "no mount")
        GTEST_SKIP() << "this system lets the test mount nothing";
    EXPECT_EQ(QString::fromUtf8(answer), QStringLiteral("written|new|new"));
    EXPECT_EQ(ReadBytes(source), "new");
    EXPECT_EQ(ReadBytes(file), "the file under it");
    EXPECT_EQ(Kept(), QStringList());
}

} // namespace

namespace {

// Image mounted at Disk as MountLoopDisk mounts it, File written there with
// Bytes and given a second name, Link: '' or why not.
QByteArray TwoNamesOnLoopDisk(const QString& Image, const QString& Disk, const char* Type, const QString& File,
                              const QString& Link, const QByteArray& Bytes)
{
    if (const QByteArray mounted = testsupport::MountLoopDisk(Image, Disk, Type); !mounted.isEmpty())
        return mounted;
    if (!WriteBytes(File, Bytes) ||
        ::link(QFile::encodeName(File).constData(), QFile::encodeName(Link).constData()) != 0)
        return "not laid out";
    return {};
}

// Subtitle entries "the old line 1", 2, … of at least Bytes bytes.
QByteArray OldEntries(qsizetype Bytes)
{
    QByteArray entries;
    for (int i = 1; entries.size() < Bytes; ++i)
        entries += QByteArray::number(i) + "\r\n00:00:01,000 --> 00:00:02,000\r\nthe old line " +
                   QByteArray::number(i) + "\r\n\r\n";
    return entries;
}

// A blank disk image of Bytes at Image (sparse: only what the file system
// writes takes room) made into a file system by Mkfs with Options.
bool MakeDiskImage(const QString& Image, qint64 Bytes, const QString& Mkfs, const QStringList& Options)
{
    QFile::remove(Image);
    QFile blank(Image);
    if (!blank.open(QIODevice::WriteOnly) || !blank.resize(Bytes))
        return false;
    blank.close();
    return RunTool(Mkfs, Options + QStringList{Image});
}

// Fills the disk of Folder but for Left free bytes: '' or "not filled".
QByteArray FillAllBut(const QString& Folder, qint64 Left)
{
    const int folder = ::open(QFile::encodeName(Folder).constData(), O_RDONLY | O_DIRECTORY);
    ::syncfs(folder);
    struct statvfs free {};
    ::fstatvfs(folder, &free);
    const qint64 fill = qint64(free.f_bavail) * qint64(free.f_frsize) - Left;
    const int filler =
        ::open(QFile::encodeName(Folder + QStringLiteral("/filler")).constData(), O_WRONLY | O_CREAT, 0600);
    const bool filled = fill <= 0 || ::fallocate(filler, 0, 0, fill) == 0;
    ::close(filler);
    ::syncfs(folder);
    ::close(folder);
    return filled ? QByteArray() : QByteArray("not filled");
}

} // namespace

// A nearly full copy-on-write disk (btrfs, in a file of its own, mounted in a
// child), a subtitle file with a second name on it: a save into the file
// itself that the disk cannot take, though it counts more free bytes than
// the new ones, is refused before the file is touched; with room it goes
// through. Needs root (a loop disk) and mkfs.btrfs; skipped without them.
TEST_F(ReplacingFileTest, ANearlyFullCopyOnWriteDiskRefusesASaveIntoTheFileItselfBeforeTouchingIt)
{
    if (::geteuid() != 0 || QStandardPaths::findExecutable(QStringLiteral("mkfs.btrfs")).isEmpty() ||
        !QFileInfo::exists(QStringLiteral("/dev/loop-control")))
        GTEST_SKIP() << "a loop disk needs root, mkfs.btrfs and /dev/loop-control";
    const QByteArray old = OldEntries(6699468);
    QByteArray fresh = old;
    fresh.replace("the old line", "the new line");
    const QString image = dir.filePath(QStringLiteral("btrfs.img"));
    const QString disk = dir.filePath(QStringLiteral("disk"));
    ASSERT_TRUE(QDir().mkpath(disk));
    const QString file = disk + QStringLiteral("/f.srt");
    const QString link = disk + QStringLiteral("/g.srt");
    const auto holds = [&](const QString& File) {
        const QByteArray bytes = ReadBytes(File);
        return bytes == old ? QByteArray("old") : bytes == fresh ? QByteArray("new") : QByteArray("damaged");
    };
    const struct {
        const char* room;
        qint64 spare; // free bytes beyond the new ones
        const char* answer;
    } cases[] = {
        {"a little more than the new bytes", 100 * 1024, "设备中已没有剩余空间|old|old"},
        {"enough", 16 * 1024 * 1024, "written|new|new"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.room);
        ASSERT_TRUE(MakeDiskImage(image, 128 * 1024 * 1024, QStringLiteral("mkfs.btrfs"),
                                  {QStringLiteral("-q"), QStringLiteral("--mixed")}));
        const QByteArray answer = testsupport::InAChild(
            [&] {
                if (const QByteArray laid = TwoNamesOnLoopDisk(image, disk, "btrfs", file, link, old); !laid.isEmpty())
                    return laid;
                // The rest of the disk filled but for the room asked.
                return FillAllBut(disk, old.size() + c.spare);
            },
            [&] {
                const QByteArray written = Written(file, fresh);
                return written + '|' + holds(file) + '|' + holds(link);
            });
        if (answer == "no loop disk")
            GTEST_SKIP() << "this system lets the test mount no loop disk";
        EXPECT_EQ(QString::fromUtf8(answer), QString::fromUtf8(c.answer));
        EXPECT_EQ(Kept(), QStringList());
    }
}

// A nearly full XFS (in a file of its own, mounted in a child), a subtitle
// file with a second name whose blocks it shares with a copy made by reflink
// (as cp makes one): a save into the file itself has the room made before
// it writes, or is refused before its first write into the file (strace
// kills it there); one whose write fails midway (strace fails it) gets its
// old bytes back though the disk has no room to write the unchanged ones
// anew, and says only what failed. The copy keeps its bytes. Needs root (a
// loop disk), mkfs.xfs and strace; skipped without them.
TEST_F(ReplacingFileTest, ANearlyFullXfsWithSharedBlocksRefusesASaveBeforeTouchingTheFileAndTellsWhatIsTrue)
{
    if (::geteuid() != 0 || QStandardPaths::findExecutable(QStringLiteral("mkfs.xfs")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty() ||
        !QFileInfo::exists(QStringLiteral("/dev/loop-control")))
        GTEST_SKIP() << "a loop disk needs root, mkfs.xfs, strace and /dev/loop-control";
    const QByteArray old = OldEntries(1400000);
    // Entry 1 retyped shorter: every byte after it moves.
    QByteArray retyped = old;
    retyped.replace("the old line 1\r\n", "line 1\r\n");
    // A quarter of the entries: room for them is there.
    const QByteArray quarter = old.left(old.indexOf("\r\n\r\n", old.size() / 4) + 4);
    const QString image = dir.filePath(QStringLiteral("xfs.img"));
    const QString disk = dir.filePath(QStringLiteral("disk"));
    ASSERT_TRUE(QDir().mkpath(disk));
    const QString file = disk + QStringLiteral("/u.srt");
    const QString link = disk + QStringLiteral("/v.srt");
    const QString copy = disk + QStringLiteral("/copy.srt");
    const QString said = dir.filePath(QStringLiteral("said"));
    const struct {
        const char* save;
        const QByteArray* bytes;
        qint64 left; // free bytes once the file and its copy are there
        const char* inject; // what strace does at the save's writes into the file, if anything
        const char* answer; // strace's end, the save's answer, what the file, its link and the copy hold
    } cases[] = {
        {"entry 1 retyped shorter, free space half the file's size", &retyped, old.size() / 2,
         "signal=SIGKILL:when=1", "ran to its end|设备中已没有剩余空间|old|old|old"},
        {"a quarter of the entries, the second write failing", &quarter, old.size() / 2, "error=ENOSPC:when=2",
         "ran to its end|设备中已没有剩余空间|old|old|old"},
        {"entry 1 retyped shorter, room enough", &retyped, 16 * 1024 * 1024, "", "ran to its end|written|new|new|old"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.save);
        const auto holds = [&](const QString& File) {
            const QByteArray bytes = ReadBytes(File);
            return bytes == old ? QByteArray("old") : bytes == *c.bytes ? QByteArray("new") : QByteArray("damaged");
        };
        // Debian 12's mkfs.xfs takes no smaller file system.
        ASSERT_TRUE(MakeDiskImage(image, 300 * 1024 * 1024, QStringLiteral("mkfs.xfs"),
                                  {QStringLiteral("-q"), QStringLiteral("-m"), QStringLiteral("reflink=1")}));
        QFile::remove(said);
        const QByteArray answer = testsupport::InAChild(
            [&] {
                if (const QByteArray laid = TwoNamesOnLoopDisk(image, disk, "xfs", file, link, old); !laid.isEmpty())
                    return laid;
                // The copy shares the file's blocks, as cp makes it.
                const int from = ::open(QFile::encodeName(file).constData(), O_RDONLY);
                const int to = ::open(QFile::encodeName(copy).constData(), O_WRONLY | O_CREAT, 0644);
                const bool shared = from >= 0 && to >= 0 && ::ioctl(to, FICLONE, from) == 0;
                ::close(from);
                ::close(to);
                return shared ? FillAllBut(disk, c.left) : QByteArray("no shared blocks");
            },
            [&] {
                QStringList options{QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral("-e"),
                                    QStringLiteral("trace=pwrite64"), QStringLiteral("-P"), file};
                if (*c.inject)
                    options << QStringLiteral("-e")
                            << QStringLiteral("inject=pwrite64:") + QString::fromLatin1(c.inject);
                const QByteArray traced =
                    testsupport::Traced(options, [&] { WriteBytes(said, Written(file, *c.bytes)); });
                return traced + '|' + ReadBytes(said) + '|' + holds(file) + '|' + holds(link) + '|' + holds(copy);
            });
        if (answer == "no loop disk")
            GTEST_SKIP() << "this system lets the test mount no loop disk";
        if (answer.startsWith("no strace"))
            GTEST_SKIP() << "strace cannot trace a child here";
        EXPECT_EQ(QString::fromUtf8(answer), QString::fromUtf8(c.answer));
        EXPECT_EQ(Kept(), QStringList());
    }
}

// A nearly full XFS (in a file of its own, mounted in a child), a subtitle
// file with a second name and blocks of its own: a save into the file itself
// asks the disk only for the room it takes, the growth past the old end and
// the holes it fills, and goes through where that room is there, however
// much less than the file's size; where it is not, the save is refused
// before its first write into the file (strace kills it there). Needs root
// (a loop disk), mkfs.xfs and strace; skipped without them.
TEST_F(ReplacingFileTest, ANearlyFullXfsAsksOnlyTheRoomASaveIntoTheFileItselfTakes)
{
    if (::geteuid() != 0 || QStandardPaths::findExecutable(QStringLiteral("mkfs.xfs")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty() ||
        !QFileInfo::exists(QStringLiteral("/dev/loop-control")))
        GTEST_SKIP() << "a loop disk needs root, mkfs.xfs, strace and /dev/loop-control";
    QByteArray old = OldEntries(1500000);
    // Whole blocks: the growth takes a block of its own.
    old += QByteArray((4096 - old.size() % 4096) % 4096, ' ');
    // Entry 1 retyped 24 bytes longer: every byte after it moves.
    QByteArray grown = old;
    grown.replace("the old line 1\r\n", "the old line 1, twenty-four bytes more\r\n");
    ASSERT_EQ(grown.size(), old.size() + 24);
    const QByteArray appended = old + OldEntries(300 * 1024);
    const qint64 holeAt = 256 * 1024;
    const qint64 hole = 512 * 1024;
    const QString image = dir.filePath(QStringLiteral("xfs.img"));
    const QString disk = dir.filePath(QStringLiteral("disk"));
    ASSERT_TRUE(QDir().mkpath(disk));
    const QString file = disk + QStringLiteral("/u.srt");
    const QString link = disk + QStringLiteral("/v.srt");
    const QString said = dir.filePath(QStringLiteral("said"));
    const struct {
        const char* save;
        const QByteArray* bytes;
        bool holed; // the old file has a hole there
        qint64 left; // free bytes once the file is there
        bool refused; // strace kills the save at its first write into the file
        const char* answer; // strace's end, the save's answer, what the file and its link hold
    } cases[] = {
        {"24 bytes more, 0.2 MB free", &grown, false, 200 * 1024, false, "ran to its end|written|new|new"},
        {"0.3 MB more, 0.2 MB free", &appended, false, 200 * 1024, true,
         "ran to its end|设备中已没有剩余空间|old|old"},
        {"a 0.5 MB hole filled, 1 MB free", &grown, true, 1024 * 1024, false, "ran to its end|written|new|new"},
        {"a 0.5 MB hole filled, 0.2 MB free", &grown, true, 200 * 1024, true,
         "ran to its end|设备中已没有剩余空间|old|old"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.save);
        QByteArray before = old;
        if (c.holed)
            before.replace(holeAt, hole, QByteArray(hole, '\0'));
        const auto holds = [&](const QString& File) {
            const QByteArray bytes = ReadBytes(File);
            return bytes == before ? QByteArray("old") : bytes == *c.bytes ? QByteArray("new") : QByteArray("damaged");
        };
        ASSERT_TRUE(MakeDiskImage(image, 300 * 1024 * 1024, QStringLiteral("mkfs.xfs"), {QStringLiteral("-q")}));
        QFile::remove(said);
        const QByteArray answer = testsupport::InAChild(
            [&] {
                if (const QByteArray laid = TwoNamesOnLoopDisk(image, disk, "xfs", file, link, old); !laid.isEmpty())
                    return laid;
                const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY);
                const bool holed =
                    !c.holed || ::fallocate(fd, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, holeAt, hole) == 0;
                ::close(fd);
                return holed ? FillAllBut(disk, c.left) : QByteArray("no hole");
            },
            [&] {
                QStringList options{QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral("-e"),
                                    QStringLiteral("trace=pwrite64"), QStringLiteral("-P"), file};
                if (c.refused)
                    options << QStringLiteral("-e") << QStringLiteral("inject=pwrite64:signal=SIGKILL:when=1");
                const QByteArray traced =
                    testsupport::Traced(options, [&] { WriteBytes(said, Written(file, *c.bytes)); });
                return traced + '|' + ReadBytes(said) + '|' + holds(file) + '|' + holds(link);
            });
        if (answer == "no loop disk")
            GTEST_SKIP() << "this system lets the test mount no loop disk";
        if (answer.startsWith("no strace"))
            GTEST_SKIP() << "strace cannot trace a child here";
        EXPECT_EQ(QString::fromUtf8(answer), QString::fromUtf8(c.answer));
        EXPECT_EQ(Kept(), QStringList());
    }
}

// The folder of the copies cannot be made (the user may not make the data
// folder around it): the save says so with that folder's own reason, and
// the file is untouched.
TEST_F(ReplacingFileTest, ACopiesFolderThatCannotBeMadeGivesItsOwnReason)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the test makes an ordinary user of a child, as root";
    const QString closed = Folder(QStringLiteral("closed"), 0, 0, 0755);
    const QString kept = closed + QStringLiteral("/data/原文件副本");
    ReplacingFile::SetKeepFolder(kept);
    const QString folder = Folder(QStringLiteral("files"), kUser, kUserGroup, 0755);
    const QString file = folder + QStringLiteral("/f.srt");
    ASSERT_TRUE(WriteBytes(file, "old"));
    ASSERT_TRUE(Own(file, kUser, kUserGroup, 0644));
    ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(folder + QStringLiteral("/g.srt")).constData()), 0);

    const QByteArray answer = AsOrdinaryUser([&] { return Written(file, "new"); });
    EXPECT_EQ(QString::fromUtf8(answer), U("原文件的副本未能写入 ") + kept + U(":权限被拒绝"));
    EXPECT_EQ(ReadBytes(file), "old");
    EXPECT_FALSE(QFileInfo::exists(closed + QStringLiteral("/data")));
}

// A save into the file itself looks only at the copies of its own file,
// however many others the folder of the copies holds.
TEST_F(ReplacingFileTest, ASaveIntoTheFileItselfOpensOnlyTheCopiesOfItsOwnFile)
{
    QStringList strays;
    for (int i = 0; i < 300; ++i) {
        // Named as copies of other files are, and anyhow.
        const QString name = i % 2 ? QStringLiteral("stray%1.srt.fd00-%2.AbCdEf").arg(i).arg(i, 0, 16)
                                   : QStringLiteral("stray%1").arg(i);
        ASSERT_TRUE(WriteBytes(keep.filePath(name), "Lumetra 9.1 Kept Bytes\r\nFile: /elsewhere\r\n\r\n"));
        strays << name;
    }
    const QString file = dir.filePath(QStringLiteral("f.srt"));
    ASSERT_TRUE(WriteBytes(file, "old"));
    ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(dir.filePath(QStringLiteral("g.srt"))).constData()), 0);

    const QByteArray calls = testsupport::CallsMade(QStringLiteral("open,openat,stat,newfstatat,statx"), [&] {
        QString error;
        WriteFileReplacing(file, "new", error);
    });
    if (calls.startsWith("no strace"))
        GTEST_SKIP() << calls.toStdString();
    EXPECT_EQ(calls.count("stray"), 0) << calls.left(2000).toStdString();
    EXPECT_EQ(ReadBytes(file), "new");
    strays.sort();
    EXPECT_EQ(Kept(), strays);
}

// Saves into one file that did not end, one after another: each copy takes
// the next place after its file's last, up to the last place the look reads
// (a copy forged there, its head's digest made to hold). A save that would
// follow that last place is refused before it touches the file, and leaves
// no copy the look could not read: the saves are told together and the
// bytes from before the first go back.
TEST_F(ReplacingFileTest, ASaveIsNeverGivenAPlaceAfterTheLastOneTheLookReads)
{
    const QByteArray old = OldEntries(300000);
    QByteArray first = old;
    first.replace("the old line", "the first line");
    QByteArray second = old;
    second.replace("the old line", "the second line");
    const QString said = dir.filePath(QStringLiteral("said"));
    const struct {
        const char* place;
        QByteArray forged; // the place of a copy of the first save's copy
        // strace's end (killed at the second save's second write into the
        // file), the save's answer, whether the file changed since the first
        const char* answer;
        size_t copies; // the copies of the saves told
    } cases[] = {
        {"the one before the last", "9999999997", "killed||changed", 3},
        {"the last", "9999999998", "ran to its end|原文件的副本未能写入 %1:此文件没有完成的保存已达上限|as it was", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.place);
        const QString folder = Folder(QString::fromLatin1(c.place), ::geteuid(), ::getegid(), 0755);
        const QString file = folder + QStringLiteral("/f.srt");
        const QString link = folder + QStringLiteral("/g.srt");
        ASSERT_TRUE(WriteBytes(file, old));
        ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(link).constData()), 0);
        const auto killedSaving = [&](const QByteArray& Bytes) {
            QFile::remove(said);
            return testsupport::KilledAtACall(
                QStringLiteral("pwrite64"), 2, [&] { WriteBytes(said, Written(file, Bytes)); }, {file});
        };
        const QByteArray killed = killedSaving(first);
        if (killed == "no strace")
            GTEST_SKIP() << "strace cannot trace a child here";
        ASSERT_EQ(killed, "killed");
        ASSERT_EQ(Kept().size(), 1);
        const QString copy = keep.filePath(Kept().front());
        QByteArray bytes = ReadBytes(copy);
        const qsizetype place = bytes.indexOf("\r\nSave: ") + 8 + 16 + 1;
        bytes.replace(place, 10, c.forged);
        const qsizetype head = bytes.indexOf("\r\nHead: ") + 2;
        bytes.replace(head + 6, 32, keptcopy::DigestOf(QByteArrayView(bytes).first(head)));
        ASSERT_TRUE(WriteBytes(copy.chopped(6) + QStringLiteral("Forged"), bytes));
        const QByteArray damaged = ReadBytes(file);

        const QByteArray saved = killedSaving(second);
        const QByteArray answer =
            saved + '|' + ReadBytes(said) + '|' + (ReadBytes(file) == damaged ? "as it was" : "changed");
        EXPECT_EQ(QString::fromUtf8(answer), QString::fromUtf8(c.answer).replace(QStringLiteral("%1"), keep.path()));
        std::vector<UnfinishedSave> saves = UnfinishedSaves(keep.path());
        ASSERT_EQ(saves.size(), 1u) << Kept().join(u' ').toStdString();
        UnfinishedSave& save = saves.front();
        EXPECT_EQ(save.What, UnfinishedSave::Kind::Saves);
        EXPECT_EQ(save.Copies.size(), c.copies);
        EXPECT_EQ(save.PutBack(true), 0);
        save.Remove();
        EXPECT_EQ(ReadBytes(file), old);
        EXPECT_EQ(ReadBytes(link), old);
        EXPECT_EQ(Kept(), QStringList());
    }
}
