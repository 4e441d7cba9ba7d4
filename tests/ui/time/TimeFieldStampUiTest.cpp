// The time fields offscreen with the stand-in player: a right click or the
// stamp key takes the playing position into the time dialogs' fields and the
// calibration panel's start field and moves the focus on; with the player
// closed nothing happens and the key is swallowed.
#include "core/TimeCode.h"
#include "editing/TimeDialogs.h"
#include "editor/Editor.h"
#include "shell/Composition.h"
#include "editor/PlayerControl.h"
#include "editor/TimeCommands.h"
#include "ui/time/AddTimeForm.h"
#include "ui/time/InputTimeForm.h"
#include "ui/common/MaskedTimeEdit.h"
#include "ui/time/TimeCheckGroupBox.h"

#include "common/FakePlayer.h"
#include "common/ScriptedHost.h"
#include "common/TestSupport.h"
#include "common/TestText.h"

#include <QApplication>
#include <QCheckBox>
#include <QEnterEvent>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kHint = QStringLiteral("按空格或鼠标右键输入当前播放时间");

// QApplication::focusWidget() reports only a widget of the active window, so the focus checks in
// the tests depend on this wait. ASSERT_TRUE returns from this helper alone: on a timeout the
// failure is recorded, but the calling test runs on.
void ShowActive(QWidget& W)
{
    W.show();
    W.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&W));
}

// A right click; a context menu that the field might open is closed again.
void RightClick(QWidget* W)
{
    // Queued before the click because a menu run with its own event loop would hold up mouseClick;
    // the timer still fires inside that loop and closes the popup.
    QTimer::singleShot(50, [] {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    });
    QTest::mouseClick(W, Qt::RightButton, Qt::NoModifier, W->rect().center());
    // Outlasts the 50 ms timer, so the timer has fired before the next step and cannot close a
    // popup opened later.
    QTest::qWait(60);
}

// The field's hint as the pointer comes over it.
QString HintOf(QWidget* W)
{
    // sendEvent delivers the event before it returns, so whatever the field does on enter is
    // finished when the tooltip is read. No real pointer is needed offscreen.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(W, &enter);
    return W->toolTip();
}

// Gives each test an editor with two timed entries. The player is not attached here: a test that
// wants one calls start() first, and one that leaves it out runs with the player closed.
class TimeFieldStampUiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        ed = std::make_unique<ComposedEditor>(tmp.path());
        ed->SetHosts(testsupport::HostsOf(host));
        ASSERT_TRUE(ed->Doc.SetEntries({"a", "b"},
                                       {QStringLiteral("00:00:01,000 --> 00:00:02,000"),
                                        QStringLiteral("00:00:03,000 --> 00:00:04,500")},
                                       {kDialoguePrefix, kDialoguePrefix}));
        // Entry 0 is selected; its start, 00:00:01,000, is what the panel's start field is
        // expected to show before any stamp.
        ed->Doc.Selection.SetItemIndex(0);
        // The two delays differ so that a stamp shows which one was taken off. At 15000 ms a start
        // becomes 15000 - 300 = 14700 and an end 15000 - 100 = 14900.
        ed->Settings.ShowPressDelay = 300;
        ed->Settings.HidePressDelay = 100;
    }
    void TearDown() override
    {
        // The editor was handed a bare pointer to the fixture's player, so it is detached before
        // the editor is destroyed.
        PlayerControlOf(*ed).SetPlayer(nullptr);
        ed.reset();
    }
    // Opens the stand-in player, paused at 15 s.
    void start()
    {
        // One minute of film leaves room for the seeks to 15 s and 20 s.
        player.Film.LengthMs = 60000;
        ASSERT_TRUE(testsupport::WriteBytes(tmp.filePath("film.mkv"), "film"));
        ASSERT_TRUE(player.OpenPaused(tmp.filePath("film.mkv")));
        host.PlayerOpen = true;
        PlayerControlOf(*ed).SetPlayer(&player);
        // The seek comes after the player is attached; the tests' expected stamps are all worked
        // out from this position unless they seek again.
        player.SendCommand(SeekToID, 15000);
        PlayerControlOf(*ed).TimeString();
        QTest::qWait(5);
    }

    QTemporaryDir tmp;
    testsupport::ScriptedHost host;
    testsupport::FakePlayer player;
    std::unique_ptr<Editor> ed;
};

TEST_F(TimeFieldStampUiTest, RightClicksStampTheTwoTimeDialogAndMoveOn)
{
    start();
    TInputTimeForm form(nullptr, ed.get());
    // Set on the field itself, so that the test knows which key stamps.
    form.BeginMaskEdit->SetStampKey(QKeySequence(Qt::Key_Space));
    form.EndMaskEdit->SetStampKey(QKeySequence(Qt::Key_Space));
    ShowActive(form);
    EXPECT_EQ(HintOf(form.BeginMaskEdit), kHint);

    RightClick(form.BeginMaskEdit);
    EXPECT_EQ(form.BeginMaskEdit->text(), QStringLiteral("00:00:14,700")) << "less the start's reaction time";
    // The focus runs from the start field to the end field and then to OK, so two right clicks in
    // a row fill both times.
    EXPECT_EQ(QApplication::focusWidget(), form.EndMaskEdit);
    RightClick(form.EndMaskEdit);
    EXPECT_EQ(form.EndMaskEdit->text(), QStringLiteral("00:00:14,900")) << "less the end's reaction time";
    EXPECT_EQ(QApplication::focusWidget(), form.OkButton);
    // Reaching OK only focuses the button; the dialog is not accepted by it.
    EXPECT_TRUE(form.isVisible());

    // The key does the same.
    player.SendCommand(SeekToID, 20000);
    PlayerControlOf(*ed).TimeString();
    QTest::qWait(5);
    // The last right click left the focus on OK, so it is put back before the key is tried.
    form.BeginMaskEdit->setFocus();
    QTest::keyClick(form.BeginMaskEdit, Qt::Key_Space);
    // 20000 - 300 = 19700: the key takes off the same delay as the right click, and the new
    // position shows that the old text was replaced.
    EXPECT_EQ(form.BeginMaskEdit->text(), QStringLiteral("00:00:19,700"));
    EXPECT_EQ(QApplication::focusWidget(), form.EndMaskEdit);
}

TEST_F(TimeFieldStampUiTest, TheOneTimeDialogStampsWithTheKeyAndKeepsTheFocus)
{
    start();
    TAddTimeForm form(nullptr, ed.get());
    form.TimeMaskEdit->SetStampKey(QKeySequence(Qt::Key_Space));
    ShowActive(form);
    form.TimeMaskEdit->setFocus();
    QTest::keyClick(form.TimeMaskEdit, Qt::Key_Space);
    EXPECT_EQ(form.TimeMaskEdit->text(), QStringLiteral("00:00:14,700"));
    EXPECT_EQ(QApplication::focusWidget(), form.TimeMaskEdit);
    // Blanked because the player has not moved: the right click gives 14,700 again, and only an
    // emptied field shows that it was written anew.
    form.TimeMaskEdit->SetTimeText(kBlankTime);
    RightClick(form.TimeMaskEdit);
    EXPECT_EQ(form.TimeMaskEdit->text(), QStringLiteral("00:00:14,700"));
    EXPECT_EQ(QApplication::focusWidget(), form.OkButton) << "a right click moves on to OK";
}

TEST_F(TimeFieldStampUiTest, NothingWithThePlayerClosed)
{
    TInputTimeForm form(nullptr, ed.get());
    form.BeginMaskEdit->SetStampKey(QKeySequence(Qt::Key_Space));
    form.BeginMaskEdit->SetTimeText(QStringLiteral("00:00:05,000"));
    ShowActive(form);
    EXPECT_EQ(HintOf(form.BeginMaskEdit), QString()) << "no hint without a player";
    RightClick(form.BeginMaskEdit);
    EXPECT_EQ(form.BeginMaskEdit->text(), QStringLiteral("00:00:05,000"));
    form.BeginMaskEdit->setFocus();
    // With the cursor at the first digit, a space that got through to the field would act on the
    // time itself, so unchanged text shows that it did not.
    form.BeginMaskEdit->setCursorPosition(0);
    QTest::keyClick(form.BeginMaskEdit, Qt::Key_Space);
    EXPECT_EQ(form.BeginMaskEdit->text(), QStringLiteral("00:00:05,000")) << "the key is swallowed";
    EXPECT_EQ(QApplication::focusWidget(), form.BeginMaskEdit);

    TimeCheckGroupBox panel(*ed);
    ed->EntryViews.RequestReload();
    LoadTimeFields(*ed);
    ShowActive(panel);
    RightClick(panel.FromMaskEdit);
    EXPECT_EQ(panel.FromMaskEdit->text(), QStringLiteral("00:00:01,000"));
    // The panel's time is held both in the widget and in the editor's TimeCheck, so both are
    // checked for staying at entry 0's start.
    EXPECT_EQ(ed->TimeCheck.FromMaskEdit, QStringLiteral("00:00:01,000"));
}

TEST_F(TimeFieldStampUiTest, ARightClickStampsThePanelsStartFieldAndMovesToTheEnd)
{
    start();
    TimeCheckGroupBox panel(*ed);
    // The main window shows no menu on these fields while a player runs.
    panel.FromMaskEdit->setContextMenuPolicy(Qt::NoContextMenu);
    LoadTimeFields(*ed);
    ShowActive(panel);
    RightClick(panel.FromMaskEdit);
    EXPECT_EQ(ed->TimeCheck.FromMaskEdit, QStringLiteral("00:00:14,700"));
    EXPECT_EQ(panel.FromMaskEdit->text(), QStringLiteral("00:00:14,700"));
    EXPECT_EQ(QApplication::focusWidget(), panel.ToMaskEdit);
    // The field now reads 14,700 while the entry still starts at 1,000: stamping changes the
    // panel's value and leaves the document alone.
    EXPECT_EQ(ed->Doc.TimeList()[0], QStringLiteral("00:00:01,000 --> 00:00:02,000")) << "applied only by the button";
}

} // namespace
