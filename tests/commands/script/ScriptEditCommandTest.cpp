// The script head editor driven headless: the resolution change rescales
// styles and override tags under one undo step, OK without a change is a
// step and a message all the same, too small resolutions are refused, and
// the batch step's record, defaults and batch modes.
#include "core/FileProperties.h"
#include "core/MsgBox.h"
#include "core/TimeCode.h"
#include "platform/Registry.h"
#include "script/ScriptHead.h"
#include "editor/Editor.h"
#include "editor/ShellCommands.h"
#include "editor/UndoCommands.h"
#include "shell/Composition.h"
#include "commands/script/ScriptEditCommand.h"

#include "common/ReversibleCommand.h"
#include "common/ScriptedHost.h"
#include "common/TestSupport.h"
#include "common/TestText.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

using testsupport::ExpectReversible;
using testsupport::ScriptedMsgBox;

// Runs the Action_ScriptEdit command against a scripted dialog and checks the head, the styles,
// the override tags and the undo list. Run goes through the editor's action table; the command
// then calls the host's OnScriptEditDialog, which Answer has set to note the offered values, alter
// them and return OK or Cancel. What the command made of the answer is read back from the document
// and from the recorded message box. For recording, defaults and batch steps the same command is
// steered by the BatchCtx fields, which have to be set before Run.
const QStringList kHead = {
    "[Script Info]", "Title: Demo", "ScriptType: v4.00+", "PlayResX: 384", "PlayResY: 288", "",
    "[V4+ Styles]",
    "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, "
    "Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, "
    "Alignment, MarginL, MarginR, MarginV, Encoding",
    "Style: Default,Arial,20,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,2,2,2,10,10,16,1",
};

QString Line(int StartMs)
{
    return MsToTimeStr(StartMs) + kTimeLineArrow + MsToTimeStr(StartMs + 900);
}

class ScriptEditCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        ed = std::make_unique<ComposedEditor>(tmp.path());
        ed->SetHosts(testsupport::HostsOf(host));
        TFileProperties p;
        p.Subtitles = SubtitleKind::Ass;
        ed->Doc.SubTitleFileProperties = GetFileProperties(TFilePropertieName::Subtitles, p);
        ed->Doc.SetScriptHeadList(kHead);
        // Only the first entry carries a tag that depends on the resolution, so the tests can tell
        // corrected entries from untouched ones.
        ASSERT_TRUE(ed->Doc.SetEntries({"{\\pos(100,100)}甲", "乙"}, {Line(0), Line(1000)},
                                       QStringList(2, kDialoguePrefix)));
        // The selection starts on the second entry, so that finding the first one selected later
        // proves the command moved it.
        ed->Doc.Selection.SetItemIndex(1);
        // As read from its file.
        MarkDocumentSaved(*ed);
    }
    void TearDown() override
    {
        // The last test leaves batch mode on; it is switched off before the editor is destroyed.
        ed->SetBatch(false);
        ed.reset();
    }
    // Reads the record from the document's head on each call, so a value taken after Run is never
    // a stale copy.
    TScriptHead Head() const { return GetScriptStyleRecord(ed->Doc.ScriptHeadList(), 0); }
    // The dialog answers OK after Change edits the values it was given.
    void Answer(bool Ok, std::function<void(ScriptEditParams&)> Change = {})
    {
        // Ok and Change are captured by value because the callback runs after Answer has returned.
        host.OnScriptEditDialog = [this, Ok, Change](ScriptEditParams& P, const QString& Caption, bool) {
            shownCaption = Caption;
            // Copied before Change runs, so shown holds what the command offered, not what the
            // test typed.
            shown = P;
            if (Change)
                Change(P);
            return Ok;
        };
    }
    void Run() { ed->Actions.Execute(QStringLiteral("Action_ScriptEdit")); }

    QTemporaryDir tmp;
    // Takes its path from tmp and must stay declared after it, as members are initialised in the
    // order of declaration.
    RegistryFolderScope store{tmp.path() + QStringLiteral("/store")};
    testsupport::ScriptedHost host;
    std::unique_ptr<Editor> ed;
    ScriptEditParams shown;
    QString shownCaption;
};

TEST_F(ScriptEditCommandTest, NewResolutionRescalesStylesAndTagsAsOneUndoStep)
{
    ScriptedMsgBox boxes({IDOK});
    Answer(true, [](ScriptEditParams& P) {
        P.PlayResX = 1920;
        P.PlayResY = 1080;
        P.SubTitle = QStringLiteral("新标题");
    });
    // The change is in place again when ExpectReversible returns, as the checks below read the new
    // values.
    ExpectReversible(*ed, [&] { Run(); });
    EXPECT_EQ(shown.PlayResX, 384);
    EXPECT_EQ(shown.SubTitle, QStringLiteral("Demo"));

    const TScriptHead h = Head();
    EXPECT_EQ(h.PlayResX, 1920);
    EXPECT_EQ(h.PlayResY, 1080);
    EXPECT_EQ(h.SubTitle, QStringLiteral("新标题"));
    // The factors are 1920 / 384 = 5 across and 1080 / 288 = 3.75 down. The font size follows the
    // height, 20 x 3.75 = 75; MarginL follows the width, 10 x 5 = 50; MarginV follows the height,
    // 16 x 3.75 = 60.
    EXPECT_EQ(h.Style.FontSize, 75);
    EXPECT_FLOAT_EQ(h.Style.MarginL, 50);
    EXPECT_FLOAT_EQ(h.Style.MarginV, 60);
    // \pos takes one factor for each axis: 100 x 5 = 500 and 100 x 3.75 = 375.
    EXPECT_EQ(ed->Doc.Items()[0], QStringLiteral("{\\pos(500,375)}甲"));
    EXPECT_EQ(ed->Doc.Items()[1], QStringLiteral("乙"));
    EXPECT_EQ(ed->Doc.Selection.SelectedIndexes(), QList<int>{0});
    // A false ModifySaved means that the document holds changes not yet saved.
    EXPECT_FALSE(ed->Doc.ModifySaved);

    ASSERT_EQ(boxes.shown().size(), 1u);
    // The second paragraph counts the entries whose tags were corrected, here the one with \pos.
    // It is left out when there are none, as in the test of OK without a change.
    EXPECT_EQ(boxes.shown()[0].text,
              QStringLiteral("　　已将字幕参考像素设定为 1920x1080，且按设定各项参数完成当前字幕文件脚本编辑！\r\n"
                             "　　还有 1 条风格覆盖代码相关参数随之作了修正的字幕被选中。"));
}

// Codes spelt in the visible text are text: only the blocks are rescaled.
TEST_F(ScriptEditCommandTest, ANewResolutionRescalesTheBlocksOnly)
{
    ASSERT_TRUE(ed->Doc.SetEntries({U(R"({\pos(90,90)}甲 \pos(1,2))"), U(R"({\b1}乙\fs30\move(3,6,9,12))")},
                                   {Line(0), Line(1000)}, QStringList(2, kDialoguePrefix)));
    ScriptedMsgBox boxes({IDOK});
    Answer(true, [](ScriptEditParams& P) {
        P.PlayResX = 768;
        P.PlayResY = 576;
    });
    Run();
    // Both factors are 2, so the block's 90,90 becomes 180,180. In the second entry the block
    // holds only \b1, which has no size, and \fs30\move stands in the text; it is unchanged and
    // therefore not selected.
    EXPECT_EQ(ed->Doc.Items(),
              QStringList({U(R"({\pos(180,180)}甲 \pos(1,2))"), U(R"({\b1}乙\fs30\move(3,6,9,12))")}));
    EXPECT_EQ(ed->Doc.Selection.SelectedIndexes(), QList<int>{0});
}

// OK on the head as it stands: one undo step under the dialog's caption and
// the message, the factors 1 leave every tag alone; undo gives back exactly
// what was there, saved state included.
TEST_F(ScriptEditCommandTest, OkWithoutAChangeIsOneStepWithItsMessage)
{
    ScriptedMsgBox boxes({IDOK});
    Answer(true);
    const auto before = testsupport::CaptureState(ed->Doc);
    Run();
    const auto after = testsupport::CaptureState(ed->Doc);

    EXPECT_EQ(shownCaption, QStringLiteral("ASS 脚本配置"));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("脚本配置..."));
    // The low byte holds the button and icon bits of a message box; the mask drops any modifier
    // flags above it.
    EXPECT_EQ(boxes.shown()[0].flags & 0xFF, MB_OK | MB_ICONINFORMATION);
    EXPECT_EQ(boxes.shown()[0].text,
              QStringLiteral("　　已将字幕参考像素设定为 384x288，且按设定各项参数完成当前字幕文件脚本编辑！"));
    EXPECT_EQ(ed->Undo.UndoStackList.size(), 1);
    EXPECT_EQ(ed->Undo.UndoHint(false), QStringLiteral("撤销 ASS 脚本配置"));
    // The document counts as changed even though its entries and resolution are the same as
    // before.
    EXPECT_FALSE(ed->Doc.ModifySaved);
    EXPECT_EQ(ed->Doc.Items(), before.Items);
    EXPECT_EQ(Head().PlayResX, 384);
    EXPECT_EQ(Head().PlayResY, 288);

    Action_UndoExecute(*ed);
    EXPECT_EQ(testsupport::CaptureState(ed->Doc), before);
    // Undo has to return to the saved point as well as to the old content, or the document would
    // still ask to be saved.
    EXPECT_TRUE(ed->Undo.Saved().AtSavedPoint());
    EXPECT_FALSE(ed->Undo.UndoEnabled(false));
    Action_RedoExecute(*ed);
    EXPECT_EQ(testsupport::CaptureState(ed->Doc), after);
}

TEST_F(ScriptEditCommandTest, CancelAndTooSmallLeaveTheDocumentAlone)
{
    struct Case {
        const char* what;
        bool ok;
        int x, y;
        size_t messages;
    } cases[] = {
        {"cancel", false, 1920, 1080, 0},
        {"below 320 x 240", true, 300, 200, 1},
        {"zero height", true, 640, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedMsgBox boxes({IDOK});
        // The values are altered in the cancelled case too, so the command has to discard what the
        // dialog left in the parameters.
        Answer(c.ok, [&c](ScriptEditParams& P) {
            P.PlayResX = c.x;
            P.PlayResY = c.y;
        });
        const auto before = testsupport::CaptureState(ed->Doc);
        Run();
        EXPECT_EQ(testsupport::CaptureState(ed->Doc), before);
        EXPECT_TRUE(ed->Doc.ModifySaved);
        ASSERT_EQ(boxes.shown().size(), c.messages);
        // Cancel is silent. In the last case the width of 640 is large enough, so the zero height
        // alone brings the refusal.
        if (c.messages) {
            EXPECT_EQ(boxes.shown()[0].text, kResolutionTooSmall);
        }
    }
    // Looked at after all three cases: neither a cancelled nor a refused dialog may leave an undo
    // step.
    EXPECT_FALSE(ed->Undo.UndoEnabled(false));
}

TEST_F(ScriptEditCommandTest, ResolutionBox)
{
    int x = -1, y = -1;
    ReadResolutionText(QStringLiteral("1280x720"), x, y);
    EXPECT_EQ(x, 1280);
    EXPECT_EQ(y, 720);
    // A part that is no number, or is empty, gives 0; the 1280 and 720 of the call before do not
    // linger.
    ReadResolutionText(QStringLiteral("abcx"), x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    // An "x" needs something before it and may occur once. Letters are refused, while backspace,
    // character 8, has to pass or the field could not be corrected.
    EXPECT_FALSE(ResolutionKeyAccepted(QString(), QLatin1Char('x')));
    EXPECT_FALSE(ResolutionKeyAccepted(QStringLiteral("12x"), QLatin1Char('x')));
    EXPECT_TRUE(ResolutionKeyAccepted(QStringLiteral("12"), QLatin1Char('x')));
    EXPECT_FALSE(ResolutionKeyAccepted(QStringLiteral("12"), QLatin1Char('a')));
    EXPECT_TRUE(ResolutionKeyAccepted(QStringLiteral("12"), QChar(8)));
}

TEST_F(ScriptEditCommandTest, RecordDefaultsAndBatchModes)
{
    EXPECT_TRUE(DeclaredAsParameterCommand<ScriptEditParams>());
    // Record with nothing stored: the document's own head values.
    ed->BatchCtx.SaveBatchCmd = true;
    // No Answer has been set yet, so the recorded values can only be the head's own: title Demo,
    // 384 x 288.
    Run();
    // The request to record holds for one run; the command clears it.
    EXPECT_FALSE(ed->BatchCtx.SaveBatchCmd);
    // The record is the key's path followed by one group per value: \N with a type letter (s text,
    // i integer, b boolean), then name and value, each after a TAB. Empty texts are recorded too.
    EXPECT_EQ(ed->BatchCtx.BatchRegStr.toStdString(),
              QStringLiteral("Software\\Lumetra\\DialogsParameter\\ScriptEdit"
                             "\\Ns\tSubTitle\tDemo\\Ns\tSubScript\t\\Ns\tTranslation\t\\Ns\tTiming\t"
                             "\\Ns\tEditing\t\\Ns\tSynchPoint\t\\Ns\tScriptUpdated\t\\Ns\tUpdateDetails\t"
                             "\\Ni\tPlayResX\t384\\Ni\tPlayResY\t288\\Ni\tWrapStyle\t0"
                             "\\Nb\tCollisions\t0\\Nb\tScaledBorderAndShadow\t0")
                  .toStdString());

    // Defaults for step [1]: stored, document untouched.
    ed->BatchCtx.ActionSender = BatchSender::Option;
    ed->BatchCtx.ActionNumber = QStringLiteral("[1]");
    Answer(true, [](ScriptEditParams& P) {
        P.PlayResX = 1920;
        P.PlayResY = 1080;
    });
    const auto before = testsupport::CaptureState(ed->Doc);
    Run();
    EXPECT_EQ(testsupport::CaptureState(ed->Doc), before);
    {
        Registry reg;
        ASSERT_TRUE(reg.OpenKeyReadOnly(ScriptEditParams::Key()));
        // The step's number becomes part of the value name, so several steps can keep different
        // defaults under one key.
        EXPECT_EQ(reg.ReadInteger(QStringLiteral("PlayResX[1]")), 1920);
    }

    // The batch step applies them silently (a batch records no undo step).
    ed->BatchCtx.ActionSender = BatchSender::Batch;
    ed->SetBatch(true);
    // If the dialog did open it would answer Cancel, so the new resolution below proves that the
    // stored values were applied without it.
    Answer(false);
    Run();
    EXPECT_EQ(Head().PlayResX, 1920);
    // The stored 1920 x 1080 gives the same factors as the interactive run: 5 across and 3.75
    // down.
    EXPECT_EQ(ed->Doc.Items()[0], QStringLiteral("{\\pos(500,375)}甲"));
}

} // namespace
