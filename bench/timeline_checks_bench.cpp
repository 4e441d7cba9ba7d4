// Runs the five timeline checks through their commands on a 100,000-entry
// document (mostly in order, some overlaps, partners and entries out of
// order) and prints the time each takes, dialogs answered and boxes silent.
#include "core/MsgBox.h"
#include "core/TimeCode.h"
#include "editor/Editor.h"
#include "editor/TimeToolHost.h"
#include "shell/Composition.h"
#include "commands/time/TimelineChecks.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int count = 100000;
    QRandomGenerator rng(26);
    QTemporaryDir tmp;
    ComposedEditor ed(tmp.path());
    SetMsgBoxHandler([](QObject*, const QString&, int, const QString&) { return int(IDCANCEL); });

    QStringList texts, times, dialogs;
    int start = 0;
    for (int i = 0; i < count; ++i) {
        start += 300 + int(rng.bounded(1000)); // 100,000 entries fit in a day
        int s = start;
        if (rng.bounded(200) == 0)
            s = int(rng.bounded(start)); // out of order
        const int e = s + 200 + int(rng.bounded(1000)); // some overlap the next
        if (i > 0 && rng.bounded(50) == 0) {
            times << times.last(); // a partner
        } else {
            times << MsToTimeStr(s) + kTimeLineArrow + MsToTimeStr(e);
        }
        texts << QStringLiteral("line %1").arg(i);
        dialogs << QStringLiteral("Dialogue: 0,0:00:00.00,0:00:00.00,Default,,0000,0000,0000,");
    }
    ed.Doc.SetEntries(texts, times, dialogs);
    ed.Doc.Selection.SetItemIndex(count / 2);
    // The condition dialog answers 1000 ms.
    struct ThresholdDialog : TimeToolHost {
        bool ShowLongDialog(ShowLongQuery& q) override
        {
            q.SetTime = 1000;
            return true;
        }
    } dialog;
    ed.SetHosts({.TimeTools = &dialog});

    auto run = [&](const char* name, const std::function<void()>& f) {
        QElapsedTimer t;
        t.start();
        f();
        std::printf("%-28s %8lld ms  %6d selected\n", name, t.elapsed(), ed.Doc.Selection.SelCount());
    };
    std::printf("%d entries\n", count);
    run("duration (<= 1000 ms)", [&] { CheckThreshold(ed, true); });
    run("interval (>= 1000 ms)", [&] { CheckThreshold(ed, false); });
    run("neighbour overlaps", [&] { CheckOverSubTitle(ed); });
    run("overlaps with current", [&] { Action_CheckOverlapExecute(ed); });
    run("time order", [&] { Action_CheckCrossExecute(ed); });
    // The two repairs work on a copy each, so both see the same overlaps.
    const QStringList before = ed.Doc.TimeList();
    ed.Doc.Selection.SelectAll();
    run("clear overlaps (all)", [&] { ClearOverlaps(ed, 0, false, QStringLiteral("clear")); });
    ed.Doc.SetEntries(texts, before, dialogs);
    run("merge overlaps", [&] { MergeOverlaps(ed, MergeOverParams()); });
    return 0;
}
