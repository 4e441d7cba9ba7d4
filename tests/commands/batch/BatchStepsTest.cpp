// The batch protocol on the editor: a parameter command recorded, given a
// step's defaults, run as a silent batch step and run by the user; a real
// command without parameters through the same four entry points; the batch
// fields put back after every use; the table of parameter commands agreeing
// with the action records.
#include "batch/BatchParams.h"
#include "core/MsgBox.h"
#include "core/TimeCode.h"
#include "platform/ProgramError.h"
#include "platform/Registry.h"
#include "commands/batch/BatchSteps.h"
#include "editor/Editor.h"
#include "shell/Composition.h"

#include "common/ScriptedHost.h"
#include "common/TestSupport.h"
#include "common/TestText.h"

#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using testsupport::ScriptedMsgBox;

const QString kStandIn = QStringLiteral("Action_TestLongLine");
const QString kLongKey = QStringLiteral("Software\\Lumetra\\DialogsParameter\\SearchTooLong");

// The parameters of the long-line search with its dialog's defaults. A
// stand-in command runs on them, so the step machinery is tested apart from
// what any real command does.
struct LongLineParams : BatchParams<LongLineParams> {
    static constexpr const char* Tool = "SearchTooLong";
    int LineMax = 15;
    bool AutoCR = true;
    bool OnlyCn = false;
    static QList<ParamField<LongLineParams>> Fields()
    {
        return {Field("LineMax", &LongLineParams::LineMax), Field("AutoCR", &LongLineParams::AutoCR),
                Field("OnlyCn", &LongLineParams::OnlyCn)};
    }
};

// What the stand-in's dialog saw and what the user does in it.
struct DialogProbe {
    struct Shown {
        bool setDefaults;
        int lineMax; // the value the dialog was opened with
    };
    std::vector<Shown> shown;
    int typed = 0;       // the LineMax the user types
    bool pressOk = true; // OK or Cancel
    std::vector<int> workedWith;
};

class BatchStepsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        ed = std::make_unique<ComposedEditor>(tmp.path());
        ed->SetHosts(testsupport::HostsOf(host));
        doc().SubTitleFileProperties.Subtitles = SubtitleKind::Srt;
        Load({QStringLiteral("a"), QStringLiteral("b")});

        // The stand-in: its parameters through the protocol, then one undo
        // step, a change and a report.
        Action a;
        a.Name = kStandIn;
        a.Caption = QStringLiteral("测试超长行(&L)...");
        a.Hint = QStringLiteral("测试超长行...");
        a.Tag = 1;
        ed->Actions.Add(a);
        ed->Actions.Bind(kStandIn, [this] {
            LongLineParams params;
            const bool work = RunParameterCommand(
                ed->BatchCtx, params, [this](LongLineParams& p, bool setDefaults) {
                    probe.shown.push_back({setDefaults, p.LineMax});
                    p.LineMax = probe.typed;
                    return probe.pressOk && !setDefaults;
                });
            if (!work)
                return;
            probe.workedWith.push_back(params.LineMax);
            ed->UndoCommand(QStringLiteral("测试超长行"), kUndoSnapshot, UndoItemKind::Snapshot);
            doc().SetItem(0, QString::number(params.LineMax));
            MsgBox(ed->Host().MessageOwner(), QStringLiteral("搜索超长行"), MB_OK | MB_ICONINFORMATION,
                   QStringLiteral("完成"), IDYES);
        });
    }
    void TearDown() override
    {
        ed->SetBatch(false);
        ed.reset();
    }

    Document& doc() { return ed->Doc; }
    void Load(const QStringList& Texts)
    {
        QStringList times;
        for (int i = 0; i < Texts.size(); ++i)
            times << MsToTimeStr(1000 + 2000 * i) + kTimeLineArrow + MsToTimeStr(2000 + 2000 * i);
        ASSERT_TRUE(doc().SetEntries(Texts, times, QStringList(Texts.size(), kDialoguePrefix)));
        doc().Selection.SelectAll();
    }
    int Stored(const QString& Name, int Default = -99) { return RegReadInt(kLongKey, Name, Default); }
    void ExpectFieldsPutBack()
    {
        EXPECT_EQ(ed->BatchCtx.ActionNumber, QString());
        EXPECT_EQ(ed->BatchCtx.ActionSender, BatchSender::None);
        EXPECT_FALSE(ed->BatchCtx.SaveBatchCmd);
    }

    QTemporaryDir tmp;
    RegistryFolderScope store{tmp.path() + QStringLiteral("/store")};
    testsupport::ScriptedHost host;
    std::unique_ptr<Editor> ed;
    DialogProbe probe;
};

TEST_F(BatchStepsTest, FourModesOfAParameterCommand)
{
    ScriptedMsgBox boxes;
    const QString suffix = QStringLiteral("[1]");

    // Record: the step's values as text, nothing shown, nothing done.
    EXPECT_EQ(RecordBatchStep(*ed, kStandIn, suffix), kLongKey + "\\Ni\tLineMax[1]\t15\\Nb\tAutoCR[1]\t-1\\Nb\tOnlyCn[1]\t0");
    EXPECT_TRUE(probe.shown.empty());
    ExpectFieldsPutBack();

    // Set defaults: the dialog opens for the step and its values are kept
    // under the step's names, after OK and after Cancel; no work.
    for (bool ok : {true, false}) {
        probe.pressOk = ok;
        probe.typed = ok ? 30 : 31;
        EXPECT_TRUE(SetBatchStepDefaults(*ed, kStandIn, suffix));
        ASSERT_FALSE(probe.shown.empty());
        EXPECT_TRUE(probe.shown.back().setDefaults);
        EXPECT_EQ(Stored(QStringLiteral("LineMax[1]")), probe.typed);
        ExpectFieldsPutBack();
    }
    EXPECT_EQ(probe.shown[1].lineMax, 30); // the second opening showed the stored value
    EXPECT_EQ(Stored(QStringLiteral("LineMax")), -99); // the user's own value untouched
    EXPECT_TRUE(probe.workedWith.empty());
    EXPECT_EQ(RecordBatchStep(*ed, kStandIn, suffix), kLongKey + "\\Ni\tLineMax[1]\t31\\Nb\tAutoCR[1]\t-1\\Nb\tOnlyCn[1]\t0");

    // Batch: no dialog, the step's stored values, no undo step, the report
    // answered silently into the log.
    const std::size_t dialogs = probe.shown.size();
    ed->SetBatch(true);
    EXPECT_TRUE(ExecuteBatchStep(*ed, kStandIn, suffix));
    ed->SetBatch(false);
    EXPECT_EQ(probe.shown.size(), dialogs);
    EXPECT_EQ(probe.workedWith, std::vector<int>{31});
    EXPECT_EQ(doc().Items().at(0), QStringLiteral("31"));
    EXPECT_TRUE(ed->Undo.UndoStackList.isEmpty());
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(ed->BatchCtx.MsgBoxList, QStringList{QStringLiteral("信息：完成")});
    ExpectFieldsPutBack();

    // Interactive, after the run: the dialog opens with the user's own
    // (unsuffixed) value, not the last step's; OK works, Cancel only stores.
    probe.pressOk = true;
    probe.typed = 20;
    EXPECT_TRUE(ed->Actions.Execute(kStandIn));
    EXPECT_FALSE(probe.shown.back().setDefaults);
    EXPECT_EQ(probe.shown.back().lineMax, 15);
    EXPECT_EQ(probe.workedWith, (std::vector<int>{31, 20}));
    EXPECT_EQ(ed->Undo.UndoStackList.size(), 1);
    EXPECT_EQ(boxes.shown().size(), 1u);
    probe.pressOk = false;
    probe.typed = 25;
    EXPECT_TRUE(ed->Actions.Execute(kStandIn));
    EXPECT_EQ(probe.workedWith.size(), 2u);
    EXPECT_EQ(Stored(QStringLiteral("LineMax")), 25);
    EXPECT_EQ(Stored(QStringLiteral("LineMax[1]")), 31);
}

// A step recorded into a command list travels as text: written back into a
// fresh store, the batch step runs with the recorded values.
TEST_F(BatchStepsTest, RecordedStepRunsWithItsValuesAfterTheTextIsRestored)
{
    LongLineParams second;
    second.LineMax = 44;
    second.OnlyCn = true;
    second.Save(QStringLiteral("[2]"));
    const QString text = RecordBatchStep(*ed, kStandIn, QStringLiteral("[2]"));

    QTemporaryDir other;
    RegistryFolderScope fresh(other.path());
    EXPECT_EQ(Stored(QStringLiteral("LineMax[2]")), -99);
    ASSERT_TRUE(ImportBatchRegText(text));
    ed->SetBatch(true);
    EXPECT_TRUE(ExecuteBatchStep(*ed, kStandIn, QStringLiteral("[2]")));
    ed->SetBatch(false);
    EXPECT_EQ(probe.workedWith, std::vector<int>{44});
    EXPECT_TRUE(RegReadBool(kLongKey, QStringLiteral("OnlyCn[2]"), false));
}

// A command without parameters is only ever run: recording and setting
// defaults leave it alone (they would otherwise change the document); as a
// batch step it works without an undo step, by the user with one.
TEST_F(BatchStepsTest, CommandWithoutParametersRunsAlikeInARunAndByTheUser)
{
    const QString name = QStringLiteral("Action_DelNullLine");
    const QStringList before = {QStringLiteral("a\\N\\Nb"), QStringLiteral("\\N"), QStringLiteral("c")};
    const QStringList after = {QStringLiteral("a\\Nb"), QStringLiteral("c")};
    enum Mode { Record, Defaults, Batch, Interactive };
    struct Case {
        Mode mode;
        QStringList texts;
        int undoSteps;
    };
    for (const Case& c : {Case{Record, before, 0}, Case{Defaults, before, 0}, Case{Batch, after, 0},
                          Case{Interactive, after, 1}}) {
        Load(before);
        ed->Undo.InitUndoState();
        switch (c.mode) {
        case Record:
            EXPECT_EQ(RecordBatchStep(*ed, name, QString()), QString());
            break;
        case Defaults:
            EXPECT_FALSE(SetBatchStepDefaults(*ed, name, QString()));
            break;
        case Batch:
            ed->SetBatch(true);
            EXPECT_TRUE(ExecuteBatchStep(*ed, name, QStringLiteral("[1]")));
            ed->SetBatch(false);
            break;
        case Interactive:
            EXPECT_TRUE(ed->Actions.Execute(name));
            break;
        }
        EXPECT_EQ(doc().Items(), c.texts) << int(c.mode);
        EXPECT_EQ(ed->Undo.UndoStackList.size(), c.undoSteps) << int(c.mode);
        ExpectFieldsPutBack();
    }
}

// Whatever a command does, the batch fields are back afterwards: a failing
// step is logged and leaves no suffix behind; a command that ignores record
// mode does not leave it switched on for the user's next command.
TEST_F(BatchStepsTest, FieldsArePutBackAfterFailuresAndCarelessCommands)
{
    ed->Actions.Bind(kStandIn, [] { throw ProgramError(QStringLiteral("坏了")); });
    ed->SetBatch(true);
    EXPECT_FALSE(ExecuteBatchStep(*ed, kStandIn, QStringLiteral("[3]")));
    ed->SetBatch(false);
    EXPECT_EQ(ed->BatchCtx.MsgBoxList, QStringList{QStringLiteral("信息：坏了")});
    ExpectFieldsPutBack();
    EXPECT_EQ(RecordBatchStep(*ed, kStandIn, QStringLiteral("[3]")), QString());
    ExpectFieldsPutBack();

    int runs = 0;
    ed->Actions.Bind(kStandIn, [&runs] { ++runs; });
    EXPECT_EQ(RecordBatchStep(*ed, kStandIn, QString()), QString());
    ExpectFieldsPutBack();
    EXPECT_EQ(runs, 1);
}

// The table of parameter commands names exactly the batchable actions whose
// hints mark a parameter dialog.
TEST(BatchTable, ParameterCommandsAreTheBatchableActionsWithDialogs)
{
    QTemporaryDir tmp;
    ComposedEditor ed(tmp.path());
    QSet<QString> fromRecords, fromTable;
    for (const Action* a : ed.Actions.Actions())
        if (IsParameterCommand(ed, a->Name))
            fromRecords.insert(a->Name);
    for (const ParameterCommand& c : ParameterCommands())
        fromTable.insert(c.ActionName);
    EXPECT_EQ(fromRecords, fromTable);
    EXPECT_EQ(fromTable.size(), 8);
    EXPECT_FALSE(IsParameterCommand(ed, QStringLiteral("Action_Batch"))); // "..." in the caption only
}

} // namespace
