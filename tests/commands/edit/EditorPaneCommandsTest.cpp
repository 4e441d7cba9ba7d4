// What the entry text editor's commands do to the document: an applied edit
// of a 3D line takes its partner along (in the partner's half) under one
// undo step, an applied code deletion is one step under its own title, and
// the moving commands walk the entries and append one at the end.
#include "core/TimeCode.h"
#include "script/TagFolding.h"
#include "editor/Editor.h"
#include "shell/Composition.h"
#include "commands/edit/EditorPaneCommands.h"
#include "commands/edit/EntryTextApply.h"

#include "common/ReversibleCommand.h"
#include "common/TestSupport.h"
#include "common/TestText.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

using testsupport::ExpectReversible;

const QString kSign = QStringLiteral("Dialogue: 1,0:00:00.00,0:00:00.00,Sign,,0000,0000,0000,");

class EditorPaneCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        ed = std::make_unique<ComposedEditor>(tmp.path());
        ed->Doc.SubTitleFileProperties.Subtitles = SubtitleKind::Srt; // SRT: 384 x 288
    }
    void Load(const QStringList& Texts, const QStringList& Times, const QStringList& Dialogs)
    {
        ASSERT_TRUE(ed->Doc.SetEntries(Texts, Times, Dialogs));
        ed->Doc.Selection.SetItemIndex(0);
        ed->Doc.Selection.SetSelected(0, true);
    }
    QTemporaryDir tmp;
    std::unique_ptr<Editor> ed;
};

TEST_F(EditorPaneCommandsTest, AnAppliedEditTakesTheThreeDPartnerAlong)
{
    // A side-by-side pair, depth 10: the right copy lies 192 - 10 further right.
    Load({QStringLiteral("{\\fscx50\\pos(101,250)}Hi"), QStringLiteral("其它"),
          QStringLiteral("{\\fscx50\\pos(283,250)}Hi")},
         {TimeLine(1000, 2000), TimeLine(1000, 2000), TimeLine(1000, 2000)}, {kSign, kDialoguePrefix, kDialoguePrefix});
    const FoldList none;
    ExpectReversible(*ed, [&] {
        EXPECT_TRUE(EditorApplly(*ed, ed->Doc.Selection.ItemIndex(), QStringLiteral("{\\fscx50\\pos(110,250)\\move(10,20,30,40,0,500)}Hello\n"),
                                 true, none));
    });
    EXPECT_EQ(ed->Doc.Items()[0], QStringLiteral("{\\fscx50\\pos(110,250)\\move(10,20,30,40,0,500)}Hello"));
    EXPECT_EQ(ed->Doc.Items()[2], QStringLiteral("{\\fscx50\\pos(292,250)\\move(192,20,212,40,0,500)}Hello"));
    EXPECT_EQ(ed->Doc.ScriptDialogList()[2], kSign);
    EXPECT_EQ(ed->Doc.Items()[1], QStringLiteral("其它"));
    EXPECT_EQ(ed->Undo.UndoHint(false), QStringLiteral("撤销 编辑3D字幕"));

    // Edited from the right copy, the left one moves the other way.
    ed->Doc.Selection.SetItemIndex(2);
    EditorApplly(*ed, ed->Doc.Selection.ItemIndex(), QStringLiteral("{\\fscx50\\pos(282,250)}Hello"), true, none);
    EXPECT_EQ(ed->Doc.Items()[0], QStringLiteral("{\\fscx50\\pos(100,250)}Hello"));
}

TEST_F(EditorPaneCommandsTest, ADeletionOfCodesIsOneStepUnderItsTitle)
{
    Load({QStringLiteral("{\\b1}甲{\\i1}乙")}, {TimeLine(1000, 2000)}, {kDialoguePrefix});
    const FoldList none;
    ExpectReversible(*ed, [&] {
        EXPECT_TRUE(EditorApplly(*ed, ed->Doc.Selection.ItemIndex(), QStringLiteral("{\\b1}甲乙"), true, none, QStringLiteral("删除风格覆盖代码(&D)")));
    });
    EXPECT_EQ(ed->Undo.UndoStackList.size(), 1);
    EXPECT_EQ(ed->Undo.UndoHint(false), QStringLiteral("撤销 删除风格覆盖代码"));
}

TEST_F(EditorPaneCommandsTest, MovingWalksTheEntriesAndAppendsAtTheEnd)
{
    Load({QStringLiteral("一"), QStringLiteral("二")}, {TimeLine(1000, 2000), TimeLine(3000, 4000)}, {kDialoguePrefix, kDialoguePrefix});
    EntrySelection& sel = ed->Doc.Selection;
    EXPECT_FALSE(EditorMoveToPrevious(*ed));
    EXPECT_EQ(sel.ItemIndex(), 0);
    EXPECT_TRUE(EditorMoveToNext(*ed));
    EXPECT_EQ(sel.ItemIndex(), 1);
    EXPECT_EQ(sel.SelectedIndexes(), QList<int>({1}));
    EXPECT_FALSE(EditorMoveToNext(*ed));
    EXPECT_TRUE(EditorMoveToPrevious(*ed));
    EXPECT_EQ(sel.SelectedIndexes(), QList<int>({0}));

    EXPECT_EQ(EditorMoveDownCr(*ed), EditorDownCr::Moved);
    EXPECT_EQ(ed->Doc.Count(), 2);
    ExpectReversible(*ed, [&] { EXPECT_EQ(EditorMoveDownCr(*ed), EditorDownCr::Appended); });
    ASSERT_EQ(ed->Doc.Count(), 3);
    EXPECT_EQ(ed->Doc.Items()[2], QString());
    EXPECT_EQ(ed->Doc.TimeList()[2], TimeLine(4000, 4000));
}

} // namespace
