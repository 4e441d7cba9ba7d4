// Time strings and time lines: conversion, tolerant reading, arithmetic,
// union/intersection/overlap and the stable sort of a document by time.
#include "core/TimeCode.h"
#include "core/UndoRecorder.h"

#include <gtest/gtest.h>

#include <climits>
#include <utility>
#include <vector>

namespace {

// Checks the time routines mostly through tables of input and expected output, with each failure
// message naming the input of its row. A plain reference pair, FieldMsToTimeStr and
// FieldTimeStrToMs, also runs beside the real routines over many values, so the two must agree
// even where no expected result is written down. The sorting tests build their lines with Line and
// pass a RecordingUndo, which shows whether a sort recorded undo and how often. The tests share no
// state and can run in any order.
struct MsCase {
    int ms;
    bool shortForm;
    const char* expected;
};

TEST(TimeCode, MsToTimeStrWrapsIntoOneDay)
{
    // A time is taken modulo one day of 86,400,000 ms, and a negative remainder counts back from
    // midnight. INT_MIN leaves -73,883,648; a day added gives 12,516,352 ms, or 03:28:36,352.
    const MsCase cases[] = {
        {0, false, "00:00:00,000"},
        {-1, false, "23:59:59,999"},
        {86'400'000, false, "00:00:00,000"},
        {86'400'001, false, "00:00:00,001"},
        {90'000'000, false, "01:00:00,000"},
        {-86'400'001, false, "23:59:59,999"},
        {-172'800'000, false, "00:00:00,000"},
        {3'723'004, true, "01:02:03"},
        {3'723'004, false, "01:02:03,004"},
        {INT_MIN, false, "03:28:36,352"},
        {INT_MAX, false, "20:31:23,647"},
    };
    for (const MsCase& c : cases)
        EXPECT_EQ(MsToTimeStr(c.ms, c.shortForm), QString::fromUtf8(c.expected)) << c.ms;
}

TEST(TimeCode, MsToDateTimeKeepsTheTimeOfDay)
{
    // Only the time of day is compared, so the date that carries it is left open.
    EXPECT_EQ(MsToDateTime(-1).time(), QTime(23, 59, 59, 999));
    EXPECT_EQ(MsToDateTime(90'000'000).time(), QTime(1, 0));
    EXPECT_EQ(TimeStrToDateTime(QStringLiteral("1:2:3,4")).time(), QTime(1, 2, 3, 400));
    // A hundred hours would be 04:00 if wrapped by days; midnight is expected because an hour
    // above 23 counts as no time.
    EXPECT_EQ(TimeStrToDateTime(QStringLiteral("100:00:00,000")).time(), QTime(0, 0));
}

struct NormCase {
    const char* input;
    // When false, the expected text is the first eight characters of the full form: 01:02:03,400
    // becomes 01:02:03, but the overlong 12345:00:00,000 becomes 12345:00.
    bool withMs;
    const char* expected;
};

TEST(TimeCode, NormalizeTimeStrReadsTypedText)
{
    // Fields fill from the left and absent ones become zero, so "1.5" is one hour and five
    // minutes; a dot marks milliseconds only after the seconds. An empty field still takes its
    // place, which is why "-1" puts the 1 in the minutes. Milliseconds are padded on the right
    // like decimals, so 4 becomes 400. Two-digit fields over their limit are clamped, and a fifth
    // field is dropped.
    const NormCase cases[] = {
        {"", true, "00:00:00,000"},
        {"1:2:3,4", true, "01:02:03,400"},
        {"1:2:3,4", false, "01:02:03"},
        {"00:00:01.5", true, "00:00:01,500"},
        {"1-2-3-45", true, "01:02:03,450"},
        {"1;2;3,4", true, "01:02:03,400"},
        {"1.5", true, "01:05:00,000"},
        {"9:60", true, "09:59:00,000"},
        {"25:00:00,000", true, "23:00:00,000"},
        {"99:99:99,999", true, "23:59:59,999"},
        {"a:b:c", true, "00:00:00,000"},
        {"7a:x:5", true, "00:00:05,000"},
        {"0:0:0:5:9", true, "00:00:00,500"},
        {"-1", true, "00:01:00,000"},
        {"1 2:3", true, "12:03:00,000"},
        {" \t1:2", true, "01:02:00,000"},
        {"007:010:100", true, "07:010:100,000"}, // fields of 10 or more keep their text
        {"12345", true, "12345:00:00,000"},
        {"12345", false, "12345:00"},
        {"0:0:0,1234", true, "00:00:00,1234"}, // milliseconds are not clamped
        {"0:0:0,x", true, "00:00:00,x00"},
        {"0:0:0,2.5", true, "00:00:00,200"},
        {"23:59:59,999", true, "23:59:59,999"},
    };
    for (const NormCase& c : cases)
        EXPECT_EQ(NormalizeTimeStr(QString::fromUtf8(c.input), c.withMs), QString::fromUtf8(c.expected))
            << c.input;
}

struct ReadCase {
    const char* input;
    int ms;
};

TEST(TimeCode, TimeStrToMsGivesZeroForNoTime)
{
    // Zero is both midnight and the answer for an unreadable time, so a caller can't tell them
    // apart. "0:0:0,5>" fails because padding makes its milliseconds "5>0", and "00:01:00,1234"
    // fails because 1234 is above 999.
    const ReadCase cases[] = {
        {"01:02:03,004", 3'723'004},
        {"1:2:3,4", 3'723'400},
        {"23:59:59,999", 86'399'999},
        {"00:01:00,1234", 0},
        {"100:00:00,000", 0},
        {"12345", 0},
        {"0:0:0,x", 0},
        {"0:0:0,5>", 0},
        {"", 0},
    };
    for (const ReadCase& c : cases)
        EXPECT_EQ(TimeStrToMs(QString::fromUtf8(c.input)), c.ms) << c.input;
}

// The forms as they were made and read field by field, for the digit-by-
// digit routines to agree with.
QString FieldMsToTimeStr(int Ms, bool ShortForm)
{
    // The remainder keeps the sign of Ms, so -1 stays -1 and needs a day added to become
    // 86,399,999.
    qint64 ms = Ms % 86'400'000LL;
    if (ms < 0)
        ms += 86'400'000;
    const auto pad = [](qint64 v, int w) { return QStringLiteral("%1").arg(v, w, 10, QLatin1Char('0')); };
    QString s = pad(ms / 3'600'000, 2) + u':' + pad(ms / 60'000 % 60, 2) + u':' + pad(ms / 1000 % 60, 2);
    if (!ShortForm)
        s += u',' + pad(ms % 1000, 3);
    return s;
}

// Normalizes with the real routine and then reads strictly, so it checks the reading of a normal
// form, not the normalizing itself. Gives 0 as soon as a field is empty, too long, not all digits
// or above its limit.
int FieldTimeStrToMs(const QString& S)
{
    const QStringList hms = NormalizeTimeStr(S, true).split(u':');
    // Three parts are required and the last must hold the comma; -1 covers both failures in one
    // test.
    const qsizetype comma = hms.size() == 3 ? hms[2].indexOf(u',') : -1;
    if (comma < 0)
        return 0;
    // Limits in the order of the fields below: hours, minutes, seconds, milliseconds.
    const int max[] = {23, 59, 59, 999};
    const QString fields[] = {hms[0], hms[1], hms[2].left(comma), hms[2].mid(comma + 1)};
    int v[4] = {};
    for (int i = 0; i < 4; ++i) {
        // At most nine digits keep toInt in range, since 999,999,999 fits an int. An empty field
        // must be refused here, because the loop over its characters would let it through.
        bool ok = fields[i].size() <= 9 && !fields[i].isEmpty();
        for (QChar c : fields[i])
            ok = ok && c >= u'0' && c <= u'9';
        v[i] = ok ? fields[i].toInt() : -1;
        if (!ok || v[i] > max[i])
            return 0;
    }
    // The limits keep the result at 86,399,999 or less, so the int arithmetic can't overflow.
    return ((v[0] * 60 + v[1]) * 60 + v[2]) * 1000 + v[3];
}

TEST(TimeCode, TimeStringsMadeAndReadAsFieldByField)
{
    // The ends of int, and values on both sides of each rollover: second, minute, hour and day.
    std::vector<int> values = {INT_MIN, INT_MIN + 1, INT_MAX, -1, 0, 1, 999, 1000, 59'999, 60'000, 3'599'999,
                               3'600'000, 86'399'999, 86'400'000, -86'400'000};
    // Covers two days either side of zero. The step shares no factor with the length of a day, so
    // all the fields keep changing instead of repeating a round pattern.
    for (qint64 v = -172'800'000; v <= 172'800'000; v += 7919)
        values.push_back(int(v));
    for (int v : values) {
        for (bool shortForm : {false, true}) {
            const QString made = MsToTimeStr(v, shortForm);
            // Stops at the first mismatch, since this string is the input of the next check.
            ASSERT_EQ(made, FieldMsToTimeStr(v, shortForm)) << v;
            EXPECT_EQ(TimeStrToMs(made), FieldTimeStrToMs(made)) << qPrintable(made);
        }
    }
    // Near misses of the normal form: limits just passed, stray spaces, other separators,
    // full-width digits. No numbers are expected here, only agreement with the reference.
    const char* const texts[] = {"24:00:00,000", "23:60:00,000", "00:00:60,000", "00:00:00,1000", "2:00:00,000",
                                 " 01:02:03,004", "01:02:03,004 ", "01:02:03.004", "01-02-03,004", "0a:00:00,000",
                                 "00:00:00:000", "99:99:99,999", "00:00:00,000x", "１２:00:00,000"};
    for (const char* t : texts)
        EXPECT_EQ(TimeStrToMs(QString::fromUtf8(t)), FieldTimeStrToMs(QString::fromUtf8(t))) << t;
}

struct IncCase {
    const char* time;
    int delta;
    const char* expected;
};

TEST(TimeCode, IncTimeStrClampsAtMidnightAndWrapsForward)
{
    // A sum below zero stops at midnight, while one past the end of the day wraps. The INT_MAX row
    // goes beyond int: 86,399,999 + 2,147,483,647 is 2,233,883,646, which leaves 73,883,646 ms
    // after 25 days, or 20:31:23,646.
    const IncCase cases[] = {
        {"00:00:01,000", -5000, "00:00:00,000"},
        {"23:59:59,500", 1000, "00:00:00,500"},
        {"00:00:01,000", 250, "00:00:01,250"},
        {"not a time", 1500, "00:00:01,500"},
        {"23:59:59,999", INT_MAX, "20:31:23,646"},
        {"00:00:00,000", INT_MIN, "00:00:00,000"},
    };
    for (const IncCase& c : cases)
        EXPECT_EQ(IncTimeStr(QString::fromUtf8(c.time), c.delta), QString::fromUtf8(c.expected))
            << c.time << " " << c.delta;
}

TEST(TimeCode, TimeStrDiff)
{
    // The result is the first time minus the second, with unreadable text as zero: garbage against
    // one second gives 0 - 1000.
    const struct {
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        {"00:00:02,000", "00:00:01,500", 500},
        {"00:00:01,500", "00:00:02,000", -500},
        {"garbage", "garbage", 0},
        {"garbage", "00:00:01,000", -1000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TimeStrDiff(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.expected) << c.a << " " << c.b;
}

TEST(TimeCode, NormalizeTimeLine)
{
    // Each side of the arrow is normalized on its own, and an empty side becomes zero. A third
    // part is dropped, and a line without an arrow comes back untouched even though its times
    // could be read.
    const std::pair<const char*, const char*> cases[] = {
        {"1:2:3,4-->1:2:5", "01:02:03,400 --> 01:02:05,000"},
        {"  1:2:3,4  -->  5  ", "01:02:03,400 --> 05:00:00,000"},
        {"1-->2-->3", "01:00:00,000 --> 02:00:00,000"},
        {"-->", "00:00:00,000 --> 00:00:00,000"},
        {"1:2:3 - 1:2:5", "1:2:3 - 1:2:5"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(NormalizeTimeLine(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

TEST(TimeCode, StartEndAndNullLines)
{
    const QString line = QStringLiteral("00:00:01,000 --> 00:00:02,000");
    EXPECT_EQ(GetStartTime(line), QStringLiteral("00:00:01,000"));
    EXPECT_EQ(GetEndTime(line), QStringLiteral("00:00:02,000"));
    // A text too short to be a time line comes back whole, not empty.
    EXPECT_EQ(GetEndTime(QStringLiteral("short")), QStringLiteral("short"));
    EXPECT_FALSE(IsNullTimeLine(line));
    EXPECT_TRUE(IsNullTimeLine(QStringLiteral("00:00:01,000 --> 00:00:01,000")));
    // An end before the start makes a line null just as an equal one does.
    EXPECT_TRUE(IsNullTimeLine(QStringLiteral("00:00:02,000 --> 00:00:01,000")));
    EXPECT_TRUE(IsNullTimeLine(kBlankTimeLine));
}

struct PairCase {
    const char* a;
    const char* b;
    // Empty when the lines neither touch nor overlap, and also when a reversed line is paired with
    // itself.
    const char* unionLine;
    const char* intersection;
    // Shared milliseconds, or -1 for none; lines that only touch give -1 too, not 0.
    int overlap;
};

TEST(TimeCode, UnionIntersectionAndOverlap)
{
    // The union runs from the earlier start to the later end, the intersection from the later
    // start to the earlier end: 1 to 3 s with 2 to 4.5 s gives 1 to 4.5 and 2 to 3, an overlap of
    // 1000. Identical lines are a case apart: the intersection is the line itself, even reversed,
    // and the overlap is its length without a sign.
    const PairCase cases[] = {
        // only touching
        {"00:00:01,000 --> 00:00:02,000", "00:00:02,000 --> 00:00:03,000",
         "00:00:01,000 --> 00:00:03,000", "00:00:00,000 --> 00:00:00,000", -1},
        // a millisecond apart, either order
        {"00:00:01,000 --> 00:00:02,000", "00:00:02,001 --> 00:00:03,000", "", "00:00:00,000 --> 00:00:00,000", -1},
        {"00:00:02,001 --> 00:00:03,000", "00:00:01,000 --> 00:00:02,000", "", "00:00:00,000 --> 00:00:00,000", -1},
        // overlapping
        {"00:00:01,000 --> 00:00:03,000", "00:00:02,000 --> 00:00:04,500",
         "00:00:01,000 --> 00:00:04,500", "00:00:02,000 --> 00:00:03,000", 1000},
        // one inside the other
        {"00:00:01,000 --> 00:00:10,000", "00:00:02,000 --> 00:00:03,250",
         "00:00:01,000 --> 00:00:10,000", "00:00:02,000 --> 00:00:03,250", 1250},
        // the same line: its length, also for a null line
        {"00:00:01,000 --> 00:00:03,000", "00:00:01,000 --> 00:00:03,000",
         "00:00:01,000 --> 00:00:03,000", "00:00:01,000 --> 00:00:03,000", 2000},
        {"00:00:03,000 --> 00:00:01,000", "00:00:03,000 --> 00:00:01,000",
         "", "00:00:03,000 --> 00:00:01,000", 2000},
    };
    for (const PairCase& c : cases) {
        const QString a = QString::fromUtf8(c.a), b = QString::fromUtf8(c.b);
        EXPECT_EQ(UnionTimeLine(a, b), QString::fromUtf8(c.unionLine)) << c.a << " | " << c.b;
        EXPECT_EQ(IntersectTimeLine(a, b), QString::fromUtf8(c.intersection)) << c.a << " | " << c.b;
        EXPECT_EQ(TimeLineOverlapMs(a, b), c.overlap) << c.a << " | " << c.b;
    }
}

// Keeps the two texts of each call in order. The item kind is not kept, so the tests below can't
// check it.
class RecordingUndo : public UndoRecorder {
public:
    void UndoCommand(const QString& ExecText, const QString& SubTitleText, UndoItemKind) override
    {
        calls.push_back({ExecText, SubTitleText});
    }
    std::vector<std::pair<QString, QString>> calls;
};

QString Line(int startSec, int endSec)
{
    return MsToTimeStr(startSec * 1000) + kTimeLineArrow + MsToTimeStr(endSec * 1000);
}

TEST(TimeCode, SortTimeListKeepsEqualLinesInDocumentOrder)
{
    // Entries 0..119: most at one shared time, so that 9/10 and 99/100 tie,
    // plus a few earlier ones at the end that must move to the front.
    QStringList times, dialogs, texts;
    for (int i = 0; i < 120; ++i) {
        // The last five lines share a start but end at seconds 2 to 6, so they have one right
        // order among themselves.
        times << (i >= 115 ? Line(1, 2 + i - 115) : Line(5, 6));
        dialogs << QStringLiteral("Dialogue: 0,%1").arg(i);
        // The asterisk and U+0002 show that a text holding such characters moves whole and
        // unchanged.
        texts << QStringLiteral("text %1 with * and \x02 inside").arg(i);
    }
    RecordingUndo undo;
    ASSERT_TRUE(SortTimeList(times, dialogs, texts, QStringLiteral("按时间排序"), &undo));

    // One record covers the whole sort, however many entries move.
    ASSERT_EQ(undo.calls.size(), 1u);
    EXPECT_EQ(undo.calls[0].first, QStringLiteral("按时间排序"));
    EXPECT_EQ(undo.calls[0].second, QString(QChar(0x0002)));

    EXPECT_TRUE(IsListSorted(times));
    for (int k = 0; k < 120; ++k) {
        // The five late entries lead and the others shift down by five: place 0 holds entry 115,
        // place 5 entry 0 and place 119 entry 114.
        const int original = k < 5 ? 115 + k : k - 5;
        EXPECT_EQ(texts[k], QStringLiteral("text %1 with * and \x02 inside").arg(original)) << k;
        EXPECT_EQ(dialogs[k], QStringLiteral("Dialogue: 0,%1").arg(original)) << k;
        EXPECT_EQ(times[k], original >= 115 ? Line(1, 2 + original - 115) : Line(5, 6)) << k;
    }
}

TEST(TimeCode, SortTimeListOrdersByStartThenEnd)
{
    // Two lines start at second 1 with the longer one first, so a stable sort by start alone would
    // wrongly keep d1 ahead of d2.
    QStringList times{Line(3, 4), Line(1, 5), Line(1, 2), Line(2, 3)};
    QStringList dialogs{"d0", "d1", "d2", "d3"};
    QStringList texts{"t0", "t1", "t2", "t3"};
    RecordingUndo undo;
    ASSERT_TRUE(SortTimeList(times, dialogs, texts, QStringLiteral("  "), &undo));
    EXPECT_TRUE(undo.calls.empty()); // a blank title records nothing
    EXPECT_EQ(times, (QStringList{Line(1, 2), Line(1, 5), Line(2, 3), Line(3, 4)}));
    EXPECT_EQ(dialogs, (QStringList{"d2", "d1", "d3", "d0"}));
    EXPECT_EQ(texts, (QStringList{"t2", "t1", "t3", "t0"}));
}

TEST(TimeCode, SortTimeListRefusesShortOrUnevenLists)
{
    RecordingUndo undo;
    // A single entry leaves nothing to sort, so the call returns false and records no undo.
    QStringList times{Line(3, 4)}, dialogs{"d"}, texts{"t"};
    EXPECT_FALSE(SortTimeList(times, dialogs, texts, QStringLiteral("排序"), &undo));
    EXPECT_TRUE(undo.calls.empty());

    // The dialogs are one short. The refusal must come before anything moves, so the times keep
    // their unsorted order.
    QStringList t2{Line(3, 4), Line(1, 2)}, d2{"d0"}, x2{"t0", "t1"};
    EXPECT_FALSE(SortTimeList(t2, d2, x2, QStringLiteral("排序"), &undo));
    EXPECT_EQ(t2, (QStringList{Line(3, 4), Line(1, 2)}));
    EXPECT_TRUE(undo.calls.empty());
}

TEST(TimeCode, IsListSorted)
{
    EXPECT_TRUE(IsListSorted({}));
    EXPECT_TRUE(IsListSorted({QStringLiteral("b")}));
    EXPECT_TRUE(IsListSorted({QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_FALSE(IsListSorted({QStringLiteral("a"), QStringLiteral("c"), QStringLiteral("b")}));
    // Ordinal, not locale: "Z" (0x5A) sorts before "a" (0x61).
    EXPECT_TRUE(IsListSorted({QStringLiteral("Z"), QStringLiteral("a")}));
}

} // namespace
