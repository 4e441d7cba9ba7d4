// The style editor joined to its preview: choosing a style moves the list
// and plays the entry; a style no entry uses is lent on Apply and OK and put
// back when the editor closes, before its undo and redo, a rename and the
// style's deletion; saves meanwhile write the real styles; the preview
// button opens the preview film when no player runs; a pick on the video
// sets the margins and applies; the anchor point reaches the overlay.
#include "core/MsgBox.h"
#include "platform/Registry.h"
#include "script/DialogFields.h"
#include "script/ScriptHead.h"
#include "editor/Editor.h"
#include "shell/Composition.h"
#include "editor/FileCommands.h"
#include "editor/PlayerControl.h"
#include "commands/script/StyleEditor.h"
#include "commands/script/StylePreview.h"

#include "common/FakePlayer.h"
#include "common/ReversibleCommand.h"
#include "common/ScriptedHost.h"
#include "common/EntryStyles.h"
#include "common/TestSupport.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The fixture document: 0 "One", 1 a bilingual entry, 2 and 3 a 3D pair (all
// Default), 4 "Four" (Sign); the style Preview is used by no entry; 1280 x 720.
class StylePreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        ASSERT_TRUE(QDir().mkpath(tmp.filePath(QStringLiteral("work"))));
        ed = std::make_unique<ComposedEditor>(tmp.filePath(QStringLiteral("work")));
        ed->SetHosts(testsupport::HostsOf(host));
        const QString source = tmp.filePath(QStringLiteral("lend.ass"));
        ASSERT_TRUE(testsupport::WriteBytes(
            source, testsupport::ReadBytes(testsupport::FixturePath(QStringLiteral("style_lending.ass")))));
        ASSERT_TRUE(OpenSourceFile(*ed, source, 0, 0, -1));
        ASSERT_EQ(ed->Doc.Count(), 5);
        if (ed->Doc.ModifyFileName.isEmpty())
            ed->Doc.ModifyFileName = ed->ModifyName(source);
        Current(0);
        before = testsupport::CaptureState(ed->Doc);
    }
    void TearDown() override
    {
        ctl.reset();
        preview.reset();
        if (ed)
            PlayerControlOf(*ed).SetPlayer(nullptr);
        ed.reset();
    }
    void Current(int I)
    {
        ed->Doc.Selection.ClearListBoxSelect();
        ed->Doc.Selection.SetItemIndex(I);
        ed->Doc.Selection.SetSelected(I, true);
    }
    // Opens the editor as the window does: the preview plugs in first.
    void Open()
    {
        preview = std::make_unique<StylePreview>(*ed);
        ctl = std::make_unique<StyleEditController>(*ed, [this](StyleEditController& C) { preview->Plug(C); });
    }
    void Choose(const QString& Name)
    {
        const int at = ctl->Names().indexOf(Name);
        ASSERT_GE(at, 0) << Name.toStdString();
        ctl->Select(at);
    }
    // A new primary color for the shown style.
    void Recolor(int Color)
    {
        TStyle s = ctl->Shown().Style;
        s.PrimaryColour = Color;
        ctl->SetValues(s);
    }
    // The stand-in player runs a film and the window says so.
    void StartPlayer()
    {
        player.Film.LengthMs = 60000;
        ASSERT_TRUE(testsupport::WriteBytes(tmp.filePath(QStringLiteral("lend.mkv")), "film"));
        ASSERT_TRUE(player.OpenPaused(tmp.filePath(QStringLiteral("lend.mkv"))));
        ed->PlayMedia.StopTimeStr = QStringLiteral("00:01:00,000");
        host.PlayerOpen = true;
        PlayerControlOf(*ed).SetPlayer(&player);
        QTest::qWait(5);
    }
    QList<quint32> Commands() const
    {
        QList<quint32> r;
        for (const auto& c : player.Commands)
            r << c.first;
        return r;
    }
    QString Saved(const QString& Path)
    {
        TFileProperties fp = ed->Doc.SubTitleFileProperties;
        EXPECT_TRUE(SaveObjectFile(*ed, Path, fp, false).Saved);
        return QString::fromUtf8(testsupport::ReadBytes(Path));
    }
    QString HeadLine(const QString& Name) const
    {
        for (const QString& l : ed->Doc.ScriptHeadList())
            if (l.startsWith(QStringLiteral("Style: ") + Name + QLatin1Char(',')))
                return l;
        return QString();
    }

    QTemporaryDir tmp;
    QTemporaryDir config;
    RegistryFolderScope store{config.path()};
    testsupport::ScriptedMsgBox boxes;
    testsupport::ScriptedHost host;
    testsupport::FakePlayer player;
    std::unique_ptr<Editor> ed;
    std::unique_ptr<StylePreview> preview;
    std::unique_ptr<StyleEditController> ctl;
    testsupport::DocumentState before;
};

TEST_F(StylePreviewTest, ChoosingAUsedStyleMovesTheListAndPlaysOrShowsItsEntry)
{
    StartPlayer();
    Open();
    // The editor opens on the current entry's style.
    EXPECT_EQ(ctl->ShownName(), "Default");
    EXPECT_FALSE(ctl->StyleNoUse());
    preview->PlayThis = true;
    player.Commands.clear();
    Choose("Sign");
    EXPECT_EQ(ed->Doc.Selection.ItemIndex(), 4);
    EXPECT_EQ(ed->Doc.Selection.SelectedIndexes(), QList<int>{4});
    EXPECT_FALSE(ctl->StyleNoUse());
    EXPECT_FALSE(preview->Choice().StyleNoUse);
    EXPECT_TRUE(Commands().contains(PlayID)) << "the entry plays";

    // Without "play this" the entry's first frame shows, paused.
    preview->PlayThis = false;
    player.Commands.clear();
    Choose("Default");
    EXPECT_EQ(ed->Doc.Selection.ItemIndex(), 3); // the nearest user before entry 4
    ASSERT_FALSE(Commands().isEmpty());
    EXPECT_EQ(Commands().last(), PauseID);
    EXPECT_FALSE(Commands().contains(PlayID));
    ctl->Cancel();
    EXPECT_EQ(testsupport::CaptureState(ed->Doc), before);
}

TEST_F(StylePreviewTest, AnUnusedStyleIsLentOnOkAndClosingPutsTheEntryBack)
{
    Open();
    Choose("Preview");
    // The list stays; the editor invites lending.
    EXPECT_EQ(ed->Doc.Selection.ItemIndex(), 0);
    EXPECT_TRUE(ctl->StyleNoUse());
    EXPECT_FALSE(preview->Choice().RenameVisible);
    EXPECT_EQ(preview->Choice().RadioCaption,
              QString::fromUtf8(" 样式名未被使用,按“应用修改”可暂借本条字幕以下部分预览效果 "));
    Recolor(0x0000FF);
    const int steps = ed->Undo.UndoStackList.size();
    ed->Doc.ModifySaved = true;

    // Apply lends the current entry, which then shows the style.
    preview->AppllyButtonClick();
    EXPECT_EQ(StyleOf(ed->Doc, 0), "Preview");
    EXPECT_FALSE(ed->Doc.ModifySaved) << "the working copy is written again";
    EXPECT_EQ(ctl->ShownName(), "Preview");
    EXPECT_FALSE(ctl->StyleNoUse()) << "the lent entry uses it now";
    EXPECT_EQ(ed->Doc.Selection.ItemIndex(), 0);
    EXPECT_EQ(ed->Undo.UndoStackList.size(), steps + 1) << "the head change is one step, the lending none";
    ctl->Cancel();
    EXPECT_EQ(testsupport::CaptureState(ed->Doc).ScriptDialogList, before.ScriptDialogList);

    // OK on a changed unused style lends and closing puts the entry back:
    // only the head changed.
    preview.reset();
    ctl.reset();
    Open();
    Choose("Preview");
    ASSERT_TRUE(ctl->StyleNoUse());
    Recolor(0x0000FF);
    ctl->Ok();
    const testsupport::DocumentState after = testsupport::CaptureState(ed->Doc);
    EXPECT_EQ(after.Items, before.Items);
    EXPECT_EQ(after.ScriptDialogList, before.ScriptDialogList);
    EXPECT_NE(after.ScriptHeadList, before.ScriptHeadList);
    EXPECT_TRUE(HeadLine("Preview").startsWith("Style: Preview,Arial,60,&H000000FF,")) << HeadLine("Preview").toStdString();
    EXPECT_TRUE(preview->Lending().BorrowList().isEmpty());
    EXPECT_EQ(ed->Doc.Selection.SelectedIndexes(), QList<int>{0});
}

TEST_F(StylePreviewTest, ASaveWhileLentWritesTheRealStylesAndTheWorkingCopyTheLentOne)
{
    Open();
    Choose("Preview");
    Recolor(0x00FF00);
    preview->AppllyButtonClick();
    ASSERT_EQ(StyleOf(ed->Doc, 0), "Preview");

    const QString file = Saved(tmp.filePath(QStringLiteral("saved.ass")));
    EXPECT_TRUE(file.contains(QStringLiteral(",Default,,0000,0000,0000,,One\r\n"))) << file.toStdString();
    EXPECT_FALSE(file.contains(QStringLiteral(",Preview,,")));
    EXPECT_TRUE(file.contains(QStringLiteral("Style: Preview,Arial,60,&H0000FF00,")));
    EXPECT_EQ(StyleOf(ed->Doc, 0), "Preview") << "the preview goes on after the save";
    const QString work = Saved(ed->Doc.ModifyFileName);
    EXPECT_TRUE(work.contains(QStringLiteral(",Preview,,0000,0000,0000,,One\r\n"))) << work.toStdString();
    ctl->Cancel();
    EXPECT_EQ(StyleOf(ed->Doc, 0), "Default");
}

TEST_F(StylePreviewTest, UndoAndRedoFromTheEditorPutTheLentEntriesBackFirst)
{
    Open();
    Choose("Preview");
    Recolor(0x00FF00);
    preview->AppllyButtonClick();
    const QStringList changedHead = ed->Doc.ScriptHeadList();
    ASSERT_EQ(StyleOf(ed->Doc, 0), "Preview");

    ctl->Undo();
    EXPECT_EQ(testsupport::CaptureState(ed->Doc), before);
    EXPECT_TRUE(preview->Lending().BorrowList().isEmpty());
    ctl->Redo();
    EXPECT_EQ(ed->Doc.ScriptHeadList(), changedHead);
    EXPECT_EQ(ed->Doc.ScriptDialogList(), before.ScriptDialogList) << "redo brings no lent style back";
    EXPECT_EQ(ed->Doc.Items(), before.Items);
    ctl->Cancel();
}

TEST_F(StylePreviewTest, RenamesWhileLentKeepEveryEntrysOwnStyle)
{
    Open();
    // The lent style renamed: the entry goes back to its own style at the end.
    Choose("Preview");
    Recolor(0x00FF00);
    preview->AppllyButtonClick();
    ASSERT_EQ(StyleOf(ed->Doc, 0), "Preview");
    ASSERT_TRUE(ctl->Rename("Shown"));
    EXPECT_FALSE(HeadLine("Shown").isEmpty());
    EXPECT_EQ(StyleOf(ed->Doc, 0), "Shown") << "the renamed style is still previewed";

    // The lent entry's own style renamed: it takes the new name too.
    Choose("Default");
    EXPECT_EQ(ed->Doc.Selection.ItemIndex(), 1) << "entry 0 shows the lent style";
    ASSERT_TRUE(ctl->Rename("Main"));
    ctl->Ok();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(StyleOf(ed->Doc, i), "Main") << i;
    EXPECT_EQ(StyleOf(ed->Doc, 4), "Sign");
    EXPECT_EQ(ed->Doc.Items(), before.Items);
    EXPECT_TRUE(HeadLine("Default").isEmpty());
}

TEST_F(StylePreviewTest, DeletingALentStylePutsItsEntriesBackFirst)
{
    Open();
    Choose("Preview");
    Recolor(0x00FF00);
    preview->AppllyButtonClick();
    ASSERT_EQ(StyleOf(ed->Doc, 0), "Preview");
    boxes.push(IDOK);
    EXPECT_TRUE(ctl->Delete());
    EXPECT_TRUE(HeadLine("Preview").isEmpty());
    EXPECT_EQ(ed->Doc.ScriptDialogList(), before.ScriptDialogList);
    ctl->Ok();
    EXPECT_EQ(ed->Doc.ScriptDialogList(), before.ScriptDialogList);
}

TEST_F(StylePreviewTest, ThePreviewButtonOpensThePreviewFilmOnlyWithoutAPlayer)
{
    Open();
    int opened = 0;
    host.OnOpenPreviewVideo = [&] {
        ++opened;
        // A second press while the film opens changes nothing.
        preview->DisplayButtonClick();
        StartPlayer();
        return true;
    };
    preview->DisplayButtonClick();
    EXPECT_EQ(opened, 1);
    ASSERT_FALSE(Commands().isEmpty());
    EXPECT_EQ(Commands().last(), PauseID) << "the entry's first frame shows";
    preview->PlayThis = true;
    preview->DisplayButtonClick();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(Commands().last(), PlayID);

    // With the player open, Apply also previews.
    player.Commands.clear();
    Recolor(0x00FF00);
    preview->AppllyButtonClick();
    EXPECT_TRUE(Commands().contains(PlayID));
    ctl->Cancel();
}

TEST_F(StylePreviewTest, AFilmThatOpensLaterPlaysTheEntryOnceOpen)
{
    Open();
    int opened = 0;
    // The player starts; its film opens after the press has returned.
    host.OnOpenPreviewVideo = [&] {
        ++opened;
        return true;
    };
    preview->DisplayButtonClick();
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(Commands().isEmpty());
    StartPlayer();
    preview->PlayerChanged();
    ASSERT_FALSE(Commands().isEmpty());
    EXPECT_EQ(Commands().last(), PauseID) << "the entry's first frame shows";
    // Only the press that started the film plays the entry.
    player.Commands.clear();
    preview->PlayerChanged();
    EXPECT_TRUE(Commands().isEmpty());
    ctl->Cancel();
}

TEST_F(StylePreviewTest, APickOnTheVideoSetsTheMarginsAppliesAndTheAnchorReachesTheOverlay)
{
    StartPlayer();
    Open();
    TVideoPick& pick = PlayerControlOf(*ed).Pick;
    // Default is bottom-centre with MarginV 30: the anchor is on the centre line.
    preview->MarginChanged(QStringLiteral("20"), QStringLiteral("20"), QStringLiteral("30"));
    EXPECT_EQ(pick.ModifyCoor.X, 640.0f);
    EXPECT_EQ(pick.ModifyCoor.Y, 690.0f);
    EXPECT_TRUE(pick.ModifyCoor.LineY);
    EXPECT_FALSE(pick.ModifyCoor.LineX);

    TStyle s = ctl->Shown().Style;
    s.Alignment = 2; // bottom-left
    ctl->SetValues(s);
    pick.VideoCoor.X = 100;
    pick.VideoCoor.Y = 650;
    pick.VideoCoor.Enabled = true;
    // Not taken while the option is off; it stays pending.
    EXPECT_FALSE(preview->ScreenToPos(false));
    EXPECT_TRUE(pick.VideoCoor.Enabled);

    const int steps = ed->Undo.UndoStackList.size();
    player.Commands.clear();
    const std::optional<MarginEdit> focus = preview->ScreenToPos(true);
    ASSERT_TRUE(focus);
    EXPECT_EQ(*focus, MarginEdit::MarginV);
    EXPECT_FALSE(pick.VideoCoor.Enabled);
    EXPECT_EQ(ctl->Shown().Style.MarginL, 100.0f);
    EXPECT_EQ(ctl->Shown().Style.MarginV, 70.0f);
    EXPECT_EQ(ctl->Shown().Style.MarginR, 20.0f);
    // Applied at once (and previewed with the player open).
    EXPECT_FALSE(ctl->ApplyEnabled());
    EXPECT_EQ(ed->Undo.UndoStackList.size(), steps + 1);
    EXPECT_TRUE(HeadLine("Default").endsWith(",1,2,1,1,100,20,70,1")) << HeadLine("Default").toStdString();
    EXPECT_FALSE(Commands().isEmpty());
    ctl->Ok();
}

} // namespace
