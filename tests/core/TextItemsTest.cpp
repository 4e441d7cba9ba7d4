// Delimited items, number reading and writing, and the small string routines.
#include "core/TextItems.h"
#include "common/TestText.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <limits>

namespace {

// Every text of up to MaxLength letters of Alphabet, the empty one first.
QStringList EveryText(const QString& Alphabet, int MaxLength)
{
    QStringList texts = {QString()};
    for (int length = 1; length <= MaxLength; ++length) {
        // The list grows inside the loop, so the loop walks a copy of it.
        const QStringList shorter = texts;
        for (const QString& t : shorter) {
            // Only texts from the round before are extended; extending the shorter ones again
            // would give duplicates. For "ab" and 2 the list is the empty text, a, b, aa, ab, ba,
            // bb.
            if (t.size() == length - 1)
                for (const QChar c : Alphabet)
                    texts << t + c;
        }
    }
    return texts;
}

// One row feeds four calls, the byte version GetStrItemA being held to the same item as
// GetStrItem.
struct ItemCase {
    const char* text;
    const char* delimiter;
    int index;
    const char* item;  // GetStrItem
    const char* left;  // LeftStrItems
    const char* right; // RightStrItems
};

TEST(TextItems, ReadsItemsLeftAndRight)
{
    // Left means the items up to and including the index, right those from the index to the end.
    // An index outside the items gives an empty text in all columns. A delimiter at the end opens
    // one more, empty item, so "a/b/" has an item 2. An empty delimiter leaves the whole text as
    // item 0. The match minds letter case, so a backslash with a small n does not separate.
    const ItemCase cases[] = {
        {"a/b/c", "/", 0, "a", "a", "a/b/c"},
        {"a/b/c", "/", 1, "b", "a/b", "b/c"},
        {"a/b/c", "/", 2, "c", "a/b/c", "c"},
        {"a/b/c", "/", 3, "", "", ""},
        {"a/b/c", "/", -1, "", "", ""},
        {"a/b/", "/", 1, "b", "a/b", "b/"},
        {"a/b/", "/", 2, "", "", ""},
        {"", "/", 0, "", "", ""},
        {"", "/", 1, "", "", ""},
        {"//x", "/", 2, "x", "//x", "x"},
        {"one\\Ntwo\\Nthree", "\\N", 1, "two", "one\\Ntwo", "two\\Nthree"},
        {"one\\ntwo\\Nthree", "\\N", 0, "one\\ntwo", "one\\ntwo", "one\\ntwo\\Nthree"},
        {"a, b,c", ", ", 1, "b,c", "a, b,c", "b,c"},
        {"abc", "", 0, "abc", "abc", "abc"},
        {"abc", "", 1, "", "", ""},
    };
    for (const ItemCase& c : cases) {
        const QString s = U(c.text), d = U(c.delimiter);
        EXPECT_EQ(GetStrItem(s, d, c.index), U(c.item)) << c.text << " #" << c.index;
        EXPECT_EQ(LeftStrItems(s, d, c.index), U(c.left)) << c.text << " #" << c.index;
        EXPECT_EQ(RightStrItems(s, d, c.index), U(c.right)) << c.text << " #" << c.index;
        EXPECT_EQ(GetStrItemA(QByteArray(c.text), QByteArray(c.delimiter), c.index), QByteArray(c.item))
            << c.text << " #" << c.index;
    }
}

TEST(TextItems, SetStrItemReplacesOneItemOnly)
{
    // An index that is negative or past the last item changes nothing; no items are added to reach
    // it. An empty text still has its item 0, so X replaces it.
    const struct {
        const char* text;
        int index;
        const char* expected;
    } cases[] = {
        {"a/b/c", 1, "a/X/c"},
        {"a/b/c", 0, "X/b/c"},
        {"a/b/c", 2, "a/b/X"},
        {"a/b/c", 3, "a/b/c"},
        {"a/b/c", 7, "a/b/c"},
        {"a/b/c", -1, "a/b/c"},
        {"", 0, "X"},
        {"a//c", 1, "a/X/c"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SetStrItem(U(c.text), QStringLiteral("X"), QStringLiteral("/"), c.index), U(c.expected))
            << c.text << " #" << c.index;
}

TEST(TextItems, StrItemCount)
{
    // The count equals the hits in the text with one delimiter appended. "---" with "--" becomes
    // five dashes, with hits at 0, 1, 2 and 3, so 4. An empty delimiter gives 0.
    const struct {
        const char* text;
        const char* delimiter;
        int count;
    } cases[] = {
        {"", "/", 1},
        {"a/b/c", "/", 3},
        {"a/b/c/", "/", 4},
        {"l1\\Nl2\\Nl3", "\\N", 3},
        {"---", "--", 4}, // overlapping hits count separately
        {"abc", "", 0},
        // Hits across the end of the text and the delimiter added to it.
        {"a-", "--", 2},
        {"aba", "aba", 2},
        {"ab", "aba", 2},
        {"xabab", "abab", 3},
        {"\r", "\r\n", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StrItemCount(U(c.text), U(c.delimiter)), c.count) << c.text;
    // The same count as the hits in the text with the delimiter added, over
    // every text of up to five letters of a small alphabet.
    const QStringList delimiters = {U("a"), U("ab"), U("aa"), U("aba"), U("abab"), U("\r\n")};
    // Three letters and lengths 0 to 5 make 1 + 3 + 9 + 27 + 81 + 243 = 364 texts for each
    // delimiter.
    const QStringList texts = EveryText(U("ab\r"), 5);
    for (const QString& d : delimiters) {
        for (const QString& t : texts) {
            const QString joined = t + d;
            int expected = 0;
            // The search goes on one character after the last hit, not after the whole delimiter;
            // otherwise overlapping hits would be missed.
            for (qsizetype hit = joined.indexOf(d); hit >= 0; hit = joined.indexOf(d, hit + 1))
                ++expected;
            EXPECT_EQ(StrItemCount(t, d), expected) << t.toStdString() << " / " << d.toStdString();
        }
    }
}

// The items read in one pass are GetStrItem's, delimiters that overlap
// themselves and texts ending in a delimiter included.
TEST(TextItems, StrItemViewsAreTheItemsOneByOne)
{
    const QStringList delimiters = {U("a"), U("ab"), U("aa"), U("aba"), U("\\N")};
    const QStringList texts = EveryText(U("ab\\N"), 5);
    for (const QString& d : delimiters) {
        for (const QString& t : texts) {
            // Views hold no text of their own, so t and d have to outlive the list, as they do
            // here.
            const QList<QStringView> items = StrItemViews(t, d);
            // The sizes must agree before the items are compared one by one, so a difference ends
            // the test here.
            ASSERT_EQ(items.size(), StrItemCount(t, d)) << t.toStdString() << " / " << d.toStdString();
            for (int i = 0; i < items.size(); ++i)
                EXPECT_EQ(items[i].toString(), GetStrItem(t, d, i))
                    << t.toStdString() << " / " << d.toStdString() << " #" << i;
        }
    }
}

struct RoundCase {
    const char* text;
    int value;    // StrToIntRound
    int withDef7; // StrToIntRoundDef(text, 7)
};

TEST(TextItems, NumberReadingRoundsHalfToEven)
{
    // A decimal comma locale must not change how "." is read.
    const QLocale saved;
    // The default locale belongs to the whole process. It is put back after the loop, which a
    // failed EXPECT still reaches; an ASSERT in between would leave the test and skip that.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4. Without a point the text must be
    // a whole number that fits an int, so 1e3 and 99999999999 count as unreadable.
    const RoundCase cases[] = {
        {"12", 12, 12},
        {"-12", -12, -12},
        {"+3", 3, 3},
        {"2.5", 2, 2},
        {"3.5", 4, 4},
        {"1.5", 2, 2},
        {"0.5", 0, 0},
        {"-2.5", -2, -2},
        {"-3.5", -4, -4},
        {"2.4999", 2, 2},
        {"2.5001", 3, 3},
        {"7.", 7, 7},
        {".5", 0, 0},
        {"1e3", 0, 7},  // no "." and no integer
        {"x", 0, 7},
        {"", 0, 7},
        {"2,5", 0, 7},
        {"99999999999", 0, 7},
    };
    for (const RoundCase& c : cases) {
        // A result of 0 is ambiguous here, as both "0.5" and "x" give it. The version with a
        // default tells them apart: 0 for the first, 7 for the second.
        EXPECT_EQ(StrToIntRound(U(c.text)), c.value) << c.text;
        EXPECT_EQ(StrToIntRoundDef(U(c.text), 7), c.withDef7) << c.text;
    }
    QLocale::setDefault(saved);
}

// Positions and sizes computed from damaged values round to a whole number
// too: beyond the range its end, no number 0.
TEST(TextItems, RoundEvenHoldsEveryValue)
{
    // The largest qint64 is about 9.22e18, so 9.3e18 is just beyond it, and converting such a
    // double directly is undefined in C++. 4611686018427387904 is 2 to the power of 62, which a
    // double holds exactly, so it must come back unchanged. NaN lies at neither end and gives 0.
    const struct {
        double value;
        qint64 rounded;
    } cases[] = {
        {2.5, 2},
        {-3.5, -4},
        {1e300, std::numeric_limits<qint64>::max()},
        {-1e300, std::numeric_limits<qint64>::min()},
        {std::numeric_limits<double>::infinity(), std::numeric_limits<qint64>::max()},
        {-std::numeric_limits<double>::infinity(), std::numeric_limits<qint64>::min()},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {9.3e18, std::numeric_limits<qint64>::max()},
        {-9.3e18, std::numeric_limits<qint64>::min()},
        {4611686018427387904.0, 4611686018427387904LL},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundEven(c.value), c.rounded) << c.value;
}

TEST(TextItems, DecimalTextThatIsNoNumberThrowsOnlyWithoutDefault)
{
    // Each of these contains a point, which is what makes the failure throw; "x" without one gives
    // 0 instead. 9999999999.5 is a number, but its rounded value does not fit an int.
    for (const char* bad : {"x.y", "1.2.3", ".", "nan.", "1.5e", "9999999999.5"}) {
        EXPECT_THROW(StrToIntRound(U(bad)), ConvertError) << bad;
        EXPECT_EQ(StrToIntRoundDef(U(bad), 7), 7) << bad;
    }
}

TEST(TextItems, FloatToStrTrim)
{
    // The value is rounded to three decimals, then zeros at the end and a bare point are removed:
    // 1.9999 becomes 2.000 and then 2. A small negative value such as -0.0001 rounds to zero and
    // must lose its sign.
    const struct {
        double value;
        const char* expected;
    } cases[] = {
        {1.5, "1.5"}, {2, "2"}, {0.1234, "0.123"}, {100, "100"}, {0.5, "0.5"},
        {-1.25, "-1.25"}, {-0.0001, "0"}, {10.1, "10.1"}, {1.9999, "2"},
    };
    const QLocale saved;
    // With this locale a number formatted by the default rules would carry a comma, so the
    // expected points show that it is not consulted.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    for (const auto& c : cases)
        EXPECT_EQ(FloatToStrTrim(c.value, 3), U(c.expected)) << c.value;
    QLocale::setDefault(saved);
    EXPECT_EQ(FloatToStrTrim(100, 0), QStringLiteral("100")); // never strips the integer part
}

TEST(TextItems, ZeroPadAndKeepDigits)
{
    // The text is read as a number first: abc counts as 0, and 7.5 rounds to 8. The width is a
    // minimum, so 12345 is not cut, and a minus sign takes one of the places.
    EXPECT_EQ(ZeroPad(QStringLiteral("10"), 4), QStringLiteral("0010"));
    EXPECT_EQ(ZeroPad(QStringLiteral("abc"), 4), QStringLiteral("0000"));
    EXPECT_EQ(ZeroPad(QStringLiteral("12345"), 4), QStringLiteral("12345"));
    EXPECT_EQ(ZeroPad(QStringLiteral("7.5"), 4), QStringLiteral("0008"));
    EXPECT_EQ(ZeroPad(QStringLiteral("-5"), 4), QStringLiteral("-005"));
    EXPECT_EQ(KeepDigits(QStringLiteral("Marked=1")), QStringLiteral("1"));
    // Without any digit the result is 0 and not an empty text, so it can still be read as a
    // number.
    EXPECT_EQ(KeepDigits(QStringLiteral("Marked=")), QStringLiteral("0"));
    EXPECT_EQ(KeepDigits(U("a1b2３c3")), QStringLiteral("123")); // ASCII digits only
}

TEST(TextItems, SmallStringRoutines)
{
    EXPECT_EQ(RepeatStr(QStringLiteral("ab"), 3), QStringLiteral("ababab"));
    EXPECT_EQ(RepeatStr(QStringLiteral("ab"), 0), QString());
    EXPECT_EQ(RepeatStr(QStringLiteral("ab"), -2), QString());
    EXPECT_EQ(DelSpaces(U(" a b\tc　")), U("ab\tc　")); // ASCII spaces only
    // A break goes between characters, with none after the last. The leading space in the next
    // line's text is dropped and gets no line of its own.
    EXPECT_EQ(CharsToLines(U("字幕")), U("字\r\n幕"));
    EXPECT_EQ(CharsToLines(U(" a𝄞")), U("a\r\n𝄞")); // a surrogate pair stays whole
    EXPECT_TRUE(IsAllChar(QStringLiteral("-"), QStringLiteral("---")));
    EXPECT_FALSE(IsAllChar(QStringLiteral("-"), QStringLiteral("--+")));
    // An empty text does not count as made of the character, and two characters in the first
    // argument are no single character, even if the text is equal to them.
    EXPECT_FALSE(IsAllChar(QStringLiteral("-"), QString()));
    EXPECT_FALSE(IsAllChar(QStringLiteral("--"), QStringLiteral("--")));
    // A character outside the basic plane is one character of two units.
    EXPECT_TRUE(IsAllChar(U("🎵"), U("🎵🎵")));
    // Both signs begin with the same unit, 0xD83C, so comparing first units alone would take them
    // for equal. The next two checks put that unit alone on either side, where it must not match
    // the whole sign.
    EXPECT_FALSE(IsAllChar(U("🎵"), U("🎵🎶")));
    EXPECT_FALSE(IsAllChar(U("🎵"), U("🎵") + QChar(0xD83C)));
    EXPECT_FALSE(IsAllChar(QString(QChar(0xD83C)), U("🎵")));
    EXPECT_EQ(TrimCtl(U("\r\n\t a b \x01")), QStringLiteral("a b"));
    EXPECT_EQ(TrimCtl(U("\u3000a\u3000")), U("\u3000a\u3000")); // only codes up to 32
}

TEST(TextItems, PositionsInsideACharacterOutsideTheBasicPlaneMoveOffIt)
{
    // In the first row the sign takes units 1 and 2, so position 2 splits it: forward gives 3,
    // behind the sign, and backward gives 1, before it. Positions on a border stay in both
    // directions.
    const struct {
        const char* text;
        qsizetype pos;
        qsizetype forward;
        qsizetype backward;
    } cases[] = {
        {"a😀b", 2, 3, 1}, // between the two units of 😀
        {"a😀b", 1, 1, 1},
        {"a😀b", 3, 3, 3},
        {"𠮷", 1, 2, 0},
        {"𠮷", 0, 0, 0},
        {"𠮷", 2, 2, 2},
        {"ab", 5, 5, 5}, // outside the text: as it is
        {"ab", -1, -1, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WholeCharPos(U(c.text), c.pos, true), c.forward) << c.text << " " << c.pos;
        EXPECT_EQ(WholeCharPos(U(c.text), c.pos, false), c.backward) << c.text << " " << c.pos;
    }
}

TEST(TextItems, TrimStrRemovesBlanksAndWholeUnitsAtBothEnds)
{
    // Blanks and units may alternate at the ends, and both go until neither is left; those inside
    // the text stay. In "aaa" the first two letters form a unit and the remaining one is too short
    // for another. A lone backslash at the end is just half a unit and stays.
    const struct {
        const char* text;
        const char* sub;
        const char* expected;
    } cases[] = {
        {"\\N\\N one\\Ntwo \\N", "\\N", "one\\Ntwo"},
        {" \\N \\N ", "\\N", ""},
        {"\\n text \\N", "\\N", "\\n text"}, // the soft break is no unit
        {"  plain  ", "", "plain"},
        {"aaa", "aa", "a"}, // units are found left to right without overlap
        {"xa\\", "\\N", "xa\\"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TrimStr(U(c.text), U(c.sub)), U(c.expected)) << c.text;
}

TEST(TextItems, GetUniqueItemName)
{
    // The name is compared with the part of each entry before the first comma, and letter case
    // matters, so "default" is free. Default skips the taken Default[1] and becomes Default[2]. A
    // number already in the name is replaced, not added to: "Title [3]" loses its number and the
    // blank before it, and Title[1] is free.
    const QStringList list{QStringLiteral("Default,Arial,20"), QStringLiteral("Default[1],Arial,20"),
                           QStringLiteral("Title [3],Arial,20")};
    EXPECT_EQ(GetUniqueItemName(QStringLiteral("Free"), list), QStringLiteral("Free"));
    EXPECT_EQ(GetUniqueItemName(QStringLiteral("default"), list), QStringLiteral("default"));
    EXPECT_EQ(GetUniqueItemName(QStringLiteral("Default"), list), QStringLiteral("Default[2]"));
    EXPECT_EQ(GetUniqueItemName(QStringLiteral("Default[1]"), list), QStringLiteral("Default[2]"));
    EXPECT_EQ(GetUniqueItemName(QStringLiteral("Title [3]"), list), QStringLiteral("Title[1]"));
    // The name must be taken literally. Put into a QString::arg chain, its %1 could be filled in
    // as a placeholder.
    EXPECT_EQ(GetUniqueItemName(QStringLiteral("%1 name"), {QStringLiteral("%1 name")}),
              QStringLiteral("%1 name[1]"));
}

} // namespace
