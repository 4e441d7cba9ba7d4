// Times the bilingual commands on a generated 100,000-entry single-entry
// bilingual document, on the editor as the program composes it (with the
// shipped conversion tables), no window: simplified -> traditional and
// back (each with its undo step), the language swap, and single -> double
// -> single; then the calibration of a double-entry document in which every
// fifth entry is unmatched (its first prompt answered "automatic"). Message
// boxes answer silently. One line per command.
// Argument: the entry count (default 100000).
#include "commands/bilingual/BilingualForms.h"
#include "commands/bilingual/Calibration.h"
#include "commands/bilingual/ChineseConversion.h"
#include "commands/bilingual/LanguageOrder.h"
#include "core/MsgBox.h"
#include "core/TimeCode.h"
#include "editor/BilingualToolHost.h"
#include "editor/EditorHosts.h"
#include "shell/Composition.h"
#include "shell/ConversionTables.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    QTemporaryDir tmp;
    ComposedEditor ed(tmp.path());
    ed.Converter.SetTables(LoadConversionTables(ExtractConversionTables(tmp.path())));
    SilentMsgBoxes silent(nullptr);

    static const char* const lines[] = {"我们发现这个问题已经解决了", "{\\i1}请把东西放在桌子上{\\i0}",
                                        "这里的风景非常美丽，让人难忘", "他说：“时间过得真快”"};
    QStringList texts, times;
    texts.reserve(count);
    times.reserve(count);
    for (int i = 0; i < count; ++i) {
        texts << QString::fromUtf8(lines[i % 4]) + QStringLiteral("\\NLine number ") + QString::number(i);
        // Within one day: time strings start again after 24 hours.
        times << MsToTimeStr(i * 800) + kTimeLineArrow + MsToTimeStr(i * 800 + 600);
    }
    ed.Doc.SetEntries(texts, times,
                      QStringList(count, QStringLiteral("Dialogue: 0,0:00:00.00,0:00:00.00,Default,,0000,0000,0000,")));
    ed.Doc.Selection.SetItemIndex(0);

    const auto time = [&ed](const char* What, const std::function<void()>& Command) {
        const qsizetype steps = ed.Undo.UndoStackList.size();
        QElapsedTimer t;
        t.start();
        Command();
        std::printf("%-34s %6lld ms, %lld undo step(s), %d entries\n", What, (long long)t.elapsed(),
                    (long long)(ed.Undo.UndoStackList.size() - steps), ed.Doc.Count());
    };
    std::printf("entries: %d\n", count);
    time("SimToTra:", [&] { SimToTra(ed, QStringLiteral("转换为繁体"), true); });
    time("TraToSim:", [&] { TraToSim(ed, QStringLiteral("转换为简体"), true); });
    time("SetLanguageUp (swap):", [&] { SetLanguageUp(ed, 2, true); });
    time("SingleToDouble:", [&] { SingleToDouble(ed, true); });
    time("DoubleToSingle:", [&] { DoubleToSingle(ed, true); });

    // Pairs on one time line each; every fifth entry alone, overlapping
    // the pair after it.
    texts.clear();
    times.clear();
    for (int i = 0; i < count; ++i) {
        const int at = (i / 5) * 3000;
        const int k = i % 5;
        if (k == 0) {
            texts << QStringLiteral("Alone ") + QString::number(i);
            times << MsToTimeStr(at) + kTimeLineArrow + MsToTimeStr(at + 1200);
            continue;
        }
        const int from = k < 3 ? at + 1000 : at + 2200;
        texts << (k % 2 == 1 ? QString::fromUtf8(lines[k - 1]) : QStringLiteral("Line number ") + QString::number(i));
        times << MsToTimeStr(from) + kTimeLineArrow + MsToTimeStr(from + 700);
    }
    ed.Doc.SetEntries(texts, times,
                      QStringList(count, QStringLiteral("Dialogue: 0,0:00:00.00,0:00:00.00,Default,,0000,0000,0000,")));
    struct Automatic : BilingualToolHost {
        void ManMage(CalibrationPrompt& P) override
        {
            P.AutoSel = true;
            P.Res = 1;
        }
    } automatic;
    EditorHosts hosts;
    hosts.BilingualTools = &automatic;
    ed.SetHosts(hosts);
    time("CheckDoubleLanguage:", [&] { CheckDoubleLanguage(ed, true); });
    ed.SetHosts({});
    return 0;
}
