// Matching the two languages by hand in the window as the program builds
// it: the menu item opens the grid on the open document, what the user does
// there lands in the document with OK as one undo step, and leaving after a
// change asks first and leaves the document alone.
#include "ui/bilingual/ManualBilingualForm.h"

#include "common/MainFormSupport.h"
#include "common/TestSupport.h"
#include "common/TestText.h"
#include "core/Document.h"
#include "core/MsgBox.h"
#include "editor/Editor.h"
#include "platform/Registry.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using testsupport::ScriptedMsgBox;
using testsupport::Settle;
using testsupport::WhenModal;

// Reads the texts from the model, top to bottom, so rows scrolled out of view are included. Blank
// cells come back as empty strings, which lets a comparison also notice added or missing rows.
QStringList Column(QTableView* Grid, int Col)
{
    QStringList texts;
    for (int r = 0; r < Grid->model()->rowCount(); ++r)
        texts << Grid->model()->index(r, Col).data().toString();
    return texts;
}

QRect CellRect(QTableView* Grid, int Row, int Col)
{
    return Grid->visualRect(Grid->model()->index(Row, Col));
}

// The event goes to the viewport because visualRect gives viewport coordinates. With Shift the
// click extends the selection from the cell clicked before.
void ClickCell(QTableView* Grid, int Row, int Col, Qt::KeyboardModifiers Keys = {})
{
    QTest::mouseClick(Grid->viewport(), Qt::LeftButton, Keys, CellRect(Grid, Row, Col).center());
}

class ManualBilingualFormTest : public ::testing::Test {
protected:
    // Loads the fixture through the command line. Both tests rely on its three entries, and the
    // count is an EXPECT because a fatal assertion cannot be used in a function that returns a
    // value.
    std::unique_ptr<TMainForm> Open()
    {
        auto w = testsupport::StartMainForm(
            {QStringLiteral("lumetra"), QStringLiteral(LUMETRA_FIXTURES_DIR "/manual_bilingual.srt")});
        EXPECT_EQ(w->editor().Doc.Items().size(), 3);
        return w;
    }

    QTemporaryDir config;
    RegistryFolderScope store{config.path()};
};

TEST_F(ManualBilingualFormTest, JoiningTwoCellsLandsInTheDocumentAsOneStep)
{
    auto w = Open();
    Editor& ed = w->editor();
    const size_t stepsBefore = ed.Undo.UndoStackList.size();
    QAction* command = w->action(QStringLiteral("Action_ManualBilingul"));
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->text(), U("人工匹配当前双语字幕(&M)..."));
    bool inMenu = false;
    // An action can be attached to several objects; one menu among them is enough.
    for (QObject* o : command->associatedObjects())
        inMenu = inMenu || qobject_cast<QMenu*>(o);
    EXPECT_TRUE(inMenu);

    ScriptedMsgBox boxes({IDOK});
    QString title;
    QStringList left, right, joined;
    bool joinEnabled = false;
    // Set up before the command is triggered, because the steps run while the dialog is open. What
    // they read goes into locals of the test, which are compared after it has closed.
    WhenModal([&](QWidget* D) {
        auto* form = qobject_cast<TManualBilingualForm*>(D);
        // A fatal assertion leaves just this lambda. The test body goes on, and its later checks
        // then meet empty values.
        ASSERT_NE(form, nullptr);
        title = form->windowTitle();
        QTableView* grid = form->TextAdvStringGrid;
        left = Column(grid, 1);
        right = Column(grid, 2);
        // Selects rows 0 and 1 of the second language, the two halves of one sentence.
        ClickCell(grid, 0, 2);
        ClickCell(grid, 1, 2, Qt::ShiftModifier);
        joinEnabled = form->Action_Join->isEnabled();
        form->Action_Join->trigger();
        joined = Column(grid, 2);
        form->OKButton->click();
    });
    command->trigger();
    Settle();

    EXPECT_EQ(title, U("匹配当前双语字幕"));
    EXPECT_EQ(left, QStringList({U("今晚月色真美"), U("你说什么"), U("明天再来")}));
    EXPECT_EQ(right, QStringList({"The moon is", "beautiful tonight.", "What did you say?"}));
    EXPECT_TRUE(joinEnabled);
    // The ║ marks the seam inside the cell and becomes \N in the document. The texts below move up
    // one row, and the column is filled with an empty cell to stay level with the first language.
    EXPECT_EQ(joined, QStringList({U("The moon is║beautiful tonight."), "What did you say?", ""}));
    // The last entry has lost its partner, so it carries no trailing \N.
    EXPECT_EQ(ed.Doc.Items(), QStringList({U("今晚月色真美\\NThe moon is\\Nbeautiful tonight."),
                                           U("你说什么\\NWhat did you say?"), U("明天再来")}));
    EXPECT_EQ(ed.Undo.UndoStackList.size(), stepsBefore + 1);
    EXPECT_EQ(ed.Doc.ManualBilingual, QStringLiteral("2,1,2,1"));

    ed.Actions.Execute(QStringLiteral("Action_Undo"));
    Settle();
    // One undo restores all three entries, including those that merely moved up, to the fixture's
    // shifted pairing.
    EXPECT_EQ(ed.Doc.Items(), QStringList({U("今晚月色真美\\NThe moon is"), U("你说什么\\Nbeautiful tonight."),
                                           U("明天再来\\NWhat did you say?")}));
}

TEST_F(ManualBilingualFormTest, EditSplitUndoAndLeavingAfterAChange)
{
    auto w = Open();
    Editor& ed = w->editor();
    const QStringList before = ed.Doc.Items();
    // The question, then leaving is refused once and confirmed once.
    ScriptedMsgBox boxes({IDOK, IDCANCEL, IDOK});
    QStringList split, undone;
    QString undoText, deleteWhileEditing;
    bool stillOpen = false;
    WhenModal([&](QWidget* D) {
        auto* form = qobject_cast<TManualBilingualForm*>(D);
        ASSERT_NE(form, nullptr);
        QTableView* grid = form->TextAdvStringGrid;
        ClickCell(grid, 1, 2);
        // The double click opens the cell's editor, which the steps below type into.
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {},
                           CellRect(grid, 1, 2).center());
        ASSERT_TRUE(form->TextEdit->isVisible());
        deleteWhileEditing = form->Action_Delete->text();
        // The editor's keys are its own while it shows.
        EXPECT_TRUE(form->Action_Delete->shortcut().isEmpty());
        form->TextEdit->setText(QStringLiteral("beautiful tonight. What did you say?"));
        // "beautiful tonight." is 18 characters long, so the cursor stands just behind the full
        // stop. The split leaves that sentence in the cell and puts the rest in a new row, without
        // the space between them.
        form->TextEdit->setCursorPosition(18);
        form->Action_Exclude->trigger();
        split = Column(grid, 2);
        // The split cell stays the selected one.
        const QItemSelection ranges = grid->selectionModel()->selection();
        // Has to be fatal, because ranges[0] is read next.
        ASSERT_EQ(ranges.size(), 1);
        EXPECT_EQ(ranges[0].top(), 1);
        EXPECT_EQ(ranges[0].left(), 2);
        EXPECT_EQ(ranges[0].right(), 2);
        EXPECT_FALSE(form->TextEdit->isVisible());
        EXPECT_FALSE(form->Action_Delete->shortcut().isEmpty());
        // Read before the undo runs, while the text still names the split as the step to take
        // back.
        undoText = form->Action_Undo->text();
        form->Action_Undo->trigger();
        undone = Column(grid, 2);
        // The first click meets the refusal and must leave the form open; the second is confirmed
        // and closes it.
        form->CancelButton->click();
        stillOpen = form->isVisible();
        form->CancelButton->click();
    });
    w->action(QStringLiteral("Action_ManualBilingul"))->trigger();
    Settle();

    EXPECT_EQ(deleteWhileEditing, U("删除所选字符"));
    // The third text appears twice: once split off from the edited cell, and once as the old last
    // row, pushed down to a fourth.
    EXPECT_EQ(split, QStringList({"The moon is", "beautiful tonight.", "What did you say?", "What did you say?"}));
    EXPECT_EQ(undoText, U("撤销(&U)拆分本条字幕"));
    // The undo takes back the split but keeps the typed text, so the two are separate steps.
    EXPECT_EQ(undone, QStringList({"The moon is", "beautiful tonight. What did you say?", "What did you say?"}));
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(boxes.shown().size(), 3u);
    // Index 0 is the question asked on opening, so index 1 is the first attempt to leave.
    EXPECT_EQ(boxes.shown()[1].text, U("当前匹配结果尚未保存，确定要退出吗?"));
    EXPECT_EQ(ed.Doc.Items(), before);
}

} // namespace
