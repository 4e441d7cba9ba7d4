// The conversion tables at start-up: extraction to the data folder, the
// order the rows are put in, what stands at a table's name instead of a
// table, and the shipped files themselves.
#include "shell/ConversionTables.h"

#include "common/FullDisk.h"
#include "common/TestSupport.h"
#include "core/CodePages.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <sys/stat.h>

#include <gtest/gtest.h>

using testsupport::ReadBytes;
using testsupport::WriteBytes;

// The tables are resources of the static library.
static void InitResources() { Q_INIT_RESOURCE(convtables); }

namespace {

QByteArray Big5(const char16_t* s) { return UnicodeToAnsi(QString::fromUtf16(s), 950); }
QByteArray Gbk(const char16_t* s) { return UnicodeToAnsi(QString::fromUtf16(s), 936); }

QByteArray ResourceBytes(const QString& path)
{
    InitResources();
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(ConversionTables, ExtractsMissingFilesOnlyAndNeverOverwrites)
{
    QTemporaryDir dir;
    const ConversionTableFiles files = ExtractConversionTables(dir.path());
    EXPECT_EQ(files.S2TFileName, dir.path() + "/S2TFixA.txt");
    EXPECT_EQ(files.T2SFileName, dir.path() + "/T2SFixA.txt");
    EXPECT_EQ(files.SCant2TFileName, dir.path() + "/S2T.txt");
    EXPECT_EQ(ReadBytes(files.S2TFileName), ResourceBytes(":/res/S2TList/ListS2T"));
    EXPECT_EQ(ReadBytes(files.T2SFileName), ResourceBytes(":/res/T2SList/ListT2S"));
    EXPECT_EQ(ReadBytes(files.SCant2TFileName), ResourceBytes(":/res/S2T/S2T"));

    // The user edits one table and deletes another.
    const QByteArray edited = Big5(u"中國,中华\r\n");
    ASSERT_TRUE(WriteBytes(files.S2TFileName, edited));
    ASSERT_TRUE(QFile::remove(files.T2SFileName));
    ExtractConversionTables(dir.path() + "/");
    EXPECT_EQ(ReadBytes(files.S2TFileName), edited);
    EXPECT_EQ(ReadBytes(files.T2SFileName), ResourceBytes(":/res/T2SList/ListT2S"));
}

TEST(ConversionTables, ExtractRes)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("x.txt");
    // Names match without regard to case; an existing file is replaced.
    ASSERT_TRUE(WriteBytes(target, "old"));
    EXPECT_TRUE(ExtractRes("s2tlist", "LISTS2T", target));
    EXPECT_EQ(ReadBytes(target), ResourceBytes(":/res/S2TList/ListS2T"));
    EXPECT_FALSE(ExtractRes("S2TList", "NoSuchName", dir.filePath("y.txt")));
    EXPECT_FALSE(ExtractRes("NoSuchType", "S2T", dir.filePath("y.txt")));
    EXPECT_FALSE(QFile::exists(dir.filePath("y.txt")));
    EXPECT_FALSE(ExtractRes("S2T", "S2T", dir.filePath("missing/folder/z.txt")));
}

TEST(ConversionTables, SimplifiedToTraditionalOrder)
{
    // Keys: 02A character rows, 128 - length for plain phrases (7C for 4
    // bytes), 256 - length for "*" rows (FB for 5 bytes), flag A for rows
    // whose sides are equal.
    const QList<QByteArray> lines = {
        Big5(u"一出*戲,一齣*戲"),  // 7 bytes with "*": F9
        "ab*cd,AB*CD",             // 5 bytes with "*": FB
        Big5(u"天後,天后"),        // 4 bytes: 7C, B
        Big5(u"一天後,一天後"),    // 6 bytes: 7A, A
        "abc,xyz",                 // 3 bytes: 7D
        Big5(u"所長,所長"),        // 4 bytes, equal sides: 7C, A
        Big5(u"後,后"),            // character row: 02A
        Big5(u" 天後 , 天后 "),    // the same pair again, trimmed
        "x,y",                     // 1 byte: 7F
        Big5(u"里,裏"),            // character row
        ",lonely",                 // empty left side: dropped
        "alone",                   // no right side: dropped
        "",                        // empty last line: dropped
    };
    QList<QByteArray> L, R;
    SortS2TFixLines(lines, L, R);
    const QList<QByteArray> expectedL = {
        Big5(u"里"), Big5(u"後"),   // 02A, by the bytes of the line
        Big5(u"一天後"),             // 7A
        Big5(u"所長"), Big5(u"天後"),  // 7C: A before B; the duplicate once
        "abc", "x",                 // 7D, 7F
        Big5(u"一出*戲"), "ab*cd",  // F9, FB
    };
    EXPECT_EQ(L, expectedL);
    ASSERT_EQ(R.size(), L.size());
    EXPECT_EQ(R[4], Big5(u"天后"));
    EXPECT_EQ(R[7], Big5(u"一齣*戲"));
}

TEST(ConversionTables, TraditionalToSimplifiedOrder)
{
    const QList<QByteArray> lines = {
        Gbk(u"后来,后来"),   // 4 bytes: FB
        Gbk(u"后,後"),       // 2 bytes: 02
        "q,Q",               // 1 byte: 01, among the single characters
        Gbk(u"一天后,一天後"),  // 6 bytes: F9
        Gbk(u"后,後"),       // duplicate: once
        "",
    };
    QList<QByteArray> L, R;
    SortT2SFixLines(lines, L, R);
    EXPECT_EQ(L, (QList<QByteArray>{"q", Gbk(u"后"), Gbk(u"一天后"), Gbk(u"后来")}));
    EXPECT_EQ(R, (QList<QByteArray>{"Q", Gbk(u"後"), Gbk(u"一天後"), Gbk(u"后来")}));
}

TEST(ConversionTables, LoadsFilesByLineBreakAndKeepsCharacterTableAsIs)
{
    QTemporaryDir dir;
    ConversionTableFiles files;
    files.S2TFileName = dir.filePath("a.txt");
    files.T2SFileName = dir.filePath("missing.txt");
    files.SCant2TFileName = dir.filePath("c.txt");
    ASSERT_TRUE(WriteBytes(files.S2TFileName, "abc,xyz\r\nde,DE\nfgh,FGH\rij,IJ"));
    ASSERT_TRUE(WriteBytes(files.SCant2TFileName, " a ,b\r\nc\r\n\r\n"));
    const ConversionTableSet t = LoadConversionTables(files);
    EXPECT_EQ(t.S2TListL, (QList<QByteArray>{"de", "ij", "abc", "fgh"}));
    EXPECT_TRUE(t.T2SListL.isEmpty());
    EXPECT_EQ(t.S2TL, (QList<QByteArray>{" a ", "c", ""}));
    EXPECT_EQ(t.S2TR, (QList<QByteArray>{"b", "", ""}));
}

// The rows of each table loaded, and a short text converted with them.
QByteArray LoadAndConvert(const ConversionTableFiles& Files)
{
    ChineseConverter c;
    c.SetTableSource([Files] { return LoadConversionTables(Files); });
    const ConversionTableSet& t = c.Tables();
    return QByteArray::number(t.S2TListL.size()) + ' ' + QByteArray::number(t.T2SListL.size()) + ' ' +
           QByteArray::number(t.S2TL.size()) + ' ' + c.S2TW(QStringLiteral("国家"), false).WStr.toUtf8();
}

// What the user's data folder may hold at a table's name instead of the
// table (a named pipe nobody writes into, a link to an endless device, a
// file far too large) reads as a missing table, at once and in bounded
// memory: the conversion goes on with the other tables and the character
// mapping.
TEST(ConversionTables, WhatIsNoTableReadsAsAMissingOne)
{
    QTemporaryDir whole;
    const QByteArray all = LoadAndConvert(ExtractConversionTables(whole.path()));
    const QList<QByteArray> counts = all.split(' ');
    ASSERT_EQ(counts.size(), 4);
    ASSERT_EQ(counts[3], QStringLiteral("國家").toUtf8());
    const struct {
        const char* what;
        std::function<bool(const QString&)> make;
    } kinds[] = {
        {"named pipe", [](const QString& Name) { return ::mkfifo(QFile::encodeName(Name).constData(), 0600) == 0; }},
        {"link to /dev/zero", [](const QString& Name) { return QFile::link(QStringLiteral("/dev/zero"), Name); }},
        {"too large",
         [](const QString& Name) {
             QFile f(Name);
             return f.open(QIODevice::WriteOnly) && f.resize(qint64(1) << 30);  // sparse: takes no room
         }},
    };
    for (const auto& kind : kinds) {
        for (int table = 0; table < 3; ++table) {
            SCOPED_TRACE(std::string(kind.what) + " as table " + std::to_string(table));
            QTemporaryDir dir;
            const ConversionTableFiles files = ExtractConversionTables(dir.path());
            const QString name = QList<QString>{files.S2TFileName, files.T2SFileName, files.SCant2TFileName}[table];
            ASSERT_TRUE(QFile::remove(name));
            ASSERT_TRUE(kind.make(name));
            QList<QByteArray> expected = counts;
            expected[table] = "0";
            EXPECT_EQ(QString::fromUtf8(testsupport::WithBoundedMemory([&files] { return LoadAndConvert(files); })),
                      QString::fromUtf8(expected.join(' ')));
        }
    }
}

TEST(ConversionTables, ShippedTablesAreWellFormed)
{
    const struct {
        const char* resource;
        int leftPage, rightPage;
    } tables[] = {
        {":/res/S2TList/ListS2T", 950, 950},
        {":/res/T2SList/ListT2S", 936, 936},
        {":/res/S2T/S2T", 936, 950},
    };
    for (const auto& t : tables) {
        const QByteArray data = ResourceBytes(t.resource);
        ASSERT_TRUE(data.endsWith("\r\n\r\n")) << t.resource;
        const QList<QByteArray> lines = data.chopped(4).split('\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QByteArray line = lines[i];
            if (i + 1 < lines.size()) {
                ASSERT_TRUE(line.endsWith('\r')) << t.resource;
                line.chop(1);
            }
            const QList<QByteArray> sides = line.split(',');
            ASSERT_EQ(sides.size(), 2) << t.resource;
            // Both sides survive a round trip through their code page.
            EXPECT_EQ(UnicodeToAnsi(AnsiToUnicode(sides[0], t.leftPage), t.leftPage), sides[0]);
            EXPECT_EQ(UnicodeToAnsi(AnsiToUnicode(sides[1], t.rightPage), t.rightPage), sides[1]);
            EXPECT_FALSE(AnsiToUnicode(sides[0], t.leftPage).contains(u'?')) << t.resource;
        }
    }
}

}  // namespace
