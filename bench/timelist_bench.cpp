// Sorts and normalises a 100,000-entry time list and prints entries per second.
#include "core/TimeCode.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <cstdio>

// The normalised lines are the input of the sort, so the second step depends on the first.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int count = 100000;
    QRandomGenerator rng(20261214);

    // Typed-looking time lines in random order, with loose separators.
    QStringList typed;
    typed.reserve(count);
    for (int i = 0; i < count; ++i) {
        // Starts stay below 86,000,000 ms (23:53:20), and with at most 5499 ms added the ends stay
        // within the day too.
        const int start = int(rng.bounded(86000000));
        const int end = start + 500 + int(rng.bounded(5000));
        QString s = MsToTimeStr(start);
        // Only the start gets points for commas; the end keeps the form MsToTimeStr gives it.
        s.replace(QLatin1Char(','), QLatin1Char('.'));
        typed << s + QStringLiteral("-->") + MsToTimeStr(end);
    }

    QElapsedTimer t;
    t.start();
    QStringList times;
    times.reserve(count);
    for (const QString& line : typed)
        times << NormalizeTimeLine(line);
    const qint64 normaliseMs = t.restart();

    QStringList dialogs, texts;
    for (int i = 0; i < count; ++i) {
        dialogs << QStringLiteral("Dialogue: 0,Default,,0000,0000,0000,,");
        texts << QStringLiteral("第%1条字幕").arg(i);
    }
    // Restarted so that building the two companion lists isn't counted in the sort.
    t.restart();
    const bool sorted = SortTimeList(times, dialogs, texts, QString());
    const qint64 sortMs = t.elapsed();

    auto rate = [count](qint64 ms) { return ms > 0 ? double(count) * 1000.0 / double(ms) : 0.0; };
    std::printf("entries: %d\n", count);
    std::printf("NormalizeTimeLine: %lld ms, %.0f entries/s\n", (long long)normaliseMs, rate(normaliseMs));
    std::printf("SortTimeList:      %lld ms, %.0f entries/s (%s, sorted afterwards: %s)\n",
                (long long)sortMs, rate(sortMs), sorted ? "sorted" : "not sorted",
                IsListSorted(times) ? "yes" : "no");
    // The exit code comes from checking the list itself, not from what SortTimeList returned.
    return IsListSorted(times) ? 0 : 1;
}
