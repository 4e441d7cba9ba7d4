// A second instance for the edit-lock tests: claims a file in the given
// settings folder, prints the answer, and holds the claim until its standard
// input closes. It then ends without giving the file up, like a crash.
// Further arguments name other programs that count as instances (the test).
#include "core/EditLock.h"
#include "platform/Registry.h"

#include "core/ProcessRoutines.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <settings folder> <window handle> <file> [program...]\n",
                     argv[0]);
        return 2;
    }
    QStringList names = InstanceProgramNames();
    for (int i = 4; i < argc; ++i)
        names.append(QString::fromLocal8Bit(argv[i]));
    SetInstanceProgramNames(names);
    Registry::SetStoreFolder(QString::fromLocal8Bit(argv[1]));
    SetOwnMainWindowHandle(QByteArray(argv[2]).toULongLong());
    const WindowHandle holder = RegisterOpenedFile(QString::fromLocal8Bit(argv[3]));
    std::printf("%llu\n", static_cast<unsigned long long>(holder));
    std::fflush(stdout);
    char buffer[64];
    while (std::fread(buffer, 1, sizeof buffer, stdin) > 0) {
    }
    return 0;
}
