// The code page detection chooses for short 8-bit files: one whose bytes
// decode cleanly, and among the CJK pages the one the text reads as common
// characters in.
#include "formats/FileDetect.h"

#include "common/TestSupport.h"
#include "common/TestText.h"
#include "core/CodePages.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString OneSecondEntries(const QStringList& Texts)
{
    QString s;
    for (int i = 0; i < Texts.size(); ++i)
        s += QStringLiteral("%1\r\n00:00:0%2,000 --> 00:00:0%3,000\r\n%4\r\n\r\n").arg(i + 1).arg(i * 2 + 1).arg(i * 2 + 2).arg(Texts.at(i));
    return s;
}

TEST(FileCodePage, ShortFilesAreReadInThePageTheirTextIsWrittenIn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct {
        const char* name;
        QString text;
        int codePage;     // the file's, and the one expected
        int ansiCodePage; // the setting while it is detected
        SubtitleKind kind;
    } cases[] = {
        // Not valid GBK: the sample read through the ANSI page tells nothing.
        {"Czech SRT, two entries", OneSecondEntries({U("Dobrý den, řekl šťastný muž."), U("Jsem unavený, půjdu domů.")}),
         1250, 936, SubtitleKind::Srt},
        // Six bytes that a detector takes for Latin text.
        {"Big5 text, three characters", U("我們說"), 950, 936, SubtitleKind::NotSubtitleFile},
        {"Big5 text that reads as common GBK too", U("謝謝你"), 950, 936, SubtitleKind::NotSubtitleFile},
        // Hangul syllables are valid GBK of its first level.
        {"Korean SRT, one entry", OneSecondEntries({U("안녕하세요")}), 949, 936, SubtitleKind::Srt},
        {"GBK lyrics, four lines, six characters",
         U("[ti:歌]\r\n[00:01.00]唱个\r\n[00:04.00]秋\r\n[00:07.00]个\r\n[00:10.00]来\r\n"), 936, 936, SubtitleKind::Lrc},
        {"GBK SRT, eighteen characters, Big5 ANSI setting",
         OneSecondEntries({U("晚上我们在电影院看了一部非常精彩的电影。")}), 936, 950, SubtitleKind::Srt},
        // Short GBK whose first bytes read as UTF-8 too (没 is C3 BB, "û").
        {"GBK SRT, 没关系", OneSecondEntries({U("没关系")}), 936, 936, SubtitleKind::Srt},
        {"GBK SRT, 没有", OneSecondEntries({U("没有")}), 936, 936, SubtitleKind::Srt},
        {"GBK SRT, 谢谢你", OneSecondEntries({U("谢谢你")}), 936, 936, SubtitleKind::Srt},
        {"GBK SRT, 没事儿", OneSecondEntries({U("没事儿")}), 936, 936, SubtitleKind::Srt},
        {"GBK lyrics, one line 没关系", U("[00:01.00]没关系\r\n"), 936, 936, SubtitleKind::Lrc},
        {"GBK SRT, four short entries", OneSecondEntries({U("没关系"), U("没有"), U("谢谢你"), U("没事儿")}), 936, 936,
         SubtitleKind::Srt},
        {"GBK SRT, 早安", OneSecondEntries({U("早安")}), 936, 936, SubtitleKind::Srt},
        {"GBK SRT, 晚安朋友", OneSecondEntries({U("晚安朋友")}), 936, 936, SubtitleKind::Srt},
        {"GBK SRT, 这样", OneSecondEntries({U("这样")}), 936, 936, SubtitleKind::Srt},
        {"GBK SRT, 确实如此", OneSecondEntries({U("确实如此")}), 936, 936, SubtitleKind::Srt},
        {"GBK SRT, 您好", OneSecondEntries({U("您好")}), 936, 936, SubtitleKind::Srt},
        {"Shift_JIS SRT, one entry", OneSecondEntries({U("ありがとうございます")}), 932, 936, SubtitleKind::Srt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QStringLiteral("short"));
        const QByteArray bytes = UnicodeToAnsi(c.text, c.codePage);
        ASSERT_EQ(AnsiToUnicode(bytes, c.codePage), c.text);
        ASSERT_TRUE(testsupport::WriteBytes(path, bytes));
        SetAnsiCodePage(c.ansiCodePage);
        FileText read;
        const TFileProperties p = CheckOpenFile(path, kDefaultCheckCount, {}, &read);
        SetAnsiCodePage(936);
        EXPECT_EQ(p.Subtitles, c.kind);
        EXPECT_EQ(p.Encoding, TextEncoding::Ansi);
        EXPECT_EQ(p.CodePage, c.codePage);
        EXPECT_EQ(AnsiToUnicode(read.Bytes, p.CodePage), c.text);
        if (read.CodePage == p.CodePage) {
            EXPECT_EQ(read.Text, c.text);
        }
    }
}

// Bytes that are well-formed UTF-8 are UTF-8, also where they are GBK too
// (谢谢 and 确实 alone); bytes that are nearly so are a UTF-8 file with a
// stray byte. Neither is read in an 8-bit page.
TEST(FileCodePage, BytesThatAreUtf8OrNearlySoReadAsUtf8)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString three = OneSecondEntries({U("我们明天早上八点在火车站见面。"), U("好的，不见不散。"), U("别忘了带上车票。")});
    const struct {
        const char* name;
        QByteArray bytes;
        int codePage;
    } cases[] = {
        {"谢谢, GBK D0 BB D0 BB", UnicodeToAnsi(OneSecondEntries({U("谢谢")}), 936), 0},
        {"确实, GBK C8 B7 CA B5", UnicodeToAnsi(OneSecondEntries({U("确实")}), 936), 0},
        {"UTF-8, three entries", three.toUtf8(), 0},
        {"UTF-8, three entries and a stray byte", three.toUtf8().replace("\xE8\xBD\xA6", "\xB9"), 65001},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QStringLiteral("utf8"));
        ASSERT_TRUE(testsupport::WriteBytes(path, c.bytes));
        FileText read;
        const TFileProperties p = CheckOpenFile(path, kDefaultCheckCount, {}, &read);
        EXPECT_EQ(p.Subtitles, SubtitleKind::Srt);
        EXPECT_EQ(p.Encoding, TextEncoding::Utf8);
        EXPECT_EQ(p.CodePage, c.codePage);
    }
}

}  // namespace
