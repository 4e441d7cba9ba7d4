// What the offer of a killed save's old bytes trusts: the file it recorded
// (known however it was renamed, found only where it is, made again only in
// its very folder and never wider), a head only where its own digest holds,
// and, as an answer is given, what is true then: another running copy of
// the program may have saved the file meanwhile, or may edit it still. A
// death while a file's copies are removed leaves no copy that a later start
// would offer as bytes it is not.
#include "shell/UnfinishedSaveFixture.h"

#include "common/FullDisk.h"
#include "common/TestText.h"
#include "core/EditLock.h"
#include "core/ProcessRoutines.h"
#include "platform/KeptCopyFiles.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>

namespace {

using testsupport::ReadBytes;
using testsupport::WriteBytes;
using unfinishedsave::ModeOf;
using unfinishedsave::UnfinishedSaveTest;

// A second name of the file: File's folder, Name.
QString LinkBeside(const QString& File, const QString& Name)
{
    const QString link = QFileInfo(File).path() + u'/' + Name;
    return ::link(QFile::encodeName(File).constData(), QFile::encodeName(link).constData()) == 0 ? link : QString();
}

// The file renamed between two saves that did not end (its next start
// opened it by its new name, the user put the question off, retyped and
// saved): one question, and "是" leaves the bytes from before the first
// under every name it has.
TEST_F(UnfinishedSaveTest, TheCopiesOfAFileRenamedBetweenItsSavesAreOneQuestion)
{
    SaveKilledMidway("the first text of entry");
    if (IsSkipped() || HasFatalFailure())
        return;
    const QString first = GetKeptCopiesDir() + u'/' + Copies().front();
    const QString renamed = files.filePath(QStringLiteral("renamed.srt"));
    ASSERT_TRUE(QFile::rename(film, renamed));
    SaveKilledMidway("the second text of entry", renamed);
    if (HasFatalFailure())
        return;

    const auto shown = Start({IDYES});
    ASSERT_EQ(shown.size(), 1u) << Said(shown).toStdString();
    const QString text = shown.front().text;
    EXPECT_TRUE(text.contains(U("有 2 次保存没有完成"))) << text.toStdString();
    EXPECT_TRUE(text.contains(U("（现在名为 \"") + renamed + u'"')) << text.toStdString();
    EXPECT_TRUE(text.contains(first)) << text.toStdString();
    EXPECT_EQ(ReadBytes(renamed), old);
    EXPECT_EQ(ReadBytes(other), old);
    EXPECT_FALSE(QFileInfo::exists(film));
    EXPECT_EQ(Copies(), QStringList());
}

// A copy whose head is not whole (a byte flipped in the id of its save or
// in its file's name, cut mid-line, empty) is told, with where it is;
// nothing is written from it or made after it, and no copy whose first is
// among them is offered as the file's old bytes.
TEST_F(UnfinishedSaveTest, ACopyWhoseHeadIsNotWholeIsToldAndNothingIsWrittenOrMade)
{
    const auto flipped = [](const QByteArray& Key) {
        return [Key](QByteArray& Bytes) {
            const qsizetype at = Bytes.indexOf(Key) + Key.size();
            Bytes[at] = char(Bytes.at(at) == 'q' ? 'r' : 'q');
        };
    };
    struct Case {
        const char* what;
        int saves;   // killed saves of the film
        int damaged; // which copy's head, from 0
        std::function<void(QByteArray&)> damage;
        bool offered; // the original is offered (and put back)
        int copiesLeft;
    } cases[] = {
        // The first copy stands alone and puts the old bytes back; the
        // second is told and kept.
        {"a flipped byte in the second copy's save", 2, 1, flipped("Save: "), true, 1},
        // The second follows a first that cannot be read: offered by none.
        {"a flipped byte in the first copy's save", 2, 0, flipped("Save: "), false, 2},
        {"a flipped letter in its file's name", 1, 0,
         [](QByteArray& Bytes) { Bytes.replace("film.srt\r\n", "film.sru\r\n"); }, false, 1},
        {"cut mid-line", 1, 0, [](QByteArray& Bytes) { Bytes.truncate(Bytes.indexOf("Folder: ") + 12); }, false, 1},
        {"empty", 1, 0, [](QByteArray& Bytes) { Bytes.clear(); }, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteBytes(film, old));
        QStringList made;
        for (int i = 0; i < c.saves; ++i) {
            const QStringList before = Copies();
            SaveKilledMidway(i == 0 ? "the first text of entry" : "the second text of entry");
            if (IsSkipped() || HasFatalFailure())
                return;
            made << MadeSince(before);
        }
        const QByteArray damaged = ReadBytes(film);
        QByteArray bytes = ReadBytes(made[c.damaged]);
        c.damage(bytes);
        ASSERT_TRUE(WriteBytes(made[c.damaged], bytes));

        const QString said = StartSayingYes();
        EXPECT_TRUE(said.contains(U("无法知道它属于哪个文件"))) << said.toStdString();
        EXPECT_TRUE(said.contains(made[c.damaged])) << said.toStdString();
        EXPECT_EQ(said.count(U("要把原内容写回")), c.offered ? 1 : 0) << said.toStdString();
        EXPECT_EQ(ReadBytes(film), c.offered ? old : damaged);
        EXPECT_EQ(Copies().size(), c.copiesLeft);
        EXPECT_EQ(ReadBytes(other), ReadBytes(film));
        EXPECT_FALSE(QFileInfo::exists(files.filePath(QStringLiteral("film.sru"))));
        EXPECT_EQ(QDir(files.path()).entryList(QDir::Files).size(), 2);
        QDir(GetKeptCopiesDir()).removeRecursively();
    }
}

// A copy an earlier version made recorded no digest of its head (and the
// earliest none of the old bytes): it cannot be checked, which the box
// says, with where it is; nothing is written from it.
TEST_F(UnfinishedSaveTest, ACopyOfAnEarlierVersionIsToldAsUnchecked)
{
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(film).constData(), &st), 0);
    const QByteArray head = "Lumetra 9.1 Kept Bytes\r\nFile: " + QFile::encodeName(film).toPercentEncoding("/") +
                            "\r\nIdentity: " + QByteArray::number(quint64(st.st_dev)) + ' ' +
                            QByteArray::number(quint64(st.st_ino)) + "\r\nNew: 3 " +
                            QCryptographicHash::hash("new", QCryptographicHash::Sha256).toHex() + "\r\n";
    const struct {
        const char* form;
        QByteArray head;
    } forms[] = {
        {"the earliest", head + "\r\n"},
        {"the one before this",
         head + "Old: " + QByteArray::number(old.size()).rightJustified(20, '0') + ' ' +
             "6b0cfd5d2b9e2a1c4f3e8d7a6b5c4d3e" + "\r\nSave: abcdefghijklmnop 0000000001\r\nSaved since: 0\r\n\r\n"},
    };
    const QByteArray damaged = Entries("a line the killed save left", 4000);
    for (const auto& f : forms) {
        SCOPED_TRACE(f.form);
        ASSERT_TRUE(WriteBytes(film, damaged));
        ASSERT_TRUE(QDir().mkpath(GetKeptCopiesDir()));
        const QString copy = GetKeptCopiesDir() + QStringLiteral("/film.srt.Ab3dE9");
        ASSERT_TRUE(WriteBytes(copy, f.head + old));

        const auto kept = Start({IDCANCEL});
        ASSERT_EQ(kept.size(), 1u) << Said(kept).toStdString();
        const QString text = kept.front().text;
        EXPECT_TRUE(text.contains(U("无法确认它是否完整"))) << text.toStdString();
        EXPECT_FALSE(text.contains(U("不完整，不能写回"))) << text.toStdString();
        EXPECT_TRUE(text.contains(copy)) << text.toStdString();
        EXPECT_TRUE(text.contains(film)) << text.toStdString();
        EXPECT_EQ(ReadBytes(film), damaged);
        EXPECT_EQ(Copies().size(), 1);
        // "确定", told that the original is only there, removes it.
        EXPECT_TRUE(text.contains(U("原内容只在副本中"))) << text.toStdString();
        Start({IDOK});
        EXPECT_EQ(ReadBytes(film), damaged);
        EXPECT_EQ(Copies(), QStringList());
    }
}

// The file gone from its name while it lives on under a name in another
// folder: the box says it may live on, offers nothing, makes nothing, and
// keeps the only copy of the original unless told that it is the only one.
// A start on that other name finds it there, and "是" puts the original
// back into it.
TEST_F(UnfinishedSaveTest, AFileThatMayLiveOnUnderAnotherNameIsNotMadeAgain)
{
    ASSERT_TRUE(QDir(files.path()).mkpath(QStringLiteral("keep")));
    ASSERT_TRUE(QFile::remove(other));
    const QString kept = LinkBeside(film, QStringLiteral("keep/c3.srt"));
    ASSERT_FALSE(kept.isEmpty());
    ASSERT_EQ(::chmod(QFile::encodeName(film).constData(), 0600), 0);
    SaveKilledMidway();
    if (IsSkipped() || HasFatalFailure())
        return;
    const QByteArray damaged = ReadBytes(kept);
    ASSERT_TRUE(QFile::remove(film));

    const auto shown = Start({IDCANCEL});
    ASSERT_EQ(shown.size(), 1u) << Said(shown).toStdString();
    const QString text = shown.front().text;
    EXPECT_TRUE(text.contains(U("可能仍以别的名字存在"))) << text.toStdString();
    EXPECT_TRUE(text.contains(U("原内容只在副本中"))) << text.toStdString();
    EXPECT_FALSE(text.contains(U("要把原内容写回"))) << text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(film));
    EXPECT_EQ(ReadBytes(kept), damaged);
    EXPECT_EQ(Copies().size(), 1);

    testsupport::ScriptedMsgBox boxes({IDYES});
    ProgramSession session;
    session.FormShow({QStringLiteral("lumetra"), kept});
    ASSERT_EQ(boxes.shown().size(), 1u) << Said(boxes.shown()).toStdString();
    EXPECT_TRUE(boxes.shown().front().text.contains(U("（现在名为 \"") + kept + u'"'))
        << boxes.shown().front().text.toStdString();
    EXPECT_EQ(ReadBytes(kept), old);
    EXPECT_EQ(ModeOf(kept), mode_t(0600));
    EXPECT_FALSE(QFileInfo::exists(film));
    EXPECT_EQ(Copies(), QStringList());
    EXPECT_EQ(session.editor().Doc.Items().value(3999), U("the old line 4000"));
}

// The file's folder not the folder it was in: an empty mount point where
// its disk is not mounted, or a link to another folder put at its name.
// The box says so; nothing is made there, and the copy stays.
TEST_F(UnfinishedSaveTest, NothingIsMadeInAFolderThatIsNotTheOneTheFileWasIn)
{
    const QString dir = files.filePath(QStringLiteral("dir"));
    const QString file = dir + QStringLiteral("/film.srt");
    const QString elsewhere = files.filePath(QStringLiteral("elsewhere"));
    const QString moved = files.filePath(QStringLiteral("moved"));
    ASSERT_TRUE(QDir().mkpath(dir) && QDir().mkpath(elsewhere));
    ASSERT_TRUE(WriteBytes(file, old));
    ASSERT_FALSE(LinkBeside(file, QStringLiteral("other.srt")).isEmpty());
    SaveKilledMidway("the new and longer text of entry", file);
    if (IsSkipped() || HasFatalFailure())
        return;
    const QByteArray damaged = ReadBytes(file);
    const auto check = [&](const QString& Said, const QStringList& There) {
        EXPECT_TRUE(Said.contains(U("现在不在那里"))) << Said.toStdString();
        EXPECT_FALSE(Said.contains(U("要把原内容写回"))) << Said.toStdString();
        EXPECT_EQ(There, QStringList()) << There.join(u' ').toStdString();
        EXPECT_EQ(Copies().size(), 1);
    };

    // Its disk not mounted: the folder is an empty one on another disk.
    const QByteArray unmounted = testsupport::InAChild(
        [&] {
            return testsupport::MountTableOfItsOwn() &&
                           ::mount("lumetra-own", QFile::encodeName(dir).constData(), "tmpfs", 0, "size=256k") == 0
                       ? QByteArray()
                       : QByteArray("no mount");
        },
        [&] {
            const QString said = Said(Start({IDCANCEL}));
            return (said + u'|' + QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(u' ')).toUtf8();
        });
    if (unmounted != "no mount") {
        const QString answer = QString::fromUtf8(unmounted);
        check(answer.section(u'|', 0, 0), answer.section(u'|', 1).split(u' ', Qt::SkipEmptyParts));
        EXPECT_EQ(ReadBytes(file), damaged);
    }

    // Its folder moved away, a link to another folder at its name.
    ASSERT_TRUE(QFile::rename(dir, moved));
    ASSERT_EQ(::symlink(QFile::encodeName(elsewhere).constData(), QFile::encodeName(dir).constData()), 0);
    check(Said(Start({IDCANCEL})), QDir(elsewhere).entryList(QDir::AllEntries | QDir::NoDotAndDotDot));
    EXPECT_EQ(ReadBytes(moved + QStringLiteral("/film.srt")), damaged);
}

// A file of one name, written in itself (a file mounted over cannot be
// renamed over), gone after its save did not end: "是" makes it again in
// its folder, with the rights it had, whatever the file-mode mask gives.
TEST_F(UnfinishedSaveTest, AFileThatIsGoneIsMadeAgainNoWiderThanItWas)
{
    const QString lone = files.filePath(QStringLiteral("lone.srt"));
    ASSERT_TRUE(WriteBytes(lone, old));
    ASSERT_EQ(::chmod(QFile::encodeName(lone).constData(), 0640), 0);
    const auto mountOver = [&] {
        return testsupport::MountTableOfItsOwn() && ::mount(QFile::encodeName(lone).constData(),
                                                            QFile::encodeName(lone).constData(), nullptr, MS_BIND,
                                                            nullptr) == 0;
    };
    if (testsupport::InAChild([&] { return mountOver() ? QByteArray() : QByteArray("no mount"); },
                              [] { return QByteArray("mounted"); }) != "mounted")
        GTEST_SKIP() << "this system lets the test mount nothing";
    SaveKilledMidway("the new and longer text of entry", lone, [&] { mountOver(); });
    if (IsSkipped() || HasFatalFailure())
        return;
    ASSERT_TRUE(QFile::remove(lone));

    const mode_t mask = ::umask(022);
    const auto shown = Start({IDYES});
    ::umask(mask);
    ASSERT_EQ(shown.size(), 1u) << Said(shown).toStdString();
    EXPECT_TRUE(shown.front().text.contains(U("这个文件现在已不存在"))) << shown.front().text.toStdString();
    EXPECT_EQ(ReadBytes(lone), old);
    EXPECT_EQ(ModeOf(lone), mode_t(0640)) << std::oct << ModeOf(lone);
    EXPECT_EQ(Copies(), QStringList());
}

// The program dies while it removes a file's copies (after "是" put the
// bytes from before the first back, or after "否"): no later start offers
// bytes that are not the file's old ones, and "是" there leaves the original.
TEST_F(UnfinishedSaveTest, ADeathWhileAFilesCopiesAreRemovedLeavesNoFalseOffer)
{
    for (const int answer : {IDYES, IDNO}) {
        SCOPED_TRACE(answer == IDYES ? "是" : "否");
        ASSERT_TRUE(WriteBytes(film, old));
        SaveKilledMidway("the first text of entry");
        if (IsSkipped() || HasFatalFailure())
            return;
        SaveKilledMidway("the second text of entry");
        if (HasFatalFailure())
            return;
        QStringList copies;
        for (const QString& name : Copies())
            copies << GetKeptCopiesDir() + u'/' + name;
        // Killed at the second removal of one of them.
        ASSERT_EQ(testsupport::KilledAtACall(QStringLiteral("unlink,unlinkat"), 2, [&] { Start({answer}); }, copies),
                  "killed");
        ASSERT_EQ(Copies().size(), 1);

        const auto shown = Start({IDYES});
        for (const auto& box : shown)
            EXPECT_TRUE(box.text.contains(U("上次的保存没有完成"))) << box.text.toStdString();
        EXPECT_EQ(ReadBytes(film), old);
        EXPECT_EQ(ReadBytes(other), old);
        EXPECT_EQ(Copies(), QStringList());
    }
}

// The later of two saves of the film, its first copy's head damaged (a
// flipped byte): the later copy's box says that its first cannot be read
// and names it, at the start and at the file's open; nothing is written.
TEST_F(UnfinishedSaveTest, TheBoxOfALaterCopySaysItsFirstCannotBeRead)
{
    QStringList made;
    for (const char* text : {"the first text of entry", "the second text of entry"}) {
        const QStringList before = Copies();
        SaveKilledMidway(text);
        if (IsSkipped() || HasFatalFailure())
            return;
        made << MadeSince(before);
    }
    const QByteArray damaged = ReadBytes(film);
    QByteArray bytes = ReadBytes(made[0]);
    const qsizetype at = bytes.indexOf("Save: ") + 6;
    bytes[at] = char(bytes.at(at) == 'q' ? 'r' : 'q');
    ASSERT_TRUE(WriteBytes(made[0], bytes));

    for (const bool atTheStart : {true, false}) {
        SCOPED_TRACE(atTheStart ? "at the start" : "when the file is opened");
        testsupport::ScriptedMsgBox boxes(std::vector<int>(4, IDCANCEL));
        ProgramSession session;
        if (atTheStart)
            session.FormShow({QStringLiteral("lumetra")});
        else
            session.OpenCommandLineFile({QStringLiteral("lumetra"), other});
        QString later;
        for (const auto& box : boxes.shown()) {
            if (box.text.contains(made[1]))
                later = box.text;
        }
        EXPECT_TRUE(later.contains(made[0])) << Said(boxes.shown()).toStdString();
        EXPECT_TRUE(later.contains(U("无法读取"))) << later.toStdString();
        EXPECT_FALSE(later.contains(U("已不在"))) << later.toStdString();
        EXPECT_TRUE(later.contains(U("不能写回"))) << later.toStdString();
        EXPECT_EQ(ReadBytes(film), damaged);
        EXPECT_EQ(Copies().size(), 2);
    }
}

// A copy whose place among its file's saves does not fit its field (a
// forged head, its own digest made to hold): it is told as a copy that
// cannot be read and followed by no later save, whose copy stays whole
// (none is written beyond its field, over the flag after it): "是" puts the
// original back.
TEST_F(UnfinishedSaveTest, APlaceThatDoesNotFitItsFieldIsNotFollowed)
{
    const struct {
        const char* what;
        QByteArray place;
    } cases[] = {
        {"11 digits", "12345678901"},
        {"19 digits, the largest number", "9223372036854775807"},
        {"the last place its field holds", "9999999999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(GetKeptCopiesDir()).removeRecursively();
        ASSERT_TRUE(WriteBytes(film, old));
        SaveKilledMidway("the first text of entry");
        if (IsSkipped() || HasFatalFailure())
            return;
        const QString first = GetKeptCopiesDir() + u'/' + Copies().front();
        // The first copy again, placed far after it in its file's saves.
        QByteArray bytes = ReadBytes(first);
        const qsizetype place = bytes.indexOf("\r\nSave: ") + 8 + 16 + 1;
        bytes.replace(place, 10, c.place);
        const qsizetype head = bytes.indexOf("\r\nHead: ") + 2;
        bytes.replace(head + 6, 32, keptcopy::DigestOf(QByteArrayView(bytes).first(head)));
        const QString forged = first.chopped(6) + QStringLiteral("Forged");
        ASSERT_TRUE(WriteBytes(forged, bytes));
        const QStringList before = Copies();
        SaveKilledMidway("the second text of entry");
        if (HasFatalFailure())
            return;
        const QString second = MadeSince(before);

        const QString said = StartSayingYes();
        EXPECT_TRUE(said.contains(U("有 2 次保存没有完成"))) << said.toStdString();
        EXPECT_TRUE(said.contains(forged)) << said.toStdString();
        EXPECT_FALSE(said.contains(second)) << said.toStdString();
        EXPECT_EQ(ReadBytes(film), old);
        EXPECT_EQ(ReadBytes(other), old);
        EXPECT_EQ(Copies(), QStringList{QFileInfo(forged).fileName()});
    }
}

// The film renamed, after its save did not end, to a name that is no text
// in the system's encoding (GBK bytes, as an archive made elsewhere leaves
// them), its other name gone: the box says it is in its folder under a name
// that cannot be read, not that it is gone or another file, and nothing is
// written; renamed to a name that can be read, the next start puts the
// original back into it.
TEST_F(UnfinishedSaveTest, AFileUnderANameThatCannotBeReadIsToldSo)
{
    SaveKilledMidway();
    if (IsSkipped() || HasFatalFailure())
        return;
    const QByteArray damaged = ReadBytes(film);
    const QByteArray unreadable = QFile::encodeName(files.path()) + "/\xc4\xe3\xba\xc3.srt";
    ASSERT_EQ(::rename(QFile::encodeName(film).constData(), unreadable.constData()), 0);
    ASSERT_TRUE(QFile::remove(other));

    const QString said = StartSayingYes();
    EXPECT_TRUE(said.contains(U("名字无法读取"))) << said.toStdString();
    EXPECT_TRUE(said.contains(files.path())) << said.toStdString();
    EXPECT_FALSE(said.contains(U("要把原内容写回"))) << said.toStdString();
    EXPECT_FALSE(said.contains(U("不存在"))) << said.toStdString();
    EXPECT_FALSE(said.contains(U("不是那个文件"))) << said.toStdString();
    QFile unreadableFile;
    ASSERT_TRUE(unreadableFile.open(::open(unreadable.constData(), O_RDONLY | O_CLOEXEC), QIODevice::ReadOnly,
                                    QFileDevice::AutoCloseHandle));
    EXPECT_EQ(unreadableFile.readAll(), damaged);
    EXPECT_EQ(Copies().size(), 1);

    ASSERT_EQ(::rename(unreadable.constData(), QFile::encodeName(film).constData()), 0);
    const QString again = StartSayingYes();
    EXPECT_TRUE(again.contains(U("要把原内容写回"))) << again.toStdString();
    EXPECT_EQ(ReadBytes(film), old);
    EXPECT_EQ(Copies(), QStringList());
}

// The film's names removed after its save did not end, and an unrelated
// file written, at its name or at another name in its folder, on the inode
// number the disk gives again: on a disk that keeps no birth time (ext4
// with 128-byte inodes, as older disks are) the inode's generation tells
// it from the film. It is not taken for the film, and the first button of
// the box writes nothing into it. Runs as root only, where mkfs.ext4 and
// strace are there: the disk, an image file on a loop device, is mounted
// in a child's own mount table, where the saves and starts run too.
TEST_F(UnfinishedSaveTest, AnInodeNumberGivenToAnotherFileIsNeverTakenForTheFile)
{
    if (::geteuid() != 0 || QStandardPaths::findExecutable(QStringLiteral("mkfs.ext4")).isEmpty() ||
        !QFileInfo::exists(QStringLiteral("/dev/loop-control")))
        GTEST_SKIP() << "a loop disk needs root, mkfs.ext4 and /dev/loop-control";
    const QString image = files.filePath(QStringLiteral("ext4.img"));
    const QString disk = files.filePath(QStringLiteral("disk"));
    ASSERT_TRUE(QDir().mkpath(disk));
    const QString file = disk + QStringLiteral("/f.srt");
    const QByteArray unrelated = "my own notes, no subtitles\r\n";
    for (const char* at : {"f.srt", "mine.srt"}) {
        SCOPED_TRACE(at);
        QDir(GetKeptCopiesDir()).removeRecursively();
        QFile::remove(image);
        QFile blank(image);
        ASSERT_TRUE(blank.open(QIODevice::WriteOnly) && blank.resize(64 * 1024 * 1024));
        blank.close();
        ASSERT_EQ(QProcess::execute(QStringLiteral("mkfs.ext4"),
                                    {QStringLiteral("-q"), QStringLiteral("-F"), QStringLiteral("-I"),
                                     QStringLiteral("128"), image}),
                  0);
        const QString mine = disk + u'/' + QString::fromLatin1(at);
        const QByteArray answer = testsupport::InAChild(
            [&] { return testsupport::MountLoopDisk(image, disk, "ext4"); },
            [&]() -> QByteArray {
                if (const QByteArray killed = KilledOnItsDisk(file, "the new and longer text of entry");
                    !killed.isEmpty())
                    return killed;
                struct statx st {};
                if (::statx(AT_FDCWD, QFile::encodeName(file).constData(), 0, STATX_INO | STATX_BTIME, &st) != 0)
                    return "not laid out";
                if (st.stx_mask & STATX_BTIME)
                    return "the disk keeps birth times";
                const ino_t inode = st.stx_ino;
                if (!QFile::remove(file) || !QFile::remove(disk + "/g.srt") || !WriteBytes(mine, unrelated) ||
                    ::statx(AT_FDCWD, QFile::encodeName(mine).constData(), 0, STATX_INO, &st) != 0)
                    return "not laid out";
                if (st.stx_ino != inode)
                    return "the inode number was not given again";
                const QString said = Said(Start());
                return (said + (ReadBytes(mine) == unrelated ? QStringLiteral("|untouched") : QStringLiteral("|written")))
                    .toUtf8();
            });
        if (answer == "no loop disk")
            GTEST_SKIP() << "this system lets the test mount no loop disk";
        if (answer == "no strace")
            GTEST_SKIP() << "strace cannot trace a child here";
        const QString text = QString::fromUtf8(answer);
        EXPECT_TRUE(text.endsWith(U("|untouched"))) << text.toStdString();
        EXPECT_FALSE(text.contains(U("要把原内容写回"))) << text.toStdString();
        EXPECT_FALSE(text.contains(U("现在名为"))) << text.toStdString();
        EXPECT_TRUE(text.contains(U("原内容不能写回"))) << text.toStdString();
    }
}

// On a disk that keeps nothing that tells an inode number given to another
// file (neither birth times nor generations: ramfs here, as many network
// and FUSE disks), the box says that it cannot be known whether the file
// found is the one saved; the old bytes go into it only on the user's
// word. Needs a mount table of the child's own; skipped without one.
TEST_F(UnfinishedSaveTest, WhereNothingTellsAReusedInodeNumberTheBoxSaysItCannotBeKnown)
{
    const QString disk = files.filePath(QStringLiteral("disk"));
    ASSERT_TRUE(QDir().mkpath(disk));
    const QString file = disk + QStringLiteral("/f.srt");
    const QByteArray answer = testsupport::InAChild(
        [&] {
            return testsupport::MountTableOfItsOwn() &&
                           ::mount("lumetra-own", QFile::encodeName(disk).constData(), "ramfs", 0, nullptr) == 0
                       ? QByteArray()
                       : QByteArray("no mount");
        },
        [&]() -> QByteArray {
            // Shorter: a disk that counts no free blocks takes only that.
            if (const QByteArray killed = KilledOnItsDisk(file, "new text"); !killed.isEmpty())
                return killed;
            const QString said = Said(Start({IDYES}));
            return (said + (ReadBytes(file) == old ? QStringLiteral("|the original") : QStringLiteral("|not the original")))
                .toUtf8();
        });
    if (answer == "no mount")
        GTEST_SKIP() << "this system lets the test mount nothing";
    if (answer == "no strace")
        GTEST_SKIP() << "strace cannot trace a child here";
    const QString text = QString::fromUtf8(answer);
    EXPECT_TRUE(text.contains(U("无法确定 \"") + file + U("\" 就是当时保存的那个文件"))) << text.toStdString();
    EXPECT_TRUE(text.contains(U("如果它不是那个文件"))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(U("|the original"))) << text.toStdString();
}

// Another running copy of the program (the session helper), started on a
// file; what its boxes said comes from its standard error.
class SecondCopy {
public:
    ~SecondCopy() { End(); }

    // Killed: it is killed at the second piece of a save into the file
    // itself. False where it could not start and open the file.
    bool Start(const QString& Settings, const QString& File, bool Killed)
    {
        QStringList arguments{Settings, QStringLiteral("2002"), File,
                              QFileInfo(QCoreApplication::applicationFilePath()).fileName()};
        if (Killed) {
            arguments = QStringList{QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral("-e"),
                                    QStringLiteral("trace=pwrite64"), QStringLiteral("-e"),
                                    QStringLiteral("inject=pwrite64:signal=SIGKILL:when=2"),
                                    QStringLiteral(LUMETRA_SESSION_START)} +
                        arguments;
            process_.start(QStringLiteral("strace"), arguments);
        } else {
            process_.start(QStringLiteral(LUMETRA_SESSION_START), arguments);
        }
        return process_.waitForStarted(testsupport::kPatientWaitMs) && Line() == "1" && !Line().isEmpty();
    }
    // Every entry retyped and saved: "saved", or "" where it was killed.
    QByteArray Save(const QByteArray& Text)
    {
        process_.write("save " + Text + '\n');
        process_.waitForBytesWritten(testsupport::kPatientWaitMs);
        return Line();
    }
    QString Said()
    {
        said_ += QString::fromUtf8(process_.readAllStandardError());
        return said_;
    }
    void End()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.closeWriteChannel();
        if (!process_.waitForFinished(testsupport::kPatientWaitMs))
            process_.kill();
        Said();
    }

private:
    QByteArray Line()
    {
        while (!process_.canReadLine() && process_.waitForReadyRead(testsupport::kPatientWaitMs)) {
        }
        return process_.readLine().trimmed();
    }

    QProcess process_;
    QString said_;
};

// Two running copies: A shows the offer of a killed save's old bytes, B
// opens the file meanwhile (told that A holds them), retypes it and saves.
// A's answer is judged again: the file saved since is asked about anew; a
// file B still edits is not written; a save of B's that did not end joins
// the question, and "是" leaves the original.
TEST_F(UnfinishedSaveTest, AnAnswerIsJudgedAgainWhenAnotherRunningCopySavedMeanwhile)
{
    if (QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty())
        GTEST_SKIP() << "strace is not installed";
    const QStringList names = InstanceProgramNames();
    SetInstanceProgramNames({QFileInfo(QCoreApplication::applicationFilePath()).fileName(),
                             QFileInfo(QStringLiteral(LUMETRA_SESSION_START)).fileName()});
    SetOwnMainWindowHandle(1001);
    struct Case {
        const char* what;
        bool killed;       // B's save does not end
        bool stays;        // B keeps the file open while A answers
        std::vector<int> answers;
        const char* again; // what A's second question says
        const char* last;  // what a third box says ("" for none)
        bool original;     // the file holds its original at the end, else B's save
        int copiesLeft;
    } cases[] = {
        {"B saves and edits on", false, true, {IDYES, IDYES}, "此后这个文件又保存过", "该文件正在被其它的 Lumetra 例程打开编辑",
         false, 1},
        {"B saves and ends", false, false, {IDYES, IDNO}, "此后这个文件又保存过", "", false, 0},
        {"B's save is killed", true, false, {IDYES, IDYES}, "有 2 次保存没有完成", "", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(GetKeptCopiesDir()).removeRecursively();
        ASSERT_TRUE(WriteBytes(film, old));
        SaveKilledMidway();
        if (IsSkipped() || HasFatalFailure())
            break;
        SecondCopy second;
        QByteArray saved;
        QStringList shown;
        const MsgBoxHandler previous = SetMsgBoxHandler([&](QObject*, const QString&, int, const QString& Text) {
            shown << Text;
            if (shown.size() == 1) {
                // B comes while A's first question is open.
                EXPECT_TRUE(second.Start(config.path(), film, c.killed));
                EXPECT_EQ(second.Save("the later work"), c.killed ? QByteArray() : QByteArray("saved"));
                saved = ReadBytes(film);
                if (!c.stays)
                    second.End();
            }
            return shown.size() <= int(c.answers.size()) ? c.answers[size_t(shown.size() - 1)] : int(IDCANCEL);
        });
        {
            ProgramSession session;
            session.FormShow({QStringLiteral("lumetra")});
        }
        SetMsgBoxHandler(previous);
        second.End();

        EXPECT_TRUE(second.Said().contains(U("另一个正在运行的 Lumetra 正在处理"))) << second.Said().toStdString();
        ASSERT_GE(shown.size(), 2) << shown.join(u"\n--\n").toStdString();
        EXPECT_TRUE(shown[0].contains(U("上次的保存没有完成"))) << shown[0].toStdString();
        EXPECT_TRUE(shown[1].contains(U(c.again))) << shown[1].toStdString();
        EXPECT_EQ(shown.size(), *c.last ? 3 : 2) << shown.join(u"\n--\n").toStdString();
        if (*c.last && shown.size() > 2) {
            EXPECT_TRUE(shown[2].contains(U(c.last))) << shown[2].toStdString();
        }
        EXPECT_TRUE(saved.contains("the later work 1"));
        EXPECT_EQ(ReadBytes(film), c.original ? old : saved);
        EXPECT_EQ(ReadBytes(other), ReadBytes(film));
        EXPECT_EQ(Copies().size(), c.copiesLeft);
    }
    SetOwnMainWindowHandle(0);
    SetInstanceProgramNames(names);
}

} // namespace
