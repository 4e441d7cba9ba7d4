// The override-code editor in the running program: opened from the menu on a
// script file, a new font size for a selected word lands in the entry as one
// step; whole entries take a ticked style at once; the scale-and-move range
// moves the selected lines and refuses a bad number; the slider drives the
// control it is bound to; the LRC preview code comes back to the editor.
#include "ui/script/ModifyForm.h"
#include "ui/shell/MainForm.h"
#include "ui/script/ModifyFormFixture.h"

#include "common/FakePlayer.h"
#include "common/MainFormSupport.h"
#include "common/MediaClip.h"
#include "common/TestSupport.h"
#include "core/EntrySelection.h"
#include "core/MsgBox.h"
#include "editor/Editor.h"
#include "editor/FileCommands.h"
#include "editor/PlayerControl.h"
#include "editor/VideoOverlay.h"
#include "editing/UndoRecord.h"
#include "platform/Registry.h"
#include "player/PlayerDefaultStyle.h"
#include "script/Style.h"
#include "ui/player/PlayTab.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QTreeView>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST_F(ModifyFormTest, FontSizeOfASelectedWordLandsInTheEntry)
{
    Current(1);
    const QString text = pane()->toPlainText();
    const int at = int(text.indexOf(QStringLiteral("文字")));
    ASSERT_GE(at, 0) << text.toStdString();
    QTextCursor c = pane()->textCursor();
    c.setPosition(at);
    c.setPosition(at + 2, QTextCursor::KeepAnchor);
    pane()->setTextCursor(c);
    TModifyForm* f = Open(QStringLiteral("Action_ModifyCmd"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->CurrentMode(), TModifyForm::Mode::TextSelection);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("风格覆盖代码编辑器 - 编辑本条所选文字"));
    EXPECT_EQ(f->e_RanPanel->SelTexTLabel->text(), QStringLiteral("文字"));
    EXPECT_EQ(f->b_ParPanel->SizeComboBox->currentText(), QStringLiteral("18"));
    EXPECT_FALSE(f->g_ButtonsPanel->AppllyButton->isEnabled());
    f->b_ParPanel->SizeComboBox->setCurrentText(QStringLiteral("30"));
    EXPECT_EQ(f->f_CodePanel->PrefixEdit->text(), QStringLiteral("{\\fs30}"));
    ASSERT_TRUE(f->g_ButtonsPanel->AppllyButton->isEnabled());
    f->g_ButtonsPanel->AppllyButton->click();
    testsupport::Settle();
    const QString entry = ed().Doc.Items().value(1);
    EXPECT_TRUE(entry.contains(QStringLiteral("{\\b0}{\\fs30}文字{")) || entry.contains(QStringLiteral("{\\fs30}文字")))
        << entry.toStdString();
    EXPECT_TRUE(entry.startsWith(QStringLiteral("{\\pos(100,200)\\b1}路牌"))) << entry.toStdString();
    EXPECT_EQ(ed().Undo.UndoStackList.size(), 1);
    EXPECT_NE(ed().DoNotClose, 0u);
    ed().Actions.Execute(ActionId::Action_Undo);
    EXPECT_EQ(ed().Doc.Items().value(1), QStringLiteral("{\\pos(100,200)\\b1}路牌{\\b0}文字\\NSign text"));
}

TEST_F(ModifyFormTest, ACodeForAWordOfALongEntryKeepsEveryOtherLine)
{
    // An entry of many lines: the editor holds only the lines in view.
    QStringList lines;
    for (int i = 0; i < 3000; ++i)
        lines << QStringLiteral("line %1").arg(i);
    lines[1500] = QStringLiteral("中间文字");
    ed().Doc.SetItem(1, lines.join(QStringLiteral("\\N")));
    Current(1);
    const int at = int(lines.mid(0, 1500).join(u'\n').size()) + 1 + 2;
    QMetaObject::invokeMethod(pane(), "SelectText", Q_ARG(int, at), Q_ARG(int, 2));
    ASSERT_EQ(pane()->textCursor().selectedText(), QStringLiteral("文字"));
    ASSERT_LT(pane()->document()->blockCount(), 1000);
    TModifyForm* f = Open(QStringLiteral("Action_ModifyCmd"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->e_RanPanel->SelTexTLabel->text(), QStringLiteral("文字"));
    f->b_ParPanel->SizeComboBox->setCurrentText(QStringLiteral("30"));
    ASSERT_TRUE(f->g_ButtonsPanel->AppllyButton->isEnabled());
    f->g_ButtonsPanel->AppllyButton->click();
    testsupport::Settle();
    QStringList expected = lines;
    expected[1500] = QStringLiteral("中间{\\fs30}文字{\\r}");
    const QStringList entry = ed().Doc.Items().value(1).split(QStringLiteral("\\N"));
    ASSERT_EQ(entry.size(), expected.size());
    for (int i = 0; i < entry.size(); ++i)
        ASSERT_EQ(entry[i], expected[i]) << "line " << i;
}

TEST_F(ModifyFormTest, WholeEntriesTakeATickedStyleAtOnce)
{
    ed().Doc.Selection.ClearListBoxSelect();
    ed().Doc.Selection.SetSelected(0, true);
    ed().Doc.Selection.SetSelected(3, true);
    ed().Doc.Selection.SetItemIndex(0);
    testsupport::Settle();
    TModifyForm* f = Open(QStringLiteral("Action_ModifyCmd"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->CurrentMode(), TModifyForm::Mode::WholeEntries);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("风格覆盖代码编辑器 - 整条编辑所选字幕"));
    EXPECT_TRUE(f->e_RanPanel->SetRadioGroup->isVisible());
    EXPECT_FALSE(f->e_RanPanel->SelGroupBox->isVisible());
    f->b_ParPanel->BoldCheckBox->click();
    testsupport::Settle();
    EXPECT_EQ(ed().Doc.Items().value(0), QStringLiteral("{\\b1}你好，世界\\NHello, world"));
    EXPECT_EQ(ed().Doc.Items().value(3), QStringLiteral("{\\b1}空时间轴"));
    EXPECT_EQ(ed().Doc.Items().value(2), QStringLiteral("{\\i1}斜体{\\i0}与{\\p1}m 0 0 l 10 10{\\p0}图形"));
    EXPECT_EQ(ed().Undo.UndoStackList.size(), 1);
}

// Whole entries: the controls show the look of the code that an apply
// rewrites, the entry's first block; a later block that sets a property back
// does not hide it. So confirming one unrelated change keeps the user's code
// (and adds none that only a later block had).
TEST_F(ModifyFormTest, AnUnrelatedChangeToAWholeEntryKeepsTheCodesOfItsFirstBlock)
{
    const struct {
        const char* text;
        const char* written;
    } cases[] = {
        {"{\\i1}第三句{\\i0} BEFORE", "{\\frz15\\i1}第三句{\\i0} BEFORE"},
        {"{\\b1}第三句{\\b0} BEFORE", "{\\frz15\\b1}第三句{\\b0} BEFORE"},
        {"{\\u1}第三句{\\u0} BEFORE", "{\\frz15\\u1}第三句{\\u0} BEFORE"},
        {"{\\s1}第三句{\\s0} BEFORE", "{\\frz15\\s1}第三句{\\s0} BEFORE"},
        {"{\\fnCourier}第三句{\\fnArial} BEFORE", "{\\fnCourier\\frz15}第三句{\\fnArial} BEFORE"},
        {"{\\fs33}第三句{\\fs20} BEFORE", "{\\fs33\\frz15}第三句{\\fs20} BEFORE"},
        {"{\\1c&H0000FF&}第三句{\\1c&HFFFFFF&} BEFORE", "{\\frz15\\1c&H0000FF&}第三句{\\1c&HFFFFFF&} BEFORE"},
        {"{\\3c&H00FF00&}第三句{\\3c&H000000&} BEFORE", "{\\frz15\\3c&H00FF00&}第三句{\\3c&H000000&} BEFORE"},
        {"{\\bord4}第三句{\\bord2} BEFORE", "{\\bord4\\frz15}第三句{\\bord2} BEFORE"},
        {"{\\alpha&H80&}第三句{\\alpha&H00&} BEFORE", "{\\alpha&H80&\\frz15}第三句{\\alpha&H00&} BEFORE"},
        {"{\\fscx150}第三句{\\fscx100} BEFORE", "{\\fscx150\\frz15}第三句{\\fscx100} BEFORE"},
        {"{\\blur2}第三句{\\blur0} BEFORE", "{\\blur2\\frz15}第三句{\\blur0} BEFORE"},
        // A code of a later block stays there, not also in the first.
        {"{\\b1}第三句{\\i1} BEFORE", "{\\frz15\\b1}第三句{\\i1} BEFORE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ed().Doc.SetItem(2, QString::fromUtf8(c.text));
        Current(2);
        QPointer<TModifyForm> f = Open(QStringLiteral("Action_ModifyCmd"));
        ASSERT_TRUE(f);
        ASSERT_EQ(f->CurrentMode(), TModifyForm::Mode::WholeEntries);
        auto* angle = f->b_ParPanel->findChild<QLineEdit*>(QStringLiteral("AngleZEdit"));
        ASSERT_NE(angle, nullptr);
        angle->setFocus();
        angle->selectAll();
        QTest::keyClicks(angle, QStringLiteral("15"));
        ASSERT_TRUE(f->g_ButtonsPanel->OkButton->isEnabled());
        f->g_ButtonsPanel->OkButton->click();
        testsupport::Settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(f);
        EXPECT_EQ(ed().Doc.Items().value(2), QString::fromUtf8(c.written));
    }
}

TEST_F(ModifyFormTest, ScaleAndMoveShiftsTheSelectedLinesOrRefusesABadNumber)
{
    Current(1);
    TModifyForm* f = Open(QStringLiteral("Action_MoveSel"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->CurrentMode(), TModifyForm::Mode::ScaleMove);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("风格覆盖代码编辑器 - 所选行整体缩放及移动"));
    EXPECT_TRUE(f->a_MovingPanel->isVisible());
    EXPECT_FALSE(f->b_ParPanel->isVisible());
    EXPECT_EQ(f->BoundControl(), f->a_MovingPanel->XMoveEdit);

    testsupport::ScriptedMsgBox boxes({IDOK});
    f->a_MovingPanel->XMoveEdit->setText(QStringLiteral("1o"));
    f->a_MovingPanel->XMoveEdit->textEdited(f->a_MovingPanel->XMoveEdit->text());
    f->g_ButtonsPanel->AppllyButton->click();
    testsupport::Settle();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("横向移动")));
    EXPECT_TRUE(ed().Undo.UndoStackList.isEmpty());

    f->a_MovingPanel->XMoveEdit->setText(QStringLiteral("10"));
    f->a_MovingPanel->XMoveEdit->textEdited(f->a_MovingPanel->XMoveEdit->text());
    f->a_MovingPanel->YMoveEdit->setText(QStringLiteral("-5"));
    f->g_ButtonsPanel->AppllyButton->click();
    testsupport::Settle();
    EXPECT_EQ(ed().Doc.Items().value(1), QStringLiteral("{\\pos(110,195)\\b1}路牌{\\b0}文字\\NSign text"));
    EXPECT_EQ(ed().Undo.UndoStackList.size(), 1);
    EXPECT_EQ(f->a_MovingPanel->XMoveEdit->text(), QStringLiteral("0"));  // back to 0 for the next drag

    // Back to whole entries: the slider leaves the hidden move box for the X position.
    f->SetRange(2);
    ASSERT_EQ(f->CurrentMode(), TModifyForm::Mode::WholeEntries);
    EXPECT_EQ(f->BoundControl(), f->b_ParPanel->XEdit);
}

TEST_F(ModifyFormTest, SliderDrivesTheControlItIsBoundTo)
{
    Current(0);
    TModifyForm* f = Open(QStringLiteral("Action_ModifyCmd"));
    ASSERT_NE(f, nullptr);
    auto* border = f->findChild<QLineEdit*>(QStringLiteral("SideLineWidthEdit"));
    ASSERT_NE(border, nullptr);
    f->TrackBarApplly(border);
    EXPECT_TRUE(f->d_MPCPanel->AppllyAdvTrackBar->isEnabled());
    EXPECT_EQ(f->d_MPCPanel->AppllyAdvTrackBar->minimum(), 0);
    EXPECT_EQ(f->d_MPCPanel->AppllyAdvTrackBar->maximum(), 100);
    EXPECT_EQ(f->d_MPCPanel->AppllyAdvTrackBar->value(), 4);  // the style's border of 2
    f->d_MPCPanel->AppllyAdvTrackBar->setValue(7);
    EXPECT_EQ(border->text(), QStringLiteral("3.5"));
    EXPECT_EQ(f->d_MPCPanel->PositionPanel->text(), QStringLiteral("直接调节 边框总体宽度：3.50"));
    EXPECT_EQ(f->f_CodePanel->PrefixEdit->text(), QStringLiteral("{\\bord3.5}"));
    // Typing "0" into a percent edit means 100.
    auto* width = f->findChild<QLineEdit*>(QStringLiteral("ScaleXEdit"));
    width->setText(QStringLiteral("0"));
    width->textEdited(width->text());
    EXPECT_EQ(width->text(), QStringLiteral("100"));
}

TEST_F(ModifyFormTest, LrcPreviewCodeComesBackToTheEditor)
{
    TFileProperties p = ed().Doc.SubTitleFileProperties;
    p.Subtitles = SubtitleKind::Lrc;
    ed().Doc.SubTitleFileProperties = GetFileProperties(TFilePropertieName::Subtitles, p);
    ed().LrcTagsCode = QStringLiteral("{\\an5\\bord5}");
    TModifyForm* f = Open(QStringLiteral("Action_LrcScriTagsCode"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->CurrentMode(), TModifyForm::Mode::TagCode);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("LRC 字幕模拟预览风格编辑"));
    EXPECT_TRUE(f->g_ButtonsPanel->DefaultButton->isVisible());
    EXPECT_FALSE(f->g_ButtonsPanel->UndoButton->isVisible());
    EXPECT_FALSE(f->e_RanPanel->isVisible());
    f->b_ParPanel->ItalicCheckBox->click();
    testsupport::Settle();
    EXPECT_TRUE(ed().LrcTagsCode.contains(QStringLiteral("\\i1"))) << ed().LrcTagsCode.toStdString();
    EXPECT_TRUE(ed().LrcTagsCode.contains(QStringLiteral("\\bord5")));
    EXPECT_FALSE(ed().Doc.ModifySaved);
    f->g_ButtonsPanel->OkButton->click();
    testsupport::Settle();
    EXPECT_FALSE(form());
    EXPECT_EQ(ed().DoNotClose, 0u);
}

// A transform selected in the entry editor is edited in place: its times and
// its tags take the new values.
TEST_F(ModifyFormTest, SelectedTransformTakesNewTimesAndTags)
{
    ed().Doc.SetItem(3, QStringLiteral("{\\t(0,500,\\fs40)}空"));
    Current(3);
    const QString text = pane()->toPlainText();
    const int at = int(text.indexOf(QStringLiteral("\\t(")));
    ASSERT_GE(at, 0) << text.toStdString();
    QTextCursor c = pane()->textCursor();
    c.setPosition(at);
    c.setPosition(int(text.indexOf(u'}')), QTextCursor::KeepAnchor);
    pane()->setTextCursor(c);
    TModifyForm* f = Open(QStringLiteral("Action_ModifyCmd"));
    ASSERT_NE(f, nullptr);
    f->c_AutoSelPanel->tCmdCheckBox->click();
    testsupport::Settle();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("风格覆盖代码编辑器 - 编辑所选风格渐变代码"));
    EXPECT_TRUE(f->c_AutoSelPanel->TransformGroupBox->isEnabled());
    EXPECT_FALSE(f->e_RanPanel->isVisible());
    EXPECT_EQ(f->c_AutoSelPanel->Time2AdvTrackBarDropDown->value(), 500);
    EXPECT_EQ(f->b_ParPanel->SizeComboBox->currentText(), QStringLiteral("40"));
    f->c_AutoSelPanel->Time2AdvTrackBarDropDown->setValue(800);
    f->b_ParPanel->SizeComboBox->setCurrentText(QStringLiteral("50"));
    ASSERT_TRUE(f->g_ButtonsPanel->AppllyButton->isEnabled());
    f->g_ButtonsPanel->AppllyButton->click();
    testsupport::Settle();
    EXPECT_EQ(ed().Doc.Items().value(3), QStringLiteral("{\\t(0,800,\\fs50)}空"));
    EXPECT_EQ(ed().Undo.UndoStackList.size(), 1);
}

// In a bilingual document of two entries per time the range names the entry.
TEST_F(ModifyFormTest, RangeMovesToTheEntryOfItsLanguage)
{
    const QString srt = files.filePath(QStringLiteral("pairs.srt"));
    QFile out(srt);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("1\r\n00:00:01,000 --> 00:00:02,000\r\nHello there\r\n\r\n"
              "2\r\n00:00:01,000 --> 00:00:02,000\r\n\xE4\xBD\xA0\xE5\xA5\xBD\r\n\r\n"
              "3\r\n00:00:03,000 --> 00:00:04,000\r\nBye now\r\n\r\n"
              "4\r\n00:00:03,000 --> 00:00:04,000\r\n\xE5\x86\x8D\xE8\xA7\x81\r\n\r\n");
    out.close();
    ASSERT_TRUE(OpenFileCommand(ed(), srt, 0, 0, -1));
    testsupport::Settle();
    ASSERT_EQ(ed().Doc.Count(), 4);
    Current(0);
    TModifyForm* f = Open(QStringLiteral("Action_ModifyCmd"));
    ASSERT_NE(f, nullptr);
    f->e_RanPanel->SetRadioButtons->button(0)->click();
    testsupport::Settle();
    EXPECT_EQ(ed().Doc.Selection.ItemIndex(), 1);
    f->e_RanPanel->SetRadioButtons->button(1)->click();
    testsupport::Settle();
    EXPECT_EQ(ed().Doc.Selection.ItemIndex(), 0);
    EXPECT_EQ(ed().Doc.Selection.SelectedIndexes(), QList<int>{0});
}

// The codes of a selection that reaches over a line break stay on its line;
// closing after an apply keeps it.
TEST_F(ModifyFormTest, SelectionOverALineBreakKeepsTheCodesOnItsLine)
{
    Current(0);
    QTextCursor c = pane()->textCursor();
    c.setPosition(0);
    c.setPosition(6, QTextCursor::KeepAnchor);  // "你好，世界" and the break
    pane()->setTextCursor(c);
    TModifyForm* f = Open(QStringLiteral("Action_ModifyCmd"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->e_RanPanel->SelTexTLabel->text(), QStringLiteral("你好，世界"));
    f->b_ParPanel->SizeComboBox->setCurrentText(QStringLiteral("30"));
    f->g_ButtonsPanel->AppllyButton->click();
    testsupport::Settle();
    EXPECT_EQ(ed().Doc.Items().value(0), QStringLiteral("{\\fs30}你好，世界{\\r}\\NHello, world"));
    EXPECT_EQ(ed().Undo.UndoStackList.size(), 1);
    EXPECT_FALSE(f->g_ButtonsPanel->OkButton->isEnabled());
    EXPECT_EQ(f->g_ButtonsPanel->CancelButton->text(), QStringLiteral("关闭(&C)"));
    f->g_ButtonsPanel->CancelButton->click();
    testsupport::Settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(form());
    EXPECT_EQ(ed().Undo.UndoStackList.size(), 1);
}

TEST_F(ModifyFormTest, FontDialogSetsTheFontControls)
{
    Current(0);
    TModifyForm* f = Open(QStringLiteral("Action_ModifyCmd"));
    ASSERT_NE(f, nullptr);
    f->RunFontDialog = [](QWidget*, StyleFontChoice& Font) {
        EXPECT_EQ(Font.Size, 20);
        Font.Name = QStringLiteral("OtherFace");
        Font.Size = 33;
        Font.Italic = true;
        return true;
    };
    f->FontDialogOpen();
    testsupport::Settle();
    EXPECT_EQ(f->b_ParPanel->SizeComboBox->currentText(), QStringLiteral("33"));
    EXPECT_TRUE(f->b_ParPanel->ItalicCheckBox->isChecked());
    EXPECT_EQ(ed().Doc.Items().value(0), QStringLiteral("{\\fnOtherFace\\fs33\\i1}你好，世界\\NHello, world"));
}

// On large selections controls that apply at once wait for Apply.
TEST_F(ModifyFormTest, TwentyFiveEntriesWaitForApply)
{
    QStringList texts, times, dialogs;
    for (int i = 0; i < 25; ++i) {
        texts << QStringLiteral("行%1").arg(i);
        times << ed().Doc.TimeList().value(0);
        dialogs << ed().Doc.ScriptDialogList().value(0);
    }
    ASSERT_TRUE(ed().Doc.SetEntries(texts, times, dialogs));
    ed().Doc.Selection.SelectAll();
    ed().Doc.Selection.SetItemIndex(0);
    testsupport::Settle();
    TModifyForm* f = Open(QStringLiteral("Action_ModifyCmd"));
    ASSERT_NE(f, nullptr);
    f->b_ParPanel->BoldCheckBox->click();
    testsupport::Settle();
    EXPECT_EQ(f->f_CodePanel->PrefixEdit->text(), QStringLiteral("{\\b1}"));
    EXPECT_EQ(ed().Doc.Items().value(24), QStringLiteral("行24"));
    f->g_ButtonsPanel->AppllyButton->click();
    testsupport::Settle();
    EXPECT_EQ(ed().Doc.Items().value(24), QStringLiteral("{\\b1}行24"));
    EXPECT_EQ(ed().Undo.UndoStackList.size(), 1);
}

// With the codes hidden the editor asks to show them; No opens nothing.
TEST_F(ModifyFormTest, HiddenCodesAreShownFirstOrNothingOpens)
{
    ed().Actions.SetChecked(ActionId::Action_ViewScriptCmd, false);
    testsupport::ScriptedMsgBox boxes({IDNO});
    ed().Actions.Execute(ActionId::Action_ModifyCmd);
    testsupport::Settle();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("编辑风格覆盖代码"));
    EXPECT_FALSE(form());
    boxes.push(IDYES);
    ed().Actions.Execute(ActionId::Action_ModifyCmd);
    testsupport::Settle();
    EXPECT_TRUE(form());
    EXPECT_TRUE(ed().Actions.IsChecked(ActionId::Action_ViewScriptCmd));
}

// The applies of one opening are one step once the window closes.
TEST_F(ModifyFormTest, TheAppliesOfOneOpeningAreUndoneTogether)
{
    Current(3);
    TModifyForm* f = Open(QStringLiteral("Action_ModifyCmd"));
    ASSERT_NE(f, nullptr);
    f->b_ParPanel->BoldCheckBox->click();
    testsupport::Settle();
    f->b_ParPanel->ItalicCheckBox->click();
    testsupport::Settle();
    EXPECT_EQ(ed().Doc.Items().value(3), QStringLiteral("{\\b1\\i1}空时间轴"));
    f->g_ButtonsPanel->CancelButton->click();
    testsupport::Settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(form());
    EXPECT_EQ(ed().Undo.UndoStackList.size(), 1);
    ASSERT_TRUE(ed().Actions.Execute(ActionId::Action_Undo));
    EXPECT_EQ(ed().Doc.Items().value(3), QStringLiteral("空时间轴"));
    ASSERT_TRUE(ed().Actions.Execute(ActionId::Action_Redo));
    EXPECT_EQ(ed().Doc.Items().value(3), QStringLiteral("{\\b1\\i1}空时间轴"));
}

// A drag on the film moves the selected lines by its distance; a locked
// axis takes none of it.
TEST_F(ModifyFormTest, DragOnTheFilmMovesTheLinesWithTheLockedAxisKept)
{
    Current(1);
    TModifyForm* f = Open(QStringLiteral("Action_MoveSel"));
    ASSERT_NE(f, nullptr);
    f->a_MovingPanel->XLockCheckBox->click();
    TVideoPick& pick = PlayerControlOf(ed()).Pick;
    EXPECT_TRUE(pick.LineScaleMoveMode);
    pick.MouseDownPoint = QPoint(100, 100);
    pick.MouseUpPoint = QPoint(130, 80);
    pick.VideoCoor.Enabled = true;
    Q_EMIT VideoOverlayOf(ed()).PointPicked();
    testsupport::Settle();
    EXPECT_EQ(ed().Doc.Items().value(1), QStringLiteral("{\\pos(100,180)\\b1}路牌{\\b0}文字\\NSign text"));
    EXPECT_FALSE(pick.VideoCoor.Enabled);
    EXPECT_EQ(ed().Undo.UndoStackList.size(), 1);
}

TEST_F(ModifyFormTest, LrcPreviewCodeBackToItsDefault)
{
    TFileProperties p = ed().Doc.SubTitleFileProperties;
    p.Subtitles = SubtitleKind::Lrc;
    ed().Doc.SubTitleFileProperties = GetFileProperties(TFilePropertieName::Subtitles, p);
    ed().LrcTagsCode = QStringLiteral("{\\b1}");
    TModifyForm* f = Open(QStringLiteral("Action_LrcScriTagsCode"));
    ASSERT_NE(f, nullptr);
    f->g_ButtonsPanel->DefaultButton->click();
    testsupport::Settle();
    EXPECT_EQ(ed().LrcTagsCode,
              QStringLiteral("{\\fad(200,200)\\bord5\\be10\\shad0\\3a&H50&\\an5\\1c&H4080FF&\\2c&HFFB56A&}"));
    EXPECT_EQ(f->findChild<QLineEdit*>(QStringLiteral("SideLineWidthEdit"))->text(), QStringLiteral("5"));
}

// Another current entry reloads the dialog; a selection of words takes in
// the codes in front of them when the dialog is asked to choose them.
TEST_F(ModifyFormTest, FollowsTheEntryAndTakesInTheCodesOfASelection)
{
    Current(0);
    TModifyForm* f = Open(QStringLiteral("Action_ModifyCmd"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->b_ParPanel->SizeComboBox->currentText(), QStringLiteral("20"));
    Current(1);
    EXPECT_EQ(f->b_ParPanel->SizeComboBox->currentText(), QStringLiteral("18"));
    const QString text = pane()->toPlainText();
    const int at = int(text.indexOf(QStringLiteral("文字")));
    QTextCursor c = pane()->textCursor();
    c.setPosition(at);
    c.setPosition(at + 1, QTextCursor::KeepAnchor);
    pane()->setTextCursor(c);
    EXPECT_EQ(f->e_RanPanel->SelTexTLabel->text(), QStringLiteral("文"));
    f->AutoSelCheckBoxClick();
    EXPECT_TRUE(pane()->textCursor().selectedText().startsWith(QStringLiteral("{\\b0}"))) 
        << pane()->textCursor().selectedText().toStdString();
    EXPECT_TRUE(f->e_RanPanel->SelTexTLabel->text().startsWith(QStringLiteral("文")));
}

// While the editor is open the main window is held: its entry editor only
// shows the entry, tracing the film is off, other tool commands are shut
// out and undo reaches only the editor's own steps. Closing gives it all
// back.
TEST_F(ModifyFormTest, TheWindowIsHeldWhileTheEditorIsOpenAndFreedWhenItCloses)
{
    Current(3);
    Action* trace = ed().Actions.Find(ActionId::Action_TraceTime);
    ASSERT_NE(trace, nullptr);
    trace->Enabled = true;
    QPointer<TModifyForm> f = Open(QStringLiteral("Action_ModifyCmd"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Ret, -1);
    EXPECT_EQ(ed().DoNotClose, quintptr(f.data()));
    EXPECT_TRUE(pane()->isReadOnly());
    EXPECT_FALSE(trace->Enabled);
    EXPECT_EQ(ed().Undo.UndoEOF, 0);
    w->IdlePass();
    for (const char* name : {"Action_ModifyCmd", "Action_MoveSel", "Action_EditCountDown"})
        EXPECT_FALSE(w->action(QLatin1String(name))->isEnabled()) << name;

    f->b_ParPanel->BoldCheckBox->click();
    testsupport::Settle();
    EXPECT_EQ(f->Ret, -1) << "waiting again after the apply";
    EXPECT_EQ(ed().Doc.Items().value(3), QStringLiteral("{\\b1}空时间轴"));
    EXPECT_TRUE(ed().Undo.UndoStateSaved) << "the first apply's step stands for the run";
    ASSERT_TRUE(f->g_ButtonsPanel->UndoButton->isEnabled());
    f->g_ButtonsPanel->UndoButton->click();
    testsupport::Settle();
    EXPECT_EQ(ed().Doc.Items().value(3), QStringLiteral("空时间轴"));
    EXPECT_FALSE(f->g_ButtonsPanel->UndoButton->isEnabled()) << "nothing below the editor's own steps";

    // A typed code and OK: applied, then closed.
    f->f_CodePanel->PrefixEdit->setText(QStringLiteral("{\\i1}"));
    Q_EMIT f->f_CodePanel->PrefixEdit->textEdited(f->f_CodePanel->PrefixEdit->text());
    ASSERT_TRUE(f->g_ButtonsPanel->OkButton->isEnabled());
    f->g_ButtonsPanel->OkButton->click();
    EXPECT_EQ(f->Ret, 1);
    testsupport::Settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(f);
    EXPECT_EQ(ed().Doc.Items().value(3), QStringLiteral("{\\i1}空时间轴"));
    EXPECT_EQ(ed().DoNotClose, 0u);
    EXPECT_FALSE(pane()->isReadOnly());
    EXPECT_TRUE(trace->Enabled);
    EXPECT_EQ(ed().Undo.UndoEOF, -1);
    w->IdlePass();
    EXPECT_TRUE(w->action(QStringLiteral("Action_ModifyCmd"))->isEnabled());

    // Closing the window: the answer is Cancel.
    f = Open(QStringLiteral("Action_ModifyCmd"));
    ASSERT_TRUE(f);
    f->close();
    EXPECT_EQ(f->Ret, 2);
}

// A run of the editor is one undo step however it ends: its first step,
// which undoes every entry the run changed, and redo brings the run back.
// What is typed and not applied when the run ends without OK is not written.
TEST_F(ModifyFormTest, ARunOfTheEditorIsOneUndoStepHoweverItEnds)
{
    const auto selectInPane = [&](const QString& Word) {
        const QString text = pane()->toPlainText();
        const int at = int(text.indexOf(Word));
        ASSERT_GE(at, 0) << text.toStdString();
        QTextCursor c = pane()->textCursor();
        c.setPosition(at);
        c.setPosition(at + int(Word.size()), QTextCursor::KeepAnchor);
        pane()->setTextCursor(c);
        testsupport::Settle();
    };
    const auto typeCode = [](TModifyForm* F, const QString& Code) {
        F->f_CodePanel->PrefixEdit->setText(Code);
        Q_EMIT F->f_CodePanel->PrefixEdit->textEdited(Code);
    };
    const struct {
        const char* way;
        std::function<void(TModifyForm*)> end;
    } ways[] = {
        {"确定",
         [&](TModifyForm* F) {
             // The last code goes in with OK.
             F->b_ParPanel->SizeComboBox->setCurrentText(QStringLiteral("30"));
             ASSERT_TRUE(F->g_ButtonsPanel->OkButton->isEnabled());
             F->g_ButtonsPanel->OkButton->click();
         }},
        {"取消",
         [&](TModifyForm* F) {
             typeCode(F, QStringLiteral("{\\u1}"));
             F->g_ButtonsPanel->CancelButton->click();
         }},
        {"the close box", [&](TModifyForm* F) {
             typeCode(F, QStringLiteral("{\\u1}"));
             F->close();
         }},
        {"Esc",
         [&](TModifyForm* F) {
             typeCode(F, QStringLiteral("{\\u1}"));
             QWidget* to = F->focusWidget() ? F->focusWidget() : F;
             QTest::keyClick(to, Qt::Key_Escape);
         }},
    };
    const QStringList opened = ed().Doc.Items();
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        ed().Undo.InitUndoState();
        ed().Doc.SetEntries(opened, ed().Doc.TimeList(), ed().Doc.ScriptDialogList());
        // A step of its own before the run (a whole-document one).
        Current(0);
        ed().UndoCommand(QStringLiteral("前一步"), kUndoSnapshot, UndoItemKind::Snapshot);
        ed().Doc.SetItem(0, QStringLiteral("前"));
        const QStringList before = ed().Doc.Items();

        // A word of one entry, then a word of another, the last one applied
        // on its own entry alone.
        Current(1);
        selectInPane(QStringLiteral("文字"));
        QPointer<TModifyForm> f = Open(QStringLiteral("Action_ModifyCmd"));
        ASSERT_TRUE(f);
        EXPECT_FALSE(f->g_ButtonsPanel->RedoButton->isEnabled()) << "nothing of the editor's to redo";
        f->b_ParPanel->SizeComboBox->setCurrentText(QStringLiteral("30"));
        f->g_ButtonsPanel->AppllyButton->click();
        testsupport::Settle();
        f->b_ParPanel->ItalicCheckBox->click();
        testsupport::Settle();
        Current(3);
        selectInPane(QStringLiteral("时间"));
        ASSERT_EQ(f->CurrentMode(), TModifyForm::Mode::TextSelection);
        f->b_ParPanel->BoldCheckBox->click();
        testsupport::Settle();
        EXPECT_GE(ed().Undo.UndoStackList.size(), 4) << "each apply a step of the editor's own";
        w.end(f);
        testsupport::Settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(f);

        const QStringList after = ed().Doc.Items();
        EXPECT_NE(after.value(1), before.value(1));
        EXPECT_TRUE(after.value(3).contains(QStringLiteral("\\b1"))) << after.value(3).toStdString();
        EXPECT_FALSE(after.join(u'|').contains(QStringLiteral("\\u1"))) << "what was not applied is not written";
        EXPECT_EQ(w.way == std::string("确定"), after.value(3).contains(QStringLiteral("\\fs30")));
        EXPECT_EQ(ed().Undo.UndoEOF, -1);
        EXPECT_FALSE(ed().Undo.UndoStateSaved);
        EXPECT_EQ(ed().Undo.UndoStackList.size(), 2) << "the step before and the run's one";
        EXPECT_EQ(ed().Undo.UndoHint(false), QStringLiteral("撤销 风格覆盖代码编辑器 - 编辑本条所选文字"));
        EXPECT_FALSE(ed().Undo.RedoEnabled(false));

        // One undo takes back both entries, redo brings them again.
        ed().Actions.Execute(ActionId::Action_Undo);
        EXPECT_EQ(ed().Doc.Items(), before);
        ed().Actions.Execute(ActionId::Action_Redo);
        EXPECT_EQ(ed().Doc.Items(), after);

        // A step after the run: its undo and the next take back that step
        // and the run, and not the step before the run too.
        Current(2);
        ed().UndoCommand(QStringLiteral("后一步"), ed().Doc.Items().value(2), UndoItemKind::EntryText);
        ed().Doc.SetItem(2, QStringLiteral("后"));
        ed().Actions.Execute(ActionId::Action_Undo);
        EXPECT_EQ(ed().Doc.Items(), after);
        ed().Actions.Execute(ActionId::Action_Undo);
        EXPECT_EQ(ed().Doc.Items(), before);
        ed().Actions.Execute(ActionId::Action_Undo);
        EXPECT_EQ(ed().Doc.Items(), opened);
    }
}

// Saving the look as the player's default: the player takes it in the
// character set its font names first (the default set), and the play page
// gives way so that a player ending later cannot put its own default back.
TEST_F(ModifyFormTest, SavedPlayerDefaultTakesTheFontsCharsetAndLeavesThePlayPage)
{
    TStyle stored = GetSPDefaultStyle();
    stored.Charset = 134;
    ASSERT_TRUE(SetSPDefaultStyle(stored));
    ASSERT_EQ(DefaultStyle().Charset, 134);
    Current(0);
    TModifyForm* f = Open(QStringLiteral("Action_ModifyCmd"));
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->b_ParPanel->SizeComboBox->currentText(), QStringLiteral("20"));
    QSignalSpy firstPage(&ed(), &Editor::FirstPageRequested);
    testsupport::ScriptedMsgBox boxes({IDCANCEL, IDOK});
    for (int pass = 0; pass < 2; ++pass) {
        f->f_CodePanel->SaveUserButton->click();
        testsupport::Settle();
    }
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("保存为 mpv 默认风格"));
    // The question says what happens: a playing film takes the style at once
    // (nothing is closed), and the play page gives way to the text page.
    EXPECT_EQ(boxes.shown()[0].text,
              QStringLiteral("　　当前定义的字体风格将作为视频播放器 mpv 的默认风格。\r\n"
                             "　　所有无指令的 Srt 字幕以及 SSA、ASS 字幕新建的样式都将按此风格显示。\r\n"
                             "　　如果正在播放视频，新的默认风格随即在影片中生效，并由播放页转到本条文本编辑页。确定吗？"));
    EXPECT_EQ(firstPage.count(), 1) << "only when saved";
    const TStyle saved = GetSPDefaultStyle();
    EXPECT_EQ(saved.FontSize, 20);
    EXPECT_EQ(saved.Charset, 1);

    // Resetting it: the film takes the first default at once; no page moves.
    testsupport::ScriptedMsgBox reset({IDCANCEL});
    f->f_CodePanel->ReSetButton->click();
    testsupport::Settle();
    ASSERT_EQ(reset.shown().size(), 1u);
    EXPECT_EQ(reset.shown()[0].caption, QStringLiteral("重置 mpv 默认风格"));
    EXPECT_EQ(reset.shown()[0].text, QStringLiteral("　　恢复视频播放器 mpv 的初始默认风格。\r\n"
                                                    "　　如果正在播放视频，初始默认风格随即在影片中生效。确定吗？"));
    EXPECT_EQ(firstPage.count(), 1);
}

// Saved as the player's default while the film is in the play tab (the text
// editor under it): the text page comes up with its own tab in front, and
// the film's tab takes the user back to the film with the editor under it.
TEST_F(ModifyFormTest, SavedPlayerDefaultWhileTheFilmShowsBringsUpTheTextPageAndItsTab)
{
    QString whyNot;
    const QString film =
        testsupport::MakeMediaFile(files.path(), QStringLiteral("film.mkv"), testsupport::kClipInputs, &whyNot);
    if (film.isEmpty())
        GTEST_SKIP() << whyNot.toStdString();
    auto* pages = w->findChild<QTabWidget*>(QStringLiteral("PageControl"));
    QWidget* textPage = w->findChild<QWidget*>(QStringLiteral("EditorTabSheet"));
    QWidget* playPage = w->findChild<QWidget*>(QStringLiteral("PlayTabSheet"));
    QWidget* editorPane = w->findChild<QWidget*>(QStringLiteral("SubTitlePanel"));
    ASSERT_TRUE(pages && textPage && playPage && editorPane);
    ASSERT_TRUE(ed().Actions.IsChecked(ActionId::Action_MovieEditor));
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    PlayTab* tab = w->playTab();
    tab->NewBackend = [](QObject* Parent) { return new testsupport::FakePlayer(Parent); };
    ed().Paths.MPlayerCommand = QStringLiteral("stand-in");
    QSignalSpy opened(tab, &PlayTab::PlayerOpened);
    ASSERT_TRUE(tab->PlayMediaFile(film, true));
    ASSERT_TRUE(opened.wait(5000));
    // A click on the film.
    w->activateWindow();
    w->findChild<QWidget*>(QStringLiteral("SubTitleBrowListBox"))->setFocus();
    w->findChild<QWidget*>(QStringLiteral("MoviePanel"))->setFocus();
    testsupport::Settle();
    // The film in front, the text editor under it, its own tab away.
    ASSERT_EQ(pages->currentWidget(), playPage);
    ASSERT_TRUE(playPage->isAncestorOf(editorPane));
    ASSERT_FALSE(pages->isTabVisible(0));

    Current(0);
    TModifyForm* f = Open(QStringLiteral("Action_ModifyCmd"));
    ASSERT_NE(f, nullptr);
    testsupport::ScriptedMsgBox boxes({IDOK});
    f->f_CodePanel->SaveUserButton->click();
    testsupport::Settle();
    ASSERT_EQ(boxes.shown().size(), 1u);
    // The page shown is the one whose tab is in front, whatever has the
    // focus next.
    for (QWidget* focus : {static_cast<QWidget*>(f), w->findChild<QWidget*>(QStringLiteral("SubTitleBrowListBox"))}) {
        focus->activateWindow();
        focus->setFocus();
        testsupport::Settle();
        EXPECT_EQ(pages->currentWidget(), textPage);
        EXPECT_TRUE(pages->isTabVisible(0)) << "the text page has its tab";
        EXPECT_EQ(pages->tabBar()->currentIndex(), 0);
        EXPECT_EQ(pages->tabText(0), QStringLiteral("本条文本编辑"));
        EXPECT_TRUE(textPage->isAncestorOf(editorPane)) << "the text editor is on its own page";
        EXPECT_TRUE(editorPane->isVisible());
    }

    // The film's tab brings the film back, the text editor under it.
    f->close();
    testsupport::Settle();
    QTabBar* bar = pages->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    testsupport::Settle();
    EXPECT_EQ(pages->currentWidget(), playPage);
    EXPECT_TRUE(playPage->isAncestorOf(editorPane));
    EXPECT_FALSE(pages->isTabVisible(0));
    tab->MPCClose(true);
    testsupport::Settle();
}

// The program may end with the editor still open.
TEST_F(ModifyFormTest, TheProgramEndsWithTheEditorOpen)
{
    Current(0);
    QPointer<TModifyForm> f = Open(QStringLiteral("Action_ModifyCmd"));
    ASSERT_TRUE(f);
    w.reset();
    EXPECT_FALSE(f);
}

TEST_F(ModifyFormTest, CountDownEditorWithoutCountDownLinesOnlySaysSo)
{
    testsupport::ScriptedMsgBox boxes({IDOK});
    ed().Actions.Execute(ActionId::Action_EditCountDown);
    testsupport::Settle();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("编辑提示行"));
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("全文中没有卡拉OK演唱提示行！"));
    EXPECT_FALSE(form());
}

QList<int> SelectedEntries(const Editor& Ed)
{
    QList<int> r;
    for (int i = 0; i < Ed.Doc.Count(); ++i)
        if (Ed.Doc.Selection.Selected(i))
            r << i;
    return r;
}

// The count-down lines of a karaoke song opened from the menu: all of them
// edited together, kept selected whatever the list is clicked on, one code
// written into each of them in one step.
TEST(ModifyFormCountDownTest, CountDownLinesTakeOneCodeTogether)
{
    QTemporaryDir config, files;
    RegistryFolderScope store{config.path()};
    const QString file = files.filePath(QStringLiteral("countdown.ass"));
    ASSERT_TRUE(QFile::copy(testsupport::FixturePath("countdown.ass"), file));
    auto w = testsupport::StartMainForm({QStringLiteral("lumetra"), file});
    Editor& ed = w->editor();
    ASSERT_EQ(ed.Doc.Count(), 6);
    const QStringList before = ed.Doc.Items();
    ed.Undo.InitUndoState();
    ed.Doc.Selection.ClearListBoxSelect();
    ed.Doc.Selection.SetItemIndex(5);
    ed.Doc.Selection.SetSelected(5, true);

    QAction* a = w->action(QStringLiteral("Action_EditCountDown"));
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(w->menu(QStringLiteral("KalaOkStyleSub"))->actions().contains(a));
    w->IdlePass();
    ASSERT_TRUE(a->isEnabled());
    a->trigger();
    testsupport::Settle();
    QPointer<TModifyForm> f = w->findChild<TModifyForm*>();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("风格覆盖代码编辑器 - 编辑卡拉OK演唱提示行"));
    EXPECT_EQ(f->CurrentMode(), TModifyForm::Mode::WholeEntries);
    const QList<int> lines = {0, 1, 3, 4};
    EXPECT_EQ(SelectedEntries(ed), lines);
    EXPECT_EQ(ed.Doc.Selection.ItemIndex(), 0);
    EXPECT_EQ(f->f_CodePanel->PrefixEdit->text(), QStringLiteral("{\\pos(10,250)}"));

    // A click on a sung line: the lines stay selected and the next of them
    // (the last at the end) becomes current, or the first when that is
    // nearer; a click on one of them makes it current.
    auto* list = w->findChild<QTreeView*>(QStringLiteral("SubTitleBrowListBox"));
    ASSERT_NE(list, nullptr);
    const struct {
        int clicked;
        int current;
    } clicks[] = {{5, 4}, {2, 3}, {1, 1}};
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.clicked);
        list->scrollTo(list->model()->index(c.clicked, 0));
        const QRect row = list->visualRect(list->model()->index(c.clicked, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
        testsupport::Settle();
        EXPECT_EQ(SelectedEntries(ed), lines);
        EXPECT_EQ(ed.Doc.Selection.ItemIndex(), c.current);
    }

    f->b_ParPanel->BoldCheckBox->click();
    testsupport::Settle();
    const QStringList symbols = {QStringLiteral("●●"), QStringLiteral("●")};
    for (int i : lines)
        EXPECT_EQ(ed.Doc.Items().value(i), QStringLiteral("{\\pos(10,250)\\b1}") + symbols[i % 3]) << i;
    EXPECT_EQ(ed.Doc.Items().value(2), before[2]);
    EXPECT_EQ(ed.Doc.Items().value(5), before[5]);
    EXPECT_EQ(ed.Undo.UndoStackList.size(), 1);

    f->g_ButtonsPanel->CancelButton->click();
    testsupport::Settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(f);
    ASSERT_TRUE(ed.Actions.Execute(ActionId::Action_Undo));
    EXPECT_EQ(ed.Doc.Items(), before);
}

} // namespace

namespace {

// A window that fits a 768-pixel laptop screen: the text-selection form
// opens low enough that its apply, OK and close buttons are on the screen.
TEST_F(ModifyFormTest, TextSelectionFormFitsASmallScreenWithItsButtons)
{
    Current(1);
    const QString text = pane()->toPlainText();
    QTextCursor c = pane()->textCursor();
    c.setPosition(int(text.indexOf(QStringLiteral("文字"))));
    c.setPosition(int(text.indexOf(QStringLiteral("文字"))) + 2, QTextCursor::KeepAnchor);
    pane()->setTextCursor(c);
    TModifyForm* f = Open(QStringLiteral("Action_ModifyCmd"));
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->CurrentMode(), TModifyForm::Mode::TextSelection);
    f->c_AutoSelPanel->tCmdCheckBox->click();  // the transform panel shows all it has
    f->c_AutoSelPanel->tCmdCheckBox->click();
    testsupport::Settle();
    EXPECT_LE(f->frameGeometry().height(), 740);
    for (QPushButton* b : {f->g_ButtonsPanel->AppllyButton, f->g_ButtonsPanel->OkButton, f->g_ButtonsPanel->CancelButton}) {
        ASSERT_TRUE(b->isVisible()) << b->text().toStdString();
        const QRect inForm(b->mapTo(f, QPoint(0, 0)), b->size());
        EXPECT_TRUE(f->rect().contains(inForm)) << b->text().toStdString();
    }
}

// Enter in the font name box is no click on a color panel (its picker would open).
TEST_F(ModifyFormTest, EnterInTheFontNameOpensNoColorPicker)
{
    Current(0);
    TModifyForm* f = Open(QStringLiteral("Action_ModifyCmd"));
    ASSERT_NE(f, nullptr);
    int clicks = 0;
    for (QPushButton* b : {f->b_ParPanel->ColorPanel, f->b_ParPanel->SubColorPanel, f->b_ParPanel->SideColorPanel, f->b_ParPanel->ShadowColorPanel})
        QObject::connect(b, &QPushButton::clicked, f, [&clicks] { ++clicks; });
    // Should a picker open all the same, it is closed so the test goes on.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    closer.start(50);
    f->b_ParPanel->FontNameComboBox->setFocus();
    QTest::keyClick(f->b_ParPanel->FontNameComboBox->lineEdit(), Qt::Key_Return);
    QTest::keyClick(f->b_ParPanel->SizeComboBox->lineEdit(), Qt::Key_Enter);
    testsupport::Settle();
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(f->isVisible());
}

// A tag selected with its braces, in transform editing, becomes a transform
// of it with the set times.
TEST_F(ModifyFormTest, SelectedTagBecomesATransformInTransformEditing)
{
    ed().Doc.SetItem(3, QStringLiteral("{\\fs40}空"));
    Current(3);
    const QString text = pane()->toPlainText();
    QTextCursor c = pane()->textCursor();
    c.setPosition(0);
    c.setPosition(int(text.indexOf(u'}')) + 1, QTextCursor::KeepAnchor);
    pane()->setTextCursor(c);
    TModifyForm* f = Open(QStringLiteral("Action_ModifyCmd"));
    ASSERT_NE(f, nullptr);
    f->c_AutoSelPanel->tCmdCheckBox->click();
    testsupport::Settle();
    EXPECT_EQ(pane()->textCursor().selectedText(), QStringLiteral("\\fs40"));
    EXPECT_EQ(f->c_AutoSelPanel->tCmdButton->text(), QStringLiteral("插入风格渐变"));
    f->c_AutoSelPanel->Time2AdvTrackBarDropDown->setValue(500);
    f->c_AutoSelPanel->tCmdButton->click();
    testsupport::Settle();
    EXPECT_EQ(ed().Doc.Items().value(3), QStringLiteral("{\\t(0,500,\\fs40)}空"));
    EXPECT_EQ(ed().Undo.UndoStackList.size(), 1);
}

// The editor's own undo: the controls show the entry as it is again and a
// new change can be applied.
TEST_F(ModifyFormTest, UndoInTheEditorShowsTheEntryAsItIsAgain)
{
    Current(0);
    TModifyForm* f = Open(QStringLiteral("Action_ModifyCmd"));
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->CurrentMode(), TModifyForm::Mode::WholeEntries);
    f->b_ParPanel->BoldCheckBox->click();
    testsupport::Settle();
    ASSERT_EQ(ed().Doc.Items().value(0), QStringLiteral("{\\b1}你好，世界\\NHello, world"));
    ASSERT_TRUE(f->g_ButtonsPanel->UndoButton->isEnabled());
    f->g_ButtonsPanel->UndoButton->click();
    testsupport::Settle();
    ASSERT_EQ(ed().Doc.Items().value(0), QStringLiteral("你好，世界\\NHello, world"));
    EXPECT_FALSE(f->b_ParPanel->BoldCheckBox->isChecked());
    EXPECT_FALSE(f->f_CodePanel->PrefixEdit->text().contains(QStringLiteral("\\b1"))) << f->f_CodePanel->PrefixEdit->text().toStdString();
    f->b_ParPanel->BoldCheckBox->click();
    testsupport::Settle();
    EXPECT_EQ(ed().Doc.Items().value(0), QStringLiteral("{\\b1}你好，世界\\NHello, world"));
}

// The editor beside a running film: a stand-in player on a clip, a minute
// long as it reports itself.
class ModifyFormFilmTest : public ModifyFormTest {
protected:
    void TearDown() override
    {
        if (form())
            form()->close();
        testsupport::Settle();
        if (w)
            w->playTab()->MPCClose(true);
        testsupport::Settle();
        ModifyFormTest::TearDown();
    }
    // Leaves player null (whyNot set) where no clip can be made.
    void StartFilm()
    {
        const QString film =
            testsupport::MakeMediaFile(files.path(), QStringLiteral("film.mkv"), testsupport::kClipInputs, &whyNot);
        if (film.isEmpty())
            return;
        PlayTab* tab = w->playTab();
        tab->NewBackend = [](QObject* Parent) {
            auto* p = new testsupport::FakePlayer(Parent);
            p->Film.LengthMs = 60000;
            return p;
        };
        ed().Paths.MPlayerCommand = QStringLiteral("stand-in");
        QSignalSpy opened(tab, &PlayTab::PlayerOpened);
        ASSERT_TRUE(tab->PlayMediaFile(film, true));
        ASSERT_TRUE(opened.wait(testsupport::kPatientWaitMs));
        PlayerControlOf(ed()).WaitForWorkingCopy();
        testsupport::Settle();
        player = dynamic_cast<testsupport::FakePlayer*>(PlayerControlOf(ed()).Player());
        ASSERT_NE(player, nullptr);
    }
    // The entries whose "Dialogue:" lines the player's working copy holds.
    QList<int> InWorkingCopy()
    {
        PlayerControlOf(ed()).WaitForWorkingCopy();
        QFile copy(ed().Doc.ModifyFileName);
        EXPECT_TRUE(copy.open(QIODevice::ReadOnly));
        QList<int> shown;
        const QStringList lines = QString::fromUtf8(copy.readAll()).split(QStringLiteral("\r\n"));
        for (const QString& line : lines) {
            if (!line.startsWith(QStringLiteral("Dialogue:")))
                continue;
            for (int i = 0; i < ed().Doc.Count(); ++i)
                if (line.endsWith(u',' + ed().Doc.Items()[i]))
                    shown << i;
        }
        return shown;
    }
    qsizetype Reloads() const { return player->Commands.count({ReLoadSubTitlesID, 0}); }
    void Select(const QList<int>& Rows, int CurrentRow)
    {
        EntrySelection& sel = ed().Doc.Selection;
        sel.ClearListBoxSelect();
        sel.SetItemIndex(CurrentRow);
        for (int r : Rows)
            sel.SetSelected(r, true);
        testsupport::Settle();
    }

    QString whyNot;
    testsupport::FakePlayer* player = nullptr;
};

// A preview of "本条" or of "所选" gives the film only the lines of the
// entries it plays, "全文" all of them; while the editor is open another
// selection in the list is previewed anew, and closing it gives the film
// every entry back.
TEST_F(ModifyFormFilmTest, APreviewOfSomeEntriesGivesTheFilmThoseAloneAndFollowsTheList)
{
    ASSERT_NO_FATAL_FAILURE(StartFilm());
    if (!player)
        GTEST_SKIP() << whyNot.toStdString();
    Select({0, 1}, 1);
    TModifyForm* f = Open(QStringLiteral("Action_ModifyCmd"));
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(InWorkingCopy(), QList<int>({0, 1, 2, 3}));
    QButtonGroup* choice = f->g_ButtonsPanel->PlayThisRadioGroup;

    struct Step {
        int Choice;
        QList<int> Shown;
    } steps[] = {{1, {1}}, {2, {0, 1}}, {0, {0, 1, 2, 3}}, {2, {0, 1}}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.Choice);
        const qsizetype reloads = Reloads();
        choice->button(s.Choice)->click();
        testsupport::Settle();
        EXPECT_EQ(InWorkingCopy(), s.Shown);
        EXPECT_TRUE(QTest::qWaitFor([&] { return Reloads() > reloads; }, testsupport::kPatientWaitMs));
        // The list keeps its selection.
        EXPECT_EQ(ed().Doc.Selection.SelectedIndexes(), QList<int>({0, 1}));
    }

    // Other entries selected in the list while "所选" is chosen.
    const qsizetype reloads = Reloads();
    Select({2, 3}, 2);
    EXPECT_EQ(InWorkingCopy(), QList<int>({2, 3}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Reloads() > reloads; }, testsupport::kPatientWaitMs));
    EXPECT_TRUE(player->Commands.contains({SeekToID, 5500}))
        << "the film plays the entries now selected";

    f->close();
    testsupport::Settle();
    EXPECT_EQ(InWorkingCopy(), QList<int>({0, 1, 2, 3}));
}

// Opening the editor with a film running plays the entry it edits: from its
// start, pausing at its end.
TEST_F(ModifyFormFilmTest, OpeningTheEditorPlaysTheCurrentEntry)
{
    ASSERT_NO_FATAL_FAILURE(StartFilm());
    if (!player)
        GTEST_SKIP() << whyNot.toStdString();
    Select({2}, 2);
    player->Commands.clear();
    ASSERT_NE(Open(QStringLiteral("Action_ModifyCmd")), nullptr);
    const qsizetype seek = player->Commands.indexOf({SeekToID, 5000 - ed().Settings.GoToBeforeDelay});
    ASSERT_GE(seek, 0);
    EXPECT_GT(player->Commands.indexOf({PlayID, 0}, seek), seek);
    EXPECT_EQ(PlayerControlOf(ed()).PlayThisStopTime, QStringLiteral("00:00:06,000"));
}

} // namespace
