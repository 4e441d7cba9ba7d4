// Test entry point: one application object for the whole run (a
// QCoreApplication for the logic tests, which must need no widgets; a
// QApplication for the window tests), offscreen unless told otherwise, and
// private config/data/cache folders so that no test ever reads or writes the
// real user's settings.
#ifdef LUMETRA_WIDGET_TESTS
#include "shell/ProgramLocale.h"

#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif
#include "common/TestListeners.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QTemporaryDir home;
    if (!testsupport::UsePrivateHome(home))
        return 2;

#ifdef LUMETRA_WIDGET_TESTS
    // The window tests start as the program does, from an English shell:
    // what it shows must be Chinese all the same.
    qputenv("LANG", "C.UTF-8");
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LC_TIME", "LC_NUMERIC", "LANGUAGE"})
        qunsetenv(name);
    UseChineseLocale();
#endif
    TestApplication app(argc, argv);
    QCoreApplication::setApplicationName("lumetra-tests");
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new testsupport::FreshTestState(home.path()));
    return RUN_ALL_TESTS();
}
