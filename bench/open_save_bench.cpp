// Opens generated SRT files of 10,000, 100,000 and 1,000,000 entries with the
// editor's own open and saves them as ASS with its own save, beside ffmpeg
// converting the same files, and prints the times and the peak memory of
// both. Also reads a file of one long line without a line break.
//
// Every measurement runs in a child process of its own (this program started
// again with --child-...), so that each peak resident size is that run's
// alone. Usage:
//   open_save_bench [--sizes 10000,100000,1000000] [--timeout SECONDS]
//                   [--long-line MB] [--no-ffmpeg] [--keep DIR]
#include "core/FileProperties.h"
#include "core/MsgBox.h"
#include "core/TimeCode.h"
#include "formats/FileDetect.h"
#include "formats/SubtitleReader.h"
#include "editor/Editor.h"
#include "shell/Composition.h"
#include "editor/FileCommands.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

#include <sys/resource.h>

namespace {

long PeakKb(int Who)
{
    rusage u{};
    getrusage(Who, &u);
    return u.ru_maxrss; // kilobytes on Linux
}

// Entry texts that cycle: Chinese and English lines, dash dialogues, italic
// and override tags, so that the usual paths of reading and writing run.
QByteArray EntryText(int I)
{
    static const char* const chinese[] = {"今天天气很好。", "你知道他去哪了吗？", "这件事明天再谈。",
                                          "快走，火车要开了！", "这里的风景真美。", "别担心，会好的。",
                                          "他在门口等我们。"};
    static const char* const english[] = {"Lovely weather today.", "Where did he go?", "Let's talk tomorrow.",
                                          "Hurry, the train!", "Such a view.", "Don't worry.",
                                          "He waits at the door."};
    const int k = I % 7;
    if (I % 10 == 3)
        return QByteArray("- ") + chinese[k] + "\r\n- " + chinese[(k + 1) % 7];
    if (I % 7 == 5)
        return QByteArray("<i>") + chinese[k] + "</i>\r\n<i>" + english[k] + "</i>";
    if (I % 13 == 6)
        return QByteArray("{\\an8}") + chinese[k] + "\r\n" + english[k];
    return QByteArray(chinese[k]) + "\r\n" + english[k];
}

// An SRT file of Count entries (UTF-8 without byte-order mark, CR LF).
bool MakeSrt(const QString& Path, int Count)
{
    QFile f(Path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray chunk;
    for (int i = 0; i < Count; ++i) {
        const int start = i * 250;
        chunk += QByteArray::number(i + 1) + "\r\n";
        chunk += (MsToTimeStr(start) + kTimeLineArrow + MsToTimeStr(start + 200)).toLatin1() + "\r\n";
        chunk += EntryText(i) + "\r\n\r\n";
        if (chunk.size() > (1 << 20)) {
            f.write(chunk);
            chunk.clear();
        }
    }
    f.write(chunk);
    return f.error() == QFileDevice::NoError;
}

// A file of Mb megabytes of text and no line break.
bool MakeLongLine(const QString& Path, int Mb)
{
    QFile f(Path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QByteArray block = QByteArray("00:00:01,000 --> 00:00:02,000 ").repeated(1 << 15);
    const qint64 want = qint64(Mb) << 20;
    for (qint64 written = 0; written < want; written += block.size())
        f.write(block.left(int(qMin<qint64>(block.size(), want - written))));
    return f.error() == QFileDevice::NoError;
}

// ---- children ----

// Opens Srt into a window-less editor whose working folder is Work and saves
// the document as Ass. Prints "open_ms save_ms peak_after_open_kb peak_kb
// entries boxes".
int ChildOpen(const QString& Srt, const QString& Ass, const QString& Work)
{
    int boxes = 0;
    SetMsgBoxHandler([&boxes](QObject*, const QString& Caption, int, const QString& Text) {
        ++boxes;
        std::fprintf(stderr, "box: %s: %s\n", qPrintable(Caption), qPrintable(Text));
        return int(IDOK);
    });
    QDir().mkpath(Work);
    ComposedEditor ed(Work);

    QElapsedTimer t;
    t.start();
    const bool opened = OpenFileCommand(ed, Srt, 0, omOpen, -1);
    const qint64 openMs = t.elapsed();
    const long peakOpen = PeakKb(RUSAGE_SELF);

    qint64 saveMs = 0;
    if (opened) {
        TFileProperties fp = ed.Doc.SubTitleFileProperties;
        fp.Subtitles = SubtitleKind::Ass;
        fp = GetFileProperties(TFilePropertieName::Subtitles, fp);
        t.restart();
        const TSaveFileState state = SaveObjectFile(ed, Ass, fp, false);
        saveMs = t.elapsed();
        if (!state.Saved)
            std::fprintf(stderr, "save failed\n");
    }
    std::printf("%lld %lld %ld %ld %d %d\n", (long long)openMs, (long long)saveMs, peakOpen,
                PeakKb(RUSAGE_SELF), opened ? ed.Doc.Count() : -1, boxes);
    return opened ? 0 : 2;
}

// Runs ffmpeg on In, writing Out. Prints "ms peak_kb exit_code".
int ChildFfmpeg(const QString& Ffmpeg, const QString& In, const QString& Out)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    QElapsedTimer t;
    t.start();
    p.start(Ffmpeg, {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"),
                     QStringLiteral("-i"), In, Out});
    if (!p.waitForFinished(-1))
        return 3;
    const qint64 ms = t.elapsed();
    // The only child this process had: its peak alone.
    std::printf("%lld %ld %d\n", (long long)ms, PeakKb(RUSAGE_CHILDREN), p.exitCode());
    return 0;
}

// ---- parent ----

struct ChildResult {
    bool Finished = false;
    QList<qint64> Numbers;
    QString Errors;
    qint64 WallMs = 0;
};

ChildResult RunChild(const QStringList& Args, const QProcessEnvironment& Env, int TimeoutS)
{
    ChildResult r;
    QProcess p;
    p.setProcessEnvironment(Env);
    QElapsedTimer t;
    t.start();
    p.start(QCoreApplication::applicationFilePath(), Args);
    if (!p.waitForFinished(TimeoutS > 0 ? TimeoutS * 1000 : -1)) {
        p.kill();
        p.waitForFinished(-1);
        r.WallMs = t.elapsed();
        r.Errors = QString::fromLocal8Bit(p.readAllStandardError());
        return r;
    }
    r.WallMs = t.elapsed();
    r.Finished = p.exitStatus() == QProcess::NormalExit;
    r.Errors = QString::fromLocal8Bit(p.readAllStandardError());
    const QStringList fields = QString::fromLocal8Bit(p.readAllStandardOutput()).simplified().split(u' ');
    for (const QString& f : fields)
        r.Numbers << f.toLongLong();
    return r;
}

QString Secs(qint64 Ms)
{
    return QString::number(double(Ms) / 1000.0, 'f', 2);
}

QString Mb(qint64 Kb)
{
    return QString::number(double(Kb) / 1024.0, 'f', 0);
}

void Row(const QStringList& Cells)
{
    static const int widths[] = {9, 8, 8, 8, 8, 9, 9, 9, 8, 8, 8};
    QString line;
    for (int i = 0; i < Cells.size(); ++i)
        line += Cells[i].rightJustified(i < 11 ? widths[i] : 8);
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("--child-open") && args.size() == 5)
        return ChildOpen(args[2], args[3], args[4]);
    if (args.value(1) == QLatin1String("--child-ffmpeg") && args.size() == 5)
        return ChildFfmpeg(args[2], args[3], args[4]);

    QList<int> sizes{10000, 100000, 1000000};
    int timeoutS = 0;
    int longLineMb = 200;
    bool withFfmpeg = true;
    QString keep;
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--sizes") && i + 1 < args.size()) {
            sizes.clear();
            for (const QString& s : args[++i].split(u','))
                sizes << s.toInt();
        } else if (args[i] == QLatin1String("--timeout") && i + 1 < args.size()) {
            timeoutS = args[++i].toInt();
        } else if (args[i] == QLatin1String("--long-line") && i + 1 < args.size()) {
            longLineMb = args[++i].toInt();
        } else if (args[i] == QLatin1String("--no-ffmpeg")) {
            withFfmpeg = false;
        } else if (args[i] == QLatin1String("--keep") && i + 1 < args.size()) {
            keep = args[++i];
        } else {
            std::fprintf(stderr,
                         "usage: open_save_bench [--sizes N,N,...] [--timeout S] [--long-line MB] "
                         "[--no-ffmpeg] [--keep DIR]\n");
            return 1;
        }
    }
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty())
        withFfmpeg = false;

    QTemporaryDir tmp;
    const QString dir = keep.isEmpty() ? tmp.path() : keep;
    QDir().mkpath(dir);
    // The children keep their settings and edit locks in here.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), dir + QStringLiteral("/cache"));

    std::printf("open + save as ASS: this editor beside `ffmpeg -v error -y -i big.srt out.ass`%s\n",
                timeoutS > 0 ? qPrintable(QStringLiteral(" (runs of ours stopped after %1 s)").arg(timeoutS)) : "");
    std::printf("times in seconds, peak resident memory in MB\n");
    Row({QStringLiteral("entries"), QStringLiteral("file MB"), QStringLiteral("open"), QStringLiteral("save"),
         QStringLiteral("total"), QStringLiteral("peak"), QStringLiteral("KB/entry"), QStringLiteral("ffmpeg"),
         QStringLiteral("ff peak"), QStringLiteral("ratio"), QStringLiteral("mem")});
    bool allWithin = true;
    for (int count : sizes) {
        const QString srt = QDir(dir).filePath(QStringLiteral("big%1.srt").arg(count));
        if (!MakeSrt(srt, count)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(srt));
            return 1;
        }
        const qint64 fileBytes = QFileInfo(srt).size();
        const ChildResult ours =
            RunChild({QStringLiteral("--child-open"), srt, QDir(dir).filePath(QStringLiteral("ours%1.ass").arg(count)),
                      QDir(dir).filePath(QStringLiteral("work%1").arg(count))},
                     env, timeoutS);
        QStringList cells{QString::number(count), QString::number(double(fileBytes) / 1048576.0, 'f', 1)};
        qint64 ourTotal = -1, ourPeak = -1;
        if (!ours.Finished || ours.Numbers.size() < 6) {
            cells << QStringLiteral("stopped") << QStringLiteral("-") << QStringLiteral(">") + Secs(ours.WallMs)
                  << QStringLiteral("-") << QStringLiteral("-");
            allWithin = false;
        } else {
            ourTotal = ours.Numbers[0] + ours.Numbers[1];
            ourPeak = ours.Numbers[3];
            cells << Secs(ours.Numbers[0]) << Secs(ours.Numbers[1]) << Secs(ourTotal) << Mb(ourPeak)
                  << QString::number(double(ourPeak) / count, 'f', 2);
            if (ours.Numbers[4] != count)
                std::fprintf(stderr, "entries read: %lld of %d\n", ours.Numbers[4], count);
        }
        if (withFfmpeg) {
            const ChildResult ff = RunChild({QStringLiteral("--child-ffmpeg"), ffmpeg, srt,
                                             QDir(dir).filePath(QStringLiteral("ffmpeg%1.ass").arg(count))},
                                            env, 0);
            if (ff.Finished && ff.Numbers.size() >= 3) {
                cells << Secs(ff.Numbers[0]) << Mb(ff.Numbers[1]);
                if (ourTotal >= 0) {
                    const double ratio = double(ourTotal) / double(qMax<qint64>(1, ff.Numbers[0]));
                    const double mem = double(ourPeak) / double(qMax<qint64>(1, ff.Numbers[1]));
                    cells << QString::number(ratio, 'f', 2) << QString::number(mem, 'f', 2);
                    allWithin = allWithin && ratio <= 0.5 && mem <= 1.0;
                }
            } else {
                cells << QStringLiteral("failed");
            }
        }
        Row(cells);
        if (!ours.Errors.isEmpty())
            std::printf("  ours said: %s\n", qPrintable(ours.Errors.trimmed().left(300)));
        if (keep.isEmpty())
            QFile::remove(srt);
    }
    if (withFfmpeg)
        std::printf("goal (total <= 0.5 x ffmpeg, peak <= ffmpeg's) %s\n", allWithin ? "met" : "not met");

    if (longLineMb > 0) {
        const QString path = QDir(dir).filePath(QStringLiteral("oneline.srt"));
        if (!MakeLongLine(path, longLineMb)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        const ChildResult r = RunChild({QStringLiteral("--child-open"), path,
                                        QDir(dir).filePath(QStringLiteral("oneline.ass")),
                                        QDir(dir).filePath(QStringLiteral("workline"))},
                                       env, timeoutS);
        if (r.Finished && r.Numbers.size() >= 6)
            std::printf("one line of %d MB without a line break: %s s, peak %s MB (%.1fx the file), %s\n",
                        longLineMb, qPrintable(Secs(r.Numbers[0] + r.Numbers[1])), qPrintable(Mb(r.Numbers[3])),
                        double(r.Numbers[3]) / double(qint64(longLineMb) << 10),
                        r.Numbers[4] < 0 ? "refused" : qPrintable(QStringLiteral("read, %1 entries").arg(r.Numbers[4])));
        else
            std::printf("one line of %d MB without a line break: stopped after %s s\n", longLineMb,
                        qPrintable(Secs(r.WallMs)));
        const QString said = r.Errors.trimmed();
        if (!said.isEmpty())
            std::printf("  ours said: %s\n", qPrintable(said.left(300)));
        if (keep.isEmpty())
            QFile::remove(path);
    }
    return 0;
}
