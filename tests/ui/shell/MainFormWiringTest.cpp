// The main window as the program builds it, where the logic relies on the
// window to answer or to listen: Save after typing into the entry text
// editor, the panes following the entry the player made current, and the
// source view coloring its override codes.
#include "ui/shell/MainForm.h"

#include "common/FakePlayer.h"
#include "common/TestSupport.h"
#include "common/MainFormSupport.h"
#include "common/TestText.h"
#include "core/MsgBox.h"
#include "commands/batch/BatchSteps.h"
#include "core/TimeCode.h"
#include "platform/Registry.h"
#include "editor/Editor.h"
#include "editor/FileCommands.h"
#include "editor/PlayerControl.h"
#include "commands/script/UserStyles.h"
#include "player/PlayerDefaultStyle.h"
#include "script/ScriptHead.h"
#include "script/Style.h"
#include "ui/common/DialogFrame.h"
#include "ui/script/ScriptHeadForms.h"
#include "ui/shell/EntryListView.h"
#include "ui/shell/FileCommandsUi.h"
#include "ui/shell/SourceViewForm.h"
#include "ui/time/SetDelayForm.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextEdit>
#include <QTreeView>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using testsupport::ScriptedMsgBox;
using testsupport::Settle;

namespace {

// Message boxes that stay open a while, as a user reads them: the event loop
// and the window's idle passes (Idle) run inside the first one. They count
// what they showed and how deep they lay one inside another; the handler
// before them comes back when they go.
class LingeringBoxes {
public:
    explicit LingeringBoxes(std::function<void()> Idle)
        : idle_(std::move(Idle))
        , previous_(SetMsgBoxHandler([this](QObject*, const QString& Caption, int, const QString& Text) {
            shown << Caption + QLatin1Char('|') + Text;
            deepest = qMax(deepest, ++open_);
            if (open_ == 1)
                RunIdle();
            --open_;
            return int(IDOK);
        }))
    {
    }
    ~LingeringBoxes() { SetMsgBoxHandler(previous_); }
    LingeringBoxes(const LingeringBoxes&) = delete;
    LingeringBoxes& operator=(const LingeringBoxes&) = delete;

    // The idle passes for a while, as the window runs them.
    void RunIdle()
    {
        for (int i = 0; i < 10; ++i) {
            idle_();
            QTest::qWait(20);
        }
    }
    std::string List() const { return shown.join(QLatin1Char('\n')).toStdString(); }

    QStringList shown;
    int deepest = 0;

private:
    std::function<void()> idle_;
    int open_ = 0;
    MsgBoxHandler previous_;
};

class MainFormWiringTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fixture = files.filePath(QStringLiteral("three.srt"));
        WriteFixture();
    }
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
    // to Ed's player state as a started film is: once the working copy that
    // opening the file started on another thread is written, so the next
    // write is the test's own.
    void AttachPlayer(Editor& Ed, testsupport::FakePlayer& Player, int LengthMs)
    {
        Player.Film.LengthMs = LengthMs;
        const QString film = files.filePath(QStringLiteral("film.mkv"));
        ASSERT_TRUE(testsupport::WriteBytes(film, "film"));
        ASSERT_TRUE(Player.OpenPaused(film));
        Ed.PlayMedia.StopTimeStr = MsToTimeStr(LengthMs);
        PlayerControlOf(Ed).WaitForWorkingCopy();
        PlayerControlOf(Ed).SetPlayer(&Player);
    }
    static QTextEdit* EntryEdit(TMainForm& W) { return W.findChild<QTextEdit*>(QStringLiteral("SubTitleRichEdit")); }

    QTemporaryDir config;
    RegistryFolderScope store{config.path()};
    QTemporaryDir files;
    QString fixture;
};

TEST_F(MainFormWiringTest, CtrlSAfterTypingAppliesTheTextAndSavesIt)
{
    auto w = Start({QStringLiteral("lumetra"), fixture});
    QApplication::setActiveWindow(w.get());
    QTextEdit* edit = EntryEdit(*w);
    edit->setFocus();
    Settle();
    QAction* save = w->action(QStringLiteral("Action_Save"));
    ASSERT_FALSE(save->isEnabled());

    edit->moveCursor(QTextCursor::End);
    QTest::keyClicks(edit, QStringLiteral(" typed"));
    w->IdlePass();
    EXPECT_TRUE(save->isEnabled()) << "typed text not yet applied is a change to save";

    ScriptedMsgBox boxes;
    QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier);
    Settle();
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(w->editor().Doc.Items().value(0), QStringLiteral("first typed"));
    EXPECT_TRUE(testsupport::ReadBytes(fixture).contains("\r\nfirst typed\r\n"));
    w->IdlePass();
    EXPECT_FALSE(save->isEnabled());
}

TEST_F(MainFormWiringTest, TheEntryThePlayerMakesCurrentIsLoadedIntoThePanes)
{
    auto w = Start({QStringLiteral("lumetra"), fixture});
    Editor& ed = w->editor();
    testsupport::FakePlayer player;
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
    ed.Actions.Find(ActionId::Action_TraceTime)->Enabled = true;
    player.SendCommand(SeekToID, 7100);
    player.SendCommand(PlayID);
    pc.TimeString();
    QTest::qWait(5);
    pc.GetVideoStateTimerTimer();
    EXPECT_EQ(ed.Doc.Selection.ItemIndex(), 2);
    EXPECT_EQ(EntryEdit(*w)->toPlainText(), QStringLiteral("third"));
    EXPECT_EQ(box->title(), U(" 字幕浏览(本条为第3条 所选1条 共3条)"));
    pc.SetPlayer(nullptr);
}

// Tracing far down a long list: the list shows the traced row, the editor
// and the time fields hold that entry, and an apply writes into it.
TEST_F(MainFormWiringTest, TracingLoadsTheShownEntrySoAnApplyWritesIt)
{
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
    for (const int entry : {61, 62}) {
        SCOPED_TRACE(entry);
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
        const QRect row = list->visualRect(list->model()->index(entry, 0));
        EXPECT_TRUE(list->viewport()->rect().contains(row.center())) << "the traced row is in view";
    }
    player.SendCommand(PauseID);

    edit->setFocus();
    edit->moveCursor(QTextCursor::End);
    QTest::keyClicks(edit, QStringLiteral(" typed"));
    ASSERT_TRUE(ed.Actions.Execute(ActionId::Action_EditApplly));
    EXPECT_EQ(ed.Doc.Items().value(62), QStringLiteral("line 62 typed"));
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
        WriteFixture();
        auto w = Start({QStringLiteral("lumetra"), fixture});
        Editor& ed = w->editor();
        testsupport::FakePlayer player;
        ASSERT_NO_FATAL_FAILURE(AttachPlayer(ed, player, 60000));
        PlayerControl& pc = PlayerControlOf(ed);
        QAction* save = w->action(QStringLiteral("Action_Save"));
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
        pc.IdleHandOver();
        pc.WaitForWorkingCopy();
        pc.IdleHandOver();
        EXPECT_TRUE(testsupport::ReadBytes(ed.Doc.ModifyFileName).contains("first typed"))
            << "the player is given the edit";
        EXPECT_TRUE(player.Commands.contains(qMakePair(quint32(ReLoadSubTitlesID), qint64(0))));
        w->IdlePass();
        EXPECT_TRUE(save->isEnabled());
        EXPECT_EQ(modifiedPanel(), U("已修改"));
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
        ScriptedMsgBox boxes({IDCANCEL});
        EXPECT_FALSE(w->close());
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].caption, U("退出"));
        pc.SetPlayer(nullptr);
        ScriptedMsgBox more({IDNO});
        EXPECT_TRUE(w->close());
    }
}

// The player's working copy cannot be written (its folder went away): the
// failure is told once, however long its message stays open, no new write
// starts meanwhile, and Save still writes the user's file.
TEST_F(MainFormWiringTest, AWorkingCopyThatCannotBeWrittenIsToldOnceAndTheFileStillSaves)
{
    auto w = Start({QStringLiteral("lumetra"), fixture});
    Editor& ed = w->editor();
    testsupport::FakePlayer player;
    ASSERT_NO_FATAL_FAILURE(AttachPlayer(ed, player, 60000));
    PlayerControl& pc = PlayerControlOf(ed);
    // A file where the copy's folder should be.
    const QString blocker = files.filePath(QStringLiteral("blocker"));
    ASSERT_TRUE(testsupport::WriteBytes(blocker, "x"));
    ed.Doc.ModifyFileName = blocker + QStringLiteral("/three.ass");

    // The idle pass, as the window runs it while the film plays.
    LingeringBoxes boxes([&] {
        w->IdlePass();
        pc.IdleHandOver();
    });
    QTextEdit* edit = EntryEdit(*w);
    edit->setFocus();
    edit->moveCursor(QTextCursor::End);
    QTest::keyClicks(edit, QStringLiteral(" typed"));
    ASSERT_TRUE(ed.Actions.Execute(ActionId::Action_EditApplly));
    boxes.RunIdle();
    pc.WaitForWorkingCopy();
    Settle();
    EXPECT_EQ(boxes.shown.size(), 1) << boxes.List();
    EXPECT_EQ(boxes.deepest, 1) << "no message opened inside another";
    EXPECT_TRUE(boxes.shown.value(0).startsWith(U("文件保存错误|"))) << boxes.shown.value(0).toStdString();
    EXPECT_FALSE(ed.Doc.ModifySaved) << "the copy is still to be written";
    w->IdlePass();
    QAction* save = w->action(QStringLiteral("Action_Save"));
    EXPECT_TRUE(save->isEnabled());

    // Save writes the file; the copy's own failure is told once more.
    boxes.shown.clear();
    save->trigger();
    boxes.RunIdle();
    pc.WaitForWorkingCopy();
    Settle();
    EXPECT_TRUE(testsupport::ReadBytes(fixture).contains("\r\nfirst typed\r\n"));
    EXPECT_TRUE(ed.Doc.SourceSaved);
    EXPECT_EQ(boxes.shown.size(), 1) << boxes.List();
    w->IdlePass();
    EXPECT_FALSE(save->isEnabled());

    // Once the folder is there again, the next change reaches the player.
    ASSERT_TRUE(QFile::remove(blocker));
    ASSERT_TRUE(QDir(files.path()).mkdir(QStringLiteral("blocker")));
    boxes.shown.clear();
    ed.Doc.Selection.SetItemIndex(1);
    Settle();
    edit->setFocus();
    edit->moveCursor(QTextCursor::End);
    QTest::keyClicks(edit, QStringLiteral(" again"));
    ASSERT_TRUE(ed.Actions.Execute(ActionId::Action_EditApplly));
    w->IdlePass();
    pc.IdleHandOver();
    pc.WaitForWorkingCopy();
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.List();
    EXPECT_TRUE(testsupport::ReadBytes(ed.Doc.ModifyFileName).contains("second again"));
    pc.SetPlayer(nullptr);
    ScriptedMsgBox more({IDNO});
    w->close();
}

// Save with typed text not yet applied, while the working copy cannot be
// written: the copy is written at once, on this thread, and its message
// opens inside that write. The idle passes run inside the message's event
// loop start no second write (whose message opened over the first), and once
// the message is closed the user's file holds the typed text.
TEST_F(MainFormWiringTest, SaveWithTypedTextTellsAWorkingCopyThatCannotBeWrittenOnce)
{
    struct Case {
        const char* Name;
        bool FolderIsAFile;   // else: a folder where the copy should be
        bool ByShortcut;      // else: the Save action, as the 文件 menu runs it
        const char* Says;
    };
    const Case cases[] = {
        {"a file in the folder's place, Ctrl+S", true, true, "不是目录"},
        {"a file in the folder's place, the menu", true, false, "不是目录"},
        {"a folder in the copy's place, Ctrl+S", false, true, "是一个目录"},
        {"a folder in the copy's place, the menu", false, false, "是一个目录"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteFixture();
        auto w = Start({QStringLiteral("lumetra"), fixture});
        QApplication::setActiveWindow(w.get());
        Editor& ed = w->editor();
        testsupport::FakePlayer player;
        ASSERT_NO_FATAL_FAILURE(AttachPlayer(ed, player, 60000));
        PlayerControl& pc = PlayerControlOf(ed);
        pc.IdleHandOver();
        pc.WaitForWorkingCopy();
        QTemporaryDir place;
        if (c.FolderIsAFile) {
            const QString blocker = place.filePath(QStringLiteral("blocker"));
            ASSERT_TRUE(testsupport::WriteBytes(blocker, "x"));
            ed.Doc.ModifyFileName = blocker + QStringLiteral("/three.ass");
        } else {
            ed.Doc.ModifyFileName = place.filePath(QStringLiteral("three.ass"));
            ASSERT_TRUE(QDir(place.path()).mkdir(QStringLiteral("three.ass")));
        }
        // The idle pass, as the window runs it while the film plays.
        LingeringBoxes boxes([&] {
            w->IdlePass();
            pc.IdleHandOver();
        });
        QTextEdit* edit = EntryEdit(*w);
        edit->setFocus();
        edit->moveCursor(QTextCursor::End);
        QTest::keyClicks(edit, QStringLiteral(" typed"));
        w->IdlePass();
        if (c.ByShortcut)
            QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier);
        else
            w->action(QStringLiteral("Action_Save"))->trigger();
        boxes.RunIdle();
        pc.WaitForWorkingCopy();
        Settle();
        EXPECT_EQ(boxes.shown.size(), 1) << boxes.List();
        EXPECT_EQ(boxes.deepest, 1) << "no message opened over another";
        EXPECT_TRUE(boxes.shown.value(0).endsWith(QString::fromUtf8(c.Says))) << boxes.shown.value(0).toStdString();
        EXPECT_TRUE(testsupport::ReadBytes(fixture).contains("\r\nfirst typed\r\n"));
        EXPECT_TRUE(ed.Doc.SourceSaved);
        EXPECT_FALSE(ed.Doc.ModifySaved) << "the copy is still to be written";
        pc.SetPlayer(nullptr);
        ScriptedMsgBox more({IDNO});
        w->close();
    }
}

// A new player default style, imported from a style file, reaches the film
// at once: the SRT document's working copy is written again with it as its
// Default style and reloaded; a script keeps its own styles.
TEST_F(MainFormWiringTest, AnImportedPlayerDefaultStyleReachesThePlayingFilm)
{
    auto w = Start({QStringLiteral("lumetra"), fixture});
    Editor& ed = w->editor();
    testsupport::FakePlayer player;
    ASSERT_NO_FATAL_FAILURE(AttachPlayer(ed, player, 60000));
    PlayerControl& pc = PlayerControlOf(ed);
    pc.IdleHandOver();
    pc.WaitForWorkingCopy();
    const QRegularExpression yellowDefault(QStringLiteral("Style: Default,[^,]*,28,&H0000FFFF,"));
    ASSERT_FALSE(QString::fromUtf8(testsupport::ReadBytes(ed.Doc.ModifyFileName)).contains(yellowDefault));
    const QByteArray scriptHead = testsupport::ReadBytes(fixture);

    TStyle yellow = GetSPDefaultStyle();
    yellow.Name = QStringLiteral("default");
    yellow.PrimaryColour = 0x00FFFF;
    yellow.FontSize = 28;
    const QString file = files.filePath(QStringLiteral("yellow.style"));
    ASSERT_TRUE(testsupport::WriteBytes(
        file, "\xEF\xBB\xBF" + QByteArray(UserStylesHeader) + "\r\n" + StyleToStr(yellow, 0).toUtf8() + "\r\n"));
    player.Commands.clear();
    {
        ScriptedMsgBox boxes({IDYES, IDOK});
        LoadStylesFromFile(ed, file);
        ASSERT_EQ(boxes.shown().size(), 2u);
    }
    pc.IdleHandOver();
    pc.WaitForWorkingCopy();
    pc.IdleHandOver();
    const QString copy = QString::fromUtf8(testsupport::ReadBytes(ed.Doc.ModifyFileName));
    EXPECT_TRUE(copy.contains(yellowDefault))
        << copy.toStdString();
    EXPECT_TRUE(player.Commands.contains(qMakePair(quint32(ReLoadSubTitlesID), qint64(0))));
    // Nothing of the user's file changed.
    w->IdlePass();
    EXPECT_FALSE(w->action(QStringLiteral("Action_Save"))->isEnabled());
    EXPECT_EQ(testsupport::ReadBytes(fixture), scriptHead);
    pc.SetPlayer(nullptr);

    // A script's own Default style stays.
    const QString ass = files.filePath(QStringLiteral("own.ass"));
    ASSERT_TRUE(testsupport::WriteBytes(
        ass, "[Script Info]\r\nScriptType: v4.00+\r\nPlayResX: 384\r\nPlayResY: 288\r\n\r\n[V4+ Styles]\r\n"
             "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, "
             "Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, "
             "Alignment, MarginL, MarginR, MarginV, Encoding\r\n"
             "Style: Default,Arial,20,&H00FF0000,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,2,2,2,"
             "10,10,10,1\r\n\r\n[Events]\r\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, "
             "Effect, Text\r\nDialogue: 0,0:00:01.00,0:00:02.00,Default,,0000,0000,0000,,one\r\n"));
    ASSERT_TRUE(OpenSourceFile(ed, ass, 0, 0, -1));
    const QString before = GetStyleStr(ed.Doc.ScriptHeadList(), QStringLiteral("Default"));
    yellow.FontSize = 30;
    ASSERT_TRUE(SetPlayerDefaultStyle(ed, yellow));
    EXPECT_EQ(GetStyleStr(ed.Doc.ScriptHeadList(), QStringLiteral("Default")), before);
    ScriptedMsgBox more({IDNO});
    w->close();
}

// The status and Save follow the saved state through undo and redo: back
// at what the file holds the document is unchanged; a step taken after
// undoing past the save leaves that state behind for good.
TEST_F(MainFormWiringTest, UndoAndRedoBackToTheSavedStateAreNoChange)
{
    auto w = Start({QStringLiteral("lumetra"), fixture});
    Editor& ed = w->editor();
    QAction* save = w->action(QStringLiteral("Action_Save"));
    QLabel* status = nullptr;
    for (QLabel* l : w->statusBar()->findChildren<QLabel*>())
        if (l->text().contains(U("修改")))
            status = l;
    ASSERT_NE(status, nullptr);
    QTextEdit* edit = EntryEdit(*w);
    // Types Text over the first entry's and applies it: one step.
    const auto type = [&](const QString& Text) {
        ed.Doc.Selection.SetItemIndex(0);
        Settle();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, Text);
        ASSERT_TRUE(ed.Actions.Execute(ActionId::Action_EditApplly));
    };
    const auto run = [&](const char* Name) { ASSERT_TRUE(ed.Actions.Execute(QString::fromLatin1(Name))); };
    const auto erase = [&] {
        ed.Doc.Selection.SetItemIndex(2);
        ed.Doc.Selection.ClearListBoxSelect();
        ed.Doc.Selection.SetSelected(2, true);
        // Erasing is offered while the list has the focus.
        w->findChild<EntryListView*>()->setFocus();
        Settle();
        w->IdlePass();
        ScriptedMsgBox boxes({IDYES});
        ASSERT_TRUE(ed.Actions.Execute(ActionId::Action_Erase));
    };
    struct Step {
        const char* What;
        std::function<void()> Do;
        bool Changed;
    };
    const Step steps[] = {
        {"typed", [&] { type(QStringLiteral("one")); }, true},
        {"undone to the file", [&] { run("Action_Undo"); }, false},
        {"redone", [&] { run("Action_Redo"); }, true},
        {"saved", [&] { run("Action_Save"); }, false},
        {"undone past the save", [&] { run("Action_Undo"); }, true},
        {"redone to the save", [&] { run("Action_Redo"); }, false},
        // A whole-list step, then a one-entry step over it.
        {"entry erased", erase, true},
        {"saved again", [&] { run("Action_Save"); }, false},
        {"typed over it", [&] { type(QStringLiteral("two")); }, true},
        {"undone to the second save", [&] { run("Action_Undo"); }, false},
        {"undone past it", [&] { run("Action_Undo"); }, true},
        {"redone to it", [&] { run("Action_Redo"); }, false},
        // The same text typed again reaches the saved text, but by another way.
        {"undone past it again", [&] { run("Action_Undo"); }, true},
        {"typed anew", [&] { type(QStringLiteral("one")); }, true},
        {"that undone", [&] { run("Action_Undo"); }, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.What);
        step.Do();
        Settle();
        w->IdlePass();
        EXPECT_EQ(status->text().trimmed(), step.Changed ? U("已修改") : U("未修改"));
        EXPECT_EQ(save->isEnabled(), step.Changed);
    }
    EXPECT_TRUE(testsupport::ReadBytes(fixture).contains("\r\none\r\n"));
    ScriptedMsgBox boxes({IDNO});
    w->close();
}

// Ctrl+Z in a time field right after a calibration undoes the calibration:
// what was typed there went into the command.
TEST_F(MainFormWiringTest, UndoInATimeFieldAfterACalibrationUndoesIt)
{
    auto w = Start({QStringLiteral("lumetra"), fixture});
    Editor& ed = w->editor();
    QApplication::setActiveWindow(w.get());
    auto* from = w->findChild<QLineEdit*>(QStringLiteral("FromMaskEdit"));
    auto* exec = w->findChild<QPushButton*>(QStringLiteral("ChangeTimeButton"));
    ASSERT_TRUE(from && exec);
    ed.Doc.Selection.SetItemIndex(1);
    Settle();
    ASSERT_EQ(from->text(), QStringLiteral("00:00:04,000"));
    from->setFocus();
    from->setCursorPosition(6);
    QTest::keyClicks(from, QStringLiteral("05"));
    ASSERT_EQ(from->text(), QStringLiteral("00:00:05,000"));
    QTest::mouseClick(exec, Qt::LeftButton);
    Settle();
    ASSERT_EQ(ed.Doc.TimeList().value(1), QStringLiteral("00:00:05,000 --> 00:00:07,000"));

    from->setFocus();
    QTest::keyClick(from, Qt::Key_Z, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(ed.Doc.TimeList().value(1), QStringLiteral("00:00:04,000 --> 00:00:06,000"));
    EXPECT_EQ(from->text(), QStringLiteral("00:00:04,000"));
    // Typing in the field is the field's to undo again.
    from->setCursorPosition(6);
    QTest::keyClicks(from, QStringLiteral("07"));
    QTest::keyClick(from, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ed.Doc.TimeList().value(1), QStringLiteral("00:00:04,000 --> 00:00:06,000"));
    EXPECT_NE(from->text(), QStringLiteral("00:00:07,000"));
}

// Enter in the time fields goes on to 执行校准 and only moves the focus;
// Enter or the keypad's Enter on the focused button then runs the shift.
TEST_F(MainFormWiringTest, EnterOnTheFocusedCalibrationButtonRunsTheShift)
{
    const struct {
        const char* name;
        const char* scope; // the scope button clicked first
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QStringList after; // the time lines of entries 2 and 3
    } cases[] = {
        {"later entries, Return", "LastRadioButton", Qt::Key_Return, Qt::NoModifier,
         {QStringLiteral("00:00:05,000 --> 00:00:07,000"), QStringLiteral("00:00:08,000 --> 00:00:10,000")}},
        {"this entry, keypad Enter", "ThisOneRadioButton", Qt::Key_Enter, Qt::KeypadModifier,
         {QStringLiteral("00:00:05,000 --> 00:00:06,000"), QStringLiteral("00:00:07,000 --> 00:00:09,000")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFixture();
        auto w = Start({QStringLiteral("lumetra"), fixture});
        Editor& ed = w->editor();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        auto* scope = w->findChild<QAbstractButton*>(QString::fromLatin1(c.scope));
        auto* from = w->findChild<QLineEdit*>(QStringLiteral("FromMaskEdit"));
        auto* to = w->findChild<QLineEdit*>(QStringLiteral("ToMaskEdit"));
        auto* exec = w->findChild<QPushButton*>(QStringLiteral("ChangeTimeButton"));
        ASSERT_TRUE(scope && from && to && exec);
        ed.Doc.Selection.SetItemIndex(1);
        QTest::mouseClick(scope, Qt::LeftButton);
        Settle();
        from->setFocus();
        from->setCursorPosition(6);
        QTest::keyClicks(from, QStringLiteral("05"));
        ASSERT_EQ(from->text(), QStringLiteral("00:00:05,000"));
        const QStringList before = ed.Doc.TimeList();
        // Enter through the fields to the button: nothing is shifted yet.
        for (int i = 0; i < 2 && QApplication::focusWidget() != exec; ++i) {
            QWidget* field = QApplication::focusWidget();
            ASSERT_TRUE(field == from || field == to);
            QTest::keyClick(field, c.key, c.modifiers);
            Settle();
        }
        ASSERT_EQ(QApplication::focusWidget(), exec);
        EXPECT_EQ(ed.Doc.TimeList(), before) << "the Enter that moved the focus ran the shift";

        QTest::keyClick(exec, c.key, c.modifiers);
        Settle();
        EXPECT_EQ(ed.Doc.TimeList().mid(1), c.after);
        EXPECT_EQ(ed.Doc.TimeList().value(0), QStringLiteral("00:00:01,000 --> 00:00:03,500"));
        ed.Doc.ModifySaved = true;
    }
}

TEST_F(MainFormWiringTest, TheSourceViewColorsOverrideCodes)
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
    ASSERT_GT(plain, code);
    auto colorAt = [doc](int Position) {
        QTextCursor c(doc);
        c.setPosition(Position + 1);
        return c.charFormat().foreground().color();
    };
    EXPECT_NE(colorAt(code), colorAt(plain)) << "the override code is colored apart from the text";
    EXPECT_EQ(colorAt(code + 3), colorAt(code));
    view->close();
}

TEST_F(MainFormWiringTest, ACodePageThatLacksAnEntrysTextSelectsItInTheEditor)
{
    ASSERT_TRUE(testsupport::WriteBytes(fixture, "1\r\n00:00:01,000 --> 00:00:03,500\r\nplain\r\n\r\n"
                                                 "2\r\n00:00:04,000 --> 00:00:06,000\r\nsay \xe4\xbd\xa0\xe5\xa5\xbd now\r\n"));
    auto w = Start({QStringLiteral("lumetra"), fixture});
    ScriptedMsgBox boxes({IDOK});
    EXPECT_FALSE(CodePageItemClick(w->editor(), 1252)); // Latin has no Chinese
    Settle();
    EXPECT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(w->editor().Doc.Selection.ItemIndex(), 1);
    EXPECT_EQ(EntryEdit(*w)->textCursor().selectedText(), U("你好"));
}

TEST_F(MainFormWiringTest, ThePopupMenusPickTheFontsAndColorsOfThePanes)
{
    auto w = Start({QStringLiteral("lumetra"), fixture});
    Editor& ed = w->editor();
    auto* list = w->findChild<QWidget*>(QStringLiteral("SubTitleBrowListBox"));
    testsupport::WhenModal([](QWidget* Dialog) {
        auto* colors = qobject_cast<QColorDialog*>(Dialog);
        ASSERT_NE(colors, nullptr);
        colors->setCurrentColor(QColor(0x11, 0x22, 0x33));
        colors->accept();
    });
    w->action(QStringLiteral("Action_ViewBackColor"))->trigger();
    EXPECT_EQ(ed.Settings.ViewBackColor, 0x332211);
    EXPECT_EQ(list->palette().color(QPalette::Base), QColor(0x11, 0x22, 0x33));

    testsupport::WhenModal([](QWidget* Dialog) {
        auto* fonts = qobject_cast<QFontDialog*>(Dialog);
        ASSERT_NE(fonts, nullptr);
        QFont f = fonts->currentFont();
        f.setPointSize(21);
        fonts->setCurrentFont(f);
        fonts->accept();
    });
    w->action(QStringLiteral("Action_EditFont"))->trigger();
    EXPECT_EQ(ed.Settings.EditFont.Size, 21);
    EXPECT_EQ(EntryEdit(*w)->font().pointSize(), 21);

    // OK without a change keeps a font this system lacks, which the dialog
    // shows as another one.
    ed.Settings.EditFont.Name = QString::fromUtf8("方正兰亭黑");
    testsupport::WhenModal([](QWidget* Dialog) { qobject_cast<QDialog*>(Dialog)->accept(); });
    w->action(QStringLiteral("Action_EditFont"))->trigger();
    EXPECT_EQ(ed.Settings.EditFont.Name, QString::fromUtf8("方正兰亭黑"));
    EXPECT_EQ(ed.Settings.EditFont.Size, 21);

    // Cancel keeps the setting.
    testsupport::WhenModal([](QWidget* Dialog) { qobject_cast<QDialog*>(Dialog)->reject(); });
    w->action(QStringLiteral("Action_TabLineColor"))->trigger();
    EXPECT_EQ(ed.Settings.TabLineColor, 0x808080);
}

// A check option run as a batch step takes the step's mark, whatever it
// showed before; run by the user it toggles.
TEST_F(MainFormWiringTest, BatchStepsOfCheckOptionsTakeTheStepsMark)
{
    const QString script = files.filePath(QStringLiteral("one.ass"));
    ASSERT_TRUE(testsupport::WriteBytes(script, "[Script Info]\nScriptType: v4.00+\n\n"
                                                "[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, "
                                                "MarginV, Effect, Text\n"
                                                "Dialogue: 0,0:00:01.00,0:00:03.00,Default,,0,0,0,,- a - b\n"));
    auto w = Start({QStringLiteral("lumetra"), script});
    Editor& ed = w->editor();
    for (const char* name : {"Action_LeftAlign", "Action_MergeDialog", "Action_IgnoreFullWidth"}) {
        SCOPED_TRACE(name);
        QAction* action = w->action(QString::fromLatin1(name));
        ASSERT_NE(action, nullptr);
        ed.SetBatch(true);
        for (const bool mark : {true, true, false, false, true}) {
            EXPECT_TRUE(ExecuteBatchStep(ed, action->objectName(), QString(), mark));
            w->IdlePass();
            EXPECT_EQ(action->isChecked(), mark) << "step " << (mark ? "with" : "without") << " its mark";
        }
        ed.SetBatch(false);
        action->trigger();
        w->IdlePass();
        EXPECT_FALSE(action->isChecked()) << "the user's click toggles";
        action->trigger();
        w->IdlePass();
        EXPECT_TRUE(action->isChecked());
    }
}

// Without a browser the help pages show in a window of the program's own,
// one window however often the command runs.
TEST_F(MainFormWiringTest, HelpWithoutABrowserShowsInTheProgramsOwnWindow)
{
    const QString page = files.filePath(QStringLiteral("help.html"));
    ASSERT_TRUE(testsupport::WriteBytes(page, "<html><head><title>Lumetra \xe5\xb8\xae\xe5\x8a\xa9</title></head>"
                                              "<body><h1>\xe5\x90\xaf\xe5\x8a\xa8</h1><p>lumetra a.srt</p></body></html>"));
    auto w = Start({QStringLiteral("lumetra")});
    w->editor().Paths.HelpFileName = page;
    w->IdlePass();
    QAction* help = w->action(QStringLiteral("Action_Help"));
    ASSERT_TRUE(help->isEnabled());
    for (int i = 0; i < 2; ++i) {
        help->trigger();
        Settle();
    }
    const auto browsers = w->findChildren<QTextBrowser*>();
    ASSERT_EQ(browsers.size(), 1);
    QWidget* window = browsers[0]->window();
    EXPECT_NE(window, w.get());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), U("Lumetra 帮助"));
    EXPECT_TRUE(browsers[0]->toPlainText().contains(U("启动"))) << browsers[0]->toPlainText().toStdString();
    // The page is written for a light background, whatever the style.
    EXPECT_EQ(browsers[0]->palette().color(QPalette::Base), QColor(Qt::white));
}

// The go-to-row, go-to-time and region-time dialogs open in the dialog
// frame: the dialogs' opacity, registered while open, and back where the
// user left them.
TEST_F(MainFormWiringTest, TheSmallInputDialogsOpenInTheDialogFrame)
{
    auto w = Start({QStringLiteral("lumetra"), fixture});
    ASSERT_TRUE(w->editor().Actions.Execute(ActionId::Action_SelectAll));
    DialogFrame& frame = w->dialogFrame();
    frame.SubFormPel = 128;
    struct Case {
        const char* action;
        const char* dialog;
    };
    for (const Case& c : {Case{"Action_GotoRow", "SetDelayForm"}, Case{"Action_GotoTime", "AddTimeForm"},
                          Case{"Action_SelScaleChange", "InputTimeForm"}}) {
        SCOPED_TRACE(c.action);
        for (int round = 0; round < 2; ++round) {
            QString name;
            double opacity = 1;
            bool registered = false;
            QPoint at;
            testsupport::WhenModal([&, round](QWidget* Dialog) {
                name = Dialog->objectName();
                opacity = Dialog->windowOpacity();
                registered = frame.DialogShow;
                at = Dialog->pos();
                if (round == 0)
                    Dialog->move(140, 110);
                Settle();
                qobject_cast<QDialog*>(Dialog)->reject();
            });
            w->action(QString::fromLatin1(c.action))->trigger();
            Settle();
            EXPECT_EQ(name, QString::fromLatin1(c.dialog));
            EXPECT_NEAR(opacity, 128 / 255.0, 0.01);
            EXPECT_TRUE(registered);
            if (round == 1) {
                EXPECT_EQ(at, QPoint(140, 110)) << "where it was left";
            }
        }
        EXPECT_FALSE(frame.DialogShow);
    }
}

// The number dialog shows its whole prompt for every command that opens it,
// also where another command's use of it left it, in the style's text
// colour (the first start's style is a dark one).
TEST_F(MainFormWiringTest, TheNumberDialogShowsItsWholePromptInTheStylesTextColour)
{
    auto w = Start({QStringLiteral("lumetra"), fixture});
    ASSERT_TRUE(w->editor().Actions.Execute(ActionId::Action_SelectAll));
    ASSERT_GT(QApplication::palette().color(QPalette::WindowText).lightness(), 128) << "a dark style";
    DialogFrame& frame = w->dialogFrame();
    const char* const commands[] = {"Action_GotoRow", "Action_SearchTooLong", "Action_NoOver"};
    // Opens the dialog by Command; Check looks at it before it is cancelled.
    auto open = [&](const char* Command, const std::function<void(TSetDelayForm&)>& Check) {
        bool shown = false;
        testsupport::WhenShown<TSetDelayForm>([&](TSetDelayForm* Form) {
            shown = true;
            Settle();
            Check(*Form);
            Form->reject();
        });
        w->action(QString::fromLatin1(Command))->trigger();
        Settle();
        EXPECT_TRUE(shown) << Command;
    };
    auto expectWholePrompt = [](TSetDelayForm& Form) {
        const QLabel* label = Form.Label1;
        EXPECT_FALSE(label->text().trimmed().isEmpty());
        EXPECT_LE(label->heightForWidth(label->width()), label->height())
            << label->width() << "x" << label->height() << " in " << Form.width() << "x" << Form.height();
        EXPECT_TRUE(Form.rect().contains(label->geometry()));
        const QColor text = label->palette().color(QPalette::WindowText);
        EXPECT_EQ(text, Form.palette().color(QPalette::WindowText));
        EXPECT_NE(text, QColor(Qt::black));
    };
    for (const char* command : commands) {
        for (const char* before : commands) {
            SCOPED_TRACE(std::string(command) + " after " + before);
            frame.LastPositionList.clear();
            if (before != command)
                open(before, [](TSetDelayForm&) {});
            open(command, expectWholePrompt);
        }
    }
}

// While a tool window is open Save is greyed, but the status bar still
// tells that the document has changed.
TEST_F(MainFormWiringTest, TheStatusBarTellsAChangeWhileAToolWindowIsOpen)
{
    auto w = Start({QStringLiteral("lumetra"), fixture});
    QApplication::setActiveWindow(w.get());
    auto* panel = w->findChild<QLabel*>(QStringLiteral("MainFormStatusBarPanel3"));
    ASSERT_NE(panel, nullptr);
    w->action(QStringLiteral("Action_Find"))->trigger();
    Settle();
    ASSERT_NE(w->editor().DoNotClose, 0u) << "the find dialog is a tool window";
    w->IdlePass();
    EXPECT_EQ(panel->text(), U(" 未修改"));

    QTextEdit* edit = EntryEdit(*w);
    edit->moveCursor(QTextCursor::End);
    QTest::keyClicks(edit, QStringLiteral(" typed"));
    w->IdlePass();
    EXPECT_FALSE(w->action(QStringLiteral("Action_Save"))->isEnabled());
    EXPECT_EQ(panel->text(), U(" 已修改"));
}

// Attachments belong to SSA and ASS files: the command is offered for
// them only.
TEST_F(MainFormWiringTest, TheAttachmentsCommandIsOfferedForScriptsOnly)
{
    struct Case {
        const char* name;
        const char* bytes;
        bool offered;
    };
    const Case cases[] = {
        {"a.srt", "1\r\n00:00:01,000 --> 00:00:02,000\r\none\r\n", false},
        {"a.lrc", "[00:01.00]one\r\n", false},
        {"a.ass", "[Script Info]\r\nScriptType: v4.00+\r\n\r\n[Events]\r\nFormat: Layer, Start, End, Style, Name, "
                  "MarginL, MarginR, MarginV, Effect, Text\r\nDialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,one\r\n",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = files.filePath(QString::fromLatin1(c.name));
        ASSERT_TRUE(testsupport::WriteBytes(file, c.bytes));
        auto w = Start({QStringLiteral("lumetra"), file});
        w->IdlePass();
        EXPECT_EQ(w->action(QStringLiteral("Action_Annex"))->isEnabled(), c.offered);
    }
}

// Splitting and joining by film parts sit under 文件 → 自动(&A); the film
// column offers the media files the player plays.
TEST_F(MainFormWiringTest, ThePartCommandsSitUnderAutoAndOfferTheFilms)
{
    auto w = Start({QStringLiteral("lumetra"), fixture});
    QMenu* autoMenu = w->menu(QStringLiteral("AutoSub"));
    ASSERT_NE(autoMenu, nullptr);
    EXPECT_EQ(autoMenu->title(), U("自动(&A)"));
    EXPECT_TRUE(autoMenu->actions().contains(w->action(QStringLiteral("Action_Join"))));
    EXPECT_TRUE(autoMenu->actions().contains(w->action(QStringLiteral("Action_Exclude"))));
    EXPECT_FALSE(w->menu(QStringLiteral("FileAdvMenu"))->actions().contains(w->action(QStringLiteral("Action_Join"))));

    QStringList filters;
    testsupport::WhenModal([&filters](QWidget* Form) {
        auto* grid = Form->findChild<QTableWidget*>();
        ASSERT_NE(grid, nullptr);
        testsupport::WhenModal([&filters](QWidget* Dialog) {
            auto* files = qobject_cast<QFileDialog*>(Dialog);
            ASSERT_NE(files, nullptr);
            filters = files->nameFilters();
            files->reject();
        });
        Q_EMIT grid->cellClicked(0, 2);
        qobject_cast<QDialog*>(Form)->reject();
    });
    w->action(QStringLiteral("Action_Exclude"))->trigger();
    Settle();
    ASSERT_EQ(filters.size(), 2);
    EXPECT_TRUE(filters[0].startsWith(U("媒体文件 ("))) << qPrintable(filters[0]);
    EXPECT_TRUE(filters[0].contains(QStringLiteral("*.mkv"))) << qPrintable(filters[0]);
    EXPECT_FALSE(filters[0].contains(QStringLiteral("(*)")));
}

// The first open dialog of a run starts beside the document named on the
// command line, not in the folder the program was started from; the
// style library's import starts there too.
TEST_F(MainFormWiringTest, TheOpenDialogsStartBesideTheOpenDocument)
{
    const QString folder = QFileInfo(fixture).absolutePath();
    ASSERT_NE(QDir::currentPath(), folder);
    auto w = Start({QStringLiteral("lumetra"), fixture});
    auto* ui = w->findChild<FileCommandsUi*>(QStringLiteral("FileCommandsUi"));
    ASSERT_NE(ui, nullptr);
    QString shown;
    ui->RunDialog = [&shown](QDialog& D) {
        if (auto* files = qobject_cast<QFileDialog*>(&D))
            shown = files->directory().absolutePath();
        return int(QDialog::Rejected);
    };
    w->action(QStringLiteral("Action_Open"))->trigger();
    Settle();
    EXPECT_EQ(shown, folder);

    shown.clear();
    testsupport::WhenModal([&shown](QWidget* Dialog) {
        auto* files = qobject_cast<QFileDialog*>(Dialog);
        ASSERT_NE(files, nullptr);
        shown = files->directory().absolutePath();
        files->reject();
    });
    w->action(QStringLiteral("Action_LoadStyles"))->trigger();
    Settle();
    EXPECT_EQ(shown, folder);
}

// The script-head editor is a tool window: the main window stays usable
// beside it, its conflicting commands are off, and it refuses to close.
TEST_F(MainFormWiringTest, TheScriptHeadEditorIsAToolWindow)
{
    const QString script = files.filePath(QStringLiteral("head.ass"));
    ASSERT_TRUE(testsupport::WriteBytes(script, "[Script Info]\r\nScriptType: v4.00+\r\nPlayResX: 384\r\nPlayResY: 288\r\n\r\n"
                                                "[Events]\r\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, "
                                                "MarginV, Effect, Text\r\n"
                                                "Dialogue: 0,0:00:01.00,0:00:03.00,Default,,0,0,0,,one\r\n"));
    auto w = Start({QStringLiteral("lumetra"), script});
    Editor& ed = w->editor();
    bool looked = false;
    QTimer::singleShot(0, w.get(), [&] {
        auto* form = w->findChild<TScriptEdiTForm*>();
        ASSERT_NE(form, nullptr);
        looked = true;
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the main window stays usable";
        EXPECT_EQ(ed.DoNotClose, quintptr(form));
        w->IdlePass();
        EXPECT_FALSE(w->action(QStringLiteral("Action_Open"))->isEnabled());
        EXPECT_FALSE(w->close()) << "closing waits for the tool window";
        form->CancelButton->click();
    });
    w->action(QStringLiteral("Action_ScriptEdit"))->trigger();
    EXPECT_TRUE(looked);
    EXPECT_EQ(ed.DoNotClose, 0u);
    EXPECT_TRUE(w->isVisible());
}

// The karaoke sub-menu names its layout command by whether the layout's two
// styles are in the document.
TEST_F(MainFormWiringTest, TheKaraokeMenuNamesTheLayoutCommandByItsStyles)
{
    const char* head = "[Script Info]\r\nScriptType: v4.00+\r\n\r\n[V4+ Styles]\r\n"
                       "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, "
                       "Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, "
                       "Shadow, Alignment, MarginL, MarginR, MarginV, Encoding\r\n";
    const char* style = ",Arial,20,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,1,0,2,10,10,10,1\r\n";
    const char* events = "\r\n[Events]\r\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, "
                         "Text\r\nDialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,one\r\n";
    struct Case {
        QStringList styles;
        const char* caption;
    };
    const Case cases[] = {
        {{QStringLiteral("Default")}, "设置整体布局..."},
        {{QStringLiteral("Default"), QStringLiteral("KalaOkUpLine")}, "设置整体布局..."},
        {{QStringLiteral("KalaOkUpLine"), QStringLiteral("KalaOkDownLine")}, "编辑整体布局..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.styles.join(u' ').toStdString());
        QByteArray bytes(head);
        for (const QString& name : c.styles)
            bytes += "Style: " + name.toLatin1() + style;
        bytes += events;
        const QString script = files.filePath(QStringLiteral("karaoke.ass"));
        ASSERT_TRUE(testsupport::WriteBytes(script, bytes));
        auto w = Start({QStringLiteral("lumetra"), script});
        QMenu* menu = w->menu(QStringLiteral("KalaOkStyleSub"));
        ASSERT_NE(menu, nullptr);
        Q_EMIT menu->aboutToShow();
        EXPECT_EQ(w->action(QStringLiteral("Action_KalaOkStyle"))->text(), U(c.caption));
    }
}

// A right click on the dialogue-field grid shows the grid's own menu: the
// style editor and the Effect editor.
TEST_F(MainFormWiringTest, TheDialogueFieldGridHasItsOwnPopupMenu)
{
    const QString script = files.filePath(QStringLiteral("fields.ass"));
    ASSERT_TRUE(testsupport::WriteBytes(script, "[Script Info]\r\nScriptType: v4.00+\r\n\r\n[Events]\r\nFormat: Layer, "
                                                "Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n"
                                                "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,one\r\n"));
    auto w = Start({QStringLiteral("lumetra"), script});
    auto* grid = w->findChild<QTableWidget*>(QStringLiteral("DialogStringGrid"));
    ASSERT_NE(grid, nullptr);
    // The panel's idle check enables the fields for a script.
    for (int i = 0; i < 100 && !grid->isEnabled(); ++i)
        QTest::qWait(20);
    ASSERT_TRUE(grid->isEnabled());
    QString shown;
    QList<QAction*> items;
    QTimer::singleShot(0, [&] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            shown = popup->objectName();
            items = popup->actions();
            popup->close();
        }
    });
    const QPoint at(10, 10);
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid->viewport(), &click);
    Settle();
    EXPECT_EQ(shown, QStringLiteral("EffectAdvPopupMenu"));
    EXPECT_EQ(items, (QList<QAction*>{w->action(QStringLiteral("Action_ScriptCmd")),
                                     w->action(QStringLiteral("Action_Effect"))}));
}

} // namespace
