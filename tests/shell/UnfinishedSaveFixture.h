// The ground of the tests of saves into a file itself that did not end: a
// subtitle file with a second name (so a save goes into the file itself),
// saves of it killed midway in a child process, and starts of the program
// whose boxes are scripted.
#pragma once

#include "common/KilledAtACall.h"
#include "common/TestSupport.h"
#include "core/FileRoutines.h"
#include "core/MsgBox.h"
#include "editor/Editor.h"
#include "editor/PlayerControl.h"
#include "platform/Registry.h"
#include "shell/ProgramSession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace unfinishedsave {

using testsupport::ReadBytes;
using testsupport::WriteBytes;

inline QByteArray Entries(const char* Text, int Count)
{
    QByteArray bytes;
    for (int i = 1; i <= Count; ++i)
        bytes += QByteArray::number(i) + "\r\n00:00:01,000 --> 00:00:02,000\r\n" + Text + ' ' + QByteArray::number(i) +
                 "\r\n\r\n";
    return bytes;
}

inline mode_t ModeOf(const QString& Path)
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

    // The program opens File (the film by default), answers "取消" to any
    // box, saves every entry retyped as Text and is killed as it writes the
    // second piece of the new bytes over the old ones: one copy more is
    // left. First runs in the child before the program starts.
    void SaveKilledMidway(const char* Text = "the new and longer text of entry", const QString& File = QString(),
                          const std::function<void()>& First = {})
    {
        const QString file = File.isEmpty() ? film : File;
        const QByteArray before = ReadBytes(file);
        const qsizetype copies = Copies().size();
        const QByteArray killed = testsupport::KilledAtACall(QStringLiteral("pwrite64"), 2, [&] {
            if (First)
                First();
            testsupport::ScriptedMsgBox boxes(std::vector<int>(8, IDCANCEL));
            ProgramSession session;
            Editor& ed = session.editor();
            if (!session.OpenCommandLineFile({QStringLiteral("lumetra"), file}))
                return;
            ed.Player().WaitForWorkingCopy();
            ed.UndoCommand(QStringLiteral("edit"), kUndoSnapshot, UndoItemKind::Snapshot);
            for (int i = 0; i < ed.Doc.Count(); ++i)
                ed.Doc.SetItem(i, QString::fromLatin1(Text) + u' ' + QString::number(i + 1));
            ed.Doc.SourceSaved = false;
            ed.Actions.Execute(QStringLiteral("Action_Save"));
        });
        if (killed == "no strace")
            GTEST_SKIP() << "strace cannot trace a child here";
        ASSERT_EQ(killed, "killed");
        const QByteArray now = ReadBytes(file);
        ASSERT_NE(now, before);
        ASSERT_TRUE(now.startsWith(QByteArray("1\r\n00:00:01,000 --> 00:00:02,000\r\n") + Text + " 1\r\n"));
        ASSERT_EQ(Copies().size(), copies + 1);
    }
    // File (a second name, g.srt, beside it) written and a save of it
    // killed midway, in a child that mounted File's disk: '' or why not
    // ("no strace" where strace cannot trace the child).
    QByteArray KilledOnItsDisk(const QString& File, const char* Text)
    {
        const QString second = QFileInfo(File).path() + QStringLiteral("/g.srt");
        if (!WriteBytes(File, old) ||
            ::link(QFile::encodeName(File).constData(), QFile::encodeName(second).constData()) != 0)
            return "not laid out";
        SaveKilledMidway(Text, File);
        if (IsSkipped())
            return "no strace";
        return HasFatalFailure() ? "the save was not killed midway" : "";
    }
    // A start of the program whose boxes take Answers (then the first
    // button): what they said.
    std::vector<testsupport::ScriptedMsgBox::Shown> Start(std::vector<int> Answers = {})
    {
        testsupport::ScriptedMsgBox boxes(std::move(Answers));
        ProgramSession session;
        session.FormShow({QStringLiteral("lumetra")});
        return boxes.shown();
    }
    // A start whose boxes answer "是" where the old bytes are offered and
    // "取消" elsewhere (the copies kept): what they said, one after another.
    static QString StartSayingYes()
    {
        QString said;
        const MsgBoxHandler previous = SetMsgBoxHandler([&](QObject*, const QString&, int Flags, const QString& Text) {
            said += Text + QStringLiteral("\n--\n");
            return (Flags & 15) == MB_YESNOCANCEL ? int(IDYES) : int(IDCANCEL);
        });
        {
            ProgramSession session;
            session.FormShow({QStringLiteral("lumetra")});
        }
        SetMsgBoxHandler(previous);
        return said;
    }
    // What the boxes of a start said, one after another.
    static QString Said(const std::vector<testsupport::ScriptedMsgBox::Shown>& Shown)
    {
        QString said;
        for (const auto& box : Shown)
            said += box.text + QStringLiteral("\n--\n");
        return said;
    }
    QStringList Copies() const { return QDir(GetKeptCopiesDir()).entryList(QDir::Files | QDir::Hidden); }
    // The path of the one copy made since Before was listed.
    QString MadeSince(const QStringList& Before) const
    {
        for (const QString& name : Copies()) {
            if (!Before.contains(name))
                return GetKeptCopiesDir() + u'/' + name;
        }
        return QString();
    }

    const QByteArray old = Entries("the old line", 4000);
    QTemporaryDir config;
    RegistryFolderScope store{config.path()};
    QTemporaryDir files;
    QString film;
    QString other;
};

} // namespace unfinishedsave
