// Runs the dialogue-field find and replace of a style on a 100,000-entry ASS
// document (one entry in ten resets to the style in its text) and prints the
// time of the find, of the replace and of the replace's undo, boxes silent.
//   field_search_bench [entry count]
#include "core/MsgBox.h"
#include "core/TimeCode.h"
#include "editor/ActionIds.h"
#include "editor/Editor.h"
#include "shell/Composition.h"
#include "commands/find/ScriptFieldSearch.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 && QString::fromLocal8Bit(argv[1]).toInt() > 0 ? QString::fromLocal8Bit(argv[1]).toInt()
                                                                              : 100000;
    QTemporaryDir tmp;
    ComposedEditor ed(tmp.path());
    SetMsgBoxHandler([](QObject*, const QString&, int, const QString&) { return int(IDOK); });

    QStringList texts, times, dialogs;
    for (int i = 0; i < count; ++i) {
        times << MsToTimeStr(i * 800) + kTimeLineArrow + MsToTimeStr(i * 800 + 700);
        texts << (i % 10 == 3 ? QStringLiteral("{\\rDefault}line %1").arg(i) : QStringLiteral("line %1").arg(i));
        dialogs << QStringLiteral("Dialogue: 0,0:00:00.00,0:00:00.00,%1,,0000,0000,0000,")
                       .arg(i % 3 == 0 ? QStringLiteral("Default") : QStringLiteral("Other"));
    }
    ed.Doc.SubTitleFileProperties.Subtitles = SubtitleKind::Ass;
    ed.Undo.InitUndoState();
    ed.Doc.SetEntries(texts, times, dialogs);
    ed.Doc.Selection.SetItemIndex(0);

    auto run = [&](const char* name, const std::function<void()>& f) {
        QElapsedTimer t;
        t.start();
        f();
        std::printf("%-28s %8.1f ms  %6d selected\n", name, t.nsecsElapsed() / 1e6, ed.Doc.Selection.SelCount());
    };
    TSearchScriptParams find;
    find[DialogGridColumn::Style].Check = true;
    find[DialogGridColumn::Style].Search = QStringLiteral("Default");
    TSearchScriptParams replace = find;
    replace[DialogGridColumn::Style].Replace = true;
    replace[DialogGridColumn::Style].ReplaceWith = QStringLiteral("Alt");
    TSearchScriptParams margin;
    margin[DialogGridColumn::MarginL].Check = true;
    margin[DialogGridColumn::MarginL].Search = QStringLiteral("0");

    std::printf("%d entries\n", count);
    run("find style", [&] { SearchScriptRun(ed, find, QStringLiteral("bench")); });
    run("find left margin", [&] { SearchScriptRun(ed, margin, QStringLiteral("bench")); });
    run("replace style", [&] { SearchScriptRun(ed, replace, QStringLiteral("bench")); });
    run("undo", [&] { ed.Actions.Execute(ActionId::Action_Undo); });
    return 0;
}
