// Test entry point: one application object for the whole run (a
// QCoreApplication for the logic tests, which must need no widgets; a
// QApplication for the window tests), offscreen unless told otherwise, and
// private config/data/cache folders so that no test ever reads or writes the
// real user's settings.
#ifdef LUMETRA_WIDGET_TESTS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/MsgBox.h"

namespace {

// The batch flag is program-wide: a test that turns it on must not leave
// later tests silent.
class BatchReset : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { BatchMode = false; }
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
    qputenv("LUMETRA_TEST_HOME", home.path().toUtf8());

    TestApplication app(argc, argv);
    QCoreApplication::setApplicationName("lumetra-tests");
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new BatchReset);
    return RUN_ALL_TESTS();
}
