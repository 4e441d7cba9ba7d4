// SRT, LRC and plain-text parsing, decoding, and the conversion between
// enhanced-LRC word times and karaoke tags.
#include "core/EntryText.h"
#include "core/TextItems.h"
#include "core/RegEx.h"
#include "core/LrcIDtags.h"
#include "formats/SubtitleReader.h"

#include "common/TestText.h"
#include "common/VisibleCodes.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

using Entries = QList<SubEntry>;

// Text uses the two characters \N for a line break, as the parsers return it, so an expected entry
// never holds a real newline there.
SubEntry E(const char* Time, const char* Text)
{
    return {QString::fromUtf8(Time), QString::fromUtf8(Text)};
}

// Input is a whole file in one string, and expected lists the entries in file order.
struct SrtCase {
    const char* name;
    const char* input;
    Entries expected;
};

TEST(SrtParserTest, MalformedFilesReadLikeWellFormedOnes)
{
    // Shared by the cases that differ only in layout, so each of them must give exactly these two
    // entries, with the text lines joined by \N.
    const Entries two = {E("00:00:01,000 --> 00:00:02,000", "Hello\\Nworld"),
                         E("00:00:03,000 --> 00:00:04,500", "Bye")};
    // A number line directly before a time line is taken as its index and dropped, whatever its
    // value. With "2024", "2" and then a time line only the 2 goes, but with "2024" straight
    // before the time line the lyric itself is lost and the text is empty. Text before the first
    // time line belongs to no entry. Fields are limited one by one: hour 100 becomes 23, minute 99
    // becomes 59 and the fraction 12345 keeps its first three digits.
    const SrtCase cases[] = {
        {"well formed", "1\n00:00:01,000 --> 00:00:02,000\nHello\nworld\n\n2\n00:00:03,000 --> 00:00:04,500\nBye\n", two},
        {"no index lines", "00:00:01,000 --> 00:00:02,000\nHello\nworld\n\n00:00:03,000 --> 00:00:04,500\nBye", two},
        {"no blank lines", "1\n00:00:01,000 --> 00:00:02,000\nHello\nworld\n2\n00:00:03,000 --> 00:00:04,500\nBye", two},
        {"blanks everywhere", "\n\n  1  \n 00:00:01,000 --> 00:00:02,000 \n\n Hello \n\n\nworld\n\n\n2\n00:00:03,000 --> 00:00:04,500\n\nBye\n\n", two},
        {"dot and short fields", "1\n0:0:1.0 --> 0:0:2.000\nHello\nworld\n2\n00:00:03:000-->0:0:4.5\nBye", two},
        {"text before the first time line", "garbage\n42\n1\n00:00:01,000 --> 00:00:02,000\nHello\nworld\n2\n00:00:03,000 --> 00:00:04,500\nBye", two},
        {"number as text", "1\n00:00:01,000 --> 00:00:02,000\n2024\n2\n00:00:03,000 --> 00:00:04,500\n2024\nBye",
         {E("00:00:01,000 --> 00:00:02,000", "2024"), E("00:00:03,000 --> 00:00:04,500", "2024\\NBye")}},
        {"number lost as index before a time line", "1\n00:00:01,000 --> 00:00:02,000\n2024\n00:00:03,000 --> 00:00:04,500\nBye",
         {E("00:00:01,000 --> 00:00:02,000", ""), E("00:00:03,000 --> 00:00:04,500", "Bye")}},
        {"two time lines in a row", "00:00:01,000 --> 00:00:02,000\n00:00:03,000 --> 00:00:04,500\nBye",
         {E("00:00:01,000 --> 00:00:02,000", ""), E("00:00:03,000 --> 00:00:04,500", "Bye")}},
        {"fields too long for the form", "1\n100:00:00,000 --> 00:99:00,12345\nX",
         {E("23:00:00,000 --> 00:59:00,123", "X")}},
        {"nothing", "\n\n", {}},
    };
    for (const SrtCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParseSrtLines(TextLines(c.input)), c.expected);
    }
}

TEST(SrtParserTest, StrayByteOrderMarksAreRemovedWhenDecoding)
{
    // One mark stands inside a word and one before the index 2. Left in place, the second would
    // keep that line from being a plain number, so this checks more than the mark at the start of
    // a file.
    const QString text = QStringLiteral("1\r\n00:00:01,000 --> 00:00:02,000\r\nHe\uFEFFllo\r\n\uFEFF2\r\n"
                                        "00:00:03,000 --> 00:00:04,000\r\nBye\r\n");
    QByteArray utf16("\xFF\xFE");
    // The length is given in bytes, two for each UTF-16 unit. It must be explicit because the
    // ASCII characters contain zero bytes, at which a plain C string would end. The units are
    // copied in the machine's own order, which has to be little-endian to match Utf16Le.
    utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    QByteArray utf8 = "\xEF\xBB\xBF" + text.toUtf8();
    const std::pair<QByteArray, TextEncoding> files[] = {
        {utf16, TextEncoding::Utf16Le}, {utf8, TextEncoding::Utf8Bom}, {text.toUtf8(), TextEncoding::Utf8}};
    for (const auto& [bytes, encoding] : files) {
        const QStringList lines = LoadSubtitleLines(bytes, 0, encoding);
        for (const QString& l : lines)
            EXPECT_FALSE(l.contains(QChar(0xFEFF)));
        const Entries e = ParseSrtLines(lines);
        // Stops the test here on a wrong count, since the next lines index both entries.
        ASSERT_EQ(e.size(), 2);
        EXPECT_EQ(e[0].Text, QStringLiteral("Hello"));
        EXPECT_EQ(e[1].Text, QStringLiteral("Bye"));
    }
}

// The open reads SRT from the whole decoded text; it must give what the lines
// give. Time lines already in form are taken as they are, others normalised.
TEST(SrtParserTest, TextAndLinesGiveTheSameEntries)
{
    // Between them the files mix CRLF, LF and lone CR line ends, stacked numbers, blank lines, an
    // inner byte order mark, and time lines both in form and out of range.
    const char* const files[] = {
        "1\r\n00:00:01,000 --> 00:00:02,000\r\nA\r\nB\r\n\r\n2\r\n00:00:03,000 --> 00:00:04,000\r\nC\r\n",
        "intro\n12\n\n7\n0:0:1.5-->0:0:2\n  x  \n3\n\n\n24:00:00,000 --> 23:60:00,000\n5\n",
        "1\r00:00:01,000 --> 00:00:02,000\r\ufeffA\r99:99:99,999 --> 00:00:00,000",
        "00:00:01,000 --> 00:00:02,000\n\n\n",
        "",
    };
    for (const char* file : files) {
        const QByteArray bytes(file);
        // Both sides decode the same bytes with the same encoding, so a difference can only come
        // from how text and lines are handled.
        const QString text = LoadSubtitleText(bytes, 0, TextEncoding::Utf8);
        const QList<SubEntry> fromLines = ParseSrtLines(LoadSubtitleLines(bytes, 0, TextEncoding::Utf8));
        EXPECT_EQ(ParseSrtText(text), fromLines) << file;
    }
    // Each field is limited on its own with no carry: 60 seconds become 59, not one minute more. A
    // short fraction is read as a decimal, so ",5" is 500 ms and ",25" is 250 ms. An end before
    // its start is left as it is.
    const struct {
        const char* raw;
        const char* safe;
    } times[] = {
        {"00:00:01,000 --> 23:59:59,999", "00:00:01,000 --> 23:59:59,999"},
        {"24:00:00,000 --> 00:60:00,000", "23:00:00,000 --> 00:59:00,000"},
        {"00:00:60,000 --> 00:00:01,000", "00:00:59,000 --> 00:00:01,000"},
        {"0:0:1,5 --> 0:0:2,25", "00:00:01,500 --> 00:00:02,250"},
        {"00:00:01.000 --> 00:00:02,000", "00:00:01,000 --> 00:00:02,000"},
    };
    for (const auto& t : times)
        EXPECT_EQ(SafeTimeLine(QString::fromLatin1(t.raw)), QString::fromLatin1(t.safe)) << t.raw;
}

// Tags are cut by hand from whole UTF-16 text: the same as the patterns cut.
TEST(SrtParserTest, StripTagsCutsWhatThePatternsCut)
{
    // The reference that StripTags is held to; the order of the cuts is part of the result.
    auto byPatterns = [](const QString& S) {
        // Drawings go first, while their closing tag can still be found. "{\p1}m 0 0 l 1
        // 1{\p0}text" becomes "{\p1}text", and the next cut leaves "text". Cutting the braces
        // first would leave the drawing commands as visible text.
        QString t = RegExReplace(S, QStringLiteral("\\}[^}]*?\\{\\\\p0\\}"), QStringLiteral("}"),
                                 RegExOption::SingleLine);
        // A cut runs from the first opening brace to the nearest closing one, so "{{a}}b}" leaves
        // "}b}", and an unpaired brace stays as text.
        t = RegExReplace(t, QStringLiteral("\\{.*?\\}"), QString(), RegExOption::SingleLine);
        // Angle brackets come after braces: "<{a>}" first loses "{a>}" and keeps a lone "<". The
        // other way round a "}" would be left instead.
        t = RegExReplace(t, QStringLiteral("<.*?>"), QString(), RegExOption::SingleLine);
        // Trimming comes last because a cut can bring a blank to the edge of the text.
        return TrimCtl(t);
    };
    const char* const texts[] = {
        "{\\an8}Text", " {a}b{c ", "a}b{c}d{", "<i>x</i> <b", "{{a}}b}", "{\\p1}m 0 0 l 1 1{\\p0}text",
        "x{a\nb}y", "{a}<b>{c}<d>", "<{a>}", "\u00A0{a}\u3000", "{a}\U0001F600<b>", "{a}\n",
    };
    for (const char* text : texts) {
        const QString s = QString::fromUtf8(text);
        EXPECT_EQ(StripTags(s), byPatterns(s)) << text;
    }
}

TEST(SrtParserTest, DecodingWithAnUnknownCodePageFails)
{
    // The bytes are plain ASCII, so the failure comes from the code page alone and not from the
    // content.
    EXPECT_THROW(LoadSubtitleLines("abc", 12345, TextEncoding::Ansi), SubtitleReadError);
    // GBK bytes read with the code page given.
    const QStringList lines = LoadSubtitleLines(QByteArray("\xC4\xE3\xBA\xC3"), 936, TextEncoding::Ansi);
    EXPECT_EQ(lines, QStringList{QStringLiteral("你好")});
}

TEST(TextParserTest, EveryNonBlankLineIsTextOfAZeroLengthEntry)
{
    // Here numbers and time lines are ordinary text, unlike in SRT, where the same lines would be
    // read as index and timing.
    const Entries e = ParseTextLines(TextLines(" first \n\n2024\n00:00:01,000 --> 00:00:02,000\nlast"));
    const Entries expected = {E("00:00:00,000 --> 00:00:00,000", "first"),
                              E("00:00:00,000 --> 00:00:00,000", "2024"),
                              E("00:00:00,000 --> 00:00:00,000", "00:00:01,000 --> 00:00:02,000"),
                              E("00:00:00,000 --> 00:00:00,000", "last")};
    EXPECT_EQ(e, expected);
}

// The field blankLine is the option passed to the parser, and tags holds the ID tags expected back
// from it.
struct LrcCase {
    const char* name;
    const char* input;
    bool blankLine;
    Entries expected;
    QStringList tags;
};

TEST(LrcParserTest, TimeTagsIdTagsAndEndTimes)
{
    // Entries keep file order, but an end comes from the next later start in time, less 100 ms:
    // Hello at 1 s ends at 9.9 s because Mid starts at 10 s. Equal starts are skipped, so A and B
    // both end at 4.4 s. With no later start the entry lasts 5 s, as it does before an empty line
    // unless the option is on. A file without timed lines still gives one empty entry, and a
    // repeated ID tag keeps the last value.
    const LrcCase cases[] = {
        {"several tags on one line",
         "[ar:Someone]\n[00:01.00][00:30.00]Hello\n[00:10.00]Mid", false,
         {E("00:00:01,000 --> 00:00:09,900", "Hello"), E("00:00:30,000 --> 00:00:35,000", "Hello"),
          E("00:00:10,000 --> 00:00:29,900", "Mid")},
         {QStringLiteral("[ar:Someone]")}},
        {"empty line ends the one before only with the option",
         "[00:01.00]One\n[00:11.00]", false,
         {E("00:00:01,000 --> 00:00:06,000", "One"), E("00:00:11,000 --> 00:00:16,000", "")}, {}},
        {"empty line with the option", "[00:01.00]One\n[00:11.00]", true,
         {E("00:00:01,000 --> 00:00:10,900", "One"), E("00:00:11,000 --> 00:00:16,000", "")}, {}},
        {"zero start ends before the first timed line", "[00:00.00]Title\n[00:05.00]Go", false,
         {E("00:00:00,000 --> 00:00:04,900", "Title"), E("00:00:05,000 --> 00:00:10,000", "Go")}, {}},
        {"same start is passed over", "[00:02.00]A\n[00:02.00]B\n[00:04.50]C", false,
         {E("00:00:02,000 --> 00:00:04,400", "A"), E("00:00:02,000 --> 00:00:04,400", "B"),
          E("00:00:04,500 --> 00:00:09,500", "C")}, {}},
        {"minutes past the hour", "[75:00.00]Late", false,
         {E("01:15:00,000 --> 01:15:05,000", "Late")}, {}},
        // A default end stops at the end of the day instead of wrapping.
        {"default end at the end of the day", "[1439:50.00]Before\n[1439:57.00]last line", false,
         {E("23:59:50,000 --> 23:59:56,900", "Before"), E("23:59:57,000 --> 23:59:59,999", "last line")}, {}},
        {"a bracket that is no tag stays lyric", "[00:01.00][Chorus] la", false,
         {E("00:00:01,000 --> 00:00:06,000", "[Chorus] la")}, {}},
        {"ID tags only", "[ti: Song ]\n[ar:Me]\nnot a tag line\n[ar:You]", false,
         {E("00:00:00,000 --> 00:00:00,000", "")},
         {QStringLiteral("[ti: Song]"), QStringLiteral("[ar:You]")}},
    };
    for (const LrcCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled by the parser, so it starts empty for each case and is compared only after the
        // call.
        QStringList tags;
        EXPECT_EQ(ParseLrcLines(TextLines(c.input), c.blankLine, tags), c.expected);
        EXPECT_EQ(tags, c.tags);
    }
}

// The field end is the end time of the entry, needed when the text has no closing word time.
struct WordTimeCase {
    const char* text;
    const char* end;
    const char* expected;
};

TEST(LrcWordTimesTest, WordTimesBecomeKaraokeTags)
{
    // Durations are in hundredths of a second, taken from one word time to the next: 1.00 to 1.50
    // gives \K50. Without a closing time the last syllable runs to the end of the entry, so 1.50
    // to 3.00 gives \K150. Text without word times comes back unchanged.
    const WordTimeCase cases[] = {
        {"<00:01.00>Hel<00:01.50>lo<00:02.00>", "00:00:09,000", "{\\K50}Hel{\\K50}lo"},
        {"<00:01.00>Hel<00:01.50>lo", "00:00:03,000", "{\\K50}Hel{\\K150}lo"},
        // Only the trailing run of word times and empty lines closes the text.
        {"<00:01.00>Hel<00:01.50>lo <00:02.00> <00:02.20>", "00:00:09,000", "{\\K50}Hel{\\K50}lo {\\K20} "},
        {"<00:01.00>", "00:00:03,000", ""},
        // Minutes past the hour carry into the hours, as in time tags.
        {"<75:00.00>Hel<75:00.50>lo", "01:15:03,000", "{\\K50}Hel{\\K250}lo"},
        {"<59:59.50>Hel<60:00.25>lo<60:01.00>", "01:30:00,000", "{\\K75}Hel{\\K75}lo"},
        {"plain <i>text</i>", "00:00:03,000", "plain <i>text</i>"},
    };
    for (const WordTimeCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(LrcWordTimesToKaraoke(QString::fromUtf8(c.text), QString::fromUtf8(c.end)),
                  QString::fromUtf8(c.expected));
    }
}

// The start is passed in and may be changed by the conversion; movedStart is its expected value
// afterwards.
struct KaraokeCase {
    const char* text;
    const char* start;
    const char* expected;
    const char* movedStart;
};

TEST(LrcWordTimesTest, KaraokeTagsBecomeWordTimes)
{
    // Durations add up from the start: 1.00, then 1.50 and 2.00 for two of 50. The result ends
    // with a closing time and a blank. In "{\k100\kf50}Sing" the first duration has no text, so it
    // moves the start from 1 s to 2 s. Text without karaoke loses its tags and gets no times. At
    // the end of the day the tag shows 59.99 while the start string holds 59,999.
    const KaraokeCase cases[] = {
        {"{\\K50}Hel{\\K50}lo", "00:00:01,000", "<00:01.00>Hel<00:01.50>lo<00:02.00> ", "00:00:01,000"},
        // A syllable that is a number is lyric, not a duration.
        {"{\\k30}20{\\k20}24", "00:00:01,000", "<00:01.00>20<00:01.30>24<00:01.50> ", "00:00:01,000"},
        // The lead-in moves the start; \kf counts like \K.
        {"{\\k100\\kf50}Sing{\\fs20\\ko25}on", "00:00:01,000", "<00:02.00>Sing<00:02.50>on<00:02.75> ",
         "00:00:02,000"},
        {"{\\b1}No\\Nkaraoke", "00:00:01,000", "No karaoke", "00:00:01,000"},
        // Past the hour the minutes go on counting, as in time tags.
        {"{\\K50}Hel{\\K50}lo", "01:15:01,000", "<75:01.00>Hel<75:01.50>lo<75:02.00> ", "01:15:01,000"},
        {"{\\K30}a{\\K70}b", "00:59:59,500", "<59:59.50>a<59:59.80>b<60:00.50> ", "00:59:59,500"},
        // The lead-in and the word times stop at the end of the day instead
        // of wrapping to its start.
        {"{\\k200\\K50}la", "23:59:59,000", "<1439:59.99>la<1439:59.99> ", "23:59:59,999"},
        {"{\\K50}a{\\K80}b", "23:59:59,000", "<1439:59.00>a<1439:59.50>b<1439:59.99> ", "23:59:59,000"},
    };
    for (const KaraokeCase& c : cases) {
        SCOPED_TRACE(c.text);
        QString start = QString::fromUtf8(c.start);
        EXPECT_EQ(KaraokeToLrcWordTimes(start, QString(), QString::fromUtf8(c.text)),
                  QString::fromUtf8(c.expected));
        EXPECT_EQ(start, QString::fromUtf8(c.movedStart));
    }
}

TEST(LrcWordTimesTest, NumericSyllablesSurviveARoundTrip)
{
    const QString karaoke = QStringLiteral("{\\K40}1{\\K60}999{\\K25}go");
    QString start = QStringLiteral("00:00:10,000");
    const QString words = KaraokeToLrcWordTimes(start, QString(), karaoke);
    // The added blank is trimmed so that the closing time 11.25 ends the text and "go" gets 25.
    // The entry end is far off at 20 s, so ignoring the closing time would show as 900.
    EXPECT_EQ(LrcWordTimesToKaraoke(words.trimmed(), QStringLiteral("00:00:20,000")), karaoke);
}

// Only the karaoke tags of blocks count: codes spelt in the visible text
// are lyric like any other word.
TEST(LrcWordTimesTest, VisibleCodesAreLyric)
{
    // The start is joined to the words so that a visible code wrongly taken as a lead-in shows up
    // too.
    visiblecodes::ExpectOpaque("KaraokeToLrcWordTimes", [](const QString& S) {
        QString start = QStringLiteral("00:00:01,000");
        const QString words = KaraokeToLrcWordTimes(start, QString(), S);
        return words + u'|' + start;
    });
}

// Random bytes and random pieces of subtitle syntax never break the
// parsers, and every time line they give has the 29-character form.
TEST(SubtitleReaderFuzzTest, RandomInputKeepsTheTimeLineForm)
{
    // The fixed seed gives the same inputs on every run, so a failing round can be repeated.
    QRandomGenerator rng(20240610);
    // Whole tokens rather than single characters, so that random joins often come close to valid
    // tags and time lines.
    const QStringList pieces = {
        QStringLiteral("["), QStringLiteral("]"), QStringLiteral(":"), QStringLiteral("."),
        QStringLiteral(","), QStringLiteral(" --> "), QStringLiteral("-->"), QStringLiteral("\n"),
        QStringLiteral("\r\n"), QStringLiteral("<"), QStringLiteral(">"), QStringLiteral("{\\K"),
        QStringLiteral("{\\k"), QStringLiteral("\\kf"), QStringLiteral("}"), QStringLiteral("00:01.00"),
        QStringLiteral("[ti:"), QStringLiteral("[00:"), QStringLiteral("99999"), QStringLiteral("7"),
        QStringLiteral("\uFEFF"), QStringLiteral("字"), QStringLiteral("\\N"), QStringLiteral(" ")};
    for (int round = 0; round < 400; ++round) {
        QString text;
        if (round % 2 == 0) {
            // The length is 0 to 299, so empty input can occur; the loop below fills every byte.
            QByteArray bytes(int(rng.bounded(300)), Qt::Uninitialized);
            for (char& b : bytes)
                b = char(rng.bounded(256));
            // Invalid sequences become replacement characters, so the parsers still receive
            // well-formed UTF-16.
            text = QString::fromUtf8(bytes);
        } else {
            const int n = int(rng.bounded(120));
            for (int i = 0; i < n; ++i)
                text += pieces[int(rng.bounded(pieces.size()))];
        }
        // Split at the newline only, so a carriage return stays inside the lines the parsers get.
        const QStringList lines = text.split(QLatin1Char('\n'));
        QStringList tags;
        // The option follows round % 3 while the kind of input follows round % 2, so both kinds of
        // input are run with it on and off.
        for (const Entries& entries :
             {ParseSrtLines(lines), ParseLrcLines(lines, round % 3 == 0, tags), ParseTextLines(lines)}) {
            for (const SubEntry& e : entries) {
                // Two times of 12 characters and the 5 of " --> " make 29.
                ASSERT_EQ(e.TimeLine.size(), 29) << e.TimeLine.toStdString();
                ASSERT_TRUE(IsSrtTimeLine(e.TimeLine));
            }
        }
        QString start = QStringLiteral("00:00:01,000");
        const QString words = KaraokeToLrcWordTimes(start, QString(), text);
        // The results of these two calls are not compared: they only have to return, once for
        // converted output and once for the raw text.
        LrcWordTimesToKaraoke(words, QStringLiteral("00:00:05,000"));
        LrcWordTimesToKaraoke(text, QStringLiteral("00:00:05,000"));
        // The start may have been moved by a random lead-in, but must still have the HH:MM:SS,mmm
        // length.
        EXPECT_EQ(start.size(), 12);
    }
}

TEST(LrcIDtagsTest, SetReplacesByCaseSensitiveNameOrAppends)
{
    struct Case {
        QStringList before;
        const char* tag;
        QStringList after;
    };
    // Blanks around and just inside the brackets are trimmed, but one before the colon belongs to
    // the name: "ar " is not "ar", so that tag is appended. A match is replaced at its old
    // position. A tag without a colon or an opening bracket leaves the list as it was.
    const Case cases[] = {
        {{"[ar:Old]", "[ti:T]"}, "  [ ar : New ]  ", {"[ar:Old]", "[ti:T]", "[ar : New]"}},
        {{"[ar:Old]", "[ti:T]"}, " [ ar: New ] ", {"[ar: New]", "[ti:T]"}},
        {{"[ar:Old]"}, "[AR:Other]", {"[ar:Old]", "[AR:Other]"}},
        {{"[ar:Old]"}, "[ar Old]", {"[ar:Old]"}},
        {{"[ar:Old]"}, "ar:x]", {"[ar:Old]"}},
        {{}, "[re: Lumetra 9.1]", {"[re: Lumetra 9.1]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // A copy, because SetLrcIDtags changes the list it is given.
        QStringList list = c.before;
        SetLrcIDtags(list, QString::fromUtf8(c.tag));
        EXPECT_EQ(list, c.after);
    }
}

} // namespace
