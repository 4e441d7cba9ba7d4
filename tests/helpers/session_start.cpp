// Another start of the program for the edit-lock tests of tests_shell: a
// session in the given settings folder opens the file named on its command
// line (relative names against its working folder), prints "1" or "0" and
// the document's file name, and stays until its standard input closes.
// Further arguments name other programs that count as instances (the test).
#include "core/EditLock.h"
#include "core/ProcessRoutines.h"
#include "editor/Editor.h"
#include "platform/Registry.h"
#include "shell/ProgramSession.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <settings folder> <window handle> <file> [program...]\n", argv[0]);
        return 2;
    }
    QStringList names = InstanceProgramNames();
    for (int i = 4; i < argc; ++i)
        names.append(QString::fromLocal8Bit(argv[i]));
    SetInstanceProgramNames(names);
    Registry::SetStoreFolder(QString::fromLocal8Bit(argv[1]));
    SetOwnMainWindowHandle(QByteArray(argv[2]).toULongLong());
    ProgramSession session;
    const bool opened = session.OpenCommandLineFile({QStringLiteral("lumetra"), QString::fromLocal8Bit(argv[3])});
    std::printf("%d\n%s\n", opened ? 1 : 0, session.editor().Doc.SourceFileName.toLocal8Bit().constData());
    std::fflush(stdout);
    char buffer[64];
    while (std::fread(buffer, 1, sizeof buffer, stdin) > 0) {
    }
    return 0;
}
