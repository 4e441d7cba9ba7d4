// A write that fails, is refused or is cancelled leaves the document as it
// was, whichever road wrote: the next save of the document's own file gives
// the bytes it gives without the failed write. Each row runs in a child
// process: on a full disk (a file-size limit the child lifts again), on a
// read-only disk mounted in the child's own mount table, or with 取消 at the
// question about characters the code page lacks. A name that holds no
// regular file is refused on every road that writes at a typed name, the one
// message naming it as typed.
#include "batch/ReplaceList.h"
#include "commands/file/FileMenuCommands.h"
#include "commands/player/FfmpegCommands.h"
#include "commands/time/PartFiles.h"
#include "core/FileRoutines.h"
#include "core/MsgBox.h"
#include "editor/Editor.h"
#include "editor/FileCommands.h"
#include "editor/ShellCommands.h"
#include "platform/Registry.h"
#include "shell/Composition.h"

#include "common/FullDisk.h"
#include "common/ScriptedFileHost.h"
#include "common/TestSupport.h"
#include "common/TestText.h"

#include <QDir>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <memory>

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using testsupport::ReadBytes;
using testsupport::ScriptedMsgBox;
using testsupport::WriteBytes;

QByteArray Gbk(const QString& Text)
{
    QStringEncoder gbk("GBK");
    return gbk.encode(Text);
}

// The documents: a GBK SRT, a GBK ASS script whose style uses the fields SSA
// lacks, a UTF-16 LRC song with ID tags.
struct OwnFile {
    const char* Name;
    QByteArray Bytes;
    int CodePage; // as opened
    bool Ansi;
};

const OwnFile& SrtFile()
{
    static const OwnFile f{"own.srt",
                           Gbk(U("1\r\n00:00:01,234 --> 00:00:02,345\r\n第一句话，这是一个测试\r\n\r\n"
                                 "2\r\n00:00:03,456 --> 00:00:04,567\r\n第二句话，这是一个测试\r\n\r\n"
                                 "3\r\n00:01:12,345 --> 00:01:13,456\r\n第三句话，这是一个测试\r\n\r\n")),
                           936, true};
    return f;
}

const OwnFile& AssFile()
{
    static const OwnFile f{
        "own.ass",
        Gbk(U("[Script Info]\r\nScriptType: v4.00+\r\nPlayResX: 384\r\nPlayResY: 288\r\n\r\n"
              "[V4+ Styles]\r\nFormat: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, "
              "BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, "
              "Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding\r\n"
              "Style: Default,Arial,20,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,150,80,2,10,1,2,2,2,"
              "10,10,10,134\r\n\r\n"
              "[Events]\r\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n"
              "Dialogue: 0,0:00:01.23,0:00:02.34,Default,,0000,0000,0000,,第一句话，这是一个测试\r\n"
              "Dialogue: 0,0:00:03.45,0:00:04.56,Default,,0000,0000,0000,,第二句话，这是一个测试\r\n"
              "Dialogue: 0,0:01:12.34,0:01:13.45,Default,,0000,0000,0000,,第三句话，这是一个测试\r\n")),
        936, true};
    return f;
}

const OwnFile& LrcFile()
{
    static const OwnFile f{"own.lrc",
                           "\xFF\xFE" + QStringEncoder(QStringEncoder::Utf16LE)
                                            .encode(U("[ti:歌名]\r\n[ar:歌手]\r\n[00:01.23]第一句歌词\r\n"
                                                      "[00:03.45]第二句歌词\r\n[00:06.78]第三句歌词\r\n")),
                           0, false};
    return f;
}

enum class Road { Save, SaveAs, TextExport, CopyTo, Part, WorkingCopy, FfmpegFile };
enum class Failure { FullDisk, ReadOnlyFolder, CancelledQuestion };

struct Row {
    const OwnFile* Own;
    Road Way;
    SubtitleKind Kind; // of 另存为
    Failure Fails;
};

std::string RowName(const Row& R)
{
    static const char* const roads[] = {"保存", "另存为", "导出字幕文本", "复制到", "part", "working copy", "ffmpeg"};
    static const char* const failures[] = {"full disk", "read-only folder", "取消"};
    std::string name = std::string(R.Own->Name) + " " + roads[int(R.Way)];
    if (R.Way == Road::SaveAs)
        name += " kind " + std::to_string(int(R.Kind));
    return name + ", " + failures[int(R.Fails)];
}

// Where the document is what its file makes of it: kind, encoding, code
// page, head, ID tags, entries.
QString FormOf(const Document& D)
{
    const TFileProperties& p = D.SubTitleFileProperties;
    return QStringList{QString::number(int(p.Subtitles)), QString::number(int(p.Encoding)),
                       QString::number(p.CodePage), p.SubtitleName, p.EncodingName, p.ExtName}
               .join(u',') +
           U("\n--head\n") + D.ScriptHeadList().join(u'\n') + U("\n--tags\n") + D.LrcIDtagsList().join(u'\n') +
           U("\n--texts\n") + D.Items().join(u'\n') + U("\n--times\n") + D.TimeList().join(u'\n') +
           U("\n--dialogs\n") + D.ScriptDialogList().join(u'\n');
}

const QString kKorean = U("한국어 문장");
const QString kRetyped = U("导出失败后改的第二句");

class FailedWritesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(tmp.isValid()); }

    QString Path(const QString& Name) const { return tmp.path() + QLatin1Char('/') + Name; }

    // An editor on a copy of Own at File.
    std::unique_ptr<Editor> Opened(const OwnFile& Own, const QString& File, testsupport::ScriptedFileHost& Host)
    {
        auto ed = std::make_unique<ComposedEditor>(Path(QStringLiteral("temp")));
        QDir().mkpath(Path(QStringLiteral("temp")));
        ed->SetHosts(testsupport::HostsOf(Host));
        EXPECT_TRUE(WriteBytes(File, Own.Bytes));
        ScriptedMsgBox boxes({IDOK, IDOK});
        EXPECT_TRUE(OpenSourceFile(*ed, File, 0, 0, Own.CodePage));
        return ed;
    }

    // What the user does after the failed write, or without it: entry 2
    // retyped, Ctrl+S (a question about the code page answered 确定). The
    // bytes of the document's own file.
    static QByteArray SavedAgain(Editor& Ed)
    {
        ScriptedMsgBox boxes;
        Ed.Doc.SetItem(1, kRetyped);
        EXPECT_TRUE(Ed.Actions.Execute(QStringLiteral("Action_Save")));
        return ReadBytes(Ed.Doc.SourceFileName);
    }

    // The document of Own as the user has it before the write: with a
    // character the code page lacks where the write is to be cancelled.
    static void Typed(Editor& Ed, Failure Fails)
    {
        if (Fails == Failure::CancelledQuestion)
            Ed.Doc.SetItem(0, kKorean);
    }

    // The failed write of R into Folder (where the disk is full or
    // read-only); false when it was written after all.
    static bool Write(Editor& Ed, testsupport::ScriptedFileHost& Host, const Row& R, const QString& Folder)
    {
        Document& doc = Ed.Doc;
        // The question about the code page, the only one asked, is cancelled.
        ScriptedMsgBox boxes({R.Fails == Failure::CancelledQuestion ? IDCANCEL : IDOK});
        const QString stem = Folder + QStringLiteral("/written");
        switch (R.Way) {
        case Road::Save:
            return SaveModifyFile(Ed, true);
        case Road::SaveAs: {
            static const char* const exts[] = {"", ".srt", ".ssa", ".ass", ".lrc"};
            Host.SaveAsKind = int(R.Kind);
            Host.SaveAsName = stem + QLatin1String(exts[int(R.Kind)]);
            return SaveAsNew(Ed, QStringLiteral("另存为"), doc.SubTitleFileProperties);
        }
        case Road::TextExport:
            Host.SaveAsKind = 0;
            Host.SaveAsName = stem + QStringLiteral(".txt");
            return Action_SaveTextExecute(Ed);
        case Road::CopyTo:
            Host.SaveAsKind = 0;
            Host.SaveAsName = stem + doc.SubTitleFileProperties.ExtName.mid(1);
            Host.AddTimeAnswer = [](AddTimeQuery& Q) {
                Q.KeepTimes = true;
                return true;
            };
            doc.Selection.SetSelected(0, true);
            doc.Selection.SetSelected(1, true);
            return Action_SaveToExecute(Ed);
        case Road::Part: {
            FilmPart part;
            part.SubFile = stem;
            part.Length = kLastPartLength;
            return SplitByParts(Ed, {part}, doc.SubTitleFileProperties, false).Written > 0;
        }
        case Road::WorkingCopy: {
            const QString kept = doc.ModifyFileName;
            doc.ModifyFileName = stem + QStringLiteral(".ass");
            doc.ModifySaved = false;
            const bool written = SaveModifyFile(Ed, false);
            doc.ModifyFileName = kept;
            return written;
        }
        case Road::FfmpegFile:
            Ed.Paths.TempDir = Folder;
            return !SaveSubTitleToTempDir(Ed, QStringLiteral("ffmpeg.ass")).isEmpty();
        }
        return false;
    }

    // The row in a child process: "unchanged" or the form before and after,
    // a line "--saved--", then the own file's bytes after the save that
    // follows.
    QByteArray RunRow(const Row& R, int Number)
    {
        const QString folder = Path(QStringLiteral("row%1").arg(Number));
        const QString away = Path(QStringLiteral("away%1").arg(Number));
        EXPECT_TRUE(QDir().mkpath(folder));
        EXPECT_TRUE(QDir().mkpath(away));
        // The own file: in the failing folder when it is the one written.
        const QString own = (R.Way == Road::Save ? folder : away) + QLatin1Char('/') + QLatin1String(R.Own->Name);
        const QByteArray folderName = QFile::encodeName(folder);
        std::function<QByteArray()> prepare = [] { return QByteArray(); };
        std::function<void()> lift = [] {};
        if (R.Fails == Failure::ReadOnlyFolder) {
            prepare = [&] {
                if (!testsupport::MountTableOfItsOwn() ||
                    ::mount("lumetra-own", folderName.constData(), "tmpfs", 0, "size=1m") != 0)
                    return QByteArray("no file system");
                return QByteArray();
            };
        }
        return testsupport::InAChild(prepare, [&] {
            testsupport::ScriptedFileHost host;
            auto ed = Opened(*R.Own, own, host);
            Typed(*ed, R.Fails);
            const QString before = FormOf(ed->Doc);
            if (R.Fails == Failure::FullDisk) {
                // Every file stops growing at its first byte, until lifted.
                std::signal(SIGXFSZ, SIG_IGN);
                const rlimit none{0, RLIM_INFINITY};
                ::setrlimit(RLIMIT_FSIZE, &none);
            } else if (R.Fails == Failure::ReadOnlyFolder) {
                ::mount(nullptr, folderName.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr);
            }
            const bool written = Write(*ed, host, R, folder);
            if (R.Fails == Failure::FullDisk) {
                const rlimit all{RLIM_INFINITY, RLIM_INFINITY};
                ::setrlimit(RLIMIT_FSIZE, &all);
            } else if (R.Fails == Failure::ReadOnlyFolder) {
                ::mount(nullptr, folderName.constData(), nullptr, MS_REMOUNT, nullptr);
            }
            if (written)
                return QByteArray("written after all");
            const QString after = FormOf(ed->Doc);
            QByteArray said = before == after ? QByteArray("unchanged")
                                              : ("before:\n" + before + U("\nafter:\n") + after).toUtf8();
            return said + "\n--saved--\n" + SavedAgain(*ed);
        });
    }

    // The own file's bytes from the same typing and save without the
    // failed write.
    QByteArray Expected(const OwnFile& Own, Failure Fails)
    {
        testsupport::ScriptedFileHost host;
        auto ed = Opened(Own, Path(QStringLiteral("expected/")) + QLatin1String(Own.Name), host);
        Typed(*ed, Fails);
        const QByteArray bytes = SavedAgain(*ed);
        UnregisterOpenedFile(ed->Doc.SourceFileName);
        return bytes;
    }

    QTemporaryDir tmp;
    RegistryFolderScope store{tmp.path() + QStringLiteral("/store")};
};

TEST_F(FailedWritesTest, NoRoadThatFailsChangesTheDocumentOrTheNextSaveOfItsFile)
{
    QDir().mkpath(Path(QStringLiteral("expected")));
    QList<Row> rows;
    for (const OwnFile* own : {&SrtFile(), &AssFile(), &LrcFile()}) {
        for (const Failure fails : {Failure::FullDisk, Failure::ReadOnlyFolder, Failure::CancelledQuestion}) {
            // Only an ANSI file is asked about, and only where it is written so.
            const bool asked = fails == Failure::CancelledQuestion;
            if (asked && !own->Ansi)
                continue;
            rows.append({own, Road::Save, SubtitleKind::None, fails});
            for (const SubtitleKind kind : {SubtitleKind::Srt, SubtitleKind::Ssa, SubtitleKind::Ass, SubtitleKind::Lrc})
                rows.append({own, Road::SaveAs, kind, fails});
            rows.append({own, Road::TextExport, SubtitleKind::None, fails});
            rows.append({own, Road::CopyTo, SubtitleKind::None, fails});
            rows.append({own, Road::Part, SubtitleKind::None, fails});
            if (asked)
                continue;
            rows.append({own, Road::WorkingCopy, SubtitleKind::None, fails});
            rows.append({own, Road::FfmpegFile, SubtitleKind::None, fails});
        }
    }
    QMap<QPair<const OwnFile*, bool>, QByteArray> expected;
    int skipped = 0;
    for (int n = 0; n < rows.size(); ++n) {
        const Row& r = rows[n];
        SCOPED_TRACE(RowName(r));
        const bool cancelled = r.Fails == Failure::CancelledQuestion;
        if (!expected.contains({r.Own, cancelled}))
            expected[{r.Own, cancelled}] = Expected(*r.Own, r.Fails);
        const QByteArray answer = RunRow(r, n);
        if (answer == "no file system") {
            ++skipped;
            continue;
        }
        const qsizetype at = answer.indexOf("\n--saved--\n");
        ASSERT_GE(at, 0) << answer.toStdString();
        EXPECT_EQ(answer.left(at).toStdString(), "unchanged");
        const QByteArray saved = answer.mid(at + 11);
        const QByteArray& same = expected[{r.Own, cancelled}];
        EXPECT_EQ(saved.toHex(' ').toStdString(), same.toHex(' ').toStdString());
    }
    if (skipped > 0)
        std::printf("%d read-only rows not run: no mount table of the test's own here\n", skipped);
}

// What may stand at a name typed for a save and is no regular file: a named
// pipe, a socket, a link to a device (the test's own, with the null
// device's numbers, which only root may make). Name is the name typed, Node
// what stands at its end.
struct NotAFile {
    const char* What;
    QString Name;
    QString Node;
};

std::vector<NotAFile> NamesThatHoldNoFile(const QString& Folder, bool& DeviceMade)
{
    const QString pipe = Folder + QStringLiteral("/pipe.srt");
    EXPECT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString socket = Folder + QStringLiteral("/socket.srt");
    const QByteArray socketName = QFile::encodeName(socket);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    EXPECT_LT(size_t(socketName.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketName.constData(), size_t(socketName.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // The socket file stays once its socket is closed.
    ::close(fd);
    std::vector<NotAFile> names{{"a named pipe", pipe, pipe}, {"a socket", socket, socket}};
    const QString device = Folder + QStringLiteral("/device");
    DeviceMade = ::geteuid() == 0 &&
                 ::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, ::makedev(1, 3)) == 0;
    if (DeviceMade) {
        const QString link = Folder + QStringLiteral("/link.srt");
        EXPECT_EQ(::symlink(QFile::encodeName(device).constData(), QFile::encodeName(link).constData()), 0);
        names.push_back({"a link to a device", link, device});
    }
    return names;
}

// Every road that writes at a typed name (a save under a new name, a text
// export, a copy of entries, a part of a split, a replace list's export)
// refuses a name that holds no regular file with the writer's reason, in one
// message that names the file as typed, never a link's target; what stands
// there stays as it was, and so does the document.
TEST_F(FailedWritesTest, ANameThatHoldsNoRegularFileIsRefusedByTheNameTyped)
{
    testsupport::ScriptedFileHost host;
    auto ed = Opened(SrtFile(), Path(QStringLiteral("own.srt")), host);
    const QString before = FormOf(ed->Doc);
    const QString folder = Path(QStringLiteral("names"));
    ASSERT_TRUE(QDir().mkpath(folder));
    bool deviceMade = false;
    const std::vector<NotAFile> names = NamesThatHoldNoFile(folder, deviceMade);
    enum class Way { SaveAs, TextExport, CopyTo, Part, ReplaceListExport };
    static const char* const ways[] = {"另存为", "导出字幕文本", "复制到", "part", "批量替换导出"};
    for (const NotAFile& n : names) {
        struct stat node {};
        ASSERT_EQ(::lstat(QFile::encodeName(n.Node).constData(), &node), 0);
        for (const Way way : {Way::SaveAs, Way::TextExport, Way::CopyTo, Way::Part, Way::ReplaceListExport}) {
            SCOPED_TRACE(std::string(n.What) + ", " + ways[int(way)]);
            ScriptedMsgBox boxes;
            host.SaveAsKind = 0;
            host.SaveAsName = n.Name;
            QString error;
            bool written = false;
            switch (way) {
            case Way::SaveAs:
                written = SaveAsNew(*ed, QStringLiteral("另存为"), ed->Doc.SubTitleFileProperties);
                break;
            case Way::TextExport:
                written = Action_SaveTextExecute(*ed);
                break;
            case Way::CopyTo:
                host.AddTimeAnswer = [](AddTimeQuery& Q) {
                    Q.KeepTimes = true;
                    return true;
                };
                ed->Doc.Selection.SelectOnly(0);
                written = Action_SaveToExecute(*ed);
                break;
            case Way::Part: {
                FilmPart part;
                part.SubFile = n.Name;
                part.Length = kLastPartLength;
                written = SplitByParts(*ed, {part}, ed->Doc.SubTitleFileProperties, false).Written > 0;
                break;
            }
            case Way::ReplaceListExport: {
                ReplaceList list;
                list.Rules = {ReplaceRule{U("甲"), U("乙")}};
                written = SaveReplaceListFile(n.Name, list, error);
                break;
            }
            }
            EXPECT_FALSE(written);
            QStringList said;
            for (const auto& box : boxes.shown())
                said << box.text;
            if (!error.isEmpty())
                said << error;
            ASSERT_EQ(said.size(), 1) << said.join(u'\n').toStdString();
            EXPECT_TRUE(said[0].contains(ShortenPath(n.Name))) << said[0].toStdString();
            EXPECT_TRUE(said[0].endsWith(U("不是普通文件"))) << said[0].toStdString();
            struct stat after {};
            ASSERT_EQ(::lstat(QFile::encodeName(n.Node).constData(), &after), 0);
            EXPECT_EQ(after.st_mode, node.st_mode);
            EXPECT_EQ(after.st_ino, node.st_ino);
            EXPECT_EQ(after.st_rdev, node.st_rdev);
        }
    }
    EXPECT_EQ(FormOf(ed->Doc), before);
    EXPECT_EQ(ed->Doc.SourceFileName, Path(QStringLiteral("own.srt")));
    if (!deviceMade)
        GTEST_SKIP() << "the rows of a link to a device need root, who alone makes a device";
}

} // namespace
