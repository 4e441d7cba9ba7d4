// The calibration panel widget offscreen: it shows the current entry, its
// scope buttons and calibration button run their actions, typed times go to
// the panel's state and the end field follows the scope.
#include "core/TimeCode.h"
#include "editor/Editor.h"
#include "shell/Composition.h"
#include "editor/TimeCommands.h"
#include "ui/common/MaskedTimeEdit.h"
#include "ui/time/TimeCheckGroupBox.h"

#include "common/ScriptedHost.h"
#include "common/TestText.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Each test starts from a composed editor with three entries and a visible, active panel built on
// that editor, with the second entry current. The tests click and type in the panel, then check
// three places: the widgets, the editor's TimeCheck state and the document's time list.
class TimeCheckGroupBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        ed = std::make_unique<ComposedEditor>(tmp.path());
        ed->SetHosts(testsupport::HostsOf(host));
        // The panel's records, as the main window's table has them.
        for (const char* name : {"Action_SubsequentSubtext", "Action_AllSubtext", "Action_SelectSubtext",
                                 "Action_ThisSubtext", "Action_ExecCheck", "Action_AutoExecCheck",
                                 "Action_LockShowTime"})
            ed->Actions.Add({QString::fromLatin1(name)});
        RegisterTimeCommands(*ed);
        ASSERT_TRUE(ed->Doc.SetEntries({"a", "b", "c"},
                                       {QStringLiteral("00:00:01,000 --> 00:00:02,000"),
                                        QStringLiteral("00:00:03,000 --> 00:00:04,500"),
                                        QStringLiteral("00:00:05,000 --> 00:00:06,000")},
                                       {kDialoguePrefix, kDialoguePrefix, kDialoguePrefix}));
        panel = std::make_unique<TimeCheckGroupBox>(*ed);
        panel->show();
        panel->activateWindow();
        // Keyboard focus exists only in an active window, and most tests ask
        // QApplication::focusWidget(). A fatal failure here in SetUp keeps the test body from
        // running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(panel.get()));
        // The index counts from zero, so this is the entry from 3,000 to 4,500. It is set after
        // the panel is built and no test refreshes the panel for it, so the panel has to follow
        // the selection by itself.
        ed->Doc.Selection.SetItemIndex(1);
    }

    // Members are destroyed in reverse order: the panel goes before the editor it refers to, and
    // the editor before the host and the folder it was given. Keep this order when adding members.
    QTemporaryDir tmp;
    testsupport::ScriptedHost host;
    std::unique_ptr<Editor> ed;
    std::unique_ptr<TimeCheckGroupBox> panel;
};

TEST_F(TimeCheckGroupBoxTest, ShowsTheCurrentEntryInItsFields)
{
    EXPECT_EQ(panel->title(), QStringLiteral(" 时间校准 "));
    EXPECT_EQ(panel->FromMaskEdit->text(), QStringLiteral("00:00:03,000"));
    EXPECT_EQ(panel->ToMaskEdit->text(), QStringLiteral("00:00:04,500"));
    // The label shows the span, not a time of day: 4,500 - 3,000 = 1,500.
    EXPECT_EQ(panel->ShowTimeLabel->text(), QStringLiteral("00:00:01,500"));
    EXPECT_TRUE(panel->ThisOneRadioButton->isChecked());
    EXPECT_FALSE(panel->AutoExecCheckBox->isEnabled()) << "no player";
    // The fields also carry object names, which the last test uses to look them up.
    EXPECT_EQ(panel->findChild<QWidget*>(QStringLiteral("FromMaskEdit")), panel->FromMaskEdit);
}

TEST_F(TimeCheckGroupBoxTest, AShiftTypedIntoTheStartFieldRunsFromTheButton)
{
    QTest::mouseClick(panel->LastRadioButton, Qt::LeftButton);
    EXPECT_EQ(ed->TimeCheck.Scope, TimeCheckScope::Subsequent);
    EXPECT_TRUE(panel->LastRadioButton->isChecked());
    EXPECT_FALSE(panel->ToMaskEdit->isEnabled());

    panel->FromMaskEdit->setFocus();
    // Position 6 in "00:00:03,000" is the first digit of the seconds, so the two keys overwrite
    // "03" and leave the milliseconds alone.
    panel->FromMaskEdit->setCursorPosition(6);
    QTest::keyClicks(panel->FromMaskEdit, QStringLiteral("05"));
    // The state follows each typed time at once, before the field is left.
    EXPECT_EQ(ed->TimeCheck.FromMaskEdit, QStringLiteral("00:00:05,000"));
    // Enter leaves the field for the button (the end field is disabled):
    // the end follows the start.
    QTest::keyClick(panel->FromMaskEdit, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), panel->ChangeTimeButton);
    // The entry keeps its length of 1,500, so a start of 5,000 gives an end of 6,500.
    EXPECT_EQ(panel->ToMaskEdit->text(), QStringLiteral("00:00:06,500"));

    QTest::mouseClick(panel->ChangeTimeButton, Qt::LeftButton);
    // The start moved from 3,000 to 5,000, so the current entry and the one after it shift by two
    // seconds. The first entry lies before the selection and stays as it was.
    EXPECT_EQ(ed->Doc.TimeList(), QStringList({"00:00:01,000 --> 00:00:02,000", "00:00:05,000 --> 00:00:06,500",
                                               "00:00:07,000 --> 00:00:08,000"}));
    EXPECT_EQ(QApplication::focusWidget(), panel->FromMaskEdit) << "ready for the next time";
}

TEST_F(TimeCheckGroupBoxTest, TheEndFieldRaisedToTheStartWhenLeft)
{
    panel->ToMaskEdit->setFocus();
    panel->ToMaskEdit->setCursorPosition(6);
    QTest::keyClicks(panel->ToMaskEdit, QStringLiteral("01"));
    // While typing goes on, an end before the start of 3,000 is accepted as it stands; it is
    // corrected on leaving the field.
    EXPECT_EQ(ed->TimeCheck.ToMaskEdit, QStringLiteral("00:00:01,500"));
    QTest::keyClick(panel->ToMaskEdit, Qt::Key_Enter);
    EXPECT_EQ(QApplication::focusWidget(), panel->ChangeTimeButton);
    EXPECT_EQ(panel->ToMaskEdit->text(), QStringLiteral("00:00:03,000"));
    // With the end raised to the start the span is zero, which reads as the blank time.
    EXPECT_EQ(panel->ShowTimeLabel->text(), kBlankTime);
}

TEST_F(TimeCheckGroupBoxTest, TheLockIsOfferedWhereItWorks)
{
    EXPECT_FALSE(panel->KeepShowTimeCheckBox->isEnabled());
    host.VideoMenu = true; // the film menu offers the timing command
    // The flag was set directly on the host, so the panel is told to look again.
    panel->UpdateView();
    EXPECT_TRUE(panel->KeepShowTimeCheckBox->isEnabled());
    QTest::mouseClick(panel->KeepShowTimeCheckBox, Qt::LeftButton);
    EXPECT_TRUE(ed->TimeCheck.LockShowTime);
    EXPECT_TRUE(panel->KeepShowTimeCheckBox->isChecked());
    // The lock depends on the scope as well as on the host: choosing all entries disables it
    // although the film menu still offers the command.
    QTest::mouseClick(panel->AllRadioButton, Qt::LeftButton);
    EXPECT_FALSE(panel->KeepShowTimeCheckBox->isEnabled());
}

// Closing the panel with the focus in a time field: the field's exit, which
// the focus move sends while the panel is being torn down, reaches no part
// of the panel (it would run on a half-destroyed object).
TEST_F(TimeCheckGroupBoxTest, ATimeFieldLeftWhileThePanelGoesReachesNothing)
{
    for (const char* name : {"FromMaskEdit", "ToMaskEdit"}) {
        SCOPED_TRACE(name);
        // The first pass uses the panel from SetUp. Each pass ends by destroying it, so the second
        // builds a new one on the same editor.
        if (!panel) {
            panel = std::make_unique<TimeCheckGroupBox>(*ed);
            panel->show();
            panel->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(panel.get()));
        }
        auto* field = panel->findChild<MaskedTimeEdit*>(QString::fromLatin1(name));
        ASSERT_NE(field, nullptr);
        field->setFocus();
        // Without the focus in the field, destroying the panel would move no focus and the test
        // would pass without checking anything.
        ASSERT_EQ(QApplication::focusWidget(), field);
        int changes = 0;
        QObject watcher;
        // The calibration state belongs to the editor and outlives the panel, so a late write from
        // the dying field would still be counted here.
        QObject::connect(&ed->TimeCheck, &TimeCalibration::Changed, &watcher, [&changes] { ++changes; });
        panel.reset();
        EXPECT_EQ(changes, 0);
    }
}

} // namespace
