// The line recognisers that detection shares with the readers, the test of
// what a code page holds, the properties of a new document, the text lines
// of decoded bytes, and the kinds of executables told by their first bytes.
#include "formats/FileDetect.h"

#include "common/TestSupport.h"
#include "common/TestText.h"
#include "core/TextFile.h"
#include "platform/BinaryType.h"

#include <gtest/gtest.h>

namespace {

// Feeds small hand-written inputs to the recognisers and helpers behind file detection and
// compares every output, including those returned through reference arguments. Most tests are
// tables whose rows sit on either side of a rule, so a changed rule shows up as one named row.
// Several expectations rest on the ANSI code page being 936 while they run. The last test covers
// executables and needs just their leading bytes.
TEST(FileDetectLines, CheckTimeLineAndCheckNumber)
{
    const struct {
        const char* line;
        bool timeLine;
        bool number;
    } cases[] = {
        {"00:00:01,000 --> 00:00:04,000", true, false},
        {"0:0:1.5-->0:0:4", true, false},            // 15 characters
        {"00:00:01:000 --> 00:00:04.000", true, false},
        {"1 --> 2", false, false},                    // too short
        {"00:00:01,000 --> 00:00:04,000 X1:100", false, false},
        {"00:00:01,000\t--> 00:00:04,000", false, false},
        {"00:00:01,000 -- 00:00:04,000 0000", false, false},  // no arrow
        {"   ", false, false},
        {"12", false, true},
        {"007", false, true},
        {" 12", false, false},
        {"1 2", false, false},
        {"", false, false},
        {"１２", false, false},                         // full-width digits
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CheckTimeLine(U(c.line)), c.timeLine) << c.line;
        EXPECT_EQ(CheckNumber(U(c.line)), c.number) << c.line;
    }
}

TEST(FileDetectLines, CheckLrcLine)
{
    const struct {
        const char* line;
        bool srtTime;
        bool isLrc;
        bool isTag;
        const char* time;
        const char* text;
    } cases[] = {
        {"[00:12.50]Hello", true, true, false, "00:00:12,500", "Hello"},
        {"[00:12.50]Hello", false, true, false, "[00:12.50]", "Hello"},
        {"  [75:00.00]Long  ", true, true, false, "01:15:00,000", "Long"},
        {"[01:02]No hundredths", true, true, false, "00:01:02,000", "No hundredths"},
        {"[ar:Someone]", true, true, true, "00:00:00,000", "[ar:Someone]"},
        {"[ar:Someone] tail", false, true, true, "[ar:Someone]", "[ar:Someone]"},
        {"[00:01.00][00:05.00]Twice", true, true, false, "00:00:01,000", "[00:05.00]Twice"},
        {"Hello [00:01.00]", true, false, false, "00:00:00,000", ""},
        {"[Script Info]", true, false, false, "00:00:00,000", ""},  // no ":"
        {"[a]b:c", true, false, false, "00:00:00,000", ""},        // ":" after "]"
        {"[00:01.00", true, false, false, "00:00:00,000", ""},
    };
    for (const auto& c : cases) {
        const TLrcLine r = CheckLrcLine(U(c.line), c.srtTime);
        // A refused line and a tag both carry the zero time when srtTime is set, so IsLrc and
        // IsTag must be consulted before the time is used.
        EXPECT_EQ(r.IsLrc, c.isLrc) << c.line;
        EXPECT_EQ(r.IsTag, c.isTag) << c.line;
        EXPECT_EQ(r.TimeStr, U(c.time)) << c.line;
        EXPECT_EQ(r.SubTitleText, U(c.text)) << c.line;
    }
}

TEST(FileDetectLines, SameFileHeader)
{
    const QString header = QStringLiteral("Lumetra 9.1 Template Style");
    // The digit after the point may differ, while the major number may not.
    EXPECT_TRUE(SameFileHeader(QStringLiteral("Lumetra 9.2 Template Style"), header));
    // Blanks and a stray carriage return around the line do not count.
    EXPECT_TRUE(SameFileHeader(QStringLiteral("  Lumetra 9.1 Template Style \r"), header));
    // A second digit after the point is refused, although 9.2 passes.
    EXPECT_FALSE(SameFileHeader(QStringLiteral("Lumetra 9.10 Template Style"), header));
    EXPECT_FALSE(SameFileHeader(QStringLiteral("Lumetra 8.1 Template Style"), header));
    // A difference in the very last letter shows that the comparison runs to the end.
    EXPECT_FALSE(SameFileHeader(QStringLiteral("Lumetra 9.1 Template Stylf"), header));
}

// The result is the 1-based position of the first character the page cannot hold, or 0 when all
// fit. In "ab한cd" that is 3.
TEST(FileDetectLines, StrCodePage)
{
    const struct {
        const char* text;
        int codePage;
        int result;
        const char* unfit;
    } cases[] = {
        {"中文字幕\\Nabc", 936, 0, ""},
        {"中文字幕", 0, 0, ""},                       // 0: the ANSI page, 936
        {"ab한cd", 936, 3, "한"},
        {"a\\Nb한™c한", 936, 4, "한™"},                // "\N" is one character; one run only
        {"ok 😀 ok", 936, 4, "😀"},
        {"中文", 1252, 1, "中文"},
    };
    for (const auto& c : cases) {
        // The argument is overwritten with the unfit run, or emptied when everything fits, so each
        // row needs its own copy.
        QString s = U(c.text);
        EXPECT_EQ(StrCodePage(s, c.codePage), c.result) << c.text;
        EXPECT_EQ(s, U(c.unfit)) << c.text;
    }
}

TEST(FileDetectLines, InitFileProperties)
{
    // The index selects the encoding: 0 gives ANSI, 1 UTF-16 LE and 4 UTF-8. It is passed by
    // reference and can come back changed.
    int encodeIndex = 0;
    TFileProperties p = InitFileProperties(SubtitleKind::Srt, true, encodeIndex);
    EXPECT_EQ(p.Subtitles, SubtitleKind::Srt);
    EXPECT_EQ(p.ExtName, QStringLiteral("*.srt"));
    EXPECT_EQ(p.EncodingName, QStringLiteral("ANSI"));
    // This is the ANSI page in force, the value the code page tests set again after each
    // detection.
    EXPECT_EQ(p.CodePage, 936);

    p = InitFileProperties(SubtitleKind::Lrc, false, encodeIndex);  // default encoding switched off: UTF-8
    EXPECT_EQ(encodeIndex, 4);
    EXPECT_EQ(p.Encoding, TextEncoding::Utf8);
    EXPECT_EQ(p.CodePage, 0);
    EXPECT_EQ(p.SubtitleName, QStringLiteral("Lyric SubTitle(LRC)"));

    TFileProperties base;
    base.Subtitles = SubtitleKind::Ass;
    base.SubtitleName = QStringLiteral("Advanced SubStation Alpha(ASS)");
    base.SubTitleLines = 7;
    encodeIndex = 1;
    // The kind, its name and the line count come from base, but the encoding still follows the
    // index.
    p = InitFileProperties(SubtitleKind::None, true, encodeIndex, base);  // no kind given: base's kind stays
    EXPECT_EQ(p.Subtitles, SubtitleKind::Ass);
    EXPECT_EQ(p.SubtitleName, base.SubtitleName);
    EXPECT_EQ(p.SubTitleLines, 7);
    EXPECT_EQ(p.EncodingName, QStringLiteral("UTF-16 LE"));
}

TEST(FileDetectLines, LoadTextLinesSplitsAtEveryLineEnd)
{
    // Starts as false so that the call itself has to report success.
    bool ok = false;
    // CR LF counts as one line end, and the end of the last line opens no further line; the empty
    // item is the blank line after "d".
    EXPECT_EQ(LoadTextLines("a\r\nb\rc\nd\r\n\r\n", TextEncoding::Utf8, &ok),
              (QStringList{"a", "b", "c", "d", ""}));
    EXPECT_TRUE(ok);
    EXPECT_EQ(LoadTextLines("\xEF\xBB\xBF" "x\r\n", TextEncoding::Utf8Bom), QStringList{"x"});
    // The length is given because the bytes contain zeros, at which a plain C string would stop.
    // The last line counts without a line end.
    EXPECT_EQ(LoadTextLines(QByteArray("\xFF\xFEx\0\r\0\n\0y\0", 10), TextEncoding::Utf16Le),
              (QStringList{"x", "y"}));
    EXPECT_EQ(LoadTextLines("\xD6\xD0\r\n", TextEncoding::Ansi), QStringList{U("中")});
    // Empty input gives no lines at all, not one empty line.
    EXPECT_TRUE(LoadTextLines("", TextEncoding::Ansi).isEmpty());
}

TEST(BinaryTypeTest, MagicBytes)
{
    QByteArray pe(128, '\0');
    pe.replace(0, 2, "MZ");
    // The four bytes at 0x3C hold the little-endian offset of the PE signature; the other three
    // stay zero, so it reads as 0x40.
    pe[0x3C] = char(0x40);
    pe.replace(0x40, 4, QByteArray("PE\0\0", 4));
    // 64 bytes is exactly the size of a DOS header. With its offset left at zero there is no PE
    // signature to find, so the kind stays Dos.
    QByteArray dos(64, '\0');
    dos.replace(0, 2, "MZ");
    const struct {
        QByteArray head;
        BinaryKind kind;
    } cases[] = {
        {QByteArray("\x7F" "ELF\x02\x01", 6), BinaryKind::Elf},
        {pe, BinaryKind::Pe},
        {dos, BinaryKind::Dos},
        {"#!/bin/sh\n", BinaryKind::Script},
        {"#! /usr/bin/env python3\n", BinaryKind::Script},
        {"MZ is a short text", BinaryKind::None},  // too short for a DOS header
        {"#!not a path", BinaryKind::None},
        {"1\r\n00:00:01,000 --> 00:00:02,000\r\n", BinaryKind::None},
        {"", BinaryKind::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BinaryKindOf(c.head), c.kind) << c.head.left(16).toHex().constData();
}

}  // namespace
