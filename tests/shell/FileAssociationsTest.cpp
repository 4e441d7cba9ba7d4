// File associations in a private desktop (temporary XDG folders): ticking
// and unticking the four types writes and removes our desktop files,
// media-type packages and defaults, another program's association is taken
// over only on Yes and never released; the uninstall removes only this
// program's settings, associations and data files.
#include "shell/FileAssociations.h"

#include "common/PrivateDesktop.h"
#include "common/ScriptedHost.h"
#include "common/TestSupport.h"
#include "common/TestText.h"
#include "core/FileRoutines.h"
#include "core/MsgBox.h"
#include "core/RegistryRoutines.h"
#include "platform/DesktopAssociations.h"
#include "platform/Registry.h"
#include "editor/Editor.h"
#include "shell/Composition.h"
#include "shell/ProgramSession.h"
#include "editor/Settings.h"
#include "shell/Uninstall.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

using testsupport::PrivateDesktop;
using testsupport::ReadBytes;
using testsupport::ScriptedMsgBox;
using testsupport::WriteBytes;

namespace {

// Application hosts that answer the close request.
class ClosingHost : public EditorHost {
public:
    int Closes = 0;
    void CloseMainWindow() override { ++Closes; }
};

class FileAssociationsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ed = std::make_unique<ComposedEditor>();
        SetProgram(U("/opt/Lumetra app/lumetra"));
    }
    void SetProgram(const QString& Program)
    {
        ed->Paths.AppExeName = Program;
        ed->Paths.AppExeDir = QFileInfo(Program).path() + u'/';
    }
    QString Text(const char* Relative) { return QString::fromUtf8(ReadBytes(desktop.Path(Relative))); }
    bool Exists(const char* Relative) { return QFileInfo::exists(desktop.Path(Relative)); }
    // Another program, installed system-wide, that opens the given media types.
    void InstallOther(const QString& MimeTypes)
    {
        ASSERT_TRUE(WriteBytes(desktop.Path("system/applications/other.desktop"),
                               "[Desktop Entry]\nType=Application\nName=Other\nExec=other-player %f\nMimeType=" +
                                   MimeTypes.toUtf8() + "\n"));
    }
    bool Checked(const char* Name)
    {
        ed->Actions.Update(QLatin1String(Name));
        return ed->Actions.Find(QLatin1String(Name))->Checked;
    }

    PrivateDesktop desktop;
    std::unique_ptr<Editor> ed;
};

TEST_F(FileAssociationsTest, TickingWritesTheAssociationFilesAndUntickingRemovesThem)
{
    // A line of the user's own that must survive both changes.
    ASSERT_TRUE(WriteBytes(desktop.Path("config/mimeapps.list"),
                           "[Added Associations]\ntext/plain=editor.desktop;\n\n[Default Applications]\n"
                           "image/png=viewer.desktop;\n"));
    ScriptedMsgBox boxes;
    EXPECT_TRUE(ApplyAssociationChoices(*ed, {true, true, true, true}));
    EXPECT_TRUE(boxes.shown().empty()); // nobody opened these types: nothing to ask

    const QString srt = Text("data/applications/Lumetra_Srt.desktop");
    EXPECT_TRUE(srt.contains(U("Exec=\"/opt/Lumetra app/lumetra\" %f\n"))) << srt.toStdString();
    EXPECT_TRUE(srt.contains(U("MimeType=application/x-subrip;\n")));
    EXPECT_FALSE(srt.contains(u'\r'));
    const QString ass = Text("data/mime/packages/Lumetra_Ass.xml");
    EXPECT_TRUE(ass.contains(U("type=\"text/x-ass\""))) << ass.toStdString();
    EXPECT_TRUE(ass.contains(U("<glob pattern=\"*.ass\"")));
    EXPECT_TRUE(ass.contains(U("<sub-class-of type=\"text/x-ssa\"/>")));
    const QString list = Text("config/mimeapps.list");
    for (const char* line : {"application/x-subrip=Lumetra_Srt.desktop;", "text/x-ssa=Lumetra_Ssa.desktop;",
                             "text/x-ass=Lumetra_Ass.desktop;", "text/x-lrc=Lumetra_Lrc.desktop;",
                             "image/png=viewer.desktop;", "text/plain=editor.desktop;"})
        EXPECT_TRUE(list.contains(QLatin1String(line))) << line;
    for (const char* action :
         {"Action_SrtAssociated", "Action_SsaAssociated", "Action_AssAssociated", "Action_LrcAssociated"})
        EXPECT_TRUE(Checked(action)) << action;
    if (!QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty()) {
        EXPECT_TRUE(Text("data/mime/globs2").contains(U("text/x-lrc:*.lrc")));
    }

    // Ticked again: nothing changes, nothing is asked.
    EXPECT_TRUE(ApplyAssociationChoices(*ed, {true, true, true, true}));
    EXPECT_TRUE(ed->Associations.IsEmpty());

    EXPECT_TRUE(ApplyAssociationChoices(*ed, {false, false, false, false}));
    for (const char* file : {"data/applications/Lumetra_Srt.desktop", "data/applications/Lumetra_Lrc.desktop",
                             "data/mime/packages/Lumetra_Ssa.xml", "data/mime/packages/Lumetra_Ass.xml"})
        EXPECT_FALSE(Exists(file)) << file;
    const QString released = Text("config/mimeapps.list");
    EXPECT_FALSE(released.contains(U("Lumetra_"))) << released.toStdString();
    EXPECT_TRUE(released.contains(U("image/png=viewer.desktop;")));
    EXPECT_TRUE(released.contains(U("text/plain=editor.desktop;")));
    for (const AssociationType& t : AssociationTypes())
        EXPECT_FALSE(CheckAssociated(*ed, t.Extension)) << t.Extension.toStdString();
}

TEST_F(FileAssociationsTest, AnotherProgramsTypeIsTakenOverOnlyOnYesAndNeverReleased)
{
    InstallOther(U("text/x-ass;text/x-ssa;"));
    ASSERT_TRUE(WriteBytes(desktop.Path("etc/mimeapps.list"),
                           "[Default Applications]\ntext/x-ass=other.desktop\ntext/x-ssa=other.desktop\n"));
    {
        ScriptedMsgBox boxes({IDNO});
        EXPECT_TRUE(ApplyAssociationChoices(*ed, {false, false, true, false}));
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].caption, U("文件关联"));
        EXPECT_EQ(boxes.shown()[0].flags & 0xFF, MB_YESNO | MB_ICONQUESTION);
        EXPECT_EQ(boxes.shown()[0].text, U("\"*.ass\"文件已被指定由以下程序打开:\r\nother-player %f\r\n\n"
                                           "是否改变为由本程序:\r\n\"/opt/Lumetra app/lumetra\"打开?"));
        EXPECT_TRUE(ed->Associations.IsEmpty());
        EXPECT_FALSE(Exists("data/applications/Lumetra_Ass.desktop"));
        EXPECT_FALSE(Checked("Action_AssAssociated"));
    }
    {
        ScriptedMsgBox boxes({IDYES});
        EXPECT_TRUE(ApplyAssociationChoices(*ed, {false, false, true, false}));
        EXPECT_EQ(boxes.shown().size(), 1u);
        EXPECT_TRUE(Checked("Action_AssAssociated"));
        // The user's default now names us ahead of the system's.
        EXPECT_TRUE(Text("config/mimeapps.list").contains(U("text/x-ass=Lumetra_Ass.desktop;\n")));
    }
    // Unticking a type another program opens changes nothing.
    EXPECT_TRUE(ApplyAssociationChoices(*ed, {false, false, true, false}));
    EXPECT_EQ(DefaultApplicationCommand(XdgFolders::FromEnvironment(), U("text/x-ssa")), U("other-player %f"));
    EXPECT_TRUE(ed->Associations.IsEmpty());

    // Unticking ours gives the type back to the other program.
    EXPECT_TRUE(ApplyAssociationChoices(*ed, {false, false, false, false}));
    EXPECT_EQ(ed->Associations.UnAssociatedFileExts, QStringList{U(".ass")});
    EXPECT_EQ(ed->Associations.UnAssociatedFiletypes, QStringList{U("Lumetra_Ass.desktop")});
    EXPECT_EQ(DefaultApplicationCommand(XdgFolders::FromEnvironment(), U("text/x-ass")), U("other-player %f"));
    EXPECT_FALSE(Exists("data/applications/Lumetra_Ass.desktop"));
}

TEST_F(FileAssociationsTest, CheckMarksAreKeptUntilTheDesktopMayHaveChanged)
{
    EXPECT_FALSE(Checked("Action_SrtAssociated"));
    // Made the opener of .srt behind the program's back: the mark read
    // before stays, as nothing reads the desktop's files on every update.
    DesktopFileType srt;
    srt.Extension = U(".srt");
    srt.DesktopId = U("Lumetra_Srt.desktop");
    srt.MimeType = U("application/x-subrip");
    srt.Description = U("SubRip");
    ASSERT_TRUE(WriteDesktopAssociation(XdgFolders::FromEnvironment(), srt, ProgramOpenCommand(*ed)));
    EXPECT_TRUE(CheckAssociated(*ed, U(".srt")));
    EXPECT_FALSE(Checked("Action_SrtAssociated"));
    // The window forgets the marks when the program comes back to the front.
    ForgetAssociationChecks();
    EXPECT_TRUE(Checked("Action_SrtAssociated"));
    // The program's own change shows at once.
    ScriptedMsgBox boxes;
    EXPECT_TRUE(ApplyAssociationChoices(*ed, {false, false, false, false}));
    EXPECT_FALSE(Checked("Action_SrtAssociated"));
}

TEST_F(FileAssociationsTest, ProgramPathsAreQuotedForTheDesktop)
{
    // Blank, double quote, dollar, backslash and percent in the program's path.
    const QString program = U("/tmp/a \"b\" $c\\d%e/lumetra");
    EXPECT_EQ(DesktopOpenCommand(program), U("\"/tmp/a \\\"b\\\" \\$c\\\\d%%e/lumetra\" %f"));
    SetProgram(program);
    ScriptedMsgBox boxes;
    EXPECT_TRUE(ApplyAssociationChoices(*ed, {true, false, false, false}));
    // The file escapes each backslash once more.
    EXPECT_TRUE(Text("data/applications/Lumetra_Srt.desktop")
                    .contains(U("Exec=\"/tmp/a \\\\\"b\\\\\" \\\\$c\\\\\\\\d%%e/lumetra\" %f\n")));
    EXPECT_TRUE(CheckAssociated(*ed, U(".srt")));
    // Another copy of the program does not count as this one.
    SetProgram(U("/tmp/other copy/lumetra"));
    EXPECT_FALSE(CheckAssociated(*ed, U(".srt")));
}

TEST_F(FileAssociationsTest, MalformedDesktopIdsAreNotFollowed)
{
    // A default naming a path outside the applications folders is ignored.
    ASSERT_TRUE(WriteBytes(desktop.Path("data/evil.desktop"), "[Desktop Entry]\nExec=evil %f\n"));
    ASSERT_TRUE(WriteBytes(desktop.Path("config/mimeapps.list"),
                           "[Default Applications]\ntext/x-lrc=../evil.desktop;../../data/evil.desktop\n"));
    EXPECT_TRUE(DefaultApplicationCommand(XdgFolders::FromEnvironment(), U("text/x-lrc")).isEmpty());
    ScriptedMsgBox boxes;
    EXPECT_TRUE(ApplyAssociationChoices(*ed, {false, false, false, true}));
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_TRUE(Checked("Action_LrcAssociated"));
    EXPECT_TRUE(QFileInfo::exists(desktop.Path("data/evil.desktop")));
}

TEST_F(FileAssociationsTest, UninstallIsAskedAndCancelLeavesEverything)
{
    ClosingHost host;
    ed->SetHosts(testsupport::HostsOf(host));
    struct Case {
        int answer;
        bool uninstall;
    };
    for (const Case c : {Case{IDCANCEL, false}, Case{IDOK, true}}) {
        ScriptedMsgBox boxes({c.answer});
        bool uninstall = false;
        Action_UninstallExecute(*ed, uninstall);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].caption, U("卸载 Lumetra"));
        EXPECT_EQ(boxes.shown()[0].flags & 0xFFFF, MB_OKCANCEL | MB_ICONWARNING | MB_DEFBUTTON2);
        EXPECT_TRUE(boxes.shown()[0].text.startsWith(U("　　按 “确定” 将退出 Lumetra")));
        // It names what goes on this system: the settings file, no registry.
        EXPECT_TRUE(boxes.shown()[0].text.contains(U("设置文件"))) << qPrintable(boxes.shown()[0].text);
        EXPECT_FALSE(boxes.shown()[0].text.contains(U("注册表"))) << qPrintable(boxes.shown()[0].text);
        EXPECT_EQ(uninstall, c.uninstall);
        EXPECT_EQ(host.Closes, c.uninstall ? 1 : 0);
    }
    ed->SetHosts({});
}

TEST_F(FileAssociationsTest, RemovingUserDataTouchesOnlyThisProgramsFiles)
{
    // This copy's associations (SRT, LRC), another copy's (ASS), a foreign one.
    ScriptedMsgBox boxes;
    ASSERT_TRUE(ApplyAssociationChoices(*ed, {true, false, false, true}));
    const XdgFolders folders = XdgFolders::FromEnvironment();
    DesktopFileType otherCopy;
    otherCopy.Extension = U(".ass");
    otherCopy.DesktopId = U("Lumetra_Ass.desktop");
    otherCopy.MimeType = U("text/x-ass");
    otherCopy.Description = U("Advanced SubStation Alpha");
    ASSERT_TRUE(WriteDesktopAssociation(folders, otherCopy, DesktopOpenCommand(U("/elsewhere/lumetra"))));
    InstallOther(U("image/png;"));

    // Settings, the data folder with a file, a link to a foreign file and
    // the temporary folder of another running copy; foreign files beside.
    Registry reg;
    ASSERT_TRUE(reg.OpenKey(kSettingsKey, true));
    ASSERT_TRUE(reg.WriteInteger(U("TimeStep"), 250));
    reg.CloseKey();
    const QString data = GetUserAppDataDir();
    ASSERT_TRUE(data.startsWith(desktop.Path("data/")));
    ASSERT_TRUE(WriteBytes(data + U("Replace.rep"), "x"));
    ASSERT_TRUE(WriteBytes(desktop.Path("data/Other App/keep.txt"), "keep"));
    ASSERT_TRUE(QFile::link(desktop.Path("data/Other App/keep.txt"), data + U("link.txt")));
    ASSERT_TRUE(QDir().mkpath(data + U("~Lumetra-other")));
    ASSERT_TRUE(WriteBytes(desktop.Path("config/other.conf"), "keep"));

    RemoveUserData(*ed);

    EXPECT_FALSE(reg.KeyExists(U("Software\\Lumetra")));
    EXPECT_FALSE(QFileInfo::exists(Registry::StoreFileName(HKEY_CURRENT_USER)));
    EXPECT_FALSE(Exists("data/applications/Lumetra_Srt.desktop"));
    EXPECT_FALSE(Exists("data/applications/Lumetra_Lrc.desktop"));
    EXPECT_FALSE(Exists("data/mime/packages/Lumetra_Lrc.xml"));
    // Another copy's association stays.
    EXPECT_TRUE(Exists("data/applications/Lumetra_Ass.desktop"));
    EXPECT_TRUE(Text("config/mimeapps.list").contains(U("text/x-ass=Lumetra_Ass.desktop;")));
    EXPECT_FALSE(Text("config/mimeapps.list").contains(U("Lumetra_Srt")));
    // The data folder's files go; the other copy's folder keeps it.
    EXPECT_FALSE(QFileInfo::exists(data + U("Replace.rep")));
    EXPECT_FALSE(QFileInfo(data + U("link.txt")).isSymLink());
    EXPECT_TRUE(QFileInfo(data).isDir());
    EXPECT_EQ(ReadBytes(desktop.Path("data/Other App/keep.txt")), QByteArray("keep"));
    EXPECT_EQ(ReadBytes(desktop.Path("config/other.conf")), QByteArray("keep"));
    EXPECT_TRUE(Exists("system/applications/other.desktop"));

    // Without the other copy's folder the data folder goes as well.
    ASSERT_TRUE(QDir(data + U("~Lumetra-other")).removeRecursively());
    RemoveUserData(*ed);
    EXPECT_FALSE(QFileInfo::exists(data));
}

TEST_F(FileAssociationsTest, AConfirmedUninstallRemovesTheDataWhenTheProgramEnds)
{
    QString data;
    {
        ProgramSession session;
        data = session.UserAppDataDir;
        ASSERT_TRUE(data.startsWith(desktop.Path("data/")));
        ASSERT_TRUE(QFileInfo::exists(data + U("S2T.txt")));
        ScriptedMsgBox boxes({IDOK});
        EXPECT_TRUE(session.editor().Actions.Execute(U("Action_Uninstall")));
        EXPECT_TRUE(session.Uninstall);
        // The settings are written first, then everything goes.
        session.FormDestroy();
    }
    EXPECT_FALSE(QFileInfo::exists(data));
    EXPECT_FALSE(QFileInfo::exists(Registry::StoreFileName(HKEY_CURRENT_USER)));
}

} // namespace
