// Splitting a small document by film parts into files and joining the files
// back with the seam merge; the output-name checks; a failed write reported
// once.
#include "core/FileRoutines.h"
#include "core/MsgBox.h"
#include "core/TimeCode.h"
#include "platform/Registry.h"
#include "editor/Editor.h"
#include "shell/Composition.h"
#include "editor/FileCommands.h"
#include "editor/ShellCommands.h"
#include "commands/time/PartFiles.h"

#include "common/FullDisk.h"
#include "common/ReversibleCommand.h"
#include "common/ScriptedHost.h"
#include "common/TestSupport.h"
#include "common/TestText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <sys/stat.h>

namespace {

using testsupport::ScriptedMsgBox;

// Runs the split and the join on real files in a temporary folder, with an editor whose dialogs
// are answered by a scripted host and scripted message boxes. The tests write small SRT files,
// open them, split or join, and then look at the files, the document and the boxes shown. Both
// directions work with the sum of the part lengths before a part: a split takes it off the
// entries' times, a join adds it. The remaining tests check the table of parts before the work
// starts: picked films, readiness and output names.
QString T(int Ms)
{
    return MsToTimeStr(Ms);
}
class PartFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        ed = std::make_unique<ComposedEditor>(tmp.path() + QStringLiteral("/temp"));
        QDir().mkpath(tmp.path() + QStringLiteral("/temp"));
        // The hosts keep referring to host, so a test can set a callback such as OnExcludeDialog
        // later and the editor will call it.
        ed->SetHosts(testsupport::HostsOf(host));
    }
    void TearDown() override { ed.reset(); }
    QString Path(const QString& Name) const { return tmp.path() + QLatin1Char('/') + Name; }
    // A small SRT file of (start, end, text) rows.
    QString WriteSrt(const QString& Name, const QList<std::tuple<int, int, QString>>& Rows)
    {
        QString text;
        int n = 1;
        for (const auto& [s, e, t] : Rows)
            text += QString::number(n++) + QStringLiteral("\r\n") + TimeLine(s, e) + QStringLiteral("\r\n") + t +
                    QStringLiteral("\r\n\r\n");
        // Checked with EXPECT because ASSERT cannot be used in a function that returns a value.
        // The byte order mark states the encoding, so text such as the Korean row is read as
        // UTF-8.
        EXPECT_TRUE(testsupport::WriteBytes(Path(Name), "\xEF\xBB\xBF" + text.toUtf8()));
        return Path(Name);
    }
    void Open(const QString& File)
    {
        ScriptedMsgBox box({IDOK, IDOK});
        ASSERT_TRUE(OpenSourceFile(*ed, File, 0, 0, 0));
    }
    static QList<FilmPart> Parts(const QStringList& Files, const QList<int>& Lengths)
    {
        QList<FilmPart> r;
        for (int i = 0; i < Files.size(); ++i) {
            FilmPart p;
            p.SubFile = Files[i];
            // A part without a length in the list is given the last part's mark: Parts({a, b},
            // {60000}) makes a one minute long and marks b as the last part.
            p.Length = i < Lengths.size() ? T(Lengths[i]) : kLastPartLength;
            r.append(p);
        }
        return r;
    }

    QTemporaryDir tmp;
    // Needs the path of tmp, so it stays declared after it. ed comes last because it works with
    // the folder, the store and host, and has to go before them.
    RegistryFolderScope store{tmp.path() + QStringLiteral("/store")};
    testsupport::ScriptedHost host;
    std::unique_ptr<Editor> ed;
};

// The parts of the first test end at 60000 and 120000. B starts before the first cut and ends
// after it, so it is the entry that lands in two files and has to be merged again; the others lie
// clear of both cuts.
const QList<std::tuple<int, int, QString>> kFilm = {
    {10000, 12000, "A"}, {59000, 62000, "B"}, {70000, 72000, "C"}, {125000, 127000, "D"}};

TEST_F(PartFilesTest, SplitIntoThreePartsAndJoinBack)
{
    // Without cut a part's file runs on to the end of the film; with cut it leaves out the entries
    // that start after the part's end.
    for (bool cut : {false, true}) {
        Open(WriteSrt(QStringLiteral("film.srt"), kFilm));
        const QStringList names = {Path("p-001"), Path("p-002"), Path("p-003")};
        const SplitResult r = SplitByParts(*ed, Parts(names, {60000, 60000}), ed->Doc.SubTitleFileProperties, cut);
        EXPECT_EQ(r.Written, 3);
        EXPECT_TRUE(r.Failed.isEmpty());
        // The document itself is untouched.
        EXPECT_EQ(ed->Doc.Items(), (QStringList{"A", "B", "C", "D"}));
        EXPECT_TRUE(ed->Doc.SecTimeList.isEmpty());

        struct Expect {
            QString file;
            QStringList times;
            QStringList texts;
        };
        // Part two starts at 60000: B, 59000 to 62000, would start at -1000 and is held at 0,
        // giving 0 to 2000, and C at 70000 moves to 10000. Part three starts at 120000, so D at
        // 125000 moves to 5000. The cut does not shorten B in the first file, which keeps its end
        // at 62000.
        const QList<Expect> expected =
            cut ? QList<Expect>{{names[0], {TimeLine(10000, 12000), TimeLine(59000, 62000)}, {"A", "B"}},
                                {names[1], {TimeLine(0, 2000), TimeLine(10000, 12000)}, {"B", "C"}},
                                {names[2], {TimeLine(5000, 7000)}, {"D"}}}
                : QList<Expect>{{names[0], {TimeLine(10000, 12000), TimeLine(59000, 62000), TimeLine(70000, 72000), TimeLine(125000, 127000)},
                                 {"A", "B", "C", "D"}},
                                {names[1], {TimeLine(0, 2000), TimeLine(10000, 12000), TimeLine(65000, 67000)}, {"B", "C", "D"}},
                                {names[2], {TimeLine(5000, 7000)}, {"D"}}};
        for (const Expect& e : expected) {
            // A fresh editor reads the file, so ed keeps the film. The part names carry no
            // extension; the split added the .srt of the document's kind.
            ComposedEditor reader(tmp.path() + QStringLiteral("/temp"));
            ScriptedMsgBox box({IDOK});
            ASSERT_TRUE(OpenSourceFile(reader, e.file + QStringLiteral(".srt"), 0, 0, 0)) << qPrintable(e.file);
            EXPECT_EQ(reader.Doc.TimeList(), e.times) << qPrintable(e.file) << cut;
            EXPECT_EQ(reader.Doc.Items(), e.texts) << qPrintable(e.file) << cut;
        }
        // Joining the parts back: the dropped tails and the merged seam give
        // the film again.
        if (cut) {
            ComposedEditor joined(tmp.path() + QStringLiteral("/temp"));
            joined.SetHosts(testsupport::HostsOf(host));
            ScriptedMsgBox box({IDOK, IDOK, IDOK});
            QStringList files;
            for (const QString& n : names)
                files << n + QStringLiteral(".srt");
            // B comes back as 59000 to 62000 from part one and as 60000 to 62000 from part two,
            // and the two become one entry. The result is the number of parts read.
            EXPECT_EQ(JoinParts(joined, Parts(files, {60000, 60000}), true), 3);
            EXPECT_EQ(joined.Doc.Items(), (QStringList{"A", "B", "C", "D"}));
            EXPECT_EQ(joined.Doc.TimeList(),
                      (QStringList{TimeLine(10000, 12000), TimeLine(59000, 62000), TimeLine(70000, 72000), TimeLine(125000, 127000)}));
        }
    }
}

// The files of a split are named as the cells show them: a name chosen with
// its extension (w.srt gives w-001.srt, w-002.srt, also for one row chosen
// by itself) does not get the kind's extension again, a cell without one
// gets it; the checks of the names look at those same files.
TEST_F(PartFilesTest, FilesAreNamedAsTheCellsShowThem)
{
    Open(WriteSrt(QStringLiteral("film.srt"), kFilm));
    const QStringList defaults{DefaultPartName(ed->Doc.SourceFileName, 1), DefaultPartName(ed->Doc.SourceFileName, 2)};
    const struct {
        const char* what;
        QStringList cells;
        QStringList files;
    } cases[] = {
        {"row 1 chosen as w.srt", RenamePartsFromFirst(defaults, Path("w.srt"), QStringLiteral(".srt")), {Path("w-001.srt"), Path("w-002.srt")}},
        {"row 2 chosen as x.SRT", {defaults[0], Path("x.SRT")}, {Path("film-001.srt"), Path("x.SRT")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SplitResult r = SplitByParts(*ed, Parts(c.cells, {60000}), ed->Doc.SubTitleFileProperties, false);
        EXPECT_EQ(r.Written, 2);
        for (const QString& f : c.files) {
            EXPECT_TRUE(QFileInfo::exists(f)) << qPrintable(f);
            // A file such as w-001.srt.srt would mean that the extension was added to a name that
            // had it. x.SRT shows that the comparison ignores case.
            EXPECT_FALSE(QFileInfo::exists(f + QStringLiteral(".srt"))) << qPrintable(f);
        }
        QString message;
        QList<int> rows;
        // 3 is the answer for files that already exist, and the split has just written both, so
        // both rows are marked. A check that looked for w-001.srt.srt would find nothing to mark.
        EXPECT_EQ(CheckFileNames(c.cells, QStringLiteral(".srt"), message, &rows), 3);
        EXPECT_EQ(rows, (QList<int>{0, 1}));
    }
    // A cell with the extension and one without name one file.
    QString message;
    EXPECT_EQ(CheckFileNames({Path("a"), Path("a.srt")}, QStringLiteral(".srt"), message), 1);
}

// Writing the parts in another kind and encoding leaves the document what
// it is: the next save writes its file byte for byte as it would have
// without the split (a GBK SRT with times to the millisecond, split into
// UTF-16 ASS and into UTF-8 LRC).
TEST_F(PartFilesTest, AFileSplitIntoAnotherKindIsSavedInItsOwn)
{
    // "十秒" and "一分" in GBK.
    const QByteArray gbk = "1\r\n00:00:10,000 --> 00:00:12,345\r\n\xCA\xAE\xC3\xEB\r\n\r\n"
                           "2\r\n00:01:12,345 --> 00:01:15,678\r\n\xD2\xBB\xB7\xD6\r\n";
    const QString file = Path("split.srt");
    // Opened, one letter typed into entry 1, saved.
    const auto editAndSave = [&](const std::function<void()>& Between) {
        EXPECT_TRUE(testsupport::WriteBytes(file, gbk));
        Open(file);
        const TFileProperties own = ed->Doc.SubTitleFileProperties;
        const QStringList head = ed->Doc.ScriptHeadList();
        // The file has no byte order mark, so this confirms that it was read in a code page, an
        // encoding neither split below uses.
        EXPECT_EQ(own.Encoding, TextEncoding::Ansi);
        Between();
        EXPECT_EQ(ed->Doc.SubTitleFileProperties, own);
        EXPECT_EQ(ed->Doc.ScriptHeadList(), head);
        ed->Doc.SetItem(0, ed->Doc.Items().at(0) + QStringLiteral("X"));
        ScriptedMsgBox box({IDOK});
        EXPECT_TRUE(SaveModifyFile(*ed, true));
        EXPECT_TRUE(box.shown().empty()) << qPrintable(box.shown().front().text);
        return testsupport::ReadBytes(file);
    };
    // The run with nothing in between is the yardstick. The next check makes sure it is worth
    // comparing with: the GBK bytes, the 345 milliseconds and the typed X must be there.
    const QByteArray expected = editAndSave([] {});
    ASSERT_TRUE(expected.contains("1\r\n00:00:10,000 --> 00:00:12,345\r\n\xCA\xAE\xC3\xEB" "X\r\n"));
    const struct {
        SubtitleKind kind;
        TextEncoding encoding;
    } cases[] = {{SubtitleKind::Ass, TextEncoding::Utf16Le}, {SubtitleKind::Lrc, TextEncoding::Utf8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.kind));
        const QByteArray saved = editAndSave([&] {
            TFileProperties parts = GetFileProperties(TFilePropertieName::Subtitles,
                                                      TFileProperties{c.kind, c.encoding, 936});
            parts = GetFileProperties(TFilePropertieName::Encoding, parts);
            const SplitResult r = SplitByParts(*ed, Parts({Path("w-001"), Path("w-002")}, {60000}), parts, false);
            EXPECT_EQ(r.Written, 2);
        });
        EXPECT_EQ(saved, expected);
    }
}

// A part's characters that its code page lacks are asked about by the
// part's file, not the document's.
TEST_F(PartFilesTest, AQuestionAboutAPartsCodePageNamesThePart)
{
    Open(WriteSrt(QStringLiteral("korean.srt"), {{1000, 2000, QStringLiteral("한국어")}}));
    TFileProperties ansi = ed->Doc.SubTitleFileProperties;
    ansi.Encoding = TextEncoding::Ansi;
    // Code page 936 has no Hangul, so writing the part must raise the question. The document's own
    // properties are not touched, since ansi is a copy.
    ansi.CodePage = 936;
    ansi = GetFileProperties(TFilePropertieName::Encoding, ansi);
    ScriptedMsgBox box({IDCANCEL});
    const SplitResult r = SplitByParts(*ed, Parts({Path("k-001")}, {}), ansi, false);
    EXPECT_EQ(r.Written, 0);
    ASSERT_EQ(box.shown().size(), 1u);
    EXPECT_TRUE(box.shown().front().text.contains(QStringLiteral("k-001.srt"))) << qPrintable(box.shown().front().text);
    EXPECT_FALSE(box.shown().front().text.contains(QStringLiteral("korean.srt"))) << qPrintable(box.shown().front().text);
}

TEST_F(PartFilesTest, JoinDropsEntriesPastThePartAndMergesTheSeam)
{
    // The first part ends at 60000. The entry late starts at 61000 and is dropped; same starts at
    // 58000 and stays although it ends past the seam. In part two same moves to 60000 to 61000,
    // meets the first one with equal text, and they become 58000 to 61000; y moves from 5000 to
    // 65000.
    const QString a = WriteSrt(QStringLiteral("a.srt"), {{1000, 2000, "x"}, {58000, 60500, "same"}, {61000, 62000, "late"}});
    const QString b = WriteSrt(QStringLiteral("b.srt"), {{0, 1000, "same"}, {5000, 6000, "y"}});
    ScriptedMsgBox box({IDOK, IDOK, IDOK});
    EXPECT_EQ(JoinParts(*ed, Parts({a, b}, {60000}), false), 2);
    EXPECT_EQ(ed->Doc.Items(), (QStringList{"x", "same", "y"}));
    EXPECT_EQ(ed->Doc.TimeList(), (QStringList{TimeLine(1000, 2000), TimeLine(58000, 61000), TimeLine(65000, 66000)}));
    // A part that cannot be read stops the join with the parts read so far.
    ComposedEditor other(tmp.path() + QStringLiteral("/temp"));
    other.SetHosts(testsupport::HostsOf(host));
    ScriptedMsgBox box2({IDOK, IDOK, IDOK});
    // The count is a alone: the missing file ends the join without taking back what was read.
    EXPECT_EQ(JoinParts(other, Parts({a, Path("missing.srt")}, {60000}), false), 1);
}

TEST_F(PartFilesTest, JoinKeepsTheCaptionOfTheDocumentItReadsInto)
{
    const QString a = WriteSrt(QStringLiteral("first part.srt"), {{1000, 2000, "x"}});
    const QString b = WriteSrt(QStringLiteral("last part.srt"), {{0, 1000, "y"}});
    NewDocumentOfKind(*ed, SubtitleKind::Srt);
    // Taken after the new document is made, so it is the caption the join has to leave alone;
    // reading first part.srt must not put that name in its place.
    const QString caption = ed->Caption;
    ASSERT_TRUE(caption.startsWith(QStringLiteral("新字幕文件 - "))) << qPrintable(caption);
    ScriptedMsgBox box({IDOK, IDOK, IDOK});
    EXPECT_EQ(JoinParts(*ed, Parts({a, b}, {60000}), false), 2);
    EXPECT_EQ(ed->Doc.SourceFileName, QStringLiteral("新字幕文件.srt"));
    EXPECT_EQ(ed->Caption, caption);
}

TEST_F(PartFilesTest, JoinDropsEveryEntryPastThePartWhereverItStands)
{
    // The first part ends at 60000 in each case. The entries late2 and a start exactly there and
    // are dropped, so the end itself counts as past. The second case mixes dropped and kept rows,
    // which catches a deletion that skips a row or stops at the first hit.
    const struct {
        const char* name;
        QList<std::tuple<int, int, QString>> first;
        QStringList items, times;
    } cases[] = {
        {"none past", {{1000, 2000, "x"}, {3000, 4000, "y"}}, {"x", "y", "w"},
         {TimeLine(1000, 2000), TimeLine(3000, 4000), TimeLine(60000, 61000)}},
        {"two past, between kept ones",
         {{1000, 2000, "x"}, {61000, 62000, "late1"}, {3000, 4000, "y"}, {60000, 60500, "late2"}, {5000, 6000, "z"}},
         {"x", "y", "z", "w"},
         {TimeLine(1000, 2000), TimeLine(3000, 4000), TimeLine(5000, 6000), TimeLine(60000, 61000)}},
        {"all but the first past", {{1000, 2000, "x"}, {60000, 61000, "a"}, {70000, 71000, "b"}, {80000, 81000, "c"}},
         {"x", "w"}, {TimeLine(1000, 2000), TimeLine(60000, 61000)}},
    };
    const QString b = WriteSrt(QStringLiteral("b.srt"), {{0, 1000, "w"}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString a = WriteSrt(QStringLiteral("a.srt"), c.first);
        ComposedEditor joined(tmp.path() + QStringLiteral("/temp"));
        joined.SetHosts(testsupport::HostsOf(host));
        ScriptedMsgBox box({IDOK, IDOK, IDOK});
        EXPECT_EQ(JoinParts(joined, Parts({a, b}, {60000}), false), 2);
        EXPECT_EQ(joined.Doc.Items(), c.items);
        EXPECT_EQ(joined.Doc.TimeList(), c.times);
        // The dialog lines run parallel to the items, so a dropped entry has to leave this list
        // too.
        EXPECT_EQ(joined.Doc.ScriptDialogList().size(), c.items.size());
    }
}

// Parts that together pass the end of the day never wrap to its start: a
// split part that would begin past it holds no entry and gets no file; a
// join deletes nothing for a part ending past it, and the part it would
// append past it is refused with a message, ending the join.
TEST_F(PartFilesTest, PartsPastTheEndOfTheDay)
{
    const int h = 3600000;
    Open(WriteSrt(QStringLiteral("film.srt"), {{10000, 12000, "A"}, {23 * h, 23 * h + 2000, "B"}}));
    const QStringList names = {Path("p-001"), Path("p-002"), Path("p-003")};
    // The parts start at 0, 23 and 25 hours. B starts at 23 hours and falls into the second; the
    // third would start after the day's end, so no p-003.srt appears. Wrapped, it would start at 1
    // hour and take in B.
    const SplitResult r = SplitByParts(*ed, Parts(names, {23 * h, 2 * h}), ed->Doc.SubTitleFileProperties, false);
    EXPECT_EQ(r.Written, 2);
    EXPECT_TRUE(QFile::exists(names[1] + QStringLiteral(".srt")));
    EXPECT_FALSE(QFile::exists(names[2] + QStringLiteral(".srt")));

    const QString a = WriteSrt(QStringLiteral("a.srt"), {{1000, 2000, "x"}, {22 * h, 22 * h + 5000, "y"}});
    const QString b = WriteSrt(QStringLiteral("b.srt"), {{0, 1000, "z"}});
    const QString c = WriteSrt(QStringLiteral("c.srt"), {{0, 1000, "w"}});
    ComposedEditor joined(tmp.path() + QStringLiteral("/temp"));
    joined.SetHosts(testsupport::HostsOf(host));
    ScriptedMsgBox boxes({IDOK, IDOK, IDOK});
    // b is placed at 23 hours and ends at 25; c would start there and is refused, so two parts
    // count. Were the end of b wrapped to 1 hour, y at 22 and z at 23 would look past it and be
    // dropped.
    EXPECT_EQ(JoinParts(joined, Parts({a, b, c}, {23 * h, 2 * h}), false), 2);
    EXPECT_EQ(joined.Doc.Items(), (QStringList{"x", "y", "z"}));
    EXPECT_EQ(joined.Doc.TimeList(),
              (QStringList{TimeLine(1000, 2000), TimeLine(22 * h, 22 * h + 5000), TimeLine(23 * h, 23 * h + 1000)}));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith(QStringLiteral("追加后的时间将超过 24 小时")))
        << qPrintable(boxes.shown()[0].text);
}

// A part that cannot be written is reported once, by the save, with the
// file and the system's reason; the split stops there, claims no success and
// says only what the parts before it wrote. Run on a disk without room (no
// byte, or room for the small first part only) and into a missing folder.
TEST_F(PartFilesTest, FailedWriteIsReportedOnce)
{
    // Long enough that the second part needs more than the 1024 bytes allowed in the second case,
    // while the first part, with one letter of text, fits.
    const QString longLine(3000, QLatin1Char('x'));
    Open(WriteSrt(QStringLiteral("film.srt"), {{1000, 2000, "a"}, {61000, 62000, longLine}}));
    const struct {
        const char* name;
        const char* second; // the second part's file, without extension
        bool fullDisk;
        rlim_t room; // bytes a file may hold on the full disk
        int written;
    } cases[] = {
        {"full disk", "r-002", true, 0, 0},
        {"room for the first part", "r-002", true, 1024, 1},
        {"missing folder", "no/such/folder/r-002", false, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* file : {"r-001.srt", "r-002.srt"})
            QFile::remove(Path(QString::fromLatin1(file)));
        const QStringList names = {Path("r-001"), Path(QString::fromLatin1(c.second))};
        host.OnExcludeDialog = [&](ExcludeQuery& q) {
            q.Parts = Parts(names, {60000});
            q.Cut = true;
            return true;
        };
        // Gives what the boxes said, one line each, as bytes, so that the same function serves
        // both OnAFullDisk and a direct call.
        const auto split = [&] {
            ScriptedMsgBox boxes({IDOK, IDOK, IDOK});
            ed->Actions.Execute(QStringLiteral("Action_Exclude"));
            QStringList said;
            for (const auto& box : boxes.shown())
                said << box.caption + U(" ") + box.text;
            return said.join(u'\n').toUtf8();
        };
        const QByteArray answer = c.fullDisk ? testsupport::OnAFullDisk(split, c.room) : split();
        const QStringList said = QString::fromUtf8(answer).split(u'\n');
        // The number written is also the index of the part that failed: 0 names r-001 and 1 names
        // the second part.
        const QString failed = U("文件保存错误 ") + ShortenPath(names[c.written] + U(".srt")) + U(":");
        // With nothing written the save's own message stands alone; after a first part was written
        // the split adds a second box saying how far it got.
        ASSERT_EQ(said.size(), c.written > 0 ? 2 : 1) << answer.toStdString();
        EXPECT_TRUE(said[0].startsWith(failed)) << said[0].toStdString();
        EXPECT_GT(said[0].size(), failed.size()) << "the reason is given";
        if (c.written > 0) {
            EXPECT_EQ(said[1], U("分割字幕 分割未完成，已写入\"") + names[0] + U("\"等 1 个字幕文件。"));
        }
        EXPECT_EQ(QFile::exists(Path("r-001.srt")), c.written > 0);
        EXPECT_FALSE(QFile::exists(names[1] + U(".srt")));
    }
}

TEST_F(PartFilesTest, SplitSortIsUndoableAndMarksTheDocumentChanged)
{
    Open(WriteSrt(QStringLiteral("film.srt"), {{70000, 72000, "C"}, {10000, 12000, "A"}}));
    ed->Doc.ModifySaved = true;
    ed->Doc.Selection.SetItemIndex(1);
    // The rows stand out of time order and the split sorts the document first, so unlike with a
    // film already in order it changes the document: that must be undoable and must clear
    // ModifySaved.
    testsupport::ExpectReversible(*ed, [&] {
        SplitByParts(*ed, Parts({Path("s-001"), Path("s-002")}, {60000}), ed->Doc.SubTitleFileProperties, false);
    });
    EXPECT_FALSE(ed->Doc.ModifySaved);
    // The sort is the sort command's own step; the current row stays where it was.
    EXPECT_EQ(ed->Undo.LastUndoTitle, ed->Actions.Find(QStringLiteral("Action_SortForTime"))->Caption);
    // The row number is kept, not the entry: row 1 was A before the sort and is C after it.
    EXPECT_EQ(ed->Doc.Selection.ItemIndex(), 1);
    EXPECT_EQ(ed->Doc.Selection.SelectedIndexes(), QList<int>{1});
}

TEST_F(PartFilesTest, PickedFilmsFillTheRows)
{
    // Empty files are enough, as lengthOf supplies the lengths. Beside the films, b has two
    // subtitles, c has an .lrc and a has none.
    for (const char* name : {"a.mkv", "b.mkv", "c.mkv", "b.srt", "b.ass", "c.lrc"})
        ASSERT_TRUE(testsupport::WriteBytes(Path(QString::fromLatin1(name)), {}));
    const QString a = Path("a.mkv"), b = Path("b.mkv"), c = Path("c.mkv");
    const QString unplayable = QStringLiteral("不能播放文件:");
    // a plays for a minute, b for two, c cannot be played.
    const auto lengthOf = [&](const QString& Film) {
        return Film == a ? T(60000) : Film == b ? T(120000) : QString();
    };
    const FilmPart prompt{kBlankTime, QStringLiteral("prompt"), QStringLiteral("sub")};
    const FilmPart last{kLastPartLength, QStringLiteral("prompt"), QStringLiteral("sub")};
    struct Case {
        const char* what;
        bool exclude;
        int row;
        QStringList films;
        QList<FilmPart> expected; // from the rows {prompt, prompt, last}
    };
    // A single film goes to the chosen row; several are sorted by name and fill the table from the
    // top. Splitting puts the film's path without extension in SubFile, as an output name, while
    // joining puts the subtitle found beside the film there. In the last case c reaches the last
    // row, which takes c.lrc but keeps its own length and film text.
    const Case cases[] = {
        {"split: several films fill the rows in name order", true, 2, {b, a},
         {{T(60000), a, Path("a")}, {T(120000), b, Path("b")}, last}},
        {"split: the last row takes no length", true, 2, {c},
         {prompt, prompt, {kLastPartLength, c, Path("c")}}},
        {"split: an unplayable film still shows its path", true, 0, {c},
         {{kBlankTime, c, Path("c")}, prompt, last}},
        {"join: one film fills its own row, .srt before .ass", false, 1, {b},
         {prompt, {T(120000), b, Path("b.srt")}, last}},
        {"join: an unplayable film is marked", false, 0, {c},
         {{kBlankTime, unplayable + c, Path("c.lrc")}, prompt, last}},
        {"join: no subtitle beside the film keeps the row's", false, 0, {a},
         {{T(60000), a, QStringLiteral("sub")}, prompt, last}},
        {"join: films past the table are dropped", false, 0, {c, b, a},
         {{T(60000), a, QStringLiteral("sub")},
          {T(120000), b, Path("b.srt")},
          {kLastPartLength, QStringLiteral("prompt"), Path("c.lrc")}}},
    };
    for (const Case& k : cases) {
        const QList<FilmPart> got = PartsWithFilms({prompt, prompt, last}, k.row, k.films, k.exclude, lengthOf);
        ASSERT_EQ(got.size(), k.expected.size()) << k.what;
        for (int r = 0; r < got.size(); ++r) {
            EXPECT_EQ(got[r].Length, k.expected[r].Length) << k.what << " row " << r;
            EXPECT_EQ(got[r].Video, k.expected[r].Video) << k.what << " row " << r;
            EXPECT_EQ(got[r].SubFile, k.expected[r].SubFile) << k.what << " row " << r;
        }
    }

    // No film or one film leaves the number of rows as it is; from two on the table gets a row per
    // film, up to 999.
    struct CountCase {
        int files, rows, expected;
    };
    for (const CountCase& k : std::initializer_list<CountCase>{
             {1, 3, 3}, {2, 3, 2}, {3, 3, 3}, {5, 2, 5}, {1200, 4, 999}, {0, 2, 2}})
        EXPECT_EQ(PartCountForFilms(k.files, k.rows), k.expected) << k.files << " films, " << k.rows << " rows";

    EXPECT_EQ(WithoutExtension(QStringLiteral("/x.d/film.mkv")), QStringLiteral("/x.d/film"));
    EXPECT_EQ(WithoutExtension(QStringLiteral("/x.d/film")), QStringLiteral("/x.d/film"));
}

TEST(PartTableTest, ReadinessAndTheFirstMissingRow)
{
    // A SubFile equal to this text counts as not chosen yet, so a cell can hold the prompt itself.
    const QString prompt = QStringLiteral("open");
    const FilmPart ok{T(60000), QString(), QStringLiteral("/x/a.srt")};
    const FilmPart noLength{kBlankTime, QString(), QStringLiteral("/x/b.srt")};
    const FilmPart noSub{T(60000), QString(), prompt};
    const FilmPart last{kLastPartLength, QString(), QStringLiteral("/x/c.srt")};
    struct Case {
        QList<FilmPart> parts;
        MissingPart::Kind gap;
        int row;
    };
    // Lengths are looked at through the whole table before subtitle files: in the third case row 0
    // has no file, yet row 1 is named for its length. The last row's mark counts as a length.
    const Case cases[] = {
        {{ok, ok, last}, MissingPart::None, -1},
        {{ok, noLength, last}, MissingPart::Length, 1},
        {{noSub, noLength, last}, MissingPart::Length, 1}, // lengths are asked for first
        {{ok, noSub, last}, MissingPart::SubFile, 1},
        {{noSub, noSub, last}, MissingPart::SubFile, 0},
    };
    for (const Case& c : cases) {
        const MissingPart m = FirstMissingPart(c.parts, prompt);
        EXPECT_EQ(m.Gap, c.gap);
        EXPECT_EQ(m.Row, c.row);
        if (c.gap != MissingPart::None) {
            // Rows count from 0 in Row and from 1 in the text, so Row 1 is announced as part 2.
            EXPECT_TRUE(m.Text.startsWith(QStringLiteral("缺少第%1段").arg(c.row + 1))) << qPrintable(m.Text);
        }
        const PartTableState split = PartTableReadiness(c.parts, true, prompt);
        const PartTableState join = PartTableReadiness(c.parts, false, prompt);
        EXPECT_EQ(split.Ready, c.gap == MissingPart::None);
        const QString state = split.Ready ? QStringLiteral("条件已经具备)") : QStringLiteral("条件尚未具备)");
        EXPECT_EQ(split.TitleSuffix, QStringLiteral(" (分割") + state);
        EXPECT_EQ(join.TitleSuffix, QStringLiteral(" (合并") + state);
        EXPECT_EQ(split.OkText, split.Ready ? QStringLiteral("开始分割") : QStringLiteral("确定(&O)"));
        EXPECT_EQ(join.OkText, join.Ready ? QStringLiteral("开始合并") : QStringLiteral("确定(&O)"));
    }
    EXPECT_TRUE(FirstMissingPart(cases[1].parts, prompt).Text.contains(QStringLiteral("播放时间")));
    EXPECT_TRUE(FirstMissingPart(cases[3].parts, prompt).Text.contains(QStringLiteral("字幕文件")));
    // Splitting: a row without an output name misses its subtitle file.
    EXPECT_EQ(FirstMissingPart({ok, {T(1000), QString(), QString()}, last}, QString()).Row, 1);
}

TEST_F(PartFilesTest, OutputNames)
{
    // The extension goes and the number is padded to three digits; a document without a file name
    // gets no suggestion.
    EXPECT_EQ(DefaultPartName(QStringLiteral("/x/film.srt"), 2), QStringLiteral("/x/film-002"));
    EXPECT_EQ(DefaultPartName(QString(), 1), QString());
    // Row 1 chosen anew: only another folder for the same file moves the
    // rows with their names, whether the cells or the chosen name show the
    // kind's extension or not; another name renames them all.
    const struct {
        QStringList cells;
        QString chosen;
        QStringList names;
    } renames[] = {
        {{"/x/film-001", "/x/film-002"}, "/y/new.srt", {"/y/new-001.srt", "/y/new-002.srt"}},
        {{"/x/film-001", "/x/other"}, "/y/film-001.srt", {"/y/film-001", "/y/other"}},
        {{"/x/w-001.srt", "/x/w-002.srt"}, "/y/w-001.srt", {"/y/w-001.srt", "/y/w-002.srt"}},
        {{"/x/w-001.srt", "/x/w-002.srt"}, "/y/third/w-001", {"/y/third/w-001.srt", "/y/third/w-002.srt"}},
        // A dot in the name is no extension.
        {{"/x/film.2019-001", "/x/film.2019-002"}, "/y/film", {"/y/film-001", "/y/film-002"}},
    };
    // In the second case film-001 and film-001.srt are the same file, so /x/other just moves to
    // /y/other. In the first, new is another name, so both rows are numbered anew and take the
    // extension of the chosen name.
    for (const auto& c : renames)
        EXPECT_EQ(RenamePartsFromFirst(c.cells, c.chosen, QStringLiteral(".srt")), c.names) << qPrintable(c.chosen);

    ASSERT_TRUE(testsupport::WriteBytes(Path("exists.srt"), {}));
    // A named pipe is no file the writer writes: marked red with its reason,
    // not blue as an existing file to replace.
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path("pipe.srt")).constData(), 0600), 0);
    const QString overwrite = U("标记为蓝色的字幕文件已存在，要覆盖它们吗？");
    // The answers are 0 for usable names, 1 for two cells naming one file, 3 for an existing file,
    // 4 for one that cannot be accessed, and 5 for a name that is empty or not a full path. The
    // last case has a reason for both 3 and 4; 4 wins and lists its own row alone.
    struct Case {
        QStringList names;
        int answer;
        QList<int> rows;
        QString message = QString();
    };
    const Case cases[] = {
        {{Path("a"), Path("b")}, 0, {}},
        {{Path("a"), Path("a")}, 1, {0, 1}},
        {{Path("a"), Path("exists")}, 3, {1}, overwrite},
        {{Path("a"), QStringLiteral("relative")}, 5, {1}},
        {{Path("a"), QString()}, 5, {1}},
        {{Path("pipe"), Path("exists")}, 4, {0}, U("标记为红色的字幕文件已存在，而且不能访问：不是普通文件")},
    };
    for (const Case& c : cases) {
        QString msg;
        QList<int> rows;
        EXPECT_EQ(CheckFileNames(c.names, QStringLiteral(".srt"), msg, &rows), c.answer) << qPrintable(c.names.join(','));
        EXPECT_EQ(rows, c.rows);
        if (!c.message.isEmpty())
            EXPECT_EQ(msg, c.message);
    }
}

} // namespace
