// Batch replace of 50 rules over a 100,000-entry document: regular
// expressions with override codes folded away, then plain rules with the
// codes seen, each run under its one undo step. Prints the time of each and
// the entries changed.
#include "commands/batch/BatchReplaceCommand.h"
#include "core/TimeCode.h"
#include "editor/Editor.h"
#include "shell/Composition.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

namespace {

void Fill(Editor& Ed, int Count)
{
    QStringList texts, times, dialogs;
    texts.reserve(Count);
    times.reserve(Count);
    dialogs.reserve(Count);
    for (int i = 0; i < Count; ++i) {
        switch (i % 4) {
        case 0:
            texts << QStringLiteral("第%1条字幕\\NThe line number %1 of the film").arg(i);
            break;
        case 1:
            texts << QStringLiteral("{\\an8\\fs20}他说：the end is near\\N{\\i1}the END{\\i0}");
            break;
        case 2:
            texts << QStringLiteral("  没有英文的一行字幕，只有中文  ");
            break;
        default:
            texts << QStringLiteral("Nothing to see here, move along %1").arg(i);
            break;
        }
        times << MsToTimeStr(i * 2000) + kTimeLineArrow + MsToTimeStr(i * 2000 + 1500);
        dialogs << QStringLiteral("Dialogue: 0,0:00:00.00,0:00:00.00,Default,,0000,0000,0000,");
    }
    Ed.Doc.SetEntries(texts, times, dialogs);
}

// 50 rules: a few that change many entries, most that match rarely or never.
QList<ReplaceRule> Rules(bool Regular)
{
    QList<ReplaceRule> r;
    if (Regular) {
        r << ReplaceRule{QStringLiteral("(\\d+)"), QStringLiteral("<$1>"), true}
          << ReplaceRule{QStringLiteral("\\bthe\\b"), QStringLiteral("THE"), true}
          << ReplaceRule{QStringLiteral("字幕"), QStringLiteral("字幕条"), true};
        for (int i = r.size(); i < 50; ++i)
            r << ReplaceRule{QStringLiteral("word%1\\s+\\w+").arg(i), QStringLiteral("x"), true};
    } else {
        r << ReplaceRule{QStringLiteral("the"), QStringLiteral("THE"), true}
          << ReplaceRule{QStringLiteral("an8"), QStringLiteral("an2"), true}
          << ReplaceRule{QStringLiteral("中文"), QStringLiteral("汉语"), true};
        for (int i = r.size(); i < 50; ++i)
            r << ReplaceRule{QStringLiteral("word%1").arg(i), QStringLiteral("x"), true};
    }
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir tmp;
    if (!tmp.isValid())
        return 2;
    const int count = 100000;
    ComposedEditor ed(tmp.path());
    std::printf("entries: %d, rules: 50\n", count);
    const struct {
        const char* Name;
        bool Regular, ScriptCmd;
    } runs[] = {{"regular expressions, codes folded", true, false}, {"plain, codes seen", false, true}};
    for (const auto& r : runs) {
        Fill(ed, count);
        QElapsedTimer t;
        t.start();
        const BatchReplaceOutcome out =
            ApplyBatchReplace(ed, Rules(r.Regular), true, r.Regular, false, r.ScriptCmd, QStringLiteral("批量替换"));
        std::printf("%-36s %7lld ms, %d entries changed\n", r.Name, static_cast<long long>(t.elapsed()),
                    out.ChangedEntries);
    }
    return 0;
}
