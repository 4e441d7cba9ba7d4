// Shows a subtitle file in the entry list and the entry text editor, the
// entry Current (1-based) chosen and Also selected too, for looking at the
// panes or taking a screenshot; quits after the given seconds.
//   ui_entrypanes_show FILE [--current N] [--also N] [--hide-codes] [--seconds S]
#include "EntryPanesWindow.h"
#include "shell/Composition.h"

#include "core/Document.h"
#include "editor/FileCommands.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QTemporaryDir home;
    UsePrivateSettings(home.path());
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: ui_entrypanes_show FILE [--current N] [--also N] "
                             "[--hide-codes] [--seconds S]\n");
        return 2;
    }
    auto value = [&](const QString& Name, int Default) {
        const qsizetype i = args.indexOf(Name);
        return i > 0 && i + 1 < args.size() ? args[i + 1].toInt() : Default;
    };
    ClaimAsOnlyInstance();
    QDir().mkpath(home.filePath(QStringLiteral("tmp")));
    ComposedEditor ed(home.filePath(QStringLiteral("tmp")));
    EntryPanesWindow window(ed);
    // The main window keeps both in step through Action_ViewScriptCmd.
    const bool codes = !args.contains(QStringLiteral("--hide-codes"));
    window.editor->SetCodesShown(codes);
    EntryListOptions options = window.view()->Options();
    options.ViewScriptCmd = codes;
    window.view()->SetOptions(options);
    window.resize(1000, 700);
    window.move(0, 0);
    window.show();

    if (!OpenSourceFile(ed, args[1], 0, 0, -1))
        return 1;
    EntrySelection& s = ed.Doc.Selection;
    const int current = value(QStringLiteral("--current"), 1) - 1;
    const int also = value(QStringLiteral("--also"), 0) - 1;
    s.SetItemIndex(current);
    s.ClearListBoxSelect();
    s.SetSelected(current, true);
    if (also >= 0)
        s.SetSelected(also, true);

    QTimer::singleShot(value(QStringLiteral("--seconds"), 5) * 1000, &app, &QApplication::quit);
    return app.exec();
}
