// Text typed into the entry editor, in the program as main() starts it: it
// goes into the entry it was typed in when the user moves on or runs a
// command, once and as one undo step, whichever way the editor is left;
// looking around (a menu opened and closed, a click on the entry itself)
// leaves it in the editor, where the editor's own undo still takes it back;
// and moving on loads the next entry once, not the one left behind.
#include "ui/shell/EntryTextEdit.h"

#include "commands/edit/EntryTextApply.h"
#include "common/FakePlayer.h"
#include "common/MainFormSupport.h"
#include "common/TestSupport.h"
#include "common/TypedTextWatch.h"
#include "common/WindowDrag.h"
#include "core/CodePages.h"
#include "core/MsgBox.h"
#include "core/TimeCode.h"
#include "editing/FindEngine.h"
#include "editor/Editor.h"
#include "editor/PlayerControl.h"
#include "platform/Registry.h"
#include "player/PlayerBackend.h"
#include "shell/ProgramSession.h"
#include "ui/find/FindDialogBox.h"
#include "ui/shell/EntryListView.h"
#include "ui/shell/FileCommandsUi.h"
#include "ui/shell/MainForm.h"
#include "ui/time/AddTimeForm.h"
#include "ui/time/ExcludeForm.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

using testsupport::ScriptedMsgBox;
using testsupport::Settle;
using testsupport::WhenShown;

namespace {

const QString kTypedHere = QStringLiteral("zq");

const QByteArray kThree = "1\r\n00:00:01,000 --> 00:00:02,000\r\none\r\n\r\n"
                          "2\r\n00:00:03,000 --> 00:00:04,000\r\ntwo\r\n\r\n"
                          "3\r\n00:00:05,000 --> 00:00:06,000\r\nthree\r\n";

class TypedTextRouteTest : public ::testing::Test {
public:
    // The three entries, the first one current, the typing caret at the end
    // of its text in the editor, which has the focus.
    void Start()
    {
        w.reset();
        loads.clear();
        fixture = files.filePath(QStringLiteral("route.srt"));
        ASSERT_TRUE(testsupport::WriteBytes(fixture, kThree));
        w = testsupport::StartMainForm({QStringLiteral("lumetra"), fixture});
        QApplication::setActiveWindow(w.get());
        edit = w->findChild<EntryTextEdit*>(QStringLiteral("SubTitleRichEdit"));
        list = w->findChild<EntryListView*>();
        ASSERT_NE(edit, nullptr);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(ed().Doc.Selection.ItemIndex(), 0);
        edit->setFocus();
        edit->moveCursor(QTextCursor::End);
        Settle();
        // Every time the typed text arrives in an entry, and every entry the
        // views load from here on.
        watch.Watch(ed().Doc, kTypedHere, w.get());
        QObject::connect(&ed().EntryViews, &CurrentEntryFollower::Reload, w.get(),
                         [this] { loads << ed().EntryViews.Loaded(); });
        undoBefore = ed().Undo.UndoStackList.size();
    }
    void TearDown() override
    {
        if (w)
            PlayerControlOf(ed()).SetPlayer(nullptr);
        w.reset();
    }
    Editor& ed() { return w->editor(); }
    void Type()
    {
        QTest::keyClicks(edit, kTypedHere);
        Settle();
    }
    void ClickRow(int Row)
    {
        const QRect r = list->visualRect(list->model()->index(Row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
        Settle();
    }
    // Undo records made since the start under the edit's own title.
    int EditSteps() const
    {
        const QStringList& stack = w->editor().Undo.UndoStackList;
        int n = 0;
        for (qsizetype i = 0; i < stack.size() - undoBefore; ++i)
            n += stack[i].section(QChar(1), 0, 0) == kEditEntryUndoTitle;
        return n;
    }
    FileCommandsUi& Files() { return *w->findChild<FileCommandsUi*>(QStringLiteral("FileCommandsUi")); }
    // File dropped on the entry editor, as a file manager drops it.
    void Drop(const QString& File)
    {
        testsupport::WindowDrag::OfFile(*w, File).DropOn(*edit->viewport());
        Settle();
    }
    QToolButton* ToolButtonOf(ActionId Id) const
    {
        for (auto* b : w->findChildren<QToolButton*>()) {
            if (b->defaultAction() == w->action(Id) && b->isVisible())
                return b;
        }
        return nullptr;
    }

    QTemporaryDir config;
    RegistryFolderScope store{config.path()};
    QTemporaryDir files;
    QString fixture;
    std::unique_ptr<TMainForm> w;
    EntryTextEdit* edit = nullptr;
    EntryListView* list = nullptr;
    testsupport::TypedTextWatch watch;
    const QList<int>& writes = watch.Writes;
    QList<int> loads;
    qsizetype undoBefore = 0;
    int answer = IDCANCEL; // to the save question of the case under way
};

TEST_F(TypedTextRouteTest, TypedTextLandsOnceInItsEntryWhicheverWayTheEditorIsLeft)
{
    struct Case {
        const char* name;
        std::function<void(TypedTextRouteTest&)> leave;
        bool onDisk;     // the file on disk holds it afterwards
        int otherSteps;  // undo steps of the command itself
    };
    const auto saveKeys = [](TypedTextRouteTest&, QWidget* Target) {
        QTest::keyClick(Target, Qt::Key_S, Qt::ControlModifier);
        Settle();
    };
    const Case cases[] = {
        {"a click on another entry in the list", [](TypedTextRouteTest& T) { T.ClickRow(1); }, false, 0},
        {"a click on the entry itself, then Ctrl+S",
         [saveKeys](TypedTextRouteTest& T) {
             T.ClickRow(0);
             saveKeys(T, T.list);
         },
         true, 0},
        {"a command chosen from a menu",
         [](TypedTextRouteTest& T) {
             auto* menu = T.w->findChild<QMenu*>(QStringLiteral("FileAdvMenu"));
             ASSERT_NE(menu, nullptr);
             Q_EMIT menu->aboutToShow();
             T.w->action(ActionId::Action_Save)->trigger();
             Q_EMIT menu->aboutToHide();
             Settle();
         },
         true, 0},
        {"a code page chosen in the 语言 menu (a menu item of its own)",
         [](TypedTextRouteTest& T) {
             const QStringList& pages = T.w->session().CodePageList;
             const auto line = std::find_if(pages.begin(), pages.end(),
                                            [](const QString& L) { return CodePageOfListLine(L) == 1252; });
             ASSERT_NE(line, pages.end());
             auto* menu = T.w->findChild<QMenu*>(QStringLiteral("CodePageAdvSub"));
             ASSERT_NE(menu, nullptr);
             menu->actions().value(int(line - pages.begin()))->trigger();
             Settle();
             EXPECT_EQ(T.ed().Doc.SubTitleFileProperties.CodePage, 1252);
         },
         false, 0},
        {"a shortcut pressed in the editor", [saveKeys](TypedTextRouteTest& T) { saveKeys(T, T.edit); }, true, 0},
        {"a toolbar button",
         [](TypedTextRouteTest& T) {
             QToolButton* save = T.ToolButtonOf(ActionId::Action_Save);
             ASSERT_NE(save, nullptr);
             QTest::mouseClick(save, Qt::LeftButton);
             Settle();
         },
         true, 0},
        {"the apply key", [](TypedTextRouteTest& T) {
             QTest::keyClick(T.edit, Qt::Key_Return, Qt::ShiftModifier);
             Settle();
         }, false, 0},
        {"the editor's key for the next entry",
         [](TypedTextRouteTest& T) {
             QTest::keyClick(T.edit, Qt::Key_Down, Qt::ControlModifier);
             Settle();
             EXPECT_EQ(T.ed().Doc.Selection.ItemIndex(), 1);
         },
         false, 0},
        {"the find dialog opened by its key",
         [](TypedTextRouteTest& T) {
             QTest::keyClick(T.edit, Qt::Key_F, Qt::ControlModifier);
             Settle();
             auto* find = T.w->findChild<TFindDialogBoxForm*>();
             ASSERT_NE(find, nullptr);
             EXPECT_TRUE(find->isVisible());
             find->close();
             Settle();
         },
         false, 0},
        {"the film moving the current entry",
         [](TypedTextRouteTest& T) {
             testsupport::FakePlayer player;
             player.Film.LengthMs = 10000;
             const QString film = T.files.filePath(QStringLiteral("film.mkv"));
             ASSERT_TRUE(testsupport::WriteBytes(film, "film"));
             ASSERT_TRUE(player.OpenPaused(film));
             T.ed().PlayMedia.StopTimeStr = MsToTimeStr(10000);
             PlayerControl& pc = PlayerControlOf(T.ed());
             pc.SetPlayer(&player);
             T.ed().Actions.SetChecked(ActionId::Action_TraceTime, true);
             T.ed().Actions.Find(ActionId::Action_TraceTime)->Enabled = true;
             // The list follows the film once the editor no longer has the focus.
             T.list->setFocus();
             Settle();
             player.SendCommand(SeekToID, 3100);
             player.SendCommand(PlayID);
             pc.TimeString();
             QTest::qWait(5);
             pc.GetVideoStateTimerTimer(100, 1000);
             Settle();
             EXPECT_EQ(T.ed().Doc.Selection.ItemIndex(), 1);
             pc.SetPlayer(nullptr);
         },
         false, 0},
        {"closing the program (the question answered yes)",
         [](TypedTextRouteTest& T) {
             ScriptedMsgBox answers({IDYES});
             EXPECT_TRUE(T.w->close());
             ASSERT_EQ(answers.shown().size(), 1u);
             EXPECT_EQ(answers.shown()[0].caption, QStringLiteral("退出"));
         },
         true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        Type();
        ASSERT_EQ(edit->EditorText(), QStringLiteral("one") + kTypedHere);
        ASSERT_EQ(ed().Doc.Items()[0], QStringLiteral("one"));
        c.leave(*this);
        EXPECT_EQ(ed().Doc.Items(), QStringList({QStringLiteral("one") + kTypedHere, QStringLiteral("two"),
                                                 QStringLiteral("three")}));
        EXPECT_EQ(writes, QList<int>({0}));
        EXPECT_EQ(EditSteps(), 1);
        EXPECT_EQ(ed().Undo.UndoStackList.size() - undoBefore, 1 + c.otherSteps);
        if (c.onDisk) {
            EXPECT_TRUE(testsupport::ReadBytes(fixture).contains("onezq\r\n"));
        }
    }
}

TEST_F(TypedTextRouteTest, ADialogCommandTakesWhatWasTypedWhileTheDialogWasOpen)
{
    // The find dialog stays open while the user types in the editor; its
    // Replace All works on the entry with the typed text in it.
    Start();
    w->action(ActionId::Action_Replace)->trigger();
    Settle();
    auto* find = w->findChild<TFindDialogBoxForm*>();
    ASSERT_NE(find, nullptr);
    ASSERT_TRUE(find->isVisible());
    edit->setFocus();
    edit->moveCursor(QTextCursor::End);
    Type();
    find->FindComboBox->setEditText(QStringLiteral("ez"));
    find->ReplaceComboBox->setEditText(QStringLiteral("E-Z"));
    find->RadioButtonAll->setChecked(true);
    ScriptedMsgBox answers({IDOK, IDOK, IDOK});
    QTest::mouseClick(find->ReplaceAllButton, Qt::LeftButton);
    Settle();
    EXPECT_EQ(ed().Doc.Items()[0], QStringLiteral("onE-Zq"));
    EXPECT_EQ(writes.value(0), 0);
    EXPECT_EQ(EditSteps(), 1);
    find->close();
    Settle();
}

TEST_F(TypedTextRouteTest, UndoInTheListTakesBackTheTypingAsItsOwnStepAndRedoBringsItBack)
{
    // The typing waits in the editor while the user goes to the list and
    // presses the document's undo: what was typed is a step of its own,
    // undone first; nothing typed is lost and nothing before it is undone.
    Start();
    Type();
    ClickRow(1);
    ASSERT_EQ(ed().Doc.Items()[0], QStringLiteral("one") + kTypedHere);
    ASSERT_EQ(edit->EditorText(), QStringLiteral("two"));
    edit->setFocus();
    edit->moveCursor(QTextCursor::End);
    Type();
    ClickRow(1);
    ASSERT_EQ(ed().Doc.Items()[1], QStringLiteral("two"));
    QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(ed().Doc.Items()[1], QStringLiteral("two"));
    EXPECT_EQ(edit->EditorText(), QStringLiteral("two"));
    EXPECT_EQ(ed().Doc.Items()[0], QStringLiteral("one") + kTypedHere);
    QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    Settle();
    EXPECT_EQ(ed().Doc.Items()[1], QStringLiteral("two") + kTypedHere);
    EXPECT_EQ(edit->EditorText(), QStringLiteral("two") + kTypedHere);
}

TEST_F(TypedTextRouteTest, LookingAroundLeavesTheTypingInTheEditorAndItsOwnUndo)
{
    struct Case {
        const char* name;
        std::function<void(TypedTextRouteTest&)> look;
    };
    const auto openAndClose = [](const char* Menu) {
        return [Menu](TypedTextRouteTest& T) {
            auto* menu = T.w->findChild<QMenu*>(QLatin1String(Menu));
            ASSERT_NE(menu, nullptr);
            Q_EMIT menu->aboutToShow();
            Q_EMIT menu->aboutToHide();
            Settle();
        };
    };
    const Case cases[] = {
        {"the Edit menu opened and closed", openAndClose("EditAdvMenu")},
        {"the Find menu opened and closed", openAndClose("FindAdvMenu")},
        {"the list's pop-up menu opened and closed", openAndClose("BrowAdvPopupMenu")},
        {"a click on the entry itself in the list", [](TypedTextRouteTest& T) { T.ClickRow(0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        Type();
        c.look(*this);
        EXPECT_EQ(ed().Doc.Items()[0], QStringLiteral("one"));
        EXPECT_TRUE(writes.isEmpty());
        EXPECT_EQ(ed().Undo.UndoStackList.size(), undoBefore);
        EXPECT_EQ(edit->EditorText(), QStringLiteral("one") + kTypedHere);
        // Back in the editor, its own undo takes the typing back.
        edit->setFocus();
        Settle();
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        Settle();
        EXPECT_EQ(edit->EditorText(), QStringLiteral("one"));
    }
}

TEST_F(TypedTextRouteTest, MovingOnLoadsTheNextEntryOnceAndNotTheOneLeftBehind)
{
    struct Case {
        const char* name;
        std::function<void(TypedTextRouteTest&)> move;
    };
    const Case cases[] = {
        {"a click on the next entry", [](TypedTextRouteTest& T) { T.ClickRow(1); }},
        {"the down key in the list",
         [](TypedTextRouteTest& T) {
             T.list->setFocus();
             QTest::keyClick(T.list, Qt::Key_Down);
             Settle();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        Type();
        c.move(*this);
        EXPECT_EQ(ed().Doc.Items()[0], QStringLiteral("one") + kTypedHere);
        EXPECT_EQ(ed().Doc.Selection.ItemIndex(), 1);
        EXPECT_EQ(loads, QList<int>({1}));
        EXPECT_EQ(edit->EditorText(), QStringLiteral("two"));
    }
}

// Every way that replaces the document while typing waits in the editor:
// the typing goes into its entry first and the save question asks about it;
// 取消 keeps it in the document, 是 writes it to the file.
TEST_F(TypedTextRouteTest, ReplacingTheDocumentAsksAboutTheTypingFirst)
{
    struct Case {
        const char* name;
        const char* caption; // of the question
        std::function<void(TypedTextRouteTest&)> replace;
    };
    const auto recent = [](const char* Menu) {
        return [Menu](TypedTextRouteTest& T) {
            QMenu* menu = Menu ? T.w->findChild<QMenu*>(QLatin1String(Menu)) : T.Files().ReOpenAdvPopupMenu;
            ASSERT_NE(menu, nullptr);
            ASSERT_FALSE(menu->actions().isEmpty());
            ASSERT_TRUE(menu->actions().first()->isVisible());
            menu->actions().first()->trigger();
            Settle();
        };
    };
    const Case cases[] = {
        {"文件 → 打开", "打开新文件",
         [](TypedTextRouteTest& T) {
             // A save answered yes goes on to the dialog, cancelled here.
             T.Files().RunDialog = [](QDialog&) { return int(QDialog::Rejected); };
             T.w->action(ActionId::Action_Open)->trigger();
             Settle();
         }},
        {"文件 → 重打开 → the file", "打开新文件", recent("ReOpenAdvSub")},
        {"the tool bar's 重打开 list → the file", "打开新文件", recent(nullptr)},
        {"文件 → 新建", "新建字幕文件",
         [](TypedTextRouteTest& T) {
             T.w->action(ActionId::Action_NewDef)->trigger();
             Settle();
         }},
        {"文件 → 自动 → 合并字幕文件", "合并字幕文件操作需要新建一个字幕文件",
         [](TypedTextRouteTest& T) {
             // Only a save answered yes goes on to the parts dialog: a watch
             // for it left behind would answer another test's.
             if (T.answer == IDYES)
                 WhenShown<TExcludeForm>([](TExcludeForm* form) { form->CancelButton->click(); });
             T.w->action(ActionId::Action_Join)->trigger();
             Settle();
         }},
        {"closing the program", "退出", [](TypedTextRouteTest& T) { T.w->close(); }},
    };
    for (const Case& c : cases) {
        for (const int a : {IDCANCEL, IDYES}) {
            answer = a;
            SCOPED_TRACE(std::string(c.name) + (answer == IDYES ? ", 是" : ", 取消"));
            Start();
            Type();
            ScriptedMsgBox boxes({answer});
            c.replace(*this);
            if (boxes.shown().empty()) {
                ADD_FAILURE() << "no question";
            } else {
                EXPECT_EQ(boxes.shown().front().caption, QString::fromUtf8(c.caption));
            }
            EXPECT_EQ(writes, QList<int>({0}));
            if (answer == IDCANCEL) {
                EXPECT_EQ(ed().Doc.SourceFileName, fixture);
                EXPECT_EQ(ed().Doc.Items().value(0), QStringLiteral("one") + kTypedHere);
                EXPECT_FALSE(testsupport::ReadBytes(fixture).contains("onezq"));
            } else {
                EXPECT_TRUE(testsupport::ReadBytes(fixture).contains("onezq\r\n"));
            }
        }
    }
}

// A file dropped while typing waits in the editor of the new document: the
// typing goes into its entry first, so the document is no longer blank and
// the file is appended to it instead of replacing it.
TEST_F(TypedTextRouteTest, AFileDroppedOnTheNewDocumentKeepsTheTyping)
{
    const QString other = files.filePath(QStringLiteral("other.srt"));
    ASSERT_TRUE(testsupport::WriteBytes(other, "1\r\n00:00:01,000 --> 00:00:02,000\r\nfour\r\n"));
    w = testsupport::StartMainForm({QStringLiteral("lumetra")});
    QApplication::setActiveWindow(w.get());
    edit = w->findChild<EntryTextEdit*>(QStringLiteral("SubTitleRichEdit"));
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(ed().IsBlankDocument());
    edit->setFocus();
    Settle();
    Type();
    WhenShown<TAddTimeForm>([](TAddTimeForm* form) { form->OkButton->click(); });
    ScriptedMsgBox boxes;
    Drop(other);
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(ed().Doc.Items(), (QStringList{kTypedHere, QStringLiteral("four")}));
}

} // namespace
