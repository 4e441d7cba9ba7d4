// DV time codes: a 10-second video gives 12 cues from the recording start;
// each date and time pattern; corrections, also across midnight; SRT, ASS
// and borrowed-prefix lines; the folder search (a link cycle ends it); and
// the files written for two generated clips.
#include "player/DVTimeCode.h"

#include "common/MediaClip.h"
#include "common/TestSupport.h"
#include "core/TextFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Months and days count from 1 here, as QDate takes them, and the time has no milliseconds, so
// every expected text falls on a whole second.
QDateTime At(int Y, int Mo, int D, int H, int Mi, int S)
{
    return QDateTime(QDate(Y, Mo, D), QTime(H, Mi, S));
}

// Date and Time are indexes into the two pattern lists, read with at(), so an index past the end
// stops the program instead of failing a test. Everything not set here keeps its default: SRT
// output, a single text line and no prefix or correction.
DVCueOptions Patterns(int Date, int Time)
{
    DVCueOptions o;
    o.DatePattern = DVDatePatterns().at(Date);
    o.TimePattern = DVTimePatterns().at(Time);
    o.Words = ClockWords{QString::fromUtf8("上午"), QString::fromUtf8("下午"), QStringLiteral("/")};
    return o;
}

// The text of each SRT cue.
QStringList CueTexts(const QStringList& Lines)
{
    // The fixed offsets suit single-line SRT only: number, times, text, blank. With DoubleLine on,
    // a cue takes five lines, and steps of four would drift into the wrong ones.
    QStringList texts;
    for (int i = 2; i < Lines.size(); i += 4)
        texts << Lines.at(i);
    return texts;
}

// The time passed in is when the recording ended, so the first cue shows that time less the
// length: 10:00:10 - 10 s = 10:00:00. A length of 10000 ms gives 10 + 2 cues, each one second
// long, and the last shows 10:00:11, one second past the time passed in.
TEST(DVTimeCode, TenSecondsGiveTwelveCuesFromTheRecordingStart)
{
    const QStringList lines = DVTimeCueLines(At(2024, 5, 1, 10, 0, 10), 10000, Patterns(0, 0));
    ASSERT_EQ(lines.size(), 12 * 4);
    EXPECT_EQ(lines.mid(0, 4), (QStringList{"1", "00:00:00,000 --> 00:00:01,000", "2024-5-1 10:00:00", ""}));
    EXPECT_EQ(lines.mid(44, 4), (QStringList{"12", "00:00:11,000 --> 00:00:12,000", "2024-5-1 10:00:11", ""}));
    // A fraction of a second more changes nothing; a second more adds a cue.
    EXPECT_EQ(DVTimeCueLines(At(2024, 5, 1, 10, 0, 10), 10999, Patterns(0, 0)).size(), 12 * 4);
    // The count is the whole seconds of the length plus two: 10999 ms still gives 10 + 2, 11000 ms
    // gives 11 + 2, and a length of 0 still gives two cues.
    EXPECT_EQ(DVTimeCueLines(At(2024, 5, 1, 10, 0, 10), 11000, Patterns(0, 0)).size(), 13 * 4);
    EXPECT_EQ(DVTimeCueLines(At(2024, 5, 1, 10, 0, 10), 0, Patterns(0, 0)).size(), 2 * 4);
}

// A video longer than a day gets cues up to the end of the day: the last
// one stops there, and none wraps to the day's start.
TEST(DVTimeCode, CuesStopAtTheEndOfTheDay)
{
    const int day = 86400000;
    // The length is 25 hours, and 01:00:00 on 2 May less 25 hours is 00:00:00 on 1 May. Counting
    // the length alone would ask for 90002 cues; 86400 remain, one for each second of a day.
    const QStringList lines = DVTimeCueLines(At(2024, 5, 2, 1, 0, 0), day + 3600000, Patterns(0, 0));
    ASSERT_EQ(lines.size(), 86400 * 4);
    // The last cue ends at 23:59:59,999 rather than a full second after its start, because
    // 24:00:00 is no time of day and would read as 00:00:00.
    EXPECT_EQ(lines.mid(lines.size() - 4, 4),
              (QStringList{"86400", "23:59:59,000 --> 23:59:59,999", "2024-5-1 23:59:59", ""}));
}

TEST(DVTimeCode, EachPattern)
{
    // The morning has one-digit month, day, hour, minute and second, so padded and unpadded
    // patterns give different texts. The afternoon tells the 12-hour clock from the 24-hour one,
    // and its year 2007 shows that a two-digit year keeps its zero. Midnight is the hour that a
    // 12-hour clock writes as 12.
    const QDateTime morning = At(2024, 5, 1, 9, 5, 7);
    const QDateTime afternoon = At(2007, 12, 25, 14, 30, 45);
    const QDateTime midnight = At(2024, 5, 1, 0, 5, 7);
    const ClockWords words{QString::fromUtf8("上午"), QString::fromUtf8("下午"), QStringLiteral(".")};
    struct DateCase {
        int index;
        const char* morning;
        const char* afternoon;
    };
    // The index is the position in DVDatePatterns(), so moving a pattern in that list breaks these
    // rows and also the Patterns() calls of the other tests, which choose by number.
    const DateCase dates[] = {
        {0, "2024-5-1", "2007-12-25"},     {1, "2024-05-01", "2007-12-25"}, {2, "2024年5月1日", "2007年12月25日"},
        {3, "24-5-1", "07-12-25"},         {4, "24-05-01", "07-12-25"},     {5, "5-1-2024", "12-25-2007"},
        {6, "05-01-2024", "12-25-2007"},   {7, "5.1.2024", "12.25.2007"},   {8, "05.01.2024", "12.25.2007"},
        {9, "05.01.24", "12.25.07"},
    };
    // This has to stop the test on a mismatch: the loop reads the list with at(), which must not
    // go past its end.
    ASSERT_EQ(DVDatePatterns().size(), 10);
    for (const DateCase& c : dates) {
        EXPECT_EQ(FormatDVClock(morning, DVDatePatterns().at(c.index), true, words), QString::fromUtf8(c.morning))
            << c.index;
        EXPECT_EQ(FormatDVClock(afternoon, DVDatePatterns().at(c.index), true, words),
                  QString::fromUtf8(c.afternoon))
            << c.index;
    }
    struct TimeCase {
        int index;
        const char* morning;
        const char* afternoon;
        const char* midnight;
    };
    // Rows 4 to 7 repeat rows 0 to 3 on the 12-hour clock with the morning or afternoon word in
    // front: 14 becomes 2 or 02, and hour 0 becomes 12, not 0.
    const TimeCase times[] = {
        {0, "09:05:07", "14:30:45", "00:05:07"},
        {1, "9:5:7", "14:30:45", "0:5:7"},
        {2, "9时5分7秒", "14时30分45秒", "0时5分7秒"},
        {3, "9点5分7秒", "14点30分45秒", "0点5分7秒"},
        {4, "上午 09:05:07", "下午 02:30:45", "上午 12:05:07"},
        {5, "上午 9:5:7", "下午 2:30:45", "上午 12:5:7"},
        {6, "上午 9时5分7秒", "下午 2时30分45秒", "上午 12时5分7秒"},
        {7, "上午 9点5分7秒", "下午 2点30分45秒", "上午 12点5分7秒"},
    };
    ASSERT_EQ(DVTimePatterns().size(), 8);
    for (const TimeCase& c : times) {
        const QString p = DVTimePatterns().at(c.index);
        EXPECT_EQ(FormatDVClock(morning, p, false, words), QString::fromUtf8(c.morning)) << c.index;
        EXPECT_EQ(FormatDVClock(afternoon, p, false, words), QString::fromUtf8(c.afternoon)) << c.index;
        EXPECT_EQ(FormatDVClock(midnight, p, false, words), QString::fromUtf8(c.midnight)) << c.index;
    }
    // Letters in any case.
    EXPECT_EQ(FormatDVClock(morning, QStringLiteral("yyyy-m-d AMPM"), true, words), QString::fromUtf8("2024-5-1 上午"));
}

// The correction is Corrected less Shown, added to every cue. For "set back" that is 12:00 - 12:30
// = -30 minutes, so a start of 10:00:00 becomes 09:30:00. The date has to move along with the
// time: 00:30:00 on 1 January less one hour is 23:30:00 on 31 December of the year before.
TEST(DVTimeCode, Corrections)
{
    struct Case {
        const char* name;
        // The time passed in as the end of the recording; the loop takes 10 seconds off it before
        // the correction counts.
        QDateTime written;
        const char* shown;
        const char* corrected;
        const char* first;
        const char* last;
    };
    // In the row that starts the day before, the date changes between the cues: 00:00:05 - 10 s is
    // 23:59:55 on 30 April, and eleven seconds later the last cue reads 00:00:06 on 1 May. A date
    // worked out once for the whole file would fail there.
    const Case cases[] = {
        {"none", At(2024, 5, 1, 10, 0, 10), "00:00:00", "00:00:00", "2024-5-1 10:00:00", "2024-5-1 10:00:11"},
        {"an hour later", At(2024, 5, 1, 10, 0, 10), "00:00:00", "01:00:00", "2024-5-1 11:00:00", "2024-5-1 11:00:11"},
        {"set back", At(2024, 5, 1, 10, 0, 10), "12:30:00", "12:00:00", "2024-5-1 09:30:00", "2024-5-1 09:30:11"},
        {"the correction crosses midnight", At(2024, 5, 1, 23, 30, 10), "00:00:00", "01:00:00", "2024-5-2 00:30:00",
         "2024-5-2 00:30:11"},
        {"the recording started the day before", At(2024, 5, 1, 0, 0, 5), "00:00:00", "00:00:00",
         "2024-4-30 23:59:55", "2024-5-1 00:00:06"},
        {"a correction back past midnight", At(2024, 1, 1, 0, 30, 10), "02:00:00", "01:00:00", "2023-12-31 23:30:00",
         "2023-12-31 23:30:11"},
    };
    for (const Case& c : cases) {
        DVCueOptions o = Patterns(0, 0);
        o.Shown = QString::fromUtf8(c.shown);
        o.Corrected = QString::fromUtf8(c.corrected);
        const QStringList texts = CueTexts(DVTimeCueLines(c.written, 10000, o));
        // It must stop the test here, since first() and last() may not be called on an empty list.
        ASSERT_EQ(texts.size(), 12) << c.name;
        EXPECT_EQ(texts.first(), QString::fromUtf8(c.first)) << c.name;
        EXPECT_EQ(texts.last(), QString::fromUtf8(c.last)) << c.name;
    }
}

// The same cues in the three output forms. One options object is changed step by step, so each
// part builds on the settings left by the one before.
TEST(DVTimeCode, SrtAndAssLines)
{
    DVCueOptions o = Patterns(1, 0);
    o.DoubleLine = true;
    o.Prefix = QStringLiteral("{\\fs20}");
    // With DoubleLine the date and the time stand on lines of their own, which makes five lines a
    // cue. The prefix goes before the date only, because an override tag at the start holds for
    // the whole cue.
    const QStringList srt = DVTimeCueLines(At(2024, 5, 1, 10, 0, 1), 1000, o);
    EXPECT_EQ(srt.mid(0, 5), (QStringList{"1", "00:00:00,000 --> 00:00:01,000", "{\\fs20}2024-05-01", "10:00:00", ""}));
    ASSERT_EQ(srt.size(), 3 * 5);

    // In ASS a cue is one Dialogue line, so the two text lines are joined with \N. Times have
    // hundredths and a one-digit hour, and there is no cue number or blank line.
    o.AssMode = 1;
    const QStringList ass = DVTimeCueLines(At(2024, 5, 1, 10, 0, 1), 1000, o);
    EXPECT_EQ(ass, (QStringList{
                       "Dialogue: 0,0:00:00.00,0:00:01.00,Default,,0,0,0,,{\\fs20}2024-05-01\\N10:00:00",
                       "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,{\\fs20}2024-05-01\\N10:00:01",
                       "Dialogue: 0,0:00:02.00,0:00:03.00,Default,,0,0,0,,{\\fs20}2024-05-01\\N10:00:02",
                   }));

    o.AssMode = 2;
    o.DoubleLine = false;
    o.Prefix.clear();
    // The borrowed line gives the layer, style, name and margins, while its own times (0:01:00.00
    // to 0:01:05.00) are replaced by those of the cue. It ends after the last margin, so the
    // result has one more comma for the empty effect field before the text.
    o.DialogPrefix = QStringLiteral("Dialogue: 1,0:01:00.00,0:01:05.00,Sign,Me,0,0,20,");
    EXPECT_EQ(DVTimeCueLines(At(2024, 5, 1, 10, 0, 1), 0, o).first(),
              QStringLiteral("Dialogue: 1,0:00:00.00,0:00:01.00,Sign,Me,0,0,20,,2024-05-01 10:00:01"));
}

TEST(DVTimeCode, FolderSearchEndsInALinkCycle)
{
    QTemporaryDir dir;
    QDir root(dir.path());
    ASSERT_TRUE(root.mkpath(QStringLiteral("a/b/c")));
    // The three matching files differ in the case of their suffix, and one name only contains it:
    // five.mts.txt must not be found, because the suffix has to stand at the end.
    for (const char* f : {"a/one.mts", "a/b/TWO.MTS", "a/b/c/three.Mts", "a/b/four.mp4", "a/b/five.mts.txt"})
        ASSERT_TRUE(testsupport::WriteBytes(root.filePath(QString::fromUtf8(f)), "x"));
    // Links back up the tree, and to itself.
    ASSERT_TRUE(QFile::link(root.filePath(QStringLiteral("a")), root.filePath(QStringLiteral("a/b/c/up"))));
    // Without a guard, "up" would lead from c back to a and round again without end, and "again"
    // would do the same inside b. Files reached through a link must not be listed a second time
    // either.
    ASSERT_TRUE(QFile::link(root.filePath(QStringLiteral("a/b")), root.filePath(QStringLiteral("a/b/again"))));
    // Set to true first, so the check below shows that the search itself clears it.
    bool stopped = true;
    const QStringList found = FindVideoFiles(root.filePath(QStringLiteral("a")), QStringLiteral(".MTS"), {}, &stopped);
    EXPECT_FALSE(stopped);
    // The search result goes through MergeFileLists for a fixed order, as the order of folder
    // entries is not promised. Without regard to case "c/three" comes before "TWO"; a plain
    // comparison would put the capital T first.
    EXPECT_EQ(MergeFileLists({}, found),
              (QStringList{root.filePath("a/b/c/three.Mts"), root.filePath("a/b/TWO.MTS"), root.filePath("a/one.mts")}));

    // Stopping ends the search with what was found so far.
    int asked = 0;
    // The callback answers true once and then false. The count of 2 proves that it is not asked
    // again after its first false; how many files were found by then is left open, below the full
    // three.
    const QStringList some =
        FindVideoFiles(root.filePath(QStringLiteral("a")), QStringLiteral(".MTS"), [&] { return ++asked < 2; }, &stopped);
    EXPECT_TRUE(stopped);
    EXPECT_EQ(asked, 2);
    EXPECT_LT(some.size(), 3);

    // Merging keeps each path once, sorted without regard to case.
    EXPECT_EQ(MergeFileLists({"/v/b.mts", "/v/A.mts"}, {"/v/a.MTS", "/v/b.mts", "/v/C.mts"}),
              (QStringList{"/v/A.mts", "/v/b.mts", "/v/C.mts"}));
}

// The whole path from a video to its subtitle file. The modification time stands for the end of
// the recording: 10:00:10 less a clip of one second makes the first cue 10:00:09.
TEST(DVTimeCode, FilesForTwoClips)
{
    QTemporaryDir dir;
    QString why;
    QStringList clips;
    for (const char* name : {"clip one.mp4", "clip2.mp4"}) {
        // An empty path means the clip could not be made here; the test is then skipped with the
        // reason, not failed.
        const QString clip = testsupport::MakeMediaFile(dir.path(), QString::fromUtf8(name), testsupport::kClipInputs, &why);
        if (clip.isEmpty())
            GTEST_SKIP() << why.toStdString();
        QFile f(clip);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // The time is set through an open file, as setFileTime() needs one, and the file closes at
        // the end of each round, before the clip is read.
        ASSERT_TRUE(f.setFileTime(At(2024, 5, 1, 10, 0, 10), QFileDevice::FileModificationTime));
        clips << clip;
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("out")));
    const QString out = dir.filePath(QStringLiteral("out"));

    DVTimeFileOptions srt;
    srt.Cues = Patterns(0, 0);
    srt.Folder = out;
    srt.EncodingIndex = 3;
    EXPECT_EQ(WriteDVTimeFile(clips[0], srt), out + QStringLiteral("/clip one.srt"));
    EXPECT_EQ(WriteDVTimeFile(clips[1], srt), out + QStringLiteral("/clip2.srt"));
    const QByteArray one = testsupport::ReadBytes(out + QStringLiteral("/clip one.srt"));
    // The byte order mark is a literal of its own because "1" is a hex digit: written as "\xBF1",
    // it would be taken into the escape. Index 3 gives UTF-8 with this mark, and lines end in CR
    // LF.
    EXPECT_TRUE(one.startsWith("\xEF\xBB\xBF" "1\r\n00:00:00,000 --> 00:00:01,000\r\n2024-5-1 10:00:09\r\n\r\n"))
        << one.toStdString();
    EXPECT_EQ(one.count("-->"), 3) << "a one-second clip: three cues";
    // Not overwritten: a free name.
    EXPECT_EQ(WriteDVTimeFile(clips[0], srt), out + QStringLiteral("/clip one(1).srt"));
    // With Overwrite on, the plain name is used again, although "clip one(1).srt" exists by now.
    srt.Overwrite = true;
    EXPECT_EQ(WriteDVTimeFile(clips[0], srt), out + QStringLiteral("/clip one.srt"));

    // No Folder is set here, so the file goes next to its video.
    DVTimeFileOptions ass;
    ass.Cues = Patterns(0, 0);
    ass.Cues.AssMode = 1;
    ass.AssHead = QStringList{"[Script Info]", "ScriptType: v4.00+", "", "[Events]",
                              "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text"};
    ass.EncodingIndex = 1;
    const QString assFile = WriteDVTimeFile(clips[1], ass);
    EXPECT_EQ(assFile, dir.filePath(QStringLiteral("clip2.ass"))) << "beside the video";
    // Index 1 is read back as UTF-16 little endian. The five head lines come first, unchanged and
    // with their blank line, then one Dialogue line for each of the three cues.
    const QStringList lines = LoadTextLines(testsupport::ReadBytes(assFile), TextEncoding::Utf16Le);
    ASSERT_EQ(lines.size(), 5 + 3);
    EXPECT_EQ(lines.at(5), QStringLiteral("Dialogue: 0,0:00:00.00,0:00:01.00,Default,,0,0,0,,2024-5-1 10:00:09"));

    // Missing files and files that are no video give nothing.
    const QString text = dir.filePath(QStringLiteral("notes.mp4"));
    ASSERT_TRUE(testsupport::WriteBytes(text, "no video"));
    EXPECT_TRUE(WriteDVTimeFile(text, srt).isEmpty());
    EXPECT_TRUE(WriteDVTimeFile(dir.filePath(QStringLiteral("none.mp4")), srt).isEmpty());
}

} // namespace
