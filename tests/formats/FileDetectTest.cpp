// Detection of kind, encoding, code page and entry count of files, and the
// code-page guesses it rests on.
#include "formats/FileDetect.h"

#include "common/MediaClip.h"
#include "common/TestSupport.h"
#include "common/TestText.h"
#include "core/CodePages.h"
#include "core/TextFile.h"
#include "platform/CharsetDetect.h"
#include "platform/MediaInfoFile.h"
#include "script/Attachments.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <functional>
#include <thread>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

using testsupport::WriteBytes;

// An SRT file of the given entry texts, one second each, CR LF line ends.
QString Srt(const QStringList& texts)
{
    QString s;
    for (int i = 0; i < texts.size(); ++i) {
        s += QStringLiteral("%1\r\n00:00:%2,000 --> 00:00:%3,500\r\n%4\r\n\r\n")
                 .arg(i + 1)
                 .arg(i * 2 + 1, 2, 10, QChar(u'0'))
                 .arg(i * 2 + 2, 2, 10, QChar(u'0'))
                 .arg(texts.at(i));
    }
    return s;
}

QByteArray Utf16(const QString& s, bool bigEndian)
{
    QByteArray b;
    for (QChar c : s) {
        const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
        b += bigEndian ? QByteArray{&hi, 1} + QByteArray{&lo, 1} : QByteArray{&lo, 1} + QByteArray{&hi, 1};
    }
    return (bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE")) + b;
}

const QStringList kChinese2{
    U("今天天气很好，我们一起去公园散步吧。"),
    U("这是第二句字幕，用来测试编码识别的准确性。")};
const QStringList kChinese1{U("晚上我们在电影院看了一部非常精彩的电影。")};
const QStringList kTraditional2{
    U("今天天氣很好，我們一起去公園散步吧。"),
    U("這是第二句字幕，用來測試編碼識別的準確性。")};
const QStringList kTraditional1{U("晚上我們在電影院看了一部非常精彩的電影。")};

const char kLrc[] =
    "[ar:Someone]\r\n[ti:A Song]\r\n[00:01.00]First line\r\n[00:03.50]Second line\r\n"
    "[00:06.00]Third line\r\n";
const char kSsa[] =
    "[Script Info]\r\nScriptType: v4.00\r\n\r\n[V4 Styles]\r\n"
    "Format: Name, Fontname, Fontsize\r\nStyle: Default,Arial,20\r\n\r\n[Events]\r\n"
    "Format: Marked, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n"
    "Dialogue: Marked=0,0:00:01.00,0:00:02.00,Default,,0000,0000,0000,,One\r\n"
    "Dialogue: Marked=0,0:00:03.00,0:00:04.00,Default,,0000,0000,0000,,Two\r\n";
const char kAss[] =
    "[Script Info]\r\nScriptType: v4.00+\r\n\r\n[V4+ Styles]\r\n"
    "Format: Name, Fontname, Fontsize\r\nStyle: Default,Arial,20\r\n\r\n[Events]\r\n"
    "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n"
    "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0000,0000,0000,,{\\b1}One\r\n"
    "Dialogue: 0,0:00:03.00,0:00:04.00,Default,,0000,0000,0000,,Two\r\n"
    "Dialogue: 0,0:00:05.00,0:00:06.00,Default,,0000,0000,0000,,Three\r\n";

struct DetectCase {
    const char* name;     // file name in the fixture folder
    std::function<QByteArray()> bytes;  // nullptr: no file is written
    int ansiCodePage;     // the ANSI code page setting during detection
    int kind;
    int encoding;
    int codePage;
    int entries;
    const char* kindName;
};

class FileDetectTest : public ::testing::Test {
protected:
    void TearDown() override { SetAnsiCodePage(936); }
    QString Path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir_;
};

void ExpectDetected(const DetectCase& c, const QString& path)
{
    SetAnsiCodePage(c.ansiCodePage);
    const TFileProperties p = CheckOpenFile(path);
    SetAnsiCodePage(936);
    EXPECT_EQ(int(p.Subtitles), c.kind) << c.name;
    EXPECT_EQ(int(p.Encoding), c.encoding) << c.name;
    EXPECT_EQ(p.EncodingName, GetFileProperties(TFilePropertieName::Encoding, p).EncodingName)
        << c.name;
    EXPECT_EQ(p.CodePage, c.codePage) << c.name;
    EXPECT_EQ(p.SubTitleLines, c.entries) << c.name;
    EXPECT_EQ(p.SubtitleName, QString::fromLatin1(c.kindName)) << c.name;
}

TEST_F(FileDetectTest, KindEncodingCodePageAndEntriesOfFixtureFiles)
{
    ASSERT_TRUE(dir_.isValid());
    const QString asciiSrt = Srt({QStringLiteral("Hello"), QStringLiteral("<i>World</i>")});
    const DetectCase cases[] = {
        {"empty.srt", [] { return QByteArray(); }, 936, 253, 4, 0, 0, ""},
        {"ascii.srt", [&] { return asciiSrt.toLatin1(); }, 936, 1, 4, 0, 2, "SubRip(SRT)"},
        {"utf8.srt", [] { return Srt(kChinese2).toUtf8(); }, 936, 1, 4, 0, 2, "SubRip(SRT)"},
        {"utf8bom.srt", [] { return "\xEF\xBB\xBF" + Srt(kChinese2).toUtf8(); }, 936, 1, 3, 0, 2,
         "SubRip(SRT)"},
        {"utf16le.srt", [] { return Utf16(Srt(kChinese2), false); }, 936, 1, 1, 0, 2,
         "SubRip(SRT)"},
        {"utf16be.srt", [] { return Utf16(Srt(kChinese2), true); }, 936, 1, 2, 0, 2,
         "SubRip(SRT)"},
        // The ANSI setting differs from the file's page, so only the guess can find it.
        {"gbk2.srt", [] { return UnicodeToAnsi(Srt(kChinese2), 936); }, 950, 1, 0, 936, 2,
         "SubRip(SRT)"},
        {"gbk1.srt", [] { return UnicodeToAnsi(Srt(kChinese1), 936); }, 950, 1, 0, 936, 1,
         "SubRip(SRT)"},
        {"big5-2.srt", [] { return UnicodeToAnsi(Srt(kTraditional2), 950); }, 936, 1, 0, 950, 2,
         "SubRip(SRT)"},
        {"big5-1.srt", [] { return UnicodeToAnsi(Srt(kTraditional1), 950); }, 936, 1, 0, 950, 1,
         "SubRip(SRT)"},
        // A four-byte sequence is UTF-8 too.
        {"emoji.srt", [] { return Srt({U("Party time 🎉"), U("好的😀")}).toUtf8(); }, 936, 1, 4,
         0, 2, "SubRip(SRT)"},
        {"song.lrc", [] { return QByteArray(kLrc); }, 936, 4, 4, 0, 5, "Lyric SubTitle(LRC)"},
        {"script.ssa", [] { return QByteArray(kSsa); }, 936, 2, 4, 0, 2,
         "SubStation Alpha(SSA)"},
        {"script.ass", [] { return QByteArray(kAss); }, 936, 3, 4, 0, 3,
         "Advanced SubStation Alpha(ASS)"},
        // No kind: the number of text lines; the text lines themselves feed
        // the guess, so a GBK text is read as GBK whatever the ANSI setting.
        {"notes.txt", [] { return UnicodeToAnsi(kChinese2.join(QStringLiteral("\r\n")), 936); },
         950, 253, 0, 936, 2, ""},
        {"program", [] { return QByteArray("\x7F" "ELF\x02\x01\x01\0\0\0\0\0", 12); }, 936, 253,
         0, 0, 0, ""},
        {"script.sh", [] { return QByteArray("#!/bin/sh\necho 00:00:01,000 --> 00:00:02,000\n"); },
         936, 253, 0, 0, 0, ""},
        {"missing.srt", nullptr, 936, 255, 0, 0, 0, ""},
        // A stray NUL leaves UTF-8 text UTF-8.
        {"nul.srt", [&] { return asciiSrt.toLatin1() + QByteArray("x\0", 2); }, 936, 1, 4, 0, 2,
         "SubRip(SRT)"},
    };
    for (const DetectCase& c : cases) {
        if (c.bytes) {
            ASSERT_TRUE(WriteBytes(Path(c.name), c.bytes())) << c.name;
        }
        ExpectDetected(c, Path(c.name));
    }
}

// UTF-16 without a byte-order mark, in either byte order, is told by its
// units whatever its script and length, and decoded in that order.
TEST_F(FileDetectTest, Utf16WithoutAMarkIsReadInItsByteOrder)
{
    QStringList many;
    for (int i = 1; i <= 59; ++i)
        many << QStringLiteral("Line %1 of the film").arg(i);
    const struct {
        const char* name;
        QString text;
        int kind;
        int entries;
    } texts[] = {
        {"Chinese", Srt(kChinese2), 1, 2},
        {"Japanese", Srt({U("こんにちは、元気ですか。"), U("今日はいい天気ですね。"), U("また明日。")}), 1, 3},
        {"Latin", Srt({U("Hello there."), U("Ça va? Très bien."), U("Where were you?")}), 1, 3},
        {"short", Srt({U("Hi")}), 1, 1},
        {"59 entries", Srt(many), 1, 59},
        {"Chinese lyrics", U("[00:01.00]今天天气很好\r\n[00:03.00]我们去散步\r\n"), 4, 2},
    };
    for (const auto& t : texts) {
        for (const bool bigEndian : {false, true}) {
            SCOPED_TRACE(std::string(t.name) + (bigEndian ? " BE" : " LE"));
            const QByteArray bytes = Utf16(t.text, bigEndian).mid(2);
            ASSERT_TRUE(WriteBytes(Path("nomark.srt"), bytes));
            FileText text;
            const TFileProperties p = CheckOpenFile(Path("nomark.srt"), kDefaultCheckCount, {}, &text);
            EXPECT_EQ(int(p.Subtitles), t.kind);
            EXPECT_EQ(p.Encoding, bigEndian ? TextEncoding::Utf16Be : TextEncoding::Utf16Le);
            EXPECT_EQ(p.EncodingName, bigEndian ? QStringLiteral("UTF-16 BE") : QStringLiteral("UTF-16 LE"));
            EXPECT_EQ(p.CodePage, 0);
            EXPECT_EQ(p.SubTitleLines, t.entries);
            EXPECT_EQ(text.Text, t.text);
        }
    }
}

// A UTF-8 file holding one stray zero byte is UTF-8, as before UTF-16
// without a mark was read: wherever the byte stands beside a line end (so
// that it and the line end make one UTF-16 line end, in either order), and
// at either parity. UTF-16 text has many zero bytes, not one.
TEST_F(FileDetectTest, Utf8WithAStrayZeroByteIsReadAsUtf8)
{
    const QByteArray base = Srt({U("今天天气很好"), U("我们去散步吧"), U("明天见")}).toUtf8();
    int readAsUtf16Before = 0;
    for (const bool shifted : {false, true}) {
        // A blank more at the end of the first text shifts the parity of
        // everything after it.
        QByteArray text = base;
        if (shifted)
            text.insert(text.indexOf(U("今天天气很好").toUtf8()) + U("今天天气很好").toUtf8().size(), ' ');
        for (qsizetype at = 0; at <= text.size(); ++at) {
            if (!(at > 0 && text.at(at - 1) == '\n') && !(at < text.size() && text.at(at) == '\r'))
                continue;
            // Beside an empty line or a line of text: a zero byte in a
            // number or time line would unmake that line whatever the
            // encoding.
            const qsizetype start = at == 0 ? 0 : text.lastIndexOf('\n', at - 1) + 1;
            const qsizetype end = text.indexOf('\r', at);
            const QByteArray line = text.mid(start, (end < 0 ? text.size() : end) - start);
            if (!line.isEmpty() && std::all_of(line.begin(), line.end(), [](char C) { return uchar(C) < 0x80; }))
                continue;
            QByteArray bytes = text;
            bytes.insert(at, '\0');
            // Text of an odd length is no UTF-16 at all.
            if (bytes.size() % 2 != 0)
                bytes += ' ';
            SCOPED_TRACE(QStringLiteral("zero byte at %1 of %2").arg(at).arg(bytes.size()).toStdString());
            readAsUtf16Before += CharsetDetect::Utf16CodePage(bytes) != 0;
            ASSERT_TRUE(WriteBytes(Path("stray.srt"), bytes));
            const TFileProperties p = CheckOpenFile(Path("stray.srt"), kDefaultCheckCount, {});
            EXPECT_EQ(p.Subtitles, SubtitleKind::Srt);
            EXPECT_EQ(p.Encoding, TextEncoding::Utf8);
            EXPECT_EQ(p.SubTitleLines, 3);
        }
    }
    // The cases are ones that a guess of UTF-16 by its units alone took.
    EXPECT_GE(readAsUtf16Before, 4);
}

TEST_F(FileDetectTest, VideoFileIsMedia)
{
    QString why;
    const QString clip = testsupport::MakeMediaFile(dir_.path(), QStringLiteral("clip.mp4"),
                                                    testsupport::kClipInputs, &why);
    if (clip.isEmpty())
        GTEST_SKIP() << why.toStdString();
    ExpectDetected({"clip.mp4", nullptr, 936, 254, 0, 0, 0, ""}, clip);
}

// A film with a Chinese name is media, with its length, whatever character
// set the program's locale has (a session started from a service or a remote
// shell runs under "C").
TEST_F(FileDetectTest, AFilmWithAChineseNameIsMediaWhateverTheLocale)
{
    QString why;
    const QString clip = testsupport::MakeMediaFile(dir_.path(), U("电影《第一集》.mp4"), testsupport::kClipInputs, &why);
    if (clip.isEmpty())
        GTEST_SKIP() << why.toStdString();
    const QByteArray saved = std::setlocale(LC_ALL, nullptr);
    for (const char* locale : {"C", "POSIX", "en_US.ISO-8859-1", "C.UTF-8"}) {
        if (!std::setlocale(LC_ALL, locale))
            continue;
        SCOPED_TRACE(locale);
        EXPECT_TRUE(IsMediaFile(clip));
        MediaInfoFile film;
        EXPECT_TRUE(film.Open(clip));
        EXPECT_EQ(film.Get(MediaInfoFile::General, 0, QStringLiteral("Duration")).toInt() / 100, 10);
    }
    std::setlocale(LC_ALL, saved.constData());
}

// Media is still media now that text is looked at before the media library:
// sound, a picture, and a video whose subtitle track carries the keywords and
// dialogue lines of a script.
TEST_F(FileDetectTest, MediaFilesAreMedia)
{
    // A tenth of a second of silence as 16-bit mono PCM, written by hand.
    QByteArray wav = "RIFF";
    const QByteArray pcm(1600, '\0');
    auto le32 = [](quint32 v) {
        const char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
        return QByteArray(b, 4);
    };
    wav += le32(36 + pcm.size()) + "WAVEfmt " + le32(16) + QByteArray("\x01\x00\x01\x00", 4) + le32(8000)
           + le32(16000) + QByteArray("\x02\x00\x10\x00", 4) + "data" + le32(pcm.size()) + pcm;
    ASSERT_TRUE(WriteBytes(Path("tone.wav"), wav));
    ExpectDetected({"tone.wav", nullptr, 936, 254, 0, 0, 0, ""}, Path("tone.wav"));

    const QString script = Path("track.ass");
    ASSERT_TRUE(WriteBytes(script, kAss));
    const struct {
        const char* name;
        QStringList args;
    } made[] = {
        {"picture.png", {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                         QStringLiteral("testsrc=size=32x32"), QStringLiteral("-frames:v"), QStringLiteral("1")}},
        {"subtitled.mkv", QStringList{QStringLiteral("-i"), script} + testsupport::kClipInputs
                              + QStringList{QStringLiteral("-c:s"), QStringLiteral("ass")}},
    };
    for (const auto& m : made) {
        QString why;
        const QString file = testsupport::MakeMediaFile(dir_.path(), QString::fromLatin1(m.name), m.args, &why);
        if (file.isEmpty())
            GTEST_SKIP() << why.toStdString();
        ExpectDetected({m.name, nullptr, 936, 254, 0, 0, 0, ""}, file);
    }
}

// A line longer than any subtitle line is refused before the file is read
// whole; one just short of the bound is read.
TEST_F(FileDetectTest, OverlongLineIsRefused)
{
    const QByteArray timeLine = "00:00:01,000 --> 00:00:02,000\r\n";
    QByteArray longest = "1\r\n" + timeLine + QByteArray(kMaxLineBytes, 'a') + "\r\n";
    ASSERT_TRUE(WriteBytes(Path("longest.srt"), longest));
    FileText text;
    const TFileProperties p = CheckOpenFile(Path("longest.srt"), kDefaultCheckCount, {}, &text);
    EXPECT_EQ(p.Subtitles, SubtitleKind::Srt);
    EXPECT_EQ(text.Text, QString::fromLatin1(longest));

    // Also when the line runs on without any line break, and with CR alone.
    for (const QByteArray& bytes : {"1\r\n" + timeLine + QByteArray(kMaxLineBytes + 1, 'a'),
                                    QByteArray(kMaxLineBytes / 2, 'a') + "\r" + QByteArray(kMaxLineBytes + 1, 'b')
                                        + "\r"}) {
        ASSERT_TRUE(WriteBytes(Path("overlong.srt"), bytes));
        EXPECT_THROW(CheckOpenFile(Path("overlong.srt")), FileDetectError);
    }
    const QByteArray crLines = QByteArray(kMaxLineBytes, 'a') + "\r" + QByteArray(kMaxLineBytes, 'b');
    ASSERT_TRUE(WriteBytes(Path("crlines.txt"), crLines));
    EXPECT_EQ(CheckOpenFile(Path("crlines.txt")).Subtitles, SubtitleKind::NotSubtitleFile);
}

// Detection hands the read the bytes and their decoded text.
TEST_F(FileDetectTest, HandsOverTheDecodedText)
{
    const QByteArray gbk = UnicodeToAnsi(Srt(kChinese2), 936);
    ASSERT_TRUE(WriteBytes(Path("gbk.srt"), gbk));
    FileText text;
    const TFileProperties p = CheckOpenFile(Path("gbk.srt"), kDefaultCheckCount, {}, &text);
    EXPECT_EQ(p.CodePage, 936);
    EXPECT_EQ(text.Bytes, gbk);
    EXPECT_EQ(text.CodePage, 936);
    EXPECT_EQ(text.Text, Srt(kChinese2));
}

// A file larger than the first piece read is decoded as it is read when it
// is well-formed UTF-8; whatever it holds, detection hands over the kind,
// encoding and text that the whole bytes give, and the whole bytes whenever
// the text is not decoded from them in UTF-8.
TEST_F(FileDetectTest, ALargeFileGivesTheTextOfItsWholeBytes)
{
    // Entries up to just past Size bytes; a three-byte character meets each
    // boundary of the pieces read (64 KiB, then 256 KiB each) at some entry.
    const auto entries = [](qsizetype Size) {
        QByteArray b;
        for (int i = 1; b.size() < Size; ++i)
            b += QByteArray::number(i) + "\r\n00:00:01,000 --> 00:00:02,000\r\n" + QByteArray(i % 3, 'x') +
                 U("天气很好").toUtf8() + "\r\nok\r\n\r\n";
        return b;
    };
    const QByteArray body = entries(700 * 1024);
    const QByteArray mark = "\xEF\xBB\xBF";
    const QByteArray late = body.left(500 * 1024);
    const QByteArray rest = body.mid(500 * 1024);
    const struct {
        const char* name;
        QByteArray bytes;
        TextEncoding encoding;
        bool whole; // the bytes handed over are the file's
    } cases[] = {
        {"UTF-8", body, TextEncoding::Utf8, false},
        {"UTF-8 with mark", mark + body, TextEncoding::Utf8Bom, false},
        {"a second mark is a character", mark + mark + body, TextEncoding::Utf8Bom, false},
        {"cut short at the end", body + "\xE5\xA4", TextEncoding::Utf8, true},
        {"overlong form late in the file", late + "\xC0\xAF" + rest, TextEncoding::Utf8, true},
        // Not UTF-8 as a whole, but the code-page guess finds Unicode.
        {"GBK late in the file", late + UnicodeToAnsi(U("天气"), 936) + rest, TextEncoding::Utf8, true},
        {"NUL late in the file", late + QByteArray(1, '\0') + rest, TextEncoding::Utf8, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteBytes(Path("large.srt"), c.bytes));
        FileText text;
        const TFileProperties p = CheckOpenFile(Path("large.srt"), kDefaultCheckCount, {}, &text);
        EXPECT_EQ(p.Subtitles, SubtitleKind::Srt);
        EXPECT_EQ(p.Encoding, c.encoding);
        EXPECT_EQ(text.Whole, c.whole);
        EXPECT_TRUE(c.whole ? text.Bytes == c.bytes : c.bytes.startsWith(text.Bytes) && text.Bytes.size() >= 3);
        EXPECT_EQ(text.CodePage, EncodingCodePage(c.encoding));
        EXPECT_TRUE(text.Text == LoadText(c.bytes, c.encoding));
    }
}

TEST_F(FileDetectTest, KindRulesAndSampleEdges)
{
    const QByteArray timeLine = "00:00:01,000 --> 00:00:02,000\r\n";
    // An attached font whose first encoded line reads as an LRC tag ("[:]...").
    const QByteArray fonts = "[Fonts]\r\nfontname: a_0.ttf\r\n" + UUEncodeBytes(QByteArray("\xE9\x9F\x00" "font", 7)).toLatin1();
    const QByteArray styles = "[V4+ Styles]\r\nFormat: Name, Fontname, Fontsize\r\nStyle: Default,Arial,20\r\n";
    const struct {
        const char* name;
        QByteArray bytes;
        int kind;
        int entries;
    } cases[] = {
        // Time lines win over LRC lines.
        {"mixed.srt", "[00:01.00]La\r\n1\r\n" + timeLine + "Text\r\n", 1, 1},
        // Script keywords and dialogues win over time lines.
        {"timed.ass",
         "[Script Info]\r\nScriptType: v4.00+\r\n" + timeLine
             + "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,a\r\n"
               "Dialogue: 0,0:00:03.00,0:00:04.00,Default,,0,0,0,,b\r\n",
         3, 2},
        // No ScriptType and no [V4+ Styles]: SSA.
        {"bare.ssa",
         "[Events]\r\nDialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,a\r\n"
         "Dialogue: 0,0:00:03.00,0:00:04.00,Default,,0,0,0,,b\r\n",
         2, 2},
        // Two keyword/dialogue lines are not enough.
        {"short.ssa", "[Events]\r\nDialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,a\r\n", 253,
         2},
        // An 8-bit file that ends with a time line.
        {"lasttime.srt",
         UnicodeToAnsi(Srt(kChinese2), 936) + "3\r\n00:00:09,000 --> 00:00:10,000", 1, 3},
        // No events: the script head or a styles section makes a script.
        {"noevents.ass", "[Script Info]\r\nScriptType: v4.00+\r\n" + styles + fonts, 3, 0},
        {"headonly.ssa", "[Script Info]\r\nTitle: x\r\n" + fonts, 2, 0},
        {"stylesonly.ass", styles + fonts, 3, 0},
        // Tab or letters after the times: not a time line.
        {"coords.srt", "1\r\n00:00:01,000 --> 00:00:02,000 X1:10 X2:20\r\nText\r\n", 253, 3},
    };
    for (const auto& c : cases) {
        const QString path = dir_.filePath(QString::fromLatin1(c.name));
        ASSERT_TRUE(WriteBytes(path, c.bytes));
        const TFileProperties p = CheckOpenFile(path);
        EXPECT_EQ(int(p.Subtitles), c.kind) << c.name;
        EXPECT_EQ(p.SubTitleLines, c.entries) << c.name;
    }
}

TEST_F(FileDetectTest, RecentFileCodePageWinsForAnsiFilesOnly)
{
    const QString gbk = dir_.filePath(QStringLiteral("gbk.srt"));
    const QString utf8 = dir_.filePath(QStringLiteral("utf8.srt"));
    ASSERT_TRUE(WriteBytes(gbk, UnicodeToAnsi(Srt(kChinese2), 936)));
    ASSERT_TRUE(WriteBytes(utf8, Srt(kChinese2).toUtf8()));
    const QStringList recent{
        gbk + QStringLiteral("x*1252*ANSI*SubRip(SRT)"),  // another file: no match
        gbk + QStringLiteral("*950*ANSI*SubRip(SRT)"),
        gbk + QStringLiteral("*1251*ANSI*SubRip(SRT)"),   // only the first match counts
        utf8 + QStringLiteral("*950*UTF-8*SubRip(SRT)"),
    };
    EXPECT_EQ(CheckOpenFile(gbk).CodePage, 936);
    EXPECT_EQ(CheckOpenFile(gbk, kDefaultCheckCount, recent).CodePage, 950);
    EXPECT_EQ(CheckOpenFile(gbk, kDefaultCheckCount, {gbk + QStringLiteral("*abc")}).CodePage, 0);
    EXPECT_EQ(CheckOpenFile(utf8, kDefaultCheckCount, recent).CodePage, 0);
}

// A plain-text file has no time, LRC or Dialogue lines to sample: its own
// lines tell its code page.
TEST_F(FileDetectTest, PlainTextInAnEightBitCodePageIsSampledByItsLines)
{
    const struct {
        const char* name;
        const char* text;
        int codePage;
    } cases[] = {
        {"ru.txt", "Привет, как дела?\r\nЭто обычный русский текст без времени.\r\nЕщё одна строка.\r\n", 1251},
        {"tw.txt", "這是一個繁體中文的純文字檔案。\r\n沒有任何時間軸，只有文字。\r\n", 950},
        {"jp.txt", "これは日本語のテキストファイルです。\r\n時間の行はありません。\r\n", 932},
    };
    for (const auto& c : cases) {
        const QString path = dir_.filePath(QString::fromLatin1(c.name));
        ASSERT_TRUE(WriteBytes(path, UnicodeToAnsi(QString::fromUtf8(c.text), c.codePage)));
        const TFileProperties p = CheckOpenFile(path);
        EXPECT_EQ(p.Subtitles, SubtitleKind::NotSubtitleFile) << c.name;
        EXPECT_EQ(p.CodePage, c.codePage) << c.name;
    }
}

TEST_F(FileDetectTest, PipeIsNoSubtitleAndIsNotRead)
{
    // Nothing ever writes into the pipe: reading it would block for ever.
    const QString pipe = dir_.filePath(QStringLiteral("pipe.srt"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_EQ(CheckOpenFile(pipe).Subtitles, SubtitleKind::NotSubtitleFile);
}

// Runs Work on a thread of its own that has given up the capabilities that
// let the superuser read any file (capabilities belong to a thread), so file
// permissions bind it as they bind any user. False when they could not be
// given up.
bool WithoutReadPrivilege(const std::function<void()>& Work)
{
    bool dropped = false;
    std::thread worker([&] {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
        if (::syscall(SYS_capget, &header, data) != 0)
            return;
        for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
            data[cap / 32].effective &= ~(1u << (cap % 32));
        if (::syscall(SYS_capset, &header, data) != 0)
            return;
        dropped = true;
        Work();
    });
    worker.join();
    return dropped;
}

TEST_F(FileDetectTest, FolderIsMissingAndUnreadableFileThrows)
{
    EXPECT_EQ(CheckOpenFile(dir_.path()).Subtitles, SubtitleKind::MissingFile);
    const QString locked = dir_.filePath(QStringLiteral("locked.srt"));
    ASSERT_TRUE(WriteBytes(locked, "1\r\n"));
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::Permissions()));
    // Also where the tests run as the superuser (CI does).
    bool opened = true;
    bool threw = false;
    ASSERT_TRUE(WithoutReadPrivilege([&] {
        opened = QFile(locked).open(QIODevice::ReadOnly);
        try {
            CheckOpenFile(locked);
        } catch (const FileDetectError&) {
            threw = true;
        }
    }));
    ASSERT_FALSE(opened) << "permissions do not keep this thread from reading";
    EXPECT_TRUE(threw);
}

TEST(FileDetectScan, IsUTF8)
{
    const struct {
        QByteArray data;
        bool utf8;
    } cases[] = {
        {"", true},
        {"plain ASCII", true},
        {"\xE4\xB8\xAD\xE6\x96\x87", true},           // 中文
        {"a\xC3\xA9", true},                          // é
        {"\xF0\x9F\x98\x80 ok", true},                // 😀
        {"end\xF0\x9F", true},                        // cut short by the end of the data
        {"end\xC3", true},
        {"\x80" "abc", false},                        // stray continuation byte
        {"\xC3" "a", false},                          // lead without continuation
        {"\xE4\xB8" "a", false},
        {"\xF0\x9F\x98" "a", false},
        {"\xF8\x88\x80\x80\x80", false},              // no five-byte sequences
        {"\xD6\xD0\xCE\xC4\xD7\xD6\xC4\xBB", false},  // GBK 中文字幕
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsUTF8(c.data), c.utf8) << c.data.toHex().constData();
}

TEST(FileDetectScan, DetectCPGuessesAndFamilies)
{
    const QString zh = U("今天天气很好，我们一起去公园散步吧。");
    const QString tw = U("今天天氣很好，我們一起去公園散步吧。");
    const struct {
        QByteArray text;
        int codePage;
        int family;
    } cases[] = {
        {UnicodeToAnsi(zh, 936), 936, 936},
        {UnicodeToAnsi(tw, 950), 950, 950},
        {UnicodeToAnsi(U("こんにちは世界、今日はいい天気です。"), 932), 932, 932},
        {UnicodeToAnsi(U("안녕하세요 세계, 오늘 날씨가 좋네요."), 949), 949, 949},
        {(zh + U("😀")).toUtf8(), 65001, 1200},
        // Nothing to tell: the ANSI code page setting.
        {"", 936, 936},
        {"Hello world, just ASCII.", 936, 936},
        // Long enough for a detector to call it Latin-1: still nothing to tell.
        {"I don't know what you mean. Where were you last night? You told me you would "
         "be home early. Yes, I know. I'm sorry. It won't happen again, I promise.",
         936, 936},
        // Only the text before a zero byte counts.
        {QByteArray("abc\0", 4) + UnicodeToAnsi(tw, 950), 936, 936},
        // ... unless the text is UTF-16 without a mark, read whole.
        {Utf16(zh + U("\r\n"), false).mid(2), 1200, 1200},
        {Utf16(zh + U("\r\n"), true).mid(2), 1201, 1200},
        {Utf16(U("Hello world.\r\n"), false).mid(2), 1200, 1200},
        {Utf16(U("Hello world.\r\n"), true).mid(2), 1201, 1200},
        // Bytes with zeros that read as no text in either order.
        {QByteArray("a\0\1\0\r\0", 6), 936, 936},
        {QByteArray("\0a\0\1\0\r", 6), 936, 936},
    };
    for (const auto& c : cases) {
        const TLangCodePage g = DetectCP(c.text);
        EXPECT_EQ(g.CodePage, c.codePage) << c.text.toHex().constData();
        EXPECT_EQ(g.FamilyCodePage, c.family) << c.text.toHex().constData();
    }
}

// Short lyrics in GBK that the detectors take for a one-byte page (Latin,
// Greek, Thai, Cyrillic) are read in the ANSI page; text of a one-byte page
// that is no common GBK stays in its page.
TEST(FileDetectScan, ShortGbkTextIsNotReadAsAOneBytePage)
{
    auto lrc = [](const char* a, const char* b, const char* c, const char* d) {
        return UnicodeToAnsi(QStringLiteral("[00:01.00]%1\r\n[00:04.00]%2\r\n[00:07.00]%3\r\n[00:10.00]%4\r\n")
                                 .arg(U(a), U(b), U(c), U(d)),
                             936);
    };
    const struct {
        const char* name;
        QByteArray text;
        int codePage;
    } cases[] = {
        {"no answer, then a weak Cyrillic one", lrc("唱", "美", "秋", "走"), 936},
        {"taken for Latin", lrc("唱个", "秋", "个", "来"), 936},
        {"taken for Greek", lrc("了歌美", "爱", "春", "他花"), 936},
        {"taken for Thai", lrc("歌歌", "唱", "情好要", "月"), 936},
        {"one character", UnicodeToAnsi(U("[00:01.00]天"), 936), 936},
        {"French", UnicodeToAnsi(U("Ça va? Très bien, merci. Où est la gare?\r\n"), 1252), 1252},
        {"Russian", UnicodeToAnsi(U("Привет, как дела? Хорошо.\r\n"), 1251), 1251},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DetectCP(c.text).CodePage, c.codePage);
    }
}

TEST(FileDetectScan, CharsetNamesMapToWindowsPagesAndFamilies)
{
    const struct {
        const char* name;
        int codePage;
        int family;
    } cases[] = {
        {"GB18030", 936, 936},   {"gb2312", 936, 936},        {"HZ-GB-2312", 52936, 936},
        {"BIG5", 950, 950},      {"SHIFT_JIS", 932, 932},     {"EUC-JP", 51932, 932},
        {"UHC", 949, 949},       {"EUC-KR", 949, 949},        {"ISO-8859-1", 1252, 1252},
        {"WINDOWS-1252", 1252, 1252}, {"KOI8-R", 20866, 1251}, {"UTF-16LE", 1200, 1200},
        {"UTF-16BE", 1201, 1200}, {"UTF-8", 65001, 1200},     {"ASCII", 0, 0},
        {"IBM424_rtl", 0, 0},
    };
    for (const auto& c : cases) {
        const CharsetDetect::Guess g = CharsetDetect::FromCharsetName(c.name);
        EXPECT_EQ(g.CodePage, c.codePage) << c.name;
        EXPECT_EQ(g.FamilyCodePage, c.family) << c.name;
    }
}

}  // namespace
