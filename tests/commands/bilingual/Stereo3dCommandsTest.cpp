// The 3D commands on a small 1920 x 1080 script: made side-by-side, its
// format and depth changed, a pair moved, made flat again; run as a batch
// step, recorded, and given a step's defaults.
#include "commands/batch/BatchSteps.h"
#include "commands/bilingual/Stereo3dCommands.h"
#include "commands/edit/EntryTextApply.h"
#include "core/MsgBox.h"
#include "core/RegistryRoutines.h"
#include "editor/Editor.h"
#include "editor/TimingToolHost.h"
#include "core/EntryText.h"
#include "effects/Stereo3dLine.h"
#include "script/TagFolding.h"
#include "shell/Composition.h"

#include "common/ReversibleCommand.h"
#include "common/ScriptedHost.h"
#include "common/TestSupport.h"
#include "common/TestText.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using testsupport::ExpectReversible;
using testsupport::ScriptedMsgBox;

const QStringList kFlat = {"Hello", "{\\pos(300,200)}Moved", "{\\fscx80}Hi"};

QString Stereo3dLine(int Second)
{
    return QStringLiteral("00:00:0%1,000 --> 00:00:0%1,500").arg(Second);
}

// The dialog as a user answers it: the format item and the depth text, OK
// (with the batch defaults it leaves) or Cancel.
struct Answer {
    int FormatItem = 0;
    QString Depth;
    bool Ok = true;
};

class Host : public testsupport::ScriptedHost, public TimingToolHost {
public:
    Editor* ed = nullptr;
    std::optional<Stereo3dDialogState> Opened;
    Answer Reply;
    void Stereo3dDialog(const Stereo3dDialogState& S,
                        std::function<void(int, int, const QString&)> Done) override
    {
        Opened = S;
        const int ret = Reply.Ok ? Stereo3dOk(*ed, S, Reply.FormatItem, Reply.Depth,
                                              int(S.DepthItems.indexOf(Reply.Depth)))
                                 : 2;
        Done(ret, Reply.FormatItem, Reply.Depth);
    }
};

class Stereo3dCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("tmp"))));
        ed = std::make_unique<ComposedEditor>(dir.filePath(QStringLiteral("tmp")));
        ed->SetHosts(testsupport::HostsOf(host));
        host.ed = ed.get();
        ed->Doc.SubTitleFileProperties.Subtitles = SubtitleKind::Ass;
        ed->Doc.SetScriptHeadList(
            {"[Script Info]", "ScriptType: v4.00+", "PlayResX: 1920", "PlayResY: 1080", "", "[V4+ Styles]",
             "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, "
             "Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, "
             "Alignment, MarginL, MarginR, MarginV, Encoding",
             "Style: Default,Arial,48,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,2,1,2,30,"
             "30,20,1"});
    }
    void Load(const QStringList& Texts, const QStringList& Times)
    {
        ASSERT_TRUE(ed->Doc.SetEntries(Texts, Times, QStringList(Texts.size(), kDialoguePrefix)));
        ed->Doc.Selection.SetItemIndex(0);
        ed->Doc.Selection.SetSelected(0, true);
    }
    void LoadFlat() { Load(kFlat, {Stereo3dLine(1), Stereo3dLine(2), Stereo3dLine(3)}); }
    void Run(ActionId Id) { ASSERT_TRUE(ed->Actions.Execute(Id)); }
    QString undoTitle() const { return ed->Undo.UndoHint(false); }

    QTemporaryDir dir;
    RegistryFolderScope store{dir.filePath(QStringLiteral("config"))};
    Host host;
    std::unique_ptr<Editor> ed;
};

TEST_F(Stereo3dCommandsTest, MadeSideBySideThenTopBottomThenFlatAgain)
{
    LoadFlat();
    ScriptedMsgBox boxes;
    host.Reply = {0, QStringLiteral("10")};
    const auto made = ExpectReversible(*ed, [&] { Run(ActionId::Action_3DSub); });
    ASSERT_TRUE(host.Opened);
    EXPECT_EQ(host.Opened->Caption, QStringLiteral("3D电影字幕生成"));
    EXPECT_EQ(host.Opened->W, 1920);
    EXPECT_EQ(host.Opened->H, 1080);
    // The choices scale with the width; the batch depth (2) picks "10".
    EXPECT_EQ(host.Opened->DepthItems.first(), QStringLiteral("-45"));
    EXPECT_EQ(host.Opened->DepthItems[10], QStringLiteral("5"));
    EXPECT_EQ(host.Opened->DepthText, QStringLiteral("10"));
    EXPECT_EQ(made.Items, QStringList({"{\\pos(485,1060)\\fscx50}Hello", "{\\fscx50\\pos(155,200)}Moved",
                                       "{\\pos(485,1060)\\fscx40}Hi", "{\\pos(1435,1060)\\fscx50}Hello",
                                       "{\\fscx50\\pos(1105,200)}Moved", "{\\pos(1435,1060)\\fscx40}Hi"}));
    EXPECT_EQ(made.TimeList, QStringList({Stereo3dLine(1), Stereo3dLine(2), Stereo3dLine(3), Stereo3dLine(1), Stereo3dLine(2), Stereo3dLine(3)}));
    EXPECT_EQ(undoTitle(), QStringLiteral("撤销 生成3D字幕"));
    const T3dSubtitle status = Get3dSubtitleStatus(ed->Doc);
    EXPECT_TRUE(status.Is3D && status.Frame);
    EXPECT_EQ(status.Depth, 10);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("当前字幕已制作成为3D字幕文件！"));

    host.Reply = {1, QStringLiteral("10")};
    const auto remade = ExpectReversible(*ed, [&] { Run(ActionId::Action_3DSub); });
    EXPECT_EQ(host.Opened->Caption, QStringLiteral("3D电影字幕编辑"));
    EXPECT_EQ(host.Opened->FormatItem, 0);
    EXPECT_EQ(undoTitle(), QStringLiteral("撤销 改变3D字幕格式"));
    EXPECT_EQ(remade.Items[1], QStringLiteral("{\\fscy50\\pos(305,100)}Moved"));
    EXPECT_EQ(remade.Items[4], QStringLiteral("{\\fscy50\\pos(295,640)}Moved"));
    EXPECT_FALSE(Get3dSubtitleStatus(ed->Doc).Frame);
    EXPECT_EQ(RegReadInt(Stereo3dKey(), QStringLiteral("Array"), -1), 1);

    const auto flat = ExpectReversible(*ed, [&] { Run(ActionId::Action_2DSub); });
    EXPECT_EQ(flat.Items, kFlat);
    EXPECT_EQ(flat.TimeList, QStringList({Stereo3dLine(1), Stereo3dLine(2), Stereo3dLine(3)}));
    EXPECT_EQ(undoTitle(), QStringLiteral("撤销 还原为2D字幕"));
    EXPECT_EQ(boxes.shown().back().text, QStringLiteral("当前字幕已还原为2D字幕文件！"));

    // A flat document is refused.
    Run(ActionId::Action_2DSub);
    EXPECT_EQ(boxes.shown().back().text, QStringLiteral("当前字幕不是3D字幕文件！"));
    EXPECT_EQ(ed->Doc.Items(), kFlat);
}

// A double-entry bilingual pair becomes one entry before it is doubled.
TEST_F(Stereo3dCommandsTest, BilingualPairsAreMergedFirst)
{
    Load({"Hello", "你好"}, {Stereo3dLine(1), Stereo3dLine(1)});
    ScriptedMsgBox boxes;
    host.Reply = {0, QStringLiteral("10")};
    const auto made = ExpectReversible(*ed, [&] { Run(ActionId::Action_3DSub); });
    ASSERT_EQ(made.Items.size(), 2);
    EXPECT_TRUE(made.Items[0].contains(QStringLiteral("Hello")) && made.Items[0].contains(QStringLiteral("你好")))
        << made.Items[0].toStdString();
    int partner = 0;
    EXPECT_TRUE(Is3dLine(ed->Doc, partner).Is3D);
    EXPECT_EQ(partner, 1);
}

// Comment lines keep their places: those among the flat lines stay before
// the entry they stood before, the one after the last entry stays after the
// copies; each copy keeps its entry's time line and dialogue prefix.
TEST_F(Stereo3dCommandsTest, OtherEventLinesKeepTheirPlaces)
{
    LoadFlat();
    const QString sign = QStringLiteral("Dialogue: 0,0:00:00.00,0:00:00.00,Sign,,0010,0000,0000,");
    ed->Doc.SetScriptDialog(1, sign);
    const QStringList comments = {"Comment: 0,0:00:00.00,0:00:00.00,Default,,0,0,0,,first",
                                  "Comment: 0,0:00:00.00,0:00:00.00,Default,,0,0,0,,middle",
                                  "Comment: 0,0:00:00.00,0:00:00.00,Default,,0,0,0,,last"};
    ed->Doc.SetOtherEventsList(comments, {0, 2, 3});
    ScriptedMsgBox boxes;
    host.Reply = {0, QStringLiteral("10")};
    Run(ActionId::Action_3DSub);
    ASSERT_EQ(ed->Doc.Count(), 6);
    EXPECT_EQ(ed->Doc.OtherEventsList(), comments);
    EXPECT_EQ(ed->Doc.OtherEventsPlaces(), QList<int>({0, 2, 6}));
    EXPECT_EQ(ed->Doc.ScriptDialogList(),
              QStringList({kDialoguePrefix, sign, kDialoguePrefix, kDialoguePrefix, sign, kDialoguePrefix}));
    EXPECT_EQ(ed->Doc.TimeList()[4], Stereo3dLine(2));
}

TEST_F(Stereo3dCommandsTest, DepthChangeMovesEveryPairAndCancelDoesNothing)
{
    Load({"{\\fscx50\\pos(485,1060)}a", "{\\fscx50\\pos(1435,1060)}a"}, {Stereo3dLine(1), Stereo3dLine(1)});
    ScriptedMsgBox boxes;
    host.Reply = {0, QStringLiteral("20"), false};
    Run(ActionId::Action_3DSub);
    EXPECT_EQ(ed->Doc.Items()[0], QStringLiteral("{\\fscx50\\pos(485,1060)}a"));
    EXPECT_TRUE(boxes.shown().empty());

    host.Reply = {0, QStringLiteral("20")};
    const auto after = ExpectReversible(*ed, [&] { Run(ActionId::Action_3DSub); });
    EXPECT_EQ(after.Items, QStringList({"{\\fscx50\\pos(490,1060)}a", "{\\fscx50\\pos(1430,1060)}a"}));
    EXPECT_EQ(undoTitle(), QStringLiteral("撤销 改变3D字幕景深"));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("当前3D字幕的景深已设置为：20"));
    // The choice becomes the batch depth: item 13 of the list reads 20.
    EXPECT_EQ(ed->Settings.BatchDepthIndex, 4);
}

// Entries without a partner are flat lines already: they stay as they are.
TEST_F(Stereo3dCommandsTest, AMixedDocumentRevertsWithoutLosingItsFlatLines)
{
    Load({"{\\fscx50\\pos(485,1060)}a", "Flat", "{\\fscx50}Half alone", "{\\fscx50\\pos(1435,1060)}a"},
         {Stereo3dLine(1), Stereo3dLine(2), Stereo3dLine(3), Stereo3dLine(1)});
    ScriptedMsgBox boxes;
    const auto after = ExpectReversible(*ed, [&] { Run(ActionId::Action_2DSub); });
    EXPECT_EQ(after.Items, QStringList({"a", "Flat", "{\\fscx50}Half alone"}));
    EXPECT_EQ(after.TimeList, QStringList({Stereo3dLine(1), Stereo3dLine(2), Stereo3dLine(3)}));
}

// Every bilingual command keeps a 3D bilingual pair a pair: both copies
// stay halved and placed, so making the document flat again leaves one
// entry per time with the language order or the part the command left.
TEST_F(Stereo3dCommandsTest, BilingualCommandsKeepThreeDPairs)
{
    const struct {
        const char* name;
        ActionId id;
        QStringList flat; // the plain texts once flat again
    } cases[] = {
        {"clear Chinese", ActionId::Action_ClearSelCn, {"Hello", "Goodbye"}},
        {"clear foreign", ActionId::Action_ClearSelEn, {QString::fromUtf8("你好"), QString::fromUtf8("再见")}},
        {"foreign on top", ActionId::Action_SetEnUp,
         {QString::fromUtf8("Hello\\N你好"), QString::fromUtf8("Goodbye\\N再见")}},
        {"swap", ActionId::Action_SwapLanguage,
         {QString::fromUtf8("Hello\\N你好"), QString::fromUtf8("Goodbye\\N再见")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load({QString::fromUtf8("你好\\NHello"), QString::fromUtf8("再见\\NGoodbye")}, {Stereo3dLine(1), Stereo3dLine(2)});
        ScriptedMsgBox boxes;
        host.Reply = {0, QStringLiteral("10")};
        Run(ActionId::Action_3DSub);
        ASSERT_EQ(ed->Doc.Count(), 4);
        for (int i = 0; i < ed->Doc.Count(); ++i)
            ed->Doc.Selection.SetSelected(i, true);
        Run(c.id);
        for (int i = 0; i < ed->Doc.Count(); ++i) {
            int partner = i;
            EXPECT_TRUE(Is3dLine(ed->Doc, partner).Is3D) << ed->Doc.Items()[i].toStdString();
            // The halving is not undone by a reset after it.
            const QString text = ed->Doc.Items()[i];
            const qsizetype reset = text.lastIndexOf(QLatin1String("\\r"));
            EXPECT_TRUE(reset < 0 || text.indexOf(QLatin1String("\\fscx50"), reset) > reset) << text.toStdString();
        }
        Run(ActionId::Action_2DSub);
        ASSERT_EQ(ed->Doc.Count(), 2) << ed->Doc.Items().join(QLatin1Char('|')).toStdString();
        QStringList plain;
        for (const QString& t : ed->Doc.Items())
            plain << StripTags(t);
        EXPECT_EQ(plain, c.flat);
    }
}

// Backslashes of the visible text are no codes: in either format every
// copy shows its line's text, every pair is found, and reverting gives the
// lines back as they were.
TEST_F(Stereo3dCommandsTest, VisibleBackslashesSurviveMakingAndReverting)
{
    const QStringList flat = {"a\\r\\x{\\b1}b", "C:\\move(1,2,3,4)\\pos{\\i1}y", "{\\b1}x{\\r}y\\r\\z"};
    for (int format : {0, 1}) {
        SCOPED_TRACE(format);
        Load(flat, {Stereo3dLine(1), Stereo3dLine(2), Stereo3dLine(3)});
        ScriptedMsgBox boxes;
        host.Reply = {format, QStringLiteral("10")};
        Run(ActionId::Action_3DSub);
        ASSERT_EQ(ed->Doc.Count(), 6);
        for (int i = 0; i < ed->Doc.Count(); ++i) {
            const QString copy = ed->Doc.Items()[i];
            EXPECT_EQ(StripTags(copy), StripTags(flat[i % 3])) << copy.toStdString();
            int partner = i;
            EXPECT_TRUE(Is3dLine(ed->Doc, partner).Is3D) << copy.toStdString();
        }
        const auto back = ExpectReversible(*ed, [&] { Run(ActionId::Action_2DSub); });
        EXPECT_EQ(back.Items, flat);
    }
}

// An edit of one copy reaches the other moved into its half: its codes move,
// the same letters of the visible text stay as typed.
TEST_F(Stereo3dCommandsTest, AnEditedCopyGivesItsPartnerTheVisibleTextAsTyped)
{
    Load({"Hello"}, {Stereo3dLine(1)});
    ScriptedMsgBox boxes;
    host.Reply = {0, QStringLiteral("10")};
    Run(ActionId::Action_3DSub);
    ASSERT_EQ(ed->Doc.Items(), QStringList({"{\\pos(485,1060)\\fscx50}Hello", "{\\pos(1435,1060)\\fscx50}Hello"}));
    ASSERT_TRUE(EditorApplly(*ed, 0, U(R"({\pos(485,1060)\fscx50}C:\pos(1,2)\move(1,2,3,4){\clip(1,2,3,4)}x)"), true,
                             FoldList()));
    EXPECT_EQ(ed->Doc.Items()[1], U(R"({\pos(1435,1060)\fscx50}C:\pos(1,2)\move(1,2,3,4){\clip(951,2,953,4)}x)"));
}

// A new position moves every line that stood where the pair stood, in any
// case of the code, and its partner's fellows with the partner; lines
// elsewhere and a position written in the shown text stay.
TEST_F(Stereo3dCommandsTest, APositionApplyMovesEveryLineThatStoodWhereThePairStood)
{
    const QString shown = QStringLiteral("{\\fscx50\\pos(300,1060)}d \\pos(485,1060)");
    const QString shownRight = QStringLiteral("{\\fscx50\\pos(1250,1060)}d \\pos(485,1060)");
    Load({"{\\fscx50\\pos(485,1060)}a", "{\\fscx50\\pos(485,1060)}b", "{\\fscx50\\POS(485,1060)}c", shown,
          "{\\fscx50\\pos(1435,1060)}a", "{\\fscx50\\pos(1435,1060)}b", "{\\fscx50\\Pos(1435,1060)}c", shownRight},
         {Stereo3dLine(1), Stereo3dLine(2), Stereo3dLine(3), Stereo3dLine(4), Stereo3dLine(1), Stereo3dLine(2),
          Stereo3dLine(3), Stereo3dLine(4)});
    const Stereo3dDialogState s = Open3DSub(*ed);
    ASSERT_TRUE(s.Editing);
    EXPECT_EQ(GetScreenPos(*ed), QStringList({"485", "1060"}));
    const auto after = ExpectReversible(
        *ed, [&] { EXPECT_TRUE(Apply3DPos(*ed, s, 0, QStringLiteral("10"), QStringLiteral("500"), QStringLiteral("1060"))); });
    EXPECT_EQ(after.Items, QStringList({"{\\fscx50\\pos(500,1060)}a", "{\\fscx50\\pos(500,1060)}b",
                                        "{\\fscx50\\pos(500,1060)}c", shown, "{\\fscx50\\pos(1450,1060)}a",
                                        "{\\fscx50\\pos(1450,1060)}b", "{\\fscx50\\pos(1450,1060)}c", shownRight}));
    EXPECT_EQ(undoTitle(), QStringLiteral("撤销 改变3D字幕位置"));
    EXPECT_EQ(ed->Doc.Selection.ItemIndex(), 0);
    // A depth or format about to change takes no position.
    EXPECT_FALSE(Apply3DPos(*ed, s, 1, QStringLiteral("10"), QStringLiteral("1"), QStringLiteral("2")));
    EXPECT_FALSE(Apply3DPos(*ed, s, 0, QStringLiteral("15"), QStringLiteral("1"), QStringLiteral("2")));
}

TEST_F(Stereo3dCommandsTest, BatchStepsRecordNothingUseTheDefaultsAndSetThem)
{
    LoadFlat();
    // Recording leaves no parameter text and opens nothing.
    EXPECT_EQ(RecordBatchStep(*ed, QStringLiteral("Action_3DSub"), QStringLiteral("[1]")), QString());
    EXPECT_FALSE(ed->BatchCtx.SaveBatchCmd);
    EXPECT_FALSE(host.Opened);
    EXPECT_EQ(ed->Doc.Items(), kFlat);

    // Setting the defaults shows the unscaled list; OK changes the defaults
    // and does no work.
    host.Reply = {1, QStringLiteral("-3")};
    ASSERT_TRUE(SetBatchStepDefaults(*ed, QStringLiteral("Action_3DSub"), QStringLiteral("[1]")));
    ASSERT_TRUE(host.Opened);
    EXPECT_EQ(host.Opened->W, 384);
    EXPECT_EQ(host.Opened->DepthText, QStringLiteral("2"));
    EXPECT_FALSE(ed->Settings.BatchFrame);
    EXPECT_EQ(ed->Settings.BatchDepthIndex, -3);
    EXPECT_EQ(ed->Doc.Items(), kFlat);

    // A run converts with them silently: top-bottom, the item that reads -15 at 1920.
    host.Opened.reset();
    ed->SetBatch(true);
    ASSERT_TRUE(ExecuteBatchStep(*ed, QStringLiteral("Action_3DSub"), QString(), false));
    ed->SetBatch(false);
    EXPECT_FALSE(host.Opened);
    EXPECT_EQ(ed->Doc.Items()[0], QStringLiteral("{\\pos(952.5,530)\\fscy50}Hello"));
    const T3dSubtitle status = Get3dSubtitleStatus(ed->Doc);
    EXPECT_TRUE(status.Is3D);
    EXPECT_FALSE(status.Frame);
    EXPECT_EQ(status.Depth, -15);
    EXPECT_TRUE(ed->BatchCtx.MsgBoxList.contains(QStringLiteral("信息：当前字幕已制作成为3D字幕文件！")));
}

} // namespace
