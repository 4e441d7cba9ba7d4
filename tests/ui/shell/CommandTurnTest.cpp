// A long command shows its progress and lets the window turn meanwhile: it
// repaints, and what is not the user's input comes in with it (a file
// dropped on the window, a queued call or timer). None of it starts a
// command inside the running one: it is refused, or waits for the command
// to end and then runs as it would have before it. A file is dropped only
// where 打开 and 追加 can be chosen.
#include "common/FakePlayer.h"
#include "common/MainFormSupport.h"
#include "common/MediaClip.h"
#include "common/TestSupport.h"
#include "common/WindowDrag.h"
#include "core/EditLock.h"
#include "editor/Editor.h"
#include "platform/Registry.h"
#include "ui/find/FindDialogBox.h"
#include "ui/player/PlayTab.h"
#include "ui/shell/EntryTextEdit.h"
#include "ui/shell/MainForm.h"
#include "ui/time/AddTimeForm.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QProgressBar>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using testsupport::ScriptedMsgBox;
using testsupport::Settle;
using testsupport::WriteBytes;

// Calls Come once, from the first turn of the next progress the window
// shows: as the bar first moves, the work is held up for longer than the
// window waits between two turns, and Come is queued for the turn. The work
// is held up so at the bar's next moves too, until the window has turned
// Turns times in all (what Come sets off has turns to come in).
void InTheFirstTurn(TMainForm& W, std::function<void()> Come, int Turns = 1)
{
    auto* bar = W.findChild<QProgressBar*>(QStringLiteral("ProgressBar"));
    ASSERT_NE(bar, nullptr);
    auto* connection = new QMetaObject::Connection;
    auto held = std::make_shared<int>(0);
    *connection = QObject::connect(bar, &QProgressBar::valueChanged, bar, [=](int Value) {
        if (Value <= 0)
            return;
        if (++*held == Turns) {
            QObject::disconnect(*connection);
            delete connection;
        }
        QThread::msleep(250);
        if (*held == 1)
            QMetaObject::invokeMethod(bar, Come, Qt::QueuedConnection);
    });
}

// Answers each 追加字幕 dialog (the start time of the file added) with
// its proposal, for as long as it lives, and counts them.
class AddTimeAnswers : public QObject {
public:
    AddTimeAnswers() { qApp->installEventFilter(this); }
    ~AddTimeAnswers() override { qApp->removeEventFilter(this); }
    int Shown = 0;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::Show)
            if (auto* form = qobject_cast<TAddTimeForm*>(Watched)) {
                ++Shown;
                QTimer::singleShot(0, form, [form] { form->OkButton->click(); });
            }
        return false;
    }
};

QWidget* EntryList(TMainForm& W)
{
    auto* list = W.findChild<QAbstractScrollArea*>(QStringLiteral("SubTitleBrowListBox"));
    return list ? list->viewport() : nullptr;
}

QWidget* EntryEditor(TMainForm& W)
{
    auto* edit = W.findChild<QAbstractScrollArea*>(QStringLiteral("SubTitleRichEdit"));
    return edit ? edit->viewport() : nullptr;
}

// Whether a file manager's drag of File onto the entry list is taken, as
// the window answers its moves and its drop.
bool DropOnTheList(TMainForm& W, const QString& File)
{
    QWidget* list = EntryList(W);
    return list && testsupport::WindowDrag::OfFile(W, File).DropOn(*list);
}

class CommandTurnTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Long enough for the bar to move a percent at a time.
        QByteArray bytes;
        for (int i = 1; i <= 300; ++i)
            bytes += QStringLiteral("%1\r\n00:00:%2,000 --> 00:00:%2,500\r\nline %1, ok!\r\n\r\n")
                         .arg(i)
                         .arg(i % 60, 2, 10, QLatin1Char('0'))
                         .toLatin1();
        mine = File("mine.srt", bytes);
        other = File("other.srt", "1\r\n00:00:01,000 --> 00:00:02,000\r\none\r\n\r\n"
                                  "2\r\n00:00:03,000 --> 00:00:04,000\r\ntwo\r\n\r\n"
                                  "3\r\n00:00:05,000 --> 00:00:06,000\r\nthree\r\n");
    }
    void TearDown() override
    {
        w.reset();
        for (const QString& f : {mine, other})
            UnregisterOpenedFile(f);
    }
    QString File(const char* Name, const QByteArray& Bytes)
    {
        const QString f = files.filePath(QLatin1String(Name));
        EXPECT_TRUE(WriteBytes(f, Bytes));
        return f;
    }
    Editor& ed() { return w->editor(); }
    void Trigger(const char* Name) { w->action(QString::fromLatin1(Name))->trigger(); }
    // The whole list to full width: a command long enough to turn.
    void ConvertAll()
    {
        ed().Doc.Selection.SelectAll();
        Trigger("Action_Half2Full");
    }

    QTemporaryDir config;
    RegistryFolderScope store{config.path()};
    QTemporaryDir files;
    QString mine, other;
    std::unique_ptr<TMainForm> w;
};

TEST_F(CommandTurnTest, WhatAProgressTurnLetsInStartsNoCommandInsideTheRunningOne)
{
    // What the command alone makes of the file.
    w = testsupport::StartMainForm({QStringLiteral("lumetra"), mine});
    const QStringList before = ed().Doc.Items();
    ConvertAll();
    const QStringList converted = ed().Doc.Items();
    ASSERT_NE(converted, before);
    const QStringList added{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")};

    const struct {
        const char* Road;
        bool During;          // comes in the command's first turn, else just before the command
        bool Taken;           // the drop is taken / the started command runs
        QStringList Appended; // what the document has after the command's own result
    } roads[] = {
        {"a file dropped during the command", true, false, {}},
        {"a call queued during the command that starts another", true, false, {}},
        {"a file dropped just before the command, read after it", false, true, added},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.Road);
        w.reset();
        UnregisterOpenedFile(mine);
        w = testsupport::StartMainForm({QStringLiteral("lumetra"), mine});
        ASSERT_EQ(ed().Doc.Items(), before);
        ScriptedMsgBox boxes;
        AddTimeAnswers adds;
        bool taken = !road.Taken;
        bool inside = false;
        const auto come = [&] {
            inside = ed().Actions.Running();
            if (QByteArray(road.Road).contains("call"))
                taken = ed().Actions.Execute(ActionId::Action_Undo);
            else
                taken = DropOnTheList(*w, other);
        };
        if (!road.During)
            come();
        // The command turns in any case: what waits sees a turn.
        InTheFirstTurn(*w, road.During ? std::function<void()>(come) : [] {});
        ConvertAll();
        // Whatever waited for the command has run.
        for (int i = 0; i < 100 && ed().Doc.Count() != converted.size() + road.Appended.size(); ++i) {
            Settle();
            QThread::msleep(20);
        }
        Settle();
        EXPECT_EQ(inside, road.During);
        EXPECT_EQ(taken, road.Taken);
        EXPECT_EQ(adds.Shown, road.Appended.isEmpty() ? 0 : 1);
        EXPECT_FALSE(ed().Actions.Running());
        EXPECT_EQ(ed().Doc.Items(), converted + road.Appended);
        // Undo takes back one whole command at a time.
        if (!road.Appended.isEmpty()) {
            Trigger("Action_Undo");
            EXPECT_EQ(ed().Doc.Items(), converted);
        }
        Trigger("Action_Undo");
        EXPECT_EQ(ed().Doc.Items(), before);
    }
}

// While a command turns, no drag is taken, whatever it carries and wherever
// it is: the window refuses it at every move and at the drop, and the
// document and the entry editor are as the command alone leaves them. A drag
// still held when the command has ended is answered anew and taken.
TEST_F(CommandTurnTest, NoDragIsTakenWhileACommandTurnsAndOneStillHeldIsTakenAfterIt)
{
    w = testsupport::StartMainForm({QStringLiteral("lumetra"), mine});
    ConvertAll();
    const QStringList converted = ed().Doc.Items();
    const QStringList added{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")};
    const QString dragged = QStringLiteral("dragged in");

    const struct {
        const char* Drag;
        bool File;     // a file, else a text
        bool OnEditor; // over the entry editor, else the list
        bool Held;     // still held when the command has ended, then released
    } drags[] = {
        {"a file over the list", true, false, false},
        {"a file over the editor", true, true, false},
        {"a text over the list", false, false, false},
        {"a text over the editor", false, true, false},
        {"a file still held over the list", true, false, true},
        {"a text still held over the editor", false, true, true},
    };
    for (const auto& d : drags) {
        SCOPED_TRACE(d.Drag);
        w.reset();
        UnregisterOpenedFile(mine);
        w = testsupport::StartMainForm({QStringLiteral("lumetra"), mine});
        ScriptedMsgBox boxes;
        AddTimeAnswers adds;
        auto* edit = w->findChild<EntryTextEdit*>(QStringLiteral("SubTitleRichEdit"));
        QWidget* over = d.OnEditor ? EntryEditor(*w) : EntryList(*w);
        ASSERT_NE(edit, nullptr);
        ASSERT_NE(over, nullptr);
        auto drag = d.File ? testsupport::WindowDrag::OfFile(*w, other) : testsupport::WindowDrag::OfText(*w, dragged);
        bool inside = false;
        bool taken = false;
        InTheFirstTurn(*w, [&] {
            inside = ed().Actions.Running();
            // Entered, moved on, and (unless held) released.
            taken = drag.MoveTo(*over) | drag.MoveTo(*over);
            if (!d.Held)
                taken |= drag.Drop();
        });
        ConvertAll();
        Settle();
        EXPECT_TRUE(inside);
        EXPECT_FALSE(taken);
        EXPECT_EQ(ed().Doc.Items(), converted);
        EXPECT_FALSE(edit->EditorText().contains(dragged));
        EXPECT_EQ(adds.Shown, 0);
        if (!d.Held)
            continue;
        // The hand moves on once the command has ended: taken there.
        EXPECT_TRUE(drag.MoveTo(*over));
        EXPECT_TRUE(drag.Drop());
        if (d.File) {
            for (int i = 0; i < 100 && adds.Shown == 0; ++i) {
                Settle();
                QThread::msleep(20);
            }
            Settle();
            EXPECT_EQ(ed().Doc.Items(), converted + added);
        } else {
            EXPECT_TRUE(edit->EditorText().contains(dragged));
            // It goes into its entry as typed text does, and is saved.
            Trigger("Action_Save");
            Settle();
            EXPECT_TRUE(QString::fromUtf8(testsupport::ReadBytes(mine)).contains(dragged));
        }
    }
}

// A player that fails while a command turns is asked about once the command
// has ended, and a yes starts the film again only then.
TEST_F(CommandTurnTest, APlayerThatFailsDuringACommandIsAskedAboutAfterIt)
{
    QString whyNot;
    const QString film =
        testsupport::MakeMediaFile(files.path(), QStringLiteral("turn.mkv"), testsupport::kClipInputs, &whyNot);
    if (film.isEmpty())
        GTEST_SKIP() << whyNot.toStdString();
    w = testsupport::StartMainForm({QStringLiteral("lumetra"), mine});
    PlayTab* tab = w->playTab();
    ASSERT_NE(tab, nullptr);
    int players = 0;
    QPointer<testsupport::FakePlayer> player;
    tab->NewBackend = [&](QObject* Parent) {
        ++players;
        return player = new testsupport::FakePlayer(Parent);
    };
    if (ed().Paths.MPlayerCommand.isEmpty())
        ed().Paths.MPlayerCommand = QStringLiteral("stand-in");
    QSignalSpy opened(tab, &PlayTab::PlayerOpened);
    ASSERT_TRUE(tab->PlayMediaFile(film, false));
    ASSERT_TRUE(opened.wait(testsupport::kPatientWaitMs));

    ScriptedMsgBox boxes({IDYES});
    InTheFirstTurn(*w, [&] { player->Die(); }, 5);
    ConvertAll();
    // Nothing asked, nothing started while the command ran.
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(players, 1);
    ASSERT_TRUE(opened.wait(testsupport::kPatientWaitMs));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown().front().text, QStringLiteral("mpv 意外终止！要重新播放吗?"));
    EXPECT_EQ(players, 2);
    EXPECT_TRUE(w->PlayerWindowOpen());
    tab->MPCClose(true);
    Settle();
}

// With a tool window open (the File menu is off), a dropped file is neither
// opened nor added: the drag is not taken. Once it is closed, it is.
TEST_F(CommandTurnTest, AFileIsDroppedOnlyWhereOpenAndAddCanBeChosen)
{
    w = testsupport::StartMainForm({QStringLiteral("lumetra")});
    ASSERT_TRUE(ed().IsBlankDocument());
    ScriptedMsgBox boxes;
    Trigger("Action_Replace");
    Settle();
    ASSERT_NE(ed().DoNotClose, 0u);
    EXPECT_FALSE(DropOnTheList(*w, other));
    Settle();
    EXPECT_TRUE(ed().IsBlankDocument());
    EXPECT_NE(ed().Doc.SourceFileName, other);

    auto* tool = w->findChild<TFindDialogBoxForm*>();
    ASSERT_NE(tool, nullptr);
    tool->close();
    Settle();
    ASSERT_EQ(ed().DoNotClose, 0u);
    EXPECT_TRUE(DropOnTheList(*w, other));
    Settle();
    EXPECT_EQ(ed().Doc.SourceFileName, other);
}

} // namespace
