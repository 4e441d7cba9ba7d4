// A save into the file itself (a file with a second name) that a killed
// program never ended: the next start, or the file's open, tells the user
// before the damaged file is read and puts its old bytes back on their
// word. And what the program keeps of the user's text is the user's alone.
#include "shell/UnfinishedSaveFixture.h"

#include "common/FullDisk.h"
#include "common/TestText.h"
#include "core/FileRoutines.h"
#include "core/MsgBox.h"
#include "editor/Editor.h"
#include "editor/PlayerControl.h"
#include "shell/Uninstall.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using unfinishedsave::Entries;
using unfinishedsave::ModeOf;
using unfinishedsave::UnfinishedSaveTest;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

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

// Two saves of one file that did not end, the second after "取消" at the
// box about the first: one box tells both, and "是" leaves the bytes from
// before the first, whatever the order the copies' names give.
TEST_F(UnfinishedSaveTest, TwoUnfinishedSavesOfOneFileGiveBackTheBytesFromBeforeTheFirst)
{
    for (const bool firstNamedFirst : {true, false}) {
        SCOPED_TRACE(firstNamedFirst ? "the first copy's name first" : "the first copy's name last");
        ASSERT_TRUE(WriteBytes(film, old));
        SaveKilledMidway("the first text of entry");
        if (IsSkipped() || HasFatalFailure())
            return;
        const QString first = Copies().front();
        SaveKilledMidway("the second text of entry");
        if (HasFatalFailure())
            return;
        QStringList others = Copies();
        others.removeOne(first);
        const QString second = others.front();
        // The names the copies are read in the order of (their random ends).
        const QString dir = GetKeptCopiesDir() + u'/';
        const QString stem = first.chopped(6);
        ASSERT_EQ(second.chopped(6), stem);
        ASSERT_TRUE(QFile::rename(dir + first, dir + stem + (firstNamedFirst ? "AAAAAA" : "zzzzzz")));
        ASSERT_TRUE(QFile::rename(dir + second, dir + stem + (firstNamedFirst ? "zzzzzz" : "AAAAAA")));

        const auto shown = Start({IDYES, IDYES});
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_TRUE(shown.front().text.contains(U("有 2 次保存没有完成"))) << shown.front().text.toStdString();
        EXPECT_TRUE(shown.front().text.contains(dir + stem + (firstNamedFirst ? "AAAAAA" : "zzzzzz")))
            << shown.front().text.toStdString();
        EXPECT_EQ(ReadBytes(film), old);
        EXPECT_EQ(ReadBytes(other), old);
        EXPECT_EQ(Copies(), QStringList());
    }
}

// The old bytes go into the file they came from and nowhere else: not
// through a link put at its name, not into another file that took its name.
// Where the file is still there under another name in its folder, they go
// into it there; where it is not found (its other name in another folder),
// the box says that the name leads elsewhere and where the copy is, and
// the file stays as it is.
TEST_F(UnfinishedSaveTest, TheOldBytesGoOnlyIntoTheFileTheyCameFrom)
{
    const QString notes = files.filePath(QStringLiteral("notes.txt"));
    const QString nowhere = files.filePath(QStringLiteral("nowhere.srt"));
    ASSERT_TRUE(QDir(files.path()).mkpath(QStringLiteral("keep")));
    struct Case {
        const char* put; // what stands at the file's name at the next start
        std::function<void()> place;
    } cases[] = {
        {"a link to another file",
         [&] { ASSERT_EQ(::symlink(QFile::encodeName(notes).constData(), QFile::encodeName(film).constData()), 0); }},
        {"another file", [&] { ASSERT_TRUE(WriteBytes(film, "another file")); }},
        {"a link to nowhere",
         [&] { ASSERT_EQ(::symlink(QFile::encodeName(nowhere).constData(), QFile::encodeName(film).constData()), 0); }},
        {"nothing", [] {}},
    };
    for (const Case& c : cases) {
        for (const bool besideIt : {true, false}) {
            // Nothing at the name and no name beside it: told elsewhere.
            if (!besideIt && QByteArray(c.put) == "nothing")
                continue;
            SCOPED_TRACE(std::string(c.put) + (besideIt ? ", its other name beside it" : ", in another folder"));
            const QString second = besideIt ? other : files.filePath(QStringLiteral("keep/other name.srt"));
            QFile::remove(film);
            QFile::remove(other);
            QFile::remove(second);
            ASSERT_TRUE(WriteBytes(film, old));
            ASSERT_EQ(::link(QFile::encodeName(film).constData(), QFile::encodeName(second).constData()), 0);
            ASSERT_TRUE(WriteBytes(notes, "my notes"));
            SaveKilledMidway();
            if (IsSkipped() || HasFatalFailure())
                return;
            const QByteArray damaged = ReadBytes(second);
            const QString copy = GetKeptCopiesDir() + u'/' + Copies().front();
            ASSERT_TRUE(QFile::remove(film));
            c.place();
            const QByteArray atTheName = ReadBytes(film);

            // The first button of each box: "是", or "确定" where the bytes
            // cannot go back.
            const auto shown = Start();
            ASSERT_FALSE(shown.empty());
            const QString text = shown.front().text;
            EXPECT_TRUE(text.contains(copy)) << text.toStdString();
            EXPECT_EQ(ReadBytes(notes), "my notes");
            EXPECT_EQ(ReadBytes(film), atTheName);
            EXPECT_FALSE(QFileInfo::exists(nowhere));
            if (besideIt) {
                EXPECT_TRUE(text.contains(U("（现在名为 \"") + second + u'"')) << text.toStdString();
                EXPECT_EQ(ReadBytes(second), old);
                EXPECT_EQ(Copies(), QStringList());
            } else {
                EXPECT_TRUE(text.contains(U("这个名字现在指向的已不是那个文件"))) << text.toStdString();
                EXPECT_EQ(ReadBytes(second), damaged);
            }
            QDir(GetKeptCopiesDir()).removeRecursively();
            QFile::remove(film);
        }
    }
}

// A put-off copy after a save of its file that ended: the box says the file
// was saved since, and that "是" replaces what that save wrote.
TEST_F(UnfinishedSaveTest, ASaveThatEndedSinceIsToldAsSuch)
{
    SaveKilledMidway();
    if (IsSkipped() || HasFatalFailure())
        return;
    QByteArray saved;
    {
        testsupport::ScriptedMsgBox boxes({IDCANCEL});
        ProgramSession session;
        session.FormShow({QStringLiteral("lumetra")});
        Editor& ed = session.editor();
        ASSERT_TRUE(session.OpenCommandLineFile({QStringLiteral("lumetra"), film}));
        ed.UndoCommand(QStringLiteral("edit"), kUndoSnapshot, UndoItemKind::Snapshot);
        ed.Doc.SetItem(0, QStringLiteral("the later work"));
        ed.Doc.SourceSaved = false;
        ed.Actions.Execute(QStringLiteral("Action_Save"));
        EXPECT_EQ(boxes.shown().size(), 1u);
        saved = ReadBytes(film);
        ASSERT_TRUE(saved.contains("the later work"));
    }
    ASSERT_EQ(Copies().size(), 1);
    for (int start = 0; start < 2; ++start) {
        const auto shown = Start({IDCANCEL});
        ASSERT_EQ(shown.size(), 1u);
        const QString text = shown.front().text;
        EXPECT_FALSE(text.contains(U("上次的保存没有完成"))) << text.toStdString();
        EXPECT_TRUE(text.contains(U("此后这个文件又保存过"))) << text.toStdString();
        EXPECT_TRUE(text.contains(U("替换此后保存的内容"))) << text.toStdString();
        EXPECT_EQ(ReadBytes(film), saved);
    }
    Start({IDYES});
    EXPECT_EQ(ReadBytes(film), old);
    EXPECT_EQ(Copies(), QStringList());
}

// A copy cut short (a damaged disk): the box says it is not whole and where
// it is, and nothing is written.
TEST_F(UnfinishedSaveTest, ACopyCutShortIsToldAndNothingIsWritten)
{
    SaveKilledMidway();
    if (IsSkipped() || HasFatalFailure())
        return;
    const QByteArray damaged = ReadBytes(film);
    const QString copy = GetKeptCopiesDir() + u'/' + Copies().front();
    ASSERT_EQ(::truncate(QFile::encodeName(copy).constData(), QFileInfo(copy).size() / 2), 0);

    const auto shown = Start({IDYES, IDCANCEL});
    ASSERT_FALSE(shown.empty());
    EXPECT_TRUE(shown.front().text.contains(U("不完整"))) << shown.front().text.toStdString();
    EXPECT_TRUE(shown.front().text.contains(copy)) << shown.front().text.toStdString();
    EXPECT_EQ(ReadBytes(film), damaged);
    EXPECT_EQ(Copies().size(), 1);
}

// What the copies folder holds besides copies, or a file a copy's head
// names, that is no regular file (a named pipe, a device) stops nothing:
// the start goes on, the real copy is asked about, nothing else is read.
TEST_F(UnfinishedSaveTest, PipesAndDevicesDoNotStopTheStart)
{
    SaveKilledMidway();
    if (IsSkipped() || HasFatalFailure())
        return;
    const QString copy = GetKeptCopiesDir() + u'/' + Copies().front();
    const QByteArray bytes = ReadBytes(copy);
    const QString pipe = files.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // The copy's head made to name Name instead.
    const auto naming = [&](const QString& Name) {
        QByteArray head = bytes;
        head.replace("File: " + QFile::encodeName(film).toPercentEncoding("/"),
                     "File: " + QFile::encodeName(Name).toPercentEncoding("/"));
        return head;
    };
    struct Case {
        const char* what;
        std::function<void()> lay;
    } cases[] = {
        {"a named pipe in the folder",
         [&] {
             ASSERT_EQ(::mkfifo(QFile::encodeName(GetKeptCopiesDir() + QStringLiteral("/film.srt.AAAAAA")).constData(),
                                0600),
                       0);
         }},
        {"a head naming a named pipe", [&] { ASSERT_TRUE(WriteBytes(copy, naming(pipe))); }},
        {"a head naming a device", [&] { ASSERT_TRUE(WriteBytes(copy, naming(QStringLiteral("/dev/zero")))); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteBytes(copy, bytes));
        c.lay();
        const QByteArray answer = testsupport::InAChild([] { return QByteArray(); }, [&] {
            QByteArray said;
            for (const auto& box : Start({IDCANCEL}))
                said += box.text.toUtf8() + '\n';
            return said.isEmpty() ? QByteArray("no box") : said;
        });
        EXPECT_TRUE(answer.contains(copy.toUtf8())) << answer.toStdString();
        EXPECT_EQ(answer.count(U("要把原内容写回").toUtf8()) + answer.count(U("不能写回").toUtf8()), 1)
            << answer.toStdString();
        QFile::remove(GetKeptCopiesDir() + QStringLiteral("/film.srt.AAAAAA"));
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
