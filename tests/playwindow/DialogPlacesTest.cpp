// Windows reopen exactly where the user left them, on the bare X server and
// under a window manager, whose frame goes around a window only once it is
// mapped: a dialog (the source view too) opened, moved, closed and opened
// again, several times; the main window moved (or maximised and restored),
// the program closed and started again. While a window of the program is
// open the main window's own keys rest.
#include "PlayWindowSupport.h"
#include "XKeys.h"
#include "XPointer.h"

#include "common/TestSupport.h"
#include "common/WidgetSupport.h"
#include "editor/Editor.h"
#include "editor/Settings.h"
#include "platform/Registry.h"
#include "ui/shell/MainForm.h"
#include "ui/shell/Program.h"

#include <QAbstractItemView>
#include <QAction>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class DialogPlaces : public ::testing::Test {
protected:
    void TearDown() override
    {
        w.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (wm.state() != QProcess::NotRunning) {
            wm.terminate();
            if (!wm.waitForFinished(testsupport::kPatientWaitMs))
                wm.kill();
            wm.waitForFinished();
        }
    }
    // Starts openbox on the tests' display; true once it frames a window.
    bool StartWindowManager(const QString& Openbox)
    {
        wm.setStandardOutputFile(QProcess::nullDevice());
        wm.setStandardErrorFile(QProcess::nullDevice());
        wm.start(Openbox, {QStringLiteral("--sm-disable")});
        if (!wm.waitForStarted(testsupport::kPatientWaitMs))
            return false;
        managed = true;
        // A window mapped before the manager took over is never told of
        // its frame: a fresh one each round.
        for (QDeadlineTimer until(testsupport::kPatientWaitMs); !until.hasExpired();) {
            QWidget probe;
            probe.resize(120, 80);
            probe.show();
            if (QTest::qWaitFor([&] { return IsFramed(&probe); }, 1000))
                return true;
        }
        return false;
    }
    // The program as main() starts it, with Arguments; Placed: the window is
    // put at a known place first (else it stands where the settings put it).
    void Start(const QStringList& Arguments = {}, bool Placed = true)
    {
        w = ComposeProgram(testsupport::TestWorld());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        ASSERT_TRUE(!managed || QTest::qWaitFor([&] { return IsFramed(w.get()); }, testsupport::kPatientWaitMs));
        testsupport::Settle();
        w->FormShow(QStringList{QStringLiteral("lumetra")} + Arguments);
        testsupport::Settle();
        if (Placed) {
            w->resize(1100, 700);
            w->move(40, 40);
            ASSERT_TRUE(QTest::qWaitFor([&] { return w->size() == QSize(1100, 700) && w->pos() == QPoint(40, 40); },
                                        testsupport::kPatientWaitMs));
            testsupport::Settle();
        }
    }
    // The program closed (its settings written) and started again.
    void Restart()
    {
        ASSERT_TRUE(w->close());
        w.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Start({}, false);
    }
    // The window system has told this process the window's frame (the window
    // shows framed either way; a test process may learn of it late).
    static bool IsFramed(QWidget* W) { return !W->windowHandle()->frameMargins().isNull(); }
    // The window's frame as the window system has it now (a widget's own
    // frameGeometry() keeps the margins it saw last, which may predate the
    // frame).
    static QRect Frame(QWidget* W) { return W->windowHandle()->frameGeometry(); }
    // Where the dialog's client area is on the screen, as the X server says.
    static QPoint Place(QWidget* Dialog) { return Dialog->mapToGlobal(QPoint(0, 0)); }

    // The dialog a command opened: the modal one, else a window of the
    // program's that shows beside the main window (a modeless one).
    static QDialog* OpenDialog()
    {
        if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            return modal;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isVisible())
                return dialog;
        return nullptr;
    }

    // Runs Command; once its dialog shows (with the frame known, under a
    // window manager, when Framed), hands it to Act, then closes it and waits
    // until it has gone.
    void WithDialog(const char* Command, const std::function<void(QDialog*)>& Act, bool Framed = false)
    {
        QAction* action = w->action(QString::fromLatin1(Command));
        ASSERT_NE(action, nullptr);
        w->editor().Actions.UpdateAll();
        ASSERT_TRUE(action->isEnabled()) << Command;
        bool ran = false;
        // A modal dialog runs inside the command, a modeless one after it.
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QPointer<QDialog> dialog = OpenDialog();
            if (!dialog)
                return;
            watch.stop();
            ran = true;
            const bool shown =
                QTest::qWaitForWindowExposed(dialog) &&
                (!managed || !Framed ||
                 QTest::qWaitFor([&] { return !dialog || IsFramed(dialog); }, testsupport::kPatientWaitMs));
            EXPECT_TRUE(shown);
            if (shown && dialog)
                Act(dialog);
            if (dialog) {
                dialog->reject();
                EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog || !dialog->isVisible(); },
                                            testsupport::kPatientWaitMs));
            }
        });
        watch.start(10);
        action->trigger();
        EXPECT_TRUE(QTest::qWaitFor([&] { return ran; }, testsupport::kPatientWaitMs)) << Command;
        watch.stop();
        testsupport::Settle();
    }

    // Drags Window by the middle of its title bar (a press, a move, a
    // release, as a hand does it) towards putting its client area at To, and
    // waits until the window manager lets it rest; true once it moved.
    bool DragByTitleBar(QWidget* Window, QPoint To)
    {
        // The hand goes where the window shows: a move the program asked
        // for may not have reached the window manager yet.
        if (!QTest::qWaitFor([&] { return pointer.Corner(Window->winId()) == Place(Window); },
                             testsupport::kPatientWaitMs))
            return false;
        const QPoint from = Place(Window);
        const QPoint grip = TitleBar(Window);
        const QPoint by = To - from;
        pointer.MoveTo(grip);
        pointer.Button(true);
        // The first move starts the drag, the next ones move the window.
        // Halfway the hand holds the button down and keeps moving until the
        // window follows: a window manager slow to take the press starts no
        // move once the button is up again.
        pointer.MoveTo(grip + by / 4);
        int step = 0;
        const bool followed = QTest::qWaitFor(
            [&] {
                pointer.MoveTo(grip + by / 2 + QPoint(++step % 2, 0));
                return pointer.Corner(Window->winId()) != from;
            },
            testsupport::kPatientWaitMs);
        pointer.MoveTo(grip + by);
        QTest::qWait(100);
        pointer.Button(false);
        // The window manager has the last word on where a dragged window
        // lands (its edges hold at other windows' and the screen's edges):
        // wherever it stops, away from where it was.
        const bool moved =
            followed && QTest::qWaitFor([&] { return Place(Window) != from; }, testsupport::kPatientWaitMs);
        for (QPoint was; was != Place(Window);) {
            was = Place(Window);
            QTest::qWait(200);
        }
        return moved;
    }

    // The middle of Window's title bar.
    static QPoint TitleBar(QWidget* Window)
    {
        const QRect frame = Frame(Window);
        return QPoint(frame.center().x(), (frame.top() + Window->geometry().top()) / 2);
    }
    // A double click on the middle of Window's title bar (the window manager
    // maximises or restores the window).
    void DoubleClickTitleBar(QWidget* Window)
    {
        pointer.Click(TitleBar(Window));
        pointer.Click(TitleBar(Window));
    }

    // Leaves the main window at Left (dragged there by its title bar under a
    // window manager, moved by the program otherwise), then closes and
    // starts the program again and again: the window shows where it was left
    // each time, its title bar on screen. Returns where it was left.
    QPoint MainWindowReopensWhereLeft(QPoint Left)
    {
        if (managed) {
            EXPECT_TRUE(DragByTitleBar(w.get(), Left));
        } else {
            w->move(Left);
            EXPECT_TRUE(QTest::qWaitFor([&] { return Place(w.get()) == Left; }, testsupport::kPatientWaitMs));
        }
        const QPoint left = Place(w.get());
        for (int again = 1; again <= 3 && !HasFailure(); ++again) {
            SCOPED_TRACE(again);
            Restart();
            if (HasFailure())
                break;
            EXPECT_TRUE(QTest::qWaitFor([&] { return Place(w.get()) == left; }, testsupport::kPatientWaitMs))
                << "start " << again << ": " << Place(w.get()).x() << "," << Place(w.get()).y() << " instead of "
                << left.x() << "," << left.y();
            EXPECT_TRUE(TitleBarOnScreen());
        }
        return left;
    }

    bool TitleBarOnScreen() const
    {
        const QRect frame = Frame(w.get());
        const QRect work = w->screen()->availableGeometry();
        return work.contains(QRect(frame.topLeft(), QSize(frame.width(), w->geometry().top() - frame.top() + 1)));
    }

    // Opens the dialog of Command, leaves it at Left (dragged there by its
    // title bar under a window manager, moved by the program otherwise) and
    // opens it again and again: it shows where it was left each time.
    void ReopensWhereLeft(const char* Command, QPoint Left)
    {
        SCOPED_TRACE(Command);
        QPoint left;
        WithDialog(Command, [&](QDialog* D) {
            const QPoint opened = Place(D);
            if (managed) {
                EXPECT_TRUE(DragByTitleBar(D, Left));
            } else {
                D->move(Left);
                EXPECT_TRUE(QTest::qWaitFor([&] { return Place(D) == Left; }, testsupport::kPatientWaitMs))
                    << Place(D).x() << "," << Place(D).y();
            }
            left = Place(D);
            EXPECT_NE(left, opened);
        }, true);
        for (int again = 1; again <= 3 && !HasFailure(); ++again) {
            SCOPED_TRACE(again);
            WithDialog(Command, [&](QDialog* D) {
                EXPECT_TRUE(QTest::qWaitFor([&] { return Place(D) == left; }, testsupport::kPatientWaitMs))
                    << "opening " << again << ": " << Place(D).x() << "," << Place(D).y() << " instead of "
                    << left.x() << "," << left.y();
            });
        }
    }

    // Clicks At and waits until the click has reached Target. The window
    // manager holds a click into a window that is not active until it has
    // moved the focus there: the window is told it is active before the
    // click reaches it, and keys typed in between come ahead of the click.
    bool ClickInto(QWidget* Target, QPoint At)
    {
        struct Arrival : QObject {
            bool released = false;
            bool eventFilter(QObject*, QEvent* Event) override
            {
                released = released || Event->type() == QEvent::MouseButtonRelease;
                return false;
            }
        } arrival;
        Target->installEventFilter(&arrival);
        pointer.Click(At);
        const bool arrived = QTest::qWaitFor([&] { return arrival.released; }, testsupport::kPatientWaitMs);
        Target->removeEventFilter(&arrival);
        return arrived;
    }

    XPointer pointer;
    XKeys keys;
    QProcess wm;
    bool managed = false;
    std::unique_ptr<TMainForm> w;
};

TEST_F(DialogPlaces, ADialogReopensWhereItWasLeftOnTheBareServer)
{
    if (!NoDisplayReason().isEmpty())
        GTEST_SKIP() << NoDisplayReason().toStdString();
    Start();
    ReopensWhereLeft("Action_About", QPoint(200, 150));
    ReopensWhereLeft("Action_Option", QPoint(120, 60));
    ReopensWhereLeft("Action_ShowSubtitleFile", QPoint(600, 90));
}

#define NEED_WINDOW_MANAGER()                                                      \
    if (!NoDisplayReason().isEmpty())                                              \
        GTEST_SKIP() << NoDisplayReason().toStdString();                           \
    if (!pointer.Ready() || !keys.Ready())                                         \
        GTEST_SKIP() << "the X test extension cannot be loaded";                   \
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox")); \
    if (openbox.isEmpty())                                                         \
        GTEST_SKIP() << "openbox is not installed";                                \
    ASSERT_TRUE(StartWindowManager(openbox));

TEST_F(DialogPlaces, ADialogReopensWhereItWasLeftUnderAWindowManager)
{
    NEED_WINDOW_MANAGER();
    Start();
    ReopensWhereLeft("Action_About", QPoint(200, 150));
    ReopensWhereLeft("Action_Option", QPoint(120, 60));
    ReopensWhereLeft("Action_ShowSubtitleFile", QPoint(600, 90));
}

TEST_F(DialogPlaces, TheMainWindowReopensWhereItWasLeftOnTheBareServer)
{
    if (!NoDisplayReason().isEmpty())
        GTEST_SKIP() << NoDisplayReason().toStdString();
    Start();
    MainWindowReopensWhereLeft(QPoint(90, 70));
    MainWindowReopensWhereLeft(QPoint(30, 0));
}

TEST_F(DialogPlaces, TheMainWindowReopensWhereItWasLeftUnderAWindowManager)
{
    NEED_WINDOW_MANAGER();
    Start();
    MainWindowReopensWhereLeft(QPoint(90, 70));
    // Dragged up to the screen's top edge.
    MainWindowReopensWhereLeft(QPoint(30, 0));

    // A place an older version stored, the frame's corner at the screen's
    // top edge: the title bar shows.
    const QRect work = w->screen()->availableGeometry();
    ASSERT_TRUE(w->close());
    w.reset();
    Registry reg;
    ASSERT_TRUE(reg.OpenKey(kSettingsKey, true));
    reg.WriteInteger(QStringLiteral("Left"), work.left() + 50);
    reg.WriteInteger(QStringLiteral("Top"), work.top());
    reg.CloseKey();
    Start({}, false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return TitleBarOnScreen(); }, testsupport::kPatientWaitMs))
        << "the frame stands at " << Frame(w.get()).top();
}

// Maximised by a double click on its title bar and closed, the main window
// opens maximised again; restored by a double click, the whole window lies
// inside the work area, its title bar on screen, and it is dragged by it;
// made smaller, it is left where the next start shows it. Twice: the second
// time maximised from where it was left. Then as an earlier version left
// it maximised, with its frame's size.
TEST_F(DialogPlaces, TheMainWindowReopensWhereItWasLeftAfterAMaximisedStart)
{
    NEED_WINDOW_MANAGER();
    Start();
    const QRect work = w->screen()->availableGeometry();
    const auto restored = [&] {
        ASSERT_TRUE(QTest::qWaitFor([&] { return w->isMaximized(); }, testsupport::kPatientWaitMs))
            << "opened unmaximised";
        DoubleClickTitleBar(w.get());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w->isMaximized(); }, testsupport::kPatientWaitMs));
        EXPECT_TRUE(QTest::qWaitFor([&] { return work.contains(Frame(w.get())); }, testsupport::kPatientWaitMs))
            << "restored, the frame stands at " << Frame(w.get()).x() << "," << Frame(w.get()).y() << " "
            << Frame(w.get()).width() << "x" << Frame(w.get()).height() << " on a work area of " << work.width()
            << "x" << work.height();
        EXPECT_TRUE(TitleBarOnScreen());
        EXPECT_TRUE(DragByTitleBar(w.get(), Place(w.get()) + QPoint(0, 100)));
    };
    for (int round = 1; round <= 2 && !HasFailure(); ++round) {
        SCOPED_TRACE(round);
        DoubleClickTitleBar(w.get());
        ASSERT_TRUE(QTest::qWaitFor([&] { return w->isMaximized(); }, testsupport::kPatientWaitMs));
        Restart();
        ASSERT_FALSE(HasFailure());
        // Kept as a client area: one as large as the work area, which opens
        // maximised (a frame's size taken for the client's would not fit).
        Registry reg;
        ASSERT_TRUE(reg.OpenKeyReadOnly(kSettingsKey));
        const QSize stored(reg.ReadInteger(QStringLiteral("Width")), reg.ReadInteger(QStringLiteral("Height")));
        EXPECT_EQ(stored, work.size()) << "stored " << stored.width() << "x" << stored.height();
        reg.CloseKey();
        restored();
        if (HasFailure())
            break;
        w->resize(1100, 700);
        ASSERT_TRUE(QTest::qWaitFor([&] { return w->size() == QSize(1100, 700); }, testsupport::kPatientWaitMs));
        MainWindowReopensWhereLeft(QPoint(40 + 50 * round, 60));
    }
    if (HasFailure())
        return;

    SCOPED_TRACE("the frame's size as an earlier version kept it");
    ASSERT_TRUE(w->close());
    w.reset();
    Registry reg;
    ASSERT_TRUE(reg.OpenKey(kSettingsKey, true));
    reg.WriteInteger(QStringLiteral("Left"), work.left());
    reg.WriteInteger(QStringLiteral("Top"), work.top());
    reg.WriteInteger(QStringLiteral("Width"), work.width() + 2);
    reg.WriteInteger(QStringLiteral("Height"), work.height() + 6);
    reg.CloseKey();
    Start({}, false);
    restored();
}

// Ctrl+A and Del in the entry list, clicked into while a window of the
// program is open beside the main window, leave the entries alone: the main
// window's own keys rest while it is open.
TEST_F(DialogPlaces, TheMainWindowsKeysRestWhileAWindowOfTheProgramIsOpen)
{
    NEED_WINDOW_MANAGER();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("three.srt"));
    ASSERT_TRUE(QFile::copy(testsupport::FixturePath("three_entries.srt"), file));
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    Start({file});
    Editor& ed = w->editor();
    ASSERT_EQ(ed.Doc.Count(), 3);
    QAbstractItemView* list = w->EntryList();
    for (const char* command : {"Action_Find", "Action_ShowSubtitleFile"}) {
        SCOPED_TRACE(command);
        WithDialog(command, [&](QDialog* D) {
            // A click on the first entry, where the window does not cover it.
            const QPoint at = list->viewport()->mapToGlobal(list->visualRect(list->model()->index(0, 0)).center());
            const QPoint click(list->viewport()->mapToGlobal(QPoint(12, 0)).x(), at.y());
            ASSERT_FALSE(Frame(D).contains(click));
            // The window manager gives the opened window the focus first: a
            // click before that would find the main window active already,
            // and the focus handed to the window afterwards would take the
            // keys meant for the list. (The window's own isActive() holds
            // while its owner, the main window, has the focus.)
            ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == D; },
                                        testsupport::kPatientWaitMs));
            ASSERT_TRUE(ClickInto(list->viewport(), click));
            ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == w.get() && list->hasFocus(); },
                                        testsupport::kPatientWaitMs));
            keys.Chord({QStringLiteral("Control_L"), QStringLiteral("a")});
            EXPECT_TRUE(QTest::qWaitFor([&] { return ed.Doc.Selection.SelCount() == 3; }, testsupport::kPatientWaitMs));
            keys.Chord({QStringLiteral("Delete")});
            // End comes after Del: once it took the selection to the last
            // entry alone, Del has been handled.
            keys.Chord({QStringLiteral("End")});
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return ed.Doc.Selection.SelCount() == 1 && ed.Doc.Selection.ItemIndex() == 2; },
                testsupport::kPatientWaitMs));
            EXPECT_EQ(ed.Doc.Count(), 3);
            keys.Chord({QStringLiteral("Home")});
        });
    }
    ed.Doc.ModifySaved = true;
}

} // namespace
