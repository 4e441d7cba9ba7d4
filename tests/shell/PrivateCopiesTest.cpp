// What the program writes of a private document on its own (the working
// copy, the undo records, the subtitles for ffmpeg, the copy a batch run
// keeps, the old bytes of a save that did not end) is readable by the user
// alone, whatever the file-mode mask would let others read.
#include "shell/UnfinishedSaveFixture.h"

#include "commands/batch/BatchRunner.h"
#include "commands/player/FfmpegCommands.h"
#include "core/CodePages.h"
#include "core/TempFolder.h"

#include "common/TestText.h"

#include <QDir>
#include <QFileInfo>

#include <functional>
#include <vector>

namespace {

using namespace unfinishedsave;

// The mask a user's session usually has: new files readable by all.
class MaskScope {
public:
    explicit MaskScope(mode_t Mask)
        : old_(::umask(Mask))
    {
    }
    ~MaskScope() { ::umask(old_); }
    MaskScope(const MaskScope&) = delete;
    MaskScope& operator=(const MaskScope&) = delete;

private:
    mode_t old_;
};

// A log that calls Seen at every line of the run.
class WatchingLog : public BatchLog {
public:
    std::function<void()> Seen;
    void AddLine(const QString&) override { Seen(); }
};

// One file the program wrote, with its mode and its folder's, as found just
// after the road that wrote it (or while it stood).
struct Written {
    std::string road;
    QString path;
    mode_t mode = 07777;
    mode_t folder = 07777;
    // Its folder holds only what the program keeps of the user's text.
    bool privateFolder = true;
};

Written Found(const char* Road, const QString& Path, bool PrivateFolder = true)
{
    return {Road, Path, ModeOf(Path), ModeOf(QFileInfo(Path).absolutePath()), PrivateFolder};
}

using PrivateCopiesTest = UnfinishedSaveTest;

TEST_F(PrivateCopiesTest, EveryCopyOfAPrivateDocumentIsTheUsersAlone)
{
    const MaskScope mask(022);
    // A GBK subtitle file only its owner may read.
    const QString doc = files.filePath(QStringLiteral("私人.srt"));
    const QByteArray gbk = UnicodeToAnsiCP(U("1\r\n00:00:01,000 --> 00:00:02,000\r\n私人的话\r\n\r\n"
                                             "2\r\n00:00:03,000 --> 00:00:04,000\r\n不给别人看\r\n"),
                                           936);
    ASSERT_TRUE(WriteBytes(doc, gbk));
    ASSERT_EQ(::chmod(QFile::encodeName(doc).constData(), 0600), 0);
    const QString source = files.filePath(QStringLiteral("other.srt"));
    ASSERT_TRUE(WriteBytes(source, gbk));
    ASSERT_TRUE(QDir(files.path()).mkpath(QStringLiteral("out")));

    std::vector<Written> rows;
    {
        testsupport::ScriptedMsgBox boxes(std::vector<int>(8, IDCANCEL));
        ProgramSession session;
        Editor& ed = session.editor();
        ASSERT_TRUE(session.OpenCommandLineFile({QStringLiteral("lumetra"), doc}));
        ed.Player().WaitForWorkingCopy();
        rows.push_back(Found("the player's working copy", ed.Doc.ModifyFileName));

        ed.UndoCommand(QStringLiteral("edit"), kUndoSnapshot, UndoItemKind::Snapshot);
        ed.Doc.SetItem(0, U("改过的私人的话"));
        ed.Undo.SaveUndoState();
        for (const QString& name : QDir(session.TempDir).entryList(QDir::Files | QDir::Hidden)) {
            if (IsUndoFileName(name))
                rows.push_back(Found("an undo record", QDir(session.TempDir).filePath(name)));
        }

        rows.push_back(Found("the subtitles for ffmpeg", SaveSubTitleToTempDir(ed, QStringLiteral("ffmpeg.srt"))));
        // An earlier job's file at the name, as the old program made it.
        const QString earlier = FfmpegWorkFolder(ed) + QStringLiteral("earlier.srt");
        ASSERT_TRUE(WriteBytes(earlier, "1\r\n"));
        ASSERT_EQ(::chmod(QFile::encodeName(earlier).constData(), 0644), 0);
        rows.push_back(Found("the subtitles for ffmpeg over an earlier job's", SaveSubTitleToTempDir(ed, U("earlier.srt"))));

        // The run's copy of the document, looked at while the run goes on.
        BatchRunOptions options;
        options.Files = {source};
        options.SavePath = files.filePath(QStringLiteral("out/"));
        WatchingLog log;
        QStringList kept;
        log.Seen = [&] {
            for (const QString& name : QDir(ed.Paths.UserAppDataDir).entryList({QStringLiteral("BatchKeep*")})) {
                if (kept.contains(name))
                    continue;
                kept << name;
                rows.push_back(Found("the batch run's copy of the document",
                                     QDir(ed.Paths.UserAppDataDir).filePath(name), false));
            }
        };
        EXPECT_EQ(RunBatchFiles(ed, options, log).Written, 1);
    }

    // The old bytes of a save of a private file into itself, killed midway.
    ASSERT_EQ(::chmod(QFile::encodeName(film).constData(), 0600), 0);
    const QStringList before = Copies();
    SaveKilledMidway();
    if (IsSkipped() || HasFatalFailure())
        return;
    rows.push_back(Found("the kept old bytes of an unfinished save", MadeSince(before)));

    const auto roads = [&] {
        QStringList seen;
        for (const Written& w : rows)
            seen << QString::fromStdString(w.road);
        seen.removeDuplicates();
        return seen;
    };
    EXPECT_EQ(roads().size(), 6) << roads().join(u'\n').toStdString();
    for (const Written& w : rows) {
        SCOPED_TRACE(w.road + ": " + w.path.toStdString());
        EXPECT_EQ(w.mode & 077, mode_t(0)) << std::oct << w.mode;
        // The data folder also holds what is no one's secret (the tables);
        // the copy there is private by its own rights.
        if (w.privateFolder) {
            EXPECT_EQ(w.folder, mode_t(0700)) << std::oct << w.folder;
        }
    }
}

} // namespace
