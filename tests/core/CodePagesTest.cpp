// Code-page conversion, GBK/Big5, names, the offered list and character sets.
#include "core/CodePages.h"

#include <gtest/gtest.h>

namespace {

// Restores the system settings a test changes.
class CodePagesTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        SetAnsiCodePage(936);
        SetSystemDefaultLCID(0x0804);
    }
};

QByteArray gbk(const char* utf8) { return UnicodeToAnsi(QString::fromUtf8(utf8), 936); }
QByteArray big5(const char* utf8) { return UnicodeToAnsi(QString::fromUtf8(utf8), 950); }

TEST_F(CodePagesTest, AnsiToUnicodeStopsAtZeroByte)
{
    EXPECT_EQ(AnsiToUnicode(QByteArray(), 936), QString());
    EXPECT_EQ(AnsiToUnicode(QByteArray("\xD6\xD0\0\xCE\xC4", 5), 936), QString::fromUtf8("中"));
    EXPECT_EQ(UnicodeToAnsi(QString::fromUtf8("中\u0000文"), 936), QByteArray("\xD6\xD0"));
}

TEST_F(CodePagesTest, UnicodeToAnsiByCodePage)
{
    const QString zh = QString::fromUtf8("中文");
    EXPECT_EQ(UnicodeToAnsi(zh, 936).size(), 4);
    QList<qsizetype> bad;
    EXPECT_EQ(UnicodeToAnsi(zh, 1252, &bad), QByteArray("??"));
    EXPECT_EQ(bad, (QList<qsizetype>{0, 1}));
    // UTF-8 takes three bytes a character and is still converted whole.
    EXPECT_EQ(UnicodeToAnsi(QString::fromUtf8("中文中文"), 65001).size(), 12);
}

TEST_F(CodePagesTest, ZeroMeansTheAnsiCodePage)
{
    const QString zh = QString::fromUtf8("中");
    EXPECT_EQ(GetAnsiCodePage(), 936);
    EXPECT_EQ(UnicodeToAnsiCP(zh, 0), QByteArray("\xD6\xD0"));
    EXPECT_EQ(AnsiToUnicodeCP(QByteArray("\xD6\xD0"), 0), zh);
    SetAnsiCodePage(950);
    EXPECT_EQ(UnicodeToAnsiCP(zh, 0), QByteArray("\xA4\xA4"));
    EXPECT_EQ(GetCodePageName(0), QString::fromUtf8("繁体中文 Big5"));
}

TEST_F(CodePagesTest, GbToBig5StrAndBack)
{
    const struct {
        const char* simplified;
        const char* traditional;
    } cases[] = {
        {"简体", "簡體"},
        {"中国人发展 abc", "中國人發展 abc"},
        {"a?b", "a?b"},  // a "?" already there stays
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GbToBig5Str(gbk(c.simplified)), big5(c.traditional)) << c.simplified;
        EXPECT_EQ(Big5ToGbStr(big5(c.traditional)), gbk(c.simplified)) << c.traditional;
    }
}

TEST_F(CodePagesTest, GbToBig5StrAsksTheTableForWhatBig5Lacks)
{
    // Big5 has no "〇": the program's table is asked for it; a "?" of the
    // source is never sent to the table.
    const QByteArray src = gbk("?中〇文");
    ASSERT_EQ(AnsiToUnicode(src, 936), QString::fromUtf8("?中〇文"));
    QList<QByteArray> asked;
    const GbToBig5Lookup table = [&](const QByteArray& gb) {
        asked.append(gb);
        return gb == gbk("〇") ? big5("零") : QByteArray("?");
    };
    EXPECT_EQ(GbToBig5Str(src, table), big5("?中零文"));
    EXPECT_EQ(asked, QList<QByteArray>{gbk("〇")});
    // Without the program's table the character stays "?".
    EXPECT_EQ(GbToBig5Str(src), big5("?中") + "?" + big5("文"));
}

TEST_F(CodePagesTest, GbToBig5StrKeepsPlacesWhenByteLengthsDiffer)
{
    // "€" is one byte in GBK (0x80) and two in Big5; a character Big5 lacks
    // or an invalid byte after it must still be matched to its own source.
    ASSERT_EQ(gbk("€").size(), 1);
    ASSERT_EQ(big5("€").size(), 2);
    const GbToBig5Lookup table = [](const QByteArray& gb) {
        return gb == gbk("〇") ? big5("零") : QByteArray("?");
    };
    const struct {
        QByteArray gb;
        QByteArray expected;
    } cases[] = {
        {gbk("€〇文"), big5("€零文")},
        {gbk("€€?〇简"), big5("€€?零簡")},
        {gbk("〇€〇"), big5("零€零")},
        {gbk("€") + QByteArray("\xFF") + gbk("〇体"), big5("€") + "?" + big5("零體")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GbToBig5Str(c.gb, table), c.expected) << c.gb.toHex().constData();
}

TEST_F(CodePagesTest, Big5ToGbStrLeavesWhatGbkLacksAsQuestionMark)
{
    // "‧" and "╴" are in Big5 but not in GBK.
    const QByteArray src = big5("發‧體╴");
    ASSERT_EQ(AnsiToUnicode(src, 950), QString::fromUtf8("發‧體╴"));
    EXPECT_EQ(Big5ToGbStr(src), gbk("发") + "?" + gbk("体") + "?");
}

TEST_F(CodePagesTest, CountChars)
{
    EXPECT_EQ(CountChar(u'?', QStringLiteral("?a?")), 2);
    EXPECT_EQ(CountCharA('?', QByteArray("??x?")), 3);
    EXPECT_EQ(CountChar(u'?', QString()), 0);
}

TEST_F(CodePagesTest, LanguageIds)
{
    EXPECT_EQ(MakeLangID(4, 2), 0x0804);
    EXPECT_EQ(MakeLangID(0x109, 1), 0x0409);
    const struct {
        int lcid;
        int langId;
    } cases[] = {{0x0804, 0x0804}, {0x1004, 0x0804}, {0x0C04, 0x0404}, {0x0404, 0x0404}, {0x0409, 0x0409}};
    for (const auto& c : cases) {
        SetSystemDefaultLCID(c.lcid);
        EXPECT_EQ(GetUILangID(), c.langId) << c.lcid;
    }
    SetSystemDefaultLCID(0x0C04);
    EXPECT_EQ(GetUILangID() & 0xFF, 4);
}

TEST_F(CodePagesTest, CodePageNames)
{
    const struct {
        int codePage;
        const char* name;
    } cases[] = {
        {0, "简体中文 GBK"},      {936, "简体中文 GBK"}, {950, "繁体中文 Big5"},
        {1200, "UTF-16 LE"},      {65001, "UTF-8 BOM"},   {1252, "拉丁文 I"},
        {932, "日文 Shift_JIS"},  {12345, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetCodePageName(c.codePage), QString::fromUtf8(c.name)) << c.codePage;
}

TEST_F(CodePagesTest, LocaleInfo)
{
    EXPECT_EQ(GetLocaleInfoStr(0x0804, LOCALE_SLANGUAGE), QString::fromUtf8("中文(中华人民共和国)"));
    EXPECT_EQ(GetLocaleInfoStr(0x0409, LOCALE_IDEFAULTANSICODEPAGE), "1252");
    EXPECT_EQ(GetLocaleInfoStr(0x0411, LOCALE_SISO639LANGNAME), "ja");
    EXPECT_EQ(GetLocaleInfoStr(0x7777, LOCALE_SLANGUAGE), QString());
    EXPECT_EQ(GetLocaleInfoStr(0x0804, 0x7777), QString());
}

TEST_F(CodePagesTest, LanguagesOfACodePageEachOnce)
{
    EXPECT_EQ(GetCodePageLanguages(936), QString::fromUtf8("中文"));
    EXPECT_EQ(GetCodePageLanguages(0), QString::fromUtf8("中文"));
    EXPECT_EQ(GetCodePageLanguages(1257), QString::fromUtf8("爱沙尼亚语,拉脱维亚语,立陶宛语"));
    EXPECT_EQ(GetCodePageLanguages(1251).count(QString::fromUtf8("塞尔维亚语")), 1);
    EXPECT_EQ(GetCodePageLanguages(12345), QString());
}

TEST_F(CodePagesTest, CodePageListIsDeduplicatedInLanguageOrder)
{
    const QStringList list = MakeCodePageList();
    QList<int> pages;
    for (const QString& line : list)
        pages.append(CodePageOfListLine(line));
    // Ordered by the first primary language using each page: Arabic,
    // Bulgarian, Catalan, Chinese (GBK before Big5), Czech, Greek, Hebrew,
    // Japanese, Korean, Thai, Turkish, Estonian, Vietnamese.
    EXPECT_EQ(pages, (QList<int>{1256, 1251, 1252, 936, 950, 1250, 1253, 1255, 932, 949, 874, 1254, 1257,
                                 1258}));
    EXPECT_EQ(list.at(3), QString::fromUtf8("简体中文 GBK\t$03A8"));
    EXPECT_EQ(list.at(4), QString::fromUtf8("繁体中文 Big5\t$03B6"));
    EXPECT_EQ(CodePageListIndex(list, 950), 4);
    EXPECT_EQ(CodePageListIndex(list, 65001), -1);
    EXPECT_EQ(CodePageItemHint(936), QString::fromUtf8("【简体中文 GBK】中文"));
}

TEST_F(CodePagesTest, CharsetIdentifiers)
{
    EXPECT_EQ(IdentToCharsetDef("GB2312_CHARSET"), 134);
    EXPECT_EQ(IdentToCharsetDef("CHINESEBIG5_CHARSET"), 136);
    EXPECT_EQ(IdentToCharsetDef("NO_SUCH_CHARSET"), 1);
    EXPECT_EQ(CharsetToIdentDef(0), "ANSI_CHARSET");
    EXPECT_EQ(CharsetToIdentDef(222), "THAI_CHARSET");
    EXPECT_EQ(CharsetToIdentDef(99), "DEFAULT_CHARSET");
    EXPECT_EQ(LcidToCharsetIdent(0x0409), "ANSI_CHARSET");
    EXPECT_EQ(LcidToCharsetIdent(0x0804), "GB2312_CHARSET");
    EXPECT_EQ(LcidToCharsetIdent(0x0439), QString());  // Hindi: Unicode only
    EXPECT_EQ(LcidToCharsetIdent(0x7777), QString());
}

TEST_F(CodePagesTest, FontCharsetsOfAFontThatIsNotInstalled)
{
    // No faces: the sets of the font's languages, or of the system's locale
    // when it has none, after DEFAULT_CHARSET; each once.
    const QString font = QStringLiteral("No Such Font 7f3a");
    EXPECT_EQ(GetFontCharsets(font, QString()), (QStringList{"DEFAULT_CHARSET", "GB2312_CHARSET"}));
    EXPECT_EQ(GetFontCharsets(font, "1033,2052,1033,1081"),
              (QStringList{"DEFAULT_CHARSET", "ANSI_CHARSET", "GB2312_CHARSET"}));
    SetSystemDefaultLCID(0x0411);
    EXPECT_EQ(GetFontCharsets(font, QString()), (QStringList{"DEFAULT_CHARSET", "SHIFTJIS_CHARSET"}));
}

}  // namespace
