// The commands on a karaoke document laid out in two rows, driven headless
// on a small script: count-down lines inserted at tempo 120, deleted and
// inserted again; the rows swapped and swapped back; the layout taken back
// to plain karaoke lines; the tempo measured from taps.
#include "commands/effects/KaraokeLayoutCommands.h"
#include "commands/effects/KaraokeRecorder.h"
#include "core/MsgBox.h"
#include "core/RegistryRoutines.h"
#include "editor/Editor.h"
#include "editor/FileCommands.h"
#include "editor/TimingToolHost.h"
#include "effects/KaraokeLayout.h"
#include "platform/Registry.h"
#include "script/DialogFields.h"
#include "script/ScriptHead.h"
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

// The fields follow the Format line of the [V4+ Styles] section these bytes are appended to, so
// the order of the two must change together. The font size of 48 is what the starting margins of a
// new layout are checked against further down.
const char* const kStyles =
    "Style: Default,Arial,48,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,2,1,2,30,30,20,1\r\n";
// The two row styles differ in name and in the Alignment field: 1 is bottom left for the upper
// row, 3 is bottom right for the lower one. The count-down test relies on this, as it expects the
// right-aligned line to be skipped.
const char* const kRows =
    "Style: KalaOkUpLine,Arial,48,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,2,1,1,30,30,20,1\r\n"
    "Style: KalaOkDownLine,Arial,48,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,2,1,3,30,30,20,1\r\n";
// An upper-row line from 1:00 with a lead-in of 1.5 s (left-aligned), a
// lower-row line (right-aligned) whose Name field happens to read
// "KalaOkUpLine", and a plain line.
const char* const kEvents =
    "\r\n[Events]\r\n"
    "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n"
    "Dialogue: 1,0:01:00.00,0:01:05.00,KalaOkUpLine,,0000,0000,0000,,{\\K150\\K50}一{\\K100}二\r\n"
    "Dialogue: 2,0:01:03.00,0:01:08.00,KalaOkDownLine,KalaOkUpLine,0000,0000,0000,,{\\K150\\K60}三{\\K90}四\r\n"
    "Dialogue: 0,0:01:10.00,0:01:12.00,Default,,0000,0000,0000,,plain\r\n";

// Stands in for the count-down window. It answers inside the call, before CountDownDialog returns,
// so the command has finished its work by the time Execute comes back and a test can check the
// document at once.
class LayoutHost : public testsupport::ScriptedHost, public TimingToolHost {
public:
    // Empty means the user cancels: Done then gets the query back unchanged together with false.
    // The value stays set after a call, so a later command in the same test gets the same answer.
    std::optional<CountDownQuery> Choice;
    // Copied before Done runs, so it holds what the command proposed and not what the test chose.
    CountDownQuery Opened;
    void CountDownDialog(const CountDownQuery& Q, std::function<void(const CountDownQuery&, bool)> Done) override
    {
        Opened = Q;
        Done(Choice.value_or(Q), Choice.has_value());
    }
};

// Works on a real editor over files written to a temporary folder. A test calls Open first, then
// Select, then runs commands by their action; the checks read the live document or the state
// ExpectReversible hands back.
class KaraokeLayoutCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("tmp"))));
        ed = std::make_unique<ComposedEditor>(dir.filePath(QStringLiteral("tmp")));
        ed->SetHosts(testsupport::HostsOf(host));
    }
    // The ASSERT macros in here leave this helper and not the calling test, so after a failed Open
    // the test body still runs on. It may be called twice in one test: the second file then
    // replaces the document, which the count of 3 at the end confirms.
    void Open(bool WithDefault = true)
    {
        // A file name for each variant, so opening the second one does not overwrite the first.
        const QString file = dir.filePath(WithDefault ? QStringLiteral("song.ass") : QStringLiteral("rows.ass"));
        QByteArray bytes = "[Script Info]\r\nScriptType: v4.00+\r\nPlayResX: 1920\r\nPlayResY: 1080\r\n\r\n"
                           "[V4+ Styles]\r\nFormat: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, "
                           "OutlineColour, BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, "
                           "Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding\r\n";
        if (WithDefault)
            bytes += kStyles;
        bytes += kRows;
        QByteArray events = kEvents;
        // Without a "Default" style no entry names it (reading would make it).
        if (!WithDefault)
            events.replace(",Default,", ",KalaOkUpLine,");
        bytes += events;
        // The byte order mark in front marks the file as UTF-8; the event texts hold Chinese
        // characters.
        ASSERT_TRUE(testsupport::WriteBytes(file, "\xEF\xBB\xBF" + bytes));
        ASSERT_TRUE(OpenSourceFile(*ed, file, 0, 0, -1));
        ASSERT_EQ(ed->Doc.Count(), 3);
    }
    // The first number in Rows becomes the current entry, whatever its place in the document, so
    // Select({1, 0}) selects both and stands on entry 1. Rows must not be empty, because first()
    // needs an element.
    void Select(const QList<int>& Rows)
    {
        ed->Doc.Selection.ClearListBoxSelect();
        for (int r : Rows)
            ed->Doc.Selection.SetSelected(r, true);
        ed->Doc.Selection.SetItemIndex(Rows.first());
    }
    const QStringList& items() const { return ed->Doc.Items(); }
    const QStringList& times() const { return ed->Doc.TimeList(); }
    // F counts the fields of the Events Format line from zero: 0 is Layer, 3 is Style and 4 is
    // Name.
    QString field(int I, int F) const { return GetScriptDialogFiled(ed->Doc.ScriptDialogList()[I], F); }
    // Tempo is in beats a minute and Lead in hundredths of a second, the unit of the \K tags: a
    // Lead of 50 is written as {\K50} and lasts half a second.
    static CountDownQuery Query(int Count, int Tempo, int Lead)
    {
        CountDownQuery q;
        q.Symbol = QStringLiteral("●");
        q.SymbolCount = Count;
        q.MusicBeat = Tempo;
        q.Lead = Lead;
        return q;
    }

    // The order of the members matters. The folder comes first because store is built from its
    // path, and the editor comes last so that it is destroyed before the host it was given and
    // before the folder it works in.
    QTemporaryDir dir;
    RegistryFolderScope store{dir.filePath(QStringLiteral("config"))};
    LayoutHost host;
    std::unique_ptr<Editor> ed;
};

// Follows one line through insertion, deletion and a second insertion, and expects the second
// insertion to end in the same document as the first.
TEST_F(KaraokeLayoutCommandsTest, CountDownAtTempo120EndsWhenTheSingingStarts)
{
    Open();
    Select({0, 1, 2});
    host.Choice = Query(3, 120, 50);
    ScriptedMsgBox boxes;
    const auto after = ExpectReversible(*ed, [&] { ed->Actions.Execute(ActionId::Action_KalaOKCountDown); });
    // The lead-in of 1.5 s on the first line is offered as 150, although the answer given here is
    // 50. No tempo has been set on the document yet, so the dialog opens with 60.
    EXPECT_EQ(host.Opened.Lead, 150) << "the dialog starts from the first lead-in";
    EXPECT_EQ(host.Opened.MusicBeat, 60);
    // The sung line keeps its place in front and its lead-in tag is rewritten from 150 to 50. The
    // count-down lines follow it with one symbol fewer each time, all at the same position, so
    // each one replaces the one before on screen.
    EXPECT_EQ(after.Items, QStringList({"{\\K50\\K50}一{\\K100}二", "{\\pos(30,1009)}●●●", "{\\pos(30,1009)}●●",
                                        "{\\pos(30,1009)}●", "{\\K150\\K60}三{\\K90}四", "plain"}));
    // At tempo 120 a beat lasts 60000 / 120 = 500 ms. The singing starts at 1:00.000 + 1.5 s =
    // 1:01.500 and must stay there, so a lead-in of 0.5 s moves the line's start to 1:01.000.
    // Counting three beats back from 1:01.500 gives starts of 1:00.000, 1:00.500 and 1:01.000.
    EXPECT_EQ(after.TimeList, QStringList({TimeLine("00:01:01,000", "00:01:05,000"), TimeLine("00:01:00,000", "00:01:00,500"),
                                           TimeLine("00:01:00,500", "00:01:01,000"), TimeLine("00:01:01,000", "00:01:01,500"),
                                           TimeLine("00:01:03,000", "00:01:08,000"), TimeLine("00:01:10,000", "00:01:12,000")}));
    // The count-down lines take over the dialogue fields of the sung line, style and layer
    // included, so they belong to the same row.
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(after.ScriptDialogList[i], after.ScriptDialogList[0]) << i;
    EXPECT_EQ(ed->Doc.MusicBeat, 120);
    // The skipped lines (right-aligned, no lead-in) stay selected and are told.
    EXPECT_EQ(ed->Doc.Selection.SelectedIndexes(), QList<int>({4, 5}));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("已在所选行中 1 条")));
    EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("剩余 2 条所选字幕不是")));

    // Deleted: the sung line keeps its new start and lead-in and is selected.
    const auto deleted = ExpectReversible(*ed, [&] { ed->Actions.Execute(ActionId::Action_DelCountDown); });
    EXPECT_EQ(deleted.Items, QStringList({"{\\K50\\K50}一{\\K100}二", "{\\K150\\K60}三{\\K90}四", "plain"}));
    EXPECT_EQ(deleted.TimeList[0], TimeLine("00:01:01,000", "00:01:05,000"));
    // The next insertion works on this selection, which is why there is no Select before it.
    EXPECT_EQ(ed->Doc.Selection.SelectedIndexes(), QList<int>({0}));
    // Inserted again with the same lead: the same document.
    ed->Actions.Execute(ActionId::Action_KalaOKCountDown);
    // Both values now come from the document: the lead-in written by the first insertion and the
    // tempo it stored. As the lead-in is already 50, the start of the line has no need to move
    // again and the count-down falls on the same times.
    EXPECT_EQ(host.Opened.Lead, 50);
    EXPECT_EQ(host.Opened.MusicBeat, 120);
    EXPECT_EQ(testsupport::CaptureState(ed->Doc), after);
}

TEST_F(KaraokeLayoutCommandsTest, ARunOfOneIsACountDownToo)
{
    Open();
    Select({0});
    host.Choice = Query(1, 120, 50);
    ScriptedMsgBox boxes;
    ed->Actions.Execute(ActionId::Action_KalaOKCountDown);
    EXPECT_EQ(items()[1], QStringLiteral("{\\pos(30,1009)}●"));
    // The single line takes the last beat before the singing at 1:01.500, so it starts at 1:01.500
    // - 500 ms.
    EXPECT_EQ(times()[1], TimeLine("00:01:01,000", "00:01:01,500"));
    // Another symbol stored since: the document's own is still found.
    Registry reg;
    ASSERT_TRUE(reg.OpenKey(QString::fromLatin1(KaraokeStypeKey), true));
    ASSERT_TRUE(reg.WriteString(QStringLiteral("Symbol"), QStringLiteral("★")));
    // Deleting depends on recognising the symbol. If the stored setting came first, the ● line
    // would no longer be found once the user had picked ★ for another document.
    EXPECT_EQ(GetSymbol(*ed), QStringLiteral("●"));
    ed->Actions.Execute(ActionId::Action_DelCountDown);
    EXPECT_EQ(ed->Doc.Count(), 3);
    // The box list was started before the insertion, so a count of 1 also shows that a successful
    // deletion brings up no message.
    EXPECT_EQ(boxes.shown().size(), 1u) << "only the insertion's report";
}

// The symbol is the first whole character typed: one outside the basic plane
// is never cut in half, and its lines are found again as count-down lines.
TEST_F(KaraokeLayoutCommandsTest, ACountDownSymbolOutsideTheBasicPlaneStaysWhole)
{
    Open();
    Select({0});
    CountDownQuery q = Query(3, 120, 50);
    // The leading space is skipped and the ♪ after the first character is dropped. The symbol kept
    // is two UTF-16 units long, so taking one unit would leave half a character.
    q.Symbol = U(" 🎵♪");
    host.Choice = q;
    ScriptedMsgBox boxes;
    ed->Actions.Execute(ActionId::Action_KalaOKCountDown);
    EXPECT_EQ(items().mid(1, 3), QStringList({U("{\\pos(30,1009)}🎵🎵🎵"), U("{\\pos(30,1009)}🎵🎵"),
                                             U("{\\pos(30,1009)}🎵")}));
    // The setting stores the cleaned symbol and not the text as typed.
    EXPECT_EQ(RegReadStr(QString::fromLatin1(KaraokeStypeKey), QStringLiteral("Symbol"), QString()), U("🎵"));
    EXPECT_EQ(GetSymbol(*ed), U("🎵"));
    ed->Actions.Execute(ActionId::Action_DelCountDown);
    // Two of the three count-down lines repeat the symbol, so finding them means comparing whole
    // characters. The first line keeps the new lead-in of 50, as deletion does not bring back the
    // old 150.
    EXPECT_EQ(items(), QStringList({"{\\K50\\K50}一{\\K100}二", "{\\K150\\K60}三{\\K90}四", "plain"}));
}

TEST_F(KaraokeLayoutCommandsTest, CountDownRefusedWhereItCannotWork)
{
    Open();
    Select({0});
    host.Choice.reset();
    ed->Actions.Execute(ActionId::Action_KalaOKCountDown);
    EXPECT_EQ(ed->Doc.Count(), 3) << "cancelled";
    // No lead-in among the first lines: not a laid-out document.
    ed->Doc.SetItem(0, QStringLiteral("{\\K50}一"));
    ed->Doc.SetItem(1, QStringLiteral("{\\K60}三"));
    ScriptedMsgBox boxes;
    host.Choice = Query(3, 120, 50);
    ed->Actions.Execute(ActionId::Action_KalaOKCountDown);
    EXPECT_EQ(ed->Doc.Count(), 3);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("当前字幕不是已完成整体布局的卡拉OK字幕，不能进行本操作。"));
    // Deletion has a check of its own: it looks for count-down lines and reports that there are
    // none, whatever the state of the layout.
    ed->Actions.Execute(ActionId::Action_DelCountDown);
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[1].text, QStringLiteral("全文中没有卡拉OK演唱提示行！"));
}

TEST_F(KaraokeLayoutCommandsTest, SwapMovesEachLineToTheOtherRowByItsStyleField)
{
    Open();
    Select({0, 1, 2});
    const auto before = testsupport::CaptureState(ed->Doc);
    {
        // The swap asks for confirmation first, and IDOK is the scripted answer. Each run has its
        // own scope, so each gets a fresh answer.
        ScriptedMsgBox boxes({IDOK});
        ExpectReversible(*ed, [&] { ed->Actions.Execute(ActionId::Action_KalaOKSwitchUpDown); });
    }
    EXPECT_EQ(field(0, 3), QStringLiteral("KalaOkDownLine"));
    // The layer moves along with the style: entries of the upper row are on layer 1 and those of
    // the lower row on layer 2.
    EXPECT_EQ(field(0, 0), QStringLiteral("2"));
    EXPECT_EQ(field(1, 3), QStringLiteral("KalaOkUpLine"));
    EXPECT_EQ(field(1, 0), QStringLiteral("1"));
    // This Name field holds the text of a style name on purpose. A swap that searched the whole
    // dialogue line for the name, instead of reading the Style field, would change it too.
    EXPECT_EQ(field(1, 4), QStringLiteral("KalaOkUpLine")) << "the Name field is the user's";
    EXPECT_EQ(field(2, 3), QStringLiteral("Default"));
    {
        ScriptedMsgBox boxes({IDOK});
        ed->Actions.Execute(ActionId::Action_KalaOKSwitchUpDown);
    }
    EXPECT_EQ(testsupport::CaptureState(ed->Doc), before);
    // Cancelled, or nothing in a row selected: no step.
    const int depth = int(ed->Undo.UndoStackList.size());
    {
        ScriptedMsgBox boxes({IDCANCEL});
        ed->Actions.Execute(ActionId::Action_KalaOKSwitchUpDown);
    }
    Select({2});
    {
        // The answer is yes this time, so it is the selection, a plain line in neither row, that
        // leaves nothing to do.
        ScriptedMsgBox boxes({IDOK});
        ed->Actions.Execute(ActionId::Action_KalaOKSwitchUpDown);
    }
    EXPECT_EQ(ed->Undo.UndoStackList.size(), depth);
    EXPECT_EQ(testsupport::CaptureState(ed->Doc), before);
}

TEST_F(KaraokeLayoutCommandsTest, CancelTakesTheLayoutBack)
{
    // Base is the style the lines go back to: Default where the file has one, otherwise the upper
    // row's style.
    const struct {
        bool WithDefault;
        const char* Base;
    } cases[] = {{true, "Default"}, {false, "KalaOkUpLine"}};
    for (const auto& c : cases) {
        Open(c.WithDefault);
        // One entry is selected, yet both rows are expected to change: taking the layout back
        // works on the whole document and leaves the selection as it was.
        Select({1});
        const auto after = ExpectReversible(*ed, [&] { ed->Actions.Execute(ActionId::Action_KalaOkCancel); });
        EXPECT_EQ(after.Items, QStringList({"{\\K50}一{\\K100}二", "{\\K60}三{\\K90}四", "plain"})) << c.Base;
        // Each start gets its lead-in of 1.5 s back: 1:00.000 becomes 1:01.500 and 1:03.000
        // becomes 1:04.500. The ends stay, and so does the plain line, which has no lead-in.
        EXPECT_EQ(after.TimeList, QStringList({TimeLine("00:01:01,500", "00:01:05,000"), TimeLine("00:01:04,500", "00:01:08,000"),
                                               TimeLine("00:01:10,000", "00:01:12,000")}));
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(field(i, 3), QString::fromLatin1(c.Base)) << i;
            EXPECT_EQ(field(i, 0), QStringLiteral("0")) << i;
        }
        EXPECT_EQ(GetScriptStyleRecordIndex(after.ScriptHeadList, QStringLiteral("KalaOkDownLine")), -1);
        // The upper row's style is removed with the lower one unless it has become the base style,
        // because entries still name it then.
        EXPECT_EQ(GetScriptStyleRecordIndex(after.ScriptHeadList, QStringLiteral("KalaOkUpLine")) >= 0,
                  !c.WithDefault);
        EXPECT_EQ(ed->Doc.Selection.SelectedIndexes(), QList<int>({1}));
        // A second time: not a laid-out document any more.
        ScriptedMsgBox boxes;
        ed->Actions.Execute(ActionId::Action_KalaOkCancel);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("当前字幕文件不是已编辑过整体布局方式的卡拉OK字幕！"));
        EXPECT_EQ(testsupport::CaptureState(ed->Doc), after);
    }
}

// The start a lead-in gives back stops at the end of the day instead of
// wrapping to its start.
TEST_F(KaraokeLayoutCommandsTest, CancelStopsTheStartAtTheEndOfTheDay)
{
    Open();
    ed->Doc.SetTimeLine(0, TimeLine("23:59:59,000", "23:59:59,500"));
    ScriptedMsgBox boxes;
    ed->Actions.Execute(ActionId::Action_KalaOkCancel);
    // 23:59:59.000 plus the lead-in of 1.5 s would be half a second past midnight, so the start is
    // held at the last millisecond of the day. The end is not touched.
    EXPECT_EQ(times()[0], TimeLine("23:59:59,999", "23:59:59,500"));
}

TEST_F(KaraokeLayoutCommandsTest, SilentCancelKeepsTheLeadInTagsForTheNextLayout)
{
    Open();
    ed->Doc.SetItem(1, QStringLiteral("{\\K60}三{\\K90}四")); // no lead-in: left in its row
    const int depth = int(ed->Undo.UndoStackList.size());
    // With false the call adds no undo step and leaves the lead-in tags in the texts, while starts
    // and styles are still set back. An entry without a lead-in is passed over and keeps its row
    // style.
    KalaOkCancel(*ed, false);
    EXPECT_EQ(ed->Undo.UndoStackList.size(), depth);
    EXPECT_EQ(items()[0], QStringLiteral("{\\K150\\K50}一{\\K100}二"));
    EXPECT_EQ(times()[0], TimeLine("00:01:01,500", "00:01:05,000"));
    EXPECT_EQ(field(0, 3), QStringLiteral("Default"));
    EXPECT_EQ(field(1, 3), QStringLiteral("KalaOkDownLine"));
    EXPECT_EQ(ed->Doc.Selection.SelectedIndexes(), QList<int>({0}));
}

TEST_F(KaraokeLayoutCommandsTest, TempoFromTaps)
{
    Open();
    host.PlayerOpen = true;
    BeatTapper t(*ed);
    t.BeatMax = 10;
    // The arming tap is not part of the measurement. Its time of 0 lies a full second before the
    // next tap and would pull the result below 120 if it counted.
    EXPECT_FALSE(t.Tap(false, 0)); // arms: the film goes to the current entry
    EXPECT_TRUE(t.Testing);
    // 12 taps half a second apart: the first starts the clock, the 12th
    // ends it; 11 intervals give 120 beats a minute.
    for (int k = 0; k < 11; ++k)
        EXPECT_FALSE(t.Tap(false, 1000 + 500 * k)) << k;
    // The tap that starts the clock leaves the count at 0 and each later one adds 1, so eleven
    // taps give 10. That equals BeatMax, and it takes one more tap to end the measurement: 11
    // intervals in 5500 ms are 120 beats a minute.
    EXPECT_EQ(t.BeatCount, 10);
    EXPECT_TRUE(t.Tap(false, 1000 + 500 * 11));
    EXPECT_EQ(t.Bpm, 120);
    // A count of -1 means that nothing is being measured; 0 already means that the clock runs.
    EXPECT_EQ(t.BeatCount, -1);
    EXPECT_FALSE(t.Testing);
    EXPECT_EQ(t.Caption(), QStringLiteral("当前歌曲每分钟节拍数为：120"));
    // A right tap cancels a measurement.
    t.Tap(false, 0);
    t.Tap(false, 100);
    EXPECT_EQ(t.BeatCount, 0);
    t.Tap(true, 200);
    EXPECT_EQ(t.BeatCount, -1);
    EXPECT_FALSE(t.Testing);
}

TEST_F(KaraokeLayoutCommandsTest, LayoutAppliesInOneStepReadsBackAndDoesNotDrift)
{
    const QString file = dir.filePath(QStringLiteral("plain.ass"));
    ASSERT_TRUE(testsupport::WriteBytes(
        file, QByteArray("\xEF\xBB\xBF[Script Info]\r\nScriptType: v4.00+\r\nPlayResX: 1920\r\nPlayResY: 1080\r\n\r\n"
                         "[V4+ Styles]\r\nFormat: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, "
                         "OutlineColour, BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, "
                         "Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding\r\n") +
                  kStyles +
                  "\r\n[Events]\r\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n"
                  "Dialogue: 0,0:00:10.00,0:00:14.00,Default,,0000,0000,0000,,{\\K50}a{\\K80}b\r\n"
                  "Dialogue: 0,0:00:12.00,0:00:16.00,Default,,0000,0000,0000,,{\\K60}c\r\n"
                  "Dialogue: 0,0:00:17.00,0:00:20.00,Default,,0000,0000,0000,,{\\K70}d\r\n"));
    ASSERT_TRUE(OpenSourceFile(*ed, file, 0, 0, -1));
    Select({0});
    // Puts one step on the undo stack before the session opens, so that the bound the session sets
    // there can be seen: UndoEOF becomes 1 and goes back to -1 when the session is destroyed.
    ed->UndoCommand(QStringLiteral("earlier"), kUndoSnapshot, UndoItemKind::Snapshot);
    auto session = std::make_unique<KaraokeLayoutSession>(*ed);
    EXPECT_TRUE(session->NewLayout);
    EXPECT_EQ(session->Caption(), QStringLiteral("设置Karaoke字幕整体布局方式"));
    EXPECT_EQ(session->Layout.UpMargin, (TKalaOKMargin{100, 100, 124, 2})) << "a 48-pixel style";
    EXPECT_EQ(session->Layout.DownMargin, (TKalaOKMargin{100, 100, 60, 8}));
    EXPECT_EQ(ed->Undo.UndoEOF, 1);
    // A rule amount that is no whole number of centiseconds.
    session->Layout.BeforTime = 1505;
    const auto once = ExpectReversible(*ed, [&] { session->Apply(); });
    EXPECT_EQ(once.Items, QStringList({"{\\K300\\K50}a{\\K80}b", "{\\K150\\K60}c", "{\\K150\\K70}d"}));
    // The first line is moved by FirstTime, 3000 ms, from 10.000 to 7.000. The other two are moved
    // by the shortened 1500 ms: 12.000 to 10.500 and 17.000 to 15.500.
    EXPECT_EQ(once.TimeList, QStringList({TimeLine("00:00:07,000", "00:00:14,000"), TimeLine("00:00:10,500", "00:00:16,000"),
                                          TimeLine("00:00:15,500", "00:00:20,000")}));
    EXPECT_EQ(field(0, 3), QStringLiteral("KalaOkUpLine"));
    EXPECT_EQ(field(1, 3), QStringLiteral("KalaOkDownLine"));
    EXPECT_EQ(field(1, 0), QStringLiteral("2"));
    EXPECT_GE(GetScriptStyleRecordIndex(once.ScriptHeadList, QStringLiteral("KalaOkDownLine")), 0);
    // Applied again: the starts stay where they were.
    session->Apply();
    EXPECT_EQ(testsupport::CaptureState(ed->Doc), once);
    // The session gives up its bound on the undo steps when it is destroyed, so it has to go
    // before the next one is opened on the same editor.
    session.reset();
    EXPECT_EQ(ed->Undo.UndoEOF, -1);

    // Opened again: the layout read back from the document.
    KaraokeLayoutSession again(*ed);
    EXPECT_FALSE(again.NewLayout);
    EXPECT_EQ(again.Caption(), QStringLiteral("编辑Karaoke字幕整体布局方式"));
    EXPECT_EQ(again.Layout.UpMargin, (TKalaOKMargin{100, 100, 124, 2}));
    EXPECT_EQ(again.Layout.DownMargin, (TKalaOKMargin{100, 100, 60, 8}));
    // Read back from the {\K300} tag of the first line, which stands for 3000 ms.
    EXPECT_EQ(again.Layout.FirstTime, 3000);
}

// A line that starts sooner than its lead-in is shown from 0:00: its lead-in
// tag says what the start was moved by, and taking the layout back gives
// the document as it was.
TEST_F(KaraokeLayoutCommandsTest, LeadInOfAnEarlyLineIsTheShiftItGot)
{
    const QString file = dir.filePath(QStringLiteral("early.ass"));
    ASSERT_TRUE(testsupport::WriteBytes(
        file, QByteArray("\xEF\xBB\xBF[Script Info]\r\nScriptType: v4.00+\r\nPlayResX: 1920\r\nPlayResY: 1080\r\n\r\n"
                         "[V4+ Styles]\r\nFormat: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, "
                         "OutlineColour, BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, "
                         "Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding\r\n") +
                  kStyles +
                  "\r\n[Events]\r\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n"
                  "Dialogue: 0,0:00:02.00,0:00:04.00,Default,,0000,0000,0000,,{\\K50}a{\\K80}b\r\n"
                  "Dialogue: 0,0:00:03.00,0:00:06.00,Default,,0000,0000,0000,,{\\K60}c\r\n"));
    ASSERT_TRUE(OpenSourceFile(*ed, file, 0, 0, -1));
    Select({0});
    const testsupport::DocumentState before = testsupport::CaptureState(ed->Doc);
    auto session = std::make_unique<KaraokeLayoutSession>(*ed);
    ASSERT_EQ(session->Layout.FirstTime, 3000);
    session->Apply();
    session.reset();
    // The line starts at 2.000 and FirstTime asks for 3000 ms, but the start can move by 2000 ms
    // at most. The tag therefore says 200 and not 300; with 300, taking the layout back would put
    // the start at 3.000.
    EXPECT_EQ(items()[0], QStringLiteral("{\\K200\\K50}a{\\K80}b"));
    EXPECT_EQ(times()[0], TimeLine("00:00:00,000", "00:00:04,000"));
    Select({0});
    ed->Actions.Execute(ActionId::Action_KalaOkCancel);
    // The captured state covers texts, times, dialogue fields and the script head, so the row
    // styles the layout added must be gone again as well.
    EXPECT_EQ(testsupport::CaptureState(ed->Doc), before);
}

} // namespace
