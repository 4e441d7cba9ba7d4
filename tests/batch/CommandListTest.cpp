// Command lists in their two text forms: steps added with their suffixes
// and ticks, hint lines turned into file lines and back, the rule list that
// rides in the batch replace step, and where pasted lines go.
#include "batch/CommandList.h"
#include "batch/ReplaceList.h"

#include <gtest/gtest.h>

namespace {

// The tests rely on three kinds of hint: plain, with a leading ■ that can carry a √ tick, and
// ending in dots, which can carry a number suffix and a record.
const ListedCommands kCommands = {
    {QStringLiteral("Action_SortForTime"), QStringLiteral("按时间轴排序"), 1},
    {QStringLiteral("Action_LeftAlign"), QStringLiteral("■对齐对话行"), 1},
    {QStringLiteral("Action_SearchTooLong"), QStringLiteral("查找并处理超长字幕行..."), 1},
    {QStringLiteral("Action_BatchReplace"), QStringLiteral("批量替换..."), 2},
};

// Passed to NameFormLine as the source of a step's record. The suffix goes into the value name, so
// [2] gives LineMax[2]; other actions get an empty string, which the case without a bar needs.
QString Recorded(const QString& Name, const QString& ActionNumber)
{
    if (Name == QLatin1String("Action_SearchTooLong"))
        return QStringLiteral("Software\\Lumetra\\DialogsParameter\\SearchTooLong\\Ni\tLineMax%1\t15").arg(ActionNumber);
    return QString();
}

TEST(CommandListTest, HintLinesAndNameLines)
{
    const struct {
        const char* hint;
        const char* name;
    } cases[] = {
        {"按时间轴排序", "Action_SortForTime"},
        {"■对齐对话行√", "■Action_LeftAlign√"},
        {"■对齐对话行", "■Action_LeftAlign"},
        {"查找并处理超长字幕行...",
         "Action_SearchTooLong...|Software\\Lumetra\\DialogsParameter\\SearchTooLong\\Ni\tLineMax\t15"},
        {"查找并处理超长字幕行...[2]",
         "Action_SearchTooLong...[2]|Software\\Lumetra\\DialogsParameter\\SearchTooLong\\Ni\tLineMax[2]\t15"},
        // Recording nothing leaves the bar out.
        {"批量替换...", "Action_BatchReplace..."},
    };
    // Each pair is checked both ways. Reading gives back the hint with its suffix and tick, while
    // the record after the bar does not appear in Lines.
    for (const auto& c : cases) {
        const QString hint = QString::fromUtf8(c.hint);
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(NameFormLine(kCommands, hint, Recorded), name) << c.hint;
        EXPECT_EQ(ParseCommandListLines(kCommands, {name}).Lines, QStringList{hint}) << c.name;
    }
    // Unknown commands are written with their marks and dropped on reading.
    EXPECT_EQ(NameFormLine(kCommands, QStringLiteral("不存在的操作"), Recorded), QString());
    EXPECT_EQ(NameFormLine(kCommands, QStringLiteral("■不存在√"), Recorded), QStringLiteral("■√"));
    EXPECT_EQ(NameFormLine(kCommands, QStringLiteral("不存在..."), Recorded), QStringLiteral("..."));
    const ImportedCommandList read = ParseCommandListLines(
        kCommands, {QStringLiteral("■√"), QStringLiteral("..."), QStringLiteral(""), QStringLiteral("Action_Exit"),
                    QStringLiteral("Action_Exit...|x"), QStringLiteral("■Action_LeftAlign")});
    // Only the last of the six inputs names a listed command. It has no record, and it gives a
    // line but no step.
    EXPECT_EQ(read.Lines, QStringList{QStringLiteral("■对齐对话行")});
    EXPECT_TRUE(read.Steps.isEmpty());
}

TEST(CommandListTest, ReadingSplitsAStepIntoItsRecordAndRuleList)
{
    // A rule of the list holds "|" and "\N" itself.
    ReplaceList list;
    list.Rules = {{QStringLiteral("a|b"), QStringLiteral("\\N"), true}, {QStringLiteral("\\n{2}"), QString(), false}};
    const QString table = ReplaceListLines(list).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    const QString reg = QStringLiteral("Software\\Lumetra\\DialogsParameter\\BatchReplace\\Nb\tIgnoreCase\t-1");
    // The line is name, record and rule list, parted by bars. The rule a|b puts a further bar into
    // the last part, so a reader that split at every bar would cut the table short.
    const QString line = QStringLiteral("Action_BatchReplace...|") + reg + QLatin1Char('|') + ReplaceTableToField(table);

    const ImportedCommandList read = ParseCommandListLines(kCommands, {line});
    EXPECT_EQ(read.Lines, QStringList{QStringLiteral("批量替换...")});
    // Stops the test before Steps[0] is read from an empty list.
    ASSERT_EQ(read.Steps.size(), 1);
    EXPECT_EQ(read.Steps[0].Name, QStringLiteral("Action_BatchReplace"));
    EXPECT_EQ(read.Steps[0].ActionNumber, QString());
    EXPECT_EQ(read.Steps[0].RegText, reg);
    EXPECT_TRUE(read.Steps[0].HasTable);
    EXPECT_EQ(read.Steps[0].Table, table);

    // Only the first, unsuffixed batch replace step brings its rule list.
    const QString suffixed = QStringLiteral("Action_BatchReplace...[1]|") + reg + QLatin1Char('|') + ReplaceTableToField(table);
    // The [1] step is still read as a step; only its table is left out.
    const ImportedCommandList other = ParseCommandListLines(kCommands, {suffixed});
    ASSERT_EQ(other.Steps.size(), 1);
    EXPECT_FALSE(other.Steps[0].HasTable);
}

TEST(CommandListTest, RuleListFieldKeepsTheRulesOwnBreakMarks)
{
    // Both \n and \N can stand for a line end in the field form, and the rules may contain them
    // too. The cases put a rule's own \N alone in a cell, next to \n, and before a digit, where it
    // looks like a line end followed by a new row. The last table has no final line end and must
    // not gain one.
    const struct {
        const char* table;
    } cases[] = {
        {"3,2\r\ncw 0,150\r\ncw 1,150\r\ncw 2,35\r\n0,0,将...\r\n1,0,替换为...\r\n2,0,启用\r\n0,1,\\N\r\n1,1, \r\n2,1,Y\r\n"},
        {"0,1,a\\N\\n\r\n2,1,Y\r\n"},
        {"0,1,x\\N1\r\n2,1,Y"},
    };
    for (const auto& c : cases) {
        const QString table = QString::fromUtf8(c.table);
        EXPECT_EQ(ReplaceFieldToTable(ReplaceTableToField(table)), table) << c.table;
    }
    // A file written without a care for the rules' own marks still reads.
    EXPECT_EQ(ReplaceFieldToTable(QStringLiteral("3,1\\ncw 0,1\\N0,0,将...\\N")),
              QStringLiteral("3,1\r\ncw 0,1\r\n0,0,将...\r\n"));
}

TEST(CommandListTest, AddingSteps)
{
    const QString longLine = QStringLiteral("查找并处理超长字幕行...");
    QStringList lines;
    // Asks for the line against the list built so far, as the suffix depends on what is already
    // there; an empty answer adds nothing.
    auto add = [&lines](const QString& Hint) {
        const QString line = AddedStepLine(kCommands, Hint, lines);
        if (!line.isEmpty())
            lines << line;
    };
    for (int i = 0; i < 3; ++i)
        add(longLine);
    add(QStringLiteral("批量替换..."));
    // This second batch replace gets an empty answer, so the expected list has only one.
    add(QStringLiteral("批量替换..."));
    add(QStringLiteral("■对齐对话行"));
    add(QStringLiteral("按时间轴排序"));
    add(QStringLiteral("按时间轴排序"));
    EXPECT_EQ(lines, (QStringList{longLine, longLine + "[1]", longLine + "[2]", QStringLiteral("批量替换..."),
                                  QStringLiteral("■对齐对话行√"), QStringLiteral("按时间轴排序"),
                                  QStringLiteral("按时间轴排序")}));
    // The first free name comes back.
    lines.removeFirst();
    // The list now holds [1] and [2], so the name without a suffix is free and is used again, not
    // [3].
    EXPECT_EQ(AddedStepLine(kCommands, longLine, lines), longLine);

    const QString tick = QStringLiteral("■对齐对话行√");
    // Toggling removes or adds the trailing √; the long-line step, which has no leading ■, comes
    // back as it was.
    EXPECT_EQ(ToggledTickLine(tick), QStringLiteral("■对齐对话行"));
    EXPECT_EQ(ToggledTickLine(ToggledTickLine(tick)), tick);
    EXPECT_EQ(ToggledTickLine(longLine), longLine);
}

TEST(CommandListTest, PastedLinesGoRightAfterTheCurrentLine)
{
    // A current row outside the list, -1 or 5 of 3, means the end, row 3, and an empty list gives
    // row 0.
    const struct {
        int current, count, row;
    } cases[] = {{0, 3, 1}, {1, 3, 2}, {2, 3, 3}, {-1, 3, 3}, {-1, 0, 0}, {5, 3, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(PasteRow(c.current, c.count), c.row) << c.current << " of " << c.count;
}

} // namespace
