// Time strings and time lines: conversion, tolerant reading, arithmetic,
// union and intersection, and the sort of a document by time.
#include "core/TimeCode.h"

#include "core/TextItems.h"
#include "core/UndoRecorder.h"

#include <QTimeZone>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

// Ms modulo one day, in 0 .. kDayMs - 1.
int WrapDay(qint64 ms)
{
    // The remainder keeps the sign of ms, so a negative one is lifted by a day: -1 becomes
    // 86,399,999, which is 23:59:59,999.
    ms %= kDayMs;
    if (ms < 0)
        ms += kDayMs;
    return int(ms);
}

// The date part of our date-times means nothing; this fixed day keeps them comparable.
QDateTime TimeOfDay(int ms)
{
    // ms must lie within one day, which both callers ensure. UTC has no clock changes, so each
    // time of day exists on the fixed date.
    return QDateTime(QDate(1899, 12, 30), QTime::fromMSecsSinceStartOfDay(ms), QTimeZone::utc());
}

// Reads a field of ASCII digits; false for anything else or a huge value.
bool ReadField(const QString& s, int max, int* value)
{
    if (s.isEmpty() || s.size() > 9)
        return false;
    int v = 0;
    for (QChar c : s) {
        if (c < u'0' || c > u'9')
            return false;
        v = v * 10 + (c.unicode() - u'0');
    }
    if (v > max)
        return false;
    *value = v;
    return true;
}

// Milliseconds of a normalised time string "h:m:s,z"; false when it is no time.
bool ReadTime(const QString& n, int* ms)
{
    const QStringList hms = n.split(u':');
    if (hms.size() != 3)
        return false;
    const qsizetype comma = hms[2].indexOf(u',');
    if (comma < 0)
        return false;
    int h = 0, m = 0, s = 0, z = 0;
    // Each field has its own limit, so the result stays below one day; ms is written only when all
    // four are good. "01:02:03,004" gives ((1 * 60 + 2) * 60 + 3) * 1000 + 4 = 3,723,004.
    if (!ReadField(hms[0], 23, &h) || !ReadField(hms[1], 59, &m)
        || !ReadField(hms[2].left(comma), 59, &s) || !ReadField(hms[2].mid(comma + 1), 999, &z))
        return false;
    *ms = ((h * 60 + m) * 60 + s) * 1000 + z;
    return true;
}

} // namespace

QDateTime MsToDateTime(int Ms)
{
    return TimeOfDay(WrapDay(Ms));
}

QString MsToTimeStr(int Ms, bool ShortForm)
{
    // Written digit by digit: this runs for every entry of the time commands.
    const int ms = WrapDay(Ms);
    // 3,723,004 gives h 1, m 62 % 60 = 2, s 3723 % 60 = 3 and z 4: "01:02:03,004". After WrapDay h
    // is at most 23, so two digits are enough.
    const int h = ms / 3'600'000, m = ms / 60'000 % 60, s = ms / 1000 % 60, z = ms % 1000;
    const char16_t text[12] = {char16_t(u'0' + h / 10), char16_t(u'0' + h % 10), u':',
                               char16_t(u'0' + m / 10), char16_t(u'0' + m % 10), u':',
                               char16_t(u'0' + s / 10), char16_t(u'0' + s % 10), u',',
                               char16_t(u'0' + z / 100), char16_t(u'0' + z / 10 % 10), char16_t(u'0' + z % 10)};
    return QString(reinterpret_cast<const QChar*>(text), ShortForm ? 8 : 12);
}

QDateTime TimeStrToDateTime(const QString& S)
{
    return TimeOfDay(TimeStrToMs(S));
}

int TimeStrToMs(const QString& S)
{
    // The usual "hh:mm:ss,zzz" is read in place.
    if (IsNormalTimeStr(S)) {
        const auto d = [&S](qsizetype i) { return S[i].unicode() - u'0'; };
        return (((d(0) * 10 + d(1)) * 60 + d(3) * 10 + d(4)) * 60 + d(6) * 10 + d(7)) * 1000 + d(9) * 100 +
               d(10) * 10 + d(11);
    }
    int ms = 0;
    // Other spellings are normalised first, which also pads the milliseconds that ReadTime would
    // take literally: ",5" means 500 and not 5. A failure gives 0, the same value as midnight.
    return ReadTime(NormalizeTimeStr(S, true), &ms) ? ms : 0;
}

QString IncTimeStr(const QString& S, int DeltaMs)
{
    // The sum is 64-bit so that a large DeltaMs cannot overflow it. Negative sums stop at 0 here,
    // as WrapDay would wrap them backwards from midnight.
    qint64 v = qint64(TimeStrToMs(S)) + DeltaMs;
    if (v < 0)
        v = 0;
    return MsToTimeStr(WrapDay(v), false);
}

bool PassesDayEnd(const QString& S, qint64 DeltaMs)
{
    // kDayMs is itself the first value outside the day: "23:59:59,999" plus 1 is 86,400,000 and
    // passes.
    return TimeStrToMs(S) + DeltaMs >= kDayMs;
}

bool TimeLinePassesDayEnd(const QString& TimeLine, qint64 DeltaMs)
{
    return PassesDayEnd(GetStartTime(TimeLine), DeltaMs) || PassesDayEnd(GetEndTime(TimeLine), DeltaMs);
}

QString IncTimeStrInDay(const QString& S, qint64 DeltaMs)
{
    return MsToTimeStr(int(std::clamp<qint64>(TimeStrToMs(S) + DeltaMs, 0, kDayMs - 1)), false);
}

QString IncTimeLine(const QString& TimeLine, int DeltaMs)
{
    // Each time stops or wraps by itself, so the length can change: "00:00:01,000 -->
    // 00:00:03,000" moved by -2000 becomes "00:00:00,000 --> 00:00:01,000".
    return IncTimeStr(GetStartTime(TimeLine), DeltaMs) + kTimeLineArrow +
           IncTimeStr(GetEndTime(TimeLine), DeltaMs);
}

int TimeStrDiff(const QString& A, const QString& B)
{
    if (A == B)
        return 0;
    return TimeStrToMs(A) - TimeStrToMs(B);
}

bool IsNormalTimeStr(QStringView S)
{
    if (S.size() != 12 || S[2] != u':' || S[5] != u':' || S[8] != u',')
        return false;
    for (qsizetype i : {0, 1, 3, 4, 6, 7, 9, 10, 11}) {
        if (S[i] < u'0' || S[i] > u'9')
            return false;
    }
    return S.first(2) <= u"23" && S.sliced(3, 2) <= u"59" && S.sliced(6, 2) <= u"59";
}

QString NormalizeTimeStr(const QString& S, bool WithMs)
{
    if (IsNormalTimeStr(S))
        return WithMs ? S : S.left(8);
    QString field[4];
    int current = 0;
    for (QChar c : S) {
        if (c.unicode() <= 32)
            continue;
        // Each of these marks moves on by one field, so "1::5" has empty minutes; text after a
        // fourth mark is dropped. "1:2.5" fills three fields and ends as "01:02:05,000".
        if (c == u':' || c == u',' || c == u'-' || c == u'.' || c == u';') {
            ++current;
            continue;
        }
        if (current < 4)
            field[current] += c;
    }
    for (int i = 0; i < 3; ++i) {
        if (field[i].isEmpty())
            field[i] = QStringLiteral("00");
        const int v = StrToIntRoundDef(field[i], 0);
        if (v <= 9)
            field[i] = u'0' + QString::number(v);
    }
    // Milliseconds are digits of a fraction and are filled on the right: "5" becomes "500", "05"
    // becomes "050".
    if (field[3].isEmpty())
        field[3] = QStringLiteral("000");
    else if (field[3].size() == 1)
        field[3] += QStringLiteral("00");
    else if (field[3].size() == 2)
        field[3] += u'0';
    // Clamped by text comparison, as times are compared everywhere.
    if (field[0] > QLatin1String("23"))
        field[0] = QStringLiteral("23");
    if (field[1] > QLatin1String("59"))
        field[1] = QStringLiteral("59");
    if (field[2] > QLatin1String("59"))
        field[2] = QStringLiteral("59");
    const QString result = field[0] + u':' + field[1] + u':' + field[2] + u',' + field[3];
    return WithMs ? result : result.left(8);
}

QString NormalizeTimeLine(const QString& S)
{
    static const QString arrow = QStringLiteral("-->");
    const qsizetype first = S.indexOf(arrow);
    if (first < 0)
        return S;
    // A second arrow ends the end time, so what follows it is ignored. An empty half normalises to
    // "00:00:00,000".
    const qsizetype secondStart = first + arrow.size();
    const qsizetype second = S.indexOf(arrow, secondStart);
    const QString start = TrimCtl(S.left(first));
    const QString end = TrimCtl(second < 0 ? S.mid(secondStart) : S.mid(secondStart, second - secondStart));
    return NormalizeTimeStr(start, true) + kTimeLineArrow + NormalizeTimeStr(end, true);
}

QString GetStartTime(const QString& TimeLine)
{
    // Cuts by width and does not look for the arrow, so the time line must be in its normal
    // 29-character form; the same holds for GetEndTime.
    return TimeLine.left(12);
}

QString GetEndTime(const QString& TimeLine)
{
    return TimeLine.right(12);
}

bool IsNullTimeLine(const QString& TimeLine)
{
    return GetStartTime(TimeLine) >= GetEndTime(TimeLine);
}

QString UnionTimeLine(const QString& A, const QString& B)
{
    const QString sA = GetStartTime(A), eA = GetEndTime(A);
    const QString sB = GetStartTime(B), eB = GetEndTime(B);
    // Lines that merely touch are joined: 1-2 s and 2-3 s give 1-3 s, whereas IntersectTimeLine
    // counts touching as nothing in common. Fixed-width digits make text order the same as time
    // order.
    if (sB > eA || sA > eB)
        return QString();
    return std::min(sA, sB) + kTimeLineArrow + std::max(eA, eB);
}

QString IntersectTimeLine(const QString& A, const QString& B)
{
    // Equal lines come back as they are, even one of zero length, which the test below would turn
    // into the blank line.
    if (A == B)
        return A;
    const QString sA = GetStartTime(A), eA = GetEndTime(A);
    const QString sB = GetStartTime(B), eB = GetEndTime(B);
    if (sB >= eA || sA >= eB)
        return kBlankTimeLine;
    return std::max(sA, sB) + kTimeLineArrow + std::min(eA, eB);
}

int TimeLineOverlapMs(const QString& A, const QString& B)
{
    const QString sA = GetStartTime(A), eA = GetEndTime(A);
    if (A == B)
        return std::abs(TimeStrDiff(eA, sA));
    const QString sB = GetStartTime(B), eB = GetEndTime(B);
    if (sB >= eA || sA >= eB)
        return -1;
    // A line whose end lies before its start can make this difference negative; the absolute value
    // keeps -1 free to mean no common part.
    return std::abs(TimeStrDiff(std::min(eA, eB), std::max(sA, sB)));
}

bool SortTimeList(QStringList& TimeList, QStringList& DialogList, QStringList& TextList,
                  const QString& UndoName, UndoRecorder* Recorder)
{
    const qsizetype n = TimeList.size();
    if (n < 2)
        return false;
    // The lists are index-parallel; sorting lists that are not would mix entries up.
    if (DialogList.size() != n || TextList.size() != n)
        return false;
    // The snapshot has to be taken while the lists still hold the old order.
    if (Recorder && !TrimCtl(UndoName).isEmpty())
        Recorder->UndoCommand(UndoName, kUndoSnapshot, UndoItemKind::Snapshot);

    // In order already: the stable sort would give the lists back as they are.
    if (IsListSorted(TimeList))
        return true;
    // Sorting positions instead of joined keys keeps every text intact, whatever
    // characters it holds; equal time lines keep their document order.
    std::vector<qsizetype> order(n);
    // order holds source positions: times 3, 1, 2 give 1, 2, 0. Comparing whole lines sorts by
    // start and then by end.
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&TimeList](qsizetype a, qsizetype b) { return TimeList[a] < TimeList[b]; });

    // New lists are filled because writing in place would overwrite items still to be read.
    QStringList times, dialogs, texts;
    times.reserve(n);
    dialogs.reserve(n);
    texts.reserve(n);
    for (qsizetype i : order) {
        times.append(TimeList[i]);
        dialogs.append(DialogList[i]);
        texts.append(TextList[i]);
    }
    TimeList = std::move(times);
    DialogList = std::move(dialogs);
    TextList = std::move(texts); // one assignment: a view holding it is rebuilt once
    return true;
}

bool IsListSorted(const QStringList& List)
{
    for (qsizetype i = 1; i < List.size(); ++i)
        if (List[i] < List[i - 1])
            return false;
    return true;
}
