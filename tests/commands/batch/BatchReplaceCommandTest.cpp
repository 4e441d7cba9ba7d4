// Batch replace on the editor: each combination of its options on a small
// document, entries no rule changes left as they were, the record text with
// its rule list, a bad pattern stopping the rules cleanly, the dialog's
// answers and the silent batch step, and one undo step for the whole run.
#include "commands/batch/BatchReplaceCommand.h"

#include "batch/CommandList.h"
#include "batch/ReplaceList.h"
#include "commands/batch/BatchSteps.h"
#include "core/FileRoutines.h"
#include "core/MsgBox.h"
#include "core/RegistryRoutines.h"
#include "core/TimeCode.h"
#include "editor/Editor.h"
#include "platform/Registry.h"
#include "shell/Composition.h"

#include "common/FullDisk.h"
#include "common/ReversibleCommand.h"
#include "common/ScriptedHost.h"
#include "common/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

#include <sys/stat.h>

namespace {

using testsupport::ScriptedMsgBox;

// The options are kept here as four booleans: IgnoreCase, Regular, OnlySel and ScriptCmd. The
// recorded step text spells out the same path, so a change here must be made there too.
const QString kKey = QStringLiteral("Software\\Lumetra\\DialogsParameter\\BatchReplace");

// Gives a test its own folder, settings store and rule-list path, so options and rules start out
// absent and nothing carries over from one test to the next.
class BatchReplaceCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        ed = std::make_unique<ComposedEditor>(tmp.path());
        ed->SetHosts(testsupport::HostsOf(host));
        // Names a file that does not exist until SaveRules writes it; some tests rely on its
        // absence.
        ed->Paths.ReplaceFileName = tmp.filePath(QStringLiteral("Replace.rep"));
        ed->Doc.SubTitleFileProperties.Subtitles = SubtitleKind::Ass;
        Load(kTexts);
    }
    // Drops the editor while the host, the store and the folder it uses are still alive.
    void TearDown() override
    {
        ed->SetBatch(false);
        ed.reset();
    }
    // Replaces the document's entries. Entry i lasts one second and is followed by a one-second
    // gap: entry 1 runs from 3000 to 4000 ms. A failed ASSERT here leaves only this helper, not
    // the calling test.
    void Load(const QStringList& Texts)
    {
        QStringList times;
        for (int i = 0; i < Texts.size(); ++i)
            times << MsToTimeStr(1000 + 2000 * i) + kTimeLineArrow + MsToTimeStr(2000 + 2000 * i);
        ASSERT_TRUE(ed->Doc.SetEntries(Texts, times, QStringList(Texts.size(), QStringLiteral("Dialogue: "))));
    }
    // Writes a real rule-list file, so the commands under test read their rules in the ordinary
    // way.
    void SaveRules(const QList<ReplaceRule>& Rules)
    {
        ReplaceList l;
        l.Rules = Rules;
        QString error;
        ASSERT_TRUE(SaveReplaceListFile(ed->Paths.ReplaceFileName, l, error));
    }
    QStringList Items() const { return ed->Doc.Items(); }

    // A blank-edged entry no rule matches; an override block holding the
    // find text; case variants.
    const QStringList kTexts = {QStringLiteral(" Cat {\\c&Hcat&}cat "), QStringLiteral("  dog  "),
                                QStringLiteral("CAT\\Ncat")};

    QTemporaryDir tmp;
    // Takes its path from tmp, so it has to be declared after it.
    RegistryFolderScope store{tmp.path() + QStringLiteral("/store")};
    testsupport::ScriptedHost host;
    // Declared last, so it is also the first member to be destroyed, before the host it points to.
    std::unique_ptr<Editor> ed;
};

// Calls the replacement directly, without dialog or stored options, so a result depends only on
// the four flags and the selection.
TEST_F(BatchReplaceCommandTest, EachOptionCombination)
{
    const QList<ReplaceRule> rules = {{QStringLiteral("cat"), QStringLiteral("ox"), true}};
    const struct {
        // With scriptCmd the rule also reaches into override blocks, so the cat in the colour tag
        // becomes ox; without it the block is kept as it is. The regular flag brings trimming with
        // it, but only for entries the rule changes: the first entry loses its outer blanks while
        // the dog entry keeps them.
        bool ignoreCase, regular, onlySel, scriptCmd;
        QStringList expected;
    } cases[] = {
        // Plain: every occurrence, no trimming.
        {true, false, false, true, {" ox {\\c&Hox&}ox ", "  dog  ", "ox\\Nox"}},
        {false, false, false, true, {" Cat {\\c&Hox&}ox ", "  dog  ", "CAT\\Nox"}},
        // Override blocks folded away.
        {true, false, false, false, {" ox {\\c&Hcat&}ox ", "  dog  ", "ox\\Nox"}},
        // Only the selected entries (the first two).
        {true, false, true, true, {" ox {\\c&Hox&}ox ", "  dog  ", "CAT\\Ncat"}},
        // Regular expressions: a changed entry is trimmed, an untouched one
        // keeps its blanks.
        {true, true, false, true, {"ox {\\c&Hox&}ox", "  dog  ", "ox\\Nox"}},
        {false, true, false, false, {"Cat {\\c&Hcat&}ox", "  dog  ", "CAT\\Nox"}},
        {false, true, true, false, {"Cat {\\c&Hcat&}ox", "  dog  ", "CAT\\Ncat"}},
    };
    for (const auto& c : cases) {
        // The case before has changed the texts, so they are loaded afresh.
        Load(kTexts);
        // Entries 0 and 1 are selected in all the cases, including those that do not look at the
        // selection. The third entry thus tells the two apart: it changes only where onlySel is
        // off.
        ed->Doc.Selection.ClearListBoxSelect();
        ed->Doc.Selection.SetSelected(0, true);
        ed->Doc.Selection.SetSelected(1, true);
        const BatchReplaceOutcome out =
            ApplyBatchReplace(*ed, rules, c.ignoreCase, c.regular, c.onlySel, c.scriptCmd, QStringLiteral("批量替换"));
        EXPECT_TRUE(out.RuleRan);
        EXPECT_FALSE(out.BadPattern);
        EXPECT_EQ(Items(), c.expected) << c.ignoreCase << c.regular << c.onlySel << c.scriptCmd;
        EXPECT_TRUE(ed->Doc.Selection.Selected(0) && ed->Doc.Selection.Selected(1) && !ed->Doc.Selection.Selected(2))
            << "the selection stays";
    }

    // Only selected, none selected: nothing changes.
    Load(kTexts);
    // An empty selection means no entries, not the whole document.
    ed->Doc.Selection.ClearListBoxSelect();
    ApplyBatchReplace(*ed, rules, true, true, true, true, QStringLiteral("批量替换"));
    EXPECT_EQ(Items(), kTexts);
}

TEST_F(BatchReplaceCommandTest, RulesThatDoNotRun)
{
    // Three reasons to pass over a rule: nothing to find, a replacement equal to the text to find,
    // and a rule that is switched off. The list holds nothing else, so RuleRan stays false.
    const QList<ReplaceRule> skipped = {{QString(), QStringLiteral("x"), true},
                                        {QStringLiteral("dog"), QStringLiteral("dog"), true},
                                        {QStringLiteral("dog"), QStringLiteral("cow"), false}};
    const BatchReplaceOutcome none = ApplyBatchReplace(*ed, skipped, true, true, false, true, QStringLiteral("批量替换"));
    EXPECT_FALSE(none.RuleRan);
    EXPECT_EQ(Items(), kTexts);
    EXPECT_EQ(int(ed->Undo.UndoStackList.size()), 0) << "nothing changed, nothing to undo";

    // A rule that runs and matches with the same text changes nothing.
    const BatchReplaceOutcome same = ApplyBatchReplace(
        *ed, {{QStringLiteral("(dog)"), QStringLiteral("$1"), true}}, true, true, false, true, QStringLiteral("批量替换"));
    // The rule runs and matches but puts back what it found. Such an entry counts as unchanged and
    // is not trimmed either, so the dog entry keeps its blanks even though this is a
    // regular-expression run.
    EXPECT_TRUE(same.RuleRan);
    EXPECT_EQ(same.ChangedEntries, 0);
    EXPECT_EQ(Items(), kTexts);
}

// The two rules change different entries, and undoing once must still bring back the whole
// document.
TEST_F(BatchReplaceCommandTest, TheRunIsOneUndoStep)
{
    SaveRules({{QStringLiteral("cat"), QStringLiteral("ox"), true}, {QStringLiteral("dog"), QStringLiteral("cow"), true}});
    // Selected entries only is the stored default, so the dialog's answer has to switch it off for
    // the rules to reach the whole document.
    host.OnBatchReplaceDialog = [](BatchReplaceDialogState& S) {
        S.OnlySel = false;
        return true;
    };
    ScriptedMsgBox boxes({IDOK});
    // Runs the command and checks that it can be undone, then hands back the document as it stood
    // after the run for the checks below.
    const testsupport::DocumentState after =
        testsupport::ExpectReversible(*ed, [this] { ed->Actions.Execute(QStringLiteral("Action_BatchReplace")); });
    // No option is stored, so the run ignores case, uses regular expressions and includes override
    // blocks, and the changed entries come back trimmed.
    EXPECT_EQ(after.Items, (QStringList{"ox {\\c&Hox&}ox", "cow", "ox\\Nox"}));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("批量替换完成！"));
}

TEST_F(BatchReplaceCommandTest, TheDialogGetsTheStoredOptionsAndTheListAndStoresItsAnswers)
{
    SaveRules({{QStringLiteral("dog"), QStringLiteral("cow"), true}});
    // Only two of the four options are written, so the dialog must show these as stored and fill
    // in the other two, Regular and OnlySel, from their defaults, which are on.
    Registry reg(HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.OpenKey(kKey, true));
    reg.WriteBool(QStringLiteral("IgnoreCase"), false);
    reg.WriteBool(QStringLiteral("ScriptCmd"), false);
    reg.CloseKey();
    ed->Actions.SetChecked(QStringLiteral("Action_ViewScriptCmd"), false);

    BatchReplaceDialogState seen;
    host.OnBatchReplaceDialog = [&seen](BatchReplaceDialogState& S) {
        // Copied before the answers are changed, so seen holds what the dialog was given.
        seen = S;
        S.Regular = false;
        S.OnlySel = false;
        return false; // closed
    };
    ScriptedMsgBox boxes;
    ed->Actions.Execute(QStringLiteral("Action_BatchReplace"));
    // The dialog asks the question the other way round: IgnoreCase stored as false arrives as
    // CaseSensitive true.
    EXPECT_TRUE(seen.CaseSensitive);
    EXPECT_TRUE(seen.Regular);
    EXPECT_TRUE(seen.OnlySel);
    EXPECT_FALSE(seen.ScriptCmd);
    EXPECT_FALSE(seen.SetDefaults);
    EXPECT_EQ(seen.List.Rules, (QList<ReplaceRule>{{QStringLiteral("dog"), QStringLiteral("cow"), true}}));
    EXPECT_EQ(Items(), kTexts) << "closed: no work";
    EXPECT_TRUE(boxes.shown().empty());
    // Closing the dialog cancels the replacement but not the options: what was changed in it is
    // stored all the same. The default passed here is true, so a value that was never written
    // would fail.
    EXPECT_FALSE(RegReadBool(kKey, QStringLiteral("Regular"), true));
    EXPECT_FALSE(RegReadBool(kKey, QStringLiteral("OnlySel"), true));
    EXPECT_FALSE(ed->Actions.IsChecked(QStringLiteral("Action_FindInSelected")));

    // No list yet: one empty rule.
    QFile::remove(ed->Paths.ReplaceFileName);
    // The same handler runs again and overwrites seen. The missing file must leave one default
    // rule to fill in, not an empty list, and no message box is scripted for it.
    ed->Actions.Execute(QStringLiteral("Action_BatchReplace"));
    EXPECT_EQ(seen.List.Rules, QList<ReplaceRule>{ReplaceRule{}});
}

TEST_F(BatchReplaceCommandTest, RecordTextCarriesTheRuleList)
{
    // The rule-list file has not been written yet, and a step without rules is recorded as an
    // empty string.
    EXPECT_EQ(RecordBatchStep(*ed, QStringLiteral("Action_BatchReplace"), QString()), QString())
        << "no rule list: nothing recorded";

    // The rule uses the very characters that divide the recorded text, the bar and the line break,
    // to show that they are carried as they are.
    SaveRules({{QStringLiteral("a|b"), QStringLiteral("\\N"), true}});
    const QString recorded = RecordBatchStep(*ed, QStringLiteral("Action_BatchReplace"), QStringLiteral("[1]"));
    // The suffix passed in is attached to each option's name. Nothing is stored yet, so the four
    // options have their default, on, which is written as -1. The bar after the last one opens the
    // rule list.
    const QString head = QStringLiteral(
        "Software\\Lumetra\\DialogsParameter\\BatchReplace\\Nb\tIgnoreCase[1]\t-1\\Nb\tRegular[1]\t-1"
        "\\Nb\tOnlySel[1]\t-1\\Nb\tScriptCmd[1]\t-1|");
    // The list is a grid of 3 columns and 2 rows, the headings and one rule, with its cells
    // written as column, row, text. Cell 1,1 holds a line break as its text, so two of them follow
    // each other there: the first is the replacement, the second ends the cell.
    EXPECT_EQ(recorded, head + QStringLiteral("3,2\\Ncw 0,150\\Ncw 1,150\\Ncw 2,35\\N0,0,将...\\N1,0,替换为..."
                                              "\\N2,0,启用\\N0,1,a|b\\N1,1,\\N\\N2,1,Y\\N"));
    // Recording describes the step without carrying it out.
    EXPECT_EQ(Items(), kTexts);
}

// The second pattern has an open group. The rule before it has already worked, and the valid third
// rule must not run any more, so the dog entry stays as it is.
TEST_F(BatchReplaceCommandTest, ABadPatternStopsTheRules)
{
    SaveRules({{QStringLiteral("cat"), QStringLiteral("ox"), true},
               {QStringLiteral("(dog"), QStringLiteral("cow"), true},
               {QStringLiteral("dog"), QStringLiteral("cow"), true}});
    host.OnBatchReplaceDialog = [](BatchReplaceDialogState& S) {
        S.OnlySel = false;
        return true;
    };
    // Two boxes are expected: one with the caption for a pattern error, then one that names the
    // pattern and says how to get past it.
    ScriptedMsgBox boxes({IDOK, IDOK});
    ed->Actions.Execute(QStringLiteral("Action_BatchReplace"));
    EXPECT_EQ(Items(), (QStringList{"ox {\\c&Hox&}ox", "  dog  ", "ox\\Nox"})) << "the rule before keeps its effect";
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("正则表达式错误"));
    EXPECT_EQ(boxes.shown()[1].text,
              QStringLiteral("错误的正则表达式 \"(dog\", 请禁用该项或去掉批量替换对话框正则表达式勾选项。"));
    EXPECT_FALSE(RegReadBool(kKey, QStringLiteral("OnlySel"), true)) << "the options are stored";
    // The partial run is a single undo step as well, so one undo takes back the first rule's
    // effect.
    EXPECT_TRUE(ed->Undo.UndoExecute());
    EXPECT_EQ(Items(), kTexts);
}

// A rule-list file that is no regular file, or is larger than any rule
// list, is not read: the step warns that it is no rule list and offers one
// empty rule, and records no list. Each run is in a child with little
// memory, so that a read that waits fails as "hung" and one without a bound
// as "died".
TEST_F(BatchReplaceCommandTest, ARuleListFileThatIsNoListIsNotRead)
{
    // Filled by the dialog handler, which closes the dialog at once, so the step gets as far as
    // offering rules and does no replacing.
    QList<ReplaceRule> offered;
    host.OnBatchReplaceDialog = [&offered](BatchReplaceDialogState& S) {
        offered = S.List.Rules;
        return false;
    };
    // The size asked for is one byte above the limit, the smallest file that must be refused for
    // its length.
    for (const testsupport::PickedFile& f : testsupport::FilesNotToRead(tmp.path(), kMaxReplaceListBytes + 1)) {
        SCOPED_TRACE(f.what);
        ASSERT_FALSE(f.name.isEmpty());
        ed->Paths.ReplaceFileName = f.name;
        // The command and its checks run in the child, where changes to offered stay, so the
        // outcome is packed into one string and compared here.
        const QByteArray answer = testsupport::WithBoundedMemory([&] {
            ScriptedMsgBox boxes({IDYES});
            ed->Actions.Execute(QStringLiteral("Action_BatchReplace"));
            QStringList said;
            for (const auto& box : boxes.shown())
                said << box.caption + QStringLiteral(": ") + box.text;
            const bool oneEmptyRule = offered == QList<ReplaceRule>{ReplaceRule{}};
            // Adds its mark only if a list was recorded. The expected text has no such mark, so a
            // recorded list shows up as a mismatch.
            const bool recorded = !RecordBatchStep(*ed, QStringLiteral("Action_BatchReplace"), QString()).isEmpty();
            return (said.join(u'\n') + (oneEmptyRule ? QStringLiteral("|one empty rule") : QString()) +
                    (recorded ? QStringLiteral("|recorded") : QString()))
                .toUtf8();
        });
        EXPECT_EQ(QString::fromUtf8(answer),
                  QStringLiteral("警告: ") + NotAReplaceListMessage(f.name) + QStringLiteral("|one empty rule"));
        EXPECT_EQ(Items(), kTexts);
    }
}

// A rule-list file the user may not read is told with the system's reason
// (only a missing one is passed over in silence), and one empty rule is
// offered.
TEST_F(BatchReplaceCommandTest, ARuleListFileThatCannotBeReadSaysWhy)
{
    QList<ReplaceRule> offered;
    host.OnBatchReplaceDialog = [&offered](BatchReplaceDialogState& S) {
        offered = S.List.Rules;
        return false;
    };
    // The file holds a valid rule, so offering an empty one can only come from the failed read.
    SaveRules({{QStringLiteral("dog"), QStringLiteral("cow"), true}});
    const QString file = ed->Paths.ReplaceFileName;
    // Anyone may go through the folder; only the file is closed.
    ASSERT_EQ(::chmod(QFile::encodeName(tmp.path()).constData(), 0755), 0);
    // Takes away all permissions, the owner's too. The superuser could still read the file, which
    // is why the command runs as an ordinary user below.
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0), 0);
    const QByteArray answer = testsupport::AsAnOrdinaryUser([&] {
        ScriptedMsgBox boxes({IDYES});
        ed->Actions.Execute(QStringLiteral("Action_BatchReplace"));
        QStringList said;
        for (const auto& box : boxes.shown())
            said << box.caption + QStringLiteral(": ") + box.text;
        const bool oneEmptyRule = offered == QList<ReplaceRule>{ReplaceRule{}};
        return (said.join(u'\n') + (oneEmptyRule ? QStringLiteral("|one empty rule") : QString())).toUtf8();
    });
    // This answer means that there was no such user to switch to, so the test is skipped and not
    // failed.
    if (answer == "no ordinary user")
        GTEST_SKIP() << "no ordinary user to read the file as";
    // The message shortens the path, so the expected text has to do the same.
    EXPECT_EQ(QString::fromUtf8(answer), QStringLiteral("警告: 无法导入 ") + ShortenPath(file) +
                                             QStringLiteral(": 权限被拒绝|one empty rule"));
    EXPECT_EQ(Items(), kTexts);
}

// Covers the two ways a batch list uses the command: setting the defaults of a step, which shows
// the dialog and stores its answers, and running the step, which reads them without a dialog.
TEST_F(BatchReplaceCommandTest, SilentBatchStepAndSetDefaults)
{
    SaveRules({{QStringLiteral("dog"), QStringLiteral("cow"), true}});
    Registry reg(HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.OpenKey(kKey, true));
    // Nothing is selected here, and with the default, on, the later run would change nothing.
    reg.WriteBool(QStringLiteral("OnlySel"), false);
    reg.CloseKey();
    int shown = 0;
    host.OnBatchReplaceDialog = [&shown](BatchReplaceDialogState& S) {
        ++shown;
        EXPECT_TRUE(S.SetDefaults);
        // This answer is stored although the dialog returns false, and the run below depends on
        // it.
        S.Regular = false;
        return false;
    };
    // Setting a step's defaults: the dialog, no work.
    EXPECT_TRUE(SetBatchStepDefaults(*ed, QStringLiteral("Action_BatchReplace"), QString()));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(Items(), kTexts);
    EXPECT_FALSE(RegReadBool(kKey, QStringLiteral("Regular"), true));

    // From here on the command takes its options from the store, adds no undo step and puts its
    // messages into a list instead of a box.
    ed->SetBatch(true);
    ed->Actions.SetChecked(QStringLiteral("Action_FindInSelected"), false);
    // Compared after the run, so the check does not depend on what the stack held before.
    const int undo = int(ed->Undo.UndoStackList.size());
    EXPECT_TRUE(ExecuteBatchStep(*ed, QStringLiteral("Action_BatchReplace"), QString()));
    EXPECT_EQ(shown, 1) << "no dialog in a run";
    // The blanks around the word show that Regular was read as false; a regular-expression run
    // would have trimmed the entry to cow.
    EXPECT_EQ(Items().value(1), QStringLiteral("  cow  ")) << "plain, as stored";
    EXPECT_EQ(int(ed->Undo.UndoStackList.size()), undo) << "no undo step in a run";
    // The closing message is kept with a prefix for its kind in front of the text.
    EXPECT_TRUE(ed->BatchCtx.MsgBoxList.contains(QStringLiteral("信息：批量替换完成！")));
}

} // namespace
