// Entry point of the embedded-player tests: they need a real X display, so
// the program starts its own Xvfb (display :87 or the next free one, or
// LUMETRA_TEST_DISPLAY) before the application object exists and runs on the
// xcb platform. Where Xvfb cannot start, the application runs offscreen and
// the tests skip with the reason.
#include "PlayWindowSupport.h"

#include "common/TestListeners.h"
#include "common/TestSupport.h"
#include "editor/Settings.h"
#include "platform/Registry.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString g_noDisplay;

// The films of these tests open on a machine that may be busy with other
// work: each test's fresh settings give the player the longest open wait a
// user can set.
class LongestOpenWait : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        Registry reg;
        if (reg.OpenKey(kMediaPlayerKey, true))
            reg.WriteInteger(QStringLiteral("OpenVideoWait"), 60);
    }
};

// Starts Xvfb on Display and waits until it listens; false when it ended
// first, or when another server holds the display (one that started at the
// same moment as this one, for another test program).
bool StartXvfb(QProcess& Xvfb, const QString& Program, const QByteArray& Display)
{
    const QString number = QString::fromLatin1(Display.mid(1));
    const QString socket = QStringLiteral("/tmp/.X11-unix/X") + number;
    Xvfb.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    Xvfb.setStandardOutputFile(QProcess::nullDevice());
    Xvfb.start(Program, {QString::fromLatin1(Display), QStringLiteral("-screen"), QStringLiteral("0"),
                         QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!Xvfb.waitForStarted(testsupport::kPatientWaitMs))
        return false;
    // The server's lock file names the process that holds the display.
    const auto ours = [&] {
        QFile lock(QStringLiteral("/tmp/.X") + number + QStringLiteral("-lock"));
        return lock.open(QIODevice::ReadOnly) && lock.readAll().trimmed().toLongLong() == Xvfb.processId();
    };
    // (Without an event loop only a wait on the process sees it end.)
    for (QDeadlineTimer until(testsupport::kPatientWaitMs); !until.hasExpired();) {
        if (QFileInfo::exists(socket) && ours())
            return true;
        if (Xvfb.waitForFinished(50) || Xvfb.state() == QProcess::NotRunning)
            return false;
    }
    Xvfb.kill();
    Xvfb.waitForFinished();
    return false;
}

} // namespace

const QString& NoDisplayReason()
{
    return g_noDisplay;
}

int main(int argc, char** argv)
{
    QTemporaryDir home;
    if (!testsupport::UsePrivateHome(home))
        return 2;

    // LUMETRA_TEST_DISPLAY (":N") picks the display; otherwise the first
    // free number from 87 on, so that two runs (the shares of this program
    // run side by side) never share (and end) one server.
    const QByteArray chosen = qgetenv("LUMETRA_TEST_DISPLAY");
    QByteArray display = chosen;
    QProcess xvfb;
    const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (program.isEmpty()) {
        g_noDisplay = QStringLiteral("Xvfb is not installed");
    } else if (!chosen.isEmpty()) {
        if (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X") + QString::fromLatin1(display.mid(1))) &&
            !StartXvfb(xvfb, program, display))
            g_noDisplay = QStringLiteral("Xvfb could not start on display ") + QString::fromLatin1(display);
    } else {
        display.clear();
        for (int n = 87; display.isEmpty() && n < 187; ++n) {
            const QString number = QString::number(n);
            if (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X") + number) &&
                !QFileInfo::exists(QStringLiteral("/tmp/.X") + number + QStringLiteral("-lock")) &&
                StartXvfb(xvfb, program, ':' + number.toLatin1()))
                display = ':' + number.toLatin1();
        }
        if (display.isEmpty())
            g_noDisplay = QStringLiteral("Xvfb could not start on any display from :87 on");
    }
    if (g_noDisplay.isEmpty()) {
        qputenv("DISPLAY", display);
        qputenv("QT_QPA_PLATFORM", "xcb");
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }

    int rc = 0;
    {
        QApplication app(argc, argv);
        QCoreApplication::setApplicationName("lumetra-tests");
        ::testing::InitGoogleTest(&argc, argv);
        ::testing::UnitTest::GetInstance()->listeners().Append(new testsupport::FreshTestState(home.path()));
        ::testing::UnitTest::GetInstance()->listeners().Append(new LongestOpenWait);
        rc = RUN_ALL_TESTS();
    }
    if (xvfb.state() != QProcess::NotRunning) {
        xvfb.terminate();
        if (!xvfb.waitForFinished(3000))
            xvfb.kill();
        xvfb.waitForFinished(1000);
    }
    return rc;
}
