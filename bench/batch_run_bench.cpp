// A file run of the batch runner: 100 SRT files of 1,000 entries each, a
// three-step command list (select all, half to full width, sort by time),
// each written as a UTF-8 ASS file. Prints the time of the whole run.
#include "commands/batch/BatchRunner.h"
#include "core/TimeCode.h"
#include "editor/Editor.h"
#include "platform/Registry.h"
#include "shell/Composition.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

class CountingLog : public BatchLog {
public:
    int Lines = 0;
    void AddLine(const QString&) override { ++Lines; }
};

QByteArray SrtFile(int Entries, int Seed)
{
    QByteArray out;
    for (int i = 0; i < Entries; ++i) {
        // Every tenth entry out of order, so the sort has work to do.
        const int at = (i % 10 == 9) ? (Entries - i) * 2000 : i * 2000;
        out += QByteArray::number(i + 1) + "\r\n";
        out += (MsToTimeStr(at) + kTimeLineArrow + MsToTimeStr(at + 1500)).toUtf8() + "\r\n";
        out += QStringLiteral("第%1条字幕 line %2 of file %3\r\n\r\n").arg(i).arg(i * 7).arg(Seed).toUtf8();
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir tmp;
    RegistryFolderScope store{tmp.path() + QStringLiteral("/store")};
    QDir root(tmp.path());
    root.mkpath(QStringLiteral("temp"));
    root.mkpath(QStringLiteral("src"));
    root.mkpath(QStringLiteral("out"));
    ComposedEditor ed(tmp.filePath(QStringLiteral("temp")));
    ed.Paths.UserAppDataDir = tmp.path() + u'/';

    BatchRunOptions o;
    for (int f = 0; f < 100; ++f) {
        const QString path = tmp.filePath(QStringLiteral("src/file%1.srt").arg(f));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(SrtFile(1000, f)) < 0)
            return 1;
        o.Files << path;
    }
    o.SavePath = tmp.filePath(QStringLiteral("out/"));
    o.TypeIndex = 3;
    o.EncodingIndex = 5;
    o.ExecuteScript = true;
    o.CmdActionList = {QStringLiteral("全选"), QStringLiteral("所选字幕条半角转全角"), QStringLiteral("按时间轴排序")};

    CountingLog log;
    QElapsedTimer t;
    t.start();
    const BatchRunResult r = RunBatchFiles(ed, o, log);
    std::printf("100 files x 1000 entries, 3 steps: %lld ms, %d written, %d log lines\n",
                static_cast<long long>(t.elapsed()), r.Written, log.Lines);
    return r.Written == 100 ? 0 : 1;
}
