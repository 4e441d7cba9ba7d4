// The entry list's rows (number and time columns, overlap marks, plain and
// code pieces, weight, the 1000-character cut), the refresh values of the
// current entry (caption, time fields, dialogue-field row, tidy text) and
// writing the editor's text back into the entry.
#include "editor/CurrentEntryView.h"
#include "editor/EntryListRows.h"
#include "editor/ItemOverlapIndex.h"
#include "commands/edit/EntryTextApply.h"

#include "common/ReversibleCommand.h"
#include "common/ShippedConverter.h"
#include "common/TestText.h"
#include "core/Document.h"
#include "core/TimeCode.h"
#include "core/UndoRecorder.h"
#include "script/DialogFields.h"
#include "script/TagFolding.h"
#include "bilingual/AutoS2T.h"
#include "editor/Editor.h"
#include "shell/Composition.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace {

// Gives the document one entry per text, each with the default dialogue line, so tests state texts
// and times only. Texts and Times must pair up one to one. The ASSERT leaves this helper alone,
// not the calling test, so after a failed fill the test still runs on and reports further
// failures.
void Fill(Document& Doc, const QStringList& Texts, const QStringList& Times)
{
    QStringList dialogs;
    for (int i = 0; i < Texts.size(); ++i)
        dialogs << kAssDefaultDialog;
    ASSERT_TRUE(Doc.SetEntries(Texts, Times, dialogs));
}

// The colours are chosen so that a mix shows: kFont | kCode is 0xFF1010, which equals neither of
// its parts.
constexpr quint32 kFont = 0x101010;
constexpr quint32 kSelText = 0xF0F0F0;
constexpr quint32 kCode = 0xFF0000;

// Takes a snapshot of the current entry and of whether it overlaps anything. It goes stale when
// the selection or a time line changes, so the tests build a new one for each row they compose.
EntryRowContext Context(const Document& Doc, bool Selected = false)
{
    EntryRowContext c;
    c.Current = Doc.Selection.ItemIndex();
    c.ItemIndexOverlap = GetItemIndexOverlap(Doc);
    c.Selected = Selected;
    c.FontColor = kFont;
    c.SelectedTextColor = kSelText;
    return c;
}

TEST(EntryListRows, NumberColumnIsRightAlignedToTheDigitCount)
{
    // The index counts from zero and the text from one. For index 4 of 100 the count has three
    // digits, so "5" is padded to "  5", and one space on each side gives "   5 ".
    const struct {
        int index, count;
        const char* expected;
    } cases[] = {
        {4, 100, "   5 "}, {4, 9, " 5 "}, {99, 100, " 100 "}, {0, 10, "  1 "}, {9, 10, " 10 "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EntryNumberText(c.index, c.count), QString::fromLatin1(c.expected))
            << c.index << " of " << c.count;
}

TEST(EntryListRows, RowTextIsCutAtThousandCharactersAndShowsBreaks)
{
    // Exactly 1000 characters is still within the limit and comes back whole.
    const QString exact = QString(1000, u'a');
    EXPECT_EQ(RowText(exact), exact);
    // 996 + 9 = 1005 characters: the first 1000 end in "bcde", and the last five, "fghij", follow
    // the dots.
    const QString longer = QString(996, u'a') + QStringLiteral("bcdefghij");
    ASSERT_EQ(longer.size(), 1005);
    EXPECT_EQ(RowText(longer), QString(996, u'a') + QStringLiteral("bcde...fghij"));
    // The upper-case \N turns into the bar; the lower-case \n stays as typed.
    EXPECT_EQ(RowText(QStringLiteral("甲\\N乙\\nC")), QStringLiteral("甲║乙\\nC"));
    // Never half of a character outside the basic plane: both cuts give up
    // the character they would halve.
    const QString emoji = QString(999, u'a') + QStringLiteral("😀bc😀wxyz");
    // Sizes count UTF-16 units, two for each emoji: 999 + 2 + 2 + 2 + 4 = 1009. A cut at 1000
    // would split the first emoji, so the head stops at 999; the last five units would begin with
    // half of the second, so the tail keeps four.
    ASSERT_EQ(emoji.size(), 1009);
    EXPECT_EQ(RowText(emoji), QString(999, u'a') + QStringLiteral("...wxyz"));
}

TEST(EntryListRows, CodeSegments)
{
    // Adjacent blocks stay separate segments, and angle-bracket tags count as codes too. Drawing
    // commands after {\p1} belong to the code segment up to the next block, since they are not
    // readable text. An empty text yields no segment at all.
    const struct {
        const char16_t* text;
        QStringList segments;
    } cases[] = {
        {u"{\\b1}Hi", {"{\\b1}", "Hi"}},
        {u"Hi{\\i1}there{\\i0}", {"Hi", "{\\i1}", "there", "{\\i0}"}},
        {u"<i>Hi</i>", {"<i>", "Hi", "</i>"}},
        {u"{\\p1}m 0 0 l 9 9{\\p0}Hi", {"{\\p1}m 0 0 l 9 9", "{\\p0}", "Hi"}},
        {u"{\\b1}{\\i1}x", {"{\\b1}", "{\\i1}", "x"}},
        {u"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CodeSegments(QString::fromUtf16(c.text)), c.segments)
            << QString::fromUtf16(c.text).toStdString();
}

TEST(EntryListRows, PlainAndCodeDrawing)
{
    Document doc;
    // The two times lie apart, so no overlap mark mixes into the colours checked below.
    Fill(doc, {QStringLiteral("{\\b1}Hi"), QStringLiteral("plain")}, {TimeLine(0, 1000), TimeLine(2000, 3000)});
    doc.Selection.SetItemIndex(1);

    EntryListOptions hidden;
    hidden.ViewScriptCmd = false;
    EntryRow row = ComposeEntryRow(doc, 0, hidden, Context(doc));
    EXPECT_TRUE(row.Plain);
    ASSERT_EQ(row.Pieces.size(), 1);
    EXPECT_EQ(row.Pieces[0].Text, QStringLiteral("Hi"));
    EXPECT_EQ(row.Pieces[0].Color, kFont);

    // Relies on ViewScriptCmd being on by default; only the code colour is set here.
    EntryListOptions shown;
    shown.ViewScriptColor = kCode;
    row = ComposeEntryRow(doc, 0, shown, Context(doc));
    EXPECT_FALSE(row.Plain);
    ASSERT_EQ(row.Pieces.size(), 2);
    EXPECT_EQ(row.Pieces[0].Text, QStringLiteral("{\\b1}"));
    // A code piece gets the font colour OR-ed with the code colour, 0x101010 | 0xFF0000 =
    // 0xFF1010, while the text beside it keeps the plain font colour.
    EXPECT_EQ(row.Pieces[0].Color, kFont | kCode);
    EXPECT_TRUE(row.Pieces[0].Code);
    EXPECT_EQ(row.Pieces[1].Text, QStringLiteral("Hi"));
    EXPECT_EQ(row.Pieces[1].Color, kFont);

    // Selected rows draw every segment with white mixed in.
    row = ComposeEntryRow(doc, 0, shown, Context(doc, true));
    EXPECT_EQ(row.Pieces[0].Color, 0xFFFFFFu);
    EXPECT_EQ(row.Pieces[1].Color, 0xFFFFFFu);
    // A text without codes is drawn plain even with codes shown.
    row = ComposeEntryRow(doc, 1, shown, Context(doc, true));
    EXPECT_TRUE(row.Plain);
    EXPECT_EQ(row.Pieces[0].Color, kSelText);
    EXPECT_EQ(row.NumberTimeColor, kSelText);
}

TEST(EntryListRows, CurrentEntryWeight)
{
    Document doc;
    Fill(doc, {QStringLiteral("a"), QStringLiteral("{\\i1}b")}, {TimeLine(0, 1000), TimeLine(2000, 3000)});
    // IndexBold affects the current entry alone. Drawn plain, that row takes the opposite of the
    // list's weight, so it turns normal in a bold list. Drawn with codes, it can gain bold but
    // does not lose it. Other rows follow the list's weight.
    const struct {
        int current, index;
        bool indexBold, listBold, expected;
    } cases[] = {
        {0, 0, true, false, true},   // plain: the other weight
        {0, 0, true, true, false},
        {0, 0, false, false, false},
        {1, 0, true, false, false},  // not the current entry
        {1, 0, true, true, true},
        {1, 1, true, false, true},   // codes: bold added
        {1, 1, true, true, true},
        {0, 1, true, false, false},
    };
    for (const auto& c : cases) {
        doc.Selection.SetItemIndex(c.current);
        EntryListOptions o;
        o.IndexBold = c.indexBold;
        // Built after SetItemIndex, because Context copies the current index.
        EntryRowContext ctx = Context(doc);
        ctx.ListFontBold = c.listBold;
        EXPECT_EQ(ComposeEntryRow(doc, c.index, o, ctx).Bold, c.expected)
            << "current " << c.current << " row " << c.index << " list bold " << c.listBold;
    }
}

TEST(EntryListRows, NumberTimeAndNullPattern)
{
    Document doc;
    // Entry 1 starts and ends at 5000, and that zero length is what makes it a null line here.
    Fill(doc, {QStringLiteral("a"), QStringLiteral("b")}, {TimeLine(0, 1000), TimeLine(5000, 5000)});
    doc.Selection.SetItemIndex(0);
    EntryListOptions o;
    EntryRow row = ComposeEntryRow(doc, 1, o, Context(doc));
    EXPECT_EQ(row.Number, QStringLiteral(" 2 "));
    EXPECT_EQ(row.Time, QLatin1Char(' ') + kNullTimePattern + QLatin1Char(' '));
    // As long as a real line: 12 characters for each time and 5 for the arrow with its spaces, so
    // the column keeps its width when the pattern stands in.
    EXPECT_EQ(kNullTimePattern.size(), 29);
    o.ViewNullTime = false;
    row = ComposeEntryRow(doc, 1, o, Context(doc));
    EXPECT_EQ(row.Time, QLatin1Char(' ') + TimeLine(5000, 5000) + QLatin1Char(' '));
    o.ViewLineNum = false;
    o.ViewTimes = false;
    row = ComposeEntryRow(doc, 1, o, Context(doc));
    // A hidden column is an empty string, without the spaces that normally surround it.
    EXPECT_TRUE(row.Number.isEmpty());
    EXPECT_TRUE(row.Time.isEmpty());
}

TEST(EntryListRows, OverlapMarks)
{
    // 0 current; 1 the same line; 2 touches 0; 3 overlaps 0; 4 a null line
    // inside 0; 5 far away.
    Document doc;
    Fill(doc, {"a", "b", "c", "d", "e", "f"},
         {TimeLine(1000, 3000), TimeLine(1000, 3000), TimeLine(3000, 4000), TimeLine(2500, 5000),
          TimeLine(2500, 2000), TimeLine(9000, 9500)});
    doc.Selection.SetItemIndex(0);
    ASSERT_TRUE(GetItemIndexOverlap(doc));
    EntryListOptions o;
    o.ViewScriptColor = kCode;
    // Entry 0 is marked along with those it overlaps. Entry 2 starts at 3000, just where entry 0
    // ends, and sharing a boundary does not count; entry 3 starts at 2500 and shares 500 ms.
    const bool expected[] = {true, true, false, true, false, false};
    for (int i = 0; i < 6; ++i) {
        const EntryRow row = ComposeEntryRow(doc, i, o, Context(doc));
        EXPECT_EQ(row.OverlapMarked, expected[i]) << "row " << i;
        EXPECT_EQ(row.NumberTimeColor, expected[i] ? (kFont | kCode) : kFont) << "row " << i;
    }
    // The null line (it ends before it starts) is marked once it shows its digits.
    o.ViewNullTime = false;
    EXPECT_TRUE(ComposeEntryRow(doc, 4, o, Context(doc)).OverlapMarked);
    o.ViewNullTime = true;
    // Marks off.
    o.ViewOverlap = false;
    EXPECT_FALSE(ComposeEntryRow(doc, 1, o, Context(doc)).OverlapMarked);
    o.ViewOverlap = true;
    // The current entry overlaps nothing: nothing is marked, itself included.
    doc.Selection.SetItemIndex(5);
    EXPECT_FALSE(GetItemIndexOverlap(doc));
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(ComposeEntryRow(doc, i, o, Context(doc)).OverlapMarked) << "row " << i;
    // A touching pair overlaps nothing.
    doc.Selection.SetItemIndex(2);
    EXPECT_TRUE(GetItemIndexOverlap(doc)); // entry 3 starts before it ends
    Document two;
    Fill(two, {"a", "b"}, {TimeLine(0, 1000), TimeLine(1000, 2000)});
    two.Selection.SetItemIndex(1);
    EXPECT_FALSE(GetItemIndexOverlap(two));
    // With no entries there is nothing current, and the answer is plain false.
    Document none;
    EXPECT_FALSE(GetItemIndexOverlap(none));
}

// The index gives the full pass's answer for every entry: documents in and
// out of time order, same lines, touching, empty and reversed lines, times in
// other spellings; and again after the time lines change.
TEST(EntryListRows, TheOverlapIndexAnswersAsTheFullPass)
{
    // The list of odd spellings must stay last: documents.last() below takes it as the pool for
    // the random documents.
    QList<QStringList> documents = {
        {TimeLine(1000, 3000), TimeLine(1000, 3000), TimeLine(3000, 4000), TimeLine(2500, 5000), TimeLine(2500, 2000),
         TimeLine(9000, 9500)},
        {TimeLine(0, 1000), TimeLine(1000, 2000)},
        {TimeLine(5000, 6000), TimeLine(0, 1000), TimeLine(500, 5500)},
        {TimeLine(3000, 1000), TimeLine(3000, 1000), TimeLine(0, 500)},
        {TimeLine(700, 700), TimeLine(700, 700)},
        {TimeLine(0, 900), TimeLine(2000, 1000), TimeLine(1500, 1800)},
        {kNullTimePattern, QStringLiteral("junk"), kBlankTimeLine, TimeLine(0, 1000),
         QStringLiteral("0:00:00,500 --> 0:00:01,500"), QStringLiteral("00:00:00,5 --> 00:00:00,9")},
    };
    // And documents made at random of all of these.
    const QStringList odd = documents.last();
    // The fixed seed makes each run build the same documents, so a failure can be repeated. The
    // remainder is used instead of a standard distribution, whose results may differ between
    // library implementations.
    std::mt19937 random(7);
    const auto pick = [&random](int N) { return int(random() % unsigned(N)); };
    for (int d = 0; d < 40; ++d) {
        QStringList times;
        for (int i = 0; i < 25; ++i) {
            // Starts run from 0 to 9750 and lengths from -500 to 2250, both in steps of 250. The
            // coarse grid makes equal, touching, empty and reversed lines frequent.
            const int start = pick(40) * 250, length = pick(12) * 250 - 500;
            // About one line in twenty comes from the odd spellings.
            times << (pick(20) == 0 ? odd[pick(int(odd.size()))] : TimeLine(start, start + length));
        }
        documents << times;
    }
    for (int d = 0; d < documents.size(); ++d) {
        SCOPED_TRACE("document " + std::to_string(d));
        const QStringList& times = documents[d];
        Document doc;
        Fill(doc, QStringList(times.size(), QStringLiteral("t")), times);
        ItemOverlapIndex index(doc);
        // Makes each entry current in turn and compares the index with the full pass. Built is
        // checked at the end, so moving the selection must not leave the index unbuilt.
        const auto every = [&](const char* When) {
            for (int i = 0; i < doc.Count(); ++i) {
                doc.Selection.SetItemIndex(i);
                EXPECT_EQ(index.ItemIndexOverlap(), GetItemIndexOverlap(doc))
                    << When << ": entry " << i << " " << doc.TimeList()[i].toStdString();
            }
            EXPECT_TRUE(index.Built());
        };
        every("built");
        // Entry 0 takes the line of the last one.
        ASSERT_TRUE(doc.SetTimeLine(0, times.last()));
        EXPECT_FALSE(index.Built());
        every("after a change");
    }
}

TEST(EntryListRows, TimeLinesOverlapAgreesWithTheOverlapLength)
{
    // Each line is paired with each, itself included and in both orders. For example, 0-1000 and
    // 500-1500 share 500 ms and overlap, while 0-1000 and 1000-2000 share nothing.
    const QStringList lines = {TimeLine(0, 1000),    TimeLine(1000, 2000), TimeLine(500, 1500),
                               TimeLine(0, 1000),    TimeLine(2000, 1000), TimeLine(700, 700),
                               kNullTimePattern, QStringLiteral("junk"), kBlankTimeLine};
    for (const QString& a : lines)
        for (const QString& b : lines)
            EXPECT_EQ(TimeLinesOverlap(a, b), TimeLineOverlapMs(a, b) > 0)
                << a.toStdString() << " / " << b.toStdString();
}

TEST(EntryListRows, OptionsFromTheActionTable)
{
    ActionTable table;
    // One record is reused for both actions, so the table has to keep a copy: the first must still
    // read unchecked after this one is changed.
    Action a;
    a.Name = QStringLiteral("Action_ViewLineNum");
    a.Checked = false;
    table.Add(a);
    a.Name = QStringLiteral("Action_StatusBarHint");
    a.Checked = true;
    table.Add(a);
    EntryListOptions base;
    // Differs from the default, so the check below can tell the base value from a freshly made set
    // of options.
    base.ViewTimes = false;
    const EntryListOptions o = ReadEntryListOptions(table, base);
    EXPECT_FALSE(o.ViewLineNum);
    EXPECT_TRUE(o.StatusBarHint);
    EXPECT_FALSE(o.ViewTimes); // no such record: the base value
    EXPECT_TRUE(o.ViewScriptCmd);
}

TEST(CurrentEntryView, Caption)
{
    // The index passed in counts from zero and the caption from one, so 4 reads as the fifth
    // entry.
    EXPECT_EQ(TextViewCaption(4, 2, 120), QStringLiteral(" 字幕浏览(本条为第5条 所选2条 共120条)"));
    EXPECT_EQ(TextViewCaption(0, 1, 1), QStringLiteral(" 字幕浏览(本条为第1条 所选1条 共1条)"));

    Document doc;
    Fill(doc, {QStringLiteral("only")}, {TimeLine(0, 1000)});
    doc.Selection.SetItemIndex(0);
    doc.Selection.SetSelected(0, true);
    EXPECT_EQ(LoadCurrentEntry(doc).Caption, QStringLiteral(" 字幕浏览(本条为第1条 所选1条 共1条)"));

    // In the traditional interface the whole caption is converted.
    InterfaceLanguage lang(&testsupport::Shipped());
    lang.SetLanguage(0x0404);
    lang.Install();
    const QString caption = LoadCurrentEntry(doc).Caption;
    EXPECT_TRUE(caption.startsWith(QStringLiteral(" 字幕瀏覽"))) << caption.toStdString();
    EXPECT_TRUE(caption.endsWith(QStringLiteral("共1條)"))) << caption.toStdString();
    EXPECT_FALSE(caption.contains(QStringLiteral("条")));
}

TEST(CurrentEntryView, DialogGridRow)
{
    // The cells are style, layer, the three margins, name and effect; the two times are left out.
    // Margins are padded to four digits, so 12 becomes "0012". The older "Marked=0" form gives
    // layer "0", and an empty line still yields all seven cells.
    const struct {
        const char* dialog;
        QStringList row;
    } cases[] = {
        {"Dialogue: 0,0:00:00.00,0:00:00.00,Default,,0000,0000,0000,",
         {"Default", "0", "0000", "0000", "0000", "", ""}},
        {"Dialogue: 3,0:00:01.00,0:00:02.00,Sign,Bob,12,0,7,Scroll up",
         {"Sign", "3", "0012", "0000", "0007", "Bob", "Scroll up"}},
        {"Dialogue: Marked=0,0:00:00.00,0:00:00.00,Default,NTP,0,0,0,!Effect",
         {"Default", "0", "0000", "0000", "0000", "NTP", "!Effect"}},
        {"", {"", "0", "0000", "0000", "0000", "", ""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DialogGridRow(QString::fromLatin1(c.dialog)), c.row) << c.dialog;
}

TEST(CurrentEntryView, LoadShowsTheTextTidyAndFillsTheFields)
{
    Document doc;
    Fill(doc, {QStringLiteral("a"), QStringLiteral("\\N  第一行 \\N\\N 二 \\N")},
         {TimeLine(0, 1000), TimeLine(61000, 63500)});
    doc.Selection.SetItemIndex(1);
    int changed = 0;
    // Connected after the fill, so the counter sees only changes made by loading.
    QObject::connect(&doc, &Document::EntriesChanged, [&](int, int, EntryList) { ++changed; });
    const CurrentEntryView v = LoadCurrentEntry(doc);
    EXPECT_FALSE(v.Empty);
    EXPECT_EQ(v.Index, 1);
    // Breaks at both ends and spaces around each line go, but the empty line in the middle stays.
    EXPECT_EQ(v.EntryText, QStringLiteral("第一行\\N\\N二"));
    // Loading only reads: the document keeps the text until an edit is applied.
    EXPECT_EQ(doc.Items()[1], QStringLiteral("\\N  第一行 \\N\\N 二 \\N"));
    EXPECT_EQ(changed, 0);
    // The same tidy text with each \N as a real line break.
    EXPECT_EQ(v.EditorText, QStringLiteral("第一行\n\n二"));
    EXPECT_EQ(v.FromTime, QStringLiteral("00:01:01,000"));
    EXPECT_EQ(v.ToTime, QStringLiteral("00:01:03,500"));
    EXPECT_EQ(v.Duration, QStringLiteral("00:00:02,500"));
    EXPECT_EQ(v.GridRow.size(), 7);

    // A negative duration shows as a time before midnight.
    doc.SetTimeLine(1, TimeLine(2000, 1000));
    // 1000 - 2000 is -1000 ms, which wraps around a day of 24 hours to 23:59:59,000.
    EXPECT_EQ(LoadCurrentEntry(doc).Duration, QStringLiteral("23:59:59,000"));

    Document empty;
    EXPECT_TRUE(LoadCurrentEntry(empty).Empty);
}

TEST(CurrentEntryView, TheFollowerKeepsTheLoadedEntryAndSaysWhenToReload)
{
    Document doc;
    CurrentEntryFollower views(doc);
    int reloads = 0;
    int due = 0;
    QObject::connect(&views, &CurrentEntryFollower::Reload, [&] { ++reloads; });
    QObject::connect(&views, &CurrentEntryFollower::PendingEditDue, [&] {
        ++due;
        // Sent while the loaded entry is still current.
        EXPECT_EQ(views.Loaded(), doc.Selection.ItemIndex());
    });
    Fill(doc, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")},
         {TimeLine(0, 1000), TimeLine(2000, 3000), TimeLine(4000, 5000)});
    doc.Selection.SetItemIndex(1);
    ASSERT_EQ(views.Loaded(), 1);
    // The fill and the move to entry 1 together raise the notice exactly once.
    ASSERT_EQ(due, 1);

    // The steps share one document and each starts where the last one stopped, so their order
    // matters. The loaded index goes 1, 1, 2 after the insertion, 3 after the lock, then 2 once
    // the last of four entries is deleted, and stays 2 when three new entries replace the old.
    const struct {
        const char* name;
        std::function<void()> act;
        int loaded; // the entry shown afterwards
        int reloads;
        bool intact;
    } cases[] = {
        {"another entry's text", [&] { doc.SetItem(0, QStringLiteral("x")); }, 1, 0, true},
        {"the loaded entry's time", [&] { doc.SetTimeLine(1, TimeLine(2000, 3500)); }, 1, 1, true},
        {"an entry inserted before it", [&] { doc.InsertEntry(0, QStringLiteral("n"), TimeLine(0, 1), QString()); }, 2, 1,
         true},
        {"under the lock, once at the release",
         [&] {
             // While the lock lives, the follower stays on entry 2 though the selection moves to 0
             // and then 3. Its destructor at the end of this block releases it, and both moves and
             // the rewrite end in a single reload.
             EntryListLock lock(doc.Selection);
             doc.SetItem(2, QStringLiteral("b2"));
             EXPECT_FALSE(views.LoadedIntact()) << "rewritten meanwhile";
             doc.Selection.SetItemIndex(0);
             doc.Selection.SetItemIndex(3);
             EXPECT_EQ(views.Loaded(), 2);
         },
         3, 1, true},
        {"the loaded entry removed", [&] { doc.DeleteEntry(3); }, 2, 1, true},
        {"the entries replaced", [&] { doc.SetItems({"p", "q", "r"}); }, 2, 1, true},
    };
    for (const auto& c : cases) {
        reloads = 0;
        c.act();
        EXPECT_EQ(views.Loaded(), c.loaded) << c.name;
        EXPECT_EQ(views.Loaded(), doc.Selection.ItemIndex()) << c.name;
        EXPECT_EQ(reloads, c.reloads) << c.name;
        EXPECT_EQ(views.LoadedIntact(), c.intact) << c.name;
    }
}

// An editor with two entries: the first holds two code blocks for folding and is current, the
// second is plain text. If the setup fails fatally, the test body is not run.
class EntryTextApplyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ed = std::make_unique<ComposedEditor>(dir.path());
        Fill(ed->Doc, {QStringLiteral("{\\b1}一{\\i1}二"), QStringLiteral("x")},
             {TimeLine(0, 1000), TimeLine(2000, 3000)});
        ed->Doc.Selection.SetItemIndex(0);
    }
    // Declared before ed so that it is destroyed after it; the editor's folder thus outlives the
    // editor.
    QTemporaryDir dir;
    std::unique_ptr<Editor> ed;
};

TEST_F(EntryTextApplyTest, FoldedBlocksComeBackInPlace)
{
    FoldList folds;
    // Each code block becomes one placeholder character, and the block itself goes into folds in
    // order of appearance. Applying the edit needs that same list to put them back.
    const QString folded = FoldTags(ed->Doc.Items()[0], false, folds);
    ASSERT_EQ(folded, QString(FoldPlaceholder) + QStringLiteral("一") + FoldPlaceholder + QStringLiteral("二"));
    int refreshes = 0;
    QObject::connect(&ed->EntryViews, &CurrentEntryFollower::Reload, [&] { ++refreshes; });
    // The user typed a line and blank lines at the end.
    const QString edited = folded + QStringLiteral("\n三\n\n  \n");
    testsupport::ExpectReversible(*ed, [&] { EXPECT_TRUE(EditorApplly(*ed, 0, edited, false, folds)); });
    // The typed break becomes \N, and the trailing lines are dropped, including the one holding
    // just spaces.
    EXPECT_EQ(ed->Doc.Items()[0], QStringLiteral("{\\b1}一{\\i1}二\\N三"));
    EXPECT_TRUE(ed->Doc.Selection.Selected(0));
    EXPECT_GE(refreshes, 1);
    EXPECT_EQ(ed->Undo.UndoHint(false), QStringLiteral("撤销 ") + kEditEntryUndoTitle);
}

TEST_F(EntryTextApplyTest, TheEditGoesIntoTheEntryItWasLoadedFrom)
{
    // The editor loaded entry 1; entry 0 is current by the time it applies.
    FoldList none;
    ed->Doc.Selection.SetItemIndex(0);
    // The target index is passed in rather than read from the selection, so entry 0 stays
    // untouched although it is current.
    EXPECT_TRUE(EditorApplly(*ed, 1, QStringLiteral("y typed"), true, none));
    EXPECT_EQ(ed->Doc.Items(), QStringList({QStringLiteral("{\\b1}一{\\i1}二"), QStringLiteral("y typed")}));
    // With two entries, index 2 is past the end: the edit is refused.
    EXPECT_FALSE(EditorApplly(*ed, 2, QStringLiteral("z"), true, none));
}

TEST_F(EntryTextApplyTest, ShownCodesAreStoredAsTyped)
{
    FoldList stale;
    stale.Items << QStringLiteral("{\\u1}");
    EXPECT_TRUE(EditorApplly(*ed, 0, QStringLiteral("{\\b1}A\r\nB"), true, stale));
    EXPECT_EQ(ed->Doc.Items()[0], QStringLiteral("{\\b1}A\\NB"));

    // An edit for a document without entries is refused and does not create one.
    ComposedEditor empty(dir.path());
    EXPECT_FALSE(EditorApplly(empty, 0, QStringLiteral("x"), true, stale));
    EXPECT_EQ(empty.Doc.Count(), 0);
}

// A view told of a change before the index is (it listens to the document
// first) gets the answer of the document as it is now, not of the one the
// index was built for: 合并重叠各条字幕 shrinks the document and the list's
// click handler asked the index of the longer one.
TEST(EntryListRows, TheOverlapIndexAskedBeforeItHearsOfAChangeAnswersForTheNewDocument)
{
    Document doc;
    // Entries 4 and 5 share 6500 to 7000, so the index first answers true for entry 5.
    Fill(doc, QStringList(6, QStringLiteral("t")),
         {TimeLine(0, 1000), TimeLine(500, 1500), TimeLine(2000, 3000), TimeLine(4000, 5000),
          TimeLine(6000, 7000), TimeLine(6500, 7500)});
    // Proves that the handler ran; without it, the comparison inside could be skipped unnoticed.
    bool asked = false;
    ItemOverlapIndex* late = nullptr;
    // Qt calls slots in the order they were connected. Connecting before the index is constructed
    // puts this handler ahead of the index's own, which is why it reaches the index through a
    // pointer filled in later.
    QObject::connect(&doc, &Document::EntriesReset, [&] {
        asked = true;
        EXPECT_EQ(late->ItemIndexOverlap(), GetItemIndexOverlap(doc));
    });
    ItemOverlapIndex index(doc);
    late = &index;
    doc.Selection.SetItemIndex(5);
    index.ItemIndexOverlap();
    EXPECT_TRUE(index.ItemIndexOverlap());
    ASSERT_TRUE(index.Built());
    // Fewer entries, and entry 1 no longer overlaps.
    ASSERT_TRUE(doc.SetEntries({QStringLiteral("a"), QStringLiteral("b")}, {TimeLine(0, 1000), TimeLine(2000, 3000)},
                               {kDialoguePrefix, kDialoguePrefix}));
    EXPECT_TRUE(asked);
    // Asked again after the change has reached the index too, now for an entry that overlaps
    // nothing.
    doc.Selection.SetItemIndex(1);
    EXPECT_EQ(index.ItemIndexOverlap(), GetItemIndexOverlap(doc));
}

} // namespace
