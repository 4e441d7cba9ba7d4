// The 3D dialog in the window as the program builds it: opened from the
// menu on a flat document it makes a top-bottom 3D subtitle; opened again
// it edits the current pair's position.
#include "ui/shell/MainForm.h"

#include "common/MainFormSupport.h"
#include "common/TestSupport.h"
#include "common/TestText.h"
#include "core/MsgBox.h"
#include "core/TimeCode.h"
#include "editor/Editor.h"
#include "effects/Stereo3dLine.h"
#include "platform/Registry.h"
#include "ui/effects/Stereo3dForm.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using testsupport::ScriptedMsgBox;
using testsupport::Settle;

QString Stereo3dLine(int Second)
{
    return MsToTimeStr(Second * 1000) + kTimeLineArrow + MsToTimeStr(Second * 1000 + 900);
}

// Keeps the program's settings in a temporary folder. config stands first because store is built
// from its path.
class Stereo3dUiTest : public ::testing::Test {
protected:
    QTemporaryDir config;
    RegistryFolderScope store{config.path()};
};

// One test for both uses of the dialog, because editing needs the pairs that the first half makes.
TEST_F(Stereo3dUiTest, MakesThenEditsFromTheMenu)
{
    auto w = testsupport::StartMainForm({QStringLiteral("lumetra")});
    Editor& ed = w->editor();
    ed.Doc.SubTitleFileProperties.Subtitles = SubtitleKind::Srt; // 384 x 288
    // The three lists run in parallel: text, time line and line prefix. Only "One" has a position
    // of its own.
    ASSERT_TRUE(ed.Doc.SetEntries({"{\\pos(100,100)}One", "Two"}, {Stereo3dLine(1), Stereo3dLine(2)}, {kDialoguePrefix, kDialoguePrefix}));
    ed.Doc.Selection.SetItemIndex(0);
    Settle();

    QAction* make = w->findChild<QAction*>(QStringLiteral("Action_3DSub"));
    ASSERT_NE(make, nullptr);
    make->trigger();
    Settle();
    auto* form = w->findChild<TSubTitleText3DForm*>();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("3D电影字幕生成"));
    EXPECT_EQ(form->Panel1->text(), QStringLiteral("当前字幕参考像素：384x288 "));
    // A flat document has no pair yet, so there is no position to edit.
    EXPECT_FALSE(form->Coor3DGroupBox->isVisible());
    EXPECT_EQ(form->FComboBox->currentText(), QStringLiteral("2"));
    EXPECT_NE(ed.DoNotClose, 0u);
    form->TypeButtons->button(1)->click();
    form->FComboBox->setCurrentIndex(13); // "4"
    {
        // Must be in place before the click, which brings up the closing message.
        ScriptedMsgBox boxes({IDOK});
        form->OKButton->click();
        Settle();
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("当前字幕已制作成为3D字幕文件！"));
    }
    // The dialog is destroyed on closing, not merely hidden, so form must not be used from here
    // on.
    EXPECT_EQ(w->findChild<TSubTitleText3DForm*>(), nullptr);
    EXPECT_EQ(ed.DoNotClose, 0u);
    // Every entry now exists twice: entry 0 is paired with entry 2, and entry 1 with entry 3.
    EXPECT_EQ(ed.Doc.Count(), 4);
    // Each copy takes half the picture's height, so y 100 becomes 50 and the letters are halved by
    // \fscy50. The depth of 4 is shared between the copies: x is 100 + 2 here and 100 - 2 in the
    // other.
    EXPECT_EQ(ed.Doc.Items()[0], QStringLiteral("{\\fscy50\\pos(102,50)}One"));
    // The lower copy stands half a picture further down: 50 + 288 / 2 = 194.
    EXPECT_EQ(ed.Doc.Items()[2], QStringLiteral("{\\fscy50\\pos(98,194)}One"));
    // Reads the result back from the document itself; the depth is the distance between the
    // copies, 102 - 98.
    const T3dSubtitle made = Get3dSubtitleStatus(ed.Doc);
    EXPECT_TRUE(made.Is3D);
    EXPECT_FALSE(made.Frame);
    EXPECT_EQ(made.Depth, 4);
    EXPECT_EQ(ed.Undo.UndoHint(false), QStringLiteral("撤销 生成3D字幕"));

    // Editing: the current pair's position, applied to both copies.
    ed.Doc.Selection.SetItemIndex(0);
    Settle();
    make->trigger();
    Settle();
    // Looked up anew, since opening the dialog again creates another object.
    form = w->findChild<TSubTitleText3DForm*>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("3D电影字幕编辑"));
    EXPECT_TRUE(form->Coor3DGroupBox->isVisible());
    // The fields show the current copy's own coordinates, not the original 100 and 100.
    EXPECT_EQ(form->XEdit->text(), QStringLiteral("102"));
    EXPECT_EQ(form->YEdit->text(), QStringLiteral("50"));
    EXPECT_EQ(form->FComboBox->currentText(), QStringLiteral("4"));
    EXPECT_FALSE(form->AppllyButton->isEnabled());
    form->YEdit->setFocus();
    // Selected first, so that the typed 60 replaces the 50 instead of being added to it.
    form->YEdit->selectAll();
    QTest::keyClicks(form->YEdit, QStringLiteral("60"));
    EXPECT_TRUE(form->AppllyButton->isEnabled());
    form->AppllyButton->click();
    Settle();
    EXPECT_EQ(ed.Doc.Items()[0], QStringLiteral("{\\fscy50\\pos(102,60)}One"));
    // The other copy follows by the same 10 pixels, from 194 to 204; both x values stay, and with
    // them the depth.
    EXPECT_EQ(ed.Doc.Items()[2], QStringLiteral("{\\fscy50\\pos(98,204)}One"));
    EXPECT_EQ(ed.Undo.UndoHint(false), QStringLiteral("撤销 改变3D字幕位置"));
    // After an application the button no longer offers to cancel but to close.
    EXPECT_EQ(form->CancelButton->text(), QStringLiteral("关闭(&C)"));
    // The dialog's undo takes the move back, and no further than its opening;
    // its buttons name the step as the window's undo and redo do.
    EXPECT_EQ(form->UndoButton->text(), QStringLiteral("撤销(&U)"));
    // A click on a disabled button does nothing, so this is checked before clicking.
    ASSERT_TRUE(form->UndoButton->isEnabled());
    EXPECT_EQ(form->UndoButton->toolTip(), QStringLiteral("撤销 改变3D字幕位置"));
    form->UndoButton->click();
    Settle();
    EXPECT_EQ(form->RedoButton->toolTip(), QStringLiteral("重复 改变3D字幕位置"));
    EXPECT_TRUE(form->RedoButton->isEnabled());
    EXPECT_EQ(ed.Doc.Items()[0], QStringLiteral("{\\fscy50\\pos(102,50)}One"));
    EXPECT_EQ(ed.Doc.Items()[2], QStringLiteral("{\\fscy50\\pos(98,194)}One"));
    ed.Actions.Update(ActionId::Action_Undo);
    // The making step still lies on the undo stack, but the window's own undo may not reach it
    // while the dialog is open.
    EXPECT_FALSE(ed.Actions.Find(ActionId::Action_Undo)->Enabled);
    form->CancelButton->click();
    Settle();
    EXPECT_EQ(w->findChild<TSubTitleText3DForm*>(), nullptr);
    EXPECT_EQ(ed.Doc.Count(), 4);
    // Closed, the making step can be undone again.
    ed.Actions.Update(ActionId::Action_Undo);
    EXPECT_TRUE(ed.Actions.Find(ActionId::Action_Undo)->Enabled);
}

} // namespace
