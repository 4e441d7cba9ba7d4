// The document lists: empty-entry insertion, tidy entry texts, the line-kind
// tests, finding entries by time line, the bulk-update lock and the guard
// that keeps the per-entry lists parallel.
#include "core/Document.h"
#include "core/EntryText.h"
#include "core/FileProperties.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Has eight commas, the number that the accepted dialog lines in the LineKinds test have too. The
// entry text is kept apart from it.
const QString kAssPrefix = QStringLiteral("Dialogue: 0,0:00:00.00,0:00:00.00,Default,,0000,0000,0000,");

QString TL(const char* s, const char* e)
{
    return QString::fromLatin1(s) + QStringLiteral(" --> ") + QString::fromLatin1(e);
}

// Gives the entries the texts t0, t1 and so on, one per time line. The ASSERT needs a function
// returning void and ends only Fill on failure; the calling test goes on.
void Fill(Document& doc, const QStringList& times)
{
    QStringList texts;
    QStringList dialogs;
    for (int i = 0; i < times.size(); ++i) {
        texts << QStringLiteral("t%1").arg(i);
        dialogs << kAssPrefix;
    }
    ASSERT_TRUE(doc.SetEntries(texts, times, dialogs));
}

// One insertion of an empty entry: the time lines before it, the arguments, and the time line the
// new entry must get. The name becomes part of the test's name, so it must be unique and made of
// letters, digits or underscores.
struct InsertCase {
    const char* name;
    QStringList times;
    int index;
    // Length of the new entry in milliseconds: 1000 turns a start of 4 s into an end of 5 s, 0
    // makes start and end equal, and -1 asks for the default of 5 s.
    int showing;
    // When empty, the start is taken from the end of the entry before, or is zero when there is
    // none.
    QString start;
    QString expected;
};

class InsertNullRowTest : public ::testing::TestWithParam<InsertCase> {};

TEST_P(InsertNullRowTest, TimesOfTheNewEntry)
{
    const InsertCase& c = GetParam();
    Document doc;
    Fill(doc, c.times);
    // Set to true first, so that finding it false below proves the insertion cleared it.
    doc.ModifySaved = true;
    ASSERT_TRUE(doc.InsertNullRow(c.index, c.showing, c.start, false, kAssPrefix));
    EXPECT_EQ(doc.TimeList().value(c.index), c.expected);
    EXPECT_EQ(doc.Count(), c.times.size() + 1);
    EXPECT_EQ(doc.Items().size(), doc.Count());
    EXPECT_EQ(doc.ScriptDialogList().size(), doc.Count());
    EXPECT_EQ(doc.Items()[c.index], QString());
    EXPECT_EQ(doc.ScriptDialogList()[c.index], kAssPrefix);
    EXPECT_FALSE(doc.ModifySaved);
    // The new entry also becomes the current one and is selected, though nothing was selected
    // before.
    EXPECT_EQ(doc.Selection.ItemIndex(), c.index);
    EXPECT_TRUE(doc.Selection.Selected(c.index));
}

// With the default length, a gap shorter than 5 s is filled up to the next entry (0 to 3 s), while
// a gap from 2 s to 10 s gives 2 to 7 s. After an overlap the start is still the previous end, 4
// s, even though the next entry begins at 3 s. The last case asks for 90,000,000 ms, which is 25
// hours, and is cut to the last millisecond of the day.
INSTANTIATE_TEST_SUITE_P(
    Cases, InsertNullRowTest,
    ::testing::Values(
        InsertCase{"EmptyDefault", {}, 0, -1, {}, TL("00:00:00,000", "00:00:05,000")},
        InsertCase{"EmptyZero", {}, 0, 0, {}, TL("00:00:00,000", "00:00:00,000")},
        InsertCase{"ZeroBetween", {TL("00:00:01,000", "00:00:02,000"), TL("00:00:04,000", "00:00:05,000")}, 1, 0, {},
                   TL("00:00:02,000", "00:00:02,000")},
        InsertCase{"FirstClampedFillsGap", {TL("00:00:03,000", "00:00:04,000")}, 0, -1, {},
                   TL("00:00:00,000", "00:00:03,000")},
        InsertCase{"AfterOverlap", {TL("00:00:01,000", "00:00:04,000"), TL("00:00:03,000", "00:00:06,000")}, 1, 1000,
                   {}, TL("00:00:04,000", "00:00:05,000")},
        InsertCase{"LongGapTakesDuration",
                   {TL("00:00:01,000", "00:00:02,000"), TL("00:00:10,000", "00:00:11,000")}, 1, -1, {},
                   TL("00:00:02,000", "00:00:07,000")},
        InsertCase{"Append", {TL("00:00:01,000", "00:00:02,000")}, 1, -1, {}, TL("00:00:02,000", "00:00:07,000")},
        InsertCase{"GivenStart", {TL("00:00:01,000", "00:00:02,000"), TL("00:00:10,000", "00:00:11,000")}, 1, -1,
                   QStringLiteral("00:00:03,000"), TL("00:00:03,000", "00:00:08,000")},
        // The end stops at the end of the day instead of wrapping to its start.
        InsertCase{"AppendAtTheEndOfTheDay", {TL("23:59:50,000", "23:59:58,000")}, 1, -1, {},
                   TL("23:59:58,000", "23:59:59,999")},
        InsertCase{"EmptyLongerThanADay", {}, 0, 90000000, {}, TL("00:00:00,000", "23:59:59,999")}),
    [](const ::testing::TestParamInfo<InsertCase>& info) { return std::string(info.param.name); });

TEST(Document, InsertNullRowShiftsSearchHitsAndRefusesBadIndex)
{
    Document doc;
    Fill(doc, {TL("00:00:01,000", "00:00:02,000"), TL("00:00:03,000", "00:00:04,000"),
               TL("00:00:05,000", "00:00:06,000"), TL("00:00:07,000", "00:00:08,000")});
    // Search hits are entry indexes kept as text. "5" lies outside the four entries and "x" is no
    // number, to show how such hits are treated.
    doc.SearchList = {QStringLiteral("2"), QStringLiteral("5"), QStringLiteral("x")};
    // Only hits at or after the insertion index move: 5 becomes 6, while 2 stays. "x" is left as
    // it is, being treated as lying before index 3.
    ASSERT_TRUE(doc.InsertNullRow(3, -1, {}, false, kAssPrefix));
    EXPECT_EQ(doc.SearchList, (QStringList{"2", "6", "x"}));
    ASSERT_TRUE(doc.InsertNullRow(0, -1, {}, false, kAssPrefix));
    // A hit that is no number counts as 0.
    EXPECT_EQ(doc.SearchList, (QStringList{"3", "7", "1"}));

    const QStringList before = doc.TimeList();
    EXPECT_FALSE(doc.InsertNullRow(-1, -1, {}, false, kAssPrefix));
    // Count() itself would be a valid append, so the first refused index is one beyond it.
    EXPECT_FALSE(doc.InsertNullRow(doc.Count() + 1, -1, {}, false, kAssPrefix));
    EXPECT_EQ(doc.TimeList(), before);
}

TEST(Document, BulkInsertWorksOnTheTextWorkingCopy)
{
    Document doc;
    Fill(doc, {TL("00:00:01,000", "00:00:02,000")});
    int resets = 0;
    int inserts = 0;
    QObject::connect(&doc, &Document::EntriesReset, [&] { ++resets; });
    QObject::connect(&doc, &Document::EntriesInserted, [&] { ++inserts; });
    // The working copy has to be loaded before a bulk insert, because the empty texts go into it
    // and not into Items().
    doc.SubTitleTextList = doc.Items();
    ASSERT_TRUE(doc.InsertNullRow(1, -1, {}, true, kAssPrefix));
    // Uses index 2 because the first insert has already lengthened the time list, even though
    // Items() still holds one text.
    ASSERT_TRUE(doc.InsertNullRow(2, -1, {}, true, kAssPrefix));
    // The entry texts wait for the working copy; refused while they differ.
    EXPECT_EQ(doc.Items().size(), 1);
    EXPECT_FALSE(doc.SetItems({QStringLiteral("only one")}));
    // Views hear of a bulk insert as a reset, never as rows with no text.
    EXPECT_EQ(inserts, 0);
    EXPECT_EQ(resets, 2);
    // Hands the working copy over as the entry texts. This works only when its length matches the
    // other lists, and it is the third reset.
    ASSERT_TRUE(doc.AssignSubTitleTextList());
    EXPECT_EQ(doc.Items(), (QStringList{"t0", "", ""}));
    // The second empty entry starts where the first one ended: 2 to 7 s, then 7 to 12 s.
    EXPECT_EQ(doc.TimeList()[2], TL("00:00:07,000", "00:00:12,000"));
    EXPECT_EQ(resets, 3);

    // Two texts against three time lines: the hand-over is refused and the three texts stay as
    // they were.
    doc.SubTitleTextList.removeLast();
    EXPECT_FALSE(doc.AssignSubTitleTextList());
    EXPECT_EQ(doc.Items().size(), 3);
}

TEST(Document, ParallelListsAreGuarded)
{
    Document doc;
    Fill(doc, {TL("00:00:01,000", "00:00:02,000"), TL("00:00:03,000", "00:00:04,000")});
    const QStringList times = doc.TimeList();
    EXPECT_FALSE(doc.SetEntries({"a"}, {times[0], times[1]}, {kAssPrefix, kAssPrefix}));
    EXPECT_FALSE(doc.SetTimeList({times[0]}));
    EXPECT_FALSE(doc.SetScriptDialogList({}));
    EXPECT_FALSE(doc.DeleteEntry(2));
    // With two entries, index 2 would append, so 3 is the first insertion index refused. Deleting
    // and setting already fail at 2.
    EXPECT_FALSE(doc.InsertEntry(3, "x", times[0], kAssPrefix));
    EXPECT_FALSE(doc.SetItem(2, "x"));
    EXPECT_EQ(doc.TimeList(), times);
    EXPECT_EQ(doc.Items(), (QStringList{"t0", "t1"}));

    doc.Selection.SetItemIndex(1);
    doc.Selection.SetSelected(1, true);
    // Removing the entry in front pulls the current index and the selected flag from 1 to 0, so
    // both still belong to t1.
    ASSERT_TRUE(doc.DeleteEntry(0));
    EXPECT_EQ(doc.Selection.ItemIndex(), 0);
    EXPECT_TRUE(doc.Selection.Selected(0));
    EXPECT_EQ(doc.Items(), (QStringList{"t1"}));
    doc.Selection.SetItemIndex(5); // outside: unchanged
    EXPECT_EQ(doc.Selection.ItemIndex(), 0);
}

TEST(Document, FindTimeLineAnswersAsAScanBeforeAndAfterItsIndexIsBuilt)
{
    const QString a = TL("00:00:01,000", "00:00:02,000");
    const QString b = TL("00:00:03,000", "00:00:04,000");
    const QString c = TL("00:00:05,000", "00:00:06,000");
    // Applied one after another to the same document, so the order matters. One insert and one
    // delete bring it back to five entries, the length the SetTimeList call must match.
    const std::function<void(Document&)> changes[] = {
        [&](Document& d) { d.SetTimeLine(3, a); },
        [&](Document& d) { d.SetTimeLine(0, c); },
        [&](Document& d) { d.InsertEntry(1, QStringLiteral("new"), c, QString()); },
        [&](Document& d) { d.SetTimeLine(1, b); },
        [&](Document& d) { d.DeleteEntry(0); },
        [&](Document& d) { d.SetTimeLine(2, c); },
        [&](Document& d) { d.SetTimeList({c, c, a, a, c}); },
        [&](Document& d) { d.SetTimeLine(4, b); },
    };
    // The reference answer: every matching index in ascending order. The lists are compared whole,
    // so FindTimeLine must return the same order too.
    const auto scan = [](const Document& d, const QString& Line) {
        QList<int> found;
        for (int k = 0; k < d.Count(); ++k) {
            if (d.TimeList()[k] == Line)
                found.append(k);
        }
        return found;
    };
    // Searches made before the changes: none, about as many as are answered
    // by a scan, and enough that the index is built.
    for (int warm : {0, 15, 16, 17, 40}) {
        SCOPED_TRACE("searches before " + std::to_string(warm));
        Document doc;
        Fill(doc, {a, b, a, b, b});
        // The answers are thrown away; only the number of searches counts, since it decides how
        // later ones are answered.
        for (int i = 0; i < warm; ++i)
            doc.FindTimeLine(i % 2 ? a : b);
        for (const auto& change : changes) {
            change(doc);
            // Three rounds of three lines make nine searches after each change, so even the run
            // that starts with none has made 18 by the second change. The switch of method is thus
            // also crossed between changes.
            for (int round = 0; round < 3; ++round) {
                for (const QString& line : {a, b, c})
                    EXPECT_EQ(doc.FindTimeLine(line), scan(doc, line)) << qPrintable(line);
            }
        }
    }
}

TEST(Document, FindTimeLineFindsEveryPartner)
{
    Document doc;
    const QString a = TL("00:00:01,000", "00:00:02,000");
    const QString b = TL("00:00:03,000", "00:00:04,000");
    Fill(doc, {a, b, a, b, b});
    EXPECT_EQ(doc.FindTimeLine(a), (QList<int>{0, 2}));
    EXPECT_EQ(doc.FindTimeLine(b), (QList<int>{1, 3, 4}));
    EXPECT_TRUE(doc.FindTimeLine(TL("00:00:09,000", "00:00:10,000")).isEmpty());

    // The answers follow every kind of change made after the first search.
    const QString c = TL("00:00:05,000", "00:00:06,000");
    doc.SetTimeLine(3, a);             // b b b -> one b leaves for a
    EXPECT_EQ(doc.FindTimeLine(a), (QList<int>{0, 2, 3}));
    EXPECT_EQ(doc.FindTimeLine(b), (QList<int>{1, 4}));
    // Entries from index 1 on move up by one, so a goes from {0, 2, 3} to {0, 3, 4}.
    doc.InsertEntry(1, QStringLiteral("new"), c, QString());
    EXPECT_EQ(doc.FindTimeLine(a), (QList<int>{0, 3, 4}));
    EXPECT_EQ(doc.FindTimeLine(c), QList<int>{1});
    doc.DeleteEntry(0);
    EXPECT_EQ(doc.FindTimeLine(a), (QList<int>{2, 3}));
    // Overwrites the only entry that had c. A line whose last entry leaves must be answered with
    // an empty list, not a stale index.
    doc.SetTimeLine(0, b);
    EXPECT_TRUE(doc.FindTimeLine(c).isEmpty());
    EXPECT_EQ(doc.FindTimeLine(b), (QList<int>{0, 1, 4}));
    // Replacing the whole list must discard everything remembered about the old lines, including
    // b, which no longer occurs.
    doc.SetTimeList({c, c, a, a, c});
    EXPECT_EQ(doc.FindTimeLine(c), (QList<int>{0, 1, 4}));
    EXPECT_TRUE(doc.FindTimeLine(b).isEmpty());
}

TEST(Document, WrittenTimeLineFallsBackToTheEntryTime)
{
    Document doc;
    const QString a = TL("00:00:01,000", "00:00:02,000");
    const QString b = TL("00:00:03,000", "00:00:04,000");
    const QString moved = TL("00:01:01,000", "00:01:02,000");
    Fill(doc, {a, b});
    // Shorter than the entry list on purpose: entry 0 has a time line here, entry 1 falls back to
    // its own, and index 2 is in neither list and gives an empty string.
    doc.SecTimeList = {moved};
    EXPECT_EQ(doc.WrittenTimeLine(0), moved);
    EXPECT_EQ(doc.WrittenTimeLine(1), b);
    EXPECT_EQ(doc.WrittenTimeLine(2), QString());
}

TEST(Document, UpdateLockIsAFlagAndChangesAreStillReported)
{
    Document doc;
    Fill(doc, {TL("00:00:01,000", "00:00:02,000")});
    int changes = 0;
    QList<bool> lockStates;
    QObject::connect(&doc, &Document::EntriesChanged, [&] { ++changes; });
    QObject::connect(&doc.Selection, &EntrySelection::BrowBoxUpdatingChanged,
                     [&](bool on) { lockStates << on; });
    doc.Selection.BrowBoxBeginUpdate();
    // The lock is a flag, not a counter: the second begin sends no signal, the first end releases
    // it, and the second end is silent, which leaves just true and false.
    doc.Selection.BrowBoxBeginUpdate();
    doc.SetItem(0, "a");
    doc.SetItem(0, "b");
    // An item model must hear of every change, locked or not.
    EXPECT_EQ(changes, 2);
    doc.Selection.BrowBoxEndUpdate();
    EXPECT_FALSE(doc.Selection.BrowBoxUpdating());
    doc.Selection.BrowBoxEndUpdate();
    EXPECT_EQ(lockStates, (QList<bool>{true, false}));
}

TEST(Document, TheCurrentEntryAnnouncesItselfOncePerLock)
{
    Document doc;
    Fill(doc, {TL("00:00:01,000", "00:00:02,000"), TL("00:00:03,000", "00:00:04,000"),
               TL("00:00:05,000", "00:00:06,000")});
    doc.Selection.SetItemIndex(0);
    // Each announcement with the current entry at the time it is sent.
    QStringList heard;
    // Sent before the move, so ItemIndex() must still give the old entry here.
    QObject::connect(&doc.Selection, &EntrySelection::CurrentAboutToChange,
                     [&] { heard << QStringLiteral("about %1").arg(doc.Selection.ItemIndex()); });
    // Logs the index sent next to the one the selection returns, to show that the move is complete
    // when the signal arrives.
    QObject::connect(&doc.Selection, &EntrySelection::CurrentChanged, [&](int Index) {
        heard << QStringLiteral("changed %1/%2").arg(Index).arg(doc.Selection.ItemIndex());
    });
    // The cases share one document, each starting from the current entry the previous one left: 0,
    // then 2, then 0 after the locked moves, then 2 again.
    const struct {
        const char* name;
        std::function<void()> act;
        QStringList heard;
    } cases[] = {
        {"a move", [&] { doc.Selection.SetItemIndex(2); }, {"about 0", "changed 2/2"}},
        {"the same entry again", [&] { doc.Selection.SetItemIndex(2); }, {}},
        {"outside the list", [&] { doc.Selection.SetItemIndex(3); }, {}},
        {"moves under the lock",
         [&] {
             // Released by its destructor at the end of the lambda. Moving 2 to 1 to 0 under it
             // sends "about 2" at the first move and one "changed 0/0" at the release; the stop at
             // 1 is never announced.
             EntryListLock lock(doc.Selection);
             doc.Selection.SetItemIndex(1);
             doc.Selection.SetItemIndex(0);
             EXPECT_EQ(heard, QStringList{"about 2"}) << "nothing more until the release";
         },
         {"about 2", "changed 0/0"}},
        {"an inner lock leaves the release to the outer one",
         [&] {
             EntryListLock outer(doc.Selection);
             {
                 EntryListLock inner(doc.Selection);
                 doc.Selection.SetItemIndex(2);
             }
             // The inner lock is already gone here. Had it released the update lock, "changed 2/2"
             // would be in the list by now.
             EXPECT_EQ(heard, QStringList{"about 0"});
         },
         {"about 0", "changed 2/2"}},
        {"a lock without a move", [&] { EntryListLock lock(doc.Selection); }, {}},
    };
    for (const auto& c : cases) {
        // heard is shared with the slots, so it is emptied before each case to hold only what that
        // case causes.
        heard.clear();
        c.act();
        EXPECT_EQ(heard, c.heard) << c.name;
    }
}

struct TidyCase {
    QString in;
    // When true, repeated breaks inside the text are also reduced to one; blank lines at both ends
    // go either way.
    bool enter;
    QString out;
};

TEST(EntryText, DeleteNullLine)
{
    // The ideographic space, which must be trimmed like an ordinary one.
    const QString u3000(QChar(0x3000));
    // Blanks around each line go too: "a " before a break becomes "a". Only the capital \N is a
    // break, so "a\nb" stays as it is, and a lone backslash at the end must neither be lost nor
    // read past.
    const TidyCase cases[] = {
        {" a \\N\\Nb" + u3000 + "\\N", false, "a\\N\\Nb"},
        {" a \\N\\Nb" + u3000 + "\\N", true, "a\\Nb"},
        {"a\\nb", false, "a\\nb"},
        {"\\N \\N" + u3000 + "x\\N \\N", false, "x"},
        {"\\N\\N", true, ""},
        {"a\\", false, "a\\"},
    };
    for (const TidyCase& c : cases)
        EXPECT_EQ(DeleteNullLine(c.in, c.enter), c.out) << c.in.toStdString();
}

TEST(EntryText, LineKinds)
{
    struct Case {
        QString line;
        bool dialog, time, head, tag;
    };
    // Each line is put to all four tests, so a line claimed by two kinds would fail. Eight commas
    // make a dialog line in any letter case while six do not, a second arrow spoils a time line,
    // and a tag in brackets needs its colon.
    const Case cases[] = {
        {kAssPrefix, true, false, false, false},
        {"Dialogue: 0,0:00:00.00,0:00:00.00,Default,,0000,0000", false, false, false, false},
        {"DIALOGUE: a,b,c,d,e,f,g,h,i", true, false, false, false},
        {TL("00:00:01,000", "00:00:02,000"), false, true, false, false},
        {"x --> 00:00:01,000 --> y", false, false, false, false},
        {"[Script Info]\r\nTitle: x", false, false, true, false},
        {"[ar:Someone]", false, false, false, true},
        {"[no tag]", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        EXPECT_EQ(IsScriptDialogLine(c.line), c.dialog);
        EXPECT_EQ(IsSrtTimeLine(c.line), c.time);
        EXPECT_EQ(IsScriptHeadText(c.line), c.head);
        EXPECT_EQ(IsLrcIDtagLine(c.line), c.tag);
    }
}

TEST(FileProperties, CompletedFromKeyField)
{
    TFileProperties fp;
    fp.SubtitleName = QStringLiteral("Lyric SubTitle(LRC)");
    fp.CodePage = 936;
    // The first argument names the field to go by; the fields that depend on it are filled in from
    // it. The code page is not one of them here and keeps its 936.
    fp = GetFileProperties(TFilePropertieName::SubtitleName, fp);
    EXPECT_EQ(fp.Subtitles, SubtitleKind::Lrc);
    EXPECT_EQ(fp.ExtName, QStringLiteral("*.lrc"));
    EXPECT_EQ(fp.CodePage, 936);

    fp.Encoding = TextEncoding::Utf8Bom;
    fp = GetFileProperties(TFilePropertieName::Encoding, fp);
    EXPECT_EQ(fp.EncodingName, QStringLiteral("UTF-8 BOM"));
    // Encoding still holds the UTF-8 value at this point, so the result shows that the named key
    // field wins over the field it disagrees with.
    fp.EncodingName = QStringLiteral("UTF-16 BE");
    EXPECT_EQ(GetFileProperties(TFilePropertieName::EncodingName, fp).Encoding, TextEncoding::Utf16Be);
    fp.Subtitles = SubtitleKind::Ass;
    EXPECT_EQ(GetFileProperties(TFilePropertieName::Subtitles, fp).SubtitleName,
              QStringLiteral("Advanced SubStation Alpha(ASS)"));

    // Unknown names change nothing.
    TFileProperties unknown = fp;
    // A short name is not one of the known full names. The whole struct is compared, so no other
    // field may change either.
    unknown.SubtitleName = QStringLiteral("srt");
    EXPECT_EQ(GetFileProperties(TFilePropertieName::SubtitleName, unknown), unknown);
}

} // namespace
