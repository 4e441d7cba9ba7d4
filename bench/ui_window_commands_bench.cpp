// Times the commands that only the main window binds (the entry editor's,
// the dialog-field panel's, the tag editor, the manual bilingual merge, the
// find tools, the look of the panes, the options) on a generated
// 100,000-entry bilingual ASS document (50,000 time lines, each with a
// Chinese and an English entry), in the program as it is composed, offscreen.
// Each command on all entries and on one entry in the middle, then its undo
// and its redo when it made an undo step (the document goes back with one
// more undo). Modal dialogs and message boxes are answered with their OK
// button (else their default one) as soon as they show; a tool window the
// command leaves open is closed afterwards. "held" is the longest time the
// window's thread went without returning to its event loop: the freeze a
// user would see. Commands of the player, the DV film and LRC documents are
// not run.
//   ui_window_commands_bench [entry count] [regular expression of names]
#include "EntryPanesWindow.h"

#include "core/TimeCode.h"
#include "editor/FileCommands.h"
#include "ui/shell/MainForm.h"
#include "ui/shell/Program.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QClipboard>
#include <QTextCursor>
#include <QTextEdit>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

bool WriteAss(const QString& Path, int Count)
{
    QByteArray bytes = "\xEF\xBB\xBF[Script Info]\r\nScriptType: v4.00+\r\nPlayResX: 384\r\nPlayResY: 288\r\n\r\n"
                       "[V4+ Styles]\r\nFormat: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, "
                       "OutlineColour, BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, "
                       "Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding\r\n"
                       "Style: Default,Arial,20,&H00FFFFFF,&H0000FFFF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,"
                       "2,0,2,10,10,10,1\r\n\r\n[Events]\r\nFormat: Layer, Start, End, Style, Name, MarginL, "
                       "MarginR, MarginV, Effect, Text\r\n";
    const int lines = Count / 2;
    for (int half = 0; half < 2; ++half) {
        for (int i = 0; i < lines; ++i) {
            const int start = i * 3000;
            const QString text = half == 0 ? QStringLiteral("{\\b1}第%1条字幕，{\\i1}中文一行").arg(i + 1)
                                           : QStringLiteral("Line %1 of the English half").arg(i + 1);
            bytes += ("Dialogue: 0," + QString(MsToTimeStr(start)).mid(1, 10).replace(u',', u'.') + u',' +
                      QString(MsToTimeStr(start + 2000)).mid(1, 10).replace(u',', u'.') +
                      QStringLiteral(",Default,,0000,0000,0000,,") + text)
                         .toUtf8() +
                     "\r\n";
        }
    }
    QFile f(Path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The longest stretch between two turns of the event loop while it runs.
class LoopWatch : public QObject {
public:
    LoopWatch()
    {
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
                [this] { mark(); });
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, this, [this] { mark(); });
    }
    void Start()
    {
        longest_ = 0;
        clock_.start();
        last_ = 0;
    }
    double Stop()
    {
        mark();
        return longest_ / 1e6;
    }

private:
    void mark()
    {
        if (!clock_.isValid())
            return;
        const qint64 now = clock_.nsecsElapsed();
        longest_ = qMax(longest_, now - last_);
        last_ = now;
    }
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
};

// Clicks the OK button of a modal dialog as soon as it shows; one that is
// still there after two seconds is cancelled.
class ModalAnswerer : public QObject {
public:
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
        if (!modal) {
            seen_ = nullptr;
            return;
        }
        if (modal != seen_) {
            seen_ = modal;
            since_.start();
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

const QStringList kCommands = {
    QStringLiteral("Action_Separate"),      QStringLiteral("Action_ScriptCmd"),
    QStringLiteral("Action_Effect"),        QStringLiteral("Action_SearchScript"),
    QStringLiteral("Action_Find"),          QStringLiteral("Action_Replace"),
    QStringLiteral("Action_ModifyCmd"),     QStringLiteral("Action_MoveSel"),
    QStringLiteral("Action_EditCountDown"), QStringLiteral("Action_ManualBilingul"),
    QStringLiteral("Action_ViewFont"),      QStringLiteral("Action_EditFont"),
    QStringLiteral("Action_ViewBackColor"), QStringLiteral("Action_EditBackColor"),
    QStringLiteral("Action_TabLineColor"),  QStringLiteral("Action_Option"),
    QStringLiteral("Action_EditSelAll"),    QStringLiteral("Action_EditCopy"),
    QStringLiteral("Action_EditCut"),       QStringLiteral("Action_EditPaste"),
    QStringLiteral("Action_EditUndo"),      QStringLiteral("Action_EditRedo"),
    QStringLiteral("Action_EditErase"),     QStringLiteral("Action_EditDelCmd"),
    QStringLiteral("Action_EditSplitCmd"),  QStringLiteral("Action_EditMergeCmd"),
    QStringLiteral("Action_EditUp"),        QStringLiteral("Action_EditDown"),
    QStringLiteral("Action_EditDownCr"),    QStringLiteral("Action_EditApplly"),
};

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
    const int count = args.size() > 1 && args[1].toInt() > 0 ? args[1].toInt() / 2 * 2 : 100000;
    const QRegularExpression only(args.size() > 2 ? args[2] : QStringLiteral("."));
    const QString file = home.filePath(QStringLiteral("bilingual.ass"));
    if (!WriteAss(file, count)) {
        std::fprintf(stderr, "cannot write the document\n");
        return 1;
    }
    // The program's own message boxes: the answerer clicks them as it clicks
    // dialogs, so a question splits a command's work as it does for a user.
    OutsideWorld world;
    world.Network = false;
    world.Browser = false;
    // Whatever asks at the start (or later) is answered.
    ModalAnswerer answerer;
    std::unique_ptr<TMainForm> form = ComposeProgram(world);
    form->setGeometry(0, 0, 1200, 800);
    form->show();
    form->FormShow({});
    Settle();
    Editor& ed = form->editor();
    if (!OpenSourceFile(ed, file, 0, 0, -1)) {
        std::fprintf(stderr, "cannot open the document\n");
        return 1;
    }
    Settle();
    Document& doc = ed.Doc;
    const int middle = doc.Count() / 4;
    std::printf("%d entries, in the main window (offscreen)\n", doc.Count());
    std::printf("%-24s %-4s %9s %9s %9s %9s %8s\n", "command", "on", "run ms", "held ms", "undo ms", "redo ms",
                "entries");

    LoopWatch watch;
    const auto select = [&](bool All) {
        doc.Selection.BrowBoxBeginUpdate();
        doc.Selection.ClearListBoxSelect();
        if (All) {
            for (int i = 0; i < doc.Count(); ++i)
                doc.Selection.SetSelected(i, true);
            doc.Selection.SetItemIndex(0);
        } else {
            doc.Selection.SetSelected(middle, true);
            doc.Selection.SetItemIndex(middle);
        }
        doc.Selection.BrowBoxEndUpdate();
        Settle();
    };
    const auto timed = [&](const std::function<void()>& Step, double* Held = nullptr) {
        QElapsedTimer t;
        t.start();
        watch.Start();
        Step();
        const double ms = t.nsecsElapsed() / 1e6;
        const double held = watch.Stop();
        if (Held)
            *Held = held;
        return ms;
    };
    for (const QString& name : kCommands) {
        if (!only.match(name).hasMatch())
            continue;
        const Action* action = ed.Actions.Find(name);
        if (!action || !action->Bound()) {
            std::printf("%-24s not bound\n", qPrintable(name));
            continue;
        }
        for (const bool all : {true, false}) {
            select(all);
            // The entry editor's commands work on its text: it has the focus,
            // its first characters selected, a change not yet applied for
            // Apply and Undo, text on the clipboard for Paste.
            if (name.startsWith(QLatin1String("Action_Edit")) && name != QLatin1String("Action_EditFont") &&
                name != QLatin1String("Action_EditBackColor") && name != QLatin1String("Action_EditCountDown")) {
                if (auto* edit = form->findChild<QTextEdit*>(QStringLiteral("SubTitleRichEdit"))) {
                    edit->setFocus();
                    QTextCursor c = edit->textCursor();
                    c.movePosition(QTextCursor::Start);
                    if (name == QLatin1String("Action_EditApplly") || name == QLatin1String("Action_EditUndo")) {
                        c.insertText(QStringLiteral("x"));
                        c.movePosition(QTextCursor::Start);
                    }
                    c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor, 3);
                    edit->setTextCursor(c);
                }
                QApplication::clipboard()->setText(QStringLiteral("贴上的文字"));
                Settle();
            }
            ed.Actions.Update(name);
            if (!ed.Actions.Find(name)->Enabled) {
                std::printf("%-24s %-4s disabled\n", qPrintable(name), all ? "all" : "one");
                continue;
            }
            const QList<QDialog*> before = ToolWindows();
            const qsizetype depth = ed.Undo.UndoStackList.size();
            double held = 0;
            const double runMs = timed(
                [&] {
                    ed.Actions.Execute(name);
                    Settle();
                },
                &held);
            // A tool window left open is closed, as the user would.
            for (QDialog* d : ToolWindows()) {
                if (!before.contains(d))
                    d->reject();
            }
            Settle();
            const int entries = doc.Count();
            if (ed.Undo.UndoStackList.size() == depth) {
                std::printf("%-24s %-4s %9.1f %9.1f %9s %9s %8d\n", qPrintable(name), all ? "all" : "one", runMs,
                            held, "-", "-", entries);
            } else {
                const double undoMs = timed([&] { ed.Actions.Execute(ActionId::Action_Undo); });
                const double redoMs = timed([&] { ed.Actions.Execute(ActionId::Action_Redo); });
                ed.Actions.Execute(ActionId::Action_Undo);
                std::printf("%-24s %-4s %9.1f %9.1f %9.1f %9.1f %8d\n", qPrintable(name), all ? "all" : "one",
                            runMs, held, undoMs, redoMs, entries);
            }
            std::fflush(stdout);
        }
    }
    return 0;
}
