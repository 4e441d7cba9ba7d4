// Simplified/traditional conversion of whole texts: the shipped tables end
// to end, and the phrase-row engine on small tables of its own.
#include "bilingual/ChineseConvert.h"
#include "common/ShippedConverter.h"
#include "core/CodePages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using testsupport::Shipped;

struct ConvCase {
    const char* name;
    const char16_t* in;
    bool delCmd;
    const char16_t* out;
    int cantTrans;
    bool changed;
    bool chinese;
};

void PrintTo(const ConvCase& c, std::ostream* os) { *os << c.name; }

class S2TWCase : public ::testing::TestWithParam<ConvCase> {};

TEST_P(S2TWCase, Converts)
{
    const ConvCase& c = GetParam();
    const TWideTransStr r = Shipped().S2TW(QString::fromUtf16(c.in), c.delCmd);
    EXPECT_EQ(r.WStr, QString::fromUtf16(c.out));
    EXPECT_EQ(r.CantTransNum, c.cantTrans);
    EXPECT_EQ(r.Changed, c.changed);
    EXPECT_EQ(r.IsChinese, c.chinese);
}

INSTANTIATE_TEST_SUITE_P(
    ShippedTables, S2TWCase,
    ::testing::Values(
        ConvCase{"NoChinese", u"Hello", true, u"Hello", 0, false, false},
        ConvCase{"TagKeptAsItIs", u"{\\fn黑体}中国", true, u"{\\fn黑体}中國", 0, true, true},
        ConvCase{"AngleTags", u"<i>这里</i>", true, u"<i>這裡</i>", 0, true, true},
        ConvCase{"BlanksAroundTags", u" {\\b1}中国 ", true, u" {\\b1}中國 ", 0, true, true},
        ConvCase{"DrawingBeforeText", u"{\\p1}m 0 0 l 9 9{\\p0}中国", true,
                 u"{\\p1}m 0 0 l 9 9{\\p0}中國", 0, true, true},
        ConvCase{"Wildcard", u"一出好戏", true, u"一齣好戲", 0, true, true},
        ConvCase{"WildcardTwice", u"这出戏真好，那出老戏也好", true, u"這齣戲真好，那齣老戲也好", 0,
                 true, true},
        ConvCase{"WildcardGapOf20Bytes", u"一出一二三四五六七八九十戏", true,
                 u"一齣一二三四五六七八九十戲", 0, true, true},
        ConvCase{"WildcardGapOver20Bytes", u"一出一二三四五六七八九十百戏", true,
                 u"一出一二三四五六七八九十百戲", 0, true, true},
        ConvCase{"WildcardGapWithBlank", u"一出 好戏", true, u"一出 好戲", 0, true, true},
        ConvCase{"WildcardGapWithComma", u"一出，好戏", true, u"一出，好戲", 0, true, true},
        ConvCase{"WildcardGapWithEllipsis", u"一出…好戏", true, u"一出…好戲", 0, true, true},
        ConvCase{"CurlyQuotes", u"“你好”‘再见’", true, u"「你好」『再見』", 0, true, true},
        ConvCase{"PhraseRowBeatsCharacterRow", u"十海里", true, u"十海里", 0, false, true},
        ConvCase{"ProtectiveRowKeepsPhrase", u"一天后", true, u"一天後", 0, true, true},
        ConvCase{"QuestionMarkStays", u"你好?", true, u"你好?", 0, false, true},
        ConvCase{"NoGbkForm", u"中国ß", true, u"中國ß", 1, true, true},
        ConvCase{"OutsideBasicPlane", u"中国😀好", true, u"中國😀好", 1, true, true},
        ConvCase{"BigFiveStandIn", u"为什么", true, u"為什麼", 0, true, true},
        // "€" is one byte in GBK and two in Big5: the stand-in still lands.
        ConvCase{"BigFiveStandInAfterEuro", u"€为什么", true, u"€為什麼", 0, true, true},
        ConvCase{"TagsConvertedWithoutDelCmd", u"{\\fn黑体}中国", false, u"{\\fn黑體}中國", 0, true,
                 true}));

// Words in running text come out as words: the forms of Taiwan usage, the
// phrases whose traditional form Big5 lacks in their Big5 form, and no row
// that reads a phrase across two words.
TEST(S2TW, WordsOfRunningText)
{
    const struct {
        const char16_t* in;
        const char16_t* out;
    } cases[] = {
        {u"面包、拉面和方便面", u"麵包、拉麵和方便麵"},
        {u"启发式算法", u"啟發式算法"},
        {u"去吃饭的白痴", u"去吃飯的白痴"},
        {u"无法恢复文件描述符", u"無法恢復文件描述符"},
        {u"将返回文件头", u"將返回文件頭"},
        {u"未知的体系结构", u"未知的體系結構"},
        {u"非法的标签名称", u"非法的標籤名稱"},
        {u"恢复命名关系", u"恢復命名關係"},
        {u"参数的数量少于格式串要求", u"參數的數量少於格式串要求"},
        {u"使用无缓冲模式", u"使用無緩衝模式"},
        {u"列表转换", u"列表轉換"},
        {u"西里尔字母", u"西里爾字母"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Shipped().S2TW(QString::fromUtf16(c.in), true).WStr, QString::fromUtf16(c.out))
            << QString::fromUtf16(c.in).toStdString();
}

TEST(T2SW, ConvertsAndCountsCharactersWithoutBig5Form)
{
    const struct {
        const char16_t* in;
        const char16_t* out;
        int cantTrans;
        bool changed;
    } cases[] = {
        {u"中國", u"中国", 0, true},
        {u"{\\b1}後來", u"{\\b1}后来", 0, true},
        {u"中國国", u"中国国", 1, true},  // 国 has no Big5 form
        {u"對嗎?", u"对吗?", 0, true},
        {u"中国", u"中国", 1, false},
        // 幹 and 乾 both become 干: a row for the rare 乾道 would turn the
        // common 幹道 and 樹幹斷 into 乾道 and 树乾断; 乾隆 keeps its row.
        {u"幹道", u"干道", 0, true},
        {u"樹幹斷了", u"树干断了", 0, true},
        {u"乾隆", u"乾隆", 0, false},
        // Characters without a Big5 form come back in place, one outside the
        // basic plane too, beside a question mark of the text itself.
        {u"國\U00020000?国後", u"国\U00020000?国后", 2, true},
        {u"?\U00020000國", u"?\U00020000国", 1, true},
    };
    for (const auto& c : cases) {
        const TWideTransStr r = Shipped().T2SW(QString::fromUtf16(c.in));
        EXPECT_EQ(r.WStr, QString::fromUtf16(c.out)) << QString::fromUtf16(c.in).toStdString();
        EXPECT_EQ(r.CantTransNum, c.cantTrans) << QString::fromUtf16(c.in).toStdString();
        EXPECT_EQ(r.Changed, c.changed) << QString::fromUtf16(c.in).toStdString();
        EXPECT_TRUE(r.IsChinese);
    }
    EXPECT_FALSE(Shipped().T2SW(QStringLiteral("abc")).IsChinese);
}

TEST(T2SW, QuotesComeBackFromARoundTrip)
{
    const char16_t* texts[] = {u"他说：“好的。”", u"‘这个’和“那个”", u"“引号‘套’引号”"};
    for (const char16_t* text : texts) {
        const QString simplified = QString::fromUtf16(text);
        const QString traditional = Shipped().S2TW(simplified, true).WStr;
        EXPECT_TRUE(traditional.contains(u'「')) << traditional.toStdString();
        EXPECT_EQ(Shipped().T2SW(traditional).WStr, simplified) << traditional.toStdString();
    }
}

TEST(GbToBig5, StandInOrQuestionMark)
{
    EXPECT_EQ(Shipped().GbToBig5(UnicodeToAnsi(QStringLiteral("为"), 936)),
              UnicodeToAnsi(QStringLiteral("為"), 950));
    EXPECT_EQ(Shipped().GbToBig5(UnicodeToAnsi(QStringLiteral("中"), 936)), QByteArray("?"));
}

TEST(RestoreScriptCmd, PutsTagsBack)
{
    const struct {
        const char16_t* source;
        const char16_t* object;
        const char16_t* out;
    } cases[] = {
        {u"abc", u"xyz", u"xyz"},
        {u"{\\b1}中国{\\b0}人", u"中國人", u"{\\b1}中國{\\b0}人"},
        {u"<font color=red>中国</font>", u"中國", u"<font color=red>中國</font>"},
        {u"  {\\i1}中国", u"中國", u"  {\\i1}中國"},
        {u"{\\p1}m 1 1{\\p0}中国", u"中國", u"{\\p1}m 1 1{\\p0}中國"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RestoreScriptCmd(QString::fromUtf16(c.source), QString::fromUtf16(c.object)),
                  QString::fromUtf16(c.out));
}

// ---- the engine on tables of its own (ASCII rows read as single-byte characters)

struct RowTable {
    QList<QByteArray> L, R;
};

QByteArray ApplyS2T(const RowTable& rows, const QByteArray& text)
{
    ChineseConverter c;
    ConversionTableSet t;
    t.S2TListL = rows.L;
    t.S2TListR = rows.R;
    c.SetTables(t);
    return c.S2TA(text);
}

TEST(PhraseRows, HeldResultsAreShieldedFromLaterRows)
{
    const struct {
        RowTable rows;
        QByteArray in, out;
    } cases[] = {
        // A longer row's result is final; the shorter row sees only the rest.
        {{{"abc", "bc"}, {"xyz", "QQ"}}, "abcbc", "xyzQQ"},
        // A protective row freezes its phrase.
        {{{"abc", "bc"}, {"abc", "QQ"}}, "abcbc", "abcQQ"},
        // A character row changes the text at once, later rows see its result.
        {{{"ab", "cde"}, {"cd", "Q"}}, "abe", "Q"},
        // Rows never match inside a placeholder: single hex-digit rows after a
        // held row leave its result alone, and text that looks like a
        // placeholder stays as it is.
        {{{"xyz", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C", "D", "E", "F"},
          {"XYZ", "o", "o", "o", "o", "o", "o", "o", "o", "o", "o", "o", "o", "o", "o", "o", "o"}},
         "xyz", "XYZ"},
        {{{"xyz"}, {"XYZ"}}, "DEADBEEFxyz0123ABCD", "DEADBEEFXYZ0123ABCD"},
        // Matches start and end on character boundaries only (GBK 中国 is D6D0 B9FA).
        {{{"\xD0\xB9", "\xD0\xB9\xFA"}, {"XX", "YYY"}}, "\xD6\xD0\xB9\xFA", "\xD6\xD0\xB9\xFA"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ApplyS2T(c.rows, c.in), c.out) << c.in.toStdString();
}

TEST(PhraseRows, WildcardRows)
{
    const RowTable held{{"ccc", "a*d"}, {"CCC", "A*D"}};
    const struct {
        RowTable rows;
        QByteArray in, out;
    } cases[] = {
        {{{"a*d"}, {"A*D"}}, "xabdx", "xAbDx"},
        // Last LA before the first LB.
        {{{"a*d"}, {"A*D"}}, "aabd", "aAbD"},
        // LB first: from the first LA to the next LB.
        {{{"a*d"}, {"A*D"}}, "dabd", "dAbD"},
        // Every occurrence of the same match, and the row again for the next.
        {{{"a*d"}, {"A*D"}}, "abd-abd-axd", "AbD-AbD-AxD"},
        // Gap limits: blanks and ASCII punctuation stop it, "&" does not.
        {{{"a*d"}, {"A*D"}}, "ab d", "ab d"},
        {{{"a*d"}, {"A*D"}}, "ab&d", "Ab&D"},
        {{{"a*d"}, {"A*D"}}, "a12345678901234567890d", "A12345678901234567890D"},
        {{{"a*d"}, {"A*D"}}, "a123456789012345678901d", "a123456789012345678901d"},
        // A held result inside the gap counts as 8 bytes and is put back.
        {held, "acccd", "ACCCD"},
        {held, "acccccccccd", "aCCCCCCCCCd"},
        // Every occurrence of the held row stands for the same text, so the
        // match is replaced wherever it occurs, also past a place where the
        // row stops (here the blank between the second "a" and "d").
        {held, "acccd a d acccd", "ACCCD a d ACCCD"},
        // An empty half never matches.
        {{{"a*"}, {"A*"}}, "ab", "ab"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ApplyS2T(c.rows, c.in), c.out) << c.in.toStdString();
}

TEST(PhraseRows, TraditionalToSimplifiedTakesStarLiterally)
{
    ChineseConverter c;
    ConversionTableSet t;
    t.T2SListL = {"a*d"};
    t.T2SListR = {"A*D"};
    c.SetTables(t);
    EXPECT_EQ(c.T2SA("abd a*d"), QByteArray("abd A*D"));
}

// The tables are read when a conversion first needs them, once, also when
// several threads convert at the same moment; new tables replace them.
TEST(PhraseRows, TablesAreReadOnceWhenFirstNeeded)
{
    std::atomic<int> reads{0};
    ChineseConverter c;
    c.SetTableSource([&reads] {
        ++reads;
        ConversionTableSet t;
        t.S2TListL = {"ab"};
        t.S2TListR = {"XY"};
        return t;
    });
    EXPECT_EQ(reads, 0);
    std::vector<QByteArray> results(8);
    std::vector<std::thread> threads;
    for (size_t k = 0; k < results.size(); ++k)
        threads.emplace_back([&c, &results, k] { results[k] = c.S2TA("cabd"); });
    for (std::thread& t : threads)
        t.join();
    for (const QByteArray& r : results)
        EXPECT_EQ(r, QByteArray("cXYd"));
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(c.Tables().S2TListR, QList<QByteArray>{"XY"});
    EXPECT_EQ(reads, 1);

    ConversionTableSet other;
    other.S2TListL = {"cd"};
    other.S2TListR = {"ZZ"};
    c.SetTables(other);
    EXPECT_EQ(c.S2TA("cabd"), QByteArray("cabd"));
    EXPECT_EQ(c.S2TA("abcd"), QByteArray("abZZ"));
}

}  // namespace
