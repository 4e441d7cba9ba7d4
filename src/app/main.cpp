// Program entry: parses the command line, creates the application and the
// main window, and runs the event loop until the main window closes.
#include "BuildConfig.h"
#include "shell/ProgramLocale.h"
#include "ui/shell/MainForm.h"
#include "ui/shell/Program.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    // --version needs no display: answer it before the GUI starts.
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--version") == 0 || qstrcmp(argv[i], "-v") == 0) {
            std::printf("Lumetra %s\n", LUMETRA_VERSION_STRING);
            return 0;
        }
    }

    UseChineseLocale();
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Lumetra"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LUMETRA_VERSION_STRING));
    const std::unique_ptr<TMainForm> mainForm = ComposeProgram();
    QTimer::singleShot(0, mainForm.get(), [&mainForm] {
        mainForm->FormShow(QCoreApplication::arguments());
        // For timing the start as a whole: once the file is open and the
        // window painted, the program closes as the user would close it.
        if (qEnvironmentVariableIsSet("LUMETRA_QUIT_WHEN_IDLE")) {
            QTimer::singleShot(0, mainForm.get(), [&mainForm] {
                mainForm->repaint();
                QTimer::singleShot(0, mainForm.get(), [&mainForm] { mainForm->close(); });
            });
        }
    });
    return app.exec();
}
