// The rules built on play positions: which entry tracing picks, what the
// play-this commands play, the seek range guard, the position carried
// forward between reports, and the Blu-ray playlist reader.
#include "core/TimeCode.h"
#include "player/MplsPlaylist.h"
#include "player/PlayPosition.h"

#include "common/FullDisk.h"
#include "common/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

QString L(const char* Start, const char* End)
{
    return QString::fromLatin1(Start) + kTimeLineArrow + QString::fromLatin1(End);
}

TEST(PlayPositionTest, TracingPicksTheFirstEntryWithinItsFirstHalfSecond)
{
    const QStringList times = {L("00:00:58,600", "00:00:59,000"), L("00:01:00,000", "00:01:03,000"),
                               L("00:01:00,200", "00:01:05,000")};
    struct Case {
        const char* position;
        int expected;
    } cases[] = {
        {"00:01:00,400", 1},  // both overlapping entries cover it: the earlier wins
        {"00:01:00,500", 1},  // 500 ms after the start still counts
        {"00:01:00,600", 2},  // entry 1 is past its first half second, entry 2 is not
        {"00:01:00,800", -1}, // neither
        {"00:00:58,599", -1},
        {"00:00:59,000", 0},  // the end is inclusive
    };
    for (const Case& c : cases)
        EXPECT_EQ(TraceEntryIndex(times, QString::fromLatin1(c.position)), c.expected) << c.position;
    EXPECT_EQ(TraceEntryIndex({}, QStringLiteral("00:00:01,000")), -1);
}

// The sorted index answers as the scan does at every position, on lines out
// of order, overlapping, sharing a start, and with starts not in the normal
// form (looked at every time).
TEST(PlayPositionTest, TracingIndexAnswersAsTheScan)
{
    const QStringList times = {L("00:00:20,000", "00:00:25,000"), L("00:00:10,000", "00:00:12,000"),
                               L("00:00:10,000", "00:00:11,000"), L("00:00:10,300", "00:00:10,400"),
                               L("00:00:09,900", "00:00:10,100"), L("00:00:30,000", "00:00:29,000"),
                               L("0:00:40,000 ", "00:00:41,000"), L("junk        ", "00:00:50,000"),
                               L("00:59:59,900", "01:00:00,200"), L("00:00:00,000", "00:00:00,000")};
    TraceIndex index;
    EXPECT_FALSE(index.Built());
    index.Build(times);
    ASSERT_TRUE(index.Built());
    for (int ms = 0; ms <= 3601000; ms += ms < 60000 ? 10 : 1000) {
        const QString pos = MsToTimeStr(ms);
        ASSERT_EQ(index.Find(times, pos), TraceEntryIndex(times, pos)) << pos.toStdString();
    }
    for (const char* pos : {"00:59:59,950", "01:00:00,100", "00:00:40,000", "00:00:49,000", "1:00:00"})
        EXPECT_EQ(index.Find(times, QString::fromLatin1(pos)), TraceEntryIndex(times, QString::fromLatin1(pos))) << pos;
    index.Build({});
    EXPECT_EQ(index.Find({}, QStringLiteral("00:00:01,000")), -1);
}

TEST(PlayPositionTest, PlayThisSpans)
{
    const QStringList times = {L("00:00:20,000", "00:00:25,000"), L("00:00:10,000", "00:00:12,000"),
                               L("00:00:30,000", "00:00:31,000")};
    PlayThisSpan span;
    // One entry: its own times; the seek is moved back by the caller.
    ASSERT_TRUE(GetPlayThisSpan(1, times, 2, {}, 300, span));
    EXPECT_EQ(span.Seek, QStringLiteral("00:00:30,000"));
    EXPECT_EQ(span.Stop, QStringLiteral("00:00:31,000"));
    // The selection: smallest start and largest end, 500 ms inside each
    // (the seek start carries GoToBeforeDelay, which the caller takes off).
    ASSERT_TRUE(GetPlayThisSpan(2, times, 0, {0, 1}, 0, span));
    EXPECT_EQ(span.Seek, QStringLiteral("00:00:10,500"));
    EXPECT_EQ(span.Stop, QStringLiteral("00:00:24,500"));
    ASSERT_TRUE(GetPlayThisSpan(2, times, 0, {1, 0}, 1000, span));
    EXPECT_EQ(span.Seek, QStringLiteral("00:00:11,500"));
    // Nothing selected, or no current entry: nothing to play.
    EXPECT_FALSE(GetPlayThisSpan(2, times, 0, {}, 0, span));
    EXPECT_FALSE(GetPlayThisSpan(1, times, 3, {}, 0, span));
    EXPECT_FALSE(GetPlayThisSpan(1, times, -1, {}, 0, span));
    // The stop is reached 150 ms early.
    EXPECT_FALSE(PlayThisReached(QStringLiteral("00:00:24,349"), QStringLiteral("00:00:24,500")));
    EXPECT_TRUE(PlayThisReached(QStringLiteral("00:00:24,350"), QStringLiteral("00:00:24,500")));
}

TEST(PlayPositionTest, SeekGuardComparesNumbersAndLetsThroughAnUnknownLength)
{
    struct Case {
        QString time, stop;
        bool out;
    } cases[] = {
        {QStringLiteral("01:00:00,000"), QStringLiteral("00:59:59,999"), true},
        {QStringLiteral("00:59:59,999"), QStringLiteral("00:59:59,999"), false},
        {QStringLiteral("00:00:05,000"), QString(), false},
        {QStringLiteral("00:00:05,000"), QStringLiteral("00:00:00,000"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SeekOutOfRange(c.time, c.stop), c.out) << c.time.toStdString() << " / " << c.stop.toStdString();
}

TEST(PlayPositionTest, PositionIsCarriedForwardOnlyWhilePlaying)
{
    PlayPosition p;
    EXPECT_EQ(p.State(), 0u);
    EXPECT_EQ(p.PositionMs(), 0);
    p.Observe(1, 5000);
    QThread::msleep(30);
    EXPECT_TRUE(p.Paused());
    EXPECT_EQ(p.PositionMs(), 5000);
    p.Observe(2, 5000);
    QThread::msleep(30);
    EXPECT_GE(p.PositionMs(), 5025);
    EXPECT_LT(p.PositionMs(), 7000);
    // Never beyond the film.
    p.LengthMs = 5010;
    EXPECT_EQ(p.PositionMs(), 5010);
    p.Reset();
    EXPECT_EQ(p.State(), 0u);
}

// A playlist of the given clips ("00001" ... with their codec ids); each item
// states its length and carries Padding bytes beyond the fields read.
QByteArray Playlist(const QList<QPair<QByteArray, QByteArray>>& Clips, int Padding)
{
    QByteArray b("MPLS0200");
    auto u32 = [&](quint32 v) { char d[4]; qToBigEndian(v, d); b.append(d, 4); };
    auto u16 = [&](quint16 v) { char d[2]; qToBigEndian(v, d); b.append(d, 2); };
    u32(40); // play-list section
    u32(0);  // marks
    b.append(QByteArray(40 - b.size(), '\0'));
    QByteArray items;
    for (const auto& c : Clips) {
        QByteArray item = c.first + c.second + QByteArray(2 + Padding, 'x');
        char d[2];
        qToBigEndian(quint16(item.size()), d);
        items.append(d, 2);
        items.append(item);
    }
    u32(quint32(4 + items.size())); // section length
    u16(0);                        // reserved
    u16(quint16(Clips.size()));
    u16(0);                        // sub paths
    b.append(items);
    return b;
}

TEST(PlayPositionTest, BluRayPlaylistReader)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("BDMV/PLAYLIST")));
    const QString bdmv = QDir(dir.path() + QStringLiteral("/BDMV")).absolutePath();
    const QString name = bdmv + QStringLiteral("/PLAYLIST/00000.mpls");
    auto write = [&](const QByteArray& Bytes) {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(Bytes);
    };
    // Items of unequal lengths are walked by the length each one states.
    write(Playlist({{"00001", "M2TS"}, {"00002", "M2TS"}, {"00007", "M2TS"}}, 40));
    EXPECT_EQ(GetMplsStreamFiles(name), bdmv + QStringLiteral("/STREAM/00001.m2ts\r\n") + bdmv +
                                            QStringLiteral("/STREAM/00002.m2ts\r\n") + bdmv +
                                            QStringLiteral("/STREAM/00007.m2ts"));
    write(Playlist({{"00001", "M2TS"}}, 3));
    EXPECT_EQ(GetMplsStreamFiles(name), bdmv + QStringLiteral("/STREAM/00001.m2ts"));
    // A first clip of another codec: the playlist's own name.
    write(Playlist({{"00001", "FMTS"}, {"00002", "M2TS"}}, 10));
    EXPECT_EQ(GetMplsStreamFiles(name), name);
    // No play items: empty.
    write(Playlist({}, 0));
    EXPECT_EQ(GetMplsStreamFiles(name), QString());
    // Cut short, not a playlist, missing: the name itself.
    write(Playlist({{"00001", "M2TS"}, {"00002", "M2TS"}}, 10).left(60));
    EXPECT_EQ(GetMplsStreamFiles(name), name);
    write(QByteArray("RIFF and more than twenty bytes"));
    EXPECT_EQ(GetMplsStreamFiles(name), name);
    EXPECT_EQ(GetMplsStreamFiles(bdmv + QStringLiteral("/none.mpls")), bdmv + QStringLiteral("/none.mpls"));
}

// Every film the player opens is asked whether it is a playlist: one that
// is no regular file, or a film far larger than any playlist (here one whose
// first bytes read as one), is not read and plays as itself. Each read runs
// in a child with little memory, so that a read that waits fails as "hung"
// and one without a bound as "died".
TEST(PlayPositionTest, APlaylistIsReadOnlyWhenItCanBeOne)
{
    QTemporaryDir dir;
    for (const testsupport::PickedFile& f : testsupport::FilesNotToRead(dir.path(), qint64(1) << 30)) {
        SCOPED_TRACE(f.what);
        ASSERT_FALSE(f.name.isEmpty());
        if (qstrcmp(f.what, "too large") == 0) {
            QFile film(f.name);
            ASSERT_TRUE(film.open(QIODevice::ReadWrite));
            film.write(Playlist({{"00001", "M2TS"}}, 3));
        }
        EXPECT_EQ(QString::fromUtf8(testsupport::WithBoundedMemory([&] { return GetMplsStreamFiles(f.name).toUtf8(); })),
                  f.name);
    }
}

} // namespace
