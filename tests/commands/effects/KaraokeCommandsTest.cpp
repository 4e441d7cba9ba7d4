// The karaoke commands driven headless: the recorder on a stand-in player
// whose position the test sets, the play-line calibration, the fill style
// and the lead-in, each with its undo steps and stored settings.
#include "commands/effects/KaraokeCommands.h"
#include "commands/effects/KaraokeRecorder.h"
#include "commands/time/TimesInput.h"
#include "core/MsgBox.h"
#include "core/RegistryRoutines.h"
#include "core/TimeCode.h"
#include "editor/Editor.h"
#include "editor/PlayerControl.h"
#include "editor/TimingToolHost.h"
#include "platform/Registry.h"
#include "shell/Composition.h"

#include "common/FakePlayer.h"
#include "common/ReversibleCommand.h"
#include "common/ScriptedHost.h"
#include "common/TestSupport.h"
#include "common/TestText.h"

#include <QDir>
#include <optional>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using testsupport::ExpectReversible;
using testsupport::FakePlayer;
using testsupport::ScriptedMsgBox;

class Host : public testsupport::ScriptedHost, public TimingToolHost {
public:
    // The film: OpenFilm succeeds (running Opened at once) when FilmOpens.
    bool FilmOpens = false;
    QStringList FilmsAsked;
    int FilmsClosed = 0;
    bool OpenFilm(const QString& Name, bool, std::function<void()> Opened) override
    {
        FilmsAsked << Name;
        if (FilmOpens && Opened)
            Opened();
        return FilmOpens;
    }
    void CloseFilm() override { ++FilmsClosed; }
    std::unique_ptr<KaraokeRecorder> Recorder;
    void ShowKaraokeRecorder(std::unique_ptr<KaraokeRecorder> R) override { Recorder = std::move(R); }
    // The fill-style window: what it opened with, then the choice made.
    FillStyleQuery Opened;
    std::optional<FillStyleQuery> Choice;
    void FillStyleDialog(const FillStyleQuery& Q, std::function<void(const FillStyleQuery&, bool)> Done) override
    {
        Opened = Q;
        Done(Choice.value_or(Q), Choice.has_value());
    }
    int LeadInShown = -1;
    std::optional<int> LeadIn;
    bool LeadInDialog(int& Value) override
    {
        LeadInShown = Value;
        if (LeadIn)
            Value = *LeadIn;
        return LeadIn.has_value();
    }
};

class KaraokeCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("tmp"))));
        ed = std::make_unique<ComposedEditor>(dir.filePath(QStringLiteral("tmp")));
        ed->SetHosts(testsupport::HostsOf(host));
        host.VideoMenu = true;
    }
    void TearDown() override
    {
        host.Recorder.reset();
        PlayerControlOf(*ed).SetPlayer(nullptr);
        ed.reset();
    }
    void Load(const QStringList& Texts, const QStringList& Times)
    {
        QStringList dialogs;
        for (int i = 0; i < Texts.size(); ++i)
            dialogs << kDialoguePrefix;
        ASSERT_TRUE(ed->Doc.SetEntries(Texts, Times, dialogs));
        ed->Doc.Selection.SetItemIndex(0);
        ed->Doc.Selection.SetSelected(0, true);
    }
    void Select(const QList<int>& Rows)
    {
        ed->Doc.Selection.ClearListBoxSelect();
        for (int r : Rows)
            ed->Doc.Selection.SetSelected(r, true);
        ed->Doc.Selection.SetItemIndex(Rows.first());
    }
    // A stand-in film, paused, attached as the running player.
    void StartFilm()
    {
        film = dir.filePath(QStringLiteral("a.mkv"));
        ASSERT_TRUE(testsupport::WriteBytes(film, "film"));
        player.Film.LengthMs = 60000;
        ASSERT_TRUE(player.OpenPaused(film));
        ed->PlayMedia.StopTimeStr = MsToTimeStr(60000);
        host.PlayerOpen = true;
        PlayerControlOf(*ed).SetPlayer(&player);
    }
    // The player reports (paused) that it stands at Ms.
    void At(int Ms) { PlayerControlOf(*ed).Position.Observe(kPlayStatePaused, Ms); }
    const QString& text(int I) const { return ed->Doc.Items()[I]; }
    static int Key(const char* Name) { return RegReadInt(QString::fromLatin1(KaraokeStypeKey), QString::fromLatin1(Name), -1); }

    QTemporaryDir dir;
    RegistryFolderScope store{dir.filePath(QStringLiteral("config"))};
    Host host;
    FakePlayer player;
    std::unique_ptr<Editor> ed;
    QString film;
};

TEST_F(KaraokeCommandsTest, RecorderStampsThreeSyllablesAndWritesThemInOneStep)
{
    Load({QStringLiteral("abc"), QStringLiteral("{\\K40}d{\\K60}e")},
         {TimeLine("00:00:10,000", "00:00:12,000"), TimeLine("00:00:20,000", "00:00:21,000")});
    StartFilm();
    ASSERT_TRUE(ed->Actions.Execute(ActionId::Action_KalaOk));
    ASSERT_TRUE(host.Recorder);
    KaraokeRecorder& r = *host.Recorder;
    EXPECT_TRUE(r.IsKalaOK);
    EXPECT_EQ(r.Plain(), QStringLiteral("abc"));
    EXPECT_FALSE(ed->Actions.Find(ActionId::Action_TraceTime)->Enabled);
    // Insert at each syllable's end; the last one sets the end stamp, one
    // more stamps nothing.
    for (int ms : {10650, 11000, 11500, 11900}) {
        At(ms);
        r.Action_Mask();
    }
    EXPECT_EQ(r.TimeMaskList, QStringList({"00:00:10,150", "00:00:10,650", "00:00:11,000", "00:00:11,500"}));
    EXPECT_EQ(r.Index, 3);
    const auto after = ExpectReversible(*ed, [&] { r.Action_Save(); });
    EXPECT_EQ(after.Items[0], QStringLiteral("{\\K50}a{\\K35}b{\\K50}c"));
    EXPECT_EQ(ed->Undo.UndoStackList.size(), 1);
    EXPECT_EQ(after.TimeList[0], TimeLine("00:00:10,000", "00:00:12,000"));
    // The film reloads the new line.
    bool reloaded = false;
    for (const auto& c : player.Commands)
        reloaded = reloaded || c.first == ReLoadSubTitlesID;
    EXPECT_TRUE(reloaded);

    // Page Down moves on and drops stamps not applied; the next line loads
    // its syllables.
    At(10300);
    r.Action_Mask();
    r.Action_NextLine();
    EXPECT_EQ(r.KalaOkIndex, 1);
    EXPECT_EQ(ed->Doc.Selection.ItemIndex(), 1);
    EXPECT_EQ(r.TimeMaskList, QStringList({"00:00:20,150", "00:00:20,550", "00:00:21,150"}));
    r.Action_NextLine(); // on the last entry: the same entry again
    EXPECT_EQ(r.KalaOkIndex, 1);
    r.Action_LastLine();
    r.Action_LastLine();
    EXPECT_EQ(r.KalaOkIndex, 0);
    EXPECT_EQ(r.TimeMaskList, QStringList({"00:00:10,150", "00:00:10,650", "00:00:11,000", "00:00:12,150"}));
}

// Enter with no new stamp writes the line's syllables back as they were
// timed: the letters of a <…> tag or a drawing, which the line loses, are
// no syllable's characters.
TEST_F(KaraokeCommandsTest, AnApplyWithoutANewStampKeepsTheTiming)
{
    const struct {
        const char* Text;
        const char* Written;
    } cases[] = {
        {"{\\k100}ab<b>{\\k200}bc", "{\\k100}ab{\\k200}bc"},
        {"{\\k100}a{\\p1}m 0 0 l 9 9{\\p0}{\\k200}m", "{\\k100}a{\\k200}m"},
        {"<i>{\\k100}i</i>{\\k200}i", "{\\k100}i{\\k200}i"},
        {"{\\k100}ab{\\k200}c", "{\\k100}ab{\\k200}c"},
    };
    StartFilm();
    for (const auto& c : cases) {
        Load({U(c.Text)}, {TimeLine("00:00:01,000", "00:00:04,000")});
        ASSERT_TRUE(ed->Actions.Execute(ActionId::Action_KalaOk)) << c.Text;
        host.Recorder->Action_Save();
        EXPECT_EQ(text(0), U(c.Written)) << c.Text;
        host.Recorder.reset();
    }
}

// "仅播放本条字幕" pauses the playing film at the line's end; a film that
// stands (paused, or held at its end) is not watched: no timer runs.
TEST_F(KaraokeCommandsTest, TheOnlyThisLineWatchRunsWhileTheFilmPlays)
{
    Load({QStringLiteral("abc")}, {TimeLine("00:00:00,000", "00:00:00,300")});
    StartFilm();
    ASSERT_TRUE(ed->Actions.Execute(ActionId::Action_KalaOk));
    ASSERT_TRUE(host.Recorder);
    KaraokeRecorder& r = *host.Recorder;
    ASSERT_TRUE(r.OnlyThis);
    const auto timing = [&r] {
        const QList<QTimer*> timers = r.findChildren<QTimer*>();
        return std::any_of(timers.cbegin(), timers.cend(), [](const QTimer* T) { return T->isActive(); });
    };
    r.Pause();
    EXPECT_FALSE(timing());

    r.Play();
    EXPECT_TRUE(timing());
    // The film pauses at the line's end (a busy machine may take long).
    EXPECT_TRUE(QTest::qWaitFor([&] { return player.Paused(); }, 20000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !timing(); }, 20000));

    // Off, nothing is watched while playing either.
    r.SetOnlyThis(false);
    r.Play();
    EXPECT_FALSE(timing());
}

// A character outside the basic plane (two UTF-16 units) is one step of the
// caret and one character of a syllable: the line written holds it whole.
TEST_F(KaraokeCommandsTest, StampingKeepsCharactersOutsideTheBasicPlaneWhole)
{
    const struct {
        const char* Text;
        QList<int> Carets; // after each Insert
        const char* Written;
    } cases[] = {
        {"a😀b", {1, 3, 4}, "{\\K50}a{\\K35}😀{\\K50}b"},
        {"𠮷野家", {2, 3, 4}, "{\\K50}𠮷{\\K35}野{\\K50}家"},
        {"😀😀", {2, 4, 4}, "{\\K50}😀{\\K35}😀"},
    };
    StartFilm();
    for (const auto& c : cases) {
        Load({U(c.Text)}, {TimeLine("00:00:10,000", "00:00:12,000")});
        ASSERT_TRUE(ed->Actions.Execute(ActionId::Action_KalaOk)) << c.Text;
        KaraokeRecorder& r = *host.Recorder;
        QList<int> selected;
        QObject::connect(&r, &KaraokeRecorder::SelectionRequested, [&](int Length) { selected << Length; });
        QList<int> carets;
        for (int ms : {10650, 11000, 11500}) {
            At(ms);
            r.Action_Mask();
            carets << r.Index;
        }
        EXPECT_EQ(carets, c.Carets) << c.Text;
        EXPECT_EQ(selected, c.Carets) << c.Text << ": the sung part is selected";
        r.Action_Save();
        EXPECT_EQ(text(0), U(c.Written)) << c.Text;
        host.Recorder.reset();
    }

    // A click inside the character stamps after it.
    Load({U("a😀b")}, {TimeLine("00:00:10,000", "00:00:12,000")});
    ASSERT_TRUE(ed->Actions.Execute(ActionId::Action_KalaOk));
    KaraokeRecorder& r = *host.Recorder;
    ed->Actions.Find(ActionId::Action_Pause)->Checked = false;
    At(11200);
    r.TextEditClick(2);
    EXPECT_EQ(r.Index, 3);
    r.Action_Save();
    EXPECT_EQ(text(0), U("{\\K105}a😀{\\K95}b"));

    // The line changed under the caret: a character whose first half stayed
    // is a changed character, the caret goes in front of it.
    ed->Doc.SetItem(0, U("a😀xb"));
    At(10650);
    r.Action_Mask();
    At(11000);
    r.Action_Mask();
    ASSERT_EQ(r.Index, 3);
    ed->Doc.SetItem(0, U("a😁b"));
    EXPECT_EQ(r.Index, 1);
}

// The stamps of a line at the end of the day stop there instead of wrapping
// to the day's start, also when the recording starts over.
TEST_F(KaraokeCommandsTest, StampsStopAtTheEndOfTheDay)
{
    Load({QStringLiteral("ab")}, {TimeLine("23:59:59,000", "23:59:59,900")});
    StartFilm();
    ed->PlayMedia.StopTimeStr = QStringLiteral("23:59:59,999"); // a film as long as the day
    ASSERT_TRUE(ed->Actions.Execute(ActionId::Action_KalaOk));
    ASSERT_TRUE(host.Recorder);
    KaraokeRecorder& r = *host.Recorder;
    EXPECT_EQ(r.TimeMaskList, QStringList({"23:59:59,150", "", "23:59:59,999"}));
    r.Action_Start();
    EXPECT_EQ(r.TimeMaskList, QStringList({"23:59:59,150", "", "23:59:59,999"}));
    r.Finish();
}

TEST_F(KaraokeCommandsTest, StampsOutOfOrderNeverGiveANegativeDuration)
{
    Load({QStringLiteral("abc")}, {TimeLine("00:00:10,000", "00:00:12,000")});
    StartFilm();
    ASSERT_TRUE(ed->Actions.Execute(ActionId::Action_KalaOk));
    KaraokeRecorder& r = *host.Recorder;
    // Clicks in the text while playing: the first boundary stamped later
    // than the second.
    ed->Actions.Find(ActionId::Action_Pause)->Checked = false;
    At(11200);
    r.TextEditClick(1);
    At(10800);
    r.TextEditClick(2);
    r.SetKalaOkSubTitle(r.KalaOkIndex);
    EXPECT_EQ(text(0), QStringLiteral("{\\K105}a{\\K0}b{\\K95}c"));
}

// Applying a line never writes a syllable longer than the line: neither from
// a damaged line's numbers nor from a click after the line's end.
TEST_F(KaraokeCommandsTest, ASyllableNeverRunsPastItsLine)
{
    const struct {
        const char* Text;
        int ClickMs; // a click after the first character while playing; 0 for none
        const char* Written;
    } cases[] = {
        {"{\\k999999999}啊{\\k0}哦", 0, "{\\k200}啊{\\k0}哦"},
        {"{\\k99999999999}啊哦", 0, "{\\k200}啊哦"},
        {"abc", 12900, "{\\k200}a{\\k0}bc"}, // in the fill style the cases before left
    };
    StartFilm();
    for (const auto& c : cases) {
        Load({U(c.Text)}, {TimeLine("00:00:10,000", "00:00:12,000")});
        ASSERT_TRUE(ed->Actions.Execute(ActionId::Action_KalaOk)) << c.Text;
        KaraokeRecorder& r = *host.Recorder;
        if (c.ClickMs) {
            ed->Actions.Find(ActionId::Action_Pause)->Checked = false;
            At(c.ClickMs);
            r.TextEditClick(1);
        }
        r.Action_Save();
        EXPECT_EQ(text(0), U(c.Written)) << c.Text;
        host.Recorder.reset();
    }
}

// While the recorder is open its entry may change (what was typed in the
// entry editor lands, an undo) and entries may come and go: the recorder
// shows and writes its entry as it stands, its stamps kept on the
// characters that stayed.
TEST_F(KaraokeCommandsTest, RecorderFollowsItsEntryWhileOpen)
{
    Load({QStringLiteral("abc"), QStringLiteral("two"), QStringLiteral("three")},
         {TimeLine("00:00:10,000", "00:00:12,000"), TimeLine("00:00:20,000", "00:00:21,000"),
          TimeLine("00:00:30,000", "00:00:31,000")});
    StartFilm();
    ASSERT_TRUE(ed->Actions.Execute(ActionId::Action_KalaOk));
    KaraokeRecorder& r = *host.Recorder;
    int changed = 0;
    QObject::connect(&r, &KaraokeRecorder::Changed, [&] { ++changed; });
    for (int ms : {10650, 11000}) {
        At(ms);
        r.Action_Mask();
    }
    changed = 0;
    ed->Doc.SetItem(0, QStringLiteral("abcXY"));
    EXPECT_EQ(r.Plain(), QStringLiteral("abcXY"));
    EXPECT_EQ(changed, 1) << "the window shows the new line";
    EXPECT_EQ(r.Index, 2);
    r.Action_Save();
    EXPECT_EQ(text(0), QStringLiteral("{\\K50}a{\\K35}b{\\K115}cXY"));

    // Entries inserted and removed before it: it stays on its entry.
    ed->Doc.InsertEntry(0, QStringLiteral("new"), TimeLine("00:00:01,000", "00:00:02,000"), kDialoguePrefix);
    EXPECT_EQ(r.KalaOkIndex, 1);
    r.Action_Save();
    EXPECT_EQ(text(0), QStringLiteral("new"));
    EXPECT_EQ(text(1), QStringLiteral("{\\K50}a{\\K35}b{\\K115}cXY"));
    ASSERT_TRUE(ed->Doc.DeleteEntriesAt({0, 2}));
    EXPECT_EQ(r.KalaOkIndex, 0);
    // Its entry gone: the line at its place, as it stands.
    ASSERT_TRUE(ed->Doc.DeleteEntry(0));
    EXPECT_EQ(r.KalaOkIndex, 0);
    EXPECT_EQ(r.Plain(), QStringLiteral("three"));
    EXPECT_EQ(r.TimeMaskList, QStringList({"00:00:30,150", "", "", "", "", "00:00:31,150"}));
}

TEST_F(KaraokeCommandsTest, AdjustedLineIsRetimedFirstAsAStepOfItsOwn)
{
    Load({QStringLiteral("{\\k50}a{\\k150}b")}, {TimeLine("00:00:10,000", "00:00:12,000")});
    StartFilm();
    ASSERT_TRUE(ed->Actions.Execute(ActionId::Action_KalaOk));
    KaraokeRecorder& r = *host.Recorder;
    // With the lock the end follows the start.
    r.LockTime = true;
    r.SetFrom(300);
    EXPECT_EQ(r.To(), 300);
    r.LockTime = false;
    r.SetTo(-200);
    EXPECT_EQ(r.From(), 300);
    r.Action_Save();
    EXPECT_EQ(ed->Doc.TimeList()[0], TimeLine("00:00:10,300", "00:00:11,800"));
    // The inner stamps went with the new times: one syllable over the line.
    EXPECT_EQ(text(0), QStringLiteral("{\\k150}ab"));
    EXPECT_EQ(r.From(), 0);
    EXPECT_EQ(r.To(), 0);
    // Two steps: the text, then the times.
    ASSERT_TRUE(ed->Actions.Execute(ActionId::Action_Undo));
    EXPECT_EQ(text(0), QStringLiteral("{\\k50}a{\\k150}b"));
    EXPECT_EQ(ed->Doc.TimeList()[0], TimeLine("00:00:10,300", "00:00:11,800"));
    ASSERT_TRUE(ed->Actions.Execute(ActionId::Action_Undo));
    EXPECT_EQ(ed->Doc.TimeList()[0], TimeLine("00:00:10,000", "00:00:12,000"));
}

// Adjustments taking a time past 23:59:59,999 would wrap it to the start of
// the day. The recorder's own change of its line is refused with a message;
// the calibration moves the panel's start field only up to the day's last
// millisecond, and the panel's shift then refuses.
TEST_F(KaraokeCommandsTest, AdjustmentsPastTheEndOfTheDayChangeNothing)
{
    const QStringList times = {TimeLine("23:59:50,000", "23:59:51,000"), TimeLine("23:59:58,000", "23:59:59,000")};
    const QStringList texts = {QStringLiteral("{\\k50}a{\\k50}b"), QStringLiteral("{\\k50}c{\\k50}d")};
    Load(texts, times);
    ed->Doc.Selection.SetItemIndex(1);
    StartFilm();
    ed->PlayMedia.StopTimeStr = QStringLiteral("23:59:59,999"); // a film as long as the day
    ASSERT_TRUE(ed->Actions.Execute(ActionId::Action_KalaOk));
    {
        KaraokeRecorder& r = *host.Recorder;
        r.SetFrom(1500);
        r.SetTo(1500);
        ScriptedMsgBox boxes({IDOK});
        r.Action_Save();
        EXPECT_EQ(ed->Doc.TimeList(), times);
        EXPECT_EQ(ed->Doc.Items(), texts);
        EXPECT_TRUE(ed->Undo.UndoStackList.isEmpty());
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("调整后的时间将超过 24 小时，字幕未作调整。"));
        r.Finish();
        host.Recorder.reset();
    }

    ASSERT_TRUE(ed->Actions.Execute(ActionId::Action_PlayLine));
    ASSERT_TRUE(host.Recorder);
    KaraokeRecorder& r = *host.Recorder;
    ed->Actions.Execute(ActionId::Action_AllSubtext);
    r.SetFrom(2000);
    ScriptedMsgBox boxes({IDOK});
    r.ExecButtonClick();
    EXPECT_EQ(ed->Doc.TimeList(), times);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("校准后的时间将超过 24 小时，字幕未作校准。"));
    r.Finish();
}

TEST_F(KaraokeCommandsTest, RecorderOpensOnlyWithAFilmAndNeverOn3D)
{
    Load({QStringLiteral("abc")}, {TimeLine("00:00:10,000", "00:00:12,000")});
    {
        // No film plays and none can be opened.
        ScriptedMsgBox boxes;
        ed->Actions.Execute(ActionId::Action_KalaOk);
        EXPECT_FALSE(host.Recorder);
        EXPECT_EQ(host.FilmsAsked, QStringList({QString()}));
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("必须在播放字幕对应的影片时才能录入卡拉OK字幕演唱进度!"));
    }
    // The command opens the film: closing the recorder closes it again.
    host.FilmOpens = true;
    ed->Actions.Execute(ActionId::Action_KalaOk);
    ASSERT_TRUE(host.Recorder);
    EXPECT_TRUE(host.Recorder->FilmOpenedHere);
    host.Recorder->SecTimeStyle = 2;
    host.Recorder->WordStep = true;
    host.Recorder->Finish();
    EXPECT_EQ(host.FilmsClosed, 1);
    EXPECT_TRUE(ed->Actions.Find(ActionId::Action_TraceTime)->Enabled);
    EXPECT_EQ(Key("SecTimeStyle"), 2);
    EXPECT_EQ(Key("WordStep"), 1);
    // The next recorder starts with the stored choices.
    host.Recorder.reset();
    ed->Actions.Execute(ActionId::Action_KalaOk);
    EXPECT_TRUE(host.Recorder->WordStep);
}

TEST_F(KaraokeCommandsTest, PlayLineCalibratesInThePanelsScopeWithUndoBounded)
{
    Load({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")},
         {TimeLine("00:00:10,000", "00:00:12,000"), TimeLine("00:00:20,000", "00:00:22,000"), TimeLine("00:00:30,000", "00:00:32,000")});
    ed->Doc.Selection.SetItemIndex(1);
    StartFilm();
    ed->UndoCommand(QStringLiteral("earlier"), kUndoSnapshot, UndoItemKind::Snapshot);
    ASSERT_TRUE(ed->Actions.Execute(ActionId::Action_PlayLine));
    ASSERT_TRUE(host.Recorder);
    KaraokeRecorder& r = *host.Recorder;
    EXPECT_FALSE(r.IsKalaOK);
    EXPECT_FALSE(r.ExecEnabled);
    EXPECT_EQ(ed->TimeCheck.Scope, TimeCheckScope::ThisOne);
    EXPECT_EQ(ed->Undo.UndoEOF, 1);
    EXPECT_FALSE(ed->Undo.CanRedo);
    // The panel's scope is "all": the start shift moves every entry.
    ed->Actions.Execute(ActionId::Action_AllSubtext);
    r.SetFrom(500);
    EXPECT_TRUE(r.ExecEnabled);
    const auto after = ExpectReversible(*ed, [&] { r.ExecButtonClick(); });
    EXPECT_EQ(after.TimeList, QStringList({TimeLine("00:00:10,500", "00:00:12,500"), TimeLine("00:00:20,500", "00:00:22,500"),
                                           TimeLine("00:00:30,500", "00:00:32,500")}));
    EXPECT_EQ(after.Items, QStringList({"a", "b", "c"})) << "no karaoke text in calibration mode";
    EXPECT_FALSE(r.ExecEnabled);
    r.Finish();
    EXPECT_EQ(ed->Undo.UndoEOF, -1);
    EXPECT_TRUE(ed->Undo.CanRedo);
    EXPECT_EQ(host.FilmsClosed, 0) << "a film that was open plays on";
}

TEST_F(KaraokeCommandsTest, PlayLineCalibratesOnlyItsOwnEntryInThisEntryScope)
{
    // The recorder's entry is the last one: the calibration re-times it and
    // neither moves on nor appends an entry.
    Load({QStringLiteral("a"), QStringLiteral("b")}, {TimeLine("00:00:10,000", "00:00:12,000"), TimeLine("00:00:20,000", "00:00:22,000")});
    ed->Doc.Selection.SetItemIndex(1);
    StartFilm();
    ASSERT_TRUE(ed->Actions.Execute(ActionId::Action_PlayLine));
    ASSERT_TRUE(host.Recorder);
    ASSERT_EQ(ed->TimeCheck.Scope, TimeCheckScope::ThisOne);
    KaraokeRecorder& r = *host.Recorder;
    r.SetFrom(500);
    r.ExecButtonClick();
    EXPECT_EQ(ed->Doc.Count(), 2);
    EXPECT_EQ(ed->Doc.Selection.ItemIndex(), 1);
    EXPECT_EQ(ed->Doc.TimeList().at(0), TimeLine("00:00:10,000", "00:00:12,000"));
    EXPECT_EQ(GetStartTime(ed->Doc.TimeList().at(1)), QStringLiteral("00:00:20,500"));
    r.Finish();
}

TEST_F(KaraokeCommandsTest, TimesInputSetsThePanelUpAsARecorder)
{
    Load({QStringLiteral("a")}, {TimeLine("00:00:10,000", "00:00:12,000")});
    Action a;
    Action_TimesInputUpdate(*ed, a);
    EXPECT_TRUE(a.Enabled);
    ed->Actions.Execute(ActionId::Action_SubsequentSubtext);
    ed->Actions.Execute(ActionId::Action_TimesInput);
    EXPECT_EQ(host.FilmsAsked, QStringList({QStringLiteral("*.*")}));
    EXPECT_EQ(ed->TimeCheck.Scope, TimeCheckScope::ThisOne);
    EXPECT_TRUE(ed->TimeCheck.AutoExecCheck);
    EXPECT_FALSE(ed->Actions.Find(ActionId::Action_TraceTime)->Enabled);
    // Once a film plays, recording is set up: the command is disabled.
    host.PlayerOpen = true;
    Action_TimesInputUpdate(*ed, a);
    EXPECT_FALSE(a.Enabled);
    host.VideoMenu = false;
    host.PlayerOpen = false;
    Action_TimesInputUpdate(*ed, a);
    EXPECT_FALSE(a.Enabled);
}

TEST_F(KaraokeCommandsTest, FillStyleChangesKaraokeEntriesInOneSnapshotStep)
{
    Load({QStringLiteral("{\\K20}a{\\K30}b"), QStringLiteral("plain"), QStringLiteral("{\\K150\\K20}c"),
          QStringLiteral("{\\k10}d")},
         {TimeLine("00:00:01,000", "00:00:02,000"), TimeLine("00:00:03,000", "00:00:04,000"), TimeLine("00:00:05,000", "00:00:06,000"),
          TimeLine("00:00:07,000", "00:00:08,000")});
    Select({0, 1});
    host.Choice = FillStyleQuery{1, false};
    const auto after = ExpectReversible(*ed, [&] { ed->Actions.Execute(ActionId::Action_KalaOKSecStyle); });
    EXPECT_EQ(host.Opened.Style, 0) << "\\K is used most";
    EXPECT_FALSE(host.Opened.OnlySel);
    // Not only the selected entries: every karaoke entry.
    EXPECT_EQ(after.Items, QStringList({"{\\k20}a{\\k30}b", "plain", "{\\k150\\k20}c", "{\\k10}d"}));
    EXPECT_EQ(ed->Undo.UndoStackList.size(), 1);
    EXPECT_EQ(Key("SecTimeStyle"), 1);
    EXPECT_EQ(Key("SetGradStyleInSel"), 0);

    // Only the selected ones; the box is stored and offered next time.
    host.Choice = FillStyleQuery{2, true};
    Select({3});
    ed->Actions.Execute(ActionId::Action_KalaOKSecStyle);
    EXPECT_EQ(ed->Doc.Items(), QStringList({"{\\k20}a{\\k30}b", "plain", "{\\k150\\k20}c", "{\\ko10}d"}));
    EXPECT_EQ(Key("SetGradStyleInSel"), 1);
    host.Choice.reset();
    ed->Actions.Execute(ActionId::Action_KalaOKSecStyle);
    EXPECT_TRUE(host.Opened.OnlySel);
    EXPECT_EQ(host.Opened.Style, 2) << "the selected entry uses \\ko";
    // Cancelled, or no karaoke entry: nothing changes, no step.
    Select({1});
    host.Choice = FillStyleQuery{0, true};
    const int depth = int(ed->Undo.UndoStackList.size());
    ed->Actions.Execute(ActionId::Action_KalaOKSecStyle);
    EXPECT_EQ(ed->Undo.UndoStackList.size(), depth);
}

TEST_F(KaraokeCommandsTest, LeadInOfTheSelectedKaraokeEntries)
{
    Load({QStringLiteral("{\\k150\\k20}a"), QStringLiteral("{\\k20}b"), QStringLiteral("plain")},
         {TimeLine("00:00:08,500", "00:00:12,000"), TimeLine("00:00:10,000", "00:00:12,000"), TimeLine("00:00:20,000", "00:00:21,000")});
    Select({1, 0, 2});
    host.LeadIn.reset();
    ed->Actions.Execute(ActionId::Action_KalaOKSecTime);
    EXPECT_EQ(host.LeadInShown, 0) << "the current entry's lead-in";
    Select({0, 1, 2});
    host.LeadIn = 100;
    const auto after = ExpectReversible(*ed, [&] { ed->Actions.Execute(ActionId::Action_KalaOKSecTime); });
    EXPECT_EQ(host.LeadInShown, 150);
    EXPECT_EQ(after.Items, QStringList({"{\\k100\\k20}a", "{\\k100\\k20}b", "plain"}));
    EXPECT_EQ(after.TimeList, QStringList({TimeLine("00:00:09,000", "00:00:12,000"), TimeLine("00:00:09,000", "00:00:12,000"),
                                           TimeLine("00:00:20,000", "00:00:21,000")}));
    EXPECT_EQ(ed->Undo.UndoStackList.size(), 1);
}

} // namespace
