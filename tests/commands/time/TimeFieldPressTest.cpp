// Mouse presses on the time fields: which player action, stamp or nothing a
// button with its modifier keys gives in each state, and what a press on the
// calibration panel's fields does to the panel (the entry flags, the stamp
// with its reaction time, where the focus goes) and to the dialogs' fields.
#include "core/FileProperties.h"
#include "core/TimeCode.h"
#include "editor/Editor.h"
#include "shell/Composition.h"
#include "editor/PlayerControl.h"
#include "editor/TimeCommands.h"
#include "commands/time/TimeFieldPress.h"

#include "common/FakePlayer.h"
#include "common/ScriptedHost.h"
#include "common/TestSupport.h"
#include "common/TestText.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

const Qt::KeyboardModifiers kNone = Qt::NoModifier;
const Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
const Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
// With both keys held the panel answers as it does for Ctrl alone: the kBoth row expects
// Action_goBack and no skip flag.
const Qt::KeyboardModifiers kBoth = Qt::ControlModifier | Qt::ShiftModifier;

// The decision depends on its five arguments alone, so the whole table runs without an editor or a
// player, and no row relies on the one before it.
TEST(TimeFieldPress, DecisionTable)
{
    using K = TimeFieldKind;
    struct Case {
        K Kind;
        bool PlayerOpen;
        bool Entered;
        Qt::MouseButton Button;
        Qt::KeyboardModifiers Modifiers;
        const char* Action; // '' none
        bool Skip;
        // No row has both an action and a stamp. A stamp needs the right button, an open player
        // and no Ctrl, and on the panel no Shift either; the Entered flag does not hold it back.
        bool Stamp;
    } cases[] = {
        // The panel's fields.
        {K::Panel, true, false, Qt::LeftButton, kNone, "Action_Pause", false, false},
        {K::Panel, true, false, Qt::LeftButton, kCtrl, "Action_goBack", false, false},
        {K::Panel, true, false, Qt::LeftButton, kShift, "Action_SkipLast", true, false},
        {K::Panel, true, false, Qt::LeftButton, kBoth, "Action_goBack", false, false},
        {K::Panel, true, true, Qt::LeftButton, kNone, "", false, false},
        {K::Panel, true, true, Qt::LeftButton, kShift, "", false, false},
        {K::Panel, true, false, Qt::RightButton, kNone, "", false, true},
        {K::Panel, true, true, Qt::RightButton, kNone, "", false, true},
        {K::Panel, true, false, Qt::RightButton, kCtrl, "Action_goSkip", false, false},
        {K::Panel, true, true, Qt::RightButton, kShift, "Action_SkipNext", true, false},
        {K::Panel, true, false, Qt::MiddleButton, kNone, "", false, false},
        {K::Panel, false, false, Qt::LeftButton, kNone, "", false, false},
        {K::Panel, false, false, Qt::RightButton, kNone, "", false, false},
        {K::Panel, false, false, Qt::RightButton, kCtrl, "", false, false},
        // The dialogs' fields: no entry flag, Shift means nothing.
        {K::Dialog, true, false, Qt::LeftButton, kNone, "Action_Pause", false, false},
        {K::Dialog, true, true, Qt::LeftButton, kNone, "Action_Pause", false, false},
        {K::Dialog, true, false, Qt::LeftButton, kCtrl, "Action_goBack", false, false},
        {K::Dialog, true, false, Qt::LeftButton, kShift, "Action_Pause", false, false},
        {K::Dialog, true, false, Qt::RightButton, kNone, "", false, true},
        {K::Dialog, true, false, Qt::RightButton, kShift, "", false, true},
        {K::Dialog, true, false, Qt::RightButton, kCtrl, "Action_goSkip", false, false},
        {K::Dialog, false, false, Qt::RightButton, kNone, "", false, false},
        {K::Dialog, false, false, Qt::LeftButton, kCtrl, "", false, false},
    };
    // Rows count from 0 over both kinds of field, so a failure that names row 14 means the first
    // of the dialogs' rows.
    int row = 0;
    for (const Case& c : cases) {
        const TimeFieldPressDecision d = DecideTimeFieldPress(c.Kind, c.PlayerOpen, c.Entered, c.Button, c.Modifiers);
        // A decision without an action becomes a null QString, which compares equal to the empty
        // string of a "" row. Action is dereferenced only when it holds a value.
        EXPECT_EQ(d.Action ? ActionName(*d.Action) : QString(), QString::fromLatin1(c.Action)) << "row " << row;
        EXPECT_EQ(d.SetsTimeInputSkip, c.Skip) << "row " << row;
        EXPECT_EQ(d.Stamp, c.Stamp) << "row " << row;
        ++row;
    }
}

class TimeFieldPressTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("tmp"))));
        ed = std::make_unique<ComposedEditor>(dir.filePath(QStringLiteral("tmp")));
        ed->SetHosts(testsupport::HostsOf(host));
        ASSERT_TRUE(ed->Doc.SetEntries({QStringLiteral("one"), QStringLiteral("two")},
                                       {QStringLiteral("00:00:10,000 --> 00:00:12,000"),
                                        QStringLiteral("00:00:20,000 --> 00:00:25,000")},
                                       {kDialoguePrefix, kDialoguePrefix}));
        // Entry 0 is made current before LoadTimeFields runs, because the tests expect the panel
        // to start with that entry's times, 00:00:10,000 and 00:00:12,000.
        ed->Doc.Selection.SetItemIndex(0);
        LoadTimeFields(*ed);
        // The two delays differ so that a stamp shows which one was used: at 15000 ms the start
        // field gets 15000 - 300 = 14700 and the end field 15000 - 100 = 14900.
        ed->Settings.ShowPressDelay = 300;
        ed->Settings.HidePressDelay = 100;
        film = dir.filePath(QStringLiteral("a.mkv"));
        QFile f(film);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("film");
    }
    void TearDown() override
    {
        // Detaching the player needs a live editor, so it comes before the reset. The editor then
        // goes first, while the player, the host and the folder it was given still exist.
        PlayerControlOf(*ed).SetPlayer(nullptr);
        ed.reset();
    }
    // Opens the stand-in player, paused at AtMs.
    void start(qint64 AtMs)
    {
        // The length is set by hand before opening; 60 seconds leaves room for the 15000 ms
        // position the tests seek to.
        player.Film.LengthMs = 60000;
        ASSERT_TRUE(player.OpenPaused(film));
        host.PlayerOpen = true;
        PlayerControlOf(*ed).SetPlayer(&player);
        player.SendCommand(SeekToID, AtMs);
        // The returned text is not used. The call and the short wait, which runs the event loop,
        // let pending work from the seek finish before a test presses anything.
        PlayerControlOf(*ed).TimeString();
        QTest::qWait(5);
    }
    // Presses one of the panel's fields and returns whether the focus should move to the other
    // one. Actions are not carried out: the callback only appends their names to ran, which is not
    // cleared between presses of a test.
    bool press(bool EndField, Qt::MouseButton Button, Qt::KeyboardModifiers Modifiers)
    {
        return TimeCheckFieldMouseDown(*ed, EndField, Button, Modifiers,
                                       [this](ActionId Id) { ran << ActionName(Id); });
    }

    QTemporaryDir dir;
    testsupport::ScriptedHost host;
    testsupport::FakePlayer player;
    std::unique_ptr<Editor> ed;
    QString film;
    QStringList ran;
};

TEST_F(TimeFieldPressTest, NothingWhileThePlayerIsClosed)
{
    TimeCalibration& t = ed->TimeCheck;
    // Both flags are raised first, so the six presses below would show it if a press with the
    // player closed used one up.
    t.TimeInputEnter = true;
    t.TimeInputSkip = true;
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton})
        for (Qt::KeyboardModifiers m : {kNone, kCtrl, kShift})
            EXPECT_FALSE(press(false, b, m));
    EXPECT_TRUE(ran.isEmpty());
    EXPECT_EQ(t.FromMaskEdit, QStringLiteral("00:00:10,000"));
    EXPECT_TRUE(t.TimeInputEnter) << "the flags wait for a press with the player open";
    EXPECT_TRUE(t.TimeInputSkip);
    EXPECT_EQ(DialogStampTime(*ed, false), QString());
    EXPECT_FALSE(DialogTimeFieldMouseDown(*ed, Qt::RightButton, kNone).Stamp);
}

TEST_F(TimeFieldPressTest, PressesCommandThePlayerAndKeepTheFlags)
{
    start(15000);
    TimeCalibration& t = ed->TimeCheck;
    // The press that focused the field does nothing more, the next one pauses.
    t.TimeInputEnter = true;
    // This press only uses up TimeInputEnter. The identical press after it finds the flag down and
    // reaches Action_Pause.
    EXPECT_FALSE(press(false, Qt::LeftButton, kNone));
    EXPECT_TRUE(ran.isEmpty());
    EXPECT_FALSE(t.TimeInputEnter);
    EXPECT_FALSE(press(false, Qt::LeftButton, kNone));
    EXPECT_EQ(ran, QStringList{QStringLiteral("Action_Pause")});
    // A skip to another entry is remembered until the next press.
    EXPECT_FALSE(press(true, Qt::RightButton, kShift));
    EXPECT_EQ(ran.last(), QStringLiteral("Action_SkipNext"));
    EXPECT_TRUE(t.TimeInputSkip);
    // Ctrl gives an action that does not set the skip flag, so this press clears the one left by
    // the Shift press before it.
    EXPECT_FALSE(press(true, Qt::RightButton, kCtrl));
    EXPECT_EQ(ran.last(), QStringLiteral("Action_goSkip"));
    EXPECT_FALSE(t.TimeInputSkip);
    EXPECT_EQ(t.FromMaskEdit, QStringLiteral("00:00:10,000")) << "no stamp with a modifier key";
    EXPECT_EQ(t.ToMaskEdit, QStringLiteral("00:00:12,000"));
}

TEST_F(TimeFieldPressTest, ARightPressStampsTheFieldAndSaysWhereTheFocusGoes)
{
    start(15000);
    TimeCalibration& t = ed->TimeCheck;
    // The start field hands over to the end field where that takes input.
    EXPECT_TRUE(press(false, Qt::RightButton, kNone));
    EXPECT_TRUE(ran.isEmpty());
    EXPECT_EQ(t.FromMaskEdit, QStringLiteral("00:00:14,700"));
    // The end field hands back only while stepping through the entries.
    EXPECT_FALSE(press(true, Qt::RightButton, kNone));
    EXPECT_EQ(t.ToMaskEdit, QStringLiteral("00:00:14,900"));
    EXPECT_EQ(ed->Doc.TimeList()[0], QStringLiteral("00:00:10,000 --> 00:00:12,000")) << "not applied by hand";
    // With AutoExecCheck on, the same press on the end field also writes both fields into entry 0
    // and moves the selection on, which is why it now returns true.
    t.AutoExecCheck = true;
    EXPECT_TRUE(press(true, Qt::RightButton, kNone));
    EXPECT_EQ(ed->Doc.TimeList()[0], QStringLiteral("00:00:14,700 --> 00:00:14,900"));
    EXPECT_EQ(ed->Doc.Selection.ItemIndex(), 1) << "on to the next entry";
    // In a shifting scope the end field takes no input: the focus stays.
    t.AutoExecCheck = false;
    t.Scope = TimeCheckScope::All;
    EXPECT_FALSE(press(false, Qt::RightButton, kNone));
    EXPECT_EQ(t.FromMaskEdit, QStringLiteral("00:00:14,700"));
}

TEST_F(TimeFieldPressTest, DialogFieldsTakeThePositionLessTheReactionTime)
{
    start(15000);
    EXPECT_EQ(DialogStampTime(*ed, false), QStringLiteral("00:00:14,700"));
    EXPECT_EQ(DialogStampTime(*ed, true), QStringLiteral("00:00:14,900"));
    EXPECT_TRUE(DialogTimeFieldMouseDown(*ed, Qt::RightButton, kNone).Stamp);
    // The dialogs' function takes no callback and commands the player itself, so the effect is
    // read from the player's command list. Only growth is checked, not how many commands a press
    // sends.
    const int before = player.Commands.size();
    EXPECT_FALSE(DialogTimeFieldMouseDown(*ed, Qt::LeftButton, kNone).Stamp);
    EXPECT_GT(player.Commands.size(), before) << "the player was told to play or pause";
}

} // namespace
