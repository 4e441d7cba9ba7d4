// Times the source view on a generated ASS file of 100,000 entries (about
// 10 MB): from the command to the view shown and painted, on the window's
// thread, then one page of scrolling, then a jump to the end; override
// codes are colored as the window colors them. Runs offscreen unless
// QT_QPA_PLATFORM says otherwise.
//   ui_sourceview_bench [entry count]
#include "EntryPanesWindow.h"

#include "core/TimeCode.h"
#include "ui/common/EditorFormat.h"
#include "ui/shell/SourceViewForm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QPlainTextEdit>

#include <cstdio>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    UsePrivateSettings(home.path());
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const int count = args.size() > 1 && args[1].toInt() > 0 ? args[1].toInt() : 100000;

    QByteArray bytes = "\xEF\xBB\xBF[Script Info]\r\nScriptType: v4.00+\r\n\r\n[Events]\r\n"
                       "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n";
    for (int i = 0; i < count; ++i) {
        const QString start = MsToTimeStr(i * 3000).mid(1, 10).replace(u',', u'.');
        const QString end = MsToTimeStr(i * 3000 + 2000).mid(1, 10).replace(u',', u'.');
        bytes += QStringLiteral("Dialogue: 0,%1,%2,Default,,0000,0000,0000,,{\\i1}第%3条字幕{\\i0}，中文一行\\NLine %3 "
                                "of the English half\r\n")
                     .arg(start, end)
                     .arg(i + 1)
                     .toUtf8();
    }
    const QString file = home.filePath(QStringLiteral("a.ass"));
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return 1;
    f.close();

    QElapsedTimer t;
    t.start();
    auto color = [](QPlainTextEdit* Edit, int First, int Last) { ColorCodeRange(Edit, First, Last, Qt::red); };
    auto* view = new SourceViewForm(nullptr, QStringLiteral("查看字幕源文件"), file, color);
    const double built = t.nsecsElapsed() / 1e6;
    view->resize(700, 600);
    view->show();
    view->ColorVisibleRange();
    QCoreApplication::processEvents();
    view->repaint();
    const double shown = t.nsecsElapsed() / 1e6;
    t.start();
    QScrollBar* bar = view->LinesScrollBar;
    bar->setValue(bar->value() + bar->pageStep());
    view->repaint();
    const double page = t.nsecsElapsed() / 1e6;
    t.start();
    bar->setValue(bar->maximum());
    view->repaint();
    const double end = t.nsecsElapsed() / 1e6;
    std::printf("%d entries, %.1f MB: view made %.1f ms, shown and painted %.1f ms; a page down %.1f ms; "
                "to the end %.1f ms\n",
                count, bytes.size() / 1e6, built, shown, page, end);
    delete view;
    return 0;
}
