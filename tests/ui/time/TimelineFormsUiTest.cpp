// The condition dialog of the duration and interval checks and the merge
// dialog: what they show for the values handed in and what they give back.
#include "ui/common/MaskedTimeEdit.h"
#include "ui/time/TimelineForms.h"

#include "common/WidgetSupport.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using testsupport::WhenModal;

TEST(TimelineFormsUi, ShowLongFormGivesThresholdAndRule)
{
    ShowLongQuery q;
    q.GroupCaption = QStringLiteral(" 相邻两条字幕间隔 ");
    q.SetTime = 1500;
    q.Rule = ThresholdRule::AtLeast;
    // Set up before Execute, which returns only when the dialog has closed; the checks and clicks
    // run while it is open.
    WhenModal([](QWidget* w) {
        auto* form = qobject_cast<TShowLongForm*>(w);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->GroupBox1->title(), QStringLiteral(" 相邻两条字幕间隔 "));
        EXPECT_TRUE(form->MoreRadioButton->isChecked());
        EXPECT_EQ(form->TimeLabel->text(), QStringLiteral("1500 ms"));
        // Selecting everything makes the typed digits replace the old time from the first
        // position. The nine digits fill hours, minutes, seconds and milliseconds: 00 00 02 250,
        // which is 2250 ms.
        form->LongMaskEdit->selectAll();
        QTest::keyClicks(form->LongMaskEdit, QStringLiteral("000002250"));
        EXPECT_EQ(form->TimeLabel->text(), QStringLiteral("2250 ms"));
        form->EquRadioButton->click();
        QTest::mouseClick(form->OkButton, Qt::LeftButton);
    });
    ASSERT_TRUE(TShowLongForm::Execute(nullptr, q));
    EXPECT_EQ(q.SetTime, 2250);
    EXPECT_EQ(q.Rule, ThresholdRule::Equal);
    EXPECT_EQ(ShowLongMsg(q), QStringLiteral("等于 2250 ms "));

    WhenModal([](QWidget* w) { QTest::mouseClick(static_cast<TShowLongForm*>(w)->CancelButton, Qt::LeftButton); });
    EXPECT_FALSE(TShowLongForm::Execute(nullptr, q));
    // Cancel leaves the query as the earlier OK stored it.
    EXPECT_EQ(q.SetTime, 2250);
}

TEST(TimelineFormsUi, MergeFormShowsChosenItemsAndReadsThemBack)
{
    MergeOverParams p;
    p.TimerRadio = 9; // beyond the last item: the last item
    p.ScriptRadio = -1; // no item: item 0
    p.TextRadio = 1;
    WhenModal([](QWidget* w) {
        auto* form = qobject_cast<TMergeOverForm*>(w);
        ASSERT_NE(form, nullptr);
        // The ids count from 0, so 9 is brought down to 4, the last item.
        EXPECT_EQ(form->TimerButtons->checkedId(), 4);
        EXPECT_EQ(form->ScriptButtons->checkedId(), 0);
        form->ScriptButtons->button(1)->click();
        QTest::mouseClick(form->OkButton, Qt::LeftButton);
    });
    ASSERT_TRUE(TMergeOverForm::Execute(nullptr, p, false));
    // The timer group was never clicked, yet OK writes back the button shown, so the 9 handed in
    // comes out as 4. The script value went from -1 to the shown 0 and then to the clicked 1.
    EXPECT_EQ(p.TimerRadio, 4);
    EXPECT_EQ(p.ScriptRadio, 1);
    EXPECT_EQ(p.TextRadio, 1);

    // Setting a step's defaults: OK stores but never reports OK.
    WhenModal([](QWidget* w) {
        auto* form = static_cast<TMergeOverForm*>(w);
        form->TimerButtons->button(2)->click();
        QTest::mouseClick(form->OkButton, Qt::LeftButton);
    });
    // With true as the last argument the result cannot tell OK from Cancel; the stored 2 is the
    // only sign here that OK was pressed.
    EXPECT_FALSE(TMergeOverForm::Execute(nullptr, p, true));
    EXPECT_EQ(p.TimerRadio, 2);
}

} // namespace
