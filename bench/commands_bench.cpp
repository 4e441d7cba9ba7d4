// Times the commands that insert or remove many entries, and time scaling,
// on a generated 100,000-entry bilingual document (50,000 time lines, each
// with a Chinese and an English entry), on the editor as the program
// composes it, with no window: each command on many entries and on the
// fewest it takes, then its undo and its redo. Dialogs are answered here.
// One line per command. Argument: the entry count (even; default 100000).
#include "commands/time/RetimeCommands.h"
#include "core/EditorHost.h"
#include "core/TimeCode.h"
#include "editor/EditorHosts.h"
#include "editor/FileCommandHost.h"
#include "shell/Composition.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

// Answers as a user would: the list has the focus, the time dialog is
// confirmed with the end moved ten seconds later, the clipboard holds bytes.
class BenchHost : public EditorHost, public FileCommandHost {
public:
    QByteArray Clipboard;
    bool EntryListFocused() const override { return true; }
    bool InputTimeDialog(TwoTimeQuery& Query) override
    {
        Query.EndTime = IncTimeStr(Query.EndTime, 10000);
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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    const Base base = Generate(count);
    QTemporaryDir temp;
    ComposedEditor ed(temp.path());
    BenchHost host;
    ed.SetHosts({.Window = &host, .Files = &host});
    Document& doc = ed.Doc;

    // The document afresh, Selected entries selected, Current current.
    const auto load = [&](const QList<int>& Selected, int Current) {
        doc.SetEntries(base.Texts, base.Times, base.Dialogs);
        for (int i : Selected)
            doc.Selection.SetSelected(i, true);
        doc.Selection.SetItemIndex(Current);
    };
    QList<int> all, everyOther;
    for (int i = 0; i < count; ++i) {
        all << i;
        if (i % 2 == 1)
            everyOther << i;
    }

    std::printf("%d entries\n", count);
    std::printf("%-24s %-34s %10s %10s %10s %8s\n", "command", "on", "run ms", "undo ms", "redo ms", "entries");
    const auto run = [&](const char* Name, const char* On, const QList<int>& Selected, int Current,
                         const std::function<void()>& Before = {}) {
        load(Selected, Current);
        if (Before)
            Before();
        const QString action = QString::fromLatin1(Name);
        const double runMs = Ms([&] { ed.Actions.Execute(action); });
        const int after = doc.Count();
        const double undoMs = Ms([&] { ed.Actions.Execute(ActionId::Action_Undo); });
        const double redoMs = Ms([&] { ed.Actions.Execute(ActionId::Action_Redo); });
        std::printf("%-24s %-34s %10.1f %10.1f %10.1f %8d\n", Name, On, runMs, undoMs, redoMs, after);
        std::fflush(stdout);
    };
    const auto copy = [&](const QList<int>& Selected) {
        return [&, Selected] {
            for (int i : Selected)
                doc.Selection.SetSelected(i, true);
            ed.Actions.Execute(QStringLiteral("Action_Copy"));
            doc.Selection.ClearListBoxSelect();
        };
    };

    run("Action_Paste", "all entries after the middle one", {}, count / 2, copy(all));
    run("Action_Paste", "one entry after the middle one", {}, count / 2, copy({7}));
    run("Action_Erase", "every other entry (scattered)", everyOther, count / 2);
    run("Action_Erase", "one entry in the middle", {count / 2}, count / 2);
    run("Action_Merge", "all entries", all, 0);
    run("Action_Merge", "two entries in the middle", {count / 2, count / 2 + 1}, count / 2);
    run("Action_SelScaleChange", "all entries", all, 0);
    run("Action_SelScaleChange", "three entries in the middle", {count / 2, count / 2 + 1, count / 2 + 2},
        count / 2);

    // The order check time scaling makes first, alone.
    const double checkMs = Ms([&] { TimeListIsSorted(base.Times); });
    std::printf("%-24s %-34s %10.1f\n", "TimeListIsSorted", "the whole time list", checkMs);
    return 0;
}
