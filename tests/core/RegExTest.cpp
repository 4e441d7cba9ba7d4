// Regular-expression wrappers, the replacement expander, the one-time report
// of a bad pattern, and literal replacement with count and start position.
#include "core/MsgBox.h"
#include "core/RegEx.h"

#include "common/TestSupport.h"
#include "common/TestText.h"

#include <gtest/gtest.h>

namespace {

// Runs tables of texts through the pattern functions and the literal replacements. RegExReplace
// expands references and trims its result, RegExIsMatch answers yes or no, and RegExMatchList
// lists each match with its position. All three report a bad pattern through MsgBox and then throw
// RegExError, so a ScriptedMsgBox or a silent scope is set up before such a call. ReplaceTextCount
// and ReplaceFromPos take their search text literally.
struct ReplaceCase {
    const char* input;
    const char* pattern;
    // References start with a dollar sign: a number, a number or name in braces, & for the whole
    // match, + for the last group that took part, and $$ for a plain dollar sign. Whatever names
    // no existing group stays as written.
    const char* replacement;
    RegExOptions options;
    const char* expected;
};

TEST(RegEx, ReplaceExpandsReferencesAndTrims)
{
    const RegExOptions none = RegExOption::None;
    // With "x*" on "axb" there are four matches: empty before a, the x, empty before b and empty
    // at the end, hence "-a--b-"; NotEmpty leaves only the x. MultiLine takes CR, LF and CRLF as
    // line ends and joins the lines with CRLF, while without it a line feed is kept. Named and
    // plain groups are numbered together from left to right, so in "$+=$1" the named key is group
    // 1 and the value is the last group.
    const ReplaceCase cases[] = {
        {"2024-05-06", "(\\d+)-(\\d+)-(\\d+)", "$3/$2/$1", none, "06/05/2024"},
        {"ab", "(a)(b)", "${1}0$2", none, "a0b"},
        {"ab", "(a)(b)", "$12", none, "a2"},          // no group 12: group 1, then "2"
        {"abcdefghijkl", "(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)(l)", "$12$11$10", none, "lkj"},
        {"ab", "(a)", "$5|\\1|$", none, "$5|\\1|$b"},   // unknown group, backslash and a lone "$" stay
        {"price 5", "\\d", "$$$0 [$&]", none, "price $5 [5]"},
        {"key=val", "(?<k>\\w+)=(?<v>\\w+)", "${v}=${k} ${x}", none, "val=key ${x}"},
        {"ac", "a(b)?c", "[$1]", none, "[]"},          // a group that took no part is empty
        {"  spaced  \r\n", "zzz", "", none, "spaced"}, // no match: still trimmed
        {"Apple apple", "APPLE", "pear", RegExOption::IgnoreCase, "pear pear"},
        {"a1\r\nb2\nc3", "^(\\w)", "[$1]", RegExOption::MultiLine, "[a]1\r\n[b]2\r\n[c]3"},
        {"a1\nb2", "^(\\w)", "[$1]", none, "[a]1\nb2"},
        {"a1\rb2\r\n", "\\d$", "#", RegExOption::MultiLine, "a#\r\nb#"},
        {"A\nB", "a.b", "x", RegExOption::IgnoreCase | RegExOption::SingleLine, "x"},
        {"A\nB", "a.b", "x", RegExOption::IgnoreCase, "A\nB"},
        {"a b", "a b", "x", RegExOption::IgnorePatternSpace, "a b"},
        {"ab", "(a)(?<n>b)", "$1$2", RegExOption::ExplicitCapture, "b$2"}, // only the named group captures
        {"axb", "x*", "-", none, "-a--b-"},
        {"axb", "x*", "-", RegExOption::NotEmpty, "a-b"},
        {"字幕字", "字", "$0$0", none, "字字幕字字"},
        // $+: the last group that took part in the match.
        {"2024-05", "(\\d+)-(\\d+)", "[$+]", none, "[05]"},
        {"cat", "(dog)|(cat)", "[$+]", none, "[cat]"},
        {"dog", "(dog)|(cat)", "[$+]", none, "[dog]"},
        {"key=val", "(?<k>\\w+)=(\\w+)", "$+=$1", none, "val=key"},
        {"ac", "a(b)?c", "[$+]", none, "[]"},          // no group took part
        {"ab", "ab", "[$+]", none, "[ab]"},            // no group at all: the whole match
        {"ab", "(a)(b)", "$$+ $+$+", none, "$+ bb"},
    };
    for (const ReplaceCase& c : cases)
        EXPECT_EQ(RegExReplace(U(c.input), U(c.pattern), U(c.replacement), c.options), U(c.expected))
            << c.input << " / " << c.pattern << " / " << c.replacement;
}

TEST(RegEx, IsMatchStopsAtNul)
{
    // The text counts only up to its first NUL, so "def" behind it is not found although the
    // QString holds it.
    const QString withNul = QStringLiteral("abc") + QChar(0) + QStringLiteral("def");
    EXPECT_TRUE(RegExIsMatch(withNul, QStringLiteral("b")));
    EXPECT_FALSE(RegExIsMatch(withNul, QStringLiteral("def")));
    EXPECT_TRUE(RegExIsMatch(QStringLiteral("ABC"), QStringLiteral("b"), RegExOption::IgnoreCase));
    EXPECT_FALSE(RegExIsMatch(QStringLiteral("ABC"), QStringLiteral("b")));
    // On this text "x*" can match only the empty string, which NotEmpty refuses.
    EXPECT_FALSE(RegExIsMatch(QStringLiteral("abc"), QStringLiteral("x*"), RegExOption::NotEmpty));
}

TEST(RegEx, MatchListCountsAHardBreakAsOneCharacter)
{
    // Each match gives its text, a tab, its position counted from 1, and a line end. The hard
    // break takes two characters in the text but counts as one, so b is at 3; with the last
    // argument true the raw position 4 is given.
    const QString text = QStringLiteral("a\\Nb");
    EXPECT_EQ(RegExMatchList(text, QStringLiteral("b"), RegExOption::None), QStringLiteral("b\t3\r\n"));
    EXPECT_EQ(RegExMatchList(text, QStringLiteral("b"), RegExOption::None, true), QStringLiteral("b\t4\r\n"));
    // During matching the hard break is the single character 1, which a pattern can name and which
    // stays in the listed text. The expected string is joined from two literals because "\x01b"
    // would be read as one hexadecimal escape.
    EXPECT_EQ(RegExMatchList(text, QStringLiteral("a\\x01b"), RegExOption::None),
              QStringLiteral("a\x01") + QStringLiteral("b\t1\r\n"));
    EXPECT_EQ(RegExMatchList(QStringLiteral("x\\ny12z"), QStringLiteral("\\d|\\\\n"), RegExOption::None),
              QStringLiteral("\\n\t2\r\n1\t5\r\n2\t6\r\n")); // the soft break stays two characters
    EXPECT_EQ(RegExMatchList(text, QStringLiteral("q"), RegExOption::None), QString());
}

TEST(RegEx, BadPatternIsReportedOnceAndThrown)
{
    testsupport::ScriptedMsgBox boxes;
    const QString bad = QStringLiteral("(unbalanced");
    EXPECT_THROW(RegExReplace(QStringLiteral("l1\nl2\nl3"), bad, QStringLiteral("x"), RegExOption::MultiLine),
                 RegExError);
    EXPECT_THROW(RegExIsMatch(QStringLiteral("a"), bad), RegExError);
    EXPECT_THROW(RegExMatchList(QStringLiteral("a"), bad, RegExOption::None), RegExError);
    ASSERT_EQ(boxes.shown().size(), 3u); // one box per call, not one per line
    for (const auto& shown : boxes.shown()) {
        EXPECT_EQ(shown.caption, QStringLiteral("正则表达式错误"));
        // The mask keeps the button and icon bits and drops higher ones such as MB_TOPMOST, which
        // MsgBox adds. Equality also means a plain OK box, as MB_OK is zero.
        EXPECT_EQ(shown.flags & 0xFFFF, MB_ICONERROR);
        EXPECT_FALSE(shown.text.isEmpty());
    }
}

// Compiled patterns are kept: a pattern keeps its own options, and a bad one
// is reported on every use.
TEST(RegEx, KeptPatternsKeepTheirOptionsAndBadOnesAreReportedEachTime)
{
    // The second round meets patterns that are already kept. The same "abc" is used with and
    // without IgnoreCase, so a store that looked at the pattern text alone would give one of the
    // two calls the wrong result.
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(RegExIsMatch(QStringLiteral("ABC"), QStringLiteral("abc"), RegExOption::IgnoreCase));
        EXPECT_FALSE(RegExIsMatch(QStringLiteral("ABC"), QStringLiteral("abc")));
        // The dot is a pattern here and matches all three characters, not just the literal dot.
        EXPECT_EQ(RegExReplace(QStringLiteral("a.b"), QStringLiteral("."), QStringLiteral("-")), QStringLiteral("---"));
    }
    testsupport::ScriptedMsgBox boxes;
    for (int round = 0; round < 2; ++round)
        EXPECT_THROW(RegExIsMatch(QStringLiteral("a"), QStringLiteral("[bad")), RegExError);
    EXPECT_EQ(boxes.shown().size(), 2u);
    // More patterns than are kept: all still match.
    for (int i = 0; i < 300; ++i)
        EXPECT_TRUE(RegExIsMatch(QString::number(i), QStringLiteral("^%1$").arg(i)));
}

TEST(RegEx, BadPatternInBatchOnlyLogs)
{
    testsupport::ScriptedMsgBox boxes;
    QStringList log;
    QString message;
    {
        // The silent scope encloses the try block, so the report made before the throw goes to the
        // log and not to the scripted box.
        const SilentMsgBoxes silent(&log);
        try {
            RegExReplace(QStringLiteral("a"), QStringLiteral("[a"), QStringLiteral("b"));
        } catch (const RegExError& e) {
            // The exception carries the same message as the log line. It stays empty if nothing is
            // thrown, which the first check below catches.
            message = e.Message();
        }
    }
    EXPECT_FALSE(message.isEmpty());
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(log, QStringList{QStringLiteral("信息：") + message}); // an error notice: no answer line
}

struct LiteralCase {
    const char* text;
    const char* oldPattern;
    const char* newPattern;
    ReplaceFlags flags;
    const char* expected;
    // The number of replacements made, 0 when the old text is empty or does not occur.
    int count;
};

TEST(RegEx, ReplaceTextCount)
{
    // In "aaaa" the search goes on behind each match: "aa" is found at the first and the third
    // character, giving "aa" and a count of 2. The ß row guards against case folding that
    // lengthens the text, since ß written as SS would shift each later position by one.
    const ReplaceFlags all = ReplaceFlag::ReplaceAll;
    const ReplaceFlags allNoCase = ReplaceFlag::ReplaceAll | ReplaceFlag::IgnoreCase;
    const LiteralCase cases[] = {
        {"aAa", "a", "b", allNoCase, "bbb", 3},
        {"aAa", "a", "b", ReplaceFlag::IgnoreCase, "bAa", 1},
        {"aAa", "a", "b", all, "bAb", 2},
        {"aaaa", "aa", "a", all, "aa", 2},       // no overlap, no rescan of the output
        {"abc", "", "x", all, "abc", 0},
        {"straße X", "x", "y", allNoCase, "straße y", 1}, // case folding keeps positions
        {"", "a", "b", all, "", 0},
    };
    for (const LiteralCase& c : cases) {
        // Starts at a value no call should return, so a count left unwritten shows up even where 0
        // is expected.
        int count = -1;
        EXPECT_EQ(ReplaceTextCount(U(c.text), U(c.oldPattern), U(c.newPattern), c.flags, count), U(c.expected))
            << c.text;
        EXPECT_EQ(count, c.count) << c.text;
    }
}

TEST(RegEx, ReplaceFromPos)
{
    const struct {
        const char* text;
        ReplaceFlags flags;
        // Counted from 1, and 0 acts like 1. From 2 or 4 the second "abc" is the next match; from
        // 5 none is left and the text comes back unchanged. With ReplaceAll the start is ignored:
        // even from 5 both are replaced.
        int start;
        const char* expected;
    } cases[] = {
        {"abcabc", {}, 1, "Xabc"},
        {"abcabc", {}, 2, "abcX"},
        {"abcabc", {}, 4, "abcX"},
        {"abcabc", {}, 5, "abcabc"},
        {"abcabc", {}, 0, "Xabc"},
        {"abcabc", {}, 99, "abcabc"},
        {"abcabc", ReplaceFlag::ReplaceAll, 5, "XX"},
        {"ABCabc", ReplaceFlag::IgnoreCase, 1, "Xabc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReplaceFromPos(U(c.text), QStringLiteral("abc"), QStringLiteral("X"), c.flags, c.start),
                  U(c.expected))
            << c.text << " @" << c.start;
}

} // namespace
