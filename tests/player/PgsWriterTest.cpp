// Blu-ray PGS output: the run-length coding of a row, the palette's color
// conversion, the display sets a picture and its removal make (segment
// order, stamps, a large object split over segments and decoded back), and
// the exporter program on a three-entry SRT file, read back by ffprobe.
#include "player/PgsWriter.h"

#include "common/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

#include <csignal>

#include <sys/resource.h>

namespace {

QList<quint8> Types(const QList<PgsSegment>& Segments)
{
    QList<quint8> r;
    for (const PgsSegment& s : Segments)
        r.append(s.Type);
    return r;
}

int Be16(const QByteArray& B, int At)
{
    return (quint8(B[At]) << 8) | quint8(B[At + 1]);
}

TEST(PgsWriter, RunLengthCodesOfARow)
{
    struct Case {
        std::vector<quint8> Row;
        QByteArray Coded;
    };
    const Case cases[] = {
        {{5}, QByteArray("\x05\x00\x00", 3)},                         // one pixel: the index itself
        {{5, 5}, QByteArray("\x05\x05\x00\x00", 4)},                  // two: twice
        {{5, 5, 5}, QByteArray("\x00\x83\x05\x00\x00", 5)},           // three: a short run
        {{0}, QByteArray("\x00\x01\x00\x00", 4)},                     // transparent, short
        {std::vector<quint8>(63, 0), QByteArray("\x00\x3F\x00\x00", 4)},
        {std::vector<quint8>(64, 0), QByteArray("\x00\x40\x40\x00\x00", 5)}, // transparent, long
        {std::vector<quint8>(300, 7), QByteArray("\x00\xC1\x2C\x07\x00\x00", 6)}, // colored, long
        {{0, 0, 9, 1}, QByteArray("\x00\x02\x09\x01\x00\x00", 6)},
    };
    for (const Case& c : cases) {
        const QByteArray coded = PgsRunLengthRow(c.Row.data(), int(c.Row.size()));
        EXPECT_EQ(coded.toHex(), c.Coded.toHex()) << "row of " << c.Row.size();
        EXPECT_EQ(DecodePgsRows(coded, int(c.Row.size()), 1), c.Row);
    }
}

TEST(PgsWriter, PaletteColorsInStudioRange)
{
    struct Case {
        quint32 Rgba;
        int Height;
        quint32 Entry; // Y Cr Cb A
    };
    const Case cases[] = {
        {0xFFFFFFFF, 1080, 0xEB8080FF}, // white
        {0x000000FF, 1080, 0x108080FF}, // black
        {0xFF000080, 1080, 0x3FF06680}, // red, BT.709, half transparent
        {0xFF0000FF, 480, 0x51F05AFF},  // red, BT.601
    };
    for (const Case& c : cases)
        EXPECT_EQ(PgsPaletteEntry(c.Rgba, c.Height), c.Entry) << std::hex << c.Rgba << " at " << std::dec << c.Height;
}

TEST(PgsWriter, DisplaySetsOfAPictureAndItsRemoval)
{
    PgsWriter w(1920, 1080);
    w.Clear(500); // nothing shown yet: nothing written
    EXPECT_TRUE(w.Data().isEmpty());

    PgsPicture p;
    p.X = 100;
    p.Y = 900;
    p.Width = 20;
    p.Height = 10;
    p.Rgba.assign(200, 0xFFFFFFFF);
    p.Rgba[0] = 0; // one transparent corner
    w.Show(1000, p);
    w.Clear(2500);

    bool ok = false;
    const QList<PgsSegment> s = ReadPgsSegments(w.Data(), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(Types(s), (QList<quint8>{PgsComposition, PgsWindow, PgsPalette, PgsObject, PgsEnd, PgsComposition,
                                       PgsWindow, PgsEnd}));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(s[i].Pts, 90000u);
    for (int i = 5; i < 8; ++i)
        EXPECT_EQ(s[i].Pts, 225000u);

    // The composition: screen size, epoch start, one object at the picture's place.
    const QByteArray pcs = s[0].Payload;
    ASSERT_EQ(pcs.size(), 19);
    EXPECT_EQ(Be16(pcs, 0), 1920);
    EXPECT_EQ(Be16(pcs, 2), 1080);
    EXPECT_EQ(quint8(pcs[7]), 0x80);
    EXPECT_EQ(quint8(pcs[10]), 1);
    EXPECT_EQ(Be16(pcs, 15), 100);
    EXPECT_EQ(Be16(pcs, 17), 900);
    // The window holds the picture.
    EXPECT_EQ(s[1].Payload.toHex(), QByteArray("0100006403840014000a"));
    // Palette: the transparent entry and white.
    EXPECT_EQ(s[2].Payload.toHex(), QByteArray::fromHex("00000010808000" "01eb8080ff").toHex());
    // The object decodes back to the picture.
    const QByteArray ods = s[3].Payload;
    EXPECT_EQ(quint8(ods[3]), 0xC0); // first and last fragment
    EXPECT_EQ(Be16(ods, 7), 20);
    EXPECT_EQ(Be16(ods, 9), 10);
    std::vector<quint8> expected(200, 1);
    expected[0] = 0;
    EXPECT_EQ(DecodePgsRows(ods.mid(11), 20, 10), expected);
    // The removal: no object, a normal composition.
    EXPECT_EQ(quint8(s[5].Payload[7]), 0x00);
    EXPECT_EQ(quint8(s[5].Payload[10]), 0);
    EXPECT_FALSE(w.Showing());
}

TEST(PgsWriter, ALargeObjectIsSplitAndAPictureTooSmallIsGrown)
{
    // Noise of many colors codes to more than one segment holds.
    PgsPicture p;
    p.Width = 400;
    p.Height = 300;
    std::mt19937 random(7);
    for (int i = 0; i < p.Width * p.Height; ++i)
        p.Rgba.push_back((quint32(random() % 250 + 1) << 24) | 0x4080FF);
    PgsWriter w(1280, 720);
    w.Show(0, p);
    const QList<PgsSegment> s = ReadPgsSegments(w.Data());
    QByteArray coded;
    QList<quint8> flags;
    for (const PgsSegment& seg : s)
        if (seg.Type == PgsObject) {
            flags.append(quint8(seg.Payload[3]));
            coded += seg.Payload.mid(flags.size() == 1 ? 11 : 4);
        }
    ASSERT_GE(flags.size(), 2);
    EXPECT_EQ(flags.first(), 0x80);
    EXPECT_EQ(flags.last(), 0x40);
    const std::vector<quint8> rows = DecodePgsRows(coded, 400, 300);
    ASSERT_EQ(rows.size(), 120000u);
    // Every pixel has its own color's entry: equal colors, equal entries.
    EXPECT_EQ(rows[0] == rows[1], p.Rgba[0] == p.Rgba[1]);

    // A picture of 3 x 2 at the screen's corner grows to 8 x 8 inside it.
    PgsPicture dot;
    dot.X = 1278;
    dot.Y = 719;
    dot.Width = 3;
    dot.Height = 2;
    dot.Rgba.assign(6, 0xFFFFFFFF);
    PgsWriter small(1280, 720);
    small.Show(0, dot);
    const QByteArray window = ReadPgsSegments(small.Data())[1].Payload;
    EXPECT_EQ(window.toHex(), QByteArray::fromHex("010004f802c800080008").toHex());
}

// ---- the exporter program ---------------------------------------------------------

int RunExporter(const QStringList& Args, QByteArray* Errors = nullptr)
{
    QProcess p;
    p.start(QStringLiteral(LUMETRA_SUP_EXPORTER), Args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return -1;
    if (Errors)
        *Errors = p.readAllStandardError();
    return p.exitCode();
}

TEST(SupExporter, ThreeEntriesMakeThreeShowsAndThreeRemovals)
{
    QTemporaryDir dir;
    const QString srt = QStringLiteral(LUMETRA_FIXTURES_DIR "/three_entries.srt");
    const QString sup = dir.filePath(QStringLiteral("out.sup"));
    QByteArray errors;
    // 1080p at 25 frames per second.
    ASSERT_EQ(RunExporter({QStringLiteral("-i"), srt, QStringLiteral("-s"), QStringLiteral("6"), QStringLiteral("-r"),
                           QStringLiteral("3"), sup, QStringLiteral("-v63")},
                          &errors),
              0)
        << errors.toStdString();
    QFile file(sup);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    bool ok = false;
    const QList<PgsSegment> s = ReadPgsSegments(file.readAll(), &ok);
    ASSERT_TRUE(ok);
    const QList<quint8> show{PgsComposition, PgsWindow, PgsPalette, PgsObject, PgsEnd};
    const QList<quint8> hide{PgsComposition, PgsWindow, PgsEnd};
    EXPECT_EQ(Types(s), show + hide + show + hide + show + hide);
    QList<quint32> stamps;
    for (const PgsSegment& seg : s)
        if (seg.Type == PgsComposition) {
            stamps.append(seg.Pts);
            EXPECT_EQ(Be16(seg.Payload, 0), 1920);
            EXPECT_EQ(Be16(seg.Payload, 2), 1080);
            EXPECT_EQ(quint8(seg.Payload[4]), 0x30); // 25 frames per second
        }
    EXPECT_EQ(stamps, (QList<quint32>{90000, 180000, 270000, 405000, 450000, 540000}));
    // The text sits in the lower part of the screen.
    for (const PgsSegment& seg : s)
        if (seg.Type == PgsWindow) {
            EXPECT_GT(Be16(seg.Payload, 4), 700);
            EXPECT_LT(Be16(seg.Payload, 4) + Be16(seg.Payload, 8), 1081);
        }

    // ffprobe decodes the stream back: three pictures and three removals at
    // the entries' times.
    const QString ffprobe = QStandardPaths::findExecutable(QStringLiteral("ffprobe"));
    if (ffprobe.isEmpty())
        GTEST_SKIP() << "ffprobe is not installed";
    QProcess probe;
    probe.start(ffprobe, {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                          QStringLiteral("stream=codec_name:subtitle=pts_time,num_rects"), QStringLiteral("-of"),
                          QStringLiteral("csv=p=0"), sup});
    ASSERT_TRUE(probe.waitForFinished(20000));
    EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
    const QStringList lines =
        QString::fromUtf8(probe.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("1.000000,1"), QStringLiteral("2.000000,0"),
                                  QStringLiteral("3.000000,1"), QStringLiteral("4.500000,0"),
                                  QStringLiteral("5.000000,1"), QStringLiteral("6.000000,0"),
                                  QStringLiteral("hdmv_pgs_subtitle")}));
}

// On a full disk the exporter fails and the file already there keeps its
// bytes: the three pictures at 480i fit in Qt's write buffer, so the disk
// refuses them only when that buffer is flushed.
TEST(SupExporter, AFullDiskFailsAndLeavesTheOldFile)
{
    QTemporaryDir dir;
    const QString sup = dir.filePath(QStringLiteral("out.sup"));
    ASSERT_TRUE(testsupport::WriteBytes(sup, "old"));
    QProcess p;
    p.setChildProcessModifier([] {
        const rlimit full{0, 0};
        ::setrlimit(RLIMIT_FSIZE, &full);
        std::signal(SIGXFSZ, SIG_IGN);
    });
    p.start(QStringLiteral(LUMETRA_SUP_EXPORTER),
            {QStringLiteral("-i"), QStringLiteral(LUMETRA_FIXTURES_DIR "/three_entries.srt"), QStringLiteral("-s"),
             QStringLiteral("1"), QStringLiteral("-r"), QStringLiteral("1"), sup});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 3) << p.readAllStandardError().toStdString();
    EXPECT_EQ(testsupport::ReadBytes(sup), QByteArray("old"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("out.sup")});
}

TEST(SupExporter, WrongSwitchesAndInputsFail)
{
    QTemporaryDir dir;
    const QString srt = QStringLiteral(LUMETRA_FIXTURES_DIR "/three_entries.srt");
    const QString sup = dir.filePath(QStringLiteral("out.sup"));
    struct Case {
        QStringList Args;
        int Code;
    };
    const Case cases[] = {
        {{QStringLiteral("-i"), srt, QStringLiteral("-s"), QStringLiteral("8"), QStringLiteral("-r"),
          QStringLiteral("1"), sup},
         1}, // no format 8
        {{QStringLiteral("-i"), srt, QStringLiteral("-s"), QStringLiteral("6"), QStringLiteral("-r"),
          QStringLiteral("9"), sup},
         1}, // no rate 9
        {{QStringLiteral("-i"), srt, QStringLiteral("-s"), QStringLiteral("6"), QStringLiteral("-r"),
          QStringLiteral("1")},
         1}, // no output
        {{QStringLiteral("-i"), dir.filePath(QStringLiteral("missing.srt")), QStringLiteral("-s"),
          QStringLiteral("6"), QStringLiteral("-r"), QStringLiteral("1"), sup},
         2},
        {{QStringLiteral("-i"), srt, QStringLiteral("-s"), QStringLiteral("6"), QStringLiteral("-r"),
          QStringLiteral("1"), dir.filePath(QStringLiteral("no/such/folder/out.sup"))},
         3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RunExporter(c.Args), c.Code) << c.Args.join(u' ').toStdString();
        EXPECT_FALSE(QFile::exists(sup));
    }
}

} // namespace
