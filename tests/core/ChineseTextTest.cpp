// Chinese, kana and hangul line tests; width and punctuation conversions.
#include "core/ChineseText.h"

#include <gtest/gtest.h>

namespace {

// Decodes UTF-8 where a value is used, so the case tables can stay plain const char* and print as
// they are in a failure message.
QString u8(const char* s) { return QString::fromUtf8(s); }

// The full-width option is shared state outside the fixture. Each test starts with it off, so
// full-width punctuation counts as Chinese, and leaves it on for whatever runs next.
class ChineseTextTest : public ::testing::Test {
protected:
    void SetUp() override { SetIgnoreFullWidth(false); }
    void TearDown() override { SetIgnoreFullWidth(true); }
};

TEST_F(ChineseTextTest, CharacterClassBoundaries)
{
    // Rows sit on both sides of each range edge: ideographs 3400-4DB5 and 4E00-9FA5, kana
    // 3040-30FF, hangul AC00-D7AF. 9FA5 is Chinese, for example, and 9FA6 is not.
    const struct {
        char16_t ch;
        bool chinese;
        bool kana;
        bool hangul;
    } cases[] = {
        {0x4E00, true, false, false}, {0x9FA5, true, false, false}, {0x9FA6, false, false, false},
        {0x4DFF, false, false, false}, {0x3400, true, false, false}, {0x4DB5, true, false, false},
        {0x4DB6, false, false, false}, {0x33FF, false, false, false}, {0x3040, false, true, false},
        {0x30FF, false, true, false},  {0x3100, false, false, false}, {0x303F, false, false, false},
        {0xAC00, false, false, true},  {0xD7AF, false, false, true},  {0xABFF, false, false, false},
        {0xD7B0, false, false, false}, {u'A', false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsChineseChar(QChar(c.ch)), c.chinese) << std::hex << int(c.ch);
        EXPECT_EQ(IsKanaChar(QChar(c.ch)), c.kana) << std::hex << int(c.ch);
        EXPECT_EQ(IsHangulChar(QChar(c.ch)), c.hangul) << std::hex << int(c.ch);
    }
}

TEST_F(ChineseTextTest, PunctuationCountsAsChineseOnlyWhileOptionIsOff)
{
    const char16_t punctuation[] = {0x2010, 0x20FE, 0x3001, 0x301E, 0xFF01, 0xFF0C, 0xFF5E};
    // The direct neighbours of the ranges above, which stay non-Chinese whatever the option says;
    // 3000, the wide space, is one of them.
    const char16_t never[] = {0x200F, 0x20FF, 0x3000, 0x301F, 0xFF00, 0xFF5F};
    for (bool ignore : {false, true}) {
        SetIgnoreFullWidth(ignore);
        for (char16_t ch : punctuation)
            EXPECT_EQ(IsChineseChar(QChar(ch)), !ignore) << std::hex << int(ch);
        for (char16_t ch : never)
            EXPECT_FALSE(IsChineseChar(QChar(ch))) << std::hex << int(ch);
        // Only the wide comma can make this text Chinese, so the answer follows the option.
        EXPECT_EQ(IsChineseText(u8("Hello，world")), !ignore);
    }
}

TEST_F(ChineseTextTest, ChineseLineTest)
{
    // One kana or hangul character stops a line from being Chinese, though it still has CJK
    // characters. Override blocks and tags are skipped before either test.
    const struct {
        const char* text;
        bool chinese;
        bool cjk;
    } cases[] = {
        {"中文", true, true},
        {"", false, false},
        {"Hello", false, false},
        {"漢字とかな", false, true},       // Japanese: kanji with kana
        {"한국어 中", false, true},        // Korean
        {"{\\fn黑体}Hello", false, false}, // Chinese only inside an override block
        {"{\\fn黑体}你好", true, true},
        {"<font face=\"宋体\">Hi</font>", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsChineseText(u8(c.text)), c.chinese) << c.text;
        EXPECT_EQ(HasCJKChars(u8(c.text)), c.cjk) << c.text;
    }
}

TEST_F(ChineseTextTest, LineCounts)
{
    // The two counts add up to the number of \N plus one. The first row ends in \N, which leaves
    // an empty third line, counted as not Chinese.
    const struct {
        const char* text;
        int chinese;
        int other;
    } cases[] = {
        {"中文\\NEnglish\\N", 1, 2},
        {"", 0, 1},
        {"中\\N文", 2, 0},
        {"かな\\N中文\\N한", 1, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChineseLineCount(u8(c.text)), c.chinese) << c.text;
        EXPECT_EQ(NotChineseLineCount(u8(c.text)), c.other) << c.text;
    }
}

TEST_F(ChineseTextTest, MergeBilingualText)
{
    // Lines are grouped by language, those of the first text before those of the second; the flag
    // says whether the Chinese group leads.
    EXPECT_EQ(MergeBilingualText(u8("中一\\NOne"), u8("Two\\N中二"), true), u8("中一\\N中二\\NOne\\NTwo"));
    EXPECT_EQ(MergeBilingualText(u8("中一\\NOne"), u8("Two\\N中二"), false), u8("One\\NTwo\\N中一\\N中二"));
    // An empty text is one empty foreign line.
    EXPECT_EQ(MergeBilingualText(u8("中"), QString(), true), u8("中\\N"));
}

TEST_F(ChineseTextTest, SymbolText)
{
    // Digits, spaces and wide marks pass; a single letter or ideograph is enough to fail.
    EXPECT_TRUE(IsSymbolText(QString()));
    EXPECT_TRUE(IsSymbolText(u8("!? 123（）…")));
    EXPECT_FALSE(IsSymbolText(u8("a!")));
    EXPECT_FALSE(IsSymbolText(u8("中")));
}

TEST_F(ChineseTextTest, SplitBilingualLine)
{
    // The space between the two languages is replaced by \N. A mark after Chinese is no second
    // language, and blocks keep their places.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"你好 Hello", "你好\\NHello"},
        {"Hello 你好", "Hello\\N你好"},
        {"你好!", "你好!"},
        {"你好", "你好"},
        {"Hello", "Hello"},
        {"你好\\NHello", "你好\\NHello"},
        {"{\\b1}你好 Hello{\\b0}", "{\\b1}你好\\NHello{\\b0}"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitBilingualLine(u8(c.in)), u8(c.out)) << c.in;
}

TEST_F(ChineseTextTest, CollapseSpaces)
{
    EXPECT_EQ(CollapseSpaces(u8("a  　 b")), "a b");
    EXPECT_EQ(CollapseSpaces(u8("　 a　b  ")), "a b");
}

TEST_F(ChineseTextTest, ToHalfWidth)
{
    EXPECT_EQ(ToHalfWidth(u8("ＡＢｃ１２３，　！")), u8("ABc123, !"));
    // The text may grow: one ellipsis character becomes three points.
    EXPECT_EQ(ToHalfWidth(u8("等等…—｡")), u8("等等...-."));
}

TEST_F(ChineseTextTest, FormatPunctuation)
{
    // Mode 0 leaves letters and single inner spaces alone, mode 1 also widens spaces, mode 2
    // letters and digits too. At either end in mode 0, one white-space character is dropped but a
    // run of two becomes a wide space.
    const struct {
        const char* in;
        int mode;
        const char* out;
    } cases[] = {
        {"圆周率是3.14", 0, "圆周率是3.14"},
        {"等等...好吧,走!", 0, "等等……好吧，走！"},
        {"{\\fs20,b}你好,世界.", 0, "{\\fs20,b}你好，世界。"},
        {"<i>a,b</i>", 0, "<i>a，b</i>"},
        {"他说:\\N--走", 0, "他说：\\N——走"},
        {"Ab1 x,\\Ny", 2, "Ａｂ１　ｘ，\\Nｙ"},
        {"a\tb", 2, "ａ\tｂ"},  // a tab has no full-width form
        {"a b,c.", 1, "a　b，c."},
        // No point in the text: a full stop between letters still becomes
        // one, runs of white space still one wide space.
        {"a。b 你。好", 0, "a.b 你。好"},
        {"你  好\t\n走 了", 0, "你　好　走 了"},
        {"第1条字幕，中文一行\\NLine 1", 0, "第1条字幕，中文一行\\NLine 1"},
        {" 你好,走\t", 0, "你好，走"},
        {" \t你好,走\r\n", 0, "　你好，走　"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatPunctuation(u8(c.in), c.mode), u8(c.out)) << c.in << " mode " << c.mode;
}

TEST_F(ChineseTextTest, FormatDialogDashes)
{
    // A dash opening a line becomes "-", whereas a double hyphen inside a line becomes a double
    // long dash.
    EXPECT_EQ(FormatDialog(u8("—你好\\N－好")), u8("-你好\\N-好"));
    EXPECT_EQ(FormatDialog(u8("a——b a--b")), u8("a——b a——b"));
}

TEST_F(ChineseTextTest, AsciiPunctuationBoundaries)
{
    const struct {
        char16_t ch;
        bool punct;
    } cases[] = {
        {0x1F, false}, {u' ', true},  {u'%', true},  {u'&', false}, {u'\'', true}, {u'/', true},
        {u'0', false}, {u'9', false}, {u':', true},  {u'@', true},  {u'A', false}, {u'Z', false},
        {u'[', true},  {u'`', true},  {u'a', false}, {u'z', false}, {u'{', true},  {u'~', true},
        {0x7F, false}, {0xFF0C, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsAsciiPunctuation(QChar(c.ch)), c.punct) << std::hex << int(c.ch);
}

TEST_F(ChineseTextTest, DelPunctuation)
{
    // The last argument is how many points replace each point: 0 deletes it, 2 turns "a.b" into
    // "a..b". The comma goes either way.
    EXPECT_EQ(DelPunctuation("a.b,c", u'.', 0), "abc");
    EXPECT_EQ(DelPunctuation("a.b,c", u'.', 2), "a..bc");
    // "&" survives because it is not punctuation here, while the space is.
    EXPECT_EQ(DelPunctuation(u8("A&B 你好，吗…"), u'.', 0), u8("A&B你好吗"));
    EXPECT_EQ(DelPunctuation(u8("x…y"), u'.', 1), u8("x...y"));
}

}  // namespace
