// Splitting a small document by film parts into files and joining the files
// back with the seam merge; the output-name checks; a failed write reported
// as a failure.
#include "core/MsgBox.h"
#include "core/TimeCode.h"
#include "platform/Registry.h"
#include "shell/Editor.h"
#include "shell/FileCommands.h"
#include "shell/PartFiles.h"

#include "common/ReversibleCommand.h"
#include "common/ScriptedHost.h"
#include "common/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

using testsupport::ScriptedMsgBox;

// Test times are written as milliseconds and turned into the program's own time text, so part
// lengths, file rows and expected values share one format.
QString T(int Ms)
{
    return MsToTimeStr(Ms);
}
// The same arrow constant serves the SRT files written here and the expected TimeList rows, so
// both sides of a comparison have the same spelling.
QString L(int StartMs, int EndMs)
{
    return T(StartMs) + kTimeLineArrow + T(EndMs);
}

// Gives each test an editor with its own scratch folder, settings store and scripted host, so that
// files and settings of one test do not reach another.
class PartFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        ed = std::make_unique<Editor>(tmp.path() + QStringLiteral("/temp"));
        QDir().mkpath(tmp.path() + QStringLiteral("/temp"));
        ed->SetHost(&host);
    }
    void TearDown() override { ed.reset(); }
    QString Path(const QString& Name) const { return tmp.path() + QLatin1Char('/') + Name; }
    // A small SRT file of (start, end, text) rows.
    QString WriteSrt(const QString& Name, const QList<std::tuple<int, int, QString>>& Rows)
    {
        // Rows are numbered from 1 in the order given and are not sorted, which lets a test write
        // a file whose times run backwards.
        QString text;
        int n = 1;
        for (const auto& [s, e, t] : Rows)
            text += QString::number(n++) + QStringLiteral("\r\n") + L(s, e) + QStringLiteral("\r\n") + t +
                    QStringLiteral("\r\n\r\n");
        QFile f(Path(Name));
        // EXPECT and not ASSERT, since a fatal assertion can only stand in a function returning
        // void.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // The UTF-8 byte order mark states the encoding of the text that follows. The bytes reach
        // the disk when f is destroyed on return, before a caller opens the path.
        f.write("\xEF\xBB\xBF");
        f.write(text.toUtf8());
        return Path(Name);
    }
    void Open(const QString& File)
    {
        ScriptedMsgBox box({IDOK, IDOK});
        // A failed ASSERT leaves only this helper; the calling test goes on with whatever the
        // editor then holds.
        ASSERT_TRUE(OpenSourceFile(*ed, File, 0, 0, 0));
    }
    // Files without a length of their own get kLastPartLength, so Lengths is normally one shorter
    // than Files: three names with {60000, 60000} give two parts of a minute and an open-ended
    // last one.
    static QList<FilmPart> Parts(const QStringList& Files, const QList<int>& Lengths)
    {
        QList<FilmPart> r;
        for (int i = 0; i < Files.size(); ++i) {
            FilmPart p;
            p.SubFile = Files[i];
            p.Length = i < Lengths.size() ? T(Lengths[i]) : kLastPartLength;
            r.append(p);
        }
        return r;
    }

    // Declared before store, whose initializer uses its path; ed comes last, as it uses the folder
    // and the host.
    QTemporaryDir tmp;
    RegistryFolderScope store{tmp.path() + QStringLiteral("/store")};
    testsupport::ScriptedHost host;
    std::unique_ptr<Editor> ed;
};

// With parts of 60000 ms, B crosses the first seam (59000 to 62000), C lies wholly in the second
// part and D in the third, while A ends before any seam.
const QList<std::tuple<int, int, QString>> kFilm = {
    {10000, 12000, "A"}, {59000, 62000, "B"}, {70000, 72000, "C"}, {125000, 127000, "D"}};

TEST_F(PartFilesTest, SplitIntoThreePartsAndJoinBack)
{
    // Both passes use the same names. The cut pass comes second and writes over the longer files
    // of the first, so entries left from those would show as extra rows.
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
        // Times count from the start of their part: B in the second is 59000 - 60000, held at 0,
        // to 62000 - 60000 = 2000. With cut, an entry starting at or after the part's end is left
        // out; without it, a part runs on to the end of the film, so D also stands in the second
        // at 125000 - 60000 = 65000.
        const QList<Expect> expected =
            cut ? QList<Expect>{{names[0], {L(10000, 12000), L(59000, 62000)}, {"A", "B"}},
                                {names[1], {L(0, 2000), L(10000, 12000)}, {"B", "C"}},
                                {names[2], {L(5000, 7000)}, {"D"}}}
                : QList<Expect>{{names[0], {L(10000, 12000), L(59000, 62000), L(70000, 72000), L(125000, 127000)},
                                 {"A", "B", "C", "D"}},
                                {names[1], {L(0, 2000), L(10000, 12000), L(65000, 67000)}, {"B", "C", "D"}},
                                {names[2], {L(5000, 7000)}, {"D"}}};
        for (const Expect& e : expected) {
            // A fresh editor reads each file from disk, so the result does not depend on what ed
            // holds.
            Editor reader(tmp.path() + QStringLiteral("/temp"));
            ScriptedMsgBox box({IDOK});
            ASSERT_TRUE(OpenSourceFile(reader, e.file + QStringLiteral(".srt"), 0, 0, 0)) << qPrintable(e.file);
            EXPECT_EQ(reader.Doc.TimeList(), e.times) << qPrintable(e.file) << cut;
            EXPECT_EQ(reader.Doc.Items(), e.texts) << qPrintable(e.file) << cut;
        }
        // Joining the parts back: the dropped tails and the merged seam give
        // the film again.
        if (cut) {
            Editor joined(tmp.path() + QStringLiteral("/temp"));
            joined.SetHost(&host);
            ScriptedMsgBox box({IDOK, IDOK, IDOK});
            QStringList files;
            // The split takes names without an extension and adds it itself; the join needs the
            // names of the real files.
            for (const QString& n : names)
                files << n + QStringLiteral(".srt");
            EXPECT_EQ(JoinParts(joined, Parts(files, {60000, 60000}), true), 3);
            EXPECT_EQ(joined.Doc.Items(), (QStringList{"A", "B", "C", "D"}));
            // B comes back as one entry: 59000 to 62000 from the first part and 0 to 2000 moved by
            // 60000 from the second have the same text and overlap.
            EXPECT_EQ(joined.Doc.TimeList(),
                      (QStringList{L(10000, 12000), L(59000, 62000), L(70000, 72000), L(125000, 127000)}));
        }
    }
}

TEST_F(PartFilesTest, JoinDropsEntriesPastThePartAndMergesTheSeam)
{
    // "late" starts at 61000, past the 60000 length, and is dropped; "same" starts inside the part
    // and stays, though it ends after the seam.
    const QString a = WriteSrt(QStringLiteral("a.srt"), {{1000, 2000, "x"}, {58000, 60500, "same"}, {61000, 62000, "late"}});
    const QString b = WriteSrt(QStringLiteral("b.srt"), {{0, 1000, "same"}, {5000, 6000, "y"}});
    ScriptedMsgBox box({IDOK, IDOK, IDOK});
    EXPECT_EQ(JoinParts(*ed, Parts({a, b}, {60000}), false), 2);
    EXPECT_EQ(ed->Doc.Items(), (QStringList{"x", "same", "y"}));
    // The second "same" moves to 60000 to 61000 and extends the first, which ends at 60500, to
    // 61000. "y" only moves by 60000.
    EXPECT_EQ(ed->Doc.TimeList(), (QStringList{L(1000, 2000), L(58000, 61000), L(65000, 66000)}));
    // A part that cannot be read stops the join with the parts read so far.
    Editor other(tmp.path() + QStringLiteral("/temp"));
    other.SetHost(&host);
    ScriptedMsgBox box2({IDOK, IDOK, IDOK});
    // The return value counts the parts read, so the missing second file gives 1.
    EXPECT_EQ(JoinParts(other, Parts({a, Path("missing.srt")}, {60000}), false), 1);
}

TEST_F(PartFilesTest, FailedWriteIsReportedAsFailure)
{
    Open(WriteSrt(QStringLiteral("film.srt"), kFilm));
    const QStringList names = {Path("q-001"), Path("no/such/folder/q-002"), Path("q-003")};
    // Stands in for the dialog: it checks the two parts proposed, named after the open file, then
    // puts in three of its own. Returning true accepts them.
    PartFileToolsOf(*ed).ExcludeDialog = [&](ExcludeQuery& q) {
        EXPECT_EQ(q.Parts.size(), 2);
        EXPECT_EQ(q.Parts[0].SubFile, Path("film-001"));
        q.Parts = Parts(names, {60000, 60000});
        return true;
    };
    ScriptedMsgBox box({IDOK, IDOK, IDOK, IDOK});
    ed->Actions.Execute(QStringLiteral("Action_Exclude"));
    ASSERT_FALSE(box.shown().empty());
    // The last box shown carries the outcome of the command.
    const QString last = box.shown().back().text;
    EXPECT_TRUE(last.contains(QStringLiteral("分割未完成"))) << qPrintable(last);
    EXPECT_TRUE(last.contains(QStringLiteral("已写入 1 个"))) << qPrintable(last);
    // The split stops at the first file it cannot write, so the third, whose folder exists, is not
    // made either.
    EXPECT_FALSE(QFile::exists(Path("q-003.srt")));
}

TEST_F(PartFilesTest, SplitSortIsUndoableAndMarksTheDocumentChanged)
{
    // The rows are out of time order on purpose, so the split has to sort the document, the one
    // change it makes to it here.
    Open(WriteSrt(QStringLiteral("film.srt"), {{70000, 72000, "C"}, {10000, 12000, "A"}}));
    // Set by hand, so that the false expected below can only come from the split.
    ed->Doc.ModifySaved = true;
    testsupport::ExpectReversible(*ed, [&] {
        SplitByParts(*ed, Parts({Path("s-001"), Path("s-002")}, {60000}), ed->Doc.SubTitleFileProperties, false);
    });
    EXPECT_FALSE(ed->Doc.ModifySaved);
}

TEST_F(PartFilesTest, OutputNames)
{
    EXPECT_EQ(DefaultPartName(QStringLiteral("/x/film.srt"), 2), QStringLiteral("/x/film-002"));
    EXPECT_EQ(DefaultPartName(QString(), 1), QString());
    // A new base name is given to all parts, with the number put before the extension. If the
    // first name keeps its base, as below, only the folder passes to the others and the typed
    // extension is dropped.
    EXPECT_EQ(RenamePartsFromFirst({"/x/film-001", "/x/film-002"}, "/y/new.srt"),
              (QStringList{"/y/new-001.srt", "/y/new-002.srt"}));
    EXPECT_EQ(RenamePartsFromFirst({"/x/film-001", "/x/other"}, "/y/film-001.srt"),
              (QStringList{"/y/film-001", "/y/other"}));

    // An empty file is enough for the clash: the case names "exists" without its extension, and
    // the check adds ".srt" before looking on disk.
    QFile f(Path("exists.srt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    struct Case {
        QStringList names;
        int answer;
        QList<int> rows;
    };
    // A repeated name reports both rows, the other faults only the row at fault. An empty name
    // gets the same answer as a relative one, 5.
    const Case cases[] = {
        {{Path("a"), Path("b")}, 0, {}},
        {{Path("a"), Path("a")}, 1, {0, 1}},
        {{Path("a"), Path("exists")}, 3, {1}},
        {{Path("a"), QStringLiteral("relative")}, 5, {1}},
        {{Path("a"), QString()}, 5, {1}},
    };
    for (const Case& c : cases) {
        QString msg;
        QList<int> rows;
        EXPECT_EQ(CheckFileNames(c.names, QStringLiteral(".srt"), msg, &rows), c.answer) << qPrintable(c.names.join(','));
        EXPECT_EQ(rows, c.rows);
    }
}

} // namespace
