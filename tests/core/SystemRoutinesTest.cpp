// Settings reads with defaults, replay of recorded dialog parameters, the
// build record, folders, path and file helpers, and starting processes.
#include "core/FileRoutines.h"
#include "core/ProcessRoutines.h"
#include "core/RegistryRoutines.h"

#include "common/FullDisk.h"
#include "common/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs the settings, file and process routines against real files, pipes and child processes in
// temporary folders. The settings tests share this fixture, which Google Test builds anew for each
// of them: a temporary folder is made and its path handed to the scope that the registry calls
// work under. A typical test prepares its state through Registry or the file system, calls the
// free routine being tested and reads the outcome back by another route. The file and process
// tests need no fixture and make their own temporary folders where they need one.
class SettingsRoutinesTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Members are built in the order they are declared, so dir must stand before this one to have
    // a path to give. They are destroyed in reverse, so the scope ends while the folder still
    // exists.
    RegistryFolderScope scope{dir.path()};
};

// Its last part, Shift1, is one of the tools in kDeclared, so the same key serves the plain reads
// and the accepted replay.
const QString paramKey = QStringLiteral("Software\\Lumetra\\DialogsParameter\\Shift1");

TEST_F(SettingsRoutinesTest, ReadsGiveDefaultsForMissingKeysAndValues)
{
    // Nothing is written yet, so the key itself is missing and the third argument has to come
    // back.
    EXPECT_EQ(RegReadStr(paramKey, "Name", "def"), "def");
    EXPECT_EQ(RegReadInt(paramKey, "Count", 7), 7);
    EXPECT_TRUE(RegReadBool(paramKey, "On", true));
    Registry reg;
    ASSERT_TRUE(reg.OpenKey(paramKey, true));
    // Zero is chosen because it is easily mistaken for "no value": it must win over the default 7
    // here, and over the default true when read as a boolean.
    reg.WriteInteger("Count", 0);
    EXPECT_EQ(RegReadInt(paramKey, "Count", 7), 0);
    EXPECT_EQ(RegReadInt(paramKey, "Other", 7), 7); // key there, value missing
    // A number may be read as a boolean, unlike text: the stored 0 gives false, while the value
    // Text below falls back to the default.
    EXPECT_FALSE(RegReadBool(paramKey, "Count", true));
    // A value of another type gives the default.
    reg.WriteString("Text", "12");
    // Tried in both directions. "12" would parse as a number, yet the integer read still gives 7,
    // so the stored type decides and not the content.
    EXPECT_EQ(RegReadStr(paramKey, "Count", "def"), "def");
    EXPECT_EQ(RegReadInt(paramKey, "Text", 7), 7);
    EXPECT_TRUE(RegReadBool(paramKey, "Text", true));
    EXPECT_EQ(RegReadStr(paramKey, "Text", "def"), "12");
}

// What the replay tests may write: the values of two tools.
const QList<RecordedKey> kDeclared = {
    {QStringLiteral("Shift1"),
     {{QLatin1Char('i'), "HalfUp"}, {QLatin1Char('i'), "HalfEven"}, {QLatin1Char('i'), "Plain"},
      {QLatin1Char('i'), "Junk"}, {QLatin1Char('s'), "Name"}, {QLatin1Char('s'), "Empty"},
      {QLatin1Char('b'), "Minus"}, {QLatin1Char('b'), "Zero"}, {QLatin1Char('b'), "Word"},
      {QLatin1Char('b'), "Other"}, {QLatin1Char('i'), "Skipped"}}},
    {QStringLiteral("Join"), {{QLatin1Char('i'), "A"}}},
};

TEST_F(SettingsRoutinesTest, ImportRegTextWritesTypedValues)
{
    // The first part is the key. Each later part, set off by a backslash and N, holds a type
    // letter, a name and a value separated by tabs. Capital letters count as well: B for Minus
    // matches the declared b.
    const QString text = paramKey +
                         "\\Ni\tHalfUp\t15.5\\Ni\tHalfEven\t14.5\\Ni\tPlain\t-3\\Ni\tJunk\tabc"
                         "\\Ns\tName\tfoo\\nbar\\nS\tEmpty\\NB\tMinus\t-1\\nb\tZero\t0"
                         "\\Nb\tWord\tTRUE\\Nb\tOther\tyes\\Nx\tSkipped\t1";
    ASSERT_TRUE(ImportRegText(text, kDeclared));
    Registry reg;
    ASSERT_TRUE(reg.OpenKeyReadOnly(paramKey));
    struct Int { const char* name; int value; };
    // Halves round to the even neighbour: 15.5 gives 16, but 14.5 gives 14. A value that is no
    // number, such as abc, reads back as 0.
    for (const Int& c : {Int{"HalfUp", 16}, Int{"HalfEven", 14}, Int{"Plain", -3}, Int{"Junk", 0}})
        EXPECT_EQ(reg.ReadInteger(c.name), c.value) << c.name;
    // "\n" separates as "\N" does: "bar" is a line of no known type.
    EXPECT_EQ(reg.ReadString("Name"), "foo");
    EXPECT_EQ(reg.ReadString("Empty"), "");
    struct Bool { const char* name; bool value; };
    // The number -1 and the word TRUE give true; 0 and the word yes give false. The type is
    // checked too, because a false reading alone would not show that anything was stored.
    for (const Bool& c : {Bool{"Minus", true}, Bool{"Zero", false}, Bool{"Word", true},
                          Bool{"Other", false}}) {
        EXPECT_EQ(reg.GetDataType(c.name), RegDataType::Boolean) << c.name;
        EXPECT_EQ(reg.ReadBool(c.name), c.value) << c.name;
    }
    // Skipped is declared with type i but sent with the letter x, so a declared name alone does
    // not get a value written.
    EXPECT_FALSE(reg.ValueExists("Skipped"));
    // Blanks name no key, which has to be reported as a failure.
    EXPECT_FALSE(ImportRegText("  \t ", kDeclared));
}

TEST_F(SettingsRoutinesTest, ImportRegTextRefusesKeysOutsideDialogParameters)
{
    const char* refused[] = {
        "Software\\Lumetra\\Settings",
        "Software\\Lumetra\\DialogsParameter",           // the tree itself, not below it
        "Software\\Lumetra\\DialogsParameterX\\Shift",   // a look-alike
        "Software\\Lumetra\\HotKey\\General",
        "Software\\Other\\DialogsParameter\\Shift",
        "Software\\Lumetra\\DialogsParameter\\Undeclared",   // no tool keeps values there
        "Software\\Lumetra\\DialogsParameter\\Shift1\\Deeper", // below a tool
        "",
    };
    // A refusal must leave no trace. The result is false, the value is not there afterwards, and
    // the key has not come into being as a side effect of the attempt.
    for (const char* key : refused) {
        EXPECT_FALSE(ImportRegText(QString::fromLatin1(key) + "\\Ni\tWidth\t1", kDeclared)) << key;
        Registry reg;
        // The value is looked up only if the key opens; a key that does not open passes, since
        // nothing can have been stored in it.
        EXPECT_FALSE(reg.OpenKeyReadOnly(QString::fromLatin1(key)) &&
                     reg.ValueExists("Width"))
            << key;
        // The last entry is empty and so names no key whose creation could be checked.
        if (*key) {
            EXPECT_FALSE(reg.KeyExists(QString::fromLatin1(key))) << key; // not even created
        }
    }
    // Letter case and extra separators do not matter to the store or the test.
    EXPECT_TRUE(ImportRegText("\\software\\lumetra\\dialogsparameter\\\\Join\\Ni\tA\t1", kDeclared));
    // Reading under the usual spelling shows that the lower-case text with its leading and doubled
    // separators reached the same key and made no second one.
    EXPECT_EQ(RegReadInt(QStringLiteral("Software\\Lumetra\\DialogsParameter\\Join"), "A", 0), 1);
}

TEST_F(SettingsRoutinesTest, ClassesRootLookups)
{
    // Filled beforehand, so that an output left untouched can be told from one that was set to an
    // empty text.
    QString progId = "keep", description = "keep", contentType = "keep";
    EXPECT_EQ(GetFileAssociation(".srt", progId, description, contentType), "");
    EXPECT_EQ(progId, "keep"); // not reached

    // The lookup goes from the extension to the program id, and from there to the description and
    // the open command. The links are added step by step: the second call already fills all three
    // outputs but still returns an empty command, because the command key comes last.
    Registry reg(HKEY_CLASSES_ROOT);
    ASSERT_TRUE(reg.OpenKey(".srt", true));
    reg.WriteString("", "Lumetra_Srt");
    reg.WriteString("Content Type", "Srt");
    ASSERT_TRUE(reg.OpenKey("Lumetra_Srt", true));
    reg.WriteString("", "SubRip subtitles");
    EXPECT_EQ(GetFileAssociation(".srt", progId, description, contentType), "");
    EXPECT_EQ(progId, "Lumetra_Srt");
    EXPECT_EQ(contentType, "Srt");
    EXPECT_EQ(description, "SubRip subtitles");
    ASSERT_TRUE(reg.OpenKey("Lumetra_Srt\\shell\\open\\command", true));
    reg.WriteString("", "lumetra \"%1\"");
    EXPECT_EQ(GetFileAssociation(".srt", progId, description, contentType), "lumetra \"%1\"");

    EXPECT_FALSE(NeedElevation());
    // Looked for after the call above, so a key of this name left behind by it would fail here.
    EXPECT_FALSE(reg.KeyExists(".000_Lumetra_Test"));

    Registry machine(HKEY_LOCAL_MACHINE);
    const QString uninstall = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
    EXPECT_FALSE(RegKeyHasSubKeyLike(HKEY_LOCAL_MACHINE, uninstall, "Lumetra"));
    // The word stands in lower case between a prefix and a version, so the search for LUMETRA
    // succeeds only if it looks inside the name and ignores letter case.
    ASSERT_TRUE(machine.OpenKey(uninstall + "\\{X}_lumetra 9.1", true));
    EXPECT_TRUE(RegKeyHasSubKeyLike(HKEY_LOCAL_MACHINE, uninstall, "LUMETRA"));
    EXPECT_FALSE(RegKeyHasSubKeyLike(HKEY_LOCAL_MACHINE, uninstall, "Other"));
}

TEST(BuildInfoTest, DateComesFromReleaseAndBuild)
{
    struct Case { quint16 c, d; const char* version; const char* date; };
    // The third argument is the year and the fourth is month times 100 plus day. So 1231 is month
    // 12, day 31, and 101 is month 1, day 1. The date pads both to two digits, while the version
    // keeps 101 as it is.
    for (const Case& t : {Case{2025, 1231, "9.1.2025.1231", "2025-12-31"},
                          Case{2025, 101, "9.1.2025.101", "2025-01-01"},
                          Case{2025, 612, "9.1.2025.612", "2025-06-12"}}) {
        const TBuldInfo info = MakeBuildInfo(9, 1, t.c, t.d);
        EXPECT_EQ(info.Version, t.version);
        EXPECT_EQ(info.BuildDate, t.date);
    }
    // Release and build of the running program are not fixed here, so just their shape is checked:
    // three dots between four numbers, and ten characters for a date like 2025-12-31.
    const TBuldInfo own = GetBuildInfo();
    EXPECT_EQ(own.MajorVersion, "9");
    EXPECT_EQ(own.MinotVersion, "1");
    EXPECT_EQ(own.Version.count('.'), 3);
    EXPECT_EQ(own.BuildDate.size(), 10);
}

TEST(SpecialFolderTest, ApplicationDataIsTheXdgDataHome)
{
    const QString data = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"));
    // The variable has to be set by whatever starts the tests; without it the next line would
    // compare with a bare slash.
    ASSERT_FALSE(data.isEmpty());
    EXPECT_EQ(GetSpecialFolder(sfAppData), data + "/");
    // These positions pin the numbering of the enumeration. An entry added or removed in front of
    // one of them shifts its number and fails here.
    EXPECT_EQ(int(sfPersonal), 5);
    EXPECT_EQ(int(sfFonts), 19);
    EXPECT_EQ(int(sfAppData), 25);
    EXPECT_EQ(int(sfComputersNearMe), 56);
    EXPECT_EQ(GetSpecialFolder(sfPrinters), ""); // nothing like it here
}

TEST(PathRoutinesTest, ShortenAndAddSeparator)
{
    // Long folder names on the way are cut to five characters and three dots: "Program Files"
    // becomes "Progr...", while usr stays. The last part is kept whole, be it a file or a folder,
    // and a closing separator or blanks at the end are dropped.
    struct Case { const char* in; const char* out; };
    for (const Case& c : {Case{"/usr/Program Files/Subtitles/demo.srt",
                                "/usr/Progr.../Subti.../demo.srt"},
                          Case{"/demo-long-name.srt", "/demo-long-name.srt"},
                          Case{"/home/user/12345678/", "/home/user/12345678"},
                          Case{"/a/longfoldername \t", "/a/longfoldername"}})
        EXPECT_EQ(ShortenPath(c.in), c.out) << c.in;
    // Blanks around the path go first, then one separator is added unless it is there already. An
    // empty path therefore becomes the root.
    EXPECT_EQ(AddBackslash("  /tmp/x  "), "/tmp/x/");
    EXPECT_EQ(AddBackslash("/tmp/x/"), "/tmp/x/");
    EXPECT_EQ(AddBackslash(""), "/");
    const QString program = QCoreApplication::applicationDirPath() + "/";
    // A leading "./" stands for the program's folder. "../" starts with a dot as well but must
    // pass unchanged, so looking at the first character is not enough.
    EXPECT_EQ(ExpandProgramPath("./"), program);
    EXPECT_EQ(ExpandProgramPath("./Help/a.chm"), program + "Help/a.chm");
    EXPECT_EQ(ExpandProgramPath("../x/a.txt"), "../x/a.txt");
}

TEST(FileRoutinesTest, UniqueNamesAndFileTests)
{
    QTemporaryDir tmp;
    const QString file = tmp.path() + "/b.srt";
    // A free name comes back as it is. A taken one gets a number before its extension, counted up
    // to the first free one: with b.srt and b(1).srt present the answer is b(2).srt.
    EXPECT_EQ(GetUniqueFileName(file), file);
    ASSERT_TRUE(testsupport::WriteBytes(file, "1"));
    EXPECT_EQ(GetUniqueFileName(file), tmp.path() + "/b(1).srt");
    ASSERT_TRUE(testsupport::WriteBytes(tmp.path() + "/b(1).srt", "1"));
    EXPECT_EQ(GetUniqueFileName(file), tmp.path() + "/b(2).srt");
    // A link that leads nowhere takes its name too.
    ASSERT_EQ(::symlink(QFile::encodeName(tmp.path() + "/nowhere.srt").constData(),
                        QFile::encodeName(tmp.path() + "/b(2).srt").constData()),
              0);
    // A check that follows links would take b(2).srt for missing and hand out a name that is in
    // use.
    EXPECT_EQ(GetUniqueFileName(file), tmp.path() + "/b(3).srt");

    EXPECT_FALSE(IsReadOnlyFile(file));
    QFile::setPermissions(file, QFileDevice::ReadOwner);
    EXPECT_TRUE(IsReadOnlyFile(file));
    EXPECT_FALSE(IsReadOnlyFile(tmp.path() + "/missing.srt"));
    // Writing is allowed again before the lock test, which expects a file nobody holds.
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // The routine can overwrite its argument, so it gets a copy of the path, and a file that is
    // not locked must leave that copy unchanged.
    QString name = file;
    EXPECT_FALSE(IsFileLocked(name));
    EXPECT_EQ(name, file);
    QString missing = tmp.path() + "/missing.srt";
    EXPECT_FALSE(IsFileLocked(missing));

    QDateTime created, accessed, written;
    ASSERT_TRUE(GetFileTimes(file, created, accessed, written));
    // Times come in steps of two seconds, so the second is even and the milliseconds are zero. The
    // distance to the clock is therefore not exact, and 120 seconds leave room for a slow run too.
    EXPECT_EQ(written.time().second() % 2, 0);
    EXPECT_EQ(written.time().msec(), 0);
    EXPECT_LE(qAbs(written.secsTo(QDateTime::currentDateTime())), 120);
    EXPECT_FALSE(GetFileTimes(missing, created, accessed, written));
    // A pipe with nobody writing to it gives its times at once instead of blocking.
    const QString pipe = tmp.path() + "/pipe.srt";
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_TRUE(GetFileTimes(pipe, created, accessed, written));
    // The pipe's name matches *.srt as well, so it is taken away before the deletion by pattern.
    QFile::remove(pipe);

    // A folder that matches the pattern has to stay, just like a file with another extension: the
    // deletion is for matching files.
    ASSERT_TRUE(QDir(tmp.path()).mkdir("keep.srt"));
    ASSERT_TRUE(testsupport::WriteBytes(tmp.path() + "/c.txt", "1"));
    DeleteFiles(tmp.path() + "/", "*.srt");
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_FALSE(QFileInfo::exists(tmp.path() + "/b(1).srt"));
    EXPECT_TRUE(QFileInfo(tmp.path() + "/keep.srt").isDir());
    EXPECT_TRUE(QFileInfo::exists(tmp.path() + "/c.txt"));
}

// A file the user picks is read only when it is a regular file: a pipe with
// no writer, a link to one, a socket and an endless device are refused at
// once (what is no regular file by its name is not even opened), and a
// file past the limit is not read. Each read runs in a child, so that one
// that waits fails as "hung".
TEST(FileRoutinesTest, UserFilesAreReadOnlyWhenRegularAndWithinTheLimit)
{
    QTemporaryDir tmp;
    const QString file = tmp.path() + "/t.template";
    ASSERT_TRUE(testsupport::WriteBytes(file, "0123456789"));
    const QString pipe = tmp.path() + "/pipe.template";
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString linked = tmp.path() + "/linked.template";
    ASSERT_TRUE(QFile::link(file, linked));
    const QString linkedPipe = tmp.path() + "/linked-pipe.template";
    ASSERT_TRUE(QFile::link(pipe, linkedPipe));
    QString socket;
    // The helper offers several kinds of files; just the socket is taken from it, since the others
    // are made above.
    for (const testsupport::PickedFile& f : testsupport::FilesNotToRead(tmp.path(), 0))
        if (qstrcmp(f.what, "socket") == 0)
            socket = f.name;
    ASSERT_FALSE(socket.isEmpty());
    // The file holds ten bytes, so a limit of 10 is just met and reads, while 9 is one too few. A
    // link is judged by its target: one to the file reads, one to the pipe is refused.
    const struct {
        const char* what;
        QString name;
        qint64 limit;
        UserFileRead read;
        QByteArray bytes;
    } cases[] = {
        {"regular file", file, 10, UserFileRead::Done, "0123456789"},
        {"link to a regular file", linked, 10, UserFileRead::Done, "0123456789"},
        {"past the limit", file, 9, UserFileRead::TooLarge, ""},
        {"named pipe", pipe, 10, UserFileRead::NotRegular, ""},
        {"link to a named pipe", linkedPipe, 10, UserFileRead::NotRegular, ""},
        {"endless device", "/dev/zero", 10, UserFileRead::NotRegular, ""},
        {"socket", socket, 10, UserFileRead::NotRegular, ""},
        {"folder", tmp.path(), 10, UserFileRead::NotRegular, ""},
        {"missing", tmp.path() + "/missing", 10, UserFileRead::Unreadable, ""},
    };
    for (const auto& c : cases) {
        // The child hands back a single byte array, so status, content and a mark for the error
        // text are joined with colons. The wording of the error is not compared, just whether
        // there is one.
        const QByteArray answer = testsupport::InAChild([] { return QByteArray(); },
                                                        [&] {
                                                            // The buffer starts with content, so a refused read
                                                            // passes only if it empties the buffer.
                                                            QByteArray bytes("left over");
                                                            QString error;
                                                            const UserFileRead read =
                                                                ReadUserFile(c.name, c.limit, bytes, error);
                                                            return QByteArray::number(int(read)) + ':' + bytes + ':' +
                                                                   (error.isEmpty() ? "" : "reason");
                                                        });
        // A reason is expected for Unreadable alone. With NotRegular and TooLarge the status
        // already says what happened and the text stays empty.
        EXPECT_EQ(answer, QByteArray::number(int(c.read)) + ':' + c.bytes + ':' +
                              (c.read == UserFileRead::Unreadable ? "reason" : ""))
            << c.what;
    }
}

// A folder is made with those above it; what cannot be made or opened says
// why in the interface's words.
TEST(FileRoutinesTest, FoldersAreMadeAndFailuresSayWhyInChinese)
{
    QTemporaryDir tmp;
    QString error;
    const QString nested = tmp.path() + "/a/b/c/";
    EXPECT_TRUE(MakeFolder(nested, error));
    EXPECT_TRUE(QFileInfo(nested).isDir());
    // The folder exists by now, and asking for it again still counts as success.
    EXPECT_TRUE(MakeFolder(nested, error));
    const QString plain = tmp.path() + "/plain";
    ASSERT_TRUE(testsupport::WriteBytes(plain, "1"));
    // A plain file stands in the way twice: once as the wanted folder itself, once as the parent
    // of it. Both give the same reason.
    for (const QString& folder : {plain, plain + "/sub/"}) {
        // Cleared in each round, so the text from the first failure cannot satisfy the check of
        // the second.
        error.clear();
        EXPECT_FALSE(MakeFolder(folder, error)) << folder.toStdString();
        EXPECT_EQ(error, QStringLiteral("不是目录"));
    }
    QString folder = tmp.path() + "/a";
    // A folder counts as locked, and the path in the argument is replaced by the reason. A caller
    // that still needs the path must keep its own copy.
    EXPECT_TRUE(IsFileLocked(folder));
    EXPECT_EQ(folder, QStringLiteral("是一个目录"));
}

TEST(FileRoutinesTest, FormatFileSize)
{
    struct Case { qint64 bytes; const char* text; };
    // The unit changes at 1000, not at 1024. 1023999 bytes are 999.999 KiB and show as 1000.0KiB;
    // 1024000 bytes are exactly 1000 KiB and move on to 0.977 MiB, shown as 1.0MiB. At 1000 GiB no
    // unit is left and the text is empty.
    for (const Case& c : {Case{512, "0.5KiB"}, Case{1536, "1.5KiB"}, Case{1023999, "1000.0KiB"},
                          Case{1024000, "1.0MiB"}, Case{qint64(5) << 30, "5.0GiB"},
                          Case{qint64(1000) << 30, ""}})
        EXPECT_EQ(FormatFileSize(c.bytes, 1), c.text) << c.bytes;
}

TEST(ProcessRoutinesTest, StartsWithArgumentListsAndShellLines)
{
    QTemporaryDir tmp;
    // A name with shell syntax in it arrives as one argument.
    const QString odd = tmp.path() + "/a b;$(touch pwned)'.txt";
    EXPECT_TRUE(RunProcess("/bin/touch", {odd}, true));
    EXPECT_TRUE(QFileInfo::exists(odd));
    // Had a shell read the name, $(touch pwned) would have run. Its relative name would land in
    // the working folder, so both places are checked.
    EXPECT_FALSE(QFileInfo::exists(tmp.path() + "/pwned"));
    EXPECT_FALSE(QFileInfo::exists("pwned"));
    EXPECT_FALSE(RunProcess(tmp.path() + "/no-such-program", {}, true));

    const QString made = tmp.path() + "/made.txt";
    // Here a shell does read the line, so the redirection works and quoting the path is up to the
    // caller. The first flag asks to wait, which is why the file can be read at once.
    EXPECT_TRUE(RunDosCmd("echo hi > '" + made + "'", true, false));
    EXPECT_EQ(testsupport::ReadBytes(made), "hi\n");
    // Not waiting reports false even though the command starts.
    const QString later = tmp.path() + "/later.txt";
    EXPECT_FALSE(RunDosCmd("touch '" + later + "'", false, false));
    // Nothing tells when the command is done, so the file is polled for up to 200 times 10 ms,
    // about two seconds.
    for (int i = 0; i < 200 && !QFileInfo::exists(later); ++i)
        QThread::msleep(10);
    EXPECT_TRUE(QFileInfo::exists(later));
}

TEST(ProcessRoutinesTest, DosExeKeepsEventsFlowingWhileItWaits)
{
    bool ticked = false;
    // A timer of 0 ms fires only once events are processed. The test runs no event loop itself, so
    // ticked can become true only if DosExe processes events during the sleep.
    QTimer::singleShot(0, [&] { ticked = true; });
    EXPECT_TRUE(DosExe("sleep 0.2"));
    EXPECT_TRUE(ticked);
    EXPECT_FALSE(DosExe("/no/such/program", {}));

    // A second command while one waits is refused, the first still completes.
    bool nested = true;
    // nested starts as true, so the false expected below proves two things: the timer ran during
    // the wait, and the inner call was refused.
    QTimer::singleShot(0, [&] { nested = DosExe("true"); });
    EXPECT_TRUE(DosExe("sleep 0.2"));
    EXPECT_FALSE(nested);
}

TEST(ProcessRoutinesTest, ProcessAndInstanceTests)
{
    const auto own = quint32(QCoreApplication::applicationPid());
    EXPECT_TRUE(ProcessExists(own));
    EXPECT_TRUE(InstanceRunning(own));
    // QProcess reports 0 for a process that is not running, so this id must not count as a living
    // one.
    EXPECT_FALSE(ProcessExists(0));

    QProcess sleeper;
    sleeper.start("/bin/sleep", {"5"});
    ASSERT_TRUE(sleeper.waitForStarted());
    // Taken while the program runs: after its end processId gives 0, and the last check would say
    // nothing about this process.
    const auto pid = quint32(sleeper.processId());
    EXPECT_TRUE(ProcessExists(pid));
    EXPECT_FALSE(InstanceRunning(pid)); // alive, but another program
    sleeper.kill();
    // Waiting also collects the ended child. Until then the system keeps an entry for a killed
    // process, and its id could still look alive.
    sleeper.waitForFinished();
    EXPECT_FALSE(ProcessExists(pid));
}

TEST(ProcessRoutinesTest, StatFieldsAndExecutableLinks)
{
    // A command name with blanks and parentheses does not shift the fields.
    const QByteArray line = "4242 (my (odd) prog) S 17 4242 4242 0 -1 4194560 1 0 0 0 0 0 0 0 20 0 1 0 "
                            "987654 1000 10\n";
    // Fields count from 1. The name runs to the last closing parenthesis, so "my (odd) prog" is
    // field 2 and S is field 3. The line has 24 fields, and 24 comes without the line end; 25 and
    // 0 lie outside and give an empty result.
    const struct {
        int Field;
        const char* Value;
    } fields[] = {{1, "4242"}, {2, "my (odd) prog"}, {3, "S"}, {4, "17"}, {22, "987654"}, {24, "10"},
                  {25, ""},    {0, ""}};
    for (const auto& f : fields)
        EXPECT_EQ(StatField(line, f.Field), QByteArray(f.Value)) << f.Field;
    EXPECT_EQ(StatField("garbage", 3), QByteArray());
    EXPECT_EQ(StatField(QByteArray(), 1), QByteArray());

    // Linux appends " (deleted)" to the link of a running program whose file is gone. It is cut
    // off at the end of the path; in the middle it belongs to the name and stays.
    const struct {
        const char* Link;
        const char* Path;
    } links[] = {{"/usr/bin/mpv", "/usr/bin/mpv"},
                 {"/usr/bin/mpv (deleted)", "/usr/bin/mpv"},
                 {"/opt/a (deleted) b", "/opt/a (deleted) b"},
                 {"", ""}};
    for (const auto& l : links)
        EXPECT_EQ(ExecutableLinkPath(QString::fromLatin1(l.Link)), QString::fromLatin1(l.Path)) << l.Link;

    const auto own = quint32(QCoreApplication::applicationPid());
    EXPECT_EQ(ProcessExecutable(own), QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());
    EXPECT_EQ(ProcessStatField(own, 1), QByteArray::number(own));
    // Field 4 is the parent's id, which getppid supplies independently.
    EXPECT_EQ(ProcessStatField(own, 4).toLongLong(), qint64(::getppid()));
    EXPECT_EQ(ProcessExecutable(0), QString());

    // A program whose file was replaced while it runs (an upgrade) is still
    // found under its file's name.
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("upgraded-sleep"));
    // A copy is started because its file is deleted while it runs, which must not happen to the
    // system's own program.
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), copy));
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::ExeOwner | QFile::WriteOwner);
    QProcess sleeper;
    sleeper.start(copy, {QStringLiteral("5")});
    ASSERT_TRUE(sleeper.waitForStarted());
    ASSERT_TRUE(QFile::remove(copy));
    // The folder is made canonical and the name added by hand, because the file is gone and
    // canonicalFilePath gives an empty text for a missing file.
    EXPECT_EQ(ProcessExecutable(quint32(sleeper.processId())), QFileInfo(dir.path()).canonicalFilePath() +
                                                                     QStringLiteral("/upgraded-sleep"));
    sleeper.kill();
    sleeper.waitForFinished();
}

} // namespace
