// Times every command of the action table on a generated 100,000-entry
// bilingual document (50,000 time lines, each with a Chinese and an English
// entry), on the editor as the program composes it, with no window: each
// command on all entries and on one entry in the middle, then its undo and
// its redo when it made an undo step (a snapshot's files are written a
// moment after the command in the program; here when the snapshot leaves
// memory, and once alone at the end). Dialogs are answered here as a user
// would answer them (OK with a change), message boxes with their first
// button. One line per command; "-" where there was nothing to undo. Last,
// an undo snapshot of the whole document alone, with the undo and redo that
// read it back, and the order check time scaling makes.
// Commands that leave the document (open, save, play, the help pages, the
// desktop and update settings) are not run.
// Arguments: the entry count (even; default 100000) and, optionally, a
// regular expression the names of the commands to run must match.
#include "commands/script/ScriptEditCommand.h"
#include "commands/time/PartFiles.h"
#include "commands/time/RetimeCommands.h"
#include "commands/time/TimelineChecks.h"
#include "core/EditorHost.h"
#include "core/MsgBox.h"
#include "core/TimeCode.h"
#include "core/UndoRecorder.h"
#include "editor/EditorHosts.h"
#include "editor/FileCommandHost.h"
#include "editor/ScriptToolHost.h"
#include "editor/SearchToolHost.h"
#include "editor/ShellHost.h"
#include "editor/TimeToolHost.h"
#include "script/FontNameTable.h"
#include "shell/Composition.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

// Answers as a user would: the list has the focus, every dialog is
// confirmed with a value that changes something, the clipboard holds bytes.
class BenchHost : public EditorHost,
                  public FileCommandHost,
                  public TimeToolHost,
                  public ScriptToolHost,
                  public SearchToolHost,
                  public ShellHost {
public:
    QByteArray Clipboard;
    bool EntryListFocused() const override { return true; }
    bool InputTimeDialog(TwoTimeQuery& Query) override
    {
        Query.EndTime = IncTimeStr(Query.EndTime, 10000);
        return true;
    }
    bool AddTimeDialog(AddTimeQuery& Query) override
    {
        Query.TimeStr = QStringLiteral("00:00:10,000");
        return true;
    }
    bool SetDelayDialog(SetDelayQuery& Query) override
    {
        Query.Number = QStringLiteral("1000");
        return true;
    }
    bool SetClipboardPayload(const QByteArray& Bytes) override
    {
        Clipboard = Bytes;
        return true;
    }
    bool ClipboardPayload(QByteArray& Bytes) override
    {
        Bytes = Clipboard;
        return !Clipboard.isEmpty();
    }
    bool ClipboardHasPayload() const override { return !Clipboard.isEmpty(); }
    bool ChangeShowTimeDialog(ChangeShowTimeParams& Params, bool) override
    {
        Params.Duration = 3000;
        return true;
    }
    bool FpsDialog(ChangeFpsParams&, bool) override { return true; }
    bool ShowLongDialog(ShowLongQuery& Query) override
    {
        Query.SetTime = 2000;
        return true;
    }
    bool MergeOverDialog(MergeOverParams&, bool) override { return true; }
    bool ScriptEditDialog(ScriptEditParams&, const QString&, bool) override { return true; }
};

struct Base {
    QStringList Texts, Times, Dialogs;
};

Base Generate(int Count)
{
    Base b;
    const int lines = Count / 2;
    const QString prefix = QStringLiteral("Dialogue: 0,0:00:00.00,0:00:00.00,Default,,0000,0000,0000,,");
    for (int half = 0; half < 2; ++half) {
        for (int i = 0; i < lines; ++i) {
            const int start = i * 3000;
            b.Times << MsToTimeStr(start) + kTimeLineArrow + MsToTimeStr(start + 2000);
            b.Texts << (half == 0 ? QStringLiteral("第%1条字幕，中文一行").arg(i + 1)
                                  : QStringLiteral("Line %1 of the English half").arg(i + 1));
            b.Dialogs << prefix;
        }
    }
    return b;
}

double Ms(const std::function<void()>& Step)
{
    QElapsedTimer t;
    t.start();
    Step();
    return double(t.nsecsElapsed()) / 1e6;
}

// Not run: they leave the document for files, players, the desktop or the
// network, or close the editor.
const QSet<QString> kNotRun = {
    QStringLiteral("Action_Exit"),          QStringLiteral("Action_Uninstall"),
    QStringLiteral("Action_CheckUpdate"),   QStringLiteral("Action_Help"),
    QStringLiteral("Action_About"),         QStringLiteral("Action_SrtAssociated"),
    QStringLiteral("Action_SsaAssociated"), QStringLiteral("Action_AssAssociated"),
    QStringLiteral("Action_LrcAssociated"), QStringLiteral("Action_Open"),
    QStringLiteral("Action_Save"),          QStringLiteral("Action_SaveAs"),
    QStringLiteral("Action_SaveTo"),        QStringLiteral("Action_Batch"),
    QStringLiteral("Action_Spp2Pgs"),       QStringLiteral("Action_PngSubTitle"),
    QStringLiteral("Action_HardSubTitle"),  QStringLiteral("Action_ASSDraw3"),
    QStringLiteral("Action_Undo"),          QStringLiteral("Action_Redo"),
};

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    // Whatever a command stores goes to a folder of its own.
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    const QRegularExpression only(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("."));
    const Base base = Generate(count);
    // Styles look their fonts up in the installed fonts' name table, as in
    // the program.
    LoadTtfNameTable();
    QTemporaryDir temp;
    ComposedEditor ed(temp.path());
    BenchHost host;
    EditorHosts hosts;
    hosts.Window = &host;
    hosts.Files = &host;
    hosts.TimeTools = &host;
    hosts.ScriptTools = &host;
    hosts.SearchTools = &host;
    hosts.Shell = &host;
    ed.SetHosts(hosts);
    Document& doc = ed.Doc;
    SetMsgBoxHandler([](QObject*, const QString&, int Flags, const QString&) {
        switch (Flags & 0xF) {
        case MB_YESNO:
        case MB_YESNOCANCEL: return int(IDYES);
        case MB_ABORTRETRYIGNORE: return int(IDIGNORE);
        case MB_RETRYCANCEL: return int(IDCANCEL);
        default: return int(IDOK);
        }
    });

    // The document afresh, Selected entries selected, Current current.
    const auto load = [&](const QList<int>& Selected, int Current) {
        ed.Undo.InitUndoState();
        doc.SetEntries(base.Texts, base.Times, base.Dialogs);
        // An open file has its working copy, which the source view writes.
        doc.ModifyFileName = temp.filePath(QStringLiteral("work.srt"));
        doc.Selection.ClearListBoxSelect();
        for (int i : Selected)
            doc.Selection.SetSelected(i, true);
        doc.Selection.SetItemIndex(Current);
    };
    QList<int> all;
    for (int i = 0; i < count; ++i)
        all << i;
    const int middle = count / 4; // a Chinese entry with its English partner

    std::printf("%d entries\n", count);
    std::printf("%-28s %-5s %10s %10s %10s %8s\n", "command", "on", "run ms", "undo ms", "redo ms", "entries");
    QStringList unbound;
    const auto run = [&](const QString& Name, const char* On, const QList<int>& Selected, int Current,
                         const std::function<void()>& Before = {}) {
        load(Selected, Current);
        if (Before)
            Before();
        const qsizetype depth = ed.Undo.UndoStackList.size();
        const double runMs = Ms([&] { ed.Actions.Execute(Name); });
        const int after = doc.Count();
        if (ed.Undo.UndoStackList.size() == depth) {
            std::printf("%-28s %-5s %10.1f %10s %10s %8d\n", qPrintable(Name), On, runMs, "-", "-", after);
        } else {
            const double undoMs = Ms([&] { ed.Actions.Execute(ActionId::Action_Undo); });
            const double redoMs = Ms([&] { ed.Actions.Execute(ActionId::Action_Redo); });
            std::printf("%-28s %-5s %10.1f %10.1f %10.1f %8d\n", qPrintable(Name), On, runMs, undoMs, redoMs,
                        after);
        }
        std::fflush(stdout);
    };
    const auto copy = [&](const QList<int>& Selected) {
        return [&, Selected] {
            doc.Selection.ClearListBoxSelect();
            for (int i : Selected)
                doc.Selection.SetSelected(i, true);
            ed.Actions.Execute(QStringLiteral("Action_Copy"));
            doc.Selection.ClearListBoxSelect();
        };
    };

    for (const Action* a : ed.Actions.Actions()) {
        const QString name = a->Name;
        if (kNotRun.contains(name) || a->Checkable || !only.match(name).hasMatch())
            continue;
        if (!a->Bound()) {
            unbound << name;
            continue;
        }
        if (name.startsWith(QLatin1String("Action_Paste"))) {
            // Pasting after the middle entry what was copied.
            run(name, "all", {}, middle, copy(all));
            run(name, "one", {}, middle, copy({7}));
            continue;
        }
        run(name, "all", all, 0);
        run(name, "one", {middle}, middle);
    }
    if (!unbound.isEmpty())
        std::printf("bound only in the window: %s\n", qPrintable(unbound.join(QLatin1Char(' '))));

    // An undo snapshot of the whole document alone, and the undo and redo
    // that read it back after one entry changed.
    load({middle}, middle);
    const double snapMs = Ms([&] { ed.UndoCommand(QStringLiteral("bench"), kUndoSnapshot, UndoItemKind::Snapshot); });
    // Its files, written a moment after the command in the program.
    const double filesMs = Ms([&] { ed.Undo.WriteSnapshots(); });
    std::printf("%-28s %-5s %10.1f\n", "snapshot files (later)", "all", filesMs);
    doc.SetItem(middle, QStringLiteral("changed"));
    const double snapUndoMs = Ms([&] { ed.Actions.Execute(ActionId::Action_Undo); });
    const double snapRedoMs = Ms([&] { ed.Actions.Execute(ActionId::Action_Redo); });
    std::printf("%-28s %-5s %10.1f %10.1f %10.1f %8d\n", "undo snapshot", "all", snapMs, snapUndoMs, snapRedoMs,
                doc.Count());

    // The order check time scaling makes first, alone.
    const double checkMs = Ms([&] { TimeListIsSorted(base.Times); });
    std::printf("%-28s %-5s %10.1f\n", "TimeListIsSorted", "all", checkMs);
    return 0;
}
