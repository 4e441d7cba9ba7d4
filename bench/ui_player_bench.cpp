// The film player with a large document, in the real window with the real
// mpv: a generated SRT of N entries (default 100,000) beside a generated
// clip. Measures the start (the play command until the film is open, and
// until the first subtitle is seen on it), an edit while the film stands
// (how long the window's thread is held at most, and when the edit is seen
// on the film), and the tracing tick (the 50 ms state tick while playing).
// Needs a display (run it on an Xvfb), mpv and ffmpeg.
//   ui_player_bench [--entries N]
#include "EntryPanesWindow.h"

#include "core/Document.h"
#include "core/TimeCode.h"
#include "editor/Editor.h"
#include "editor/FileCommands.h"
#include "editor/PlayerControl.h"
#include "editor/Settings.h"
#include "ui/player/PlayTab.h"
#include "ui/shell/MainForm.h"
#include "ui/shell/Program.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Runs the event loop until Done or Ms have passed; the time taken.
qint64 WaitUntil(const std::function<bool()>& Done, int Ms)
{
    QElapsedTimer t;
    t.start();
    while (!Done() && t.elapsed() < Ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return t.elapsed();
}

// The longest the event loop went without running a 2 ms timer.
class LoopWatch : public QObject {
public:
    LoopWatch()
    {
        timer_.setInterval(2);
        connect(&timer_, &QTimer::timeout, this, [this] {
            longest_ = std::max(longest_, clock_.restart());
        });
    }
    void Start()
    {
        longest_ = 0;
        clock_.start();
        timer_.start();
    }
    qint64 Stop()
    {
        timer_.stop();
        return std::max(longest_, clock_.elapsed());
    }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 longest_ = 0;
};

// Share of the pixels of the video window that are close to Color.
double Seen(QWidget* Video, QRgb Color)
{
    if (!Video)
        return 0;
    const QPoint at = Video->mapToGlobal(QPoint(0, 0));
    const QImage shot =
        QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), Video->width(), Video->height()).toImage();
    qint64 hits = 0;
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2) {
            const QRgb p = shot.pixel(x, y);
            if (qAbs(qRed(p) - qRed(Color)) < 40 && qAbs(qGreen(p) - qGreen(Color)) < 40 &&
                qAbs(qBlue(p) - qBlue(Color)) < 40)
                ++hits;
        }
    return shot.isNull() ? 0 : double(hits) * 4 / (qint64(shot.width()) * shot.height());
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    UsePrivateSettings(home.path());
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--entries"));
    const int entries = at > 0 && at + 1 < args.size() ? args[at + 1].toInt() : 100000;
    const QString mpv = QStandardPaths::findExecutable(QStringLiteral("mpv"));
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (mpv.isEmpty() || ffmpeg.isEmpty()) {
        std::fprintf(stderr, "mpv and ffmpeg are needed\n");
        return 2;
    }
    ClaimAsOnlyInstance();

    // The document, an entry every 100 ms, each shown for 90 ms, all in
    // large red letters, and a clip as long.
    const QString clip = home.filePath(QStringLiteral("film.mp4"));
    QProcess make;
    make.start(ffmpeg, {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                        QStringLiteral("-i"), QStringLiteral("color=c=0x204080:s=320x240:d=%1:r=2").arg(entries / 10 + 60),
                        QStringLiteral("-c:v"), QStringLiteral("mpeg4"), clip});
    if (!make.waitForFinished(60000) || make.exitCode() != 0)
        return 2;
    const QString srt = home.filePath(QStringLiteral("film.srt"));
    {
        QByteArray bytes;
        for (int i = 0; i < entries; ++i)
            bytes += QString::number(i + 1).toUtf8() + "\r\n" +
                     (MsToTimeStr(i * 100) + kTimeLineArrow + MsToTimeStr(i * 100 + 90)).toUtf8() +
                     "\r\n{\\fs60\\c&H0000FF&}MMMM " + QByteArray::number(i) + "\r\n\r\n";
        QFile f(srt);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return 2;
    }

    std::unique_ptr<TMainForm> form = ComposeProgram();
    form->setGeometry(0, 0, 1000, 700);
    form->show();
    form->FormShow({});
    Editor& ed = form->editor();
    if (!OpenSourceFile(ed, srt, 0, 0, -1))
        return 1;
    ed.Paths.MPlayerCommand = mpv;
    ed.Settings.VideoFormShow = false;
    PlayTab* tab = form->playTab();
    PlayerControl& pc = PlayerControlOf(ed);
    LoopWatch watch;
    std::printf("%d entries\n", ed.Doc.Count());

    // The start.
    QElapsedTimer t;
    t.start();
    watch.Start();
    ed.Actions.Execute(QStringLiteral("Action_Play"));
    const qint64 called = t.elapsed();
    WaitUntil([&] { return tab->PlayerWindowOpen() || tab->Session().state() == PlayerSession::State::Idle; },
              30000);
    const qint64 opened = t.elapsed();
    if (!tab->PlayerWindowOpen()) {
        std::printf("start: the film did not open (%lld ms)\n", opened);
        return 1;
    }
    WaitUntil([&] { return Seen(tab->VideoWindow(), qRgb(255, 0, 0)) > 0.002; }, 30000);
    const qint64 shown = t.elapsed();
    const qint64 startBlock = watch.Stop();
    std::printf("start: play command returned after %lld ms, film open after %lld ms, subtitles seen after %lld ms; "
                "window thread held at most %lld ms\n",
                called, opened, shown, startBlock);

    // Tracing while playing near the end, where the entry shown is found
    // last: the state tick, timed on its own.
    pc.MPCGoToTime(MsToTimeStr((entries - 30) * 100), 0);
    WaitUntil([] { return false; }, 1500);
    if (Action* trace = ed.Actions.Find(QStringLiteral("Action_TraceTime"))) {
        trace->Checked = true;
        trace->Enabled = true;
    }
    pc.GetVideoStateTimerTimer();
    qint64 longestTick = 0;
    qint64 total = 0;
    const int ticks = 200;
    for (int i = 0; i < ticks; ++i) {
        QElapsedTimer one;
        one.start();
        pc.GetVideoStateTimerTimer();
        const qint64 ns = one.nsecsElapsed();
        total += ns;
        longestTick = std::max(longestTick, ns);
        WaitUntil([] { return false; }, 5);
    }
    std::printf("tracing tick: %.3f ms on average, %.3f ms at most (%d ticks)\n", double(total) / ticks / 1e6,
                double(longestTick) / 1e6, ticks);

    // An edit while the film stands: the entry shown becomes green. It
    // starts on a frame of the two-a-second clip.
    if (Action* play = ed.Actions.Find(QStringLiteral("Action_GotoPlay")))
        play->Checked = false;
    ed.Actions.Execute(QStringLiteral("Action_Pause"));
    const int entry = entries / 2 / 5 * 5;
    pc.MPCGoToTime(MsToTimeStr(entry * 100), 0);
    WaitUntil([] { return false; }, 1500);
    watch.Start();
    t.restart();
    // As the user's apply leaves it: the entry and its editor.
    ed.Doc.Selection.SetItemIndex(entry);
    ed.Doc.SetItem(entry, QStringLiteral("{\\fs60\\c&H00FF00&}WWWW"));
    ed.Doc.ModifySaved = false;
    WaitUntil([&] { return Seen(tab->VideoWindow(), qRgb(0, 255, 0)) > 0.002; }, 30000);
    const qint64 edited = t.elapsed();
    const qint64 editBlock = watch.Stop();
    std::printf("edit: seen on the film after %lld ms; window thread held at most %lld ms\n", edited, editBlock);

    const QString keep = qEnvironmentVariable("LUMETRA_BENCH_SHOT");
    if (!keep.isEmpty())
        QGuiApplication::primaryScreen()->grabWindow(0).save(keep);
    ed.Doc.ModifySaved = true;
    ed.Doc.SourceSaved = true;
    tab->MPCClose(true);
    return 0;
}
