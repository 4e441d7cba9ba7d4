// The bilingual model on small documents: the document status in both forms
// with its thresholds, the part extraction, the pair test of the
// double-entry form, the tidying of style resets and the style test.
#include "bilingual/DoubleLanguageStatus.h"
#include "core/ChineseText.h"
#include "core/Document.h"
#include "core/TimeCode.h"

#include "common/TestSupport.h"
#include "common/TestText.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Gives a 900 ms time line starting on a whole second: 2 runs from 2000 to 2900 ms. Two rows with
// the same second get the same string, which is how the tests build pairs, and rows on
// neighbouring seconds do not overlap.
QString Line(int Second)
{
    return MsToTimeStr(Second * 1000) + kTimeLineArrow + MsToTimeStr(Second * 1000 + 900);
}

// One entry per pair {second of its time line, text}.
struct Row {
    // A negative second stands for the null time line. Second 0 is an ordinary time line, since it
    // still ends at 900 ms.
    int second;
    const char* text;
};

// Splits the rows into the parallel lists SetEntries takes, one text, one time line and one prefix
// per row, so row i becomes entry i and the indexes in the tests can be read off the tables.
std::unique_ptr<Document> MakeDocument(const std::vector<Row>& Rows)
{
    QStringList texts, times;
    for (const Row& r : Rows) {
        texts << U(r.text);
        times << (r.second < 0 ? QStringLiteral("00:00:00,000 --> 00:00:00,000") : Line(r.second));
    }
    auto doc = std::make_unique<Document>();
    doc->SetEntries(texts, times, QStringList(texts.size(), kDialoguePrefix));
    doc->SubTitleFileProperties.Subtitles = SubtitleKind::Srt;
    return doc;
}

// Runs both status functions on the same documents, so a document in one form also shows what the
// other function makes of it.
TEST(DoubleLanguageStatusTest, DocumentStatusInBothFormsOnSmallBilingualDocuments)
{
    const struct {
        const char* name;
        std::vector<Row> rows;
        // The first flag says whether the document counts as bilingual, the second whether Chinese
        // is on top. They are independent: three plain Chinese entries give {false, true}. In the
        // mixed case 3 of 5 entries have one language, 75 per cent of 4, so the single form fails,
        // while 3 start with Chinese, also 75 per cent, so the second flag is set. Its one pair
        // makes only 25 per cent for the double form.
        TDoubleLanguage single, twoEntries;
    } cases[] = {
        {"single-entry, Chinese on top",
         {{1, "你好\\NHello"}, {2, "再见\\NBye"}, {3, "谢谢\\NThanks"}},
         {true, true},
         {false, false}},
        {"single-entry, foreign on top",
         {{1, "Hello\\N你好"}, {2, "Bye\\N再见"}, {3, "Thanks\\N谢谢"}},
         {true, false},
         {false, false}},
        {"double-entry, Chinese on top (the foreign entry first)",
         {{1, "Hello"}, {1, "你好"}, {2, "Bye"}, {2, "再见"}},
         {false, false},
         {true, true}},
        {"double-entry, foreign on top",
         {{1, "你好"}, {1, "Hello"}, {2, "再见"}, {2, "Bye"}},
         {false, false},
         {true, false}},
        {"mixed: two bilingual entries, one pair, two plain",
         {{1, "你好\\NHello"}, {2, "再见\\NBye"}, {3, "Thanks"}, {3, "谢谢"}, {4, "Alone"}},
         {false, true},
         {false, false}},
        {"neither", {{1, "你好"}, {2, "再见"}, {3, "谢谢"}}, {false, true}, {false, false}},
        {"one entry", {{1, "你好\\NHello"}}, {false, false}, {false, false}},
        {"two entries sharing one time line", {{1, "English"}, {1, "中文"}}, {false, true}, {true, true}},
        {"two Chinese entries on one time line", {{1, "中文"}, {1, "汉字"}}, {false, true}, {true, false}},
    };
    // Two Chinese entries on one time line still give {true, false} in the double form: the
    // document status counts the shared time line, while the test of a single pair further down
    // also wants two different languages.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto doc = MakeDocument(c.rows);
        EXPECT_EQ(GetDoubleLanguageStatus(*doc), c.single);
        EXPECT_EQ(GetDoubleLanguageStatusD(*doc), c.twoEntries);
    }
}

// The thresholds count against the number of entries less one.
TEST(DoubleLanguageStatusTest, ThresholdsCountAgainstTheEntriesLessOne)
{
    // 11 entries: 4 of one language make 40 per cent of 10 (not bilingual),
    // 3 make 30 (bilingual); 8 with Chinese first make 80 (> 70), 7 make 70.
    const struct {
        // Counted from entry 0, like chineseFirst, so the two ranges overlap. With 3 and 8,
        // entries 0 to 2 are plain Chinese, 3 to 7 have Chinese above English and 8 to 10 English
        // above Chinese. The plain Chinese entries therefore belong to the 8.
        int oneLanguage;
        int chineseFirst;
        TDoubleLanguage expected;
    } single[] = {
        {4, 8, {false, true}},
        {3, 8, {true, true}},
        {3, 7, {true, false}},
    };
    for (const auto& c : single) {
        // Puts both counts into one number for the failure message: 4 and 8 show as 408.
        SCOPED_TRACE(c.oneLanguage * 100 + c.chineseFirst);
        std::vector<Row> rows;
        for (int i = 0; i < 11; ++i) {
            const bool plain = i < c.oneLanguage;
            const bool chineseFirst = i < c.chineseFirst;
            rows.push_back({i, plain ? (chineseFirst ? "中文" : "English")
                                     : (chineseFirst ? "中文\\NEnglish" : "English\\N中文")});
        }
        EXPECT_EQ(GetDoubleLanguageStatus(*MakeDocument(rows)), c.expected);
    }

    // 21 entries: 7 pairs make 35 per cent of 20 (not more than 35), 8 make
    // 40. Each pair is foreign first, so both flags move together.
    for (const int pairs : {7, 8}) {
        SCOPED_TRACE(pairs);
        std::vector<Row> rows;
        // The two rows of a pair share second p, and p differs from pair to pair, so the number of
        // shared time lines is exactly the number of pairs.
        for (int p = 0; p < pairs; ++p) {
            rows.push_back({p, "English"});
            rows.push_back({p, "中文"});
        }
        // Fills up to 21 entries so that the divisor stays 20 for both counts. The second grows
        // with the size, from 114 to 120 after 7 pairs, so no filler shares a time line with
        // another row and adds a pair.
        while (rows.size() < 21)
            rows.push_back({100 + int(rows.size()), "Alone"});
        const TDoubleLanguage expected{pairs == 8, pairs == 8};
        EXPECT_EQ(GetDoubleLanguageStatusD(*MakeDocument(rows)), expected);
    }

    // Three entries on one time line are three pairs.
    EXPECT_EQ(GetDoubleLanguageStatusD(*MakeDocument(
                  {{1, "A"}, {1, "B"}, {1, "C"}, {2, "D"}, {3, "E"}, {4, "F"}, {5, "G"}, {6, "H"}})),
              (TDoubleLanguage{true, true}));
}

// Both entries show the same text at half width and differ only in their horizontal position, as a
// side-by-side 3D picture needs. They share a time line, and one pair among two entries would be
// 100 per cent, so without an exception for this shape the document would pass as bilingual.
TEST(DoubleLanguageStatusTest, A3dPairIsNoBilingualPair)
{
    const auto doc = MakeDocument({{1, "{\\fscx50\\pos(96,250)}Hi"}, {1, "{\\fscx50\\pos(288,250)}Hi"}});
    EXPECT_FALSE(GetDoubleLanguageStatusD(*doc).IsDoubleLanguage);
    // The index is passed by reference and is also a result, so a refused pair has to leave it as
    // it was.
    int index = 0;
    EXPECT_FALSE(IsDoubleLanguageLineD(*doc, index));
    EXPECT_EQ(index, 0);
}

// Where no line tells the languages apart, an entry can still be split if its upper and lower
// halves say the same. The comparison passes over override tags, outer blanks and case, but the
// parts come back with these intact, as the Hi and HI case shows.
TEST(DoubleLanguageStatusTest, PartsOfAnEntryWithTheEqualHalvesRule)
{
    const struct {
        const char* text;
        // The status of the whole document, handed in with the text. The equal-halves rule applies
        // only if the first flag is set, and the second flag decides which half is the Chinese
        // part: Hello above hello gives Hello for {true, true} and hello for {true, false}.
        TDoubleLanguage dl;
        const char* chinese;
        const char* foreign;
    } cases[] = {
        {"中文\\NEnglish", {true, true}, "中文", "English"},
        {"中文\\N\\NEnglish", {true, true}, "中文\\N", "\\NEnglish"},
        {"中文\\Nこんにちは", {true, true}, "中文", "こんにちは"},
        // A foreign line written for both languages.
        {"Hello\\Nhello", {true, true}, "Hello", "hello"},
        {"Hello\\Nhello", {true, false}, "hello", "Hello"},
        {"{\\i1}Hi\\N{\\b1}HI ", {true, true}, "{\\i1}Hi", "{\\b1}HI "},
        {"A\\NB\\NA\\NB", {true, true}, "A\\NB", "A\\NB"},
        // Halves that differ, or a document that is not bilingual.
        {"Hello\\NWorld", {true, true}, "", "Hello\\NWorld"},
        {"A\\NB\\NA", {true, true}, "", "A\\NB\\NA"},
        {"Hello\\Nhello", {false, true}, "", "Hello\\Nhello"},
    };
    // An entry that cannot be split goes whole to the foreign part and leaves the Chinese part
    // empty. A, B, A has three lines and so no equal halves. In the case with a blank line between
    // the languages, each part keeps one of the two breaks.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = U(c.text);
        EXPECT_EQ(GetChineseSubtitle(text, c.dl), U(c.chinese));
        EXPECT_EQ(GetNotChineseSubtitle(text, c.dl), U(c.foreign));
    }
    EXPECT_TRUE(IsDoubleLanguageLine(U("中文\\NEnglish"), {true, true}));
    EXPECT_TRUE(IsDoubleLanguageLine(U("Hello\\Nhello"), {true, true}));
    // The same text passes one line above; only the document status has changed.
    EXPECT_FALSE(IsDoubleLanguageLine(U("Hello\\Nhello"), {false, false}));
    EXPECT_FALSE(IsDoubleLanguageLine(U("中文\\N汉字"), {true, true}));
}

// The brackets are the sole sign of Chinese in the upper line, so the setting alone decides
// between {true, true} and {false, false}.
TEST(DoubleLanguageStatusTest, FullWidthPunctuationCountsAsChineseOnlyWhileNotIgnored)
{
    // The setting belongs to no document and would outlast this test, so the old value is kept and
    // put back at the end. The checks between are EXPECTs, which do not leave the function early.
    const bool before = IgnoreFullWidth();
    SetIgnoreFullWidth(false);
    EXPECT_EQ(GetDoubleLanguageStatus(U("（）\\NEnglish")), (TDoubleLanguage{true, true}));
    SetIgnoreFullWidth(true);
    EXPECT_EQ(GetDoubleLanguageStatus(U("（）\\NEnglish")), (TDoubleLanguage{false, false}));
    SetIgnoreFullWidth(before);
}

// A pair needs exactly two entries on one time line, in different languages. The answer depends on
// the side asked from: entry 4 holds only tags and finds no partner, yet entry 5 beside it finds
// entry 4.
TEST(DoubleLanguageStatusTest, PairsOfTheDoubleEntryForm)
{
    const auto doc = MakeDocument({
        {1, "English"},                  // 0: partner 1
        {1, "中文"},                     // 1: partner 0
        {2, "中文\\Nこんにちは"},        // 2: a kana line makes the entry foreign
        {2, "Hello"},                    // 3
        {3, "{\\pos(1,1)}"},             // 4: tags only
        {3, "中文"},                     // 5: partner 4
        {4, "中文"},                     // 6: the same language
        {4, "汉字"},                     // 7
        {5, "A"},                        // 8: three on one time line
        {5, "中文"},                     // 9
        {5, "B"},                        // 10
        {6, "中文"},                     // 11: alone
        {-1, "English"},                 // 12: a null time line still pairs
        {-1, "中文"},                    // 13
    });
    const struct {
        int index;
        bool pair;
        // The expected index after the call: the other entry of the pair, or the entry's own index
        // where there is no pair.
        int partner;
    } cases[] = {
        {0, true, 1}, {1, true, 0}, {2, false, 2}, {3, false, 3}, {4, false, 4}, {5, true, 4},
        {6, false, 6}, {7, false, 7}, {8, false, 8}, {9, false, 9}, {11, false, 11}, {12, true, 13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        // A copy, because the call overwrites it with the partner.
        int index = c.index;
        EXPECT_EQ(IsDoubleLanguageLineD(*doc, index), c.pair);
        EXPECT_EQ(index, c.partner);
    }
}

// A reset is wanted only where tags of the upper language would run on into the lower one. So
// italics before the break get a plain reset in front of it, a reset to a named style there
// becomes a plain one, and tags that close the text are dropped because nothing follows them. Tags
// that open the lower line stay.
TEST(DoubleLanguageStatusTest, StyleResetsAreTidiedAfterPartsAreJoined)
{
    const struct {
        const char* text;
        const char* tidied;
    } cases[] = {
        {"中文\\NEnglish", "中文\\NEnglish"},
        {"{\\i1}中文\\NEnglish", "{\\i1}中文{\\r}\\NEnglish"},
        {"{\\i1}中文{\\rSign}\\NEnglish{\\b0}", "{\\i1}中文{\\r}\\NEnglish"},
        {"中文\\N{\\rSign}English", "中文\\N{\\rSign}English"},
        {"{\\an8}Hello\\N中文", "{\\an8}Hello{\\r}\\N中文"},
        {"{\\i1}Only{\\r}", "{\\i1}Only"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DisposeRcmd(U(c.text)), U(c.tidied));
    }
}

TEST(DoubleLanguageStatusTest, StyleExistsOnlyForADefinedNameWithItsCase)
{
    const auto doc = MakeDocument({{1, "x"}});
    // The Format line puts Name in the first column, so the defined styles are Default and Sign.
    doc->SetScriptHeadList({"[Script Info]", "ScriptType: v4.00+", "", "[V4+ Styles]",
                           "Format: Name, Fontname, Fontsize",
                           "Style: Default,Arial,20", "Style: Sign,Arial,20"});
    EXPECT_TRUE(StyleExists(*doc, QStringLiteral("Sign")));
    EXPECT_FALSE(StyleExists(*doc, QStringLiteral("sign")));
    EXPECT_FALSE(StyleExists(*doc, QStringLiteral("Other")));
    EXPECT_FALSE(StyleExists(*doc, QString()));
}

} // namespace
