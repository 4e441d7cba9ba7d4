// The main window as the program builds it, where the logic relies on the
// window to answer or to listen: Save after typing into the entry text
// editor, the panes following the entry the player made current, and the
// source view colouring its override codes.
#include "ui/shell/MainForm.h"

#include "common/FakePlayer.h"
#include "common/TestSupport.h"
#include "common/MainFormSupport.h"
#include "core/MsgBox.h"
#include "core/TimeCode.h"
#include "platform/Registry.h"
#include "editor/Editor.h"
#include "editor/FileCommands.h"
#include "editor/PlayerControl.h"
#include "ui/shell/FileCommandsUi.h"
#include "ui/shell/SourceViewForm.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTreeView>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <memory>

using testsupport::ScriptedMsgBox;
using testsupport::Settle;

namespace {

QString U(const char* s)
{
    return QString::fromUtf8(s);
}

class MainFormWiringTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fixture = files.filePath(QStringLiteral("three.srt"));
        WriteFixture();
    }
    // Kept apart from SetUp so that a test that runs in rounds can put the file back after a save.
    void WriteFixture()
    {
        ASSERT_TRUE(testsupport::WriteBytes(fixture, "1\r\n00:00:01,000 --> 00:00:03,500\r\nfirst\r\n\r\n"
                                                     "2\r\n00:00:04,000 --> 00:00:06,000\r\nsecond\r\n\r\n"
                                                     "3\r\n00:00:07,000 --> 00:00:09,000\r\nthird\r\n"));
    }
    static std::unique_ptr<TMainForm> Start(const QStringList& Arguments)
    {
        return testsupport::StartMainForm(Arguments);
    }
    // The stand-in player with a film of LengthMs open and paused, attached
    // to Ed's player state as a started film is.
    void AttachPlayer(Editor& Ed, testsupport::FakePlayer& Player, int LengthMs)
    {
        Player.Film.LengthMs = LengthMs;
        const QString film = files.filePath(QStringLiteral("film.mkv"));
        // The film has to exist on disk to be opened, but four letters are enough; its length
        // comes from the player's own field.
        ASSERT_TRUE(testsupport::WriteBytes(film, "film"));
        ASSERT_TRUE(Player.OpenPaused(film));
        Ed.PlayMedia.StopTimeStr = MsToTimeStr(LengthMs);
        PlayerControlOf(Ed).SetPlayer(&Player);
    }
    static QTextEdit* EntryEdit(TMainForm& W) { return W.findChild<QTextEdit*>(QStringLiteral("SubTitleRichEdit")); }

    // The order of these members matters: the registry scope takes its path from config, so config
    // must be built before it and outlive it.
    QTemporaryDir config;
    RegistryFolderScope store{config.path()};
    QTemporaryDir files;
    QString fixture;
};

TEST_F(MainFormWiringTest, CtrlSAfterTypingAppliesTheTextAndSavesIt)
{
    auto w = Start({QStringLiteral("lumetra"), fixture});
    // Shortcuts and focus work only in an active window, and the test later relies on Ctrl+S
    // reaching the action from the editor.
    QApplication::setActiveWindow(w.get());
    QTextEdit* edit = EntryEdit(*w);
    edit->setFocus();
    Settle();
    QAction* save = w->action(QStringLiteral("Action_Save"));
    ASSERT_FALSE(save->isEnabled());

    edit->moveCursor(QTextCursor::End);
    // The typed text is so far only in the pane; the idle pass below must enable Save before any
    // apply has run.
    QTest::keyClicks(edit, QStringLiteral(" typed"));
    w->IdlePass();
    EXPECT_TRUE(save->isEnabled()) << "typed text not yet applied is a change to save";

    // No answers are scripted, because saving to the file's own name should ask nothing.
    ScriptedMsgBox boxes;
    // The key goes to the focused editor and not straight to the action, so the shortcut has to
    // work while the user is typing.
    QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier);
    Settle();
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(w->editor().Doc.Items().value(0), QStringLiteral("first typed"));
    // The line breaks on both sides show that the entry was written whole and that the file kept
    // its CRLF endings.
    EXPECT_TRUE(testsupport::ReadBytes(fixture).contains("\r\nfirst typed\r\n"));
    w->IdlePass();
    EXPECT_FALSE(save->isEnabled());
}

TEST_F(MainFormWiringTest, TheEntryThePlayerMakesCurrentIsLoadedIntoThePanes)
{
    auto w = Start({QStringLiteral("lumetra"), fixture});
    Editor& ed = w->editor();
    testsupport::FakePlayer player;
    // An ASSERT inside the helper leaves only the helper, so the caller has to stop on its failure
    // as well.
    ASSERT_NO_FATAL_FAILURE(AttachPlayer(ed, player, 60000));
    PlayerControl& pc = PlayerControlOf(ed);
    auto* box = w->findChild<QGroupBox*>(QStringLiteral("TextViewGroupBox"));
    ASSERT_EQ(EntryEdit(*w)->toPlainText(), QStringLiteral("first"));

    // A skip to the next entry.
    ASSERT_TRUE(ed.Actions.Execute(ActionId::Action_SkipNext));
    Settle();
    EXPECT_EQ(ed.Doc.Selection.ItemIndex(), 1);
    EXPECT_EQ(EntryEdit(*w)->toPlainText(), QStringLiteral("second"));
    EXPECT_EQ(box->title(), U(" 字幕浏览(本条为第2条 所选1条 共3条)"));

    // Tracing: the list follows playback into the third entry.
    ed.Actions.SetChecked(ActionId::Action_TraceTime, true);
    // Tracing needs the action enabled as well as checked, so the test sets both by hand.
    ed.Actions.Find(ActionId::Action_TraceTime)->Enabled = true;
    // 7100 ms lies inside the third entry, which runs from 7000 to 9000.
    player.SendCommand(SeekToID, 7100);
    player.SendCommand(PlayID);
    pc.TimeString();
    QTest::qWait(5);
    // The timer's handler is called directly, after a short wait that lets the playing time move
    // on, so the test does not depend on the timer's own pace.
    pc.GetVideoStateTimerTimer();
    EXPECT_EQ(ed.Doc.Selection.ItemIndex(), 2);
    EXPECT_EQ(EntryEdit(*w)->toPlainText(), QStringLiteral("third"));
    EXPECT_EQ(box->title(), U(" 字幕浏览(本条为第3条 所选1条 共3条)"));
    // The player is declared after the window and so is destroyed first; left attached, it would
    // leave the window with a dangling pointer.
    pc.SetPlayer(nullptr);
}

// Tracing far down a long list: the list shows the traced row, the editor
// and the time fields hold that entry, and an apply writes into it.
TEST_F(MainFormWiringTest, TracingLoadsTheShownEntrySoAnApplyWritesIt)
{
    // Entry i starts at i * 2000 ms, lasts 1500 ms and reads "line i", so its times and text can
    // be worked out from the index. The last one ends at 159500, within the film of 200000.
    QByteArray bytes;
    for (int i = 0; i < 80; ++i)
        bytes += QStringLiteral("%1\r\n%2 --> %3\r\nline %4\r\n\r\n")
                     .arg(i + 1)
                     .arg(MsToTimeStr(i * 2000), MsToTimeStr(i * 2000 + 1500))
                     .arg(i)
                     .toUtf8();
    ASSERT_TRUE(testsupport::WriteBytes(fixture, bytes));
    auto w = Start({QStringLiteral("lumetra"), fixture});
    Editor& ed = w->editor();
    testsupport::FakePlayer player;
    ASSERT_NO_FATAL_FAILURE(AttachPlayer(ed, player, 200000));
    PlayerControl& pc = PlayerControlOf(ed);
    auto* list = w->findChild<QTreeView*>(QStringLiteral("SubTitleBrowListBox"));
    auto* from = w->findChild<QLineEdit*>(QStringLiteral("FromMaskEdit"));
    auto* to = w->findChild<QLineEdit*>(QStringLiteral("ToMaskEdit"));
    ASSERT_TRUE(list && from && to);
    QTextEdit* edit = EntryEdit(*w);
    ASSERT_EQ(edit->toPlainText(), QStringLiteral("line 0"));

    ed.Actions.SetChecked(ActionId::Action_TraceTime, true);
    ed.Actions.Find(ActionId::Action_TraceTime)->Enabled = true;
    // The first round is a long jump from entry 0 and the second a step to the neighbour, so both
    // kinds of move must load the panes.
    for (const int entry : {61, 62}) {
        SCOPED_TRACE(entry);
        // 200 ms past the start is inside the entry: entry 61 runs from 122000 to 123500 and the
        // seek goes to 122200.
        player.SendCommand(SeekToID, entry * 2000 + 200);
        player.SendCommand(PlayID);
        pc.TimeString();
        QTest::qWait(5);
        pc.GetVideoStateTimerTimer();
        Settle();
        ASSERT_EQ(ed.Doc.Selection.ItemIndex(), entry);
        EXPECT_EQ(edit->toPlainText(), QStringLiteral("line %1").arg(entry));
        EXPECT_EQ(from->text(), MsToTimeStr(entry * 2000));
        EXPECT_EQ(to->text(), MsToTimeStr(entry * 2000 + 1500));
        // The selection alone would not show whether the list scrolled, so the middle of the row
        // is checked against the visible area.
        const QRect row = list->visualRect(list->model()->index(entry, 0));
        EXPECT_TRUE(list->viewport()->rect().contains(row.center())) << "the traced row is in view";
    }
    player.SendCommand(PauseID);

    edit->setFocus();
    edit->moveCursor(QTextCursor::End);
    QTest::keyClicks(edit, QStringLiteral(" typed"));
    ASSERT_TRUE(ed.Actions.Execute(ActionId::Action_EditApplly));
    EXPECT_EQ(ed.Doc.Items().value(62), QStringLiteral("line 62 typed"));
    // Entries 61 and 0 were loaded in the panes earlier; an apply that used a stale index would
    // have changed one of them.
    EXPECT_EQ(ed.Doc.Items().value(61), QStringLiteral("line 61"));
    EXPECT_EQ(ed.Doc.Items().value(0), QStringLiteral("line 0"));
    pc.SetPlayer(nullptr);
}

// An edit while the film plays reaches the player through the working copy,
// and stays a change of the user's file: Save, the status, the file and the
// close question are as without a film.
TEST_F(MainFormWiringTest, AnEditWhileTheFilmPlaysIsStillTheFilesToSave)
{
    for (const bool saveFirst : {true, false}) {
        SCOPED_TRACE(saveFirst ? "saved with Save" : "closed");
        // The first round saves the edit into this file, so the second needs the original back.
        WriteFixture();
        auto w = Start({QStringLiteral("lumetra"), fixture});
        Editor& ed = w->editor();
        testsupport::FakePlayer player;
        ASSERT_NO_FATAL_FAILURE(AttachPlayer(ed, player, 60000));
        PlayerControl& pc = PlayerControlOf(ed);
        QAction* save = w->action(QStringLiteral("Action_Save"));
        // Both status texts, unmodified and modified, contain the word searched for, so the panel
        // is found in either state. If there is none, the empty result fails the comparison.
        const auto modifiedPanel = [&w] {
            for (QLabel* l : w->statusBar()->findChildren<QLabel*>())
                if (l->text().contains(U("修改")))
                    return l->text().trimmed();
            return QString();
        };
        w->IdlePass();
        ASSERT_FALSE(save->isEnabled());
        ASSERT_EQ(modifiedPanel(), U("未修改"));

        // The user changes the first entry and applies it; the state tick
        // hands the working copy over.
        QTextEdit* edit = EntryEdit(*w);
        edit->setFocus();
        edit->moveCursor(QTextCursor::End);
        QTest::keyClicks(edit, QStringLiteral(" typed"));
        ASSERT_TRUE(ed.Actions.Execute(ActionId::Action_EditApplly));
        ASSERT_EQ(ed.Doc.Items().value(0), QStringLiteral("first typed"));
        // The hand-over takes two idle calls with the wait for the working copy between them, so
        // the file and the player's commands are checked only after the second.
        pc.IdleHandOver();
        pc.WaitForWorkingCopy();
        pc.IdleHandOver();
        EXPECT_TRUE(testsupport::ReadBytes(ed.Doc.ModifyFileName).contains("first typed"))
            << "the player is given the edit";
        // The player is also told to reload its subtitles, without which it would go on showing
        // the old text.
        EXPECT_TRUE(player.Commands.contains(qMakePair(quint32(ReLoadSubTitlesID), qint64(0))));
        w->IdlePass();
        EXPECT_TRUE(save->isEnabled());
        EXPECT_EQ(modifiedPanel(), U("已修改"));
        // The working copy is a file of its own: handing it over must neither write the user's
        // file nor clear the modified state.
        EXPECT_FALSE(testsupport::ReadBytes(fixture).contains("first typed"));

        if (saveFirst) {
            ScriptedMsgBox boxes;
            save->trigger();
            Settle();
            EXPECT_TRUE(boxes.shown().empty());
            EXPECT_TRUE(testsupport::ReadBytes(fixture).contains("\r\nfirst typed\r\n"));
            w->IdlePass();
            EXPECT_FALSE(save->isEnabled());
            EXPECT_EQ(modifiedPanel(), U("未修改"));
            pc.SetPlayer(nullptr);
            continue;
        }
        // Cancel has to keep the window open, and exactly one question may appear, even with the
        // working copy already written.
        ScriptedMsgBox boxes({IDCANCEL});
        EXPECT_FALSE(w->close());
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].caption, U("退出"));
        pc.SetPlayer(nullptr);
        // Answering No lets the window close, so the round ends with the edit unsaved.
        ScriptedMsgBox more({IDNO});
        EXPECT_TRUE(w->close());
    }
}

TEST_F(MainFormWiringTest, TheSourceViewColoursOverrideCodes)
{
    auto w = Start({QStringLiteral("lumetra"), QStringLiteral(LUMETRA_FIXTURES_DIR "/entry_panes.ass")});
    w->action(QStringLiteral("Action_ShowSubtitleFile"))->trigger();
    Settle();
    auto* ui = w->findChild<FileCommandsUi*>(QStringLiteral("FileCommandsUi"));
    ASSERT_NE(ui, nullptr);
    SourceViewForm* view = ui->SourceView();
    ASSERT_NE(view, nullptr);
    QTextDocument* doc = view->RunedRichEdit->document();
    const int code = int(doc->toPlainText().indexOf(QStringLiteral("{\\pos(")));
    const int plain = int(doc->toPlainText().indexOf(U("路牌")));
    ASSERT_GE(code, 0);
    // The plain text must come after the code, which also shows that it was found; otherwise the
    // colours compared below would be those of the wrong places.
    ASSERT_GT(plain, code);
    auto colourAt = [doc](int Position) {
        QTextCursor c(doc);
        // A cursor reports the format of the character before it, so reading the character at
        // Position needs the cursor one place further on.
        c.setPosition(Position + 1);
        return c.charFormat().foreground().color();
    };
    EXPECT_NE(colourAt(code), colourAt(plain)) << "the override code is coloured apart from the text";
    // Three characters on is still inside the code, at the o of pos, so the colour covers more
    // than the opening brace.
    EXPECT_EQ(colourAt(code + 3), colourAt(code));
    view->close();
}

TEST_F(MainFormWiringTest, ACodePageThatLacksAnEntrysTextSelectsItInTheEditor)
{
    // The escaped bytes are the UTF-8 form of the two Chinese characters expected at the end of
    // the test; the rest of both entries is plain ASCII.
    ASSERT_TRUE(testsupport::WriteBytes(fixture, "1\r\n00:00:01,000 --> 00:00:03,500\r\nplain\r\n\r\n"
                                                 "2\r\n00:00:04,000 --> 00:00:06,000\r\nsay \xe4\xbd\xa0\xe5\xa5\xbd now\r\n"));
    auto w = Start({QStringLiteral("lumetra"), fixture});
    ScriptedMsgBox boxes({IDOK});
    // The switch is refused, and the entry that can't be written becomes the current one.
    EXPECT_FALSE(CodePageItemClick(w->editor(), 1252)); // Latin has no Chinese
    Settle();
    EXPECT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(w->editor().Doc.Selection.ItemIndex(), 1);
    // Only the characters the code page lacks are selected, not the whole line with "say" and
    // "now" around them.
    EXPECT_EQ(EntryEdit(*w)->textCursor().selectedText(), U("你好"));
}

TEST_F(MainFormWiringTest, ThePopupMenusPickTheFontsAndColoursOfThePanes)
{
    auto w = Start({QStringLiteral("lumetra"), fixture});
    Editor& ed = w->editor();
    auto* list = w->findChild<QWidget*>(QStringLiteral("SubTitleBrowListBox"));
    // The handler has to be in place before the action is triggered, because the modal dialog
    // holds up the trigger call until it is closed.
    testsupport::WhenModal([](QWidget* Dialog) {
        auto* colours = qobject_cast<QColorDialog*>(Dialog);
        ASSERT_NE(colours, nullptr);
        colours->setCurrentColor(QColor(0x11, 0x22, 0x33));
        colours->accept();
    });
    w->action(QStringLiteral("Action_ViewBackColor"))->trigger();
    // The setting keeps red in the lowest byte, so red 11, green 22 and blue 33 are stored as
    // 0x332211, while the list's palette shows the colour as picked.
    EXPECT_EQ(ed.Settings.ViewBackColor, 0x332211);
    EXPECT_EQ(list->palette().color(QPalette::Base), QColor(0x11, 0x22, 0x33));

    testsupport::WhenModal([](QWidget* Dialog) {
        auto* fonts = qobject_cast<QFontDialog*>(Dialog);
        ASSERT_NE(fonts, nullptr);
        // Starting from the dialog's current font changes the size alone and leaves the family and
        // style as they were.
        QFont f = fonts->currentFont();
        f.setPointSize(21);
        fonts->setCurrentFont(f);
        fonts->accept();
    });
    w->action(QStringLiteral("Action_EditFont"))->trigger();
    EXPECT_EQ(ed.Settings.EditFont.Size, 21);
    EXPECT_EQ(EntryEdit(*w)->font().pointSize(), 21);

    // Cancel keeps the setting.
    testsupport::WhenModal([](QWidget* Dialog) { qobject_cast<QDialog*>(Dialog)->reject(); });
    w->action(QStringLiteral("Action_TabLineColor"))->trigger();
    // 0x808080 is the value the settings start with here, so a rejected dialog must have written
    // nothing over it.
    EXPECT_EQ(ed.Settings.TabLineColor, 0x808080);
}

} // namespace
