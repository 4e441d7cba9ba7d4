// The cost of a save into the file itself against the same save by rename:
// opens a generated SRT file of about 10 MB in a window-less editor and saves
// it with the editor's own save, either into a file with a second name
// (written into the file itself, its old bytes kept in a copy meanwhile:
// --in-place) or into a file alone (a new file renamed over it: --by-rename).
// Prints the median time of the saves. Under callgrind only the saves are
// counted (bench/save_in_place.sh runs both ways and prints the ratio):
//   valgrind --tool=callgrind --instr-atstart=no save_in_place_bench --in-place
// Usage: save_in_place_bench --in-place|--by-rename [--mb 10] [--runs 1]
#include "core/MsgBox.h"
#include "editor/Editor.h"
#include "editor/FileCommands.h"
#include "formats/SubtitleReader.h"
#include "shell/Composition.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <unistd.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

namespace {

QByteArray Entries(qint64 Bytes)
{
    static const char* const texts[] = {"今天天气很好。", "Where did he go?", "这件事明天再谈。",
                                        "{\\i1}Let's talk tomorrow.{\\i0}", "- 快走！\r\n- 火车要开了。"};
    QByteArray srt;
    for (int i = 1; srt.size() < Bytes; ++i) {
        const int s = i * 2;
        srt += QByteArray::number(i) + "\r\n" +
               QString::asprintf("%02d:%02d:%02d,000 --> %02d:%02d:%02d,500", s / 3600, s / 60 % 60, s % 60,
                                 s / 3600, s / 60 % 60, s % 60)
                   .toLatin1() +
               "\r\n" + texts[i % 5] + "\r\n\r\n";
    }
    return srt;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    // The copies of old bytes go into this run's own data folder.
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool inPlace = args.contains(QStringLiteral("--in-place"));
    if (!inPlace && !args.contains(QStringLiteral("--by-rename"))) {
        std::fprintf(stderr, "usage: save_in_place_bench --in-place|--by-rename [--mb 10] [--runs 1]\n");
        return 2;
    }
    const auto option = [&](const char* Name, int Default) {
        const qsizetype at = args.indexOf(QString::fromLatin1(Name));
        return at >= 0 && at + 1 < args.size() ? args.at(at + 1).toInt() : Default;
    };
    const int megabytes = option("--mb", 10);
    const int runs = std::max(1, option("--runs", 1));
    SetMsgBoxHandler([](QObject*, const QString& Caption, int, const QString& Text) {
        std::fprintf(stderr, "box: %s: %s\n", qPrintable(Caption), qPrintable(Text));
        return int(IDOK);
    });

    const QString file = home.filePath(QStringLiteral("film.srt"));
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(Entries(qint64(megabytes) << 20)) < 0)
        return 1;
    out.close();
    // A second name: the save goes into the file itself.
    if (inPlace && ::link(QFile::encodeName(file).constData(),
                          QFile::encodeName(home.filePath(QStringLiteral("other.srt"))).constData()) != 0)
        return 1;

    ComposedEditor ed(home.filePath(QStringLiteral("work")));
    if (!OpenFileCommand(ed, file, 0, omOpen, -1))
        return 1;
    std::vector<qint64> times;
    for (int run = 0; run < runs; ++run) {
        TFileProperties props = ed.Doc.SubTitleFileProperties;
        QElapsedTimer timer;
        timer.start();
        CALLGRIND_START_INSTRUMENTATION;
        const TSaveFileState state = SaveObjectFile(ed, file, props, false);
        CALLGRIND_STOP_INSTRUMENTATION;
        times.push_back(timer.nsecsElapsed() / 1000);
        if (!state.Saved) {
            std::fprintf(stderr, "the save failed\n");
            return 1;
        }
    }
    std::sort(times.begin(), times.end());
    std::printf("%s: %d entries, %.1f MB, save %.1f ms (median of %d)\n", inPlace ? "in place" : "by rename",
                ed.Doc.Count(), double(QFile(file).size()) / (1 << 20), double(times[times.size() / 2]) / 1000.0,
                runs);
    return 0;
}
