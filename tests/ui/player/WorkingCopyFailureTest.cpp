// A working copy that cannot be written (its folder gone) when the film of
// an untouched document starts: the failure is reported once, with its own
// reason, and the document stays unchanged (nothing to save at exit).
#include "core/MsgBox.h"
#include "editor/Editor.h"
#include "editor/PlayerControl.h"
#include "editor/ShellCommands.h"
#include "platform/Registry.h"
#include "ui/player/PlayTab.h"
#include "ui/shell/MainForm.h"

#include "common/FakePlayer.h"
#include "common/MainFormSupport.h"
#include "common/MediaClip.h"
#include "common/TestSupport.h"
#include "common/TestText.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Starts the program on an untouched subtitle with its film beside it, deletes the working folder
// and then plays, so the working copy cannot be written while a fake player still opens. A message
// handler records each box together with the document's changed state at that moment, and the
// checks read that record after a few idle passes. The test is skipped when the clip cannot be
// made.
TEST(WorkingCopyFailureTest, AFilmStartedWithoutTheWorkingFolderTellsItOnceAndChangesNothing)
{
    QTemporaryDir config;
    RegistryFolderScope store{config.path()};
    QTemporaryDir files;
    const QString doc = files.filePath(QStringLiteral("film.srt"));
    ASSERT_TRUE(testsupport::WriteBytes(doc, "1\r\n00:00:01,000 --> 00:00:02,000\r\n你好\r\n\r\n"
                                             "2\r\n00:00:03,000 --> 00:00:04,000\r\n再见\r\n"));
    QString whyNot;
    if (testsupport::MakeMediaFile(files.path(), QStringLiteral("film.mp4"), testsupport::kClipInputs, &whyNot)
            .isEmpty())
        GTEST_SKIP() << whyNot.toStdString();

    auto w = testsupport::StartMainForm({QStringLiteral("lumetra"), doc});
    Editor& ed = w->editor();
    ASSERT_EQ(ed.Doc.SourceFileName, doc);
    ASSERT_FALSE(ChangeShown(ed));
    PlayTab* tab = w->playTab();
    tab->NewBackend = [](QObject* Parent) { return new testsupport::FakePlayer(Parent); };
    if (ed.Paths.MPlayerCommand.isEmpty())
        ed.Paths.MPlayerCommand = QStringLiteral("stand-in");
    // A write still running could race with the removal of the folder, so pending ones are waited
    // for first.
    PlayerControlOf(ed).WaitForWorkingCopy();
    ASSERT_TRUE(QDir(ed.TempDir()).removeRecursively());

    QStringList said;
    const MsgBoxHandler previous = SetMsgBoxHandler([&](QObject*, const QString& Caption, int, const QString& Text) {
        // The changed state is sampled while the box is up, so a change that is taken back later
        // would still show in the record.
        said << Caption + U(" ") + Text + (ChangeShown(ed) ? U(" | changed") : U(" | unchanged"));
        return int(IDOK);
    });
    QSignalSpy opened(tab, &PlayTab::PlayerOpened);
    ASSERT_TRUE(ed.Actions.Execute(ActionId::Action_Play));
    ASSERT_TRUE(opened.wait(testsupport::kPatientWaitMs));
    // The writes the start set off, and the idle passes after them.
    PlayerControlOf(ed).WaitForWorkingCopy();
    // Each pass waits for the writes it may have set off, so a repeated failure would add its box
    // before the count is checked.
    for (int pass = 0; pass < 3; ++pass) {
        w->IdlePass();
        PlayerControlOf(ed).WaitForWorkingCopy();
        QTest::qWait(20);
    }
    const bool changed = ChangeShown(ed);
    SetMsgBoxHandler(previous);

    // This has to be an ASSERT, because the checks below read the first element.
    ASSERT_EQ(said.size(), 1) << said.join(u'\n').toStdString();
    EXPECT_TRUE(said[0].startsWith(U("文件保存错误 "))) << said[0].toStdString();
    // The working copy is named after the whole document name plus .ass, and the reason is the
    // system's text for a missing file or folder.
    EXPECT_TRUE(said[0].contains(U("film.srt.ass:此文件或目录不存在"))) << said[0].toStdString();
    EXPECT_TRUE(said[0].endsWith(U("| unchanged"))) << said[0].toStdString();
    EXPECT_FALSE(changed);
    tab->MPCClose(true);
}

} // namespace
