// The printable encoding of attached files, section lookups and the names
// decoded copies get.
#include "script/Attachments.h"
#include "script/FontNameTable.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "common/FullDisk.h"
#include "common/TestSupport.h"

#include <functional>

#include <sys/stat.h>

namespace {

// Makes Size bytes that look random but are the same on every run for the same Seed. Each round
// steps a 32-bit linear congruential generator and keeps bits 16 to 23 of its state, because the
// lowest bits of such a generator repeat after a few steps. Unsigned arithmetic lets the products
// wrap without undefined behaviour.
QByteArray Pattern(int Size, int Seed)
{
    QByteArray b;
    quint32 x = quint32(Seed) * 2654435761u + 1;
    for (int i = 0; i < Size; ++i) {
        x = x * 1103515245u + 12345u;
        b += char(x >> 16);
    }
    return b;
}

// Three bytes are cut into four 6-bit values, each written as the character 33 above it. "abc" is
// 24, 22, 9, 35, so 57, 55, 42, 68: "97*D". A short last group is filled with zero bits and gives
// one character more than it has bytes: 0xFF becomes 63 and 48, "`Q".
TEST(UUEncodeTest, KnownBytesGiveKnownText)
{
    const struct {
        QByteArray bytes;
        const char* text;
    } cases[] = {
        {QByteArray("abc"), "97*D\r\n"},
        {QByteArray("ab"), "97)\r\n"},
        {QByteArray("\xFF", 1), "`Q\r\n"},
        {QByteArray(3, '\0'), "!!!!\r\n"},
        {QByteArray(), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UUEncodeBytes(c.bytes), QString::fromLatin1(c.text)) << c.bytes.toHex().constData();
}

// A full line holds 20 groups, so 60 bytes in 80 characters. 61 bytes therefore need a second line
// of 2 characters, and 59 bytes give 19 x 4 + 3 = 79.
TEST(UUEncodeTest, LinesHoldTwentyGroupsAndTheLastGroupIsShort)
{
    const struct {
        int size;
        QList<int> lineLengths;
    } cases[] = {
        {3, {4}}, {4, {6}}, {5, {7}}, {59, {79}}, {60, {80}}, {61, {80, 2}}, {122, {80, 80, 3}},
    };
    for (const auto& c : cases) {
        const QString text = UUEncodeBytes(Pattern(c.size, c.size));
        ASSERT_TRUE(text.endsWith(QStringLiteral("\r\n"))) << c.size;
        QList<int> lengths;
        // The last line end is cut off first, or the split would yield an empty piece and add a
        // length of 0.
        for (const QString& line : text.chopped(2).split(QStringLiteral("\r\n")))
            lengths << int(line.size());
        EXPECT_EQ(lengths, c.lineLengths) << c.size;
        const QString joined = QString(text).remove(QStringLiteral("\r\n"));
        // A 6-bit value runs from 0 to 63, so the characters run from 33 to 96 and a lower-case
        // letter can't occur.
        for (QChar ch : joined)
            ASSERT_TRUE(ch.unicode() >= 33 && ch.unicode() <= 96) << c.size;
    }
}

TEST(UUEncodeTest, StreamAndFileEncodeFromTheStart)
{
    QByteArray bytes = Pattern(100, 7);
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    // Moves the read position off the start: an encoder that read on from here would give the last
    // 50 bytes only.
    buffer.seek(50);
    EXPECT_EQ(UUEncodeStream(buffer), UUEncodeBytes(bytes));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.bin"));
    ASSERT_TRUE(testsupport::WriteBytes(path, bytes));
    // Starts at a value no file can have, so the 100 below must come from the call.
    qint64 size = -1;
    EXPECT_EQ(UUEncodeFile(path, size), UUEncodeBytes(bytes));
    EXPECT_EQ(size, 100);
    // A file that can't be opened gives no text and sets the size back to 0, not leaving the 100
    // of the call before.
    EXPECT_EQ(UUEncodeFile(dir.filePath(QStringLiteral("missing")), size), QString());
    EXPECT_EQ(size, 0);
}

// The script's two readers of a file the user picks (to attach it, to read
// its font names) answer at once with nothing on a named pipe, which no
// writer may ever fill. Each runs in a child, so that a wait fails as "hung".
TEST(UUEncodeTest, APipeIsNotWaitedOn)
{
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("picked"));
    // Must succeed: a missing path also gives size 0 and no text, so the cases below would pass
    // without a pipe.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const struct {
        const char* what;
        std::function<QByteArray()> read;
    } cases[] = {
        {"UUEncodeFile",
         [&] {
             // If the call left the size alone, the result would read "-1:" and not "0:".
             qint64 size = -1;
             const QString text = UUEncodeFile(pipe, size);
             return QByteArray::number(size) + ':' + text.toUtf8();
         }},
        {"GetFontNamesFromFile", [&] { return "0:" + GetFontNamesFromFile(pipe).toUtf8(); }},
    };
    for (const auto& c : cases)
        EXPECT_EQ(testsupport::InAChild([] { return QByteArray(); }, c.read), QByteArray("0:")) << c.what;
}

// The decoder joins the 6-bit values and keeps whole bytes only. Six "!" are 36 bits, so 4 bytes
// with 4 bits dropped; a single "9" has 6 bits, too few for one byte. Letters such as "abcd" lie
// above 96 and make the line no data.
TEST(UUDecodeTest, KnownLinesGiveKnownBytes)
{
    const struct {
        const char* line;
        QByteArray bytes;
    } cases[] = {
        {"`Q", QByteArray("\xFF", 1)},
        {"97)", QByteArray("ab")},
        {"97*D", QByteArray("abc")},
        {"!!!!!!", QByteArray(4, '\0')},
        {"  9 7 * D  ", QByteArray("abc")},  // blanks are skipped
        {"9", QByteArray()},                 // one value gives nothing
        {"abcd", QByteArray()},              // no data line
        {"", QByteArray()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UUDecodeLine(QString::fromLatin1(c.line)), c.bytes) << c.line;
}

TEST(UUDecodeTest, EveryLengthComesBackWhole)
{
    // The range takes in every remainder of a group of three and both sides of the line borders at
    // 60 and 120 bytes.
    for (int size = 0; size <= 130; ++size) {
        const QByteArray bytes = Pattern(size, size + 100);
        ASSERT_EQ(UUDecodeText(UUEncodeBytes(bytes)), bytes) << size;
    }
}

TEST(UUDecodeTest, ToFileWritesOnlyWhenThereAreBytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.bin"));
    const QByteArray bytes = Pattern(200, 3);
    EXPECT_EQ(UUDecodeToFile(UUEncodeBytes(bytes), path), 200);
    EXPECT_EQ(testsupport::ReadBytes(path), bytes);

    const QString none = dir.filePath(QStringLiteral("none.bin"));
    // Text without data returns 0 and must not leave an empty file behind.
    EXPECT_EQ(UUDecodeToFile(QStringLiteral("lower case only\r\n"), none), 0);
    EXPECT_FALSE(QFileInfo::exists(none));
}

TEST(GetAttachmentTest, EachEntryGivesItsOwnBytesAndName)
{
    // 70 bytes encode to two lines, so the lookup has to gather more than the line after the name.
    const QByteArray first = Pattern(70, 1);
    const QByteArray second = Pattern(5, 2);
    const QString text = QStringLiteral("[Fonts]\r\nfontname: one_0.ttf\r\n") + UUEncodeBytes(first) +
                         QStringLiteral("\r\nfontname: two_0.ttf\r\n") + UUEncodeBytes(second);

    // The key goes in as the kind of entry to look for and comes back as the entry's file name, so
    // it has to be set again before each lookup. Entries count from 1.
    QString key = kFontKey;
    EXPECT_EQ(UUDecodeText(GetAttachment(text, key, 1)), first);
    EXPECT_EQ(key, QStringLiteral("one_0.ttf"));
    key = kFontKey;
    EXPECT_EQ(UUDecodeText(GetAttachment(text, key, 2)), second);
    EXPECT_EQ(key, QStringLiteral("two_0.ttf"));
    key = kFontKey;
    // Past the last entry the result is empty and the key stays as it was passed.
    EXPECT_EQ(GetAttachment(text, key, 3), QString());
    EXPECT_EQ(key, kFontKey);
    key = kGraphicKey;
    EXPECT_EQ(GetAttachment(text, key, 1), QString());
    EXPECT_EQ(key, kGraphicKey);
}

// The name is what stands between the first and the second colon, without the blanks around it.
// The data comes back without its closing line end.
TEST(GetAttachmentTest, NameStopsAtASecondColon)
{
    QString key = kGraphicKey;
    EXPECT_EQ(GetAttachment(QStringLiteral("filename: a.png:x\r\n97*D\r\n"), key, 1), QStringLiteral("97*D"));
    EXPECT_EQ(key, QStringLiteral("a.png"));
}

// Only the part after the last slash or backslash is kept, trimmed of outer blanks. Where that
// part is empty, "." or "..", the result is empty, which callers must take as no usable name.
TEST(SafeAttachmentNameTest, NamesStayInsideTheFolder)
{
    const struct {
        const char* name;
        const char* safe;
    } cases[] = {
        {"font_0.ttf", "font_0.ttf"},
        {" spaced name.ttf ", "spaced name.ttf"},
        {"../evil.ttf", "evil.ttf"},
        {"../../.bashrc", ".bashrc"},
        {"/etc/passwd", "passwd"},
        {"..\\..\\x.ttf", "x.ttf"},
        {"sub/dir/", ""},
        {"..", ""},
        {"a/..", ""},
        {".", ""},
        {"", ""},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        const QString safe = SafeAttachmentName(QString::fromLatin1(c.name));
        EXPECT_EQ(safe, QString::fromLatin1(c.safe)) << c.name;
        // An empty name joined to the folder is the folder itself, whose absolutePath() is the
        // parent, so the check would fail.
        if (!safe.isEmpty()) {
            const QString path = QFileInfo(QDir(dir.path()).filePath(safe)).absolutePath();
            // Both sides are made canonical because the temporary folder may itself be reached
            // through a symbolic link.
            EXPECT_EQ(QDir(path).canonicalPath(), QDir(dir.path()).canonicalPath()) << c.name;
        }
    }
}

} // namespace
