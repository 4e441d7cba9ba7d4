// What the user waits for, command by command: the program as it is
// composed (offscreen), a generated bilingual document (every entry a Chinese
// and an English line, times within one day), all entries selected and the
// current one in the middle. For every action of the table the time from the
// command's start until the event loop is idle again with the window painted;
// then the same for its undo and its redo when it made an undo step (the
// document then goes back with one more undo). Message boxes are answered by
// a script (OK / Yes; No where a box also offers Cancel: "save first?"),
// dialogs with their OK button as soon as they show; a tool window the
// command leaves open is closed afterwards. Actions that need a film or a
// file dialog, or that leave the program, are listed with the reason.
//   ui_window_commands_bench [entry count] [regular expression of names] [srt]
//   ui_window_commands_bench --write <file.srt|file.ass> [entry count]
// The second form only writes the document (for a try of the real window).
// With LUMETRA_BENCH_MARKS set, each timed step's start and end go to stderr
// on the monotonic clock ("mark <what> <start s> <end s>"), to cut a profile
// taken with `perf record -k CLOCK_MONOTONIC` into steps.
#include "EntryPanesWindow.h"

#include "core/MsgBox.h"
#include "core/TimeCode.h"
#include "editor/FileCommands.h"
#include "ui/shell/MainForm.h"
#include "ui/shell/Program.h"

#include <QApplication>
#include <QClipboard>
#include <QTextCursor>
#include <QTextEdit>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>

namespace {

// Entry i: "第i条字幕，中文一行" over "Line i of the English half", shown
// for 0.6 s every 0.8 s (100,000 entries end within 23 hours).
bool WriteDocument(const QString& Path, int Count, bool Srt)
{
    QByteArray bytes = Srt ? QByteArray("\xEF\xBB\xBF")
                           : QByteArray("\xEF\xBB\xBF[Script Info]\r\nScriptType: v4.00+\r\nPlayResX: 384\r\nPlayResY: 288\r\n\r\n"
                                        "[V4+ Styles]\r\nFormat: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, "
                                        "OutlineColour, BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, "
                                        "Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding\r\n"
                                        "Style: Default,Arial,20,&H00FFFFFF,&H0000FFFF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,"
                                        "2,0,2,10,10,10,1\r\n\r\n[Events]\r\nFormat: Layer, Start, End, Style, Name, MarginL, "
                                        "MarginR, MarginV, Effect, Text\r\n");
    bytes.reserve(Count * 90);
    for (int i = 0; i < Count; ++i) {
        const int start = i * 800;
        const QString cn = QStringLiteral("第%1条字幕，中文一行").arg(i + 1);
        const QString en = QStringLiteral("Line %1 of the English half").arg(i + 1);
        const QString from = MsToTimeStr(start);
        const QString to = MsToTimeStr(start + 600);
        if (Srt) {
            bytes += (QString::number(i + 1) + QStringLiteral("\r\n") + from + QStringLiteral(" --> ") + to +
                      QStringLiteral("\r\n") + cn + QStringLiteral("\r\n") + en + QStringLiteral("\r\n\r\n"))
                         .toUtf8();
        } else {
            // ASS times are H:MM:SS.cc: the hour without its leading zero
            // (but both digits from 10 h on), centiseconds.
            const auto assTime = [](const QString& T) {
                return T.mid(T.startsWith(u'0') ? 1 : 0).chopped(1).replace(u',', u'.');
            };
            bytes += (QStringLiteral("Dialogue: 0,") + assTime(from) + u',' + assTime(to) +
                      QStringLiteral(",Default,,0000,0000,0000,,") + cn +
                      QStringLiteral("\\N") + en + QStringLiteral("\r\n"))
                         .toUtf8();
        }
    }
    QFile f(Path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Resident memory of this process in MiB.
double ResidentMiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return 0;
}

// Clicks the OK button of a modal dialog as soon as it shows; one that is
// still there after two seconds is cancelled.
class ModalAnswerer : public QObject {
public:
    int FileDialogs = 0;
    int FileDialogsBefore = 0;
    int Dialogs = 0;
    // While a command runs, the windows there were before it.
    bool Running = false;
    QList<QPointer<QWidget>> Known;
    ModalAnswerer()
    {
        timer_.setInterval(2);
        connect(&timer_, &QTimer::timeout, this, [this] { look(); });
        timer_.start();
    }

private:
    void look()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal && Running) {
            // A tool window that the command waits for is answered too.
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* d = qobject_cast<QDialog*>(w);
                if (d && d->isVisible() && !Known.contains(d)) {
                    modal = d;
                    break;
                }
            }
        }
        if (!modal) {
            seen_ = nullptr;
            return;
        }
        if (modal != seen_) {
            seen_ = modal;
            Known << modal;
            since_.start();
            // A command that asks for a file cannot run here: its dialogs
            // are all cancelled from then on.
            if (qobject_cast<QFileDialog*>(modal) || FileDialogs > FileDialogsBefore) {
                ++FileDialogs;
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
                else
                    QMetaObject::invokeMethod(modal, &QWidget::close, Qt::QueuedConnection);
                return;
            }
            ++Dialogs;
            answer(modal);
            return;
        }
        if (since_.elapsed() > 2000) {
            since_.start();
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
            else
                QMetaObject::invokeMethod(modal, &QWidget::close, Qt::QueuedConnection);
        }
    }
    static void answer(QWidget* Modal)
    {
        QPushButton* ok = nullptr;
        for (QPushButton* b : Modal->findChildren<QPushButton*>()) {
            if (!b->isVisible() || !b->isEnabled())
                continue;
            const QString text = b->text();
            // A prompt asked once per entry is told to go on by itself.
            if (text.startsWith(QStringLiteral("自动选择"))) {
                ok = b;
                break;
            }
            if (text.startsWith(QStringLiteral("确定")) || text.startsWith(QStringLiteral("OK")) ||
                (!ok && b->isDefault()))
                ok = b;
        }
        // Queued: the click may open the next box, which this timer must
        // be free to answer.
        if (ok)
            QMetaObject::invokeMethod(ok, &QPushButton::click, Qt::QueuedConnection);
        else if (auto* dialog = qobject_cast<QDialog*>(Modal))
            QMetaObject::invokeMethod(dialog, &QDialog::accept, Qt::QueuedConnection);
    }
    QTimer timer_;
    QPointer<QWidget> seen_;
    QElapsedTimer since_;
};

double MonotonicSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + t.tv_nsec / 1e9;
}

void Settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// The visible dialogs that are not modal: tool windows a command opened.
QList<QDialog*> ToolWindows()
{
    QList<QDialog*> r;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
            r << d;
    }
    return r;
}

// The entry editor's own commands work on its text.
bool OnEditorText(const Action& A)
{
    return A.List == ActionList::Editor && A.Name != QLatin1String("Action_EditFont") &&
           A.Name != QLatin1String("Action_EditBackColor");
}

// Why an action is not run, '' when it is.
QString NotRun(const Action& A)
{
    if (A.Is(ActionId::Action_Exit))
        return QStringLiteral("ends the program");
    if (A.Is(ActionId::Action_Uninstall))
        return QStringLiteral("removes the program's settings and associations");
    if (A.Category == QLatin1String("OptionsAssociation"))
        return QStringLiteral("changes the desktop's file associations");
    if (A.List == ActionList::Movie || A.Category == QLatin1String("VideoAdvMenu"))
        return QStringLiteral("needs a film");
    if (A.Is(ActionId::Action_ASSDraw3))
        return QStringLiteral("starts an outside drawing program");
    return {};
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "--write") == 0) {
        const QString path = QString::fromLocal8Bit(argv[2]);
        const int n = argc > 3 ? std::atoi(argv[3]) : 0;
        return WriteDocument(path, n > 0 ? n : 100000, path.endsWith(QStringLiteral(".srt"), Qt::CaseInsensitive))
                   ? 0
                   : 1;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    UsePrivateSettings(home.path());
    QApplication app(argc, argv);
    ClaimAsOnlyInstance();
    const QStringList args = QCoreApplication::arguments();
    const int count = args.size() > 1 && args[1].toInt() > 0 ? args[1].toInt() : 100000;
    const QRegularExpression only(args.size() > 2 ? args[2] : QStringLiteral("."));
    const bool srt = args.size() > 3 && args[3] == QLatin1String("srt");
    const QString file = home.filePath(srt ? QStringLiteral("bilingual.srt") : QStringLiteral("bilingual.ass"));
    if (!WriteDocument(file, count, srt)) {
        std::fprintf(stderr, "cannot write the document\n");
        return 1;
    }
    // The outside world's script answers the program's message boxes.
    OutsideWorld world;
    world.MessageBoxes = false;
    world.Network = false;
    world.Browser = false;
    int boxes = 0;
    SetMsgBoxHandler([&boxes](QObject*, const QString&, int Flags, const QString&) {
        ++boxes;
        switch (Flags & 0xF) {
        case MB_YESNO:
            return int(IDYES);
        case MB_YESNOCANCEL:
            return int(IDNO);
        case MB_RETRYCANCEL:
            return int(IDCANCEL);
        case MB_ABORTRETRYIGNORE:
            return int(IDIGNORE);
        default:
            return int(IDOK);
        }
    });
    ModalAnswerer answerer;
    std::unique_ptr<TMainForm> form = ComposeProgram(world);
    form->setGeometry(0, 0, 1200, 800);
    form->show();
    form->FormShow({});
    form->activateWindow();
    Settle();
    Editor& ed = form->editor();
    Document& doc = ed.Doc;
    const auto open = [&] {
        if (!OpenSourceFile(ed, file, 0, 0, -1))
            return false;
        Settle();
        return true;
    };
    QElapsedTimer openClock;
    openClock.start();
    if (!open()) {
        std::fprintf(stderr, "cannot open the document\n");
        return 1;
    }
    const double openMs = openClock.nsecsElapsed() / 1e6;
    const int entries = doc.Count();
    const double openMiB = ResidentMiB();
    std::printf("%d bilingual entries (%s), the program as composed (offscreen); opened in %.0f ms, %.0f MiB\n",
                entries, srt ? "SRT" : "ASS", openMs, openMiB);
    std::printf("all entries selected, the current one in the middle; ms from the command's start until the "
                "window is idle and painted\n");
    std::fflush(stdout);

    const auto select = [&] {
        doc.Selection.BrowBoxBeginUpdate();
        doc.Selection.SelectAll();
        doc.Selection.SetItemIndex(doc.Count() / 2);
        doc.Selection.BrowBoxEndUpdate();
        Settle();
    };
    const bool marks = qEnvironmentVariableIsSet("LUMETRA_BENCH_MARKS");
    // Until idle and painted: queued work runs, then the window paints.
    const auto waited = [&](const QString& What, const std::function<void()>& Step) {
        const double start = MonotonicSeconds();
        QElapsedTimer t;
        t.start();
        Step();
        Settle();
        form->repaint();
        Settle();
        const double ms = t.nsecsElapsed() / 1e6;
        if (marks)
            std::fprintf(stderr, "mark %s %.6f %.6f\n", qPrintable(What), start, MonotonicSeconds());
        return ms;
    };
    QString slowest;
    double slowestMs = -1;
    int run = 0;
    int notRun = 0;
    double peakMiB = openMiB;
    const auto note = [&](const QString& What, double Ms) {
        if (Ms > slowestMs) {
            slowestMs = Ms;
            slowest = What;
        }
    };
    const auto fmt = [](double Ms) { return QString::number(qRound(Ms)); };
    for (Action* action : ed.Actions.Actions()) {
        const QString name = action->Name;
        if (!only.match(name).hasMatch())
            continue;
        if (!action->Bound()) {
            std::printf("%s cannot run: not bound\n", qPrintable(name));
            ++notRun;
            continue;
        }
        if (const QString why = NotRun(*action); !why.isEmpty()) {
            std::printf("%s cannot run: %s\n", qPrintable(name), qPrintable(why));
            ++notRun;
            continue;
        }
        select();
        // The entry editor's commands: it has the focus, its first
        // characters selected, a change not yet applied, text on the
        // clipboard for its paste.
        if (OnEditorText(*action)) {
            if (auto* edit = form->findChild<QTextEdit*>(QStringLiteral("SubTitleRichEdit"))) {
                edit->setFocus();
                QTextCursor c = edit->textCursor();
                c.movePosition(QTextCursor::Start);
                if (action->Is(ActionId::Action_EditApplly) || action->Is(ActionId::Action_EditUndo)) {
                    c.insertText(QStringLiteral("x"));
                    c.movePosition(QTextCursor::Start);
                }
                c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor, 3);
                edit->setTextCursor(c);
            }
            QApplication::clipboard()->setText(QStringLiteral("贴上的文字"));
            Settle();
        } else if (auto* list = form->findChild<QWidget*>(QStringLiteral("SubTitleBrowListBox"))) {
            // The rest start from the entry list, where the user selected.
            list->setFocus();
        }
        ed.Actions.Update(name);
        if (!action->Enabled) {
            std::printf("%s cannot run: greyed with %d entries selected\n", qPrintable(name),
                        doc.Selection.SelCount());
            ++notRun;
            continue;
        }
        const bool checkedBefore = action->Checked;
        const QList<QDialog*> before = ToolWindows();
        const qsizetype depth = ed.Undo.UndoStackList.size();
        const int fileDialogs = answerer.FileDialogsBefore = answerer.FileDialogs;
        answerer.Known.clear();
        for (QDialog* d : before)
            answerer.Known << d;
        answerer.Running = true;
        const double held = waited(name, [&] { ed.Actions.Execute(name); });
        answerer.Running = false;
        for (QDialog* d : ToolWindows()) {
            if (!before.contains(d))
                d->reject();
        }
        Settle();
        const QString what = QStringLiteral("%1 %2").arg(name, action->Caption);
        if (answerer.FileDialogs != fileDialogs) {
            std::printf("%s cannot run: asks for a file (dialog cancelled after %s ms)\n", qPrintable(what),
                        qPrintable(fmt(held)));
            ++notRun;
        } else {
            ++run;
            note(what, held);
            QString undo = QStringLiteral("-");
            QString redo = QStringLiteral("-");
            if (ed.Undo.UndoStackList.size() > depth) {
                const double undoMs = waited(name + QStringLiteral("/undo"),
                                             [&] { ed.Actions.Execute(ActionId::Action_Undo); });
                const double redoMs = waited(name + QStringLiteral("/redo"), [&] { ed.Actions.Execute(ActionId::Action_Redo); });
                peakMiB = qMax(peakMiB, ResidentMiB());
                ed.Actions.Execute(ActionId::Action_Undo);
                Settle();
                note(what + QStringLiteral(" (undo)"), undoMs);
                note(what + QStringLiteral(" (redo)"), redoMs);
                undo = fmt(undoMs);
                redo = fmt(redoMs);
            }
            std::printf("%s held_ms=%s undo_ms=%s redo_ms=%s\n", qPrintable(what), qPrintable(fmt(held)),
                        qPrintable(undo), qPrintable(redo));
        }
        // Back to the same start for the next action: a view option is
        // switched back, a document the command replaced is opened again.
        ed.Actions.Update(name);
        if (action->Checkable && action->Checked != checkedBefore && !action->Name.startsWith(u"Action_Hard") &&
            !action->Name.startsWith(u"Action_Soft")) {
            ed.Actions.Execute(name);
            Settle();
        }
        if (doc.Count() != entries || doc.SourceFileName != file) {
            std::printf("  (the document was opened again)\n");
            open();
        }
        peakMiB = qMax(peakMiB, ResidentMiB());
        std::fflush(stdout);
    }
    // One apply of the entry editor and its undo with half the entries
    // selected.
    if (only.match(QStringLiteral("Action_EditApplly")).hasMatch()) {
        if (auto* edit = form->findChild<QTextEdit*>(QStringLiteral("SubTitleRichEdit"))) {
            doc.Selection.BrowBoxBeginUpdate();
            doc.Selection.ClearListBoxSelect();
            for (int i = 0; i < doc.Count(); i += 2)
                doc.Selection.SetSelected(i, true);
            doc.Selection.SetItemIndex(doc.Count() / 2);
            doc.Selection.BrowBoxEndUpdate();
            Settle();
            edit->setFocus();
            QTextCursor c = edit->textCursor();
            c.movePosition(QTextCursor::Start);
            c.insertText(QStringLiteral("x"));
            edit->setTextCursor(c);
            Settle();
            const int selected = doc.Selection.SelCount();
            const double applyMs = waited(QStringLiteral("apply"), [&] { ed.Actions.Execute(ActionId::Action_EditApplly); });
            const double undoMs =
                waited(QStringLiteral("apply/undo"), [&] { ed.Actions.Execute(ActionId::Action_Undo); });
            std::printf("one apply of the entry editor with %d entries selected held_ms=%s undo_ms=%s\n", selected,
                        qPrintable(fmt(applyMs)), qPrintable(fmt(undoMs)));
        }
    }
    std::printf("%d actions run, %d not run; slowest: %s %s ms; memory %.0f MiB after opening, %.0f MiB at most, "
                "%.0f MiB at the end\n",
                run, notRun, qPrintable(slowest), qPrintable(fmt(slowestMs)), openMiB, peakMiB, ResidentMiB());
    return 0;
}
