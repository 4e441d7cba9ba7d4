// Byte <-> text conversion by Windows code page.
#include "platform/CodePageConverter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct RoundTripCase {
    int codePage;
    const char* text;   // UTF-8
    QByteArray bytes;   // the text in that code page
};

class CodePageRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(CodePageRoundTrip, EncodesToKnownBytesAndBack)
{
    const RoundTripCase& c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    QList<qsizetype> bad;
    EXPECT_EQ(CodePageConverter::Encode(text, c.codePage, &bad), c.bytes);
    EXPECT_TRUE(bad.isEmpty());
    bool valid = false;
    EXPECT_EQ(CodePageConverter::Decode(c.bytes, c.codePage, &valid), text);
    EXPECT_TRUE(valid);
    EXPECT_EQ(CodePageConverter::FirstUnmappable(text, c.codePage), -1);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, CodePageRoundTrip,
    ::testing::Values(
        RoundTripCase{936, "中文 ab", QByteArray("\xD6\xD0\xCE\xC4 ab")},
        RoundTripCase{950, "中文", QByteArray("\xA4\xA4\xA4\xE5")},
        RoundTripCase{932, "日本語かな", QByteArray("\x93\xFA\x96\x7B\x8C\xEA\x82\xA9\x82\xC8")},
        // 949 is the Windows page (UHC), not IBM's: 똠 exists only in UHC.
        RoundTripCase{949, "한국 똠", QByteArray("\xC7\xD1\xB1\xB9 \x8C\x63")},
        RoundTripCase{1252, "café €", QByteArray("caf\xE9 \x80")},
        RoundTripCase{874, "ไทย", QByteArray("\xE4\xB7\xC2")},
        RoundTripCase{65001, "中", QByteArray("\xE4\xB8\xAD")},
        RoundTripCase{1200, "中a", QByteArray("\x2D\x4E\x61\x00", 4)},
        RoundTripCase{1201, "中a", QByteArray("\x4E\x2D\x00\x61", 4)}));

struct UnmappableCase {
    int codePage;
    const char* text;
    QByteArray bytes;
    QList<qsizetype> positions;
    const char* chars;
};

class CodePageUnmappable : public ::testing::TestWithParam<UnmappableCase> {};

TEST_P(CodePageUnmappable, WritesQuestionMarkAndReportsPosition)
{
    const UnmappableCase& c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    QList<qsizetype> bad;
    EXPECT_EQ(CodePageConverter::Encode(text, c.codePage, &bad), c.bytes);
    EXPECT_EQ(bad, c.positions);
    EXPECT_EQ(CodePageConverter::FirstUnmappable(text, c.codePage), c.positions.first());
    EXPECT_EQ(CodePageConverter::UnmappableChars(text, c.codePage), QString::fromUtf8(c.chars));
}

INSTANTIATE_TEST_SUITE_P(
    Pages, CodePageUnmappable,
    ::testing::Values(
        UnmappableCase{1252, "a中文中", QByteArray("a???"), {1, 2, 3}, "中文"},
        // No best-fit: "ā" is not quietly written as "a".
        UnmappableCase{1252, "xā", QByteArray("x?"), {1}, "ā"},
        UnmappableCase{950, "简体这", QByteArray("?\xCA\x5E?"), {0, 2}, "简这"},
        UnmappableCase{936, "a한", QByteArray("a?"), {1}, "한"},
        // Hanja of the Korean page: 中 is there, the simplified 国 is not.
        UnmappableCase{949, "中国국", QByteArray("\xF1\xE9?\xB1\xB9"), {1}, "国"},
        UnmappableCase{932, "ab\xF0\x9F\x98\x80" "c", QByteArray("ab?c"), {2}, "\xF0\x9F\x98\x80"}));

TEST(CodePageConverter, InvalidBytesAreMarkedNotDropped)
{
    bool valid = true;
    // A lone GBK lead byte at the end, and a UTF-8 sequence cut short.
    EXPECT_EQ(CodePageConverter::Decode(QByteArray("ab\xD6"), 936, &valid), QString("ab\uFFFD"));
    EXPECT_FALSE(valid);
    valid = true;
    EXPECT_EQ(CodePageConverter::Decode(QByteArray("\xE4\xB8x"), 65001, &valid), QString("\uFFFDx"));
    EXPECT_FALSE(valid);
}

// Well-formed UTF-8 takes the quick way; what it gives is what the page's
// converter gives: every character, a NUL, a non-character, a BOM kept.
TEST(CodePageConverter, WellFormedUtf8DecodesEveryCharacter)
{
    const struct {
        QByteArray bytes;
        QString text;
    } cases[] = {
        {QByteArray("abc"), QStringLiteral("abc")},
        {QByteArray("\xE4\xB8\xAD\xE6\x96\x87"), QString::fromUtf16(u"中文")},
        {QByteArray("\xF0\x9F\x98\x80!"), QString::fromUtf16(u"\U0001F600!")},
        {QByteArray("a\0b", 3), QString::fromUtf16(u"a\u0000b", 3)},
        {QByteArray("\xEF\xBF\xBE"), QString(QChar(0xFFFE))},
        {QByteArray("\xEF\xBB\xBFx"), QString(QChar(0xFEFF)) + u'x'},
        {QByteArray(), QString()},
    };
    for (const auto& c : cases) {
        bool valid = false;
        EXPECT_EQ(CodePageConverter::Decode(c.bytes, 65001, &valid), c.text) << c.bytes.toHex().constData();
        EXPECT_TRUE(valid);
    }
    // A surrogate written as UTF-8 is not well-formed: the converter marks it.
    bool valid = true;
    EXPECT_TRUE(CodePageConverter::Decode(QByteArray("\xED\xA0\x80"), 65001, &valid).contains(QChar(0xFFFD)));
    EXPECT_FALSE(valid);
}

// Well-formed UTF-16LE is taken as it is; a broken surrogate or an odd byte
// still goes to the converter, which marks it.
TEST(CodePageConverter, Utf16LeDecodesAsTheConverterDoes)
{
    const auto le = [](std::u16string_view Units) {
        QByteArray b;
        for (char16_t u : Units)
            b.append(char(u & 0xFF)).append(char(u >> 8));
        return b;
    };
    const struct {
        QByteArray bytes;
        QString text; // empty: not well-formed
    } cases[] = {
        {le(u"中a"), QString::fromUtf16(u"中a")},
        {le(u"\U0001F600!"), QString::fromUtf16(u"\U0001F600!")},
        {le(u"\uFEFFx"), QString(QChar(0xFEFF)) + u'x'},
        {le(std::u16string_view(u"a\0b", 3)), QString::fromUtf16(u"a\u0000b", 3)},
        {le(std::u16string(40000, u'字')), QString(40000, QChar(u'字'))},
        {le(u"a\xD83D"), QString()},
        {le(u"\xDE00" u"a"), QString()},
        {le(u"\xD83D" u"ab"), QString()},
        {le(u"ab") + 'c', QString()},
    };
    for (const auto& c : cases) {
        bool valid = false;
        const QString text = CodePageConverter::Decode(c.bytes, 1200, &valid);
        if (c.text.isEmpty()) {
            EXPECT_FALSE(valid) << c.bytes.toHex().constData();
            EXPECT_TRUE(text.contains(QChar(0xFFFD))) << c.bytes.toHex().constData();
        } else {
            EXPECT_TRUE(valid) << c.bytes.toHex().constData();
            EXPECT_EQ(text, c.text) << c.bytes.toHex().constData();
        }
    }
}

TEST(CodePageConverter, UnknownCodePageGivesNothing)
{
    bool ok = true;
    EXPECT_FALSE(CodePageConverter::IsSupported(12345));
    EXPECT_TRUE(CodePageConverter::Encode("abc", 12345, nullptr, &ok).isEmpty());
    EXPECT_FALSE(ok);
    EXPECT_TRUE(CodePageConverter::Decode("abc", 0, &ok).isEmpty());
    EXPECT_FALSE(ok);
    for (int cp : {874, 932, 936, 949, 950, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258})
        EXPECT_TRUE(CodePageConverter::IsSupported(cp)) << cp;
}

}  // namespace
