// The ".rep" rule-list file: what is written for a list, which files are
// taken as rule lists, and lists written and read back unchanged, cells with
// line breaks included.
#include "batch/ReplaceList.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// Checks how a rule list becomes lines of text and is read back, in memory and through a file.
// Most tests start from the list built by Sample, turn it into lines, change a line or two, parse
// the result and compare rules. Parsing fills a list the caller passes in, so the refusal tests
// put a marker rule in it first and look for it afterwards. PrintTo must stand outside the unnamed
// namespace, where gtest finds it by the type of its argument, so a failed comparison shows
// readable rules.
inline void PrintTo(const ReplaceRule& R, std::ostream* os)
{
    *os << '{' << R.Find.toStdString() << " | " << R.Replace.toStdString() << (R.Enabled ? " | Y}" : " | N}");
}

namespace {

// Four rules, each there for one path of the writer: a plain one, one that is disabled with an
// empty replacement, one with an empty find text, which is not written, and one with both kinds of
// line break. Other tests rely on these positions, as in removeAt(2), so a rule added or moved
// here changes their expectations too.
ReplaceList Sample()
{
    ReplaceList l;
    l.Rules = {{QStringLiteral("\\d+"), QStringLiteral("#"), true},
               {QStringLiteral("甲"), QString(), false},
               {QString(), QStringLiteral("left out"), true},
               {QStringLiteral("a\r\nb"), QStringLiteral("c\nd"), true}};
    l.ColumnWidths = {120, 200, 35};
    return l;
}

TEST(ReplaceListTest, WrittenLines)
{
    // The first line is columns, then rows with the header counted: three written rules and the
    // header give "3,4". Cells follow as column,row,text. Row 2 has no "1,2," line because an
    // empty replacement is left out, and the rule without a find text takes no row number, so the
    // rule after it is row 3. In a cell \r\n is written as \t\b and a lone \n as \b.
    const QStringList expected = {
        QStringLiteral("3,4"),         QStringLiteral("cw 0,120"),    QStringLiteral("cw 1,200"),
        QStringLiteral("cw 2,35"),     QStringLiteral("0,0,将..."),   QStringLiteral("1,0,替换为..."),
        QStringLiteral("2,0,启用"),    QStringLiteral("0,1,\\d+"),    QStringLiteral("1,1,#"),
        QStringLiteral("2,1,Y"),       QStringLiteral("0,2,甲"),      QStringLiteral("2,2,N"),
        QStringLiteral("0,3,a\t\bb"),  QStringLiteral("1,3,c\bd"),    QStringLiteral("2,3,Y"),
    };
    EXPECT_EQ(ReplaceListLines(Sample()), expected);

    // Nothing but empty find texts: the header row alone.
    ReplaceList empty;
    empty.Rules = {{QString(), QStringLiteral("x"), true}};
    const QStringList lines = ReplaceListLines(empty);
    EXPECT_EQ(lines.value(0), QStringLiteral("3,1"));
    // One size line, three widths and three header cells. The widths are written although this
    // list was given none.
    EXPECT_EQ(lines.size(), 7);

    const QByteArray bytes = ReplaceListFileBytes(Sample());
    EXPECT_TRUE(bytes.startsWith("\xFF\xFE"));
    // The file is UTF-16 little endian, so the closing line break is four bytes. The length is
    // passed because the literal holds zero bytes, at the first of which a plain C string would
    // end.
    EXPECT_TRUE(bytes.endsWith(QByteArray("\r\0\n\0", 4)));
}

TEST(ReplaceListTest, WhichFilesAreRuleLists)
{
    const QStringList good = ReplaceListLines(Sample());
    const struct {
        const char* why;
        // -1 leaves the lines alone and 99 cuts them to the first six, which loses the header cell
        // "2,0,启用". Neither uses the text.
        int line;
        const char* text; // replaces line `line`; nullptr: the line is dropped
        bool accepted;
    } cases[] = {
        {"as written", -1, nullptr, true},
        {"header cell with a trailing blank", 6, "2,0,启用 ", false},
        {"header cell of another column", 6, "1,0,启用", false},
        {"other column count", 0, "4,4", false},
        {"column count without rows", 0, "3,", false},
        {"six lines only", 99, nullptr, false},
    };
    for (const auto& c : cases) {
        QStringList lines = good;
        if (c.line == 99)
            lines = lines.mid(0, 6);
        else if (c.line >= 0)
            lines[c.line] = QString::fromUtf8(c.text);
        ReplaceList read;
        // A refused parse must leave the caller's list as it was, so this rule has to survive it.
        read.Rules = {{QStringLiteral("kept"), QString(), true}};
        EXPECT_EQ(ParseReplaceListLines(lines, read), c.accepted) << c.why;
        if (!c.accepted) {
            // value(0) gives an empty rule if the list was cleared, so the check fails with its
            // message where an index would be out of range.
            EXPECT_EQ(read.Rules.value(0).Find, QStringLiteral("kept")) << c.why;
        }
    }
}

TEST(ReplaceListTest, FilesReadBackAsWritten)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Replace.rep"));
    QString error;
    ASSERT_TRUE(SaveReplaceListFile(file, Sample(), error)) << error.toStdString();
    ReplaceList read;
    ASSERT_EQ(LoadReplaceListFile(file, read), ReplaceFileRead::Loaded);
    ReplaceList expected = Sample();
    expected.Rules.removeAt(2); // no find text: not saved
    EXPECT_EQ(read.Rules, expected.Rules);
    // The rule without a find text is missing from the list read and is skipped when Sample is
    // written, so both give the same bytes.
    EXPECT_EQ(read.ColumnWidths, expected.ColumnWidths);
    // Written again, the same bytes.
    EXPECT_EQ(ReplaceListFileBytes(read), ReplaceListFileBytes(Sample()));

    EXPECT_EQ(LoadReplaceListFile(dir.filePath(QStringLiteral("none.rep")), read), ReplaceFileRead::Missing);
    QFile other(dir.filePath(QStringLiteral("other.rep")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    // The shape is right, with a size, three widths and three header cells, but the header texts
    // are not those of a rule list. That alone has to be enough for NotAList.
    other.write("3,2\r\ncw 0,1\r\ncw 1,1\r\ncw 2,1\r\n0,0,a\r\n1,0,b\r\n2,0,c\r\n");
    other.close();
    EXPECT_EQ(LoadReplaceListFile(other.fileName(), read), ReplaceFileRead::NotAList);
    // The rules are still those of the first load: neither the missing file nor the foreign one
    // has touched them.
    EXPECT_EQ(read.Rules, expected.Rules);
}

TEST(ReplaceListTest, CellsPastTheRowCountAreIgnored)
{
    QStringList lines = ReplaceListLines(Sample());
    // The count includes the header, so 2 leaves room for row 1 only. The cells of rows 2 and 3
    // are still in the lines and must be passed over without the list being refused.
    lines[0] = QStringLiteral("3,2");
    ReplaceList read;
    ASSERT_TRUE(ParseReplaceListLines(lines, read));
    ASSERT_EQ(read.Rules.size(), 1);
    EXPECT_EQ(read.Rules[0], Sample().Rules[0]);
}

TEST(ReplaceListTest, CellsWithTabsAndLineBreaksComeBackWhole)
{
    const QString texts[] = {QStringLiteral("a\tb\r\nc"), QStringLiteral("\t\n"), QStringLiteral("x\ty"),
                             QStringLiteral("\r\n\t\r")};
    QTemporaryDir dir;
    for (const QString& text : texts) {
        ReplaceList list;
        list.Rules = {{text, text, true}};
        // The same name on each pass, so from the second text on the save has to replace an
        // existing file.
        const QString file = dir.filePath(QStringLiteral("Replace.rep"));
        QString error;
        ASSERT_TRUE(SaveReplaceListFile(file, list, error)) << error.toStdString();
        ReplaceList read;
        ASSERT_EQ(LoadReplaceListFile(file, read), ReplaceFileRead::Loaded);
        EXPECT_EQ(read.Rules, list.Rules) << text.toStdString();
    }
}

// A cell comes back as it was written, whatever line breaks, TABs and the
// characters that stand for them it holds.
TEST(ReplaceListTest, EveryCellComesBackAsItWasWritten)
{
    const QString texts[] = {
        QStringLiteral("a\rb"),       QStringLiteral("\r"),          QStringLiteral("a\nb"),
        QStringLiteral("a\r\nb"),    QStringLiteral("a\tb"),        QStringLiteral("a\t\rb"),
        QStringLiteral("\t\r\t"),   QString(QChar(2)),             QStringLiteral("\n") + QChar(2),
        QStringLiteral("\r") + QChar(2) + QStringLiteral("\t"),     QString(QChar(8)),
        QStringLiteral("x") + QChar(8) + QStringLiteral("\ty"),      QString(QChar(1)) + QStringLiteral("\n"),
        QString(QChar(1)) + QStringLiteral("0\r"),                    QStringLiteral("a") + QChar(0) + QStringLiteral("b\n"),
        QStringLiteral("\n\t") + QChar(2) + QChar(1) + QChar(8) + QStringLiteral("\r"),
        QStringLiteral("a") + QChar(0) + QStringLiteral("b"),
    };
    for (const QString& text : texts) {
        ReplaceList list;
        // The second rule shows that an odd cell does not disturb the row after it. It is
        // disabled, so its flag has to come back as well.
        list.Rules = {{text, text, true}, {QStringLiteral("next"), QStringLiteral("x"), false}};
        ReplaceList read;
        ASSERT_TRUE(ParseReplaceListLines(ReplaceListLines(list), read)) << text.toStdString();
        EXPECT_EQ(read.Rules, list.Rules) << text.toStdString();
    }
}

// Cells as earlier versions of the program wrote them read as they did then.
TEST(ReplaceListTest, CellsWrittenBeforeReadAsBefore)
{
    // Character 2 is read in two ways. After a \t\b in the same cell it is a TAB, while in "x", 2,
    // "y", which holds no line break, it stays character 2. A TAB without a \b behind it stays a
    // TAB.
    const struct {
        QString cell;
        QString text;
    } cases[] = {
        {QStringLiteral("a\t\bb"), QStringLiteral("a\r\nb")},
        {QStringLiteral("c\bd"), QStringLiteral("c\nd")},
        {QStringLiteral("\t\b") + QChar(2), QStringLiteral("\r\n\t")},
        {QStringLiteral("x\ty"), QStringLiteral("x\ty")},
        {QStringLiteral("x") + QChar(2) + QStringLiteral("y"), QStringLiteral("x") + QChar(2) + QStringLiteral("y")},
        {QStringLiteral("\\d+"), QStringLiteral("\\d+")},
    };
    for (const auto& c : cases) {
        // Spelled out by hand instead of taken from ReplaceListLines, so a change to the writer
        // cannot change what this test feeds the reader.
        const QStringList lines = {QStringLiteral("3,2"), QStringLiteral("cw 0,150"), QStringLiteral("cw 1,150"),
                                   QStringLiteral("cw 2,35"), QStringLiteral("0,0,将..."), QStringLiteral("1,0,替换为..."),
                                   QStringLiteral("2,0,启用"), QStringLiteral("0,1,") + c.cell, QStringLiteral("2,1,Y")};
        ReplaceList read;
        ASSERT_TRUE(ParseReplaceListLines(lines, read));
        ASSERT_EQ(read.Rules.size(), 1);
        EXPECT_EQ(read.Rules[0].Find, c.text) << c.cell.toStdString();
    }
}

// A cell naming a row far beyond the cells the file holds costs no more than
// the file: the rules are the rows that hold cells, in order.
TEST(ReplaceListTest, RowsAreThoseTheFileHolds)
{
    // Rows count from 0 with the header, so the last row of a count n is n - 1. 1999999999 under
    // 2000000000 and 2147483646 under 2147483647, the largest 32-bit int, are such last rows and
    // must still be taken.
    const struct {
        const char* head;
        const char* row;
    } cases[] = {{"3,2000000000", "1000"}, {"3,2000000000", "29999999"}, {"3,2000000000", "1999999999"},
                 {"3,2147483647", "2147483646"}};
    for (const auto& c : cases) {
        const QString row = QLatin1String(c.row);
        const QStringList lines = {QLatin1String(c.head),         QStringLiteral("cw 0,150"),
                                   QStringLiteral("cw 1,150"),    QStringLiteral("cw 2,35"),
                                   QStringLiteral("0,0,将..."),   QStringLiteral("1,0,替换为..."),
                                   QStringLiteral("2,0,启用"),    QStringLiteral("0,1,a"),
                                   QStringLiteral("2,1,Y"),       QStringLiteral("0,") + row + QStringLiteral(",far"),
                                   QStringLiteral("1,") + row + QStringLiteral(",b"), QStringLiteral("2,") + row + QStringLiteral(",N")};
        ReplaceList read;
        ASSERT_TRUE(ParseReplaceListLines(lines, read)) << c.row;
        // Row 1 has no cell in column 1, so its replacement is empty. The far row follows directly
        // as the second rule, with no empty rules for the gap between them.
        const QList<ReplaceRule> expected = {{QStringLiteral("a"), QString(), true},
                                             {QStringLiteral("far"), QStringLiteral("b"), false}};
        EXPECT_EQ(read.Rules, expected) << c.row;
    }
}

TEST(ReplaceListTest, RowCountsOfTheHeaderBeyondTheCellsCostNothing)
{
    // A header claiming far more rows than the file holds: the rules are
    // those of its cells; a count that is no number is no rule list.
    const struct {
        // 2147483647 still fits a 32-bit int and is accepted. 99999999999 does not, and the whole
        // list is refused.
        const char* head;
        bool accepted;
    } cases[] = {{"3,2000000000", true}, {"3,200000000", true}, {"3,2147483647", true},
                 {"3,99999999999", false}};
    for (const auto& c : cases) {
        QStringList lines = ReplaceListLines(Sample());
        lines[0] = QLatin1String(c.head);
        ReplaceList read;
        ASSERT_EQ(ParseReplaceListLines(lines, read), c.accepted) << c.head;
        if (!c.accepted)
            continue;
        ReplaceList expected = Sample();
        expected.Rules.removeAt(2);
        EXPECT_EQ(read.Rules, expected.Rules) << c.head;
    }
}

} // namespace
