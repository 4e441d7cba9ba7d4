// Dialogs reopen exactly where the user left them, on the bare X server and
// under a window manager, whose frame goes around a window only once it is
// mapped: a dialog opened, moved, closed and opened again, several times.
#include "PlayWindowSupport.h"
#include "XPointer.h"

#include "common/TestSupport.h"
#include "common/WidgetSupport.h"
#include "editor/Editor.h"
#include "ui/shell/MainForm.h"
#include "ui/shell/Program.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QDialog>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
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
    void Start()
    {
        w = ComposeProgram(testsupport::TestWorld());
        w->resize(1100, 700);
        w->move(40, 40);
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        ASSERT_TRUE(!managed || QTest::qWaitFor([&] { return IsFramed(w.get()); }, testsupport::kPatientWaitMs));
        testsupport::Settle();
    }
    // The window system has told this process the window's frame (the window
    // shows framed either way; a test process may learn of it late).
    static bool IsFramed(QWidget* W) { return W->frameGeometry() != W->geometry(); }
    // Where the dialog's client area is on the screen, as the X server says.
    static QPoint Place(QWidget* Dialog) { return Dialog->mapToGlobal(QPoint(0, 0)); }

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
        testsupport::WhenShown<QDialog>([&](QDialog* D) {
            QPointer<QDialog> dialog = D;
            ran = true;
            const bool shown =
                QTest::qWaitForWindowExposed(D) &&
                (!managed || !Framed ||
                 QTest::qWaitFor([&] { return !dialog || IsFramed(dialog); }, testsupport::kPatientWaitMs));
            EXPECT_TRUE(shown);
            if (shown && dialog)
                Act(D);
            if (dialog)
                dialog->reject();
        });
        action->trigger();
        testsupport::Settle();
        EXPECT_TRUE(ran) << Command;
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
                // A press on the middle of its title bar, a drag, a release.
                const QRect frame = D->frameGeometry();
                const QPoint grip(frame.center().x(), (frame.top() + D->geometry().top()) / 2);
                const QPoint by = Left - Place(D);
                pointer.MoveTo(grip);
                pointer.Button(true);
                QTest::qWait(100);
                pointer.MoveTo(grip + by / 2);
                QTest::qWait(100);
                pointer.MoveTo(grip + by);
                QTest::qWait(100);
                pointer.Button(false);
                // The window manager has the last word on where a dragged
                // window lands (its edges hold at other windows' edges):
                // wherever it stops, away from where it opened.
                EXPECT_TRUE(QTest::qWaitFor([&] { return Place(D) != opened; }, testsupport::kPatientWaitMs));
                for (QPoint was; was != Place(D);) {
                    was = Place(D);
                    QTest::qWait(200);
                }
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

    XPointer pointer;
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
}

TEST_F(DialogPlaces, ADialogReopensWhereItWasLeftUnderAWindowManager)
{
    if (!NoDisplayReason().isEmpty())
        GTEST_SKIP() << NoDisplayReason().toStdString();
    if (!pointer.Ready())
        GTEST_SKIP() << "the X test extension cannot be loaded";
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (openbox.isEmpty())
        GTEST_SKIP() << "openbox is not installed";
    ASSERT_TRUE(StartWindowManager(openbox));
    Start();
    ReopensWhereLeft("Action_About", QPoint(200, 150));
    ReopensWhereLeft("Action_Option", QPoint(120, 60));
}

} // namespace
