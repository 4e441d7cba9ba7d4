// Another start of the program for the edit-lock tests of tests_shell: a
// session in the given settings folder opens the file named on its command
// line (relative names against its working folder), prints "1" or "0" and
// the document's file name, and stays until its standard input closes.
// Meanwhile a line "save TEXT" retypes every entry as TEXT and its number and
// saves the document, then prints "saved". Each box it meets is written to
// its standard error as a line "box: " and the text (line ends as "\n"),
// and answered with its last button (取消 where it has one).
// Further arguments name other programs that count as instances (the test).
#include "core/EditLock.h"
#include "core/MsgBox.h"
#include "core/ProcessRoutines.h"
#include "editor/Editor.h"
#include "editor/PlayerControl.h"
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
    SetMsgBoxHandler([](QObject*, const QString&, int Flags, const QString& Text) {
        QString line = Text;
        std::fprintf(stderr, "box: %s\n", line.replace(u'\n', QStringLiteral("\\n")).toUtf8().constData());
        std::fflush(stderr);
        switch (Flags & 15) {
        case MB_YESNO:
            return int(IDNO);
        case MB_OK:
            return int(IDOK);
        default:
            return int(IDCANCEL);
        }
    });
    ProgramSession session;
    const bool opened = session.OpenCommandLineFile({QStringLiteral("lumetra"), QString::fromLocal8Bit(argv[3])});
    std::printf("%d\n%s\n", opened ? 1 : 0, session.editor().Doc.SourceFileName.toLocal8Bit().constData());
    std::fflush(stdout);
    char line[4096];
    while (std::fgets(line, sizeof line, stdin)) {
        const QString command = QString::fromUtf8(line).trimmed();
        if (!command.startsWith(QStringLiteral("save ")))
            continue;
        Editor& ed = session.editor();
        ed.Player().WaitForWorkingCopy();
        ed.UndoCommand(QStringLiteral("edit"), kUndoSnapshot, UndoItemKind::Snapshot);
        for (int i = 0; i < ed.Doc.Count(); ++i)
            ed.Doc.SetItem(i, command.mid(5) + u' ' + QString::number(i + 1));
        ed.Doc.SourceSaved = false;
        ed.Actions.Execute(QStringLiteral("Action_Save"));
        std::printf("saved\n");
        std::fflush(stdout);
    }
    return 0;
}
