// Parameter records of batch steps: their record text both ways for each
// value type, the step suffix of value names, the refusal of recorded text
// that writes what no parameter command keeps, and the order of the modes.
#include "batch/BatchContext.h"
#include "batch/BatchParams.h"
#include "core/MsgBox.h"
#include "editor/Editor.h"
#include "platform/Registry.h"

#include "common/TestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Stand-ins with the values of two commands of the table (an integer and two
// Booleans; a text and a Boolean) and the defaults of their dialogs.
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

struct OverlapParams : BatchParams<OverlapParams> {
    static constexpr const char* Tool = "ClearOverlap";
    QString Interval = QStringLiteral("0");
    bool LastHide = true;
    static QList<ParamField<OverlapParams>> Fields()
    {
        return {Field("Interval", &OverlapParams::Interval), Field("LastHide", &OverlapParams::LastHide)};
    }
};

const QString kLongKey = QStringLiteral("Software\\Lumetra\\DialogsParameter\\SearchTooLong");
const QString kOverlapKey = QStringLiteral("Software\\Lumetra\\DialogsParameter\\ClearOverlap");

class BatchParamsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    RegistryFolderScope scope{dir.path()};

    QStringList ValueNames(const QString& Key)
    {
        Registry reg;
        if (!reg.OpenKeyReadOnly(Key))
            return {};
        QStringList names = reg.GetValueNames();
        names.sort();
        return names;
    }
};

TEST_F(BatchParamsTest, StandInsKeepWhatTheTableDeclares)
{
    EXPECT_TRUE(DeclaredAsParameterCommand<LongLineParams>());
    EXPECT_TRUE(DeclaredAsParameterCommand<OverlapParams>());
    for (const ParameterCommand& c : ParameterCommands())
        for (const RecordedValue& v : c.Record.Values)
            EXPECT_TRUE(QStringLiteral("isb").contains(v.Type)) << c.ActionName.toStdString();
}

// The second long-line search of a list with its defaults records exactly
// this, and restoring it writes these three values and nothing else.
TEST_F(BatchParamsTest, SecondUseRecordsSuffixedNamesAndRestoresThemOnly)
{
    const QString text = LongLineParams().BatchRegStr(QStringLiteral("[1]"));
    EXPECT_EQ(text, kLongKey + "\\Ni\tLineMax[1]\t15\\Nb\tAutoCR[1]\t-1\\Nb\tOnlyCn[1]\t0");

    ASSERT_TRUE(ImportBatchRegText(text));
    EXPECT_EQ(ValueNames(kLongKey), (QStringList{"AutoCR[1]", "LineMax[1]", "OnlyCn[1]"}));
    Registry reg;
    ASSERT_TRUE(reg.OpenKeyReadOnly(kLongKey));
    // Booleans are -1 / 0 in the text, 1 / 0 in the store.
    EXPECT_EQ(reg.GetDataType("AutoCR[1]"), RegDataType::Boolean);
    EXPECT_EQ(reg.ReadInteger("AutoCR[1]"), 1);
    EXPECT_EQ(reg.ReadInteger("OnlyCn[1]"), 0);
    EXPECT_EQ(reg.ReadInteger("LineMax[1]"), 15);
}

// Each value type from a struct to text, through the store and back.
TEST_F(BatchParamsTest, RecordTextRoundTripsEveryValueType)
{
    struct Case {
        const char* suffix;
        int lineMax;
        bool autoCR, onlyCn;
        const char* interval;
        bool lastHide;
    };
    const Case cases[] = {
        {"", 22, false, true, "120", false},
        {"[3]", -4, true, false, "", true},
        {"[12]", 0, false, false, "3.5", false},
    };
    for (const Case& c : cases) {
        const QString suffix = QString::fromLatin1(c.suffix);
        LongLineParams lines;
        lines.LineMax = c.lineMax;
        lines.AutoCR = c.autoCR;
        lines.OnlyCn = c.onlyCn;
        OverlapParams overlap;
        overlap.Interval = QString::fromLatin1(c.interval);
        overlap.LastHide = c.lastHide;

        const QString linesText = lines.BatchRegStr(suffix);
        const QString overlapText = overlap.BatchRegStr(suffix);
        EXPECT_EQ(overlapText, kOverlapKey + "\\Ns\tInterval" + suffix + "\t" + c.interval + "\\Nb\tLastHide" +
                                   suffix + "\t" + (c.lastHide ? "-1" : "0"));
        ASSERT_TRUE(ImportBatchRegText(linesText)) << c.suffix;
        ASSERT_TRUE(ImportBatchRegText(overlapText)) << c.suffix;

        LongLineParams linesBack;
        linesBack.Load(suffix);
        EXPECT_EQ(linesBack.LineMax, c.lineMax) << c.suffix;
        EXPECT_EQ(linesBack.AutoCR, c.autoCR) << c.suffix;
        EXPECT_EQ(linesBack.OnlyCn, c.onlyCn) << c.suffix;
        OverlapParams overlapBack;
        overlapBack.Load(suffix);
        EXPECT_EQ(overlapBack.Interval, overlap.Interval) << c.suffix;
        EXPECT_EQ(overlapBack.LastHide, c.lastHide) << c.suffix;
        // And the store gives the same text again.
        EXPECT_EQ(linesBack.BatchRegStr(suffix), linesText);
    }
}

// Each step keeps its own values: a suffixed save leaves the values of the
// first use (and of the user's own runs) alone, and a missing value reads as
// its default.
TEST_F(BatchParamsTest, StepSuffixKeepsEachStepsValues)
{
    LongLineParams second;
    second.LineMax = 40;
    second.AutoCR = false;
    ASSERT_TRUE(second.Save(QStringLiteral("[2]")));
    EXPECT_EQ(ValueNames(kLongKey), (QStringList{"AutoCR[2]", "LineMax[2]", "OnlyCn[2]"}));

    LongLineParams first;
    first.LineMax = 1;
    first.Load(QString());
    EXPECT_EQ(first.LineMax, 15); // defaults, not what the struct held
    EXPECT_TRUE(first.AutoCR);
    LongLineParams back;
    back.Load(QStringLiteral("[2]"));
    EXPECT_EQ(back.LineMax, 40);
    EXPECT_FALSE(back.AutoCR);

    // A value stored as another type reads as its default.
    Registry reg;
    ASSERT_TRUE(reg.OpenKey(kLongKey, true));
    reg.WriteString("LineMax[2]", "40");
    back.Load(QStringLiteral("[2]"));
    EXPECT_EQ(back.LineMax, 15);

    struct Name {
        const char* name;
        const char* plain;
    };
    for (const Name& n : {Name{"LineMax", "LineMax"}, Name{"LineMax[1]", "LineMax"}, Name{"LineMax[12]", "LineMax"},
                          Name{"LineMax[]", "LineMax[]"}, Name{"LineMax[a]", "LineMax[a]"},
                          Name{"LineMax[1]x", "LineMax[1]x"}, Name{"[1]", ""}})
        EXPECT_EQ(PlainValueName(QString::fromLatin1(n.name)), QString::fromLatin1(n.plain)) << n.name;
}

// Recorded text comes from command-list files: it may write only the values
// a parameter command keeps, under its own key, with their own types.
TEST_F(BatchParamsTest, RecordedTextWritesOnlyDeclaredKeysNamesAndTypes)
{
    struct Case {
        const char* what;
        QString text;
        bool accepted;
        QStringList written; // value names below the key afterwards
        QString key;
    };
    const Case cases[] = {
        {"settings key", "Software\\Lumetra\\Settings\\Ni\tLineMax\t1", false, {}, "Software\\Lumetra\\Settings"},
        {"other program", "Software\\Other\\Ni\tLineMax\t1", false, {}, "Software\\Other"},
        {"undeclared tool", "Software\\Lumetra\\DialogsParameter\\FFmpeg\\Ns\tCmd\tx", false, {},
         "Software\\Lumetra\\DialogsParameter\\FFmpeg"},
        {"tool without values", "Software\\Lumetra\\DialogsParameter\\3DSub\\Ns\tArray\tx", false, {},
         "Software\\Lumetra\\DialogsParameter\\3DSub"},
        {"below a tool", kLongKey + "\\Sub\\Ni\tLineMax\t1", false, {}, kLongKey + "\\Sub"},
        {"undeclared name", kLongKey + "\\Ni\tLineMax\t9\\Ns\tEvil\tx\\Ni\tLineMaxX\t1", true, {"LineMax"}, kLongKey},
        {"wrong type", kLongKey + "\\Ns\tLineMax\tabc\\Ni\tAutoCR\t1\\Nb\tOnlyCn\t-1", true, {"OnlyCn"}, kLongKey},
        {"bad suffix", kLongKey + "\\Ni\tLineMax[x]\t1\\Ni\tLineMax[]\t1\\Ni\tLineMax[2]\t3", true, {"LineMax[2]"},
         kLongKey},
        // A line of another type is ignored, the key still opens.
        {"type x only", kLongKey + "\\Nx\tLineMax\t1", true, {}, kLongKey},
    };
    for (const Case& c : cases) {
        QTemporaryDir fresh;
        RegistryFolderScope own(fresh.path());
        EXPECT_EQ(ImportBatchRegText(c.text), c.accepted) << c.what;
        Registry reg;
        EXPECT_EQ(reg.KeyExists(c.key), c.accepted) << c.what;
        EXPECT_EQ(ValueNames(c.key), c.written) << c.what;
    }
}

TEST(BatchContextTest, ModesAreTestedInOrder)
{
    struct Case {
        bool save;
        BatchSender sender;
        bool batch;
        BatchCommandMode mode;
    };
    const Case cases[] = {
        {true, BatchSender::Option, true, BatchCommandMode::Record},
        {false, BatchSender::Option, true, BatchCommandMode::SetDefaults},
        {false, BatchSender::Batch, true, BatchCommandMode::Batch},
        {false, BatchSender::None, true, BatchCommandMode::Batch},
        {false, BatchSender::Batch, false, BatchCommandMode::Interactive},
        {false, BatchSender::None, false, BatchCommandMode::Interactive},
    };
    for (const Case& c : cases) {
        Editor ed;
        BatchContext& ctx = ed.BatchCtx;
        ctx.SaveBatchCmd = c.save;
        ctx.ActionSender = c.sender;
        ed.SetBatch(c.batch);
        EXPECT_EQ(CommandMode(ctx), c.mode) << c.save << int(c.sender) << c.batch;
    }
}

// A check option toggles when the user runs it and takes the step's check
// mark in a run, whatever its state before.
TEST(BatchContextTest, CheckOptionsToggleOrTakeTheStepsMark)
{
    Editor ed;
    BatchContext& ctx = ed.BatchCtx;
    for (bool current : {false, true}) {
        EXPECT_EQ(CheckOptionState(ctx, current), !current);
        ed.SetBatch(true);
        for (bool mark : {false, true}) {
            ctx.BatchChecked = mark;
            EXPECT_EQ(CheckOptionState(ctx, current), mark);
        }
        ed.SetBatch(false);
    }
}

} // namespace
