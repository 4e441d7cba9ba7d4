// Command-list files on the composed editor: a list exported with each
// step's recorded parameters, read back and written again byte for byte, and
// crafted files that try to write where no step of theirs keeps its values.
#include "commands/batch/CommandListSteps.h"

#include "batch/CommandList.h"
#include "batch/ReplaceList.h"
#include "core/RegistryRoutines.h"
#include "editor/Editor.h"
#include "platform/Registry.h"
#include "shell/Composition.h"

#include "common/ScriptedHost.h"
#include "common/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The two long-line steps further down share this key. The second one keeps its values here too,
// under names that end in "[1]", so a value name and not the key tells the steps apart.
const QString kTooLongKey = QStringLiteral("Software\\Lumetra\\DialogsParameter\\SearchTooLong");
const QString kReplaceKey = QStringLiteral("Software\\Lumetra\\DialogsParameter\\BatchReplace");

class CommandListStepsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        ed = std::make_unique<ComposedEditor>(tmp.path());
        ed->SetHosts(testsupport::HostsOf(host));
        // Sending the rule list into the temporary folder lets the tests delete it and check
        // whether a step has created it.
        ed->Paths.ReplaceFileName = tmp.filePath(QStringLiteral("Replace.rep"));
    }
    // Reads the store file as plain text, so a test can look for a value name under whatever key
    // it may have landed.
    QString StoreText() const { return QString::fromUtf8(testsupport::ReadBytes(Registry::StoreFileName(HKEY_CURRENT_USER))); }
    // The result of ApplyImportedStep is dropped here. A test that goes through Apply has to judge
    // by the registry and the rule file whether a step took effect.
    void Apply(const ImportedCommandList& List)
    {
        for (const ImportedStep& s : List.Steps)
            ApplyImportedStep(s, ed->Paths.ReplaceFileName);
    }
    ImportedCommandList Parse(const QStringList& FileLines)
    {
        return ParseCommandListLines(BatchableCommands(*ed), FileLines);
    }

    // The order of these members matters. The store builds its path from tmp, so tmp must come
    // first, and as members are destroyed in reverse, the editor goes before the host, the store
    // and the folder.
    QTemporaryDir tmp;
    RegistryFolderScope store{tmp.path() + QStringLiteral("/store")};
    testsupport::ScriptedHost host;
    std::unique_ptr<Editor> ed;
};

TEST_F(CommandListStepsTest, ALongLineStepCarriesItsThreeValues)
{
    const QStringList lines = ExportCommandList(*ed, {QStringLiteral("查找并处理超长字幕行...")});
    // Nothing is stored yet, so these are the step's defaults. After the action name and "|" comes
    // the key, then for each value "\N", a type letter, the name and the value, parted by tabs. A
    // boolean is written as -1 for true and 0 for false.
    QString expected = QStringLiteral("Action_SearchTooLong...|") + kTooLongKey +
                             QStringLiteral("\\Ni\tLineMax\t15\\Nb\tAutoCR\t-1\\Nb\tOnlyCn\t0");
    EXPECT_EQ(lines, QStringList{expected});

    // replace changes expected itself, which does no harm because the comparison above is done. 22
    // differs from the default 15, so finding it later proves that it came from the file.
    const ImportedCommandList read = Parse({expected.replace(QStringLiteral("LineMax\t15"), QStringLiteral("LineMax\t22"))});
    EXPECT_EQ(read.Lines, QStringList{QStringLiteral("查找并处理超长字幕行...")});
    EXPECT_EQ(RegReadInt(kTooLongKey, QStringLiteral("LineMax"), -1), -1) << "reading writes nothing";
    Apply(read);
    EXPECT_EQ(RegReadInt(kTooLongKey, QStringLiteral("LineMax"), -1), 22);
    // The fallback is false, so true can come only from the -1 the step carried.
    EXPECT_TRUE(RegReadBool(kTooLongKey, QStringLiteral("AutoCR"), false));
}

TEST_F(CommandListStepsTest, ExportReadExportGivesTheSameBytes)
{
    // Parameters of two long-line steps and a rule list whose rules hold
    // "|" and "\N".
    Registry reg(HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.OpenKey(kTooLongKey, true));
    reg.WriteInteger(QStringLiteral("LineMax"), 18);
    reg.WriteBool(QStringLiteral("OnlyCn[1]"), true);
    reg.CloseKey();
    ReplaceList rules;
    // "|" also parts the fields of a line and "\N" the values within a field. Rules holding them
    // show that a table survives being packed into one field.
    rules.Rules = {{QStringLiteral("a|b"), QStringLiteral("\\N"), true}, {QStringLiteral("\\N{2,}"), QStringLiteral("\\N"), false}};
    QString error;
    ASSERT_TRUE(SaveReplaceListFile(ed->Paths.ReplaceFileName, rules, error));
    const QStringList list = {QStringLiteral("按时间轴排序"), QStringLiteral("■对齐对话行√"),
                              QStringLiteral("■合并对话行"), QStringLiteral("查找并处理超长字幕行..."),
                              QStringLiteral("查找并处理超长字幕行...[1]"), QStringLiteral("批量替换...")};

    const QString file = tmp.filePath(QStringLiteral("steps.CmdList"));
    ASSERT_TRUE(SaveCommandListFile(file, ExportCommandList(*ed, list), error));
    const QByteArray first = testsupport::ReadBytes(file);
    ASSERT_TRUE(first.startsWith("\xFF\xFE"));

    // Another machine: nothing stored, no rule list.
    ASSERT_TRUE(QFile::remove(ed->Paths.ReplaceFileName));
    // With both the rule list and the store gone, whatever the second export writes must have come
    // through the file. Left in place, they would let the comparison pass even if reading lost
    // everything.
    ASSERT_TRUE(QFile::remove(Registry::StoreFileName(HKEY_CURRENT_USER)));
    QStringList fileLines;
    ASSERT_TRUE(ReadCommandListFile(file, fileLines, error)) << error.toStdString();
    const ImportedCommandList read = Parse(fileLines);
    EXPECT_EQ(read.Lines, list);
    Apply(read);
    ReplaceList back;
    ASSERT_EQ(LoadReplaceListFile(ed->Paths.ReplaceFileName, back), ReplaceFileRead::Loaded);
    EXPECT_EQ(back.Rules, rules.Rules);

    // Exports the lines that were read, not the original list, and writes over the same file. The
    // bytes to compare with were taken before.
    ASSERT_TRUE(SaveCommandListFile(file, ExportCommandList(*ed, read.Lines), error));
    EXPECT_EQ(testsupport::ReadBytes(file), first);
}

// A batch replace step whose rule list names a row far beyond its cells
// brings the rules its cells hold, in memory proportional to the file.
TEST_F(CommandListStepsTest, ARuleListNamingAFarRowBringsOnlyItsCells)
{
    // The last row still fits a signed 32-bit integer and lies just below the 2000000000 rows the
    // table declares. The outcome has to be the same for all three.
    for (const char* row : {"1000", "29999999", "1999999999"}) {
        // After the table size and the "cw" lines, a cell is written as column, row and text. Row
        // 0 holds the captions, row 1 has "a" in column 0 and "Y" in column 2, and both places of
        // %1 take the far row.
        const QString table = QStringLiteral("3,2000000000\r\ncw 0,150\r\ncw 1,150\r\ncw 2,35\r\n0,0,将...\r\n"
                                             "1,0,替换为...\r\n2,0,启用\r\n0,1,a\r\n2,1,Y\r\n0,%1,far\r\n2,%1,Y\r\n")
                                  .arg(QLatin1String(row));
        const QString line = QStringLiteral("Action_BatchReplace...|") + kReplaceKey +
                             QStringLiteral("\\Nb\tIgnoreCase\t-1|") + ReplaceTableToField(table);
        const ImportedCommandList read = Parse({line});
        ASSERT_EQ(read.Steps.size(), 1);
        ASSERT_TRUE(read.Steps[0].HasTable);
        EXPECT_TRUE(ApplyImportedStep(read.Steps[0], ed->Paths.ReplaceFileName)) << row;
        ReplaceList back;
        ASSERT_EQ(LoadReplaceListFile(ed->Paths.ReplaceFileName, back), ReplaceFileRead::Loaded) << row;
        // The two filled rows become neighbouring rules. Neither has a cell in column 1, which
        // gives an empty replacement, and "Y" in column 2 gives true.
        const QList<ReplaceRule> expected = {{QStringLiteral("a"), QString(), true}, {QStringLiteral("far"), QString(), true}};
        EXPECT_EQ(back.Rules, expected) << row;
    }
}

TEST_F(CommandListStepsTest, ACraftedFileWritesNothingOutsideItsStepsParameters)
{
    ReplaceList rules;
    rules.Rules = {{QStringLiteral("x"), QStringLiteral("y"), true}};
    // This table is well formed, so where a case using it is refused, the reason is the step that
    // carries it.
    const QString table = ReplaceTableToField(ReplaceListLines(rules).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    const QString bare = QLatin1Char('|') + kReplaceKey + QLatin1Char('|');
    const struct {
        const char* why;
        QString line;
    } cases[] = {
        {"the program's settings", QStringLiteral("Action_SearchTooLong...|Software\\Lumetra\\Settings\\Ns\tAnsiCodePage\t1")},
        {"another tool's values", QStringLiteral("Action_SearchTooLong...|") + kReplaceKey + QStringLiteral("\\Nb\tRegular\t0")},
        {"a value the tool does not keep", QStringLiteral("Action_SearchTooLong...|") + kTooLongKey + QStringLiteral("\\Ns\tPath\t/tmp/x")},
        {"a command without parameters", QStringLiteral("Action_SortForTime...|") + kTooLongKey + QStringLiteral("\\Ni\tLineMax\t3")},
        {"a command outside the batch", QStringLiteral("Action_Exit...|") + kTooLongKey + QStringLiteral("\\Ni\tLineMax\t3")},
        {"values of another step", QStringLiteral("Action_SearchTooLong...[2]|") + kTooLongKey + QStringLiteral("\\Ni\tLineMax\t3")},
        {"a rule list on a later batch replace step", QStringLiteral("Action_BatchReplace...[1]") + bare + table},
        {"a rule list that is none", QStringLiteral("Action_BatchReplace...") + bare + QStringLiteral("3,2\\Nrm -rf")},
    };
    // The store is not emptied between cases, so a value that slips through also fails the later
    // ones. The first "why" reported names the line that let it in.
    for (const auto& c : cases) {
        Apply(Parse({c.line}));
        const QString after = StoreText();
        EXPECT_FALSE(after.contains(QStringLiteral("AnsiCodePage"))) << c.why;
        EXPECT_FALSE(after.contains(QStringLiteral("Path"))) << c.why;
        EXPECT_EQ(RegReadInt(kTooLongKey, QStringLiteral("LineMax"), -1), -1) << c.why;
        // The fallback is true and the crafted line carries 0, so this turns false only if that
        // value was stored.
        EXPECT_TRUE(RegReadBool(kReplaceKey, QStringLiteral("Regular"), true)) << c.why;
        EXPECT_FALSE(QFile::exists(ed->Paths.ReplaceFileName)) << c.why;
    }
    // The step's own parameters do get through.
    Apply(Parse({QStringLiteral("Action_BatchReplace...|") + kReplaceKey + QStringLiteral("\\Nb\tRegular\t0|") + table}));
    // The same key, value and table that were refused above are accepted from the first batch
    // replace step. Without this check, an import that refused everything would pass.
    EXPECT_FALSE(RegReadBool(kReplaceKey, QStringLiteral("Regular"), true));
    EXPECT_TRUE(QFile::exists(ed->Paths.ReplaceFileName));
}

} // namespace
