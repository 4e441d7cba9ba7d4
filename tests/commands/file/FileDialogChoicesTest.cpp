// What the open and save dialogs offer and what a choice makes of the
// file's properties; the encoding row for selected files; the colored
// ranges of the source view.
#include "commands/file/FileDialogChoices.h"
#include "commands/view/SourceViewRanges.h"

#include "common/TestSupport.h"
#include "common/TestText.h"
#include "core/CodePages.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using testsupport::WriteBytes;

namespace {

// Encoding is the plain number cast to TextEncoding, and it is also the position in the dialog's
// encoding list: 1 gives UTF-16 LE, 3 UTF-8 BOM, 4 UTF-8.
TFileProperties Srt(int Encoding, int CodePage)
{
    TFileProperties p;
    p.Subtitles = SubtitleKind::Srt;
    p.Encoding = TextEncoding(Encoding);
    p.CodePage = CodePage;
    // Each call takes the properties the call before returned, so the step for the kind builds on
    // the one for the encoding. The tests then read fields nobody sets here, such as the
    // extension.
    p = GetFileProperties(TFilePropertieName::Encoding, p);
    return GetFileProperties(TFilePropertieName::Subtitles, p);
}

TEST(SaveDialogChoices, SaveAsOfAnSrtStartsFromItsKindAndEncodingAndTakesTheChosenOnes)
{
    TFileProperties props = Srt(1, 936);
    // With false the last argument, 4, must have no effect: the index expected below is 1, the
    // document's own encoding.
    const SaveDialogSetup s =
        MakeSaveDialogSetup(U("另存为"), props, QString(), QStringLiteral("/films/a.srt"), false, 4);
    ASSERT_EQ(s.Filters.size(), 4);
    EXPECT_EQ(s.Filters.at(2), (FilterEntry{QStringLiteral("Advanced SubStation Alpha(ASS)"), QStringLiteral("*.ass")}));
    // Filter positions count from zero with SRT first, so ASS stands at 2 although its
    // SubtitleKind is 3.
    EXPECT_EQ(s.FilterIndex, 0);
    EXPECT_EQ(s.EncodingItems, (QStringList{U("ANSI - 简体中文 GBK"), QStringLiteral("UTF-16 LE"),
                                             QStringLiteral("UTF-16 BE"), QStringLiteral("UTF-8 BOM"),
                                             QStringLiteral("UTF-8")}));
    EXPECT_EQ(s.EncodingIndex, 1);
    // The name suggested from the document's own path loses its extension, so that the chosen
    // filter can supply one.
    EXPECT_EQ(s.FileName, QStringLiteral("/films/a"));
    EXPECT_EQ(s.DefaultExt, QStringLiteral("*.srt"));
    // The user takes ASS and the ANSI item.
    SaveEncodingSelect(props, s.EncodingItems.at(0));
    // The encoding choice has already been written into props; the kind is found by the filter's
    // description, not its position, and comes back in a copy.
    const TFileProperties r = SaveDialogResult(props, s.Filters.at(2).Description);
    EXPECT_EQ(r.Subtitles, SubtitleKind::Ass);
    EXPECT_EQ(r.ExtName, QStringLiteral("*.ass"));
    EXPECT_EQ(r.Encoding, TextEncoding::Ansi);
    EXPECT_EQ(r.EncodingName, QStringLiteral("ANSI"));
    EXPECT_EQ(r.CodePage, 936);
    // The filter's extension is added only to a name that has none: b becomes b.ass, while b.txt
    // keeps its own even under the ASS filter.
    EXPECT_EQ(SaveFileNameWithExt(QStringLiteral("/films/b"), s.Filters.at(2)), QStringLiteral("/films/b.ass"));
    EXPECT_EQ(SaveFileNameWithExt(QStringLiteral("/films/b.txt"), s.Filters.at(2)), QStringLiteral("/films/b.txt"));
}

TEST(SaveDialogChoices, DefaultEncodingTextExportAndSuggestedNames)
{
    // The default encoding is taken at once.
    TFileProperties props = Srt(0, 936);
    // With true the 3 replaces the document's encoding 0 inside props itself, before the user has
    // chosen anything.
    SaveDialogSetup s = MakeSaveDialogSetup(U("另存为"), props, QString(), U("新字幕文件.srt"), true, 3);
    EXPECT_EQ(s.EncodingIndex, 3);
    EXPECT_EQ(props.Encoding, TextEncoding::Utf8Bom);
    EXPECT_EQ(s.FileName, U("新字幕文件"));
    // The text export offers only text.
    TFileProperties text = Srt(4, 0);
    text.SubtitleName = QStringLiteral("Text");
    // Looked up by name this time, so the kind set by Srt must give way to the one named Text.
    text = GetFileProperties(TFilePropertieName::SubtitleName, text);
    s = MakeSaveDialogSetup(U("导出字幕文本到"), text, QStringLiteral("/x/given.txt"), QString(), false, 0);
    EXPECT_EQ(s.Filters, (QList<FilterEntry>{{QStringLiteral("Text"), QStringLiteral("*.txt")}}));
    // A name handed in by the caller is kept whole, extension included, unlike one derived from
    // the document.
    EXPECT_EQ(s.FileName, QStringLiteral("/x/given.txt"));
    EXPECT_EQ(s.EncodingIndex, 4);
    // A document code page of 0 is named as the ANSI code page.
    EXPECT_EQ(SaveEncodingItems(0).first(), QStringLiteral("ANSI - ") + GetCodePageName(GetAnsiCodePage()));
}

TEST(OpenDialogChoices, FiltersAndTheRowForSelectedFiles)
{
    // Descriptions and masks alternate between the bars; the fifth piece has no mask to pair with
    // and is dropped, leaving two entries.
    const QList<FilterEntry> f = FilterEntries(U("字幕文件|*.srt;*.ass|所有文件|*.*|dangling"));
    ASSERT_EQ(f.size(), 2);
    EXPECT_EQ(NameFilterText(f.at(0)), U("字幕文件 (*.srt *.ass)"));
    // A description that names its masks already shows them once.
    struct Named {
        const char* description;
        const char* masks;
        const char* shown;
    };
    // The bracket is dropped only where it lists the entry's own masks: *.ssa beside the mask
    // *.ass stays, and the mask is added after it.
    for (const Named& c : {Named{"ASS模板文件(*.template)", "*.template", "ASS模板文件 (*.template)"},
                           Named{"ASS模板(*.template)", "*.template", "ASS模板 (*.template)"},
                           Named{"字幕 (*.srt;*.ass)", "*.srt;*.ass", "字幕 (*.srt *.ass)"},
                           Named{"旧格式(*.ssa)", "*.ass", "旧格式(*.ssa) (*.ass)"}})
        EXPECT_EQ(NameFilterText({U(c.description), U(c.masks)}), U(c.shown)) << c.description;
    EXPECT_EQ(FilterExtension(f.at(0)), QStringLiteral("srt"));
    // The mask *.* names no extension, so the result is empty.
    EXPECT_EQ(FilterExtension(f.at(1)), QString());

    QTemporaryDir dir;
    const QString text = U("这是一个简体中文的字幕测试");
    const QByteArray srt = "1\r\n00:00:01,000 --> 00:00:02,000\r\n";
    const QString utf8 = dir.filePath(QStringLiteral("u.srt"));
    const QString gbk = dir.filePath(QStringLiteral("g.srt"));
    ASSERT_TRUE(WriteBytes(utf8, "\xEF\xBB\xBF" + srt + text.toUtf8() + "\r\n"));
    ASSERT_TRUE(WriteBytes(gbk, srt + UnicodeToAnsi(text, 936) + "\r\n"));

    // The byte order mark settles the encoding, so the label names it and no code page is offered.
    OpenRowState row = OpenRowForFile(utf8, 125, {});
    EXPECT_TRUE(row.RowVisible);
    EXPECT_FALSE(row.ComboVisible);
    EXPECT_EQ(row.Label, U("编码: UTF-8 BOM"));
    EXPECT_TRUE(PreviewText(utf8, row.Encoding, row.CodePage).contains(text));

    // Without a mark the code page is only detected, so the combo appears with 936 preselected.
    row = OpenRowForFile(gbk, 125, {});
    EXPECT_TRUE(row.ComboVisible);
    EXPECT_EQ(row.Label, U("编码: ANSI-"));
    EXPECT_EQ(row.CodePage, 936);
    EXPECT_TRUE(PreviewText(gbk, TextEncoding::Ansi, 936).contains(text));
    EXPECT_FALSE(PreviewText(gbk, TextEncoding::Ansi, 950).contains(text));
    // The recent list remembers a code page chosen earlier.
    row = OpenRowForFile(gbk, 125, {gbk + QStringLiteral("*950*ANSI*SubRip(SRT)")});
    EXPECT_EQ(row.CodePage, 950);

    row = OpenRowForFile(dir.filePath(QStringLiteral("missing.srt")), 125, {});
    EXPECT_FALSE(row.RowVisible);
    EXPECT_EQ(PreviewText(dir.filePath(QStringLiteral("missing.srt")), TextEncoding::Ansi, 936), QString());
    // The code page is the hexadecimal number after the tab and dollar sign: 03B6 is 3*256 + 11*16
    // + 6 = 950. Text without one falls back to the ANSI page.
    EXPECT_EQ(OpenRowCodePage(U("繁體中文 Big5\t$03B6")), 950);
    EXPECT_EQ(OpenRowCodePage(QStringLiteral("broken")), GetAnsiCodePage());
}

TEST(SourceViewRanges, EachRangeIsColoredOnceAndTouchingRangesStayApart)
{
    SourceViewRanges r;
    // Show takes the start by reference and may move it forward, so it needs a variable, set anew
    // before each call.
    int first = 0;
    EXPECT_TRUE(r.Show(first, 100));
    first = 100;
    EXPECT_TRUE(r.Show(first, 200)); // touches the first: kept apart
    EXPECT_EQ(r.Ranges(), (QList<SourceViewRanges::Range>{{0, 100}, {100, 200}}));
    // Scrolling back over what was colored costs nothing.
    first = 20;
    EXPECT_FALSE(r.Show(first, 90));
    first = 0;
    EXPECT_FALSE(r.Show(first, 100));
    // Half new: only the new part is colored.
    first = 150;
    // 150 to 200 is already colored, so the start moves to 200 and the second range grows to 260.
    EXPECT_TRUE(r.Show(first, 260));
    EXPECT_EQ(first, 200);
    EXPECT_EQ(r.Ranges(), (QList<SourceViewRanges::Range>{{0, 100}, {100, 260}}));
    // A range reaching over two merges them.
    first = 50;
    // 50 lies in the first range and 300 is past the end of the second, so both join into one from
    // 0 to 300.
    EXPECT_TRUE(r.Show(first, 300));
    EXPECT_EQ(r.Ranges(), (QList<SourceViewRanges::Range>{{0, 300}}));
}

} // namespace
