// Stripping the override codes of the selected entries: only selected texts
// change, drawings go with their text, one undo step for the whole selection.
#include "commands/effects/OverrideCodeCommands.h"

#include "core/TimeCode.h"
#include "editor/Editor.h"
#include "shell/Composition.h"

#include "common/ReversibleCommand.h"
#include "common/ScriptedHost.h"
#include "common/TestText.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The tests strip the override codes of selected entries in an editor composed in memory over a
// temporary folder, with a scripted host in place of real ones. SetUp builds the editor as an ASS
// document, then a test calls Load to fill it and choose the rows. After that the command runs
// directly or through its action state, and the results are read back from the document, its
// selection and the undo stack.
class OverrideCodeCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        ed = std::make_unique<ComposedEditor>(tmp.path());
        ed->SetHosts(testsupport::HostsOf(host));
        ed->Doc.SubTitleFileProperties.Subtitles = SubtitleKind::Ass;
    }
    void Load(const QStringList& Texts, std::initializer_list<int> Selected, int Current)
    {
        QStringList times;
        // Entry i runs from 1000*i to 1000*i+900 ms, so entry 3 covers 3000 to 3900 and no two
        // entries overlap.
        for (int i = 0; i < Texts.size(); ++i)
            times << MsToTimeStr(1000 * i) + kTimeLineArrow + MsToTimeStr(1000 * i + 900);
        ASSERT_TRUE(ed->Doc.SetEntries(Texts, times, QStringList(Texts.size(), kDialoguePrefix)));
        ed->Doc.Selection.ClearListBoxSelect();
        for (int i : Selected)
            ed->Doc.Selection.SetSelected(i, true);
        ed->Doc.Selection.SetItemIndex(Current);
        // Comes last, so that neither filling the document nor selecting rows counts as a step
        // when a test looks at the stack.
        ed->Undo.InitUndoState();
    }

    QTemporaryDir tmp;
    testsupport::ScriptedHost host;
    // Declared after the folder and the host, so it is destroyed before them.
    std::unique_ptr<ComposedEditor> ed;
};

TEST_F(OverrideCodeCommandsTest, SelectedEntriesLoseTheirCodesInOneStep)
{
    // Row 2 is left unselected and must keep both its tag and its block. Row 1 is a drawing, which
    // becomes an empty text but stays in the list, so the rows after it do not shift.
    Load({QStringLiteral("{\\b1}甲{\\i1}乙"), QStringLiteral("{\\p1}m 0 0 l 10 10{\\p0}"),
          QStringLiteral("<i>keep</i>{\\fs20}"), QStringLiteral("{\\an8}丙\\N<b>丁</b>"),
          QStringLiteral("{\\pos(1,2)}戊")},
         {0, 1, 3, 4}, 3);
    const QStringList dialogs = ed->Doc.ScriptDialogList();
    const QStringList times = ed->Doc.TimeList();
    const auto after = testsupport::ExpectReversible(*ed, [&] { Action_DelScriptCmdExecute(*ed); });
    EXPECT_EQ(after.Items, (QStringList{QStringLiteral("甲乙"), QString(), QStringLiteral("<i>keep</i>{\\fs20}"),
                                        QStringLiteral("丙\\N丁"), QStringLiteral("戊")}));
    EXPECT_EQ(after.ScriptDialogList, dialogs);
    EXPECT_EQ(after.TimeList, times);
    EXPECT_EQ(ed->Doc.Selection.SelectedIndexes(), (QList<int>{0, 1, 3, 4}));
    EXPECT_EQ(ed->Doc.Selection.ItemIndex(), 3);
}

TEST_F(OverrideCodeCommandsTest, FiveEntriesMakeOneUndoStep)
{
    Load(QStringList(5, QStringLiteral("{\\b1}x")), {0, 1, 2, 3, 4}, 0);
    Action_DelScriptCmdExecute(*ed);
    EXPECT_EQ(ed->Undo.UndoStackList.size(), 1);
    EXPECT_EQ(ed->Doc.Items(), QStringList(5, QStringLiteral("x")));
}

TEST_F(OverrideCodeCommandsTest, NoSelectionChangesNothing)
{
    // Entry 0 is current but not selected, which is not enough for the command to touch it.
    Load({QStringLiteral("{\\b1}x")}, {}, 0);
    Action_DelScriptCmdExecute(*ed);
    EXPECT_TRUE(ed->Undo.UndoStackList.isEmpty());
    EXPECT_EQ(ed->Doc.Items().value(0), QStringLiteral("{\\b1}x"));
}

TEST_F(OverrideCodeCommandsTest, EnabledExactlyWithASelection)
{
    Load({QStringLiteral("x"), QStringLiteral("y")}, {}, 0);
    // The same pointer is read after both updates, and Update is what refreshes Enabled after the
    // selection changes.
    const Action* a = ed->Actions.Find(ActionId::Action_DelScriptCmd);
    ASSERT_NE(a, nullptr);
    ed->Actions.Update(ActionId::Action_DelScriptCmd);
    EXPECT_FALSE(a->Enabled);
    ed->Doc.Selection.SetSelected(1, true);
    ed->Actions.Update(ActionId::Action_DelScriptCmd);
    EXPECT_TRUE(a->Enabled);
}

} // namespace
