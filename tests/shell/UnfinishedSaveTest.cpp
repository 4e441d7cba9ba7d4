// A save into the file itself (a file with a second name) that a killed
// program never ended: the next start, or the file's open, tells the user
// before the damaged file is read and puts its old bytes back on their
// word. And what the program keeps of the user's text is the user's alone.
#include "shell/ProgramSession.h"

#include "common/KilledAtACall.h"
#include "common/TestSupport.h"
#include "common/TestText.h"
#include "core/FileRoutines.h"
#include "core/MsgBox.h"
#include "editor/Editor.h"
#include "editor/PlayerControl.h"
#include "platform/Registry.h"
#include "shell/Uninstall.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using testsupport::ReadBytes;
using testsupport::WriteBytes;

QByteArray Entries(const char* Text, int Count)
{
    QByteArray bytes;
    for (int i = 1; i <= Count; ++i)
        bytes += QByteArray::number(i) + "\r\n00:00:01,000 --> 00:00:02,000\r\n" + Text + ' ' + QByteArray::number(i) +
                 "\r\n\r\n";
    return bytes;
}

mode_t ModeOf(const QString& Path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(Path).constData(), &st) == 0 ? mode_t(st.st_mode & 07777) : mode_t(07777);
}

class UnfinishedSaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(config.isValid() && files.isValid());
        film = files.filePath(QStringLiteral("film.srt"));
        other = files.filePath(QStringLiteral("other name.srt"));
        ASSERT_TRUE(WriteBytes(film, old));
        // A second name: the save goes into the file itself.
        ASSERT_EQ(::link(QFile::encodeName(film).constData(), QFile::encodeName(other).constData()), 0);
    }
    void TearDown() override { QDir(GetKeptCopiesDir()).removeRecursively(); }

    // The program saves every entry retyped and is killed as it writes the
    // second piece of the new bytes over the old ones.
    void SaveKilledMidway()
    {
        const QByteArray killed = testsupport::KilledAtACall(QStringLiteral("pwrite64"), 2, [this] {
            ProgramSession session;
            Editor& ed = session.editor();
            if (!session.OpenCommandLineFile({QStringLiteral("lumetra"), film}))
                return;
            ed.Player().WaitForWorkingCopy();
            ed.UndoCommand(QStringLiteral("edit"), kUndoSnapshot, UndoItemKind::Snapshot);
            for (int i = 0; i < ed.Doc.Count(); ++i)
                ed.Doc.SetItem(i, QStringLiteral("the new and longer text of entry ") + QString::number(i + 1));
            ed.Doc.SourceSaved = false;
            ed.Actions.Execute(QStringLiteral("Action_Save"));
        });
        if (killed == "no strace")
            GTEST_SKIP() << "strace cannot trace a child here";
        ASSERT_EQ(killed, "killed");
        const QByteArray now = ReadBytes(film);
        ASSERT_NE(now, old);
        ASSERT_TRUE(now.startsWith("1\r\n00:00:01,000 --> 00:00:02,000\r\nthe new and longer text of entry 1\r\n"));
        ASSERT_EQ(Copies().size(), 1);
    }
    QStringList Copies() const { return QDir(GetKeptCopiesDir()).entryList(QDir::Files | QDir::Hidden); }

    const QByteArray old = Entries("the old line", 4000);
    QTemporaryDir config;
    RegistryFolderScope store{config.path()};
    QTemporaryDir files;
    QString film;
    QString other;
};

// One box names the file, says its save did not end and where the old bytes
// are; "是" puts them back byte for byte, under both names, before the file
// is read: at the start, or when the file is opened by its other name.
TEST_F(UnfinishedSaveTest, TheNextStartOrTheOpenOffersTheOldBytesBack)
{
    for (const bool atTheStart : {true, false}) {
        SCOPED_TRACE(atTheStart ? "at the start" : "when the file is opened");
        SaveKilledMidway();
        if (IsSkipped() || HasFatalFailure())
            return;
        const QString copy = GetKeptCopiesDir() + u'/' + Copies().front();
        testsupport::ScriptedMsgBox boxes({IDYES});
        ProgramSession session;
        if (atTheStart)
            session.FormShow({QStringLiteral("lumetra")});
        else
            ASSERT_TRUE(session.OpenCommandLineFile({QStringLiteral("lumetra"), other}));
        ASSERT_EQ(boxes.shown().size(), 1u);
        const auto& box = boxes.shown().front();
        EXPECT_EQ(box.caption, U("警告"));
        EXPECT_TRUE(box.text.contains(film)) << box.text.toStdString();
        EXPECT_TRUE(box.text.contains(U("上次的保存没有完成"))) << box.text.toStdString();
        EXPECT_TRUE(box.text.contains(copy)) << box.text.toStdString();
        EXPECT_EQ(ReadBytes(film), old);
        EXPECT_EQ(ReadBytes(other), old);
        EXPECT_EQ(Copies(), QStringList());
        if (!atTheStart) {
            EXPECT_EQ(session.editor().Doc.Count(), 4000);
            EXPECT_EQ(session.editor().Doc.Items().value(3999), U("the old line 4000"));
        }
    }
}

// "取消" leaves the file and the copy: this run asks no more (the file's
// open neither), the next start asks again; there "否" keeps the file as it
// is and removes the copy.
TEST_F(UnfinishedSaveTest, APutOffCopyIsAskedAboutAgainAtTheNextStartOnly)
{
    SaveKilledMidway();
    if (IsSkipped() || HasFatalFailure())
        return;
    const QByteArray damaged = ReadBytes(film);
    {
        testsupport::ScriptedMsgBox boxes({IDCANCEL});
        ProgramSession session;
        session.FormShow({QStringLiteral("lumetra")});
        EXPECT_TRUE(session.OpenCommandLineFile({QStringLiteral("lumetra"), film}));
        EXPECT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(ReadBytes(film), damaged);
        EXPECT_EQ(Copies().size(), 1);
        session.FormDestroy();
    }
    {
        testsupport::ScriptedMsgBox boxes({IDNO});
        ProgramSession session;
        session.FormShow({QStringLiteral("lumetra")});
        EXPECT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(ReadBytes(film), damaged);
        EXPECT_EQ(Copies(), QStringList());
    }
}

// Removing the program's data keeps such a copy, which only the user's word
// removes; an empty folder of copies goes with the rest.
TEST_F(UnfinishedSaveTest, RemovingTheUserDataKeepsTheCopies)
{
    SaveKilledMidway();
    if (IsSkipped() || HasFatalFailure())
        return;
    const QStringList copies = Copies();
    {
        ProgramSession session;
        RemoveUserData(session.editor());
    }
    EXPECT_EQ(Copies(), copies);
    QDir(GetKeptCopiesDir()).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(GetKeptCopiesDir()));
    {
        ProgramSession session;
        RemoveUserData(session.editor());
    }
    EXPECT_FALSE(QFileInfo::exists(GetKeptCopiesDir()));
}

// The per-instance folder is the user's alone, and so are the working copy
// and the undo records of a private file in it, whatever the file-mode mask
// would let others read.
TEST_F(UnfinishedSaveTest, WhatTheProgramKeepsOfTheUsersTextIsTheUsersAlone)
{
    ASSERT_EQ(::chmod(QFile::encodeName(film).constData(), 0600), 0);
    const mode_t mask = ::umask(022);
    {
        ProgramSession session;
        Editor& ed = session.editor();
        ASSERT_TRUE(session.OpenCommandLineFile({QStringLiteral("lumetra"), film}));
        ed.Player().WaitForWorkingCopy();
        ed.UndoCommand(QStringLiteral("edit"), kUndoSnapshot, UndoItemKind::Snapshot);
        ed.Doc.SetItem(0, QStringLiteral("private"));
        ed.Undo.SaveUndoState();
        EXPECT_EQ(ModeOf(session.TempDir), mode_t(0700)) << std::oct << ModeOf(session.TempDir);
        QStringList kept;
        QDirIterator it(session.TempDir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            kept << it.fileName();
            EXPECT_EQ(ModeOf(path) & 077, mode_t(0)) << path.toStdString() << ' ' << std::oct << ModeOf(path);
        }
        EXPECT_TRUE(kept.contains(QStringLiteral("film.srt.ass"))) << kept.join(u' ').toStdString();
        EXPECT_GE(kept.size(), 2) << kept.join(u' ').toStdString();
    }
    ::umask(mask);
}

} // namespace
