// Entry point of the embedded-player tests: they need a real X display, so
// the program starts its own Xvfb (display :87, or LUMETRA_TEST_DISPLAY) before the application
// object exists and runs on the xcb platform. Where Xvfb cannot start, the
// application runs offscreen and the tests skip with the reason.
#include "PlayWindowSupport.h"

#include "common/TestListeners.h"

#include <QApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

QString g_noDisplay;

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
    // free number from 87 on, so that two runs never share (and end) one
    // server.
    QByteArray display = qgetenv("LUMETRA_TEST_DISPLAY");
    for (int n = 87; display.isEmpty() && n < 187; ++n) {
        const QString number = QString::number(n);
        if (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X") + number) &&
            !QFileInfo::exists(QStringLiteral("/tmp/.X") + number + QStringLiteral("-lock")))
            display = ':' + number.toLatin1();
    }
    if (display.isEmpty())
        display = ":87";
    const QString socket = QStringLiteral("/tmp/.X11-unix/X") + QString::fromLatin1(display.mid(1));
    QProcess xvfb;
    const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (program.isEmpty()) {
        g_noDisplay = QStringLiteral("Xvfb is not installed");
    } else {
        if (!QFileInfo::exists(socket)) {
            xvfb.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            xvfb.setStandardOutputFile(QProcess::nullDevice());
            xvfb.start(program, {QString::fromLatin1(display), QStringLiteral("-screen"), QStringLiteral("0"),
                                 QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
            for (int i = 0; i < 60 && !QFileInfo::exists(socket) && xvfb.state() != QProcess::NotRunning; ++i)
                QThread::msleep(50);
        }
        if (!QFileInfo::exists(socket))
            g_noDisplay = QStringLiteral("Xvfb could not start on display ") + QString::fromLatin1(display);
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
