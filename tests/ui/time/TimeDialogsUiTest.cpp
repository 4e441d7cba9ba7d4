// The time and number dialogs offscreen: typed times normalised, Enter moving
// on, results of OK, Cancel and closing, the keep box, the number field's
// key filter and a pasted number that does not read.
#include "core/EditorHost.h"
#include "core/MsgBox.h"
#include "core/TimeCode.h"
#include "editor/Editor.h"
#include "shell/Composition.h"
#include "ui/time/AddTimeForm.h"
#include "ui/time/InputTimeForm.h"
#include "ui/common/MaskedTimeEdit.h"
#include "ui/time/SetDelayForm.h"

#include "common/TestSupport.h"
#include "common/WidgetSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using testsupport::ScriptedMsgBox;

using testsupport::WhenModal;

// Types Keys into Field from the caret position At.
void TypeAt(QLineEdit* Field, int At, const QString& Keys)
{
    Field->setFocus();
    // The caret is set after the focus, so that whatever the focus change does to caret or
    // selection does not decide where the keys land.
    Field->setCursorPosition(At);
    QTest::keyClicks(Field, Keys);
}

// Shows a dialog and waits until it is active, which the focus checks need. The ASSERT leaves just
// this helper: when it fails, the calling test is marked failed but runs on.
void Show(QWidget& W)
{
    W.show();
    W.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&W));
}

TEST(TimeDialogsUi, TwoTimeDialogNormalisesTypedTimesAndMovesOnWithEnter)
{
    TInputTimeForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("输入所选区域时间"));
    EXPECT_EQ(form.BeginMaskEdit->text(), kBlankTime);
    Show(form);
    // Position 3 is the tens digit of the minutes, so the key makes 90 minutes, which the field
    // brings down to 59.
    TypeAt(form.BeginMaskEdit, 3, QStringLiteral("9"));
    EXPECT_EQ(form.BeginMaskEdit->text(), QStringLiteral("00:59:00,000")) << "minutes above 59 become 59";
    // Four digits typed in one go cross the colon: "01" fills the hours and "02" replaces the 59
    // minutes.
    TypeAt(form.BeginMaskEdit, 0, QStringLiteral("0102"));
    EXPECT_EQ(form.BeginMaskEdit->text(), QStringLiteral("01:02:00,000"));

    QTest::keyClick(form.BeginMaskEdit, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form.EndMaskEdit);
    EXPECT_TRUE(form.isVisible()) << "Enter in a time field does not close the dialog";
    QTest::keyClick(form.EndMaskEdit, Qt::Key_Enter);
    EXPECT_EQ(QApplication::focusWidget(), form.OkButton);
    // ButtonResult stays at -1 until the dialog is answered; then 1 stands for OK and 2 for
    // Cancel.
    EXPECT_EQ(form.ButtonResult, -1);

    QTest::mouseClick(form.OkButton, Qt::LeftButton);
    EXPECT_EQ(form.ButtonResult, 1);
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

// The window's close, Escape and the Cancel button must all end in the same result, so callers
// need not tell them apart. Each way gets a form of its own because it ends the dialog.
TEST(TimeDialogsUi, TwoTimeDialogClosedAnyOtherWayGivesCancel)
{
    TInputTimeForm closed;
    Show(closed);
    closed.close();
    EXPECT_EQ(closed.ButtonResult, 2);

    TInputTimeForm escaped;
    Show(escaped);
    QTest::keyClick(&escaped, Qt::Key_Escape);
    EXPECT_EQ(escaped.ButtonResult, 2);

    TInputTimeForm cancelled;
    Show(cancelled);
    QTest::mouseClick(cancelled.CancelButton, Qt::LeftButton);
    EXPECT_EQ(cancelled.ButtonResult, 2);
}

TEST(TimeDialogsUi, TwoTimeDialogFillsFromTheQueryAndItsPromptsJumpToTheirEntries)
{
    // The dialog needs an editor here because a click on a prompt moves the selection in its
    // document. The three entries share one time, since the test looks at their indexes alone.
    ComposedEditor ed;
    const QString t = QStringLiteral("00:00:01,000 --> 00:00:02,000");
    ASSERT_TRUE(ed.Doc.SetEntries({"a", "b", "c"}, {t, t, t}, {"", "", ""}));
    TwoTimeQuery query;
    query.BeginLabel = QStringLiteral("请校正所选区域开始条(第2条)显示时间:");
    query.BeginHint = QStringLiteral("点击此处可跳至第2条");
    query.EndLabel = QStringLiteral("请校正所选区域结束条(第3条)显示时间:");
    query.BeginTime = QStringLiteral("00:00:05,000");
    query.EndTime = QStringLiteral("00:10:00,000");
    query.S = 1;
    query.T = 2;
    // The handler is set up before Execute, which does not return until the dialog has been
    // answered.
    WhenModal([&](QWidget* w) {
        auto* form = qobject_cast<TInputTimeForm*>(w);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->BeginLabel->text(), query.BeginLabel);
        EXPECT_EQ(form->BeginLabel->toolTip(), query.BeginHint);
        EXPECT_EQ(form->EndMaskEdit->text(), QStringLiteral("00:10:00,000"));
        // The prompts count entries from one and the selection from zero: the end prompt names
        // entry 3 and selects index 2, the begin prompt names entry 2 and selects index 1.
        QTest::mouseClick(form->EndLabel, Qt::LeftButton);
        EXPECT_EQ(ed.Doc.Selection.ItemIndex(), 2);
        QTest::mouseClick(form->BeginLabel, Qt::LeftButton);
        EXPECT_EQ(ed.Doc.Selection.ItemIndex(), 1);
        // The key replaces the tens digit of the seconds, so 00:10:00,000 becomes 00:10:30,000.
        // The untouched begin time must come back unchanged.
        TypeAt(form->EndMaskEdit, 6, QStringLiteral("3"));
        QTest::mouseClick(form->OkButton, Qt::LeftButton);
    });
    ASSERT_TRUE(TInputTimeForm::Execute(nullptr, &ed, query));
    EXPECT_EQ(query.BeginTime, QStringLiteral("00:00:05,000"));
    EXPECT_EQ(query.EndTime, QStringLiteral("00:10:30,000"));

    // A dialog closed without OK makes Execute return false.
    WhenModal([](QWidget* w) { w->close(); });
    EXPECT_FALSE(TInputTimeForm::Execute(nullptr, &ed, query));
}

TEST(TimeDialogsUi, OneTimeDialogKeepBoxDisablesTheTimeAndResultsFollowTheButtons)
{
    TAddTimeForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("时间间隔"));
    Show(form);
    EXPECT_EQ(QApplication::focusWidget(), form.CancelButton) << "Cancel has the focus when it shows";
    EXPECT_FALSE(form.KeepCheckBox->isChecked());
    EXPECT_TRUE(form.TimeMaskEdit->isEnabled());
    // Clicked twice, to see that the time field is disabled and comes back.
    form.KeepCheckBox->click();
    EXPECT_FALSE(form.TimeMaskEdit->isEnabled());
    form.KeepCheckBox->click();
    EXPECT_TRUE(form.TimeMaskEdit->isEnabled());
    // Unlike the two-time dialog, where closing the window counts as Cancel, this one keeps 0
    // apart from the 2 of its Cancel button.
    form.close();
    EXPECT_EQ(form.Retu, 0) << "closing by the window reports neither button";

    TAddTimeForm cancelled;
    Show(cancelled);
    QTest::mouseClick(cancelled.CancelButton, Qt::LeftButton);
    EXPECT_EQ(cancelled.Retu, 2);
}

TEST(TimeDialogsUi, OneTimeDialogReadsBackTheTimeAndTheChoice)
{
    AddTimeQuery query;
    query.Caption = QStringLiteral("追加字幕");
    query.Label = QStringLiteral("　　请输入追加文件的第一条字幕起始时间：");
    query.TimeStr = QStringLiteral("00:01:00,000");
    WhenModal([&](QWidget* w) {
        auto* form = qobject_cast<TAddTimeForm*>(w);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->windowTitle(), QStringLiteral("追加字幕"));
        EXPECT_TRUE(form->KeepCheckBox->isVisible());
        // Overwrites the hours alone, so 00:01:00,000 is read back as 01:01:00,000.
        TypeAt(form->TimeMaskEdit, 0, QStringLiteral("01"));
        QTest::keyClick(form->TimeMaskEdit, Qt::Key_Return);
        // Asks the form for its own focus widget, which holds even if the window is not active;
        // nothing here waited for that.
        EXPECT_EQ(form->focusWidget(), form->OkButton);
        QTest::mouseClick(form->OkButton, Qt::LeftButton);
    });
    ASSERT_TRUE(TAddTimeForm::Execute(nullptr, query));
    EXPECT_EQ(query.TimeStr, QStringLiteral("01:01:00,000"));
    // The keep box was shown but never ticked.
    EXPECT_FALSE(query.KeepTimes);

    // Going to a time: no keep box.
    query.KeepVisible = false;
    WhenModal([](QWidget* w) {
        auto* form = qobject_cast<TAddTimeForm*>(w);
        ASSERT_NE(form, nullptr);
        EXPECT_FALSE(form->KeepCheckBox->isVisible());
        QTest::mouseClick(form->CancelButton, Qt::LeftButton);
    });
    EXPECT_FALSE(TAddTimeForm::Execute(nullptr, query));
}

TEST(TimeDialogsUi, NumberDialogSwallowsTypedNonDigitsAndReportsAPastedNonNumber)
{
    TSetDelayForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("通用对话框"));
    EXPECT_EQ(form.Label2->text(), QStringLiteral("毫秒"));
    // The result starts as "not confirmed", so a dialog left without OK needs no further step to
    // report that.
    EXPECT_EQ(form.SetDelayResult, 2);
    Show(form);
    EXPECT_FALSE(form.CnCheckBox->isVisible());
    EXPECT_FALSE(form.NextShowRadioButton->isVisible());
    EXPECT_TRUE(form.LastHideRadioButton->isChecked());

    form.DelayEdit->clear();
    // The letter, minus, point and space are dropped one by one and the digits around them stay,
    // which leaves 125.
    QTest::keyClicks(form.DelayEdit, QStringLiteral("1a-2. 5"));
    EXPECT_EQ(form.DelayEdit->text(), QStringLiteral("125"));
    // Backspace is no digit either, but the key filter has to let it through.
    QTest::keyClick(form.DelayEdit, Qt::Key_Backspace);
    EXPECT_EQ(form.DelayEdit->text(), QStringLiteral("12"));

    // Pasting is not filtered; OK then says what is wrong and stays open.
    QApplication::clipboard()->setText(QStringLiteral("12 ms"));
    form.DelayEdit->selectAll();
    QTest::keyClick(form.DelayEdit, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(form.DelayEdit->text(), QStringLiteral("12 ms"));
    {
        // Stands in for the message box inside this block and records what would be shown, so the
        // click on OK does not wait for an answer.
        ScriptedMsgBox boxes;
        QTest::mouseClick(form.OKButton, Qt::LeftButton);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("“12 ms”不是有效的数字，请输入一个整数。"));
        EXPECT_TRUE(form.isVisible());
        // A refused number leaves the result as it was, so the user can correct the text and press
        // OK again.
        EXPECT_EQ(form.SetDelayResult, 2);
    }
    // setText goes round the key filter as pasting does. The point could not be typed, but "1.5"
    // reads as a number, so OK accepts it and closes.
    form.DelayEdit->setText(QStringLiteral("1.5"));
    QTest::mouseClick(form.OKButton, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.SetDelayResult, 1);
}

TEST(TimeDialogsUi, NumberDialogShowsTheAskedOptionsAndSettingDefaultsNeverReportsOk)
{
    SetDelayQuery query;
    query.Caption = QStringLiteral("限定字数");
    query.Prompt = QStringLiteral("\r\n每条限定汉字数(外文自动参考其宽度)：");
    query.UnitLabel.clear();
    query.Number = QStringLiteral("15");
    // The two boxes are hidden unless the query asks for them, as the test above shows for the
    // first.
    query.CnVisible = query.CRVisible = true;
    query.CRChecked = true;
    WhenModal([](QWidget* w) {
        auto* form = qobject_cast<TSetDelayForm*>(w);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->windowTitle(), QStringLiteral("限定字数"));
        EXPECT_TRUE(form->CnCheckBox->isVisible());
        EXPECT_TRUE(form->CRCheckBox->isChecked());
        EXPECT_FALSE(form->LastHideRadioButton->isVisible());
        // Ticks a box that started clear; the answer has to come back in CnChecked, next to the
        // number.
        form->CnCheckBox->click();
        form->DelayEdit->setText(QStringLiteral("20"));
        QTest::mouseClick(form->OKButton, Qt::LeftButton);
    });
    ASSERT_TRUE(TSetDelayForm::Execute(nullptr, query));
    EXPECT_EQ(query.Number, QStringLiteral("20"));
    EXPECT_TRUE(query.CnChecked);

    // The same query is used again, so it still carries the 20 and the ticked box from the first
    // run.
    query.SetDefaults = true;
    WhenModal([](QWidget* w) {
        auto* form = qobject_cast<TSetDelayForm*>(w);
        ASSERT_NE(form, nullptr);
        form->DelayEdit->setText(QStringLiteral("30"));
        QTest::mouseClick(form->OKButton, Qt::LeftButton);
    });
    // OK was pressed, yet Execute returns false when setting defaults. A caller in this mode must
    // not take false for Cancel, and has to read the values from the query.
    EXPECT_FALSE(TSetDelayForm::Execute(nullptr, query));
    EXPECT_EQ(query.Number, QStringLiteral("30")) << "the defaults are still read back";
}

} // namespace
