// The bytes of the private clipboard format: which styles travel, in which
// order, and how the text is encoded; reading payloads back, also bad ones.
#include "formats/ClipboardFormat.h"

#include "common/TestSupport.h"
#include "common/TestText.h"
#include "core/Document.h"

#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// A script head of three styles: Default, Note, Sign.
const QStringList kHead = {
    QStringLiteral("[Script Info]"),
    QStringLiteral("ScriptType: v4.00+"),
    QStringLiteral("PlayResX: 640"),
    QStringLiteral("PlayResY: 360"),
    QString(),
    QStringLiteral("[V4+ Styles]"),
    QStringLiteral("Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, "
                   "Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, "
                   "Shadow, Alignment, MarginL, MarginR, MarginV, Encoding"),
    QStringLiteral("Style: Default,Arial,20,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,2,"
                   "0,2,10,10,10,1"),
    QStringLiteral("Style: Note,Arial,16,&H0000FFFF,&H000000FF,&H00000000,&H00000000,0,-1,0,0,100,100,0,0,1,1,"
                   "0,8,10,10,10,1"),
    QStringLiteral("Style: Sign,Arial,24,&H000000FF,&H000000FF,&H00000000,&H00000000,-1,0,0,0,100,100,0,0,1,2,"
                   "0,5,10,10,10,1"),
};

QString Prefix(const char* Style)
{
    return QStringLiteral("Dialogue: 0,0:00:00.00,0:00:00.00,") + QLatin1String(Style) +
           QStringLiteral(",,0000,0000,0000,");
}

// UTF-16 LE with byte-order mark, every line ended by CR LF: written out
// here by hand, not by the routine under test.
QByteArray Utf16LeLines(const QStringList& Lines)
{
    QByteArray b("\xFF\xFE", 2);
    for (const QString& line : Lines) {
        for (QChar c : line + QStringLiteral("\r\n")) {
            const char16_t u = c.unicode();
            b.append(char(u & 0xFF));
            b.append(char(u >> 8));
        }
    }
    return b;
}

TEST(ClipboardFormat, TwoEntriesCarryTheirTwoStylesInReverseHeadOrder)
{
    Document doc;
    doc.SubTitleFileProperties.Subtitles = SubtitleKind::Ass;
    doc.SetScriptHeadList(kHead);
    doc.InsertEntry(0, U("第一行\\N second"), QStringLiteral("00:00:01,000 --> 00:00:02,500"), Prefix("Default"));
    doc.InsertEntry(1, U("不复制"), QStringLiteral("00:00:03,000 --> 00:00:04,000"), Prefix("Note"));
    // Sign is named only by the reset tag in the text.
    doc.InsertEntry(2, U("{\\rSign}路标"), QStringLiteral("00:00:05,000 --> 00:00:06,000"), Prefix("Default"));
    doc.Selection.SetSelected(0, true);
    doc.Selection.SetSelected(2, true);

    const QStringList lines = MakeClipboardData(doc, 1033, false);
    // Each style line: name, font, the head's style count, charset, border
    // style ..., font size, outline ..., the alignment as a grid index,
    // margins, angles, scales, colors, bold ..., and the resolution.
    const QString sign = QStringLiteral(
        "Sign,Arial,3,1,1,0,0,24,2,0,0,0,0,0,0,0,0,0,0,4,10,10,10,0,0,0,100,100,255,255,0,0,-1,0,0,0,0,640,360");
    const QString def = QStringLiteral(
        "Default,Arial,3,1,1,0,0,20,2,0,0,0,0,0,0,0,0,0,0,5,10,10,10,0,0,0,100,100,16777215,255,0,0,0,0,0,0,0,640,360");
    const QStringList expected = {QStringLiteral("2"),
                                  sign,
                                  def,
                                  QStringLiteral("00:00:01,000 --> 00:00:02,500"),
                                  Prefix("Default"),
                                  U("第一行\\N second"),
                                  QStringLiteral("00:00:05,000 --> 00:00:06,000"),
                                  Prefix("Default"),
                                  U("{\\rSign}路标")};
    ASSERT_EQ(lines.size(), expected.size());
    for (qsizetype i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines.at(i), expected.at(i)) << i;
    EXPECT_EQ(EncodeClipboardData(lines), Utf16LeLines(expected));
    // The first bytes: the mark, "2", CR LF.
    EXPECT_EQ(EncodeClipboardData(lines).left(8), QByteArray("\xFF\xFE" "2\0\r\0\n\0", 8));
}

TEST(ClipboardFormat, EntriesThatUseNoStyleOfTheHeadCarryNone)
{
    Document doc;
    doc.SubTitleFileProperties.Subtitles = SubtitleKind::Ass;
    doc.SetScriptHeadList(kHead);
    doc.InsertEntry(0, U("x"), QStringLiteral("00:00:01,000 --> 00:00:02,000"), Prefix("Elsewhere"));
    doc.Selection.SetSelected(0, true);
    EXPECT_EQ(MakeClipboardData(doc, 1033, false).value(0), QStringLiteral("0"));
    EXPECT_EQ(MakeClipboardData(doc, 1033, false).size(), 4);
}

TEST(ClipboardFormat, ReadsPayloadsBackAndRefusesBadOnes)
{
    const QStringList lines = {QStringLiteral("1"), QStringLiteral("S"), QStringLiteral("t1"), QStringLiteral("p1"),
                               QStringLiteral("x1"), QStringLiteral("t2"), QStringLiteral("p2"), QStringLiteral("x2"),
                               QStringLiteral("extra")};
    EXPECT_EQ(DecodeClipboardData(EncodeClipboardData(lines)), lines);
    // Bare LF and CR also end lines; no mark is needed.
    QByteArray bare;
    for (char c : QByteArray("a\nb\rc"))
        bare.append(c).append('\0');
    EXPECT_EQ(DecodeClipboardData(bare), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));

    ClipboardContent p;
    ASSERT_TRUE(ParseClipboardData(lines, p));
    EXPECT_EQ(p.Styles, QStringList{QStringLiteral("S")});
    ASSERT_EQ(p.Entries.size(), 2); // the surplus line is ignored
    EXPECT_EQ(p.Entries[1].Text, QStringLiteral("x2"));

    struct Case {
        QStringList Lines;
        bool Reads;
    };
    const Case cases[] = {
        {{}, false},
        {{QStringLiteral("x")}, false},
        {{QStringLiteral("-1"), QStringLiteral("t"), QStringLiteral("p"), QStringLiteral("x")}, false},
        {{QStringLiteral("3"), QStringLiteral("S"), QStringLiteral("S")}, false}, // fewer styles than announced
        {{QStringLiteral("0"), QStringLiteral("t"), QStringLiteral("p"), QStringLiteral("x")}, true},
    };
    for (const Case& c : cases) {
        ClipboardContent q;
        EXPECT_EQ(ParseClipboardData(c.Lines, q), c.Reads) << c.Lines.join(u'|').toStdString();
    }
    // Odd bytes and garbage decode without harm.
    EXPECT_NO_THROW(DecodeClipboardData(QByteArray("\xFF\xFE\x41", 3)));
}

} // namespace
