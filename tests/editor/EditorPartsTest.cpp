// What an editor owns: its batch state silences message boxes only while its
// run lasts and logs them in its own list; its parts and hosts are its own.
#include "editor/Editor.h"
#include "editor/PlayerControl.h"
#include "editor/VideoOverlay.h"
#include "editor/VideoWindows.h"

#include "common/ScriptedHost.h"
#include "common/TestSupport.h"
#include "core/MsgBox.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using testsupport::ScriptedMsgBox;

int Ask(const QString& Text)
{
    return MsgBox(nullptr, QStringLiteral("提示"), MB_YESNO, Text, IDYES);
}

TEST(EditorPartsTest, BatchBoxesAreSilentAndLoggedOnlyWhileTheRunLasts)
{
    ScriptedMsgBox boxes({IDNO, IDNO});
    Editor ed;
    EXPECT_EQ(Ask(QStringLiteral("之前")), IDNO);
    ed.SetBatch(true);
    ed.SetBatch(true); // a second call opens no second scope
    EXPECT_TRUE(ed.Batch());
    EXPECT_EQ(Ask(QStringLiteral("批处理中")), IDYES);
    ed.SetBatch(false);
    EXPECT_FALSE(MsgBoxesSilent());
    EXPECT_EQ(Ask(QStringLiteral("之后")), IDNO);
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[1].text, QStringLiteral("之后"));
    EXPECT_EQ(ed.BatchCtx.MsgBoxList,
              (QStringList{QStringLiteral("信息：批处理中"), QStringLiteral("执行：是")}));
}

// Each editor logs into its own list; an editor that goes while its run
// lasts leaves no silence behind, nor the other editor's run broken.
TEST(EditorPartsTest, EachEditorsRunLogsIntoItsOwnList)
{
    ScriptedMsgBox boxes({IDNO});
    Editor first;
    auto second = std::make_unique<Editor>();
    first.SetBatch(true);
    second->SetBatch(true);
    Ask(QStringLiteral("二"));
    EXPECT_TRUE(first.BatchCtx.MsgBoxList.isEmpty());
    second.reset();
    Ask(QStringLiteral("一"));
    EXPECT_EQ(first.BatchCtx.MsgBoxList.value(0), QStringLiteral("信息：一"));
    first.SetBatch(false);
    EXPECT_EQ(Ask(QStringLiteral("交互")), IDNO);
    EXPECT_EQ(boxes.shown().size(), 1u);
}

// The parts exist from the start, one set per editor; a host handed over and
// taken back leaves the headless answers.
TEST(EditorPartsTest, PartsAreTheEditorsOwnAndHostsFallBackToHeadless)
{
    Editor a, b;
    EXPECT_NE(&a.Player(), &b.Player());
    EXPECT_NE(&a.Overlay(), &b.Overlay());
    EXPECT_NE(&a.Windows(), &b.Windows());
    EXPECT_EQ(&PlayerControlOf(a), &a.Player());

    testsupport::ScriptedHost host;
    host.OnChooseStyleFile = [](bool) { return QStringLiteral("x.style"); };
    host.PlayerOpen = true;
    a.SetHosts(testsupport::HostsOf(host));
    EXPECT_TRUE(a.Host().PlayerWindowOpen());
    EXPECT_EQ(a.ScriptTools().ChooseStyleFile(true), QStringLiteral("x.style"));
    EXPECT_FALSE(b.Host().PlayerWindowOpen());
    EXPECT_TRUE(b.ScriptTools().ChooseStyleFile(true).isEmpty());
    a.SetHosts({});
    EXPECT_FALSE(a.Host().PlayerWindowOpen());
    EXPECT_TRUE(a.ScriptTools().ChooseStyleFile(false).isEmpty());
    EXPECT_FALSE(a.SearchTools().AsksMixSplit());
}

} // namespace
