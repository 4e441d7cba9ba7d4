// Replace All over a 100,000-entry document: a plain pattern (with and
// without letter case) and a regular expression with a group reference, each
// under its one undo step, and one find pass over the whole list. Prints the
// time of each and the replacements made.
#include "core/TimeCode.h"
#include "editing/FindEngine.h"
#include "editor/Editor.h"
#include "shell/Composition.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Each group of four entries has two-line text with numbers, styled text with codes, Chinese only,
// and English with one number. With 100,000 entries the texts hold 100,000 "the" in any case and
// 25,000 capital "END".
void Fill(Editor& Ed, int Count)
{
    QStringList texts;
    QStringList times;
    QStringList dialogs;
    texts.reserve(Count);
    times.reserve(Count);
    dialogs.reserve(Count);
    for (int i = 0; i < Count; ++i) {
        QString text;
        switch (i % 4) {
        case 0:
            // One arg call fills both %1 markers, so entry 4 carries the number 4 twice.
            text = QStringLiteral("第%1条字幕\\NThe line number %1 of the film").arg(i);
            break;
        case 1:
            text = QStringLiteral("{\\an8\\fs20}他说：the end is near\\N{\\i1}the END{\\i0}");
            break;
        case 2:
            text = QStringLiteral("没有英文的一行字幕，只有中文");
            break;
        default:
            text = QStringLiteral("Nothing to see here, move along %1").arg(i);
            break;
        }
        texts << text;
        // Entries start 2000 ms apart and last 1500 ms, which keeps them in order with 500 ms
        // gaps. The last one starts at 199,998,000 ms, well inside an int.
        times << MsToTimeStr(i * 2000) + kTimeLineArrow + MsToTimeStr(i * 2000 + 1500);
        dialogs << QStringLiteral("Dialogue: 0,0:00:00.00,0:00:00.00,Default,,0000,0000,0000,");
    }
    // The three lists run in parallel: index i of each describes the same entry.
    Ed.Doc.SetEntries(texts, times, dialogs);
    Ed.Doc.Selection.SetItemIndex(0);
}

struct Run {
    const char* Name;
    bool Regex;
    bool MatchCase;
    const char* Find;
    const char* Replace;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir tmp;
    if (!tmp.isValid())
        return 2;
    const int count = 100000;
    ComposedEditor ed(tmp.path());
    ed.Find.View.CodesShown = false;

    // The pattern captures a run of digits, and $1 puts it back between angle brackets: 12 becomes
    // <12>.
    const Run runs[] = {
        {"plain, any case", false, false, "the", "THE"},
        {"plain, case counts", false, true, "END", "end"},
        {"regular expression, $1", true, false, "(\\d+)", "<$1>"},
    };
    std::printf("entries: %d\n", count);
    for (const Run& r : runs) {
        // The previous run changed the texts, so every run starts from a fresh list, filled before
        // the timer starts.
        Fill(ed, count);
        FindEngine& f = ed.Find;
        f.FindMode = {r.Regex, r.MatchCase};
        f.FindText = QString::fromUtf8(r.Find);
        f.ReplaceText = QString::fromUtf8(r.Replace);
        f.OpenForReplace(QString());
        QElapsedTimer t;
        t.start();
        const ReplaceAllResult result = f.ReplaceAllButtonClick();
        const qint64 ms = t.elapsed();
        std::printf("Replace All, %-24s %6lld ms, %d replacements\n", r.Name, (long long)ms, result.Count);
    }

    // The last run left its numbers bracketed. Refilled, the texts hold "the end" 50,000 times in
    // any case, twice in each styled entry.
    Fill(ed, count);
    FindEngine& f = ed.Find;
    f.FindMode = {false, false};
    f.FindText = QStringLiteral("the end");
    f.Direction = FindDirection::All;
    f.OpenForFind(QString());
    QElapsedTimer t;
    t.start();
    f.FindDialogFind();
    std::printf("Find, whole list, plain:          %6lld ms, %lld hits\n", (long long)t.elapsed(),
                (long long)ed.Doc.SearchList.size());
    return 0;
}
