// Opens a 100,000-entry SRT file into a window with the entry list and the
// entry text editor, and prints: the time of the read up to the first
// complete repaint; what the window adds to a read, measured by handing the
// read document over as a read does (into an editor with and without the
// window); and the time to repaint after a click on an entry, a key down and
// a page of scrolling. --read-alone also reads the file once without a window.
// Runs offscreen unless QT_QPA_PLATFORM says otherwise.
// Then every entry is selected with Ctrl+A and every other entry afterwards,
// as a find over the whole list selects its hits, and the first key down in
// the list and the next are timed.
//   ui_entrylist_bench [entry count] [--read-alone]
#include "EntryPanesWindow.h"
#include "shell/Composition.h"

#include "core/Document.h"
#include "core/TimeCode.h"
#include "editor/FileCommands.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

bool WriteSrt(const QString& Path, int Count)
{
    QByteArray bytes = "\xEF\xBB\xBF";
    bytes.reserve(Count * 90);
    for (int i = 0; i < Count; ++i) {
        const int start = i * 2000 + (i % 7 == 0 ? -600 : 0); // some overlaps
        const QString line = MsToTimeStr(qMax(0, start)) + kTimeLineArrow + MsToTimeStr(i * 2000 + 1500);
        QString text;
        switch (i % 4) {
        case 0: text = QStringLiteral("第%1条字幕，今晚的月色真美。\r\nLine %1: the moon is lovely.").arg(i + 1); break;
        case 1: text = QStringLiteral("{\\i1}你说什么？{\\i0}\r\n{\\i1}What did you say?{\\i0}"); break;
        case 2: text = QStringLiteral("<b>等一下！</b> Wait!"); break;
        default: text = QStringLiteral("我们明天再来这里吧。\r\nLet's come back tomorrow."); break;
        }
        bytes += QByteArray::number(i + 1) + "\r\n" + line.toUtf8() + "\r\n" + text.toUtf8() + "\r\n\r\n";
    }
    QFile f(Path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

struct Stats {
    double mean = 0, max = 0;
};

Stats Measure(int Rounds, const std::function<void(int)>& Step)
{
    std::vector<double> ms;
    QElapsedTimer t;
    for (int i = 0; i < Rounds; ++i) {
        t.start();
        Step(i);
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    Stats s;
    for (double v : ms)
        s.mean += v / Rounds;
    s.max = *std::max_element(ms.begin(), ms.end());
    return s;
}

// What a read does with the parsed document: the lists taken over and tidied
// entry by entry under the list lock, the first entry made current, the
// views told. Returns the milliseconds up to the first repaint of Window.
double HandOver(Editor& Ed, const Document& Source, QWidget* Window)
{
    QElapsedTimer t;
    t.start();
    Document& doc = Ed.Doc;
    doc.Selection.BrowBoxBeginUpdate();
    doc.AssignFrom(Source);
    for (int i = 0; i < doc.Count(); ++i)
        doc.SetItem(i, Source.Items()[i]);
    doc.Selection.SetItemIndex(0);
    doc.Selection.ClearListBoxSelect();
    doc.Selection.SetSelected(0, true);
    doc.Selection.BrowBoxEndUpdate();
    Q_EMIT Ed.SubtitleFileRead(0);
    QCoreApplication::processEvents();
    if (Window)
        Window->repaint();
    return t.nsecsElapsed() / 1e6;
}

void Click(EntryListView* View, int Row)
{
    const QPoint p = View->RowRect(Row).center();
    QMouseEvent press(QEvent::MouseButtonPress, p, View->viewport()->mapToGlobal(p), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(View->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, p, View->viewport()->mapToGlobal(p),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(View->viewport(), &release);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    UsePrivateSettings(home.path());
    QApplication app(argc, argv);
    ClaimAsOnlyInstance();
    const QStringList args = QCoreApplication::arguments();
    const int count = args.size() > 1 && args[1].toInt() > 0 ? args[1].toInt() : 100000;

    const QString fileA = home.filePath(QStringLiteral("a.srt"));
    const QString fileB = home.filePath(QStringLiteral("b.srt"));
    if (!WriteSrt(fileA, count) || !QFile::copy(fileA, fileB)) {
        std::fprintf(stderr, "cannot write the test files\n");
        return 1;
    }
    QDir().mkpath(home.filePath(QStringLiteral("tmp")));
    QElapsedTimer t;

    // Reading into the window, up to the first complete repaint.
    ComposedEditor ed(home.filePath(QStringLiteral("tmp")));
    EntryPanesWindow window(ed);
    window.resize(1100, 760);
    window.show();
    QCoreApplication::processEvents();
    // The model's reset timed where it happens.
    QElapsedTimer part;
    double resetMs = 0;
    QObject::connect(&ed.Doc, &Document::EntriesAboutToBeReset, [&] { part.start(); });
    QObject::connect(&ed.Doc, &Document::EntriesReset, [&] { resetMs = part.nsecsElapsed() / 1e6; });
    t.start();
    if (!OpenSourceFile(ed, fileB, 0, 0, -1))
        return 1;
    QElapsedTimer paint;
    paint.start();
    QCoreApplication::processEvents();
    window.repaint();
    const double paintMs = paint.nsecsElapsed() / 1e6;
    const double windowReadMs = t.nsecsElapsed() / 1e6;
    // One refresh of the current entry's views (the overlap pass over all
    // entries included).
    double refreshMs = 1e9;
    for (int round = 0; round < 5; ++round) {
        part.start();
        window.refresh.SubTitleBrowListBoxClick();
        refreshMs = std::min(refreshMs, part.nsecsElapsed() / 1e6);
    }
    std::printf("entries: %d\n", ed.Doc.Count());
    std::printf("read into the window and painted: %9.1f ms (model reset %.1f ms, first repaint "
                "%.1f ms; one refresh of the views %.1f ms)\n",
                windowReadMs, resetMs, paintMs, refreshMs);
    std::fflush(stdout);

    // What the window adds to a read: the read document handed over again,
    // once into an editor without views and once into the window's.
    Document source;
    source.AssignFrom(ed.Doc);
    ComposedEditor headless(home.filePath(QStringLiteral("tmp")));
    double bare = 1e9, shown = 1e9;
    for (int round = 0; round < 3; ++round) {
        bare = std::min(bare, HandOver(headless, source, nullptr));
        shown = std::min(shown, HandOver(ed, source, &window));
    }
    std::printf("hand-over of the read entries:    %9.1f ms without views, %.1f ms into the window "
                "(%+.1f ms for the window)\n", bare, shown, shown - bare);
    std::fflush(stdout);

    EntryListView* view = window.view();
    const int visible = view->viewport()->height() / qMax(1, view->RowHeight());
    // A click on an entry: the refresh of its views and the repaint.
    const Stats click = Measure(50, [&](int i) {
        const int row = view->FirstVisibleRow() + (i * 7) % qMax(1, visible - 1);
        Click(view, row);
        window.repaint();
    });
    // Key down.
    const Stats down = Measure(50, [&](int) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(view, &press);
        window.repaint();
    });
    // A page of scrolling, far into the list and back.
    QScrollBar* bar = view->verticalScrollBar();
    const Stats page = Measure(50, [&](int i) {
        bar->setValue(i < 25 ? bar->value() + bar->pageStep() : bar->value() - bar->pageStep());
        view->viewport()->repaint();
    });
    const Stats jump = Measure(20, [&](int i) {
        bar->setValue(i % 2 ? 0 : bar->maximum() - i);
        view->viewport()->repaint();
    });
    std::printf("(%d rows visible, row height %d px)\n", visible, view->RowHeight());
    std::printf("click on an entry + repaint:      mean %6.2f ms, max %6.2f ms\n", click.mean, click.max);
    std::printf("key down + repaint:               mean %6.2f ms, max %6.2f ms\n", down.mean, down.max);
    std::printf("page scroll + repaint:            mean %6.2f ms, max %6.2f ms\n", page.mean, page.max);
    std::printf("jump to end/start + repaint:      mean %6.2f ms, max %6.2f ms\n", jump.mean, jump.max);
    std::fflush(stdout);

    // Every entry selected in the list with Ctrl+A, then every other entry
    // selected, as a whole-list find leaves them; the first key in the list
    // takes that selection over.
    {
        QKeyEvent selectAll(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
        QApplication::sendEvent(view, &selectAll);
        QCoreApplication::processEvents();
        EntrySelection& sel = ed.Doc.Selection;
        sel.BrowBoxBeginUpdate();
        sel.ClearListBoxSelect();
        for (int i = 0; i < ed.Doc.Count(); i += 2)
            sel.SetSelected(i, true);
        sel.SetItemIndex(0);
        sel.BrowBoxEndUpdate();
        QCoreApplication::processEvents();
        window.repaint();
        const Stats first = Measure(1, [&](int) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
            QApplication::sendEvent(view, &press);
            window.repaint();
        });
        const Stats next = Measure(5, [&](int) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
            QApplication::sendEvent(view, &press);
            window.repaint();
        });
        std::printf("first key down after %d entries selected: %8.1f ms; the next ones: mean %.2f ms\n",
                    (ed.Doc.Count() + 1) / 2, first.max, next.mean);
        std::fflush(stdout);
    }

    if (args.contains(QStringLiteral("--read-alone"))) {
        ComposedEditor alone(home.filePath(QStringLiteral("tmp")));
        t.start();
        if (!OpenSourceFile(alone, fileA, 0, 0, -1))
            return 1;
        std::printf("read without a window:            %9.1f ms\n", t.nsecsElapsed() / 1e6);
    }
    return 0;
}
